/*
 * Moves a group of objects by measuring from the place where each one stood when the drag began,
 * not by adding up small steps. The begin and end hooks only log here, so a concrete layer has to
 * supply them.
 */
#include "Classes/Model/GraphicsLayer.h"

#include "Classes/Model/GraphicsBaseObject.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(GraphicsLayer, fw::Object, fw::NotArchivable)

void GraphicsLayer::beginMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>&, fw::Point, fw::Point,
                                     AccessorServices*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')",
             "-[GraphicsLayer beginMoveObjects:atLocation:drawOffset:accessor:]", className());
}

void GraphicsLayer::endMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>&, fw::Point, AccessorServices*)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[GraphicsLayer endMoveObjects:atLocation:accessor:]",
             className());
}

void GraphicsLayer::moveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point start,
                                fw::Point newLocation, AccessorServices* accessor)
{
    for (const auto& o : objects) {
        // The first call of a drag stores the start origin; later calls find it and leave it
        // alone.
        if (o->originBeforeDragging().isNull())
            o->setOriginBeforeDragging(o->origin());
        // Stored origin (10, 20), start (100, 100), pointer (103, 98): the object goes to (13,
        // 18).
        const fw::Point before = o->originBeforeDragging().toPoint();
        o->moveObjectTo(fw::Point(before.x + newLocation.x - start.x, before.y + newLocation.y - start.y), newLocation,
                        accessor);
    }
}
