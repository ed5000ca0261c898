#pragma once
// The main menu's commands and their validation: every command acts on the current document, opens
// an accessor where it reads or changes the model, and hands the work to the document, its views or
// their managers. The controller also names the undo and redo items, keeps the check marks of the
// three plan render styles in step with "perspectiveIndex", and blocks the whole menu while an
// inspector field is being edited.

#include "Classes/Base/PreferenceListeners.h"
#include "Classes/Model/ModelSeams.h"

#include "Platform/Core/Object.h"
#include "Platform/UI/Responder.h"

#include <QtCore/QUrl>
#include <functional>

class AccessorDoc;
class MyDocument;
class MyDocumentController;
namespace fw {
class Menu;
class MenuItem;
}

// The commands the menus and the toolbar send to other parts of the window: the 3D view's camera,
// the document's panels, the plan's merge and split managers.
struct IWindowCommands {
    // The panels the commands open; a menu item whose panel the provider does not offer (a test's)
    // stays disabled.
    enum class Panel { Import, ImageExport, Print, PageLayout, FloorProperties, SlopedCeilings, BuildingProperties,
                       BackgroundEditor, MaterialGallery };
    virtual ~IWindowCommands() = default;
    virtual bool hasPanel(Panel panel) const = 0;
    virtual void resetCameraPosition(MyDocument* document, AccessorDoc& accessor) = 0;
    virtual void flyAroundSelection(MyDocument* document, AccessorDoc& accessor) = 0;
    virtual void focusSingleSelection(MyDocument* document, AccessorDoc& accessor) = 0;
    virtual fw::Object* cameraRep(AccessorDoc& accessor) = 0;  // null without a 3D view
    virtual void showImportOpenPanel(MyDocument* document) = 0;
    virtual void showImageExportPanel(MyDocument* document) = 0;
    virtual void showPrintPanel(MyDocument* document) = 0;
    virtual void showPageLayoutPanel(MyDocument* document) = 0;
    virtual void showFloorPropertiesPanel(MyDocument* document) = 0;
    virtual void showSCEditorPanel(MyDocument* document) = 0;
    virtual void showBuildingPropertiesPanel(MyDocument* document) = 0;
    virtual void showBackgroundEditorPanel(MyDocument* document) = 0;
    virtual void ensureMaterialGalleryIsOpen(MyDocument* document, AccessorDoc& accessor) = 0;
    // The menu item: opens the gallery, or closes it when it is open.
    virtual void toggleMaterialGallery(MyDocument* document, AccessorDoc& accessor) = 0;
    virtual bool canMerge(AccessorDoc& accessor) = 0;
    virtual void merge(AccessorDoc& accessor) = 0;
    virtual bool canSplit(AccessorDoc& accessor) = 0;
    virtual void split(AccessorDoc& accessor) = 0;
    static IWindowCommands& absent();
};

class MenuController : public fw::Responder, public IFieldEditorBlock, public IPreferenceListener<PerspectiveIndexPreference> {
    FW_OBJECT(MenuController, fw::Responder)
public:
    static const QString PerspectiveIndexKey;   // "perspectiveIndex"
    static const QString WarehouseURLKey;       // "modelWarehouseURL": the host of the model warehouse
    ~MenuController() override;
    MenuController* init();
    // The one controller of the program (made on first use).
    static MenuController& shared();

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void beginBlockFieldEditor() override { _fieldEditorBlocks = true; }
    void endBlockFieldEditor() override { _fieldEditorBlocks = false; }
    bool fieldEditorBlocks() const { return _fieldEditorBlocks; }

    // The menu bar of the program, its items targeting this controller or the document controller.
    fw::Ref<fw::Menu> buildMainMenu(MyDocumentController* documentController);
    fw::MenuItem* itemForAction(const char* action) const;
    fw::MenuItem* exportImageMenuItem() const;

    // The document the commands act on (the document controller's current one unless a test says).
    MyDocument* currentDocument() const;
    void setDocumentSource(std::function<MyDocument*()> source) { _documentSource = std::move(source); }
    // How the workspace opens pages and files (false: it could not), and how the system beeps
    // (tests replace them).
    void setOpenURLHandler(std::function<bool(const QUrl&)> handler) { _openURL = std::move(handler); }
    void setBeepHandler(std::function<void()> handler) { _beep = std::move(handler); }

    // The commands (each sent by name by its menu item).
    void showPreferences();
    void customUndo();
    void customRedo();
    void showInspector();
    void showLibrary();
    void resetCameraPosition();
    void flyAroundSelectedObject();
    void focusSelectedObject();
    void perspectiveStandard() { _setPerspective(0); }
    void perspectiveCAD() { _setPerspective(1); }
    void perspectiveDetail() { _setPerspective(2); }
    void show2DAnd3D() { _setToggle(0); }
    void show2DOnly() { _setToggle(1); }
    void show3DOnly() { _setToggle(2); }
    void zoomIn();
    void zoomOut();
    void zoomDefault();
    void import3DS();
    void openWarehouseLink();
    void exportImage();
    void printDocument();
    void pageLayout();
    void showFloorProperties();
    void showSCProperties();
    void showBuildingProperties();
    void showBackgroundEditor();
    void showMaterialGallery();
    void mergeSelectedObjects();
    void splitSelectedWall();
    void flipSelectedObjects();
    void customizeToolbar();
    void toggleFullScreen();
    void showAbout();
    // The quick-start guide opens from the resources (nothing is copied anywhere); false when the
    // program has none.
    static bool openQuickstartGuide();
    // Opens a file with the desktop's default program, or shows a folder in the file manager; when
    // nothing can, an alert names the file and says why (the log, when no user is there to see it).
    static void openFileWithDefaultApplication(const QString& path);

    bool validateUserInterfaceItem(fw::Object* item) override;
    void preferenceDidChange(PerspectiveIndexPreference) override;

private:
    static QString _makeUserGuidePath();
    static void _reportUnopenedFile(const QString& path, const QString& reason);
    void _updateMenuStates();
    MyDocument* _documentOrLog(const char* function) const;
    void _withAccessor(const char* function, const std::function<void(MyDocument*, AccessorDoc&)>& work);
    void _setPerspective(int index);
    void _setToggle(int state);
    bool _isFree(MyDocument* document) const;
    void _titleUndoItem(fw::MenuItem* item, bool redo, MyDocument* document) const;

    fw::Ref<fw::MenuItem> _perspectiveStandardMenuItem, _perspectiveCADMenuItem, _perspectiveDetailMenuItem;
    fw::Ref<fw::MenuItem> _importLinkMenuItem, _exportImageMenuItem, _exportImageSeparator;
    fw::Ref<fw::Menu> _mainMenu;
    bool _fieldEditorBlocks = false;
    bool _observing = false;
    std::function<MyDocument*()> _documentSource;
    std::function<bool(const QUrl&)> _openURL;
    std::function<void()> _beep;
};
