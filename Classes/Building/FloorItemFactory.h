#pragma once
// The one place where plan objects and room surfaces are born and die: each creation makes the
// object, hooks it into the document and stages it in the floor accessor; each deletion
// unhooks it from selection, views, maps and scene and unstages it.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"

class AccessorDoc;
class AccessorFloor;

// What the deletions tell the plan view (which sits above this folder) before an item goes.
class IPlanViewDeletions {
public:
    virtual ~IPlanViewDeletions() = default;
    virtual void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) = 0;
};

// The plan editor's multi-selection representative, made and dropped for the factory.
struct IMultiSelectionReps {
    virtual ~IMultiSelectionReps() = default;
    // A representative of the items, attached to each of them; null when none is made.
    virtual fw::Ref<fw::Object> makeAttachedRep(const fw::Array& items, AccessorFloor& accessor) = 0;
    // Detaches the representative from its items.
    virtual void detachRep(fw::Object* rep) = 0;
    static IMultiSelectionReps& absent();
};

// The door and window tools' default models (the tools sit above this folder).
struct IGapToolDefaults {
    virtual ~IGapToolDefaults() = default;
    virtual QString defaultDoorModelIncompletePath() = 0;
    virtual QString defaultWindowModelIncompletePath() = 0;
    static IGapToolDefaults& absent();
};

class FloorItemFactory {
public:
    // Nodes and walls.
    static fw::Object* createNode(const fw::Point& position, const fw::Dictionary* properties, float height,
                                  bool asDockingNode, AccessorFloor& accessor);
    static fw::Object* createNode(const fw::Point& position, const fw::Dictionary* properties, float height,
                                  bool asDockingNode, AccessorFloor& accessor, const QString& unique);
    static fw::Object* createWall(fw::Object* originNode, fw::Object* destinationNode, const fw::Dictionary* properties,
                                  bool isVirtualWall, AccessorFloor& accessor);

    // Furniture, stairs, doors and windows.
    static fw::Object* createFurnitureWithIncompletePath(const QString& incompletePath, const fw::Dictionary* properties,
                                                         const QString& name, const fw::Point& pos,
                                                         const fw::Dictionary* mconfigIDMapping, bool isImported,
                                                         bool isStair, fw::Object* sketchImageGray,
                                                         fw::Object* sketchImageBlue, AccessorFloor& accessor);
    static fw::Object* createDoor(const fw::Point& pos, bool resetFlipped_, const fw::Dictionary* properties,
                                  const QString& name, const QString& incompletePath,
                                  const fw::Dictionary* mconfigIDMapping, fw::Object* wall, AccessorFloor& accessor);
    static fw::Object* createWindow(const fw::Point& pos, bool resetFlipped_, const fw::Dictionary* properties,
                                    const QString& name, const QString& incompletePath,
                                    const fw::Dictionary* mconfigIDMapping, fw::Object* wall, AccessorFloor& accessor);

    // Ceilings and ceiling groups of rooms, with the characteristics they take over.
    static fw::Object* createCeiling(fw::Object* room, AccessorFloor& accessor);
    static fw::Object* createCeilingGroup(fw::Object* room, AccessorFloor& accessor);
    static fw::Object* createCeiling(fw::Object* room, AccessorFloor& accessor, fw::Object* characteristic);
    static fw::Object* createCeilingGroup(fw::Object* room, AccessorFloor& accessor, fw::Object* characteristic);
    static fw::Object* createCeilingWithKey(const QString& key, const fw::Dictionary& newRooms,
                                            const fw::Array& vanishingCeilings, AccessorFloor& accessor);
    static fw::Object* createCeilingGroupWithKey(const QString& key, const fw::Dictionary& newRooms,
                                                 const fw::Array& vanishingCeilingGroups, AccessorFloor& accessor);
    // The characteristic a new ceiling of the room inherits from the ceilings that vanish (null: none).
    static fw::Ref<fw::Object> inheritedCharacteristic(fw::Object* room, const fw::Array& vanishingCeilings,
                                                       AccessorFloor& accessor);

    // The short forms: a library model (its path, name, material mapping and kind), an incomplete
    // path resolved through the document's library, or the tools' default door and window models.
    static fw::Object* createFurnitureWithLibData(fw::Object* libData, const fw::Point& pos, fw::Object* sketchImageGray,
                                                  fw::Object* sketchImageBlue, AccessorFloor& accessor);
    static fw::Object* createDoor(const fw::Point& pos, bool resetFlipped_, fw::Object* libData, fw::Object* wall,
                                  AccessorFloor& accessor);
    static fw::Object* createWindow(const fw::Point& pos, bool resetFlipped_, fw::Object* libData, fw::Object* wall,
                                    AccessorFloor& accessor);
    static fw::Object* createDoor(const fw::Point& pos, bool resetFlipped_, const QString& incompletePath,
                                  fw::Object* wall, AccessorFloor& accessor);
    static fw::Object* createWindow(const fw::Point& pos, bool resetFlipped_, const QString& incompletePath,
                                    fw::Object* wall, AccessorFloor& accessor);
    static fw::Object* createDoor(const fw::Point& pos, bool resetFlipped_, fw::Object* wall, AccessorFloor& accessor);
    static fw::Object* createWindow(const fw::Point& pos, bool resetFlipped_, fw::Object* wall, AccessorFloor& accessor);

    // Multi-selection representative.
    static fw::Object* createMultiSelectionRep(const fw::Array& items, AccessorFloor& accessor);
    static void deleteMultiSelectionRep(fw::Object* rep, AccessorFloor& accessor);

    // Deletion.
    static void deleteNode(fw::Object* node, AccessorFloor& accessor);
    static void deleteWall(fw::Object* wall, AccessorFloor& accessor);
    static void deleteCeiling(fw::Object* ceiling, AccessorFloor& accessor);
    static void deleteCeilingGroup(fw::Object* group, AccessorFloor& accessor);
    static void deleteFurniture(fw::Object* furniture, AccessorFloor& accessor);
    static void deleteGap(fw::Object* gap, AccessorFloor& accessor);
    static void deleteItems(const fw::Array& items, AccessorFloor& accessor);
    // Everything a closing floor holds: as deleteItems, without an edit's ceiling dependents.
    static void deleteFloorContents(const fw::Array& items, AccessorFloor& accessor);
    // Deletes the staged selection, when the clipboard allows it, without the camera and inner rooms.
    static void deleteSelectedItems(AccessorFloor& accessor);

private:
    static fw::Object* createGap(const char* className, const fw::Point& pos, bool resetFlipped_,
                                 const fw::Dictionary* properties, const QString& name, const QString& incompletePath,
                                 const fw::Dictionary* mconfigIDMapping, fw::Object* wall, AccessorFloor& accessor);
    static fw::Object* createSurface(const char* className, const char* function, const char* duplicateLog,
                                     fw::Object* room, AccessorFloor& accessor, fw::Object* characteristic);
    static void _deleteCeilingDependentWNCs(fw::Object* ceiling, AccessorFloor& accessor);
};
