/*
 * Holds a storey's identity, properties and place in its building, and passes most questions on:
 * item lists go to the accessor's behaviour, stacking order and base height to the building, room
 * finding to RoomUpdater. A floor is set up by _floorPreInit, from an accessor or an archive,
 * which replaces its references and lists; the document is set after that. Loading then ends in
 * documentDidLoad, which finds the rooms, and closing in documentWillClose, which deletes the
 * contents. Height changes go through setValueForKeyPath, so that the building can restack its
 * floors.
 */
#include "Classes/Building/Floor.h"
#include "Classes/Base/PlanCaches.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/XMLSelectable.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Building/RoomUpdaterMemo.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/SFItem.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/StoreyList.h"

#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PropertiesDesc.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <algorithm>
#include <limits>

// Makes these names reachable by string, for callers that address a floor by key or selector.
static void setupFloor(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<Floor*>(o)->properties()); });
    c.addProperty("unique", [](fw::Object* o) { return fw::Value(static_cast<Floor*>(o)->sourceFloorUnique()); });
    c.addProperty("name", [](fw::Object* o) { return fw::Value(static_cast<Floor*>(o)->name()); });
    // The accessor argument is dropped: undoPropertiesDescsForKey takes the current accessor by
    // itself.
    c.addMethod("undoPropertiesDescsForKey:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(static_cast<Floor*>(o)->undoPropertiesDescsForKey(a.at(0).toString(), nullptr));
    });
}
FW_DEFINE_CLASS_WITH(Floor, fw::Object, fw::Archivable, setupFloor)

FloorRefs::FloorRefs(Building* building) : building(building)
{
    // Logged but accepted: a floor read by a coder that knows no building passes null here and can
    // get its building later from the document.
    if (!building)
        fw::logf("%s - %@ == NULL", "FloorRefs", "fpBuilding");
}

// Creates empty properties, references and lists, so the getters have something to read even
// before an initialiser has run.
Floor::Floor()
    : properties_(fw::make<fw::Dictionary>()),
      _floorRefs(std::make_unique<FloorRefs>()),
      _floorInternals(std::make_unique<FloorInternals>())
{
    RoomUpdater::ensureMaps(this);
}
Building* Floor::building() const { return _floorRefs->building; }
IModelDocument* Floor::document() const { return _floorRefs->document; }
fw::Object* Floor::dockingNode() const { return _floorRefs->dockingNode; }

// Nodes and walls are told to let go of each other before the members are destroyed; prepareDelete
// breaks the ring of references.
Floor::~Floor()
{
    // The plan's nodes and walls retain each other; without this a closed plan is never freed.
    for (fw::Array* list : {_floorInternals->walls.get(), _floorInternals->nodes.get()})
        for (const fw::Value& v : *list)
            if (auto* item = v.as<Selectable>())
                item->prepareDelete();
    // What was worked out of this floor is given back, not kept for a floor made at its address.
    if (PlanCaches::releasing())
        RoomUpdaterMemo::forget(this);
    PlanCaches::floorDied();
}

QString Floor::description() const { return fw::format("<Floor %@>", _unique); }

// ---------------------------------------------------------------------------
// Initialisers

fw::Ref<Floor> Floor::floorWithAccessor(AccessorDoc& accessor, const fw::Dictionary* properties, const QString& unique)
{
    auto f = fw::make<Floor>();
    f->initWithAccessor(accessor, properties, unique);
    return f;
}

// Changes nothing: the floor stays as the constructor left it, with no unique, building or
// document.
Floor* Floor::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Floor init]", className());
    return this;
}

Floor* Floor::initWithAccessor(AccessorDoc& accessor, const fw::Dictionary* properties, const QString& unique)
{
    QString u = unique;
    // Only a null unique asks the document for a new one; an empty string that is not null is kept
    // as given. With no document either, the unique stays null until ensureUniqueExists.
    if (u.isNull() && accessor.document)
        u = accessor.document->nextFloorUnique();
    _floorPreInit(accessor.building, properties, u);
    // Has to follow _floorPreInit, which replaces _floorRefs and would drop the document with it.
    _floorRefs->document = accessor.document;
    if (!accessor.document)
        fw::logf("%s - %@ == NULL", "-[Floor initWithAccessor:properties:unique:]", "pAccessor.document");
    return this;
}

// The common part of both initialisers. It discards whatever properties, references and lists the
// floor had, so it belongs at the start of a floor's life, before any item is added.
void Floor::_floorPreInit(Building* building, const fw::Dictionary* properties, const QString& unique)
{
    properties_ = fw::make<fw::Dictionary>();
    _addStandardProperties();
    // The given entries come second and win over the standard ones: properties with a
    // defaultWallHeight of 250 replace the standard 230, while keys they lack keep the standard
    // value.
    if (properties)
        properties_->addEntriesFromDictionary(*properties);
    _unique = unique;
    _floorRefs = std::make_unique<FloorRefs>(building);
    RoomUpdater::ensureMaps(this);
    _floorInternals = std::make_unique<FloorInternals>();
}

// Wall height and panel thickness come from the user defaults when set there, else 230 and 28.
// Their limits stand beside them under the same key with "min" or "max" in front, the naming
// setVirtualFloatPropertyForKey also follows.
void Floor::_addStandardProperties()
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    const fw::Value height = defaults.objectForKey("defaultWallHeight");
    const fw::Value panel = defaults.objectForKey("ceilingPanelThickness");
    properties_->setObject(height.isNull() ? fw::Value(230.0f) : height, "defaultWallHeight");
    properties_->setObject(fw::Value(10.0f), "mindefaultWallHeight");
    properties_->setObject(fw::Value(900.0f), "maxdefaultWallHeight");
    properties_->setObject(panel.isNull() ? fw::Value(28.0f) : panel, "ceilingPanelThickness");
    properties_->setObject(fw::Value(4.0f), "minceilingPanelThickness");
    properties_->setObject(fw::Value(100.0f), "maxceilingPanelThickness");
    // An empty name makes makelevelDescriptionAndNameString show the level description alone.
    properties_->setObject(QString(), "name");
}

// ---------------------------------------------------------------------------
// Identity and structure

QString Floor::unique() const
{
    // Reported but still answered, so callers can receive a null string from a floor that has not
    // been given its unique yet.
    if (_unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Floor unique]", "_unique");
    return _unique;
}

QString Floor::floorUnique() const
{
    if (_unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Floor floorUnique]", "_unique");
    return _unique;
}

QString Floor::name() const { return properties_->objectForKey("name").toString(); }
float Floor::defaultWallHeight() const { return properties_->objectForKey("defaultWallHeight").toFloat(); }
float Floor::ceilingPanelThickness() const { return properties_->objectForKey("ceilingPanelThickness").toFloat(); }

// The topmost floor has no panel above it. A floor without a building counts as having one.
bool Floor::hasCeilingPanel() const { return !building() || building()->highestFloor() != this; }
Floor* Floor::overlyingLevel() const { return building() ? building()->overlyingFloorForFloor(this) : nullptr; }
Floor* Floor::underlyingLevel() const { return building() ? building()->underlyingFloorForFloor(this) : nullptr; }
qint64 Floor::numberOfLevelsInBuilding() const { return building() ? building()->floors()->count() : 0; }
// Without a building this is NotFound cast to an unsigned number, so compare against the same cast
// and do not use the result as an index unchecked.
quint64 Floor::indexInBuilding() const { return building() ? building()->indexOfFloor(this) : quint64(NotFound); }
bool Floor::isGroundFloor() const { return building() && building()->groundFloor() == this; }
bool Floor::isHighestFloor() const { return building() && building()->highestFloor() == this; }

float Floor::stackHeightStart() const
{
    // The base depends on the floors below, so the building works it out; a floor on its own
    // starts at 0.
    return building() ? building()->stackHeightStartOfFloor(this) : 0.0f;
}

// With the standard properties this is 230 + 28 = 258.
float Floor::stackHeightSize() const { return defaultWallHeight() + ceilingPanelThickness(); }

bool Floor::containsCameraHeight(float h, bool allowZeroResultsForBirdPerspective) const
{
    const float start = stackHeightStart();
    if (h < start)
        return false;
    if (h < start + stackHeightSize() + ceilingPanelThickness())
        return true;
    // Above the floor's range only the highest floor may still claim the camera, so that a
    // bird's-eye view belongs to some floor. With allowZeroResultsForBirdPerspective set, even
    // that floor declines and a search may end with none.
    return !allowZeroResultsForBirdPerspective && isHighestFloor();
}

QString Floor::makeLevelDescriptionString(int level) { return GetStoreyList()->MakeLevelDescription(unsigned(level)); }

QString Floor::levelDescription() const
{
    // The search compares by identity, not by equality. The const_cast is there for the lookup's
    // parameter type.
    const qint64 i = building() ? building()->floors()->indexOfObjectIdenticalTo(const_cast<Floor*>(this)) : NotFound;
    // Caught before makeLevelDescriptionString, which would turn NotFound into a meaningless
    // unsigned level.
    if (i == NotFound) {
        fw::logf("%s - %@", "-[Floor levelDescription]", "level == NSNotFound");
        return QString();
    }
    return makeLevelDescriptionString(int(i));
}

QString Floor::makeLevelDescriptionAndNameString(const QString& description, const QString& customName)
{
    return fw::format("%@ (%@)", description, customName);
}

// Null gives an empty string and an unnamed floor its level description. A floor described as
// "Level 2" and named "Attic" gives "Level 2 (Attic)".
QString Floor::makelevelDescriptionAndNameString(const Floor* floor)
{
    if (!floor)
        return QString();
    const QString n = floor->name();
    if (n.isEmpty())
        return floor->levelDescription();
    return makeLevelDescriptionAndNameString(floor->levelDescription(), n);
}

QString Floor::levelDescriptionAndName() const { return makelevelDescriptionAndNameString(this); }

// ---------------------------------------------------------------------------
// Items

fw::Array* Floor::getItems(AccessorDoc& a) { return a.behaviour ? a.behaviour->ItemsInFloor(this) : nullptr; }
// These getters pass on the behaviour's answer, which may be null when the accessor has no
// behaviour, so callers test it before iterating.
fw::Array* Floor::getWalls(AccessorDoc& a) { return a.behaviour ? a.behaviour->WallsInFloor(this) : nullptr; }
fw::Array* Floor::getNodes(AccessorDoc& a) { return a.behaviour ? a.behaviour->NodesInFloor(this) : nullptr; }
fw::Array* Floor::getGaps(AccessorDoc& a) { return a.behaviour ? a.behaviour->GapsInFloor(this) : nullptr; }
fw::Array* Floor::getFurnitures(AccessorDoc& a) { return a.behaviour ? a.behaviour->FurnituresInFloor(this) : nullptr; }
fw::Array* Floor::getCeilings(AccessorDoc& a) { return a.behaviour ? a.behaviour->CeilingsInFloor(this) : nullptr; }
fw::Array* Floor::getCeilingGroups(AccessorDoc& a)
{
    return a.behaviour ? a.behaviour->CeilingGroupsInFloor(this) : nullptr;
}

// Unlike getWalls this builds a new list and never answers null: with no walls, or none of the
// type, the list is empty.
fw::Ref<fw::Array> Floor::wallsOfType(AccessorDoc& accessor, int type)
{
    auto result = fw::make<fw::Array>();
    if (fw::Array* walls = getWalls(accessor))
        for (const fw::Value& v : *walls)
            if (auto* wall = v.as<Wall>(); wall && wall->wallType() == type)
                result->addObject(v);
    return result;
}

fw::Ref<fw::Array> Floor::getRoomWalls(AccessorDoc& a) { return wallsOfType(a, 1); }
fw::Ref<fw::Array> Floor::getFreeWalls(AccessorDoc& a) { return wallsOfType(a, 2); }
fw::Ref<fw::Array> Floor::getRoomVirtualWalls(AccessorDoc& a) { return wallsOfType(a, 3); }

fw::Object* Floor::getCeilingForUnique(const QString& unique, AccessorDoc& a) { return CeilingForUnique(unique, a, this); }
fw::Object* Floor::getCeilingGroupForUnique(const QString& unique, AccessorDoc& a)
{
    return CeilingGroupForUnique(unique, a, this);
}
fw::Ref<fw::Array> Floor::getGapsForUniques(const fw::Array* uniques, AccessorDoc& a) { return GapsForUniques(uniques, a, this); }

// ---------------------------------------------------------------------------
// Docking and connecting

void Floor::setDockingNode(fw::Object* node)
{
    // The node is stored even when there is no view to highlight it in. Passing null clears both,
    // since the cast of null hands null to the highlighter.
    _floorRefs->dockingNode = node;
    GraphicsView* view = document() ? document()->floorView() : nullptr;
    if (view)
        fw::Seam<IPlanItemDragging>::get().setHighlightedNode(view, dynamic_cast<Node*>(node));
}

// Creates a node and, when a docking node exists, a wall from there to it. The new node then
// becomes the docking node, so repeated calls draw a chain: with A docked, adding B and C gives
// the walls A-B and B-C.
fw::Object* Floor::appendNewNode(const fw::Point& p, fw::Object** outNewWall, bool isVirtualWall, AccessorFloor& accessor)
{
    fw::Object* previous = _floorRefs->dockingNode;
    fw::Object* node = FloorItemFactory::createNode(p, nullptr, defaultWallHeight(), true, accessor);
    // Cleared before the early returns, so the caller can tell "no wall was made" from a wall.
    if (outNewWall)
        *outNewWall = nullptr;
    fw::Array* nodes = accessor.behaviour ? accessor.behaviour->NodesInFloor() : nullptr;
    // The first node of a floor, or one added with nothing docked, gets no wall. The docking node
    // is left as it was; the caller has to set it to start a chain.
    if (!nodes || nodes->count() <= 1 || !previous)
        return node;
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[Floor appendNewNode:outNewWall:isVirtualWall:accessor:]", "newNode");
        return node;
    }
    fw::Object* wall = FloorItemFactory::createWall(previous, node, nullptr, isVirtualWall, accessor);
    if (outNewWall)
        *outNewWall = wall;
    setDockingNode(node);
    return node;
}

// Ends a chain at an existing node: a wall is made from the docking node to it and the docking
// node is cleared, so the next appendNewNode does not continue from there. Answers null when no
// wall was made.
fw::Object* Floor::connectToNode(fw::Object* node, bool isVirtualWall, AccessorFloor& accessor)
{
    fw::Object* docking = _floorRefs->GetDockingNode();
    if (!docking) {
        fw::logf("%s - %@ == NULL", "-[Floor connectToNode:isVirtualWall:accessor:]", "_floorRefs->GetDockingNode()");
        return nullptr;
    }
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[Floor connectToNode:isVirtualWall:accessor:]", "pNode");
        return nullptr;
    }
    // Connecting a node to itself would give a wall without length. This is not logged, and the
    // docking node stays set.
    if (node == docking)
        return nullptr;
    fw::Object* wall = FloorItemFactory::createWall(docking, node, nullptr, isVirtualWall, accessor);
    setDockingNode(nullptr);
    return wall;
}

// A counter rather than a flag, so suspensions may be nested; each call needs its
// endSuspendNodeDeletion.
void Floor::beginSuspendNodeDeletion() { ++_floorRefs->_nodeDeletionSuspendCount; }

void Floor::endSuspendNodeDeletion(AccessorFloor&)
{
    --_floorRefs->_nodeDeletionSuspendCount;
    // Falls below zero when an end has no matching begin. The count is logged and left as it is.
    if (_floorRefs->_nodeDeletionSuspendCount < 0)
        fw::logf("%s - %@ : %i", "-[Floor endSuspendNodeDeletion:]", "_nodeDeletionSuspendCount",
                 _floorRefs->_nodeDeletionSuspendCount);
}

// ---------------------------------------------------------------------------
// Moving and bounds

void Floor::translateObjects(const fw::Array& items, const fw::Point& v, AccessorDoc&)
{
    // The loop runs over its own copy of the values, so changes to the array while origins are set
    // do not disturb it.
    const auto snapshot = items.values();
    for (const fw::Value& iv : snapshot) {
        fw::Object* item = iv.toObject();
        // Compares the exact class, so an object of a class derived from Node is not treated as a
        // node here.
        auto* node = item && &item->objectClass() == &Node::staticClass() ? static_cast<Node*>(item) : nullptr;
        // Handled first and finished with the continue: these items need only the new origin,
        // without the change notices a node gives.
        if (auto* xml = dynamic_cast<XMLSelectable*>(item)) {
            const fw::Point o = xml->origin();
            xml->setOrigin(fw::Point(o.x + v.x, o.y + v.y));
            continue;
        }
        if (!node)
            continue;
        const fw::Point o = node->origin();
        node->setOrigin(fw::Point(o.x + v.x, o.y + v.y));
        // Setting the origin is followed by both notices, so that what depends on the node's
        // position is brought up to date. Items that are neither kind are passed over.
        node->triggerWNCChange();
        node->invalidateWNCInvalRect();
    }
}

namespace {
// The smallest rectangle around the close bounds of the elements. With wncOnly, items that are
// only XML selectables are left out; anything that is neither kind is ignored in both modes.
fw::Rect boundsOf(const fw::Array& elements, bool wncOnly)
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const fw::Value& v : elements) {
        auto* e = v.as<Selectable>();
        if (!e || !(e->isWNCSelectable() || (!wncOnly && e->isXMLSelectable())))
            continue;
        const fw::Rect r = e->closeBounds();
        // The first element sets the limits instead of being compared with the zeros above, which
        // would otherwise pull the box to the origin. For example, (10, 10, 20, 20) and (50, 0,
        // 10, 10) give the corners (10, 0) and (60, 30), so the answer is (10, 0, 50, 30).
        if (!any) {
            minX = r.origin.x;
            minY = r.origin.y;
            maxX = r.origin.x + r.size.width;
            maxY = r.origin.y + r.size.height;
            any = true;
            continue;
        }
        minX = std::min(minX, r.origin.x);
        minY = std::min(minY, r.origin.y);
        maxX = std::max(maxX, r.origin.x + r.size.width);
        maxY = std::max(maxY, r.origin.y + r.size.height);
    }
    // With no element that counts, the answer is a default rectangle, and the centre methods below
    // answer its centre. Callers that must tell this case apart have to check the items
    // themselves.
    return any ? fw::Rect(minX, minY, maxX - minX, maxY - minY) : fw::Rect();
}

fw::Point centerOf(const fw::Rect& r) { return fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }
}  // namespace

fw::Rect Floor::closeBoundsForItems(const fw::Array& items) { return boundsOf(items, false); }
fw::Rect Floor::closeBoundsForCPDescs(const fw::Array& descs) { return CPDesc::closeBoundsOfCPDescs(descs, false); }
fw::Rect Floor::closeBoundsForWNCItemsInItems(const fw::Array& items) { return boundsOf(items, true); }
fw::Rect Floor::closeBoundsForWNCItemsInCPDescs(const fw::Array& descs) { return CPDesc::closeBoundsOfCPDescs(descs, true); }
fw::Point Floor::closeBoundsCenterForItems(const fw::Array& items) { return centerOf(closeBoundsForItems(items)); }
fw::Point Floor::closeBoundsCenterForCPDescs(const fw::Array& descs) { return centerOf(closeBoundsForCPDescs(descs)); }
fw::Point Floor::closeBoundsCenterForWNCItemsInItems(const fw::Array& items)
{
    return centerOf(closeBoundsForWNCItemsInItems(items));
}
fw::Point Floor::closeBoundsCenterForWNCItemsInCPDescs(const fw::Array& descs)
{
    return centerOf(closeBoundsForWNCItemsInCPDescs(descs));
}

// ---------------------------------------------------------------------------
// Properties and inspector

void Floor::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    // The value is stored as given and not clamped; the limits are only stored beside it.
    properties_->setObject(fw::Value(value), key);
    setVirtualFloatPropertyForKey(key, min, max);
}

// Writes the limits alone and leaves any value under the key untouched. For "defaultWallHeight"
// the entries are "mindefaultWallHeight" and "maxdefaultWallHeight".
void Floor::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    properties_->setObject(fw::Value(min), fw::format("min%@", key));
    properties_->setObject(fw::Value(max), fw::format("max%@", key));
}

void Floor::setStringPropertyForKey(const QString& key, const QString& value) { properties_->setObject(value, key); }

// This and the methods below are present for the interface but not meant to be used. Those with a
// result answer an empty container and not null, so a stray caller can go on.
fw::Ref<fw::Dictionary> Floor::userInterfaceProperties()
{
    fw::logf("%s - %@", "-[Floor userInterfaceProperties]", "don't call this; floors are edited via stubs");
    return fw::make<fw::Dictionary>();
}

fw::Ref<fw::Dictionary> Floor::uiPropertiesForKey(const QString&)
{
    fw::logf("%s - %@", "-[Floor uiPropertiesForKey:]", "don't call this; floors are edited via stubs");
    return fw::make<fw::Dictionary>();
}

fw::Ref<fw::Array> Floor::uiPropertiesSortOrder()
{
    fw::logf("%s - %@", "-[Floor uiPropertiesSortOrder]", "don't call this; floors are edited via stubs");
    return fw::make<fw::Array>();
}

void Floor::editDidBeginForKey(const QString&, AccessorDoc&)
{
    fw::logf("%s - %@", "-[Floor editDidBeginForKey:accessor:]", "don't call this; floors are edited via stubs");
}

void Floor::editDidEndForKey(const QString&, AccessorDoc&)
{
    fw::logf("%s - %@", "-[Floor editDidEndForKey:accessor:]", "don't call this; floors are edited via stubs");
}

void Floor::fieldEditorsWillBeRebuilt(AccessorDoc&)
{
    fw::logf("%s - %@", "-[Floor fieldEditorsWillBeRebuilt:]", "don't call this; floors are edited via stubs");
}

// ---------------------------------------------------------------------------
// Undo support

fw::Ref<fw::Array> Floor::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    // Answers a list with one description, which names the floor by its unique and not by pointer.
    // The accessor handed in is not used; the current one is taken instead.
    auto descs = fw::make<fw::Array>();
    auto desc = fw::make<FloorPropertiesDesc>();
    desc->initWithFloorUnique(sourceFloorUnique(), key, GetCurrentAccessor());
    descs->addObject(desc);
    return descs;
}

fw::UndoManager* Floor::undoManagerOfUndoable() const { return document() ? document()->undoManager() : nullptr; }

// ---------------------------------------------------------------------------
// Key-path writes

void Floor::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // A write made while an accessor is open joins that accessor. Otherwise a temporary one is
    // opened for this single write and ends with the method.
    if (AccessorDoc* current = GetCurrentAccessor()) {
        _setValue_forKeyPath_accessor(value, keyPath, *current);
        return;
    }
    AccessorDoc temporary(document(), AccessorReason::AdHocChange, true, AccessorDoc::KindDoc);
    _setValue_forKeyPath_accessor(value, keyPath, temporary);
}

void Floor::_setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorDoc& accessor)
{
    const bool wallHeight = keyPath == QLatin1String("properties.defaultWallHeight");
    if (wallHeight) {
        if (keyPath.split(QLatin1Char('.')).count() == 2) {
            // Marks the document as changed for the wall height only; the panel thickness does not
            // pass through here.
            if (document())
                document()->updateChangeCount(0);
        } else {
            fw::logf("%s - %@ : %@", "-[Floor(PatchValue) _setValue:forKeyPath:accessor:]",
                     "key path is supposed to have 2 components", keyPath);
        }
    }
    // The new value has to be stored before the building is told, because the stack heights are
    // worked out from the properties. Despite its name, stackHeightWillChange expects the change
    // to have been made.
    fw::Object::setValueForKeyPath(value, keyPath);
    if ((wallHeight || keyPath == QLatin1String("properties.ceilingPanelThickness")) && building())
        building()->stackHeightWillChange(accessor);
}

// ---------------------------------------------------------------------------
// Document life

void Floor::ensureUniqueExists(IModelDocument* document)
{
    // An existing unique is kept, since undo descriptions and archives refer to the floor by it.
    // Only a floor stored without one gets a new one.
    if (!_unique.isNull())
        return;
    const QString u = document ? document->nextFloorUnique() : QString();
    if (u.isNull())
        fw::logf("%s - %@ == NULL", "-[Floor(Encode) ensureUniqueExists:]", "newUnique");
    else
        _unique = u;
}

void Floor::afterDecodingSetDocumentAndBuildingFromDocument(IModelDocument* document)
{
    if (!document) {
        fw::logf("%s - %@ == NULL", "-[Floor(Encode) afterDecodingSetDocumentAndBuildingFromDocument:]",
                 "_floorRefs->document");
        return;
    }
    // The building is taken from the document and replaces whatever the reading stored. Both
    // pointers change together, so they do not end up naming different plans.
    _floorRefs->building = document->building();
    _floorRefs->document = document;
}

void Floor::documentDidLoad()
{
    // Comes before the rooms are found, since their surfaces hang under this node.
    ensureReflectionPlane();
    // Rooms are not stored: they are found again from the walls, with what the cache kept of them.
    // The commit after the items were loaded runs the whole update graph and finds them then: a
    // second finding would give the same rooms at the cost of the first.
    const bool foundSinceLoad =
        _roomUpdatesAtItemsLoad >= 0 && RoomUpdaterMemo::updateCount(this) > _roomUpdatesAtItemsLoad;
    // Used up by this call: -1 stands for "no items load to compare with", so a later call finds
    // the rooms again. With a count of 3 stored at the load, a count of 4 now means they were
    // found since, while 3 means they still have to be.
    _roomUpdatesAtItemsLoad = -1;
    if (foundSinceLoad)
        return;
    AccessorFloor accessor(this, AccessorReason::Load, false);
    RoomUpdater::updateRooms(accessor);
}

// Takes the floor apart from the top down: its entry in the building's item map, its items, then
// the node its room surfaces hang under. The building and document must still be set, since
// several steps reach them through the floor.
void Floor::documentWillClose()
{
    AccessorFloor accessor(this, AccessorReason::AdHocChange, true);
    if (Building* b = building()) {
        if (auto* map = dynamic_cast<ItemToCGIDMap_Building*>(b->buildingRefs().itemToCGIDMap.get()))
            map->removeFloor(this);
    }
    // A stair of another floor that reaches this one stays with its own floor.
    const fw::Ref<fw::Array> items = fw::make<fw::Array>();
    // Collected into a separate list before deleting, because deleting items changes the list
    // being walked.
    if (fw::Array* all = accessor.behaviour->ItemsInFloor())
        for (const fw::Value& v : *all)
            if (floorOf(v.toObject()) == this)
                items->addObject(v);
    FloorItemFactory::deleteFloorContents(*items, accessor);
    // A check after the deletion: ceilings and groups should have gone with the walls. What is
    // left is only logged, not removed.
    if (fw::Array* groups = accessor.behaviour->CeilingGroupsInFloor(); groups && groups->count() > 0) {
        fw::logf("%s - %@", "-[Floor documentWillClose]", "CeilingGroupsInFloor count > 0");
        fw::log(" ");
    }
    if (fw::Array* ceilings = accessor.behaviour->CeilingsInFloor(); ceilings && ceilings->count() > 0) {
        fw::logf("%s - %@", "-[Floor documentWillClose]", "CeilingsInFloor count > 0");
        fw::log(" ");
    }
    // Last, so that the surfaces are gone before their parent node; it also needs the document's
    // scene.
    _destroyReflectionPlane();
}

void Floor::stackHeightWillChange(AccessorDoc& accessor)
{
    if (!accessor.behaviour)
        return;
    // The loop's own variable holds the list, which keeps it alive while the stairs are updated. A
    // stair's automatic step count depends on the height it has to climb.
    for (const auto list = accessor.behaviour->StairsInFloor(this); const fw::Value& v : *list)
        if (auto* stair = v.as<Furniture>())
            stair->slUpdateAutomaticalStairCount();
    // These items remember their last base height; flushing it makes them take the new one.
    for (const auto list = accessor.behaviour->XMLSelectablesInFloor(this); const fw::Value& v : *list)
        if (auto* item = dynamic_cast<ISFItem_XMLSelectable*>(v.toObject()))
            item->flushLastBaseHeight();
    // Its room surfaces follow the storey's base (callers change the heights first).
    if (_floorRefs->reflectionPlaneForCeilingFloors)
        changeReflectionPlaneTransform();
}
