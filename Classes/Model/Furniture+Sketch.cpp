// Furniture plan symbols: the grey and blue pictures of the model from above, the transform
// they are drawn with, their drawing, and the click test against their painted pixels.

#include "Classes/Model/Furniture.h"

#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/PlanSymbolSeams.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace {
bool hasPaint(const fw::Image* image)
{
    if (!image || !image->isValid())
        return false;
    const QByteArray rgba = image->bitmapDataRGBA8();
    for (qsizetype i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0)
            return true;
    return false;
}
}  // namespace

fw::Image* Furniture::sketchImage() { return sketchImageOfType(isSelected()); }
fw::Image* Furniture::sketchImageGray() { return sketchImageOfType(false); }
fw::Image* Furniture::sketchImageBlue() { return sketchImageOfType(true); }

fw::Image* Furniture::sketchImageOfType(bool blue)
{
    // The pictures are made for one zoom; at another the next request makes them anew.
    const float zoom = documentZoomFactor();
    if (zoom != _furnitureRefs->sketchZoomFactor) {
        _furnitureRefs->sketchImageGray = nullptr;
        _furnitureRefs->sketchImageBlue = nullptr;
        _furnitureRefs->sketchGrayHasPaint.reset();
        _furnitureRefs->sketchBlueHasPaint.reset();
        _furnitureRefs->sketchZoomFactor = zoom;
    }
    fw::Ref<fw::Image>& image = blue ? _furnitureRefs->sketchImageBlue : _furnitureRefs->sketchImageGray;
    if (!image) {
        const fw::Rect knobs = doGetBoundsIncludingKnobs();
        PlanSketchRequest request;
        request.incompletePath = incompletePath();
        request.properties = properties();
        request.width = knobs.size.width;
        request.height = knobs.size.height;
        request.zoomFactor = zoom;
        request.selected = blue;
        request.document = document();
        request.cacheKey = unique();
        image = fw::Seam<IPlanSymbols>::get().furnitureSketch(request);
        (blue ? _furnitureRefs->sketchBlueHasPaint : _furnitureRefs->sketchGrayHasPaint).reset();
    }
    return image.get();
}

void Furniture::invalidateSketchImages()
{
    _furnitureRefs->sketchImageGray = nullptr;
    _furnitureRefs->sketchImageBlue = nullptr;
    _furnitureRefs->sketchGrayHasPaint.reset();
    _furnitureRefs->sketchBlueHasPaint.reset();
    // The library keeps pictures by item; those of the old model must not come back.
    fw::Seam<IPlanSymbols>::get().forgetSketches(unique());
}

void Furniture::sf_reload3DModel(SFContext* context)
{
    XMLSelectable::sf_reload3DModel(context);
    invalidateSketchImages();
}

void Furniture::mconfigIDMappingReload(const QString& keyPath, AccessorServices* accessor)
{
    XMLSelectable::mconfigIDMappingReload(keyPath, accessor);
    invalidateSketchImages();
}

bool Furniture::useZoomRoundDrawing() { return !isBeingResized() && !isBeingDragged(); }

fw::AffineTransform Furniture::affineTransform(float)
{
    fw::Point c = centerPoint();
    fw::Point o = origin();
    if (useZoomRoundDrawing()) {
        c = fw::Point(float(c.x), float(c.y));
        o = fw::Point(float(o.x), float(o.y));
    }
    fw::AffineTransform t = fw::AffineTransform::identity();
    t.translateXBy(float(c.x), float(c.y));
    t.rotateByDegrees(rotationOrAngle());
    t.translateXBy(float(o.x - c.x), float(o.y - c.y));
    return t;
}

void Furniture::renderImage(fw::Image* image, float opacity, float zoomFactor)
{
    if (hasKnobsVisibleInEditor())
        doRenderRespectingKnobs(image, opacity, zoomFactor);
    else
        doRenderIgnoringKnobs(image, opacity, zoomFactor);
}

void Furniture::doRenderRespectingKnobs(fw::Image* image, float opacity, float)
{
    if (!image)
        return;
    const fw::Rect i = doGetBoundsIncludingKnobs();
    const fw::Point o = origin();
    image->drawInRect(fw::Rect(i.origin.x - o.x, i.origin.y - o.y, std::max(i.size.width, 12.0), std::max(i.size.height, 12.0)),
                      fw::Rect(), fw::CompositingOperation::SourceOver, opacity);
}

void Furniture::doRenderIgnoringKnobs(fw::Image* image, float opacity, float)
{
    if (!image)
        return;
    const fw::Size s = size();
    image->drawInRect(fw::Rect(0, 0, std::max(s.width, 12.0), std::max(s.height, 12.0)), fw::Rect(),
                      fw::CompositingOperation::SourceOver, opacity);
}

bool Furniture::ptInSketchMask(fw::Point p)
{
    return hasKnobsVisibleInEditor() ? _ptInSketchMask_Knobs(p) : _ptInSketchMask_NoKnobs(p);
}

bool Furniture::_ptInSketchMask_NoKnobs(fw::Point p) { return _ptInSketchMask(p, doGetBoundsExcludingKnobs(), true); }

// Without a picture a knob symbol is hit anywhere in its box too: the library always gives one
// (a drawn fallback), so this only matters where no library is, and there the box is all there is.
bool Furniture::_ptInSketchMask_Knobs(fw::Point p) { return _ptInSketchMask(p, doGetBoundsIncludingKnobs(), true); }

bool Furniture::_ptInSketchMask(fw::Point p, const fw::Rect& box, bool hitWithoutImage)
{
    // Symbols of 20 pixels or less on screen are hit anywhere in their box.
    const float zoom = documentZoomFactor();
    if (box.size.width * zoom <= 20 || box.size.height * zoom <= 20)
        return true;
    fw::Image* image = sketchImage();
    // A symbol without any paint would leave the item unclickable: its box is hit instead.
    if (!image || !image->isValid())
        return hitWithoutImage;
    std::optional<bool>& painted = isSelected() ? _furnitureRefs->sketchBlueHasPaint : _furnitureRefs->sketchGrayHasPaint;
    if (!painted)
        painted = hasPaint(image);
    if (!*painted)
        return true;
    // Back through the rotation into the unturned box.
    const fw::Point q = GraphicsUtilities::rotatePoint(p, centerPoint(), float(normalizedAngle(-rotationOrAngle())));
    const int w = image->pixelsWide(), h = image->pixelsHigh();
    const int u = int(std::round(float(q.x - box.origin.x) / float(box.size.width) * float(w)));
    int v = int(std::round(float(q.y - box.origin.y) / float(box.size.height) * float(h)));
    // An unflipped picture is drawn with its top row at the box's far edge (maxY): the rows
    // are read in the order they are drawn.
    if (!image->isFlipped())
        v = h - 1 - v;
    if (u < 0 || u >= w || v < 0 || v >= h)
        return false;
    return float(image->colorAtPixel(u, v).alphaComponent()) > 0.0001f;
}
