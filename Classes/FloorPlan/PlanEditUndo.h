#pragma once
// The undo steps the plan's key moves and drops register, and what a move keeps of the doors and
// windows it influences (the document's undo facade and the editor's undo commands answer it).

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

class AccessorDoc;

class IPlanEditUndo {
public:
    virtual ~IPlanEditUndo() = default;
    // The positions of the doors and windows that moving the items influences.
    virtual fw::Ref<fw::Dictionary> influencedGapPositions(const fw::Array& items, AccessorDoc& accessor) = 0;
    // One undo step for a whole move of the selection.
    virtual void prepareUndoMoveSelectedItems(const fw::Array& items, fw::Object* firstItem, fw::Point firstItemOriginAtBegin,
                                              const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                              const fw::Dictionary* keptRoomPlaneDescs, AccessorDoc& accessor) = 0;
    // The undo of creating a piece of furniture, a door or a window.
    virtual void prepareUndoCreateXMLSelectable(fw::Object* item, AccessorDoc& accessor) = 0;
    static IPlanEditUndo& absent();
};
