#pragma once
// The named room of a floor: a room over the real walls only, filled with the ceilings of the
// smaller rooms inside it. It carries the name the user sees and the room id (CGID) with which
// scene meshes and lights are tagged by room.

#include "Classes/Model/SFItem.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Building/CeilingSceneSeams.h"

#include "Classes/3D/Resources/GapLightConfigWrap.h"

#include <vector>

class AccessorDoc;
class Ceiling;
class Characteristic;
class Gap;

// The window lights of one room: one configuration per opening that lets daylight in.
struct GapLightsInCGDesc {
    std::vector<fw::Ref<GapLightConfigWrap>> wraps;
};

// Whether the gap lets daylight in, and from which side (+1 or -1; 0 when it does not).
bool DaylightDirectionForGap(Gap* gap, float* outDirection);
// Equal in every field; floats compared as values, so a NaN is never equal.
bool GapLightConfigsEqual(const GapLightConfig& a, const GapLightConfig& b);

// An SF item whose ceilings follow a changed floor structure themselves: the group has nothing of
// its own to move.
class CeilingGroup : public CSelectable, public ISFItem {
    FW_OBJECT(CeilingGroup, CSelectable)
public:
    CeilingGroup();
    bool initWithAccessor(AccessorFloor& accessor, Room* room, Characteristic* characteristic);
    static QString nameForNewRoomWithNumber(int number);

    int cgid() const;
    // The name, or the localized "unnamed room" for an empty or blank one.
    QString validatedName() const;
    QStringList ceilingUniques() const;
    std::vector<Ceiling*> ceilings(AccessorDoc& accessor) const;
    // Over the heights of its ceilings.
    void wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor) override;
    Ceiling* ceilingAtPoint(const fw::Point& point, AccessorDoc& accessor) const;
    // The absolute height of the room's ceiling at the point.
    float heightAtPoint(const fw::Point& point, AccessorDoc& accessor) const;
    RoomSurfaceSettings roomSurfaceSettings() const override { return {}; }
    int configIDUseCount(const QString&) override { return 0; }
    fw::Object* ceilingGroupForWalls(AccessorServices*) override { return this; }
    QString validatedNameForWalls() const override { return validatedName(); }

    void calculateSortLevel(AccessorServices*) override { setSortLevel(200000); }
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }
    void documentDidLoadFirstTime(AccessorServices* accessor) override { constructObjects3D(nullptr, accessor); }
    void documentDidLoadFromDisk(AccessorServices* accessor) override { constructObjects3D(nullptr, accessor); }
    // The group's two nodes, holding the floor and ceiling sides of its ceilings.
    const RoomSurfaceSceneRefs& sceneRefs() const { return _sceneRefs; }
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    bool hasObjects3D() override { return _sceneRefs.floorContainer || _sceneRefs.ceilingContainer; }
    std::vector<void*> allObjects3D() override;
    void removeFromDocument(AccessorServices* accessor) override;
    // Its ceilings and scene nodes are let go of before it is deleted.
    void prepareDelete() override {}
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;

    void storeForecastedCharacteristicBeforeAddingNodeUnique(const QString& nodeUnique) override;
    void storeForecastedCharacteristicBeforeRemovingNodeUnique(const QString& nodeUnique) override;
    fw::Ref<fw::Object> cpdesc() override;

    // Empty until built: a group without daylight openings in its walls has no window lights.
    const GapLightsInCGDesc* gapLightsDesc() const;
    // Builds the window lights afresh from the daylight openings of the room's walls.
    void invalidateGapLightsDesc();

protected:
    NodeStubList _tryToBuildInnerPoints() override;

private:
    std::unique_ptr<GapLightsInCGDesc> _gapLights;
    RoomSurfaceSceneRefs _sceneRefs;
};
