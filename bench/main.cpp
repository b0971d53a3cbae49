// Runs the benchmarks and prints each figure beside its bound.
#include "bench/bounds.h"

#include <cstdio>

namespace {

class bound_reporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const char* name = run.run_name.function_name.c_str();
            if (!run.counters.contains("figure")) {
                std::printf("%-52s FAILED to run\n", name);
                ++misses;
                continue;
            }
            const double figure = run.counters.at("figure");
            const double bound = run.counters.at("bound");
            const bool met = figure <= bound;
            std::printf("%-52s %8.2f  at most %5.2f  %-6s  %s\n", name, figure, bound, met ? "ok" : "MISSED",
                        run.report_label.c_str());
            misses += !met;
        }
        std::fflush(stdout);
    }

    int misses = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    bench::register_kernel_benchmarks();
    bench::register_capture_benchmarks();

    bound_reporter reporter;
    const std::size_t benchmarks = benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d of %zu bounds missed\n", reporter.misses, benchmarks);
    return benchmarks > 0 && reporter.misses == 0 ? 0 : 1;
}
