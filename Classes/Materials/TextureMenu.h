#pragma once
// The texture menu of a document: one tree of entries (TexRep), one per menu item, from which every
// texture chooser builds its menu. The library's "Textures:" folders come first with the no-texture
// entry at their end, then the textures imported into the document (explicit imports, then the
// textures that came with imported models grouped by their folders) and the import command. The
// document keeps one tree, built on first request and dropped by flushTextureMenus, so a tree shows
// the folders and the material table of the moment it was built.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/MenuItem.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <vector>

class AccessorDoc;
class IMaterialDocument;
class MConfig;

class TexRep : public fw::Object {
    FW_OBJECT(TexRep, fw::Object)
public:
    // The incomplete path of the import folder, and the title key of its menu entry.
    static const QString ImportFolderPath;  // "DocImportTextures:"
    static const QString SeparatorPath;     // "###"

    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    IMaterialDocument* document() const { return _document; }
    QString incompletePath() const { return _incompletePath; }
    const std::vector<fw::Ref<TexRep>>& childs() const { return _childs; }
    // The display name ("EMPTY ([TexRep localized])" with a log line when there is none).
    QString localized() const;
    QString localizedIncompletePath() const { return localizeIncompletePath(_incompletePath); }
    // The last path component without extension, the part after the last ":" when it has one.
    QString name() const;
    // Made once, on first request (menus ask only for the entries they show).
    fw::Image* icon();
    bool iconIsMade() const { return _iconMade; }

    std::vector<fw::Ref<TexRep>> childsThatAreExplicitlyImportedTexture() const;
    TexRep* childByName(const QString& name) const;
    TexRep* childByIncompletePath(const QString& path);
    TexRep* childThatIsCustomDirectory() const;
    TexRep* childThatIsAddImportButton() const;

    void resetChilds();
    void appendChild(const fw::Ref<TexRep>& child) { _childs.push_back(child); }
    int compare(const TexRep& other) const;
    virtual void resortChilds();

    virtual fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object* target);
    virtual QString doMakeMenuTitle();
    virtual fw::Ref<fw::Image> doMakeMenuIcon();
    // Gives the item its picture when its menu is about to show it; only textures have one.
    virtual void doFinalizeMenuItem(fw::MenuItem*) {}
    virtual void doRebuildChilds();
    virtual bool doGetIsSeparator() const { return false; }
    virtual bool doGetIsDirectory() const { return false; }
    virtual bool doGetIsTexture() const { return false; }
    virtual bool doGetIsExplicitlyImported() const { return false; }
    virtual bool doGetIsAddImportButton() const { return false; }

    // The "Textures" table's text ("NOT LOCALIZED >> text <<" when it has none).
    static QString localizeSuffix(const QString& text);
    // The display name of a texture or folder path.
    static QString localizeIncompletePath(const QString& incompletePath);

protected:
    void _mustBeOverwritten(const char* operation) const;

    IMaterialDocument* _document = nullptr;  // not retained
    QString _incompletePath;
    QString _localized;
    fw::Ref<fw::Image> _icon;
    bool _iconMade = false;
    std::vector<fw::Ref<TexRep>> _childs;
};

class TexRepDirectory : public TexRep {
    FW_OBJECT(TexRepDirectory, TexRep)
public:
    fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object* target) override;
    fw::Ref<fw::Image> doMakeMenuIcon() override;
    bool doGetIsDirectory() const override { return true; }
};

// A folder of the library's textures.
class TexRepDirectoryBuiltIn : public TexRepDirectory {
    FW_OBJECT(TexRepDirectoryBuiltIn, TexRepDirectory)
public:
    void initWithDocument_builtInDirectory(IMaterialDocument* document, const QString& incompletePath,
                                           bool doAddNoTexItem);
    QString doMakeMenuTitle() override { return localized(); }
    void doRebuildChilds() override;
    // Whether a folder would show: an image whose name does not begin with "." or any subfolder.
    static bool directoryHasContent(const QString& completePath);
};

// The folder of the document's imported textures.
class TexRepDirectoryImport : public TexRepDirectory {
    FW_OBJECT(TexRepDirectoryImport, TexRepDirectory)
public:
    void initWithDocument(IMaterialDocument* document);
    QString doMakeMenuTitle() override;
    void doRebuildChilds() override;
    // The explicit imports and the groups of the models' textures are sorted apart, with the one
    // separator between them.
    void resortChilds() override;
};

// The folder of the textures one imported model brought along.
class TexRepTextureGroupImplicitlyImported : public TexRepDirectory {
    FW_OBJECT(TexRepTextureGroupImplicitlyImported, TexRepDirectory)
public:
    void initWithDocument_incompletePath(IMaterialDocument* document, const QString& incompletePath);
    QString doMakeMenuTitle() override;
    void doRebuildChilds() override {}
};

class TexRepTexture : public TexRep {
    FW_OBJECT(TexRepTexture, TexRep)
public:
    fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object* target) override;
    QString doMakeMenuTitle() override { return localized(); }
    fw::Ref<fw::Image> doMakeMenuIcon() override;
    void doFinalizeMenuItem(fw::MenuItem* item) override;
    void doRebuildChilds() override {}
    bool doGetIsTexture() const override { return true; }
};

class TexRepTextureBuiltIn : public TexRepTexture {
    FW_OBJECT(TexRepTextureBuiltIn, TexRepTexture)
public:
    void initWithDocument_builtInTexture(IMaterialDocument* document, const QString& incompletePath);
};

class TexRepTextureExplicitlyImported : public TexRepTexture {
    FW_OBJECT(TexRepTextureExplicitlyImported, TexRepTexture)
public:
    void initWithDocument_explicitlyImportedTexture(IMaterialDocument* document, const QString& incompletePath);
    bool doGetIsExplicitlyImported() const override { return true; }
};

class TexRepTextureImplicitlyImported : public TexRepTexture {
    FW_OBJECT(TexRepTextureImplicitlyImported, TexRepTexture)
public:
    void initWithDocument_incompletePath(IMaterialDocument* document, const QString& incompletePath);
};

class TexRepNoTexture : public TexRepTexture {
    FW_OBJECT(TexRepNoTexture, TexRepTexture)
public:
    void initWithDocument(IMaterialDocument* document);
    fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object* target) override;
    QString doMakeMenuTitle() override;
    fw::Ref<fw::Image> doMakeMenuIcon() override;
};

class TexRepAddImportButton : public TexRep {
    FW_OBJECT(TexRepAddImportButton, TexRep)
public:
    void initWithDocument(IMaterialDocument* document);
    fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object* target) override;
    QString doMakeMenuTitle() override { return localized(); }
    fw::Ref<fw::Image> doMakeMenuIcon() override;
    void doRebuildChilds() override {}
    bool doGetIsAddImportButton() const override { return true; }
};

class TexRepSeparator : public TexRep {
    FW_OBJECT(TexRepSeparator, TexRep)
public:
    void initWithDocument(IMaterialDocument* document);
    fw::Ref<fw::MenuItem> doMakeMenuItem(fw::Object*) override { return fw::MenuItem::separatorItem(); }
    QString doMakeMenuTitle() override { return {}; }
    fw::Ref<fw::Image> doMakeMenuIcon() override { return nullptr; }
    void doRebuildChilds() override {}
    bool doGetIsSeparator() const override { return true; }
};

// The folders of the textures that came with imported models: a node per path component, a leaf
// per texture.
class ImplicitImportNode : public fw::Object {
    FW_OBJECT(ImplicitImportNode, fw::Object)
public:
    void initWithIncompletePath(const QString& incompletePath) { _incompletePath = incompletePath; }
    void initWithSuffix(const QString& suffix);
    virtual bool isLeaf() const { return false; }
    QString incompletePath() const { return _incompletePath; }
    // The children by name, in plain (case-sensitive) order.
    std::vector<fw::Ref<ImplicitImportNode>> childArray() const;
    ImplicitImportNode* fetchChild(const QString& name) const;
    void addChild(const fw::Ref<ImplicitImportNode>& child, const QString& name) { _childs.insert(name, child); }

protected:
    QMap<QString, fw::Ref<ImplicitImportNode>> _childs;
    QString _incompletePath;
};

class ImplicitImportLeaf : public ImplicitImportNode {
    FW_OBJECT(ImplicitImportLeaf, ImplicitImportNode)
public:
    void initWithConfig(MConfig* config);
    bool isLeaf() const override { return true; }
};

class ImplicitImportTree {
public:
    ImplicitImportTree(const std::vector<MConfig*>& configs, IMaterialDocument* document);
    // Appends the tree's groups and textures to the parent, in name order.
    void startBuild(TexRep* parent) const;
    const ImplicitImportNode& root() const { return *_root; }

private:
    void _setupNode(MConfig* config);
    static void _traverseNode(ImplicitImportNode* node, TexRep* parent, IMaterialDocument* document);

    IMaterialDocument* _document = nullptr;
    fw::Ref<ImplicitImportNode> _root;
};

// What the document's add-texture dialog reports to.
class ITextureMenu {
public:
    virtual ~ITextureMenu() = default;
    // A texture was imported: its entry in the rebuilt tree (null when it has none) and its material.
    virtual void importTexRepWasCreated(TexRep* texRep, MConfig* config, AccessorDoc* accessor) = 0;
    virtual void importDialogWasCancelled() = 0;
};

// The document's tree.
namespace TextureMenus {
// Built on first request: the library folder with the no-texture entry, a separator, the import
// folder and the import command.
TexRep* rootTextureMenu(IMaterialDocument* document);
// The import folder of the tree (null without a tree); rebuilt after an import.
TexRep* importTextureMenu(IMaterialDocument* document);
void flushTextureMenus(IMaterialDocument* document);
}  // namespace TextureMenus
