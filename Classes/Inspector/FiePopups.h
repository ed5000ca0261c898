#pragma once
// The inspector's pop-up editors of materials and textures: a button that shows the current choice
// (its picture and name) and opens a hierarchical menu. The material pop-up lists the document's
// materials by category and stores the chosen configuration's id; the texture pop-up lists the
// document's texture menu tree and stores the chosen texture's incomplete path, with a button beside
// it that imports texture files; the colour field switches a material's tint and sets its colour.

#include "Classes/Inspector/FieBase.h"
#include "Classes/Materials/TextureMenu.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ColorWell.h"
#include "Platform/UI/Menu.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

class IMaterialDocument;
class MConfig;

// The button of the pop-ups: draws the current choice and opens its menu on a press.
class FieMenuPopupButton : public fw::View {
    FW_OBJECT(FieMenuPopupButton, fw::View)
public:
    void initWithFrame(const fw::Rect& frame) override;
    fw::Menu* menu() const { return _menu.get(); }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on);
    fw::Object* item() const { return _item.lock().get(); }
    QString keyPath() const { return _keyPath; }
    // The choice the button shows; the base has none.
    virtual fw::Ref<fw::Image> currentImage() { return nullptr; }
    virtual QString currentTitle() { return {}; }

    void drawRect(const fw::Rect& dirty) override;
    void mouseDown(fw::Event* e) override;
    // Clears the marks of every entry, submenus included.
    static void flushMenuItemStates(fw::Menu* menu);

protected:
    fw::WeakRef<fw::Object> _item;
    QString _keyPath;
    fw::Ref<fw::Menu> _menu;
    bool _enabled = true;
};

// The material pop-up's button: the current configuration (by id or ref) and its marks.
class FiePopup_Popup : public FieMenuPopupButton {
    FW_OBJECT(FiePopup_Popup, FieMenuPopupButton)
public:
    void resetItem_andKeyPath(fw::Object* item, const QString& keyPath);
    MConfig* currentConfig();
    fw::Ref<fw::Image> currentImage() override;
    QString currentTitle() override;
    // The entry of the configuration on, its parents mixed.
    void setMenuStateForConfig(MConfig* config);
    static fw::MenuItem* findSelectedItemWithConfig_inMenu(MConfig* config, fw::Menu* menu);

    IMaterialDocument* materialDocument() const { return _materials; }
    void setMaterialDocument(IMaterialDocument* d) { _materials = d; }

private:
    IMaterialDocument* _materials = nullptr;  // not retained
};

class FiePopup : public FieBase {
    FW_OBJECT(FiePopup, FieBase)
public:
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    FiePopup_Popup* button() const { return _button.get(); }
    IMaterialDocument* materialDocument() const;
    // The document's materials by category, each category a submenu of its materials.
    void applyDataToMenu(fw::Menu* menu);
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    bool doObservesOwnKeyPath() override { return true; }
    // The button's own action: the chosen entry's configuration id, or nothing.
    void buttonChanged(fw::Object* sender);
    // Gives the items of a menu about to show their thumbnails (32 by 32) and texture icons.
    void updateItemsOfMenu(fw::Menu* menu);

protected:
    void _makeButton(const fw::Dictionary& ui, const fw::Rect& frame);
    fw::Ref<FiePopup_Popup> _button;
};

class FieMatPopupHierarchical : public FiePopup {
    FW_OBJECT(FieMatPopupHierarchical, FiePopup)
public:
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void menuItemClicked(fw::MenuItem* item);
};

// The poster pop-up: the library's poster pictures by folder, the materials by category and the
// imported textures, with the import command; stores the chosen picture's material ref.
class FiePosterPopup : public FiePopup, public ITextureMenu {
    FW_OBJECT(FiePosterPopup, FiePopup)
public:
    ~FiePosterPopup() override;
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    // The poster configurations by the folder of "Textures:Images/" they lie in (folders as on disk).
    QMap<QString, std::vector<MConfig*>> configsGroupedByFolderKeys();
    void menuItemClicked(fw::MenuItem* item);
    void addImportTextureMenuItemClicked();
    void importTexRepWasCreated(TexRep* texRep, MConfig* config, AccessorDoc* accessor) override;
    void importDialogWasCancelled() override { valueChanged(); }

private:
    void _rebuildMenu();
    fw::Ref<fw::MenuItem> _makeMenuItemForMConfig(MConfig* config, TexRep* root);
    void _applyRef(qint64 ref, AccessorDoc& accessor);
};

// The texture pop-up's button: the current texture and the marks along its menu path.
class FieTexturePopup_CustomPopup : public FieMenuPopupButton {
    FW_OBJECT(FieTexturePopup_CustomPopup, FieMenuPopupButton)
public:
    void resetItem_andKeyPath(fw::Object* item, const QString& keyPath);
    QString currentPath();
    fw::Ref<fw::Image> currentImage() override;
    QString currentTitle() override;
    // Marks the entries along the path: folders mixed, the texture on.
    void setMenuStateForIncompletePath(const QString& incompletePath);
    // The menu titles of the entries along a path, from the menu's top.
    static QStringList menuTitlesForIncompletePath(const QString& incompletePath);

    IMaterialDocument* materialDocument() const { return _materials; }
    void setMaterialDocument(IMaterialDocument* d) { _materials = d; }
    // The pictures are read once per path; an import may replace a file, so it drops them.
    void forgetImages() { _images.clear(); }
    int imageReadCount() const { return _imageReads; }

private:
    IMaterialDocument* _materials = nullptr;  // not retained
    QHash<QString, fw::Ref<fw::Image>> _images;
    int _imageReads = 0;
};

class FieTexturePopupHierarchical : public FieBase, public ITextureMenu {
    FW_OBJECT(FieTexturePopupHierarchical, FieBase)
public:
    ~FieTexturePopupHierarchical() override;
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 28; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    bool doObservesOwnKeyPath() override { return true; }

    FieTexturePopup_CustomPopup* popupButton() const { return _popupButton.get(); }
    fw::Button* importButton() const { return _importButton.get(); }
    IMaterialDocument* materialDocument() const;
    // Adds the entry's children to the menu, each folder with a submenu of its own.
    void applyTextureMenu_toMenu(TexRep* texRep, fw::Menu* menu);
    void updateItemsOfMenu(fw::Menu* menu);
    void menuItemClicked(fw::MenuItem* item);
    void addImportTextureMenuItemClicked();
    void buttonChanged(fw::Object* sender);

    // ITextureMenu.
    void importTexRepWasCreated(TexRep* texRep, MConfig* config, AccessorDoc* accessor) override;
    void importDialogWasCancelled() override;

private:
    void _rebuildMenu();
    void _applyPath(const QString& path, AccessorDoc& accessor);

    fw::Ref<FieTexturePopup_CustomPopup> _popupButton;
    fw::Ref<fw::Button> _importButton;
    qint64 _tagCount = 0;
};

class FieMatColor : public FieBase {
    FW_OBJECT(FieMatColor, FieBase)
public:
    ~FieMatColor() override;
    static float doGetReservedSpace(const FieInitContext&) { return doGetTitleHeight() + 20; }
    void doBindControls(const fw::Dictionary& uiProperties, const FieBindContext& bind, AccessorDoc* accessor) override;
    void doUnbindControls() override;
    void doRegisterKVO() override;
    void doUnregisterKVO() override;
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change,
                                void* context) override;
    void valueChanged() override;
    void mssClipAndSetValue(const fw::Value& value, const QString& keyPath, fw::Object* item) override;
    std::vector<fw::Ref<fw::View>> mssSubControls() override;
    void colorWellChanged();
    void checkBoxChanged();
    fw::ColorWell* colorWell() const { return _colorWell.get(); }
    fw::Button* checkBox() const { return _checkBoxButton.get(); }

private:
    fw::Ref<fw::ColorWell> _colorWell;
    fw::Ref<fw::Button> _checkBoxButton;
    bool _observingTint = false;
};
