// Runs the benchmarks and prints each figure beside its bound.
#include "bench/bounds.h"

#include <cstdio>

namespace {

// Counts bounds and misses over all runs, for main to turn into the exit status.
class bound_reporter : public benchmark::BenchmarkReporter {
public:
    // Returning false would keep the library from running any benchmark.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates over repetitions would count the same bounds again.
            if (run.run_type != Run::RT_Iteration)
                continue;
            const char* name = run.run_name.function_name.c_str();
            // A benchmark that gives up returns before it reports, so it has no counters. It
            // counts as one missed bound.
            if (run.counters.empty()) {
                std::printf("%-52s FAILED to run\n", name);
                ++bounds;
                ++misses;
            }
            for (const auto& [unit, figure] : run.counters)
                if (!unit.starts_with(bench::bound_prefix))
                    print(name, figure, run.counters.at(bench::bound_prefix + unit), unit);
        }
        std::fflush(stdout);
    }

    int bounds = 0, misses = 0;

private:
    void print(const char* name, double figure, double bound, const std::string& unit) {
        // A figure equal to its bound passes, as 0 against 0 must. A NaN compares false and counts
        // as missed.
        const bool met = figure <= bound;
        std::printf("%-52s %8.2f  at most %6.2f  %-6s  %s\n", name, figure, bound, met ? "ok" : "MISSED",
                    unit.c_str());
        ++bounds;
        misses += !met;
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    bench::register_kernel_benchmarks();
    bench::register_capture_benchmarks();
    bench::register_system_benchmarks();

    bound_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d of %d bounds missed\n", reporter.misses, reporter.bounds);
    // A filter that matches no benchmark leaves no bounds, and that fails too.
    return reporter.bounds > 0 && reporter.misses == 0 ? 0 : 1;
}
