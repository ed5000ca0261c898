// Undo support of the building's properties, and what of a selection may be deleted.
#include "Building/Building.h"

#include "Base/ObjectExt.h"
#include "Transactions/AccessorDoc.h"
#include "Transactions/IModelDocument.h"
#include "Transactions/PlanItem.h"

#include "Platform/Core/Log.h"

fw::Ref<fw::Array> Building::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    if (fw::Ref<fw::Object> desc = PlanItem::makeObject("-[Building undoPropertiesDescsForKey:accessor:]",
                                                        "ContainerPropertiesDesc", "initWithTarget:key:",
                                                        {fw::Value(this), fw::Value(key)}))
        descs->addObject(desc);
    return descs;
}

fw::UndoManager* Building::undoManagerOfUndoable() const { return document() ? document()->undoManager() : nullptr; }

void Building::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorDoc& accessor, bool)
{
    const char* function = "-[Building gboUndoSupportSetPropertyValue:forKey:accessor:force:]";
    const QString title =
        PlanItem::sendToClass(function, "EditingBuildingStub", "editorTitleForPropertyKey:", {fw::Value(key)}).toString();
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@", function, "no editor title found! key", key);
    } else if (fw::Object* facade = document() ? document()->undoFacade() : nullptr) {
        PlanItem::send(facade, "prepareUndoChangeProperty:key:editorTitle:mode:desiredACClass:accessor:",
                       {fw::Value(this), fw::Value(key), fw::Value(title), fw::Value(2), fw::Value(), accessor.wrapped()});
    } else {
        PlanItem::logAbsentOnce(function, "undoFacade");
    }
    ObjectExt::bcPutValue(this, value, fw::format("properties.%@", key));
}

bool Building::_selectableIsInnerCeiling(fw::Object* item)
{
    if (!PlanItem::isKindOfClassNamed(item, "Ceiling"))
        return false;
    fw::Object* room = PlanItem::send(item, "room").toObject();
    fw::Array* walls = PlanItem::send(room, "walls").toArray();
    if (!walls || walls->isEmpty())
        return false;
    const fw::Value unique(PlanItem::unique(item));
    for (const fw::Value& w : walls->values())
        if (PlanItem::send(w.toObject(), "counterPartCeilingUnique:", {unique}).isNull())
            return false;
    return true;
}

fw::Ref<fw::Array> Building::filteredForDeleting(const fw::Array& items)
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : items.values()) {
        fw::Object* item = v.toObject();
        if (!PlanItem::isKindOfClassNamed(item, "CameraRep") && !_selectableIsInnerCeiling(item))
            result->addObject(v);
    }
    return result;
}
