#pragma once
// The scene container of a virtual wall: no faces of its own, only the steps between the two
// rooms it divides (the strip between the lower and the higher ceiling, and between the lower and
// the higher floor, each seen from the left and from the right), and a room connector that opens
// the two rooms to each other.

#include "Classes/3D/Containers/ContainerUpdateData.h"
#include "Classes/3D/Containers/SelectableContainer.h"
#include "Platform/Graphics/Geometry.h"

#include <array>
#include <memory>

class AccessorDoc;
struct ContainerHandleLink;
class IFloor;
class MaterialNode;
class MConfig;
class ParentRoomConnectorNode;
class IDisplayedWall;

class VirtualWallContainer : public LineContainer {
public:
    static constexpr int kType = 10;
    enum Strip { UpperLeft, UpperRight, LowerLeft, LowerRight, StripCount };
    static const char* const kMaterialKeys[StripCount];
    static const char* const kForcedOpacityNames[StripCount];
    static const char* const kRoomIdNames[StripCount];

    static MemoryPool<VirtualWallContainer>& Pool();
    static VirtualWallContainer* Create(IDisplayedWall* wall);
    explicit VirtualWallContainer(IDisplayedWall* wall);
    // Its visible-object handles show nothing from here on.
    ~VirtualWallContainer() override;
    const std::shared_ptr<ContainerHandleLink>& GetHandleLink() const { return handleLink; }

    ObjectNode* GetMesh(Strip s) const { return meshes[size_t(s)]; }
    MaterialNode* GetMaterialNode(Strip s) const { return materials[size_t(s)]; }
    ParentRoomConnectorNode* GetRoomConnector() const { return connector; }

    void Delete() override;
    int GetType() const override { return kType; }
    QString GetTypeName() const override { return QStringLiteral("VirtualWallContainer"); }
    bool ConnectsRooms() const override { return true; }
    RoomIdSet GetRoomIds() const override;
    using LineContainer::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, int value) override;
    bool SetProperty(const QString& name, MConfig* value) override;
    void RemoveSubNode(ObjectNode* child, bool notify) override;
    // Virtual walls cast no shadows.
    void BuildSilhouettes_Omni(SilhouetteList&, int) override {}
    void BuildSilhouettes_Directional(SilhouetteList&, int) override {}
    void ChangeFloorOrder(const LineContainerUpdateData*) override {}
    void UpdateExteriorMaterials(fw::Object* update) override;

private:
    ParentRoomConnectorNode* connector = nullptr;
    std::array<MaterialNode*, StripCount> materials{};
    std::array<ObjectNode*, StripCount> meshes{};
    std::shared_ptr<ContainerHandleLink> handleLink;
};

class VirtualWallContainerUpdateData : public LineContainerUpdateData {
public:
    struct StripRecord {
        bool visible = true;
        float topAtOrigin = 0, topAtDestination = 0, bottomAtOrigin = 0, bottomAtDestination = 0;
    };

    VirtualWallContainerUpdateData() = default;
    VirtualWallContainerUpdateData(IDisplayedWall* wall, IFloor* floor, AccessorDoc* accessor);

    void Apply(SceneNode* sceneNode, LineContainer* container) const override;
    void ApplyToMeshes(ObjectNode* const meshes[4]) const;

    fw::Point origin;
    fw::Point destination;
    std::array<StripRecord, VirtualWallContainer::StripCount> strips{};
};
