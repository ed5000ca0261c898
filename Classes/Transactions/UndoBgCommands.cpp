/*
 * Implements the undo and redo steps for background items, plus the property descriptions that
 * record and roll back their values. Each step finds its items again by unique, or rebuilds them
 * from stored descriptions, changes them through the IUndoBackground seam and registers an
 * opposite step that leads back. Steps therefore hold no pointers to items, which may be deleted
 * and re-created between two runs. Executing or resolving needs a background accessor; without one
 * a step changes nothing and registers no opposite.
 */
#include "Classes/Transactions/UndoBgCommands.h"

#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(BgItemRestoreDesc, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(UndoBgCmd, UndoCommandBase, fw::Abstract)
FW_DEFINE_CLASS(UndoRemoveBgItemsBase, UndoBgCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoReAddBgItemsBase, UndoBgCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoCreateBgItems, UndoRemoveBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoDeleteBgItems, UndoRemoveBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoCreateBgItems, UndoReAddBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoDeleteBgItems, UndoReAddBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoMoveBgItemsBase, UndoBgCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoMoveBgItems, UndoMoveBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoMoveBgItems, UndoMoveBgItemsBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoTransformBgItemBase, UndoBgCmd, fw::Abstract)
FW_DEFINE_CLASS(UndoResizeBgItem, UndoTransformBgItemBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoResizeBgItem, UndoTransformBgItemBase, fw::NotArchivable)
FW_DEFINE_CLASS(UndoRotateBgItem, UndoTransformBgItemBase, fw::NotArchivable)
FW_DEFINE_CLASS(RedoRotateBgItem, UndoTransformBgItemBase, fw::NotArchivable)
FW_DEFINE_CLASS(BgItemPropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)
FW_DEFINE_CLASS(BgContainerPropertiesDesc, PropertiesDesc, fw::NotArchivable)

namespace {
// Stateless fallback for the seam. Lookups answer null and geometry reads answer zero values, so a
// step run against it finds no items; the create, delete and transform steps then end without
// registering an opposite.
struct AbsentUndoBackground final : IUndoBackground {
    fw::Object* bgItemForUnique(AccessorDoc&, const QString&) override
    {
        fw::logMissing("BgItemForUnique");
        return nullptr;
    }
    QString uniqueOfBgItem(fw::Object*) override { fw::logMissing("-[BgItem unique]"); return {}; }
    fw::Ref<fw::Object> cpdescOfBgItem(fw::Object*) override { fw::logMissing("-[BgItem cpdesc]"); return {}; }
    fw::Object* pasteItemFromCPDesc(fw::Object*, fw::Object*, bool, AccessorDoc&) override
    {
        fw::logMissing("-[BgContainer pasteItemFromCPDesc:inLayer:identicalID:accessor:]");
        return nullptr;
    }
    void deleteBgItems(const fw::Array&, AccessorDoc&) override { fw::logMissing("+[BgItemFactory deleteBgItems:accessor:]"); }
    fw::Point originOf(fw::Object*) override { fw::logMissing("-[BgItem origin]"); return {}; }
    fw::Size sizeOf(fw::Object*) override { fw::logMissing("-[BgItem size]"); return {}; }
    float rotationOf(fw::Object*) override { fw::logMissing("-[BgItem rotation]"); return 0; }
    void translateAbout(fw::Object*, fw::Point) override { fw::logMissing("-[BgItem translateAbout:]"); }
    void setOrigin(fw::Object*, fw::Point) override { fw::logMissing("-[BgItem setOrigin:]"); }
    void setSize(fw::Object*, fw::Size) override { fw::logMissing("-[BgItem setSize:]"); }
    void setRotation(fw::Object*, float) override { fw::logMissing("-[BgItem setRotation:]"); }
    fw::Object* bgLayerForUndo(IModelDocument*, AccessorDoc*) override
    {
        fw::logMissing("-[BgContainer layerForUnique:]");
        return nullptr;
    }
    fw::Ref<fw::Array> layerCPDescsOfContainer(fw::Object*) override
    {
        fw::logMissing("-[BgContainer layers]");
        // An empty array rather than null, because BgContainerPropertiesDesc dereferences its
        // stored layer descriptions when it compares and rolls back.
        return fw::make<fw::Array>();
    }
    void applyBgContainerDesc(fw::Object*, const fw::Array&, AccessorDoc&) override
    {
        fw::logMissing("ApplyBgContainerDesc");
    }
};

// Asks the seam on every call instead of keeping the reference in this file.
IUndoBackground& background() { return fw::Seam<IUndoBackground>::get(); }

// Every background step runs under a background accessor.
bool underBackgroundAccessor(AccessorDoc& accessor) { return AssertIsAccessorBG(&accessor); }
}  // namespace

IUndoBackground& IUndoBackground::absent()
{
    static AbsentUndoBackground a;
    return a;
}
FW_SEAM_NAME(IUndoBackground);

// ---------------------------------------------------------------------------
// BgItemRestoreDesc

BgItemRestoreDesc* BgItemRestoreDesc::init()
{
    // Only reports the misuse: the object is still returned, but without a description, so
    // createBgItemInLayer yields null for it.
    fw::logf("%s - invalid initializer! ('%@')", "-[BgItemRestoreDesc init]", className());
    return this;
}

BgItemRestoreDesc* BgItemRestoreDesc::initWithBgItem(fw::Object* item)
{
    // The description has to be taken while the item still exists; after a deletion it is the only
    // source for re-creating the item.
    _cpdesc = background().cpdescOfBgItem(item);
    return this;
}

fw::Ref<fw::Array> BgItemRestoreDesc::restoreDescsFromBgItems(const fw::Array& items)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : items) {
        auto d = fw::make<BgItemRestoreDesc>();
        d->initWithBgItem(v.toObject());
        out->addObject(d);
    }
    return out;
}

fw::Object* BgItemRestoreDesc::createBgItemInLayer(fw::Object* layer, bool identicalID, AccessorDoc& accessor) const
{
    // Null both when no description was recorded and when the paste produced nothing;
    // createBgItems skips either case.
    return _cpdesc ? background().pasteItemFromCPDesc(_cpdesc.get(), layer, identicalID, accessor) : nullptr;
}

fw::Ref<fw::Array> BgItemRestoreDesc::createBgItems(const fw::Array& descs, fw::Object* layer, bool identicalID,
                                                    AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    // Foreign elements and failed pastes are left out, so the result may be shorter than descs and
    // its positions need not match. With three descriptions of which the second fails, the result
    // holds the first and third items.
    for (const fw::Value& v : descs)
        if (auto* d = v.as<BgItemRestoreDesc>())
            if (fw::Object* item = d->createBgItemInLayer(layer, identicalID, accessor))
                out->addObject(item);
    return out;
}

// ---------------------------------------------------------------------------
// UndoBgCmd

UndoBgCmd* UndoBgCmd::initWithActionName(const QString& actionName, AccessorDoc& accessor)
{
    // This overload takes no layer. It logs, yet still sets up the base command, and bgLayer()
    // stays unset; subclasses must call the overload below.
    fw::logf("%s - invalid initializer! ('%@')", "-[UndoBgCmd initWithActionName:accessor:]", className());
    UndoCommandBase::initWithActionName(actionName, accessor);
    return this;
}

UndoBgCmd* UndoBgCmd::initWithActionName(const QString& actionName, AccessorDoc& accessor, fw::Object* bgLayer)
{
    UndoCommandBase::initWithActionName(actionName, accessor);
    // A strong reference: the layer lives at least as long as the command, so a later re-creation
    // still has its target.
    _bgLayer = fw::Ref<fw::Object>(bgLayer);
    return this;
}

fw::Ref<fw::Array> UndoBgCmd::uniquesFromBgItems(const fw::Array& items)
{
    auto out = fw::make<fw::Array>();
    // Keeps the order of the items and does not filter, so the result has one entry for each item.
    for (const fw::Value& v : items)
        out->addObject(background().uniqueOfBgItem(v.toObject()));
    return out;
}

fw::Ref<fw::Array> UndoBgCmd::bgItemsForUniques(const fw::Array& uniques, AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    // Uniques that no longer resolve are dropped silently and the order of the rest is kept: for
    // a, b, c with b gone, the result is the items of a and c. Callers must expect a shorter or
    // empty array.
    for (const fw::Value& v : uniques)
        if (fw::Object* item = background().bgItemForUnique(accessor, v.toString()))
            out->addObject(item);
    return out;
}

// ---------------------------------------------------------------------------
// Create and delete

UndoRemoveBgItemsBase* UndoRemoveBgItemsBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                  const fw::Array& bgItems, fw::Object* bgLayer)
{
    UndoBgCmd::initWithActionName(actionName, accessor, bgLayer);
    _uniques = uniquesFromBgItems(bgItems);
    return this;
}

fw::Ref<UndoCmdSelection> UndoRemoveBgItemsBase::doExecute(AccessorDoc& accessor)
{
    if (!underBackgroundAccessor(accessor))
        return {};
    const fw::Ref<fw::Array> items = bgItemsForUniques(*_uniques, accessor);
    if (items->isEmpty())
        return {};  // nothing left to remove: no step
    fw::Ref<UndoReAddBgItemsBase> opposite = _makeOpposite();
    // The opposite must be filled before deleteBgItems runs, since its initializer reads a
    // description from each live item. It covers just the items found now, not those whose unique
    // no longer resolves.
    opposite->initWithActionName(actionName(), accessor, *items, bgLayer());
    registerOpposite(opposite);
    background().deleteBgItems(*items, accessor);
    return {};
}

UndoReAddBgItemsBase* UndoReAddBgItemsBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                const fw::Array& bgItems, fw::Object* bgLayer)
{
    UndoBgCmd::initWithActionName(actionName, accessor, bgLayer);
    // Descriptions instead of uniques, because by the time this step runs the items are gone and a
    // lookup would find nothing.
    _restoreDescs = BgItemRestoreDesc::restoreDescsFromBgItems(bgItems);
    return this;
}

fw::Ref<UndoCmdSelection> UndoReAddBgItemsBase::doExecute(AccessorDoc& accessor)
{
    if (!underBackgroundAccessor(accessor))
        return {};
    // The true asks for the items' identical ids. Other steps on the stacks refer to items by
    // unique, and with fresh ids their lookups would miss the re-created items.
    const fw::Ref<fw::Array> items = BgItemRestoreDesc::createBgItems(*_restoreDescs, bgLayer(), true, accessor);
    // Nothing could be re-created, so there is nothing for an opposite to remove and none is
    // registered.
    if (items->isEmpty())
        return {};
    fw::Ref<UndoRemoveBgItemsBase> opposite = _makeOpposite();
    // Here the opposite is filled after the change, as it needs the uniques of the items just
    // created.
    opposite->initWithActionName(actionName(), accessor, *items, bgLayer());
    registerOpposite(opposite);
    return UndoCmdSelection::selectionWithItems(items, UndoCmdSelection::BackgroundItems);
}

// The opposites form two closed pairs: UndoCreateBgItems with RedoCreateBgItems, and
// RedoDeleteBgItems with UndoDeleteBgItems. Each pair joins a removing step to a re-adding one, so
// create and delete share the same two routines.
fw::Ref<UndoReAddBgItemsBase> UndoCreateBgItems::_makeOpposite() const { return fw::make<RedoCreateBgItems>(); }
fw::Ref<UndoReAddBgItemsBase> RedoDeleteBgItems::_makeOpposite() const { return fw::make<UndoDeleteBgItems>(); }
fw::Ref<UndoRemoveBgItemsBase> RedoCreateBgItems::_makeOpposite() const { return fw::make<UndoCreateBgItems>(); }
fw::Ref<UndoRemoveBgItemsBase> UndoDeleteBgItems::_makeOpposite() const { return fw::make<RedoDeleteBgItems>(); }

// ---------------------------------------------------------------------------
// Move

UndoMoveBgItemsBase* UndoMoveBgItemsBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                              const fw::Array& bgItems, fw::Object* bgLayer,
                                                              fw::Point vector)
{
    UndoBgCmd::initWithActionName(actionName, accessor, bgLayer);
    _uniques = uniquesFromBgItems(bgItems);
    // The vector is the shift this step itself applies when executed, so a caller recording a
    // finished move by (30, -10) passes (-30, 10) for the undo.
    _vector = vector;
    return this;
}

fw::Ref<UndoCmdSelection> UndoMoveBgItemsBase::doExecute(AccessorDoc& accessor)
{
    if (!underBackgroundAccessor(accessor))
        return {};
    const fw::Ref<fw::Array> items = bgItemsForUniques(*_uniques, accessor);
    for (const fw::Value& v : *items)
        background().translateAbout(v.toObject(), _vector);
    fw::Ref<UndoMoveBgItemsBase> opposite = _makeOpposite();
    // Negating the vector leads back: after a shift by (-30, 10) the opposite holds (30, -10). It
    // names only the items found in this run, so an item that was missing here is not shifted by
    // the opposite either.
    opposite->initWithActionName(actionName(), accessor, *items, bgLayer(), fw::Point(-_vector.x, -_vector.y));
    registerOpposite(opposite);
    return UndoCmdSelection::selectionWithItems(items, UndoCmdSelection::BackgroundItems);
}

fw::Ref<UndoMoveBgItemsBase> UndoMoveBgItems::_makeOpposite() const { return fw::make<RedoMoveBgItems>(); }
fw::Ref<UndoMoveBgItemsBase> RedoMoveBgItems::_makeOpposite() const { return fw::make<UndoMoveBgItems>(); }

// ---------------------------------------------------------------------------
// Resize and rotate

UndoTransformBgItemBase* UndoTransformBgItemBase::initWithActionName(const QString& actionName, AccessorDoc& accessor,
                                                                      fw::Object* bgLayer, fw::Object* bgItem)
{
    UndoBgCmd::initWithActionName(actionName, accessor, bgLayer);
    auto& bg = background();
    // Records the whole geometry as it is at this moment, whichever kind of step this is;
    // doExecute later applies only the part its kind needs. The item must therefore still have the
    // state to return to.
    _unique = bg.uniqueOfBgItem(bgItem);
    _origin = bg.originOf(bgItem);
    _size = bg.sizeOf(bgItem);
    _rotation = bg.rotationOf(bgItem);
    return this;
}

fw::Ref<UndoCmdSelection> UndoTransformBgItemBase::doExecute(AccessorDoc& accessor)
{
    if (!underBackgroundAccessor(accessor))
        return {};
    auto& bg = background();
    fw::Object* item = bg.bgItemForUnique(accessor, _unique);
    if (!item)
        return {};
    fw::Ref<UndoTransformBgItemBase> opposite = _makeOpposite();
    // Has to happen before the setters below, because the opposite reads the item's current
    // geometry. With 80 x 40 stored and 100 x 50 current, the opposite records 100 x 50 and the
    // item then becomes 80 x 40; filled afterwards, it would record 80 x 40 and lead nowhere.
    opposite->initWithActionName(actionName(), accessor, bgLayer(), item);
    registerOpposite(opposite);
    if (_rotates()) {
        bg.setRotation(item, _rotation);
    } else {
        // A resize can move the origin as well, so both are restored together; the rotation is
        // left as it is.
        bg.setOrigin(item, _origin);
        bg.setSize(item, _size);
    }
    return UndoCmdSelection::selectionWithItem(item, UndoCmdSelection::BackgroundItems);
}

fw::Ref<UndoTransformBgItemBase> UndoResizeBgItem::_makeOpposite() const { return fw::make<RedoResizeBgItem>(); }
fw::Ref<UndoTransformBgItemBase> RedoResizeBgItem::_makeOpposite() const { return fw::make<UndoResizeBgItem>(); }
fw::Ref<UndoTransformBgItemBase> UndoRotateBgItem::_makeOpposite() const { return fw::make<RedoRotateBgItem>(); }
fw::Ref<UndoTransformBgItemBase> RedoRotateBgItem::_makeOpposite() const { return fw::make<UndoRotateBgItem>(); }

// ---------------------------------------------------------------------------
// Property descriptions

BgItemPropertiesDesc* BgItemPropertiesDesc::initWithBgItem(fw::Object* item, fw::Object* bgLayer, const QString& key)
{
    // Weak, unlike the layer of the commands: a property description does not keep the layer
    // alive.
    _bgLayer = fw::WeakRef<fw::Object>(bgLayer);
    _unique = background().uniqueOfBgItem(item);
    _recordKey(item, key);
    return this;
}

fw::Ref<ValuePropertiesDesc> BgItemPropertiesDesc::_emptyClone() const
{
    // Carries over which item is meant but none of the recorded values, since _recordKey is not
    // called for the clone.
    auto c = fw::make<BgItemPropertiesDesc>();
    c->_bgLayer = _bgLayer;
    c->_unique = _unique;
    return c;
}

fw::Object* BgItemPropertiesDesc::undoChangeable(AccessorDoc& accessor)
{
    if (!AssertIsAccessorBG(&accessor))
        return nullptr;
    // Looked up anew each time, so an item re-created under the same unique is found; null when it
    // no longer exists.
    return background().bgItemForUnique(accessor, _unique);
}

fw::Ref<fw::Array> BgItemPropertiesDesc::touchedItems(AccessorDoc& accessor) { return _objectOrNothing(accessor); }

BgContainerPropertiesDesc* BgContainerPropertiesDesc::initWithBgContainer(fw::Object* container)
{
    _bgContainer = fw::WeakRef<fw::Object>(container);
    // A snapshot of all layers at once, not of a single key. Without a container it is an empty
    // array, so the stored reference is never null after this initializer.
    _layerCPDescs = container ? background().layerCPDescsOfContainer(container) : fw::make<fw::Array>();
    return this;
}

fw::Object* BgContainerPropertiesDesc::undoChangeable(AccessorDoc&)
{
    // There is no single object to set a value on: the container's state is put back as a whole by
    // rollbackProperty, so a call here is logged and answered with null.
    fw::logf("%s - call forbidden! '%@'", "-[BgContainerPropertiesDesc undoChangeable:]",
             "works different than other properties descs");
    return nullptr;
}

fw::Ref<PropertiesDesc> BgContainerPropertiesDesc::updatedCopy(AccessorDoc&)
{
    auto c = fw::make<BgContainerPropertiesDesc>();
    // Takes a new snapshot of the same container as it is now. If the container has gone, lock()
    // gives null and the copy holds no layers.
    c->initWithBgContainer(_bgContainer.lock().get());
    return c;
}

void BgContainerPropertiesDesc::rollbackProperty(AccessorDoc& accessor)
{
    // The lock keeps the container alive during the call; when it has already gone, the rollback
    // does nothing.
    if (const fw::Ref<fw::Object> container = _bgContainer.lock())
        background().applyBgContainerDesc(container.get(), *_layerCPDescs, accessor);
}

bool BgContainerPropertiesDesc::isEqualToPropertiesDesc(const BgContainerPropertiesDesc* other) const
{
    // Compares the layer descriptions only, not which container they came from; a null other is
    // unequal.
    return other && _layerCPDescs->isEqual(other->_layerCPDescs.get());
}
