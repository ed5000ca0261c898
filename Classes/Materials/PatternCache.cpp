/*
 * Fills plan paths with the texture of a material configuration. The wall, node and ceiling calls
 * each reduce to a path and a configuration ID; _tile() then fetches or builds the entry, sizes
 * its image for the current zoom and transform, and fills the path. Entries are built on first use
 * and kept until invalidateConfigID(), so a changed configuration shows only after that call. An
 * ID for which no entry can be made is not remembered and is tried again at each fill.
 */
#include "Classes/Materials/PatternCache.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/CIUtils.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(PatternEntry, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(PatternCache, fw::Object, fw::NotArchivable)

PatternView PatternView::forView(fw::View* view)
{
    PatternView v;
    if (!view)
        return v;
    v.bounds = view->bounds();
    fw::Point p(0, 0);
    if (auto* gv = dynamic_cast<GraphicsView*>(view)) {
        v.zoomFactor = gv->zoomFactor();
        // The offset is in plan units, so an offset of (10, 5) at zoom 2 starts the tiles at (20,
        // 10) in the view.
        p = fw::Point(gv->drawOffset().x * gv->zoomFactor(), gv->drawOffset().y * gv->zoomFactor());
    }
    // Without a window the point stays in the view's own coordinates.
    if (fw::Window* window = view->window(); window && window->contentView())
        p = window->contentView()->convertPointFromView(p, view);
    v.phase = p;
    return v;
}

bool PatternEntry::initWithConfig(MConfig* config)
{
    if (!config)
        return false;
    // The image, colour and scale are read between this call and releaseIn3DUse(), which has to
    // come before the first return below so that the two stay paired.
    config->retainIn3DUse();
    fw::Ref<fw::Image> image = config->imageForPattern();
    if (image && config->hasColor()) {
        const fw::Color color = config->color();
        image = CIUtils::imageWithImage(image, &color, true, true, false);
    }
    const float s = config->scale();
    const int w = image ? image->pixelsWide() : 0, h = image ? image->pixelsHigh() : 0;
    config->releaseIn3DUse();
    if (!image || w <= 0 || h <= 0)
        return false;
    imageTIFFData_ = image->TIFFRepresentation();
    // The factor is the number of plan units one tile pixel covers: at scale 1 an image 400 pixels
    // wide gets 200 / 400 = 0.5, so the whole tile spans 200 units whatever its resolution. The
    // lower bound keeps a zero or negative scale from giving a tile without size.
    scaleX_ = std::max(0.01f, 200.0f * s / float(w));
    scaleY_ = std::max(0.01f, 200.0f * s / float(h));
    return !imageTIFFData_.isEmpty();
}

fw::Ref<fw::Image> PatternEntry::tileImage()
{
    if (!decoded_ && !imageTIFFData_.isEmpty())
        decoded_ = fw::Image::imageWithData(imageTIFFData_);
    return decoded_;
}

void PatternCache::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[PatternCache init]", QString(objectClass().name()));
}

void PatternCache::initWithDocument(IMaterialDocument* document) { document_ = document; }

void PatternCache::invalidateConfigID(const QString& configID) { patternEntries_.remove(configID); }

// Only looks the entry up and never builds one. The cache owns the result, so the pointer must not
// be kept past an invalidateConfigID() for the same ID.
PatternEntry* PatternCache::entryForConfigID(const QString& configID) const
{
    return patternEntries_.value(configID).get();
}

PatternEntry* PatternCache::_entryFor(const QString& configID)
{
    if (PatternEntry* e = patternEntries_.value(configID).get())
        return e;
    MaterialConfig* table = document_ ? document_->materialConfig() : nullptr;
    MConfig* config = table && !configID.isEmpty() ? table->configForID(configID) : nullptr;
    if (!config)
        return nullptr;
    auto entry = fw::make<PatternEntry>();
    if (!entry->initWithConfig(config))
        return nullptr;
    // Only a finished entry is stored; the hash then holds a reference, which keeps the returned
    // plain pointer valid.
    patternEntries_.insert(configID, entry);
    return entry.get();
}

void PatternCache::tilePath(const fw::BezierPath* path, float, const QString& configID, const PatternView& view,
                            const fw::AffineTransform&)
{
    _tile(path, configID, view);
}

void PatternCache::_tile(const fw::BezierPath* path, const QString& configID, const PatternView& view)
{
    if (!path || path->isEmpty())
        return;
    PatternEntry* entry = _entryFor(configID);
    fw::GraphicsContext* ctx = fw::GraphicsContext::currentContextOrLog("-[PatternCache tilePath:…]");
    if (!entry || !ctx)
        return;
    fw::Ref<fw::Image> tile = entry->tileImage();
    if (!tile)
        return;
    // One tile pixel covers scale × zoom units of the base space; the image's point size is in user space.
    const fw::AffineTransform t = ctx->currentTransform();
    // The lengths of the transformed unit vectors give the scale without the rotation: a quarter
    // turn at scale 2 has m11 = 0 and m12 = 2, and still yields 2.
    const double userToBaseX = std::hypot(t.m11, t.m12), userToBaseY = std::hypot(t.m21, t.m22);
    const double z = view.zoomFactor;
    if (userToBaseX <= 0 || userToBaseY <= 0)
        return;
    // A 400 pixel tile with scaleX 0.5 at zoom 2 under a transform of scale 2 becomes 400 * 0.5 *
    // 2 / 2 = 200 points wide. The decoded image is shared by all fills of the entry, so its size
    // is set anew before each one.
    tile->setSize(fw::Size(tile->pixelsWide() * entry->scaleX() * z / userToBaseX,
                           tile->pixelsHigh() * entry->scaleY() * z / userToBaseY));
    // The phase, operation, interpolation and pattern set below would otherwise leak into whatever
    // is drawn next.
    ctx->saveState();
    ctx->setPatternPhase(view.phase);
    ctx->setCompositingOperation(fw::CompositingOperation::SourceOver);
    ctx->setImageInterpolation(fw::ImageInterpolation::High);
    ctx->setFillPatternImage(tile);
    ctx->fillPath(*path);
    ctx->restoreState();
}

void PatternCache::tileWall(Wall* wall, float, const PatternView& view, const fw::AffineTransform& t)
{
    if (wall)
        tilePath(wall->intersectionPath(), wall->angle(), wall->topConfigID(), view, t);
}

void PatternCache::tileNode(Node* node, float, const PatternView& view, const fw::AffineTransform& t)
{
    if (node)
        tilePath(node->intersectionPath(), 0, node->topConfigID(), view, t);
}

void PatternCache::tileCeiling(ICeilingOutline* ceiling, float, const QString& floorConfigID, const PatternView& view,
                               const fw::AffineTransform& t)
{
    if (!ceiling)
        return;
    // The reference keeps the path alive during the call, which takes only a plain pointer.
    fw::Ref<fw::BezierPath> path = ceiling->innerPointPathWithZeroOrigin();
    tilePath(path.get(), 0, floorConfigID, view, t);
}
