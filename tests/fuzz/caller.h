// A caller that lets a fuzzer choose its calls. It keeps just one rule: its pointers are valid or null.
#pragma once

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_port.h"
#include "tests/support/rig/rig.h"

#include <vector>

namespace fuzz {

// Names a registry key with settings that change how some models behave.
constexpr std::string_view stored_settings = "regpath=Fuzz";

class caller {
public:
    // Takes the model and its firmware from `choices` too.
    caller(input& choices, const reply_filter& filter);
    ~caller();

    // Initialises, opens, and makes calls until the input ends.
    void run(const std::string& options);

private:
    using bytes = std::vector<std::uint8_t>;

    sivo_camera_handle camera() const { return rig_->handle(); }
    void make_call();
    void read_everything();
    bool frames_are_small() const;
    void allocate_frames();
    void attach_frames();
    void capture();
    void deliver_frame();
    void lock_data(int frame);
    void lock_bits(int frame);
    void take_picture();
    void probe_final_state();

    // In caller_records.cpp
    void extended(std::int32_t command, const bytes& record);
    void exchange_blocks();
    bytes any_block();
    void exchange_feature();
    void exchange_numbers();
    void exchange_pointers();
    void set_small_area();
    void get_every_block();

    input& in_;
    std::vector<bytes> attached_frames_; // they must outlive the capture
    std::optional<support::rig> rig_;
};

} // namespace fuzz
