#pragma once
// Light sources (node type 6): omni, window daylight, circular and rectangular spots, the sun
// and the room connector. Each adds its light to lumel rows and vertices of a light-map run,
// classifies surfaces by their plane and room, sets up a GL light and draws a flare.

#include "Classes/3D/Scene/MemoryPool.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/pilColorRGB.h"
#include "Classes/Base/pilVector3D.h"

#include <atomic>
#include <cstdint>

class LightingUpdateContext;
class RTTree;
class RTOmniTree;
class RTDirectionalTree;
class UpdateLightingWork;
struct RCLightState;

struct LumelRow {
    uint32_t first = 0;
    uint32_t last = 0;  // inclusive
    const pilVector3D<float>* start = nullptr;
    const pilVector3D<float>* end = nullptr;
    float inverseLength = 0;
    float stepX = 0, stepY = 0, stepZ = 0;
};

struct LumelRowTarget {
    UpdateLightingWork* item = nullptr;
    float normalX = 0, normalY = 0, normalZ = 0;
    float* direct = nullptr;  // RGB triples, indexed by the lumel index of the row
    float* soft = nullptr;
};

// A plane n . X + d = 0.
struct LightPlane {
    pilVector3D<float> normal;
    float d = 0;
};

class LightSourceNode : public ObjectNode {
public:
    static constexpr int kType = 6;

    LightSourceNode();
    LightSourceNode(const pilColorRGB<float>& color, float luminance);
    ~LightSourceNode() override;

    // The light's ray tree over the scene as it stands, built on this call and kept until the next
    // one or the light's end. The bake asks for none (its shadow queries go to the run's snapshot of
    // the meshes): a tree files every wall's silhouette, so one kept per light of a large plan would
    // hold the plan once per light.
    virtual const RTTree* BuildRTTree(ObjectNode*) { return nullptr; }
    // The tree the last build left; none before.
    virtual const RTTree* GetRTTree() const { return nullptr; }
    virtual QString GetClassName() const = 0;
    virtual void PrepareLighting(ObjectNode* scene) = 0;
    virtual bool LightsUnassignedSurfaces() const { return true; }
    virtual bool HasFlare() const = 0;
    virtual int GetPotentialIlluminationClassification(const LightPlane& plane, int surfaceRoomId, int lightRoomId,
                                                       const LightingUpdateContext* context) const;
    virtual bool IsPositional() const { return true; }
    virtual void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const;
    virtual void GetSoftLightRow(const LumelRow& row, const LumelRowTarget& target) const;
    virtual void GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal,
                                const pilVector3D<float>& point, float direct[3], float soft[3]) const;
    virtual void GetSoftLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal,
                                    const pilVector3D<float>& point, float direct[3], float soft[3]) const;

    // ObjectNode.
    int GetType() const override { return kType; }
    ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery&) override { return nullptr; }
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery&, RayHitRecord&) override { return nullptr; }
    AABB ComputeAABB_Recursive() override;
    void Render(RenderContext& context) override;
    // A camera-facing flare at the light in the scene, unless a mesh hides the light from the eye.
    void RenderPass_Flare(RenderContext& context) override;
    void InvalidateTransform() override;
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, bool value) override;
    bool SetProperty(const QString& name, float value) override;
    bool SetProperty(const QString& name, const pilColorRGB<float>& value) override;
    using ObjectNode::GetProperty;
    float GetProperty(const QString& name, float defaultValue) const override;
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;

    void SetupGLLight(int n) const;
    // What SetupGLLight writes: position (w 0 for the sun, its light coming from -direction),
    // diffuse colour, a tenth of it as ambient, no specular.
    RCLightState GLLightState() const;
    void DrawFlareQuad(const pilVector3D<float>& screenPoint, float size, float scale) const;

    // The position (world translation) and the room id (own or nearest ancestor's, -1 none).
    pilVector3D<float> GetLightPosition() const { return GetLightFrame().translation; }
    // The world transform: the one a run prepared, else computed now.
    pilTransform3D<float> GetLightFrame() const;
    int GetLightRoomId() const { return GetEffectiveRoom(); }
    float GetLuminance() const { return luminance; }
    const pilColorRGB<float>& GetColor() const { return color; }
    const pilColorRGB<float>& GetScaledColor() const { return scaledColor; }
    bool GetHasFlare() const { return hasFlare; }

protected:
    // Stores the world transform for a run's workers (called before any item starts).
    void prepareFrame();
    void updateScaledColor();
    // The shadow test toward p from the light, r the ray's reach.
    bool isShadowed(UpdateLightingWork* item, const pilVector3D<float>& from, const pilVector3D<float>& direction,
                    float reach, bool* passedStencil = nullptr) const;
    float softFactor(const pilVector3D<float>& p) const;
    // The point of lumel i of the row.
    static pilVector3D<float> rowPoint(const LumelRow& row, uint32_t i);

    float luminance = 1;
    pilColorRGB<float> color{1, 1, 1};
    pilColorRGB<float> scaledColor{0.1f, 0.1f, 0.1f};
    bool hasFlare = true;

private:
    pilTransform3D<float> preparedFrame;
    std::atomic<bool> frameValid{false};
};

class OmniLightSourceNode : public LightSourceNode {
public:
    static MemoryPool<OmniLightSourceNode>& Pool();
    static OmniLightSourceNode* Create(const pilColorRGB<float>& color, float luminance);
    OmniLightSourceNode();
    OmniLightSourceNode(const pilColorRGB<float>& color, float luminance);
    ~OmniLightSourceNode() override;

    void Delete() override;
    const RTTree* BuildRTTree(ObjectNode* scene) override;
    const RTTree* GetRTTree() const override;
    QString GetClassName() const override { return "OmniLightSourceNode"; }
    void PrepareLighting(ObjectNode* scene) override;
    bool HasFlare() const override { return hasFlare; }
    void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal, const pilVector3D<float>& point,
                        float direct[3], float soft[3]) const override;

protected:
    // The unshadowed direct factor at distance d and cosine c; the window light has its own.
    virtual float directFactor(float d, float cosTheta) const;
    virtual bool usesMinimumFloor() const { return true; }
    void lightPoint(UpdateLightingWork* item, const pilVector3D<float>& n, const pilVector3D<float>& p, float reach,
                    float* direct, float* soft) const;

    RTOmniTree* rayTree = nullptr;
};

class WindowLightSourceNode : public OmniLightSourceNode {
public:
    static MemoryPool<WindowLightSourceNode>& Pool();
    static WindowLightSourceNode* Create(int sunlightIntensityMode, const pilColorRGB<float>& color,
                                         int daylightDirection, float width, float height, float depth,
                                         float luminance);
    WindowLightSourceNode() = default;
    WindowLightSourceNode(int sunlightIntensityMode, const pilColorRGB<float>& color, int daylightDirection,
                          float width, float height, float depth, float luminance);
    static pilColorRGB<float> ColorOfIntensityMode(int mode);

    void Delete() override;
    QString GetClassName() const override { return "WindowLightSourceNode"; }
    bool HasFlare() const override { return false; }
    using LightSourceNode::SetProperty;
    bool SetProperty(const QString& name, int value) override;

    float width = 0, height = 0, depth = 0;
    int32_t daylightDirection = 0;

protected:
    float directFactor(float d, float cosTheta) const override;
    bool usesMinimumFloor() const override { return false; }
};

class SpotLightSourceNode : public LightSourceNode {
public:
    SpotLightSourceNode() = default;
    SpotLightSourceNode(const pilColorRGB<float>& color, float luminance, float handleDistance);
    ~SpotLightSourceNode() override;
    virtual void UpdateCone() = 0;

    const RTTree* BuildRTTree(ObjectNode* scene) override;
    const RTTree* GetRTTree() const override;
    void PrepareLighting(ObjectNode* scene) override;
    bool HasFlare() const override { return hasFlare; }
    using LightSourceNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;

    float handleDistance = 1;

protected:
    // The light's world axes.
    void axes(pilVector3D<float>& x, pilVector3D<float>& y, pilVector3D<float>& z) const;
    virtual RTOmniTree* newRayTree() const = 0;
    RTOmniTree* rayTree = nullptr;
};

class CircularSpotLightSourceNode : public SpotLightSourceNode {
public:
    static MemoryPool<CircularSpotLightSourceNode>& Pool();
    static CircularSpotLightSourceNode* Create(const pilColorRGB<float>& color, float luminance, float handleDistance,
                                               float radius);
    CircularSpotLightSourceNode();
    CircularSpotLightSourceNode(const pilColorRGB<float>& color, float luminance, float handleDistance, float radius);

    void Delete() override;
    QString GetClassName() const override { return "CircularSpotLightSourceNode"; }
    void UpdateCone() override;
    void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal, const pilVector3D<float>& point,
                        float direct[3], float soft[3]) const override;
    using SpotLightSourceNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;

    float radius = 1;
    float cosOuter = 0, cosFadeEnd = 0, fadeScale = 0;

private:
    float coneFactor(float m, float o) const;
    RTOmniTree* newRayTree() const override;
};

class RectangularSpotLightSourceNode : public SpotLightSourceNode {
public:
    static MemoryPool<RectangularSpotLightSourceNode>& Pool();
    static RectangularSpotLightSourceNode* Create(const pilColorRGB<float>& color, float luminance,
                                                  float handleDistance, float width, float height);
    RectangularSpotLightSourceNode();
    RectangularSpotLightSourceNode(const pilColorRGB<float>& color, float luminance, float handleDistance, float width,
                                   float height);

    void Delete() override;
    QString GetClassName() const override { return "RectangularSpotLightSourceNode"; }
    void UpdateCone() override;
    void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal, const pilVector3D<float>& point,
                        float direct[3], float soft[3]) const override;
    using SpotLightSourceNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;

    float width = 1, height = 1;
    float cosHalfWidth = 0, cosHalfHeight = 0;

private:
    void lightPoint(UpdateLightingWork* item, const pilVector3D<float>& n, const pilVector3D<float>& p, float* direct,
                    float* soft) const;
    RTOmniTree* newRayTree() const override;
};

class DirectionalLightSourceNode : public LightSourceNode {
public:
    static MemoryPool<DirectionalLightSourceNode>& Pool();
    static DirectionalLightSourceNode* Create(const pilColorRGB<float>& color, const pilVector3D<float>& direction,
                                              float luminance);
    DirectionalLightSourceNode();
    DirectionalLightSourceNode(const pilColorRGB<float>& color, const pilVector3D<float>& direction, float luminance);
    ~DirectionalLightSourceNode() override;

    void Delete() override;
    const RTTree* BuildRTTree(ObjectNode* scene) override;
    const RTTree* GetRTTree() const override;
    QString GetClassName() const override { return "DirectionalLightSourceNode"; }
    void PrepareLighting(ObjectNode* scene) override;
    bool HasFlare() const override { return false; }
    int GetPotentialIlluminationClassification(const LightPlane& plane, int surfaceRoomId, int lightRoomId,
                                               const LightingUpdateContext* context) const override;
    bool IsPositional() const override { return false; }
    void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetSoftLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetLightVertex(UpdateLightingWork* item, const pilVector3D<float>& normal, const pilVector3D<float>& point,
                        float direct[3], float soft[3]) const override;
    void Render(RenderContext&) override {}
    void RenderPass_Flare(RenderContext&) override {}
    using LightSourceNode::SetProperty;
    bool SetProperty(const QString& name, float value) override;
    // In a scene it is also the sun: the light of every frame whose caller set no light of its own.
    void OnAddedToScene(SceneNode* scene, bool notify) override;
    void OnRemovedFromScene(SceneNode* scene, bool notify) override;
    const pilColorRGB<float>& GetColour() const { return color; }
    const pilVector3D<float>& GetDirection() const { return direction; }
    // Light 0 of the drawing: directional, towards the sun, scaled by the luminance.
    void ApplyToContext(RenderContext& context) const;

    pilVector3D<float> direction;  // the way the light travels

private:
    RTDirectionalTree* rayTree = nullptr;
    std::atomic<float> drawnLuminance{1};  // read by frames on the main thread while the worker writes
};

class RoomConnectorLightSourceNode : public LightSourceNode {
public:
    static MemoryPool<RoomConnectorLightSourceNode>& Pool();
    void Delete() override;
    QString GetClassName() const override { return "RoomConnectorLightSourceNode"; }
    void PrepareLighting(ObjectNode*) override {}
    bool HasFlare() const override { return innerLight && innerLight->HasFlare() && hasFlare; }
    void GetLightRow(const LumelRow& row, const LumelRowTarget& target) const override;
    void GetSoftLightRow(const LumelRow& row, const LumelRowTarget& target) const override;

    LightSourceNode* innerLight = nullptr;
};
