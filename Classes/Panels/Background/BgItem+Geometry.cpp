// What a plan image answers to the canvas's gestures: the compass points of its turned box, the
// rubber band's hit, the turn by its rotate handle with snapping, the undo steps of turns and
// resizes, the ratio proportional resizing keeps, and its inspector fields.

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgEditorText.h"
#include "Classes/Panels/Background/BgEditingManagers.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemRep.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"

#include "Classes/Base/PolygonUtils.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/SBClip_Fie.h"
#include "Classes/Model/SBClip_Handle.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

#include <cmath>

namespace {
// Null when there are no services or when their transaction is not an AccessorBG, so callers must
// test the result before using it.
AccessorBG* bgAccessorOf(AccessorServices* services)
{
    return services ? dynamic_cast<AccessorBG*>(services->transaction()) : nullptr;
}

UndoFacade* undoFacadeOf(BgItem* item)
{
    IModelDocument* document = item->bgDocument();
    return document ? document->undoFacade() : nullptr;
}


}  // namespace

// Walks from the item through its container and preview to the manager. A missing link, such as an
// item without a layer, gives null, and the rotation methods below then go on without a manager.
BgRotateManager* bgRotateManagerOf(BgItem* item)
{
    BgContainer* container = item ? item->bgContainer() : nullptr;
    auto* preview = container ? dynamic_cast<BgPreview*>(container->preview()) : nullptr;
    return preview ? preview->rotateManager() : nullptr;
}

// fx and fy are fractions of the unturned box: (0, 0) is its northwest corner and (1, 0.5) the
// middle of its east side. The point is then turned about the box's centre. With origin (100,
// 100), size 200 x 100 and a rotation of 90, east starts at (300, 150) and ends at x 200, 100
// units from the centre (200, 150) along y.
fw::Point BgItem::_turned(fw::Point o, fw::Size s, double fx, double fy)
{
    const fw::Point p(o.x + s.width * fx, o.y + s.height * fy);
    const float r = rotation();
    // An unturned box gives its exact coordinates, without rounding from the rotation.
    if (r == 0.0f)
        return p;
    return GraphicsUtilities::rotatePoint(p, fw::Point(o.x + s.width / 2, o.y + s.height / 2), r);
}

void BgItem::_moveHandleTo(fw::Point handle, fw::Point target)
{
    // The item moves rigidly: the handle's turned position lands on the point.
    const fw::Point o = origin();
    // Moving the origin shifts the centre of rotation by the same amount, so no rotation is needed
    // here. A handle at (300, 150) sent to (310, 170) takes an origin of (100, 100) to (110, 120).
    setOrigin(fw::Point(target.x - handle.x + o.x, target.y - handle.y + o.y));
}

// The upright rectangle around the four turned corners, without the margin for handles that
// bounds() adds. A 200 x 100 box turned by 90 degrees gives one of 100 x 200 around the same
// centre.
fw::Rect BgItem::closeBounds()
{
    const std::vector<fw::Point> corners = {northwest(), northeast(), southeast(), southwest()};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const fw::Point& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

fw::Rect BgItem::bounds(float zoomFactor)
{
    return SelectableBox::sbo_boundsIncludingHandles(true, origin(), size(), rotation(), zoomFactor);
}

ViewRegion BgItem::boundsForViewFrameCheck(float zoomFactor) { return ViewRegion{false, bounds(zoomFactor)}; }

bool BgItem::checkObjectInRect(fw::Rect rect)
{
    // The centre inside the rectangle is enough for a hit and spares the polygon test.
    if (fw::pointInRect(centerPoint(), rect))
        return true;
    // The corners follow the outline in order. Swapping two neighbours would make the edges cross
    // and describe another shape.
    return PolygonUtils::nodeStubPolygon({northwest(), southwest(), southeast(), northeast()}, rect);
}

float BgItem::rotateHandleAtIndex(int, float byDegree, AccessorServices* accessor)
{
    const float before = rotation();
    float next = float(bgNormalisedDegrees(double(before) + double(byDegree)));
    // Without a rotate manager the normalised angle is used as it is, unsnapped.
    if (BgRotateManager* rotate = bgRotateManagerOf(this))
        next = rotate->snapRotation(next);
    rotateObjectBy(next, accessor);
    return next - before;
}

// Called before the angle changes, so the undo step is prepared while the item still has its old
// rotation. That step needs both an undo facade and an AccessorBG; if either is missing, none is
// prepared here, while the manager is still told, with a null selection if there is no AccessorBG.
void BgItem::beginRotateObject(AccessorServices* accessor)
{
    AccessorBG* bg = bgAccessorOf(accessor);
    if (BgRotateManager* rotate = bgRotateManagerOf(this))
        rotate->beginRotateBgItem(this, bg ? bg->newSelection.get() : nullptr);
    if (UndoFacade* facade = undoFacadeOf(this); facade && bg)
        facade->prepareUndoRotateBgItem(this, _layer, *bg);
    invalidateBounds();
}

// Closes what beginRotateObject opened at the rotate manager. The accessor is not used.
void BgItem::endRotateObject(AccessorServices*)
{
    if (BgRotateManager* rotate = bgRotateManagerOf(this))
        rotate->endRotateBgItem(this);
    invalidateBounds();
}

// Prepares the undo step while the old size still stands, and does nothing without an undo facade
// or an AccessorBG.
void BgItem::beginResizeObject(AccessorServices* accessor)
{
    if (UndoFacade* facade = undoFacadeOf(this))
        if (AccessorBG* bg = bgAccessorOf(accessor))
            facade->prepareUndoResizeBgItem(this, _layer, *bg);
}

fw::Rect BgItem::doGetMoveHandleInvalRect(float zoomFactor)
{
    const double r = rotation();
    const double n = bgNormalisedDegrees(r);
    // Picks the quarter turn nearest to the angle: 60 gives 90 and 200 gives 180. On the borders,
    // 45 still counts as 0, while 135 already counts as 180.
    const double quarter = (n <= 45 || n >= 315) ? 0 : n < 135 ? 90 : n < 225 ? 180 : 270;
    double half = 1.5 * 10000;
    // Within 0.1 degrees of the quarter turn the area gets larger: at 90.05 half is 27000, at 60
    // it stays 15000.
    if (std::fabs(r - quarter) <= 0.1)
        half *= 1.8;
    // The margin is divided by the zoom so that it keeps its size on screen: 5 units at zoom 1,
    // 2.5 at zoom 2. A zoom of zero or less counts as 1, which avoids dividing by zero.
    const double grow = 5.0 / (zoomFactor > 0 ? zoomFactor : 1);
    const fw::Point c = centerPoint();
    return fw::Rect(c.x - half - grow, c.y - half - grow, 2 * (half + grow), 2 * (half + grow));
}

bool BgItem::doGetWantsToBeProportional(int)
{
    // The mode is stored as a float, so it is rounded before the comparison. Mode 3 keeps the
    // ratio and 0 leaves it free; other values are logged and treated as free.
    const int mode = int(std::lround(proportionalMode()));
    if (mode == 3)
        return true;
    if (mode != 0)
        fw::logf("%s - unhandled case : %i", "-[BgItem doGetWantsToBeProportional:]", mode);
    return false;
}

SBRatio BgItem::doGetDesiredRatio(int baseAxis)
{
    SBRatio ratio;
    // The image's size comes from the rep, which may have been dropped by a property change, so it
    // is built first.
    _ensureRepExists();
    const fw::Size image = _rep ? _rep->loadedImageUncroppedSize() : fw::Size();
    // The crop values are fractions from 0 to 1, despite their name. An 800 x 600 image cropped by
    // 0.1 on the left and right and 0.25 at the bottom gives 640 to 450. The image's height goes
    // into depth, since the box lies flat on the plan.
    ratio.width = float((1.0 - cropPercentsLeft() - cropPercentsRight()) * image.width);
    ratio.height = 1;
    ratio.depth = float((1.0 - cropPercentsTop() - cropPercentsBottom()) * image.height);
    if (baseAxis != 0)
        ratio.clip = std::make_unique<SBClip_Fie>(baseAxis);
    else
        ratio.clip = std::make_unique<SBClip_Handle>();
    ratio.flags = 5;
    return ratio;
}

// The item's own keys come first, then those of the box. An unknown key is logged and gets an
// empty dictionary, so the caller never receives null.
fw::Ref<fw::Dictionary> BgItem::uiPropertiesForKey(const QString& key)
{
    auto editor = [](const char* editorClass, const char* title) {
        return fw::Dictionary::create({{"editorClass", QString::fromLatin1(editorClass)}, {"editorTitle", bgLocalized(title)}});
    };
    if (key == "rotation") {
        auto d = editor("ExactRotationSlider", "STR_ITEM_ROTATION");
        d->setObject(true, "enabled");
        d->setObject(true, "circular");
        return d;
    }
    if (key == "$proportionalMode")
        return editor("ScaleProportionalBGField", "STR_BG_SCALE_PROPORTIONAL");
    if (key == "opacity")
        return editor("ExactPercentSlider", "STR_MCONFIG_OPACITY");
    if (key == "filterMode") {
        auto d = editor("EnumSegments", "STR_BG_ITEM_FILTER_MODE");
        d->setObject(QStringLiteral("bgitemfiltermode"), "enumGroup");
        return d;
    }
    if (key == "editCropPercents") {
        auto d = editor("ActionButton", "STR_BG_EDIT_CROP_PERCENTS");
        // The name must match the one registered in setupBgItem, or the button finds no action.
        d->setObject(fw::Value(fw::Ref<fw::Object>(SelectorWrap::wrapWithSelector("editCropPercents:", this))),
                     "selectorWrap");
        d->setObject(52, "extraHeight");
        return d;
    }
    if (fw::Ref<fw::Dictionary> inherited = SelectableBox::uiPropertiesForKey(key))
        return inherited;
    fw::logf("%s - %@ : %@", "-[BgItem uiPropertiesForKey:]", "no ui properties defined for key", key);
    return fw::Dictionary::create();
}

// This list also decides which fields exist: _addInspectorFields walks it, so a new key needs an
// entry here as well as in uiPropertiesForKey.
QStringList BgItem::uiPropertiesSortOrder()
{
    return {"name",    "virtualWidthForWidthSlider", "virtualHeightForHeightSlider", "rotation", "$proportionalMode",
            "opacity", "filterMode",                 "editCropPercents"};
}

// undoPropertiesDescsForKey makes one description for each key returned here, so a key left out is
// not restored with the others.
QStringList BgItem::undoPropertyKeysForKey(const QString& key)
{
    // Switching the mode or one dimension can change both dimensions and the origin.
    if (key == "$proportionalMode" || key == "virtualWidthForWidthSlider" || key == "virtualHeightForHeightSlider")
        return {"$proportionalMode", "width", "depth", "origin"};
    return {key};
}

void BgItem::editCropPercents(fw::Object*)
{
    BgContainer* container = bgContainer();
    auto* controller = container ? dynamic_cast<BackgroundEditorController*>(container->backgroundEditorController()) : nullptr;
    if (!controller) {
        fw::logf("%s - %@ == NULL", "-[BgItem editCropPercents:]", "backgroundEditorController");
        return;
    }
    // The accessor is local and ends with this method.
    AccessorBG accessor(static_cast<IBgContainer*>(container), AccessorReason::EditCommand, true);
    controller->showBgCropPercentsPanel(this, accessor);
}
