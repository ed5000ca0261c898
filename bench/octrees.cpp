// Ray casts into a scene of 200,000 triangles (400 meshes of 500) through the mesh octree and
// each mesh's triangle octree, against a scan over every triangle; and the cost of building
// the octrees against filling the same triangles into flat lists; and the lighting snapshot's
// octree of a plan's walls at 1k to 50k meshes against measuring their boxes, and kept for a
// later run over the same walls against building it again.
//
// The scan is timed on a sample of the rays (it is some thousand times slower); the ratio is
// of the time per ray.

#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "Classes/3D/Scene/Octrees/MeshRayTests.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "RatioReport.h"
#include "tests/3D/Octrees/OctreeFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using octree_fixtures::RandomScene;

// 400 meshes of 500 triangles make the scene's 200,000. The same two constants size the triangle
// lists that fillRoots turns into octrees, so both parts of the bench speak of equal amounts.
constexpr int kMeshes = 400;
constexpr int kTrianglesPerMesh = 500;
// An iteration of the octree cases casts 100,000 rays, one of the scan 200. The scan still makes
// 200 x 200,000 = 40 million triangle tests, so the cases can only be compared per ray, through
// setPerRay.
constexpr int kOctreeRays = 100000;
constexpr int kScanRays = 200;

// Built on the first call and shared from then on, so the octree cases and the scan see the same
// triangles, and a run filtered down to other cases doesn't pay for it.
RandomScene& scene()
{
    static RandomScene s(77, kMeshes, kTrianglesPerMesh, kTrianglesPerMesh, 30);
    return s;
}

std::vector<TriangleOctreeEntry>& sceneEntries()
{
    // Filled once, on the first call. BM_ClosestByScan asks for the list ahead of its timed loop,
    // so making the entries isn't counted as scanning. Each entry carries its triangle's position
    // in the scene's list.
    static std::vector<TriangleOctreeEntry> entries = [] {
        std::vector<TriangleOctreeEntry> e;
        int i = 0;
        for (const auto& t : scene().triangles)
            e.push_back(TriangleOctreeEntry::Make(t.a, t.b, t.c, i++));
        return e;
    }();
    return entries;
}

std::vector<Ray> rays(int n)
{
    // Seeded afresh on each call, so the closest-hit and any-hit cases draw their rays from the
    // same number sequence and their times can be set side by side.
    std::mt19937 rng(3);
    std::vector<Ray> out;
    for (int i = 0; i < n; ++i)
        out.push_back(scene().randomRay(rng));
    return out;
}

MeshOctreeContainer& container()
{
    // The container is kept between calls, while SetScene and Build run on every call. Both ray
    // benchmarks call this before their timed loop, so none of that work enters the time per ray.
    static MeshOctreeContainer c;
    c.SetScene(scene().root);
    c.Build(scene().meshes, scene().stencilMeshes);
    return c;
}

void setPerRay(benchmark::State& state, int raysPerIteration)
{
    // kIsRate divides the total of rays by the measured time and kInvert turns the quotient over.
    // 10 iterations of 200 rays in 2 s give 2000 / 2 = 1000 rays per second, reported as 0.001 s
    // per ray. To be called after the timed loop, when state.iterations() holds the final count.
    state.counters["s_per_ray"] =
        benchmark::Counter(double(raysPerIteration) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                                       benchmark::Counter::kInvert);
}

void BM_ClosestThroughOctrees(benchmark::State& state)
{
    MeshOctreeContainer& c = container();
    const std::vector<Ray> r = rays(kOctreeRays);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : r) {
            // Query and record are made anew for each ray, without a limit, so no distance found
            // for one ray can cut short the next.
            RayQuery q = RayQuery::Unlimited(ray);
            RayHitRecord hit = RayHitRecord::Unlimited();
            hits += c.CastRayClosest(q, hit) != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    // hits adds up over all iterations, so it is divided by both counts: 600,000 hits in 10
    // iterations of 100,000 rays give 0.6. A share near 0 or 1 would show that the rays hardly
    // exercise the search.
    state.counters["hit_share"] = double(hits) / double(state.iterations()) / kOctreeRays;
    setPerRay(state, kOctreeRays);
}

// Same rays and container as the closest-hit case, but without a hit record: only whether
// something was returned counts.
void BM_AnyHitThroughOctrees(benchmark::State& state)
{
    MeshOctreeContainer& c = container();
    const std::vector<Ray> r = rays(kOctreeRays);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : r) {
            RayQuery q = RayQuery::Unlimited(ray);
            hits += c.CastRay(q) != nullptr;
        }
    }
    benchmark::DoNotOptimize(hits);
    setPerRay(state, kOctreeRays);
}

void BM_ClosestByScan(benchmark::State& state)
{
    const std::vector<TriangleOctreeEntry>& entries = sceneEntries();
    const std::vector<Ray> r = rays(kScanRays);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : r) {
            // Carries the nearest distance so far into each test. The loop doesn't compare t with
            // best itself: it relies on IntersectRayTriangle accepting only hits within the limit
            // it is given.
            float best = std::numeric_limits<float>::infinity();
            bool found = false;
            pilVector3D<float> at;
            float t;
            for (const TriangleOctreeEntry& e : entries)
                if (IntersectRayTriangle(ray, e, at, t, best))
                    best = t, found = true;
            hits += found;
        }
    }
    benchmark::DoNotOptimize(hits);
    setPerRay(state, kScanRays);
}

// The meshes' triangles, in their own spaces, as the resources fill their octree roots.
std::vector<std::vector<TriangleOctreeEntry>>& meshTriangles()
{
    static std::vector<std::vector<TriangleOctreeEntry>> all = [] {
        std::vector<std::vector<TriangleOctreeEntry>> out;
        // One generator runs through all the meshes, so they differ from each other, while the
        // fixed seed gives the same set in each run.
        std::mt19937 rng(77);
        for (int m = 0; m < kMeshes; ++m) {
            const std::vector<float> c = octree_fixtures::randomCorners(rng, kTrianglesPerMesh, 2.0f, 0.8f);
            std::vector<TriangleOctreeEntry> mesh;
            for (int t = 0; t < kTrianglesPerMesh; ++t) {
                // Nine floats a triangle, three for each corner: triangle 2 reads floats 18 to 26.
                // The index t starts again at 0 in each mesh.
                const float* p = c.data() + 9 * t;
                mesh.push_back(TriangleOctreeEntry::Make({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}, t));
            }
            out.push_back(std::move(mesh));
        }
        return out;
    }();
    return all;
}

// One body for both cases, differing only in the Build call. Allocation, filling and freeing are
// timed in both, so what the ratio shows above 1 is the cost of subdividing.
void fillRoots(benchmark::State& state, bool build)
{
    auto& meshes = meshTriangles();
    for (auto _ : state) {
        std::vector<std::unique_ptr<TriangleOctree>> roots;
        for (const auto& mesh : meshes) {
            auto root = std::make_unique<TriangleOctree>();
            root->SetOctantPool(new MemoryPool<TriangleOctree>);
            root->SetBounds({-3, -3, -3, 3, 3, 3});
            root->ReserveTriangles(int(mesh.size()));
            for (const auto& e : mesh)
                root->AddTriangle(e);
            if (build)
                TriangleOctree::Build(root.get());
            roots.push_back(std::move(root));
        }
        // Subtrees are released while the unique_ptrs still own their roots; the roots themselves
        // go when the vector leaves scope at the end of the iteration.
        for (auto& r : roots)
            GenericOctree::FreeSubtree(r.get());
    }
}

void BM_Build_TriangleOctrees(benchmark::State& state) { fillRoots(state, true); }
void BM_Flat_TriangleOctrees(benchmark::State& state) { fillRoots(state, false); }

// Rebuilding the mesh octree of the 400 meshes, against measuring their boxes only.
void BM_Build_MeshOctree(benchmark::State& state)
{
    MeshOctreeContainer c;
    c.SetScene(scene().root);
    for (auto _ : state) {
        // Puts the container in the same invalidated state before each Build, so that no iteration
        // can profit from the octree of the one before.
        c.Invalidate();
        c.Build(scene().meshes, scene().stencilMeshes);
    }
}

void BM_Flat_MeshOctree(benchmark::State& state)
{
    for (auto _ : state) {
        AABB all;
        for (ObjectNode* mesh : scene().meshes)
            all.Merge(MeshOctree::MeshBox(mesh));
        benchmark::DoNotOptimize(all);
    }
}

// A plan's walls as the lighting snapshot files them: slabs 3 m long on a flat grid (a 50k-item
// plan has about 50,000 wall meshes), in a cube-bounded octree with bounded leaves.
struct WallGrid {
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> meshes;
    explicit WallGrid(int count)
    {
        // Six corners, two triangles that share a diagonal. Their box is 3 x 2.5 x 0.2, the size
        // of a wall.
        const std::vector<float> slab = {0, 0, 0, 3, 0, 0, 3, 2.5f, 0.2f, 0, 0, 0, 3, 2.5f, 0.2f, 0, 2.5f, 0.2f};
        // The smallest square grid that holds count walls; the last row may be partly filled. For
        // 1000 the root is 31.6, so side is 32: 31 full rows and 8 walls more. Wall 33 then stands
        // in column 1, row 1, at (3, 0, 3).
        const int side = int(std::ceil(std::sqrt(double(count))));
        meshes.Reallocate(count, 1);
        for (int k = 0; k < count; ++k) {
            auto* node = new octree_fixtures::RayMeshNode(slab);
            node->SetTransform(pilTransform3D<float>::Translation({3.0f * float(k % side), 0, 3.0f * float(k / side)}));
            root->AddSubNode(node, false);
            meshes.Add(node);
        }
    }
    // Only root is deleted here, so a node must stay under root to be released with it.
    ~WallGrid() { root->Delete(); }
};

WallGrid& wallGrid(int count)
{
    // One grid per count, made on first use and kept, so the build, flat and kept cases of a size
    // work on the same walls. A new key starts with a null pointer, which the test below fills.
    static std::map<int, std::unique_ptr<WallGrid>> grids;
    std::unique_ptr<WallGrid>& g = grids[count];
    if (!g)
        g = std::make_unique<WallGrid>(count);
    return *g;
}

void BM_Build_ShadowOctree(benchmark::State& state, int count)
{
    WallGrid& grid = wallGrid(count);
    const pilMutableArray<ObjectNode*> none;
    for (auto _ : state) {
        // A new root for each iteration, with its pool and leaf mode set before Fill. The
        // predicate accepts every mesh and the second list is empty, so all the walls are filed.
        MeshOctree root;
        root.SetOctantPool(new MemoryPool<MeshOctree>);
        root.SetBoundedLeaves();
        root.Fill(grid.meshes, none, [](ObjectNode*) { return true; });
        // Counting the entries gives the finished tree a use the compiler can't drop. It lies
        // inside the timed loop, as does the freeing below.
        benchmark::DoNotOptimize(MeshOctree::CountEntries(&root).total);
        GenericOctree::FreeSubtree(&root);
    }
}

// A later lighting run over the same walls: their entries measured again and found unchanged, the
// octree of the first run kept (ShadowOctreeCache), against building it (BM_Build).
void BM_Kept_ShadowOctree(benchmark::State& state, int count)
{
    WallGrid& grid = wallGrid(count);
    const auto all = [](ObjectNode*) { return true; };
    ShadowOctreeCache cache;
    // The first Get builds the octree and is left untimed; the loop then times measuring the
    // entries and having them compared.
    cache.Get(MeshOctree::EntriesOf(grid.meshes, all), {}, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.Get(MeshOctree::EntriesOf(grid.meshes, all), {}, true));
    // Guards the meaning of the figure: had any later Get built again, the time would be that of a
    // build. The run is then marked as failed instead of reported.
    if (cache.GetBuildCount() != 1)
        state.SkipWithError("the kept octree was built again");
}

void BM_Flat_ShadowOctree(benchmark::State& state, int count)
{
    WallGrid& grid = wallGrid(count);
    for (auto _ : state) {
        AABB all;
        for (ObjectNode* mesh : grid.meshes)
            all.Merge(MeshOctree::MeshBox(mesh));
        benchmark::DoNotOptimize(all);
    }
}

// Prints the per-ray ratios besides the console table.
class PerRayReporter : public bench::RatioReporter {
public:
    using RatioReporter::RatioReporter;
    // Notes the time per ray of each run that has the counter and didn't fail, then hands the runs
    // on to the base class. The library has already applied rate and inversion, so the value is in
    // seconds.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("s_per_ray");
            if (!r.error_occurred && it != r.counters.end())
                perRay[r.run_name.str()] = it->second.value;
        }
        RatioReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        RatioReporter::Finalize();
        // Looking up a name that didn't run inserts 0, which the tests below catch: with the scan
        // filtered out nothing is printed and nothing is divided by 0. With 2e-6 s through the
        // octrees and 4e-4 s by scan, the line shows 0.00500, 2.00 us and 400.0 us.
        const double scan = perRay["BM_ClosestByScan"];
        for (const char* name : {"BM_ClosestThroughOctrees", "BM_AnyHitThroughOctrees"})
            if (perRay[name] > 0 && scan > 0)
                std::printf("%-40s %10.5f  (%.2f us per ray; scan %.1f us)\n",
                            (std::string(name) + " / BM_ClosestByScan").c_str(), perRay[name] / scan,
                            perRay[name] * 1e6, scan * 1e6);
    }

private:
    std::map<std::string, double> perRay;
};

}  // namespace

// These three register under their function names, which Finalize looks up as strings: rename one
// and its ratio line silently disappears.
BENCHMARK(BM_ClosestThroughOctrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnyHitThroughOctrees)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestByScan)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Has to come before the benchmarks run. The scene and the containers are built inside the
    // benchmark functions, so nothing has cast a ray yet.
    fw::Seam<IMeshRayTests>::install(&octreeMeshRayTests());
    benchmark::RegisterBenchmark("BM_Build/TriangleOctrees", BM_Build_TriangleOctrees)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Flat/TriangleOctrees", BM_Flat_TriangleOctrees)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Build/MeshOctree", BM_Build_MeshOctree)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Flat/MeshOctree", BM_Flat_MeshOctree)->Unit(benchmark::kMillisecond);
    for (int count : {1000, 5000, 20000, 50000}) {
        // The three cases of a size share the part after the slash, such as ShadowOctree1000, and
        // differ in the part before it, which is what the reporter's pairs below name.
        const std::string n = "ShadowOctree" + std::to_string(count);
        benchmark::RegisterBenchmark(("BM_Build/" + n).c_str(), BM_Build_ShadowOctree, count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Flat/" + n).c_str(), BM_Flat_ShadowOctree, count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Kept/" + n).c_str(), BM_Kept_ShadowOctree, count)->Unit(benchmark::kMillisecond);
    }
    PerRayReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_Build", "BM_Flat"}, {"BM_Kept", "BM_Build"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
