#pragma once
// Nodes and objects the scene tests build graphs from.

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/SceneOwners.h"
#include "Classes/3D/Scene/StairModelCGIDDesc.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/RunLoop.h"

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
class SceneTestReceiver : public fw::Object,
                          public SceneCameraOwner,
                          public ISceneGraphOwner,
                          public ISceneRedrawDelegate,
                          public IObjectNodeDeletionOwner {
    FW_OBJECT(SceneTestReceiver, fw::Object)
public:
    void OnActiveCameraChanged() override { ++cameraChanges; }
    std::atomic<int> cameraChanges{0};
    void onSceneNeedsRedraw() override;
    void onObjectNodeModified(ObjectNode*) override { ++modified; }
    void onObjectRootNodeClicked(const fw::Array& details) override;
    void objectNodeWillBeDeleted(ObjectNode* node) override { deleted.push_back(node); }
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

// Counts what is done with material configurations' holds and 3D use, and on which thread.
struct UseCountingTable : IMaterialTable {
    void Retain(MConfig*) override { ++held; }
    void Release(MConfig*) override { ++let; }
    QString ConfigID(MConfig*) override { return {}; }
    QString Ref(MConfig*) override { return {}; }
    QString DisplayName(MConfig*) override { return {}; }
    SmartPointer<Material> MaterialOf(MConfig*) override { return {}; }
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override { return nullptr; }
    MConfig* ConfigForID(MaterialConfig*, const QString&) override { return nullptr; }
    MConfig* ConfigForRef(MaterialConfig*, const QString&) override { return nullptr; }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override {}
    bool HasMaterialCache(DocumentHandle*) override { return false; }
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool) override { return 0; }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString&) override { return {}; }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override { return false; }
    QString TranslateName(LibDataMaterialMappings*, const QString& n) override { return n; }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override { return 0; }
    bool HasMConfigIDMappings(LibDataMaterialMappings*) override { return false; }
    void RetainIn3DUse(MConfig*) override { ++retained; }
    void ReleaseIn3DUse(MConfig*) override
    {
        ++released;
        releasedOffMain = releasedOffMain || !fw::RunLoop::isMainThread();
    }
    std::atomic<int> retained{0}, released{0};  // 3D use
    std::atomic<int> held{0}, let{0};           // the configuration itself
    std::atomic<bool> releasedOffMain{false};
};
