// The document's life: its objects in their fixed order, its properties and counters, its zoom.
#include "Classes/Application/MyDocument.h"

#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/Application/ImportPanelSupport.h"
#include "Classes/Inspector/VKMaterialGalleryWindow.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/3D/View/MainGLView.h"
#include "Classes/3D/View/NavController.h"
#include "Classes/Application/PrintController.h"
#include "Classes/Application/ToolbarController.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Scene/SceneNode.h"

#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/FloorPlan/IPerspective.h"
#include "Classes/FloorPlan/ZoomManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Application/PathCompleter.h"
#include "Classes/Application/Switch.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Base/FilePathFolders.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FullUpdate.h"
#include "Classes/GUIUtilities/AUAnimator.h"
#include "Classes/Materials/LibraryController.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/Set.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/UndoManager.h"
#include "Platform/UI/Window.h"

#include <QtCore/QFileInfo>

namespace {
void setupMyDocument(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) {
        return fw::Value(static_cast<fw::Object*>(static_cast<MyDocument*>(o)->properties()));
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(MyDocument, fw::Object, fw::NotArchivable, setupMyDocument)

const QString MyDocument::DocumentType = QStringLiteral("DocumentType");
const QString MyDocument::FileExtension = QStringLiteral("domovia");

MyDocument::MyDocument() = default;

MyDocument::~MyDocument()
{
    FullUpdate::cancelDelayedUpdates(this);
    if (!_isClosed && _didLoad)
        close();
    AccessorDoc accessor(this, AccessorReason::DocumentDealloc, true);
    _auAnimator = nullptr;
    _mainWindowController = nullptr;
    // The objects go in their order of creation, the building first.
    if (_building)
        _building->documentWillClose();
    _building = nullptr;
    _undoFacade = nullptr;
    _pathCompleter = nullptr;
    _materials.reset();
    _stopObservingUndoManager();
    _undoManager = nullptr;
    _properties = nullptr;
    accessor.SetBuilding(nullptr);
    accessor.document = nullptr;
    // What the updates would reach (floor view, managers, building) is gone.
    accessor.DetachDocument();
    accessor.updatesEnabled = false;
}

MyDocument* MyDocument::init()
{
    AccessorDoc accessor(this, AccessorReason::DocumentInit, true);
    _blInitDataAndProperties();
    _blInitObjects();
    // The accessor asked for the zoom before the properties existed.
    _zoomFactor = -1;
    _zoomFactorCached = false;
    return this;
}

void MyDocument::_blInitDataAndProperties()
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const auto stored = [&](const char* key, int fallback) {
        const fw::Value v = defaults.objectForKey(QLatin1String(key));
        return v.isNumber() ? int(v.toInt()) : fallback;
    };
    _properties = fw::Dictionary::create({
        {"zoomIndex", fw::Value(3)},
        {"navMode", fw::Value(stored("navMode", 0))},
        {"sunlightIntensityMode", fw::Value(stored("sunlightIntensityMode", 0))},
        {"extWallForcedOpacity", fw::Value(stored("extWallForcedOpacity", 1))},
        {"nodeUnique", fw::Value(100)},
        {"furnitureUnique", fw::Value(100)},
        {"gapUnique", fw::Value(100)},
        {"floorUnique", fw::Value(100)},
        {"roomUnique", fw::Value(0)},
        {"roomGroupUnique", fw::Value(0)},
        {"bgItemUnique", fw::Value(0)},
        {"mconfigImporterRefUnique", fw::Value(-300000)},
    });
}

void MyDocument::_blInitObjects()
{
    static const char* const function = "-[MyDocument _blInitObjects:]";
    if (!_properties)
        fw::logf("%s - %@ == NULL", function, "properties");
    AccessorDoc* accessor = GetCurrentAccessorDoc();
    // The undo manager is the framework document's; the facade stacks the panels' levels on it.
    _undoManager = fw::UndoManager::undoManager();
    _observeUndoManager();
    // The plan images come first: the building's first floor gets its layer as it is made.
    _bgContainer = BgContainer::containerWithDocument(this);
    if (accessor)
        _building = Building::buildingWithAccessor(*accessor);
    _undoFacade = fw::make<UndoFacade>();
    _undoFacade->initWithUndoManager(_undoManager.get());
    _copyPasteManager = fw::make<CopyPasteManager>();
    _copyPasteManager->initWithDocument(this);
    _characteristicCache = fw::make<CharacteristicCache>();
    _characteristicCache->setBuilding(_building.get());
    _compositeMConfigIDMappingCache = fw::make<CompositeMConfigIDMappingCache>(this);
    _pathCompleter = fw::make<PathCompleter>();
    _pathCompleter->initWithDocument(this);
    _materials = std::make_unique<DocumentMaterials>(this);
    _auAnimator = fw::make<AUAnimator>();
    _auAnimator->initWithDocument(this);
    _missingModelsPathes.clear();
    if (!_building)
        fw::logf("%s - %@", "-[MyDocument _init:]", "_building == NULL || _floorView == NULL");
}

void MyDocument::setBuilding(Building* building)
{
    // Not retained while the building is being decoded; the reader keeps the decoded one.
    if (_building.get() != building)
        _building = fw::Ref<Building>(building);
    if (_characteristicCache)
        _characteristicCache->setBuilding(building);
}

void MyDocument::documentDidLoad()
{
    if (_didLoad)
        return;
    _didLoad = true;
    AccessorDoc accessor(this, AccessorReason::WindowDidLoad, true);
    _materials->materialCache()->beginDelayRelease();
    if (!_didLoadDocumentFromFile) {
        const QString path = TmpDirAccess::findTmpPath();
        if (!path.isEmpty() && TmpDirAccess::createBundleStructureAt(path))
            _tmpBundlePath = path;
        else
            fw::logf("%s - %@ : %@", "-[MyDocument _documentDidLoad:]", "no temporary package", path);
    }
    _materials->documentDidLoad(_didLoadDocumentFromFile);
    // The library panel stood before the library's models were read.
    if (_libraryController)
        _libraryController->reloadCurrentGallery();
    if (!_didLoadDocumentFromFile && _building) {
        _building->documentDidLoadFirstTime();
        for (const fw::Value& v : *_building->floors()) {
            Floor* floor = v.as<Floor>();
            AccessorFloor floorAccessor(floor, AccessorReason::AdHocChange, true);
            for (const fw::Value& item : *floor->getItems(floorAccessor))
                if (auto* s = item.as<Selectable>())
                    s->documentDidLoadFirstTime(floorAccessor.services.get());
        }
    }
    if (_didLoadDocumentFromFile && _building && _scene) {
        // The room surfaces hang under their storey's mirror plane, which needs the scene.
        for (const fw::Value& v : *_building->floors())
            v.as<Floor>()->ensureReflectionPlane();
        _constructObjects3DOfReadItems(accessor);
        // The openings were docked and the rooms mapped while reading, before there was a scene:
        // docked again they cut their walls and join their rooms, and the rooms' default bulbs
        // hang in the scene. The rooms and surfaces the read made stay: making them again
        // doubled an open.
        FullUpdate::updateAfterRead(this);
    } else if (_didLoadDocumentFromFile && _building) {
        // Without a scene to update now, once the window has settled, as a read document asks. With
        // one, the update above did that work; a second a second later rebuilt the scene under the
        // user for nothing.
        FullUpdate::delayedUpdateWithDocument(this);
    }
    // The camera reaches the scene at once while the document settles, gliding afterwards.
    if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep)) {
        camera->beginSyncWithTargetImmediately();
        if (!_didLoadDocumentFromFile)
            camera->animateToCenterOnScreen();
        else
            camera->applyCameraRepToScene();
        if (ICameraTargetManager* target = camera->targetManager())
            target->syncWithCameraRepImmediately();
        camera->endSyncWithTargetImmediately();
    }
    _materials->materialCache()->endDelayRelease();
    // The scene is whole: baking may start, every mesh is lit once and edits re-bake what they touch.
    if (SceneNode* graph = _scene ? _scene->sceneNode() : nullptr) {
        graph->SetActiveSkyBoxId(sunlightIntensityMode());
        graph->SetLightingState(1);
        graph->InvalidateAllLighting();
    }
}

// A document is read before its window and scene exist, so its items made no 3D objects then, or
// (furniture and openings, which instance their templates while reading) made them outside any
// scene: they make them now, or put them into the scene, structure first, then the rooms' groups
// and surfaces, then what stands in them.
void MyDocument::_constructObjects3DOfReadItems(AccessorDoc& loading)
{
    std::vector<fw::Ref<Stair>> stairs;
    for (const fw::Value& v : *_building->floors()) {
        Floor* floor = v.as<Floor>();
        AccessorFloor a(floor, AccessorReason::Load, true);
        AccessorServices* services = a.services.get();
        std::vector<Selectable*> items;
        FloorInternals& lists = floor->floorInternals();
        for (fw::Array* list : {lists.nodes.get(), lists.walls.get()})
            for (const fw::Value& item : *list)
                if (auto* s = item.as<Selectable>())
                    items.push_back(s);
        for (fw::Array* list : {a.behaviour->CeilingGroupsInFloor(), a.behaviour->CeilingsInFloor()}) {
            if (!list)
                continue;
            for (const fw::Value& item : *list)
                if (auto* s = item.as<Selectable>())
                    items.push_back(s);
        }
        for (Selectable* s : items) {
            if (s->hasObjects3D())
                continue;
            s->constructObjects3D(nullptr, services);
            // Geometry, room ids and materials follow as after any change of the item.
            if (auto* updates = dynamic_cast<IRQItem*>(s); updates && a.updateMap)
                updates->rq_invokeAllSceneUpdates(a.GetSFMarker());
        }
        // A stair is listed on every floor it reaches; it stands in the scene once.
        std::vector<XMLSelectable*> placed;
        for (fw::Array* list : {lists.furnitures.get(), lists.gaps.get()})
            for (const fw::Value& item : *list)
                if (auto* x = item.as<XMLSelectable>(); x && x->floor() == floor)
                    placed.push_back(x);
        for (XMLSelectable* x : placed)
            _putReadItemIntoScene(x, services);
        for (XMLSelectable* x : placed)
            if (auto* stair = dynamic_cast<Stair*>(x))
                stairs.emplace_back(stair);
    }
    // A stair's flights and the openings it cuts are built against every storey it climbs and the
    // rooms on them, which all stand in the scene only now. Its step count decides whether an edit
    // after reading would rebuild them: with a count unchanged the read stair stayed a bare frame.
    for (const fw::Ref<Stair>& stair : stairs)
        loading.services->queueReloadModel(stair.get(), false);
}

void MyDocument::_putReadItemIntoScene(XMLSelectable* item, AccessorServices* services)
{
    if (!item->hasObjects3D())
        item->constructObjects3D(nullptr, services);
    auto* root = static_cast<ObjectNode*>(item->rootContainer());
    if (!root || root->GetSceneNode())
        return;
    // Filled while reading: its transform and its place under the scene's root; an opening then
    // moves into its wall's container, and its window light and room sides follow.
    item->_addToSceneAndBuildSketches(services);
    if (auto* gap = dynamic_cast<Gap*>(item)) {
        if (Wall* wall = gap->wall())
            services->queueDockModel(gap, wall, true);
        services->queueSceneFeed(AccessorServices::SceneFeedList::rebuildWindowLight, gap);
    }
    services->queueSceneFeed(AccessorServices::SceneFeedList::changeCGIDs, item);
}

void MyDocument::close()
{
    if (_isClosed)
        return;
    _isClosed = true;
    FullUpdate::cancelDelayedUpdates(this);
    AccessorDoc accessor(this, AccessorReason::DocumentClose, true);
    PrintController::documentIsClosing(this);
    floorPropertiesDocumentIsClosing(this);
    BackgroundEditorController::documentIsClosing(this);
    ImportPanels::documentIsClosing(this);
    VKPanelFacade::forget(this);
    if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep))
        camera->documentWillClose(accessor.services.get());
    _windowWillClose(accessor);
    if (_mainWindowController)
        _mainWindowController->documentWillClose();
    if (_scene)
        _scene->documentWillClose(&accessor);
    if (_materials)
        _materials->documentWillClose();
    if (!_tmpBundlePath.isEmpty()) {
        docWillCloseUnsaved();
        TmpDirAccess::removeBundleStructureAt(_tmpBundlePath);
        _tmpBundlePath.clear();
    }
    if (!_workingBundlePath.isEmpty()) {
        TmpDirAccess::removeBundleStructureAt(_workingBundlePath);
        _workingBundlePath.clear();
    }
}

GraphicsView* MyDocument::floorView() { return planView(); }

FloorView* MyDocument::planView() const { return _mainWindowController ? _mainWindowController->floorView() : nullptr; }

void MyDocument::makeWindowControllers()
{
    if (_mainWindowController)
        return;
    guiPrefs();
    _mainWindowController = fw::make<MainWindowController>();
    _mainWindowController->initWithDocument(this);
    // The building's scene follows the floor view.
    _scene = fw::make<BuildingScene>();
    if (!_scene->initWithDocument(this))
        _scene = nullptr;
    _windowDidLoad();
}

IDocumentScene* MyDocument::scene() { return _scene.get(); }

// ---------------------------------------------------------------------------
// Properties and counters

int MyDocument::_modeProperty(const char* key, int fallback) const
{
    const fw::Value v = _properties ? _properties->objectForKey(QLatin1String(key)) : fw::Value();
    if (!v.isNumber()) {
        fw::logf("%s - %@ == NULL", fw::format("-[MyDocument %s]", key).toUtf8().constData(), "wrap");
        return fallback;
    }
    return int(v.toInt());
}

int MyDocument::navMode() const { return _modeProperty("navMode", 0); }
int MyDocument::sunlightIntensityMode() const { return _modeProperty("sunlightIntensityMode", 0); }
int MyDocument::extWallForcedOpacity() { return _modeProperty("extWallForcedOpacity", 1); }

void MyDocument::_writeModeProperty(const char* key, int value)
{
    const QString keyPath = QStringLiteral("properties.") + QLatin1String(key);
    if (valueForKeyPath(keyPath) != fw::Value(value))
        setValueForKeyPath(fw::Value(value), keyPath);
}

void MyDocument::setNavMode(int mode) { _writeModeProperty("navMode", mode); }
void MyDocument::setSunlightIntensityMode(int mode) { _writeModeProperty("sunlightIntensityMode", mode); }
void MyDocument::setExtWallForcedOpacity(int value) { _writeModeProperty("extWallForcedOpacity", value); }

QString MyDocument::_nextUnique(const char* key, int step)
{
    const QString name = QLatin1String(key);
    const qint64 next = _properties->objectForKey(name).toInt() + step;
    _properties->setObject(fw::Value(next), name);
    return fw::format("%i", next);
}

QString MyDocument::nextNodeUnique() { return _nextUnique("nodeUnique", 1); }
QString MyDocument::nextFurnitureUnique() { return _nextUnique("furnitureUnique", 1); }
QString MyDocument::nextGapUnique() { return _nextUnique("gapUnique", 1); }
QString MyDocument::nextFloorUnique() { return _nextUnique("floorUnique", 1); }
QString MyDocument::nextRoomUniqueForGUI() { return _nextUnique("roomUnique", 1); }
QString MyDocument::nextRoomGroupUniqueForGUI() { return _nextUnique("roomGroupUnique", 1); }
QString MyDocument::nextBgItemUnique() { return _nextUnique("bgItemUnique", 1); }
QString MyDocument::nextMConfigImporterRefUnique() { return _nextUnique("mconfigImporterRefUnique", -1); }

const QStringList& MyDocument::storedPropertyKeys()
{
    static const QStringList keys = {"zoomIndex", "navMode", "sunlightIntensityMode", "extWallForcedOpacity",
                                     "nodeUnique", "furnitureUnique", "gapUnique", "floorUnique",
                                     "roomUnique", "roomGroupUnique", "bgItemUnique", "mconfigImporterRefUnique"};
    return keys;
}

void MyDocument::storeDocumentProperty(const QString& keyPath, const fw::Value& value)
{
    static const char* const function = "-[MyDocument storeDocumentProperty:value:]";
    if (keyPath == QLatin1String("properties.guiprefs.properties.toolIndex"))
        return;
    if (keyPath != QLatin1String("properties.navMode") && keyPath != QLatin1String("properties.sunlightIntensityMode") &&
        keyPath != QLatin1String("properties.extWallForcedOpacity")) {
        fw::logf("%s - %@ : %@", function, "unsupported key path", keyPath);
        return;
    }
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    if (parts.size() != 2) {
        fw::logf("%s - %@", function, "key path is supposed to have 2 components");
        return;
    }
    fw::UserDefaults::standardUserDefaults().setInteger(value.toInt(), parts[1]);
    // A way of looking is no change of the plan: nothing to undo, so the title stays unmarked.
    if (parts[1] != QLatin1String("navMode"))
        updateChangeCount(0);
}

void MyDocument::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    static const QString prefix = QStringLiteral("properties.");
    if (!keyPath.startsWith(prefix)) {
        fw::Object::setValueForKeyPath(value, keyPath);
        return;
    }
    const QString key = keyPath.mid(prefix.size());
    // Keys of the known table are set as entries; a key path reaching further is written only into
    // the GUI preferences, and only for their keys.
    if (key.contains(QLatin1Char('.'))) {
        if (!_setGUIPrefsValue(value, key))
            fw::logf("%s - %@ : %@", "-[MyDocument setValue:forKeyPath:]", "unsupported key path", keyPath);
        return;
    }
    _properties->setValueForKey(value, key);  // observers of the key (the 3D bar) hear it
    if (key == QLatin1String("zoomIndex")) {
        if (AccessorDoc* live = GetCurrentAccessor()) {
            _resetZoomFactorCache(*live, true);
        } else {
            AccessorDoc own(this, AccessorReason::AdHocChange, true);
            _resetZoomFactorCache(own, true);
        }
        updateChangeCount(0);
    } else if (key == QLatin1String("navMode")) {
        _updateForNavMode(int(value.toInt()));
    } else if (key == QLatin1String("extWallForcedOpacity") || key == QLatin1String("sunlightIntensityMode")) {
        // The scene feed brings the outer walls' opacity or the windows' light to the new mode.
        const auto record = [&](AccessorDoc& a) {
            if (SFMarker* marker = a.GetSFMarker()) {
                if (key == QLatin1String("sunlightIntensityMode"))
                    marker->SetSunlightModeDidChange();
                else
                    marker->SetExteriorWallMaterialDidChange(false);
            }
        };
        if (AccessorDoc* live = GetCurrentAccessor()) {
            record(*live);
        } else {
            AccessorDoc own(this, AccessorReason::AdHocChange, true);
            record(own);
        }
    }
}

// ---------------------------------------------------------------------------
// Navigation

NavController* MyDocument::navController() const { return _glController ? _glController->ownNavController() : nullptr; }

void MyDocument::_updateForNavMode(int mode)
{
    auto update = [&](AccessorDoc& accessor) {
        auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep);
        if (camera)
            camera->fieAdjustToChangeForKeyPath(QStringLiteral("properties.navMode"), fw::Value(mode), nullptr,
                                                accessor.services.get());
        if (NavController* nav = navController())
            nav->navModeDidChange_accessor(mode, accessor);
        // Focus mode turns around the other items: the camera leaves the selection.
        if (mode == 2 && camera)
            accessor.RemoveFromSelection(camera);
    };
    if (AccessorDoc* live = GetCurrentAccessor()) {
        update(*live);
        return;
    }
    AccessorDoc own(this, AccessorReason::AdHocChange, true);
    update(own);
}

void MyDocument::beginGLNavigationDragging(AccessorDoc& accessor)
{
    if (_glNavigationDraggingCount++ == 0)
        if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep))
            camera->cancelActiveAnimations_endSuspend(accessor.services.get(), true);
    if (GraphicsView* plan = floorView())
        plan->beginFreezeResizeFlag_Everything();
}

void MyDocument::endGLNavigationDragging(AccessorDoc& accessor)
{
    if (_glNavigationDraggingCount > 0)
        --_glNavigationDraggingCount;
    if (GraphicsView* plan = floorView())
        plan->endFreezeResizeFlag(accessor.services.get(), false);
}

// ---------------------------------------------------------------------------
// Zoom

QStringList MyDocument::zoomNames() const
{
    ZoomManager* zoom = planView() ? planView()->zoomManager() : nullptr;
    if (!zoom) {
        fw::logf("%s - %@", "-[MyDocument zoomNames]", "not initialized yet!");
        return {};
    }
    return zoom->zoomNames();
}

float MyDocument::uncachedZoomFactor() const
{
    if (!_properties)
        return 1.0f;  // asked by the first accessor, before the properties exist
    const fw::Value index = _properties->objectForKey(QStringLiteral("zoomIndex"));
    if (!index.isNumber()) {
        fw::logf("%s - %@ == NULL", "-[MyDocument uncachedZoomFactor]", "zoomIndexWrap");
        return 1.0f;
    }
    const std::vector<double>& steps = ZoomManager::buildZoomArray();
    const qint64 i = std::clamp<qint64>(index.toInt(), 0, qint64(steps.size()) - 1);
    return float(steps[size_t(i)] / 100.0);
}

float MyDocument::zoomFactor()
{
    if (!_zoomFactorCached) {
        _zoomFactor = uncachedZoomFactor();
        _zoomFactorCached = _properties != nullptr;
    }
    return _zoomFactor;
}

void MyDocument::resetZoomFactorCache()
{
    _zoomFactor = -1;
    _zoomFactorCached = false;
    if (_mainWindowController)
        _mainWindowController->planNeedsDisplay();
}

void MyDocument::_resetZoomFactorCache(AccessorDoc& accessor, bool suppress3DUpdates)
{
    if (suppress3DUpdates)
        if (SFMarker* marker = accessor.GetSFMarker())
            marker->setSuppress3DUpdates(true);
    _zoomFactor = -1;
    _zoomFactorCached = false;
    FloorView* plan = planView();
    if (IPerspective* perspective = plan && plan->floorViewDocument() ? plan->floorViewDocument()->perspective() : nullptr)
        perspective->flushWallCache();
    // Hit areas and drawing sizes of the items follow the zoom; the scene does not.
    std::vector<fw::Ref<Selectable>> items;
    if (fw::Array* floors = _building ? _building->floors() : nullptr)
        for (qint64 i = 0; i < floors->count(); ++i)
            if (auto* floor = floors->objectAtIndex(i).as<Floor>())
                if (fw::Array* floorItems = floor->getItems(accessor))
                    for (qint64 k = 0; k < floorItems->count(); ++k)
                        if (auto* item = floorItems->objectAtIndex(k).as<Selectable>())
                            items.emplace_back(item);
    for (const auto& item : items)
        if (item->isXMLSelectable())
            static_cast<XMLSelectable*>(item.get())->zoomFactorDidChange();
    BuildingScene::setFrozen(true);
    for (const auto& item : items)
        item->triggerWNCChange();
    BuildingScene::setFrozen(false);
    accessor.SetZoomFactor(zoomFactor());
    if (_mainWindowController)
        _mainWindowController->planNeedsDisplay();
}

// ---------------------------------------------------------------------------
// Change count

void MyDocument::_observeUndoManager()
{
    fw::NotificationCenter& center = fw::NotificationCenter::defaultCenter();
    fw::UndoManager* um = _undoManager.get();
    // Only the document's own manager counts: a sheet panel's level has a manager of its own, and
    // its result is registered here when the panel confirms it.
    center.addObserver(this, fw::UndoManagerDidCloseUndoGroupNotification, um, [this, um](const fw::Notification& n) {
        if (um->groupingLevel() != 0 || um->isUndoing() || um->isRedoing())
            return;  // a nested group, or the opposite step an undo or redo builds
        if (n.userInfo && n.userInfo->objectForKey(fw::UndoManagerGroupWasEmptyKey).toBool())
            return;
        _undoStepsMoved(1, true);
    });
    center.addObserver(this, fw::UndoManagerDidUndoChangeNotification, um,
                       [this](const fw::Notification&) { _undoStepsMoved(-1, false); });
    center.addObserver(this, fw::UndoManagerDidRedoChangeNotification, um,
                       [this](const fw::Notification&) { _undoStepsMoved(1, false); });
}

void MyDocument::_stopObservingUndoManager()
{
    if (!_undoManager)
        return;
    fw::NotificationCenter& center = fw::NotificationCenter::defaultCenter();
    for (const QString& name : {fw::UndoManagerDidCloseUndoGroupNotification, fw::UndoManagerDidUndoChangeNotification,
                                fw::UndoManagerDidRedoChangeNotification})
        center.removeObserver(this, name, _undoManager.get());
}

void MyDocument::_undoStepsMoved(int steps, bool newStep)
{
    // A new step drops the undone ones: when the saved state was among them, no undo or redo
    // reaches it again.
    if (newStep && _changeCount < 0)
        _changedOutsideUndo = true;
    _changeCount += steps;
    _changeCountDidChange();
}

void MyDocument::updateChangeCount(int change)
{
    switch (change) {
    case ChangeCleared:
        _changeCount = 0;
        _changedOutsideUndo = false;
        break;
    case ChangeUndone:
        --_changeCount;
        break;
    case ChangeRedone:
        ++_changeCount;
        break;
    default:
        // Written while the document's undo or redo runs, it is part of that step, which counts.
        if (_undoManager && (_undoManager->isUndoing() || _undoManager->isRedoing()))
            return;
        _changedOutsideUndo = true;
        break;
    }
    _changeCountDidChange();
}

void MyDocument::_changeCountDidChange()
{
    if (_mainWindowController)
        _mainWindowController->documentEditedDidChange();
}

// ---------------------------------------------------------------------------
// Missing models, events

void MyDocument::beginMissingModelsMessages() { _missingModelsPathes.clear(); }
void MyDocument::modelIsMissingForFilePath(const QString& path) { _missingModelsPathes.append(path); }
void MyDocument::endMissingModelsMessages()
{
    for (const QString& path : _missingModelsPathes)
        fw::logf("%s - %@ : %@", "-[MyDocument endMissingModelsMessages]", "path is missing", path);
    _missingModelsPathes.clear();
}

void MyDocument::myBroadcastKeyUp(fw::Object* event)
{
    // A walking key let go while another view has the keys still ends the walk; the 3D view that
    // has them hears the key itself.
    auto* e = dynamic_cast<fw::Event*>(event);
    MainGLView* view = _glController ? _glController->glView() : nullptr;
    if (!e || !view || (view->window() && view->window()->firstResponder() == view))
        return;
    view->keyUp(e);
}

// Leaving the program ends what the pointer and the keys had started: the plan's press and tool,
// its key moves of the camera and of items, the camera's moves, the switch's highlight and the 3D
// view's panel areas.
static void resignActive(MyDocument* document, AccessorDoc& accessor)
{
    if (FloorView* plan = document->planView()) {
        plan->appWillResignActive(accessor);
        if (KeyMoveCamManager* keys = plan->keyMoveCamManager())
            keys->appWillResignActive(accessor);
        if (KeyMoveItemsManager* keys = plan->keyMoveItemsManager())
            keys->appWillResignActive(accessor);
    }
    if (auto* camera = accessor.building ? dynamic_cast<CameraRep*>(accessor.building->buildingRefs().cameraRep.get()) : nullptr)
        camera->appWillResignActive(accessor.services.get());
    if (SwitchController* tabs = document->switchController())
        tabs->appWillResignActive(nullptr);
    if (NavController* nav = document->navController())
        nav->appWillResignActive(accessor);
}

void MyDocument::appWillResignActive()
{
    if (AccessorDoc* live = GetCurrentAccessor()) {
        resignActive(this, *live);
        return;
    }
    AccessorDoc own(this, AccessorReason::ResignActive, true);
    resignActive(this, own);
}

// ---------------------------------------------------------------------------
// What the model and the materials ask

UndoFacade* MyDocument::undoFacade() { return _undoFacade.get(); }
IBgContainer* MyDocument::bgContainer() { return _bgContainer.get(); }
CopyPasteManager* MyDocument::copyPasteManager() { return _copyPasteManager.get(); }
MaterialConfig* MyDocument::materialConfig() { return _materials ? _materials->materialConfig() : nullptr; }
MaterialCache* MyDocument::materialCache() { return _materials ? _materials->materialCache() : nullptr; }
PatternCache* MyDocument::patternCache() { return _materials ? _materials->patternCache() : nullptr; }
MConfigUpdater* MyDocument::mconfigUpdater() { return _materials ? _materials->mconfigUpdater() : nullptr; }
LMDependencyList* MyDocument::lmDependencyList() { return _materials ? _materials->lmDependencyList() : nullptr; }

QStringList MyDocument::configIDsUsedByDefaults()
{
    QStringList ids;
    if (_building)
        if (const fw::Ref<fw::Set> set = _building->configIDsUsedByDefaults())
            for (const fw::Value& v : *set)
                ids.append(v.toString());
    return ids;
}

int MyDocument::configIDUseCountInItems(const QString& configID)
{
    int count = 0;
    if (!_building)
        return 0;
    for (const fw::Value& f : *_building->floors()) {
        FloorInternals& lists = f.as<Floor>()->floorInternals();
        for (fw::Array* list : {lists.walls.get(), lists.nodes.get(), lists.gaps.get(), lists.furnitures.get()})
            for (const fw::Value& v : *list)
                if (auto* s = v.as<Selectable>())
                    count += s->configIDUseCount(configID);
    }
    return count;
}

void MyDocument::installDocumentFolders()
{
    FilePathFolders::setModelPath([] { return PathFactory::shared().modelPath(); });
    FilePathFolders::setTexturePath([] { return PathFactory::shared().texturePath(); });
    FilePathFolders::setCurrentBundlePath([](fw::Object* d) {
        auto* doc = dynamic_cast<MyDocument*>(d);
        return doc ? doc->currentBundlePath() : QString();
    });
    FilePathFolders::setImportModelsPath([](fw::Object* d) {
        auto* doc = dynamic_cast<MyDocument*>(d);
        return doc ? doc->importModelsPath() : QString();
    });
    FilePathFolders::setImportTexturesPath([](fw::Object* d) {
        auto* doc = dynamic_cast<MyDocument*>(d);
        return doc ? doc->importTexturesPath() : QString();
    });
}

IContainerSet* MyDocument::containerSet() const
{
    return _mainWindowController.get();
}

QString MyDocument::thumbnailCacheReference()
{
    const QString bundle = currentBundlePath();
    if (bundle.isEmpty() || !QFileInfo::exists(BundleAccess::cacheRefPathFromBundlePath(bundle)))
        return {};
    return BundleAccess::cacheRefFromBundlePath(bundle);
}
