// A sensor's readout as a list of lines. An exposure of n steps covers the last n of them.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace svpcdig {

// A run of equal lines. Rows above and below the window are dumped quickly, so its length depends on the
// window.
struct timing_row {
    int base;
    int per_offset;
    int per_height;
    std::array<double, 3> line_time; // one for each step of a repeat; the rest are 0
};

struct vertical_window {
    int offset = 0;
    int height = 0;
};

class line_table {
public:
    // `per_offset` and `per_height` count once for every `divisor` rows of the window.
    line_table(std::span<const timing_row> rows, int divisor, vertical_window window);

    // The same readout backwards, so that the walks below begin at its first line.
    line_table reversed() const;

    double total_steps() const { return total_steps_; }
    double total_time() const { return total_time_; }

    // `start` plus the time of the last `steps` steps.
    double time_of(double steps, double start = 0) const;
    // The fewest steps that last `time` or longer, and the fewest that last longer. Both are at least 1.
    // `size` is the time that `time` is what is left of, when it is larger.
    double steps_reaching(double time, double size = 0) const;
    double steps_exceeding(double time, double size = 0) const;

private:
    struct run {
        double repeats;
        std::vector<double> line_times; // last first
        double period;

        double steps() const { return repeats * static_cast<double>(line_times.size()); }
        double time() const { return repeats * period; }
    };

    template <class Finish>
    double count_steps(double time, double size, Finish steps_within) const;

    std::vector<run> runs_; // last first
    double total_steps_ = 0;
    double total_time_ = 0;
};

} // namespace svpcdig
