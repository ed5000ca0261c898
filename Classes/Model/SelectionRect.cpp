/*
 * Runs a rubber-band selection from a fixed start corner to a free corner, both kept in model
 * coordinates so that a zoom leaves the anchor on the same plan spot. Initialisation clears the
 * selection unless a modifier is held, records the selection states, then makes a first pass.
 * Later drag steps and zoom changes go through setEndPointInViewCors, which rebuilds the
 * rectangle, updates the edge angle and cursor, and reselects items against that record. Drawing
 * and labels only read the state this leaves behind.
 */
#include "Classes/Model/SelectionRect.h"

#include "Classes/Base/CursorFactory.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Model/SelectionRectItemMap.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Classes/Model/GraphicsBaseObject.h"
#include "Classes/Model/GraphicsView.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Event.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(SelectionRect, fw::Object, fw::NotArchivable)


SelectionRect* SelectionRect::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[SelectionRect init]", className());
    return this;
}

SelectionRect* SelectionRect::initWithGraphicsView(GraphicsView* view, fw::Point start, float zoomFactor,
                                                   const GVEvent* e, AccessorServices* accessor)
{
    const quint64 flags = e ? e->modifierFlags : 0;
    // The clearing must come before the item map is filled: the map copies the selection as it
    // stands then, and a plain drag would otherwise bring old selected items back through the
    // restore branch.
    if (accessor && !(flags & (fw::ShiftKeyMask | fw::OptionKeyMask | fw::CommandKeyMask)))
        accessor->ClearSelection();
    _graphicsView = view;
    _itemMap = fw::make<SelectionRectItemMap>();
    _itemMap->initWithAccessor(accessor, view);
    _startPtInModelCors = view ? view->viewPointToModelPoint(start) : start;
    _endPtInModelCors = _startPtInModelCors;
    _convertedRectInModelCors = fw::Rect();
    _edge = 225;
    _zoomFactor = zoomFactor;
    setEndPointInViewCors(start, e, accessor);
    return this;
}

void SelectionRect::_findCurrentEdge(AccessorServices* accessor, fw::Point handedIn)
{
    // Whole degrees: a drag straight down (dx kept just below zero) counts as 90.
    const int a = int(AngleFromPointToPoint(_startPtInModelCors, _endPtInModelCors));
    int edge;
    if (a <= 90)
        edge = 225;
    else if (a <= 180)
        edge = 135;
    else if (a <= 270)
        edge = 45;
    else
        edge = 315;
    if (edge == _edge)
        return;
    _edge = edge;
    if (accessor) {
        accessor->invalidateTrigger("CURSOR");
        accessor->setCursorLocation(handedIn);
    }
}

void SelectionRect::setEndPointInViewCors(fw::Point point, const GVEvent* e, AccessorServices* accessor)
{
    _endPtInModelCors = _graphicsView ? _graphicsView->viewPointToModelPoint(point) : point;
    // The start may lie on any side of the end, so the rectangle is normalised: from (10, 50) to
    // (4, 80) it gets origin (4, 50) and size 6 by 30.
    _convertedRectInModelCors = fw::Rect(std::min(_startPtInModelCors.x, _endPtInModelCors.x),
                                         std::min(_startPtInModelCors.y, _endPtInModelCors.y),
                                         std::fabs(_endPtInModelCors.x - _startPtInModelCors.x),
                                         std::fabs(_endPtInModelCors.y - _startPtInModelCors.y));
    _findCurrentEdge(accessor, point);
    if (!_graphicsView || !accessor)
        return;
    const fw::Rect rect = currentRect();
    // Without an event (after a zoom change) the keys held now count.
    const quint64 flags = e ? e->modifierFlags : fw::Event::modifierFlags();
    const auto items = _graphicsView->doGetItemsInCurrentLayer_Drag(accessor);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GraphicsBaseObject* item = it->get();
        if (item->isBackgroundObject())
            continue;
        // The state at the start of the drag decides, not the current one. With Shift, toggling
        // against the current selection would flip a covered item at every mouse move.
        const bool was = _itemMap && _itemMap->itemIsSelected(item);
        const bool inside = item->checkObjectInRect(rect);
        bool removeInside;
        // Shift or Command wins over Option when both are held. With Shift, a covered item that
        // was selected at the start is removed and a covered unselected one is added.
        if (flags & (fw::ShiftKeyMask | fw::CommandKeyMask))
            removeInside = was;                           // toggle-off, else select
        else
            removeInside = (flags & fw::OptionKeyMask) != 0;  // deselect, else select
        if (inside) {
            if (removeInside)
                accessor->RemoveFromSelection(item);
            else
                accessor->AddToSelection(item);
        } else if (was) {
            // Once the rectangle no longer covers an item, it gets its starting state back, so
            // shrinking the band undoes what growing it did.
            accessor->AddToSelection(item);
        } else {
            accessor->RemoveFromSelection(item);
        }
    }
}

void SelectionRect::zoomDidChange(float zoomFactor, AccessorServices* accessor)
{
    _zoomFactor = zoomFactor;
    if (!_graphicsView)
        return;
    _graphicsView->setNeedsDisplay(true);
    // The start corner stays put in the model, but the resting pointer may now lie over another
    // model point, so the free corner is read again from the pointer.
    const fw::Point p = _graphicsView->localCor(_graphicsView->pointerLocationInWindow());
    setEndPointInViewCors(p, nullptr, accessor);
}

// Rounds position and size to whole units and shifts the origin by a half: origin x 12.3 becomes
// 12.5 and width 40.6 becomes 41. Without a view the result is an empty rectangle.
fw::Rect SelectionRect::currentRect() const
{
    if (!_graphicsView)
        return fw::Rect();
    const fw::Rect r = _graphicsView->modelRectToViewRect(_convertedRectInModelCors);
    return fw::Rect(std::round(float(r.origin.x)) + 0.5f, std::round(float(r.origin.y)) + 0.5f,
                    std::round(float(r.size.width)), std::round(float(r.size.height)));
}

fw::Rect SelectionRect::_invalRect() const
{
    const fw::Rect r = _graphicsView->modelRectToViewRect(_convertedRectInModelCors);
    // The margin must hold the label boxes, which reach 85 / zoom sideways (15 gap plus 70 width)
    // and 35 / zoom vertically (15 plus 20). Enlarging those boxes means raising 90 and 40 too.
    const double gx = 90.0 / _zoomFactor;
    const double gy = 40.0 / _zoomFactor;
    return fw::Rect(r.origin.x - gx, r.origin.y - gy, r.size.width + 2 * gx, r.size.height + 2 * gy);
}

void SelectionRect::invalidateInView()
{
    if (_graphicsView)
        _graphicsView->setNeedsDisplayInRect(_graphicsView->modelRectToViewRect(_invalRect()));
}

fw::Ref<ICursorDesc> SelectionRect::cursorDesc() const
{
    return CursorFactory::cursorDescResizeWithRotation(0, float(_edge));
}

float SelectionRect::labelWidth() const
{
    return std::fabs(float(_endPtInModelCors.x - _startPtInModelCors.x)) * _zoomFactor;
}

float SelectionRect::labelHeight() const
{
    return std::fabs(float(_endPtInModelCors.y - _startPtInModelCors.y)) * _zoomFactor;
}

// Puts the width box beyond the horizontal side, the height box beyond the vertical side and the
// area box diagonally off the corner. For edge 225, zoom 1 and a corner at (100, 80) they start at
// (30, 95), (115, 60) and (115, 95). The boxes are written only when the result is true.
bool SelectionRect::labelBoxes(fw::Rect& wBox, fw::Rect& hBox, fw::Rect& aBox) const
{
    if (!_graphicsView)
        return false;
    const double z = _zoomFactor;
    const double bw = 70 / z, bh = 20 / z, g = 15 / z;
    const fw::Rect& r = _convertedRectInModelCors;
    fw::Point corner;
    switch (_edge) {
    case 45: corner = r.origin; break;
    case 315: corner = fw::Point(r.origin.x + r.size.width, r.origin.y); break;
    case 135: corner = fw::Point(r.origin.x, r.origin.y + r.size.height); break;
    case 225: corner = fw::Point(r.origin.x + r.size.width, r.origin.y + r.size.height); break;
    default:
        fw::logf("%s - %@ : %i", "-[SelectionRect drawSelectionRect:]", "unhandled edge", _edge);
        return false;
    }
    const fw::Point P = _graphicsView->modelPointToViewPoint(corner);
    const fw::Size s(bw, bh);
    switch (_edge) {
    case 45:
        wBox = fw::Rect(fw::Point(P.x, P.y - bh - g), s);
        hBox = fw::Rect(fw::Point(P.x - bw - g, P.y), s);
        aBox = fw::Rect(fw::Point(P.x - bw - g, P.y - bh - g), s);
        break;
    case 315:
        wBox = fw::Rect(fw::Point(P.x - bw, P.y - bh - g), s);
        hBox = fw::Rect(fw::Point(P.x + g, P.y), s);
        aBox = fw::Rect(fw::Point(P.x + g, P.y - bh - g), s);
        break;
    case 135:
        wBox = fw::Rect(fw::Point(P.x, P.y + g), s);
        hBox = fw::Rect(fw::Point(P.x - bw - g, P.y - bh), s);
        aBox = fw::Rect(fw::Point(P.x - bw - g, P.y + g), s);
        break;
    // Only 225 gets here, since the first switch has already returned for an unknown edge.
    default:
        wBox = fw::Rect(fw::Point(P.x - bw, P.y + g), s);
        hBox = fw::Rect(fw::Point(P.x + g, P.y - bh), s);
        aBox = fw::Rect(fw::Point(P.x + g, P.y + g), s);
        break;
    }
    return true;
}

QStringList SelectionRect::labelTexts() const
{
    const float w = labelWidth();
    const float h = labelHeight();
    const Metrics* metrics = Metrics::shared();
    return {metrics->lineStringFromValue(w), metrics->lineStringFromValue(h), metrics->areaStringFromValue(w * h)};
}

void SelectionRect::drawSelectionRect(fw::Rect)
{
    const fw::Rect r = currentRect();
    // A click without a drag, or a band thinner than one unit, draws neither rectangle nor labels.
    if (r.size.width < 1 || r.size.height < 1)
        return;
    if (!fw::GraphicsContext::currentContextOrLog("-[SelectionRect drawSelectionRect:]"))
        return;
    const double z = _zoomFactor;
    auto path = fw::BezierPath::bezierPathWithRect(
        fw::Rect(float(r.origin.x), float(r.origin.y), float(r.size.width), float(r.size.height)));
    // Dividing by the zoom cancels the view's scaling: at zoom 2 the width is 0.5 and shows as 1.
    path->setLineWidth(1.0 / z);
    path->setLineDash({4.0 / z, 2.0 / z}, 0);
    fw::Color::deviceRGB(0, 0, 0.1, 0.07).setFill();
    path->fill();
    fw::Color::deviceRGB(0.26, 0.26, 0.32, 0.9).setStroke();
    path->stroke();

    fw::Rect boxes[3];
    if (!labelBoxes(boxes[0], boxes[1], boxes[2]))
        return;
    if (!fw::Seam<ILabelBoxRenderer>::connected()) {
        fw::Seam<ILabelBoxRenderer>::get().renderRotatedRoundedRect({}, {}, {}, {}, _zoomFactor, 0, {});
        return;
    }
    auto& renderer = fw::Seam<ILabelBoxRenderer>::get();
    const QStringList texts = labelTexts();
    // Texts and boxes share an index, so both must keep the order width, height, area.
    for (int i = 0; i < 3; ++i)
        renderer.renderRotatedRoundedRect(texts[i], fw::Color::deviceRGB(0, 0, 0.1, 1), fw::Color::deviceRGB(0.92, 0.92, 0.93, 0.9),
                                       fw::Color::deviceRGB(0.96, 0.96, 0.97, 0.9), _zoomFactor, 0, boxes[i]);
}
