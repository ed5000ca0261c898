#pragma once
// Nodes and objects the scene tests build graphs from.

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/StairModelCGIDDesc.h"
#include "Platform/Core/Object.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// A node kind of its own pool that counts its instances and answers a polygon count and type.
class TestNode : public ObjectNode {
public:
    static MemoryPool<TestNode>& Pool();
    static TestNode* Create(unsigned int polygons = 0, int type = 0);
    void Delete() override { DeleteInto(this, Pool()); }
    ~TestNode() override { --alive; }
    unsigned int GetPolygonCount() const override { return polygons; }
    int GetType() const override { return type; }
    QString GetTypeName() const override { return "TestNode"; }
    bool InvokeFunction(const QString& name, void* argument) override;
    bool SetProperty(const QString& name, float value) override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, const StairModelCGIDDesc& value) override;
    bool SetProperty(const QString& name, const pilColorRGB<float>& value) override;
    bool SetProperty(const QString& name, MConfig* value) override;
    bool SetProperty(const QString& name, MaterialConfig* value) override;
    float GetProperty(const QString& name, float defaultValue) const override;
    using ObjectNode::GetProperty;
    // Answers rayHit (and records the query) as if the ray had hit that node.
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery& query, RayHitRecord& hit) override;
    bool IsObjectRoot() const override { return objectRoot; }

    unsigned int polygons = 0;
    int type = 0;
    float width = 0;
    std::vector<std::string> calls;  // functions invoked, "set <name>" for the pointer setters
    StairModelCGIDDesc stair;
    pilColorRGB<float> colour;
    ObjectNode* rayHit = nullptr;
    RayQuery lastQuery;     // its ray belongs to the caller: read lastRayAzimuth instead
    int lastRayAzimuth = -1;
    bool objectRoot = false;
    static std::atomic<int> alive;
};

// Receives the scene's redraw requests and answers on the main thread.
class SceneTestReceiver : public fw::Object, public SceneCameraOwner {
    FW_OBJECT(SceneTestReceiver, fw::Object)
public:
    void OnActiveCameraChanged() override { ++cameraChanges; }
    std::atomic<int> cameraChanges{0};
    void onSceneNeedsRedraw();
    void answer(void* value);
    std::atomic<int> redraws{0};
    std::atomic<int> answers{0};
    std::atomic<bool> onMainThread{true};
    void* lastAnswer = nullptr;
    std::vector<void*> answerLog;  // every answer, in arrival order
    std::vector<ObjectNode*> deleted;  // objectNodeWillBeDeleted:
    std::atomic<int> modified{0};      // onObjectNodeModified:, sent from the scene's worker
    std::atomic<int> clicks{0};        // onObjectRootNodeClicked:
    std::vector<void*> lastClick;      // its array's pointers (the root and the node)
};

// Standard output written while the function runs.
std::string captureStdout(const std::function<void()>& f);
