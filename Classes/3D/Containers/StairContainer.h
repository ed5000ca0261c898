#pragma once
// A stair in the scene. Its container is the root of the stair's own model, a room connector
// between the rooms the stair joins; under that model's frame (".root") hangs one flight per
// storey the stair climbs, each an instance of the structure template sized to its storey. The
// openings the stair cuts are panels that hang as stencil sub-nodes in the rooms' group nodes:
// the lower room's ceiling side and the upper room's floor side, so that every surface below
// those nodes is cut where the stair passes. The container keeps the panel pairs under a mutex.

#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Scene/SceneOwners.h"
#include "Classes/3D/Scene/StairModelCGIDDesc.h"

#include "Platform/Core/Object.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class IFloor;
class StairContainer;

// One storey's flight; it remembers its floor's unique so that the worker that sets its room id
// reads no model object.
class StairModelNode : public ObjectRootNode, public TemplateInstanceContainer {
public:
    static MemoryPool<StairModelNode>& Pool();
    static StairModelNode* Create(IFloor* floor, const QString& floorUnique, fw::Object* stair, StairContainer* container);

    StairModelNode(IFloor* floor, const QString& floorUnique, fw::Object* stair, StairContainer* container);
    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("StairModelNode"); }
    fw::Object* GetSelectable() override { return stair; }
    IFloor* GetFloor() const { return floor; }
    const QString& GetFloorUnique() const { return floorUnique; }

private:
    IFloor* floor;  // not retained
    QString floorUnique;
    fw::Object* stair;  // not retained
    StairContainer* container;
};

// Guards a panel against the scene's structural edits: never moved out of its group node, and
// deleted once. Its panel tells it when it is destroyed (with its group node, say), so that a
// deletion the stair posted before knowing is refused and nobody touches the panel again.
class StairPanelNodeOwner : public fw::Object, public IObjectNodeDeletionOwner {
    FW_OBJECT(StairPanelNodeOwner, fw::Object)
public:
    bool isRemovingFromParentValid(ObjectNode*) override { return false; }
    bool isDeletingValid(ObjectNode*) override { return canDeleteSPN.exchange(false); }
    void panelDestroyed()
    {
        canDeleteSPN = false;
        destroyed = true;
    }
    bool isPanelDestroyed() const { return destroyed; }

private:
    std::atomic<bool> canDeleteSPN{true};
    std::atomic<bool> destroyed{false};
};

// An opening's panel. Its material ".cut" is the opening (a slab as thick as the ceiling it
// passes, counted into the stencil buffer by its faces that look at the viewer, never drawn);
// the rest (the lining, ".spc") is drawn after the surfaces it cuts.
class StairPanelNode : public ObjectRootNode, public TemplateInstanceContainer {
public:
    static MemoryPool<StairPanelNode>& Pool();
    static StairPanelNode* Create();

    StairPanelNode();
    ~StairPanelNode() override;
    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("StairPanelNode"); }
    void Render(RenderContext& context) override;
    StairPanelNodeOwner* GetPanelOwner() const { return panelOwner.get(); }

private:
    void renderPart(RenderContext& context, bool cut);
    fw::Ref<StairPanelNodeOwner> panelOwner;
};

struct StairPanelPair {
    StairPanelNode* ceilingPanel = nullptr;
    StairPanelNode* floorPanel = nullptr;
    IFloor* floor = nullptr;  // the lower storey; not retained
    // The panels' owners: whether each panel still exists.
    fw::Ref<StairPanelNodeOwner> ceilingGuard, floorGuard;
};

class StairContainer : public RoomConnectorNode, public TemplateInstanceContainer {
public:
    static MemoryPool<StairContainer>& Pool();
    static StairContainer* Create(fw::Object* stair);

    explicit StairContainer(fw::Object* stair);
    ~StairContainer() override;

    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("StairContainer"); }
    fw::Object* GetSelectable() override { return stair.get(); }
    // A stair is drawn whatever rooms the view accepts.
    bool IsInAcceptedRooms(const RoomIdSet&) const override { return true; }
    using RoomConnectorNode::SetProperty;
    // "stairModelRoomId": the room id of the flight of that floor; false when the stair has none.
    bool SetProperty(const QString& name, const StairModelCGIDDesc& value) override;
    void DescribeItem_Internal(const QString& floorUnique);

    // Drops the openings and room ids, then the stair.
    void ReleaseSelectable(SceneNode* sceneNode);
    // The one material node ".root" of the stair's own model; none (logged) for any other count.
    ObjectNode* GetFrameMaterialNode();
    bool ContainsObjectNode(ObjectNode* node);
    std::vector<StairModelNode*> StairModels();

    StairPanelPair* AddStairPanelPair(IFloor* floor);
    // Copies of the pairs, in order.
    std::vector<StairPanelPair> StairPanelPairs();
    // Sets a panel into the pair of that floor (the pair is looked up under the mutex).
    void SetPanel(StairPanelPair* pair, StairPanelNode* panel, bool ceilingSide);
    void DestroyStairPanels(SceneNode* sceneNode);
    void SetRoomIds(int lowerCGID, int upperCGID, SceneNode* sceneNode);
    void ResetRoomIds(SceneNode* sceneNode) { SetRoomIds(0, 0, sceneNode); }
    // Queues (or, in no scene, applies) the room id of one floor's flight.
    void SetStairModelRoomId(const QString& floorUnique, int cgid, SceneNode* sceneNode);

private:
    std::mutex mutex;
    fw::Ref<fw::Object> stair;
    std::vector<std::unique_ptr<StairPanelPair>> panelPairs;
};
