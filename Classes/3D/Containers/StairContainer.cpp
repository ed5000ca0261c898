/*
 * Keeps a stair's nodes alive, drawn and up to date in the scene graph: the container, its flights
 * and the panels of its openings. Nodes come from per-type pools through Create and go back
 * through Delete. Panels hang in other containers' trees, so each pair keeps a counted guard
 * beside its raw panel pointer, and the guard is asked before the panel is touched. The pair list
 * is shared under the container's mutex. ReleaseSelectable has to run before the container is
 * destroyed, because it takes down the openings while the stair is still held.
 */
#include "Classes/3D/Containers/StairContainer.h"

#include "Classes/3D/Containers/TemplateObjectScene.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/Selectable.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"

#include <functional>

namespace {
// Goes depth first, each node before those under it; the starting node itself is not visited.
// GetNext is read after the visit and the descent, so the visitor must not unlink or delete the
// node it is given. StairModels therefore only collects, and its caller removes flights
// afterwards.
void forEachBelow(ObjectNode* node, const std::function<bool(ObjectNode*)>& visit)
{
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext()) {
        if (!visit(n))
            return;
        forEachBelow(n, visit);
    }
}

// Does nothing for a side that was never filled or whose panel is already gone. The guard is
// counted separately from the panel, so it can still be asked after the panel's memory has
// returned to the pool.
void deletePanel(StairPanelNode* panel, StairPanelNodeOwner* guard, SceneNode* sceneNode)
{
    if (!panel || !guard || guard->isPanelDestroyed())
        return;
    // The scene deletes it whether it still hangs in its group node or was left there by a
    // group node that went (a stencil sub-node outlives its host).
    if (sceneNode) {
        sceneNode->DeleteNode(panel);
        return;
    }
    // In no scene the panel is unhooked here first, so that the host's list keeps no pointer to a
    // freed node.
    if (panel->GetParent())
        ObjectNode::DetachFromParent(panel, false);
    panel->Delete();
}
}  // namespace

// ---------------------------------------------------------------------------
// StairModelNode

MemoryPool<StairModelNode>& StairModelNode::Pool()
{
    // The pool is allocated on first use and never destroyed, so a node deleted late in the
    // process's exit still finds it.
    static auto* pool = new MemoryPool<StairModelNode>;
    return *pool;
}

StairModelNode* StairModelNode::Create(IFloor* floor, const QString& floorUnique, fw::Object* stair, StairContainer* container)
{
    // The node is constructed in a pool slot, so it must end through Delete, which returns the
    // slot to the same pool; a plain delete would not. With no slot the result is null.
    void* slot = Pool().Alloc();
    return slot ? new (slot) StairModelNode(floor, floorUnique, stair, container) : nullptr;
}

StairModelNode::StairModelNode(IFloor* f, const QString& unique, fw::Object* s, StairContainer* c)
    : floor(f), floorUnique(unique), stair(s), container(c)
{
}

void StairModelNode::Delete() { DeleteInto(this, Pool()); }

FW_DEFINE_CLASS(StairPanelNodeOwner, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// StairPanelNode

MemoryPool<StairPanelNode>& StairPanelNode::Pool()
{
    static auto* pool = new MemoryPool<StairPanelNode>;
    return *pool;
}

StairPanelNode* StairPanelNode::Create()
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) StairPanelNode : nullptr;
}

// The node is given the owner as a raw pointer, while the panelOwner reference keeps it alive for
// the panel's whole life.
StairPanelNode::StairPanelNode() : panelOwner(fw::make<StairPanelNodeOwner>()) { SetOwner(panelOwner.get()); }

StairPanelNode::~StairPanelNode()
{
    // Runs for every way a panel can go, including the deletion of its group node, so that later
    // calls on the pair see it as destroyed.
    if (panelOwner)
        panelOwner->panelDestroyed();
}

void StairPanelNode::Delete() { DeleteInto(this, Pool()); }

// The colour mask and the stencil step choose the part. With colour writes off, step 2 draws
// ".cut" and other steps draw nothing; with them on, step 1 draws nothing and other steps draw the
// lining.
void StairPanelNode::Render(RenderContext& context)
{
    // Starts as writable because glGetBooleanv leaves the array untouched when it fails; the panel
    // is then treated as in a drawing pass.
    GLboolean colour[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colour);
    const uint32_t step = context.renderPass & RenderContext::StencilStepMask;
    if (!colour[0]) {
        // Only the faces of the opening that look at the viewer count (the counting pass that
        // raises the buffer); its far faces would take the count back to nothing.
        if (step == 2)
            renderPart(context, true);
        return;
    }
    // The lining is drawn once, after the surfaces it was cut from.
    if (step != 1)
        renderPart(context, false);
}

void StairPanelNode::renderPart(RenderContext& context, bool cut)
{
    // The GL matrix and the context's transform are changed together and must both be restored, or
    // the nodes drawn next would inherit the panel's place.
    const pilTransform3D<float> saved = context.transform;
    glPushMatrix();
    glMultMatrixf(GetTransform().Data());
    context.transform = GetWorldTransform();
    for (ObjectNode* n = GetSubNodes().GetFirst(); n; n = n->GetNext()) {
        auto* m = dynamic_cast<MaterialNode*>(n);
        // A child that is no MaterialNode compares as not ".cut", so it is drawn with the lining.
        if ((m && m->GetName() == QLatin1String(".cut")) == cut)
            n->Render(context);
    }
    glPopMatrix();
    context.transform = saved;
}

// ---------------------------------------------------------------------------
// StairContainer

MemoryPool<StairContainer>& StairContainer::Pool()
{
    static auto* pool = new MemoryPool<StairContainer>;
    return *pool;
}

StairContainer* StairContainer::Create(fw::Object* stair)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) StairContainer(stair) : nullptr;
}

StairContainer::StairContainer(fw::Object* s) : stair(s) {}

StairContainer::~StairContainer()
{
    // Only ReleaseSelectable clears the stair, so a stair still held here means that call was left
    // out.
    if (stair) {
        fw::logf("%s - %@", "~StairContainer", "still retaining selectable");
        stair = nullptr;
    }
    // Panels still listed belong to group nodes of the scene, which delete them with their trees.
    panelPairs.clear();
}

void StairContainer::Delete() { DeleteInto(this, Pool()); }

bool StairContainer::SetProperty(const QString&, const StairModelCGIDDesc& value)
{
    // The name is not looked at; the type of the value selects this overload. The first flight
    // with the floor's unique takes the id.
    for (StairModelNode* model : StairModels())
        if (model->GetFloorUnique() == value.floorUnique) {
            model->SetProperty(QStringLiteral("roomId"), value.cgid);
            return true;
        }
    return false;
}

void StairContainer::DescribeItem_Internal(const QString& floorUnique)
{
    auto* s = dynamic_cast<Selectable*>(stair.get());
    if (s && s->floorUnique() != floorUnique)
        fw::logf("%s - %@ : %@, %@", "DescribeItem_Internal", "STAIR", s->unique(), s->floorUnique());
}

void StairContainer::ReleaseSelectable(SceneNode* sceneNode)
{
    // The openings and room ids go while the stair is still held; the stair itself is dropped
    // last.
    DestroyStairPanels(sceneNode);
    ResetRoomIds(sceneNode);
    // Drawing and picks read the stair under the scene's lock.
    ObjectNodeWriteContext context(GetSceneNode());
    stair = nullptr;
}

ObjectNode* StairContainer::GetFrameMaterialNode()
{
    pilMutableArray<ObjectNode*> nodes;
    GetMaterialNodesByName(QStringLiteral(".root"), nodes);
    if (nodes.GetCount() != 1) {
        fw::logf("%s - %@ : %i", "GetFrameMaterialNode", "invalid node count", nodes.GetCount());
        return nullptr;
    }
    return nodes[0];
}

bool StairContainer::ContainsObjectNode(ObjectNode* node)
{
    if (!node)
        return false;
    std::lock_guard<std::mutex> guard(mutex);
    ObjectNodeReadContext context(GetSceneNode());
    bool found = node == this;
    if (!found)
        forEachBelow(this, [&](ObjectNode* n) { return !(found = n == node); });
    context.Clear();
    return found;
}

std::vector<StairModelNode*> StairContainer::StairModels()
{
    std::vector<StairModelNode*> models;
    forEachBelow(this, [&](ObjectNode* n) {
        if (auto* m = dynamic_cast<StairModelNode*>(n))
            models.push_back(m);
        return true;
    });
    return models;
}

StairPanelPair* StairContainer::AddStairPanelPair(IFloor* floor)
{
    std::lock_guard<std::mutex> guard(mutex);
    // Each pair is allocated on its own, so the returned pointer stays valid when the list grows,
    // until DestroyStairPanels empties it.
    panelPairs.push_back(std::make_unique<StairPanelPair>());
    panelPairs.back()->floor = floor;
    return panelPairs.back().get();
}

std::vector<StairPanelPair> StairContainer::StairPanelPairs()
{
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<StairPanelPair> copy;
    for (const auto& p : panelPairs)
        copy.push_back(*p);
    return copy;
}

void StairContainer::SetPanel(StairPanelPair* pair, StairPanelNode* panel, bool ceilingSide)
{
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& p : panelPairs)
        if (p.get() == pair) {
            (ceilingSide ? p->ceilingPanel : p->floorPanel) = panel;
            (ceilingSide ? p->ceilingGuard : p->floorGuard) = fw::Ref<StairPanelNodeOwner>(panel ? panel->GetPanelOwner() : nullptr);
        }
}

void StairContainer::DestroyStairPanels(SceneNode* sceneNode)
{
    std::vector<std::unique_ptr<StairPanelPair>> pairs;
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The list is taken over under the mutex and the panels are deleted after it is released,
        // so no scene call is made with it held. A second call finds an empty list.
        pairs.swap(panelPairs);
    }
    for (const auto& p : pairs) {
        deletePanel(p->ceilingPanel, p->ceilingGuard.get(), sceneNode);
        deletePanel(p->floorPanel, p->floorGuard.get(), sceneNode);
    }
}

void StairContainer::SetRoomIds(int lowerCGID, int upperCGID, SceneNode* sceneNode)
{
    WriteIntProperties(sceneNode, this, {{QStringLiteral("roomIdInPositiveZDirection"), lowerCGID},
                                         {QStringLiteral("roomIdInNegativeZDirection"), upperCGID}});
}

void StairContainer::SetStairModelRoomId(const QString& floorUnique, int cgid, SceneNode* sceneNode)
{
    if (sceneNode && GetSceneNode()) {
        auto desc = std::make_unique<StairModelCGIDDesc>();
        desc->floorUnique = floorUnique;
        desc->cgid = cgid;
        // With no message group open, one is opened for this change; otherwise the change joins
        // the caller's group, which is left open for the caller to end.
        const bool ownGroup = sceneNode->GetGroupDepth() == 0;
        if (ownGroup)
            sceneNode->BeginGroupMessages();
        sceneNode->SetProperty(this, QStringLiteral("stairModelRoomId"), std::move(desc));
        if (ownGroup)
            sceneNode->EndGroupMessages();
        return;
    }
    ObjectNodeWriteContext context(nullptr);
    SetProperty(QStringLiteral("stairModelRoomId"), StairModelCGIDDesc{floorUnique, cgid});
}
