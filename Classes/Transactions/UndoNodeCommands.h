#pragma once
// Undo and redo of the end of a node drag. One that joined nothing: the node and what it drags
// along move by the vector, and the doors and windows of the walls at the node go back to the
// positions recorded with the command. One that joined a node or a wall: the items are deleted
// and made again from copy descriptions with their uniques.

#include "Classes/Transactions/UndoEditorCmd.h"
#include "Classes/Transactions/UndoGraphEditing.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>

#include <vector>

class UndoMoveNodeAndDontConnectBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveNodeAndDontConnectBase, UndoEditorCmd)
public:
    UndoMoveNodeAndDontConnectBase* initWithActionName(const QString& actionName, fw::Object* node, fw::Point vector,
                                                       const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                       AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    const QString& nodeUnique() const { return _nodeUnique; }
    fw::Point nodeVector() const { return _nodeVector; }

protected:
    virtual fw::Ref<UndoMoveNodeAndDontConnectBase> _makeOpposite() const = 0;
    // Moves the node's dependencies by the vector, puts the gaps back and spreads the change.
    void _moveInFloorAccessor(Floor* floor, const fw::Array& items);
    fw::Ref<UndoMoveNodeAndDontConnectBase> _twinFor(fw::Object* node, const fw::Ref<fw::Dictionary>& positions,
                                                     AccessorDoc& accessor) const;
    QString _floorUnique;
    fw::Ref<fw::Array> _identifiers;
    QString _nodeUnique;
    fw::Point _nodeVector;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
};
class UndoMoveNodeAndDontConnect : public UndoMoveNodeAndDontConnectBase {
    FW_OBJECT(UndoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase)
public:
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    fw::Ref<UndoMoveNodeAndDontConnectBase> _makeOpposite() const override;
};
class RedoMoveNodeAndDontConnect : public UndoMoveNodeAndDontConnectBase {
    FW_OBJECT(RedoMoveNodeAndDontConnect, UndoMoveNodeAndDontConnectBase)
public:
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    fw::Ref<UndoMoveNodeAndDontConnectBase> _makeOpposite() const override;
};

class AccessorFloor;
class CPDesc;
class Node;
class Wall;

// A free wall end dropped on another node, which took its place: the undo brings the dragged
// node and its wall back where the drag began and removes the wall the connection made; the
// redo makes that wall again and removes the dragged node with its wall.
class UndoMoveNodeAndConnect : public UndoEditorCmd {
    FW_OBJECT(UndoMoveNodeAndConnect, UndoEditorCmd)
public:
    UndoMoveNodeAndConnect* initWithActionName(const QString& actionName, fw::Object* node, fw::Point vector,
                                               fw::Object* anchorNode, const QString& influenceCenterUnique,
                                               const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                               AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _nodeUnique;
    QString _anchorUnique;
    QString _influenceCenterUnique;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
    QStringList _untouchedWallUniques;
    fw::Ref<fw::Array> _cpdescs;
    fw::Point _targetPoint;
    UndoGraphEditing::WallPlaces _nodePlaces;  // of the dragged end and its wall before the connection
};
class RedoMoveNodeAndConnect : public UndoEditorCmd {
    FW_OBJECT(RedoMoveNodeAndConnect, UndoEditorCmd)
public:
    RedoMoveNodeAndConnect* initWithActionName(const QString& actionName, fw::Object* node, fw::Object* anchorNode,
                                               fw::Point vector, const fw::Ref<fw::Array>& keptCPDescs,
                                               const QString& influenceCenterUnique,
                                               const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                               AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

private:
    QString _floorUnique;
    QString _nodeUnique;
    QString _anchorUnique;
    fw::Ref<fw::Array> _keptCPDescs;
    QString _influenceCenterUnique;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
};

// A free wall end dropped on a wall, which was cut there into two walls meeting at the node:
// the undo moves the node back and makes the whole wall again, the redo cuts it again at the
// drop point, each opening into the half under it.
class UndoMoveNodeAndConnectToWallBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveNodeAndConnectToWallBase, UndoEditorCmd)
public:
    UndoMoveNodeAndConnectToWallBase* initWithActionName(const QString& actionName, fw::Object* node,
                                                         fw::Point nodeOrigin, const fw::Ref<CPDesc>& anchorWallCPDesc,
                                                         const QString& movingWallUnique,
                                                         const QString& influenceCenterUnique,
                                                         const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                         AccessorDoc& accessor);
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    QString debugString() const;
    // The cut itself, shared with the node-to-wall connector: the wall's openings sorted at the
    // point, the node moved there, the wall replaced by origin -> node and node -> destination
    // (copies of its description), every opening docked into the half under it. Answers the two
    // halves (empty on invalid input).
    static std::vector<Wall*> connectNodeToWall(Node* node, Wall* wall, fw::Point point, bool identicalIDs,
                                                AccessorFloor& accessor);

protected:
    fw::Ref<UndoCmdSelection> _finish(fw::Object* node, fw::Point origin, const fw::Ref<fw::Dictionary>& positions,
                                      const fw::Ref<fw::Dictionary>& placements, bool undo, AccessorDoc& accessor);
    // The placements (`GapPlacement`) of the cut wall's openings on the other side of this step:
    // docking into the whole wall or into a half takes each origin from where it stands.
    static fw::Ref<fw::Dictionary> _placementsOfWalls(const std::vector<Wall*>& walls);
    QString _floorUnique;
    QString _nodeUnique;
    fw::Point _nodeOrigin;
    fw::Ref<CPDesc> _anchorWallCPDesc;
    QString _movingWallUnique;
    QString _influenceCenterUnique;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
    fw::Ref<fw::Dictionary> _wallGapPlacements;
};
class UndoMoveNodeAndConnectToWall : public UndoMoveNodeAndConnectToWallBase {
    FW_OBJECT(UndoMoveNodeAndConnectToWall, UndoMoveNodeAndConnectToWallBase)
public:
    UndoMoveNodeAndConnectToWall* initWithActionName(const QString& actionName, fw::Object* node, fw::Point nodeOrigin,
                                                     const fw::Ref<CPDesc>& anchorWallCPDesc,
                                                     const QString& movingWallUnique,
                                                     const QString& influenceCenterUnique,
                                                     const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                     AccessorDoc& accessor);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
};
class RedoMoveNodeAndConnectToWall : public UndoMoveNodeAndConnectToWallBase {
    FW_OBJECT(RedoMoveNodeAndConnectToWall, UndoMoveNodeAndConnectToWallBase)
public:
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
};
