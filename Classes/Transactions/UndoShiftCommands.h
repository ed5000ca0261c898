#pragma once
// Undo and redo of moving items to the storey above or below. The move deletes the items on
// their floor and makes them again, with new uniques, on the neighbour floor; each step re-creates
// one set from its descriptions with the uniques it had and deletes the other, so both sets keep
// their uniques however often the step is undone and redone.

#include "Classes/Transactions/UndoCommandBase.h"

// A set of shifted items: the descriptions of the items and what they depend on, and the
// identities of the items themselves, in their order.
class USIDesc : public fw::Object {
    FW_OBJECT(USIDesc, fw::Object)
public:
    USIDesc* initWithItems(const fw::Array& items, AccessorDoc& accessor);
    static fw::Ref<USIDesc> descWithItems(const fw::Array& items, AccessorDoc& accessor);
    fw::Array* cpdescs() const { return _cpdescs.get(); }
    fw::Array* identifiers() const { return _identifiers.get(); }

private:
    fw::Ref<fw::Array> _cpdescs = fw::make<fw::Array>();
    fw::Ref<fw::Array> _identifiers = fw::make<fw::Array>();
};

class UndoShiftItemsBase : public UndoCommandBase {
    FW_OBJECT(UndoShiftItemsBase, UndoCommandBase)
public:
    UndoShiftItemsBase* initWithActionName(const QString& actionName, const fw::Ref<USIDesc>& toDelete,
                                           const fw::Ref<USIDesc>& toRestore, AccessorDoc& accessor);
    // The floor the restored items stand on is shown, so that the selection of them is seen.
    bool doGetWantsChangeOfCurrentFloor() override { return true; }
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    USIDesc* toDelete() const { return _toDelete.get(); }
    USIDesc* toRestore() const { return _toRestore.get(); }

protected:
    // The twin's class; the base has none.
    virtual fw::Ref<UndoShiftItemsBase> makeOpposite() const { return {}; }

private:
    fw::Ref<USIDesc> _toRestore;
    fw::Ref<USIDesc> _toDelete;
};

class UndoShiftItems : public UndoShiftItemsBase {
    FW_OBJECT(UndoShiftItems, UndoShiftItemsBase)
protected:
    fw::Ref<UndoShiftItemsBase> makeOpposite() const override;
};

class RedoShiftItems : public UndoShiftItemsBase {
    FW_OBJECT(RedoShiftItems, UndoShiftItemsBase)
protected:
    fw::Ref<UndoShiftItemsBase> makeOpposite() const override;
};
