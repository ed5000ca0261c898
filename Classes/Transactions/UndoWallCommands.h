#pragma once
// Undo and redo of splitting a wall at a new node: the undo pastes the whole wall back between
// its two nodes and removes the split node with both halves; the redo replaces the wall by the
// split node and its halves again. Doors and windows go with the descriptions' wall links.

#include "Classes/Transactions/UndoEditorCmd.h"

class CPDesc;

class UndoSplitWall : public UndoEditorCmd {
    FW_OBJECT(UndoSplitWall, UndoEditorCmd)
public:
    UndoSplitWall* initWithActionName(const QString& actionName, const fw::Ref<CPDesc>& cpdesc, fw::Object* origin,
                                      fw::Object* destination, fw::Object* split, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    fw::Ref<CPDesc> _cpdesc;
    QString _originUnique;
    QString _destinationUnique;
    QString _splitUnique;
};

class RedoSplitWall : public UndoEditorCmd {
    FW_OBJECT(RedoSplitWall, UndoEditorCmd)
public:
    RedoSplitWall* initWithActionName(const QString& actionName, fw::Object* wall, const fw::Ref<fw::Array>& cpdescs,
                                      const QString& splitNodeUnique, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _wallUnique;
    fw::Ref<fw::Array> _cpdescs;
    QString _splitNodeUnique;
};
