/*
 * Builds the tree behind a document's texture menus and turns its nodes into menu items. The
 * library part is read recursively from disk, while the import part comes from the document's
 * material table, where implicit imports first pass through a temporary tree that groups them by
 * folder. Each folder node sets its document and path, then fills and sorts its children, and
 * fixed entries such as separators are appended after the sort so that they keep their place. The
 * finished tree is stored with the document's materials and reused until it is flushed. Texture
 * icons are loaded from file when a menu item is finalized, not while the tree is built.
 */
#include "Classes/Materials/TextureMenu.h"

#include "Classes/Materials/LibData.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/ImageQuadExpandUtils.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>

FW_DEFINE_CLASS(TexRep, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepDirectory, TexRep, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepDirectoryBuiltIn, TexRepDirectory, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepDirectoryImport, TexRepDirectory, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepTextureGroupImplicitlyImported, TexRepDirectory, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepTexture, TexRep, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepTextureBuiltIn, TexRepTexture, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepTextureExplicitlyImported, TexRepTexture, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepTextureImplicitlyImported, TexRepTexture, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepNoTexture, TexRepTexture, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepAddImportButton, TexRep, fw::NotArchivable)
FW_DEFINE_CLASS(TexRepSeparator, TexRep, fw::NotArchivable)
FW_DEFINE_CLASS(ImplicitImportNode, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(ImplicitImportLeaf, ImplicitImportNode, fw::NotArchivable)

const QString TexRep::ImportFolderPath = QStringLiteral("DocImportTextures:");
const QString TexRep::SeparatorPath = QStringLiteral("###");

namespace {
const fw::Selector kMenuItemClicked("menuItemClicked:");
// Compared with the result of joinedPath, so it must be spelled the way that function builds
// paths: a colon after the root and slashes below it.
const QString kNeverOffered = QStringLiteral("Textures:Glass/Glas1.jpg");

// A picture of the resources for the menus; none (without a line) where none ships.
fw::Ref<fw::Image> menuImage(const char* name) { return fw::Image::optionalImageNamed(QString::fromLatin1(name)); }

// Names beginning with a dot are refused before the type is looked at. The suffix is lowercased
// for the lookup, so Oak.JPG is tested as jpg.
bool isImageFileName(const QString& name)
{
    if (name.startsWith(QLatin1Char('.')))
        return false;
    return fw::Image::imageFileTypes().contains(QFileInfo(name).suffix().toLower());
}

// The root already ends in a colon and takes no slash: "Textures:" and "Glass" give
// "Textures:Glass", and adding "Glas1.jpg" to that gives "Textures:Glass/Glas1.jpg".
QString joinedPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char(':')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A folder that does not exist is logged and treated as empty. The entries come in file system
// order, which is enough here because resetChilds sorts the nodes made from them.
QStringList listing(const QString& completePath)
{
    QDir dir(completePath);
    if (!dir.exists()) {
        fw::logf("%s - %@ : %@", "-[TexRepDirectoryBuiltIn doRebuildChilds]", QString("fmDirectoryContentsAtPath"),
                 completePath);
        return {};
    }
    // Hidden entries too: the rules below decide about names beginning with ".".
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
}
}  // namespace

// ---------------------------------------------------------------------------
// TexRep

void TexRep::initWithDocument(IMaterialDocument* document)
{
    _document = document;
    _childs.clear();
}

void TexRep::init() { fw::logf("%s - invalid initializer! ('%@')", "-[TexRep init]", className()); }

void TexRep::_mustBeOverwritten(const char* operation) const
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

// The test is for a null string, so an empty but set name is returned as it is. Nodes whose
// initializer sets no _localized, such as separators and the no-texture entry, would log here when
// compared, one more reason to append them after sorting.
QString TexRep::localized() const
{
    if (_localized.isNull()) {
        fw::logf("%s - %@ == NULL", "-[TexRep localized]", "_localized");
        return QStringLiteral("EMPTY ([TexRep localized])");
    }
    return _localized;
}

// Gives the last path part without its final extension and without the root prefix.
// "Textures:Wood/Oak.small.tif" gives "Oak.small", and "Textures:Wood", which has no extension,
// gives "Wood". The text is not translated and can differ from localized(), which drops up to
// three extensions.
QString TexRep::name() const
{
    QString n = QFileInfo(_incompletePath).completeBaseName();
    if (QFileInfo(_incompletePath).suffix().isEmpty())
        n = QFileInfo(_incompletePath).fileName();
    const qsizetype colon = n.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? n : n.mid(colon + 1);
}

fw::Image* TexRep::icon()
{
    // A separate flag records the attempt, because a null icon is a valid result. Testing _icon
    // instead would read a missing or unreadable picture again on each call.
    if (!_iconMade) {
        _iconMade = true;
        _icon = doMakeMenuIcon();
    }
    return _icon.get();
}

std::vector<fw::Ref<TexRep>> TexRep::childsThatAreExplicitlyImportedTexture() const
{
    std::vector<fw::Ref<TexRep>> out;
    for (const auto& c : _childs)
        if (c->doGetIsExplicitlyImported())
            out.push_back(c);
    return out;
}

// Searches the direct children and compares name(), not the displayed text. When two files differ
// just in their extension, the first in the current order wins. A miss is logged and gives null.
TexRep* TexRep::childByName(const QString& n) const
{
    for (const auto& c : _childs)
        if (c->name() == n)
            return c.get();
    fw::logf("%s - %@ : %@, %@", "-[TexRep childByName:]", "no result found (pName, [self name])", n, name());
    return nullptr;
}

// Depth first, starting with this node itself. Unlike the other child searches, a miss is silent,
// since the recursion runs into one for each subtree without the path.
TexRep* TexRep::childByIncompletePath(const QString& path)
{
    if (_incompletePath == path)
        return this;
    for (const auto& c : _childs)
        if (TexRep* hit = c->childByIncompletePath(path))
            return hit;
    return nullptr;
}

// Recognizes the import folder by its path and looks at direct children, so it has to be called on
// the node the folder was appended to, which is the root.
TexRep* TexRep::childThatIsCustomDirectory() const
{
    for (const auto& c : _childs)
        if (c->incompletePath() == ImportFolderPath)
            return c.get();
    fw::logf("%s - %@ : %@", "-[TexRep childThatIsCustomDirectory]", "no result found in menu", _localized);
    return nullptr;
}

TexRep* TexRep::childThatIsAddImportButton() const
{
    for (const auto& c : _childs)
        if (c->doGetIsAddImportButton())
            return c.get();
    fw::logf("%s - %@ : %@", "-[TexRep childThatIsAddImportButton]", "no result found in menu", _localized);
    return nullptr;
}

// The list is cleared first because doRebuildChilds just appends. Entries added from outside after
// the last reset, such as the root's separators, no-texture entry, import folder and import
// command, are dropped too and are not made again here.
void TexRep::resetChilds()
{
    _childs.clear();
    doRebuildChilds();
    resortChilds();
}

int TexRep::compare(const TexRep& other) const
{
    return MaterialConfig::numericCompare(localized(), other.localized());
}

void TexRep::resortChilds()
{
    // Folders are sorted before their separator and no-texture entry are appended.
    std::stable_sort(_childs.begin(), _childs.end(),
                     [](const fw::Ref<TexRep>& a, const fw::Ref<TexRep>& b) { return a->compare(*b) < 0; });
    // The recursion matters for the groups of implicit imports: they are filled without a reset of
    // their own and get their order from this pass.
    for (const auto& c : _childs)
        c->resortChilds();
}

fw::Ref<fw::MenuItem> TexRep::doMakeMenuItem(fw::Object*)
{
    _mustBeOverwritten("-[TexRep doMakeMenuItem:]");
    return nullptr;
}

QString TexRep::doMakeMenuTitle()
{
    _mustBeOverwritten("-[TexRep doMakeMenuTitle]");
    return {};
}

fw::Ref<fw::Image> TexRep::doMakeMenuIcon()
{
    _mustBeOverwritten("-[TexRep doMakeMenuIcon]");
    return nullptr;
}

void TexRep::doRebuildChilds() { _mustBeOverwritten("-[TexRep doRebuildChilds]"); }

QString TexRep::localizeSuffix(const QString& text) { return MaterialStrings::textureName(text); }

// Turns a path into the text shown for it. "Textures:Wood/Oak.small.tif" splits at the first
// colon, keeps the part after the last slash and loses its extensions, so "Oak" is looked up for
// translation. Null paths and paths without a colon are logged and give the text for an invalid
// path.
QString TexRep::localizeIncompletePath(const QString& path)
{
    const char* function = "+[TexRep localizeIncompletePath:]";
    if (path.isNull()) {
        fw::logf("%s - %@ == NULL", function, "pIncompletePath");
        return localizeSuffix(QStringLiteral("invalid incomplete path"));
    }
    if (path == kNoMConfigIncompletePath)
        return MaterialStrings::localizedOrEmpty(QStringLiteral("STR_ITEM_BLANK_TEX"));
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        fw::logf("%s - %@ : %@", function, "component count != 2", path);
        fw::logf("%s - %@ == NULL", function, "suffix");
        return localizeSuffix(QStringLiteral("invalid incomplete path"));
    }
    const QString prefix = path.left(colon);
    // A bare root such as "Textures:" has nothing after the colon, so its prefix "Textures"
    // becomes the name.
    QString last = path.mid(colon + 1).section(QLatin1Char('/'), -1);
    if (last.isEmpty())
        last = prefix;
    // Up to three extensions: Oak.tif and Oak.small.tif both give Oak.
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        // The dot must not be the first character, otherwise a name such as ".tif" would be cut
        // down to nothing.
        if (dot > 0)
            last = last.left(dot);
    }
    // Names of imported files come from the user and are shown untranslated.
    if (prefix == QLatin1String("DocImportTextures") || prefix == QLatin1String("DocImportModels"))
        return last;
    return localizeSuffix(last);
}

// ---------------------------------------------------------------------------
// Folders

fw::Ref<fw::MenuItem> TexRepDirectory::doMakeMenuItem(fw::Object* target)
{
    // The node travels as the item's represented object, which lets the click handler get from the
    // chosen item back to its texture or folder.
    auto item = fw::MenuItem::itemWithTitle(doMakeMenuTitle(), kMenuItemClicked);
    item->setRepresentedObject(fw::Value(fw::Ref<fw::Object>(this)));
    item->setImage(fw::Ref<fw::Image>(icon()));
    // An empty folder cannot be chosen.
    if (!_childs.empty())
        item->setTarget(target);
    return item;
}

fw::Ref<fw::Image> TexRepDirectory::doMakeMenuIcon() { return menuImage("Folder"); }

// Document and path must be set before resetChilds, which reads both to find the folder on disk.
// Creating one folder node therefore scans its whole subtree at once. Subfolders are created with
// doAddNoTexItem false, so the no-texture entry appears once, at the top level.
void TexRepDirectoryBuiltIn::initWithDocument_builtInDirectory(IMaterialDocument* document, const QString& path,
                                                               bool doAddNoTexItem)
{
    TexRep::initWithDocument(document);
    _incompletePath = path;
    _localized = localizeIncompletePath(path);
    resetChilds();
    if (doAddNoTexItem) {
        auto separator = fw::make<TexRepSeparator>();
        separator->initWithDocument(document);
        appendChild(separator);
        auto none = fw::make<TexRepNoTexture>();
        none->initWithDocument(document);
        appendChild(none);
    }
}

bool TexRepDirectoryBuiltIn::directoryHasContent(const QString& completePath)
{
    for (const QString& entry : listing(completePath)) {
        const QFileInfo info(completePath + QLatin1Char('/') + entry);
        if (!info.exists()) {
            fw::logf("%s - %@ : %@", "tmiDirectoryHasContent", "file doesn't exist", info.filePath());
            continue;
        }
        // A subfolder counts as content without being looked into. A folder holding nothing but an
        // empty subfolder therefore gets a node, but that node ends up without children and its
        // menu item without a target.
        if (info.isDir() || (info.isFile() && isImageFileName(entry)))
            return true;
    }
    return false;
}

// Makes a texture node for each image file and a folder node for each subfolder with content;
// other files are passed over silently. When the folder's own path cannot be completed, the node
// simply stays without children.
void TexRepDirectoryBuiltIn::doRebuildChilds()
{
    const QString folder = MaterialPaths::completePath(_document, _incompletePath);
    if (folder.isEmpty())
        return;
    for (const QString& entry : listing(folder)) {
        const QString childPath = joinedPath(_incompletePath, entry);
        if (childPath == kNeverOffered)
            continue;
        const QString complete = MaterialPaths::completePath(_document, childPath);
        const QFileInfo info(complete);
        if (complete.isEmpty() || !info.exists()) {
            fw::logf("%s - %@ : %@", "-[TexRepDirectoryBuiltIn doRebuildChilds]", "file doesn't exist", childPath);
            continue;
        }
        if (info.isFile() && isImageFileName(entry)) {
            auto t = fw::make<TexRepTextureBuiltIn>();
            t->initWithDocument_builtInTexture(_document, childPath);
            appendChild(t);
        } else if (info.isDir() && directoryHasContent(complete)) {
            auto d = fw::make<TexRepDirectoryBuiltIn>();
            d->initWithDocument_builtInDirectory(_document, childPath, false);
            appendChild(d);
        }
    }
}

// _incompletePath is what childThatIsCustomDirectory looks for. No _localized is set here, which
// is why the title has its own override below.
void TexRepDirectoryImport::initWithDocument(IMaterialDocument* document)
{
    TexRep::initWithDocument(document);
    _incompletePath = ImportFolderPath;
    resetChilds();
}

QString TexRepDirectoryImport::doMakeMenuTitle() { return localizeSuffix(QStringLiteral("ImportTextures")); }

// Appends the explicit imports as a flat list, then a separator, then the implicit imports as
// groups. Without a material table the folder stays empty and the reason is logged.
void TexRepDirectoryImport::doRebuildChilds()
{
    MaterialConfig* table = _document ? _document->materialConfig() : nullptr;
    if (!table) {
        fw::logf("%s - %@ == NULL", "-[TexRepDirectoryImport doRebuildChilds]", "materialConfig");
        return;
    }
    std::vector<TexRep*> explicitEntries;
    for (const auto& c : table->configsForExplicitlyImportedTextureMaterials()) {
        if (c->incompletePath() == kNoMConfigIncompletePath)
            continue;
        auto t = fw::make<TexRepTextureExplicitlyImported>();
        t->initWithDocument_explicitlyImportedTexture(_document, c->incompletePath());
        explicitEntries.push_back(t.get());
        appendChild(t);
    }
    std::vector<MConfig*> implicitConfigs;
    for (const auto& c : table->configsForImplicitlyImportedTextureMaterials())
        implicitConfigs.push_back(c.get());
    const ImplicitImportTree tree(implicitConfigs, _document);
    // The separator is added when there is something on both sides of it. The tree's root can be
    // empty even with implicit configs present, since those lying directly in the import folder
    // are left out of it.
    if (!_childs.empty() && !tree.root().childArray().empty()) {
        auto separator = fw::make<TexRepSeparator>();
        separator->initWithDocument(_document);
        appendChild(separator);
    }
    tree.startBuild(this);
}

// Sorts each stretch between separators by itself, so explicit and implicit imports do not mix.
// Pine, Ash, separator, Wood, Metal becomes Ash, Pine, separator, Metal, Wood. A plain sort over
// the whole list would move the separator as well.
void TexRepDirectoryImport::resortChilds()
{
    const auto byName = [](const fw::Ref<TexRep>& a, const fw::Ref<TexRep>& b) { return a->compare(*b) < 0; };
    auto part = _childs.begin();
    while (part != _childs.end()) {
        auto end = std::find_if(part, _childs.end(), [](const fw::Ref<TexRep>& c) { return c->doGetIsSeparator(); });
        std::stable_sort(part, end, byName);
        // Steps over the separator, but not past the end when the last stretch has none after it.
        part = end == _childs.end() ? end : end + 1;
    }
    for (const auto& c : _childs)
        c->resortChilds();
}

void TexRepTextureGroupImplicitlyImported::initWithDocument_incompletePath(IMaterialDocument* document,
                                                                           const QString& path)
{
    TexRep::initWithDocument(document);
    _incompletePath = path;
    _localized = localizeIncompletePath(path);
}

// name() has already taken off one extension and this takes off another before the hash code is
// removed: a group named "sofa.small.obj" arrives as "sofa.small" and leaves as "sofa". When
// nothing would remain, as for ".x", the whole name is kept.
QString TexRepTextureGroupImplicitlyImported::doMakeMenuTitle()
{
    return LibData::stringByRemovingHashcode(QFileInfo(name()).completeBaseName().isEmpty()
                                                 ? name()
                                                 : QFileInfo(name()).completeBaseName());
}

// ---------------------------------------------------------------------------
// Textures

fw::Ref<fw::MenuItem> TexRepTexture::doMakeMenuItem(fw::Object* target)
{
    auto item = fw::MenuItem::itemWithTitle(doMakeMenuTitle(), kMenuItemClicked);
    item->setRepresentedObject(fw::Value(fw::Ref<fw::Object>(this)));
    item->setTarget(target);
    // No picture yet: icons are made for the menus the user opens (doFinalizeMenuItem).
    return item;
}

// Each failure gives null, and icon() remembers that result, so a file that appears later is not
// picked up by this node. A new node is needed for that.
fw::Ref<fw::Image> TexRepTexture::doMakeMenuIcon()
{
    const char* function = "-[TexRepTexture doMakeMenuIcon]";
    if (!_document) {
        fw::logf("%s - %@ == NULL", function, "_document");
        return nullptr;
    }
    const QString complete = MaterialPaths::completePath(_document, _incompletePath);
    if (complete.isEmpty() || !QFileInfo(complete).isFile()) {
        fw::logf("%s - %@ == NULL", function, "completePath");
        return nullptr;
    }
    fw::Ref<fw::Image> image = fw::Image::imageWithContentsOfFile(complete);
    if (!image)
        return nullptr;
    return ImageQuadExpandUtils::iconForTemplate(image, fw::Size(14, 14));
}

// An item that already has a picture is left alone. The picture is kept in the node, so finalizing
// another item for the same node does not read the file again.
void TexRepTexture::doFinalizeMenuItem(fw::MenuItem* item)
{
    if (item && !item->image())
        item->setImage(fw::Ref<fw::Image>(icon()));
}

void TexRepTextureBuiltIn::initWithDocument_builtInTexture(IMaterialDocument* document, const QString& path)
{
    TexRep::initWithDocument(document);
    _incompletePath = path;
    _localized = localizeIncompletePath(path);
}

void TexRepTextureExplicitlyImported::initWithDocument_explicitlyImportedTexture(IMaterialDocument* document,
                                                                                 const QString& path)
{
    TexRep::initWithDocument(document);
    _incompletePath = path;
    _localized = localizeIncompletePath(path);
}

// Removes just the last extension, so "Oak.small.tif" is shown as "Oak.small". The path is
// expected to contain a slash, which holds for leaves of ImplicitImportTree because it refuses
// textures without a folder.
void TexRepTextureImplicitlyImported::initWithDocument_incompletePath(IMaterialDocument* document, const QString& path)
{
    TexRep::initWithDocument(document);
    _incompletePath = path;
    _localized = QFileInfo(path.section(QLatin1Char('/'), -1)).completeBaseName();
}

void TexRepNoTexture::initWithDocument(IMaterialDocument* document)
{
    TexRep::initWithDocument(document);
    _incompletePath = kNoMConfigIncompletePath;
}

QString TexRepNoTexture::doMakeMenuTitle() { return MaterialStrings::localizedOrEmpty(QStringLiteral("STR_ITEM_BLANK_TEX")); }

// The picture is set straight away because it is a small resource and not a texture file;
// doFinalizeMenuItem then finds it present and does nothing.
fw::Ref<fw::MenuItem> TexRepNoTexture::doMakeMenuItem(fw::Object* target)
{
    fw::Ref<fw::MenuItem> item = TexRepTexture::doMakeMenuItem(target);
    item->setImage(fw::Ref<fw::Image>(icon()));
    return item;
}

fw::Ref<fw::Image> TexRepNoTexture::doMakeMenuIcon() { return menuImage("BlankTex"); }

// The command stands for no texture, so its label fills both the path and the displayed name. Code
// that walks the tree must not take this path for a file.
void TexRepAddImportButton::initWithDocument(IMaterialDocument* document)
{
    TexRep::initWithDocument(document);
    _incompletePath = MaterialStrings::localizedOrEmpty(QStringLiteral("STR_ITEM_ADD_IMPORT_TEXTURES"));
    _localized = _incompletePath;
}

// Uses its own selector and sets no represented object, so the handler receives a command and not
// a texture to apply.
fw::Ref<fw::MenuItem> TexRepAddImportButton::doMakeMenuItem(fw::Object* target)
{
    auto item = fw::MenuItem::itemWithTitle(doMakeMenuTitle(), fw::Selector("addImportTextureMenuItemClicked:"));
    item->setTarget(target);
    item->setImage(fw::Ref<fw::Image>(icon()));
    return item;
}

fw::Ref<fw::Image> TexRepAddImportButton::doMakeMenuIcon() { return menuImage("NoMenuIcon"); }

void TexRepSeparator::initWithDocument(IMaterialDocument* document)
{
    TexRep::initWithDocument(document);
    _incompletePath = SeparatorPath;
}

// ---------------------------------------------------------------------------
// The implicit imports

void ImplicitImportNode::initWithSuffix(const QString& suffix)
{
    _incompletePath = QStringLiteral("DocImportTextures:") + suffix;
}

std::vector<fw::Ref<ImplicitImportNode>> ImplicitImportNode::childArray() const
{
    std::vector<fw::Ref<ImplicitImportNode>> out;
    for (auto it = _childs.cbegin(); it != _childs.cend(); ++it)  // QMap: plain key order
        out.push_back(it.value());
    return out;
}

// A missing name gives null, which _setupNode relies on to decide whether to make the folder. The
// returned pointer is borrowed from the map.
ImplicitImportNode* ImplicitImportNode::fetchChild(const QString& name) const { return _childs.value(name).get(); }

// Copies the path and keeps no pointer to the config, so the tree does not depend on the configs
// once it is constructed.
void ImplicitImportLeaf::initWithConfig(MConfig* config)
{
    _incompletePath = config ? config->incompletePath() : QString();
}

ImplicitImportTree::ImplicitImportTree(const std::vector<MConfig*>& configs, IMaterialDocument* document)
    : _document(document), _root(fw::make<ImplicitImportNode>())
{
    for (MConfig* c : configs)
        if (c && c->incompletePath() != kNoMConfigIncompletePath)
            _setupNode(c);
}

// Files one config under its folders. The suffix "Sofa/maps/Oak.tif" gives a node "Sofa", inside
// it "maps" with the path "DocImportTextures:Sofa/maps", and inside that the leaf "Oak.tif". A
// second texture from the same folder finds both nodes and adds just its leaf.
void ImplicitImportTree::_setupNode(MConfig* config)
{
    QStringList components = MaterialPaths::suffixOf(config->incompletePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[ImplicitImportTree _setupNode:config:]", "leafName");
        return;
    }
    const QString leafName = components.takeLast();
    if (components.isEmpty()) {
        // Directly in the import folder: no group to put it in.
        fw::logf("%s - %@", "+[ImplicitImportTree _findChild:dest:inParent:]", "suffixComponentCount == 0");
        return;
    }
    ImplicitImportNode* node = _root.get();
    QStringList walked;
    for (const QString& component : components) {
        walked << component;
        ImplicitImportNode* child = node->fetchChild(component);
        if (!child) {
            auto made = fw::make<ImplicitImportNode>();
            made->initWithSuffix(walked.join(QLatin1Char('/')));
            node->addChild(made, component);
            // The raw pointer outlives the local reference because the parent node now holds the
            // child; addChild has to come first.
            child = made.get();
        }
        node = child;
    }
    auto leaf = fw::make<ImplicitImportLeaf>();
    leaf->initWithConfig(config);
    node->addChild(leaf, leafName);
}

// Starts below the root, which is just a container and has no path. The entries found there are
// groups, since _setupNode refuses textures without a folder.
void ImplicitImportTree::startBuild(TexRep* parent) const
{
    for (const auto& node : _root->childArray())
        _traverseNode(node.get(), parent, _document);
}

// Copies the grouping into menu nodes: a leaf becomes a texture entry, and any other node a group
// that its children are then appended to. The order made here is provisional, as the import
// folder's resetChilds sorts afterwards.
void ImplicitImportTree::_traverseNode(ImplicitImportNode* node, TexRep* parent, IMaterialDocument* document)
{
    if (node->isLeaf()) {
        auto t = fw::make<TexRepTextureImplicitlyImported>();
        t->initWithDocument_incompletePath(document, node->incompletePath());
        parent->appendChild(t);
        return;
    }
    auto group = fw::make<TexRepTextureGroupImplicitlyImported>();
    group->initWithDocument_incompletePath(document, node->incompletePath());
    parent->appendChild(group);
    for (const auto& child : node->childArray())
        _traverseNode(child.get(), group.get(), document);
}

// ---------------------------------------------------------------------------
// The document's tree

TexRep* TextureMenus::rootTextureMenu(IMaterialDocument* document)
{
    // Returns the stored tree when there is one. Otherwise it builds the sorted library entries, a
    // separator, the no-texture entry, another separator, the import folder and the import
    // command, in that order. Null means there was no document or it had no materials.
    DocumentMaterials* materials = document ? document->documentMaterials() : nullptr;
    if (!materials) {
        fw::logf("%s - %@ == NULL", "TextureMenus::rootTextureMenu", "documentMaterials");
        return nullptr;
    }
    if (auto* root = dynamic_cast<TexRep*>(materials->textureMenuTree()))
        return root;
    // The library folder is the root: its entries stand at the menu's top (the root's own item never
    // shows), the document's part follows them.
    auto root = fw::make<TexRepDirectoryBuiltIn>();
    root->initWithDocument_builtInDirectory(document, QStringLiteral("Textures:"), true);
    auto separator = fw::make<TexRepSeparator>();
    separator->initWithDocument(document);
    root->appendChild(separator);
    auto imports = fw::make<TexRepDirectoryImport>();
    imports->initWithDocument(document);
    root->appendChild(imports);
    auto command = fw::make<TexRepAddImportButton>();
    command->initWithDocument(document);
    root->appendChild(command);
    // Storing the tree is what keeps it alive: the local reference ends with this function, and
    // the caller gets a borrowed pointer.
    materials->setTextureMenuTree(root);
    return root.get();
}

// Builds the whole tree if it does not exist yet, including the scan of the library folder, even
// though just the import folder is wanted.
TexRep* TextureMenus::importTextureMenu(IMaterialDocument* document)
{
    TexRep* root = rootTextureMenu(document);
    return root ? root->childThatIsCustomDirectory() : nullptr;
}

// Drops the stored tree, so the next request reads the disk and the material table again. Pointers
// obtained earlier from rootTextureMenu or importTextureMenu must not be used afterwards unless a
// reference to the node is held. Without a document or materials nothing happens.
void TextureMenus::flushTextureMenus(IMaterialDocument* document)
{
    if (DocumentMaterials* materials = document ? document->documentMaterials() : nullptr)
        materials->setTextureMenuTree(nullptr);
}
