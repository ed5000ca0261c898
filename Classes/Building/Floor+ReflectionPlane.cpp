// The storey's node in the document's scene: its room surfaces hang under it, at the floor's
// base height.
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/IDocumentScene.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Log.h"

#include <algorithm>

namespace {
// Null when the floor has no document, so callers can chain this with sceneNodeOf and test once at
// the end.
IDocumentScene* sceneOf(const Floor* floor) { return floor->document() ? floor->document()->scene() : nullptr; }

SceneNode* sceneNodeOf(IDocumentScene* scene)
{
    return scene ? scene->sceneNode() : nullptr;
}

// Copies the sixteen values in the order they stand, so the array has to be laid out the way
// pilTransform3D stores its data.
pilTransform3D<float> toTransform(const std::array<float, 16>& m)
{
    pilTransform3D<float> t;
    std::copy(m.begin(), m.end(), t.Data());
    return t;
}
}  // namespace

// A plain getter that logs when the node is missing and then answers null; it does not create one.
// Call ensureReflectionPlane first where the node is needed.
ObjectNode* Floor::reflectionPlaneForCeilingFloors() const
{
    if (!_floorRefs->reflectionPlaneForCeilingFloors)
        fw::logf("%s - %@ == NULL", "-[Floor reflectionPlaneForCeilingFloors]", "_floorRefs->reflectionPlaneForCeilingFloors");
    return _floorRefs->reflectionPlaneForCeilingFloors;
}

// An identity matrix with a shift along y, the axis of the plane's normal. The shift stands at
// index 13: a floor whose base is at 258 gives {..., 0, 258, 0, 1}. A null floor gives a shift of
// 0.
std::array<float, 16> Floor::createReflectionPlaneTransform(const Floor* floor)
{
    const float h = floor ? floor->stackHeightStart() : 0.0f;
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, h, 0, 1};
}

ObjectNode* Floor::createReflectionPlane(Floor* floor)
{
    if (!floor)
        fw::logf("%s - %@ == NULL", "+[Floor(ReflectionPlane) createReflectionPlane:]", "pFloor");
    constexpr int floorReflection = 0;
    return ReflectionPlaneNode::Create(floorReflection, floor, pilPlane<float>(pilVector3D<float>(0, 1, 0), -1));
}

// Makes the node, hangs it under the scene node and then places it at the floor's height. Without
// a scene or scene node it logs and leaves the floor without a plane, so it can be called again
// later.
void Floor::_createReflectionPlane()
{
    const char* function = "-[Floor(ReflectionPlane) _createReflectionPlane]";
    IDocumentScene* scene = sceneOf(this);
    SceneNode* sceneNode = sceneNodeOf(scene);
    if (!scene || !sceneNode) {
        fw::logf("%s - %@ == NULL", function, scene ? "sceneNode" : "scene");
        return;
    }
    if (_floorRefs->reflectionPlaneForCeilingFloors)
        fw::logf("%s - %@ != NULL", function, "_floorRefs->reflectionPlaneForCeilingFloors");
    else
        _floorRefs->reflectionPlaneForCeilingFloors = createReflectionPlane(this);
    if (!_floorRefs->reflectionPlaneForCeilingFloors)
        return;
    // Posted, so that the room surfaces' nodes posted after it find their parent in the graph.
    sceneNode->InsertSubNode(sceneNode, _floorRefs->reflectionPlaneForCeilingFloors);
    // The node is created without a height, so it has to be moved to the floor's base here.
    changeReflectionPlaneTransform();
}

// Can be called repeatedly: it does nothing when the node exists. It also tests for the scene node
// first, so a floor without a scene is passed over without the log lines of
// _createReflectionPlane.
void Floor::ensureReflectionPlane()
{
    if (!_floorRefs->reflectionPlaneForCeilingFloors && sceneNodeOf(sceneOf(this)))
        _createReflectionPlane();
}

void Floor::_destroyReflectionPlane()
{
    if (!_floorRefs->reflectionPlaneForCeilingFloors)
        return;
    IDocumentScene* scene = sceneOf(this);
    if (!scene) {
        fw::logf("%s - %@ == NULL", "-[Floor(ReflectionPlane) _destroyReflectionPlane]", "scene");
        return;
    }
    // The scene is told while the pointer is still held; it is cleared only afterwards, which lets
    // ensureReflectionPlane make a new node later.
    if (IDocumentScene* s = scene)
        s->onObjectDeleted(_floorRefs->reflectionPlaneForCeilingFloors);
    _floorRefs->reflectionPlaneForCeilingFloors = nullptr;
}

// Works the height out anew from stackHeightStart on each call, so it must run after the heights
// of the storeys below have changed. stackHeightWillChange calls it for that reason.
void Floor::changeReflectionPlaneTransform()
{
    const char* function = "-[Floor(ReflectionPlane) changeReflectionPlaneTransform]";
    SceneNode* sceneNode = sceneNodeOf(sceneOf(this));
    if (!sceneNode) {
        fw::logf("%s - %@ == NULL", function, "sceneNode");
        return;
    }
    if (!_floorRefs->reflectionPlaneForCeilingFloors) {
        fw::logf("%s - %@ == NULL", function, "_floorRefs->reflectionPlaneForCeilingFloors");
        return;
    }
    sceneNode->SetNodeTransform(_floorRefs->reflectionPlaneForCeilingFloors,
                                toTransform(createReflectionPlaneTransform(this)));
}
