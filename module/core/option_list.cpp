#include "module/core/option_list.h"

#include "module/core/text.h"

namespace svpcdig {
namespace {

// Takes one item and its separator off the front of `text`.
std::string next_item(std::string_view& text) {
    std::string item;
    char open_quote = 0;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '|' && !open_quote)
            break;
        const bool is_quote = open_quote ? c == open_quote : c == '\'' || c == '"';
        if (!is_quote) {
            item += c;
        } else if (text.starts_with(c)) { // a doubled quote stands for itself
            item += c;
            text.remove_prefix(1);
        } else {
            open_quote = open_quote ? '\0' : c;
        }
    }
    return item;
}

} // namespace

option_list::option_list(std::string_view text) {
    while (!text.empty())
        items_.push_back(next_item(text));
}

std::optional<std::string> option_list::value_of(std::string_view key) const {
    const std::string prefix = std::string{key} + '=';
    for (const std::string& item : items_)
        if (compare_ignoring_case(item.substr(0, prefix.size()), prefix) == 0)
            return item.substr(prefix.size());
    return std::nullopt;
}

} // namespace svpcdig
