// The archived form of a floor.
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlanReadingCoder.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/PropertiesArchive.h"

#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/Wall.h"

#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

#include <QtCore/QSet>

// Four item lists are written next to the properties and the unique. initWithCoder reads the same
// keys back, so a key renamed here must be renamed there too, or that list comes back empty.
void Floor::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeData(PropertiesArchive::dataOfProperties(*properties_), "properties");
    // A floor without a unique is still written, just without the "_unique" key. The reader tests
    // for the key and keeps a null unique, which ensureUniqueExists can fill in later.
    if (_unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Floor(Encode) encodeWithCoder:]", "_unique");
    else
        coder.encodeString(_unique, "_unique");
    coder.encodeObject(_floorInternals->walls, "_walls");
    coder.encodeObject(_floorInternals->nodes, "_nodes");
    coder.encodeObject(_floorInternals->gaps, "_gaps");
    coder.encodeObject(_floorInternals->furnitures, "_furnitures");
}

// An unarchiver that does not implement IPlanReadingCoder is accepted as well. The answer is then
// null, and the floor is read with no document.
IModelDocument* Floor::documentBeingRead(fw::KeyedUnarchiver& coder)
{
    auto* reading = dynamic_cast<IPlanReadingCoder*>(&coder);
    return reading ? reading->documentBeingRead() : nullptr;
}

// Reads in a fixed order: properties and unique, then _floorPreInit, then the document, then the
// lists. _floorPreInit replaces _floorRefs and _floorInternals, so a document or item stored
// before it would be lost, and the list pointers below must be taken after it.
bool Floor::initWithCoder(fw::KeyedUnarchiver& coder)
{
    auto* reading = dynamic_cast<IPlanReadingCoder*>(&coder);
    Building* building = reading ? reading->buildingBeingRead() : nullptr;
    const auto stored = PropertiesArchive::propertiesOfData(coder.decodeDataForKey("properties"));
    const QString unique = coder.containsValueForKey("_unique") ? coder.decodeStringForKey("_unique") : QString();
    _floorPreInit(building, stored.get(), unique);
    // The items read below take the document from their floor.
    _floorRefs->document = documentBeingRead(coder);
    // Only plan objects stand in the item lists.
    const fw::Class& planObject = Selectable::staticClass();
    const std::pair<const char*, fw::Array*> lists[] = {
        {"_walls", _floorInternals->walls.get()},
        {"_nodes", _floorInternals->nodes.get()},
        {"_gaps", _floorInternals->gaps.get()},
        {"_furnitures", _floorInternals->furnitures.get()},
    };
    for (const auto& [key, list] : lists) {
        // A null answer without a failure leaves the list as _floorPreInit made it. A failure of
        // the coder ends the reading at once.
        const fw::Ref<fw::Array> decoded = coder.decodeArrayOfObjectsOfClass(planObject, QString::fromLatin1(key));
        if (coder.hasFailed())
            return false;
        if (decoded) {
            list->setArray(*decoded);
            // The items list is the union of the four lists. An object that stands in two of them
            // therefore appears twice here, which decodedLinksProblem rejects.
            _floorRefs->items->addObjectsFromArray(*decoded);
        }
    }
    // The links can be judged only after the last list is in, since walls are read before the
    // nodes they end at.
    const QString wrong = decodedLinksProblem();
    if (!wrong.isEmpty()) {
        coder.failWithError(QStringLiteral("floor %1: %2").arg(_unique, wrong));
        return false;
    }
    return true;
}

// Answers an empty string when the floor is sound, otherwise the first problem met, which
// initWithCoder turns into the coder's error. The type checks must stay ahead of the link checks:
// the last two loops use the cast results without testing them for null.
QString Floor::decodedLinksProblem() const
{
    // Items hold their floor and their neighbours without retaining them: a link to anything
    // outside this floor would be left dangling once reading ends.
    // Each item once: an item listed twice would be built, placed and deleted twice.
    QSet<const fw::Object*> listed;
    for (const fw::Value& v : *_floorRefs->items) {
        const fw::Object* item = v.toObject();
        if (listed.contains(item))
            return QStringLiteral("an item is listed twice");
        listed.insert(item);
    }
    // Both sets hold non-null pointers only, so a wall with a null end fails the membership test
    // below just as one ending on another floor does.
    QSet<const fw::Object*> nodes, walls;
    for (const fw::Value& v : *_floorInternals->nodes) {
        const Node* n = v.as<Node>();
        if (!n)
            return QStringLiteral("the node list holds something that is not a node");
        nodes.insert(n);
    }
    for (const fw::Value& v : *_floorInternals->walls) {
        const Wall* w = v.as<Wall>();
        if (!w)
            return QStringLiteral("the wall list holds something that is not a wall");
        walls.insert(w);
    }
    // A stair is listed on every floor it reaches but names the floor it stands on; the building
    // checks that floor once all floors are read.
    for (const fw::Value& v : *_floorRefs->items) {
        const auto* item = v.as<Selectable>();
        // An item with no floor at all is refused here too, since null differs from this floor.
        if (item && item->floor() != this && !dynamic_cast<const Stair*>(item))
            return QStringLiteral("an item names another floor");
    }
    for (const fw::Value& v : *_floorInternals->walls) {
        const Wall* w = v.as<Wall>();
        if (!nodes.contains(w->originNode()) || !nodes.contains(w->destinationNode()))
            return QStringLiteral("a wall ends at a node that is not on the floor");
    }
    // The reverse of the loop above: a wall W that lists node N does not prove that the walls N
    // lists are on this floor, so both directions are checked.
    for (const fw::Value& v : *_floorInternals->nodes)
        for (const auto& w : v.as<Node>()->walls())
            if (!walls.contains(w.get()))
                return QStringLiteral("a node joins a wall that is not on the floor");
    return {};
}

// Runs in passes over the whole floor: uniques first, then nodes and walls, then furniture and
// gaps. The placed items come last, when the nodes and walls have been through all their steps.
void Floor::itemsDidLoadFromDisk(AccessorFloor& accessor)
{
    // Collects the items into a vector of its own, so the loops below do not walk the floor's
    // lists while the items' load steps run. The pointers do not retain; the lists must keep the
    // items alive meanwhile.
    auto itemsOf = [](std::initializer_list<fw::Array*> lists) {
        std::vector<Selectable*> items;
        for (fw::Array* list : lists)
            for (const fw::Value& v : *list)
                if (auto* s = v.as<Selectable>())
                    items.push_back(s);
        return items;
    };
    const std::vector<Selectable*> structural = itemsOf({_floorInternals->nodes.get(), _floorInternals->walls.get()});
    const std::vector<Selectable*> placed = itemsOf({_floorInternals->furnitures.get(), _floorInternals->gaps.get()});
    AccessorServices* services = accessor.services.get();
    // Remembered before any item is loaded, so that documentDidLoad can tell whether the rooms
    // were updated since.
    _roomUpdatesAtItemsLoad = RoomUpdaterMemo::updateCount(this);
    // All items have a unique before the first one runs its load steps, so a step that looks at
    // another item's unique finds one.
    for (Selectable* item : structural)
        item->ensureUniqueExists();
    for (Selectable* item : placed)
        item->ensureUniqueExists();
    for (Selectable* item : structural) {
        // The order differs between the two groups: nodes and walls get documentDidLoadFromDisk
        // before they are tied to the document and scene, placed items get it afterwards.
        item->documentDidLoadFromDisk(services);
        item->afterDecodingSetDocumentAndBuildingFromDocument(services);
        item->afterDecodingAddToScene(nullptr, services);
    }
    for (Selectable* item : placed) {
        item->afterDecodingSetDocumentAndBuildingFromDocument(services);
        item->afterDecodingAddToScene(nullptr, services);
        item->documentDidLoadFromDisk(services);
    }
}
