/*
 * Connects a plan's 3D selection manager to the scene of its document and answers questions about
 * nodes in that scene. Registering wraps the manager in an adapter that the scene calls; the
 * adapter forwards to the manager while it lives and otherwise answers null or false, or does
 * nothing. Node queries take untyped pointers and match them by address first. With sceneIsLocked
 * true they search the tree directly, and otherwise they open a read context for the search.
 */
#include "Classes/Application/PlanSceneSelectionSupport.h"

#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Containers/SceneInterfaces.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Object.h"

#include <map>
#include <memory>

namespace {
// The scene's typed view of a plan manager; one per manager, kept while the manager lives.
struct SceneSelectionAdapter final : IGLViewSelectionManager {
    fw::WeakRef<GLViewSelectionManager> manager;
    fw::Object* selectableForObject(ObjectNode* node, AccessorDoc& a, bool locked) override
    {
        // The strong reference lasts for the whole call, so the manager cannot go away while it is
        // working. The other forwarding methods follow the same pattern.
        fw::Ref<GLViewSelectionManager> m = manager.lock();
        return m ? m->selectableForObject(node, a, locked) : nullptr;
    }
    fw::Object* itemForObjectNode(ObjectNode* node, AccessorDoc& a, bool locked) override
    {
        fw::Ref<GLViewSelectionManager> m = manager.lock();
        return m ? m->itemForObjectNode(node, a, locked) : nullptr;
    }
    void selectByObjectNode(ObjectNode* node, ObjectNode* root, int roomId, uint64_t flags, AccessorDoc& a) override
    {
        if (fw::Ref<GLViewSelectionManager> m = manager.lock())
            m->selectByObjectNode(node, root, roomId, flags, a);
    }
    void clearSelection(AccessorDoc& a) override
    {
        if (fw::Ref<GLViewSelectionManager> m = manager.lock())
            m->clearSelection(a);
    }
    bool standardLightIsSelected() override
    {
        fw::Ref<GLViewSelectionManager> m = manager.lock();
        return m && m->standardLightIsSelected();
    }
};

Scene* psSceneOf(IFloorViewDocument* document)
{
    IModelDocument* model = document ? document->modelDocument() : nullptr;
    return model ? dynamic_cast<Scene*>(model->scene()) : nullptr;
}

struct ApplicationPlanSceneSelection final : IPlanSceneSelection {
    // The key is an address used only for comparison; whether the manager still lives is asked of
    // the adapter's weak reference. The adapters are held by pointer so that each keeps the
    // address given to the scene.
    std::map<const GLViewSelectionManager*, std::unique_ptr<SceneSelectionAdapter>> adapters;

    bool registerGLViewSelectionManager(IFloorViewDocument* document, GLViewSelectionManager* manager) override
    {
        Scene* scene = psSceneOf(document);
        if (!scene || !manager)
            return false;
        // Adapters of managers that went are dropped here.
        for (auto it = adapters.begin(); it != adapters.end();)
            it = it->second->manager.lock() ? std::next(it) : adapters.erase(it);
        // A manager that registers again gets its existing adapter. Because the clean-up ran
        // first, a new manager at the address of one that has gone gets a fresh adapter.
        auto& adapter = adapters[manager];
        if (!adapter)
            adapter = std::make_unique<SceneSelectionAdapter>();
        adapter->manager = fw::WeakRef<GLViewSelectionManager>(manager);
        scene->setGLViewSelectionManager(adapter.get());
        return true;
    }
    bool nodeIsInScene(IFloorViewDocument* document, void* node, bool sceneIsLocked) override
    {
        Scene* scene = psSceneOf(document);
        SceneNode* graph = scene ? scene->sceneNode() : nullptr;
        if (!graph || !node)
            return false;
        // The node is looked for by identity below the root, never read before it is found.
        if (sceneIsLocked)
            return ObjectNode::ContainsSubNode(graph, static_cast<ObjectNode*>(node), true);
        // The context is opened before the search and cleared before returning, so the answer
        // describes the scene at the moment of the search.
        ObjectNodeReadContext context(graph);
        const bool found = context.ContainsNode(static_cast<ObjectNode*>(node));
        context.Clear();
        return found;
    }
    fw::Object* stairOrCompositeOwnerOfNode(IFloorViewDocument* document, void* node, bool sceneIsLocked) override
    {
        Scene* scene = psSceneOf(document);
        SceneNode* graph = scene ? scene->sceneNode() : nullptr;
        if (!graph || !node)
            return nullptr;
        // The cast is right only if the caller's pointer was an ObjectNode* when it became void*;
        // a pointer to a derived type has to be converted to ObjectNode* first.
        auto* n = static_cast<ObjectNode*>(node);
        // Found by identity first; only a node of the scene is read.
        const auto owner = [n]() -> fw::Object* {
            if (auto* flight = dynamic_cast<StairModelNode*>(n))
                return flight->GetSelectable();
            if (auto* element = dynamic_cast<CompositeContainer*>(n))
                return element->GetSelectable();
            return nullptr;
        };
        if (sceneIsLocked)
            return ObjectNode::ContainsSubNode(graph, n, true) ? owner() : nullptr;
        ObjectNodeReadContext context(graph);
        const bool found = context.ContainsNode(n);
        context.Clear();
        return found ? owner() : nullptr;
    }
};
}  // namespace

IPlanSceneSelection& applicationPlanSceneSelection()
{
    // One provider serves the whole program, so its adapter map covers the managers of all
    // documents.
    static ApplicationPlanSceneSelection provider;
    return provider;
}
