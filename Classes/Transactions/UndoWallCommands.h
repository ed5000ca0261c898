#pragma once
// Undo and redo of splitting a wall at a new node: the undo pastes the whole wall back between
// its two nodes and removes the split node with both halves; the redo replaces the wall by the
// split node and its halves again. Doors and windows go with the descriptions' wall links, and
// each then takes back the whole placement it had on the other side of the step.

#include "Classes/Transactions/UndoEditorCmd.h"

class CPDesc;

class UndoSplitWall : public UndoEditorCmd {
    FW_OBJECT(UndoSplitWall, UndoEditorCmd)
public:
    // gapPlacements: the wall's doors and windows as they stood before the split (GapPlacement).
    UndoSplitWall* initWithActionName(const QString& actionName, const fw::Ref<CPDesc>& cpdesc, fw::Object* origin,
                                      fw::Object* destination, fw::Object* split,
                                      const fw::Ref<fw::Dictionary>& gapPlacements, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    fw::Ref<CPDesc> _cpdesc;
    QString _originUnique;
    QString _destinationUnique;
    QString _splitUnique;
    fw::Ref<fw::Dictionary> _gapPlacements;
};

class RedoSplitWall : public UndoEditorCmd {
    FW_OBJECT(RedoSplitWall, UndoEditorCmd)
public:
    RedoSplitWall* initWithActionName(const QString& actionName, fw::Object* wall, const fw::Ref<fw::Array>& cpdescs,
                                      const QString& splitNodeUnique, const fw::Ref<fw::Dictionary>& gapPlacements,
                                      AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _wallUnique;
    fw::Ref<fw::Array> _cpdescs;
    QString _splitNodeUnique;
    fw::Ref<fw::Dictionary> _gapPlacements;
};
