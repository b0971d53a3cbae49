// The option string of sivo_init: "name=value" items between '|', with ' or " for quoting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svpcdig {

class option_list {
public:
    explicit option_list(std::string_view text);

    // The value of the first item of that name, in any letter case.
    std::optional<std::string> value_of(std::string_view key) const;

private:
    std::vector<std::string> items_;
};

} // namespace svpcdig
