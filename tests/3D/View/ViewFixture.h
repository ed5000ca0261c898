#pragma once
// A document with its window, building scene and camera on a real GL context, a clock the test
// moves by hand, and small scene content (coloured boxes) built in the test.

#include "tests/support/SceneSettle.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/CameraAnimationManager.h"
#include "Classes/3D/View/CameraClock.h"
#include "Classes/3D/View/CameraMoveManager.h"
#include "Classes/3D/View/CameraTargetManager.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GLContext.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace viewtest {

// The clock of the camera's timers, moved by the test.
struct FakeClock {
    double now = 1000;
    FakeClock() { CameraClock::setForTesting([this] { return now; }); }
    ~FakeClock() { CameraClock::setForTesting(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
};

// A box of the colour under an object root, centred at the point.
inline ObjectRootNode* colouredBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, float r, float g, float b)
{
    MeshCreator builder;
    builder.AddCube({0, 0, 0}, size, nullptr, nullptr, nullptr);
    MeshNode* mesh = MeshNode::Create(1, builder, 0, 0);
    auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, r, g, b)));
    material->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->SetTransform(pilTransform3D<float>::Translation(centre));
    root->AddSubNode(material, false);
    return root;
}

// Pixels that differ between two pictures, every second row and column.
inline int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); y += 2)
        for (int x = 0; x < std::min(a.width(), b.width()); x += 2)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

// The camera's managers as the 3D view provides them.
inline CameraTargetManager* targetOf(CameraRep* c) { return dynamic_cast<CameraTargetManager*>(c->targetManager()); }
inline CameraMoveManager* moverOf(CameraRep* c) { return dynamic_cast<CameraMoveManager*>(c->moveManager()); }
inline CameraAnimationManager* animatorOf(CameraRep* c) { return dynamic_cast<CameraAnimationManager*>(c->animationManager()); }

// Waits until the graph's queues are empty, and a little longer for the views' own callbacks.
inline void settle(SceneNode* graph)
{
    settleScene(graph);
    fw::RunLoop::main().runFor(0.01);
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenGL::InitializeMutexes();
        OpenGL::InitializeStateCacheMutex();
        fw::GLContext* global = fw::GLContext::globalGLContext();
        ASSERT_NE(global, nullptr) << "no GL context from Qt";
        OpenGL::MakeCurrentContext(global);
        doc = fw::make<MyDocument>();
        doc->init();
        doc->makeWindowControllers();
        doc->documentDidLoad();
        scene = doc->buildingScene();
        ASSERT_NE(scene, nullptr);
        graph = scene->sceneNode();
        ASSERT_NE(graph, nullptr);
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        camera = dynamic_cast<CameraRep*>(a.newCameraRep);
        ASSERT_NE(camera, nullptr);
        settle(graph);
    }
    void TearDown() override
    {
        camera = nullptr;
        doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.01);
    }

    fw::Ref<MyDocument> doc;
    BuildingScene* scene = nullptr;
    SceneNode* graph = nullptr;
    CameraRep* camera = nullptr;
};

}  // namespace viewtest
