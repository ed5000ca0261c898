#pragma once
// Undo and redo of creating a library item (furniture, stairs, doors, windows) and of deleting
// or cutting plan items: the side that removes items records uniques, the side that brings them
// back records copy descriptions taken just before the items went.

#include "Classes/Transactions/UndoEditorCmd.h"
#include "Classes/Transactions/UndoGraphEditing.h"

class CPDesc;

class UndoCreateXMLSelectable : public UndoEditorCmd {
    FW_OBJECT(UndoCreateXMLSelectable, UndoEditorCmd)
public:
    UndoCreateXMLSelectable* initWithActionName(const QString& actionName, fw::Object* xmlSelectable,
                                                AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    const QString& itemUnique() const { return _itemUnique; }

private:
    QString _floorUnique;
    QString _itemUnique;
    const fw::Class* _itemClass = nullptr;
};

class RedoCreateXMLSelectable : public UndoEditorCmd {
    FW_OBJECT(RedoCreateXMLSelectable, UndoEditorCmd)
public:
    RedoCreateXMLSelectable* initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                const fw::Ref<CPDesc>& cpdesc, const fw::Class* itemClass);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    fw::Ref<CPDesc> _cpdesc;
    const fw::Class* _itemClass = nullptr;
};

class UndoDelete : public UndoEditorCmd {
    FW_OBJECT(UndoDelete, UndoEditorCmd)
public:
    // Describes the items and everything their deletion takes along, now, while they exist.
    UndoDelete* initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Array* cpdescs() const { return _cpdescs.get(); }
    fw::Array* selectionIdentifiers() const { return _selectionIdentifiers.get(); }

private:
    fw::Ref<fw::Array> _cpdescs = fw::make<fw::Array>();
    fw::Ref<fw::Array> _selectionIdentifiers = fw::make<fw::Array>();
    UndoGraphEditing::ItemPlaces _places;  // where the items stood, given back after the paste
};

class RedoDelete : public UndoEditorCmd {
    FW_OBJECT(RedoDelete, UndoEditorCmd)
public:
    RedoDelete* initWithActionName(const QString& actionName, const fw::Array& items, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    fw::Ref<fw::Array> _identifiers = fw::make<fw::Array>();
};
