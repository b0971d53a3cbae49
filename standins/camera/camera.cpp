/*
 * Turns bytes from a serial line into command lines, and each line into the pieces of its reply.
 * receive() collects bytes up to a carriage return and hands the line to exchange(), which asks
 * strike() for a fault that is due and carry_out() for the regular answer. The public methods take
 * mutex_; the three private ones rely on receive() holding it and must not lock it again, as a
 * std::mutex is not recursive.
 */
#include "standins/camera/camera.h"

#include <stdexcept>
#include <utility>

namespace standin {
namespace {

constexpr std::string_view refusal = "E3";

// Looks up without inserting, so a mistyped name throws instead of creating a setting. With
// `auto&` it serves const and mutable maps alike.
auto& known_value(auto& values, std::string_view name) {
    const auto found = values.find(name);
    if (found == values.end())
        throw std::invalid_argument("the simulated camera has no value " + std::string(name));
    return found->second;
}

} // namespace

camera::camera(std::string_view model, std::string_view version, const camera_values& overrides) {
    replace(model, version, overrides);
}

void camera::replace(std::string_view model, std::string_view version, const camera_values& overrides) {
    // Everything that can fail on a wrong model or value name happens before the lock and the
    // moves below, so such an exception leaves the present camera as it was.
    const auto& found = find_camera_model(model);
    const std::string firmware(version.empty() ? found.version : version);
    auto commands = found.commands(found, firmware);
    // Added before the power-on values are taken, so that both readings get a value and can be
    // overridden too.
    commands.add({reading("CAI T", std::string(model)), reading("VER", firmware)});
    auto values = commands.power_on_values();
    for (const auto& [name, replacement] : overrides)
        known_value(values, name) = replacement;

    const std::scoped_lock lock(mutex_);
    commands_ = std::move(commands);
    values_ = std::move(values);
    unfinished_line_.clear();
    traffic_.clear();
    rejected_.clear();
    faults_.clear();
}

std::vector<reply_chunk> camera::receive(std::string_view bytes) {
    const std::scoped_lock lock(mutex_);
    std::vector<reply_chunk> replies;
    for (const char c : bytes) {
        // A line may span calls: "SHT" and then " 5\r" completes "SHT 5".
        if (c == '\r')
            exchange(std::exchange(unfinished_line_, {}), replies);
        else
            unfinished_line_ += c;
    }
    return replies;
}

void camera::exchange(const std::string& line, std::vector<reply_chunk>& replies) {
    traffic_.push_back(line);
    const auto struck = strike(line);
    const auto is = [&](fault_kind kind) { return struck && struck->kind == kind; };
    if (is(fault_kind::drop))
        return;

    std::string reply(refusal);
    // A line refused by a fault never reaches carry_out(), so it changes no value and is missing
    // from rejected_.
    if (!is(fault_kind::refuse)) {
        if (const auto answer = carry_out(line))
            reply = *answer;
        else
            rejected_.push_back(line);
    }
    if (is(fault_kind::garble))
        reply = struck->garbled_reply;
    reply += '\r';

    // A split "SHT 5\r" has six bytes and goes out as three and three; a delayed reply has no
    // prompt part at all.
    const auto prompt_bytes = is(fault_kind::delay)   ? 0
                              : is(fault_kind::split) ? reply.size() / 2
                                                      : reply.size();
    if (prompt_bytes > 0)
        replies.push_back({{}, reply.substr(0, prompt_bytes)});
    // Bytes are left over only after a delay or a split, so `struck` holds a fault here.
    if (prompt_bytes < reply.size())
        replies.push_back({struck->pause, reply.substr(prompt_bytes)});
}

// Every fault counts the line; the first that is due applies.
std::optional<fault> camera::strike(const std::string& line) {
    std::optional<fault> struck;
    for (auto& pending : faults_) {
        if (!line.starts_with(pending.command) || pending.times == 0)
            continue;
        // With `after` 2 and `times` 1, two matching lines pass, the third is struck, and the
        // fault is then spent. A fault that is due while an earlier one strikes keeps its `times`.
        if (pending.after > 0) {
            --pending.after;
        } else if (!struck) {
            struck = pending;
            if (pending.times != fault::until_healed)
                --pending.times;
        }
    }
    return struck;
}

std::optional<std::string> camera::carry_out(const std::string& line) {
    if (line.starts_with("?%") || line.ends_with(' '))
        return {};
    if (line.starts_with('?') || line.starts_with('%')) {
        // "?SHT" looks up "SHT", but "%SHT" is looked up with its percent sign. Both replies begin
        // with "SHT ".
        const auto* asked = commands_.find(line.starts_with('?') ? line.substr(1) : line);
        if (!asked || !asked->queryable)
            return {};
        return line.substr(1) + ' ' + values_[asked->name];
    }
    const auto blank = line.find(' ');
    // The name ends at the first blank, so a name that contains one, such as "CAI T", can be
    // queried but not set.
    const auto* given = commands_.find(line.substr(0, blank));
    const auto argument = blank == line.npos ? std::string() : line.substr(blank + 1);
    if (!given || !given->set || !given->set(values_, given->name, argument))
        return {};
    return line;
}

std::vector<std::string> camera::take_traffic() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(traffic_, {});
}

std::vector<std::string> camera::take_rejected() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(rejected_, {});
}

std::string camera::value(std::string_view name) const {
    const std::scoped_lock lock(mutex_);
    return known_value(values_, name);
}

void camera::set_value(std::string_view name, std::string_view value) {
    const std::scoped_lock lock(mutex_);
    known_value(values_, name) = value;
}

camera_values camera::values() const {
    const std::scoped_lock lock(mutex_);
    return values_;
}

void camera::inject(fault added) {
    const std::scoped_lock lock(mutex_);
    faults_.push_back(std::move(added));
}

void camera::heal() {
    const std::scoped_lock lock(mutex_);
    faults_.clear();
}

} // namespace standin
