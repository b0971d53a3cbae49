#include "module/grabber/display_table.h"

#include <algorithm>

namespace svpcdig {
namespace {

bool is_entry_range(int first, int last) {
    return 0 <= first && first < last && last < display_table::size;
}

} // namespace

bool display_table::set_input_range(int max, int min) {
    if (!is_entry_range(min, max))
        return false;
    const std::scoped_lock guard{lock_};
    input_max_ = max;
    input_min_ = min;
    input_range_set_ = stale_ = true;
    return true;
}

void display_table::set_output_range(std::uint8_t max, std::uint8_t min) {
    const std::scoped_lock guard{lock_};
    output_max_ = max;
    output_min_ = min;
    stale_ = true;
}

void display_table::follow_format(int sample_max) {
    const std::scoped_lock guard{lock_};
    if (input_range_set_)
        return;
    input_max_ = sample_max;
    stale_ = true;
}

bool display_table::load(const lut_load_record& record) {
    if (!record.source || record.count < 1 || !is_entry_range(record.first, record.last))
        return false;
    const std::scoped_lock guard{lock_};
    std::uint8_t* const table = entries_.data();
    const int length = record.last - record.first + 1;
    for (int i = 0; i < length; ++i)
        table[record.first + i] = record.source[std::int64_t{i} * record.count / length];
    std::fill(table, table + record.first, table[record.first]);
    std::fill(table + record.last + 1, table + size, table[record.last]);
    stale_ = false;
    return true;
}

void display_table::build() {
    std::uint8_t* const table = entries_.data();
    const int span_in = input_max_ - input_min_ + 1;
    const int span_out = output_max_ - output_min_ + 1;
    std::fill(table, table + input_min_, output_min_);
    for (int i = 0; i < span_in; ++i)
        table[input_min_ + i] = static_cast<std::uint8_t>(output_min_ + i * span_out / span_in);
    std::fill(table + input_max_, table + size, output_max_);
    stale_ = false;
}

} // namespace svpcdig
