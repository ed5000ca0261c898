#include "Classes/Materials/LibraryController.h"

#include "Classes/Materials/FurnitureItem.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/AppKitExt.h"
#include "Classes/Base/CursorRectUtils.h"
#include "Classes/Base/FontUtils.h"
#include "Classes/Base/DrawingFunctions.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ScrollView.h"

#include <QtCore/QHash>

#include <cmath>

namespace {
const QString kItemSizeModeKey = LibraryGalleryItemSizePreference::key();

// Maps each document to its panel's controller without owning either. documentDidLoad enters a
// controller; removeFromDocument and the destructor take it out, so no entry outlives its
// controller.
QHash<IMaterialDocument*, LibraryController*>& libraryControllers()
{
    static QHash<IMaterialDocument*, LibraryController*> controllers;
    return controllers;
}

struct AbsentLibraryImport final : ILibraryImport {
    void showImportConfirmOpenPanel(IMaterialDocument*, const QString&) override
    {
        fw::logMissing("ILibraryImport::showImportConfirmOpenPanel");
    }
};

// With these answers the panel counts as part of the main window and can be neither separated nor
// embedded: the context menu still offers its separate item, but validation refuses it.
struct AbsentLibraryPanelWindow final : ILibraryPanelWindow {
    void stopPlanTimers(IMaterialDocument*) override { fw::logMissing("-[FloorView stopRunningTimers]"); }
    bool isInMainWindow(fw::View*) override
    {
        fw::logMissing("-[NSView(SeparationWindow) isInMainWindow]");
        return true;
    }
    bool canSeparateLibrary(IMaterialDocument*) override
    {
        fw::logMissing("-[DelSplitView containerCanBeSeparated:]");
        return false;
    }
    bool canUnSeparateLibrary(IMaterialDocument*) override
    {
        fw::logMissing("-[DelSplitView containerCanBeUnSeparated:]");
        return false;
    }
    void separateLibrary(IMaterialDocument*) override { fw::logMissing("-[DelSplitView ensureContainer:isInMode:]"); }
    void unSeparateLibrary(IMaterialDocument*) override { fw::logMissing("-[DelSplitView ensureContainer:isInMode:]"); }
};

// The selector is built once, on first use, and serves both as the menu item's action and as the
// value validateUserInterfaceItem compares with. Its name must match the method registered in
// setupLibraryBackground.
fw::Selector requestSeparateAction()
{
    static const fw::Selector action("requestSeparateWindow:");
    return action;
}

fw::Selector requestUnSeparateAction()
{
    static const fw::Selector action("requestUnSeparateWindow:");
    return action;
}

// The context menu's items send these to the panel's background.
void setupLibraryBackground(fw::Class& c)
{
    c.addMethod("requestSeparateWindow:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<LibraryBackground*>(o)->doSeparateWindowWasRequested();
        return fw::Value();
    });
    c.addMethod("requestUnSeparateWindow:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<LibraryBackground*>(o)->doUnSeparateWindowWasRequested();
        return fw::Value();
    });
}

// The popup button sends its action by name, so the name here must equal the one documentDidLoad
// gives the button.
void setupLibraryController(fw::Class& c)
{
    c.addMethod("popupButtonIndexDidChange:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<LibraryController*>(o)->popupButtonIndexDidChange();
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(LibraryBackground, GalleryResizeParent, fw::NotArchivable, setupLibraryBackground)
FW_DEFINE_CLASS(LibraryGallery, DraggableGallery, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(LibraryController, fw::Object, fw::NotArchivable, setupLibraryController)
FW_SEAM_NAME(ILibraryImport);
FW_SEAM_NAME(ILibraryPanelWindow);

ILibraryPanelWindow& ILibraryPanelWindow::absent()
{
    static AbsentLibraryPanelWindow none;
    return none;
}

ILibraryImport& ILibraryImport::absent()
{
    static AbsentLibraryImport none;
    return none;
}

// ---------------------------------------------------------------------------
// LibraryBackground

void LibraryBackground::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    // Starts as shown, which is the state hideCategoryArea expects; showCategoryArea would log and
    // return until the area has been hidden once.
    _showCategoryArea = true;
}

// Repaints all bands whatever part is dirty. The y axis runs upward: the search band lies at the
// origin, the category band at the top edge, and the gradient fills what is between.
void LibraryBackground::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    // A hidden category area counts as height 0, so the gradient grows to the top edge and the
    // upper separator is left out.
    const double top = doesShowCategoryArea() ? doGetCategoryAreaHeight() : 0;
    const double bottom = doGetSearchAreaHeight();
    const double x0 = b.origin.x, x1 = b.origin.x + b.size.width, y1 = b.origin.y + b.size.height;
    // With bounds 400 high, a bottom of 30 and a top of 36, the middle starts at 30 and is 334
    // high, ending at 364, where the category band begins.
    const fw::Rect middle(x0, b.origin.y + bottom, b.size.width, b.size.height - bottom - top);
    DrawPanelBackgroundGradient(false, middle, middle);
    if (top > 0) {
        if (doGetCategoryAreaBackgroundIsVisible()) {
            fw::Color::deviceRGB(0.913725, 0.92549, 0.945098).set();
            fw::BezierPath::fillRect(fw::Rect(x0, y1 - top, b.size.width, top));
        }
        DrawSeparatorLine(float(x0), float(x1), float(y1 - top));
    }
    if (doGetSearchAreaBackgroundIsVisible()) {
        fw::Color::deviceRGB(0.835294, 0.858824, 0.886275).set();
        fw::BezierPath::fillRect(fw::Rect(x0, b.origin.y, b.size.width, bottom));
    }
    DrawSeparatorLine(float(x0), float(x1), float(b.origin.y + bottom));
}

void LibraryBackground::mouseDown(fw::Event* e)
{
    // A control-click opens the context menu as a right click does, and is then kept from the base
    // class. A null event falls through to the base.
    if (e && (e->modifierFlagsOfEvent() & fw::ControlKeyMask)) {
        _showContextMenu(e);
        return;
    }
    fw::View::mouseDown(e);
}

void LibraryBackground::rightMouseDown(fw::Event* e)
{
    _showContextMenu(e);
}

void LibraryBackground::_showContextMenu(fw::Event* e)
{
    if (_document)
        fw::Seam<ILibraryPanelWindow>::get().stopPlanTimers(_document);
    // Kept in a member so that the menu outlives this call; the next context menu replaces it.
    _shownMenu = LibraryCMenu::cMenuForTargetView(this);
    fw::Menu::popUpContextMenu(_shownMenu.get(), e, this);
}

bool LibraryBackground::canRequestSeparateWindow()
{
    return _document && fw::Seam<ILibraryPanelWindow>::get().canSeparateLibrary(_document);
}

bool LibraryBackground::canRequestUnSeparateWindow()
{
    return _document && fw::Seam<ILibraryPanelWindow>::get().canUnSeparateLibrary(_document);
}

void LibraryBackground::doSeparateWindowWasRequested()
{
    // The menu may have been validated before the window changed; ask again.
    if (canRequestSeparateWindow())
        fw::Seam<ILibraryPanelWindow>::get().separateLibrary(_document);
}

void LibraryBackground::doUnSeparateWindowWasRequested()
{
    if (canRequestUnSeparateWindow())
        fw::Seam<ILibraryPanelWindow>::get().unSeparateLibrary(_document);
}

bool LibraryBackground::validateUserInterfaceItem(fw::Object* item)
{
    // Objects that carry no action cannot be judged here and are accepted; actions other than the
    // panel's two go to the base class.
    auto* ui = dynamic_cast<fw::UserInterfaceItem*>(item);
    if (!ui)
        return true;
    if (ui->action() == requestSeparateAction())
        return canRequestSeparateWindow();
    if (ui->action() == requestUnSeparateAction())
        return canRequestUnSeparateWindow();
    return fw::View::validateUserInterfaceItem(item);
}

fw::Ref<fw::Menu> LibraryCMenu::cMenuForTargetView(LibraryBackground* view)
{
    auto menu = fw::Menu::menuWithTitle(QString());
    if (!view)
        return menu;
    // One answer picks both the wording and the action, so the item's text cannot disagree with
    // what it does. In the main window it offers to separate the panel, elsewhere to embed it
    // again.
    const bool inMain = fw::Seam<ILibraryPanelWindow>::get().isInMainWindow(view);
    // The title and the item's words are keys of the main table, read in normal case.
    const QString title = fw::localizedText(view->getTitleForSeparationWindow().toLatin1().constData());
    auto item = fw::MenuItem::itemWithTitle(fw::format(fw::localizedText(inMain ? "SEPARATE %@" : "EMBEDD %@"), title),
                                            inMain ? requestSeparateAction() : requestUnSeparateAction());
    item->setTarget(view);
    menu->addItem(item);
    menu->update();
    return menu;
}

// Cuts at spaces only and drops empty parts: "  oak  table " gives "oak" and "table", and a text
// of nothing but spaces gives no words, so it does not count as a search.
QStringList gallerySearchWords(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Returns true only when there was text to remove, which tells the caller whether anything needs
// refreshing. A field holding only spaces also counts as text.
bool flushGallerySearchField(fw::TextField* field)
{
    if (!field || field->text().isEmpty())
        return false;
    // Typed words are still an edit: end it, or the field keeps showing them.
    if (field->isEditing())
        field->abortEditing();
    field->setStringValue(QString());
    return true;
}

// Calls hide or show only on a real change of state, because both log a message when the area is
// already as asked. It may therefore be called after every edit of the search text.
void showCategoryAreaUnlessSearching(LibraryBackground* background, bool searching)
{
    if (!background)
        return;
    if (searching && background->doesShowCategoryArea())
        background->hideCategoryArea();
    else if (!searching && !background->doesShowCategoryArea())
        background->showCategoryArea();
}

// Changes the flag and asks for a repaint, but moves no subviews; the controller's _layOut must
// follow to hide the popup and give its space to the gallery.
void LibraryBackground::hideCategoryArea()
{
    if (!_showCategoryArea) {
        fw::logf("%s - %@ != NULL", "-[LibraryBackground hideCategoryArea]", QStringLiteral("_showCategoryArea"));
        return;
    }
    _showCategoryArea = false;
    setNeedsDisplay(true);
}

void LibraryBackground::showCategoryArea()
{
    if (_showCategoryArea) {
        fw::logf("%s - %@ == NULL", "-[LibraryBackground showCategoryArea]", QStringLiteral("_showCategoryArea"));
        return;
    }
    _showCategoryArea = true;
    setNeedsDisplay(true);
}

// ---------------------------------------------------------------------------
// LibraryGallery

void LibraryGallery::initWithController(LibraryController* controller, IMaterialDocument* document)
{
    // Set before the base initializer, so that whatever runs during it already finds the
    // controller.
    _controller = controller;
    DraggableGallery::initWithDelegate(controller, document);
}

// Reads the stored mode at each call, so a changed preference takes effect the next time a size is
// asked for. An unknown mode is logged and treated like mode 1.
float LibraryGallery::libPreferredItemScaleFactor()
{
    const qint64 mode = fw::UserDefaults::standardUserDefaults().integerForKey(kItemSizeModeKey);
    switch (mode) {
    case 0:
        return 0.7f;
    case 1:
        return 1.0f;
    case 2:
        return 1.5f;
    default:
        fw::logf("%s - unhandled case : %i", "+[PrefGroup3D libPreferredItemScaleFactor]", int(mode));
        return 1.0f;
    }
}

// The three modes give 89.6, 128 and 192.
float LibraryGallery::doFindPreferredItemSize() { return 128 * libPreferredItemScaleFactor(); }

QString LibraryGallery::doGetPboardType() { return fw::FilenamesPboardType; }

// Adds nothing to the library itself: the path goes to the import service, which receives the
// document along with it.
void LibraryGallery::doImportFile(const QString& path)
{
    fw::Seam<ILibraryImport>::get().showImportConfirmOpenPanel(_document, path);
}

void LibraryGallery::flushFurnitureItemDeleteButtons()
{
    // Items of other types are skipped, since only furniture items have a delete button here.
    for (const auto& item : items())
        if (auto* cell = dynamic_cast<FurnitureItem*>(item.get()))
            cell->hideDeleteButton();
}

// Returns the text to draw in place of items, or an empty string when there are items or nothing
// to explain. An ordinary empty category without search words stays blank.
QString LibraryGallery::emptyGalleryText() const
{
    if (!items().empty() || !_controller)
        return {};
    fw::Bundle& bundle = fw::Bundle::mainBundle();
    // Tested before the search words, so an import category without models gets its own message.
    if (_controller->showsImportCategory())
        return bundle.localizedString(QStringLiteral("STR_LIB_NO_IMPORTS"));
    const QStringList words = _controller->searchStrings();
    if (words.isEmpty())
        return {};
    // For the words oak and table, the localized sentence is followed by a space and then 'oak' &
    // 'table' with a closing full stop.
    QStringList quoted;
    for (const QString& w : words)
        quoted << QStringLiteral("'%1'").arg(w);
    return bundle.localizedString(QStringLiteral("STR_LIB_NO_SEARCH_RESULT_FOR")) + QStringLiteral(" ") +
           quoted.join(QStringLiteral(" & ")) + QStringLiteral(".");
}

void LibraryGallery::drawRect(const fw::Rect& dirty)
{
    DraggableGallery::drawRect(dirty);
    const QString text = emptyGalleryText();
    if (!text.isEmpty())
        fw::StringDrawing::drawInRect(text, fw::insetRect(bounds(), 20, 20),
                                      FontUtils::controlAttributesOfSize(12, fw::Color::blackColor()));
}

// Shared by dragging and reloading, which act on the same cache of the document, so each begin
// needs its matching end. Without a document or a cache it does nothing.
static void libraryGalleryDelay(IMaterialDocument* document, bool begin)
{
    if (MaterialCache* cache = document ? document->materialCache() : nullptr) {
        if (begin)
            cache->beginDelayRelease();
        else
            cache->endDelayRelease();
    }
}

void LibraryGallery::beginDragSession()
{
    DraggableGallery::beginDragSession();
    libraryGalleryDelay(_document, true);
}

void LibraryGallery::endDragSession()
{
    // The base class ends the drag while the cache still holds back releases; only then is the
    // hold given up.
    DraggableGallery::endDragSession();
    libraryGalleryDelay(_document, false);
}

// The base gallery brackets a reload with these two hooks, so that materials are not released
// while the old items give way to new ones.
void LibraryGallery::doBeginReloadGallery() { libraryGalleryDelay(_document, true); }
void LibraryGallery::doEndReloadGallery() { libraryGalleryDelay(_document, false); }

// ---------------------------------------------------------------------------
// LibraryController

LibraryController::~LibraryController()
{
    // Withdraws this controller from everything that may still refer to it, for the case that
    // documentWillClose or removeFromDocument did not run before.
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_libraryBackground)
        _libraryBackground->removeFrameListener(this);
    if (_observing)
        Preferences::removeListener<LibraryGalleryItemSizePreference>(this);
    // Another controller may have taken over the document's entry in the meantime; that entry must
    // stay.
    if (libraryControllers().value(_document) == this)
        libraryControllers().remove(_document);
}

// Either function of the store may be empty; reading then falls back to _ownCategory, and writing
// changes only that.
void LibraryController::initWithDocument(IMaterialDocument* document, CategoryStore store)
{
    _document = document;
    _store = std::move(store);
}

LibraryController* LibraryController::forDocument(IMaterialDocument* document)
{
    return libraryControllers().value(document);
}

// Reports the pseudo-category $SEARCH$ while there are search words. Code that needs the real
// category underneath, such as _fillPopup and galleryItemInitizalistionData, reads the store
// directly instead.
QString LibraryController::selectedCategory() const
{
    if (hasSearchStrings())
        return QStringLiteral("$SEARCH$");
    return _store.get ? _store.get() : _ownCategory;
}

// Looks for an image named CatIcon plus the category, so Doors needs CatIconDoors. A category
// without one is logged and borrows the icon for tables.
fw::Ref<fw::Image> LibraryController::iconForCategory(const QString& category)
{
    if (fw::Ref<fw::Image> icon = fw::Image::imageNamed(QStringLiteral("CatIcon") + category))
        return icon;
    fw::logf("%s - %@ : %@", "-[LibraryController iconForCategory]", QStringLiteral("no icon for category"), category);
    return fw::Image::imageNamed(QStringLiteral("CatIconTables"));
}

void LibraryController::_fillPopup()
{
    // Emptied before the factory is asked for, so without a factory the popup stays empty and
    // shows no stale categories.
    _popupButton->removeAllItems();
    LibDataFactory* factory = _document ? _document->libDataFactory() : nullptr;
    if (!factory)
        return;
    fw::Menu* menu = _popupButton->menu();
    for (const QString& category : factory->categories()) {
        if (category == QLatin1String("$SEPARATOR$")) {
            menu->addItem(fw::MenuItem::separatorItem());
            continue;
        }
        // The search pseudo-category is a state of the panel, not something the user can pick.
        if (category == QLatin1String("$SEARCH$"))
            continue;
        const QString title = fw::Bundle::mainBundle().localizedString(
            category, QStringLiteral("NOT LOCALIZED >> %1 <<").arg(category), QStringLiteral("Categories"));
        auto item = fw::MenuItem::itemWithTitle(title);
        // The title is translated, so the untranslated category name travels with the item;
        // selection and the popup's action work with this name alone.
        item->setRepresentedObject(fw::Value(category));
        menu->addItem(item);
    }
    // Read from the store rather than selectedCategory, which would give $SEARCH$ during a search
    // and match no item.
    const QString selected = _store.get ? _store.get() : _ownCategory;
    for (qint64 i = 0; i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->representedObject().toString() == selected) {
            _popupButton->selectItemAtIndex(i);
            break;
        }
}

// Places the subviews by hand, as the background does not resize them. It needs the popup, the
// field and the scroll view to exist. At 300 by 400 with the category area shown, the popup lies
// at y 369 with width 284, the field at y 4, and the scroll view at y 31 with height 333; with the
// area hidden, the scroll view is 369 high.
void LibraryController::_layOut()
{
    const fw::Rect b = _libraryBackground->bounds();
    const double top = _libraryBackground->doesShowCategoryArea() ? 36 : 0;
    const double popupHeight = 26;
    // The popup is centred in the top 36: (36 - 26) * 0.5 leaves 5 above it. Its width never falls
    // below 60, even when the panel is narrower.
    _popupButton->setFrame(fw::Rect(8, std::round(b.size.height - popupHeight - (36 - popupHeight) * 0.5),
                                    std::max(60.0, b.size.width - 16), popupHeight));
    _popupButton->setHidden(top == 0);
    const double fieldHeight = 22;
    _searchField->setFrame(fw::Rect(8, std::round((30 - fieldHeight) * 0.5), std::max(60.0, b.size.width - 16), fieldHeight));
    _scrollView->setFrame(fw::Rect(0, 31, b.size.width, std::max(0.0, b.size.height - 31 - top)));
}

void LibraryController::documentDidLoad(const fw::Rect& frame)
{
    // From here on forDocument finds this controller; an earlier entry for the same document is
    // replaced.
    libraryControllers().insert(_document, this);
    _libraryBackground = fw::make<LibraryBackground>();
    _libraryBackground->initWithFrame(frame);
    _libraryBackground->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // _layOut alone sets the subviews' frames; automatic resizing would compete with it.
    _libraryBackground->setAutoresizesSubviews(false);
    _libraryBackground->documentDidLoad(_document);

    _popupButton = fw::make<fw::PopUpButton>();
    // The frames given to the popup, the field and the scroll view here are provisional; the
    // _layOut call below replaces them.
    _popupButton->initWithFrame(fw::Rect(8, 0, 120, 26));
    _popupButton->setTarget(this);
    _popupButton->setAction(fw::Selector("popupButtonIndexDidChange:"));
    // The handler belongs to the button, which may outlive the controller, so it holds only a weak
    // reference. Locking it keeps the controller alive for the length of the call.
    fw::WeakRef<LibraryController> weak(this);
    _popupButton->setMenuWillOpenHandler([weak] {
        if (const fw::Ref<LibraryController> self = weak.lock())
            self->menuWillOpen();
    });
    _libraryBackground->addSubview(_popupButton);
    _fillPopup();

    _searchField = fw::make<fw::TextField>();
    _searchField->initWithFrame(fw::Rect(8, 4, 120, 22));
    _searchField->setPlaceholderString(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_SEARCH"), QStringLiteral("Search")));
    _searchField->setDelegate(this);
    _libraryBackground->addSubview(_searchField);

    _scrollView = fw::make<fw::ScrollView>();
    _scrollView->initWithFrame(fw::Rect(0, 31, frame.size.width, frame.size.height - 66));
    _scrollView->setHasVerticalScroller(true);
    _scrollView->setHasHorizontalScroller(false);
    _scrollView->setAutohidesScrollers(true);
    _scrollView->setDrawsBackground(false);
    _libraryBackground->addSubview(_scrollView);
    _gallery = fw::make<LibraryGallery>();
    _gallery->initWithController(this, _document);
    _scrollView->setDocumentView(_gallery);
    // Runs only now because it touches all three controls; listening for frame changes begins
    // after that for the same reason.
    _layOut();

    _libraryBackground->addFrameListener(this);
    // The flag keeps the registration single and tells documentWillClose and the destructor
    // whether there is one to remove.
    if (!_observing) {
        _observing = true;
        Preferences::addListener<LibraryGalleryItemSizePreference>(this);
    }
    // After the scroll view follows the panel, the gallery follows it.
    _gallery->documentDidLoad();
    _gallery->reorderItems();
}

void LibraryController::documentWillClose()
{
    if (_observing) {
        // Cleared so that the destructor does not remove the listener a second time.
        _observing = false;
        Preferences::removeListener<LibraryGalleryItemSizePreference>(this);
    }
    if (_gallery)
        _gallery->documentWillClose();
    if (_libraryBackground)
        _libraryBackground->documentWillClose();
}

void LibraryController::menuWillOpen()
{
    if (_document)
        fw::Seam<ILibraryPanelWindow>::get().stopPlanTimers(_document);
}

// Cuts the links from the views back to this controller, so that views living on elsewhere no
// longer call it. The preference listener is not touched here; documentWillClose or the destructor
// removes it.
void LibraryController::removeFromDocument()
{
    if (_libraryBackground) {
        fw::NotificationCenter::defaultCenter().removeObserver(this);
        _libraryBackground->removeFrameListener(this);
    }
    if (_gallery)
        _gallery->releaseDelegate();
    if (_searchField)
        _searchField->setDelegate(nullptr);
    if (libraryControllers().value(_document) == this)
        libraryControllers().remove(_document);
}

void LibraryController::preferenceDidChange(LibraryGalleryItemSizePreference)
{
    if (!_gallery)
        return;
    // The size is reset before the reload, so that the items are rebuilt at the new size and not
    // at the remembered one.
    _gallery->resetPreferredItemSize();
    _gallery->reloadGallery();
}

void LibraryController::selectCategoryWithName(const QString& name, bool reloadIfAlreadySelected)
{
    // During a search selectedCategory is $SEARCH$, so asking for the category underneath is not
    // taken as a repeat: it goes on, empties the search and shows that category.
    if (name == selectedCategory()) {
        if (reloadIfAlreadySelected)
            reloadCurrentGallery();
        return;
    }
    if (_store.set)
        _store.set(name);
    _ownCategory = name;
    // Must follow the writing of the category: emptying the field can reload the gallery, which
    // then already has to read the new one.
    flushSearchField();
    if (_popupButton) {
        fw::Menu* menu = _popupButton->menu();
        for (qint64 i = 0; i < menu->numberOfItems(); ++i)
            if (menu->itemAtIndex(i)->representedObject().toString() == name)
                _popupButton->selectItemAtIndex(i);
    }
    // Needed even after flushSearchField, which refreshes nothing when the field was already
    // empty.
    reloadCurrentGallery();
}

void LibraryController::popupButtonIndexDidChange()
{
    fw::MenuItem* item = _popupButton ? _popupButton->selectedItem() : nullptr;
    const QString category = item ? item->representedObject().toString() : QString();
    const QString current = _store.get ? _store.get() : _ownCategory;
    // Compared with the stored category, not with selectedCategory, so picking the current one
    // again changes nothing. An item without a category name is ignored too.
    if (category.isEmpty() || category == current)
        return;
    if (_store.set)
        _store.set(category);
    _ownCategory = category;
    // Another category empties the search.
    flushSearchField();
    reloadCurrentGallery();
}

void LibraryController::reloadCurrentGallery()
{
    if (_gallery)
        _gallery->reloadGallery();
}

// Before documentDidLoad there is no field, which reads as no search.
QStringList LibraryController::searchStrings() const
{
    return _searchField ? gallerySearchWords(_searchField->text()) : QStringList();
}

void LibraryController::flushSearchField()
{
    // Runs the update directly, and only when text was really removed, so an empty field causes no
    // layout or reload.
    if (flushGallerySearchField(_searchField.get()))
        searchTextDidChange();
}

// The order matters: the category area is switched first because _layOut reads its state, and the
// gallery is refreshed last, once its scroll view has its new frame.
void LibraryController::searchTextDidChange()
{
    if (!_libraryBackground)
        return;
    showCategoryAreaUnlessSearching(_libraryBackground.get(), hasSearchStrings());
    _layOut();
    if (_gallery) {
        _gallery->reloadGallery_IfNecessary();
        _gallery->reorderItems();
    }
}

// Supplies the gallery's content: a single group of results during a search, otherwise one group
// per sub-category of the chosen category. Without a document or factory the content is empty.
GalleryGroupDescCollection LibraryController::galleryItemInitizalistionData()
{
    GalleryGroupDescCollection content;
    LibDataFactory* factory = _document ? _document->libDataFactory() : nullptr;
    if (!factory)
        return content;
    const QStringList words = searchStrings();
    // The category is not passed to the search, so results are not limited to the one selected in
    // the popup.
    if (!words.isEmpty()) {
        std::vector<fw::Ref<fw::Object>> found;
        for (const fw::Ref<LibData>& d : factory->libDataListForSearchStrings(words))
            found.push_back(d);
        content.addDescWithName(QStringLiteral("SEARCH RESULTS"), std::move(found));
        return content;
    }
    fw::Ref<LibDataSet> set = factory->libDataSetForCategory(_store.get ? _store.get() : _ownCategory);
    // A null set ends the loop at once and leaves the content without groups.
    for (int i = 0; set && i < set->count(); ++i) {
        std::vector<fw::Ref<fw::Object>> models;
        for (const fw::Ref<LibData>& d : set->libDataListAtIndex(i))
            models.push_back(d);
        content.addDescWithName(set->subcatAtIndex(i), std::move(models));
    }
    return content;
}

// Lists the objects behind the items now in the gallery, in the gallery's order. The pointers are
// plain, so the list keeps nothing alive.
std::vector<fw::Object*> LibraryController::galleryItemCurrentStateData()
{
    std::vector<fw::Object*> shown;
    if (_gallery)
        for (const auto& item : _gallery->items())
            shown.push_back(item->customData());
    return shown;
}

// Turns one object from the group data into a gallery item. Null or anything other than a LibData
// yields an empty reference.
fw::Ref<GalleryItem> LibraryController::createItem(fw::Object* object)
{
    auto* libData = dynamic_cast<LibData*>(object);
    if (!libData)
        return {};
    auto item = fw::make<FurnitureItem>();
    item->initWithCustomData(libData, _document);
    return item;
}
