#pragma once
// The position of one door or window as a drag found it: origin, angle and the wall it was
// docked to. Applied, it puts the gap back exactly there, on the floor the caller names.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class AccessorDoc;
class AccessorServices;
class Building;
class Floor;
class Gap;
class GapPlacement;
class Wall;

class GapGeometrics : public fw::Object {
    FW_OBJECT(GapGeometrics, fw::Object)
public:
    static fw::Ref<GapGeometrics> gapGeometricsForGap(Gap* gap);
protected:
    GapGeometrics* _initWithGap(Gap* gap);
public:

    // Docks the gap again when the recorded wall differs, then sets origin and angle and queues
    // the gap's model reload. On its recorded wall the gap also gets back its place in the wall's
    // list and the free origin and size docking rewrote.
    void applyToGap(Gap* gap, AccessorDoc& accessor, Floor* floor);
    // Re-reads origin and angle from the gap of that unique on the floor.
    void updateGapGeometrics(AccessorDoc& accessor, Floor* floor);
    void replaceOldWallUnique(const QString& oldUnique, const QString& newUnique);
    QString logString() const;

    Building* building() const { return _building; }
    const QString& floorUnique() const { return _floorUnique; }
    const QString& gapUnique() const { return _gapUnique; }
    fw::Point origin() const { return _origin; }
    float angle() const { return _angle; }
    const QString& wallUnique() const { return _wallUnique; }  // null when undocked

    bool isEqual(const fw::Object* other) const override;
    size_t hash() const override { return 0; }  // equal ones alike, as sets need
    QString description() const override { return logString(); }

private:
    Building* _building = nullptr;  // not retained
    QString _floorUnique;
    QString _gapUnique;
    fw::Point _origin;
    float _angle = 0;
    bool _hasAngle = false;  // a gap stores no angle until a wall's angle other than 0 is written
    QString _wallUnique;
    fw::Ref<GapPlacement> _placement;  // the whole placement, put back on the recorded wall
};

// Everything docking and undocking rewrite of a gap: its wall and place among the wall's gaps,
// origin, angle, size and the free size and origin it keeps while docked. Put back after a
// move's own steps, it makes the undo of a move into or out of a wall exact.
class GapPlacement : public fw::Object {
    FW_OBJECT(GapPlacement, fw::Object)
public:
    static fw::Ref<GapPlacement> placementOfGap(Gap* gap);
    // Docks a gap that a split, a join or a re-made wall carries over, keeping the free origin and
    // size the user gave it: docking alone would take them from where the gap now stands.
    static void redockKeepingFreePlacement(Gap* gap, Wall* wall, AccessorServices* services);
    // The free origin and size stored in properties written back onto a docked gap.
    static void restoreFreePlacement(Gap* gap, const fw::Dictionary& properties);
    // Only on the recorded wall (or free when it was free); false when the gap stands elsewhere.
    bool restoreToGap(Gap* gap, AccessorDoc& accessor) const;
    // The placements of a wall's gaps by gap unique, and of the same gaps as they stand now.
    static fw::Ref<fw::Dictionary> placementsOfWallGaps(Wall* wall);
    static fw::Ref<fw::Dictionary> placementsNow(const fw::Dictionary& placements, AccessorDoc& accessor, Floor* floor);
    // Each gap docked again into the wall it was recorded on when it stands on another (a split
    // may dock a gap into whatever wall lies under it), then its whole placement put back.
    static void restorePlacements(const fw::Dictionary& placements, AccessorDoc& accessor, Floor* floor);
    const QString& wallUnique() const { return _wallUnique; }
    fw::Point origin() const { return _origin.toPoint(); }
    void replaceWallUnique(const QString& oldUnique, const QString& newUnique);

private:
    QString _wallUnique;
    qint64 _indexInWall = -1;
    fw::Value _origin, _angle, _size, _independentOrigin, _independentSize;
};
