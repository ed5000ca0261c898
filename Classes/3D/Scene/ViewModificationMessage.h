#pragma once
// A camera change applied by the scene's view thread under a priority read lock, so that a
// camera move never waits behind a modification that waits for the write lock.

#include "Classes/Base/pilLinkedElement.h"
#include "Classes/Base/pilTransform3D.h"

#include <QtCore/QString>

class ObjectNode;
class SceneNode;

class ViewModificationMessage : public pilLinkedElement<ViewModificationMessage> {
public:
    explicit ViewModificationMessage(ObjectNode* camera) : camera(camera) {}
    ViewModificationMessage(const ViewModificationMessage&) = delete;
    ViewModificationMessage& operator=(const ViewModificationMessage&) = delete;
    virtual ~ViewModificationMessage() = default;
    // Null: the scene's active camera.
    virtual ObjectNode* GetTargetCamera() const { return camera; }
    virtual QString GetTypeString() const { return "GetTypeString() HAS TO BE OVERWRITTEN (ViewModificationMessage)"; }
    virtual void Apply(SceneNode* scene) = 0;

protected:
    ObjectNode* cameraFor(SceneNode* scene) const;
    // Replaces the camera's transform whole and asks for a redraw; the view thread holds a
    // priority read lock, which is traded for the write lock around the change so that a
    // renderer reading the camera under its own read lock never sees it half-written.
    static void replaceCameraTransform(SceneNode* scene, ObjectNode* camera, const pilTransform3D<float>& transform);
    ObjectNode* camera;
};
