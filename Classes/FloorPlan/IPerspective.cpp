/*
 * Paints walls, nodes and the selection in plain greys and the system's selection colour. Both
 * layers take the accessor, floor, view and opacity from the top of a stack of contexts, so they
 * need a push before them and a pop after. With an empty stack they return without drawing. Stroke
 * widths and node radii depend on the view's zoom.
 */
#include "Classes/FloorPlan/IPerspective.h"

#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

void ModelPerspective::pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity)
{
    // The accessor is stored by address, so it has to stay alive until the matching pop.
    _contexts.push_back(Context{&accessor, floor, view, opacity});
}

void ModelPerspective::popRenderContext()
{
    // A pop without a push is ignored, since pop_back on an empty container is undefined.
    if (!_contexts.empty())
        _contexts.pop_back();
}

void ModelPerspective::renderWNCItemsLayer(fw::Rect, const fw::AffineTransform&)
{
    if (_contexts.empty())
        return;
    const Context& c = _contexts.back();
    IACBehaviour* lists = c.accessor->behaviour;
    if (!lists || !c.floor || !c.view)
        return;
    const float zoom = c.view->zoomFactor();
    if (fw::Array* walls = lists->WallsInFloor(c.floor)) {
        for (const fw::Value& v : *walls) {
            auto* wall = dynamic_cast<Wall*>(v.toObject());
            if (!wall || !wall->isDisplayable())
                continue;
            // A VirtualWall is also a Wall, so this test has to come before the outline code. It
            // gets just a line between its two nodes.
            if (dynamic_cast<VirtualWall*>(wall)) {
                auto line = fw::BezierPath::bezierPath();
                line->moveToPoint(wall->originNode()->origin());
                line->lineToPoint(wall->destinationNode()->origin());
                // At zoom 4 the width is 0.25 plan units, so the line stays equally thin on screen
                // at any zoom.
                line->setLineWidth(1.0 / zoom);
                fw::Color::calibratedWhite(0.45, c.opacity).setStroke();
                line->stroke();
                continue;
            }
            fw::BezierPath* outline = wall->intersectionPath();
            if (!outline)
                continue;
            // Fill comes before stroke, or the fill would cover the inner half of the outline.
            fw::Color::calibratedWhite(0.35, c.opacity).setFill();
            outline->fill();
            fw::Color::calibratedWhite(0.1, c.opacity).setStroke();
            outline->setLineWidth(1.0 / zoom);
            outline->stroke();
        }
    }
    // Nodes follow the walls so that their dots lie on top of the wall ends.
    if (fw::Array* nodes = lists->NodesInFloor(c.floor)) {
        for (const fw::Value& v : *nodes) {
            auto* node = dynamic_cast<Node*>(v.toObject());
            if (!node)
                continue;
            const double r = node->zoomedNodeRadius(zoom) * 0.5;
            const fw::Point o = node->origin();
            fw::Color::calibratedWhite(0.1, c.opacity).setFill();
            fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(o.x - r, o.y - r, 2 * r, 2 * r))->fill();
        }
    }
}

void ModelPerspective::renderSelectionLayer(fw::Rect)
{
    if (_contexts.empty())
        return;
    const Context& c = _contexts.back();
    if (!c.accessor->newSelection || !c.view)
        return;
    const float zoom = c.view->zoomFactor();
    for (const fw::Value& v : *c.accessor->newSelection) {
        auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject());
        if (!item)
            continue;
        if (auto* wall = dynamic_cast<Wall*>(item)) {
            if (fw::BezierPath* outline = wall->intersectionPath()) {
                fw::Color::selectedControlColor().colorWithAlphaComponent(0.6).setFill();
                outline->fill();
            }
        } else if (auto* node = dynamic_cast<Node*>(item)) {
            // This is the full radius, where the items layer takes half, so a selected node's dot
            // is twice as wide.
            const double r = node->zoomedNodeRadius(zoom);
            const fw::Point o = node->origin();
            fw::Color::selectedControlColor().setFill();
            fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(o.x - r, o.y - r, 2 * r, 2 * r))->fill();
        }
        // Objects that are neither wall nor node get handles too. They come last, over the tint.
        item->drawSelectionHandlesInView(c.view, true);
    }
}
