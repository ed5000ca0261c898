#pragma once
// A door or window in the scene: the root of the gap's model instance, a connector between the
// rooms on the two sides of its wall (drawn when either is shown), a stencil sub-node of its
// wall's container while docked (so it cuts the opening), with opaque glass when its rooms are
// not shown and forced opacities for its six inner-frame materials.

#include "Classes/3D/Containers/FurnitureContainer.h"

class GapContainer : public RoomConnectorNode, public TemplateInstanceContainer {
public:
    static MemoryPool<GapContainer>& Pool();
    static GapContainer* Create(fw::Object* gap);
    static const char* const kInnerFrameNames[6];

    explicit GapContainer(fw::Object* gap);
    ~GapContainer() override;

    void Delete() override;
    QString AssureType() override;
    QString GetTypeName() const override { return QStringLiteral("GapContainer"); }
    fw::Object* GetSelectable() override { return gap.get(); }
    void ReleaseSelectable();
    // Drawn when its first room is none (-2), every room is accepted or its first room is;
    // otherwise when its second room is one (not -4) and accepted.
    bool IsInAcceptedRooms(const RoomIdSet& acceptedRooms) const override;
    void Render(RenderContext& context) override;
    using RoomConnectorNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    void DescribeItem_Internal(const QString& floorUnique);
    void BuildSilhouettes_Omni(SilhouetteList& list, int roomId) override;
    void BuildSilhouettes_Directional(SilhouetteList& list, int roomId) override;

    // The opening's state as drawing reads it, kept on the main thread (the gap is a model
    // object): its unique and whether it is docked.
    void SetDrawingState(const QString& unique, bool dockedToWall);

private:
    fw::Ref<fw::Object> gap;
    QString gapUnique;
    bool isDockedToWall = false;
};

// A whole gap container in the omni lights' ray trees.
class SilhouetteLeaf_GapContainer : public Silhouette {
public:
    static constexpr int kKind = 3;
    SilhouetteLeaf_GapContainer(const AABB& box, ObjectNode* container) : Silhouette(box, kKind), container(container) {}
    bool RayTest(const RayQuery& query) const;
    ObjectNode* container;
};
