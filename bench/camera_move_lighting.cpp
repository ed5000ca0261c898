// What a camera move costs the lighting thread in a scene of 2,048 and 8,192 boxes standing for
// walls (four to a room): from posting the move until the view thread applied it and the
// lighting thread has no message left. "CameraMove/ownLight/<mode>" moves a camera that carries
// a light (the panels' and the import preview's), against "CameraMove/noLight/<mode>", the
// building's camera; mode 1 is the live lights (nothing baked), mode 2 baking (no bake runs:
// only the marking is measured).
#include "RatioReport.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "tests/3D/Scene/FrustumFixtures.h"

#include "Platform/Core/Log.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <thread>
#include <tuple>

namespace {

bool cameraBenchIdle(SceneNode* scene)
{
    return scene->AreModificationsApplied() && scene->GetLightingLockCount() == 0 &&
           scene->GetLightingMessageCount() == 0;
}

SceneNode* cameraBenchScene(bool ownLight, int mode, int boxes)
{
    static FrustumCube cube;
    static std::map<std::tuple<bool, int, int>, SceneNode*> scenes;  // kept for the run
    SceneNode*& scene = scenes[{ownLight, mode, boxes}];
    if (scene)
        return scene;
    fw::LogCapture quiet;
    scene = SceneNode::CreateInstance(nullptr, ownLight, nullptr);
    scene->SetRedrawDelegate(nullptr);
    {
        ObjectNodeWriteContext w(scene);
        for (int i = 0; i < boxes; ++i) {
            ObjectNode* wall = ObjectNode::Create(&cube);
            wall->SetTransform(pilTransform3D<float>::Translation({3.0f * float(i % 64), 0, 3.0f * float(i / 64)}));
            wall->SetProperty(QString("roomId"), 1 + i / 4);
            w.InsertSubNode(scene, wall);
        }
    }
    scene->SetProperty(QString("lightingMode"), mode);
    while (!cameraBenchIdle(scene))
        std::this_thread::yield();
    return scene;
}

void cameraMove(benchmark::State& state, bool ownLight)
{
    SceneNode* scene = cameraBenchScene(ownLight, int(state.range(0)), int(state.range(1)));
    float x = 0;
    for (auto _ : state) {
        x += 10;
        scene->SetCameraTransform(pilTransform3D<float>::Translation({x, 160, 500}));
        for (;;) {
            bool applied;
            {
                ObjectNodeReadContext r(scene);
                ObjectNode* camera = scene->GetActiveCamera();
                applied = camera && camera->GetTransform().translation.x == x;
                r.Clear();
            }
            if (applied && cameraBenchIdle(scene))
                break;
            std::this_thread::yield();
        }
    }
}

void CameraMove_ownLight(benchmark::State& state) { cameraMove(state, true); }
void CameraMove_noLight(benchmark::State& state) { cameraMove(state, false); }

void cameraSizes(benchmark::internal::Benchmark* b)
{
    for (int mode : {1, 2})
        for (int boxes : {2048, 8192})
            b->Args({mode, boxes});
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(false);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("CameraMove/ownLight", CameraMove_ownLight)->Apply(cameraSizes);
    benchmark::RegisterBenchmark("CameraMove/noLight", CameraMove_noLight)->Apply(cameraSizes);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter(std::vector<bench::RatioReporter::Pair>{{"CameraMove/ownLight", "CameraMove/noLight"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
