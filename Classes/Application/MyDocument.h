#pragma once
// One open building with everything it owns: the model, the undo facade, the material objects, the
// path completer and the animator, its property dictionary with the unique counters, its zoom factor,
// and its package (a temporary one in the user's private folder until the first save, then the file
// it was saved to or opened from, edited in place).
//
// The plan view, the scene, the panels, the layout and the other objects of its window are made
// with the window (a document read without one has none). See docs/architecture/documents.md.

#include "Classes/Building/Characteristic.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class AccessorDoc;
class AccessorServices;
class AUAnimator;
class Building;
class BuildingScene;
class ContainerSet;
class GUILayoutFacade;
class GUIPrefs;
class IContainerSet;
class ILSwitchBehaviour;
class MainWindowController;
class SwitchController;
class FloorView;
class FloorViewController;
class ThinSplitView;
class ToolbarController;
class ViewController;
class InspectorController;
class BarGLController;
class GLController;
class NavController;
class PathCompleter;
class UndoFacade;
class XMLSelectable;
namespace fw {
class UndoManager;
}
class BgContainer;
class CopyPasteManager;

class MyDocument : public fw::Object, public DocumentHandle, public IModelDocument, public IMaterialDocument {
    FW_OBJECT(MyDocument, fw::Object)
public:
    static const QString DocumentType;   // "DocumentType"
    static const QString FileExtension;  // "domovia"

    MyDocument();
    ~MyDocument() override;
    // The document a handle of the layers below stands for: a cast of its type; null for null or
    // a handle that is no document of this program (a test's stand-in).
    static MyDocument* of(DocumentHandle* handle) { return dynamic_cast<MyDocument*>(handle); }
    // Builds the document's objects in their fixed order (a new building has one floor).
    MyDocument* init();

    // Life: a new document gets its temporary package here; a read one was read before.
    void documentDidLoad();
    void close();
    bool isClosed() const { return _isClosed; }
    void makeWindowControllers();
    MainWindowController* mainWindowController() const { return _mainWindowController.get(); }
    IContainerSet* containerSet() const;  // the window's containers; null without a window

    // The window's interface (MyDocument+Window.cpp). The GUI preferences are made on first use, once
    // the document knows its file, so that an opened document gets the set stored for its file.
    GUIPrefs* guiPrefs();
    GUILayoutFacade* guiLayoutFacade() const { return _guiLayoutFacade.get(); }
    ILSwitchBehaviour* ilSwitchBehaviour() const { return _ilSwitchBehaviour.get(); }
    SwitchController* switchController() const { return _switchController.get(); }
    FloorViewController* floorViewController() const { return _floorViewController.get(); }
    ToolbarController* toolbarController() const { return _toolbarController.get(); }
    LibraryController* libraryController() const { return _libraryController.get(); }
    InspectorController* inspectorController() const { return _inspectorController.get(); }
    GLController* glController() const { return _glController.get(); }
    ContainerSet* guiContainerSet() const { return _containerSet.get(); }
    ThinSplitView* thinSplitView() const;
    std::vector<fw::Ref<ViewController>> persistentViewControllers() const;
    // The navigation bracket of the 3D view: counted, so that gestures may overlap.
    bool inGLNavigationDragging() const { return _glNavigationDraggingCount > 0; }
    void setInGLNavigationDragging(bool on) { _glNavigationDraggingCount = on ? 1 : 0; }
    void beginGLNavigationDragging(AccessorDoc& accessor);
    void endGLNavigationDragging(AccessorDoc& accessor);
    NavController* navController() const;
    BarGLController* barGLController() const { return _barGLController.get(); }
    bool mainWindowIsBlockedBySheet() const;
    bool mainWindowIsAllowingUndo() const { return !mainWindowIsBlockedBySheet(); }

    // What the document owns.
    Building* building() override { return _building.get(); }
    void setBuilding(Building* building) override;
    UndoFacade* undoFacadeObject() const { return _undoFacade.get(); }
    fw::UndoManager* undoManager() override { return _undoManager.get(); }
    PathCompleter* pathCompleter() const { return _pathCompleter.get(); }
    AUAnimator* auAnimator() const { return _auAnimator.get(); }
    DocumentMaterials* materials() const { return _materials.get(); }
    fw::Dictionary* properties() const { return _properties.get(); }

    // Properties and counters.
    int navMode() const;
    int sunlightIntensityMode() const;
    int extWallForcedOpacity() override;
    void setNavMode(int mode);
    void setSunlightIntensityMode(int mode);
    void setExtWallForcedOpacity(int value);
    QString nextNodeUnique() override;
    QString nextFurnitureUnique() override;
    QString nextGapUnique() override;
    QString nextFloorUnique() override;
    QString nextRoomUniqueForGUI();
    QString nextRoomGroupUniqueForGUI();
    QString nextBgItemUnique() override;
    QString nextMConfigImporterRefUnique() override;
    // Remembers a mode property as the user's default for new documents.
    void storeDocumentProperty(const QString& keyPath, const fw::Value& value);
    // The document's key-path write: "properties.<known key>" with its side effects.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    static const QStringList& storedPropertyKeys();

    // Zoom.
    float zoomFactor() override;
    float uncachedZoomFactor() const;
    void resetZoomFactorCache();
    // The plan's zoom steps' names, from the floor view's zoom manager (none before the view).
    QStringList zoomNames() const;

    // Change count. The document's undo manager counts its steps against the saved state (a step
    // done or redone one up, undone one down), so that undoing back to the saved state leaves the
    // document clean. A change done outside its undo and redo keeps the document edited until the
    // next save: no undo takes it back.
    static constexpr int ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2, ChangeRedone = 5;
    void updateChangeCount(int change) override;
    bool isDocumentEdited() const { return _changeCount != 0 || _changedOutsideUndo; }

    // The package.
    bool hasTmpBundlePath() const { return !_tmpBundlePath.isEmpty(); }
    QString tmpBundlePath() const { return _tmpBundlePath; }
    QString fileURL() const { return _myFileURL; }
    QString workingBundlePath() const { return _workingBundlePath; }
    // The package's entries that were no plain file or folder (links, pipes, devices) and were left
    // out when it opened, relative to the package: a save does not keep them.
    const QStringList& leftOutEntries() const { return _leftOutEntries; }
    void forgetLeftOutEntries() { _leftOutEntries.clear(); }
    void setFileURL(const QString& path);
    QString currentBundlePath() override;
    QString importModelsPath();
    QString importTexturesPath();
    QString bgLayersPath() override;
    void becomeTemporaryAgain(const QString& path);
    QString displayName() const;

    // The archive and the flows that save and open.
    QByteArray dataOfType(const QString& type, QString* error = nullptr);
    bool readFromData(const QByteArray& data, const QString& type, QString* error = nullptr);
    bool readFromURL(const QString& path, const QString& type, QString* error = nullptr);
    // The whole save: the new package is built beside the destination and takes its place only when
    // complete; on failure nothing on disk and nothing of the document's location changes.
    bool writeSafelyToURL(const QString& path, const QString& type, QString* error = nullptr);
    bool saveToURL(const QString& path, QString* error = nullptr);
    bool revertToContentsOfURL(const QString& path, const QString& type);
    void docWillCloseUnsaved();
    bool didLoadDocumentFromFile() const { return _didLoadDocumentFromFile; }

    // Texture import: copies a readable picture into "ImportTextures" under the first free name and
    // makes its material; null (logged) when the picture cannot be read or copied.
    MConfig* importTextureFromFilePath(const QString& path, QString* importedName = nullptr);
    // "%@/%@.%@", then "%@/%@ (%i).%@" with 1, 2, … while the name is taken.
    static QString uniqueFilePath(const QString& folder, const QString& baseName, const QString& extension);

    // Missing models while loading.
    void beginMissingModelsMessages();
    void modelIsMissingForFilePath(const QString& path);
    void endMissingModelsMessages();
    const QStringList& missingModelsPathes() const { return _missingModelsPathes; }

    // Every key-up event of the program reaches each document here, before the window has it, and
    // goes on to the document's 3D view.
    void myBroadcastKeyUp(fw::Object* event);
    void appWillResignActive();

    // IModelDocument.
    MyDocument* myDocument() override { return this; }
    GraphicsView* floorView() override;
    // The same view as the plan's editor, with its managers; null while there is none.
    FloorView* planView() const;
    ICharacteristicCache* characteristicCache() override { return _characteristicCache.get(); }
    CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache() const { return _compositeMConfigIDMappingCache.get(); }
    IBgContainer* bgContainer() override;
    UndoFacade* undoFacade() override;
    CopyPasteManager* copyPasteManager() override;
    IDocumentScene* scene() override;  // the building's scene, made with the window
    BuildingScene* buildingScene() const { return _scene.get(); }

    // IMaterialDocument.
    fw::Object* pathDocument() override { return this; }
    MaterialConfig* materialConfig() override;  // both sides: the material table
    MaterialCache* materialCache() override;
    PatternCache* patternCache() override;
    MConfigUpdater* mconfigUpdater() override;
    LMDependencyList* lmDependencyList() override;
    QStringList configIDsUsedByDefaults() override;
    int configIDUseCountInItems(const QString& configID) override;
    QString matSelectedCategory() override;  // the window preferences'
    IModelDocument* modelDocument() override { return this; }
    // Both sides ask for the library models: one override answers the model's and the materials'.
    LibDataFactory* libDataFactory() override { return _materials ? _materials->libDataFactory() : nullptr; }
    MyDocument* templateDocument() override { return this; }
    QString thumbnailCacheReference() override;
    LibraryThumbnailCache* libraryThumbnailCache() override
    {
        return _materials ? _materials->libraryThumbnailCache() : nullptr;
    }
    MaterialsThumbnailCache* materialsThumbnailCache() override
    {
        return _materials ? _materials->materialsThumbnailCache() : nullptr;
    }
    DocumentMaterials* documentMaterials() override { return _materials.get(); }

    // The folders of incomplete paths answered for documents (installed once at start-up).
    static void installDocumentFolders();

private:
    // The read items into the new scene; the stairs' flights are queued on the loading accessor.
    void _constructObjects3DOfReadItems(AccessorDoc& loading);
    void _putReadItemIntoScene(XMLSelectable* item, AccessorServices* services);

public:

private:
    friend class GUILayoutFacade;  // a layout change builds the document's containers and facades again
    void _blInitContainerSet();
    void _blReleaseContainerSet();
    void _blInitFacades(AccessorDoc& accessor);
    void _blReleaseFacades();
    void _blInitDataAndProperties();
    void _blInitObjects();
    QString _nextUnique(const char* key, int step);
    int _modeProperty(const char* key, int fallback) const;
    void _writeModeProperty(const char* key, int value);
    void _applyStoredProperties(fw::Dictionary* stored);
    void _observeUndoManager();
    void _stopObservingUndoManager();
    void _undoStepsMoved(int steps, bool newStep);
    void _changeCountDidChange();

    fw::Ref<fw::Dictionary> _properties;
    fw::Ref<Building> _building;
    fw::Ref<fw::UndoManager> _undoManager;
    fw::Ref<UndoFacade> _undoFacade;
    fw::Ref<CopyPasteManager> _copyPasteManager;
    fw::Ref<CharacteristicCache> _characteristicCache;  // rooms' names, materials and slopes by room
    fw::Ref<CompositeMConfigIDMappingCache> _compositeMConfigIDMappingCache;  // composite cells' template materials
    fw::Ref<BgContainer> _bgContainer;  // the background of plan images
    fw::Ref<PathCompleter> _pathCompleter;
    std::unique_ptr<DocumentMaterials> _materials;
    fw::Ref<AUAnimator> _auAnimator;
    fw::Ref<MainWindowController> _mainWindowController;
    fw::Ref<BuildingScene> _scene;
    fw::Ref<GUIPrefs> _guiPrefs;
    fw::Ref<GUILayoutFacade> _guiLayoutFacade;
    fw::Ref<ILSwitchBehaviour> _ilSwitchBehaviour;
    fw::Ref<SwitchController> _switchController;
    fw::Ref<FloorViewController> _floorViewController;  // the plan pane
    fw::Ref<LibraryController> _libraryController;
    fw::Ref<InspectorController> _inspectorController;  // the inspector pane
    fw::Ref<GLController> _glController;  // the 3D pane
    fw::Ref<ContainerSet> _containerSet;
    fw::Ref<ToolbarController> _toolbarController;
    int _glNavigationDraggingCount = 0;
    fw::Ref<BarGLController> _barGLController;  // the 3D view's bar
    void _updateForNavMode(int mode);
    // The zoom changed: items' zoom-dependent bounds and the plan's wall cache follow, the accessor
    // takes the new factor.
    void _resetZoomFactorCache(AccessorDoc& accessor, bool suppress3DUpdates);
    void _windowDidLoad();
    bool _setGUIPrefsValue(const fw::Value& value, const QString& key);
    void _windowWillClose(AccessorDoc& accessor);
    void _closeGLController();
    QStringList _missingModelsPathes;

    float _zoomFactor = -1;
    bool _zoomFactorCached = false;
    bool _didLoadDocumentFromFile = false;
    bool _isClosed = false;
    bool _didLoad = false;
    int _changeCount = 0;  // undo steps from the saved state: done and redone up, undone down
    bool _changedOutsideUndo = false;  // since the save: a change no undo takes back, or the saved state undone and lost
    QString _tmpBundlePath;
    QString _myFileURL;
    QByteArray _myFileNative;  // the file's path as its bytes on disk
    // An opened or saved document's private copy of its package: what the document adds before a
    // save goes there, and into the package only with the save.
    QString _workingBundlePath;
    QStringList _leftOutEntries;
    QString _savingBundlePath;  // while a save writes into its staged package
};
