// The archived form of a floor.
#include "Classes/Building/Floor.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/PropertiesArchive.h"

#include "Classes/Model/Selectable.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

void Floor::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeData(PropertiesArchive::dataOfProperties(*properties_), "properties");
    if (_unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Floor(Encode) encodeWithCoder:]", "_unique");
    else
        coder.encodeString(_unique, "_unique");
    coder.encodeObject(_floorInternals->walls, "_walls");
    coder.encodeObject(_floorInternals->nodes, "_nodes");
    coder.encodeObject(_floorInternals->gaps, "_gaps");
    coder.encodeObject(_floorInternals->furnitures, "_furnitures");
}

bool Floor::initWithCoder(fw::KeyedUnarchiver& coder)
{
    Building* building = nullptr;
    if (coder.respondsToSelector("building"))
        building = dynamic_cast<Building*>(coder.performSelector("building").toObject());
    const auto stored = PropertiesArchive::propertiesOfData(coder.decodeDataForKey("properties"));
    const QString unique = coder.containsValueForKey("_unique") ? coder.decodeStringForKey("_unique") : QString();
    _floorPreInit(building, stored.get(), unique);
    // Only plan objects stand in the item lists.
    const fw::Class& planObject = Selectable::staticClass();
    const std::pair<const char*, fw::Array*> lists[] = {
        {"_walls", _floorInternals->walls.get()},
        {"_nodes", _floorInternals->nodes.get()},
        {"_gaps", _floorInternals->gaps.get()},
        {"_furnitures", _floorInternals->furnitures.get()},
    };
    for (const auto& [key, list] : lists) {
        const fw::Ref<fw::Array> decoded = coder.decodeArrayOfObjectsOfClass(planObject, QString::fromLatin1(key));
        if (coder.hasFailed())
            return false;
        if (decoded) {
            list->setArray(*decoded);
            _floorRefs->items->addObjectsFromArray(*decoded);
        }
    }
    return true;
}
