#pragma once
// Undo and redo of a wall drawn with the wall tool. Where an end of the wall split an existing
// wall, the undo also joins that wall again (the split node goes with its halves) and the redo
// splits it again from the recorded descriptions, so the split is no step of its own. Each also
// puts back the whole placement (GapPlacement) the split walls' openings had on the other side of
// the step: docking into the joined wall or into the halves takes each origin and angle afresh.

#include "Classes/Transactions/UndoEditorCmd.h"

class CPDesc;

class UndoWTNewWall : public UndoEditorCmd {
    FW_OBJECT(UndoWTNewWall, UndoEditorCmd)
public:
    UndoWTNewWall* initWithActionName(const QString& actionName, fw::Object* wall, bool mergeAtOrigin,
                                      bool mergeAtDestination, const fw::Ref<CPDesc>& oldWallAtOriginCPDesc,
                                      const fw::Ref<CPDesc>& oldWallAtDestinationCPDesc, AccessorDoc& accessor,
                                      const fw::Ref<fw::Dictionary>& gapPlacements = {});
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _wallUnique;
    QString _floorUnique;
    bool _mergeAtOrigin = false;
    bool _mergeAtDestination = false;
    fw::Ref<CPDesc> _oldWallAtOriginCPDesc;
    fw::Ref<CPDesc> _oldWallAtDestinationCPDesc;
    fw::Ref<fw::Dictionary> _gapPlacements;  // the split walls' openings, as they stood whole
};

class RedoWTNewWall : public UndoEditorCmd {
    FW_OBJECT(RedoWTNewWall, UndoEditorCmd)
public:
    RedoWTNewWall* initWithActionName(const QString& actionName, const fw::Ref<CPDesc>& cpdescForWall,
                                      const fw::Ref<CPDesc>& cpdescForOrigin,
                                      const fw::Ref<CPDesc>& cpdescForDestination, bool mergeAtOrigin,
                                      bool mergeAtDestination, const QString& abbrUnique1, const QString& abbrUnique2,
                                      const fw::Ref<fw::Array>& cpdescs1, const fw::Ref<fw::Array>& cpdescs2,
                                      AccessorDoc& accessor, const fw::Ref<fw::Dictionary>& gapPlacements = {});
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    fw::Ref<CPDesc> _cpdescForWall;
    fw::Ref<CPDesc> _cpdescForOrigin;
    fw::Ref<CPDesc> _cpdescForDest;
    bool _mergeAtOrigin = false;
    bool _mergeAtDestination = false;
    QString _abbrUnique1;
    QString _abbrUnique2;
    fw::Ref<fw::Array> _cpdescs1;
    fw::Ref<fw::Array> _cpdescs2;
    fw::Ref<fw::Dictionary> _gapPlacements;  // the same openings, as they stood on the halves
};
