#pragma once
// The eye of a drawing: a node whose world transform places the camera, with a field-of-view
// configuration that gives its projection for a viewport; and the projection and pick-ray maths
// the render context, picking and images share.

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/Base/pilRectangle.h"

// What the scene's owner hears when the active camera changes (on the main thread).
class SceneCameraOwner {
public:
    virtual ~SceneCameraOwner() = default;
    virtual void OnActiveCameraChanged() = 0;
};

class IFOVConfig {
public:
    virtual ~IFOVConfig() = default;
    virtual IFOVConfig* Clone() const = 0;
    // Vertical field of view in degrees for a viewport of that size.
    virtual float GetFieldOfView(float width, float height) const = 0;
    virtual float GetNear() const = 0;
    virtual float GetFar() const = 0;
    virtual QString Describe() const = 0;
};

// Perspective; a field of view of -1 is derived from the viewport's shape.
class FOVConfig_3D : public IFOVConfig {
public:
    FOVConfig_3D(float fov, float nearDistance, float farDistance) : fov(fov), nearDistance(nearDistance), farDistance(farDistance) {}
    IFOVConfig* Clone() const override { return new FOVConfig_3D(*this); }
    float GetFieldOfView(float width, float height) const override;
    float GetNear() const override { return nearDistance; }
    float GetFar() const override { return farDistance; }
    QString Describe() const override;

private:
    float fov;
    float nearDistance;
    float farDistance;
};

// For orthographic node images: 65 degrees whatever the viewport.
class FOVConfig_2D : public IFOVConfig {
public:
    FOVConfig_2D(float nearDistance, float farDistance) : nearDistance(nearDistance), farDistance(farDistance) {}
    IFOVConfig* Clone() const override { return new FOVConfig_2D(*this); }
    float GetFieldOfView(float, float) const override { return 65; }
    float GetNear() const override { return nearDistance; }
    float GetFar() const override { return farDistance; }
    QString Describe() const override;

private:
    float nearDistance;
    float farDistance;
};

// The symmetric perspective frustum (field of view in degrees).
pilTransform3D<float> PerspectiveTransform(float fov, float aspect, float nearDistance, float farDistance);
// Transposed rotation, translation -R^T t.
pilTransform3D<float> RigidInverse(const pilTransform3D<float>& m);
// The eye from which a camera looking along -direction sees the box's bounding sphere fill the view.
pilVector3D<float> EyePointForBox(const pilVector3D<float>& boxMin, const pilVector3D<float>& boxMax,
                                  const pilVector3D<float>& direction, float fovDegrees);

class CameraNode : public ObjectNode {
public:
    static constexpr int kType = 24;
    // Takes ownership of the configuration; null when the pool has no memory.
    static CameraNode* CreateInstance(IFOVConfig* config, bool hasLight);
    // A copy with a clone of the other's configuration (and a light of its own).
    static CameraNode* CreateCopy(const CameraNode& other);
    static MemoryPool<CameraNode>& Pool();

    CameraNode(IFOVConfig* config, bool hasLight);
    explicit CameraNode(const CameraNode& other);
    ~CameraNode() override;

    void Delete() override;
    int GetType() const override { return kType; }
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;

    const IFOVConfig* GetFOVConfig() const { return fovConfig; }
    bool HasLight() const { return hasLight; }
    pilTransform3D<float> GetProjectionTransform(const pilRectangle<int>& viewport) const;
    // The world ray through a view point (y up from the viewport's bottom).
    static Ray CreatePickRay(CameraNode& camera, float x, float y, const pilRectangle<int>& viewport);

private:
    void makeLight();

    IFOVConfig* fovConfig = nullptr;
    bool hasLight = false;
};
