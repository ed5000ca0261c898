#pragma once
// The doors and windows of a wall that is about to be cut in two, sorted by the side of the cut
// they lie on, and docked again into whatever wall lies under each of them once the halves
// exist. Lives for one split or connection.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class AccessorFloor;
class Wall;

class GapSplit : public fw::Object {
    FW_OBJECT(GapSplit, fw::Object)
public:
    GapSplit* init();  // not to be used: a record needs its wall
    GapSplit* initWithWall(Wall* wall, fw::Point splitPoint);
    static fw::Ref<GapSplit> gapSplitWithWall(Wall* wall, fw::Point splitPoint);
    // Docks every kept gap, origin side first, into the wall of the floor under its centre.
    void redock(AccessorFloor& accessor);

    const fw::Array& gaps1() const { return *_gaps1; }
    const fw::Array& gaps2() const { return *_gaps2; }

    // Sorts the wall's gaps: those towards the wall's origin into out1, the rest into out2.
    static void _internalSplitGapsOfWall(Wall* wall, fw::Point splitPoint, fw::Array& out1, fw::Array& out2);

private:
    fw::Ref<fw::Array> _gaps1 = fw::make<fw::Array>();
    fw::Ref<fw::Array> _gaps2 = fw::make<fw::Array>();
};
