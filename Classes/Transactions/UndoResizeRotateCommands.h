#pragma once
// Undo and redo of resizing a library item or rotating a piece of furniture: made when the
// gesture begins, each restores the absolute values recorded, and its twin records the item's
// values at the moment it runs.

#include "Classes/Transactions/UndoEditorCmd.h"

#include "Platform/Graphics/Geometry.h"

class UndoTransformSelectableBase : public UndoEditorCmd {
    FW_OBJECT(UndoTransformSelectableBase, UndoEditorCmd)
public:
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> doGetDesiredFloorUniques() override;
    const QString& itemUnique() const { return _itemUnique; }

protected:
    void _recordIdentity(fw::Object* item);
    virtual void _record(fw::Object* item) = 0;
    virtual void _write(fw::Object* item) const = 0;
    virtual fw::Ref<UndoTransformSelectableBase> _makeOpposite() const = 0;
    virtual const char* _executeName() const = 0;

    QString _floorUnique;
    QString _itemUnique;
    const fw::Class* _itemClass = nullptr;
};

class UndoResizeSelectableBase : public UndoTransformSelectableBase {
    FW_OBJECT(UndoResizeSelectableBase, UndoTransformSelectableBase)
public:
    UndoResizeSelectableBase* initWithActionName(const QString& actionName, fw::Object* xmlSelectable,
                                                 AccessorDoc& accessor);
    fw::Point origin() const { return _origin; }
    fw::Size size() const { return _size; }
    float height() const { return _height.toFloat(); }

protected:
    void _record(fw::Object* item) override;
    void _write(fw::Object* item) const override;

private:
    fw::Point _origin;
    fw::Size _size;
    fw::Value _height;  // null: the item stores no height, and writing it back leaves none
};
class UndoResizeSelectable : public UndoResizeSelectableBase {
    FW_OBJECT(UndoResizeSelectable, UndoResizeSelectableBase)
protected:
    fw::Ref<UndoTransformSelectableBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[UndoResizeSelectable doExecute:]"; }
};
class RedoResizeSelectable : public UndoResizeSelectableBase {
    FW_OBJECT(RedoResizeSelectable, UndoResizeSelectableBase)
protected:
    fw::Ref<UndoTransformSelectableBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[RedoResizeSelectable doExecute:]"; }
};

class UndoRotateSelectableBase : public UndoTransformSelectableBase {
    FW_OBJECT(UndoRotateSelectableBase, UndoTransformSelectableBase)
public:
    UndoRotateSelectableBase* initWithActionName(const QString& actionName, fw::Object* selectable,
                                                 AccessorDoc& accessor);
    float rotation() const { return _rotation; }

protected:
    void _record(fw::Object* item) override;
    void _write(fw::Object* item) const override;

private:
    float _rotation = 0;
};
class UndoRotateSelectable : public UndoRotateSelectableBase {
    FW_OBJECT(UndoRotateSelectable, UndoRotateSelectableBase)
protected:
    fw::Ref<UndoTransformSelectableBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[UndoRotateSelectable doExecute:]"; }
};
class RedoRotateSelectable : public UndoRotateSelectableBase {
    FW_OBJECT(RedoRotateSelectable, UndoRotateSelectableBase)
protected:
    fw::Ref<UndoTransformSelectableBase> _makeOpposite() const override;
    const char* _executeName() const override { return "-[RedoRotateSelectable doExecute:]"; }
};
