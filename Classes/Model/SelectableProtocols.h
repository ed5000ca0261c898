#pragma once
// The interfaces through which the inspector, the undo commands and the scene treat the
// plan objects (and the other editable objects) alike.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class AccessorServices;
class Floor;
class Building;

class IGraphicsBaseObject {
public:
    virtual ~IGraphicsBaseObject() = default;
    virtual bool checkPointInObject(fw::Point point) = 0;
};

class IUndoChangeable {
public:
    virtual ~IUndoChangeable() = default;
    virtual fw::Dictionary* properties() const = 0;
    // The rollback records made before an edit of the key.
    virtual fw::Ref<fw::Array> undoPropertiesDescsForKey(const QString& key, AccessorServices* accessor) = 0;
};

class InspectorEditable : public IUndoChangeable {
public:
    virtual fw::Dictionary* userInterfaceProperties() const = 0;
    virtual QString unique() = 0;
    virtual QString floorUnique() = 0;
    virtual Floor* floor() const = 0;
    virtual Building* building() const = 0;
    virtual DocumentHandle* document() const = 0;
    virtual void editDidBeginForKey(const QString& key, AccessorServices* accessor) = 0;
    virtual void editDidEndForKey(const QString& key, AccessorServices* accessor) = 0;
    virtual void setFloatPropertyForKey(const QString& key, float value, float min, float max) = 0;
    virtual void setVirtualFloatPropertyForKey(const QString& key, float min, float max) = 0;
    virtual void setStringPropertyForKey(const QString& key, const QString& value) = 0;
    virtual void setUIPropertiesForKey(const QString& key) = 0;
    virtual void removeUIPropertiesForKey(const QString& key) = 0;
    virtual fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) = 0;
    virtual QStringList uiPropertiesSortOrder() = 0;
    virtual void fieldEditorsWillBeRebuilt(AccessorServices* accessor) = 0;
};

// The owner of scene nodes, as the scene asks it.
class IObjectNodeOwner {
public:
    virtual ~IObjectNodeOwner() = default;
    virtual bool isDeletingValid(void* objectNode) = 0;
    virtual bool isRemovingFromParentValid(void* objectNode) = 0;
    virtual void objectNodeWillBeDeleted(void* objectNode) = 0;
};

class ISelectable : public IGraphicsBaseObject, public InspectorEditable, public IObjectNodeOwner {
public:
    virtual fw::Rect closeBounds() = 0;
    virtual bool isSelected() const = 0;
};

// A copy description as the plan classes fill it (the description itself is made above the model).
class ICPDesc {
public:
    virtual ~ICPDesc() = default;
    // What the item's class adds to describe its links (node, wall and gap uniques, model paths).
    virtual fw::Dictionary* customInfo() = 0;
};

// Copy descriptions for copy and paste and undo.
class ICPDescribable {
public:
    virtual ~ICPDescribable() = default;
    virtual fw::Ref<fw::Object> cpdesc() = 0;
    virtual fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) = 0;
};
