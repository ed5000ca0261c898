#pragma once
// The two scene nodes of a ceiling group (a room over its real walls): one gathers the floor
// sides of the group's ceilings, the other their ceiling sides. They hang under the floor's
// mirror plane for floors and ceilings and take the stairs' openings as stencil sub-nodes, so
// that every surface below them is cut where a stair passes. They carry no geometry.

#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Platform/Core/Object.h"

#include <vector>

class CeilingGroup;
class SceneNode;

class CeilingGroupContainer : public ObjectRootNode {
public:
    // The group is the node's owner (retained while the node lives).
    explicit CeilingGroupContainer(CeilingGroup* group);

    CeilingGroup* GetCeilingGroup() const { return ceilingGroup; }
    // As the ceiling containers: itself as the current object root, then the plain rendering.
    void Render(RenderContext& context) override;
    bool MayDrawMerged() const override { return true; }
    // Posts the deletion of every direct sub-node; nothing without a scene node (logged).
    void DeleteAllSubNodes(SceneNode* sceneNode);
    // The ceilings whose containers were put under this one (main thread), so that the group's
    // deletion finds them without going through every ceiling of the floor; one may have moved
    // on since, or be gone.
    void NoteAttachedCeiling(fw::Object* ceiling) { attachedCeilings.emplace_back(ceiling); }
    const std::vector<fw::WeakRef<fw::Object>>& GetAttachedCeilings() const { return attachedCeilings; }

protected:
    void logForeignFloor(const QString& floorUnique, const char* label) const;

private:
    CeilingGroup* ceilingGroup = nullptr;
    std::vector<fw::WeakRef<fw::Object>> attachedCeilings;
};

class CeilingGroupContainer_Floor : public CeilingGroupContainer {
public:
    static MemoryPool<CeilingGroupContainer_Floor>& Pool();
    static CeilingGroupContainer_Floor* Create(CeilingGroup* group);
    using CeilingGroupContainer::CeilingGroupContainer;
    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("CeilingGroupContainer_Floor"); }
    void DescribeItem_Internal(const QString& floorUnique) { logForeignFloor(floorUnique, "CEILING GROUP (floor)"); }
};

class CeilingGroupContainer_Ceiling : public CeilingGroupContainer {
public:
    static MemoryPool<CeilingGroupContainer_Ceiling>& Pool();
    static CeilingGroupContainer_Ceiling* Create(CeilingGroup* group);
    using CeilingGroupContainer::CeilingGroupContainer;
    void Delete() override;
    QString GetTypeName() const override { return QStringLiteral("CeilingGroupContainer_Ceiling"); }
    void DescribeItem_Internal(const QString& floorUnique) { logForeignFloor(floorUnique, "CEILING GROUP (ceiling)"); }
};
