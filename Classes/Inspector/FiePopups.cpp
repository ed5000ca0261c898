/*
 * Builds the inspector editors that choose a material, a poster picture, a texture or a tint
 * colour, and writes the choice into the edited item. A pop-up editor creates a button, fills its
 * menu from the material table or the texture tree, and wires the entries to itself by selector. A
 * click reaches menuItemClicked, which takes the value from the entry and edits the model. In the
 * other direction valueChanged hands item and key path to the button, which finds picture, title
 * and check marks itself. The menu has to be filled before valueChanged can mark an entry in it.
 */
#include "Classes/Inspector/FiePopups.h"

#include "Classes/Inspector/FiePopupSeams.h"
#include "Classes/Materials/ConnectMaterials.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/ImageQuadExpandUtils.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/SelectableProtocols.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/StringDrawing.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
// The sender is the first argument. A call without arguments yields null, which the
// menuItemClicked methods below accept and ignore.
fw::MenuItem* senderItem(const fw::Arguments& a) { return a.empty() ? nullptr : a[0].as<fw::MenuItem>(); }

void setupPopup(fw::Class& c)
{
    c.addMethod("buttonChanged:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FiePopup*>(o)->buttonChanged(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

// FiePopup::applyDataToMenu wires its entries to "menuItemClicked:", yet FiePopup registers no
// such method itself. A subclass that uses that menu has to register it, as this one and the
// poster pop-up do.
void setupMatPopup(fw::Class& c)
{
    c.addMethod("menuItemClicked:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FieMatPopupHierarchical*>(o)->menuItemClicked(senderItem(a));
        return fw::Value();
    });
}

// This editor derives from FieBase and not from FiePopup, so it registers its own "buttonChanged:"
// beside the menu selectors.
void setupTexturePopup(fw::Class& c)
{
    c.addMethod("menuItemClicked:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FieTexturePopupHierarchical*>(o)->menuItemClicked(senderItem(a));
        return fw::Value();
    });
    c.addMethod("addImportTextureMenuItemClicked:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieTexturePopupHierarchical*>(o)->addImportTextureMenuItemClicked();
        return fw::Value();
    });
    c.addMethod("buttonChanged:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FieTexturePopupHierarchical*>(o)->buttonChanged(a.empty() ? nullptr : a[0].toObject());
        return fw::Value();
    });
}

void setupPosterPopup(fw::Class& c)
{
    c.addMethod("menuItemClicked:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<FiePosterPopup*>(o)->menuItemClicked(senderItem(a));
        return fw::Value();
    });
    c.addMethod("addImportTextureMenuItemClicked:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FiePosterPopup*>(o)->addImportTextureMenuItemClicked();
        return fw::Value();
    });
}

void setupMatColor(fw::Class& c)
{
    c.addMethod("colorWellChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieMatColor*>(o)->colorWellChanged();
        return fw::Value();
    });
    c.addMethod("checkBoxChanged:", [](fw::Object* o, const fw::Arguments&) {
        static_cast<FieMatColor*>(o)->checkBoxChanged();
        return fw::Value();
    });
}

// Null when the document, its cache or the configuration is missing, so the result of a failed
// lookup can be passed straight in.
fw::Ref<fw::Image> thumbnailOf(IMaterialDocument* materials, MConfig* config)
{
    MaterialsThumbnailCache* cache = materials ? materials->materialsThumbnailCache() : nullptr;
    return cache && config ? cache->thumbnailForMConfig(config) : nullptr;
}

// A missing "enabled" key counts as enabled; only a key that is present and reads as false
// disables the control.
bool isDisabledByDescription(const fw::Dictionary& ui)
{
    return ui.containsKey("enabled") && !ui.objectForKey("enabled").toBool();
}

// The title after its extension and its hash code ("A[12ab]" shows as "A").
QString bareTitle(const QString& title)
{
    QString t = title;
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is kept, so ".abc" does not shrink to an empty title. The extension goes
    // first, which leaves the hash code at the end: "A[12ab].jpg" becomes "A[12ab]" and then "A".
    if (dot > 0)
        t = t.left(dot);
    return LibData::stringByRemovingHashcode(t);
}
}  // namespace

// The editors are called by selector and therefore get a setup function that adds their methods.
// The button classes are called directly from C++ and have none.
FW_DEFINE_CLASS(FieMenuPopupButton, fw::View, fw::NotArchivable)
FW_DEFINE_CLASS(FiePopup_Popup, FieMenuPopupButton, fw::NotArchivable)
FW_DEFINE_CLASS(FieTexturePopup_CustomPopup, FieMenuPopupButton, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(FiePopup, FieBase, fw::NotArchivable, setupPopup)
FW_DEFINE_CLASS_WITH(FieMatPopupHierarchical, FiePopup, fw::NotArchivable, setupMatPopup)
FW_DEFINE_CLASS_WITH(FiePosterPopup, FiePopup, fw::NotArchivable, setupPosterPopup)
FW_DEFINE_CLASS_WITH(FieTexturePopupHierarchical, FieBase, fw::NotArchivable, setupTexturePopup)
FW_DEFINE_CLASS_WITH(FieMatColor, FieBase, fw::NotArchivable, setupMatColor)

FIE_REGISTER(FieMatPopupHierarchical, "MatPopupHierarchical")
FIE_REGISTER(FieTexturePopupHierarchical, "TexturePopupHierarchical")
FIE_REGISTER(FieMatColor, "MatColor")
FIE_REGISTER(FiePosterPopup, "PosterPopup")

// ---------------------------------------------------------------------------
// FieMenuPopupButton

void FieMenuPopupButton::initWithFrame(const fw::Rect& frame)
{
    fw::View::initWithFrame(frame);
    // The menu exists, empty, from here on, so an editor can fill it as soon as the button is
    // initialized.
    _menu = fw::Menu::menuWithTitle(QString());
}

void FieMenuPopupButton::setEnabled(bool on)
{
    _enabled = on;
    setNeedsDisplay(true);
}

// Draws what currentImage and currentTitle answer at this moment; the subclasses look both up in
// the model. A disabled button shows its frame and the word DISABLED and asks for neither.
void FieMenuPopupButton::drawRect(const fw::Rect&)
{
    // Half a point inward keeps a one-point outline inside the bounds.
    const fw::Rect b = fw::insetRect(bounds(), 0.5, 0.5);
    fw::Color::calibratedWhite(_enabled ? 0.98 : 0.92).setFill();
    fw::BezierPath::fillRect(b);
    fw::Color::calibratedWhite(0.6).setStroke();
    fw::BezierPath::strokeRect(b);
    const fw::TextAttributes a = FontUtils::controlAttributesOfSize(10, fw::Color::calibratedWhite(_enabled ? 0.1 : 0.5));
    if (!_enabled) {
        fw::StringDrawing::drawAtPoint(QStringLiteral("DISABLED"), fw::Point(b.origin.x + 6, b.origin.y + 3), a);
        return;
    }
    // The picture in a square inset by 2 at the left, the name beside it.
    const double side = std::max(0.0, bounds().size.height - 4);
    if (fw::Ref<fw::Image> image = currentImage())
        image->drawInRect(fw::Rect(bounds().origin.x + 2, bounds().origin.y + 2, side, side));
    const QString title = currentTitle();
    // With a height of 20 the picture square is 16 wide and the title starts 24 from the left
    // edge, whether or not there is a picture. Rounding puts the vertically centred text on a
    // whole coordinate.
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(title, a);
    fw::StringDrawing::drawAtPoint(
        title, fw::Point(bounds().origin.x + side + 8, std::round(bounds().origin.y + (bounds().size.height - size.height) / 2)), a);
    // The pop-up's arrow at the right.
    const double x = bounds().maxX() - 12, y = bounds().origin.y + bounds().size.height / 2;
    auto arrow = fw::BezierPath::bezierPath();
    arrow->moveToPoint(fw::Point(x, y - 2));
    arrow->lineToPoint(fw::Point(x + 7, y - 2));
    arrow->lineToPoint(fw::Point(x + 3.5, y + 3));
    arrow->closePath();
    fw::Color::calibratedWhite(0.3).setFill();
    arrow->fill();
}

void FieMenuPopupButton::mouseDown(fw::Event* e)
{
    if (_enabled && _menu)
        fw::Menu::popUpContextMenu(_menu.get(), e, this);
}

// Old marks can sit at any depth, On at the chosen entry and Mixed on the entries leading to it,
// so the whole tree is cleared. An entry without a submenu ends the recursion through the null
// test.
void FieMenuPopupButton::flushMenuItemStates(fw::Menu* menu)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        if (item->state() != fw::OffState)
            item->setState(fw::OffState);
        flushMenuItemStates(item->submenu());
    }
}

// ---------------------------------------------------------------------------
// FiePopup_Popup

MConfig* FiePopup_Popup::currentConfig()
{
    // Reads the number from the item at each call instead of keeping it, so a changed model shows
    // at the next drawing. No item, no key path, no table, a zero or a value that is not a number
    // all give null.
    fw::Object* i = item();
    MaterialConfig* table = _materials ? _materials->materialConfig() : nullptr;
    if (!i || _keyPath.isEmpty() || !table)
        return nullptr;
    const fw::Value v = i->valueForKeyPath(_keyPath);
    bool ok = v.isNumber();
    qint64 n = ok ? v.toInt() : 0;
    // Text is accepted as well as numbers: " 12 " is trimmed and read as 12. For "abc" or "1.5"
    // toLongLong clears ok, and the lookup ends below.
    if (v.isString())
        n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n == 0)
        return nullptr;
    // Only the configuration itself: the table answers its fallback for an unknown id.
    MConfig* c = table->configForIDOrRef(fw::Value(QString::number(n)));
    // The sign decides which field must agree: 12 has to equal the configID, while -37 has to
    // equal the ref of a configuration that has one. Any other answer of the table is treated as
    // not found.
    const bool same = c && (n > 0 ? c->configID().toLongLong() == n : c->hasRef() && c->ref().toLongLong() == n);
    return same ? c : nullptr;
}

void FiePopup_Popup::resetItem_andKeyPath(fw::Object* i, const QString& keyPath)
{
    // Item and path are stored first because currentConfig reads them. A missing configuration is
    // logged but still passed on, since setMenuStateForConfig then removes the marks of the
    // previous value.
    _item = fw::WeakRef<fw::Object>(i);
    _keyPath = keyPath;
    MConfig* config = currentConfig();
    if (!config)
        fw::logf("%s - %@ == NULL ( %@ )", "-[FiePopup_Popup resetItem:andKeyPath:]", "config",
                 i ? i->valueForKeyPath(keyPath).toString() : QString());
    setMenuStateForConfig(config);
    setNeedsDisplay(true);
}

fw::Ref<fw::Image> FiePopup_Popup::currentImage() { return thumbnailOf(_materials, currentConfig()); }

QString FiePopup_Popup::currentTitle()
{
    MConfig* c = currentConfig();
    if (!c)
        return {};
    // A configuration without a display name is shown under its localized path instead.
    const QString name = c->displayName();
    return name.isEmpty() ? TexRep::localizeIncompletePath(c->incompletePath()) : name;
}

// Goes through a whole menu level before entering any submenu, so an entry at this level wins over
// a deeper one. An entry matches by carrying the configuration itself or, when it carries a
// TexRep, by the tag that _makeMenuItemForMConfig gave it.
fw::MenuItem* FiePopup_Popup::findSelectedItemWithConfig_inMenu(MConfig* config, fw::Menu* menu)
{
    if (!config || !menu)
        return nullptr;
    for (const auto& item : menu->itemArray()) {
        const fw::Value r = item->representedObject();
        if (r.as<MConfig>() == config)
            return item.get();
        // hasRef is asked first, because a missing reference would read as 0 and could match a
        // TexRep entry whose tag was not set.
        if (r.as<TexRep>() && config->hasRef() && item->tag() == -config->ref().toLongLong())
            return item.get();
    }
    for (const auto& item : menu->itemArray())
        if (fw::MenuItem* hit = findSelectedItemWithConfig_inMenu(config, item->submenu()))
            return hit;
    return nullptr;
}

// Clearing comes first, so at most one entry is On afterwards. With a null configuration the work
// ends after the clearing and nothing is logged here, as resetItem_andKeyPath has already reported
// it.
void FiePopup_Popup::setMenuStateForConfig(MConfig* config)
{
    flushMenuItemStates(_menu.get());
    fw::MenuItem* hit = findSelectedItemWithConfig_inMenu(config, _menu.get());
    if (!hit) {
        if (config)
            fw::logf("%s - %@ == NULL", "-[FiePopup_Popup _setMenuStateForConfig:]", "menuItem");
        return;
    }
    hit->setState(fw::OnState);
    // The entries above it: the item of each enclosing menu whose submenu holds it.
    for (fw::Menu* m = hit->menu(); m && m->supermenu(); m = m->supermenu())
        for (const auto& parent : m->supermenu()->itemArray())
            if (parent->submenu() == m)
                parent->setState(fw::MixedState);
}

// ---------------------------------------------------------------------------
// FiePopup

IMaterialDocument* FiePopup::materialDocument() const { return materialDocumentOf(_document); }

void FiePopup::_makeButton(const fw::Dictionary& ui, const fw::Rect& frame)
{
    _button = fw::make<FiePopup_Popup>();
    _button->initWithFrame(frame);
    _button->setAutoresizingMask(fw::ViewWidthSizable);
    // The button needs the document itself, since it looks up configuration and thumbnail without
    // asking the editor.
    _button->setMaterialDocument(materialDocument());
    applyDataToMenu(_button->menu());
    if (isDisabledByDescription(ui))
        _button->setEnabled(false);
    addSubview(_button);
}

// Works in two passes: first an entry with an empty submenu for each listed category, in the
// table's order, then the configurations, sorted by name, into the submenu of their category.
// categoryItems links the passes; its plain pointers rely on the menu to keep the items alive.
void FiePopup::applyDataToMenu(fw::Menu* menu)
{
    MaterialConfig* table = materialDocument() ? materialDocument()->materialConfig() : nullptr;
    if (!menu || !table)
        return;
    fw::Ref<FiePopup> self(this);
    QHash<QString, fw::MenuItem*> categoryItems;
    for (const QString& category : table->categories()) {
        if (category == QLatin1String("$SEPARATOR$")) {
            menu->addItem(fw::MenuItem::separatorItem());
            continue;
        }
        // These categories get no entry. Configurations filed under them find nothing in
        // categoryItems during the second pass and are passed over without a message.
        if (category == QLatin1String("$SEARCH$") || category == QLatin1String("."))
            continue;
        auto item = fw::MenuItem::itemWithTitle(MaterialStrings::categoryName(category));
        item->setRepresentedObject(fw::Value(category));
        fw::Ref<fw::Image> icon = fw::Image::optionalImageNamed(QStringLiteral("MCatIcon") + category);
        item->setImage(icon);
        auto submenu = fw::Menu::menuWithTitle(category);
        // The editor holds the button, which holds this menu, so a strong reference in the handler
        // would close a cycle and keep all of them alive. Once the editor is gone the lock fails
        // and the handler does nothing.
        fw::WeakRef<FiePopup> weak(this);
        submenu->setNeedsUpdateHandler([weak](fw::Menu* m) {
            if (fw::Ref<FiePopup> editor = weak.lock())
                editor->updateItemsOfMenu(m);
        });
        item->setSubmenu(submenu);
        menu->addItem(item);
        categoryItems.insert(category, item.get());
    }
    MConfigList configs = table->configs();
    // Entries are appended in this order, so sorting here fixes the order inside each submenu. The
    // sort is stable: configurations with equal names keep the table's order.
    std::stable_sort(configs.begin(), configs.end(), [](const fw::Ref<MConfig>& a, const fw::Ref<MConfig>& b) {
        return MaterialConfig::numericCompare(a->displayName(), b->displayName()) < 0;
    });
    for (const auto& config : configs) {
        const QStringList categories = config->categories();
        // A configuration has to name exactly one category. With none there is no submenu to put
        // it in, and with several it is logged and left out, not listed more than once.
        if (categories.size() != 1) {
            fw::logf("%s - %@", "-[FiePopup _applyDataToMenu:]", "[configCategories count] != 1");
            continue;
        }
        fw::MenuItem* categoryItem = categoryItems.value(categories.front());
        if (!categoryItem)
            continue;
        // Set only when the category receives an entry, so an empty category keeps no target. A
        // click that arrives from a category changes nothing, because its represented object is
        // the category name and not a configuration.
        categoryItem->setTarget(this);
        categoryItem->setAction(fw::Selector("menuItemClicked:"));
        auto entry = fw::MenuItem::itemWithTitle(config->displayName(), fw::Selector("menuItemClicked:"));
        entry->setRepresentedObject(fw::Value(fw::Ref<fw::Object>(config.get())));
        entry->setTarget(this);
        categoryItem->submenu()->addItem(entry);
    }
}

// Run from a submenu's update handler, so thumbnails are fetched when that submenu is needed and
// not for the whole table at once. An entry that has a picture is skipped; one whose thumbnail is
// still missing is tried again at the next update.
void FiePopup::updateItemsOfMenu(fw::Menu* menu)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        const fw::Value r = item->representedObject();
        if (auto* config = r.as<MConfig>()) {
            if (!item->image())
                if (fw::Ref<fw::Image> t = thumbnailOf(materialDocument(), config))
                    item->setImage(ImageQuadExpandUtils::iconForTemplate(t, fw::Size(32, 32)));
        } else if (auto* texRep = r.as<TexRep>()) {
            texRep->doFinalizeMenuItem(item.get());
        }
    }
}

void FiePopup::valueChanged()
{
    // A change can be reported before the button has been made; there is nothing to show then.
    if (_button)
        _button->resetItem_andKeyPath(_item.get(), _keyPath);
}

// Nothing is clipped here or in the methods of this name further below: the value goes to the item
// as given.
void FiePopup::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FiePopup::mssSubControls() { return {_button}; }

void FiePopup::buttonChanged(fw::Object* sender)
{
    // Only a chosen material entry carries a value: its configuration's id.
    auto* item = dynamic_cast<fw::MenuItem*>(sender);
    MConfig* config = item ? item->representedObject().as<MConfig>() : nullptr;
    // The comparison is made on text, as configID is a string. If the model already holds "12",
    // choosing the entry with id "12" again makes no edit.
    if (!config || modelValue().toString() == config->configID())
        return;
    performEdit(FieEditKind::Control, fw::Value(config->configID()));
}

// ---------------------------------------------------------------------------
// FieMatPopupHierarchical

void FieMatPopupHierarchical::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _makeButton(ui, FieControlRect(bind, 20));
}

void FieMatPopupHierarchical::menuItemClicked(fw::MenuItem* item)
{
    // The category entries do nothing; a material entry applies its id unless it is the value.
    buttonChanged(item);
}

// ---------------------------------------------------------------------------
// FiePosterPopup

FiePosterPopup::~FiePosterPopup() { TextureMenus::flushTextureMenus(materialDocument()); }

void FiePosterPopup::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    // The same steps as _makeButton except for the menu, which _rebuildMenu fills so that an
    // import can fill it again later. _button has to be set before that call, which otherwise
    // returns at once.
    _button = fw::make<FiePopup_Popup>();
    _button->initWithFrame(FieControlRect(bind, 20));
    _button->setAutoresizingMask(fw::ViewWidthSizable);
    _button->setMaterialDocument(materialDocument());
    _rebuildMenu();
    if (isDisabledByDescription(ui))
        _button->setEnabled(false);
    addSubview(_button);
}

// Groups configurations under the names of the picture folders on disk. The folders are entered
// first, so an empty folder still gets a group, while a configuration whose folder is not on disk
// is logged and left out. QMap keeps its keys sorted, which gives the folder entries their order
// in the menu.
QMap<QString, std::vector<MConfig*>> FiePosterPopup::configsGroupedByFolderKeys()
{
    const char* function = "-[FiePosterPopup(Menu) _configsGroupedByFolderKeys]";
    QMap<QString, std::vector<MConfig*>> groups;
    const QString folder = MaterialPaths::completePath(materialDocument(), QStringLiteral("Textures:Images"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        fw::logf("%s - %@ : %@", function, "file doesn't exist at", folder);
    } else {
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            groups.insert(entry.fileName(), {});
    }
    MaterialConfig* table = materialDocument() ? materialDocument()->materialConfig() : nullptr;
    const QString prefix = QStringLiteral("Textures:Images/");
    for (const auto& c : table ? table->configsForPosterMaterials() : MConfigList()) {
        // "Textures:Images/Stone/a.jpg" gives "Stone" and "a.jpg" and joins the group "Stone".
        // "Textures:Images/a.jpg" gives a single part and is skipped. For a path shorter than the
        // prefix mid answers an empty string, so the prefix can be tested afterwards.
        const QStringList parts = c->incompletePath().mid(prefix.size()).split(QLatin1Char('/'));
        if (!c->incompletePath().startsWith(prefix) || parts.size() != 2) {
            fw::logf("%s - %@ : %@", function, "component count != 2", c->incompletePath());
            continue;
        }
        auto it = groups.find(parts.front());
        if (it == groups.end()) {
            fw::logf("%s - %@ == NULL", function, "group");
            continue;
        }
        it.value().push_back(c.get());
    }
    return groups;
}

// The entry carries the configuration, or the TexRep node if the texture tree knows the path. The
// node takes the configuration's place as represented object, so the reference has to travel in
// the tag.
fw::Ref<fw::MenuItem> FiePosterPopup::_makeMenuItemForMConfig(MConfig* config, TexRep* root)
{
    auto item = fw::MenuItem::itemWithTitle(TexRep::localizeIncompletePath(config->incompletePath()),
                                            fw::Selector("menuItemClicked:"));
    item->setTarget(this);
    item->setRepresentedObject(fw::Value(fw::Ref<fw::Object>(config)));
    if (TexRep* node = root ? root->childByIncompletePath(config->incompletePath()) : nullptr) {
        item->setRepresentedObject(fw::Value(fw::Ref<fw::Object>(node)));
        // The tag is the negated reference: -37 is stored as 37, and menuItemClicked negates it
        // back to -37. findSelectedItemWithConfig_inMenu compares with the same sign, so the three
        // places must change together.
        item->setTag(-config->ref().toLongLong());
    }
    return item;
}

void FiePosterPopup::_rebuildMenu()
{
    fw::Menu* menu = _button ? _button->menu() : nullptr;
    if (!menu)
        return;
    // The menu is refilled after an import too, and without this the old entries would stay beside
    // the new ones.
    menu->removeAllItems();
    // The root may be null. The folder and material entries are built all the same, with
    // configurations in place of nodes, and the import entry and the add command are logged as
    // missing.
    TexRep* root = TextureMenus::rootTextureMenu(materialDocument());
    const fw::Ref<fw::Image> folderIcon = fw::Image::optionalImageNamed(QStringLiteral("Folder"));
    const auto groups = configsGroupedByFolderKeys();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        auto item = fw::MenuItem::itemWithTitle(TexRep::localizeSuffix(it.key()), fw::Selector("menuItemClicked:"));
        item->setImage(folderIcon);
        item->setTarget(this);
        auto submenu = fw::Menu::menuWithTitle(it.key());
        for (MConfig* c : it.value())
            submenu->addItem(_makeMenuItemForMConfig(c, root));
        item->setSubmenu(submenu);
        menu->addItem(item);
    }
    auto materials = fw::MenuItem::itemWithTitle(MaterialStrings::localizedOrEmpty(QStringLiteral("STR_MATERIALS_TOPIC")));
    materials->setImage(folderIcon);
    auto materialsMenu = fw::Menu::menuWithTitle(QString());
    // These entries call this object's menuItemClicked, which stores the reference of the chosen
    // material, whereas the material pop-up stores its configID.
    applyDataToMenu(materialsMenu.get());
    materials->setSubmenu(materialsMenu);
    menu->addItem(materials);
    menu->addItem(fw::MenuItem::separatorItem());
    TexRep* imports = root ? root->childThatIsCustomDirectory() : nullptr;
    if (imports) {
        auto item = fw::MenuItem::itemWithTitle(TexRep::localizeSuffix(QStringLiteral("ImportTextures")),
                                                fw::Selector("menuItemClicked:"));
        item->setImage(fw::Ref<fw::Image>(imports->icon()));
        auto submenu = fw::Menu::menuWithTitle(QString());
        MaterialConfig* table = materialDocument() ? materialDocument()->materialConfig() : nullptr;
        const MConfigList explicitImports = table ? table->configsForExplicitlyImportedTextureMaterials() : MConfigList();
        for (const auto& c : explicitImports)
            submenu->addItem(_makeMenuItemForMConfig(c.get(), root));
        // Without imported textures the entry cannot be chosen.
        if (!explicitImports.empty())
            item->setTarget(this);
        item->setSubmenu(submenu);
        menu->addItem(item);
    } else {
        fw::logf("%s - %@ == NULL", "-[FiePosterPopup(Menu) _applyImageTextureMenu:toMenu:]", "importedTexturesMenu");
    }
    if (TexRep* command = root ? root->childThatIsAddImportButton() : nullptr)
        menu->addItem(command->doMakeMenuItem(this));
    else
        fw::logf("%s - %@ == NULL", "-[FiePosterPopup(Menu) _applyImageTextureMenu:toMenu:]", "addButtonMenu");
}

void FiePosterPopup::_applyRef(qint64 ref, AccessorDoc& accessor)
{
    // The reference is stored as a float, and the current value is brought to float before the
    // comparison, so both sides are rounded alike and an unchanged choice starts no edit. Float
    // holds whole numbers exactly up to 16777216.
    const float value = float(ref);
    if (float(modelValue().toDouble()) == value)
        return;
    // Looked up before the begin call, so that without an editable neither a notice nor a value is
    // sent.
    InspectorEditable* e = editable();
    if (!e)
        return;
    e->editDidBeginForKey(_key, accessor.services.get());
    applyValue(fw::Value(value), _keyPath);
    e->editDidEndForKey(_key, accessor.services.get());
}

void FiePosterPopup::menuItemClicked(fw::MenuItem* item)
{
    // A configuration gives its reference directly and a TexRep gives it through the negated tag.
    // An entry that carries neither leaves 0, and so does a configuration whose reference does not
    // read as a number.
    const fw::Value r = item ? item->representedObject() : fw::Value();
    qint64 ref = 0;
    if (auto* config = r.as<MConfig>())
        ref = config->ref().toLongLong();
    else if (r.as<TexRep>())
        ref = -item->tag();
    if (ref == 0)
        return;  // a folder or a category
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) { _applyRef(ref, a); });
}

void FiePosterPopup::addImportTextureMenuItemClicked()
{
    // This editor is passed as the delegate, and a finished import comes back through
    // importTexRepWasCreated.
    fw::Seam<IFieMaterialDocuments>::get().openAddTextureDialog(_document, this);
}

void FiePosterPopup::importTexRepWasCreated(TexRep*, MConfig* config, AccessorDoc* accessor)
{
    // The rebuild comes first, so that the entry of the new picture can be in the menu when
    // valueChanged looks for it.
    _rebuildMenu();
    if (config && config->hasRef()) {
        const qint64 ref = config->ref().toLongLong();
        // An accessor from the caller is used for the edit as it is; a new one is opened only when
        // none was passed.
        if (accessor)
            _applyRef(ref, *accessor);
        else
            withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) { _applyRef(ref, a); });
    }
    // Needed even if no reference was applied, because the rebuilt entries carry no marks yet.
    valueChanged();
}

// ---------------------------------------------------------------------------
// FieTexturePopup_CustomPopup

void FieTexturePopup_CustomPopup::resetItem_andKeyPath(fw::Object* i, const QString& keyPath)
{
    _item = fw::WeakRef<fw::Object>(i);
    _keyPath = keyPath;
    setMenuStateForIncompletePath(currentPath());
    setNeedsDisplay(true);
}

QString FieTexturePopup_CustomPopup::currentPath()
{
    fw::Object* i = item();
    return i && !_keyPath.isEmpty() ? i->valueForKeyPath(_keyPath).toString() : QString();
}

fw::Ref<fw::Image> FieTexturePopup_CustomPopup::currentImage()
{
    const QString path = currentPath();
    if (path.isEmpty())
        return nullptr;
    // This path stands for having no texture, so a fixed picture is shown and no file is looked
    // for.
    if (path == kNoMConfigIncompletePath)
        return fw::Image::optionalImageNamed(QStringLiteral("BlankTex"));
    // Looked up with constFind because a stored null has a meaning: the file was tried and gave no
    // picture. Such a path is neither read nor logged again until the stored images are dropped.
    auto it = _images.constFind(path);
    if (it != _images.constEnd())
        return it.value();
    // Read once per path, not at every drawing.
    const QString complete = MaterialPaths::completePath(_materials, path);
    fw::Ref<fw::Image> image = complete.isEmpty() ? nullptr : fw::Image::imageWithContentsOfFile(complete);
    ++_imageReads;
    if (!image)
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieTexturePopup_CustomPopup _enabledStateDrawRect:]", "img", path);
    _images.insert(path, image);
    return image;
}

QString FieTexturePopup_CustomPopup::currentTitle()
{
    const QString path = currentPath();
    return path.isEmpty() ? QString() : TexRep::localizeIncompletePath(path);
}

// Turns a stored path into the titles to follow from the top menu downwards.
// "DocImportTextures:Foo/bar.jpg" gives the localized import title, then "Foo" and "bar"
// unchanged. For other prefixes each component is localized.
QStringList FieTexturePopup_CustomPopup::menuTitlesForIncompletePath(const QString& path)
{
    if (path == kNoMConfigIncompletePath)
        return {MaterialStrings::localizedOrEmpty(QStringLiteral("STR_ITEM_BLANK_TEX"))};
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : path.left(colon);
    QStringList titles;
    bool localize = true;
    // Only the prefix names the library: a folder "Textures" inside an import is a folder like others.
    if (prefix == QLatin1String("DocImportTextures") || prefix == QLatin1String("DocImportModels")) {
        titles << TexRep::localizeSuffix(QStringLiteral("ImportTextures"));
        localize = false;
    }
    // Without a colon the index is -1, so mid starts at 0 and takes the whole path. Empty parts
    // from a leading or doubled slash are dropped, as they would be searched for as titles.
    for (const QString& component : path.mid(colon + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // The base name ends at the last dot and is empty for a name such as ".abc"; the component
        // itself is used then.
        const QString name = QFileInfo(component).completeBaseName().isEmpty() ? component
                                                                                : QFileInfo(component).completeBaseName();
        titles << (localize ? TexRep::localizeSuffix(name) : name);
    }
    return titles;
}

// Goes down one menu level per title and marks on the way: Mixed for an entry with a submenu, On
// for one without, where the walk ends. If a title is not found, the walk stops and the Mixed
// marks already set stay. An empty list of titles only clears the old marks.
void FieTexturePopup_CustomPopup::setMenuStateForIncompletePath(const QString& path)
{
    flushMenuItemStates(_menu.get());
    fw::Menu* menu = _menu.get();
    for (const QString& title : menuTitlesForIncompletePath(path)) {
        fw::MenuItem* hit = nullptr;
        // The wanted title loses extension and hash code before the comparison, while the entry's
        // title is compared as it stands. The first of several equal titles is taken.
        const QString wanted = bareTitle(title);
        for (const auto& item : menu ? menu->itemArray() : std::vector<fw::Ref<fw::MenuItem>>())
            if (!item->isSeparatorItem() && item->title() == wanted) {
                hit = item.get();
                break;
            }
        if (!hit) {
            fw::logf("%s - %@ : %@", "-[FieTexturePopup_CustomPopup setPathInMenu]", " no menu item found with name", wanted);
            return;
        }
        if (!hit->submenu()) {
            hit->setState(fw::OnState);
            return;
        }
        hit->setState(fw::MixedState);
        menu = hit->submenu();
    }
}

// ---------------------------------------------------------------------------
// FieTexturePopupHierarchical

FieTexturePopupHierarchical::~FieTexturePopupHierarchical()
{
    // The next menu is built from the folders and the table of its moment.
    TextureMenus::flushTextureMenus(materialDocument());
}

IMaterialDocument* FieTexturePopupHierarchical::materialDocument() const { return materialDocumentOf(_document); }

void FieTexturePopupHierarchical::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    _popupButton = fw::make<FieTexturePopup_CustomPopup>();
    // The pop-up starts 140 to the right of the margin and gives up the same 140 in width: a
    // control width of 300 leaves it 160. That makes room for the import button, which is 100
    // wide.
    _popupButton->initWithFrame(FieControlRectWithOverrides(bind, bind.leftMargin + 140, bind.titleHeight + 4,
                                                            FieControlWidth(bind) - 140, 20));
    _popupButton->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    _popupButton->setMaterialDocument(materialDocument());
    _rebuildMenu();
    if (isDisabledByDescription(ui))
        _popupButton->setEnabled(false);
    addSubview(_popupButton);
    _importButton = fw::Button::buttonWithTitle(
        MaterialStrings::localizedOrEmpty(QStringLiteral("STR_IMPORT_TEXTURE_VIA_BUTTON")),
        FieControlRectWithOverrides(bind, FieKeepDefault, FieKeepDefault, 100, 28));
    _importButton->setControlSize(fw::ControlSize::Small);
    _importButton->setFontSize(10);
    _importButton->setTarget(this);
    _importButton->setAction(fw::Selector("addImportTextureMenuItemClicked:"));
    addSubview(_importButton);
}

void FieTexturePopupHierarchical::_rebuildMenu()
{
    if (!_popupButton)
        return;
    // Cleared before the root is asked for, so without a texture tree the menu stays empty instead
    // of showing old entries.
    _popupButton->menu()->removeAllItems();
    TexRep* root = TextureMenus::rootTextureMenu(materialDocument());
    if (!root) {
        fw::logf("%s - %@ == NULL", "-[FieTexturePopupHierarchical _applyTextureMenu:toMenu:]", "pTexRep");
        return;
    }
    applyTextureMenu_toMenu(root, _popupButton->menu());
}

// Calls itself for each child that has children, with the new submenu as target. A child that
// makes no item is left out together with everything below it.
void FieTexturePopupHierarchical::applyTextureMenu_toMenu(TexRep* texRep, fw::Menu* menu)
{
    if (!texRep || !menu)
        return;
    for (const auto& child : texRep->childs()) {
        fw::Ref<fw::MenuItem> item = child->doMakeMenuItem(this);
        if (!item)
            continue;
        // Tags keep growing over rebuilds, so no two entries ever share one.
        item->setTag(++_tagCount);
        menu->addItem(item);
        if (!child->childs().empty()) {
            auto submenu = fw::Menu::menuWithTitle(child->localizedIncompletePath());
            fw::WeakRef<FieTexturePopupHierarchical> weak(this);
            submenu->setNeedsUpdateHandler([weak](fw::Menu* m) {
                if (fw::Ref<FieTexturePopupHierarchical> editor = weak.lock())
                    editor->updateItemsOfMenu(m);
            });
            item->setSubmenu(submenu);
            applyTextureMenu_toMenu(child.get(), submenu.get());
        }
    }
    // True only in the outermost call, as the deeper calls are given a submenu. The submenus
    // received their update handler when they were made; the top menu receives its own here, again
    // with a weak reference to avoid a cycle.
    if (menu == _popupButton->menu()) {
        fw::WeakRef<FieTexturePopupHierarchical> weak(this);
        menu->setNeedsUpdateHandler([weak](fw::Menu* m) {
            if (fw::Ref<FieTexturePopupHierarchical> editor = weak.lock())
                editor->updateItemsOfMenu(m);
        });
    }
}

// Run by the update handlers set in applyTextureMenu_toMenu, so the TexRep nodes finish their
// entries when a menu is needed and not while it is being built.
void FieTexturePopupHierarchical::updateItemsOfMenu(fw::Menu* menu)
{
    for (const auto& item : menu ? menu->itemArray() : std::vector<fw::Ref<fw::MenuItem>>())
        if (auto* texRep = item->representedObject().as<TexRep>())
            texRep->doFinalizeMenuItem(item.get());
}

void FieTexturePopupHierarchical::valueChanged()
{
    if (_popupButton)
        _popupButton->resetItem_andKeyPath(_item.get(), _keyPath);
}

void FieTexturePopupHierarchical::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieTexturePopupHierarchical::mssSubControls() { return {_popupButton, _importButton}; }

// Does not compare with the current value. menuItemClicked does so before it calls, while an
// import writes its path even if the model already holds it.
void FieTexturePopupHierarchical::_applyPath(const QString& path, AccessorDoc& accessor)
{
    InspectorEditable* e = editable();
    if (!e)
        return;
    e->editDidBeginForKey(_key, accessor.services.get());
    applyValue(fw::Value(path), _keyPath);
    e->editDidEndForKey(_key, accessor.services.get());
}

void FieTexturePopupHierarchical::menuItemClicked(fw::MenuItem* item)
{
    auto* texRep = item ? item->representedObject().as<TexRep>() : nullptr;
    // Folders and separators have nodes in the tree as well, but choosing one must not store its
    // path as a texture.
    if (!texRep || texRep->doGetIsSeparator() || texRep->doGetIsDirectory())
        return;
    const QString path = texRep->incompletePath();
    if (modelValue().toString() == path)
        return;
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) { _applyPath(path, a); });
}

void FieTexturePopupHierarchical::buttonChanged(fw::Object* sender)
{
    // Only a chosen texture entry carries a value.
    menuItemClicked(dynamic_cast<fw::MenuItem*>(sender));
}

void FieTexturePopupHierarchical::addImportTextureMenuItemClicked()
{
    fw::Seam<IFieMaterialDocuments>::get().openAddTextureDialog(_document, this);
}

void FieTexturePopupHierarchical::importTexRepWasCreated(TexRep* texRep, MConfig*, AccessorDoc* accessor)
{
    // Without this currentImage would go on answering from what it read before the import, a
    // remembered failure included.
    if (_popupButton)
        _popupButton->forgetImages();
    _rebuildMenu();
    // An import that gives no usable texture leaves the model alone, but the rebuilt menu still
    // needs its marks.
    if (!texRep || texRep->doGetIsSeparator() || texRep->doGetIsDirectory()) {
        valueChanged();
        return;
    }
    const QString path = texRep->incompletePath();
    if (accessor)
        _applyPath(path, *accessor);
    else
        withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) { _applyPath(path, a); });
    valueChanged();
}

// Nothing was chosen, so the button is only brought back in line with the unchanged model.
void FieTexturePopupHierarchical::importDialogWasCancelled() { valueChanged(); }

// ---------------------------------------------------------------------------
// FieMatColor

FieMatColor::~FieMatColor()
{
    // The colour panel is shared, so it is closed only while this well is the active one; a panel
    // in use by another well stays open.
    if (_colorWell && _colorWell->isActive())
        fw::ColorPanel::sharedColorPanel()->orderOut(nullptr);
}

void FieMatColor::doBindControls(const fw::Dictionary& ui, const FieBindContext& bind, AccessorDoc*)
{
    const QString title = MaterialStrings::localizedOrEmpty(QStringLiteral("STR_MCONFIG_TINT"));
    const fw::TextAttributes a = FontUtils::controlAttributesOfSize(10, fw::Color::calibratedWhite(0));
    // The title is measured at size 10, the size set on the button below, and 30 is added for the
    // box, so a longer translation widens the check box.
    const double width = fw::StringDrawing::sizeWithAttributes(title, a).width + 30;
    _checkBoxButton = fw::Button::buttonWithTitle(title, FieControlRectWithOverrides(bind, FieKeepDefault, FieKeepDefault,
                                                                                      float(width), 20),
                                                  fw::ButtonType::Switch);
    _checkBoxButton->setControlSize(fw::ControlSize::Small);
    _checkBoxButton->setFontSize(10);
    _checkBoxButton->setTarget(this);
    _checkBoxButton->setAction(fw::Selector("checkBoxChanged:"));
    _colorWell = fw::make<fw::ColorWell>();
    _colorWell->initWithFrame(
        FieControlRectWithOverrides(bind, bind.leftMargin + 140, FieKeepDefault, FieControlWidth(bind) - 140, 20));
    _colorWell->setAutoresizingMask(fw::ViewWidthSizable | fw::ViewMaxXMargin);
    _colorWell->setTarget(this);
    _colorWell->setAction(fw::Selector("colorWellChanged:"));
    if (isDisabledByDescription(ui))
        _colorWell->setEnabled(false);
    addSubview(_checkBoxButton);
    addSubview(_colorWell);
}

void FieMatColor::doUnbindControls()
{
    // An active well is tied to the shared colour panel, and that tie has to end when the editor
    // is unbound.
    if (_colorWell)
        _colorWell->deactivate();
}

void FieMatColor::doRegisterKVO()
{
    // The flag pairs each registration with one removal: a second call adds no second observer,
    // and doUnregisterKVO does nothing if none was added.
    if (!_item || _observingTint)
        return;
    _item->addObserver(this, _keyPath, 0, nullptr);
    // The colour comes from _keyPath, but the check box and the enabled state of the well come
    // from this value, so both are observed.
    _item->addObserver(this, QStringLiteral("properties.hasColor"), 0, nullptr);
    _observingTint = true;
}

void FieMatColor::doUnregisterKVO()
{
    if (!_item || !_observingTint)
        return;
    // _item and _keyPath must still be the ones used at registration, or the removal would address
    // another object or path.
    _item->removeObserver(this, _keyPath);
    _item->removeObserver(this, QStringLiteral("properties.hasColor"));
    _observingTint = false;
}

void FieMatColor::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                         void* context)
{
    // Either path leads to the same full refresh. Changes of other objects or paths go on to the
    // base class.
    if (of == _item.get() && (keyPath == _keyPath || keyPath == QLatin1String("properties.hasColor"))) {
        valueChanged();
        return;
    }
    FieBase::observeValueForKeyPath(keyPath, of, change, context);
}

void FieMatColor::valueChanged()
{
    if (!_colorWell || !_item)
        return;
    // The stored number is cut to an int, so 1.0 checks the box and enables the well, and 0.0 does
    // the opposite.
    const int tint = int(_item->valueForKeyPath(QStringLiteral("properties.hasColor")).toDouble());
    _colorWell->setColor(MConfig::unarchivedColor(modelValue().toData()));
    _colorWell->setEnabled(tint != 0);
    _checkBoxButton->setState(tint != 0 ? 1 : 0);
}

void FieMatColor::mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item)
{
    ObjectExt::fiePutValue(item, value, keyPath);
}

std::vector<fw::Ref<fw::View>> FieMatColor::mssSubControls() { return {_checkBoxButton, _colorWell}; }

void FieMatColor::colorWellChanged()
{
    const fw::Color c = _colorWell->color();
    // Only red, green and blue are stored, as archived data that valueChanged reads back with
    // unarchivedColor; an opacity chosen in the panel is not kept.
    performEdit(FieEditKind::Control, fw::Value(MConfig::archivedColor(float(c.red), float(c.green), float(c.blue))));
}

void FieMatColor::checkBoxChanged()
{
    InspectorEditable* e = editable();
    if (!e || !_item)
        return;
    const int stored = int(_item->valueForKeyPath(QStringLiteral("properties.hasColor")).toDouble());
    const int shown = _checkBoxButton->state() != 0 ? 1 : 0;
    // Only a real difference is written: a stored 1.0 and a checked box both count as 1 and end
    // here.
    if (stored == shown)
        return;
    withAccessor(AccessorReason::InspectorControl, true, [&](AccessorDoc& a) {
        // The notices use the key "hasColor" while the value goes to "properties.hasColor", not to
        // the editor's own _keyPath, which holds the colour. Observing that path lets valueChanged
        // switch the well on or off afterwards.
        e->editDidBeginForKey(QStringLiteral("hasColor"), a.services.get());
        applyValue(fw::Value(float(shown)), QStringLiteral("properties.hasColor"));
        e->editDidEndForKey(QStringLiteral("hasColor"), a.services.get());
    });
}
