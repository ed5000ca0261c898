#pragma once
// The 2D render style as the floor view drives it: one drawing pass per floor, bracketed by a
// pushed render context, and one operation per layer of the plan. Every layer receives the
// clip rectangle in plan coordinates; those that need it also the view transform.

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QString>

class AccessorDoc;
class Floor;
class FloorView;
struct PerspectiveRenderContext;
struct PerspectiveSettings;

class IPerspective {
public:
    virtual ~IPerspective() = default;

    virtual void pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity) = 0;
    virtual void popRenderContext() = 0;
    virtual bool showShadows() = 0;
    // The plan rectangle every layer of the open pass is given (its items are looked up once).
    virtual void setPassRect(const fw::Rect&) {}

    // What a style is and reads; the stand-in style answers the neutral values.
    virtual const PerspectiveRenderContext* currentRenderContext() const { return nullptr; }
    virtual QString perspectiveIdentifier() const { return QString(); }
    virtual QString prefix() const { return QString(); }
    virtual const PerspectiveSettings* settings() const { return nullptr; }
    virtual void flushWallCache() {}
    // The preview type furniture sketch images are asked for in.
    virtual unsigned previewType() const { return 1; }
    virtual float bgItemMaxOpacity() const { return 1.0f; }
    virtual fw::TextAttributes* nameAttributesCeiling() { return nullptr; }
    virtual fw::TextAttributes* areaAttributesCeiling() { return nullptr; }
    virtual fw::TextAttributes* nameAttributesCeilingGroup() { return nullptr; }
    virtual fw::TextAttributes* areaAttributesCeilingGroup() { return nullptr; }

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
    // The room names and areas the ceiling layers queued, over the furniture so that they stay
    // readable.
    virtual void renderRoomLabelsLayer(fw::Rect) {}
    virtual void renderMultiSelectionRepMetricsLayer(fw::Rect r) = 0;
    virtual void renderFurnitureMetricsLayer(fw::Rect r) = 0;
    virtual void renderWNCMetricsUnderCursorLayer(fw::Rect r) = 0;
    virtual void renderBgLayerOverItems(fw::Rect r, fw::Object* bgLayer, bool itemsAreEditable) = 0;
    virtual void renderSelectionLayer(fw::Rect r) = 0;
    virtual void renderCameraRepLayer(fw::Rect r) = 0;
    virtual void renderHighlightLayer(fw::Rect r) = 0;
};
