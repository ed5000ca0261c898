#pragma once
// A storey's floor and ceiling heights at one plan point (the centre of the item it is made
// for): from the room under the point, or the storey's own stack without one. The storey is a
// floor of the building (its rooms) or a panel editor's level (the rooms as the level shows them,
// with their edited planes).

class AccessorDoc;
class Ceiling;
class Floor;
class IDisplayedCeiling;
class IFloor;
namespace fw {
class Object;
}

struct FloorHeightsAtPoint {
    FloorHeightsAtPoint(fw::Object* item, AccessorDoc& accessor, IFloor* storey);

    // The absolute height of the room's ceiling surface: stack start plus the ceiling plane's
    // height, or the stack size without a ceiling.
    float GetCeilingHeight() const;
    // The absolute height of the room's floor surface: stack start plus the floor plane's
    // height, or nothing more without a ceiling.
    float GetFloorHeight() const;
    bool HasCeiling() const { return ceiling || shownCeiling; }

    Ceiling* ceiling = nullptr;               // on a floor of the building
    IDisplayedCeiling* shownCeiling = nullptr;  // on a level
    Floor* floor = nullptr;
    double pointX = 0;
    double pointY = 0;
    float stackStart = 0;
    float stackSize = 0;
};
