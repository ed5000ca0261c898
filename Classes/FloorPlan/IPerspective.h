#pragma once
// The 2D render style as the floor view drives it: one drawing pass per floor, bracketed by a
// pushed render context, and one operation per layer of the plan. Every layer receives the
// clip rectangle in plan coordinates; those that need it also the view transform.

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Geometry.h"

class AccessorDoc;
class Floor;
class FloorView;

class IPerspective {
public:
    virtual ~IPerspective() = default;

    virtual void pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity) = 0;
    virtual void popRenderContext() = 0;
    virtual bool showShadows() = 0;

    virtual void renderBgLayerBeneathItems(fw::Rect r, fw::Object* bgLayer, bool itemsAreEditable) = 0;
    virtual void renderCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) = 0;
    virtual void renderCeilingGroupItemsLayer(fw::Rect r, const fw::AffineTransform& t) = 0;
    virtual void renderMDragCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) = 0;
    virtual void renderGapFlapsLayer(fw::Rect r) = 0;
    virtual void renderFurnitureFlapsLayer(fw::Rect r) = 0;
    virtual void renderWNCMetricsLayer(fw::Rect r) = 0;
    virtual void renderWNCItemsLayer(fw::Rect r, const fw::AffineTransform& t) = 0;
    virtual void renderUnselectedGapItemsLayer(fw::Rect r) = 0;
    virtual void renderUnselectedFurnitureItemsLayer(fw::Rect r) = 0;
    virtual void renderSelectedGapItemsLayer(fw::Rect r) = 0;
    virtual void renderSelectedFurnitureItemsLayer(fw::Rect r) = 0;
    virtual void renderCameraRepShadowLayer(fw::Rect r) = 0;
    virtual void renderMultiSelectionRepMetricsLayer(fw::Rect r) = 0;
    virtual void renderFurnitureMetricsLayer(fw::Rect r) = 0;
    virtual void renderWNCMetricsUnderCursorLayer(fw::Rect r) = 0;
    virtual void renderBgLayerOverItems(fw::Rect r, fw::Object* bgLayer, bool itemsAreEditable) = 0;
    virtual void renderSelectionLayer(fw::Rect r) = 0;
    virtual void renderCameraRepLayer(fw::Rect r) = 0;
    virtual void renderHighlightLayer(fw::Rect r) = 0;
};

// The style that stands until the render styles are built: walls as their outlines, nodes as
// dots, the selection as the objects' own handles; the other layers are empty.
class ModelPerspective : public IPerspective {
public:
    void pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity) override;
    void popRenderContext() override;
    bool showShadows() override { return false; }

    void renderBgLayerBeneathItems(fw::Rect, fw::Object*, bool) override {}
    void renderCeilingItemsLayer(fw::Rect, const fw::AffineTransform&) override {}
    void renderCeilingGroupItemsLayer(fw::Rect, const fw::AffineTransform&) override {}
    void renderMDragCeilingItemsLayer(fw::Rect, const fw::AffineTransform&) override {}
    void renderGapFlapsLayer(fw::Rect) override {}
    void renderFurnitureFlapsLayer(fw::Rect) override {}
    void renderWNCMetricsLayer(fw::Rect) override {}
    void renderWNCItemsLayer(fw::Rect r, const fw::AffineTransform& t) override;
    void renderUnselectedGapItemsLayer(fw::Rect) override {}
    void renderUnselectedFurnitureItemsLayer(fw::Rect) override {}
    void renderSelectedGapItemsLayer(fw::Rect) override {}
    void renderSelectedFurnitureItemsLayer(fw::Rect) override {}
    void renderCameraRepShadowLayer(fw::Rect) override {}
    void renderMultiSelectionRepMetricsLayer(fw::Rect) override {}
    void renderFurnitureMetricsLayer(fw::Rect) override {}
    void renderWNCMetricsUnderCursorLayer(fw::Rect) override {}
    void renderBgLayerOverItems(fw::Rect, fw::Object*, bool) override {}
    void renderSelectionLayer(fw::Rect r) override;
    void renderCameraRepLayer(fw::Rect) override {}
    void renderHighlightLayer(fw::Rect) override {}

private:
    struct Context {
        AccessorDoc* accessor;
        Floor* floor;
        FloorView* view;
        float opacity;
    };
    std::vector<Context> _contexts;
};
