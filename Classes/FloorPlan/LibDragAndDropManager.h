#pragma once
// The drop of a library model from the furniture gallery onto the plan: a door or window goes
// into the wall under the pointer (outlined while the drag hovers), anything else becomes a piece
// of furniture centred on the drop point. The same creation serves drops onto the 3D view.

#include "Classes/FloorPlan/PendingManagers.h"

class DocumentHandle;
class Wall;

class LibDragAndDropManager : public PendingManager, public IFVDragAndDropManager {
    FW_OBJECT(LibDragAndDropManager, PendingManager)
public:
    Manager* initWithAccessor(AccessorDoc& accessor) override;
    bool fvdAcceptsDraggingInfo(fw::DraggingInfo* info) override;
    unsigned fvdDraggingEntered(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void fvdDraggingExited(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    unsigned fvdDraggingUpdated(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    bool fvdPerformDragOperation(fw::DraggingInfo* info, AccessorFloor& accessor) override;
    void drawRect(fw::Rect rect, AccessorDoc& accessor) override;
    void itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor) override;

    // Creates the item of the library model at the plan point p, registers its undo and
    // selects it; the new item, or null.
    static fw::Object* createFromLibData(fw::Object* libData, DocumentHandle* document, fw::Point p, AccessorFloor& accessor);
    // Whether the library model is a door or a window.
    static bool libDataRepresentsGap(fw::Object* libData);

    Wall* wall() const { return _wall; }
    fw::Point cor() const { return _cor; }

private:
    void _flushData();
    bool _isDraggingLibGapItem(fw::DraggingInfo* info) const;

    fw::Point _cor;
    Wall* _wall = nullptr;  // not retained
};
