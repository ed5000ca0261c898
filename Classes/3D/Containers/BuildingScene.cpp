#include "Classes/3D/Containers/BuildingScene.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Containers/InspectorScene.h"
#include "Classes/3D/Containers/LightMapNotices.h"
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

#include <algorithm>
#include <cmath>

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

AABB grown(const AABB& box, float margin)
{
    return AABB::FromCorners(box.Min() - pilVector3D<float>(margin, margin, margin),
                             box.Max() + pilVector3D<float>(margin, margin, margin));
}

pilPlane<float> unitPlane(const float p[4])
{
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float s = length > 0 ? 1 / length : 1;
    return pilPlane<float>({p[0] * s, p[1] * s, p[2] * s}, p[3] * s);
}

// The frustum of what the eye sees through the opening's box: the lines of sight through the
// rectangle of the picture that the box's part in front of the eye covers (all of the picture when
// the eye stands in the box or close to it), cut by the faces of the box turned to the eye (a line
// that meets the box comes from the eye's side of each of them). False when the box lies behind
// the eye or off the picture.
bool frustumThrough(const RenderContext& context, const AABB& box, pilFrustum<float>& out)
{
    const pilTransform3D<float>& m = context.worldToScreenTransform;
    const pilVector3D<float>& eye = context.cameraTransform.translation;
    const float eyeAt[3] = {eye.x, eye.y, eye.z};
    const float boxLo[3] = {box.minX, box.minY, box.minZ}, boxHi[3] = {box.maxX, box.maxY, box.maxZ};
    // How far the eye stands outside the box along each axis.
    float outside[3];
    for (int axis = 0; axis < 3; ++axis)
        outside[axis] = std::max(boxLo[axis] - eyeAt[axis], eyeAt[axis] - boxHi[axis]);
    // Close to the box the part in front of the eye may project anywhere.
    constexpr float kNearBox = 10.0f;
    const bool eyeAtBox = std::max({outside[0], outside[1], outside[2]}) <= kNearBox;
    if (eyeAtBox) {
        for (int i = 0; i < 4; ++i)
            out.planes[i] = context.frustum.planes[i];
    } else {
        // The box cut at a sliver in front of the eye: its corners there and where its edges cross.
        constexpr float kInFront = 1e-2f;
        float clip[8][4];
        for (int corner = 0; corner < 8; ++corner) {
            const float p[4] = {(corner & 1) ? box.maxX : box.minX, (corner & 2) ? box.maxY : box.minY,
                                (corner & 4) ? box.maxZ : box.minZ, 1};
            for (int r = 0; r < 4; ++r) {
                clip[corner][r] = 0;
                for (int c = 0; c < 4; ++c)
                    clip[corner][r] += m.At(r, c) * p[c];
            }
        }
        float lo[2] = {1, 1}, hi[2] = {-1, -1};
        bool any = false;
        const auto take = [&](const float* q) {
            any = true;
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], q[k] / q[3]);
                hi[k] = std::max(hi[k], q[k] / q[3]);
            }
        };
        for (int corner = 0; corner < 8; ++corner) {
            if (clip[corner][3] >= kInFront)
                take(clip[corner]);
            for (int bit = 1; bit < 8; bit <<= 1) {
                const int other = corner | bit;
                if (other == corner)
                    continue;
                const float wa = clip[corner][3], wb = clip[other][3];
                if ((wa < kInFront) == (wb < kInFront))
                    continue;
                const float t = (kInFront - wa) / (wb - wa);
                float q[4];
                for (int r = 0; r < 4; ++r)
                    q[r] = clip[corner][r] + t * (clip[other][r] - clip[corner][r]);
                take(q);
            }
        }
        if (!any || lo[0] > 1 || hi[0] < -1 || lo[1] > 1 || hi[1] < -1)
            return false;
        // x / w >= lo is (row 0 - lo row 3) . p >= 0, and so on.
        for (int k = 0; k < 2; ++k) {
            const float low = std::max(lo[k], -1.0f), high = std::min(hi[k], 1.0f);
            float lower[4], upper[4];
            for (int c = 0; c < 4; ++c) {
                lower[c] = m.At(k, c) - low * m.At(3, c);
                upper[c] = high * m.At(3, c) - m.At(k, c);
            }
            out.planes[2 * k] = unitPlane(lower);
            out.planes[2 * k + 1] = unitPlane(upper);
        }
    }
    // The two faces the eye stands farthest in front of; the camera's near and far planes where
    // the eye is not outside the box along two axes.
    out.planes[4] = context.frustum.planes[4];
    out.planes[5] = context.frustum.planes[5];
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int a, int b) { return outside[a] > outside[b]; });
    for (int i = 0; i < 2 && outside[axes[i]] > 0; ++i) {
        const int axis = axes[i];
        const bool belowBox = eyeAt[axis] < boxLo[axis];
        pilVector3D<float> normal(0, 0, 0);
        (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = belowBox ? 1.0f : -1.0f;
        // Inside is n . p + d > 0: beyond the face seen from the eye, or in it.
        const float d = belowBox ? -boxLo[axis] : boxHi[axis];
        out.planes[4 + i] = pilPlane<float>(normal, d);
    }
    return true;
}
}  // namespace

bool BuildingScene::VisibleRegion(const RenderContext& context, AABB& region, std::vector<pilFrustum<float>>& portals)
{
    const ARSState* rooms = context.acceptedRoomSet.Top();
    SceneNode* graph = sceneNode();
    if (!graph || !rooms || rooms->ids.empty() || rooms->groups.empty() || !rooms->noVirtualWalls)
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
    // Through each door or window that leads out of the rooms (outside, or to a room not reached)
    // the eye sees what lies in the frustum through its box; other connectors (stairs) bound nothing.
    for (ObjectNode* connector : graph->RoomConnectorsLeaving(rooms->ids)) {
        if (!dynamic_cast<GapContainer*>(connector))
            return false;
        const AABB opening = connector->GetAABB_Recursive();
        if (opening.IsEmpty() || opening.HasInfiniteExtent())
            return false;
        // The hole lies inside the opening's model; the margin covers rounding at its edges.
        constexpr float kOpeningMargin = 2.0f;
        pilFrustum<float> through;
        if (frustumThrough(context, grown(opening, kOpeningMargin), through))
            portals.push_back(through);
    }
    // The walls' inner faces and the corners' junctions touch the box: a margin keeps them in.
    constexpr float kMargin = 1.0f;
    region = grown(box, kMargin);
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

void BuildingScene::_notifyDocument(void (*announce)(const fw::Object*))
{
    // The listeners (the print preview among them) are main-thread objects: they hear it there.
    fw::WeakRef<fw::Object> weak(_noticesDocument);
    fw::RunLoop::main().performOnMainThread(
        [weak, announce] {
            if (const fw::Ref<fw::Object> document = weak.lock())
                announce(document.get());
        },
        false);
}

void BuildingScene::lightMapCalculationsDidStart()
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float) { d.startProgressIndicator(); }, 0);
    _inLightmapCalculations = true;
    _notifyDocument(&LightMapNotices::announceStart);
}

void BuildingScene::lightMapCalculationsDidProceed(float progress)
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float p) { d.updateProgressIndicator(p); }, progress);
}

void BuildingScene::lightMapCalculationsDidFinish()
{
    _toProgressDisplay([](ILightMapProgressDisplay& d, float) { d.finishProgressIndicator(); }, 0);
    _inLightmapCalculations = false;
    _notifyDocument(&LightMapNotices::announceFinish);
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
