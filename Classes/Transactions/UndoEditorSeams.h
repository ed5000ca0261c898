#pragma once
// What the editor's undo commands need of the floors, their queries, the item factory and the
// plan editor's drag dependencies, which stand above this layer. Reached with
// fw::Seam<IUndoEditorModel>::get() and installed at the composition root.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class AccessorDoc;
class AccessorFloor;
class Floor;

struct IUndoEditorModel {
    virtual ~IUndoEditorModel() = default;

    // The document building's floor of that unique; null when there is none.
    virtual Floor* floorForUnique(AccessorDoc& accessor, const QString& unique) = 0;
    virtual QString uniqueOfFloor(Floor* floor) = 0;

    // Lookups by unique on one floor (NodeForUnique, WallForUnique, GapForUnique,
    // FurnitureForUnique, SelectableForUnique); null when not there.
    virtual fw::Object* nodeForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) = 0;
    virtual fw::Object* wallForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) = 0;
    virtual fw::Object* gapForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) = 0;
    virtual fw::Object* furnitureForUnique(const QString& unique, AccessorDoc& accessor, Floor* floor) = 0;
    virtual fw::Object* selectableForUnique(const QString& unique, const fw::Class* itemClass, AccessorDoc& accessor,
                                            Floor* floor) = 0;
    // The wall under a plan point on one floor (WallForPoint with that hit mode); null when none.
    virtual fw::Object* wallForPoint(int hitMode, fw::Point point, AccessorDoc& accessor, Floor* floor) = 0;

    // The item factory's deletions.
    virtual void deleteItems(const fw::Array& items, AccessorFloor& accessor) = 0;
    virtual void deleteNode(fw::Object* node, AccessorFloor& accessor) = 0;
    virtual void deleteWall(fw::Object* wall, AccessorFloor& accessor) = 0;
    virtual void deleteFurniture(fw::Object* furniture, AccessorFloor& accessor) = 0;
    virtual void deleteGap(fw::Object* gap, AccessorFloor& accessor) = 0;

    // What moves along with the items when they are dragged (their dragging dependencies, with
    // the gaps of the walls whose both nodes move), and moving the items with them.
    virtual fw::Ref<fw::Array> draggingDependencies(const fw::Array& items, AccessorDoc& accessor) = 0;
    virtual fw::Ref<fw::Array> dependentGaps(const fw::Array& dependencies, AccessorDoc& accessor) = 0;
    virtual void dragObjects(Floor* floor, const fw::Array& items, fw::Point vector, AccessorDoc& accessor) = 0;

    // Room planes kept through a move, and written back as they were.
    virtual fw::Ref<fw::Dictionary> keptRoomPlaneDescs(const fw::Array& items, AccessorDoc& accessor) = 0;
    virtual void applyRoomPlaneDescsOriginal(const fw::Dictionary& descs, AccessorDoc& accessor) = 0;
    // The items a delete may take: neither the camera nor an inner room.
    virtual fw::Ref<fw::Array> filteredForDeleting(const fw::Array& items) = 0;

    // The ceilings at the two nodes (or along the wall) keep a forecast of what the user set on
    // their rooms before a node leaves (or joins) them.
    virtual void forecastCeilingsBeforeRemovingNode(const QString& nodeUnique1, const QString& nodeUnique2,
                                                    const QString& removedNodeUnique, AccessorDoc& accessor,
                                                    Floor* floor) = 0;
    virtual void forecastCeilingsBeforeAddingNode(fw::Object* wall, const QString& addedNodeUnique,
                                                  AccessorDoc& accessor, Floor* floor) = 0;

    static IUndoEditorModel& absent();
};

// The editor's delete and cut steps as the copy-paste manager registers them, installed at start-up.
struct ICPUndoDelete;
ICPUndoDelete& transactionsCPUndoDelete();
