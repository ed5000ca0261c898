/*
 * Snaps the rotation of a single item while it is being turned and draws a dial with its angle
 * over it. beginRotateFurniture marks the item and switches drag snapping off; endRotateFurniture,
 * an opening context menu or the item's deletion clears the mark and switches drag snapping on
 * again. In between, isActive gates both snapping and drawing, so they follow the settings and
 * modifier keys of the moment.
 */
#include "Classes/FloorPlan/FurnitureRotateManager.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Formatter.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(FurnitureRotateManager, PendingSnapManager, fw::NotArchivable)

Manager* FurnitureRotateManager::initWithAccessor(AccessorDoc& accessor)
{
    PendingSnapManager::initWithAccessor(accessor);
    if (_floorView && _floorView->settingsManager())
        _settings = _floorView->settingsManager()->settings();
    _furniture = nullptr;
    return this;
}

void FurnitureRotateManager::beginRotateFurniture(Selectable* item, const fw::Array& selectedItems)
{
    // The item must be the whole selection, compared by identity. A refused call leaves the
    // earlier state as it was, drag snapping included.
    if (!item || selectedItems.count() != 1 || selectedItems.indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(item))) == fw::Array::NotFound) {
        fw::logf("%s - %@", "-[FurnitureRotateManager beginRotateFurniture:selectedItems:]",
                 QStringLiteral("furniture not contained in selection"));
        return;
    }
    _furniture = item;
    if (SyncManager* sync = _floorView ? _floorView->syncManager() : nullptr)
        sync->setAllowDragSnapping(false);
}

// The ways of ending a rotation meet here, because drag snapping stays off until this turns it on
// again.
void FurnitureRotateManager::_stopRotating()
{
    _furniture = nullptr;
    if (SyncManager* sync = _floorView ? _floorView->syncManager() : nullptr)
        sync->setAllowDragSnapping(true);
}

void FurnitureRotateManager::endRotateFurniture(Selectable*)
{
    // A context menu or a deletion may already have ended the rotation; the regular end that
    // follows is then logged and changes nothing.
    if (!_furniture) {
        fw::logf("%s - %@ == NULL", "-[FurnitureRotateManager endRotateFurniture:]", QStringLiteral("_furniture"));
        return;
    }
    _stopRotating();
}

bool FurnitureRotateManager::isActive() const
{
    IModifierManager* modifiers = _floorView ? _floorView->modifierManager() : nullptr;
    return _settings && _settings->snapByAngles && _furniture && modifiers && modifiers->snappingIsActive();
}

// Tests neither snapByAngles nor whether a rotation is running; the member overload does that
// first. Without the rotate modifier, only angles less than 5 degrees from a quarter turn are
// pulled to it: 87 becomes 90, while 85 stays 85.
float FurnitureRotateManager::snapRotation(float degrees, FloorView* floorView, const SnappingSettings* settings)
{
    float r = float(SGNormalizeAngle(degrees));
    IModifierManager* modifiers = floorView ? floorView->modifierManager() : nullptr;
    if (settings && settings->snapByModifiers && modifiers && modifiers->rotateModifier()) {
        // Steps of 5 degrees: 47 gives 9.4, rounded to 9, so 45; 48 gives 9.6, so 50.
        r = std::round(r * 0.2f) * 5.0f;
    } else if (r > 355.0f || r < 5.0f) {
        r = 0;
    } else if (r > 85.0f && r < 95.0f) {
        r = 90;
    } else if (r > 175.0f && r < 185.0f) {
        r = 180;
    } else if (r > 265.0f && r < 275.0f) {
        r = 270;
    }
    // The step rounding can reach a full turn (358 gives 360), hence the second normalising.
    return float(SGNormalizeAngle(std::round(r)));
}

float FurnitureRotateManager::snapRotation(float degrees) const
{
    const float n = float(SGNormalizeAngle(degrees));
    // A free rotation is normalised but not rounded, so it keeps its fractions.
    if (!isActive())
        return n;
    return float(SGNormalizeAngle(snapRotation(n, _floorView, _settings)));
}

void FurnitureRotateManager::flagsChanged(AccessorDoc&)
{
    // A modifier key takes effect at once, without a mouse move. Snapping starts from the item's
    // present angle, so 47 turned into 45 stays 45 when the key is released.
    if (isActive())
        ObjectExt::bcPutFloat(_furniture, snapRotation(_furniture->rotation()), QStringLiteral("properties.rotation"));
}

void FurnitureRotateManager::contextMenuWillPopup()
{
    if (_furniture)
        _stopRotating();
}

void FurnitureRotateManager::itemWillBeDeleted(fw::Object* item, AccessorDoc&)
{
    // Lets go of the item before it is gone, as flagsChanged and drawRect would otherwise still
    // reach for it.
    if (_furniture && item == static_cast<fw::Object*>(_furniture))
        _stopRotating();
}

void FurnitureRotateManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    if (isActive())
        highlightRotation(_furniture, accessor);
}

namespace {
QString degreeSign()
{
    return fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_CHAR_DEGR"), QString(""), QString());
}
}  // namespace

QString FurnitureRotateManager::angleLabel(float degrees)
{
    fw::NumberFormatter f;
    f.setNumberStyle(fw::NumberFormatter::Style::Decimal);
    f.setAllowsFloats(true);
    f.setMinimumIntegerDigits(1);
    f.setMinimumFractionDigits(0);
    // One decimal at most, and none when it is zero: 45 and 22.5.
    f.setMaximumFractionDigits(1);
    return f.stringFromNumber(degrees) + degreeSign();
}

namespace {
// Rounds a plan length to whole pixels at zoom z: 10.3 at zoom 2 is 20.6 pixels, so 21, which is
// 10.5 in the plan.
double frmPixel(double v, double z) { return std::round(v * z) / z; }

fw::Rect frmPixelRect(fw::Rect r, double z)
{
    return fw::Rect(frmPixel(r.origin.x, z), frmPixel(r.origin.y, z), frmPixel(r.size.width, z), frmPixel(r.size.height, z));
}
}  // namespace

void FurnitureRotateManager::highlightRotation(Selectable* item, AccessorDoc& accessor)
{
    if (!item)
        return;
    // Lengths below are divided by the zoom to keep the dial's size on screen: the radius of 35 is
    // 17.5 plan units at zoom 2. A zoom that is not positive counts as 1, so nothing is divided by
    // zero.
    const double z = accessor.zoomFactor > 0 ? accessor.zoomFactor : 1;
    const fw::Point o = item->origin();
    const fw::Size s = item->size();
    const fw::Point c(o.x + s.width / 2, o.y + s.height / 2);
    float a = item->rotation();
    if (a == 360.0f)
        a = 0;
    const fw::Color blue = fw::Color::calibratedRGB(0.2, 0.4, 0.9, 0.9);

    const double radius = 35.0 / z;
    auto circle = fw::BezierPath::bezierPathWithOvalInRect(frmPixelRect(fw::Rect(c.x - radius, c.y - radius, 2 * radius, 2 * radius), z));
    fw::Color::calibratedRGB(0.2, 0.4, 0.9, 0.36).setFill();
    circle->fill();
    blue.setStroke();
    circle->setLineWidth(2.0 / z);
    circle->stroke();

    const double rad = double(a) * M_PI / 180.0;
    fw::BezierPath::setDefaultLineWidth(4.0 / z);
    fw::BezierPath::strokeLineFromPoint(c, fw::Point(c.x + radius * std::cos(rad), c.y + radius * std::sin(rad)));
    // The default width is shared state; left as it was, it would thicken later lines that rely on
    // it.
    fw::BezierPath::setDefaultLineWidth(1.0);

    const fw::TextAttributes attributes = fw::TextAttributes::withFont(FontUtils::editorFontWithZoomFactor(float(z)));
    const QString label = angleLabel(a);
    const fw::Size labelSize = fw::StringDrawing::sizeWithAttributes(label, attributes);
    // The box is at least as wide as the label for 360.0, so it keeps its width while the angle
    // changes; the text is centred by its own width.
    const double w = std::max(labelSize.width, fw::StringDrawing::widthWithAttributes(QStringLiteral("360.0") + degreeSign(), attributes));
    const double h = labelSize.height;
    const fw::Rect box = frmPixelRect(fw::Rect(c.x - w / 2 - 5 / z, c.y - h / 2 - 5 / z, w + 10 / z, h + 10 / z), z);
    auto boxPath = fw::BezierPath::bezierPathWithRect(box);
    fw::Color::calibratedRGB(0.8, 0.8, 1.0, 1.0).setFill();
    boxPath->fill();
    fw::Color::calibratedRGB(0.2, 0.4, 0.9, 1.0).setStroke();
    boxPath->setLineWidth(2.0 / z);
    boxPath->stroke();
    fw::StringDrawing::drawAtPoint(label, fw::Point(c.x - labelSize.width / 2, c.y - labelSize.height / 2), attributes);
}
