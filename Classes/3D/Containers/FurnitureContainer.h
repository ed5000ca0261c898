#pragma once
// The scene side of library models placed in the plan: a piece of furniture is one container,
// the root of its model's instance; a composite (a kitchen row, a shelf system) has one
// composite container per element below it, and the furniture container keeps the pairs that
// tie each element's container to its element, so that a click or a material drop on a mesh
// can be traced back to the element. Also the silhouette that groups an object's meshes in the
// light's ray trees.

#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/Silhouette.h"
#include "Classes/3D/Templates/TemplateSeams.h"

#include <vector>

class CompositeContainer;

// What a template instance's root keeps of its template (the instancing fills it).
struct TemplateInstanceContainer {
    TemplateInstanceAttributes instanceAttributes;
};

// A composite container and its element (neither owned).
class CCPair {
public:
    CCPair() = default;
    CCPair(ObjectNode* container, fw::Object* element) : compositeContainer(container), compositeElement(element) {}
    CCPair(const CCPair&) = default;
    virtual ~CCPair() = default;
    ObjectNode* compositeContainer = nullptr;
    fw::Object* compositeElement = nullptr;
};

class FurnitureContainer : public ObjectRootNode, public TemplateInstanceContainer {
public:
    static constexpr int kType = 16;
    static MemoryPool<FurnitureContainer>& Pool();
    // The item is retained; none for a container the template instancing makes by itself.
    static FurnitureContainer* Create(fw::Object* furniture);

    explicit FurnitureContainer(fw::Object* furniture);
    ~FurnitureContainer() override;

    void Delete() override;
    int GetType() const override { return kType; }
    QString AssureType() override;
    QString GetTypeName() const override { return QStringLiteral("FurnitureContainer"); }
    fw::Object* GetSelectable() override { return furniture.get(); }
    void ReleaseSelectable();
    void DescribeItem_Internal(const QString& floorUnique);
    // Omni lights: only inside the container's own room; the sun: every mesh that is not
    // transparent.
    void BuildSilhouettes_Omni(SilhouetteList& list, int roomId) override;
    void BuildSilhouettes_Directional(SilhouetteList& list, int roomId) override;

    void AddCompositePair(ObjectNode* compositeContainer, fw::Object* compositeElement);
    void RemoveAllCompositePairs();
    // The composite containers, in element order.
    std::vector<ObjectNode*> CompositeContainers() const;
    const std::vector<const CCPair*>& CompositePairs() const { return compositePairs; }
    fw::Object* FetchCompositeElement(ObjectNode* objectNode) const;
    ObjectNode* FetchCompositeContainer(fw::Object* compositeElement) const;

    // The room id the container's meshes answer: its own, else its nearest ancestor's.
    int EffectiveRoomId() const;

private:
    fw::Ref<fw::Object> furniture;
    std::vector<const CCPair*> compositePairs;
};

class CompositeContainer : public ObjectRootNode, public TemplateInstanceContainer {
public:
    static constexpr int kType = 17;
    static MemoryPool<CompositeContainer>& Pool();
    // The element's unique is copied; an element without one is logged.
    static CompositeContainer* Create(fw::Object* owner, const QString& elementUnique);

    CompositeContainer(fw::Object* owner, const QString& elementUnique);

    void Delete() override;
    int GetType() const override { return kType; }
    QString AssureType() override;
    QString GetTypeName() const override { return QStringLiteral("CompositeContainer"); }
    fw::Object* GetSelectable() override { return owner; }
    const QString& GetCompositeElementUnique() const { return ceUnique; }
    // "compositeElementUnique" answers the element's unique (a material dropped on the cell).
    using ObjectNode::GetProperty;
    QString GetProperty(const QString& name) const override;
    // Its element's unique is the render context's while its subtree draws: material nodes
    // below pick up the overrides given for that element.
    void Render(RenderContext& context) override;

private:
    fw::Object* owner = nullptr;  // not retained
    QString ceUnique;
};

// The meshes of one object under its box, in the sun's ray tree; it owns its leaves.
class SilhouetteTree : public Silhouette {
public:
    SilhouetteTree(const AABB& box, int kind) : Silhouette(box, kind) {}
    ~SilhouetteTree() override;
    SilhouetteTree(const SilhouetteTree&) = delete;
    SilhouetteTree& operator=(const SilhouetteTree&) = delete;

    // The leaves are tested only when the ray meets the box within its distance.
    bool RayTest(const RayQuery& query) const;
    std::vector<SilhouetteLeaf_MeshNode*> leaves;
};

// One tree of the object's meshes that are not transparent, in collection order.
SilhouetteTree* BuildMeshSilhouetteTree(ObjectNode* object, int kind);
