/*
 * Runs an editor sheet on a separate BgContainer that is filled from the document's own container
 * and copied back in _applyAndSetupFinalUndo. A static map keyed by document owns the open editor
 * from showBackgroundEditorPanel until _shutdown erases the entry, so lookups, reopening and
 * closing all go through that map. Edits to the images run inside an AccessorBG, either passed in
 * by the caller or opened for that one step; code that may run during a step asks
 * GetCurrentAccessorBG first. The controls are created on the first layout callback and reach the
 * action methods by selector name. The sheet's document, its window and the fields view come from
 * the IBgEditorHost seam.
 */
#include "Classes/Panels/Background/BackgroundEditorController.h"

#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgEditorText.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgCropPercentsController.h"
#include "Classes/Panels/Background/BgEditingManagers.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"
#include "Classes/Panels/Background/BgStubItem.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoBgCommands.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ClipView.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/SavePanel.h"

#include <QtCore/QFileInfo>
#include <map>

namespace {

// The open editor of each document (one at a time), kept until it shuts down.
std::map<IModelDocument*, fw::Ref<BackgroundEditorController>>& openEditors()
{
    // Built on first use. The map's Ref is what keeps an editor alive once
    // showBackgroundEditorPanel has returned its raw pointer; the key is an unowned document
    // pointer, so the entry must be erased before the document goes away.
    static std::map<IModelDocument*, fw::Ref<BackgroundEditorController>> editors;
    return editors;
}

// Gives null both for a null document and for a container that is not a BgContainer, so callers
// need a single check.
BgContainer* ownContainerOf(IModelDocument* document)
{
    return document ? dynamic_cast<BgContainer*>(document->bgContainer()) : nullptr;
}

// Fallback host with plain behaviour. Its null panelDocument makes showBackgroundEditorPanel give
// up before an editor is created; the window and the fields view it makes are ordinary ones
// without forwarding or inspector fields.
struct AbsentBgEditorHost final : IBgEditorHost {
    IExtPanelDocument* panelDocument(IModelDocument*) override
    {
        fw::logMissing("IBgEditorHost::panelDocument");
        return nullptr;
    }
    fw::Ref<fw::Window> makeWindow(const fw::Rect& rect, unsigned style, IModelDocument*, fw::Object*) override
    {
        return fw::Window::create(rect, style);
    }
    void setWindowBgContainer(fw::Window*, fw::Object*) override {}
    fw::Ref<fw::View> makeFieldsView(const fw::Rect& frame) override
    {
        auto view = fw::make<fw::View>();
        view->initWithFrame(frame);
        return view;
    }
    void showSelectionInFieldsView(fw::View*, const fw::Array*, AccessorDoc&) override {}
    void clearFieldsView(fw::View*) override {}
};
}  // namespace

// One shared instance, created on first call, that lives until the program ends; callers get a
// reference and own nothing.
IBgEditorHost& IBgEditorHost::absent()
{
    static AbsentBgEditorHost host;
    return host;
}
FW_SEAM_NAME(IBgEditorHost);

// The buttons and pop-ups send their actions by name.
static void setupBackgroundEditorController(fw::Class& c)
{
    // Wraps a member function as a method that can be called by name. A call without arguments
    // passes a null sender. The static_cast holds because the methods are added only to this
    // class. Each name, including its colon, must match the Selector string set in _makeControls,
    // or the control's action finds no method here.
    auto action = [&c](const char* name, void (BackgroundEditorController::*member)(fw::Object*)) {
        c.addMethod(name, [member](fw::Object* o, const fw::Arguments& a) {
            (static_cast<BackgroundEditorController*>(o)->*member)(a.empty() ? nullptr : a[0].toObject());
            return fw::Value();
        });
    };
    action("doAddNewItem:", &BackgroundEditorController::doAddNewItem);
    action("doRemoveSelectedItem:", &BackgroundEditorController::doRemoveSelectedItem);
    action("floorSwitchChanged:", &BackgroundEditorController::floorSwitchChanged);
    action("zoomChanged:", &BackgroundEditorController::zoomChanged);
    action("perspectiveChanged:", &BackgroundEditorController::perspectiveChanged);
}
FW_DEFINE_CLASS_WITH(BackgroundEditorController, ExtPanelController, fw::NotArchivable, setupBackgroundEditorController)

BackgroundEditorController::BackgroundEditorController() = default;

BackgroundEditorController::~BackgroundEditorController()
{
    // The container holds a plain back pointer to its editor. It is cleared only while it still
    // points here, so an editor registered later is left alone; after _shutdown it is already
    // null.
    if (_editingContainer && _editingContainer->backgroundEditorController() == this)
        _editingContainer->setBackgroundEditorController(nullptr);
}

// Accepts a null container: no back pointer is set then, and doDocumentDidLoad logs the missing
// container and stops.
BackgroundEditorController* BackgroundEditorController::initWithDocument(IExtPanelDocument* panelDocument,
                                                                           IModelDocument* document,
                                                                           BgContainer* editingContainer)
{
    ExtPanelController::initWithDocument(panelDocument);
    _modelDocument = document;
    _editingContainer = fw::Ref<BgContainer>(editingContainer);
    _preview = fw::make<BgPreview>();
    _preview->initWithDocument(document, editingContainer);
    // The handler is stored in the preview, which this controller owns. A strong reference in it
    // would form a cycle and keep both alive, hence the weak one that is locked for each drop.
    fw::WeakRef<BackgroundEditorController> weak(this);
    // The drop counts as accepted when at least one file became an image. With three files of
    // which one is refused, the count is 2 and the answer is true; if the editor is gone, it is
    // false.
    _preview->setDropHandler([weak](const QStringList& paths, fw::Point origin, AccessorBG& accessor) {
        fw::Ref<BackgroundEditorController> self = weak.lock();
        return self && self->pasteItemsFromSrcPathes_SetupUndo(paths, origin, accessor)->count() > 0;
    });
    _bgCropPercentsController = nullptr;
    if (editingContainer)
        editingContainer->setBackgroundEditorController(this);
    return this;
}

// Closes in the order crop panel, sheet, editor, because the crop panel works on an item of this
// editor. Does nothing for a document without an open editor.
void BackgroundEditorController::documentIsClosing(IModelDocument* document)
{
    // A strong reference, since the shutdown erases the map's own and the editor is still used
    // after the cancel call.
    fw::Ref<BackgroundEditorController> editor(openEditorOfDocument(document));
    if (!editor)
        return;
    if (editor->_bgCropPercentsController)
        editor->closeBgCropPercentsPanel();
    editor->doEndSheetCancel(nullptr);
    // Whatever the sheet's state, nothing of the document is reached afterwards.
    if (openEditorOfDocument(document))
        editor->_shutdown(nullptr);
}

// The returned pointer is not owned by the caller; it is good only until the editor shuts down.
// Null means no editor is open.
BackgroundEditorController* BackgroundEditorController::openEditorOfDocument(IModelDocument* document)
{
    auto it = openEditors().find(document);
    return it == openEditors().end() ? nullptr : it->second.get();
}

// Returns null if the document has no BgContainer of its own or the host supplies no sheet
// document. If an editor is already open it is returned at once and the given paths are not
// pasted.
BackgroundEditorController* BackgroundEditorController::showBackgroundEditorPanel(IModelDocument* document,
                                                                                   const QStringList& paths,
                                                                                   fw::Point origin)
{
    static const char* const function = "BackgroundEditorController::showBackgroundEditorPanel";
    BgContainer* own = ownContainerOf(document);
    if (!own) {
        fw::logf("%s - %@ == NULL", function, "bgContainer");
        return nullptr;
    }
    if (BackgroundEditorController* open = openEditorOfDocument(document))
        return open;
    IExtPanelDocument* panelDocument = fw::Seam<IBgEditorHost>::get().panelDocument(document);
    if (!panelDocument)
        return nullptr;
    // The sheet works on this second container. Nothing done to it touches the document's
    // background until _applyAndSetupFinalUndo copies it back.
    fw::Ref<BgContainer> editing = BgContainer::containerWithDocument(document);
    CopyBgContainer(own, editing.get());
    auto controller = fw::make<BackgroundEditorController>();
    controller->initWithDocument(panelDocument, document, editing.get());
    // Registered before the panel is set up, so code that runs during the setup already finds the
    // editor through openEditorOfDocument.
    openEditors()[document] = controller;
    // One accessor spans both the setup and the first paste. It is opened on the container and
    // then given the preview that initWithDocument made.
    AccessorBG accessor(static_cast<IBgContainer*>(editing.get()), AccessorReason::AdHocChange, true);
    accessor.SetPreview(controller->preview());
    controller->setupPanelWithDocument(accessor.services.get());
    if (!paths.isEmpty()) {
        // A paste that yields no image is only logged here; the editor stays open and is still
        // returned.
        fw::Ref<fw::Array> made = controller->pasteItemsFromSrcPathes_SetupUndo(paths, origin, accessor);
        if (made->count() > 0)
            controller->focusItemAfterInitializing(made->lastObject().as<BgItem>());
        else
            fw::logf("%s - %@", function, "new item count == 0");
    }
    return controller.get();
}

// ---------------------------------------------------------------------------
// Content

void BackgroundEditorController::_makeControls()
{
    // Called from whichever layout callback comes first; both test _editorScrollView, so it has to
    // be created here for the controls to be made just once. Positions and heights are
    // provisional, but doAlignCustomElementsInBox reads back the widths of the pop-ups and buttons
    // and keeps them.
    _editorScrollView = fw::make<fw::ScrollView>();
    _editorScrollView->initWithFrame(fw::Rect(0, 0, 600, 500));
    _editorScrollView->setHasHorizontalScroller(true);
    _editorScrollView->setHasVerticalScroller(true);
    _inspectorScrollView = fw::make<fw::ScrollView>();
    _inspectorScrollView->initWithFrame(fw::Rect(0, 0, 260, 500));
    _inspectorScrollView->setHasVerticalScroller(true);
    // The host decides what kind of view this is, so later code may not assume an inspector class;
    // refreshBgFieldValues tests for it.
    _inspectorView = fw::Seam<IBgEditorHost>::get().makeFieldsView(fw::Rect(0, 0, 244, 500));
    _inspectorScrollView->setDocumentView(fw::Ref<fw::View>(_inspectorView.get()));

    _floorSwitchControl = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 220, 26));
    _floorSwitchControl->setTarget(this);
    _floorSwitchControl->setAction(fw::Selector("floorSwitchChanged:"));
    _zoomControl = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 100, 26));
    _zoomControl->setTarget(this);
    _zoomControl->setAction(fw::Selector("zoomChanged:"));
    _perspectiveControl = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 140, 26));
    _perspectiveControl->setTarget(this);
    _perspectiveControl->setAction(fw::Selector("perspectiveChanged:"));
    _addButton = fw::Button::buttonWithTitle(bgLocalized("STR_BG_ADD_IMAGE"), fw::Rect(0, 0, 110, 26));
    _addButton->setTarget(this);
    _addButton->setAction(fw::Selector("doAddNewItem:"));
    _removeButton = fw::Button::buttonWithTitle(bgLocalized("STR_BG_REMOVE_IMAGE"), fw::Rect(0, 0, 110, 26));
    _removeButton->setTarget(this);
    _removeButton->setAction(fw::Selector("doRemoveSelectedItem:"));
    for (fw::View* v : std::initializer_list<fw::View*>{_editorScrollView.get(), _inspectorScrollView.get(),
                                                       _floorSwitchControl.get(), _zoomControl.get(),
                                                       _perspectiveControl.get(), _addButton.get(), _removeButton.get()})
        container()->addSubview(fw::Ref<fw::View>(v));
}

// Reports only the inspector's scroll view; the canvas has one too, which is left out. Creates the
// controls if layout has not done so yet.
std::vector<fw::ScrollView*> BackgroundEditorController::doGetAllInspectorScrollViews()
{
    if (!_editorScrollView)
        _makeControls();
    return {_inspectorScrollView.get()};
}

// Pop-ups run from the left and buttons from the right in one row, with the canvas and inspector
// below. For a box of 1000 by 700 at the origin and d = 10, the row sits at y = 674, the pop-ups
// at x = 0, 230 and 340, Remove at 890 and Add at 770. The canvas is then 650 wide and 664 high,
// and the inspector starts at x = 660.
void BackgroundEditorController::doAlignCustomElementsInBox(const fw::Rect& box, float d)
{
    if (!_editorScrollView)
        _makeControls();
    const double rowHeight = 26;
    // Wide enough for the colour filter's six segments with their whole labels.
    const double inspectorWidth = 340;
    // The controls' row along the top of the box (the sheet's content is not flipped).
    const double top = box.origin.y + box.size.height - rowHeight;
    double x = box.origin.x;
    for (fw::View* v : std::initializer_list<fw::View*>{_floorSwitchControl.get(), _zoomControl.get(), _perspectiveControl.get()}) {
        const fw::Size s = v->frame().size;
        v->setFrame(fw::Rect(x, top, s.width, rowHeight));
        // A flexible bottom margin keeps the row at the top edge when the sheet grows.
        v->setAutoresizingMask(fw::ViewMinYMargin);
        x += s.width + d;
    }
    double right = box.origin.x + box.size.width;
    // Remove comes first because the loop places buttons from the right edge inwards.
    for (fw::View* v : std::initializer_list<fw::View*>{_removeButton.get(), _addButton.get()}) {
        const double w = v->frame().size.width;
        right -= w;
        v->setFrame(fw::Rect(right, top, w, rowHeight));
        v->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewMinYMargin);
        right -= d;
    }
    // The floor of 100 keeps the height from becoming tiny or negative in a very small box; the
    // canvas width has the same floor.
    const double h = std::max(100.0, box.size.height - rowHeight - d);
    const double y = box.origin.y;
    _editorScrollView->setFrame(fw::Rect(box.origin.x, y, std::max(100.0, box.size.width - inspectorWidth - d), h));
    _inspectorScrollView->setFrame(fw::Rect(box.origin.x + box.size.width - inspectorWidth, y, inspectorWidth, h));
    // Leaves 16 points of the inspector's width free beside the fields, as the provisional sizes
    // in _makeControls do (260 and 244).
    _inspectorView->setFrame(fw::Rect(0, 0, inspectorWidth - 16, h));
    // The canvas takes up all extra width, while the inspector keeps its width and stays at the
    // right edge.
    _editorScrollView->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    _inspectorScrollView->setAutoresizingMask(fw::ViewMinXMargin | fw::ViewHeightSizable);
}

fw::Ref<fw::Window> BackgroundEditorController::doMakeWindow(const fw::Rect& contentRect, unsigned styleMask)
{
    return fw::Seam<IBgEditorHost>::get().makeWindow(contentRect, styleMask, _modelDocument, _editingContainer.get());
}

// Connects the canvas to its scroll view and to the edited container, then loads the content.
// Loading needs an AccessorBG; if the services carry another kind of transaction or are null, only
// the views are connected and the controls filled.
void BackgroundEditorController::doDocumentDidLoad(AccessorServices* accessor)
{
    static const char* const function = "-[BackgroundEditorController doDocumentDidLoad:]";
    if (!_editingContainer) {
        fw::logf("%s - unconnected outlet '%@' ( %@ )", function, "_editingContainer", className());
        return;
    }
    _editorScrollView->setDocumentView(fw::Ref<fw::View>(_preview.get()));
    // The container's link to the canvas is set back to null in _shutdown.
    _editingContainer->setGraphicsView(_preview.get());
    auto* bg = accessor ? dynamic_cast<AccessorBG*>(accessor->transaction()) : nullptr;
    if (bg) {
        _preview->documentDidLoad(*bg);
        _editingContainer->enableBgStubItems(*bg);
        BgStubItem::rebuildBgStubItems(*bg);
    }
    updateControls();
}

// Needs the window, so it cannot be done while the content loads. A window that does not implement
// IMouseMovedForwarding is skipped; _shutdown takes back the registration made here.
void BackgroundEditorController::doEmbeddDidFinish()
{
    // The canvas hears the window's mouse moves while the sheet is up.
    if (auto* forwarding = dynamic_cast<IMouseMovedForwarding*>(window()))
        forwarding->registerForForwardedMouseMovedEvents(_preview.get());
    _preview->setReceivesForwardedMouseMoves(true);
    if (fw::Window* w = window())
        w->makeFirstResponder(_preview.get());
    // The canvas takes the extent of the images and the plan.
    if (AccessorBG* live = GetCurrentAccessorBG()) {
        // An accessor is already open, so the trigger is marked on it instead of opening a second
        // one for the same canvas.
        live->MarkTrigger(UpdateMap::FV_DID_RESIZE);
        return;
    }
    AccessorBG accessor(static_cast<IBgPreview*>(_preview.get()), AccessorReason::AdHocChange, true);
    accessor.MarkTrigger(UpdateMap::FV_DID_RESIZE);
}

// Refills the lists from the current state and selects the matching rows. Each group is skipped
// while its control or source does not exist, so it can be called before the controls are made.
void BackgroundEditorController::updateControls()
{
    Building* building = _modelDocument ? _modelDocument->building() : nullptr;
    if (building && _floorSwitchControl) {
        // Top storey first.
        _floorSwitchControl->removeAllItems();
        const qint64 count = building->floors()->count();
        for (qint64 i = count - 1; i >= 0; --i)
            if (auto* floor = building->floors()->objectAtIndex(i).as<Floor>())
                _floorSwitchControl->addItemWithTitle(floor->levelDescriptionAndName());
        // Rows run opposite to floor indexes. With three floors, the lowest (index 0) is row 3 - 1
        // - 0 = 2 and the top one (index 2) is row 0. selectFloorAtSwitchIndex reverses this, so
        // both must change together.
        _floorSwitchControl->selectItemAtIndex(count - 1 - qint64(building->indexOfSelectedFloor()));
    }
    if (_zoomControl && _preview) {
        _zoomControl->removeAllItems();
        _zoomControl->addItemsWithTitles(_preview->zoomNames());
        _zoomControl->selectItemAtIndex(_preview->zoomIndex());
    }
    if (_perspectiveControl) {
        _perspectiveControl->removeAllItems();
        // The order of the titles gives meaning to the number stored under perspectiveIndex;
        // reordering them would make an already stored choice select another style.
        _perspectiveControl->addItemsWithTitles(
            {bgLocalized("STR_PERSPECTIVE_STANDARD"), bgLocalized("STR_PERSPECTIVE_CAD"), bgLocalized("STR_PERSPECTIVE_DETAILS")});
        _perspectiveControl->selectItemAtIndex(fw::UserDefaults::standardUserDefaults().integerForKey("perspectiveIndex"));
    }
    if (_removeButton)
        _removeButton->setEnabled(canRemoveSelectedItems());
}

// Takes a row of the pop-up, not a floor index. It changes the selected floor of the document's
// own building, which is not part of the edited copy.
void BackgroundEditorController::selectFloorAtSwitchIndex(int index)
{
    Building* building = _modelDocument ? _modelDocument->building() : nullptr;
    if (!building)
        return;
    const int count = int(building->floors()->count());
    // With three floors, row 0 gives floor 2. A row of -1 gives 3, which is out of range and is
    // rejected below, as is any row past the end.
    const int floorIndex = count - 1 - index;
    if (floorIndex < 0 || floorIndex >= count)
        return;
    // The document's storey follows the panel's.
    building->selectFloorWithIndex(floorIndex);
    {
        // The selection is cleared so that images of the storey just left do not stay selected.
        // The block ends the accessor before updateControls reads the selection again for the
        // Remove button.
        AccessorBG accessor(static_cast<IBgPreview*>(_preview.get()), AccessorReason::EditCommand, true);
        accessor.ClearSelection();
        BgStubItem::rebuildBgStubItems(accessor);
        accessor.MarkTrigger(UpdateMap::FV_DID_RESIZE);
    }
    updateControls();
    _preview->setNeedsDisplay(true);
}

void BackgroundEditorController::floorSwitchChanged(fw::Object*)
{
    selectFloorAtSwitchIndex(int(_floorSwitchControl->indexOfSelectedItem()));
}

// The row number is used directly as the zoom index, because updateControls fills the list from
// zoomNames in the same order.
void BackgroundEditorController::zoomChanged(fw::Object*) { _preview->changeZoomIndex(int(_zoomControl->indexOfSelectedItem())); }

void BackgroundEditorController::perspectiveChanged(fw::Object*)
{
    // Kept as a user default, not in the edited container, so the style takes no part in the copy
    // back to the document. updateControls reads the same key.
    fw::UserDefaults::standardUserDefaults().setInteger(_perspectiveControl->indexOfSelectedItem(), "perspectiveIndex");
}

// ---------------------------------------------------------------------------
// Items

fw::Ref<fw::Array> BackgroundEditorController::pasteItemsFromSrcPathes_SetupUndo(const QStringList& paths,
                                                                                 fw::Point origin, AccessorBG& accessor)
{
    static const char* const function = "-[BackgroundEditorController pasteItemsFromSrcPathes_SetupUndo:atOrigin:accessor:]";
    auto made = fw::make<fw::Array>();
    // The refusal lists describe only the latest paste, so they start empty on each call.
    _refusedFiles.clear();
    // Each refused file as the alert names it: the reason for an image too large, else its path.
    QStringList refusals;
    // Counts refusals that came with a reason text. Missing files and failures without a reason do
    // not count.
    int tooLarge = 0;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) {
            fw::logf("%s - %@ : %@", function, "no file exists at", path);
            _refusedFiles.append(path);
            refusals.append(path);
            continue;
        }
        // The import decodes the file once, within the plan's byte budget; no trial decode first.
        QString problem;
        // A null item means refusal, and the text in problem tells the two kinds apart: filled, it
        // is shown as the reason; empty, the path is shown instead.
        if (BgItem* item = _editingContainer->pasteItemFromSrcPath_(path, origin, accessor, &problem)) {
            made->addObject(item);
            continue;
        }
        _refusedFiles.append(path);
        refusals.append(problem.isEmpty() ? path : problem);
        // Adds 1 or 0. With two refusals that both have a reason, 2 == 2 selects the message for
        // images that are too large; if one of them is a missing file, 1 == 2 fails and the
        // general message is used.
        tooLarge += !problem.isEmpty();
    }
    // The new images together become the selection and are passed as one group to the undo facade,
    // with the layer taken from the last of them. Without a facade they are still pasted, but no
    // undo step is prepared.
    if (made->count() > 0) {
        accessor.SetSelection(made.get());
        auto* layer = made->lastObject().as<BgItem>()->bgLayer();
        if (UndoFacade* facade = _modelDocument ? _modelDocument->undoFacade() : nullptr)
            facade->prepareUndoCreateBgItems(*made, layer, accessor);
    } else {
        fw::logf("%s - %@", function, "[newItems count] == 0");
    }
    // A file that could not be taken is said to the user, not only logged: an image too large to
    // decode within the bound is refused here.
    _refusalTexts = refusals;
    // Without a visible window there is nothing to attach the alert to; the refusals can then only
    // be read through refusedFiles and refusalTexts.
    if (!_refusedFiles.isEmpty() && window() && window()->isVisible()) {
        _refusalAlert = fw::make<fw::Alert>();
        // Only images too large: the plan's own words for them.
        _refusalAlert->setMessageText(tooLarge == int(refusals.size()) ? BgDragAndDropManager::tooLargeMessageText(tooLarge)
                                                                       : bgLocalized("STR_BG_IMAGE_REFUSED"));
        _refusalAlert->setInformativeText(refusals.join(QStringLiteral("\n")));
        _refusalAlert->beginSheetModalForWindow(window(), [](int) {});
    }
    return made;
}

void BackgroundEditorController::doAddNewItem(fw::Object*)
{
    fw::Ref<fw::OpenPanel> panel = fw::OpenPanel::openPanel();
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setAllowsMultipleSelection(true);
    panel->setAllowedFileTypes(fw::Image::imageFileTypes());
    // The editor may be closed while the file panel is up. The weak reference then locks to null
    // and the chosen files are dropped.
    fw::WeakRef<BackgroundEditorController> weak(this);
    auto finish = [weak, panel](int code) {
        fw::Ref<BackgroundEditorController> self = weak.lock();
        if (!self || code != 1 || panel->URLs().isEmpty())
            return;
        // Opened only after the panel has returned, so no accessor is held during the modal loop.
        AccessorBG accessor(static_cast<IBgPreview*>(self->preview()), AccessorReason::SheetEnded, true);
        fw::Ref<fw::Array> made = self->pasteItemsFromSrcPathes_SetupUndo(panel->URLs(), fw::Point(0, 0), accessor);
        if (made->count() > 0)
            self->focusItemAfterInitializing(made->lastObject().as<BgItem>());
    };
    // The panel runs modally, so finish is called directly with its result; any code other than 1,
    // or an empty choice, changes nothing.
    finish(panel->runModal());
}

void BackgroundEditorController::doRemoveSelectedItem(fw::Object*)
{
    AccessorBG accessor(static_cast<IBgPreview*>(_preview.get()), AccessorReason::EditCommand, true);
    _preview->getCopyPasteManager()->deleteSelection(accessor);
}

// During a step the live accessor's selection decides, as it may already differ from what the step
// started with. Otherwise a short reading accessor is opened. A null selection counts as empty,
// and without a canvas the answer is false.
bool BackgroundEditorController::canRemoveSelectedItems()
{
    if (AccessorBG* live = GetCurrentAccessorBG())
        return live->newSelection && live->newSelection->count() > 0;
    if (!_preview)
        return false;
    AccessorBG accessor(static_cast<IBgPreview*>(_preview.get()), AccessorReason::AdHocRead, false);
    return accessor.newSelection && accessor.newSelection->count() > 0;
}

// Only scrolls; the paste has already made the new images the selection.
void BackgroundEditorController::focusItemAfterInitializing(BgItem* item)
{
    if (_editingContainer)
        _editingContainer->scrollItemToVisible(item);
}

IBgPreview* BackgroundEditorController::bgEditorPreview() { return _preview.get(); }

// Can be called before the controls exist, hence the test for the button. Inside a step it reads
// the live selection, the same rule canRemoveSelectedItems applies.
void BackgroundEditorController::canRemoveSelectedItemsDidChange()
{
    if (_removeButton) {
        AccessorBG* live = GetCurrentAccessorBG();
        _removeButton->setEnabled(live ? live->newSelection && live->newSelection->count() > 0 : canRemoveSelectedItems());
    }
}

// The selection shown is the one held by the passed accessor, so the fields follow a change that
// is still in progress.
void BackgroundEditorController::updateBgFieldsView(AccessorDoc& accessor)
{
    if (!_inspectorView)
        return;
    fw::Seam<IBgEditorHost>::get().showSelectionInFieldsView(_inspectorView.get(), accessor.newSelection.get(), accessor);
    _inspectorView->setNeedsDisplay(true);
}

void BackgroundEditorController::refreshBgFieldValues()
{
    // Only a GraphicsInspectorView can refresh its editors in place. For another kind of view,
    // such as the plain one of the absent host, the cast gives null and nothing happens.
    if (auto* list = dynamic_cast<GraphicsInspectorView*>(_inspectorView.get()))
        list->refreshFieldEditors();
}

// ---------------------------------------------------------------------------
// The final step

fw::Ref<fw::Object> BackgroundEditorController::_keepCurrentStateForFinalUndo(AccessorServices*)
{
    // Records the document's own container, not the edited copy, and must therefore run before
    // _applyAndSetupFinalUndo overwrites it. The result is an array because that method casts its
    // states to one; it stays empty if there is no container.
    auto states = fw::make<fw::Array>();
    BgContainer* own = ownContainerOf(_modelDocument);
    if (!own) {
        fw::logf("%s - %@ == NULL", "-[BackgroundEditorController _keepCurrentStateForFinalUndo:]", "bgContainer");
        return states;
    }
    auto desc = fw::make<BgContainerPropertiesDesc>();
    desc->initWithBgContainer(own);
    states->addObject(desc);
    return states;
}

// Writes the copy back, then prepares the undo step from the states kept earlier. Without changes,
// or without one of the two containers, it logs and leaves the document as it is.
void BackgroundEditorController::_applyAndSetupFinalUndo(bool hasChanges, fw::Object* states, AccessorServices* accessor)
{
    static const char* const function = "-[BackgroundEditorController _applyAndSetupFinalUndo:states:accessor:]";
    if (!hasChanges) {
        fw::logf("%s - %@", function, "no changes in content");
        return;
    }
    BgContainer* own = ownContainerOf(_modelDocument);
    if (!_editingContainer || !own) {
        fw::logf("%s - %@ == NULL", function, "_editingContainer");
        return;
    }
    // The reverse direction of the copy made on opening. From here on the previous background
    // exists only in the kept states.
    CopyBgContainer(_editingContainer.get(), own);
    if (accessor)
        accessor->invalidateTrigger("FV DID RESIZE");
    if (GraphicsView* plan = _modelDocument->floorView())
        plan->setNeedsDisplay(true);
    // If states is not an array or there is no facade, the copy stays written but no undo step is
    // prepared.
    auto* kept = dynamic_cast<fw::Array*>(states);
    UndoFacade* facade = _modelDocument->undoFacade();
    if (kept && facade)
        facade->prepareUndoChangeProperties_actionName(fw::Ref<fw::Array>(kept), false,
                                                       UndoFacade::localizedActionName("STR_UNDO_CHANGE_BG_CONTAINER"), 2,
                                                       2, accessor);
    _modelDocument->updateChangeCount(0);
}

// ---------------------------------------------------------------------------
// Crop editor

void BackgroundEditorController::showBgCropPercentsPanel(BgItem* item, AccessorBG& accessor)
{
    // One crop panel at a time: a second request is logged and the open panel stays, even if it
    // was asked for another item.
    if (_bgCropPercentsController) {
        fw::logf("%s - %@ != NULL", "-[BackgroundEditorController showBgCropPercentsPanel:accessor:]",
                 "_bgCropPercentsController");
        return;
    }
    _bgCropPercentsController = fw::make<BgCropPercentsController>();
    _bgCropPercentsController->initWithDocument(document(), this, item);
    _bgCropPercentsController->setupPanelWithDocument(accessor.services.get());
}

void BackgroundEditorController::closeBgCropPercentsPanel()
{
    if (!_bgCropPercentsController) {
        fw::logf("%s - %@ == NULL", "-[BackgroundEditorController closeBgCropPercentsPanel]", "_bgCropPercentsController");
        return;
    }
    // The member is cleared before the shutdown, so a nested call finds null and returns instead
    // of shutting the panel down twice. The local reference keeps the panel alive meanwhile and,
    // being declared before the accessor, is released after it.
    fw::Ref<BgCropPercentsController> crop = _bgCropPercentsController;
    _bgCropPercentsController = nullptr;
    AccessorBG accessor(static_cast<IBgPreview*>(_preview.get()), AccessorReason::EditCommand, true);
    crop->shutdownPanel(accessor.services.get());
}

// ---------------------------------------------------------------------------
// Closing

void BackgroundEditorController::doTriggerShutdownPanel(AccessorServices* accessor) { _shutdown(accessor); }

// Reached from the base class through doTriggerShutdownPanel and directly from documentIsClosing,
// there with a null accessor. It cuts each link set up on opening before the base class closes the
// panel.
void BackgroundEditorController::_shutdown(AccessorServices* accessor)
{
    if (_shutDown)
        return;
    // Set before anything else, so a call that comes back in during the steps below returns at
    // once.
    _shutDown = true;
    // Erasing the map entry may drop the last other reference; without this one the object could
    // be destroyed before the base class call at the end.
    fw::Ref<BackgroundEditorController> keep(this);
    // The window's links to the container and the canvas are undone first, while both still exist,
    // so later mouse moves are not sent to a closed canvas.
    if (fw::Window* w = window()) {
        fw::Seam<IBgEditorHost>::get().setWindowBgContainer(w, nullptr);
        if (auto* forwarding = dynamic_cast<IMouseMovedForwarding*>(w))
            forwarding->unregisterForForwardedMouseMovedEvents(_preview.get());
    }
    if (_preview) {
        _preview->setReceivesForwardedMouseMoves(false);
        _preview->documentWillClose();
    }
    // The container can outlive this editor if someone else holds it, so its pointers to the
    // canvas and the controller must not remain.
    if (_editingContainer) {
        _editingContainer->setGraphicsView(nullptr);
        _editingContainer->setBackgroundEditorController(nullptr);
    }
    if (_inspectorView)
        fw::Seam<IBgEditorHost>::get().clearFieldsView(_inspectorView.get());
    // From here openEditorOfDocument answers null, and a new editor can be opened for the
    // document.
    openEditors().erase(_modelDocument);
    ExtPanelController::shutdownPanel(accessor);
}
