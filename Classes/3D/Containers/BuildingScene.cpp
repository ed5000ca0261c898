#include "Classes/3D/Containers/BuildingScene.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/InspectorScene.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Scene/InspectorObjectNodeSet.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

namespace {
bool gSharedFrozenFlag = false;
}

FW_DEFINE_CLASS(BuildingScene, Scene, fw::NotArchivable)

BuildingScene::BuildingScene() = default;

BuildingScene* BuildingScene::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[BuildingScene init]", className());
    return this;
}

BuildingScene* BuildingScene::initWithDocument(IModelDocument* document)
{
    _progressIndicatorExistsMutex = std::make_unique<std::mutex>();
    _progressIndicatorExists = true;
    if (!Scene::initWithDocument(document)) {
        _progressIndicatorExistsMutex.reset();
        return nullptr;
    }
    _document = document;
    _noticesDocument = fw::WeakRef<fw::Object>(dynamic_cast<fw::Object*>(document));
    if (!_document)
        fw::logf("%s - %@ == NULL", "-[BuildingScene initWithDocument:]", QStringLiteral("_document"));
    _dayLightSource = DirectionalLightSourceNode::Create({kSunColour[0], kSunColour[1], kSunColour[2]},
                                                         {kSunDirection[0], kSunDirection[1], kSunDirection[2]}, 1.0f);
    ObjectNodeWriteContext context(_sceneNode);
    context.InsertSubNode(_sceneNode, _dayLightSource);
    context.Clear();
    _inLightmapCalculations = false;
    return this;
}

BuildingScene::~BuildingScene() = default;  // the base sends the graph, sun included, to the main thread

namespace {
// The mesh is a face the room is closed by: a wall's side, a virtual wall's, the floor's top or the
// ceiling's underside (the ends of walls meet junctions, the flipped surfaces face another storey).
bool boundsRoom(MeshNode* mesh)
{
    for (ObjectNode* n = mesh->GetParent(); n; n = n->GetParent()) {
        if (auto* wall = dynamic_cast<WallContainer*>(n))
            return mesh == wall->GetMesh(WallContainer::LeftMesh) || mesh == wall->GetMesh(WallContainer::RightMesh);
        if (dynamic_cast<VirtualWallContainer*>(n))
            return true;
        if (auto* surface = dynamic_cast<CeilingContainerBase*>(n))
            return mesh == surface->GetFirstMeshNode();
    }
    return false;
}
}  // namespace

bool BuildingScene::VisibleRegion(const RenderContext& context, AABB& region)
{
    const ARSState* rooms = context.acceptedRoomSet.Top();
    SceneNode* graph = sceneNode();
    if (!graph || !rooms || rooms->ids.empty() || rooms->groups.empty() || !rooms->noVirtualWalls ||
        !graph->RoomsJoinOnlyAmong(rooms->ids))
        return false;
    AABB box;
    for (fw::Object* object : rooms->groups) {
        auto* group = dynamic_cast<CeilingGroup*>(object);
        if (!group)
            return false;
        for (void* container : {group->sceneRefs().floorContainer, group->sceneRefs().ceilingContainer}) {
            // A room whose nodes have not reached the scene yet bounds nothing.
            const AABB b = container ? static_cast<ObjectNode*>(container)->GetAABB_Recursive() : AABB::Empty();
            if (b.IsEmpty() || b.HasInfiniteExtent())
                return false;
            box.Merge(b);
        }
    }
    const uint64_t generation = MeshNode::SeeThroughGeneration();
    if (generation != _seeThroughGeneration || rooms->ids != _seeThroughRooms) {
        _roomsSeeThrough = graph->AnyMeshOfRooms(rooms->ids, [](MeshNode* mesh) { return boundsRoom(mesh) && mesh->IsSeeThrough(); });
        _seeThroughGeneration = generation;
        _seeThroughRooms = rooms->ids;
    }
    if (_roomsSeeThrough)
        return false;
    // The walls' inner faces and the corners' junctions touch the box: a margin keeps them in.
    constexpr float kMargin = 1.0f;
    region = AABB::FromCorners(box.Min() - pilVector3D<float>(kMargin, kMargin, kMargin),
                               box.Max() + pilVector3D<float>(kMargin, kMargin, kMargin));
    return true;
}

void BuildingScene::setFrozen(bool frozen)
{
    if (frozen == gSharedFrozenFlag) {
        fw::logf("%s - %@", "+[BuildingScene setFrozen:]", QStringLiteral("pFrozen == gSharedFrozenFlag"));
        return;
    }
    gSharedFrozenFlag = frozen;
}

bool BuildingScene::isFrozen() { return gSharedFrozenFlag; }

void BuildingScene::documentWillClose(AccessorDoc* accessor)
{
    Scene::documentWillClose(accessor);
    _document = nullptr;
    _glView = nullptr;
}

void BuildingScene::setGlobalLightIntensity_sceneIsLocked(float intensity, bool sceneIsLocked)
{
    if (!_sceneNode || !_dayLightSource)
        return;
    if (sceneIsLocked) {
        _dayLightSource->SetProperty(QStringLiteral("luminance"), intensity);  // the caller holds the write lock
        return;
    }
    _sceneNode->BeginGroupMessages();
    _sceneNode->SetProperty(_dayLightSource, QStringLiteral("luminance"), intensity);
    _sceneNode->InvalidateAllLighting();
    _sceneNode->EndGroupMessages();
}

void BuildingScene::setInspectorScene(InspectorScene* scene)
{
    std::lock_guard<std::mutex> g(_inspectorSceneMutex);
    _inspectorScene = fw::WeakRef<InspectorScene>(scene);
}

fw::Ref<InspectorScene> BuildingScene::inspectorScene() const
{
    std::lock_guard<std::mutex> g(_inspectorSceneMutex);
    return _inspectorScene.lock();
}

void BuildingScene::onSceneNeedsRedraw()
{
    Scene::onSceneNeedsRedraw();
    if (const fw::Ref<InspectorScene> inspector = inspectorScene())
        if (ISceneView* view = inspector->glView())
            view->setNeedsDisplay(true);
}

void BuildingScene::onObjectNodeModified(ObjectNode* node)
{
    // Modification worker, under the graph's write lock: only the boxes' own locks are taken.
    Scene::onObjectNodeModified(node);
    const fw::Ref<InspectorScene> inspector = inspectorScene();
    if (!inspector)
        return;
    if (PreviewCameraState* state = inspector->cameraState())
        state->invalidateAABB();
    fw::WeakRef<InspectorScene> weak(inspector);
    fw::RunLoop::main().performOnMainThread(
        [weak] {
            if (const fw::Ref<InspectorScene> scene = weak.lock())
                if (ISceneView* view = scene->glView())
                    view->setNeedsDisplay(true);
        },
        false);
}

// --- light-map progress (lighting thread) --------------------------------------------------

void BuildingScene::setProgressDisplay(ILightMapProgressDisplay* display)
{
    std::lock_guard<std::mutex> g(*_progressIndicatorExistsMutex);
    _progressDisplay = display;
    _progressIndicatorExists = true;
}

void BuildingScene::barGLControllerWillDealloc()
{
    std::lock_guard<std::mutex> g(*_progressIndicatorExistsMutex);
    _progressIndicatorExists = false;
    _progressDisplay = nullptr;
}

void BuildingScene::_toProgressDisplay(void (*operation)(ILightMapProgressDisplay&, float), float progress)
{
    std::lock_guard<std::mutex> g(*_progressIndicatorExistsMutex);
    if (!_progressIndicatorExists || !_progressDisplay)
        return;
    fw::WeakRef<BuildingScene> weak(this);
    fw::RunLoop::main().performOnMainThread(
        [weak, operation, progress] {
            // The bar may have gone between the request and now; it says so on this thread.
            const fw::Ref<BuildingScene> scene = weak.lock();
            if (!scene)
                return;
            std::unique_lock<std::mutex> l(*scene->_progressIndicatorExistsMutex);
            ILightMapProgressDisplay* display = scene->_progressIndicatorExists ? scene->_progressDisplay : nullptr;
            l.unlock();
            if (display)
                operation(*display, progress);
        },
        false);
}

void BuildingScene::_notifyDocument(const char* key)
{
    // Observers (the print preview among them) are main-thread objects: they hear it there.
    fw::WeakRef<fw::Object> weak(_noticesDocument);
    const QString name = QString::fromLatin1(key);
    fw::RunLoop::main().performOnMainThread(
        [weak, name] {
            if (const fw::Ref<fw::Object> document = weak.lock()) {
                document->willChangeValueForKey(name);
                document->didChangeValueForKey(name);
            }
        },
        false);
}

void BuildingScene::lightMapCalculationsDidStart()
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float) { d.startProgressIndicator(); }, 0);
    _inLightmapCalculations = true;
    _notifyDocument("lightMapCalculationsDidStart");
}

void BuildingScene::lightMapCalculationsDidProceed(float progress)
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float p) { d.updateProgressIndicator(p); }, progress);
}

void BuildingScene::lightMapCalculationsDidFinish()
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float) { d.finishProgressIndicator(); }, 0);
    _inLightmapCalculations = false;
    _notifyDocument("lightMapCalculationsDidFinish");
}

// --- selection -----------------------------------------------------------------------------

void BuildingScene::selectionDidChange(AccessorDoc& accessor)
{
    auto* set = new InspectorObjectNodeSet;
    if (accessor.newSelection)
        for (const fw::Value& v : *accessor.newSelection)
            if (auto* item = dynamic_cast<Selectable*>(v.toObject()))
                for (void* node : item->allObjects3D())
                    set->AddObject(static_cast<ObjectNode*>(node));
    if (!_sceneNode) {
        delete set;
        return;
    }
    _sceneNode->OnSelectionChanged(set);
}
