/*
 * Converts between line counts and exposure times for a camera whose channels may expose for
 * different lengths. Two sets of functions, pre12 and fw12, do this with their own line tables and
 * rules, and each is handed out as one k5561_firmware object. Within a set, timing_table has
 * choose_table pick the rows for a readout, and the resulting line_table goes into both
 * conversions. These also take the longest channel's exposure, because a channel's time depends on
 * where it lies relative to that one. `longest` is a count in count_to_exposure but a time in
 * exposure_to_count.
 */
#include "models/timing/k5561_timing.h"

#include "models/timing/count_scale.h"

#include <cmath>

namespace svpcdig {
namespace {

constexpr double line = k5561_line;
constexpr double line_4 = k5561_line_binned_4;
constexpr double line_8 = k5561_line_binned_8;
constexpr double offset = k5561_exposure_offset;

using table_rows = std::vector<timing_row>;

// For binning 1, 2, 4 and 8.
struct firmware_tables {
    std::array<table_rows, 4> full_frame, subarray, sequential;
};

std::optional<line_table> choose_table(const firmware_tables& tables, const k5561_readout& mode) {
    // The index into each array of firmware_tables, so the order of the tables there has to match.
    const auto column = by_binning<std::size_t>(mode.binning, {{1, 0}, {2, 1}, {4, 2}, {8, 3}});
    const bool is_full_frame = mode.scan_mode == 'N' || mode.scan_mode == 'S';
    // Sequential readouts have no subarray tables, so 'A' together with is_sequential finds
    // nothing.
    const bool is_subarray = mode.scan_mode == 'A' && !mode.is_sequential;
    if (!column || !(is_full_frame || is_subarray))
        return std::nullopt;

    const auto& full_frame = mode.is_sequential ? tables.sequential : tables.full_frame;
    // The window rows of the subarray tables carry 8, 4, 2 and 1 for binnings 1, 2, 4 and 8, which
    // is this number over the binning. The two must change together.
    constexpr int rows_per_dump = 8;
    line_table lines{(is_subarray ? tables.subarray : full_frame)[*column], rows_per_dump, mode.window};
    // The conversions divide by the steps and the time of a whole frame, so a table without either
    // must not get through.
    if (lines.total_steps() <= 0 || lines.total_time() <= 0) // a nonsensical window
        return std::nullopt;
    return lines;
}

namespace pre12 {

std::optional<line_table> timing_table(const k5561_readout& mode) {
    constexpr double dump = 55.969_us;
    constexpr timing_row one{1, 0, 0, {line}};
    constexpr timing_row three{3, 0, 0, {line}};
    // clang-format off
    return choose_table({
        .full_frame = {
            table_rows{{1056, 0, 0, {line}}},
            table_rows{{546, 0, 0, {line}}},
            table_rows{one, {266, 0, 0, {line_4}}, one},
            table_rows{one, {137, 0, 0, {line_8}}, one}},
        .subarray = {
            table_rows{one, {3, 1, 0, {dump}}, three, {0, 0, 8, {line}}, {128, -1, -1, {dump}}, {1, 0, 0, {76.969_us}}, one},
            table_rows{one, {3, 1, 0, {dump}}, three, {0, 0, 4, {line}}, {131, -1, -1, {dump}}, one},
            table_rows{one, {1, 0, 0, {83.969_us}}, {0, 1, 0, {dump}}, three, {0, 0, 2, {line_4}},
                       {129, -1, -1, {dump}}, {1, 0, 0, {97.969_us}}, one},
            table_rows{one, {3, 1, 0, {dump}}, {2, 0, 0, {line}}, {0, 0, 1, {line_8}}, one,
                       {134, -1, -1, {dump}}, {1, 0, 0, {97.969_us}}, one}},
        .sequential = {
            table_rows{{3168, 0, 0, {line}}},
            table_rows{{1608, 0, 0, {line}}},
            table_rows{{5, 0, 0, {line}}, {1, 0, 0, {line_4}}, {265, 0, 0, {line, line, line_4}}, three},
            table_rows{{5, 0, 0, {line}}, {1, 0, 0, {line_8}}, {136, 0, 0, {line, line, line_8}}, three}},
    }, mode);
    // clang-format on
}

// Up to one frame, the count is looked up directly. Beyond it, whole frames are taken off and the
// rest is timed from the frame's end or its start, depending on the longest channel.
double count_to_exposure(const line_table& lines, double count, double longest) {
    const double per_frame = lines.total_steps();
    double time = 0;
    if (count <= per_frame) {
        time = lines.time_of(count);
    } else {
        const double frames = std::trunc(count / per_frame);
        const double rest = std::fmod(count, per_frame);
        time = lines.total_time() * frames;
        // With 1056 lines per frame, count 2122 is 2 frames and a rest of 10. The rest is timed on
        // its own if the longest channel has another number of whole frames, or if it is a single
        // line.
        if (rest == 1 || (rest != 0 && std::trunc(longest / per_frame) != frames)) {
            time += lines.time_of(rest);
        } else if (rest != 0) {
            // It begins within the same frame as the longest channel, which begins at that frame's start.
            const line_table from_start = lines.reversed();
            const double head_start = longest > count ? from_start.time_of(longest - count) : 0;
            // If the longest count is 2132, its rest is 20 and this channel begins 10 lines later.
            // Its own lines are then the 11th to the 20th from the frame's start, the time of 20
            // less that of 10.
            time += from_start.time_of(std::fmod(longest, per_frame)) - head_start;
        }
    }
    // The longest channel gets no offset once it lasts a frame or more. Shorter channels get it in
    // any case.
    return count < longest || longest < per_frame ? time + offset : time;
}

// What is left of a time after whole frames carries the rounding error of the whole time, so the time that
// a count reads back as gives that count again.
double exposure_to_count(const line_table& lines, double time, double longest) {
    const double frame = lines.total_time();
    if (exceeds(frame, time))
        return lines.steps_reaching(time - offset, time);

    const double frames = whole_part(time / frame);
    const double whole = lines.total_steps() * frames;
    // Returns before the subtraction below, which would leave nothing but rounding error as the
    // rest.
    if (is_whole(time / frame))
        return whole;
    const double rest = time - frames * frame;
    const double longest_rest = longest - frames * frame;
    // The longest channel ends in a later frame, so the rest is counted by itself, with one line
    // as the least.
    if (!exceeds(frame, longest_rest, longest))
        return whole + (exceeds(rest, lines.time_of(1), time) ? lines.steps_reaching(rest, time) : 1);

    const line_table from_start = lines.reversed();
    const double longest_steps = from_start.steps_reaching(longest_rest, longest);
    double count = whole + longest_steps;
    // The same time as the longest channel must give the same count, so this comes before the
    // offset, which the longest does not have, enters the sum.
    if (is_same(longest_rest, rest, longest))
        return count;
    if (!exceeds(rest, from_start.time_of(longest_steps) - offset, longest))
        count -= from_start.steps_reaching(longest_rest - rest + offset, longest);
    return exceeds(rest, count_to_exposure(lines, count, longest_steps), time) ? count + 1 : count;
}

} // namespace pre12

namespace fw12 {

// The sequential tables have three times the lines of the full-frame ones: 3156 = 3 x 1052, 1581 =
// 3 x 527, and at binning 4, 3 + 3 x 263 + 3 = 795 = 3 x 265.
std::optional<line_table> timing_table(const k5561_readout& mode) {
    constexpr double dump = 56.0_us;
    constexpr timing_row one{1, 0, 0, {line}};
    constexpr timing_row three{3, 0, 0, {line}};
    // clang-format off
    return choose_table({
        .full_frame = {
            table_rows{{1052, 0, 0, {line}}},
            table_rows{{527, 0, 0, {line}}},
            table_rows{one, {263, 0, 0, {line_4}}, one},
            table_rows{one, {131, 0, 0, {line_8}}, one}},
        .subarray = {
            table_rows{{1, 0, 0, {line_8}}, {1, 1, 0, {dump}}, {4, 0, 0, {line}}, {0, 0, 8, {line}}, {129, -1, -1, {dump}}, one},
            table_rows{{1, 0, 0, {line_4}}, {1, 1, 0, {dump}}, {4, 0, 0, {line}}, {0, 0, 4, {line}}, {129, -1, -1, {dump}}, one},
            table_rows{one, {1, 1, 0, {dump}}, {3, 0, 0, {line_4}}, {-1, 0, 2, {line_4}}, one,
                       {128, -1, -1, {dump}}, {1, 0, 0, {70.0_us}}, one},
            table_rows{one, {0, 1, 0, {dump}}, {3, 0, 0, {line_8}}, {-1, 0, 1, {line_8}}, one,
                       {127, -1, -1, {dump}}, {1, 0, 0, {98.0_us}}, one}},
        .sequential = {
            table_rows{{3156, 0, 0, {line}}},
            table_rows{{1581, 0, 0, {line}}},
            table_rows{three, {263, 0, 0, {line, line, line_4}}, three},
            table_rows{three, {131, 0, 0, {line, line, line_8}}, three}},
    }, mode);
    // clang-format on
}

double count_to_exposure(const line_table& lines, double count, double longest) {
    // The lines by which the longest channel outlasts a frame. With 1052 lines per frame and a
    // longest count of 1100 it is 48.
    const double extra_lines = longest - lines.total_steps();
    // Without extra lines, a full count lasts exactly one frame and takes no offset, while a
    // smaller one does.
    if (extra_lines <= 0)
        return count == lines.total_steps() ? lines.total_time() : lines.time_of(count) + offset;
    if (count == longest)
        return lines.total_time() + extra_lines * line;
    // A count of 20 fits within the 48 extra lines, so it is timed with the plain line and no
    // table.
    if (count < extra_lines)
        return count * line + offset;
    // A count of 500 takes all 48 extra lines and the remaining 452 from the table.
    return lines.time_of(count - extra_lines) + offset + extra_lines * line;
}

double exposure_to_count(const line_table& lines, double time, double longest) {
    const double frame = lines.total_time();
    if (!exceeds(time, offset))
        return 1;
    // A whole frame is tested first, because its time holds no offset and taking one off would
    // miss the full count.
    if (!exceeds(longest, frame))
        return is_same(time, frame) ? lines.total_steps() : lines.steps_reaching(time - offset, time);

    // Rounded up, so that the longest channel's count covers its time.
    const double extra_lines = whole_ceiling((longest - frame) / line, longest / line);
    const double top = lines.total_steps() + extra_lines;
    double below_top = count_to_exposure(lines, top - 1, top);
    // The offset that top - 1 carries can push it past the longest time. It is then timed as if it
    // were the longest itself, which drops the offset.
    if (exceeds(below_top, longest))
        below_top = count_to_exposure(lines, top - 1, top - 1);
    if (exceeds(time, below_top))
        return top;
    const double longest_time = count_to_exposure(lines, top, top);
    // The longest time less a frame is what the extra lines last. A shorter request is counted in
    // plain lines, as count_to_exposure does for counts below extra_lines.
    if (exceeds(longest_time - frame, time, longest_time))
        return whole_ceiling((time - offset) / line, time / line);
    return lines.steps_reaching(time - (extra_lines * line + offset), time) + extra_lines;
}

} // namespace fw12
} // namespace

// The order is table, count to time, time to count. Both conversions have the same signature, so
// the compiler would not notice if they were swapped.
const k5561_firmware k5561_fw_pre12{pre12::timing_table, pre12::count_to_exposure, pre12::exposure_to_count};
const k5561_firmware k5561_fw12{fw12::timing_table, fw12::count_to_exposure, fw12::exposure_to_count};

} // namespace svpcdig
