/*
 * Sets up a preview scene with an edit camera and a ground plane, and asks for a camera reset
 * whenever the scene changes. The camera state needs to know its scene, so it is attached again
 * when the view or the scene node is set. ImportScene2 adds a focus camera of its own, which it
 * must dispose of if no graph took it.
 */
#include "Classes/3D/Containers/ImportScene.h"

#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(ImportScene, PreviewScene, fw::NotArchivable)
FW_DEFINE_CLASS(ImportScene2, ImportScene, fw::NotArchivable)

// --- ImportScene ---------------------------------------------------------------------------

ImportScene::ImportScene() = default;
ImportScene::~ImportScene() = default;

ImportScene* ImportScene::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ImportScene init]", className());
    return this;
}

ImportScene* ImportScene::initWithDocument(IModelDocument* document)
{
    // The temporary reference keeps the new camera state alive until the call returns.
    return initWithDocument_cameraState(document, fw::Seam<IPreviewCameraStates>::get().makeEditCameraState(nullptr).get());
}

ImportScene* ImportScene::initWithDocument_cameraState(IModelDocument* document, PreviewCameraState* state)
{
    // On failure nothing else is touched, and the caller gets null in place of the scene.
    if (!Scene::initWithDocument(document))
        return nullptr;
    setCameraState(state);
    _autoResetsCamera = true;
    ObjectNodeWriteContext context(_sceneNode);
    context.SetProperty(_sceneNode, QStringLiteral("groundPlaneEnabled"), true);
    context.Clear();
    return this;
}

void ImportScene::setGLView_document(ISceneView* view, IModelDocument* document)
{
    // The base runs first because the checks below read the members as it leaves them.
    Scene::setGLView_document(view, document);
    if (_sceneNode && _cameraState)
        _cameraState->setScene(this);
}

void ImportScene::setSceneNode(SceneNode* node)
{
    Scene::setSceneNode(node);
    if (_cameraState)
        _cameraState->setScene(this);
}

void ImportScene::resetCameraState()
{
    if (!_cameraState)
        return;
    // The bounds are marked stale before the reset, so a reset that reads them does not use old
    // ones.
    _cameraState->invalidateAABB();
    _cameraState->reset();
}

void ImportScene::postCameraReset()
{
    if (_autoResetsCamera && _sceneNode)
        _sceneNode->ResetCameraState(this);
}

void ImportScene::onSceneModified()
{
    // The reset request depends on _autoResetsCamera, but the redraw happens with or without it.
    postCameraReset();
    if (_glView)
        _glView->setNeedsDisplay(true);
}

void ImportScene::onObjectDeleted(ObjectNode* node)
{
    Scene::onObjectDeleted(node);
    postCameraReset();
}

// --- ImportScene2 --------------------------------------------------------------------------

ImportScene2::ImportScene2() = default;

ImportScene2::~ImportScene2()
{
    // A camera that no graph took is ours to delete; the graph deletes one it holds.
    deletePreviewCameraOutsideGraphs(_focusCamera);
}

ImportScene2* ImportScene2::initWithDocument(IModelDocument* document)
{
    CameraNode* camera = CameraNode::CreateInstance(makePreviewFOVConfig(), false);
    const fw::Ref<PreviewCameraState> state = fw::Seam<IPreviewCameraStates>::get().makeEditCameraState(camera);
    // This skips ImportScene::initWithDocument, which would make a state without the focus camera.
    if (!ImportScene::initWithDocument_cameraState(document, state.get())) {
        deletePreviewCameraOutsideGraphs(camera);
        return nullptr;
    }
    // Stored only after success: the failure path has already disposed of the camera, and the
    // destructor would otherwise do it a second time.
    _focusCamera = camera;
    _autoResetsCamera = true;
    return this;
}
