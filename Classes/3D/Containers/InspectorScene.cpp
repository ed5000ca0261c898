/*
 * Keeps one focus camera working inside a graph that this scene does not own. initWithDocument
 * makes the camera and its state; giving the scene a graph or a view then posts the camera under
 * that graph's root and points the state at this scene. From there each selection change swaps
 * camera descriptions through the storage, while changes to the graph only refresh the framing and
 * ask for a redraw.
 */
#include "Classes/3D/Containers/InspectorScene.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(InspectorScene, PreviewScene, fw::NotArchivable)

InspectorScene::InspectorScene() = default;

InspectorScene::~InspectorScene()
{
    // The local reference holds the state until this body ends, so it is released after the camera
    // has been dealt with.
    const fw::Ref<PreviewCameraState> state = std::move(_cameraState);
    // A camera posted into a graph belongs to it; one never posted is ours.
    if (!_focusCameraGraph)
        deletePreviewCameraOutsideGraphs(_focusCamera);
}

InspectorScene* InspectorScene::init()
{
    // Only logs: the camera, its state, the storage and the selection list are made by
    // initWithDocument alone.
    fw::logf("%s - invalid initializer! ('%@')", "-[InspectorScene init]", className());
    return this;
}

InspectorScene* InspectorScene::initWithDocument(IModelDocument* document)
{
    if (!Scene::initWithDocument(document))
        return nullptr;
    _focusCamera = CameraNode::CreateInstance(makePreviewFOVConfig(), false);
    _cameraState = fw::Seam<IPreviewCameraStates>::get().makeFocusCameraState(_focusCamera);
    _cameraStateStorage = fw::make<CameraStateStorage>();
    _selectedItems = fw::make<fw::Array>();
    _activeCameraIndex = 1;
    // The graph is not shared yet: no lock is needed.
    ObjectNodeWriteContext context(nullptr);
    context.SetProperty(_sceneNode, QStringLiteral("lightingMode"), 1);
    context.SetProperty(_sceneNode, QStringLiteral("groundPlaneEnabled"), true);
    return this;
}

void InspectorScene::insertFocusCamera()
{
    // Both setSceneNode and setGLView_document come here, so a graph that already received the
    // camera is skipped; otherwise it would be inserted twice.
    if (!_sceneNode || !_focusCamera || _focusCameraGraph == _sceneNode)
        return;
    _sceneNode->BeginGroupMessages();
    _sceneNode->InsertSubNode(_sceneNode, _focusCamera);
    _sceneNode->EndGroupMessages();
    _focusCameraGraph = _sceneNode;
}

void InspectorScene::setSceneNode(SceneNode* node)
{
    // The base call goes first because insertFocusCamera reads _sceneNode.
    Scene::setSceneNode(node);
    insertFocusCamera();
    if (_cameraState)
        _cameraState->setScene(this);
}

void InspectorScene::setGLView_document(ISceneView* view, IModelDocument* document)
{
    Scene::setGLView_document(view, document);
    if (!_sceneNode)
        return;
    insertFocusCamera();
    if (_cameraState)
        _cameraState->setScene(this);
}

ObjectNode* InspectorScene::activeCamera(ObjectNodeReadContext& context)
{
    return _focusCamera ? _focusCamera : Scene::activeCamera(context);
}

ObjectNode* InspectorScene::getOverrideCameraNode() { return _focusCamera ? _focusCamera : Scene::getOverrideCameraNode(); }

void InspectorScene::resetCameraState()
{
    if (_cameraState)
        _cameraState->reset();
}

void InspectorScene::setVisibleObjects_accessor(const fw::Array& items, AccessorDoc& accessor)
{
    // Must run before _selectedItems is replaced, since the old list is the key. Going from A to B
    // stores the current camera under A and then looks up B; going back to A finds what was stored
    // here.
    if (_cameraState)
        _cameraStateStorage->storeState_forSelectables(_cameraState->cameraStateDesc().get(), *_selectedItems);
    Scene::setVisibleObjects_accessor(items, accessor);
    _selectedItems = fw::make<fw::Array>();
    for (const fw::Value& v : items)
        _selectedItems->addObject(v);
    if (!_cameraState)
        return;
    // A selection with no stored camera leaves the present one as it is; only its bounds are
    // dropped below.
    if (fw::Object* state = _cameraStateStorage->stateForSelectables(*_selectedItems))
        _cameraState->applyCameraStateDesc(state);
    _cameraState->invalidateAABB();
}

void InspectorScene::itemWillBeDeleted(fw::Object* item)
{
    // The item is dropped from the graph's visible objects, the stored cameras and the current
    // selection, so none of the three still refers to it after deletion.
    if (_sceneNode)
        _sceneNode->GetSceneNodeRefs().ClearVisibleObjects();
    _cameraStateStorage->itemWillBeDeleted(item);
    // Its camera would be stored again when the next selection is shown.
    auto kept = fw::make<fw::Array>();
    for (const fw::Value& v : *_selectedItems)
        if (v.toObject() != item)
            kept->addObject(v);
    _selectedItems = kept;
}

void InspectorScene::onSceneModified()
{
    if (_cameraState)
        _cameraState->invalidateAABB();
    if (_sceneNode)
        _sceneNode->GetSceneNodeRefs().InvalidateVisibleObjectsAABB();
    if (_glView)
        _glView->setNeedsDisplay(true);
}

void InspectorScene::onObjectDeleted(ObjectNode* node)
{
    Scene::onObjectDeleted(node);
    // A deletion resets the camera, whereas onSceneModified keeps it and only invalidates the
    // bounds.
    if (_cameraState)
        _cameraState->reset();
    if (_glView)
        _glView->setNeedsDisplay(true);
}
