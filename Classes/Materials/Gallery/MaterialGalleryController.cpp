/*
 * Builds and runs the content of the material gallery: a category pop-up, a search field, a gear
 * menu and scrolling cells, around a document that is not retained. One table of gear entries
 * drives the menu, the selector methods, the ticks and the enabling. The gallery calls back into
 * the controller for its content, which comes from the stored category or, while the search field
 * holds words, from a search of the material table. initWithDocument must run before
 * documentDidLoad; documentWillClose and removeFromDocument later take back the listeners and
 * pointers. A second class carries out the cells' commands and puts up a sheet where a material's
 * use calls for one.
 */
#include "Classes/Materials/Gallery/MaterialGalleryController.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"

#include "Classes/Base/DrawingFunctions.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Window.h"

#include <cmath>

// Not a category a user can pick: selectedCategory() answers it while the search field holds
// words, and _fillPopup leaves it out of the pop-up.
const QString MaterialGalleryController::SearchCategory = QStringLiteral("$SEARCH$");
// Taken from the preference type, so the value setItemSizeMode writes and the preference this
// controller listens to share one key.
const QString MaterialGalleryController::ItemSizeModeKey = MaterialGalleryItemSizePreference::key();
const QString MaterialGalleryController::DisplayModeKey = QStringLiteral("matLibDisplayMode");

namespace {
// What absent() hands out. Answering false for the sheet question keeps the gear commands from
// being greyed out on that account, and a category set through it is logged and not stored.
struct AbsentMaterialGalleryDocument final : IMaterialGalleryDocument {
    bool mainWindowIsBlockedBySheet(IMaterialDocument*) override
    {
        fw::logMissing("IMaterialGalleryDocument::mainWindowIsBlockedBySheet");
        return false;
    }
    fw::Window* mainWindow(IMaterialDocument*) override { return nullptr; }
    void setMatSelectedCategory(IMaterialDocument*, const QString&) override
    {
        fw::logMissing("-[GUIPrefs setMatSelectedCategory:]");
    }
};

struct AbsentMaterialEditorPanel final : IMaterialEditorPanel {
    void showMatEditorPanel(IMaterialDocument*, MConfig*, AccessorDoc&) override
    {
        fw::logMissing("IMaterialEditorPanel::showMatEditorPanel");
    }
};

QString localized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key)); }

// Accepts a null document, so the accessors below can be built from it without a check of their
// own.
IModelDocument* planOf(IMaterialDocument* document) { return document ? document->modelDocument() : nullptr; }

// The gear menu's items: title, action, and the group a tick belongs to (0 none, 1 display, 2 size).
struct SprocketEntry {
    // A null title together with a null action marks a separator row; loops over the table must
    // test action before using either.
    const char* title;
    // Serves both as the menu item's selector and as the method name registered on the controller,
    // so the two cannot drift apart.
    const char* action;
    int group;
    // For groups 1 and 2 the number stored in the user defaults; group 0 commands ignore it.
    int value;
};
// Menu order is table order. A new row in group 1 or 2 works through its value, though tickGroup
// accepts 0 to 2 and no more; a new row in group 0 also needs a branch in runSprocketEntry, or
// choosing it does nothing.
const SprocketEntry kSprocketEntries[] = {
    {"STR_MAT_SPROCKET_NEW", "addNewMat:", 0, 0},
    {"STR_MAT_SPROCKET_DUPLICATE", "duplicateMat:", 0, 0},
    {"STR_MAT_SPROCKET_DELETE", "deleteMat:", 0, 0},
    {"STR_MAT_SPROCKET_EDIT", "editMat:", 0, 0},
    {nullptr, nullptr, 0, 0},
    {"STR_MAT_SPROCKET_SPHERE", "displayAsSphere:", 1, 0},
    {"STR_MAT_SPROCKET_CUBE", "displayAsCube:", 1, 1},
    {"STR_MAT_SPROCKET_DONUT", "displayAsDonut:", 1, 2},
    {nullptr, nullptr, 0, 0},
    {"STR_MAT_SPROCKET_SMALL", "setMatGalleryItemSizeMode_Small:", 2, 0},
    {"STR_MAT_SPROCKET_MEDIUM", "setMatGalleryItemSizeMode_Medium:", 2, 1},
    {"STR_MAT_SPROCKET_BIG", "setMatGalleryItemSizeMode_Big:", 2, 2},
};

// Null for a selector that is not in the table, which validateSprocketItem takes as "not ours,
// leave enabled".
const SprocketEntry* sprocketEntryFor(const fw::Selector& action)
{
    for (const SprocketEntry& e : kSprocketEntries)
        if (e.action && fw::Selector(e.action) == action)
            return &e;
    return nullptr;
}

void runSprocketEntry(MaterialGalleryController* c, const SprocketEntry& e)
{
    const QString action = QString::fromLatin1(e.action);
    // The groups are tested before the names, so the six display and size rows need no branch of
    // their own: "setMatGalleryItemSizeMode_Big:" is group 2 with value 2 and becomes
    // setItemSizeMode(2).
    if (e.group == 1)
        c->setDisplayMode(e.value);
    else if (e.group == 2)
        c->setItemSizeMode(e.value);
    else if (action == QLatin1String("addNewMat:"))
        c->addNewMat();
    else if (action == QLatin1String("duplicateMat:"))
        c->duplicateMat();
    else if (action == QLatin1String("deleteMat:"))
        c->deleteMat();
    else if (action == QLatin1String("editMat:"))
        c->editMat();
}

// Makes the controller's methods reachable by selector name, which is how the pop-up's action and
// the gear menu's items call it.
void setupMaterialGalleryController(fw::Class& c)
{
    c.addMethod("popupButtonIndexDidChange:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<MaterialGalleryController*>(o)->popupButtonIndexDidChange();
        return fw::Value();
    });
    // A call without arguments passes null on, and validateUserInterfaceItem answers true for
    // that.
    c.addMethod("validateUserInterfaceItem:", [](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(static_cast<MaterialGalleryController*>(o)->validateUserInterfaceItem(
            a.empty() ? nullptr : a.front().toObject()));
    });
    for (const SprocketEntry& e : kSprocketEntries) {
        if (!e.action)
            continue;
        // The lambda outlives this loop, so it keeps a pointer into the table, which has static
        // storage and stays valid for the whole run.
        const SprocketEntry* entry = &e;
        c.addMethod(e.action, [entry](fw::Object* o, const fw::Arguments&) {
            runSprocketEntry(static_cast<MaterialGalleryController*>(o), *entry);
            return fw::Value();
        });
    }
}
}  // namespace

FW_DEFINE_CLASS(MaterialGalleryBackground, LibraryBackground, fw::NotArchivable)
FW_DEFINE_CLASS(MatSprocketButton, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(MaterialGalleryController, fw::Object, fw::NotArchivable, setupMaterialGalleryController)
FW_DEFINE_CLASS(MaterialFunctionsController, fw::Object, fw::NotArchivable)
FW_SEAM_NAME(IMaterialGalleryDocument);
FW_SEAM_NAME(IMaterialEditorPanel);

// A function-local static is built at the first call and then shared, so the returned reference
// stays good after the call.
IMaterialGalleryDocument& IMaterialGalleryDocument::absent()
{
    static AbsentMaterialGalleryDocument none;
    return none;
}

IMaterialEditorPanel& IMaterialEditorPanel::absent()
{
    static AbsentMaterialEditorPanel none;
    return none;
}

// ---------------------------------------------------------------------------
// The background and the gear

void MaterialGalleryBackground::drawRect(const fw::Rect&)
{
    // The dirty rectangle is ignored and the full bounds are painted, so the gradient and both
    // lines keep their places in a partial redraw.
    const fw::Rect b = bounds();
    DrawPanelBackgroundGradient(false, b, b);
    fw::Color::deviceRGB(0, 0, 0, 0.1).set();
    // Rounding and adding a half puts a thin line in the middle of a pixel row instead of across
    // two. At height 400 the lines lie at 39.5 and 363.5, at the two ends of the scroll view,
    // which _layOut places from 40 to 364.
    for (double y : {39.0, b.size.height - 37})
        fw::BezierPath::strokeLineFromPoint(fw::Point(6, std::round(y) + 0.5), fw::Point(b.size.width - 6, std::round(y) + 0.5));
}

void MatSprocketButton::drawRect(const fw::Rect&)
{
    const fw::Rect b = bounds();
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QStringLiteral("Sprocket")))
        image->drawInRect(fw::Rect(b.origin.x + 8, b.origin.y + 3, image->size().width, image->size().height), fw::Rect(),
                          fw::CompositingOperation::SourceOver, 1.0);
}

void MatSprocketButton::mouseDown(fw::Event* e)
{
    // Before _buildSprocketMenu has set a menu, a press does nothing.
    if (_menu)
        fw::Menu::popUpContextMenu(_menu.get(), e, this);
}

// ---------------------------------------------------------------------------
// MaterialGalleryController

MaterialGalleryController::~MaterialGalleryController()
{
    // The flag is still set only if documentWillClose has not run since loading, so the two
    // listeners are not removed a second time.
    if (_observing) {
        Preferences::removeListener<MaterialGalleryItemSizePreference>(this);
        MaterialDisplayMode::removeListener(this);
    }
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    // Other owners may keep the background alive longer than this object, and it must not go on
    // reporting frame changes to it.
    if (_background)
        _background->removeFrameListener(this);
}

void MaterialGalleryController::initWithDocument(IMaterialDocument* document) { _document = document; }

// Words in the search field win over the stored category, which stays untouched in the document
// and shows again once the field is emptied.
QString MaterialGalleryController::selectedCategory() const
{
    if (hasSearchStrings())
        return SearchCategory;
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[MaterialGalleryController selectedCategory]", QStringLiteral("_document"));
        return {};
    }
    return _document->matSelectedCategory();
}

// The category name is part of the image name: "Import" looks for "MCatIconImport". A miss is
// logged and the shared icon is used.
fw::Ref<fw::Image> MaterialGalleryController::iconForMCategory(const QString& category)
{
    if (fw::Ref<fw::Image> icon = fw::Image::imageNamed(QStringLiteral("MCatIcon") + category))
        return icon;
    fw::logf("%s - %@ : %@", "iconForMCategory", QStringLiteral("no icon for category"), category);
    return fw::Image::imageNamed(QStringLiteral("CatIconTables"));
}

// Needs _popupButton to exist. The old items go first, so without a material table the pop-up ends
// up empty.
void MaterialGalleryController::_fillPopup()
{
    _popupButton->removeAllItems();
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    if (!table)
        return;
    fw::Menu* menu = _popupButton->menu();
    for (const QString& category : table->categories()) {
        if (category == QLatin1String("$SEPARATOR$")) {
            menu->addItem(fw::MenuItem::separatorItem());
            continue;
        }
        // The search marker and "." may stand in the table's list but get no item; documentDidLoad
        // passes over the same names when it picks a replacement category.
        if (category == SearchCategory || category == QLatin1String("."))
            continue;
        const QString title = fw::Bundle::mainBundle().localizedString(
            category, QStringLiteral("NOT LOCALIZED >> %1 <<").arg(category), QStringLiteral("MCategories"));
        auto item = fw::MenuItem::itemWithTitle(title);
        // The title is localized, so the raw category name travels with the item; selection and
        // popupButtonIndexDidChange work from this value and never from the title.
        item->setRepresentedObject(fw::Value(category));
        item->setImage(iconForMCategory(category));
        menu->addItem(item);
    }
    // Must follow the loop, since it searches the items just added. During documentDidLoad the
    // search field does not exist yet, so this is the stored category.
    _selectPopupItemForCategory(selectedCategory());
}

// A name without an item, such as the search marker, leaves the current selection as it is.
// Choosing the item here does not store the category; callers do that themselves.
void MaterialGalleryController::_selectPopupItemForCategory(const QString& category)
{
    if (!_popupButton)
        return;
    fw::Menu* menu = _popupButton->menu();
    for (qint64 i = 0; i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->representedObject().toString() == category) {
            _popupButton->selectItemAtIndex(i);
            return;
        }
}

void MaterialGalleryController::_buildSprocketMenu()
{
    auto menu = fw::Menu::menuWithTitle(QString());
    for (const SprocketEntry& e : kSprocketEntries) {
        if (!e.action) {
            menu->addItem(fw::MenuItem::separatorItem());
            continue;
        }
        auto item = fw::MenuItem::itemWithTitle(localized(e.title), fw::Selector(e.action));
        // The controller is the target, so a chosen item arrives at the method registered under
        // the same selector.
        item->setTarget(this);
        menu->addItem(item);
    }
    // The menu has to be on the button before the two calls below, because they find the items to
    // tick through sprocketMenu().
    _sprocketButton->setMenu(menu);
    sizeModeDidChange();
    displayModeDidChange();
}

fw::Menu* MaterialGalleryController::sprocketMenu() const { return _sprocketButton ? _sprocketButton->menu() : nullptr; }

// Null when there is no menu yet or no item has the action, so ticking before the menu is built
// has no effect.
fw::MenuItem* MaterialGalleryController::sprocketItemForAction(const char* action) const
{
    fw::Menu* menu = sprocketMenu();
    for (qint64 i = 0; menu && i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->action() == fw::Selector(action))
            return menu->itemAtIndex(i);
    return nullptr;
}

// Tests the background alone and then uses the four child views unchecked, so it must not run
// while documentDidLoad is still creating them.
void MaterialGalleryController::_layOut()
{
    if (!_background)
        return;
    const fw::Rect b = _background->bounds();
    // The lower limits keep widths from collapsing or going negative in a narrow view. At 300 by
    // 400 the pop-up is 284 wide at y 369, the search field runs from x 8 to 256 and the gear from
    // 260 to 294.
    _popupButton->setFrame(fw::Rect(8, std::round(b.size.height - 31), std::max(60.0, b.size.width - 16), 26));
    // While a search runs the results do not belong to one category, so the pop-up is hidden.
    _popupButton->setHidden(hasSearchStrings());
    _searchField->setFrame(fw::Rect(8, 9, std::max(40.0, b.size.width - 52), 22));
    _sprocketButton->setFrame(fw::Rect(b.size.width - 40, 6, 34, 28));
    // The 76 is the search strip's 40 plus the category strip's 36, the heights
    // MaterialGalleryBackground reports; a change to one of them has to be made here as well.
    _scrollView->setFrame(fw::Rect(2, 40, std::max(0.0, b.size.width - 4), std::max(0.0, b.size.height - 76)));
}

void MaterialGalleryController::documentDidLoad(const fw::Rect& frame, AccessorDoc&)
{
    // A stored category the table does not have (the first start's default among them) would show
    // an empty gallery under another category's title: the table's first one takes its place.
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    // A table implies a document, so _document is not tested again. This runs before _fillPopup,
    // which selects the item of the stored category. If the table holds nothing but special names,
    // the stored one stays.
    if (table && !table->categories().contains(_document->matSelectedCategory()))
        for (const QString& category : table->categories())
            if (category != QLatin1String("$SEPARATOR$") && category != SearchCategory && category != QLatin1String(".")) {
                _storeCategory(category);
                break;
            }
    _functions = fw::make<MaterialFunctionsController>();
    _functions->initWithDocument(_document, this);
    _background = fw::make<MaterialGalleryBackground>();
    _background->initWithFrame(frame);
    _background->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewHeightSizable);
    // The children are placed by _layOut whenever the background's frame changes; automatic
    // resizing would move them as well.
    _background->setAutoresizesSubviews(false);
    _background->documentDidLoad(_document);

    _gallery = fw::make<MaterialGallery>();
    _gallery->initWithDelegate(this, _document, this);

    _popupButton = fw::make<fw::PopUpButton>();
    // A provisional frame, as for the views below: _layOut sets the real ones once they all exist.
    _popupButton->initWithFrame(fw::Rect(8, 0, 120, 26));
    _popupButton->setTarget(this);
    _popupButton->setAction(fw::Selector("popupButtonIndexDidChange:"));
    _background->addSubview(_popupButton);
    _fillPopup();

    _searchField = fw::make<fw::TextField>();
    _searchField->initWithFrame(fw::Rect(8, 9, 120, 22));
    _searchField->setPlaceholderString(localized("STR_SEARCH"));
    _searchField->setDelegate(this);
    _background->addSubview(_searchField);

    _sprocketButton = fw::make<MatSprocketButton>();
    _sprocketButton->initWithFrame(fw::Rect(0, 6, 34, 28));
    _background->addSubview(_sprocketButton);
    _buildSprocketMenu();

    _scrollView = fw::make<fw::ScrollView>();
    _scrollView->initWithFrame(fw::Rect(2, 40, frame.size.width - 4, frame.size.height - 76));
    _scrollView->setHasVerticalScroller(true);
    _scrollView->setHasHorizontalScroller(false);
    _scrollView->setAutohidesScrollers(true);
    _scrollView->setDrawsBackground(false);
    _background->addSubview(_scrollView);
    _scrollView->setDocumentView(_gallery);
    _layOut();
    // Registered after the child views are made, since a frame change leads straight to _layOut,
    // which uses them.
    _background->addFrameListener(this);
    // Keeps a second load without a close in between from registering the same listeners twice.
    if (!_observing) {
        _observing = true;
        Preferences::addListener<MaterialGalleryItemSizePreference>(this);
        MaterialDisplayMode::addListener(this);
    }
    // Filling the gallery comes last because it asks this delegate for content, and that reads the
    // search field and the stored category.
    _gallery->documentDidLoad();
    _gallery->reorderItems();
}

// Stops the preference and display mode callbacks and passes the close on. The document pointer
// and the views stay until removeFromDocument or destruction.
void MaterialGalleryController::documentWillClose()
{
    if (_observing) {
        _observing = false;
        Preferences::removeListener<MaterialGalleryItemSizePreference>(this);
        MaterialDisplayMode::removeListener(this);
    }
    if (_gallery)
        _gallery->documentWillClose();
    if (_background)
        _background->documentWillClose();
}

// Cuts the links through which the notification centre, the background, the gallery and the search
// field could still call this object, then drops the document, which it does not own. Afterwards
// selectedCategory() logs and returns an empty string unless search words are present.
void MaterialGalleryController::removeFromDocument()
{
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    if (_background)
        _background->removeFrameListener(this);
    if (_gallery)
        _gallery->releaseDelegate();
    if (_searchField)
        _searchField->setDelegate(nullptr);
    _document = nullptr;
}

void MaterialGalleryController::preferenceDidChange(MaterialGalleryItemSizePreference)
{
    if (!_gallery)
        return;
    // The size has to be reset before the reload, so that the cells are laid out with the new one.
    _gallery->resetPreferredItemSize();
    sizeModeDidChange();
    _gallery->reloadGallery();
    _gallery->reorderItems();
}

void MaterialGalleryController::materialDisplayModeDidChange()
{
    if (!_gallery)
        return;
    displayModeDidChange();
    _gallery->reloadGallery();
    _gallery->reorderItems();
}

// The write goes through the seam, while reads go to the document's matSelectedCategory(). With
// the absent implementation the stored value does not change.
void MaterialGalleryController::_storeCategory(const QString& category)
{
    fw::Seam<IMaterialGalleryDocument>::get().setMatSelectedCategory(_document, category);
}

void MaterialGalleryController::selectCategoryWithName(const QString& name, bool reloadIfAlreadySelected)
{
    // During a search selectedCategory() is the search marker, so even asking for the stored
    // category gets past this test, clears the search and shows that category.
    if (name == selectedCategory()) {
        if (reloadIfAlreadySelected)
            reloadCurrentGallery();
        return;
    }
    // Ending the search can refresh the gallery while the old category is still stored; the reload
    // at the end of the method then brings in the new one.
    flushSearchField();
    _storeCategory(name);
    _selectPopupItemForCategory(name);
    reloadCurrentGallery();
}

void MaterialGalleryController::popupButtonIndexDidChange()
{
    fw::MenuItem* item = _popupButton ? _popupButton->selectedItem() : nullptr;
    const QString category = item ? item->representedObject().toString() : QString();
    // Compared with the stored category, not selectedCategory(), so choosing the same item again
    // costs no reload. The empty test covers a missing selection and items without a category
    // name.
    if (category.isEmpty() || !_document || category == _document->matSelectedCategory())
        return;
    flushSearchField();
    _storeCategory(category);
    reloadCurrentGallery();
}

void MaterialGalleryController::reloadCurrentGallery()
{
    if (!_gallery)
        return;
    _gallery->reloadGallery();
    _gallery->reorderItems();
}

QStringList MaterialGalleryController::searchWordsOf(const QString& text)
{
    return gallerySearchWords(text);
}

// Read afresh from the field at each call: its text is the whole search state, and no copy can
// fall out of step. Before the field exists the answer is an empty list.
QStringList MaterialGalleryController::searchStrings() const
{
    return _searchField ? searchWordsOf(_searchField->text()) : QStringList();
}

// The helper's result decides whether the layout and the gallery are refreshed, so flushing a
// field that had nothing to flush stays cheap.
void MaterialGalleryController::flushSearchField()
{
    if (flushGallerySearchField(_searchField.get()))
        searchTextDidChange();
}

void MaterialGalleryController::searchTextDidChange()
{
    if (!_background)
        return;
    // The category area and the layout are settled first, so the gallery is refilled in a view
    // that already has its final arrangement.
    showCategoryAreaUnlessSearching(_background.get(), hasSearchStrings());
    _layOut();
    if (_gallery) {
        _gallery->reloadGallery_IfNecessary();
        _gallery->reorderItems();
    }
}

// Yields one group, named after its source. With "red wood" in the field the words are "red" and
// "wood", and the table is searched without regard to the category; with an empty field the stored
// category's configurations are listed. Without a table there is no group at all.
GalleryGroupDescCollection MaterialGalleryController::galleryItemInitizalistionData()
{
    GalleryGroupDescCollection content;
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    if (!table)
        return content;
    std::vector<fw::Ref<fw::Object>> shown;
    const QStringList words = searchStrings();
    const MConfigList configs = words.isEmpty() ? table->configsForCategory(_document->matSelectedCategory())
                                                : table->configsForSearchStrings(words);
    for (const fw::Ref<MConfig>& c : configs)
        shown.push_back(c);
    content.addDescWithName(words.isEmpty() ? QStringLiteral("MCONFIGS") : QStringLiteral("SEARCH RESULTS"),
                            std::move(shown));
    return content;
}

// The configurations of the cells as they stand now, in cell order, whereas
// galleryItemInitizalistionData works out what should be shown.
std::vector<fw::Object*> MaterialGalleryController::galleryItemCurrentStateData()
{
    std::vector<fw::Object*> shown;
    if (_gallery)
        for (MaterialItem* item : _gallery->materialItems())
            shown.push_back(item->config());
    return shown;
}

fw::Ref<GalleryItem> MaterialGalleryController::createItem(fw::Object* object)
{
    auto* config = dynamic_cast<MConfig*>(object);
    // An object of another type yields an empty reference and not a half-initialized cell.
    if (!config)
        return {};
    auto item = fw::make<MaterialItem>();
    item->initWithCustomData(config, _document);
    return item;
}

// --- the gear menu ---------------------------------------------------------------------------

MConfig* MaterialGalleryController::_selectedConfig(const char* op) const
{
    // Further selected cells are ignored: the gear commands act on one material at a time.
    MaterialItem* item = _gallery ? _gallery->findFirstSelectedMaterialItem() : nullptr;
    MConfig* config = item ? item->config() : nullptr;
    if (!config)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("materialItem"));
    return config;
}

void MaterialGalleryController::addNewMat()
{
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    // Refused in the import category and during a search, the same rule validateSprocketItem uses
    // to disable the item; the test here also covers direct calls.
    if (!table || !allowAddingMConfigs())
        return;
    AccessorDoc accessor(planOf(_document), AccessorReason::EditCommand, true);
    // A field with words has already been refused above, so what can be left here is text without
    // words, such as blanks.
    flushSearchField();
    table->addDefaultMConfigSettingUpUndo(&accessor);
}

void MaterialGalleryController::duplicateMat()
{
    MConfig* config = _selectedConfig("-[MatSprocketController duplicateMat:]");
    if (!config)
        return;
    const QString configID = config->configID();
    AccessorDoc accessor(planOf(_document), AccessorReason::EditCommand, true);
    _document->materialConfig()->duplicateMConfigSettingUpUndo(configID, &accessor);
}

void MaterialGalleryController::deleteMat()
{
    MConfig* config = _selectedConfig("-[MatSprocketController deleteMat:]");
    if (!config)
        return;
    // The id is copied out before the table changes, so the deletion does not depend on a string
    // inside the configuration being removed.
    const QString configID = config->configID();
    AccessorDoc accessor(planOf(_document), AccessorReason::EditCommand, true);
    _document->materialConfig()->deleteMConfigSettingUpUndo(configID, &accessor);
}

void MaterialGalleryController::editMat()
{
    MConfig* config = _selectedConfig("-[MatSprocketController editMat:]");
    if (!config)
        return;
    // Opens the editor straight away, without the multiple-use question that
    // MaterialFunctionsController::editMaterialItem asks.
    AccessorDoc accessor(planOf(_document), AccessorReason::EditCommand, true);
    fw::Seam<IMaterialEditorPanel>::get().showMatEditorPanel(_document, config, accessor);
}

void MaterialGalleryController::setDisplayMode(int mode)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    if (defaults.integerForKey(DisplayModeKey) != mode)
        defaults.setInteger(mode, DisplayModeKey);
    // Ticks even when the value was already stored. Redrawing the cells is left to
    // materialDisplayModeDidChange.
    displayModeDidChange();
}

void MaterialGalleryController::setItemSizeMode(int mode)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    // Just stores the value: the tick, the new cell size and the reload follow in
    // preferenceDidChange.
    if (defaults.integerForKey(ItemSizeModeKey) != mode)
        defaults.setInteger(mode, ItemSizeModeKey);
}

static void tickGroup(MaterialGalleryController* c, int group, qint64 value)
{
    // Stored defaults can hold other numbers; these are logged and the ticks stay as they were.
    // The limit 2 matches the three rows each group has in the table.
    if (value < 0 || value > 2) {
        fw::logf("%s - %@ : %i", "-[MatSprocketController _setupMenuItemStates]", QStringLiteral("invalid selected index"),
                 int(value));
        return;
    }
    // Sets the whole group, so one item at most ends up ticked: group 2 with value 1 turns Medium
    // on and Small and Big off.
    for (const SprocketEntry& e : kSprocketEntries)
        if (e.action && e.group == group)
            if (fw::MenuItem* item = c->sprocketItemForAction(e.action))
                item->setState(e.value == value ? fw::OnState : fw::OffState);
}

void MaterialGalleryController::sizeModeDidChange()
{
    tickGroup(this, 2, fw::UserDefaults::standardUserDefaults().integerForKey(ItemSizeModeKey));
}

void MaterialGalleryController::displayModeDidChange()
{
    tickGroup(this, 1, fw::UserDefaults::standardUserDefaults().integerForKey(DisplayModeKey));
}

bool MaterialGalleryController::validateSprocketItem(fw::MenuItem* item) const
{
    const SprocketEntry* e = item ? sprocketEntryFor(item->action()) : nullptr;
    // Display and size items change no material, so they stay enabled even while a sheet blocks
    // the main window.
    if (!e || e->group != 0)
        return true;
    if (fw::Seam<IMaterialGalleryDocument>::get().mainWindowIsBlockedBySheet(_document))
        return false;
    if (QLatin1String(e->action) == QLatin1String("addNewMat:"))
        return allowAddingMConfigs();
    // Looks the cell up directly instead of through _selectedConfig, which would write a log line
    // whenever the menu is validated with nothing selected.
    MaterialItem* selected = _gallery ? _gallery->findFirstSelectedMaterialItem() : nullptr;
    return selected && selected->config();
}

bool MaterialGalleryController::validateUserInterfaceItem(fw::Object* item)
{
    if (auto* menuItem = dynamic_cast<fw::MenuItem*>(item))
        return validateSprocketItem(menuItem);
    return true;
}

// ---------------------------------------------------------------------------
// MaterialFunctionsController

void MaterialFunctionsController::initWithDocument(IMaterialDocument* document, MaterialGalleryController* controller)
{
    _document = document;
    _controller = controller;
}

// buttonKeys and answers run in parallel: the answer at an index belongs to the button at that
// index, so both lists must be changed together.
void MaterialFunctionsController::_showSheet(const QString& type, const char* titleKey, const QStringList& buttonKeys,
                                             MConfig* config, const std::vector<int>& answers)
{
    _sheet = fw::Alert::alert();
    _sheet->setMessageText(localized(titleKey));
    for (const QString& key : buttonKeys)
        _sheet->addButtonWithTitle(fw::Bundle::mainBundle().localizedString(key));
    _sheetType = type;
    // The sheet is answered after this method has returned, so the callback holds the
    // configuration itself. This object is held weakly, and an answer that comes after its
    // destruction is dropped.
    fw::Ref<MConfig> held(config);
    fw::WeakRef<MaterialFunctionsController> self(this);
    fw::View* gallery = _controller ? _controller->materialGalleryBackground() : nullptr;
    _sheet->beginSheetModalForWindow(gallery ? gallery->window() : nullptr, [self, type, held, answers](int code) {
        const fw::Ref<MaterialFunctionsController> me = self.lock();
        // The buttons answer 1000, 1001, … from the first.
        const size_t i = size_t(code - 1000);
        // For the edit question code 1001 gives index 1, AnswerDuplicateAndEdit. A code below 1000
        // wraps to a huge unsigned index, which fails the range test and counts as Cancel, like a
        // code past the last button.
        if (me)
            me->sheetDidEnd(type, held.get(), i < answers.size() ? answers[i] : AnswerCancel);
    });
}

void MaterialFunctionsController::sheetDidEnd(const QString& type, MConfig* config, int answer)
{
    // Keeps the alert alive to the end of this method, since its own callback may be what is
    // running. The members are cleared before acting, so shownSheet() no longer reports it.
    const fw::Ref<fw::Alert> ended = _sheet;
    _sheet = nullptr;
    _sheetType.clear();
    // The accessor of the original click was passed by reference and may be long gone, so the
    // callback does not capture it and a new one is opened here.
    AccessorDoc accessor(planOf(_document), AccessorReason::SheetEnded, true);
    if (type == QLatin1String("_showSheetConfigInUse"))
        return;
    if (type != QLatin1String("_showSheetAskEdit")) {
        fw::logf("%s - %@ : %@", "-[MaterialFunctionsController sheetDidEnd:returnCode:contextInfo:]",
                 QStringLiteral("unknown dialog type"), type);
        return;
    }
    // AnswerCancel matches neither branch and leaves everything unchanged.
    if (answer == AnswerEdit)
        _doEdit(config, accessor);
    else if (answer == AnswerDuplicateAndEdit)
        _doDuplicateAndEdit(config, accessor);
}

void MaterialFunctionsController::editMaterialItem(MaterialItem* item, AccessorDoc& accessor)
{
    MConfig* config = item ? item->config() : nullptr;
    if (!config)
        return;
    // In the first case the method returns with the sheet still open and nothing edited; the work
    // continues in sheetDidEnd. A material without multiple use is edited at once under the
    // caller's accessor.
    if (config->inMultipleUse(&accessor))
        _showSheet(QStringLiteral("_showSheetAskEdit"), "STR_MAT_ASK_EDIT_QUESTION",
                   {QStringLiteral("STR_MAT_ASK_EDIT_DO_EDIT"), QStringLiteral("STR_MAT_ASK_EDIT_DO_DUPLICATE_AND_EDIT"),
                    QStringLiteral("STR_CANCEL")},
                   config, {AnswerEdit, AnswerDuplicateAndEdit, AnswerCancel});
    else
        _doEdit(config, accessor);
}

void MaterialFunctionsController::duplicateMaterialItem(MaterialItem* item, AccessorDoc& accessor)
{
    MConfig* config = item ? item->config() : nullptr;
    if (config && _document)
        _document->materialConfig()->duplicateMConfigSettingUpUndo(config->configID(), &accessor);
}

void MaterialFunctionsController::deleteMaterialItem(MaterialItem* item, AccessorDoc& accessor)
{
    MConfig* config = item ? item->config() : nullptr;
    if (!config || !_document)
        return;
    // This sheet merely informs: its one button maps to AnswerCancel, sheetDidEnd returns for its
    // type, and the material stays in the table.
    if (config->inUse()) {
        _showSheet(QStringLiteral("_showSheetConfigInUse"), "STR_MAT_MSG_IN_USE", {QStringLiteral("STR_OK")}, config,
                   {AnswerCancel});
        return;
    }
    _document->materialConfig()->deleteMConfigSettingUpUndo(config->configID(), &accessor);
}

void MaterialFunctionsController::_doEdit(MConfig* config, AccessorDoc& accessor)
{
    if (config)
        fw::Seam<IMaterialEditorPanel>::get().showMatEditorPanel(_document, config, accessor);
}

// Copies the material, has the gallery select and apply the copy, then opens the editor on it, so
// the original stays unedited. If the gallery or the cell is missing, the editor does not open,
// but a copy already made remains.
void MaterialFunctionsController::_doDuplicateAndEdit(MConfig* config, AccessorDoc& accessor)
{
    static const char* const op = "-[MaterialFunctionsController _doDuplicateAndEdit:accessor:]";
    if (!config || !_document)
        return;
    MConfig* copy = _document->materialConfig()->duplicateMConfigSettingUpUndo(config->configID(), &accessor);
    MaterialGallery* gallery = _controller ? _controller->materialGallery() : nullptr;
    if (!gallery) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("gallery"));
        fw::logf("%s - %@ == NULL", op, QStringLiteral("newItem"));
        return;
    }
    // A failed duplication and a copy without a cell both end as a null item, so one test below
    // handles the two.
    MaterialItem* item = copy ? gallery->selectAndApplyMConfig(copy, accessor) : nullptr;
    if (!item) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("newItem"));
        return;
    }
    _doEdit(item->config(), accessor);
}
