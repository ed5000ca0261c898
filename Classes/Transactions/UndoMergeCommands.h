#pragma once
// Undo and redo of the two merges of the plan editor. Merging a node between two walls replaces
// them by one wall between their far ends; its undo brings the node and both walls back with
// their uniques and puts every opening back where it stood. Merging a loose wall end into
// another node replaces its wall by one ending at that node; its undo brings the loose end and
// its wall back and the openings to their kept positions.

#include "Classes/Transactions/UndoEditorCmd.h"

#include "Classes/Transactions/UndoGraphEditing.h"

#include "Platform/Core/Dictionary.h"

class CPDesc;

class UndoMerge1Node : public UndoEditorCmd {
    FW_OBJECT(UndoMerge1Node, UndoEditorCmd)
public:
    UndoMerge1Node* initWithActionName(const QString& actionName, const QString& floorUnique,
                                       const QString& abbrWallUnique, const QString& mergedNodeUnique,
                                       const fw::Ref<fw::Array>& cpdescs, const fw::Ref<fw::Dictionary>& originsForGapUniques,
                                       const UndoGraphEditing::WallPlaces& wallPlaces, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _abbrWallUnique;
    QString _mergedNodeUnique;
    fw::Ref<fw::Array> _cpdescs;
    fw::Ref<fw::Dictionary> _originsForGapUniques;
    UndoGraphEditing::WallPlaces _wallPlaces;  // of the node and its two walls before the join
};

class RedoMerge1Node : public UndoEditorCmd {
    FW_OBJECT(RedoMerge1Node, UndoEditorCmd)
public:
    RedoMerge1Node* initWithActionName(const QString& actionName, AccessorDoc& accessor, fw::Object* node,
                                       const fw::Ref<fw::Array>& keptCPDescs, const QString& keptWallUnique,
                                       const fw::Ref<fw::Dictionary>& originsForGapUniques,
                                       const fw::Ref<fw::Dictionary>& joinedPlacements = {});
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _nodeUnique;
    fw::Ref<fw::Array> _keptCPDescs;
    QString _keptWallUnique;
    fw::Ref<fw::Dictionary> _originsForGapUniques;
    // The placements (`GapPlacement`) of the joined wall's openings before the undo split it.
    fw::Ref<fw::Dictionary> _joinedPlacements;
};

class UndoMerge2Nodes : public UndoEditorCmd {
    FW_OBJECT(UndoMerge2Nodes, UndoEditorCmd)
public:
    UndoMerge2Nodes* initWithActionName(const QString& actionName, fw::Object* newWall, fw::Object* oldWall,
                                        fw::Object* mergable, fw::Object* anchor,
                                        const fw::Ref<fw::Dictionary>& influencedGapPositions, AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    fw::Ref<CPDesc> _oldWallCPDesc;
    fw::Ref<CPDesc> _mergableCPDesc;
    QString _newWallUnique;
    QString _anchorUnique;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
    UndoGraphEditing::WallPlaces _mergablePlaces;  // of the loose end and its wall before the merge
};

class RedoMerge2Nodes : public UndoEditorCmd {
    FW_OBJECT(RedoMerge2Nodes, UndoEditorCmd)
public:
    RedoMerge2Nodes* initWithActionName(const QString& actionName, const QString& floorUnique,
                                        const fw::Ref<fw::Array>& keptCPDescs, const QString& oldWallUnique,
                                        const QString& newWallUnique, const QString& mergableUnique,
                                        const QString& anchorUnique, const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                        AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    fw::Ref<fw::Array> _keptCPDescs;
    QString _oldWallUnique;
    QString _newWallUnique;
    QString _mergableUnique;
    QString _anchorUnique;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
};
