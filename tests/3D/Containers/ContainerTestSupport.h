#pragma once
// A wall-like container of its own pool and update data that count what happens to them.

#include "Classes/3D/Containers/ContainerUpdateData.h"
#include "Classes/3D/Containers/SelectableContainer.h"

#include "Classes/Application/MyDocument.h"

#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class BuildingScene;
class SceneNode;

// Waits until the graph has applied what was posted to it and the main thread ran its callbacks.
void settleGraph(SceneNode* graph);

// A document with its building scene on the shared GL context, drawn into a framebuffer of
// the given size with depth and stencil.
class DocumentSceneTest : public ::testing::Test {
protected:
    DocumentSceneTest(int width, int height) : frameWidth(width), frameHeight(height) {}
    void SetUp() override;
    void TearDown() override;
    // One frame of the scene as its camera stands, read back top row first.
    // One frame of the scene; without cull, no node is culled by the camera's frustum. culled, when
    // given, receives how many boxes the frustum culled.
    // With roomsFromPlanCamera, the frame keeps to the rooms the plan's camera reaches, as the
    // document's 3D view draws; drawn, when given, receives how many nodes the frame drew.
    QImage renderFrame(const char* contextName, bool cull = true, int* culled = nullptr, bool roomsFromPlanCamera = false,
                       int* drawn = nullptr);

    const int frameWidth;
    const int frameHeight;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    fw::Ref<MyDocument> doc;
    BuildingScene* scene = nullptr;
    SceneNode* graph = nullptr;
};

class TestLineContainer : public LineContainer {
public:
    static MemoryPool<TestLineContainer>& Pool();
    static TestLineContainer* Create(fw::Object* wall);
    explicit TestLineContainer(fw::Object* wall) : LineContainer(wall) {}
    void Delete() override { DeleteInto(this, Pool()); }
    void ChangeFloorOrder(const LineContainerUpdateData* data) override;
    void UpdateExteriorMaterials(fw::Object* modelObject) override;

    std::atomic<int> applied{0};
    std::atomic<int> floorOrders{0};
    std::atomic<fw::Object*> exteriorArgument{nullptr};
};

class CountingUpdateData : public LineContainerUpdateData {
public:
    ~CountingUpdateData() override { ++deleted; }
    void Apply(SceneNode*, LineContainer* container) const override
    {
        if (auto* c = dynamic_cast<TestLineContainer*>(container))
            ++c->applied;
    }
    static std::atomic<int> deleted;
};
