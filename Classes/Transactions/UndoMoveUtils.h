#pragma once
// The state of one dragged item at the start of its drag, parked in the item's own properties
// until the drag ends ("originAtBeginMoveObject", "rotationAtBeginMoveObject",
// "wallUniqueAtBeginMoveObject"), the move vector taken from it, and the change-only writes of
// an origin or a rotation that the move commands apply.

#include "Platform/Core/Array.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>

class AccessorDoc;
class GapPlacement;

class UndoMoveUtils {
public:
    static void storeOriginAtBeginMoveObject(fw::Object* item);
    static void storeOriginAtBeginMoveObject(fw::Object* item, fw::Point origin);
    static void removeOriginAtBeginMoveObject(fw::Object* item);
    static void storeRotationAtBeginMoveObject(fw::Object* item);
    static void removeRotationAtBeginMoveObject(fw::Object* item);
    static void storeWallUniqueAtBeginMoveGap(fw::Object* gap);
    static void removeWallUniqueAtBeginMoveGap(fw::Object* gap);

    // Begin origin minus current origin: what takes the item back to where the drag began.
    static fw::Point vectorForSelectable(fw::Object* item);
    static fw::Point originAtBeginMoveObjectForSelectable(fw::Object* item);
    static float rotationAtBeginMoveObjectForSelectable(fw::Object* item);
    // "" for a gap that was not docked; null when nothing was stored.
    static QString wallUniqueAtBeginMoveObjectForGap(fw::Object* gap);

    // The gap's whole placement when its drag began, kept beside the item (never in its
    // properties) from storeWallUniqueAtBeginMoveGap to removeWallUniqueAtBeginMoveGap.
    static GapPlacement* placementAtBeginMoveGap(fw::Object* gap);

    // Nodes and library items only; anything else is left alone.
    static void applyOrigin(fw::Point origin, fw::Object* item);
    static void applyRotation(float rotation, fw::Object* item);
    static void updateGapsForDraggingDependencies(const fw::Array& items, AccessorDoc& accessor);
};
