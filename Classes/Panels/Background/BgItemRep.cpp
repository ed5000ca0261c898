/*
 * Prepares the picture of a background item on first use and draws it rotated about its centre.
 * Initialising just records the settings; drawing or asking for the loaded size triggers the work,
 * which resolves the path, loads, crops, tints and sizes the image in that order. The result is
 * kept until the zoom changes, and a failed attempt keeps no image, so the next request starts
 * over. The filters are small objects chosen by mode number for the length of one preparation.
 */
#include "Classes/Panels/Background/BgItemRep.h"

#include "Classes/Panels/Background/BgBundle.h"

#include "Classes/Base/CIUtils.h"
#include "Classes/Base/ImageExt.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>

FW_DEFINE_CLASS(BgItemRep, fw::Object, fw::NotArchivable)

namespace {
// When tinting fails the untinted image is returned, so the item still shows up, in its own
// colours.
fw::Ref<fw::Image> tinted(const fw::Ref<fw::Image>& image, const fw::Color& color, const char* function)
{
    fw::Ref<fw::Image> out = CIUtils::imageWithImage(image, &color, true, false, false);
    if (!out)
        fw::logf("%s - %@ == NULL", function, "img");
    return out ? out : image;
}
}  // namespace

// Item descriptions store these numbers, so an existing mode has to keep its number; a new filter
// needs a new one.
std::unique_ptr<IBgItemFilter> BgItemFilter::makeFilter(int mode)
{
    switch (mode) {
    case 0: return std::make_unique<BgItemFilterIdent>();
    case 1: return std::make_unique<BgItemFilterBlackAndWhite>();
    case 2: return std::make_unique<BgItemFilterColored>(fw::Color::redColor());
    case 3: return std::make_unique<BgItemFilterColored>(fw::Color::blueColor());
    case 4: return std::make_unique<BgItemFilterColored>(fw::Color::greenColor());
    case 5: return std::make_unique<BgItemFilterColored>(fw::Color::yellowColor());
    default:
        fw::logf("%s - %@ : %i", "+[BgItemFilter makeFilter:]", "unhandled filter mode", mode);
        return nullptr;
    }
}

fw::Ref<fw::Image> BgItemFilterBlackAndWhite::filterImage(const fw::Ref<fw::Image>& image)
{
    return tinted(image, fw::Color::calibratedWhite(0.9, 1.0), "-[BgItemFilterBlackAndWhite filterImage:]");
}

fw::Ref<fw::Image> BgItemFilterColored::filterImage(const fw::Ref<fw::Image>& image)
{
    return tinted(image, _color, "-[BgItemFilterColored filterImage:]");
}

// ---------------------------------------------------------------------------

BgItemRep* BgItemRep::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BgItemRep init]", className());
    return this;
}

// Loads nothing yet, so a bad path goes unnoticed until the first draw. The document is held as a
// plain pointer and has to outlive this object.
BgItemRep* BgItemRep::initWithIncompletePath(const QString& incompletePath, IModelDocument* document, fw::Size size,
                                             float rotation, float opacity, int filterMode, float cropPercentsLeft,
                                             float cropPercentsRight, float cropPercentsTop, float cropPercentsBottom)
{
    _document = document;
    _incompletePath = incompletePath;
    _image = nullptr;
    _imageUncroppedSize = fw::Size();
    _size = size;
    _rotation = rotation;
    _opacity = opacity;
    _filterMode = filterMode;
    _cropPercentsLeft = cropPercentsLeft;
    _cropPercentsRight = cropPercentsRight;
    _cropPercentsTop = cropPercentsTop;
    _cropPercentsBottom = cropPercentsBottom;
    return this;
}

// Maps the image's own rectangle at (0, 0) onto the plan. With origin (100, 50) and size 40 by 20
// the centre is (120, 60): the last step moves the picture by (-20, -10), so its middle lies on
// the turning point and stays at (120, 60) for any angle.
fw::AffineTransform BgItemRep::affineTransformWithOrigin(fw::Point origin, fw::Point center, float rotation)
{
    fw::AffineTransform t;
    t.translateXBy(center.x, center.y);
    t.rotateByDegrees(rotation);
    t.translateXBy(origin.x - center.x, origin.y - center.y);
    return t;
}

void BgItemRep::_ensureImageExists()
{
    if (_image)
        return;
    // The filter comes first, so that an unknown mode ends here before a file is read.
    std::unique_ptr<IBgItemFilter> filter = BgItemFilter::makeFilter(_filterMode);
    if (!filter)
        return;
    // Only the document's own package image, a regular file decoded within the pixel cap.
    const QString path = BgBundle::completeImagePath(_incompletePath, _document);
    fw::Ref<fw::Image> image = path.isEmpty() ? nullptr : BgDragAndDropManager::loadCappedImage(path);
    if (!image)
        return;  // nothing drawn; the next draw tries again
    image->setFlipped(true);
    // Taken before cropping and before setSize below, both of which would hide the file's own
    // dimensions.
    _imageUncroppedSize = image->size();
    // Crops at or below this count as none: 0.00005 on all four sides skips the step, while 0.01
    // on one side runs it with all four values. If cropping fails, the whole picture is used.
    const float cut = 0.0001f;
    if (_cropPercentsLeft > cut || _cropPercentsRight > cut || _cropPercentsTop > cut || _cropPercentsBottom > cut)
        // The picture is flipped to stand upright on the canvas; its cut-out is drawn flipped back so
        // that it does not stand on its head.
        if (fw::Ref<fw::Image> cropped = ImageExt::croppedImageByLeft(image, _cropPercentsLeft, _cropPercentsRight,
                                                                      _cropPercentsTop, _cropPercentsBottom,
                                                                      filter->wantsFlip() || image->isFlipped()))
            image = cropped;
    image = filter->filterImage(image);
    if (!image)
        return;
    image->setSize(_size);  // one image unit is one plan centimetre
    // Set again because cropping and tinting may have returned a new image.
    image->setFlipped(true);
    _image = image;
}

void BgItemRep::drawAtOrigin(fw::Point origin, float maxOpacity)
{
    _ensureImageExists();
    fw::GraphicsContext* context = fw::GraphicsContext::currentContext();
    if (!_image || !context)
        return;
    const fw::Point center(origin.x + _size.width / 2, origin.y + _size.height / 2);
    fw::GraphicsContext::saveGraphicsState();
    context->concatCTM(affineTransformWithOrigin(origin, center, _rotation));
    // The lower opacity wins: an item at 0.8 under a limit of 0.5 is drawn at 0.5, one at 0.3
    // stays at 0.3.
    context->drawImage(*_image, fw::Rect(fw::Point(0, 0), _size), fw::Rect(), fw::CompositingOperation::SourceOver,
                       std::min(_opacity, maxOpacity));
    fw::GraphicsContext::restoreGraphicsState();
}
