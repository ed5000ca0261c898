/*
 * Records the value of one property of a model object and writes it back on undo. Each desc keeps
 * a way to find its object again rather than owning it: an identifier, a unique, a config id or a
 * weak reference, resolved by undoChangeable at the time of use. ValuePropertiesDesc holds the
 * shared record, copy and rollback steps, and the subclasses supply the lookup and _emptyClone.
 * PropertiesDescFacade runs these over whole lists: updatedCopiesOfPropertiesDescs has to come
 * before rollbackPropertiesDescs if the present values are to be kept for the opposite step.
 */
#include "Classes/Transactions/PropertiesDesc.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoCommandBase.h"
#include "Classes/Transactions/UndoSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

FW_DEFINE_CLASS(PropertiesDesc, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(ValuePropertiesDesc, PropertiesDesc, fw::Abstract)
FW_DEFINE_CLASS(SelectablePropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)
FW_DEFINE_CLASS(CompositePropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)
FW_DEFINE_CLASS(ContainerPropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)
FW_DEFINE_CLASS(FloorPropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)
FW_DEFINE_CLASS(MConfigPropertiesDesc, ValuePropertiesDesc, fw::NotArchivable)

// ---------------------------------------------------------------------------

fw::Ref<fw::Array> PropertiesDesc::touchedItems(AccessorDoc&) { return {}; }
// Null means no floor; floorUniquesForPropertiesDescs leaves such answers out.
QString PropertiesDesc::floorUnique(AccessorDoc&) { return {}; }
QString PropertiesDesc::debugDescription() const { return fw::format("%@ unimplemented", className()); }

// Puts the key below the object's properties: a key of width gives properties.width.
QString ValuePropertiesDesc::keyPath() const { return fw::format("properties.%@", _key); }

// Dictionaries and arrays are copied deeply, since a later edit inside the live container would
// otherwise change the recorded value too. Other values are passed on as they are.
fw::Value ValuePropertiesDesc::copyOfValue(const fw::Value& value)
{
    if (fw::Dictionary* d = value.toDictionary())
        return fw::Value(d->deepCopy());
    if (fw::Array* a = value.toArray())
        return fw::Value(a->deepCopy());
    return value;
}

// _key has to be set first, because keyPath reads it. Without an object the key is still kept and
// the value is null.
void ValuePropertiesDesc::_recordKey(fw::Object* object, const QString& key)
{
    _key = key;
    _value = object ? copyOfValue(object->valueForKeyPath(keyPath())) : fw::Value();
}

// Same object and key, but with the value as it stands now. If 5 was recorded and the property is
// now 8, the copy holds 8, so undo writes 5 and rolling the copy back writes 8 again. When the
// object cannot be found the copy holds null.
fw::Ref<PropertiesDesc> ValuePropertiesDesc::updatedCopy(AccessorDoc& accessor)
{
    fw::Ref<ValuePropertiesDesc> copy = _emptyClone();
    copy->_recordKey(undoChangeable(accessor), _key);
    return copy;
}

fw::Ref<fw::Array> ValuePropertiesDesc::_objectOrNothing(AccessorDoc& accessor)
{
    auto items = fw::make<fw::Array>();
    if (fw::Object* object = undoChangeable(accessor))
        items->addObject(object);
    return items;
}

// An object that can no longer be found is skipped, without a log line from here.
void ValuePropertiesDesc::rollbackProperty(AccessorDoc& accessor)
{
    if (fw::Object* object = undoChangeable(accessor))
        ObjectExt::bcPutValue(object, _value, keyPath());
}

// ---------------------------------------------------------------------------
// SelectablePropertiesDesc

namespace {
// The identifier's floor, while it stands.
QString standingFloorUnique(const SelectableIdentifier* identifier, AccessorDoc& accessor)
{
    if (!identifier)
        return {};
    // The unique is handed out only if the building still finds that floor, so a removed floor
    // gives null.
    return fw::Seam<IUndoBuilding>::get().floorForUnique(accessor, identifier->floorUnique()) ? identifier->floorUnique()
                                                                                             : QString();
}

QString describeIdentified(const QString& descClass, const SelectableIdentifier* identifier, const QString& key)
{
    const fw::Class* cls = identifier ? identifier->itemClass() : nullptr;
    return fw::format("%@, %@, %@", descClass, cls ? cls->name() : QString("(null)"), key);
}
}  // namespace

SelectablePropertiesDesc* SelectablePropertiesDesc::initWithSelectable(fw::Object* item, const QString& key)
{
    _identifier = SelectableIdentifier::selectableIdentifier(item);
    _recordKey(item, key);
    return this;
}

// Copies only what finds the object; updatedCopy fills in key and value afterwards. A member added
// for the lookup has to be copied here as well, or the copy could not find its object.
fw::Ref<ValuePropertiesDesc> SelectablePropertiesDesc::_emptyClone() const
{
    auto c = fw::make<SelectablePropertiesDesc>();
    c->_identifier = _identifier;
    return c;
}

fw::Object* SelectablePropertiesDesc::undoChangeable(AccessorDoc& accessor)
{
    return _identifier ? _identifier->selectable(accessor) : nullptr;
}

// Repeats the base steps in order to notify afterwards: triggerWNCChange runs once the value is
// written, and only for a Selectable.
void SelectablePropertiesDesc::rollbackProperty(AccessorDoc& accessor)
{
    fw::Object* object = undoChangeable(accessor);
    if (!object)
        return;
    ObjectExt::bcPutValue(object, _value, keyPath());
    if (auto* s = dynamic_cast<Selectable*>(object))
        s->triggerWNCChange();
}

fw::Ref<fw::Array> SelectablePropertiesDesc::touchedItems(AccessorDoc& accessor) { return _objectOrNothing(accessor); }

QString SelectablePropertiesDesc::floorUnique(AccessorDoc& accessor)
{
    return standingFloorUnique(_identifier.get(), accessor);
}

QString SelectablePropertiesDesc::debugDescription() const
{
    return describeIdentified(className(), _identifier.get(), _key);
}

// ---------------------------------------------------------------------------
// CompositePropertiesDesc

CompositePropertiesDesc* CompositePropertiesDesc::initWithCompositeElement(CompositeElement* element, const QString& key)
{
    // The element is found again in two steps, so both the furniture's identifier and the
    // element's own unique are kept.
    _identifier = SelectableIdentifier::selectableIdentifier(element ? element->furniture() : nullptr);
    _compositeElementUnique = element ? element->unique() : QString();
    _recordKey(element, key);
    return this;
}

fw::Ref<ValuePropertiesDesc> CompositePropertiesDesc::_emptyClone() const
{
    auto c = fw::make<CompositePropertiesDesc>();
    c->_identifier = _identifier;
    c->_compositeElementUnique = _compositeElementUnique;
    return c;
}

// Shared by undoChangeable and touchedItems, so a missing furniture logs under the name of the
// first even when the second asked.
Furniture* CompositePropertiesDesc::_furniture(AccessorDoc& accessor) const
{
    auto* furniture = dynamic_cast<Furniture*>(_identifier ? _identifier->selectable(accessor) : nullptr);
    if (!furniture)
        fw::logf("%s - %@ == NULL", "-[CompositePropertiesDesc undoChangeable:]", "furniture");
    return furniture;
}

// Walks from furniture to composite to leaf. Each missing link logs its own name and gives null,
// which makes a rollback do nothing.
fw::Object* CompositePropertiesDesc::undoChangeable(AccessorDoc& accessor)
{
    Furniture* furniture = _furniture(accessor);
    if (!furniture)
        return nullptr;
    MutableComposite* composite = furniture->getComposite();
    if (!composite) {
        fw::logf("%s - %@ == NULL", "-[CompositePropertiesDesc undoChangeable:]", "composite");
        return nullptr;
    }
    MutableCompositeElement* element = composite->leafByUnique(_compositeElementUnique);
    if (!element)
        fw::logf("%s - %@ == NULL", "-[CompositePropertiesDesc undoChangeable:]", "compositeElement");
    return element;
}

// Reports the furniture instead of the element, and does so even when the element itself is gone.
fw::Ref<fw::Array> CompositePropertiesDesc::touchedItems(AccessorDoc& accessor)
{
    auto items = fw::make<fw::Array>();
    if (fw::Object* furniture = _furniture(accessor))
        items->addObject(furniture);
    return items;
}

QString CompositePropertiesDesc::floorUnique(AccessorDoc& accessor)
{
    return standingFloorUnique(_identifier.get(), accessor);
}

QString CompositePropertiesDesc::debugDescription() const
{
    return describeIdentified(className(), _identifier.get(), _key);
}

// ---------------------------------------------------------------------------
// ContainerPropertiesDesc

ContainerPropertiesDesc* ContainerPropertiesDesc::initWithTarget(fw::Object* target, const QString& key)
{
    // Weak, so a recorded step does not keep the target alive; once the target is gone
    // undoChangeable gives null and the rollback writes nothing.
    _target = fw::WeakRef<fw::Object>(target);
    _recordKey(target, key);
    return this;
}

fw::Ref<ValuePropertiesDesc> ContainerPropertiesDesc::_emptyClone() const
{
    auto c = fw::make<ContainerPropertiesDesc>();
    c->_target = _target;
    return c;
}

fw::Object* ContainerPropertiesDesc::undoChangeable(AccessorDoc&) { return _target.lock().get(); }

QString ContainerPropertiesDesc::floorUnique(AccessorDoc& accessor)
{
    auto& building = fw::Seam<IUndoBuilding>::get();
    fw::Object* target = undoChangeable(accessor);
    // The target need not be a floor; any other target gives null.
    return target && building.isFloor(target) ? building.uniqueOfFloor(target) : QString();
}

// ---------------------------------------------------------------------------
// FloorPropertiesDesc

FloorPropertiesDesc* FloorPropertiesDesc::initWithFloorUnique(const QString& floorUnique, const QString& key,
                                                              AccessorDoc* accessor)
{
    _floorUnique = floorUnique;
    // Without an accessor no floor is looked up and nothing is logged: the desc keeps its unique
    // and key with a null value.
    fw::Object* floor = accessor ? fw::Seam<IUndoBuilding>::get().floorForUnique(*accessor, floorUnique) : nullptr;
    if (accessor && !floor)
        fw::logf("%s - %@ == NULL", "-[FloorPropertiesDesc initWithFloorUnique:key:]", "floor");
    _recordKey(floor, key);
    return this;
}

fw::Ref<ValuePropertiesDesc> FloorPropertiesDesc::_emptyClone() const
{
    auto c = fw::make<FloorPropertiesDesc>();
    c->_floorUnique = _floorUnique;
    return c;
}

fw::Object* FloorPropertiesDesc::undoChangeable(AccessorDoc& accessor)
{
    return fw::Seam<IUndoBuilding>::get().floorForUnique(accessor, _floorUnique);
}

QString FloorPropertiesDesc::floorUnique(AccessorDoc& accessor)
{
    return undoChangeable(accessor) ? _floorUnique : QString();
}

// ---------------------------------------------------------------------------
// MConfigPropertiesDesc

MConfigPropertiesDesc* MConfigPropertiesDesc::initWithMConfig(fw::Object* config, const QString& key,
                                                              IModelDocument* document)
{
    // May be null; the lookup and the rollback then use the accessor's document.
    _document = document;
    _configID = config ? fw::Seam<IUndoMaterials>::get().configIDOf(config) : QString();
    _recordKey(config, key);
    return this;
}

fw::Ref<ValuePropertiesDesc> MConfigPropertiesDesc::_emptyClone() const
{
    auto c = fw::make<MConfigPropertiesDesc>();
    c->_document = _document;
    c->_configID = _configID;
    return c;
}

fw::Object* MConfigPropertiesDesc::undoChangeable(AccessorDoc& accessor)
{
    auto& materials = fw::Seam<IUndoMaterials>::get();
    IModelDocument* document = _document ? _document : accessor.document;
    // The table answers its fallback for an unknown id: only the configuration itself counts.
    return materials.containsConfigID(document, _configID) ? materials.configForID(document, _configID) : nullptr;
}

// Tells the materials after the write, naming the same document undoChangeable searched, so that
// the configuration they hear of already has its restored value.
void MConfigPropertiesDesc::rollbackProperty(AccessorDoc& accessor)
{
    fw::Object* config = undoChangeable(accessor);
    if (!config)
        return;
    ObjectExt::bcPutValue(config, _value, keyPath());
    fw::Seam<IUndoMaterials>::get().configDidChangeByUndo(_document ? _document : accessor.document, config);
}

// ---------------------------------------------------------------------------
// PropertiesDescFacade

fw::Ref<fw::Array> PropertiesDescFacade::updatedCopiesOfPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : descs) {
        auto* desc = v.as<PropertiesDesc>();
        // A foreign entry is logged and dropped, so the result can be shorter than descs and
        // positions need not match.
        if (!desc) {
            fw::logf("%s - %@", "+[PropertiesDescFacade updatedCopiesOfPropertiesDescs:accessor:]",
                     "propertiesDesc doesn't conform to protocol 'PropertiesDesc'");
            continue;
        }
        out->addObject(desc->updatedCopy(accessor));
    }
    return out;
}

fw::Ref<fw::Array> PropertiesDescFacade::rollbackPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor)
{
    for (const fw::Value& v : descs)
        if (auto* desc = v.as<PropertiesDesc>())
            desc->rollbackProperty(accessor);
    // Gathered after every desc is written back, so the items are those found in the restored
    // state.
    return extractTouchedItems(descs, accessor);
}

// Compares by identity, so two descs on one furniture and one on a wall give two items, in the
// order first met. Descs that answer null add nothing.
fw::Ref<fw::Array> PropertiesDescFacade::extractTouchedItems(const fw::Array& descs, AccessorDoc& accessor)
{
    auto out = fw::make<fw::Array>();
    for (const fw::Value& v : descs)
        if (auto* desc = v.as<PropertiesDesc>())
            if (const fw::Ref<fw::Array> items = desc->touchedItems(accessor))
                for (const fw::Value& item : *items)
                    if (out->indexOfObjectIdenticalTo(item) == fw::Array::NotFound)
                        out->addObject(item);
    return out;
}

void PropertiesDescFacade::logPropertiesDescs(const fw::Array& descs)
{
    for (const fw::Value& v : descs)
        if (auto* desc = v.as<PropertiesDesc>())
            fw::logf("%s - %@", "+[PropertiesDescFacade logPropertiesDescs:]", desc->debugDescription());
}

// Keeps each floor once, in the order of first mention, and drops descs without a floor.
QStringList PropertiesDescFacade::floorUniquesForPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor)
{
    QStringList out;
    for (const fw::Value& v : descs)
        if (auto* desc = v.as<PropertiesDesc>()) {
            const QString unique = desc->floorUnique(accessor);
            if (!unique.isNull() && !out.contains(unique))
                out.append(unique);
        }
    return out;
}

// ---------------------------------------------------------------------------

namespace {
// Lets code that knows only IPropertyUndoRecords create selectable descs, receiving them as plain
// fw::Object.
struct TransactionsPropertyUndoRecords final : IPropertyUndoRecords {
    fw::Ref<fw::Object> makeSelectablePropertiesDesc(Selectable* item, const QString& key) override
    {
        auto d = fw::make<SelectablePropertiesDesc>();
        d->initWithSelectable(item, key);
        return d;
    }
};
}  // namespace

IPropertyUndoRecords& transactionsPropertyUndoRecords()
{
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static TransactionsPropertyUndoRecords records;
    return records;
}
