/*
 * Turns the host's command line into a host_options and holds the usage text. The parser goes
 * through the arguments once, from left to right, and an option that takes a value pulls the next
 * argument itself, through one shared position. The first unknown option, missing value or bad
 * number throws, so a caller gets a complete set of options or none.
 */
#include "standins/host/options.h"

#include <charconv>
#include <stdexcept>

namespace standin {

const std::string_view host_usage = R"(Usage: host [OPTION...]

Takes a picture through the plug-in ImbSivo, as the imaging host would. The camera keeps its settings
from one run to the next.

  --binning N     the binning factor
  --exposure MS   the exposure time in milliseconds
  --configure     show the configuration dialog before the picture is taken
  --frames N      stream N frames and keep the last, in place of one snapshot
  --output FILE   where the picture goes (default: picture); a name without an extension gets
                  .pgm, or .ppm from a colour camera
  --help          show this text
)";

namespace {

std::int32_t positive_number(const std::string& option, const std::string& text) {
    std::int32_t number = 0;
    const char* const end = text.data() + text.size();
    // Whitespace, a plus sign or trailing text leaves ptr short of the end, as in "12x". Empty
    // text, or digits too many for 32 bits, do reach the end but leave number at 0, which the
    // second test refuses.
    if (std::from_chars(text.data(), end, number).ptr != end || number <= 0)
        throw std::invalid_argument(option + " takes a positive whole number, not \"" + text + '"');
    return number;
}

} // namespace

host_options parse_host_options(std::span<char* const> arguments) {
    host_options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string option = *next++;
        // Whatever comes next is taken as the value, even if it begins with dashes: --output
        // --help names a file --help.
        const auto value = [&]() -> std::string {
            if (next == arguments.end())
                throw std::invalid_argument(option + " needs a value");
            return *next++;
        };
        if (option == "--help")
            options.help = true;
        else if (option == "--configure")
            options.configure = true;
        else if (option == "--exposure")
            options.exposure_ms = positive_number(option, value());
        else if (option == "--binning")
            options.binning = positive_number(option, value());
        else if (option == "--frames")
            options.frames = positive_number(option, value());
        else if (option == "--output")
            options.output = value();
        else
            throw std::invalid_argument("unknown option " + option);
    }
    return options;
}

} // namespace standin
