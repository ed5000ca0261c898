#pragma once
// Property descriptions: before an edit changes one entry of an object's property dictionary, a
// description per touched object and key records a copy of the value and names the object
// without holding it; writing the recorded values back undoes the edit. The kinds differ in
// how they find their object again.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

#include <QtCore/QString>

class AccessorDoc;
class CompositeElement;
class Furniture;
class IModelDocument;
class SelectableIdentifier;

// The interface of every description.
class PropertiesDesc : public fw::Object {
    FW_OBJECT(PropertiesDesc, fw::Object)
public:
    // The object the description changes, looked up now; null when it is gone.
    virtual fw::Object* undoChangeable(AccessorDoc& accessor) = 0;
    // A new description of the same object and key holding the object's present value.
    virtual fw::Ref<PropertiesDesc> updatedCopy(AccessorDoc& accessor) = 0;
    virtual void rollbackProperty(AccessorDoc& accessor) = 0;
    // The plan items whose selection should follow the step; null for none.
    virtual fw::Ref<fw::Array> touchedItems(AccessorDoc& accessor);
    // The unique of the floor the object lies on; null when none.
    virtual QString floorUnique(AccessorDoc& accessor);
    virtual QString debugDescription() const;
};

// The kinds that keep one key and a copy of its value ("properties.<key>").
class ValuePropertiesDesc : public PropertiesDesc {
    FW_OBJECT(ValuePropertiesDesc, PropertiesDesc)
public:
    const QString& key() const { return _key; }
    const fw::Value& value() const { return _value; }
    // The key path the value lives at.
    QString keyPath() const;
    fw::Ref<PropertiesDesc> updatedCopy(AccessorDoc& accessor) override;
    // Writes the recorded value back when it differs from the present one.
    void rollbackProperty(AccessorDoc& accessor) override;
    // A copy that does not share mutable collections with the object.
    static fw::Value copyOfValue(const fw::Value& value);

protected:
    void _recordKey(fw::Object* object, const QString& key);
    // The same object, no value yet.
    virtual fw::Ref<ValuePropertiesDesc> _emptyClone() const = 0;
    // A one-item array of the object, or an empty array when it is gone.
    fw::Ref<fw::Array> _objectOrNothing(AccessorDoc& accessor);
    QString _key;
    fw::Value _value;
};

class SelectablePropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(SelectablePropertiesDesc, ValuePropertiesDesc)
public:
    SelectablePropertiesDesc* initWithSelectable(fw::Object* item, const QString& key);
    SelectableIdentifier* identifier() const { return _identifier.get(); }
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    void rollbackProperty(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> touchedItems(AccessorDoc& accessor) override;
    QString floorUnique(AccessorDoc& accessor) override;
    QString debugDescription() const override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    fw::Ref<SelectableIdentifier> _identifier;
};

// An element of a composite furniture: the furniture by identifier, then the element by unique.
class CompositePropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(CompositePropertiesDesc, ValuePropertiesDesc)
public:
    CompositePropertiesDesc* initWithCompositeElement(CompositeElement* element, const QString& key);
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    fw::Ref<fw::Array> touchedItems(AccessorDoc& accessor) override;
    QString floorUnique(AccessorDoc& accessor) override;
    QString debugDescription() const override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    Furniture* _furniture(AccessorDoc& accessor) const;
    fw::Ref<SelectableIdentifier> _identifier;
    QString _compositeElementUnique;
};

// Any object held by plain reference: the building, panel stubs, editor handles.
class ContainerPropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(ContainerPropertiesDesc, ValuePropertiesDesc)
public:
    ContainerPropertiesDesc* initWithTarget(fw::Object* target, const QString& key);
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    QString floorUnique(AccessorDoc& accessor) override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    fw::WeakRef<fw::Object> _target;
};

class FloorPropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(FloorPropertiesDesc, ValuePropertiesDesc)
public:
    FloorPropertiesDesc* initWithFloorUnique(const QString& floorUnique, const QString& key,
                                             AccessorDoc* accessor = nullptr);
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    QString floorUnique(AccessorDoc& accessor) override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    QString _floorUnique;
};

class MConfigPropertiesDesc : public ValuePropertiesDesc {
    FW_OBJECT(MConfigPropertiesDesc, ValuePropertiesDesc)
public:
    MConfigPropertiesDesc* initWithMConfig(fw::Object* config, const QString& key, IModelDocument* document);
    const QString& configID() const { return _configID; }
    fw::Object* undoChangeable(AccessorDoc& accessor) override;
    void rollbackProperty(AccessorDoc& accessor) override;

protected:
    fw::Ref<ValuePropertiesDesc> _emptyClone() const override;

private:
    IModelDocument* _document = nullptr;  // not retained
    QString _configID;
};

// Class operations on lists of descriptions.
class PropertiesDescFacade {
public:
    static fw::Ref<fw::Array> updatedCopiesOfPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor);
    // Writes every description back, in order, and answers the items they touched.
    static fw::Ref<fw::Array> rollbackPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor);
    static fw::Ref<fw::Array> extractTouchedItems(const fw::Array& descs, AccessorDoc& accessor);
    static void logPropertiesDescs(const fw::Array& descs);
    // The distinct floor uniques of the descriptions' objects, in first-seen order.
    static QStringList floorUniquesForPropertiesDescs(const fw::Array& descs, AccessorDoc& accessor);
};

struct IPropertyUndoRecords;
// The plan objects' rollback records (installed at start-up).
IPropertyUndoRecords& transactionsPropertyUndoRecords();
