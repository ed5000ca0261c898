/*
 * Finds the material node under a point of the plan by casting a ray straight down through an
 * item's model in the 3D scene. materialHitNow does this at once inside a read context.
 * postMaterialHitQuery posts the search as a message to the scene, receives a path of child
 * positions, and looks the node up again on the main thread. Item, scene and model can change
 * between those two steps, so the second one checks them anew and answers nothing if they no
 * longer match.
 */
#include "Classes/Application/PlanMaterialHitsSupport.h"

#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Scene/GetPropertyMessage.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/RunLoop.h"

#include <optional>
#include <utility>
#include <vector>

namespace {
Scene* pmSceneOf(IFloorViewDocument* document)
{
    IModelDocument* model = document ? document->modelDocument() : nullptr;
    // The cast also gives null for a model whose scene is of another class, so callers need only
    // one null check.
    return model ? dynamic_cast<Scene*>(model->scene()) : nullptr;
}

ObjectNode* pmRootOf(Selectable* item)
{
    auto* x = dynamic_cast<XMLSelectable*>(item);
    return x ? static_cast<ObjectNode*>(x->rootContainer()) : nullptr;
}

// Where a node lies below a root: per level, whether it is among the stencil sub-nodes and its
// index there, from the root down. It names the node without its address, so it can cross threads.
using NodePath = std::vector<std::pair<bool, int>>;

// Climbs from the node to the root, noting the child list and position at each level, then
// reverses the steps. For the third stencil child of the root's first sub-node, up collects (true,
// 2), (false, 0) and path becomes (false, 0), (true, 2). The node being the root itself gives an
// empty path and true; a node that is not below the root gives false.
bool pmPathTo(ObjectNode* root, ObjectNode* node, NodePath& path)
{
    std::vector<std::pair<bool, int>> up;
    for (ObjectNode* n = node; n != root; n = n->GetParent()) {
        // The null test covers a null node passed in; on later rounds n is a parent already known
        // to exist.
        ObjectNode* parent = n ? n->GetParent() : nullptr;
        if (!parent)
            return false;
        int index = 0;
        bool found = false;
        // The index restarts for each list, because pmNodeAt counts within the one list that the
        // flag selects. Both functions must count in the same way.
        for (bool stencil : {false, true}) {
            index = 0;
            const pilLinkedList<ObjectNode>& list = stencil ? parent->GetStencilSubNodes() : parent->GetSubNodes();
            for (ObjectNode* c = list.GetFirst(); c; c = c->GetNext(), ++index)
                if (c == n) {
                    up.emplace_back(stencil, index);
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        if (!found)
            return false;
    }
    path.assign(up.rbegin(), up.rend());
    return true;
}

// Follows a path from pmPathTo downwards; an empty path gives the root. The tree may have lost
// children since the path was taken, so a position beyond the end of its list gives null.
ObjectNode* pmNodeAt(ObjectNode* root, const NodePath& path)
{
    ObjectNode* n = root;
    for (const auto& [stencil, index] : path) {
        const pilLinkedList<ObjectNode>& list = stencil ? n->GetStencilSubNodes() : n->GetSubNodes();
        if (index >= list.GetCount())
            return nullptr;
        ObjectNode* c = list.GetFirst();
        for (int i = 0; c && i < index; ++i)
            c = c->GetNext();
        if (!c)
            return nullptr;
        n = c;
    }
    return n;
}

Ray pmRay(const PlanMaterialRay& r)
{
    // The ray starts 1 above the given top and points down the y axis; the plan's y becomes the
    // scene's z. For x 3, y 4 and top 2.5 it starts at (3, 3.5, 4).
    return Ray(pilVector3D<float>{float(r.x), float(r.top + 1.0), float(r.y)}, pilVector3D<float>{0, -1, 0});
}

// The material node above the node the ray meets first in the root's subtree, or null.
ObjectNode* pmMaterialNodeHit(ObjectNode* root, const PlanMaterialRay& r)
{
    const Ray ray = pmRay(r);
    RayQuery query = RayQuery::Unlimited(ray);
    RayHitRecord hit = RayHitRecord::Unlimited();
    ObjectNode* node = root->GetFirstRayIntersectedObjectNode(query, hit);
    // The node hit may lie below its material node, so the search climbs. It stops at the root, so
    // a material node further up is not taken; the root itself counts if it is one.
    while (node && node != root && node->GetType() != MaterialNode::kType)
        node = node->GetParent();
    return node && node->GetType() == MaterialNode::kType ? node : nullptr;
}

PlanMaterialHit pmHitOf(ObjectNode* material)
{
    // The hit is not traced to a composite's element: every slot is taken as the piece's own.
    return PlanMaterialHit{material->GetProperty(QStringLiteral("name")), QString()};
}

// Applied by the scene's property worker, under its lock: finds the node and answers its path.
class MaterialHitPathMessage final : public GetPropertyMessage {
public:
    // The base class gets a null and an empty selector because the answer goes out through _onPath
    // instead.
    MaterialHitPathMessage(ObjectNode* root, const PlanMaterialRay& ray, std::function<void(std::optional<NodePath>)> onPath)
        : GetPropertyMessage(root, QStringLiteral("name"), nullptr, fw::Selector()), _ray(ray), _onPath(std::move(onPath))
    {
    }
    QString GetTypeString() const override { return "GetObjectProperty_MaterialHitPath"; }
    int GetMessageType() const override { return 4; }
    void Apply(SceneNode*) override
    {
        NodePath path;
        ObjectNode* material = target ? pmMaterialNodeHit(target, _ray) : nullptr;
        const bool found = material && pmPathTo(target, material, path);
        // The callback and the path are moved into the main-thread block, which then refers to
        // nothing in this message and can run after the message is gone.
        auto answer = std::move(_onPath);
        std::optional<NodePath> answered;
        if (found)
            answered = std::move(path);
        // Posted even when no node was found: the empty optional tells the receiver that the
        // search has ended.
        fw::RunLoop::main().performOnMainThread(
            [answer = std::move(answer), answered = std::move(answered)]() mutable { answer(answered); });
    }

private:
    PlanMaterialRay _ray;
    std::function<void(std::optional<NodePath>)> _onPath;
};

struct ApplicationPlanMaterialHits final : IPlanMaterialHits {
    std::optional<PlanMaterialHit> materialHitNow(IFloorViewDocument* document, Selectable* item,
                                                  const PlanMaterialRay& ray) override
    {
        Scene* scene = pmSceneOf(document);
        SceneNode* graph = scene ? scene->sceneNode() : nullptr;
        ObjectNode* root = pmRootOf(item);
        if (!graph || !root)
            return std::nullopt;
        ObjectNodeReadContext context(graph);
        std::optional<PlanMaterialHit> hit;
        // The root is looked for in the scene before anything in it is read, since the item's
        // pointer alone does not show that its model is part of this scene.
        if (context.ContainsNode(root))
            if (ObjectNode* material = pmMaterialNodeHit(root, ray))
                hit = pmHitOf(material);
        // The hit is filled in before the context is cleared, so no node is read afterwards.
        context.Clear();
        return hit;
    }

    bool postMaterialHitQuery(IFloorViewDocument* document, Selectable* item, const PlanMaterialRay& ray,
                              std::function<void(std::optional<PlanMaterialHit>)> answer) override
    {
        Scene* scene = pmSceneOf(document);
        SceneNode* graph = scene ? scene->sceneNode() : nullptr;
        ObjectNode* root = pmRootOf(item);
        // False means nothing was posted and answer will not be called. After true, the answer
        // arrives later on the main thread.
        if (!graph || !root || !answer)
            return false;
        // Weak references, so a waiting query does not keep the item or the scene alive.
        fw::WeakRef<Selectable> weakItem(item);
        fw::WeakRef<Scene> weakScene(scene);
        // The root's address only keys the check that the item still has that model; the node is
        // found again from the path under the read lock, after the root is found in the scene.
        const void* rootKey = root;
        graph->PostPropertyMessage(new MaterialHitPathMessage(
            root, ray, [weakItem, weakScene, rootKey, answer = std::move(answer)](std::optional<NodePath> path) {
                fw::Ref<Selectable> held = weakItem.lock();
                fw::Ref<Scene> sceneHeld = weakScene.lock();
                SceneNode* g = sceneHeld ? sceneHeld->sceneNode() : nullptr;
                ObjectNode* current = held && held->isValid() ? pmRootOf(held.get()) : nullptr;
                // Each of these cases still calls answer, so the caller is not left waiting. A
                // model replaced in the meantime shows as a root address different from rootKey.
                if (!g || !current || current != rootKey || !path) {
                    answer(std::nullopt);
                    return;
                }
                std::optional<PlanMaterialHit> hit;
                {
                    ObjectNodeReadContext context(g);
                    // The path records positions only, so the node found is checked to be a
                    // material node before its name is read.
                    if (context.ContainsNode(current))
                        if (ObjectNode* n = pmNodeAt(current, *path); n && n->GetType() == MaterialNode::kType)
                            hit = pmHitOf(n);
                    context.Clear();
                }
                // Called after the inner block has ended, so the callback does not run inside the
                // read context.
                answer(hit);
            }));
        return true;
    }
};
}  // namespace

IPlanMaterialHits& applicationPlanMaterialHits()
{
    // Built on the first call and shared by all callers; it has no fields, so queries do not
    // affect one another through it.
    static ApplicationPlanMaterialHits provider;
    return provider;
}
