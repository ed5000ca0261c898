#pragma once
// The rubber band of the 2D views: a mouse-down on empty space makes one, every drag moves
// its free corner and reselects the items it covers under the modifier rules, and the view
// draws it with its size labels beside the moving corner.

#include "Classes/Model/SelectionRectItemMap.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>

#include <vector>

class GraphicsView;
class ICursorDesc;
class GraphicsBaseObject;
class AccessorServices;
struct GVEvent;
namespace fw {
class GraphicsContext;
}

class SelectionRect : public fw::Object {
    FW_OBJECT(SelectionRect, fw::Object)
public:
    SelectionRect() = default;
    SelectionRect* init();  // not to be used: logs and answers the object
    SelectionRect* initWithGraphicsView(GraphicsView* view, fw::Point startPointInViewCors, float zoomFactor,
                                        const GVEvent* gvEvent, AccessorServices* accessor);

    void setEndPointInViewCors(fw::Point point, const GVEvent* gvEvent, AccessorServices* accessor);
    void zoomDidChange(float zoomFactor, AccessorServices* accessor);
    // The rectangle in the view's model coordinates, snapped for crisp drawing.
    fw::Rect currentRect() const;
    void invalidateInView();
    // Draws the dashed rectangle and its size labels into the current graphics context, in the
    // view's model coordinates (inside the view's zoom-and-offset transform).
    void drawSelectionRect(fw::Rect dirtyRect);
    // The texts of the width, height and area labels in the user's units.
    QStringList labelTexts() const;
    // Edge angle of the moving corner: 45 north-west, 135 south-west, 225 south-east, 315 north-east.
    int edge() const { return _edge; }
    // The name of the diagonal resize cursor that fits the edge.
    fw::Ref<ICursorDesc> cursorDesc() const;

    // The label values: width and height in the view's model coordinates, and their product.
    float labelWidth() const;
    float labelHeight() const;
    // The three label boxes (width, height, area) beside the moving corner; false for an unknown edge.
    bool labelBoxes(fw::Rect& widthBox, fw::Rect& heightBox, fw::Rect& areaBox) const;

private:
    void _findCurrentEdge(AccessorServices* accessor, fw::Point handedIn);
    fw::Rect _invalRect() const;

    GraphicsView* _graphicsView = nullptr;  // not retained: the view owns the rectangle
    // For every item of the view's current layer when the drag began: whether it was selected.
    fw::Ref<SelectionRectItemMap> _itemMap;
    fw::Point _startPtInModelCors;
    fw::Point _endPtInModelCors;
    fw::Rect _convertedRectInModelCors;
    int _edge = 225;
    float _zoomFactor = 1;
};
