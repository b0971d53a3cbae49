/*
 * Carries camera calls as one line of text each way. On the calling side, remote_camera packs a
 * verb and its arguments into tab-separated fields and passes the line to ask_; on the camera's
 * side, answer_control_line splits it, carry_out performs it, and the results travel back behind
 * "ok". Fields are joined without escaping, so none may contain a tab. Both directions use
 * fault_names, whose order ties each name to its enum value.
 */
#include "standins/camera/remote_control.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace standin {
namespace {

using fields = std::vector<std::string>;

constexpr char separator = '\t';
// In the order of fault_kind.
constexpr std::array<std::string_view, 5> fault_names{"refuse", "drop", "garble", "delay", "split"};

// With nothing in rest the result is first alone, so an "ok" without results has no trailing tab.
std::string join(std::string first, std::span<const std::string> rest) {
    for (const auto& field : rest)
        first += separator + field;
    return first;
}

// A missing field makes at() throw and a bad number makes stoi throw. Both are kinds of
// std::logic_error, so the sender gets an "error" answer. "drop" is found at index 1 and becomes
// the fault_kind with value 1.
fault to_fault(const fields& line) {
    const auto kind = std::ranges::find(fault_names, line.at(1));
    if (kind == fault_names.end())
        throw std::invalid_argument("unknown fault " + line.at(1));
    return {static_cast<fault_kind>(kind - fault_names.begin()),
            line.at(2),
            std::stoi(line.at(3)),
            std::stoi(line.at(4)),
            std::chrono::milliseconds(std::stoi(line.at(5))),
            line.at(6)};
}

fields carry_out(camera& controlled, const fields& line) {
    const auto& verb = line.front();
    if (verb == "!traffic")
        return controlled.take_traffic();
    if (verb == "!rejected")
        return controlled.take_rejected();
    if (verb == "!get")
        return {controlled.value(line.at(1))};

    if (verb == "!model") {
        camera_values overrides;
        // Names and values alternate from field 3 on. A name without a value throws here, before
        // the camera has been touched.
        for (std::size_t i = 3; i < line.size(); i += 2)
            overrides[line[i]] = line.at(i + 1);
        controlled.replace(line.at(1), line.size() > 2 ? line[2] : "", overrides);
    } else if (verb == "!set") {
        controlled.set_value(line.at(1), line.at(2));
    } else if (verb == "!fault") {
        controlled.inject(to_fault(line));
    } else if (verb == "!heal") {
        controlled.heal();
    } else {
        throw std::invalid_argument("unknown request " + verb);
    }
    return {};
}

} // namespace

// Only std::logic_error turns into an answer; exceptions of other types pass on to the caller.
std::string answer_control_line(camera& controlled, std::string_view line) {
    try {
        return join("ok", carry_out(controlled, split(line, separator)));
    } catch (const std::logic_error& error) {
        return join("error", fields{error.what()});
    }
}

void remote_camera::replace(std::string_view model, std::string_view version,
                            const camera_values& overrides) {
    // The version is sent even when empty, so that the overrides still start at field 3.
    fields line{"!model", std::string(model), std::string(version)};
    for (const auto& [name, replacement] : overrides)
        line.insert(line.end(), {name, replacement});
    request(line);
}

void remote_camera::inject(const fault& added) {
    request({"!fault", std::string(fault_names.at(static_cast<std::size_t>(added.kind))), added.command,
             std::to_string(added.after), std::to_string(added.times), std::to_string(added.pause.count()),
             added.garbled_reply});
}

// Returns the fields after "ok". Every other first field throws, with the whole answer in the
// message.
fields remote_camera::request(const fields& line) {
    const auto answer = ask_(join(line.front(), std::span(line).subspan(1)));
    const auto results = split(answer, separator);
    if (results.front() != "ok")
        throw std::runtime_error("the simulated camera answered " + line.front() + " with \"" + answer + '"');
    return {results.begin() + 1, results.end()};
}

} // namespace standin
