#pragma once
// The undoable step of the plan's auto-correction of two crossing walls: the crossing walls are
// replaced by pieces that meet in a node at the crossing. Both directions re-create walls from
// descriptions and delete the others; the opposite is registered after the change, since it
// names the walls just re-created.

#include "Classes/Transactions/UndoPasteCommands.h"

class UndoAutoCorrectIntersectionBase : public UndoPasteBase {
    FW_OBJECT(UndoAutoCorrectIntersectionBase, UndoPasteBase)
public:
    UndoAutoCorrectIntersectionBase* initWithActionName(const QString& actionName, const fw::Array& cpdescsToRestore,
                                                        const fw::Array& identifiersToDelete, const QString& floorUnique,
                                                        AccessorDoc& accessor);
    int doGetDesiredACClass() override { return ACFloor; }
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

    const QString& floorUnique() const { return _floorUnique; }
    fw::Array* identifiersToDelete() const { return _identifiersToDelete.get(); }
    fw::Array* cpdescsToRestore() const { return _cpdescsToRestore.get(); }

protected:
    virtual fw::Ref<UndoAutoCorrectIntersectionBase> makeOpposite() const = 0;
    // The undo resolves the walls to delete again after re-creating; the redo deletes those it
    // resolved first.
    virtual bool resolvesAgainBeforeDeleting() const = 0;

private:
    QString _floorUnique;
    fw::Ref<fw::Array> _identifiersToDelete = fw::make<fw::Array>();
    fw::Ref<fw::Array> _cpdescsToRestore = fw::make<fw::Array>();
};

class UndoAutoCorrectIntersection : public UndoAutoCorrectIntersectionBase {
    FW_OBJECT(UndoAutoCorrectIntersection, UndoAutoCorrectIntersectionBase)
protected:
    fw::Ref<UndoAutoCorrectIntersectionBase> makeOpposite() const override;
    bool resolvesAgainBeforeDeleting() const override { return true; }
};

class RedoAutoCorrectIntersection : public UndoAutoCorrectIntersectionBase {
    FW_OBJECT(RedoAutoCorrectIntersection, UndoAutoCorrectIntersectionBase)
protected:
    fw::Ref<UndoAutoCorrectIntersectionBase> makeOpposite() const override;
    bool resolvesAgainBeforeDeleting() const override { return false; }
};
