/*
 * Turns a copy description back into a plan item by unpacking its properties and custom info into
 * one call on the ICPBuilding seam, then setting the unique or placement where that is still
 * needed. Order matters to callers: a wall needs both its nodes already made, and a gap that
 * should dock needs its wall, though a gap may also come without one. Refused input is logged and
 * answered with null, so results need a test before use.
 */
#include "Classes/Transactions/CPCreateManager.h"

#include "Classes/Transactions/GapGeometrics.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManagerSeams.h"

#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"

#include "Platform/Core/Log.h"

namespace {
fw::Dictionary* cpcInfo(const CPDesc* desc, const char* key)
{
    return desc->customInfo() ? desc->customInfo()->objectForKey(QString::fromLatin1(key)).toDictionary() : nullptr;
}

QString cpcString(const fw::Dictionary* dict, const char* key)
{
    return dict ? dict->objectForKey(QString::fromLatin1(key)).toString() : QString();
}

// Does nothing unless identicalID is set and the item is a Selectable. A null item is fine too,
// since dynamic_cast of null gives null, so the paste methods can call this before testing what
// the factory returned.
void cpcTakeUnique(fw::Object* item, const CPDesc* desc, bool identicalID, AccessorFloor& accessor)
{
    if (auto* s = dynamic_cast<Selectable*>(item); s && identicalID)
        s->setUnique(desc->unique(), accessor.services.get());
}
}  // namespace

// The unique goes into the factory call itself, unlike gaps and furniture, which get theirs after
// creation. Without identicalID an empty string is passed instead.
fw::Object* CPCreateManager::pasteNode(const CPDesc* desc, bool identicalID, AccessorFloor& accessor)
{
    if (!desc) {
        fw::logf("%s - %@ == NULL", "+[CPCreateManager pasteNode:identicalID:accessor:]", "pCpdesc");
        return nullptr;
    }
    // The properties carry the real origin and height and replace the node's whole.
    return fw::Seam<ICPBuilding>::get().createNode(desc->properties(), identicalID ? desc->unique() : QString(),
                                                   accessor);
}

fw::Object* CPCreateManager::pasteWall(const CPDesc* desc, Node* originNode, Node* destinationNode, bool,
                                       AccessorFloor& accessor)
{
    static const char* const op = "+[CPCreateManager pasteWall:originNode:destinationNode:identicalID:accessor:]";
    if (!desc) {
        fw::logf("%s - %@ == NULL", op, "pCpdesc");
        return nullptr;
    }
    if (!originNode) {
        fw::logf("%s - %@ == NULL", op, "pOriginNode");
        return nullptr;
    }
    if (!destinationNode) {
        fw::logf("%s - %@ == NULL", op, "pDestinationNode");
        return nullptr;
    }
    fw::Object* wall = fw::Seam<ICPBuilding>::get().createWall(originNode, destinationNode, desc->properties(),
                                                               desc->srcIsKindOf<VirtualWall>(), accessor);
    // A failure is only logged here; the null still goes back to the caller.
    if (!wall)
        fw::logf("%s - %@", op, "couldn't create wall!");
    return wall;
}

fw::Object* CPCreateManager::pasteGap(const CPDesc* desc, Wall* wall, bool identicalID, AccessorFloor& accessor)
{
    static const char* const op = "+[CPCreateManager pasteGap:wall:identicalID:accessor:]";
    if (!desc) {
        fw::logf("%s - %@ == NULL", op, "pCpdesc");
        return nullptr;
    }
    // Only doors and windows are accepted; another source is logged with its class name and gives
    // null. isDoor then tells the factory which of the two to make.
    const bool isDoor = desc->srcIsKindOf<Door>();
    if (!isDoor && !desc->srcIsKindOf<Window>()) {
        fw::logf("%s - %@ : %@", op, "unknown gap type!", desc->srcClassName());
        return nullptr;
    }
    fw::Dictionary* properties = desc->properties();
    fw::Object* gap = fw::Seam<ICPBuilding>::get().createGap(
        isDoor, properties->objectForKey("origin").toPoint(), properties, properties->objectForKey("name").toString(),
        cpcString(desc->customInfo(), "incompletePath"), cpcInfo(desc, "mconfigIDMapping"), wall, accessor);
    cpcTakeUnique(gap, desc, identicalID, accessor);
    // Three outcomes: without a wall the angle is reset to 0; a gap docked again under its old
    // unique gets its described placement back; a gap docked as a new copy keeps the placement
    // that docking gave it.
    if (auto* g = dynamic_cast<Gap*>(gap); g && !wall)
        g->setAngle(0);
    else if (g && identicalID && g->wall())
        GapPlacement::restoreFreePlacement(g, *properties);  // the same opening back: docking took them from where it stands
    return gap;
}

fw::Object* CPCreateManager::pasteFurniture(const CPDesc* desc, bool identicalID, AccessorFloor& accessor)
{
    if (!desc) {
        fw::logf("%s - %@ == NULL", "+[CPCreateManager pasteFurniture:identicalID:accessor:]", "pCpdesc");
        return nullptr;
    }
    fw::Dictionary* properties = desc->properties();
    fw::Dictionary* info = desc->customInfo();
    // Stairs come this way too, marked by an exact class match: a source whose class derives from
    // Stair would be passed as false.
    fw::Object* item = fw::Seam<ICPBuilding>::get().createFurniture(
        cpcString(info, "incompletePath"), properties, properties->objectForKey("name").toString(),
        properties->objectForKey("origin").toPoint(), cpcInfo(desc, "mconfigIDMapping"),
        info->objectForKey("isImported").toBool(), desc->srcClass() == &Stair::staticClass(),
        info->objectForKey("sketchImageGray").toObject(), info->objectForKey("sketchImageBlue").toObject(), accessor);
    cpcTakeUnique(item, desc, identicalID, accessor);
    return item;
}
