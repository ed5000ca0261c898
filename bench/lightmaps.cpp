// Baking the light maps of a ten-room flat with 1, 2, 4 and all workers of a pool, in one run:
// the speed-up of each pool size over one worker and its share of linear.
// Between bakes, untimed, the same pool runs the "ceiling": work that shares nothing, each worker
// casting the same rays through the same boxes and triangles, so its share of linear is what the
// machine itself gives this kind of code on that many cores at that moment; the bake's share is
// also given against it.

#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/Application/Services.h"
#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/Base/AABB.h"
#include "bench/LightFlat.h"
#include "bench/RatioReport.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

// The calling thread's CPU time, ms, by the bake's own clock.
double threadCpuMs() { return double(LightingRunClock::ThreadCpu()) / 1e6; }

struct FlatScene {
    SceneNode* scene;
    lightflat::Flat flat;
};

FlatScene& flatScene()
{
    static FlatScene built = [] {
        FlatScene f{SceneNode::CreateInstance(nullptr, false, nullptr), lightflat::Build(5, 2)};
        SceneNode* s = f.scene;
        s->SetRedrawDelegate(nullptr);
        s->SetProperty("lightingMode", 2);
        for (ObjectNode* n : f.flat.nodes)
            s->InsertSubNode(s, n);
        while (!(s->AreModificationsApplied() && s->GetLightingLockCount() == 0 && s->GetLightingMessageCount() == 0))
            std::this_thread::yield();
        return f;
    }();
    return built;
}

// One whole bake: every node stale, a fresh permission, the run on the pool.
void bakeOnce(SceneNode* scene, WorkManager& pool, const LightingConfig* config = nullptr,
              LightingRunStats* stats = nullptr)
{
    scene->GetLock().LockWrite();
    scene->IncrementModificationCount(true);
    scene->GetLock().UnlockWrite();
    scene->MakePermission();
    if (!RunLightMapComputation(scene, pool, config, stats))
        std::fputs("bake revoked\n", stderr);
    scene->RevokePermissions();
}

// A digest of what the flat's meshes hold: each triangle's rectangle size, corners and lumel
// bytes (diffuse and specular), whatever the place of its rectangle in its tile. Equal digests
// across pool sizes and builds: the same lit result.
uint64_t lumelDigest(const lightflat::Flat& flat)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    };
    std::map<const LightMapContainer*, std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> tiles;
    for (MeshNode* mesh : flat.meshes) {
        const bool lit = mesh->IsLightingValid();
        mix(&lit, sizeof lit);
        for (const LightMapRegion& r : mesh->GetMeshInstanceData()->GetRegions()) {
            if (!r.container)
                continue;
            mix(&r.width, sizeof r.width);
            mix(&r.height, sizeof r.height);
            mix(r.corners, sizeof r.corners);
            auto it = tiles.find(r.container);
            if (it == tiles.end())
                it = tiles.emplace(r.container, std::make_pair(r.container->CopyDiffuseBuffer(),
                                                               r.container->CopySpecularBuffer()))
                         .first;
            for (const std::vector<uint8_t>* tile : {&it->second.first, &it->second.second})
                for (uint32_t row = 0; row < r.height; ++row)
                    mix(tile->data() + (size_t(r.y + row) * r.container->GetWidth() + r.x) * 3, size_t(r.width) * 3);
        }
    }
    return h;
}

// The ceiling's scene: triangles spread through a flat-sized box, each with its bounds and plane;
// about 150 KB, held in a core's own cache as the bake's octrees and meshes are.
// Repeatable numbers in [0, range).
struct Numbers {
    uint32_t seed;
    float operator()(float range)
    {
        seed = seed * 1664525u + 1013904223u;
        return range * float(seed >> 8) / float(1u << 24);
    }
};

struct CeilingTriangle {
    AABB box;
    float plane[4];
    pilVector3D<float> a, b, c;
};

const std::vector<CeilingTriangle>& ceilingTriangles()
{
    static const std::vector<CeilingTriangle> triangles = [] {
        std::vector<CeilingTriangle> out(2048);
        Numbers next{12345};
        for (CeilingTriangle& t : out) {
            const pilVector3D<float> at(next(1000), next(280), next(1000));
            t.a = at;
            t.b = at + pilVector3D<float>(20 + next(60), next(10), next(10));
            t.c = at + pilVector3D<float>(next(10), 20 + next(60), next(10));
            const pilVector3D<float> e1 = t.b - t.a, e2 = t.c - t.a;
            pilVector3D<float> n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
            n = n * (1.0f / std::sqrt(n.Dot(n)));
            t.plane[0] = n.x, t.plane[1] = n.y, t.plane[2] = n.z, t.plane[3] = -n.Dot(t.a);
            t.box = AABB::FromCorners(
                pilVector3D<float>(std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}), std::min({t.a.z, t.b.z, t.c.z})),
                pilVector3D<float>(std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}), std::max({t.a.z, t.b.z, t.c.z})));
        }
        return out;
    }();
    return triangles;
}

// What one ceiling item found and the CPU it took.
struct CeilingSlot {
    int hits = 0;
    double cpuMs = 0;
};

// One worker's share of the ceiling: the same rays for every item, so every item does the same.
// The pool deletes an item once it ran; what it found goes to the bench's slot.
class CeilingWork : public Work {
public:
    explicit CeilingWork(CeilingSlot& s) : slot(s) {}
    void Run() override
    {
        const double cpu = threadCpuMs();
        const std::vector<CeilingTriangle>& triangles = ceilingTriangles();
        Numbers next{777};
        int found = 0;
        for (int i = 0; i < 160; ++i) {
            const pilVector3D<float> from(next(1000), next(280), next(1000)), to(next(1000), next(280), next(1000));
            const Ray ray(from, to - from);
            const float reach = std::sqrt((to - from).Dot(to - from));
            for (const CeilingTriangle& t : triangles) {
                float entry = 0;
                if (!IntersectRayBox(ray, t.box, entry) || entry > reach)
                    continue;
                pilVector3D<float> hit;
                float at = 0;
                found += IntersectRayTriangle(ray, t.plane, t.a, t.b, t.c, hit, at, reach) ? 1 : 0;
            }
        }
        slot.hits = found;
        slot.cpuMs = threadCpuMs() - cpu;
    }
    CeilingSlot& slot;
};

// The ceiling's batches of each pool size, taken between its bakes, under the same load: each
// batch's time by the clock and its items' mean CPU (ms).
struct CeilingTimes {
    std::vector<double> wall, cpu;
};
std::map<int, CeilingTimes> ceilingTimes;

// n items of the ceiling's equal work on the pool.
void ceilingBatch(WorkManager& pool, std::vector<CeilingSlot>& ceilingItems, CeilingTimes& times)
{
    const auto start = std::chrono::steady_clock::now();
    for (CeilingSlot& slot : ceilingItems)
        pool.AddWork(new CeilingWork(slot));
    pool.WaitUntilIdle();
    times.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    double cpu = 0;
    for (const CeilingSlot& slot : ceilingItems)
        cpu += slot.cpuMs;
    times.cpu.push_back(cpu / double(ceilingItems.size()));
}

// The structure of each pool size's bakes, summed over the timed iterations.
struct StructureSums {
    LightingRunStats sum;
    int bakes = 0;
    uint64_t digest = 0;
};
std::map<int, StructureSums> structure;

void BM_Bake(benchmark::State& state)
{
    FlatScene& f = flatScene();
    const int workers = int(state.range(0));
    WorkManager pool(workers);
    bakeOnce(f.scene, pool);  // regions exist from here on, as in an edited flat
    double mainCpu = 0;
    StructureSums& sums = structure[workers];
    std::vector<CeilingSlot> ceilingItems(static_cast<size_t>(workers));
    ceilingTriangles();
    for (auto _ : state) {
        state.PauseTiming();
        ceilingBatch(pool, ceilingItems, ceilingTimes[workers]);
        state.ResumeTiming();
        LightingRunStats s;
        const double cpuBefore = threadCpuMs();
        bakeOnce(f.scene, pool, nullptr, &s);
        mainCpu += threadCpuMs() - cpuBefore;
        sums.sum.workers = s.workers;
        sums.sum.wallMs += s.wallMs;
        sums.sum.serialMs += s.serialMs;
        sums.sum.leadInMs += s.leadInMs;
        sums.sum.parallelMs += s.parallelMs;
        sums.sum.busyMs += s.busyMs;
        sums.sum.busyCpuMs += s.busyCpuMs;
        sums.sum.serialCpuMs += s.serialCpuMs;
        sums.sum.waitMs += s.waitMs;
        sums.sum.longestItemMs += s.longestItemMs;
        sums.sum.items += s.items;
        sums.sum.helperItems += s.helperItems;
        sums.sum.runners += s.runners;
        sums.sum.runnersUpMs += s.runnersUpMs;
        ++sums.bakes;
    }
    // Every item cast the same rays: a differing count would be a fault of the pool.
    for (const CeilingSlot& slot : ceilingItems)
        if (slot.hits != ceilingItems.front().hits || slot.hits == 0)
            state.SkipWithError("the ceiling's items found different hits");
    sums.digest = lumelDigest(f.flat);
    // The main thread's CPU (set-up and waiting) bounds the serial part.
    state.counters["workers"] = double(workers);
    state.counters["mainMs"] = mainCpu / double(state.iterations());
}

// The baseline of the back-face rule: one worker, shadow rays stopped by front faces only.
void BM_BakeFrontFacesOnly(benchmark::State& state)
{
    FlatScene& f = flatScene();
    WorkManager pool(1);
    LightingConfig config = ConfigForMode(1);
    config.backFacesBlock = false;
    bakeOnce(f.scene, pool, &config);
    for (auto _ : state)
        bakeOnce(f.scene, pool, &config);
    state.counters["workers"] = 0;  // not a pool size: the reporter's baseline row
    state.counters["mainMs"] = 0;
}

// Collects the median real time per worker count and prints the speed-ups at the end.
class SpeedupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                const int n = int(r.counters.at("workers"));
                medians[n] = r.GetAdjustedRealTime();
                cpu[n] = r.GetAdjustedCPUTime();
                mainMs[n] = r.counters.at("mainMs");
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
        // The ceiling: n items of equal work on n workers against one on one, the share of linear
        // the machine gives work that shares nothing; "of ceiling" is the bake's share over it.
        // CPU growth: CPU per bake, and the ceiling items' CPU, over one worker's.
        std::printf("\n%-8s %10s %9s %10s %12s %12s %9s %11s %9s %9s\n", "workers", "median ms", "speed-up",
                    "of linear", "CPU ms/bake", "main CPU ms", "ceiling", "of ceiling", "CPU x", "ceil CPU x");
        const double oneWall = bench::median(ceilingTimes[1].wall), ceilOneCpu = bench::median(ceilingTimes[1].cpu);
        for (const auto& [n, t] : medians) {
            const double share = base / t / n;
            const double many = bench::median(ceilingTimes[n].wall), manyCpu = bench::median(ceilingTimes[n].cpu);
            std::printf("%-8d %10.2f %9.2f %9.0f%% %12.2f %12.2f", n, t, base / t, 100.0 * share, cpu[n], mainMs[n]);
            if (oneWall > 0 && many > 0 && ceilOneCpu > 0 && cpu[1] > 0) {
                const double roof = oneWall / many;
                std::printf(" %8.0f%% %10.0f%% %9.2f %9.2f\n", 100.0 * roof, 100.0 * share / roof, cpu[n] / cpu[1],
                            manyCpu / ceilOneCpu);
            } else {
                std::printf("\n");
            }
        }
        // Means per bake from the run's own clock. Busy: the workers' time in items, waits for
        // other workers' bands left out (CPU: of which on a core, the rest the machine's other
        // load); idle: the share of the workers' time between the first item's start and the last
        // one's end spent without an item or waiting for bands; serial: the run outside that span
        // (CPU: the lighting thread's own); runners up: from the run's start until the last of
        // its runners started. The bound is what the structure allows on dedicated cores: one
        // worker's CPU over the serial CPU + max(CPU / n, longest item).
        std::printf("\n%-7s %7s %7s %7s %7s %8s %8s %8s %6s %7s %7s %6s %7s %7s  %s\n", "workers", "serial", "lead-in",
                    "ser CPU", "run up", "parallel", "busy", "busy CPU", "idle", "wait", "longest", "items",
                    "helpers", "bound", "lumel digest");
        const StructureSums* one = structure.count(1) ? &structure.at(1) : nullptr;
        const double oneCpu = one && one->bakes ? (one->sum.busyCpuMs + one->sum.serialCpuMs) / one->bakes : 0;
        for (const auto& [n, s] : structure) {
            if (!s.bakes)
                continue;
            const double k = 1.0 / s.bakes;
            const LightingRunStats& m = s.sum;
            const double bound =
                oneCpu / (m.serialCpuMs * k + std::max(m.busyCpuMs * k / n, m.longestItemMs * k * m.busyCpuMs / std::max(1e-9, m.busyMs)));
            std::printf("%-7d %7.2f %7.2f %7.2f %7.2f %8.2f %8.2f %8.2f %5.0f%% %7.2f %7.2f %6.0f %7.0f %6.2fx  %016llx\n", n,
                        m.serialMs * k, m.leadInMs * k, m.serialCpuMs * k, m.runnersUpMs * k, m.parallelMs * k, m.busyMs * k,
                        m.busyCpuMs * k, 100.0 * m.IdleShare(), m.waitMs * k, m.longestItemMs * k, m.items * k,
                        m.helperItems * k, bound, (unsigned long long)s.digest);
        }
        std::printf("(ms per bake; serial, runners up and busy by the wall clock unless CPU)\n");
    }

private:
    std::map<int, double> medians;
    std::map<int, double> cpu;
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
    for (int n : {1, 2, 4, 8})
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
