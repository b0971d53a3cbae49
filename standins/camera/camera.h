// A simulated camera: it answers the serial protocol as strictly as hardware, and fails on request.
#pragma once

#include "standins/camera/catalogue.h"

#include <chrono>
#include <mutex>

namespace standin {

enum class fault_kind {
    refuse, // the command is not carried out, and the reply says so
    drop,   // the command is lost: nothing happens and nothing is answered
    garble, // the command is carried out, but `garbled_reply` is answered
    delay,  // the reply comes after `pause`
    split,  // the reply comes in two halves with `pause` between them
};

struct fault {
    static constexpr int until_healed = -1;

    fault_kind kind = fault_kind::refuse;
    std::string command{};    // strikes the lines that begin so: "SHT", "SHT 5", "?TMP"; empty for all
    int after = 0;            // so many of those lines pass first
    int times = until_healed; // mind that the driver tries most commands three times
    std::chrono::milliseconds pause{50};
    std::string garbled_reply = "#~";
};

// A piece of a reply, and the silence before it.
struct reply_chunk {
    std::chrono::milliseconds pause;
    std::string bytes;
};

// Any thread may call any member.
class camera {
public:
    // An empty `version` is the model's usual one. `overrides` replace power-on values, unchecked;
    // "CAI T" is the model text. Throws std::invalid_argument for an unknown model or value name.
    explicit camera(std::string_view model, std::string_view version = {},
                    const camera_values& overrides = {});

    // Puts another camera in this one's place, without its traffic and faults.
    void replace(std::string_view model, std::string_view version = {}, const camera_values& overrides = {});

    // Takes bytes from the line, and gives the replies to the commands that they complete.
    std::vector<reply_chunk> receive(std::string_view bytes);

    // The lines received since the last call, without their carriage returns.
    std::vector<std::string> take_traffic();
    // Those among them that the camera refused of its own accord, which a correct driver rarely causes.
    std::vector<std::string> take_rejected();

    // What the camera holds for a command, and a change behind the driver's back.
    // Both throw std::invalid_argument for a name that this camera does not know.
    std::string value(std::string_view name) const;
    void set_value(std::string_view name, std::string_view value);
    camera_values values() const;

    void inject(fault added);
    void heal();

private:
    void exchange(const std::string& line, std::vector<reply_chunk>& replies);
    std::optional<fault> strike(const std::string& line);
    std::optional<std::string> carry_out(const std::string& line);

    mutable std::mutex mutex_;
    command_table commands_{};
    camera_values values_;
    std::string unfinished_line_;
    std::vector<std::string> traffic_, rejected_;
    std::vector<fault> faults_;
};

} // namespace standin
