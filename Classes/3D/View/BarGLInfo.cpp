/*
 * Runs a full update for an accessor's document and, through separate private helpers, logs
 * diagnostics. The floor helper walks the building's floor list, while the lighting helper
 * resolves the scene graph from the accessor and sends a visitor over its nodes. A missing
 * document, building, floor list or scene graph ends the helper concerned without a log line.
 */
#include "Classes/3D/View/BarGLInfo.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/ObjectNodeVisitor.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FullUpdate.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Log.h"

#include <cmath>

namespace {
// Logs each node's object-update suspension.
class SceneInfoVisitor_ObjectUpdateSuspend final : public ObjectNodeVisitor {
public:
    // Forwards to the const overload, so mutable and const traversals log the same thing.
    bool Visit(ObjectNode* node) override { return VisitConst(node); }
    bool VisitConst(const ObjectNode* node) override
    {
        const int count = node->GetUpdateSuspensionCount();
        if (count != 0)
            fw::logf(">>>>>>>>>>>>>> SUSPENDED %i", count);
        else
            fw::log(QStringLiteral("not suspended"));
        return true;
    }
};

SceneNode* sceneGraphOf(AccessorDoc& accessor)
{
    IDocumentScene* scene = accessor.document ? accessor.document->scene() : nullptr;
    return scene ? scene->sceneNode() : nullptr;
}
}  // namespace

void BarGLInfo::logWithAccessor(AccessorDoc& accessor)
{
    FullUpdate::updateWithDocument(accessor.document);
}

void BarGLInfo::_logFloorStructure(AccessorDoc& accessor)
{
    if (!accessor.building || !accessor.building->floors())
        return;
    for (const fw::Value& v : *accessor.building->floors())
        if (Floor* floor = v.as<Floor>())
            _logFloor(floor);
}

void BarGLInfo::_logFloor(Floor* floor)
{
    // Start and size are rounded separately and the end is their sum, so the printed numbers agree
    // with each other: start 10.4 and size 250.4 print 10 -> 260 ( 250 ), though the exact end is
    // 260.8.
    const int start = int(std::lround(floor->stackHeightStart()));
    const int size = int(std::lround(floor->stackHeightSize()));
    fw::logf("%@ : %i -> %i ( %i )", floor->unique(), start, start + size, size);
}

void BarGLInfo::_logLightingLockCount(AccessorDoc& accessor)
{
    _logLightingLockCount(sceneGraphOf(accessor));
}

void BarGLInfo::_logLightingLockCount(SceneNode* graph)
{
    if (!graph)
        return;
    fw::logf("%s - %@ : %i", "-[BarGLInfo _logLightingLockCount:]", QStringLiteral("lightingLockCount"),
             int(graph->GetLightingLockCount()));
    // The read context spans the whole traversal and is cleared only after the last visit.
    ObjectNodeReadContext context(graph);
    SceneInfoVisitor_ObjectUpdateSuspend visitor;
    ObjectNode::ForEachNode(graph, visitor);
    context.Clear();
}
