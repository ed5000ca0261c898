#pragma once
// The orbit camera of a preview scene, as the preview drives it: placed for the view's size,
// told when the shown objects change, and described so that a selection can get its view back.
// The camera states themselves belong to the 3D view, a layer above: they are made through a seam.

#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"

class CameraNode;
class ObjectNode;
class ObjectNodeReadContext;
class Scene;

// A camera state's description, stored per selection when it is valid.
class ICameraStateDesc {
public:
    virtual bool isValid() const = 0;

protected:
    ~ICameraStateDesc() = default;
};

class PreviewCameraState : public fw::Object {
    FW_OBJECT(PreviewCameraState, fw::Object)
public:
    // The scene whose objects the camera frames (not retained: the scene holds the state).
    virtual void setScene(Scene* scene) = 0;
    // Sets the camera node's transform and projection for the size; the size may come back changed.
    virtual void applyForSize_context(float& size, ObjectNodeReadContext& context) = 0;
    virtual void applyForSize_cameraNode_context(float& size, ObjectNode* camera, ObjectNodeReadContext& context) = 0;
    // Thread-safe: the scene's modification worker calls it too.
    virtual void invalidateAABB() = 0;
    virtual void reset() = 0;
    // Null when the state has nothing to describe.
    virtual fw::Ref<fw::Object> cameraStateDesc() = 0;
    virtual void applyCameraStateDesc(fw::Object* desc) = 0;
    // The node the state turns, when it has one of its own.
    virtual CameraNode* cameraNode() const = 0;
};

// Makes the camera states of the previews: the editor's (the import preview, the GL panels) and
// the focus camera's (the inspector).
struct IPreviewCameraStates {
    virtual ~IPreviewCameraStates() = default;
    virtual fw::Ref<PreviewCameraState> makeEditCameraState(CameraNode* camera) = 0;
    virtual fw::Ref<PreviewCameraState> makeFocusCameraState(CameraNode* camera) = 0;
    static IPreviewCameraStates& absent();
};

// What the focus navigation drives of a preview: its scene and its camera state.
class IFocusScene {
public:
    virtual Scene* focusScene() = 0;
    virtual PreviewCameraState* cameraState() = 0;

protected:
    ~IFocusScene() = default;
};
