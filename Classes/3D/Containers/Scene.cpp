/*
 * Runs the life of a scene around one graph: initWithDocument makes an owned graph, setSceneNode
 * may swap in a borrowed one, and renderWithViewport draws whichever is current. _isSceneNodeOwner
 * decides who places the camera and who may stop or delete the graph. Clicks and drops arrive as
 * positional arrays or drag infos and change the document through an accessor, for drops the one
 * already live if there is one. Feed and update calls come in begin and end pairs around changes
 * to the graph. On teardown, documentWillClose cuts the callbacks first, and the destructor later
 * sends an owned graph to the main thread for deletion.
 */
#include "Classes/3D/Containers/Scene.h"

#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MatDragInfo.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/Room.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"

#include <cmath>
#include <unordered_set>

namespace {
void logNull(const char* function, const char* what) { fw::logf("%s - %@ == NULL", function, QString::fromLatin1(what)); }

void refusedInitializer(const char* function, const QString& className)
{
    fw::logf("%s - invalid initializer! ('%@')", function, className);
}

// The nodes an item has in the scene.
std::vector<ObjectNode*> sceneNodesOf(fw::Object* item)
{
    std::vector<ObjectNode*> nodes;
    // An item that is null or no Selectable yields an empty list, so callers can pass any array
    // entry without testing it.
    if (auto* s = dynamic_cast<Selectable*>(item))
        for (void* n : s->allObjects3D())
            nodes.push_back(static_cast<ObjectNode*>(n));
    return nodes;
}

// The graph's drop of a library item reads the document by key.
void setupScene(fw::Class& c)
{
    // The document is held by its interface, so it is cast across to fw::Object before it can
    // travel as a value.
    c.addProperty("document", [](fw::Object* o) {
        return fw::Value(dynamic_cast<fw::Object*>(static_cast<Scene*>(o)->document()));
    });
}
}  // namespace

FW_DEFINE_CLASS(SceneShutdownInfo, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS_WITH(Scene, fw::Object, fw::NotArchivable, setupScene)

// --- SceneShutdownInfo ---------------------------------------------------------------------

SceneShutdownInfo* SceneShutdownInfo::init()
{
    refusedInitializer("-[SceneShutdownInfo init]", className());
    return this;
}

SceneShutdownInfo* SceneShutdownInfo::initWithSceneNode(SceneNode* node, bool isSceneNodeOwner)
{
    // The carrier holds a plain pointer and its own end does not delete the graph;
    // _prepareSceneDealloc_SceneNode does that.
    _sceneNode = node;
    _isSceneNodeOwner = isSceneNodeOwner;
    return this;
}

// --- creation and binding ------------------------------------------------------------------

Scene::Scene() = default;

Scene* Scene::init()
{
    refusedInitializer("-[Scene init]", className());
    return this;
}

Scene* Scene::initWithDocument(IModelDocument* document)
{
    SharedTextureContainer::Retain();
    SCMarkTextureContainer::Retain();
    // Records that both containers were retained, so the destructor releases them only for a scene
    // that got this far, not for one made by the refused init.
    _holdsSharedTextures = true;
    _document = document;
    _sceneNode = makeOwnGraph();
    _isSceneNodeOwner = true;
    _glViewSelectionManager = nullptr;
    _activeCameraIndex = 0;
    _active = true;
    _geometryScaleFactor = 1.0f;
    // renderWithViewport and worldToScreenTransform() dereference this without a test, so neither
    // may be called before this initializer has run.
    _worldToScreenTransform = std::make_unique<pilTransform3D<float>>();
    return _sceneNode ? this : nullptr;
}

// doGetIsImportScene is virtual. Making the graph from the initializer instead of the constructor
// lets a subclass's answer count.
SceneNode* Scene::makeOwnGraph() { return SceneNode::CreateInstance(this, doGetIsImportScene(), this); }

void Scene::deleteOwnGraph()
{
    // A borrowed graph is left untouched and its pointer stays set; setSceneNode overwrites it
    // next.
    if (!_sceneNode || !_isSceneNodeOwner)
        return;
    // The scene is taken off as redraw delegate first, so the graph cannot ask it for a redraw
    // while being deleted.
    _sceneNode->SetRedrawDelegate(nullptr);
    _sceneNode->Delete();
    _sceneNode = nullptr;
}

// A null argument is logged and leaves the former value in place, so this call cannot unbind a
// view or a document. The two are handled apart: a null view does not keep a new document from
// being stored.
void Scene::setGLView_document(ISceneView* view, IModelDocument* document)
{
    static const char* const function = "-[Scene setGLView:document:]";
    if (view)
        _glView = view;
    else
        logNull(function, "pGLView");
    if (!document) {
        logNull(function, "pDocument");
        return;
    }
    _document = document;
}

void Scene::setSceneNode(SceneNode* node)
{
    // An owned graph is deleted before its pointer is replaced, as nothing else here would delete
    // it afterwards.
    deleteOwnGraph();
    if (node) {
        _sceneNode = node;
        _isSceneNodeOwner = false;
        return;
    }
    _sceneNode = makeOwnGraph();
    _isSceneNodeOwner = true;
}

// --- rendering -----------------------------------------------------------------------------

void Scene::renderWithViewport(const float viewport[4], RenderContext& context)
{
    if (!_sceneNode)
        return;
    // Only a borrowed graph takes this way out. An owned graph with no visible objects goes on to
    // the normal render.
    if (!_isSceneNodeOwner && _sceneNode->GetSceneNodeRefs().GetVisibleObjectCount() == 0) {
        // A preview sharing the building's graph shows nothing until it has something to show.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    ObjectNode* camera = nullptr;
    {
        // The read context lives only for this inner block, which finds and places the camera; it
        // is gone before RenderScene starts.
        ObjectNodeReadContext read(_sceneNode, true);
        camera = activeCamera(read);
        // A shared graph's render places the camera itself (RenderForOwnerCamera).
        if (_isSceneNodeOwner) {
            // The size is passed by reference and 100 is just what goes in. The base version sets
            // it to 1, and nothing here reads it afterwards.
            float size = 100.0f;
            applyCameraForSize_cameraNode_context(size, camera, read);
        }
        read.Clear();
    }
    // The context must be filled before RenderScene, which receives it and can learn from it which
    // scene it draws for and who owns the graph.
    context.isSceneNodeOwner = _isSceneNodeOwner;
    context.scene = this;
    // The camera argument is null when there is no active camera or the active node is no
    // CameraNode. Only the viewport's width and height are passed, cut to whole numbers: 640.7
    // becomes 640.
    _sceneNode->RenderScene(context, dynamic_cast<CameraNode*>(camera), int(viewport[2]), int(viewport[3]),
                            _worldToScreenTransform->Data());
}

ObjectNode* Scene::activeCamera(ObjectNodeReadContext&) { return _sceneNode ? _sceneNode->GetActiveCamera() : nullptr; }

// The base scene leaves the camera where it is and only reports a size of 1; a subclass that
// places its camera overrides this.
void Scene::applyCameraForSize_cameraNode_context(float& size, ObjectNode*, ObjectNodeReadContext&) { size = 1.0f; }

void Scene::applyCameraForSize_context(float& size, ObjectNodeReadContext&) { size = 1.0f; }

AABB Scene::objectAABB(ObjectNodeReadContext&)
{
    if (!_sceneNode)
        return AABB::Empty();
    // An installed set takes precedence over the graph's full extent, so what is measured matches
    // what setVisibleObjects_accessor restricted the scene to.
    if (_sceneNode->GetSceneNodeRefs().HasVisibleObjectSet())
        return _sceneNode->GetSceneNodeRefs().GetVisibleObjectsAABB();
    return _sceneNode->GetAABB_Recursive();
}

// --- hooks ---------------------------------------------------------------------------------

void Scene::onSceneNeedsRedraw()
{
    // The view is null before binding and again after documentWillClose, so a late request simply
    // does nothing.
    if (_glView)
        _glView->setNeedsDisplay(true);
}

void Scene::onObjectNodeModified(ObjectNode*)
{
    // The node is not examined: a change to any node drops the box of the visible objects, even if
    // that node is not among them.
    if (_sceneNode)
        _sceneNode->GetSceneNodeRefs().InvalidateVisibleObjectsAABB();
}

void Scene::onObjectDeleted(ObjectNode* node)
{
    if (_sceneNode && node)
        _sceneNode->DeleteNode(node);
}

void Scene::setGlobalLightIntensity_sceneIsLocked(float, bool) {}

bool Scene::doGetIgnoreFE0Meshes()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[Scene doGetIgnoreFE0Meshes]", className());
    return true;
}

// --- visible objects -----------------------------------------------------------------------

bool Scene::_ceiling_includedBySet(fw::Object* ceiling, const std::unordered_set<const fw::Object*>& items)
{
    // A ceiling without a room has no walls to check and counts as included, and so does one whose
    // room has no walls. With walls A, B, C and D, a set holding only A, B and C leaves the
    // ceiling out.
    auto* surface = dynamic_cast<CSelectable*>(ceiling);
    Room* room = surface ? surface->room() : nullptr;
    if (!room)
        return true;
    for (const RoomWallRef& wall : room->walls()) {
        // A wall reference that resolves to null is never found, because the caller puts no null
        // into the set, so it also excludes the ceiling.
        if (!items.count(dynamic_cast<fw::Object*>(wall.get())))
            return false;
    }
    return true;
}

fw::Ref<fw::Array> Scene::_filteredVisibleItems_accessor(const fw::Array& items, AccessorDoc& accessor)
{
    auto result = fw::make<fw::Array>();
    // Serves two ends: it drops repeated items and is the set in which the ceilings' walls are
    // looked up. The items [A, B, A] give [A, B], in the order of first appearance, with the
    // ceilings after them.
    std::unordered_set<const fw::Object*> seen;
    auto add = [&](fw::Object* o) {
        if (o && seen.insert(o).second)
            result->addObject(fw::Value(o));
    };
    for (const fw::Value& v : items)
        add(v.toObject());
    // Every wall of every ceiling is looked up among the items given; the ceilings that join the
    // set meanwhile are no walls, so they change no answer.
    if (fw::Array* ceilings = accessor.behaviour ? accessor.behaviour->CeilingsInFloor() : nullptr)
        for (const fw::Value& c : *ceilings)
            if (_ceiling_includedBySet(c.toObject(), seen))
                add(c.toObject());
    return result;
}

void Scene::setVisibleObjects_accessor(const fw::Array& items, AccessorDoc& accessor)
{
    const fw::Ref<fw::Array> filtered = _filteredVisibleItems_accessor(items, accessor);
    // Items are turned into nodes once, here. Nodes an item gains later are not in the set until
    // this method runs again.
    InspectorObjectNodeSet set;
    for (const fw::Value& v : *filtered)
        for (ObjectNode* node : sceneNodesOf(v.toObject()))
            set.AddObject(node);
    if (_sceneNode)
        _sceneNode->GetSceneNodeRefs().SetVisibleObjects(set);
    // Comes after the new set is installed, so that an override which measures the scene sees the
    // new objects and not the former ones.
    resetCameraState();
    if (_glView)
        _glView->setNeedsDisplay(true);
}

// --- callbacks of the scene threads --------------------------------------------------------

void Scene::onObjectRootNodeClicked(const fw::Array& details)
{
    if (!_document)
        return;
    AccessorDoc accessor(_document, AccessorReason::SceneClick, true);
    // The entries are root, node, room id and modifier flags, in that order. Missing ones become
    // null, null, -1 and 0, so a short array is accepted.
    ObjectNode* root = details.count() > 0 ? details.objectAtIndex(0).pointerAs<ObjectNode>() : nullptr;
    ObjectNode* node = details.count() > 1 ? details.objectAtIndex(1).pointerAs<ObjectNode>() : nullptr;
    const int roomId = details.count() > 2 ? int(details.objectAtIndex(2).toInt()) : -1;
    const uint64_t flags = details.count() > 3 ? details.objectAtIndex(3).toUInt64() : 0;
    if (!_glViewSelectionManager)
        return;
    // No root means the click met no object, which clears the selection. Note that
    // selectByObjectNode takes the node before the root, the reverse of the array's order.
    if (root)
        _glViewSelectionManager->selectByObjectNode(node, root, roomId, flags, accessor);
    else
        _glViewSelectionManager->clearSelection(accessor);
}

double Scene::dropRotationForCameraRotation(double rotation)
{
    // fmod keeps the sign of its input, so a negative heading needs one turn added: -100 becomes
    // 260, and the snap below makes that 270. A heading halfway between two steps goes up, so 45
    // gives 90.
    double angle = std::fmod(rotation, 360.0);
    if (angle < 0)
        angle += 360.0;
    // A heading from 315 up is nearest to 0 (360 is the same heading, outside the range).
    const double snapped = std::floor((angle + 45.0) / 90.0) * 90.0;
    // A heading of 350 snaps to 360 and is returned as 0.
    return snapped >= 360.0 ? 0.0 : snapped;
}

void Scene::createObjectNode(const fw::Array& details)
{
    static const char* const function = "-[Scene createObjectNode:]";
    Building* building = _document ? _document->building() : nullptr;
    if (!building)
        return;
    // Entry 3 is the camera height that picks the floor and later the item's base height. If it is
    // missing or no number, 1.0e-6 stands in for it.
    const fw::Value heightValue = details.count() > 3 ? details.objectAtIndex(3) : fw::Value();
    const double height = heightValue.isNumber() ? heightValue.toDouble() : 1.0e-6;
    Floor* floor = building->floorForCameraHeight(float(height), false);
    if (!floor) {
        fw::logf("%s - %@ == NULL", function, QStringLiteral("desiredFloor is NULL; using fallback"));
        floor = building->selectedFloor();
    }
    // A floor accessor that is already live is reused, and with it its own floor. The floor found
    // above serves only the accessor opened below.
    if (AccessorFloor* live = GetCurrentAccessorFloor()) {
        _createObjectNode_accessor(details, *live, height);
        return;
    }
    if (!floor)
        return;
    AccessorFloor accessor(floor, AccessorReason::SceneClick, true);
    _createObjectNode_accessor(details, accessor, height);
}

void Scene::_createObjectNode_accessor(const fw::Array& details, AccessorFloor& accessor, double height)
{
    // Reads the library data from entry 0 and the drop point from entry 2; a missing point becomes
    // a default one.
    fw::Object* libData = details.count() > 0 ? details.objectAtIndex(0).toObject() : nullptr;
    const fw::Point at = details.count() > 2 ? details.objectAtIndex(2).toPoint() : fw::Point();
    DocumentHandle* document = _document ? _document->myDocument() : nullptr;
    fw::Object* item = fw::Seam<ILibraryDrop>::get().createFromLibData(libData, document, at.x, at.y, accessor);
    if (!item)
        return;
    const int mode = int(ObjectExt::intForKeyPath(item, QStringLiteral("properties.$baseheightmode")));
    // Both modes end up as 3, with the offset counted from the start of the floor's stack instead
    // of from zero: a height of 3.25 on a floor starting at 2.5 gives 0.75. Items in other modes
    // keep the base height they were created with.
    if (mode == 2 || mode == 3) {
        Floor* floor = accessor.floor;
        ObjectExt::bcPutInt(item, 3, QStringLiteral("properties.$baseheightmode"));
        ObjectExt::bcPutFloat(item, float(height - (floor ? floor->stackHeightStart() : 0.0f)),
                              QStringLiteral("properties.$baseheightoffset"));
    }
    // Without a camera representation the heading counts as 0, and the item gets rotation 0.
    const double cameraRotation =
        accessor.newCameraRep ? ObjectExt::floatForKeyPath(accessor.newCameraRep, QStringLiteral("rotation")) : 0.0;
    ObjectExt::bcPutFloat(item, float(dropRotationForCameraRotation(cameraRotation)), QStringLiteral("properties.rotation"));
}

void Scene::onMaterialDropped(const fw::Ref<MatDragInfo>& info)
{
    if (!info)
        return;
    // Adapts the reference-counted drag info to the interface the drop code takes. The adapter
    // sits on the stack with a plain pointer, which is enough because the call below is finished
    // before info can be let go.
    struct Drop final : IMaterialDragInfo {
        MatDragInfo* info;
        explicit Drop(MatDragInfo* i) : info(i) {}
        fw::Object* representedSelectable() override { return info->representedSelectable(); }
        ObjectNode* intersectedContainerNode() override { return info->intersectedContainerNode(); }
        QString materialConfigId() override { return info->materialConfigId(); }
        QString intersectedMaterialNodeName() override { return info->intersectedMaterialNodeName(); }
        QString compositeElementUnique() override { return info->compositeElementUnique(); }
    } drop(info.get());
    onMaterialDroppedOnObjectNode(drop);
}

void Scene::onMaterialDroppedOnObjectNode(IMaterialDragInfo& info)
{
    // With an accessor already live the drop becomes part of that work, and the scene's own
    // document is not consulted. Only otherwise is an accessor opened for this drop alone.
    if (AccessorDoc* live = GetCurrentAccessor()) {
        _onMaterialDroppedOnObjectNode_accessor(info, *live);
        return;
    }
    if (!_document)
        return;
    AccessorDoc accessor(_document, AccessorReason::SceneClick, true);
    _onMaterialDroppedOnObjectNode_accessor(info, accessor);
}

void Scene::_onMaterialDroppedOnObjectNode_accessor(IMaterialDragInfo& info, AccessorDoc& accessor)
{
    auto* selectable = dynamic_cast<Selectable*>(info.representedSelectable());
    if (!selectable)
        return;
    const QString slot = info.intersectedMaterialNodeName();
    // Names starting with "." or "*" are internal material slots.
    if (slot.startsWith(QLatin1Char('.')) || slot.startsWith(QLatin1Char('*')))
        return;
    // The slot name becomes part of the property key: a slot "Door" is stored under
    // "mconfig_id_Door".
    const QString key = fw::format("mconfig_id_%@", slot);
    // A slot of a front's cell: the cell takes the material, one undo step.
    ObjectNode* container = info.intersectedContainerNode();
    const QString cellUnique = info.compositeElementUnique();
    // Every step must succeed for the cell to take the material. If the item is no Furniture, has
    // no composite or has no leaf of that name, the drop falls through to the whole item below.
    if (!cellUnique.isEmpty())
        if (auto* piece = dynamic_cast<Furniture*>(selectable))
            if (MutableComposite* composite = piece->getComposite())
                if (MutableCompositeElement* cell = composite->leafByUnique(cellUnique)) {
                    cell->gboUndoSupportSetPropertyValue(fw::Value(info.materialConfigId()), key, slot,
                                                         accessor.services.get(), false);
                    // Leaving here keeps the piece itself from taking the material as well.
                    return;
                }
    selectable->dropMaterial(info.materialConfigId(), key, container, accessor.services.get());
}

// --- update brackets -----------------------------------------------------------------------

void Scene::__beginUpdateItems(const fw::Array& items)
{
    if (!_sceneNode)
        return;
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<Selectable*>(v.toObject());
        // The item's own push answer decides whether the graph's update is opened. Each begin
        // therefore needs an end with the same items, where popHasObjects3D decides in the same
        // way about closing it.
        if (item && item->pushHasObjects3D())
            _sceneNode->BeginUpdate(sceneNodesOf(item));
    }
}

void Scene::__endUpdateItems(const fw::Array& items)
{
    if (!_sceneNode)
        return;
    for (const fw::Value& v : items) {
        auto* item = dynamic_cast<Selectable*>(v.toObject());
        // The nodes are collected afresh, so EndUpdate gets those the item has now, which may
        // differ from those given to BeginUpdate.
        if (item && item->popHasObjects3D())
            _sceneNode->EndUpdate(sceneNodesOf(item));
    }
}

void Scene::beginSceneFeed()
{
    if (!_sceneNode)
        return;
    // Permissions are revoked before messages are grouped, and endSceneFeed undoes the two in
    // reverse order. A feed left without its end would leave both in force.
    _sceneNode->RevokePermissions();
    _sceneNode->BeginGroupMessages();
}

void Scene::endSceneFeed()
{
    if (!_sceneNode)
        return;
    _sceneNode->EndGroupMessages();
    _sceneNode->MakePermission();
    // Requested last, after the grouped messages are closed and the permission is back.
    _sceneNode->RequestRedraw();
}

void Scene::beginMessageGroup()
{
    // The lighter bracket: it groups messages as a feed does but leaves the permissions alone.
    if (_sceneNode)
        _sceneNode->BeginGroupMessages();
}

void Scene::endMessageGroup()
{
    if (!_sceneNode)
        return;
    _sceneNode->EndGroupMessages();
    _sceneNode->RequestRedraw();
}

// --- teardown ------------------------------------------------------------------------------

void Scene::documentWillClose(AccessorDoc*)
{
    // Calls still queued for this scene on the main loop are dropped first, so none of them runs
    // against a closed document.
    fw::RunLoop::main().cancelPerforms(this);
    if (_sceneNode) {
        _sceneNode->SetRedrawDelegate(nullptr);
        // A borrowed graph's threads are its owner's to stop. The graph itself stays set here; an
        // owned one is deleted by the destructor.
        if (_isSceneNodeOwner)
            _sceneNode->StopThreads();
    } else {
        fw::logf("%s - %@ == NULL", "-[Scene documentWillClose:]", QStringLiteral("_sceneNode"));
    }
    _glView = nullptr;
}

Scene::~Scene()
{
    if (_holdsSharedTextures) {
        SharedTextureContainer::Release();
        SCMarkTextureContainer::Release();
    }
    _worldToScreenTransform.reset();
    if (_sceneNode && _isSceneNodeOwner) {
        // Graphs are destroyed on the main thread, where all GL work runs, even when the scene
        // object goes away elsewhere.
        _sceneNode->SetRedrawDelegate(nullptr);
        // The lambda below holds a reference to this carrier and not to the scene, which no longer
        // exists when the main thread gets to it. That is also why the deleting method is static.
        auto info = fw::make<SceneShutdownInfo>();
        info->initWithSceneNode(_sceneNode, true);
        if (fw::RunLoop::isMainThread())
            _prepareSceneDealloc_SceneNode(info.get());
        else
            fw::RunLoop::main().performOnMainThread([info] { _prepareSceneDealloc_SceneNode(info.get()); });
    }
    _glView = nullptr;
    _sceneNode = nullptr;
}

void Scene::_prepareSceneDealloc_SceneNode(SceneShutdownInfo* info)
{
    if (!fw::RunLoop::isMainThread())
        fw::logf("%s - %@", "+[Scene _prepareSceneDealloc_SceneNode:]", QStringLiteral("should only be called from main thread"));
    // A carrier made by the refused init has no graph and ends here.
    if (!info || !info->sceneNode()) {
        fw::logf("%s - %@ == NULL", "+[Scene _prepareSceneDealloc_SceneNode:]", QStringLiteral("sceneNodePtr"));
        return;
    }
    // The carrier's ownership flag is not consulted, so only an owned graph may be handed over, as
    // the destructor takes care to do.
    info->sceneNode()->Delete();
}
