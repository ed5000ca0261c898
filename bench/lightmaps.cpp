// Baking the light maps of a ten-room flat with 1, 2, 4 and all workers of a pool, in one run:
// the speed-up of each pool size over one worker and its share of linear.

#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/Application/Services.h"
#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "bench/LightFlat.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// User and system clock ticks of each thread of the process, by thread id.
std::map<std::string, long> threadTicks()
{
    std::map<std::string, long> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream f(task.path() / "stat");
        std::string line;
        std::getline(f, line);
        // The fields after the parenthesised name: state is the 3rd, utime the 14th, stime the 15th.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stol(field);
            if (i == 15)
                stime = std::stol(field);
        }
        out[task.path().filename().string()] = utime + stime;
    }
    return out;
}

SceneNode* flatScene()
{
    static SceneNode* scene = [] {
        SceneNode* s = SceneNode::CreateInstance(nullptr, false, nullptr);
        s->SetRedrawDelegate(nullptr, fw::Selector());
        s->SetProperty("lightingMode", 2);
        for (ObjectNode* n : lightflat::Build(5, 2).nodes)
            s->InsertSubNode(s, n);
        for (;;) {
            {
                std::lock_guard<std::mutex> g(s->GetModificationQueue().mutex);
                if (s->GetModificationQueue().messages.IsEmpty() && s->GetLightingLockCount() == 0 &&
                    s->GetLightingMessageCount() == 0)
                    break;
            }
            std::this_thread::yield();
        }
        s->GetLock().ReserveWriteLock();
        s->GetLock().ReleaseWriteLockReservation();
        return s;
    }();
    return scene;
}

// One whole bake: every node stale, a fresh permission, the run on the pool.
void bakeOnce(SceneNode* scene, WorkManager& pool, const LightingConfig* config = nullptr)
{
    scene->GetLock().LockWrite();
    scene->IncrementModificationCount(true);
    scene->GetLock().UnlockWrite();
    scene->MakePermission();
    if (!RunLightMapComputation(scene, pool, config))
        std::fputs("bake revoked\n", stderr);
    scene->RevokePermissions();
}

void BM_Bake(benchmark::State& state)
{
    SceneNode* scene = flatScene();
    const std::map<std::string, long> others = threadTicks();
    WorkManager pool(int(state.range(0)));
    bakeOnce(scene, pool);  // regions exist from here on, as in an edited flat
    const std::map<std::string, long> before = threadTicks();
    for (auto _ : state)
        bakeOnce(scene, pool);
    // How evenly the split spreads over the pool, whatever the machine's load: the workers' CPU
    // time over the busiest worker's, the speed-up the parallel part allows when each has a core.
    // The main thread's CPU (set-up and the pool's idle polling) bounds the serial part.
    const std::string mainThread = std::to_string(getpid());
    long sum = 0, most = 0, mainTicks = 0;
    for (const auto& [tid, ticks] : threadTicks()) {
        const auto it = before.find(tid);
        const long d = ticks - (it == before.end() ? 0 : it->second);
        if (tid == mainThread)
            mainTicks = d;
        else if (!others.count(tid)) {
            sum += d;
            most = std::max(most, d);
        }
    }
    state.counters["workers"] = double(state.range(0));
    state.counters["balance"] = most > 0 ? double(sum) / double(most) : 0.0;
    state.counters["mainMs"] = 1000.0 * double(mainTicks) / double(sysconf(_SC_CLK_TCK)) / double(state.iterations());
}

// The baseline of the back-face rule: one worker, shadow rays stopped by front faces only.
void BM_BakeFrontFacesOnly(benchmark::State& state)
{
    SceneNode* scene = flatScene();
    WorkManager pool(1);
    LightingConfig config = ConfigForMode(1);
    config.backFacesBlock = false;
    bakeOnce(scene, pool, &config);
    for (auto _ : state)
        bakeOnce(scene, pool, &config);
    state.counters["workers"] = 0;  // not a pool size: the reporter's baseline row
    state.counters["balance"] = 1;
    state.counters["mainMs"] = 0;
}

// Collects the median real time per worker count and prints the speed-ups at the end.
class SpeedupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
            {
                medians[int(r.counters.at("workers"))] = r.GetAdjustedRealTime();
                cpu[int(r.counters.at("workers"))] = r.GetAdjustedCPUTime();
                balance[int(r.counters.at("workers"))] = r.counters.at("balance");
                mainMs[int(r.counters.at("workers"))] = r.counters.at("mainMs");
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (!medians.count(1))
            return;
        const double base = medians[1];
        if (medians.count(0)) {
            std::printf("\nfaces seen from behind block light: one worker %.2f ms against %.2f ms with front faces "
                        "only, %.2fx\n",
                        base, medians[0], base / medians[0]);
            medians.erase(0);
        }
        // Process CPU time per bake: when it stays flat as workers are added, the split costs
        // nothing and a shortfall of the speed-up is the machine's other load.
        std::printf("\n%-8s %12s %10s %12s %14s %16s %14s\n", "workers", "median ms", "speed-up", "of linear",
                    "CPU ms/bake", "split allows", "main CPU ms");
        for (const auto& [n, t] : medians)
            std::printf("%-8d %12.2f %10.2f %11.0f%% %14.2f %15.2fx %14.2f\n", n, t, base / t, 100.0 * base / t / n,
                        cpu[n], balance[n], mainMs[n]);
    }

private:
    std::map<int, double> medians;
    std::map<int, double> cpu;
    std::map<int, double> balance;
    std::map<int, double> mainMs;
};

std::string loadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string line;
    std::getline(f, line);
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    connectServices();  // the meshes' triangle ray walks
    const int all = GetProcessorCount();
    auto* b = benchmark::RegisterBenchmark("Bake/flat", BM_Bake);
    for (int n : {1, 2, 4})
        if (n < all)
            b->Arg(n);
    b->Arg(all);
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.5);
    benchmark::RegisterBenchmark("Bake/flat/frontFacesOnly", BM_BakeFrontFacesOnly)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    std::printf("processors: %d, load average before: %s\n", all, loadAverage().c_str());
    SpeedupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("load average after: %s\n", loadAverage().c_str());
    benchmark::Shutdown();
    return 0;
}
