/*
 * Lets the user crop a plan image by dragging a rectangle over it in a sheet. A press picks an
 * operation from the region under the pointer, and each drag turns the pointer into a view
 * rectangle, then into fractions of the picture, which go into an editing copy of the four crop
 * values. The copy's change callback makes the view rebuild its selection from those values, so
 * other writes to the copy show up as well. The image itself stays untouched until the sheet ends
 * with changes. The states for the final undo step have to be collected before that write, while
 * the image still has its old values.
 */
#include "Classes/Panels/Background/BgCropPercentsController.h"

#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgBundle.h"
#include "Classes/Panels/Background/BgEditorText.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgItemRep.h"
#include "Classes/Panels/Background/BgPreview.h"
#include "Classes/Transactions/AccessorBG.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/StringDrawing.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

#include <cmath>

namespace {
// The order left, right, top, bottom is shared with the value arrays in initWithBgItem and
// setEditingCPs, which pair values and keys by index. Reordering one without the others would swap
// margins.
const char* const kCropKeys[] = {"cropPercentsLeft", "cropPercentsRight", "cropPercentsTop", "cropPercentsBottom"};

QString instructionText(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key),
                                                    QStringLiteral("NOT LOCALIZED >> %1 <<").arg(QString::fromLatin1(key)));
}

// "In" includes the minimum borders and excludes the others.
bool inRect(fw::Point p, fw::Rect r)
{
    // With a negative width or height no point passes, because the upper bound then lies below the
    // lower one.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

// Squared length of the offset (a, b); comparing it with a squared radius saves the square root.
float sq(double a, double b) { return float(a) * float(a) + float(b) * float(b); }

// A fraction rectangle cut to the picture: negative origins shrink it, excess beyond 1 is cut.
fw::Rect cutToUnit(fw::Rect r)
{
    // The far edge stays put while the near edge moves to 0: x -0.1 with width 0.5 becomes x 0
    // with width 0.4.
    if (r.origin.x < 0) {
        r.size.width += r.origin.x;
        r.origin.x = 0;
    }
    if (r.origin.y < 0) {
        r.size.height += r.origin.y;
        r.origin.y = 0;
    }
    // The far edge is cut at 1: x 0.7 with width 0.5 keeps a width of 0.3.
    if (r.size.width > 1 - r.origin.x)
        r.size.width = 1 - r.origin.x;
    if (r.size.height > 1 - r.origin.y)
        r.size.height = 1 - r.origin.y;
    // A rectangle wholly outside the picture comes out with a negative size: x -0.5 with width 0.3
    // gives width -0.2. Code that uses the result has to allow for that.
    return r;
}

// The two points may be opposite corners in either order; the size is not negative.
fw::Rect spanned(fw::Point a, fw::Point b)
{
    return fw::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// The image as the sheet shows it, with the item's filter applied. Null for a null item, an empty
// path or a file that does not load.
fw::Ref<fw::Image> filteredPictureOf(BgItem* item)
{
    if (!item)
        return nullptr;
    const QString path = BgBundle::completeImagePath(item->incompletePath(), item->bgDocument());
    fw::Ref<fw::Image> image = path.isEmpty() ? nullptr : BgDragAndDropManager::loadCappedImage(path);
    if (!image)
        return nullptr;
    // Set before filtering, so the filter receives the image already flipped.
    image->setFlipped(true);
    std::unique_ptr<IBgItemFilter> filter = BgItemFilter::makeFilter(item->filterMode());
    // A filter mode for which no filter is made shows the plain image.
    return filter ? filter->filterImage(image) : image;
}
}  // namespace

// Both the undo step of a single drag and the final step of the sheet use this name.
QString BgCropActionName() { return UndoFacade::localizedActionName("STR_UNDO_CHANGE_PROPERTY", bgLocalized("STR_BG_CROP_PERCENTS")); }

// Corners are tested before sides and sides before the inside, because the areas overlap. A corner
// reaches 7 points around it (49 is 7 squared); a side is a band 14 points wide that runs 7 points
// past its ends. With a selection at (100, 100) sized 200 by 100, the point (105, 103) has squared
// distance 34 and is NW, while (108, 103) has 73 and falls to the N band.
int BgCropRegionAtPoint(fw::Point p, fw::Rect s)
{
    const double x = s.origin.x, y = s.origin.y, w = s.size.width, h = s.size.height;
    const double xmin = std::min(x, x + w), ymin = std::min(y, y + h);
    // On a selection smaller than the handles several corners match and the first tested wins: one
    // collapsed to a point answers SW.
    if (sq(x - p.x, y + h - p.y) <= 49)
        return BgCropRegionSW;
    if (sq(x - p.x, y - p.y) <= 49)
        return BgCropRegionNW;
    if (sq(x + w - p.x, y + h - p.y) <= 49)
        return BgCropRegionSE;
    if (sq(x + w - p.x, y - p.y) <= 49)
        return BgCropRegionNE;
    // The bands start at the smaller coordinate and use the absolute length, so they also fit a
    // rectangle with a negative size.
    if (inRect(p, fw::Rect(xmin - 7, y + h - 7, std::fabs(w) + 14, 14)))
        return BgCropRegionS;
    if (inRect(p, fw::Rect(xmin - 7, y - 7, std::fabs(w) + 14, 14)))
        return BgCropRegionN;
    if (inRect(p, fw::Rect(x - 7, ymin - 7, 14, std::fabs(h) + 14)))
        return BgCropRegionW;
    if (inRect(p, fw::Rect(x + w - 7, ymin - 7, 14, std::fabs(h) + 14)))
        return BgCropRegionE;
    if (inRect(p, s))
        return BgCropRegionInsideOfSelection;
    return BgCropRegionOutsideOfSelection;
}

// Like BgCropRegionAtPoint, except when the selection covers the whole picture: a press strictly
// inside then counts as outside the selection and starts a new one. With a picture at (10, 10)
// sized 400 by 300 and all of it selected, a press at (12, 12) draws a new rectangle although the
// NW handle is in reach; a press at (9, 9) still takes the handle.
int BgCropRegionForPress(fw::Point p, fw::Rect s, fw::Rect picture)
{
    const int region = BgCropRegionAtPoint(p, s);
    const double tolerance = 0.5;
    // Half a point of tolerance absorbs the rounding from converting fractions to view
    // coordinates.
    const bool whole = std::fabs(s.origin.x - picture.origin.x) < tolerance && std::fabs(s.origin.y - picture.origin.y) < tolerance &&
                       std::fabs(s.size.width - picture.size.width) < tolerance &&
                       std::fabs(s.size.height - picture.size.height) < tolerance;
    const bool inside = p.x > picture.origin.x && p.x < picture.origin.x + picture.size.width && p.y > picture.origin.y &&
                        p.y < picture.origin.y + picture.size.height;
    return whole && inside ? int(BgCropRegionOutsideOfSelection) : region;
}

// ---------------------------------------------------------------------------
// Operations

std::unique_ptr<BgCropOperation> BgCropOperation::operationForRegion(int region, fw::Rect original)
{
    // The original rectangle is the selection in view coordinates at the press; later steps are
    // computed from it. A null result means there is nothing to drag, which is logged just for
    // unknown regions.
    switch (region) {
    case BgCropRegionOutsideOfSelection: return std::unique_ptr<BgCropOperation>(new BgCropOperation(Create, region, original));
    case BgCropRegionInsideOfSelection: return std::unique_ptr<BgCropOperation>(new BgCropOperation(Drag, region, original));
    case BgCropRegionN:
    case BgCropRegionS:
    case BgCropRegionW:
    case BgCropRegionE: return std::unique_ptr<BgCropOperation>(new BgCropOperation(ResizeBySide, region, original));
    case BgCropRegionNW:
    case BgCropRegionSW:
    case BgCropRegionNE:
    case BgCropRegionSE: return std::unique_ptr<BgCropOperation>(new BgCropOperation(ResizeByEdge, region, original));
    case BgCropRegionOutsideOfEditor: return nullptr;
    default:
        fw::logf("%s - unhandled case : %i", "+[BgCropOperation operationForRegion:editor:originalSelection:]", region);
        return nullptr;
    }
}

// Has to run before continueOp, since it sets the start point and the anchors that the later steps
// measure from.
void BgCropOperation::beginOp(fw::Point p)
{
    _start = _current = p;
    const double x = _original.origin.x, y = _original.origin.y, w = _original.size.width, h = _original.size.height;
    if (_kind == ResizeByEdge) {
        // The corner opposite the grabbed one stays fixed: grabbing NW of a 200 by 100 selection
        // at (100, 100) anchors (300, 200).
        switch (_region) {
        case BgCropRegionNW: _anchor1 = fw::Point(x + w, y + h); break;
        case BgCropRegionSW: _anchor1 = fw::Point(x + w, y); break;
        case BgCropRegionNE: _anchor1 = fw::Point(x, y + h); break;
        case BgCropRegionSE: _anchor1 = fw::Point(x, y); break;
        default: fw::logf("%s - unhandled case : %i", "-[BgCropOperationResizeByEdge _opDidBegin:]", _region);
        }
    } else if (_kind == ResizeBySide) {
        // The two ends of the opposite side stay fixed, so grabbing E anchors both left corners.
        switch (_region) {
        case BgCropRegionN: _anchor1 = fw::Point(x + w, y + h), _anchor2 = fw::Point(x, y + h); break;
        case BgCropRegionS: _anchor1 = fw::Point(x + w, y), _anchor2 = fw::Point(x, y); break;
        case BgCropRegionW: _anchor1 = fw::Point(x + w, y), _anchor2 = fw::Point(x + w, y + h); break;
        case BgCropRegionE: _anchor1 = fw::Point(x, y), _anchor2 = fw::Point(x, y + h); break;
        default: fw::logf("%s - unhandled case : %i", "-[BgCropOperationResizeBySide _opDidBegin:]", _region);
        }
    }
}

// Answers the new selection in view coordinates. For Create it sets spansTwoPoints and start
// instead and the returned rectangle is empty; start is not written for the other kinds.
fw::Rect BgCropOperation::continueOp(fw::Point p, bool* spansTwoPoints, fw::Point* start)
{
    _current = p;
    *spansTwoPoints = false;
    switch (_kind) {
    case Create:
        *spansTwoPoints = true;
        *start = _start;
        return fw::Rect();
    case Drag:
        // The offset is measured from the press and applied to the original rectangle, not to the
        // previous step. A selection cut at the picture's edge therefore regains its full size
        // when the pointer comes back during the same drag.
        return fw::Rect(_original.origin.x + p.x - _start.x, _original.origin.y + p.y - _start.y, _original.size.width,
                        _original.size.height);
    // Dragging past the fixed corner turns the rectangle over instead of giving it a negative
    // size.
    case ResizeByEdge: return spanned(_anchor1, p);
    case ResizeBySide: {
        // The result is the smallest rectangle around the fixed side and the pointer. For the E
        // side of a 200 by 100 selection at (100, 100), the pointer at (350, 150) gives 250 by
        // 100. At (350, 230) it is below the side's end, so the height grows to 130 as well.
        const double minX = std::min({_anchor1.x, _anchor2.x, p.x}), maxX = std::max({_anchor1.x, _anchor2.x, p.x});
        const double minY = std::min({_anchor1.y, _anchor2.y, p.y}), maxY = std::max({_anchor1.y, _anchor2.y, p.y});
        return fw::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    }
    return fw::Rect();
}

// ---------------------------------------------------------------------------
// The editing copy

FW_DEFINE_CLASS(EditingCropPercents, fw::Object, fw::NotArchivable)

EditingCropPercents* EditingCropPercents::initWithBgItem(BgItem* item, BgCropPercentsController* controller)
{
    // The item must not be null, as its values are read right away; the controller makes an
    // editing copy only when it has an item.
    _item = item;
    _controller = controller;
    const float values[] = {item->cropPercentsLeft(), item->cropPercentsRight(), item->cropPercentsTop(),
                            item->cropPercentsBottom()};
    // These first values go straight into the dictionary, without the clamping and the change
    // callback of setValueForKeyPath.
    for (int i = 0; i < 4; ++i)
        _properties->setObject(values[i], QString::fromLatin1(kCropKeys[i]));
    return this;
}

float EditingCropPercents::cropPercentsLeft() const { return _properties->objectForKey("cropPercentsLeft").toFloat(); }
float EditingCropPercents::cropPercentsRight() const { return _properties->objectForKey("cropPercentsRight").toFloat(); }
float EditingCropPercents::cropPercentsTop() const { return _properties->objectForKey("cropPercentsTop").toFloat(); }
float EditingCropPercents::cropPercentsBottom() const { return _properties->objectForKey("cropPercentsBottom").toFloat(); }

fw::Value EditingCropPercents::valueForKeyPath(const QString& keyPath)
{
    if (keyPath.startsWith(QLatin1String("properties.")))
        return _properties->objectForKey(keyPath.mid(11));
    return fw::Object::valueForKeyPath(keyPath);
}

void EditingCropPercents::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (!keyPath.startsWith(QLatin1String("properties."))) {
        fw::Object::setValueForKeyPath(value, keyPath);
        return;
    }
    // Values written by this path are held between 0 and 1, whoever writes them.
    _properties->setObject(std::clamp(value.toFloat(), 0.0f, 1.0f), keyPath.mid(11));
    // Called after the new value is stored, so a listener that reads the copy back gets it.
    if (_didChange)
        _didChange();
}

// Registers the four values as one undo step, one description for each key. It has to be called
// while the copy still holds the values to return to; _recordStepFrom arranges that. Without a
// document or its undo facade no step is registered.
void EditingCropPercents::beginEditingCPs(AccessorDoc& accessor)
{
    auto descs = fw::make<fw::Array>();
    for (const char* key : kCropKeys) {
        auto d = fw::make<ContainerPropertiesDesc>();
        d->initWithTarget(this, QString::fromLatin1(key));
        descs->addObject(d);
    }
    UndoFacade* facade = accessor.document ? accessor.document->undoFacade() : nullptr;
    if (facade)
        facade->prepareUndoChangeProperties_actionName(descs, false, BgCropActionName(), 5, 0, accessor.services.get());
}

// The values are written one after another by key path, so a listener can see a mix of new and old
// values until the last one is in.
void EditingCropPercents::setEditingCPs(float left, float right, float top, float bottom)
{
    const float values[] = {left, right, top, bottom};
    for (int i = 0; i < 4; ++i)
        ObjectExt::bcPutFloat(this, values[i], QStringLiteral("properties.") + QString::fromLatin1(kCropKeys[i]));
}

// ---------------------------------------------------------------------------
// The editor

FW_DEFINE_CLASS(BgCropPercentsEditor, fw::View, fw::NotArchivable)

BgCropPercentsEditor::~BgCropPercentsEditor() = default;

void BgCropPercentsEditor::initWithController(BgCropPercentsController* controller)
{
    // A starting size; the controller sets the real frame when it lays out the sheet.
    initWithFrame(fw::Rect(0, 0, 600, 480));
    _controller = controller;
}

void BgCropPercentsEditor::documentDidLoad()
{
    if (!_controller) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", "-[BgCropPercentsEditor documentDidLoad:]", "_controller",
                 className());
        return;
    }
    // The picture is loaded here and kept, so drawing and dragging do not read the file again.
    _image = filteredPictureOf(_controller->item());
    cropPercentsDidChange();
    _instruction = instructionText("AC_INSTR_BGCROP_GENERAL_HINT");
    setNeedsDisplay(true);
}

fw::Rect BgCropPercentsEditor::editableRect() const
{
    // Without a picture the answer is an empty rectangle, which setSelectionFromViewRect treats as
    // nothing to edit.
    if (!_image) {
        fw::logf("%s - %@ == NULL", "-[BgCropPercentsEditor editableRect]", "_image");
        return fw::Rect();
    }
    // A view of 600 by 480 at the origin leaves the picture an area of 580 by 408 at (10, 10): a
    // margin of 10 on each side and 52 more taken from the height.
    const fw::Rect b = bounds();
    // The strip under the picture holds the instruction line.
    const fw::Rect inset(b.origin.x + 10, b.origin.y + 10, b.size.width - 20, b.size.height - 20 - 52);
    return RectUtils::rectOfSize(_image->size(), inset);
}

// Converts the stored fractions to view coordinates. For a picture shown at (10, 10) sized 400 by
// 300, the fractions (0.25, 0.5, 0.5, 0.25) give (110, 160) sized 200 by 75. Because fractions are
// stored, the selection follows the picture when the view is resized.
fw::Rect BgCropPercentsEditor::selectionViewRect() const
{
    const fw::Rect e = editableRect();
    const fw::Rect& p = _selectionPercentsRect;
    return fw::Rect(e.origin.x + e.size.width * p.origin.x, e.origin.y + e.size.height * p.origin.y,
                    e.size.width * p.size.width, e.size.height * p.size.height);
}

// Rebuilds the selection from the editing copy and writes nothing back, so it can serve as the
// copy's change callback without looping.
void BgCropPercentsEditor::cropPercentsDidChange()
{
    EditingCropPercents* cp = _controller ? _controller->editingCropPercents() : nullptr;
    if (!cp)
        return;
    const float l = cp->cropPercentsLeft(), r = cp->cropPercentsRight(), t = cp->cropPercentsTop(),
                b = cp->cropPercentsBottom();
    // The crop values are the margins cut off each side, while the selection is an origin and a
    // size: left 0.1 and right 0.2 give x 0.1 and width 0.7. Margins that add up to more than 1
    // give a negative size, which drawRect does not paint as a selection.
    _selectionPercentsRect = cutToUnit(fw::Rect(l, t, 1 - (r + l), 1 - (b + t)));
    setNeedsDisplay(true);
}

// The test looks at x alone, so a drag straight up or down counts as a click too.
void BgCropPercentsEditor::setSelectionFromViewPt1(fw::Point a, fw::Point b)
{
    // A click without a horizontal move takes the whole picture.
    setSelectionFromViewRect(std::fabs(a.x - b.x) < 0.0001 ? editableRect() : spanned(a, b));
}

// Stores a view rectangle as the selection and passes it to the editing copy as margins. With the
// picture at (10, 10) sized 400 by 300, the rectangle (110, 85) sized 200 by 150 becomes the
// fractions (0.25, 0.25, 0.5, 0.5), so all four margins are 0.25.
void BgCropPercentsEditor::setSelectionFromViewRect(fw::Rect r)
{
    const fw::Rect e = editableRect();
    // The sizes are divisors below; with no picture area the selection stays as it was.
    if (e.size.width <= 0 || e.size.height <= 0)
        return;
    _selectionPercentsRect = cutToUnit(fw::Rect((r.origin.x - e.origin.x) / e.size.width,
                                                (r.origin.y - e.origin.y) / e.size.height, r.size.width / e.size.width,
                                                r.size.height / e.size.height));
    EditingCropPercents* cp = _controller ? _controller->editingCropPercents() : nullptr;
    if (cp) {
        // This refers to the member, which the change callback rewrites while the four values go
        // in. The arguments are complete before the call, so they all come from the new selection.
        const fw::Rect& p = _selectionPercentsRect;
        // cutToUnit can leave an origin above 1 or a negative size, and the margins would then
        // leave the range: a width of -0.2 at x 0 makes the right margin 1.2, clamped to 1.
        const auto unit = [](double v) { return std::clamp(float(v), 0.0f, 1.0f); };
        cp->setEditingCPs(unit(p.origin.x), unit(1 - (p.origin.x + p.size.width)), unit(p.origin.y),
                          unit(1 - (p.origin.y + p.size.height)));
    } else {
        fw::logf("%s - %@ == NULL", "-[BgCropPercentsEditor setSelectionFromViewRect:accessor:]", "cropPercents");
    }
    // Read again after the write, so the test sees the selection as the clamped values give it.
    const fw::Rect s = selectionViewRect();
    const bool visible = s.size.width > 0 && s.size.height > 0 && fw::intersectsRect(s, e);
    // A visible selection clears the line, including the general hint shown at the start.
    _instruction = visible ? QString() : instructionText("AC_INSTR_BGCROP_NO_SELECTION");
    setNeedsDisplay(true);
}

// Paints from back to front: the ground, the dimmed picture, the instruction, the selected part at
// full strength, then the handles. The selected part looks bright because it is drawn a second
// time over the dimmed picture.
void BgCropPercentsEditor::drawRect(const fw::Rect& d)
{
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContext();
    if (!gc)
        return;
    fw::Color::calibratedWhite(0.572549, 1).setFill();
    gc->fillRect(d);
    const fw::Rect e = _image ? editableRect() : fw::Rect();
    fw::Color::blackColor().setFill();
    gc->fillRect(e);
    // Drawn at 0.45 opacity over the black just filled, which darkens what the crop would cut
    // away.
    if (_image)
        _image->drawInRect(e, fw::Rect(), fw::CompositingOperation::SourceOver, 0.45);
    fw::Color::blackColor().setStroke();
    gc->strokeRect(e, 1);
    if (!_instruction.isEmpty()) {
        const fw::TextAttributes attributes = fw::TextAttributes::withFont(fw::Font::boldSystemFontOfSize(13));
        const fw::Size size = fw::StringDrawing::sizeWithAttributes(_instruction, attributes);
        const fw::Rect b = bounds();
        // Centred across the view, with the lower edge of the text 20 points above the bottom of
        // the view.
        fw::StringDrawing::drawAtPoint(_instruction,
                                       fw::Point(std::round(b.origin.x + (b.size.width - size.width) / 2),
                                                 b.origin.y + b.size.height - 20 - size.height),
                                       attributes);
    }
    const fw::Rect s = selectionViewRect();
    if (_image && s.size.width > 0 && s.size.height > 0 && e.size.width > 0 && e.size.height > 0) {
        const fw::Size px = _image->size();
        // The same part of the picture in the image's own units. An image of 2000 by 1500 shown at
        // 400 by 300, with a selection of 200 by 150 that starts 100 right and 75 down, takes
        // (500, 375) sized 1000 by 750.
        const fw::Rect source(float((s.origin.x - e.origin.x) / e.size.width * px.width),
                              float((s.origin.y - e.origin.y) / e.size.height * px.height),
                              float(s.size.width / e.size.width * px.width), float(s.size.height / e.size.height * px.height));
        _image->drawInRect(s, source, fw::CompositingOperation::SourceOver, 1.0);
        fw::Color::whiteColor().setStroke();
        gc->strokeRect(fw::intersectionRect(s, e), 2);
    }
    for (const fw::Point c : {s.origin, fw::Point(s.origin.x, s.origin.y + s.size.height),
                              fw::Point(s.origin.x + s.size.width, s.origin.y + s.size.height),
                              fw::Point(s.origin.x + s.size.width, s.origin.y)}) {
        // Handles are held to the picture's edges and to whole points. They are drawn with a
        // radius of 6, just under the 7 points in which BgCropRegionAtPoint accepts a grab.
        const fw::Point h(std::round(std::clamp(c.x, e.origin.x, e.origin.x + e.size.width)),
                          std::round(std::clamp(c.y, e.origin.y, e.origin.y + e.size.height)));
        fw::Color::whiteColor().setFill();
        fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(h.x - 6, h.y - 6, 12, 12))->fill();
        auto ring = fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(h.x - 3, h.y - 3, 6, 6));
        ring->setLineWidth(2);
        fw::Color::calibratedRGB(0.5, 0.55, 0.6, 1).setStroke();
        ring->stroke();
    }
    fw::Color::blackColor().setStroke();
    gc->strokeRect(bounds(), 1);
}

fw::Point BgCropPercentsEditor::_pointOf(fw::Event* e) const
{
    // Events carry window coordinates; the rest of the editor works in view coordinates. A null
    // event gives the origin.
    return e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
}

void BgCropPercentsEditor::_updateCursor(int region)
{
    fw::Ref<fw::Cursor> c;
    switch (region) {
    case BgCropRegionOutsideOfSelection: c = fw::Cursor::crosshairCursor(); break;
    // The closed hand shows during an operation, so _operation has to be set or cleared before
    // this is called.
    case BgCropRegionInsideOfSelection: c = _operation ? fw::Cursor::closedHandCursor() : fw::Cursor::openHandCursor(); break;
    case BgCropRegionN:
    case BgCropRegionS: c = fw::Cursor::resizeUpDownCursor(); break;
    case BgCropRegionW:
    case BgCropRegionE: c = fw::Cursor::resizeLeftRightCursor(); break;
    case BgCropRegionNW:
    case BgCropRegionSW:
    case BgCropRegionNE:
    case BgCropRegionSE: c = fw::Cursor::pointingHandCursor(); break;
    default: c = fw::Cursor::arrowCursor();
    }
    // Dragging calls this for every move; the cursor is set just when it differs.
    if (c.get() != fw::Cursor::currentCursor())
        c->set();
}

void BgCropPercentsEditor::pressAt(fw::Point p)
{
    // The operation keeps this rectangle as its fixed starting point for the whole drag.
    const fw::Rect s = selectionViewRect();
    const int region = BgCropRegionForPress(p, s, editableRect());
    _operation = BgCropOperation::operationForRegion(region, s);
    if (_operation) {
        // Kept for the undo step, which is registered at the release.
        _valuesAtPress = _currentValues();
        _operation->beginOp(p);
    }
    _updateCursor(region);
}

// The order matches the parameters of setEditingCPs. Without an editing copy all four are 0.
std::array<float, 4> BgCropPercentsEditor::_currentValues() const
{
    EditingCropPercents* cp = _controller ? _controller->editingCropPercents() : nullptr;
    if (!cp)
        return {0, 0, 0, 0};
    return {cp->cropPercentsLeft(), cp->cropPercentsRight(), cp->cropPercentsTop(), cp->cropPercentsBottom()};
}

void BgCropPercentsEditor::_recordStepFrom(const std::array<float, 4>& before)
{
    // The undo facade keeps a step only when its values changed by the end of the event that
    // registered it: the step of a drag is registered when the drag has changed the rectangle.
    EditingCropPercents* cp = _controller ? _controller->editingCropPercents() : nullptr;
    const std::array<float, 4> after = _currentValues();
    // A click or drag that ends on the values it began with leaves no undo step.
    if (!cp || after == before)
        return;
    AccessorDoc accessor(_controller->item() ? _controller->item()->bgDocument() : nullptr, AccessorReason::MouseUp, true);
    // The old values go back for a moment so that the step is registered from them, then the new
    // ones are written again. After a drag from left 0 to left 0.25 the copy reads 0 during the
    // registration and 0.25 at the end.
    cp->setEditingCPs(before[0], before[1], before[2], before[3]);
    cp->beginEditingCPs(accessor);
    cp->setEditingCPs(after[0], after[1], after[2], after[3]);
}

void BgCropPercentsEditor::dragTo(fw::Point p)
{
    if (_operation) {
        bool twoPoints = false;
        fw::Point start;
        const fw::Rect r = _operation->continueOp(p, &twoPoints, &start);
        if (twoPoints)
            setSelectionFromViewPt1(start, p);
        else
            setSelectionFromViewRect(r);
    }
    // During an operation the cursor follows the region under the pointer in the changed
    // selection. Otherwise it shows what a press would start, including the case where the whole
    // picture is selected.
    _updateCursor(_operation ? BgCropRegionAtPoint(p, selectionViewRect()) : BgCropRegionForPress(p, selectionViewRect(), editableRect()));
}

void BgCropPercentsEditor::releaseAt(fw::Point p)
{
    if (_operation) {
        // The release point counts as the last move, so it has to be applied before the operation
        // is dropped and the step is recorded.
        dragTo(p);
        _operation = nullptr;
        _recordStepFrom(_valuesAtPress);
        setNeedsDisplay(true);
    }
    _updateCursor(_operation ? BgCropRegionAtPoint(p, selectionViewRect()) : BgCropRegionForPress(p, selectionViewRect(), editableRect()));
}

void BgCropPercentsEditor::mouseDown(fw::Event* e) { pressAt(_pointOf(e)); }
void BgCropPercentsEditor::mouseDragged(fw::Event* e) { dragTo(_pointOf(e)); }
void BgCropPercentsEditor::mouseUp(fw::Event* e) { releaseAt(_pointOf(e)); }

void BgCropPercentsEditor::selectAll()
{
    if (!_controller || !_controller->editingCropPercents())
        return;
    // There was no press to keep the old values, so they are taken here. Selecting all when
    // everything is already selected records no step.
    const std::array<float, 4> before = _currentValues();
    setSelectionFromViewRect(editableRect());
    _recordStepFrom(before);
}

// ---------------------------------------------------------------------------
// The sheet

static void setupBgCropPercentsController(fw::Class&) {}
FW_DEFINE_CLASS_WITH(BgCropPercentsController, ExtPanelController, fw::NotArchivable, setupBgCropPercentsController)

BgCropPercentsController* BgCropPercentsController::initWithDocument(IExtPanelDocument* document,
                                                                     BackgroundEditorController* editor, BgItem* item)
{
    ExtPanelController::initWithDocument(document);
    _backgroundEditorController = editor;
    _item = item;
    // The view is made even without an item, since layout and loading use it unchecked. The
    // editing copy then stays null, which the view's methods test for.
    _editor = fw::make<BgCropPercentsEditor>();
    _editor->initWithController(this);
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[BgCropPercentsController initWithDocument:backgroundEditorController:item:]", "_item");
        return this;
    }
    _editingCropPercents = fw::make<EditingCropPercents>();
    _editingCropPercents->initWithBgItem(item, this);
    // The callback holds the view weakly, so the editing copy neither keeps it alive nor calls
    // into one that is gone.
    fw::WeakRef<BgCropPercentsEditor> weak(_editor.get());
    _editingCropPercents->setDidChange([weak] {
        if (fw::Ref<BgCropPercentsEditor> e = weak.lock())
            e->cropPercentsDidChange();
    });
    return this;
}

fw::Window* BgCropPercentsController::doGetParentWindow()
{
    // The sheet belongs to the background editor's window; with no editor or no window the answer
    // is null, with a log line.
    fw::Window* w = _backgroundEditorController ? _backgroundEditorController->window() : nullptr;
    if (!w)
        fw::logf("%s - %@ == NULL", "-[BgCropPercentsController doGetParentWindow]", "result");
    return w;
}

void BgCropPercentsController::doAlignCustomElementsInBox(const fw::Rect& box, float)
{
    // On a repeated layout the view is already in the container, so it is taken out before it is
    // added again.
    if (!container()->subviews().empty() && _editor->superview() == container())
        _editor->removeFromSuperview();
    container()->addSubview(fw::Ref<fw::View>(_editor.get()));
    _editor->setFrame(box);
    _editor->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
}

void BgCropPercentsController::doDocumentDidLoad(AccessorServices*) { _editor->documentDidLoad(); }

void BgCropPercentsController::doTriggerShutdownPanel(AccessorServices*)
{
    // Closing is left to the background editor, which opened the way to this sheet's window and
    // has its own call for it.
    if (_backgroundEditorController)
        _backgroundEditorController->closeBgCropPercentsPanel();
}

// Describes the image's present values for the final undo step, so it has to run before
// _applyAndSetupFinalUndo writes the new ones. Without an item the answer is an empty array, not
// null.
fw::Ref<fw::Object> BgCropPercentsController::_keepCurrentStateForFinalUndo(AccessorServices* accessor)
{
    auto states = fw::make<fw::Array>();
    if (!_item) {
        fw::logf("%s - %@ == NULL", "-[BgCropPercentsController _keepCurrentStateForFinalUndo:]", "_item");
        return states;
    }
    // The size is kept along with the crop values, so the one undo step covers both.
    for (const char* key : {"cropPercentsLeft", "cropPercentsRight", "cropPercentsTop", "cropPercentsBottom", "size"})
        if (fw::Ref<fw::Array> descs = _item->undoPropertiesDescsForKey(QString::fromLatin1(key), accessor))
            states->addObjectsFromArray(*descs);
    return states;
}

void BgCropPercentsController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    static const char* const function = "-[BgCropPercentsController _applyAndSetupFinalUndo:states:accessor:]";
    // A sheet that ends without changes neither writes to the image nor registers a step.
    if (!hasChanges) {
        fw::logf("%s - %@", function, "no changes in content");
        return;
    }
    if (!_item || !_editingCropPercents) {
        fw::logf("%s - %@ == NULL", function, "_item");
        return;
    }
    // The image is one of the editor's: written and its step registered in a background accessor
    // on the editor's canvas, as the editor's own edits are (the sheet's end runs in the document's).
    const auto apply = [&](AccessorServices* services) {
        _item->setCropPercentsLeft(_editingCropPercents->cropPercentsLeft());
        _item->setCropPercentsRight(_editingCropPercents->cropPercentsRight());
        _item->setCropPercentsTop(_editingCropPercents->cropPercentsTop());
        _item->setCropPercentsBottom(_editingCropPercents->cropPercentsBottom());
        // The states are the array from _keepCurrentStateForFinalUndo. With any other object, or
        // without an undo facade, the crop values are still written but no step is registered.
        auto* kept = dynamic_cast<fw::Array*>(states);
        IModelDocument* document = _item->bgDocument();
        UndoFacade* facade = document ? document->undoFacade() : nullptr;
        if (kept && facade)
            facade->prepareUndoChangeProperties_actionName(fw::Ref<fw::Array>(kept), false, BgCropActionName(), 2, 2, services);
    };
    BgPreview* canvas = _backgroundEditorController ? _backgroundEditorController->preview() : nullptr;
    // With a background accessor already in effect, or with no canvas to open one on, the write
    // uses the services the caller passed in.
    if (GetCurrentAccessorBG() || !canvas) {
        apply(accessor);
        return;
    }
    // The accessor lasts until the function returns, so both the write and the registration fall
    // inside it, and the step uses its services rather than the caller's.
    AccessorBG bg(static_cast<IBgPreview*>(canvas), AccessorReason::SheetEnded, true);
    apply(bg.services.get());
}
