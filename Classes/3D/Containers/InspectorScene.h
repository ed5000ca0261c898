#pragma once
// The inspector's preview: it borrows the building's graph, shows only the selected items and
// orbits them with a focus camera of its own, remembering the camera per selection.

#include "Classes/3D/Containers/CameraStateStorage.h"
#include "Classes/3D/Containers/PreviewScene.h"
#include "Platform/Core/Array.h"

class InspectorScene : public PreviewScene {
    FW_OBJECT(InspectorScene, PreviewScene)
public:
    InspectorScene();
    ~InspectorScene() override;

    // Refused: a scene needs its document.
    InspectorScene* init();
    InspectorScene* initWithDocument(IModelDocument* document);

    CameraNode* focusCamera() const { return _focusCamera; }
    CameraStateStorage* cameraStateStorage() const { return _cameraStateStorage.get(); }
    const fw::Array& selectedItems() const { return *_selectedItems; }

    // The graph shown (the building's): the focus camera joins its root.
    void setSceneNode(SceneNode* node) override;
    void setGLView_document(ISceneView* view, IModelDocument* document) override;
    // The preview renders and casts pointer rays from its own camera.
    ObjectNode* activeCamera(ObjectNodeReadContext& context) override;
    ObjectNode* getOverrideCameraNode() override;
    void resetCameraState() override;
    // Keeps the camera of the selection shown so far and gives the new one its remembered camera.
    void setVisibleObjects_accessor(const fw::Array& items, AccessorDoc& accessor) override;
    // The plan is deleting the item.
    void itemWillBeDeleted(fw::Object* item);
    void onSceneModified() override;
    void onObjectDeleted(ObjectNode* node) override;

private:
    void insertFocusCamera();

    CameraNode* _focusCamera = nullptr;
    fw::Ref<CameraStateStorage> _cameraStateStorage;
    fw::Ref<fw::Array> _selectedItems;
    SceneNode* _focusCameraGraph = nullptr;  // the graph the camera was posted into
};
