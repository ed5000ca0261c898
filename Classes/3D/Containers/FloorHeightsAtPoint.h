#pragma once
// A floor's floor and ceiling heights at one plan point (the centre of the item it is made
// for): from the ceiling of the room under the point, or the floor's own stack without one.

class AccessorDoc;
class Ceiling;
class Floor;
namespace fw {
class Object;
}

struct FloorHeightsAtPoint {
    FloorHeightsAtPoint(fw::Object* item, AccessorDoc& accessor, Floor* floor);

    // The absolute height of the room's ceiling surface: stack start plus the ceiling plane's
    // height, or the stack size without a ceiling.
    float GetCeilingHeight() const;
    // The absolute height of the room's floor surface: stack start plus the floor plane's
    // height, or nothing more without a ceiling.
    float GetFloorHeight() const;

    Ceiling* ceiling = nullptr;
    Floor* floor = nullptr;
    double pointX = 0;
    double pointY = 0;
    float stackStart = 0;
    float stackSize = 0;
};
