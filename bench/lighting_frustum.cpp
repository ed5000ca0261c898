// Invalidating lighting by a frustum over trees of groups nested 4, 16 and 64 deep (each group
// moved and holding a unit cube, 4,096 cubes in all), against the walk that works each node's box
// out again at every level (what the invalidation did before): the ratio is what the box table
// saves, and it should grow with the depth. Then 64 volumes marked as one batch against one call
// per volume: what marking a burst of box messages together saves.
#include "RatioReport.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "tests/3D/Scene/FrustumFixtures.h"

#include "Platform/Core/Log.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// 4,096 / depth chains side by side, each `depth` groups deep.
SceneNode* frustumBenchScene(int depth)
{
    static FrustumCube cube;
    static std::map<int, SceneNode*> scenes;
    SceneNode*& scene = scenes[depth];
    if (scene)
        return scene;
    fw::LogCapture quiet;
    scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    for (int chain = 0; chain < 4096 / depth; ++chain) {
        ObjectNode* parent = ObjectNode::Create();
        parent->SetTransform(pilTransform3D<float>::Translation({0, 3.0f * float(chain), 0}));
        scene->AddSubNode(parent, false);
        for (int level = 0; level < depth; ++level) {
            ObjectNode* group = ObjectNode::Create();
            group->SetTransform(pilTransform3D<float>::Translation({2, 0, 0}));
            parent->AddSubNode(group, false);
            group->AddSubNode(ObjectNode::Create(&cube), false);
            parent = group;
        }
    }
    return scene;
}

// Half the chains' far ends are in: x > depth and y < half the rows.
std::vector<OcclusionPlane> frustumBenchPlanes(int depth)
{
    return {{1, 0, 0, -float(depth)}, {0, -1, 0, 1.5f * float(4096 / depth)}};
}

void BM_InvalidateByFrustum(benchmark::State& state)
{
    const int depth = int(state.range(0));
    SceneNode* scene = frustumBenchScene(depth);
    const std::vector<OcclusionPlane> planes = frustumBenchPlanes(depth);
    for (auto _ : state)
        scene->InvalidateLightingByFrustum(planes);
}

void BM_PlainWalk(benchmark::State& state)
{
    const int depth = int(state.range(0));
    SceneNode* scene = frustumBenchScene(depth);
    const std::vector<OcclusionPlane> planes = frustumBenchPlanes(depth);
    for (auto _ : state)
        frustumReferenceWalk(scene, pilTransform3D<float>::Identity(), planes, nullptr);
}

// 64 volumes, each a slab of a few chains' far ends, as a burst of box messages gives them.
std::vector<std::vector<OcclusionPlane>> frustumBenchVolumes(int depth)
{
    std::vector<std::vector<OcclusionPlane>> volumes;
    const float rows = float(4096 / depth);
    for (int i = 0; i < 64; ++i) {
        const float y = rows * 3.0f * float(i) / 64.0f;
        volumes.push_back({{1, 0, 0, -float(depth)}, {0, 1, 0, -y}, {0, -1, 0, y + 4}});
    }
    return volumes;
}

void BM_InvalidateBatch(benchmark::State& state)
{
    const int depth = int(state.range(0));
    SceneNode* scene = frustumBenchScene(depth);
    const auto volumes = frustumBenchVolumes(depth);
    for (auto _ : state)
        scene->InvalidateLightingByFrustums(volumes);
}

void BM_InvalidateOneByOne(benchmark::State& state)
{
    const int depth = int(state.range(0));
    SceneNode* scene = frustumBenchScene(depth);
    const auto volumes = frustumBenchVolumes(depth);
    for (auto _ : state)
        for (const auto& planes : volumes)
            scene->InvalidateLightingByFrustum(planes);
}

BENCHMARK(BM_InvalidateByFrustum)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvalidateBatch)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvalidateOneByOne)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWalk)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"BM_InvalidateByFrustum", "BM_PlainWalk"}, {"BM_InvalidateBatch", "BM_InvalidateOneByOne"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
