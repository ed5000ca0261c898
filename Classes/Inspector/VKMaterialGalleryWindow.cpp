/*
 * Keeps at most one material gallery window open for each document. A facade, held in a table
 * under its document, opens the window, fills it with a gallery controller and listens for its
 * closing. Both ways of opening end in _fill; closing is reported to inspectorWindowDidClose,
 * which stores the position and lets go of controller, window and owner. The facade's window
 * pointer is therefore also the mark of whether the gallery is open. A facade stays in the table
 * until forget takes it out.
 */
#include "Classes/Inspector/VKMaterialGalleryWindow.h"

#include "Classes/GUIUtilities/MatPanelFrameStorage.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Screen.h"

#include <QtCore/QHash>

#include <cmath>

FW_DEFINE_CLASS(VKMaterialGalleryWindow, VKInspectorWindow, fw::NotArchivable)
FW_DEFINE_CLASS(VKPanelFacade, fw::Object, fw::NotArchivable)

namespace {
// The key is a plain pointer and does not keep the document alive, so forget has to run before the
// document goes.
QHash<IMaterialDocument*, fw::Ref<VKPanelFacade>>& facades()
{
    static QHash<IMaterialDocument*, fw::Ref<VKPanelFacade>> all;
    return all;
}

IModelDocument* planOf(IMaterialDocument* document) { return document ? document->modelDocument() : nullptr; }
}  // namespace

// ---------------------------------------------------------------------------
// VKMaterialGalleryWindow

fw::Ref<fw::View> VKMaterialGalleryWindow::doMakeRootView()
{
    auto root = fw::make<fw::View>();
    root->initWithFrame(fw::Rect(0, 0, ContentWidth, ContentHeight));
    return root;
}

bool VKMaterialGalleryWindow::isVisibleOnScreen(const fw::Rect& frame, const fw::Point& origin, const fw::Rect& visible)
{
    // The window must reach into the middle of the screen, 40 in from each edge, to count as
    // visible. On a screen 1440 wide a window 300 wide at x = -250 ends at 50 and passes; at x =
    // -270 it ends at 30 and fails.
    const fw::Rect moved(origin, frame.size);
    return fw::intersectsRect(moved, fw::insetRect(visible, 40, 40));
}

bool VKMaterialGalleryWindow::vkPanelIsVisibleOnScreen_ForStoredOrigin(const fw::Point& origin) const
{
    // Any attached screen will do: the one the window is on may be gone.
    for (const fw::Ref<fw::Screen>& s : fw::Screen::screens())
        if (isVisibleOnScreen(frame(), origin, s->visibleFrame()))
            return true;
    return false;
}

fw::Point VKMaterialGalleryWindow::defaultOrigin(const fw::Size& size, const fw::Rect& v)
{
    // Centred across, with the top edge 20 below the top of the visible area. A window of 300 x
    // 500 on a visible area of 1440 x 900 at (0, 0) gets x = 570 and y = 900 - 500 - 20 = 380.
    return fw::Point(std::floor((v.size.width - size.width) * 0.5 + v.origin.x),
                     std::floor(v.origin.y + v.size.height - size.height - 20));
}

void VKMaterialGalleryWindow::keyUp(fw::Event* e)
{
    // The window keeps no pointer to its facade, so the table is searched for the one that holds
    // it. A window no facade holds any more finds none, and the key is ignored.
    VKPanelFacade* facade = nullptr;
    for (const fw::Ref<VKPanelFacade>& f : facades())
        if (f->materialGalleryWindow() == this)
            facade = f.get();
    if (MaterialGallery* gallery = facade ? facade->materialGallery() : nullptr)
        if (e)
            gallery->handleKeyUp(e->keyCode());
}

void VKMaterialGalleryWindow::sendEvent(fw::Event* e)
{
    // Escape is caught before the views see it. While a sheet is attached it takes the usual way
    // instead, so the gallery does not close underneath the sheet.
    if (e && e->type() == fw::EventType::KeyDown && e->keyCode() == fw::KeyCode::Escape && !attachedSheet()) {
        closeCurrentInspector(this);
        // Nothing of the window is used after the close, as the facade may have dropped its
        // reference to it by then.
        return;
    }
    VKInspectorWindow::sendEvent(e);
}

fw::Point VKMaterialGalleryWindow::originClearOfToolbar(const fw::Rect& frame, const fw::Rect& mainFrame,
                                                        const fw::Rect& mainContent)
{
    // The strip between the top of the content and the top of the frame holds title bar and
    // toolbar. With the main frame at (100, 100), 1200 x 800, and content up to 840, the strip
    // runs from 840 to 900. A gallery 500 high at y = 380 reaches 880 and overlaps it, so it moves
    // to 840 - 500 - 4 = 336; x stays.
    const double contentTop = mainContent.origin.y + mainContent.size.height;
    const fw::Rect chrome(mainFrame.origin.x, contentTop, mainFrame.size.width,
                          mainFrame.origin.y + mainFrame.size.height - contentTop);
    if (chrome.size.height <= 0 || !fw::intersectsRect(frame, chrome))
        return frame.origin;
    return fw::Point(frame.origin.x, std::floor(contentTop - frame.size.height - 4));
}

// ---------------------------------------------------------------------------
// VKPanelFacade

VKPanelFacade::~VKPanelFacade()
{
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_materialGalleryWindow) {
        // A window that is still held here may live on elsewhere; it must not report its closing
        // to a destroyed facade.
        _materialGalleryWindow->setCloseListener(nullptr);
        fw::logf("%s - %@ != NULL", "-[VKPanelFacade dealloc]", QStringLiteral("_materialGalleryWindow"));
    }
    if (_materialGalleryWindowOwner)
        fw::logf("%s - %@ != NULL", "-[VKPanelFacade dealloc]", QStringLiteral("_materialGalleryWindowOwner"));
}

void VKPanelFacade::initWithDocument(IMaterialDocument* document) { _document = document; }

VKPanelFacade* VKPanelFacade::forDocument(IMaterialDocument* document)
{
    if (!document)
        return nullptr;
    // For a new document the lookup itself inserts an empty entry, which is filled through the
    // reference. The table owns the facade; callers get a plain pointer.
    fw::Ref<VKPanelFacade>& f = facades()[document];
    if (!f) {
        f = fw::make<VKPanelFacade>();
        f->initWithDocument(document);
    }
    return f.get();
}

VKPanelFacade* VKPanelFacade::existingForDocument(IMaterialDocument* document)
{
    // Unlike forDocument this adds no entry: an unknown document gives null.
    return facades().value(document).get();
}

// The position is stored while the window is still there, then the window is closed, and the entry
// goes last because closing calls back into the facade.
void VKPanelFacade::forget(IMaterialDocument* document)
{
    if (VKPanelFacade* f = existingForDocument(document)) {
        f->documentWillClose();
        f->ensureMaterialGalleryIsClosed();
    }
    facades().remove(document);
}

MaterialGallery* VKPanelFacade::materialGallery() const
{
    return _materialGalleryController ? _materialGalleryController->materialGallery() : nullptr;
}

fw::Point VKPanelFacade::screenPointForView(fw::View* view)
{
    if (!view)
        return {};
    // The point is the middle of the view's left edge, in screen coordinates. For a view of 200 x
    // 100 at (20, 30) in a window at (500, 400), neither flipped, it is (520, 480). A view without
    // a window adds no window origin.
    const fw::Rect b = view->bounds();
    const fw::Point inWindow = view->convertPointToView(fw::Point(b.origin.x, b.origin.y + b.size.height * 0.5), nullptr);
    const fw::Point windowOrigin = view->window() ? view->window()->frame().origin : fw::Point();
    return fw::Point(inWindow.x + windowOrigin.x, inWindow.y + windowOrigin.y);
}

fw::Ref<VKMaterialGalleryWindow> VKPanelFacade::_openBlankInspectorWindow()
{
    auto w = VKInspectorWindow::inspectorWindow<VKMaterialGalleryWindow>(fw::Point(0, 0), true, planOf(_document), false);
    if (!w)
        return w;
    fw::Point stored;
    // The stored position is used only if some attached screen still shows the window there;
    // otherwise it goes to its default place on the main screen. Either result may then be moved
    // down, clear of the toolbar.
    if (VKMaterialGalleryWindow_LoadOrigin(&stored) && w->vkPanelIsVisibleOnScreen_ForStoredOrigin(stored)) {
        w->setFrameOrigin(stored);
    } else if (fw::Ref<fw::Screen> screen = fw::Screen::mainScreen()) {
        w->setFrameOrigin(VKMaterialGalleryWindow::defaultOrigin(w->frame().size, screen->visibleFrame()));
    }
    // Opening, it leaves the document window's toolbar free.
    if (fw::Window* main = fw::Seam<IMaterialGalleryDocument>::get().mainWindow(_document))
        if (fw::View* content = main->contentView())
            w->setFrameOrigin(VKMaterialGalleryWindow::originClearOfToolbar(
                w->frame(), main->frame(), main->convertRectToScreen(content->frame())));
    w->windowWillMove();
    w->addAsChildToWindow(nullptr);
    return w;
}

// Placed beside the view that asked for it; the stored position is not consulted.
fw::Ref<VKMaterialGalleryWindow> VKPanelFacade::_openBlankInspectorWindowForView(fw::View* view)
{
    auto w = VKInspectorWindow::inspectorWindow<VKMaterialGalleryWindow>(screenPointForView(view), true,
                                                                         planOf(_document), true);
    if (w)
        w->addAsChildToWindow(view ? view->window() : nullptr);
    return w;
}

// Needs _materialGalleryWindow to be set. The controller loads at the size of the root view before
// its background is put into that view.
void VKPanelFacade::_fill(AccessorDoc& accessor)
{
    _materialGalleryWindow->setCloseListener(this);
    _materialGalleryController = fw::make<MaterialGalleryController>();
    _materialGalleryController->initWithDocument(_document);
    fw::View* root = _materialGalleryWindow->getRootView();
    _materialGalleryController->documentDidLoad(root->bounds(), accessor);
    root->addSubview(fw::Ref<fw::View>(_materialGalleryController->materialGalleryBackground()));
}

void VKPanelFacade::ensureMaterialGalleryIsOpen(AccessorDoc& accessor)
{
    // An open gallery only comes to the front: its contents and its owner stay as they are.
    if (_materialGalleryWindow) {
        _materialGalleryWindow->makeKeyAndOrderFront(nullptr);
        return;
    }
    _materialGalleryWindow = _openBlankInspectorWindow();
    if (!_materialGalleryWindow)
        return;
    // No owner, so ensureMaterialGalleryIsClosedIfOwnerIs leaves this gallery open.
    _materialGalleryWindowOwner = nullptr;
    _fill(accessor);
}

void VKPanelFacade::ensureMaterialGalleryIsOpen(AccessorDoc& accessor, fw::View* view, fw::Object* owner)
{
    // If the gallery is already open, the new view and owner are ignored, and the one who opened
    // it remains its owner.
    if (_materialGalleryWindow) {
        _materialGalleryWindow->makeKeyAndOrderFront(nullptr);
        return;
    }
    _materialGalleryWindow = _openBlankInspectorWindowForView(view);
    if (!_materialGalleryWindow)
        return;
    _materialGalleryWindowOwner = owner;
    _fill(accessor);
}

void VKPanelFacade::ensureMaterialGalleryIsClosed()
{
    // The members are not cleared here; that is left to inspectorWindowDidClose, so closing from
    // the window itself and from here have the same clean-up.
    if (_materialGalleryWindow)
        _materialGalleryWindow->closeCurrentInspector(this);
}

void VKPanelFacade::toggleMaterialGallery(AccessorDoc& accessor)
{
    if (_materialGalleryWindow)
        ensureMaterialGalleryIsClosed();
    else
        ensureMaterialGalleryIsOpen(accessor);
}

void VKPanelFacade::ensureMaterialGalleryIsClosedIfOwnerIs(fw::Object* owner)
{
    // The first test keeps a null owner from matching a gallery that was opened without one.
    if (_materialGalleryWindowOwner && _materialGalleryWindowOwner == owner)
        ensureMaterialGalleryIsClosed();
}

void VKPanelFacade::inspectorWindowDidClose(VKInspectorWindow* window)
{
    if (!_materialGalleryWindow || window != _materialGalleryWindow.get())
        return;
    // Stored first, as the clean-up below drops the window.
    VKMaterialGalleryWindow_StoreOrigin(_materialGalleryWindow.get());
    // A change already under way lends its accessor; only without one is a new one opened for the
    // clean-up.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        materialGalleryWindowWillClose(*live);
        return;
    }
    AccessorDoc accessor(planOf(_document), AccessorReason::EditCommand, true);
    materialGalleryWindowWillClose(accessor);
}

void VKPanelFacade::materialGalleryWindowWillClose(AccessorDoc&)
{
    // Dropping the controller and the window could release the last other reference to this
    // facade, so it holds itself until the end.
    const fw::Ref<VKPanelFacade> keep(this);
    if (_materialGalleryWindow)
        _materialGalleryWindow->setCloseListener(nullptr);
    if (_materialGalleryController) {
        _materialGalleryController->documentWillClose();
        _materialGalleryController->removeFromDocument();
    }
    // The controller has left the document by now and is let go before the window that contains
    // its view.
    _materialGalleryController = nullptr;
    _materialGalleryWindow = nullptr;
    _materialGalleryWindowOwner = nullptr;
}

// Only remembers the position; forget closes the window in its next step.
void VKPanelFacade::documentWillClose()
{
    if (_materialGalleryController && _materialGalleryWindow)
        VKMaterialGalleryWindow_StoreOrigin(_materialGalleryWindow.get());
}
