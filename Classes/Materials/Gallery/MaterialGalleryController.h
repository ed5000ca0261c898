#pragma once
// The content of the material gallery window: a strip with the category pop-up at the top, the
// gallery in a scroll view, and a strip with the search field and the gear menu at the bottom
// (new, duplicate, delete, edit; sphere, cube or donut previews; small, medium or big cells, kept
// in the user defaults). MaterialFunctionsController carries out a cell's edit, duplicate and
// delete buttons with the questions they need.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Materials/Gallery/MaterialGallery.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/MaterialDisplayMode.h"

#include "Platform/Core/Seam.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/PopUpButton.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"

class MaterialFunctionsController;
class MatSprocketButton;

// What the gallery asks of the document window it belongs to.
struct IMaterialGalleryDocument {
    virtual ~IMaterialGalleryDocument() = default;
    virtual bool mainWindowIsBlockedBySheet(IMaterialDocument* document) = 0;
    virtual void setMatSelectedCategory(IMaterialDocument* document, const QString& category) = 0;
    // The document's window (the gallery opens clear of its toolbar); null without one.
    virtual fw::Window* mainWindow(IMaterialDocument* document) = 0;
    static IMaterialGalleryDocument& absent();
};

// The material editor, which a cell's edit button and the gear menu's edit open on a configuration.
struct IMaterialEditorPanel {
    virtual ~IMaterialEditorPanel() = default;
    virtual void showMatEditorPanel(IMaterialDocument* document, MConfig* config, AccessorDoc& accessor) = 0;
    static IMaterialEditorPanel& absent();
};

class MaterialGalleryBackground : public LibraryBackground {
    FW_OBJECT(MaterialGalleryBackground, LibraryBackground)
public:
    void drawRect(const fw::Rect& dirty) override;
    double doGetCategoryAreaHeight() const override { return 36; }
    double doGetSearchAreaHeight() const override { return 40; }
    bool doGetCategoryAreaBackgroundIsVisible() const override { return false; }
    bool doGetSearchAreaBackgroundIsVisible() const override { return false; }
    // No context menu: the gallery has no window to separate into.
    void mouseDown(fw::Event* e) override { fw::View::mouseDown(e); }
    void rightMouseDown(fw::Event*) override {}
};

// The gear: a square that opens its menu on a press.
class MatSprocketButton : public fw::View {
    FW_OBJECT(MatSprocketButton, fw::View)
public:
    void drawRect(const fw::Rect& dirty) override;
    void mouseDown(fw::Event* e) override;
    void setMenu(const fw::Ref<fw::Menu>& menu) { _menu = menu; }
    fw::Menu* menu() const { return _menu.get(); }

private:
    fw::Ref<fw::Menu> _menu;
};

class MaterialGalleryController : public fw::Object,
                                  public IPreferenceListener<MaterialGalleryItemSizePreference>,
                                  public IGalleryDelegate,
                                  public fw::TextFieldDelegate,
                                  public IMaterialDisplayModeListener,
                                  public IGalleryResizeParentListener {
    FW_OBJECT(MaterialGalleryController, fw::Object)
public:
    static const QString SearchCategory;  // "$SEARCH$"
    static const QString ItemSizeModeKey;  // "matGalleryItemSizeMode"
    static const QString DisplayModeKey;   // "matLibDisplayMode"

    ~MaterialGalleryController() override;
    void initWithDocument(IMaterialDocument* document);
    // Builds the content into a view of the given frame.
    void documentDidLoad(const fw::Rect& frame, AccessorDoc& accessor);
    void documentWillClose();
    void removeFromDocument();

    IMaterialDocument* document() const { return _document; }
    MaterialGalleryBackground* materialGalleryBackground() const { return _background.get(); }
    MaterialGallery* materialGallery() const { return _gallery.get(); }
    fw::PopUpButton* popupButton() const { return _popupButton.get(); }
    fw::TextField* searchField() const { return _searchField.get(); }
    fw::ScrollView* scrollView() const { return _scrollView.get(); }
    MatSprocketButton* sprocketButton() const { return _sprocketButton.get(); }
    MaterialFunctionsController* functionsController() const { return _functions.get(); }

    QString selectedCategory() const;
    bool showsImportCategory() const { return selectedCategory() == QLatin1String("Import"); }
    bool showsSearchCategory() const { return selectedCategory() == SearchCategory; }
    void selectCategoryWithName(const QString& name, bool reloadIfAlreadySelected);
    void popupButtonIndexDidChange();
    void reloadCurrentGallery();
    void searchTextDidChange();
    void flushSearchField();
    // The field's text split at single blanks, empty pieces dropped.
    QStringList searchStrings() const;
    static QStringList searchWordsOf(const QString& text);
    bool hasSearchStrings() const { return !searchStrings().isEmpty(); }
    bool allowAddingMConfigs() const { return !showsImportCategory() && !showsSearchCategory(); }
    // The category icon "MCatIcon<name>", else "CatIconTables".
    static fw::Ref<fw::Image> iconForMCategory(const QString& category);

    // The gear menu's commands (each one undo step where it changes the table or the plan).
    void addNewMat();
    void duplicateMat();
    void deleteMat();
    void editMat();
    void setDisplayMode(int mode);
    void setItemSizeMode(int mode);
    bool validateSprocketItem(fw::MenuItem* item) const;
    // Ticks the size and display items after the stored values.
    void sizeModeDidChange();
    void displayModeDidChange();
    fw::Menu* sprocketMenu() const;
    fw::MenuItem* sprocketItemForAction(const char* action) const;
    // The menu asks by name ("validateUserInterfaceItem:").
    bool validateUserInterfaceItem(fw::Object* item);

    // IGalleryDelegate.
    GalleryGroupDescCollection galleryItemInitizalistionData() override;
    std::vector<fw::Object*> galleryItemCurrentStateData() override;
    fw::Ref<GalleryItem> createItem(fw::Object* object) override;
    GalleryResizeParent* galleryResizeParent() override { return _background.get(); }
    void resizeParentFrameDidChange(GalleryResizeParent*) override { _layOut(); }

    void controlTextDidChange(fw::TextField*) override { searchTextDidChange(); }
    // The thumbnail caches have let go of the old mode's pictures: tick the mode, draw the cells again.
    void materialDisplayModeDidChange() override;
    void preferenceDidChange(MaterialGalleryItemSizePreference) override;

private:
    void _fillPopup();
    void _buildSprocketMenu();
    void _layOut();
    void _selectPopupItemForCategory(const QString& category);
    void _storeCategory(const QString& category);
    // The first selected cell's configuration, or null (logged).
    MConfig* _selectedConfig(const char* op) const;
    IMaterialDocument* _document = nullptr;  // not retained
    fw::Ref<MaterialGalleryBackground> _background;
    fw::Ref<fw::PopUpButton> _popupButton;
    fw::Ref<fw::ScrollView> _scrollView;
    fw::Ref<fw::TextField> _searchField;
    fw::Ref<MatSprocketButton> _sprocketButton;
    fw::Ref<MaterialGallery> _gallery;
    fw::Ref<MaterialFunctionsController> _functions;
    bool _observing = false;
};

// A cell's buttons: edit asks first when the material is used more than once, delete refuses a
// material in use with a sheet, duplicate duplicates.
class MaterialFunctionsController : public fw::Object {
    FW_OBJECT(MaterialFunctionsController, fw::Object)
public:
    enum SheetAnswer { AnswerCancel = 0, AnswerEdit = 1, AnswerDuplicateAndEdit = -1 };
    void initWithDocument(IMaterialDocument* document, MaterialGalleryController* controller);
    void editMaterialItem(MaterialItem* item, AccessorDoc& accessor);
    void duplicateMaterialItem(MaterialItem* item, AccessorDoc& accessor);
    void deleteMaterialItem(MaterialItem* item, AccessorDoc& accessor);
    // The sheet's answer, under an accessor of its own.
    void sheetDidEnd(const QString& type, MConfig* config, int answer);
    // The sheet shown last, kept while it is open (tests press its buttons).
    fw::Alert* shownSheet() const { return _sheet.get(); }
    QString shownSheetType() const { return _sheetType; }

private:
    void _showSheet(const QString& type, const char* titleKey, const QStringList& buttonKeys, MConfig* config,
                    const std::vector<int>& answers);
    void _doEdit(MConfig* config, AccessorDoc& accessor);
    void _doDuplicateAndEdit(MConfig* config, AccessorDoc& accessor);
    IMaterialDocument* _document = nullptr;
    MaterialGalleryController* _controller = nullptr;  // owns this object
    fw::Ref<fw::Alert> _sheet;
    QString _sheetType;
};
