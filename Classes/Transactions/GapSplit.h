#pragma once
// The doors and windows of a wall that is about to be cut in two, sorted by the side of the cut
// they lie on, and docked again into whatever wall lies under each of them once the halves
// exist. Lives for one split or connection.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class AccessorFloor;
class Gap;
class Wall;

class GapSplit : public fw::Object {
    FW_OBJECT(GapSplit, fw::Object)
public:
    GapSplit();
    ~GapSplit() override;
    GapSplit* init();  // not to be used: a record needs its wall
    GapSplit* initWithWall(Wall* wall, fw::Point splitPoint);
    static fw::Ref<GapSplit> gapSplitWithWall(Wall* wall, fw::Point splitPoint);
    // Docks every kept gap, origin side first, into the wall of the floor under its centre.
    void redock(AccessorFloor& accessor);

    using GapList = std::vector<fw::Ref<Gap>>;
    const GapList& gaps1() const { return _gaps1; }
    const GapList& gaps2() const { return _gaps2; }

protected:
    // Sorts the wall's gaps: those towards the wall's origin into out1, the rest into out2.
    static void _internalSplitGapsOfWall(Wall* wall, fw::Point splitPoint, GapList& out1, GapList& out2);

private:
    GapList _gaps1, _gaps2;
};
