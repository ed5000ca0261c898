#pragma once
// Undo and redo of the end of a node drag that joined nothing: the node and what it drags along
// move by the vector, and the doors and windows of the walls at the node go back to the
// positions recorded with the command.

#include "Classes/Transactions/UndoEditorCmd.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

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
