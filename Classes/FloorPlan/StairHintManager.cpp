/*
 * Supplies the size and the picture for the stair tool's hint, while the base class is switched on
 * and off as the tool is selected and deselected. The stair's size is looked up in the library
 * once and kept; the picture is drawn from it at the current zoom.
 */
#include "Classes/FloorPlan/StairHintManager.h"

#include "Classes/Building/LibraryModels.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/ILibDataFactory.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(StairHintManager, XMLSelectableHintManager, fw::NotArchivable)

void StairHintManager::stairToolWillSelect(AccessorDoc& accessor)
{
    setActive(true);
    _updateCursorFromGlobalPos(accessor);
}

void StairHintManager::stairToolWillDeselect(AccessorDoc&)
{
    setActive(false);
}

QString StairHintManager::doGetIncompletePath()
{
    return StairTool::defaultStairModelIncompletePath();
}

fw::Size StairHintManager::_modelSize()
{
    if (_sizeKnown)
        return _size;
    IModelDocument* model = _document ? _document->modelDocument() : nullptr;
    ILibDataFactory* factory = model ? model->libDataFactory() : nullptr;
    ILibraryModels& models = fw::Seam<ILibraryModels>::get();
    fw::Object* libData = factory ? factory->libDataObjectForIncompletePath(doGetIncompletePath()) : nullptr;
    // A failed lookup is not remembered, so a later call tries again.
    if (!libData)
        return fw::Size();
    // The library's models do not change while a document is open.
    _size = models.sizeInEditorOf(libData);
    _sizeKnown = true;
    return _size;
}

fw::Size StairHintManager::itemSize(AccessorDoc&)
{
    return _modelSize();
}

void StairHintManager::_buildImage()
{
    const fw::Size size = _modelSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    const float z = _zoom();
    // Rounding up keeps the whole stair inside the image: a width of 90.5 at zoom 1 needs 91
    // pixels. The lower bound of 1 avoids an empty image at tiny zooms.
    const int wide = std::max(1, int(std::ceil(size.width * z))), high = std::max(1, int(std::ceil(size.height * z)));
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(wide, high, fw::Size(wide, high));
    image->lockFocus();
    const fw::Rect r(0, 0, size.width * z, size.height * z);
    // Half a pixel inward, the one pixel outline lies fully inside the image instead of being cut
    // in half at its border.
    fw::Ref<fw::BezierPath> outline = fw::BezierPath::bezierPathWithRect(fw::insetRect(r, 0.5, 0.5));
    fw::Color::calibratedRGB(0.85, 0.85, 1.0, 1.0).setFill();
    outline->fill();
    // The treads, one every 25 cm along the depth.
    fw::Ref<fw::BezierPath> lines = fw::BezierPath::bezierPath();
    // At zoom 0.5 the step is 12.5 pixels, so the first treads land at 12.5 and 25.5, on pixel
    // centres.
    for (double y = 25 * z; y < r.size.height; y += 25 * z) {
        lines->moveToPoint(fw::Point(0, std::floor(y) + 0.5));
        lines->lineToPoint(fw::Point(r.size.width, std::floor(y) + 0.5));
    }
    lines->appendBezierPath(*outline);
    lines->setLineWidth(1.0);
    fw::Color::calibratedRGB(0.2, 0.2, 0.4, 1.0).setStroke();
    lines->stroke();
    image->unlockFocus();
    _image = image;
    // The plan size is derived from the rounded pixel size, so that the picture is not stretched
    // when drawn at this zoom.
    _itemSize = fw::Size(wide / z, high / z);
}
