#pragma once
// A console reporter that also pairs benchmarks by name, "<Subject>/<case>" against
// "<Baseline>/<case>", and prints each case's time ratio (of the medians, when the run has
// repetitions) and their geometric mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Pair = std::pair<std::string, std::string>;  // subject, baseline
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                times_[r.run_name.str()].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [subject, baseline] : pairs_)
            printRatios(subject, baseline);
    }

private:
    void printRatios(const std::string& subject, const std::string& baseline) const
    {
        double logSum = 0;
        int n = 0;
        std::printf("\n%-40s %10s\n", (subject + " / " + baseline).c_str(), "ratio");
        for (const auto& [name, t] : times_) {
            if (name.rfind(subject + "/", 0) != 0)
                continue;
            const std::string rest = name.substr(subject.size());
            auto base = times_.find(baseline + rest);
            if (base == times_.end() || median(base->second) <= 0)
                continue;
            const double ratio = median(t) / median(base->second);
            std::printf("%-40s %10.3f\n", rest.substr(1).c_str(), ratio);
            logSum += std::log(ratio);
            ++n;
        }
        if (n)
            std::printf("%-40s %10.3f\n", "geometric mean", std::exp(logSum / n));
    }

    std::vector<Pair> pairs_;
    std::map<std::string, std::vector<double>> times_;
};

// Runs every benchmark of the executable with the reporter.
inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
