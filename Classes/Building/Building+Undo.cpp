// Undo support of the building's properties.
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingEditorSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/PropertiesDesc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

// Describes the one key on this building; the accessor is not used.
fw::Ref<fw::Array> Building::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<ContainerPropertiesDesc>();
    desc->initWithTarget(this, key);
    descs->addObject(desc);
    return descs;
}

// Null while the building has no document.
fw::UndoManager* Building::undoManagerOfUndoable() const { return document() ? document()->undoManager() : nullptr; }

// The undo step is prepared before the write, while the building still holds the old value.
// Without an editor title or an undo facade this is logged and the value is written all the same,
// only with no undo step.
void Building::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorDoc& accessor, bool)
{
    const char* function = "-[Building gboUndoSupportSetPropertyValue:forKey:accessor:force:]";
    const QString title = fw::Seam<IBuildingEditorTitles>::get().editorTitleForPropertyKey(key);
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@", function, "no editor title found! key", key);
    } else if (auto* facade = dynamic_cast<UndoFacade*>(document() ? document()->undoFacade() : nullptr)) {
        AccessorServices* services = accessor.services.get();
        facade->prepareUndoChangeProperties(undoPropertiesDescsForKey(key, services), true, title, 2, 0, services);
    } else {
        PlanItem::logAbsentOnce(function, "undoFacade");
    }
    // The bare key gets its prefix here, so "defaultWallWidth" is written as
    // "properties.defaultWallWidth".
    ObjectExt::bcPutValue(this, value, fw::format("properties.%@", key));
}
