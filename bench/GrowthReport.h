#pragma once
// A console reporter for benchmarks run at several sizes (SetComplexityN): after the table,
// each benchmark's growth exponents, from one size to the next and fitted over all sizes (CPU
// time, the least of the repetitions).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The console table, then per benchmark the exponent k of time ~ n^k between neighbouring
// sizes and the least-squares slope of log time over log n.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.complexity_n <= 0)
                continue;
            auto& family = times_[r.run_name.function_name];
            const double t = r.GetAdjustedCPUTime();
            auto [it, added] = family.emplace(double(r.complexity_n), t);
            if (!added)
                it->second = std::min(it->second, t);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %s\n", "growth exponent", "fitted over all sizes; then from each size to the next");
        for (const auto& [name, points] : times_) {
            if (points.size() < 2)
                continue;
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (const auto& [n, t] : points) {
                const double x = std::log(n), y = std::log(t);
                sx += x;
                sy += y;
                sxx += x * x;
                sxy += x * y;
            }
            const double m = double(points.size());
            std::printf("%-28s n^%.2f  ", name.c_str(), (m * sxy - sx * sy) / (m * sxx - sx * sx));
            for (auto a = points.begin(), b = std::next(a); b != points.end(); ++a, ++b)
                std::printf(" %g-%g: %.2f", a->first, b->first, std::log(b->second / a->second) / std::log(b->first / a->first));
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::map<double, double>> times_;  // by benchmark, by size
};

// A growth bench's main after its own set-up: the benchmarks run with the growth report after
// their table; 1 for arguments the library does not know.
inline int runWithGrowthReport(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
