/*
 * Describes cursors as small objects that can be compared, and makes the platform cursor when
 * asked. Plain descriptions hand out a system cursor, those with their own picture fill _cursor in
 * init, and the rotating ones keep an angle in whole degrees and choose or build a cursor on each
 * call. Equality rests on the exact class, to which the rotating ones add the angle.
 */
#include "Classes/Base/CursorDesc.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

FW_DEFINE_CLASS(ICursorDesc, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(CursorDescBase, ICursorDesc, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescArrow, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescOpenHand, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescClosedHand, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescCrosshair, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescUndefined, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescOwned, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescLockedHand, CursorDescOwned, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescNoZoom, CursorDescOwned, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescZoomIn, CursorDescOwned, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescZoomOut, CursorDescOwned, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescRotate, CursorDescBase, fw::NotArchivable)
FW_DEFINE_CLASS(CursorDescResize, CursorDescRotate, fw::NotArchivable)

bool CursorDescBase::isEqualToCursorDesc(const ICursorDesc* other) const
{
    // Comparing the class objects makes a subclass differ from its base, and null equals nothing.
    return other && &other->objectClass() == &objectClass();
}

fw::Ref<fw::Cursor> CursorDescBase::cursor()
{
    // The arrow is returned after the log line, so a caller still has a cursor to set.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[CursorDescBase cursor]", className());
    return fw::Cursor::arrowCursor();
}

QString CursorDescBase::cursorDescStr() const { return className(); }

fw::Ref<fw::Cursor> CursorDescArrow::cursor() { return fw::Cursor::arrowCursor(); }
fw::Ref<fw::Cursor> CursorDescOpenHand::cursor() { return fw::Cursor::openHandCursor(); }
fw::Ref<fw::Cursor> CursorDescClosedHand::cursor() { return fw::Cursor::closedHandCursor(); }
fw::Ref<fw::Cursor> CursorDescCrosshair::cursor() { return fw::Cursor::crosshairCursor(); }

fw::Ref<fw::Cursor> CursorDescUndefined::cursor()
{
    fw::logf("%s - call forbidden! '%@'", "-[CursorDescUndefined cursor]", QString("attempt to set an undefined cursor"));
    return fw::Cursor::arrowCursor();
}

// Draws the closed hand and a lock into one picture of 22 by 22. The hand goes to the top left, so
// a hand 16 high is drawn at y = 22 - 16 = 6, and the lock goes to the bottom right. A picture
// that is not found is left out.
void CursorDescLockedHand::init()
{
    const fw::Ref<fw::Cursor> hand = fw::Cursor::closedHandCursor();
    const fw::Ref<fw::Image> handImage = hand->image();
    const fw::Ref<fw::Image> lock = fw::Image::imageNamed("Lock");
    const double side = 22;
    auto composite = fw::Image::imageWithSize(fw::Size(side, side));
    composite->lockFocus();
    if (handImage)
        handImage->drawAtPoint(fw::Point(0, side - handImage->size().height), fw::Rect(),
                               fw::CompositingOperation::SourceOver, 1.0);
    if (lock)
        lock->drawAtPoint(fw::Point(side - lock->size().width, 0), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    composite->unlockFocus();
    // The hand keeps its place at the top left corner, so its own hot spot still fits the larger
    // picture.
    _cursor = fw::Cursor::cursorWithImage(composite, hand->hotSpot());
}

// The zoom cursors share the hot spot (7, 7), so a new picture for one of them has to be drawn
// around that point.
static fw::Ref<fw::Cursor> zoomCursor(const char* name)
{
    return fw::Cursor::cursorWithImage(fw::Image::imageNamed(name), fw::Point(7, 7));
}

void CursorDescNoZoom::init() { _cursor = zoomCursor("NoZoom"); }
void CursorDescZoomIn::init() { _cursor = zoomCursor("ZoomIn"); }
void CursorDescZoomOut::init() { _cursor = zoomCursor("ZoomOut"); }

// Brings any angle to a whole number from 0 to 359, so that equal directions compare equal and the
// switch in CursorDescResize can match them: 725.4 gives 5, -45 gives 315, and NaN or infinity
// gives 0.
int CursorDescRotate::normalizedRotation(float degrees)
{
    double value = degrees;
    // Folding by remainder: repeated subtraction never ends for huge values.
    if (!std::isfinite(value))
        value = 0;
    value = std::fmod(value, 360.0);
    // fmod keeps the sign of its first argument, so a negative angle is still negative here.
    if (value < 0)
        value += 360;
    const int whole = int(std::round(float(value)));
    // Within half a degree below a full turn is north, not a full turn.
    return whole >= 360 ? whole - 360 : whole;
}

void CursorDescRotate::initWithRotationOfItem(float rotationOfItem) { _rotationOfItem = normalizedRotation(rotationOfItem); }

bool CursorDescRotate::isEqualToCursorDesc(const ICursorDesc* other) const
{
    // The class test must come first: it rules out null and makes the cast below valid.
    return CursorDescBase::isEqualToCursorDesc(other) &&
           static_cast<const CursorDescRotate*>(other)->_rotationOfItem == _rotationOfItem;
}

fw::Ref<fw::Cursor> CursorDescRotate::cursor() { return cursorForImage(fw::Image::imageNamed("RotateCursor")); }

QString CursorDescRotate::cursorDescStr() const { return fw::format("%@ - %i°", className(), _rotationOfItem); }

// The hot spot is the middle of the picture, rounded to whole points: a width of 15 gives 8.
fw::Ref<fw::Cursor> CursorDescRotate::cursorForImage(const fw::Ref<fw::Image>& image)
{
    const fw::Size s = image ? image->size() : fw::Size();
    return fw::Cursor::cursorWithImage(image, fw::Point(std::round(float(s.width / 2)), std::round(float(s.height / 2))));
}

void CursorDescResize::initWithRotationOfItem(float rotationOfItem, float edge)
{
    // Item angle and edge angle are added before folding, so 350 and 45 give 395 and then 35. The
    // base version is named outright because this class's own one-argument version logs an error.
    CursorDescRotate::initWithRotationOfItem(rotationOfItem + edge);
}

void CursorDescResize::initWithRotationOfItem(float rotationOfItem)
{
    // The angle is still stored, as if the edge were 0, so the description stays usable after the
    // log line.
    CursorDescRotate::initWithRotationOfItem(rotationOfItem);
    fw::logf("%s - invalid initializer! ('%@')", "-[CursorDescResize initWithRotationOfItem:]", className());
}

fw::Ref<fw::Cursor> CursorDescResize::cursor()
{
    // Opposite directions share a cursor, since a resize cursor points both ways. The match is
    // exact: an item turned by 45 with an edge of 45 gives 90 and the left-right cursor, while 44
    // falls to the general picture.
    switch (_rotationOfItem) {
    case 0:
    case 180:
        return fw::Cursor::resizeUpDownCursor();
    case 90:
    case 270:
        return fw::Cursor::resizeLeftRightCursor();
    case 45:
    case 225:
        return cursorForImage(fw::Image::imageNamed("ResizeCursorNW"));
    case 135:
    case 315:
        return cursorForImage(fw::Image::imageNamed("ResizeCursorNE"));
    default:
        return cursorForImage(fw::Image::imageNamed("ResizeCursor"));
    }
}
