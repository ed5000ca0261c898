/*
 * Runs the background editor's canvas: it turns mouse, key, menu and drop events into changes of
 * the floor's plan images and draws them over hints of the plan. Work on the items goes through an
 * AccessorBG; a command joins the one already running or opens its own for the length of the call.
 * Copying, key moves, rotation and modifier keys are left to manager objects created during
 * initialisation. The zoom step, hint mode and style live in the user defaults, and the canvas
 * reacts to their change notices. Files dragged in are kept as sessions that drive the preview
 * until the drop or the exit.
 */
#include "Classes/Panels/Background/BgPreview.h"

#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgEditorText.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgEditingManagers.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgStubItem.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/SnapSettings.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/SelectionRect.h"
#include "Classes/Base/AppKitExt.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Cursor.h"
#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

namespace {
// Filled during static initialisation, so key() must not rely on globals of other source files
// that may not be set up yet.
const QString kZoomIndexKey = BackgroundZoomPreference::key();


// Gives null for missing services and for a transaction that is not a background one, so callers
// have to test the result.
AccessorBG* bgOf(AccessorServices* services)
{
    return services ? dynamic_cast<AccessorBG*>(services->transaction()) : nullptr;
}

// Skips entries that are not graphics objects and returns references of its own, so the caller can
// walk the result while the source array changes. A null array gives an empty list.
std::vector<fw::Ref<GraphicsBaseObject>> objectsOf(const fw::Array* items)
{
    std::vector<fw::Ref<GraphicsBaseObject>> out;
    if (items)
        for (const fw::Value& v : *items)
            if (auto* o = v.as<GraphicsBaseObject>())
                out.emplace_back(o);
    return out;
}

}  // namespace

// The menus and the context menu reach the canvas's commands by their action names.
static void setupBgPreview(fw::Class& c)
{
    auto command = [&c](const char* action, void (BgPreview::*member)()) {
        // The inner lambda outlives this function and therefore copies the member pointer; c is
        // used just during registration. The cast is unchecked, so these methods belong on
        // BgPreview's class alone.
        c.addMethod(action, [member](fw::Object* o, const fw::Arguments&) {
            (static_cast<BgPreview*>(o)->*member)();
            return fw::Value();
        });
    };
    command("selectAll:", &BgPreview::selectAll);
    command("deselectAll:", &BgPreview::deselectAll);
    command("cut:", &BgPreview::cut);
    command("copy:", &BgPreview::copy);
    command("paste:", &BgPreview::paste);
    // The strings have to match those in validateAction, which refuses a name it does not know.
    command("delete:", &BgPreview::delete_);
    command("duplicate:", &BgPreview::duplicate);
    command("zoomIn:", &BgPreview::zoomIn);
    command("zoomOut:", &BgPreview::zoomOut);
    command("zoomDefault:", &BgPreview::zoomDefault);
}
FW_DEFINE_CLASS_WITH(BgPreview, GraphicsView, fw::NotArchivable, setupBgPreview)

void BgPreviewDragSession::updateWithDraggingLocation(fw::Point windowPoint)
{
    pos = windowPoint;
    if (image)
        pos.y += zoomFactor * image->size().height;
}

BgPreview::BgPreview() = default;
// Leaves the listener lists first, so that no preference notice reaches a half-destroyed canvas,
// then tells the styles the document is closing.
BgPreview::~BgPreview()
{
    _stopObserving();
    for (const auto& p : _perspectives)
        p->documentWillClose();
}

// Call it once, before other use. The container goes in first because bgContainer() reads it back
// from the graphics layer. The final zoomIndexDidChange needs the zoom list filled and brings the
// canvas to the stored step.
BgPreview* BgPreview::initWithDocument(IModelDocument* document, BgContainer* container)
{
    initWithGraphicsLayer(container);
    _document = document;
    // The canvas's own styles, with the screen's settings.
    const auto add = [&](fw::Ref<StandardPerspective> style, const QString& prefix) {
        style->initWithDocument(document, prefix, false);
        _perspectives.push_back(style);
    };
    // The position in this list is the number stored as perspectiveIndex: 0 standard, 1 CAD, 2
    // detail. Changing the order would change what a stored setting shows.
    add(fw::make<StandardPerspective>(), StandardPerspective::factoryPrefix());
    add(fw::make<CADPerspective>(), CADPerspective::factoryPrefix());
    add(fw::make<DetailPerspective>(), DetailPerspective::factoryPrefix());

    _keyMoveManager = fw::make<BgKeyMoveManager>();
    _keyMoveManager->initWithPreview(this);
    _modifierManager = fw::make<BgModifierManager>();
    _copyPasteManager = fw::make<BgCopyPasteManager>();
    _copyPasteManager->initWithDocument(document, container, this);
    FloorView* plan = document ? dynamic_cast<FloorView*>(document->floorView()) : nullptr;
    _rotateManager = fw::make<BgRotateManager>();
    _multiSelectionSnapManager = fw::make<BgMultiSelectionSnapManager>();
    _rotateManager->initWithPreview(this, plan && plan->settingsManager() ? plan->settingsManager()->settings() : nullptr);
    _zooms = ZoomManager::buildZoomArray();
    for (double z : _zooms)
        _zoomNames.append(fw::format("%.0f ", z * 2) + QStringLiteral("%"));
    registerForDraggedTypes({fw::FilenamesPboardType});
    Preferences::addListener<BackgroundZoomPreference>(this);
    Preferences::addListener<BackgroundHintModePreference>(this);
    Preferences::addListener<PerspectiveIndexPreference>(this);
    _observing = true;
    zoomIndexDidChange();
    return this;
}

void BgPreview::documentDidLoad(AccessorBG& accessor)
{
    GraphicsView::documentDidLoad(accessor.services.get());
    _loaded = true;
}

void BgPreview::documentWillClose()
{
    _stopObserving();
    GraphicsView::documentWillClose();
    _loaded = false;
}

// The flag makes a second call harmless: closing the document and the destructor both come through
// here.
void BgPreview::_stopObserving()
{
    if (!_observing)
        return;
    _observing = false;
    Preferences::removeListener<BackgroundZoomPreference>(this);
    Preferences::removeListener<BackgroundHintModePreference>(this);
    Preferences::removeListener<PerspectiveIndexPreference>(this);
}

// Every canvas follows the shared zoom step; the hints and style redraw.
void BgPreview::preferenceDidChange(BackgroundZoomPreference)
{
    zoomIndexDidChange();
    setNeedsDisplay(true);
}

void BgPreview::preferenceDidChange(BackgroundHintModePreference)
{
    rebuildHintItems();
    setNeedsDisplay(true);
}

void BgPreview::preferenceDidChange(PerspectiveIndexPreference) { setNeedsDisplay(true); }

// Does nothing until the document is loaded and a container is there. A change made while an
// accessor is running joins that one instead of opening a second.
void BgPreview::rebuildHintItems()
{
    if (!_loaded || !bgContainer())
        return;
    if (AccessorBG* live = GetCurrentAccessorBG()) {
        BgStubItem::rebuildBgStubItems(*live);
        return;
    }
    AccessorBG accessor(static_cast<IBgPreview*>(this), AccessorReason::AdHocChange, true);
    BgStubItem::rebuildBgStubItems(accessor);
}

BgContainer* BgPreview::bgContainer() const { return dynamic_cast<BgContainer*>(graphicsLayer()); }
IBgContainer* BgPreview::bgPreviewContainer() { return bgContainer(); }

// Runs the work in the accessor already active, so that its changes stay part of that operation,
// and otherwise in a new one that ends with this call. The reason counts just for the new one; a
// running accessor keeps its own.
template <class Work>
void BgPreview::_withAccessor(int reason, Work work)
{
    if (AccessorBG* live = GetCurrentAccessorBG()) {
        work(*live);
        return;
    }
    AccessorBG own(static_cast<IBgPreview*>(this), reason, true);
    work(own);
}

// ---------------------------------------------------------------------------
// Zoom

int BgPreview::zoomIndex() const
{
    const qint64 i = fw::UserDefaults::standardUserDefaults().integerForKey(kZoomIndexKey);
    return int(std::clamp<qint64>(i, 0, qint64(_zooms.size()) - 1));
}

// Tests for an empty list before asking for the index, since the clamp in zoomIndex needs at least
// one step. A step of 50 gives the factor 0.5.
float BgPreview::zoomFactorOfStep() const { return _zooms.empty() ? 0.5f : float(_zooms[size_t(zoomIndex())] * 0.01); }

// Writes just the default and leaves the view alone; the zoom itself changes when the preference
// notice calls zoomIndexDidChange.
void BgPreview::changeZoomIndex(int index)
{
    index = std::clamp(index, 0, int(_zooms.size()) - 1);
    // Every open canvas follows the default it observes.
    fw::UserDefaults::standardUserDefaults().setInteger(index, kZoomIndexKey);
}

void BgPreview::zoomIndexDidChange()
{
    // The new factor has to be set before the items and the selection rectangle are told, because
    // the rectangle is handed zoomFactor() below.
    setZoomFactor(zoomFactorOfStep());
    _withAccessor(AccessorReason::AdHocRead, [this](AccessorBG& a) {
        const fw::Ref<fw::Array> all = a.AllBgItems();
        // Goes through the items of the whole container, not just the floor shown.
        for (const fw::Value& v : *all)
            if (auto* item = v.as<BgItem>())
                item->zoomIndexDidChange();
        if (SelectionRect* r = selectionRect())
            r->zoomDidChange(zoomFactor(), a.services.get());
        a.MarkTrigger(UpdateMap::FV_DID_RESIZE);
    });
    setNeedsDisplay(true);
}

// ---------------------------------------------------------------------------
// Item lists

fw::Ref<fw::Array> BgPreview::_currentItems(AccessorServices* accessor) const
{
    AccessorBG* bg = bgOf(accessor);
    if (!bg)
        fw::logf("%s - %@", "AssertIsAccessorBG", "no accessor bg");
    return bg && bg->newBgItems ? bg->newBgItems : fw::make<fw::Array>();
}

std::vector<fw::Ref<GraphicsBaseObject>> BgPreview::doGetItemsInCurrentLayer_Drag(AccessorServices* accessor)
{
    return objectsOf(_currentItems(accessor).get());
}

std::vector<fw::Ref<GraphicsBaseObject>> BgPreview::doGetItemsInCurrentLayer_Cursor(AccessorServices* accessor)
{
    return objectsOf(_currentItems(accessor).get());
}

// Lists what the canvas has to be large enough for. Hint mode 0 adds walls, nodes, ceilings and
// ceiling groups to the images, mode 1 also gaps and furniture; another mode leaves the images
// alone.
std::vector<fw::Ref<GraphicsBaseObject>> BgPreview::doGetItemsInCurrentLayer_OptRect(AccessorServices* accessor)
{
    AccessorBG* bg = bgOf(accessor);
    if (!bg)
        return {};
    std::vector<fw::Ref<GraphicsBaseObject>> out = objectsOf(bg->AllBgItems().get());
    // The canvas is large enough for the plan it shows as hints, on every floor.
    const qint64 mode = fw::UserDefaults::standardUserDefaults().integerForKey("bgHintMode");
    Building* building = _document ? _document->building() : nullptr;
    if (building && (mode == 0 || mode == 1))
        for (const fw::Value& v : *building->floors())
            if (auto* floor = v.as<Floor>()) {
                for (fw::Array* list : {floor->getWalls(*bg), floor->getNodes(*bg), floor->getCeilings(*bg),
                                        floor->getCeilingGroups(*bg)})
                    for (auto& o : objectsOf(list))
                        out.push_back(o);
                if (mode == 1)
                    for (fw::Array* list : {floor->getGaps(*bg), floor->getFurnitures(*bg)})
                        for (auto& o : objectsOf(list))
                            out.push_back(o);
            }
    return out;
}

bool BgPreview::doGetAllowsSelectionRect(AccessorServices* accessor) { return _currentItems(accessor)->count() > 0; }

void BgPreview::optimalRectDidChange(AccessorDoc& accessor)
{
    // An empty canvas (no image, no plan under it) has nothing to be fitted to until the first
    // item comes: it keeps its frame; after the first fit the view port is always part of the fit.
    if (!_fittedOnce) {
        if (optimalRectForAllObjectsInCurrentLayer(accessor.services.get()).isEmpty)
            return;
        // Set once and not reset here, so a canvas emptied later still goes through the normal
        // fit.
        _fittedOnce = true;
    }
    GraphicsView::optimalRectDidChange(accessor.services.get());
}

void BgPreview::itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor)
{
    // Objects that are not graphics objects have no part in the view's state and are passed over.
    if (auto* o = dynamic_cast<GraphicsBaseObject*>(item))
        GraphicsView::itemWillBeDeleted(o, accessor.services.get());
}

void BgPreview::bgItemCountDidChange(int) { setNeedsDisplay(true); }

// ---------------------------------------------------------------------------
// Edit commands

void BgPreview::selectAll()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) {
        // Ignored while the button is down, so that the selection does not change under a running
        // drag.
        if (!inMouseDown_())
            a.SetSelection(a.newBgItems.get());
    });
}

void BgPreview::deselectAll()
{
    _withAccessor(AccessorReason::EditCommand, [](AccessorBG& a) { a.ClearSelection(); });
}

void BgPreview::cut()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) { _copyPasteManager->cutSelection(a); });
}

void BgPreview::copy()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) { _copyPasteManager->copySelection(a); });
}

void BgPreview::paste()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) { _copyPasteManager->pasteSelection(a); });
}

void BgPreview::delete_()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) { _copyPasteManager->deleteSelection(a); });
}

void BgPreview::duplicate()
{
    _withAccessor(AccessorReason::EditCommand, [this](AccessorBG& a) { _copyPasteManager->duplicateSelection(a); });
}

// Decides whether a command can run now, for the menus and for the context menu alike. The answer
// depends on the accessor's current selection and items, so a selection change has to come before
// the question.
bool BgPreview::validateAction(const QString& action, AccessorBG& a)
{
    BgCopyPasteManager* m = _copyPasteManager.get();
    if (action == "cut:")
        return m->canCut(a);
    if (action == "copy:")
        return m->canCopy(a);
    if (action == "paste:")
        return m->canPaste(a);
    if (action == "delete:")
        return m->canDelete(a);
    if (action == "duplicate:")
        return m->canDuplicate(a);
    if (action == "selectAll:")
        return a.newBgItems && a.newBgItems->count() > 0;
    if (action == "deselectAll:")
        return a.newSelection && a.newSelection->count() > 0;
    if (action == "zoomIn:")
        return canZoomIn();
    if (action == "zoomOut:")
        return canZoomOut();
    if (action == "zoomDefault:")
        return true;
    // Moving to another storey and the plan's other commands do not apply to plan images.
    return false;
}

// Takes the running accessor if there is one and otherwise opens one for reading. Something other
// than a menu item is answered with false.
bool BgPreview::validateUserInterfaceItem(fw::Object* item)
{
    auto* menuItem = dynamic_cast<fw::MenuItem*>(item);
    if (!menuItem)
        return false;
    const QString action = menuItem->action().name();
    if (AccessorBG* live = GetCurrentAccessorBG())
        return validateAction(action, *live);
    AccessorBG own(static_cast<IBgPreview*>(this), AccessorReason::AdHocRead, false);
    return validateAction(action, own);
}

// ---------------------------------------------------------------------------
// Drawing

StandardPerspective* BgPreview::_currentPerspective() const
{
    static const char* const function = "-[BgPreview _currentPerspective]";
    const fw::Value stored = fw::UserDefaults::standardUserDefaults().objectForKey("perspectiveIndex");
    // A missing setting is told apart from a stored 0, which would be the standard style.
    if (stored.isNull()) {
        fw::logf("%s - %@", function, "key 'perspectiveIndex' not found in NSUserDefaults!");
        return nullptr;
    }
    const qint64 index = stored.toInt();
    // Callers have to cope with null: drawing then goes on without hints and with full opacity as
    // the limit.
    if (index < 0 || index > 2 || index >= qint64(_perspectives.size())) {
        fw::logf("%s - %@ : %i", function, "index out of bounds", int(index));
        return nullptr;
    }
    return _perspectives[size_t(index)].get();
}

void BgPreview::drawRect(const fw::Rect& dirtyRect)
{
    if (AccessorBG* live = GetCurrentAccessorBG())
        _drawRect(dirtyRect, *live);
    else {
        AccessorBG own(static_cast<IBgPreview*>(this), AccessorReason::AdHocRead, false);
        _drawRect(dirtyRect, own);
    }
    // The dragged pictures come last, above the whole canvas, and need no accessor.
    if (_dragSessions.empty())
        return;
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContext();
    if (!gc)
        return;
    const float z = zoomFactor();
    gc->saveState();
    gc->concatCTM(makeFVTransform());
    const fw::Point off = drawOffset();
    // Turns the dirty rectangle into plan coordinates by undoing zoom and offset. With zoom 0.5
    // and offset (10, 20), a rectangle at (100, 50) sized 100 by 50 becomes one at (190, 80) sized
    // 200 by 100.
    const fw::Rect m(dirtyRect.origin.x / z - off.x, dirtyRect.origin.y / z - off.y, dirtyRect.size.width / z,
                     dirtyRect.size.height / z);
    for (const BgPreviewDragSession& s : _dragSessions)
        if (s.image)
            BgItem::previewDraggedImage(*s.image, m, localCor(s.pos), s.image->size());
    gc->restoreState();
}

// Draws the floor's plan beneath the images. Mode 0 stops after ceilings, measurements and walls,
// mode 1 goes on with gaps and furniture, and other modes draw nothing. Later calls paint over
// earlier ones, so selected pieces come after unselected ones.
void BgPreview::_drawHints(fw::Rect m, const fw::AffineTransform& t, StandardPerspective* style, int mode)
{
    if (!style) {
        fw::logf("%s - %@ == NULL", "+[BgPreview _bgDrawHintWNC:fvTransform:perspective:]", "pPerspective");
        return;
    }
    if (mode != 0 && mode != 1)
        return;
    style->renderCeilingItemsLayer(m, t);
    style->renderWNCMetricsLayer(m);
    style->renderWNCItemsLayer(m, t);
    if (mode != 1)
        return;
    style->renderGapFlapsLayer(m);
    style->renderFurnitureFlapsLayer(m);
    style->renderFurnitureMetricsLayer(m);
    style->renderUnselectedGapItemsLayer(m);
    style->renderUnselectedFurnitureItemsLayer(m);
    style->renderSelectedGapItemsLayer(m);
    style->renderSelectedFurnitureItemsLayer(m);
}

// Paints from back to front: white, grid, hints, images, rotation marks, selection rectangle. A
// pushed render context has to be popped before returning, so an early exit between the two would
// leave it behind.
void BgPreview::_drawRect(const fw::Rect& r, AccessorBG& accessor)
{
    fw::GraphicsContext* gc = fw::GraphicsContext::currentContext();
    if (!gc)
        return;
    StandardPerspective* style = _currentPerspective();
    const float maxOpacity = style ? style->bgItemMaxOpacity() : 1.0f;
    Building* building = _document ? _document->building() : nullptr;
    Floor* floor = building ? building->selectedFloor() : nullptr;
    // Set before the render context is pushed, since the style draws with this accessor.
    accessor.SetZoomFactor(zoomFactor());
    if (style)
        style->pushRenderContext(accessor, floor, nullptr, maxOpacity);
    fw::Color::whiteColor().setFill();
    gc->fillRect(r);
    doDrawGridWithClipRect(r);
    const float z = zoomFactor();
    const fw::AffineTransform t = makeFVTransform();
    gc->saveState();
    gc->concatCTM(t);
    const fw::Point off = drawOffset();
    const fw::Rect m(r.origin.x / z - off.x, r.origin.y / z - off.y, r.size.width / z, r.size.height / z);
    _drawHints(m, t, style, int(fw::UserDefaults::standardUserDefaults().integerForKey("bgHintMode")));
    if (accessor.newBgItems && accessor.newBgItems->count() > 0)
        BgLayer::drawInClipRect(m, this, maxOpacity, true, *accessor.newBgItems);
    _rotateManager->drawRect(m, accessor);
    if (SelectionRect* band = selectionRect())
        band->drawSelectionRect(m);
    // Ends the plan coordinates; the drop highlight after it is drawn in the view's own.
    gc->restoreState();
    if (!_dragSessions.empty())
        ViewExt::highlightForDragAndDrop(this);
    if (style)
        style->popRenderContext();
    // An empty layer says how to begin.
    if ((!accessor.newBgItems || accessor.newBgItems->isEmpty()) && _receivesForwardedMouseMoves) {
        // The background is painted in view coordinates, the text under the canvas transform
        // again, in a saved state of its own.
        drawMessageBackground(r);
        gc->saveState();
        gc->concatCTM(t);
        drawMessageText(bgLocalized("STR_NO_BG_ITEMS_HINT"), r);
        gc->restoreState();
    }
}

// ---------------------------------------------------------------------------
// Mouse

GVEvent BgPreview::makeGVEvent(fw::Event* e) const
{
    GVEvent r;
    if (!e)
        return r;
    r.locationInWindow = e->locationInWindow();
    r.localCor = localCor(r.locationInWindow);
    r.type = quint64(e->type());
    r.modifierFlags = e->modifierFlagsOfEvent();
    // Event types outside 1 to 7 are not asked for a click count and get 0.
    const bool button = r.type >= 1 && r.type <= 7;
    r.clickCount = button ? e->clickCount() : 0;
    r.window = e->window();
    return r;
}

void BgPreview::_setCursorAt(fw::Point p, AccessorBG& accessor)
{
    // Invalidating the trigger makes the cursor count as changed even when the pointer stays on
    // the same spot, for instance after a button goes down.
    accessor.services->invalidateTrigger("CURSOR");
    accessor.services->setCursorLocation(p);
}

// The first match wins: rotate handle, then size handle, then an image body, then the plain arrow.
// Handles go first because they can lie over an image. A handle check of 0 or more counts as a
// hit, and the offset it fills in is not used here.
void BgPreview::updateBgCursor(AccessorDoc& accessor)
{
    auto* bg = dynamic_cast<AccessorBG*>(&accessor);
    if (!bg || !window())
        return;
    const fw::Point p = localCor(pointerLocationInWindow());
    fw::Ref<fw::Cursor> cursor = fw::Cursor::arrowCursor();
    fw::Point offset;
    GraphicsBaseObject* rep = bg->services->GetSelectionRepresentative();
    if (rep && rep->checkPointInRotateHandle(p, &offset, this, bg->services.get()) >= 0)
        cursor = fw::Cursor::crosshairCursor();
    else if (rep && rep->checkPointInHandle(p, &offset, this, bg->services.get()) >= 0)
        cursor = fw::Cursor::pointingHandCursor();
    else
        for (const auto& item : doGetItemsInCurrentLayer_Cursor(bg->services.get()))
            if (item->checkPointInObject(p)) {
                cursor = inMouseDown_() ? fw::Cursor::closedHandCursor() : fw::Cursor::openHandCursor();
                break;
            }
    // Set just when it differs from the one showing.
    if (cursor.get() != fw::Cursor::currentCursor())
        cursor->set();
}

void BgPreview::mouseDown(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    // Control-click is treated as a right click. It is handed on before an accessor is opened
    // here, because rightMouseDown opens its own and must end it before the menu runs.
    if (r.type == quint64(fw::EventType::RightMouseDown) || (r.modifierFlags & fw::ControlKeyMask)) {
        rightMouseDown(e);
        return;
    }
    AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::MouseDown, true);
    GraphicsView::doMouseDown(r, *a.services);
    _setCursorAt(r.localCor, a);
    _modifierManager->updateFlagsFromEvent(r);
}

void BgPreview::mouseDragged(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    {
        // The accessor ends with this block, so the editor's fields are refreshed after the move
        // is complete.
        AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::MouseDragged, true);
        GraphicsView::doMouseDragged(r, *a.services);
        _setCursorAt(r.localCor, a);
    }
    itemValuesDidChange();
    setNeedsDisplay(true);
}

void BgPreview::itemValuesDidChange()
{
    BgContainer* container = bgContainer();
    // Without a container or an open editor there are no fields to refresh.
    if (auto* editor = container ? dynamic_cast<BackgroundEditorController*>(container->backgroundEditorController()) : nullptr)
        editor->refreshBgFieldValues();
}

void BgPreview::mouseUp(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::MouseUp, true);
    GraphicsView::doMouseUp(r, *a.services);
    _setCursorAt(r.localCor, a);
    setNeedsDisplay(true);
    // Cleared after doMouseUp, which may still need to know of the drag, and before the accessor
    // ends with the function, so work done at its end sees the button as up.
    setInMouseDown_(false);
}

fw::Ref<fw::Menu> BgPreview::contextMenuAtPoint(fw::Point p, AccessorBG& a)
{
    _rotateManager->contextMenuWillPopup();
    fw::Ref<fw::Array> hit = BgItemsAtPoint(a, p);
    // The click selects what lies under it before the menu is built, so that cut, copy and the
    // others are validated for the items just hit.
    if (hit && hit->count() > 0)
        a.SetSelection(hit.get());
    else
        a.ClearSelection();
    auto menu = fw::Menu::menuWithTitle(QString());
    auto item = [&](const char* key, const char* action) {
        auto i = fw::MenuItem::itemWithTitle(bgLocalized(key), fw::Selector(action), QString());
        // A command that cannot run now still appears, but without a target.
        if (validateAction(QString::fromLatin1(action), a))
            i->setTarget(this);
        menu->addItem(i);
    };
    if (hit && hit->count() > 0) {
        item("STR_CUT", "cut:");
        item("STR_COPY", "copy:");
        item("STR_PASTE", "paste:");
        item("STR_DELETE", "delete:");
        item("STR_DUPLICATE", "duplicate:");
    } else {
        item("STR_ZOOM_IN", "zoomIn:");
        item("STR_ZOOM_OUT", "zoomOut:");
        menu->addItem(fw::MenuItem::separatorItem());
        item("STR_PASTE", "paste:");
    }
    return menu;
}

void BgPreview::rightMouseDown(fw::Event* e)
{
    const GVEvent r = makeGVEvent(e);
    fw::Ref<fw::Menu> menu;
    {
        AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::MouseDown, true);
        menu = contextMenuAtPoint(r.localCor, a);
    }
    // The menu runs after the accessor has ended, so its commands open their own.
    if (menu)
        fw::Menu::popUpContextMenu(menu.get(), e, this);
    else
        fw::logf("%s - %@ == NULL", "-[BgPreview _handleControlClick:eventForPopupMenu:accessor:]", "contextMenu");
}

void BgPreview::forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor)
{
    if (auto* bg = dynamic_cast<AccessorBG*>(&accessor); bg && e)
        _setCursorAt(localCor(e->locationInWindow()), *bg);
}

// ---------------------------------------------------------------------------
// Keys

void BgPreview::keyDown(fw::Event* e)
{
    if (!e)
        return;
    bool handled = false;
    {
        AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::KeyDown, true);
        const unsigned short code = e->keyCode();
        // While the mouse button is down, neither Delete nor Escape is acted on here.
        if ((code == fw::KeyCode::Delete || code == fw::KeyCode::ForwardDelete) && !inMouseDown_() &&
            _copyPasteManager->canDelete(a)) {
            _copyPasteManager->deleteSelection(a);
            handled = true;
        } else if (code == fw::KeyCode::Escape && !inMouseDown_()) {
            // A rotation in progress keeps its selection; Escape just beeps.
            if (_rotateManager->inRotating())
                fw::Application::beep();
            else
                a.ClearSelection();
            handled = true;
        }
        // Asked even when the key was handled above, so the move manager sees each key press.
        if (_keyMoveManager->keyDown(code, e->isARepeat(), a))
            handled = true;
        _modifierManager->setFlags(e->modifierFlagsOfEvent());
        setNeedsDisplay(true);
    }
    // The base class gets the key after the accessor has ended, and just when nobody here used it.
    if (!handled)
        GraphicsView::keyDown(e);
}

void BgPreview::keyUp(fw::Event* e)
{
    if (!e)
        return;
    bool handled = false;
    {
        AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::KeyUp, true);
        handled = _keyMoveManager->keyUp(e->keyCode(), a);
        _modifierManager->setFlags(e->modifierFlagsOfEvent());
    }
    if (!handled)
        GraphicsView::keyUp(e);
}

void BgPreview::flagsChanged(fw::Event* e)
{
    if (!e)
        return;
    AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::FlagsChanged, true);
    _modifierManager->setFlags(e->modifierFlagsOfEvent());
    // Comes after the new flags are stored, so that a running rotation can follow the changed
    // modifiers.
    _rotateManager->flagsChanged();
    setNeedsDisplay(true);
}

bool BgPreview::resignFirstResponder()
{
    // Ends a key move in progress, since the key's release will go to another responder.
    _withAccessor(AccessorReason::StopTimers, [this](AccessorBG& a) { _keyMoveManager->doResign(a); });
    return GraphicsView::resignFirstResponder();
}

// ---------------------------------------------------------------------------
// File drops

unsigned BgPreview::_dragOperation() const
{
    // One usable file is enough to offer a copy; with none the drag is refused.
    return _dragSessions.empty() ? fw::DragOperationNone : fw::DragOperationCopy;
}

unsigned BgPreview::draggingEntered(fw::DraggingInfo* info)
{
    {
        AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::Miscellaneous, true);
        // A key move still running is ended in an accessor of its own before the drag begins.
        _keyMoveManager->doResign(a);
    }
    // Drops what an earlier drag may have left, so that its files are not added twice.
    _dragSessions.clear();
    if (BgDragAndDropManager::acceptsDraggingInfo(info))
        for (const QString& path : BgDragAndDropManager::draggedFileNames(info)) {
            QString tooLarge;
            fw::Ref<fw::Image> image = BgDragAndDropManager::loadCappedImage(path, &tooLarge);
            // An image too large to decode comes along without a picture: the drop tells why it
            // is refused.
            if (!image && tooLarge.isEmpty()) {
                BgDragAndDropManager::loadImageDidFail(path);
                continue;
            }
            if (image)
                image->setFlipped(true);
            BgPreviewDragSession s;
            s.filePath = path;
            s.image = image;
            // Zoom and picture have to be in place before the location is set, as the shift by the
            // picture's height uses both.
            s.zoomFactor = zoomFactor();
            s.updateWithDraggingLocation(info->draggingLocation());
            _dragSessions.push_back(s);
        }
    setNeedsDisplay(true);
    return _dragOperation();
}

unsigned BgPreview::draggingUpdated(fw::DraggingInfo* info)
{
    for (BgPreviewDragSession& s : _dragSessions)
        s.updateWithDraggingLocation(info ? info->draggingLocation() : s.pos);
    setNeedsDisplay(true);
    return _dragOperation();
}

void BgPreview::draggingExited(fw::DraggingInfo*)
{
    _dragSessions.clear();
    setNeedsDisplay(true);
}

bool BgPreview::performDragOperation(fw::DraggingInfo* info)
{
    if (!_dragSessions.empty()) {
        QStringList paths;
        for (BgPreviewDragSession& s : _dragSessions) {
            if (info)
                s.updateWithDraggingLocation(info->draggingLocation());
            paths.append(s.filePath);
        }
        // The drop point is the pictures' upper-left corner, as their preview showed them.
        const fw::Point origin = localCor(_dragSessions.front().pos);
        {
            AccessorBG a(static_cast<IBgPreview*>(this), AccessorReason::PerformDrop, true);
            if (_dropHandler)
                _dropHandler(paths, origin, a);
        }
        _dragSessions.clear();
        // Takes the keyboard focus, so that Delete and the move keys act on this canvas straight
        // after the drop.
        if (fw::Window* w = window())
            w->makeFirstResponder(this);
    }
    setNeedsDisplay(true);
    return false;
}
