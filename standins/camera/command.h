// The commands that a simulated camera knows: what each accepts, and what it holds at power-on.
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// A camera's settings by command name, each as the text that a query gives.
using camera_values = std::map<std::string, std::string, std::less<>>;

// Checks the argument of a command and carries it out. A refusal changes nothing.
using setter = std::function<bool(camera_values& values, const std::string& name, std::string_view argument)>;

struct command {
    std::string name;
    std::string power_on;
    bool queryable = true;
    setter set; // empty when the command can only be queried
};

class command_table {
public:
    command_table(std::initializer_list<command> commands) { add(commands); }

    // A command replaces an earlier one of its name.
    command_table& add(const std::vector<command>& commands);
    command_table& remove(std::initializer_list<std::string_view> names);

    const command* find(std::string_view name) const;
    camera_values power_on_values() const;

private:
    std::map<std::string, command, std::less<>> commands_;
};

// ---- The kinds of command ----

// Can only be queried. A name that begins with '%' is asked just so, and gives a range.
command reading(std::string name, std::string value);
// Takes no argument.
command action(std::string name);
// One of `letters`, of which the first is the power-on value.
command letter(std::string name, std::string letters);
// Any capital letter, for a setting that the driver only passes through.
command any_letter(std::string name, char power_on);
// One of `words`, of which the first is the power-on value.
command one_of(std::string name, std::vector<std::string> words);
command number(std::string name, int power_on, int min = 0, int max = std::numeric_limits<int>::max());
// Whatever `accepts` lets through.
command text(std::string name, std::string power_on, std::function<bool(std::string_view)> accepts);
// The same command, but a query of it is refused.
command set_only(command settable);

// How a camera wants its times written. All of them answer a query as minutes:seconds.fraction.
enum class time_form {
    decimal,     // 1.500000
    clock,       // 0:1.500
    fine_clock,  // the same, or 0:1.500250
    unit_suffix, // 250MS, 1.500 or 1:5.500
};
command duration(std::string name, double power_on, time_form form);

// An offset and a size whose sum may at no moment exceed `extent`. At power-on they cover all of it.
struct window_axis {
    std::string offset, size;
    int extent;
    int step = 8;
    int min_size = step;
};
std::vector<command> window(const window_axis& axis);

// "SHA", on a camera where the name of a preset moves the window. The first is the power-on value.
struct preset {
    std::string name;
    int offset, width;
};
// With `full_height`, a preset also opens the vertical window to that many rows.
command window_presets(std::vector<preset> presets, std::optional<int> full_height = {});

// ---- For the commands that fit no kind ----

// All of `digits` as an integer, written the way "%d" writes it.
std::optional<int> to_integer(std::string_view digits);
// Empty unless `list` is nothing but integers with commas between them.
std::vector<int> to_integers(std::string_view list);
// A time in the form of the camera's replies; empty when `written` is not of the given form.
std::optional<std::string> to_time_reply(std::string_view written, time_form form);
std::vector<std::string> split(std::string_view line, char separator);

} // namespace standin
