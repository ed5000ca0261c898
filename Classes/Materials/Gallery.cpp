/*
 * Lays thumbnail cells out in stacked groups and makes each cell the source of a drag. The
 * delegate's descriptions become groups and cells once, in _initSubviews; placing them is a
 * separate pass, reorderItems, that runs after a panel resize or a reload and can be repeated at
 * will. GroupGeometrics holds the numbers of one pass, so the gallery and its groups calculate
 * with the same cell size. The y axis points up here, so groups and rows are placed from the top
 * edge downwards by subtracting heights. Parent, delegate and document are not owned, which is why
 * observers and pending thumbnail requests have to be withdrawn before a gallery or its cells go.
 */
#include "Classes/Materials/Gallery.h"

#include "Classes/Materials/GalleryQueue.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/DrawingFunctions.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>

FW_DEFINE_CLASS(GalleryGroup, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(GalleryResizeParent, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(Gallery, fw::View, fw::NotArchivable)

void GalleryResizeParent::setFrame(const fw::Rect& f)
{
    // An unchanged frame still reaches the base class, but the listeners are not told, which
    // spares the gallery a full layout pass that would also scroll it back to the top.
    if (f == frame()) {
        fw::View::setFrame(f);
        return;
    }
    // The new frame is stored before the listeners run, so a listener that reads the panel's size
    // gets the new one.
    fw::View::setFrame(f);
    _frameListeners.notify([this](IGalleryResizeParentListener* l) { l->resizeParentFrameDidChange(this); });
}
FW_DEFINE_CLASS(DraggableGallery, Gallery, fw::NotArchivable)
FW_DEFINE_CLASS(GalleryItem, fw::View, fw::NotArchivable)

namespace {
constexpr double kGroupCaptionHeight = 20;
constexpr double kGroupGap = 8;

void galleryLogOverride(const char* fn, const fw::Object* o)
{
    // The base versions of the hooks report themselves here and then return a neutral value, so a
    // missing override shows up in the log with the object's class name and the program goes on.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", fn, o->className());
}
}  // namespace

// ---------------------------------------------------------------------------
// Geometry

int GroupGeometrics::calculateItemsPerLine(float width, float preferredItemSize)
{
    // Zero means that no layout is possible. The constructor, makeBounds and
    // GalleryGroup::_reorderItems each test for it before they divide by the count.
    if (preferredItemSize <= 0)
        return 0;
    // A gallery not laid out yet (or squeezed to nothing) still stacks its cells one to a line.
    if (width <= 0)
        return 1;
    // Rounding up makes the preferred size an upper limit for the cell width: 300 wide at a
    // preferred 128 gives 2.34, so 3 cells of 100 each rather than 2 of 150.
    return int(std::ceil(width / preferredItemSize));
}

GroupGeometrics::GroupGeometrics(float width, float preferred, int itemCount, int groupCount)
    : _itemsPerLine(calculateItemsPerLine(width, preferred)), _itemCount(itemCount), _groupCount(groupCount)
{
    const double w = _itemsPerLine > 0 ? std::max(0.0, double(width)) / _itemsPerLine : 0;
    // Cells are square until they get narrower than 77; from there the height stays at 77. A width
    // of 200 at a preferred 64 gives 4 cells of 50 by 77.
    _itemSize = fw::Size(w, std::max(w, 77.0));
}

double GroupGeometrics::galleryHeight(const std::vector<int>& childCounts, double width) const
{
    // Two groups of 5 and 2 cells, 3 to a line and 100 high, need 220 + 120 for rows and captions
    // plus one gap of 8, which makes 348. A single group has no gap.
    double h = 0;
    for (int c : childCounts)
        h += GalleryGroup::makeBounds(*this, width, c).size.height;
    if (childCounts.size() > 1)
        h += kGroupGap * double(childCounts.size() - 1);
    return h;
}

GalleryGroupDescCollection GalleryGroupDescCollection::withSingleDesc(const QString& name,
                                                                      std::vector<fw::Ref<fw::Object>> itemReps)
{
    GalleryGroupDescCollection c;
    c.addDescWithName(name, std::move(itemReps));
    return c;
}

void GalleryGroupDescCollection::addDescWithName(const QString& name, std::vector<fw::Ref<fw::Object>> itemReps)
{
    _groupDescs.push_back({name, std::move(itemReps)});
}

int GalleryGroupDescCollection::countItems() const
{
    int n = 0;
    for (const GalleryGroupDesc& d : _groupDescs)
        n += int(d.itemReps.size());
    return n;
}

std::vector<fw::Object*> GalleryGroupDescCollection::plainEntries() const
{
    // Duplicates are recognised by address, and the first occurrence sets the position. The
    // returned pointers are borrowed: the references in the descriptions are what holds the
    // objects.
    std::vector<fw::Object*> out;
    QSet<const void*> seen;
    for (const GalleryGroupDesc& d : _groupDescs)
        for (const auto& o : d.itemReps)
            if (!seen.contains(o.get())) {
                seen.insert(o.get());
                out.push_back(o.get());
            }
    return out;
}

const fw::TextAttributes& GalleryTextAttributes()
{
    // Built on the first call and shared from then on, so callers may keep the reference.
    static const fw::TextAttributes a = fw::TextAttributes::withFont(FontUtils::controlFontOfSize(10));
    return a;
}

const fw::TextAttributes& GalleryGreyTextAttributes()
{
    static const fw::TextAttributes a =
        fw::TextAttributes::withFont(FontUtils::controlFontOfSize(10), fw::Color::calibratedWhite(0.5, 1.0));
    return a;
}

// ---------------------------------------------------------------------------
// GalleryGroup

fw::Rect GalleryGroup::makeBounds(const GroupGeometrics& g, double width, int childCount)
{
    const int perLine = g.itemsPerLine();
    // Integer division rounded up, so a partly filled last line counts as a row: 7 cells at 3 to a
    // line give (7 + 2) / 3 = 3. A group without cells has no rows and keeps just its caption
    // height, if it has a caption.
    const int rows = perLine > 0 ? (childCount + perLine - 1) / perLine : 0;
    const double h = g.itemSize().height * rows + (g.forIsolatedSubcat() ? 0 : kGroupCaptionHeight);
    return fw::Rect(0, 0, width, h);
}

void GalleryGroup::initWithFrame_name(const fw::Rect& frame, const QString& name, int childCount, bool isolated)
{
    fw::View::initWithFrame(frame);
    // The name passed in is a key of the SubCategories table, and _name holds the translated text.
    // A key without a translation is shown inside the marker text, which makes it visible in the
    // caption.
    _name = fw::Bundle::mainBundle().localizedString(name, QStringLiteral("NOT LOCALIZED >> %1 <<").arg(name),
                                                     QStringLiteral("SubCategories"));
    _childCount = childCount;
    _forIsolatedSubcat = isolated;
    // The gallery sets the cell frames itself in _reorderItems; automatic resizing would move them
    // a second time.
    setAutoresizesSubviews(false);
}

void GalleryGroup::_reorderItems(const GroupGeometrics& g)
{
    const std::vector<fw::Ref<fw::View>> cells = subviews();
    // The group's height was calculated from _childCount, so the cells are placed only if exactly
    // that many are there. Otherwise they keep the frames they have.
    if (int(cells.size()) != _childCount) {
        fw::logf("%s - %@ : %i", "-[GalleryGroup _reorderItems:]", QStringLiteral("invalid subview count"),
                 int(cells.size()));
        return;
    }
    const int n = g.itemsPerLine();
    if (n == 0)
        return;
    const int rows = (_childCount + n - 1) / n;
    const fw::Size s = g.itemSize();
    for (int i = 0; i < _childCount; ++i) {
        const int column = i % n, row = i / n;
        // Row 0 goes to the top, hence the reversed row number. With 5 cells of 100, 3 to a line,
        // cell 0 lands at (0, 100) and cell 4 at (100, 0). The caption strip stays free above the
        // rows because makeBounds added its height.
        cells[size_t(i)]->setFrame(fw::Rect(column * s.width, (rows - 1 - row) * s.height, s.width, s.height));
    }
}

void GalleryGroup::drawRect(const fw::Rect&)
{
    if (_forIsolatedSubcat)
        return;
    const fw::Rect b = bounds();
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(_name, GalleryGreyTextAttributes());
    // Centred horizontally, with the top of the text 6 below the group's upper edge, inside the 20
    // reserved for the caption.
    fw::StringDrawing::drawAtPoint(
        _name, fw::Point(std::round((b.size.width - size.width) * 0.5), b.origin.y + b.size.height - 6 - size.height),
        GalleryGreyTextAttributes());
}

// ---------------------------------------------------------------------------
// Gallery

Gallery::~Gallery() { _stopObservingResizeParent(); }

void Gallery::initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document)
{
    fw::View::initWithFrame(fw::Rect(0, 0, 100, 100));
    _document = document;
    _delegate = delegate;
    // A virtual call: document and delegate are stored before it, so an override can already use
    // them. The value is kept until resetPreferredItemSize asks again.
    _preferredItemSize = doFindPreferredItemSize();
    _isInDragSession = false;
    setAutoresizesSubviews(false);
}

void Gallery::documentDidLoad()
{
    // Creates the cells without arranging them; their places come from reorderItems, which the
    // parent's frame changes trigger once the listener is added below.
    _initSubviews();
    GalleryResizeParent* parent = _delegate ? _delegate->galleryResizeParent() : nullptr;
    if (!parent) {
        fw::logf("%s - %@ == NULL", "-[Gallery documentDidLoad:]", QStringLiteral("resizeParent"));
        return;
    }
    // Leaving the former parent first keeps the gallery registered with one parent at a time, even
    // if this method runs again.
    _stopObservingResizeParent();
    _resizeParent = fw::WeakRef<GalleryResizeParent>(parent);
    parent->addFrameListener(this);
}

void Gallery::resizeParentFrameDidChange(GalleryResizeParent*) { reorderItems(); }

void Gallery::_stopObservingResizeParent()
{
    // The parent may already be gone, in which case the weak reference yields nothing and there is
    // no list to leave. The destructor needs this call because the parent's list does not retain
    // its listeners.
    if (const fw::Ref<GalleryResizeParent> parent = _resizeParent.lock())
        parent->removeFrameListener(this);
    _resizeParent = fw::WeakRef<GalleryResizeParent>();
}

void Gallery::documentWillClose()
{
    for (const auto& item : _items)
        item->documentWillClose();
}

void Gallery::releaseDelegate()
{
    _stopObservingResizeParent();
    // From here on _initSubviews creates nothing and reloadGallery_IfNecessary just redraws. Cells
    // that exist stay in place.
    _delegate = nullptr;
}

double Gallery::availableWidth() const
{
    fw::ScrollView* scroll = enclosingScrollView();
    // The scroll view's content size is what the cells can really use; the gallery's own bounds
    // may still have the width of the previous layout.
    return scroll ? scroll->contentSize().width : bounds().size.width;
}

int Gallery::itemsPerLine() const { return GroupGeometrics::calculateItemsPerLine(float(availableWidth()), _preferredItemSize); }

void Gallery::_initSubviews()
{
    if (!_delegate) {
        fw::logf("%s - %@", "-[Gallery _initSubviews:]", QStringLiteral("gallery was inited without delegate!"));
        scrollToRevealTop();
        return;
    }
    // The local collection holds references to the objects while the delegate builds cells from
    // them.
    const GalleryGroupDescCollection content = _delegate->galleryItemInitizalistionData();
    const GroupGeometrics g(float(availableWidth()), _preferredItemSize, content.countItems(),
                            int(content.groupDescs().size()));
    for (const GalleryGroupDesc& desc : content.groupDescs()) {
        auto group = fw::make<GalleryGroup>();
        // A provisional frame: every group starts at the origin and gets its final place in
        // _reorderItems.
        group->initWithFrame_name(GalleryGroup::makeBounds(g, bounds().size.width, int(desc.itemReps.size())), desc.name,
                                  int(desc.itemReps.size()), g.forIsolatedSubcat());
        addSubview(group);
        _groups.push_back(group);
        for (const auto& object : desc.itemReps) {
            fw::Ref<GalleryItem> item = _delegate->createItem(object.get());
            if (!item)
                continue;
            group->addSubview(item);
            // One flat list across the groups, in display order, next to the view hierarchy;
            // _removeCells has to empty both.
            _items.push_back(item);
        }
    }
    scrollToRevealTop();
}

void Gallery::reorderItems()
{
    _reorderItems();
    _reorderItems();  // the first pass may show or hide the scroller, which changes the width
    // The cells have moved, and with them their distance from the visible centre, which is the
    // priority of their thumbnail requests.
    GalleryQueue::shared().wake();
}

void Gallery::_reorderItems()
{
    fw::ScrollView* scroll = enclosingScrollView();
    if (!scroll) {
        fw::logf("%s - %@", "-[Gallery _reorderItems]", QStringLiteral("galleries need to be enclosed by scrollviews!"));
        return;
    }
    const double w = availableWidth();
    const GroupGeometrics g(float(w), _preferredItemSize, int(_items.size()), int(_groups.size()));
    std::vector<int> counts;
    for (const auto& group : _groups)
        counts.push_back(group->childCount());
    // Never lower than the visible area, so that a short gallery still starts at the upper edge
    // instead of sitting at the bottom.
    const double h = std::max(g.galleryHeight(counts, w), scroll->contentSize().height);
    setFrame(fw::Rect(0, 0, w, h));
    double top = bounds().origin.y + h;
    for (const auto& group : _groups) {
        // Walks down from the top edge. With a height of 348 and groups of 220 and 120, the first
        // group starts at y = 128, top then becomes 348 - 228 = 120, and the second starts at 0.
        const double gh = GalleryGroup::makeBounds(g, bounds().size.width, group->childCount()).size.height;
        group->setFrame(fw::Rect(0, top - gh, bounds().size.width, gh));
        top -= gh + kGroupGap;
        group->_reorderItems(g);
    }
    setNeedsDisplay(true);
    scrollToRevealTop();
}

void Gallery::_removeCells()
{
    // Dropped cells withdraw their pending requests: nothing keeps them queued.
    for (const auto& item : _items)
        item->documentWillClose();
    // Removing a group takes its cells out of the gallery with it. A cell being dragged survives
    // this through the reference held in _startDrag.
    for (const auto& group : _groups)
        group->removeFromSuperview();
    _groups.clear();
    _items.clear();
}

void Gallery::reloadGallery()
{
    doBeginReloadGallery();
    const fw::Rect b = bounds();
    const fw::Rect v = visibleRect();
    // The visible part is noted as fractions of the gallery, since its size may differ afterwards.
    // With a height of 1000, a view at 600 that shows 200 gives 0.6 and 0.2; at a new height of
    // 1500 this becomes 900 and 300. An empty gallery gives zeros instead of a division by zero.
    const double fx = b.size.width > 0 ? (v.origin.x - b.origin.x) / b.size.width : 0;
    const double fw_ = b.size.width > 0 ? v.size.width / b.size.width : 0;
    const double fy = b.size.height > 0 ? (v.origin.y - b.origin.y) / b.size.height : 0;
    const double fh = b.size.height > 0 ? v.size.height / b.size.height : 0;
    _removeCells();
    _initSubviews();
    reorderItems();
    const fw::Rect n = bounds();
    // Has to come after reorderItems, which ends by scrolling to the top and would undo it.
    scrollRectToVisible(fw::Rect(n.origin.x + fx * n.size.width, n.origin.y + fy * n.size.height, fw_ * n.size.width,
                                 fh * n.size.height));
    doEndReloadGallery();
}

void Gallery::reloadGallery_IfNecessary()
{
    if (!_delegate) {
        setNeedsDisplay(true);
        return;
    }
    const std::vector<fw::Object*> now = _delegate->galleryItemCurrentStateData();
    // The collection is a temporary that ends with this statement, so its pointers serve purely as
    // addresses to compare and are not followed.
    const std::vector<fw::Object*> wanted = _delegate->galleryItemInitizalistionData().plainEntries();
    // Compared as sets, so a different order or a repeated object alone does not cause a reload;
    // an added, removed or replaced object does.
    const QSet<const void*> a(now.begin(), now.end()), b(wanted.begin(), wanted.end());
    if (a != b)
        reloadGallery();
    else
        setNeedsDisplay(true);
}

void Gallery::scrollToRevealTop()
{
    const fw::Rect b = bounds();
    scrollRectToVisible(fw::Rect(b.origin.x, b.origin.y + b.size.height - 10, b.size.width, 10));
}

void Gallery::scrollToRevealItem(GalleryItem* item)
{
    if (item && item->superview())
        scrollRectToVisible(convertRectFromView(item->frame(), item->superview()));
}

void Gallery::drawRect(const fw::Rect&)
{
    for (size_t i = 0; i + 1 < _groups.size(); ++i) {
        const fw::Rect f = _groups[i]->frame();
        // Four below the group's lower edge is the middle of the gap of 8. The loop stops before
        // the last group, which has nothing beneath it.
        DrawFadedSeparatorLine(float(f.origin.x), float(f.origin.x + f.size.width), float(f.origin.y - 4));
    }
}

float Gallery::doFindPreferredItemSize()
{
    galleryLogOverride("-[Gallery doFindPreferredItemSize]", this);
    return 128;
}
void Gallery::doBeginReloadGallery() { galleryLogOverride("-[Gallery doBeginReloadGallery]", this); }
void Gallery::doEndReloadGallery() { galleryLogOverride("-[Gallery doEndReloadGallery]", this); }

// ---------------------------------------------------------------------------
// DraggableGallery

void DraggableGallery::initWithDelegate(IGalleryDelegate* delegate, IMaterialDocument* document)
{
    Gallery::initWithDelegate(delegate, document);
    // The type comes from the virtual hook, so the subclass decides which drags reach the methods
    // below.
    registerForDraggedTypes({doGetPboardType()});
    _highlighting = false;
}

QString DraggableGallery::_droppableFile(fw::DraggingInfo* info)
{
    fw::Pasteboard* pb = info ? info->draggingPasteboard() : nullptr;
    const QString type = doGetPboardType();
    if (!pb || !pb->types().contains(type))
        return {};
    const fw::Value list = pb->propertyListForType(type);
    const fw::Array* files = list.as<fw::Array>();
    // Exactly one file is accepted; a drag of several is refused as a whole rather than importing
    // the first.
    if (!files || files->count() != 1)
        return {};
    const QString path = files->objectAtIndex(0).toString();
    // Only the part after the last dot counts, in any case: chair.DAE passes, chair.dae.zip does
    // not.
    return QFileInfo(path).suffix().compare(QLatin1String("dae"), Qt::CaseInsensitive) == 0 ? path : QString();
}

unsigned DraggableGallery::draggingEntered(fw::DraggingInfo* info)
{
    if (_droppableFile(info).isEmpty())
        return fw::DragOperationNone;
    _highlighting = true;
    setNeedsDisplay(true);
    return fw::DragOperationCopy;
}

void DraggableGallery::draggingExited(fw::DraggingInfo*)
{
    _highlighting = false;
    setNeedsDisplay(true);
}

bool DraggableGallery::performDragOperation(fw::DraggingInfo* info)
{
    _highlighting = false;
    setNeedsDisplay(true);
    // The pasteboard is read again instead of keeping the path from draggingEntered. The result
    // tells whether a file was accepted, not whether its import worked, because doImportFile
    // returns nothing.
    const QString file = _droppableFile(info);
    if (!file.isEmpty())
        doImportFile(file);
    return !file.isEmpty();
}

void DraggableGallery::drawRect(const fw::Rect& dirty)
{
    // The cells' background comes first so that the highlight lies on top of it.
    Gallery::drawRect(dirty);
    if (_highlighting)
        ViewExt::highlightForDragAndDrop(this);
}

QString DraggableGallery::doGetPboardType()
{
    galleryLogOverride("-[DraggableGallery doGetPboardType]", this);
    return {};
}

void DraggableGallery::doImportFile(const QString&)
{
    galleryLogOverride("-[DraggableGallery doImportFile:]", this);
}

// ---------------------------------------------------------------------------
// GalleryItem

void GalleryItem::initWithCustomData(fw::Object* customData)
{
    fw::View::initWithFrame(fw::Rect(0, 0, 100, 100));
    _customData = fw::Ref<fw::Object>(customData);
}

IMaterialDocument* GalleryItem::document() const
{
    galleryLogOverride("-[GalleryItem document]", this);
    return nullptr;
}

void GalleryItem::documentWillClose()
{
    // GalleryItem itself is no request target, so the cast asks the concrete cell: FurnitureItem
    // implements the interface and is withdrawn, while a cell without it has nothing queued under
    // its name.
    if (auto* target = dynamic_cast<IReqTarget*>(this))
        GalleryQueue::shared().targetWillBeDeleted(target);
}

Gallery* GalleryItem::gallery() const
{
    for (fw::View* v = superview(); v; v = v->superview())
        if (auto* g = dynamic_cast<Gallery*>(v))
            return g;
    return nullptr;
}

float GalleryItem::distanceFromVisibleCentre() const
{
    Gallery* g = gallery();
    fw::ScrollView* scroll = g ? g->enclosingScrollView() : nullptr;
    if (!g || !scroll || !superview())
        return FLT_MAX;
    // The cell's frame is in its group's coordinates and has to be converted before it can be
    // compared with the visible rectangle. A cell centred at 178 in a view centred at 198 is 20
    // away; the horizontal offset is ignored.
    const fw::Rect f = g->convertRectFromView(frame(), superview());
    const fw::Rect v = scroll->documentVisibleRect();
    return float(std::fabs((f.origin.y + f.size.height * 0.5) - (v.origin.y + v.size.height * 0.5)));
}

void GalleryItem::drawRect(const fw::Rect&)
{
    fw::Color::whiteColor().set();
    fw::BezierPath::fillRect(bounds());
    fw::Color::blackColor().set();
    fw::BezierPath::strokeRect(bounds());
}

void GalleryItem::_getIconBounds(fw::Rect* icon, fw::Rect* name, const QString& str) const
{
    const fw::Rect b = bounds();
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(str, fw::TextAttributes());
    fw::Rect n;
    // Long names are cut to the cell width less 4 on either side. In a cell of 100 by 100, a text
    // of 60 by 12 gets the rectangle (20, 4, 60, 12), and the icon takes the remaining height as a
    // square of 84 at (8, 16).
    n.size.width = std::round(std::min(b.size.width - 8, size.width));
    n.size.height = std::round(size.height);
    n.origin.x = std::round((b.size.width - n.size.width) * 0.5);
    n.origin.y = 4;
    fw::Rect i;
    i.size.height = std::round(b.size.height - 4 - n.size.height);
    i.size.width = i.size.height;
    i.origin.x = std::round((b.size.width - i.size.width) * 0.5);
    i.origin.y = std::round(4 + n.size.height);
    if (icon)
        *icon = i;
    if (name)
        *name = n;
}

bool GalleryItem::_allowsDragAndDrop() const
{
    fw::Window* w = window();
    // While a sheet is open on the window no drag starts. A cell outside a window is not held
    // back.
    return !(w && w->attachedSheet());
}

void GalleryItem::mouseDown(fw::Event* e)
{
    // The same hook is tested here and, negated, in mouseDragged, so a cell starts its drag in one
    // of the two. The default is the press itself; an override returning false waits for the first
    // movement.
    if (_allowsDragAndDrop() && _startDragAndDropAtMouseDown())
        _startDrag(e);
}

void GalleryItem::mouseDragged(fw::Event* e)
{
    if (_allowsDragAndDrop() && !_startDragAndDropAtMouseDown())
        _startDrag(e);
}

fw::Ref<fw::Image> GalleryItem::doMakeImageForDragging(fw::Event*)
{
    galleryLogOverride("-[GalleryItem doMakeImageForDragging:]", this);
    return fw::Image::imageWithSize(bounds().size);
}

fw::Point GalleryItem::doGetHotspot(fw::Event* e, const fw::Size& imageSize) const
{
    const fw::Point p = e ? convertPointFromView(e->locationInWindow(), nullptr) : fw::Point();
    // The image's origin in the cell's coordinates, chosen so that the image is centred on the
    // pointer: a pointer at (60, 40) and an image of 100 by 80 give (10, 0). Without an event the
    // pointer counts as (0, 0).
    return fw::Point(std::round(p.x - imageSize.width * 0.5), std::round(p.y - imageSize.height * 0.5));
}

QString GalleryItem::doGetPboardType()
{
    galleryLogOverride("-[GalleryItem doGetPboardType]", this);
    return {};
}

void GalleryItem::_startDrag(fw::Event* e)
{
    fw::Pasteboard* pb = fw::Pasteboard::pasteboardWithName(fw::DragPboard);
    // The type is declared before doWritePasteboard adds the data that belongs to it.
    pb->declareTypes({doGetPboardType()}, this);
    doWritePasteboard(pb);
    // The temporary reference keeps the source image alive until the copy is drawn. The copy may
    // be null, which the size below allows for.
    fw::Ref<fw::Image> image = halfTransparentCopyOfImage(doMakeImageForDragging(e).get());
    const fw::Point at = doGetHotspot(e, image ? image->size() : fw::Size());
    fw::Ref<GalleryItem> keep(this);  // the drag may outlive a reload of the gallery
    // Both marks, on the cell and on its gallery, are set before the drag begins, so code that
    // runs during it finds them; draggingSessionEnded takes them back.
    _dragging = true;
    if (Gallery* g = gallery())
        g->beginDragSession();
    fw::DraggingSession::dragImage(this, image, at, e, pb, this, true);
}

void GalleryItem::draggingSessionEnded(const fw::Point&, unsigned)
{
    _dragging = false;
    if (Gallery* g = gallery())
        g->endDragSession();
}

fw::Ref<fw::Image> halfTransparentCopyOfImage(fw::Image* image)
{
    if (!image) {
        fw::logf("%s - %@ == NULL", "halfTransparentCopyOfImage", QStringLiteral("fpSrc"));
        return {};
    }
    fw::Ref<fw::Image> copy = fw::Image::imageWithSize(image->size());
    // The copy takes over the orientation before anything is drawn into it. The source image is
    // left unchanged, so a cell may pass its cached thumbnail.
    copy->setFlipped(image->isFlipped());
    copy->lockFocus();
    image->drawInRect(fw::Rect(fw::Point(), image->size()), fw::Rect(), fw::CompositingOperation::SourceOver, 0.5);
    copy->unlockFocus();
    return copy;
}
