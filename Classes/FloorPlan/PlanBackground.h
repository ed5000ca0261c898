#pragma once
// The plan's view of the document's background of plan images: the layer of the selected floor,
// drawn under (or over) the plan by the render styles, the quarter-opaque preview of images
// dragged over the plan, and dropped image files placed on the plan. The background model lives
// above this folder and provides the seam.

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>

class AccessorDoc;
class FloorView;
class GraphicsView;
class IModelDocument;
namespace fw {
class Image;
}

class IPlanBackground {
public:
    virtual ~IPlanBackground() = default;
    // The background layer of the building's selected floor; null when there is none.
    virtual fw::Object* currentBgLayer(IModelDocument* document) = 0;
    virtual void drawBgLayer(fw::Rect clipRect, fw::Object* bgLayer, GraphicsView* view, float maxOpacity,
                             bool itemsAreEditable) = 0;
    // The extent the layer's images need in the plan: each image's bounds at the zoom, grown by 100
    // on every side, united; empty without images.
    virtual ViewRegion bgLayerRegion(fw::Object* bgLayer, float zoomFactor) = 0;
    virtual void previewDraggedImage(const fw::Image& image, fw::Rect clipRect, fw::Point origin, fw::Size size) = 0;
    // Checked image files dropped at a plan point: the background editor opens with them placed
    // there (copied into the document's package under names of the program's own).
    virtual void showBackgroundEditorPanel(IModelDocument* document, const QStringList& imagePaths, fw::Point origin,
                                           AccessorDoc& accessor) = 0;
    static IPlanBackground& absent();
};

// The layer the floor view draws with its floor (null without a background).
fw::Object* CurrentPlanBackgroundLayer(AccessorDoc& accessor);
// A render style's background step: only when drawing to the screen, through the layer's drawing.
void RenderPlanBackground(fw::Rect clipRect, fw::Object* bgLayer, FloorView* view, bool drawingToScreen,
                          float maxOpacity, bool itemsAreEditable);
