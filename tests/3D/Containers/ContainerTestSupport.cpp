/*
 * Builds a document with its building scene for each test, draws single frames of it into an
 * offscreen framebuffer and reads them back as images. The test container takes its memory from a
 * pool of its own and records the calls it receives instead of acting on them. Setup must have
 * succeeded before a frame is drawn, since drawing uses the framebuffer, scene and graph it leaves
 * behind.
 */
#include "ContainerTestSupport.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "tests/support/FramebufferImage.h"
#include "tests/support/SceneFramebuffer.h"
#include "tests/support/SceneSettle.h"

#include <mutex>
#include <new>

std::atomic<int> CountingUpdateData::deleted{0};

MemoryPool<TestLineContainer>& TestLineContainer::Pool()
{
    // Allocated once and never destroyed, so the pool outlives any container given back during
    // static destruction.
    static auto* pool = new MemoryPool<TestLineContainer>;
    return *pool;
}

TestLineContainer* TestLineContainer::Create(fw::Object* wall) { return new (Pool().Alloc()) TestLineContainer(wall); }

void TestLineContainer::ChangeFloorOrder(const LineContainerUpdateData*) { ++floorOrders; }

void TestLineContainer::UpdateExteriorMaterials(fw::Object* modelObject) { exteriorArgument = modelObject; }

void settleGraph(SceneNode* graph) { settleScene(graph); }

void DocumentSceneTest::SetUp()
{
    // The framebuffer needs a current context; a failed assertion leaves SetUp at once.
    ASSERT_TRUE(makeGlobalGLContextCurrent()) << "no GL context from Qt";
    fbo = makeDepthStencilFramebuffer(frameWidth, frameHeight);
    ASSERT_TRUE(fbo);
    doc = fw::make<MyDocument>();
    doc->init();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    scene = doc->buildingScene();
    ASSERT_NE(scene, nullptr);
    graph = scene->sceneNode();
    ASSERT_NE(graph, nullptr);
    settleGraph(graph);
}

void DocumentSceneTest::TearDown()
{
    // TearDown runs even after SetUp failed, when doc may still be null.
    if (doc)
        doc->close();
    doc = nullptr;
    fw::RunLoop::main().runFor(0.01);
    fbo.reset();
}

QImage DocumentSceneTest::renderFrame(const char* contextName, bool cull, int* culled, bool roomsFromPlanCamera,
                                      int* drawn)
{
    fbo->bind();
    glViewport(0, 0, frameWidth, frameHeight);
    {
        AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
        // Only room-bounded frames get the accessor; others pass 0 and null.
        RenderContext context(roomsFromPlanCamera ? 1 : 0, doc.get(), roomsFromPlanCamera ? &accessor : nullptr, graph,
                              contextName, 1);
        context.backgroundMode = 1;
        context.cullsByFrustum = cull;
        const float viewport[4] = {0, 0, float(frameWidth), float(frameHeight)};
        scene->renderWithViewport(viewport, context);
        if (culled)
            *culled = context.culledCount;
        if (drawn)
            *drawn = context.drawnCount;
    }
    glFinish();
    // Reads while fbo is still bound, hence before release.
    QImage image = readFramebufferImage(frameWidth, frameHeight);
    fbo->release();
    return image;
}
