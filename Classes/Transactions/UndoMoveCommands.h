#pragma once
// Undo and redo of a move in the floor plan: a selection of several items (or any key move), a
// wall with what it drags along, a piece of furniture, a door or window. Each pair holds the
// vector it applies; the twin it registers gets the negated one.

#include "Classes/Transactions/UndoEditorCmd.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <optional>

class GapPlacement;

class UndoMoveSelectedItemsBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveSelectedItemsBase, UndoEditorCmd)
public:
    UndoMoveSelectedItemsBase* initWithActionName(const QString& actionName, const fw::Array& selectedItems,
                                                  fw::Point vector, const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                                  const fw::Dictionary* keptRoomPlaneDescs, AccessorDoc& accessor);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;

    fw::Array* identifiers() const { return _identifiers.get(); }
    fw::Point vector() const { return _vector; }
    fw::Dictionary* influencedGapPositions() const { return _influencedGapPositions.get(); }

protected:
    virtual bool _isUndo() const = 0;
    virtual fw::Ref<UndoMoveSelectedItemsBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _identifiers;
    fw::Point _vector;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
    fw::Ref<fw::Dictionary> _keptRoomPlaneDescs;
};
class UndoMoveSelectedItems : public UndoMoveSelectedItemsBase {
    FW_OBJECT(UndoMoveSelectedItems, UndoMoveSelectedItemsBase)
protected:
    bool _isUndo() const override { return true; }
    fw::Ref<UndoMoveSelectedItemsBase> _makeOpposite() const override;
};
class RedoMoveSelectedItems : public UndoMoveSelectedItemsBase {
    FW_OBJECT(RedoMoveSelectedItems, UndoMoveSelectedItemsBase)
protected:
    bool _isUndo() const override { return false; }
    fw::Ref<UndoMoveSelectedItemsBase> _makeOpposite() const override;
};

// A single wall dragged: its nodes and the gaps it carries move; the gaps of the walls at its
// nodes are put back where they were.
class UndoMoveSelectableBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveSelectableBase, UndoEditorCmd)
public:
    UndoMoveSelectableBase* initWithActionName(const QString& actionName, fw::Object* selectable, fw::Point vector,
                                               const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                               AccessorDoc& accessor);
    // The vector from the item's begin-of-drag origin.
    UndoMoveSelectableBase* initWithActionName(const QString& actionName, fw::Object* selectable,
                                               const fw::Ref<fw::Dictionary>& influencedGapPositions,
                                               AccessorDoc& accessor);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Point senderVector() const { return _senderVector; }

protected:
    virtual fw::Ref<UndoMoveSelectableBase> _makeOpposite() const = 0;

private:
    QString _floorUnique;
    fw::Ref<fw::Array> _identifiers;
    QString _senderUnique;
    const fw::Class* _senderClass = nullptr;
    fw::Point _senderVector;
    fw::Ref<fw::Dictionary> _influencedGapPositions;
};
class UndoMoveSelectable : public UndoMoveSelectableBase {
    FW_OBJECT(UndoMoveSelectable, UndoMoveSelectableBase)
protected:
    fw::Ref<UndoMoveSelectableBase> _makeOpposite() const override;
};
class RedoMoveSelectable : public UndoMoveSelectableBase {
    FW_OBJECT(RedoMoveSelectable, UndoMoveSelectableBase)
protected:
    fw::Ref<UndoMoveSelectableBase> _makeOpposite() const override;
};

// A piece of furniture or a stair: origin by the vector, and the absolute rotation.
class UndoMoveFurnitureBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveFurnitureBase, UndoEditorCmd)
public:
    UndoMoveFurnitureBase* initWithActionName(const QString& actionName, fw::Object* furniture, fw::Point vector,
                                              float rotation, AccessorDoc& accessor);
    // The vector and rotation kept when the drag began.
    UndoMoveFurnitureBase* initWithActionName(const QString& actionName, fw::Object* furniture, AccessorDoc& accessor);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Point vector() const { return _vector; }
    float rotation() const { return _rotation; }

protected:
    virtual fw::Ref<UndoMoveFurnitureBase> _makeOpposite() const = 0;

private:
    QString _floorUnique;
    QString _unique;
    fw::Point _vector;
    float _rotation = 0;
    // Where the vector leads, when it is known exactly (the begin origin, or the origin the
    // twin found): adding and subtracting a vector need not meet the same bits again.
    std::optional<fw::Point> _target;
};
class UndoMoveFurniture : public UndoMoveFurnitureBase {
    FW_OBJECT(UndoMoveFurniture, UndoMoveFurnitureBase)
protected:
    fw::Ref<UndoMoveFurnitureBase> _makeOpposite() const override;
};
class RedoMoveFurniture : public UndoMoveFurnitureBase {
    FW_OBJECT(RedoMoveFurniture, UndoMoveFurnitureBase)
protected:
    fw::Ref<UndoMoveFurnitureBase> _makeOpposite() const override;
};

// A door or window: origin by the vector, and the wall it is to be docked to (null: none).
class UndoMoveGapBase : public UndoEditorCmd {
    FW_OBJECT(UndoMoveGapBase, UndoEditorCmd)
public:
    UndoMoveGapBase* initWithActionName(const QString& actionName, fw::Object* gap, const QString& wallUnique,
                                        fw::Point vector, AccessorDoc& accessor);
    // The wall and vector kept when the drag began.
    UndoMoveGapBase* initWithActionName(const QString& actionName, fw::Object* gap, AccessorDoc& accessor);
    // Whether the gap's wall differs from the one named (null or empty: undocked).
    static bool gapRequiresRedock(fw::Object* gap, const QString& wallUnique);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    fw::Point gapVector() const { return _gapVector; }
    const QString& wallUnique() const { return _wallUnique; }

protected:
    virtual fw::Ref<UndoMoveGapBase> _makeOpposite() const = 0;
    virtual const char* _executeName() const = 0;

private:
    QString _floorUnique;
    QString _gapUnique;
    fw::Point _gapVector;
    QString _wallUnique;
    // The placement the move leads back to, when known: docking again appends the gap to its
    // wall and rewrites its free origin; this puts both back.
    fw::Ref<GapPlacement> _placement;
};
class UndoMoveGap : public UndoMoveGapBase {
    FW_OBJECT(UndoMoveGap, UndoMoveGapBase)
protected:
    fw::Ref<UndoMoveGapBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[UndoMoveGap doExecute:]"; }
};
class RedoMoveGap : public UndoMoveGapBase {
    FW_OBJECT(RedoMoveGap, UndoMoveGapBase)
protected:
    fw::Ref<UndoMoveGapBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[RedoMoveGap doExecute:]"; }
};
