#pragma once
// The positions of the doors and windows whose placement depends on a moving node or wall (the
// item's influenced gaps), kept while a drag runs and put back exactly by the undo commands.
// A kept dictionary maps gap uniques to GapGeometrics; a later entry for a gap replaces an
// earlier one.

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <QtCore/QString>

class AccessorDoc;
class Floor;

class UndoGapUtils {
public:
    static fw::Ref<fw::Dictionary> unkeptInfluencedGapPositions(fw::Object* item);
    static fw::Ref<fw::Dictionary> unkeptInfluencedGapPositionsForNSelectables(const fw::Array& items);
    // Kept under "influencedGapPositions" in the item's (or the building's) own properties.
    static void keepInfluencedGapPositions(fw::Object* item);
    static void keepInfluencedGapPositionsForNSelectables(const fw::Array& items, fw::Object* editable);
    static fw::Ref<fw::Dictionary> keptInfluencedGapPositions(fw::Object* object);
    static void unkeepInfluencedGapPositions(fw::Object* object);
    static void restoreInfluencedGapPositions(const fw::Dictionary* positions, AccessorDoc& accessor, Floor* floor);
    static void logInfluencedGapPositions(const fw::Dictionary& positions, const QString& message);
};
