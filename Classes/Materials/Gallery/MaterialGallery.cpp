/*
 * Draws material cells and turns clicks and arrow keys into applying a configuration to the plan's
 * selection. A cell stores a configuration ID and looks the configuration up when needed; its
 * thumbnail is requested from the shared GalleryQueue and comes back through receiveResult, and
 * without one the cell paints nothing. The mouse handlers share pressed and inside flags:
 * mouseDown sets the pressed ones, and mouseUp runs a button only if both agree, then clears them.
 * A plain click and the arrow keys both end in selectAndApplyMaterialItem, which moves the
 * selection mark, applies the ID to each target under the caller's accessor and asks for the
 * flash.
 */
#include "Classes/Materials/Gallery/MaterialGallery.h"

#include "Classes/Materials/Gallery/MaterialGalleryController.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/CursorRectUtils.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/TextClipUtils.h"
#include "Classes/Base/TimerUtils.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
// Passed to FW_DEFINE_CLASS_WITH below, which makes these entries reachable by name. The casts are
// static, so the object handed in must really be a MaterialItem.
void setupMaterialItem(fw::Class& c)
{
    // The 3D view's drop reads the dragged cell's material by key.
    c.addProperty("configID", [](fw::Object* o) { return fw::Value(static_cast<MaterialItem*>(o)->configID()); });
    c.addMethod("handleTimer:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<MaterialItem*>(o)->handleTimer();
        return fw::Value();
    });
}

QString galleryLocalized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key)); }

// Twice the 0.6 second peak in flashStrength, so the timer goes just as the strength is back at 0.
// Change the two together.
constexpr double kFlashSeconds = 1.2;
constexpr unsigned short kLeftArrow = 123, kRightArrow = 124, kDownArrow = 125, kUpArrow = 126;

// What a button label says and where it stands: text, button, pressed or inside.
void drawFunctionLabel(const QString& text, const fw::Rect& cell, bool small, double x, double y)
{
    // Small cells take 9 point text so that more of the label fits before the cell edge cuts the
    // bubble.
    const fw::TextAttributes attrs = FontUtils::controlAttributesOfSize(small ? 9 : 11, fw::Color::blackColor());
    const double w = std::round(fw::StringDrawing::sizeWithAttributes(text, attrs).width + 10);
    // The bubble starts 16 left of the text and ends 8 past it: a text 40 wide gives w = 50 and a
    // bubble 64 wide, from x - 16 to x + 48. The intersection keeps the bubble within the cell,
    // but the text itself is not shortened.
    const fw::Rect bubble = fw::intersectionRect(fw::Rect(x - 16, y - 2, w + 14, 20), cell);
    auto path = fw::BezierPath::bezierPathWithRoundedRect(bubble, 2, 2);
    fw::Color::deviceRGB(215 / 255.0, 215 / 255.0, 218 / 255.0, 0.95).set();
    path->fill();
    fw::Color::calibratedWhite(0.4, 1).set();
    path->stroke();
    fw::StringDrawing::drawAtPoint(text, fw::Point(x, y + 2), attrs);
}

void drawButtonImage(const char* name, const char* pressedName, bool pressed, const fw::Rect& r)
{
    // The origin is rounded before the half is added, so a button at 10.3 lands at 10.5 and keeps
    // the same offset whatever fraction the cell's position has.
    const fw::Rect at(std::round(r.origin.x) + 0.5, std::round(r.origin.y) + 0.5, std::round(r.size.width),
                      std::round(r.size.height));
    // An image that can't be found leaves the button undrawn; its rectangle still takes clicks,
    // since hit testing uses only the button rects.
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QString::fromLatin1(pressed ? pressedName : name)))
        image->drawInRect(at, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
}
}  // namespace

FW_DEFINE_CLASS_WITH(MaterialItem, GalleryItem, fw::NotArchivable, setupMaterialItem)
FW_DEFINE_CLASS(MaterialGallery, Gallery, fw::NotArchivable)

// ---------------------------------------------------------------------------
// MaterialItem

MaterialItem::~MaterialItem()
{
    // The queue was given this cell as a request target in reloadThumbnail, so it has to hear of
    // the deletion while the cell still exists.
    GalleryQueue::shared().targetWillBeDeleted(this);
    if (_highlightAfterDuplicateTimer)
        _highlightAfterDuplicateTimer->invalidate();
}

// The order matters: reloadThumbnail goes through config(), which needs both _document and
// _configID. A null config leaves an empty ID.
void MaterialItem::initWithCustomData(MConfig* config, IMaterialDocument* document)
{
    GalleryItem::initWithCustomData(config);
    // Not retained, so the document must outlive the cell's use of it.
    _document = document;
    _configID = config ? config->configID() : QString();
    _cursorRectUtils = fw::make<CursorRectUtils>();
    _cursorRectUtils->initWithView(this);
    reloadThumbnail();
}

MConfig* MaterialItem::config() const
{
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    // The table is asked whether it holds the ID before the lookup, so callers have to handle null
    // but never pass an unknown ID to configForID.
    return table && table->containsConfigID(_configID) ? table->configForID(_configID) : nullptr;
}

MaterialGallery* MaterialItem::materialGallery() const { return dynamic_cast<MaterialGallery*>(gallery()); }

// Does nothing when the mark is already set, which spares a repaint. It changes only the mark;
// applying the material is up to the gallery.
void MaterialItem::itemWillSelect()
{
    if (_isSelected)
        return;
    _isSelected = true;
    setNeedsDisplay(true);
}

void MaterialItem::itemWillDeselect()
{
    if (!_isSelected)
        return;
    _isSelected = false;
    setNeedsDisplay(true);
}

// A triangle over time: 0 at t = 0, 0.5 at 0.3, 1 at 0.6, 0.5 again at 0.9 and 0 from 1.2 on. The
// clamp keeps late ticks from giving a negative strength.
double MaterialItem::flashStrength(double t) { return std::clamp(1 - std::fabs(t - 0.6) / 0.6, 0.0, 1.0); }

void MaterialItem::beginHighlightAfterDuplicate()
{
    // A cell that is already flashing keeps its timer and only gets a new start time, so a second
    // call restarts the flash instead of stacking timers.
    if (!_highlightAfterDuplicateTimer)
        _highlightAfterDuplicateTimer =
            TimerUtils::retainedTimerWithInterval(50, this, QStringLiteral("[MaterialItem(Timer) _setupTimer]"));
    _highlightAfterDuplicateStartTime = fw::monotonicSeconds();
    setNeedsDisplay(true);
}

void MaterialItem::handleTimer()
{
    // Each tick asks for a repaint, and drawRect works out the strength from the clock. Late or
    // dropped ticks therefore make the flash coarser but not longer in its fade.
    setNeedsDisplay(true);
    if (fw::monotonicSeconds() - _highlightAfterDuplicateStartTime >= kFlashSeconds)
        _releaseTimer();
}

void MaterialItem::_releaseTimer()
{
    if (!_highlightAfterDuplicateTimer)
        return;
    // Takes the address of the member because the timer pointer doubles as the flashing state:
    // isFlashing and drawRect both test it.
    TimerUtils::releaseTimer(&_highlightAfterDuplicateTimer, QStringLiteral("[MaterialItem(Timer) _releaseTimer]"));
    _highlightAfterDuplicateStartTime = 0;
    // One more repaint, now without the timer, removes the last trace of the flash.
    setNeedsDisplay(true);
}

// Measured down from the upper edge, with y growing upwards. In a cell 128 high at origin 0 the
// edit button starts at 128 - 2 - 23 = 103, duplicate at 77 and delete at 51, which leaves gaps of
// 3 between buttons 23 high. Drawing and hit testing share these rects, so they can't drift apart.
fw::Rect MaterialItem::editButtonRect(const fw::Rect& r)
{
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y + r.size.height - 2 - 23), 23, 23);
}

fw::Rect MaterialItem::duplicateButtonRect(const fw::Rect& r)
{
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y + r.size.height - 2 - 46 - 3), 23, 23);
}

fw::Rect MaterialItem::deleteButtonRect(const fw::Rect& r)
{
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y + r.size.height - 2 - 69 - 6), 23, 23);
}

// Two separate checks: the document's main window may be blocked by a sheet, and so may the window
// that holds this cell. A cell outside a window passes the second check.
bool MaterialItem::isActive() const
{
    if (fw::Seam<IMaterialGalleryDocument>::get().mainWindowIsBlockedBySheet(_document))
        return false;
    fw::Window* w = window();
    return !(w && w->attachedSheet());
}

void MaterialItem::reloadThumbnail()
{
    // A configuration that is no longer in the table starts no request, and the cell keeps the
    // thumbnail it has.
    if (MConfig* c = config())
        GalleryQueue::shared().startRequestForTarget<GalleryQueueRequest_Mat>(this, c);
}

void MaterialItem::receiveResult(fw::Image* image)
{
    // Shared by all cells and raised before use, so the first arrival is 1 and 0 stays free to
    // mean that nothing has come.
    static quint64 arrivals = 0;
    _thumbnail = fw::Ref<fw::Image>(image);
    _thumbnailArrival = ++arrivals;
    setNeedsDisplay(true);
}

void MaterialItem::doWritePasteboard(fw::Pasteboard* pb)
{
    // Only the ID travels with the drag; whoever accepts the drop has to find the configuration
    // from it.
    if (pb)
        pb->setString(_configID, MatGalleryPboardType);
}

fw::Ref<fw::Image> MaterialItem::doMakeImageForDragging(fw::Event*)
{
    fw::Ref<fw::Image> image = fw::Image::imageWithSize(fw::Size(48, 48));
    MaterialsThumbnailCache* cache = _document ? _document->materialsThumbnailCache() : nullptr;
    // The cell's own thumbnail stands in only when there is no cache or no configuration. If the
    // cache is asked and has no image, the drag image stays blank.
    fw::Ref<fw::Image> thumb = cache && config() ? cache->thumbnailForMConfig(config()) : _thumbnail;
    if (thumb) {
        image->lockFocus();
        thumb->drawInRect(fw::Rect(0, 0, 48, 48), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
        image->unlockFocus();
    }
    return image;
}

QString MaterialItem::toolTipText() const
{
    MConfig* c = config();
    if (!c)
        return {};
    fw::Rect icon, name;
    const QString full = c->displayName();
    // Repeats the layout and clipping of drawRect, so the tooltip appears exactly when the drawn
    // name was shortened. Keep the bounds and text attributes of both in step.
    _getIconBounds(&icon, &name, full);
    const QString shown = TextClipUtils::textInClipBoundsWidth(float(name.size.width), full, GalleryTextAttributes());
    return shown == full ? QString() : full;
}

void MaterialItem::viewDidMoveToWindow()
{
    if (!window())
        return;
    _cursorRectUtils->viewDidMoveToWindow();
    // The tag is -1 while no tooltip is registered. Removing the old one first keeps a cell that
    // changes windows from collecting several.
    if (_tooltipTag != -1)
        removeToolTip(_tooltipTag);
    // The callback holds the cell weakly, so a registered tooltip neither keeps it alive nor
    // reaches a deleted cell; it then answers an empty text.
    fw::WeakRef<MaterialItem> self(this);
    _tooltipTag = addToolTipRect(
        bounds(),
        [self](fw::View*, qint64, const fw::Point&, const fw::Value&) {
            fw::Ref<MaterialItem> cell = self.lock();
            return cell ? cell->toolTipText() : QString();
        },
        fw::Value());
}

void MaterialItem::drawRect(const fw::Rect&)
{
    MConfig* c = config();
    const QString name = c ? c->displayName() : QString();
    fw::Rect icon, nameRect;
    _getIconBounds(&icon, &nameRect, name);
    // Until the thumbnail arrives nothing is painted, not even the name or the selection mark.
    // receiveResult asks for the repaint that shows them.
    if (!_thumbnail)
        return;
    const fw::Rect b = bounds();
    if (_isSelected) {
        fw::Color::selectedControlColor().set();
        fw::BezierPath::bezierPathWithRoundedRect(fw::Rect(b.origin.x + 1, b.origin.y + 1, b.size.width - 2, b.size.height - 2),
                                                  4, 4)
            ->fill();
    }
    if (_highlightAfterDuplicateTimer) {
        const double a = flashStrength(fw::monotonicSeconds() - _highlightAfterDuplicateStartTime);
        // Squaring the strength softens both ends of the flash: halfway up, 0.5 gives an alpha of
        // 0.25, while the peak stays at 1.
        const fw::Color colour = fw::Color::deviceRGB(0.3, 0.4, 0.8, a * a);
        // The shadow gives the oval its glow and is cleared right after, or the thumbnail and name
        // drawn next would cast it too.
        fw::Shadow::shadowWithOffset(fw::Size(), 6, colour)->set();
        colour.set();
        fw::BezierPath::bezierPathWithOvalInRect(fw::insetRect(icon, 4, 4))->fill();
        fw::Shadow::clear();
    }
    _thumbnail->drawInRect(icon, fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    const QString shown = TextClipUtils::textInClipBoundsWidth(float(nameRect.size.width), name, GalleryTextAttributes());
    fw::StringDrawing::drawAtPoint(shown, nameRect.origin, GalleryTextAttributes());
    if (!isActive())
        return;
    const bool small = fw::UserDefaults::standardUserDefaults().integerForKey(MaterialGalleryController::ItemSizeModeKey) == 0;
    const fw::Rect edit = editButtonRect(b), duplicate = duplicateButtonRect(b), del = deleteButtonRect(b);
    // Labels are drawn before the button images because a bubble begins 12 from the button's left
    // edge and so reaches under the 23 wide button. While a button is held its label stays, even
    // with the pointer elsewhere.
    if (_inEditRect || _inEditPressed)
        drawFunctionLabel(galleryLocalized("STR_MITEM_FUNCTIONS_EDIT"), b, small, edit.origin.x + 28, edit.origin.y + 4);
    if (_inDuplicateRect || _inDuplicatePressed)
        drawFunctionLabel(galleryLocalized("STR_MITEM_FUNCTIONS_DUPLICATE"), b, small, duplicate.origin.x + 28,
                          duplicate.origin.y + 4);
    if (_inDeleteRect || _inDeletePressed)
        drawFunctionLabel(galleryLocalized("STR_MITEM_FUNCTIONS_DELETE"), b, small, del.origin.x + 28, del.origin.y + 4);
    if (!_showsButtons)
        return;
    // The pressed image needs both flags, so sliding off a held button shows it released, just as
    // mouseUp would then ignore it.
    drawButtonImage("MatItemEditButton", "MatItemEditButton_Down", _inEditPressed && _inEditRect, edit);
    drawButtonImage("MatItemDuplicateButton", "MatItemDuplicateButton_Down", _inDuplicatePressed && _inDuplicateRect,
                    duplicate);
    drawButtonImage("FurnitureItemDeleteButton", "FurnitureItemDeleteButton_Down", _inDeletePressed && _inDeleteRect, del);
}

void MaterialItem::_updateInsideFlags(const fw::Point& p)
{
    const fw::Rect b = bounds();
    _inEditRect = fw::pointInRect(p, editButtonRect(b));
    _inDuplicateRect = fw::pointInRect(p, duplicateButtonRect(b));
    _inDeleteRect = fw::pointInRect(p, deleteButtonRect(b));
}

void MaterialItem::mouseDown(fw::Event* e)
{
    // Without an event the point (-1, -1) is used, which lies outside a cell whose bounds start at
    // 0 and so hits no button.
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point(-1, -1);
    _updateInsideFlags(p);
    // The buttons take a press only while they show.
    if (!_showsButtons)
        _inEditRect = _inDuplicateRect = _inDeleteRect = false;
    _inEditPressed = _inEditRect;
    _inDuplicatePressed = _inDuplicateRect;
    _inDeletePressed = _inDeleteRect;
    // A press on a button is kept from the base class, so it can't turn into a drag of the cell.
    if (!_inEditPressed && !_inDuplicatePressed && !_inDeletePressed)
        GalleryItem::mouseDown(e);
    setNeedsDisplay(true);
}

void MaterialItem::mouseDragged(fw::Event* e)
{
    if (!_inEditPressed && !_inDuplicatePressed && !_inDeletePressed) {
        GalleryItem::mouseDragged(e);
        return;
    }
    // Follows the pointer while a button is held: the pressed flags stay as mouseDown set them and
    // only the inside flags change.
    _updateInsideFlags(e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point(-1, -1));
    setNeedsDisplay(true);
}

void MaterialItem::mouseUp(fw::Event* e)
{
    fw::Ref<MaterialItem> keep(this);  // an apply may reload the gallery
    IModelDocument* plan = _document ? _document->modelDocument() : nullptr;
    // Opened before either action, so a button's function and a click's apply work through the
    // same accessor. The selection a click applies to is read from it.
    AccessorDoc accessor(plan, AccessorReason::MouseUp, true);
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point(-1, -1);
    _updateInsideFlags(p);
    const bool active = isActive();
    MaterialGallery* g = materialGallery();
    MaterialGalleryController* controller = g ? g->galleryController() : nullptr;
    MaterialFunctionsController* functions = controller ? controller->functionsController() : nullptr;
    // Taken before the functions run. A press that began on a button never counts as a click on
    // the cell, even if released over the thumbnail.
    const bool anyPressed = _inEditPressed || _inDuplicatePressed || _inDeletePressed;
    if (active && functions) {
        // Press and release must be on the same button: pressing edit and releasing over delete
        // does neither.
        if (_inEditPressed && _inEditRect)
            functions->editMaterialItem(this, accessor);
        else if (_inDuplicatePressed && _inDuplicateRect)
            functions->duplicateMaterialItem(this, accessor);
        else if (_inDeletePressed && _inDeleteRect)
            functions->deleteMaterialItem(this, accessor);
    }
    if (!anyPressed && fw::pointInRect(p, bounds()) && active) {
        if (g)
            g->selectAndApplyMaterialItem(this, accessor);
        else
            fw::logf("%s - %@ == NULL", "-[MaterialItem mouseUp:]", QStringLiteral("gallery"));
    }
    _inEditPressed = _inDuplicatePressed = _inDeletePressed = false;
    setNeedsDisplay(true);
}

void MaterialItem::mouseEntered(fw::Event*)
{
    // Decided once on entry, so a cell entered while a sheet is up shows no buttons. The inside
    // flags start clear and are set by the next mouseMoved.
    _showsButtons = isActive();
    _inEditRect = _inDuplicateRect = _inDeleteRect = false;
    setNeedsDisplay(true);
}

void MaterialItem::mouseExited(fw::Event*)
{
    // With a button held, the buttons stay when the pointer leaves, so the user can come back and
    // still complete the press.
    if (!_inEditPressed && !_inDuplicatePressed && !_inDeletePressed) {
        _showsButtons = false;
        _inEditRect = _inDuplicateRect = _inDeleteRect = false;
    }
    setNeedsDisplay(true);
}

void MaterialItem::mouseMoved(fw::Event* e)
{
    if (!_showsButtons || !e)
        return;
    _updateInsideFlags(convertPointFromView(e->locationInWindow(), nullptr));
    setNeedsDisplay(true);
}

// Cells accept first responder, so arrow keys may arrive here rather than at the gallery; both
// routes lead to handleKeyUp.
void MaterialItem::keyUp(fw::Event* e)
{
    MaterialGallery* g = materialGallery();
    if (!g) {
        fw::logf("%s - %@ == NULL", "-[MaterialItem keyUp:]", QStringLiteral("gallery"));
        return;
    }
    if (e)
        g->handleKeyUp(e->keyCode());
}

// Also called for each cell at the start of a gallery reload, not just on closing. It ends
// whatever could still call into the cell: the flash timer, the tooltip and the cursor rects.
void MaterialItem::documentWillClose()
{
    GalleryItem::documentWillClose();
    if (_highlightAfterDuplicateTimer)
        _releaseTimer();
    _showsButtons = false;
    removeAllToolTips();
    _tooltipTag = -1;
    if (_cursorRectUtils)
        _cursorRectUtils->clearCursorRects();
}

// ---------------------------------------------------------------------------
// MaterialGallery

void MaterialGallery::initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document,
                                       MaterialGalleryController* galleryController)
{
    // Set before the base class runs, so an override called from there already finds the
    // controller.
    _galleryController = galleryController;
    Gallery::initWithDelegate(delegate, document);
}

float MaterialGallery::matPreferredItemScaleFactor()
{
    switch (fw::UserDefaults::standardUserDefaults().integerForKey(MaterialGalleryController::ItemSizeModeKey)) {
    case 0:
        return 0.7f;
    case 2:
        return 1.5f;
    default:
        return 1.0f;
    }
}

// Gives 89.6, 128 or 192 for the three size modes.
float MaterialGallery::doFindPreferredItemSize() { return matPreferredItemScaleFactor() * 128; }

// Quiets the old cells, then has the cache delay its releases until doEndReloadGallery. The two
// calls must stay paired.
void MaterialGallery::doBeginReloadGallery()
{
    for (MaterialItem* item : materialItems())
        item->documentWillClose();
    if (MaterialCache* cache = _document ? _document->materialCache() : nullptr)
        cache->beginDelayRelease();
}

void MaterialGallery::doEndReloadGallery()
{
    if (MaterialCache* cache = _document ? _document->materialCache() : nullptr)
        cache->endDelayRelease();
}

// Builds a new list of plain pointers in the gallery's item order. The list owns nothing, so don't
// keep it across a reload; a caller that needs a cell for longer takes its own reference.
std::vector<MaterialItem*> MaterialGallery::materialItems() const
{
    std::vector<MaterialItem*> out;
    for (const auto& item : items())
        if (auto* m = dynamic_cast<MaterialItem*>(item.get()))
            out.push_back(m);
    return out;
}

QString MaterialGallery::emptyGalleryText() const
{
    if (!items().empty() || !_galleryController)
        return {};
    if (!_galleryController->showsSearchCategory())
        return galleryLocalized("STR_MAT_NO_MATERIALS_IN_CAT");
    // Search words are quoted one by one and joined, so oak and red end the message with 'oak' &
    // 'red'.
    QStringList quoted;
    for (const QString& w : _galleryController->searchStrings())
        quoted << QStringLiteral("'%1'").arg(w);
    return galleryLocalized("STR_MAT_NO_SEARCH_RESULT_FOR") + QStringLiteral(" ") + quoted.join(QStringLiteral(" & ")) +
           QStringLiteral(".");
}

void MaterialGallery::drawRect(const fw::Rect& dirty)
{
    Gallery::drawRect(dirty);
    const QString text = emptyGalleryText();
    if (!text.isEmpty())
        fw::StringDrawing::drawInRect(text, fw::insetRect(bounds(), 20, 20),
                                      FontUtils::controlAttributesOfSize(12, fw::Color::blackColor()));
}

void MaterialGallery::keyUp(fw::Event* e)
{
    if (e)
        handleKeyUp(e->keyCode());
}

// With 10 cells, moving down by 4 from index 8 gives 12, clamped to the last cell, 9; moving right
// from 9 also clamps to 9 and returns -1, so nothing is applied twice. Without a selection,
// current is -1: right goes to 0, down by 4 to 3, and left or up to 0.
int MaterialGallery::targetIndexForMove(int count, int current, int offset)
{
    if (count <= 0)
        return -1;
    const int target = std::clamp(current + offset, 0, count - 1);
    return target == current ? -1 : target;
}

void MaterialGallery::handleKeyUp(unsigned short keyCode)
{
    if (fw::Seam<IMaterialGalleryDocument>::get().mainWindowIsBlockedBySheet(_document))
        return;
    // The zero-width gallery still lays out one cell per line.
    const int perLine = std::max(1, itemsPerLine());
    switch (keyCode) {
    case kLeftArrow:
        _applyItemAtCurrentIndexPlusOffset(-1);
        break;
    case kRightArrow:
        _applyItemAtCurrentIndexPlusOffset(1);
        break;
    case kDownArrow:
        _applyItemAtCurrentIndexPlusOffset(perLine);
        break;
    case kUpArrow:
        _applyItemAtCurrentIndexPlusOffset(-perLine);
        break;
    default:
        break;
    }
}

void MaterialGallery::_applyItemAtCurrentIndexPlusOffset(int offset)
{
    const std::vector<MaterialItem*> cells = materialItems();
    MaterialItem* selected = findFirstSelectedMaterialItem();
    const auto at = std::find(cells.begin(), cells.end(), selected);
    // The index is a position in the list of material cells, which is also the list that target is
    // used on.
    const int current = selected && at != cells.end() ? int(at - cells.begin()) : -1;
    const int target = targetIndexForMove(int(cells.size()), current, offset);
    if (target < 0)
        return;
    MaterialItem* item = cells[size_t(target)];
    // An accessor that is already current is joined. Only without one is a new one opened, which
    // lasts until this method returns.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        selectAndApplyMaterialItem(item, *live);
        return;
    }
    AccessorDoc accessor(_document ? _document->modelDocument() : nullptr, AccessorReason::AdHocChange, true);
    selectAndApplyMaterialItem(item, accessor);
}

// Null and empty selections count as all composites. selectionForMaterialApply relies on this: its
// first branch goes through the selection without a null check.
bool MaterialGallery::allItemsAreComposites(const fw::Array* selection)
{
    if (!selection)
        return true;
    for (const fw::Value& v : selection->values()) {
        auto* f = dynamic_cast<Furniture*>(v.toObject());
        if (!f || !f->isComposite())
            return false;
    }
    return true;
}

std::vector<fw::Ref<fw::Object>> MaterialGallery::selectionForMaterialApply(const fw::Array* selection)
{
    std::vector<fw::Ref<fw::Object>> out;
    // One object that isn't a composite is enough to send the whole selection on as it is,
    // including any composites in it as whole pieces.
    if (!allItemsAreComposites(selection)) {
        for (const fw::Value& v : selection->values())
            if (fw::Object* o = v.toObject())
                out.push_back(fw::Ref<fw::Object>(o));
        return out;
    }
    if (!selection)
        return out;
    for (const fw::Value& v : selection->values()) {
        auto* f = dynamic_cast<Furniture*>(v.toObject());
        MutableComposite* composite = f ? f->getComposite() : nullptr;
        if (!composite) {
            fw::logf("%s - %@ == NULL", "+[MaterialGallery _selectionForMaterialApply:]", QStringLiteral("composite"));
            continue;
        }
        // A composite with no selected cells adds nothing, so the result can be empty even though
        // furniture is selected. The references keep the cells alive while the material is
        // applied.
        for (MutableCompositeElement* cell : composite->selection())
            out.push_back(fw::Ref<fw::Object>(cell));
    }
    return out;
}

void MaterialGallery::selectAndApplyMaterialItem(MaterialItem* item, AccessorDoc& accessor)
{
    selectAndApplyMaterialItem(item, selectionForMaterialApply(accessor.newSelection.get()), accessor);
}

void MaterialGallery::selectAndApplyMaterialItem(MaterialItem* item, const std::vector<fw::Ref<fw::Object>>& targets,
                                                 AccessorDoc& accessor)
{
    if (!item)
        return;
    // Held because applying can reload the gallery and drop its cells.
    fw::Ref<MaterialItem> keep(item);
    const std::vector<MaterialItem*> cells = materialItems();
    // An item from elsewhere is logged and leaves the selection mark alone, but its material is
    // still applied below.
    if (std::find(cells.begin(), cells.end(), item) != cells.end()) {
        for (MaterialItem* c : cells)
            c->itemWillDeselect();
        item->itemWillSelect();
    } else {
        fw::logf("%s - %@", "-[MaterialGallery _selectAndApplyMaterialItem:toSelection:accessor:]",
                 QStringLiteral("item not contained in gallery's _items"));
    }
    MConfig* c = item->config();
    // If the configuration has left the table, the ID stored in the cell is applied instead, and
    // the flash is skipped because c is null.
    const QString configID = c ? c->configID() : item->configID();
    for (const fw::Ref<fw::Object>& target : targets) {
        // A target may be a Selectable or a composite element, and the first match wins. Objects
        // that are neither are passed over silently.
        if (auto* s = dynamic_cast<Selectable*>(target.get()))
            s->applyConfigIDUsingDefaultMConfigEditorKey(configID, accessor.services.get());
        else if (auto* cell = dynamic_cast<CompositeElement*>(target.get()))
            cell->applyConfigIDUsingDefaultMConfigEditorKey(configID, accessor.services.get());
    }
    if (c)
        highlightAfterDuplicate(c);
}

// For callers that have a configuration rather than a cell. Returns the cell it applied, or null
// if the configuration doesn't have exactly one category or no cell shows it.
MaterialItem* MaterialGallery::selectAndApplyMConfig(MConfig* config, AccessorDoc& accessor)
{
    static const char* const op = "-[MaterialGallery _selectAndApplyMConfig:toSelection:accessor:]";
    const QStringList categories = config ? config->categories() : QStringList();
    if (categories.size() != 1) {
        fw::logf("%s - %@", op, QStringLiteral("implementation supports only one category per config yet!"));
        fw::logf("%s - %@", op, QStringLiteral("newSelection"));
        return nullptr;
    }
    // The category is switched first because the search below sees only the cells now in the
    // gallery.
    if (_galleryController)
        _galleryController->selectCategoryWithName(categories.front(), false);
    for (MaterialItem* item : materialItems())
        if (item->config() == config) {
            fw::Ref<MaterialItem> keep(item);
            selectAndApplyMaterialItem(item, accessor);
            return item;
        }
    fw::log("no material item found!");
    fw::logf("%s - %@", op, QStringLiteral("newSelection"));
    return nullptr;
}

// Compares pointers, so the configuration must be the very object the document's table returns. A
// null configuration has no categories and fails the first check.
MaterialItem* MaterialGallery::findMaterialItemForConfig(MConfig* config) const
{
    const QStringList categories = config ? config->categories() : QStringList();
    if (categories.size() != 1) {
        fw::log("currently only 1 category per config supported!");
        return nullptr;
    }
    // A configuration of another category is an ordinary miss and isn't logged here, unlike a
    // missing cell in the selected category.
    if (!_galleryController || categories.front() != _galleryController->selectedCategory())
        return nullptr;
    for (MaterialItem* item : materialItems())
        if (item->config() == config)
            return item;
    fw::log("result == NULL (though item's category matches current category)");
    return nullptr;
}

void MaterialGallery::highlightAfterDuplicate(MConfig* config)
{
    MaterialItem* item = findMaterialItemForConfig(config);
    if (!item) {
        fw::logf("%s - %@ == NULL", "-[MaterialGallery highlightAfterDuplicate:]", QStringLiteral("materialItem"));
        return;
    }
    // Scrolls first, so the flash starts on a cell the user can see.
    scrollToRevealItem(item);
    item->beginHighlightAfterDuplicate();
}

// Returns the first marked cell in gallery order, or null. selectAndApplyMaterialItem clears all
// marks before it sets one, so normally there is just one to find.
MaterialItem* MaterialGallery::findFirstSelectedMaterialItem() const
{
    for (MaterialItem* item : materialItems())
        if (item->isSelected())
            return item;
    return nullptr;
}
