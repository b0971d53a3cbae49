// The grabber for Coreco's PC-DIG and PC-CamLink boards.
#pragma once

#include "module/grabber/grabber_buffered.h"

#include <atomic>
#include <string>
#include <vector>

class CICamera;
class CICapMod;

namespace svpcdig {

class grabber_pcdig final : public grabber_buffered {
public:
    grabber_pcdig();
    ~grabber_pcdig() override;

    void init(int probe_index, const camera_settings& settings) override;
    std::optional<std::string_view> get_string(int id) const override;
    std::uint32_t get_capability() const override;

    void set_board_trigger(bool on) override;
    bool fire_trigger() override;
    std::int32_t extended(std::int32_t command, void* param, std::int32_t size) override;
    bool set_param_block(block_view block) override;
    bool get_param_block(block_view block) override;

private:
    board_limits dma_limits() const override;
    bool create_capture_module() override;
    void release_capture_module() override;
    int prepare_dmabuffer(std::span<void* const> buffers, const frame_layout& layout,
                          int readout_kind) override;
    void release_dmabuffer() override;
    bool start_grab(std::span<void* const> buffers, std::optional<int> frames) override;
    void settle_grab() override;
    void stop_grab() override;
    std::optional<int> wait_buffer_filled() override;
    void hold_buffer(int buffer) override;
    void release_buffer(int buffer) override;

    // Under `board_lock_`.
    bool is_camlink() const;
    void describe_acquisition(const frame_layout& layout, int readout_kind);
    void switch_trigger(bool on);
    void pulse_trigger();
    bool apply_timing();
    void read_back_timing();

    struct delete_module {
        void operator()(CICapMod* module) const;
    };

    // Guards the choice of board, the timing and the life of the port. A grab needs none of it: the base
    // class keeps the port alive while there is one.
    mutable std::mutex board_lock_;
    std::string module_type_;
    int board_index_ = 0;
    std::string saved_directory_; // where the library finds its configuration file
    timing_params timing_{};

    std::unique_ptr<CICapMod, delete_module> module_;
    CICamera* port_ = nullptr;
    std::vector<std::uint32_t> buffer_handles_;
    std::uint32_t grab_id_ = 0;
    bool finite_grab_ = false;
    std::atomic<bool> board_runs_ = false;
};

} // namespace svpcdig
