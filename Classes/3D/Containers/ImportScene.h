#pragma once
// The previews with a graph of their own holding one model: the import dialog's (with a camera
// node of its own) and the GL panels'. The camera state places the camera for the view's size and
// re-frames the model after each change.

#include "Classes/3D/Containers/PreviewScene.h"

class ImportScene : public PreviewScene {
    FW_OBJECT(ImportScene, PreviewScene)
public:
    ImportScene();
    ~ImportScene() override;

    // Refused: a scene needs its document.
    ImportScene* init();
    // With an editor camera state without a camera node.
    virtual ImportScene* initWithDocument(IModelDocument* document);
    ImportScene* initWithDocument_cameraState(IModelDocument* document, PreviewCameraState* state);

    bool autoResetsCamera() const { return _autoResetsCamera; }
    void setAutoResetsCamera(bool flag) { _autoResetsCamera = flag; }

    void setGLView_document(ISceneView* view, IModelDocument* document) override;
    void setSceneNode(SceneNode* node) override;
    void resetCameraState() override;
    // The camera is re-framed on the modification thread, after the change already queued.
    void onSceneModified() override;
    void onObjectDeleted(ObjectNode* node) override;
    void onActiveCameraChanged() override {}
    bool doGetIsImportScene() override { return true; }
    bool doGetIgnoreFE0Meshes() override { return false; }

protected:
    bool _autoResetsCamera = false;

private:
    void postCameraReset();
};

class ImportScene2 : public ImportScene {
    FW_OBJECT(ImportScene2, ImportScene)
public:
    ImportScene2();
    ~ImportScene2() override;
    // With a camera node of its own, driven by an editor camera state.
    ImportScene2* initWithDocument(IModelDocument* document) override;
    CameraNode* focusCamera() const { return _focusCamera; }

private:
    CameraNode* _focusCamera = nullptr;
};
