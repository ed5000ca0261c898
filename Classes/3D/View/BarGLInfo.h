#pragma once
// Diagnostics of the 3D bar, for a developer's session: a full update of the document, the floors'
// stack heights and the scene graph's lighting lock and object-update suspensions as log lines.

class AccessorDoc;
class Floor;
class SceneNode;

class BarGLInfo {
public:
    static void logWithAccessor(AccessorDoc& accessor);

private:
    friend struct BarGLInfoTestPeer;  // the tests log the parts one by one
    static void _logFloorStructure(AccessorDoc& accessor);
    static void _logLightingLockCount(AccessorDoc& accessor);
    static void _logLightingLockCount(SceneNode* graph);
    static void _logFloor(Floor* floor);
    static void _tryCleanUpdates(AccessorDoc&) {}
};
