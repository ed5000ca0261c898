/*
 * Holds the sun's colour, direction and luminance and hands them to the render context as a
 * directional light. The node reports itself to its scene as the sun when added and withdraws when
 * removed; ApplyToContext turns its values into light parameters. Luminance is the one value of
 * the three that can change after construction, through SetProperty, and it is atomic so that one
 * thread can read it while another sets it.
 */
#include "Classes/3D/Scene/DirectionalLightSourceNode.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"

#include <new>

MemoryPool<DirectionalLightSourceNode>& DirectionalLightSourceNode::Pool()
{
    static auto* pool = new MemoryPool<DirectionalLightSourceNode>;
    return *pool;
}

DirectionalLightSourceNode* DirectionalLightSourceNode::Create(const pilColorRGB<float>& colour,
                                                               const pilVector3D<float>& direction, float luminance)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) DirectionalLightSourceNode(colour, direction, luminance) : nullptr;
}

DirectionalLightSourceNode::DirectionalLightSourceNode(const pilColorRGB<float>& colour,
                                                       const pilVector3D<float>& direction, float luminance)
    : colour(colour), direction(direction), luminance(luminance)
{
}

void DirectionalLightSourceNode::Delete() { DeleteInto(this, Pool()); }

bool DirectionalLightSourceNode::SetProperty(const QString& name, float value)
{
    if (name != QLatin1String("luminance"))
        return ObjectNode::SetProperty(name, value);
    // Stored before the redraw is asked for, so that the new frame finds the new value.
    luminance.store(value);
    if (SceneNode* scene = GetSceneNode())
        scene->RequestRedraw();
    return true;
}

float DirectionalLightSourceNode::GetProperty(const QString& name, float defaultValue) const
{
    if (name == QLatin1String("luminance"))
        return luminance.load();
    return ObjectNode::GetProperty(name, defaultValue);
}

void DirectionalLightSourceNode::OnAddedToScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnAddedToScene(scene, notify);
    if (scene)
        scene->SetSunLight(this);
}

void DirectionalLightSourceNode::OnRemovedFromScene(SceneNode* scene, bool notify)
{
    ObjectNode::OnRemovedFromScene(scene, notify);
    if (scene)
        scene->ClearSunLight(this);
}

void DirectionalLightSourceNode::ApplyToContext(RenderContext& context) const
{
    // Read once, so that diffuse and ambient agree even if the luminance changes meanwhile: white
    // at 0.5 gives diffuse 0.5 and ambient 0.15.
    const float l = luminance.load();
    // A fourth component of 0 makes this a direction towards the light: travel along (0, -1, 0)
    // gives (0, 1, 0, 0).
    const float position[4] = {-direction.x, -direction.y, -direction.z, 0};
    const float diffuse[4] = {colour.r * l, colour.g * l, colour.b * l, 1};
    // Faces turned away from the sun keep a share of its colour.
    const float ambient[4] = {0.3f * colour.r * l, 0.3f * colour.g * l, 0.3f * colour.b * l, 1};
    const float specular[4] = {0, 0, 0, 1};
    context.SetLightEnabled(true);
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    context.SetLightAmbient(ambient);
    context.SetLightSpecular(specular);
}
