/*
 * Builds, changes and removes the scene nodes of the building's default bulbs and writes light
 * descriptions into node trees. createBulb hands its object root out as a void pointer, and
 * updateBulb and deleteBulb expect that same pointer back. A node that no graph holds yet is
 * written directly through an ObjectNodeWriteContext; once it is in the graph, changes go out as
 * messages to the SceneNode. The scene object keeps no state of its own: the graph is looked up
 * from the services at each call.
 */
#include "Classes/3D/Containers/StandardLightScene.h"

#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/StandardLightMap.h"
#include "Platform/Core/Log.h"

#include <vector>

namespace {
constexpr int kLightSourceType = 6;

// Walks depth first and starts with the node itself, so a bare light source serves as well as a
// root with lights below it.
void collectLightSources(ObjectNode* node, std::vector<ObjectNode*>& out)
{
    if (node->GetType() == kLightSourceType)
        out.push_back(node);
    for (ObjectNode* n = node->GetSubNodes().GetFirst(); n; n = n->GetNext())
        collectLightSources(n, out);
}

void postLuminance(SceneNode* graph, ObjectNode* node, float luminance)
{
    std::vector<ObjectNode*> lights;
    collectLightSources(node, lights);
    for (ObjectNode* l : lights)
        graph->SetProperty(l, QStringLiteral("luminance"), luminance);
}

struct BuildingStandardLightScene : IStandardLightScene {
    // The bulb model is not shipped: the bulb is its light alone, hung at the description's place.
    void* createBulb(const StandardLightDesc& desc, AccessorServices* services) override
    {
        // A document being read has no graph yet: the light map makes the bulb at its first
        // update once the document's scene is there.
        SceneNode* graph = DocumentGraphOf(services);
        // A null result stands for "not made yet", and nothing is allocated on this path.
        if (!graph)
            return nullptr;
        ObjectNode* root = nullptr;
        {
            // The block ends this context before ApplyLightDesc opens one of its own on the same
            // root.
            ObjectNodeWriteContext context(nullptr);
            root = context.CreateObjectRootNode();
            OmniLightSourceNode* light = root ? OmniLightSourceNode::Create({1, 1, 1}, desc.luminance) : nullptr;
            if (!light) {
                fw::logf("%s - %@ == NULL", "-[StandardLightSet _allocLightWithLightDesc:]", "bulbModel");
                // Only a missing root gives up. A root without a light is still placed and
                // returned.
                if (!root)
                    return nullptr;
            } else {
                // Without a bulb model there is nothing to glow.
                context.SetProperty(light, QStringLiteral("hasFlare"), false);
                context.InsertSubNode(root, light);
            }
        }
        // The null graph makes the writes immediate, since the root enters the scene only on the
        // next line. The plan's y becomes the scene's z: x 3, y 5 and height 2.5 give the position
        // (3, 2.5, 5).
        ApplyLightDesc(root, {desc.x, desc.height, desc.y}, desc.luminance, desc.roomId, nullptr);
        graph->InsertSubNode(graph, root);
        return root;
    }

    void updateBulb(void* bulb, const StandardLightDesc& was, const StandardLightDesc& now, AccessorServices* services) override
    {
        SceneNode* graph = DocumentGraphOf(services);
        auto* node = static_cast<ObjectNode*>(bulb);
        if (!graph) {
            fw::logf("%s - %@ == NULL", "-[StandardLightWrap applyDesc:inSceneNode:]", "pSceneNode");
            return;
        }
        if (!node)
            return;
        // A group is opened only when none is open, so a caller's group stays open past this call.
        const bool ownGroup = graph->GetGroupDepth() == 0;
        if (ownGroup)
            graph->BeginGroupMessages();
        // Only differences between the two descriptions are posted: a bulb that changes rooms but
        // keeps its place and brightness sends just the room id.
        if (was.x != now.x || was.height != now.height || was.y != now.y)
            graph->SetPosition(node, {now.x, now.height, now.y});
        if (was.luminance != now.luminance)
            postLuminance(graph, node, now.luminance);
        if (was.roomId != now.roomId)
            graph->SetProperty(node, QStringLiteral("roomId"), now.roomId);
        if (ownGroup)
            graph->EndGroupMessages();
    }

    void deleteBulb(void* bulb, AccessorServices* services) override
    {
        if (SceneNode* graph = DocumentGraphOf(services); graph && bulb)
            graph->DeleteNode(static_cast<ObjectNode*>(bulb));
    }
};
}  // namespace

void ApplyLightDesc(ObjectNode* node, const pilVector3D<float>& position, float luminance, int roomId, SceneNode* graph)
{
    if (!node) {
        fw::logf("%s - %@ == NULL", "ApplyToObjectNode", "fpObjectNode");
        return;
    }
    // Without a graph the same three values are written under one context, so the node must not be
    // in a scene yet.
    if (!graph) {
        ObjectNodeWriteContext context(nullptr);
        context.SetPosition(node, position);
        std::vector<ObjectNode*> lights;
        collectLightSources(node, lights);
        for (ObjectNode* l : lights)
            context.SetProperty(l, QStringLiteral("luminance"), luminance);
        context.SetProperty(node, QStringLiteral("roomId"), roomId);
        return;
    }
    const bool ownGroup = graph->GetGroupDepth() == 0;
    if (ownGroup)
        graph->BeginGroupMessages();
    graph->SetPosition(node, position);
    postLuminance(graph, node, luminance);
    graph->SetProperty(node, QStringLiteral("roomId"), roomId);
    if (ownGroup)
        graph->EndGroupMessages();
}

IStandardLightScene& buildingStandardLightScene()
{
    // Made at the first call and shared by all documents, which works because it holds no members.
    static BuildingStandardLightScene scene;
    return scene;
}
