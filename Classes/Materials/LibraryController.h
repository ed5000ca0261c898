#pragma once
// The furniture library panel of a document window: a strip with the category pop-up at the top,
// the gallery of the selected category's models (or of the search results) in a scroll view, and
// a strip with the search field at the bottom. A single Collada file dropped on the gallery goes
// to the model import.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Materials/Gallery.h"

#include "Platform/Core/Seam.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"

#include <functional>

class LibData;
class LibraryController;


// The model import, which the gallery hands a dropped Collada file to.
struct ILibraryImport {
    virtual ~ILibraryImport() = default;
    virtual void showImportConfirmOpenPanel(IMaterialDocument* document, const QString& colladaFile) = 0;
    static ILibraryImport& absent();
};

// What the panel asks of the document window it sits in: the plan's timers, which stop before
// any of the panel's menus opens, and the library's container (number 2 of the window's thin split
// view), which can move into a window of its own and back.
struct ILibraryPanelWindow {
    virtual ~ILibraryPanelWindow() = default;
    virtual void stopPlanTimers(IMaterialDocument* document) = 0;
    // Whether the view is in the document's main window (else in a window of its own).
    virtual bool isInMainWindow(fw::View* view) = 0;
    virtual bool canSeparateLibrary(IMaterialDocument* document) = 0;
    virtual bool canUnSeparateLibrary(IMaterialDocument* document) = 0;
    virtual void separateLibrary(IMaterialDocument* document) = 0;
    virtual void unSeparateLibrary(IMaterialDocument* document) = 0;
    static ILibraryPanelWindow& absent();
};

class LibraryBackground : public GalleryResizeParent {
    FW_OBJECT(LibraryBackground, GalleryResizeParent)
public:
    void initWithFrame(const fw::Rect& frame) override;
    void documentDidLoad(IMaterialDocument* document) { _document = document; }
    void documentWillClose() { _document = nullptr; }
    IMaterialDocument* document() const { return _document; }
    // A right-button press, or a press with the control key held, opens the context menu.
    void mouseDown(fw::Event* e) override;
    void rightMouseDown(fw::Event* e) override;
    // The menu shown last (kept while it is open).
    fw::Menu* shownContextMenu() const { return _shownMenu.get(); }

    QString getTitleForSeparationWindow() const { return QStringLiteral("LIBRARY"); }
    bool canRequestSeparateWindow();
    bool canRequestUnSeparateWindow();
    void doSeparateWindowWasRequested();
    void doUnSeparateWindowWasRequested();
    // The context menu's items are enabled by these answers.
    bool validateUserInterfaceItem(fw::Object* item) override;
    void drawRect(const fw::Rect& dirty) override;
    virtual double doGetCategoryAreaHeight() const { return 36; }
    virtual double doGetSearchAreaHeight() const { return 30; }
    virtual bool doGetCategoryAreaBackgroundIsVisible() const { return true; }
    virtual bool doGetSearchAreaBackgroundIsVisible() const { return true; }
    bool doesShowCategoryArea() const { return _showCategoryArea; }
    void hideCategoryArea();
    void showCategoryArea();

private:
    void _showContextMenu(fw::Event* e);
    IMaterialDocument* _document = nullptr;  // not retained
    fw::Ref<fw::Menu> _shownMenu;
    bool _showCategoryArea = true;
};

// What the galleries' search strips share: the field's words (split at single blanks, empty
// pieces dropped); emptying a field that holds words, ending an edit first (true when it did); the
// category strip shown exactly while nothing is searched.
QStringList gallerySearchWords(const QString& text);
bool flushGallerySearchField(fw::TextField* field);
void showCategoryAreaUnlessSearching(LibraryBackground* background, bool searching);

// The panel's context menu: "SEPARATE LIBRARY" in the main window, "EMBEDD LIBRARY" in the
// library's own window, enabled when the window's split view can do it.
class LibraryCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(LibraryBackground* view);
};

class LibraryGallery : public DraggableGallery {
    FW_OBJECT(LibraryGallery, DraggableGallery)
public:
    void initWithController(LibraryController* controller, IMaterialDocument* document);
    float doFindPreferredItemSize() override;
    // 0.7, 1.0 or 1.5 for the user default "libGalleryItemSizeMode" 0, 1 or 2.
    static float libPreferredItemScaleFactor();
    QString doGetPboardType() override;
    void doImportFile(const QString& path) override;
    void flushFurnitureItemDeleteButtons();
    void drawRect(const fw::Rect& dirty) override;
    // The text an empty gallery shows; empty when none.
    QString emptyGalleryText() const;
    void beginDragSession() override;
    void endDragSession() override;
    void doBeginReloadGallery() override;
    void doEndReloadGallery() override;

private:
    LibraryController* _controller = nullptr;  // owns the gallery
};

class LibraryController : public fw::Object,
                          public IPreferenceListener<LibraryGalleryItemSizePreference>,
                          public IGalleryDelegate,
                          public fw::TextFieldDelegate,
                          public IGalleryResizeParentListener {
    FW_OBJECT(LibraryController, fw::Object)
public:
    ~LibraryController() override;
    // The selected category is kept by the document window's preferences; these reach it.
    struct CategoryStore {
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };
    void initWithDocument(IMaterialDocument* document, CategoryStore store = {});
    // Builds the panel into a view of the given frame.
    void documentDidLoad(const fw::Rect& frame);
    void documentWillClose();
    void removeFromDocument();
    static LibraryController* forDocument(IMaterialDocument* document);

    LibraryBackground* libraryBackground() const { return _libraryBackground.get(); }
    LibraryGallery* gallery() const { return _gallery.get(); }
    fw::PopUpButton* popupButton() const { return _popupButton.get(); }
    fw::TextField* searchField() const { return _searchField.get(); }
    fw::ScrollView* scrollView() const { return _scrollView.get(); }
    IMaterialDocument* document() const { return _document; }

    QString selectedCategory() const;
    bool showsImportCategory() const { return selectedCategory() == QLatin1String("Import"); }
    void selectCategoryWithName(const QString& name, bool reloadIfAlreadySelected);
    void popupButtonIndexDidChange();
    void reloadCurrentGallery();
    QStringList searchStrings() const;
    bool hasSearchStrings() const { return !searchStrings().isEmpty(); }
    void searchTextDidChange();
    void flushSearchField();
    // Before the category menu opens: the plan's running timers stop.
    void menuWillOpen();
    // The category icon "CatIcon<name>", else "CatIconTables".
    static fw::Ref<fw::Image> iconForCategory(const QString& category);

    // IGalleryDelegate.
    GalleryGroupDescCollection galleryItemInitizalistionData() override;
    std::vector<fw::Object*> galleryItemCurrentStateData() override;
    fw::Ref<GalleryItem> createItem(fw::Object* object) override;
    GalleryResizeParent* galleryResizeParent() override { return _libraryBackground.get(); }
    void resizeParentFrameDidChange(GalleryResizeParent*) override { _layOut(); }

    void controlTextDidChange(fw::TextField*) override { searchTextDidChange(); }
    void preferenceDidChange(LibraryGalleryItemSizePreference) override;

private:
    void _fillPopup();
    void _layOut();
    IMaterialDocument* _document = nullptr;
    CategoryStore _store;
    QString _ownCategory;
    fw::Ref<LibraryBackground> _libraryBackground;
    fw::Ref<fw::PopUpButton> _popupButton;
    fw::Ref<fw::ScrollView> _scrollView;
    fw::Ref<fw::TextField> _searchField;
    fw::Ref<LibraryGallery> _gallery;
    bool _observing = false;
};
