#pragma once
// The background editor's steps on the plan images of a floor's background layer: creating,
// deleting, moving, resizing and rotating them. Like every command they keep uniques and
// descriptions and find the images again by unique under a background accessor.

#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoCommandBase.h"

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Geometry.h"

// The background layers, images and container (the background editor's model).
struct IUndoBackground {
    virtual ~IUndoBackground() = default;
    // BgItemForUnique: the image of that unique among the background accessor's items; null (logged) when gone.
    virtual fw::Object* bgItemForUnique(AccessorDoc& accessor, const QString& unique) = 0;
    virtual QString uniqueOfBgItem(fw::Object* item) = 0;
    // BgItem::cpdesc, and the image made again from it in the layer (through the layer's container).
    virtual fw::Ref<fw::Object> cpdescOfBgItem(fw::Object* item) = 0;
    virtual fw::Object* pasteItemFromCPDesc(fw::Object* cpdesc, fw::Object* layer, bool identicalID,
                                            AccessorDoc& accessor) = 0;
    virtual void deleteBgItems(const fw::Array& items, AccessorDoc& accessor) = 0;
    virtual fw::Point originOf(fw::Object* item) = 0;
    virtual fw::Size sizeOf(fw::Object* item) = 0;
    virtual float rotationOf(fw::Object* item) = 0;
    virtual void translateAbout(fw::Object* item, fw::Point vector) = 0;
    virtual void setOrigin(fw::Object* item, fw::Point origin) = 0;
    virtual void setSize(fw::Object* item, fw::Size size) = 0;
    virtual void setRotation(fw::Object* item, float rotation) = 0;
    // The layer a background step without a live background accessor runs on: the background
    // editor's current layer, else the layer of the selected floor; null when there is none.
    virtual fw::Object* bgLayerForUndo(IModelDocument* document, AccessorDoc* accessor) = 0;
    // The container's layer descriptions (sorted by layer unique) and the container rebuilt from them.
    virtual fw::Ref<fw::Array> layerCPDescsOfContainer(fw::Object* container) = 0;
    virtual void applyBgContainerDesc(fw::Object* container, const fw::Array& layerCPDescs, AccessorDoc& accessor) = 0;
    static IUndoBackground& absent();
};

// One image's description, to make it again.
class BgItemRestoreDesc : public fw::Object {
    FW_OBJECT(BgItemRestoreDesc, fw::Object)
public:
    BgItemRestoreDesc* init();  // not to be used
    BgItemRestoreDesc* initWithBgItem(fw::Object* item);
    static fw::Ref<fw::Array> restoreDescsFromBgItems(const fw::Array& items);
    fw::Object* createBgItemInLayer(fw::Object* layer, bool identicalID, AccessorDoc& accessor) const;
    static fw::Ref<fw::Array> createBgItems(const fw::Array& descs, fw::Object* layer, bool identicalID,
                                            AccessorDoc& accessor);

private:
    fw::Ref<fw::Object> _cpdesc;
};

class UndoBgCmd : public UndoCommandBase {
    FW_OBJECT(UndoBgCmd, UndoCommandBase)
public:
    UndoBgCmd* initWithActionName(const QString& actionName, AccessorDoc& accessor);  // not to be used
    UndoBgCmd* initWithActionName(const QString& actionName, AccessorDoc& accessor, fw::Object* bgLayer);
    int doGetDesiredACClass() override { return ACBackground; }
    fw::Object* doGetBgLayerForAccessorBgConvert() override { return _bgLayer.get(); }
    fw::Object* bgLayer() const { return _bgLayer.get(); }
    static fw::Ref<fw::Array> uniquesFromBgItems(const fw::Array& items);
    static fw::Ref<fw::Array> bgItemsForUniques(const fw::Array& uniques, AccessorDoc& accessor);

private:
    fw::Ref<fw::Object> _bgLayer;
};

// Removes images recorded by unique; its twin makes them again from their descriptions.
class UndoRemoveBgItemsBase : public UndoBgCmd {
    FW_OBJECT(UndoRemoveBgItemsBase, UndoBgCmd)
public:
    UndoRemoveBgItemsBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const fw::Array& bgItems,
                                              fw::Object* bgLayer);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<class UndoReAddBgItemsBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _uniques;
};

class UndoReAddBgItemsBase : public UndoBgCmd {
    FW_OBJECT(UndoReAddBgItemsBase, UndoBgCmd)
public:
    UndoReAddBgItemsBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const fw::Array& bgItems,
                                             fw::Object* bgLayer);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoRemoveBgItemsBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _restoreDescs;
};

class UndoCreateBgItems : public UndoRemoveBgItemsBase {
    FW_OBJECT(UndoCreateBgItems, UndoRemoveBgItemsBase)
protected:
    fw::Ref<UndoReAddBgItemsBase> _makeOpposite() const override;
};
class RedoDeleteBgItems : public UndoRemoveBgItemsBase {
    FW_OBJECT(RedoDeleteBgItems, UndoRemoveBgItemsBase)
protected:
    fw::Ref<UndoReAddBgItemsBase> _makeOpposite() const override;
};
class RedoCreateBgItems : public UndoReAddBgItemsBase {
    FW_OBJECT(RedoCreateBgItems, UndoReAddBgItemsBase)
protected:
    fw::Ref<UndoRemoveBgItemsBase> _makeOpposite() const override;
};
class UndoDeleteBgItems : public UndoReAddBgItemsBase {
    FW_OBJECT(UndoDeleteBgItems, UndoReAddBgItemsBase)
protected:
    fw::Ref<UndoRemoveBgItemsBase> _makeOpposite() const override;
};

// Moves images by a vector; the twin moves them back.
class UndoMoveBgItemsBase : public UndoBgCmd {
    FW_OBJECT(UndoMoveBgItemsBase, UndoBgCmd)
public:
    UndoMoveBgItemsBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, const fw::Array& bgItems,
                                            fw::Object* bgLayer, fw::Point vector);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual fw::Ref<UndoMoveBgItemsBase> _makeOpposite() const = 0;

private:
    fw::Ref<fw::Array> _uniques;
    fw::Point _vector;
};
class UndoMoveBgItems : public UndoMoveBgItemsBase {
    FW_OBJECT(UndoMoveBgItems, UndoMoveBgItemsBase)
protected:
    fw::Ref<UndoMoveBgItemsBase> _makeOpposite() const override;
};
class RedoMoveBgItems : public UndoMoveBgItemsBase {
    FW_OBJECT(RedoMoveBgItems, UndoMoveBgItemsBase)
protected:
    fw::Ref<UndoMoveBgItemsBase> _makeOpposite() const override;
};

// Sets one image's origin and size, or its rotation, to the values recorded.
class UndoTransformBgItemBase : public UndoBgCmd {
    FW_OBJECT(UndoTransformBgItemBase, UndoBgCmd)
public:
    UndoTransformBgItemBase* initWithActionName(const QString& actionName, AccessorDoc& accessor, fw::Object* bgLayer,
                                                fw::Object* bgItem);
    fw::Ref<UndoCmdSelection> doExecute(AccessorDoc& accessor) override;

protected:
    virtual bool _rotates() const = 0;
    virtual fw::Ref<UndoTransformBgItemBase> _makeOpposite() const = 0;

private:
    QString _unique;
    fw::Point _origin;
    fw::Size _size;
    float _rotation = 0;
};
class UndoResizeBgItem : public UndoTransformBgItemBase {
    FW_OBJECT(UndoResizeBgItem, UndoTransformBgItemBase)
protected:
    bool _rotates() const override { return false; }
    fw::Ref<UndoTransformBgItemBase> _makeOpposite() const override;
};
class RedoResizeBgItem : public UndoTransformBgItemBase {
    FW_OBJECT(RedoResizeBgItem, UndoTransformBgItemBase)
protected:
    bool _rotates() const override { return false; }
    fw::Ref<UndoTransformBgItemBase> _makeOpposite() const override;
};
class UndoRotateBgItem : public UndoTransformBgItemBase {
    FW_OBJECT(UndoRotateBgItem, UndoTransformBgItemBase)
protected:
    bool _rotates() const override { return true; }
    fw::Ref<UndoTransformBgItemBase> _makeOpposite() const override;
};
class RedoRotateBgItem : public UndoTransformBgItemBase {
    FW_OBJECT(RedoRotateBgItem, UndoTransformBgItemBase)
protected:
    bool _rotates() const override { return true; }
    fw::Ref<UndoTransformBgItemBase> _makeOpposite() const override;
};

// A background image's property, found again by unique in its layer.
class BgItemPropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(BgItemPropertiesDesc, ValuePropertiesDesc)
public:
    BgItemPropertiesDesc* initWithBgItem(fw::Object* item, fw::Object* bgLayer, const QString& key);
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> touchedItems(AccessorDoc& accessor) override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    fw::WeakRef<fw::Object> _bgLayer;
    QString _unique;
};

// The whole background container: one description per layer, rebuilt on rollback.
class BgContainerPropertiesDesc : public PropertiesDesc {
    FW_OBJECT(BgContainerPropertiesDesc, PropertiesDesc)
public:
    BgContainerPropertiesDesc* initWithBgContainer(fw::Object* container);
    fw::Object* undoChangeable(AccessorDoc& accessor) override;  // forbidden: logs
    fw::Ref<PropertiesDesc> updatedCopy(AccessorDoc& accessor) override;
    void rollbackProperty(AccessorDoc& accessor) override;
    bool isEqualToPropertiesDesc(const BgContainerPropertiesDesc* other) const;
    fw::Array* layerCPDescs() const { return _layerCPDescs.get(); }

private:
    fw::WeakRef<fw::Object> _bgContainer;
    fw::Ref<fw::Array> _layerCPDescs;
};
