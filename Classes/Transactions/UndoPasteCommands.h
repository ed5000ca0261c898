#pragma once
// A paste or a duplicate is undone by deleting the items it made and redone by making them again
// from their descriptions with the uniques they had, so that later steps naming them stay valid.

#include "Classes/Transactions/UndoCommandBase.h"

class UndoPasteBase : public UndoCommandBase {
    FW_OBJECT(UndoPasteBase, UndoCommandBase)
public:
    bool doGetWantsChangeOfCurrentFloor() override { return true; }
    int doGetDesiredACClass() override { return ACDocument; }
};

class UndoPaste : public UndoPasteBase {
    FW_OBJECT(UndoPaste, UndoPasteBase)
public:
    UndoPaste* initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Array* identifiers() const { return _identifiers.get(); }

private:
    fw::Ref<fw::Array> _identifiers = fw::make<fw::Array>();
};

class RedoPaste : public UndoPasteBase {
    FW_OBJECT(RedoPaste, UndoPasteBase)
public:
    // Describes the items (and what their deletion takes along) now, while they exist.
    RedoPaste* initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Array* cpdescs() const { return _cpdescs.get(); }

private:
    fw::Ref<fw::Array> _cpdescs = fw::make<fw::Array>();
};

// The editor commands' floor-by-floor steps: delete items, each floor under its own floor
// accessor; re-create descriptions with their uniques, connected to the items that exist.
void UndoPasteDeleteItemsFloorByFloor(const fw::Array& items);
fw::Ref<fw::Array> UndoPastePasteCPDescsFloorByFloor(const fw::Array& cpdescs, AccessorDoc& accessor);
