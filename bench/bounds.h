// A benchmark states its results as figures against bounds, and the program fails if one is missed.
#pragma once

#include <benchmark/benchmark.h>
#include <sivo/sivo.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

namespace bench {

inline constexpr sivo_size frame_sizes[] = {{1344, 1024}, {4000, 2624}};

inline std::string name_of(sivo_size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

inline const std::string bound_prefix = "bound of ";

// A benchmark may report several figures, each with a unit of its own.
inline void report(benchmark::State& state, const std::string& unit, double figure, double bound) {
    state.counters[unit] = figure;
    state.counters[bound_prefix + unit] = bound;
}

// Other programs only ever add time, so the least processor time of many runs is the truest.
class best_time {
public:
    template <class Work>
    void measure(Work work) {
        const double start = thread_seconds();
        work();
        benchmark::ClobberMemory();
        seconds_ = std::min(seconds_, thread_seconds() - start);
    }

    double seconds() const { return seconds_; }

private:
    static double thread_seconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    double seconds_ = std::numeric_limits<double>::infinity();
};

// Runs the two in turn, so that both meet the same machine, and reports the ratio of their times.
template <class Work, class Yardstick>
void compare(benchmark::State& state, Work work, Yardstick yardstick, const std::string& unit, double bound) {
    best_time of_work, of_yardstick;
    for (auto _ : state) {
        of_yardstick.measure(yardstick);
        of_work.measure(work);
    }
    report(state, unit, of_work.seconds() / of_yardstick.seconds(), bound);
}

void register_kernel_benchmarks();
void register_capture_benchmarks();
void register_system_benchmarks();

} // namespace bench
