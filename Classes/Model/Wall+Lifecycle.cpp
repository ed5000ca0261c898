// How a wall comes into being and leaves the document, follows a drag, feeds the scene, is
// copied and archived; and the operations other subsystems send to walls by name.
#include "Classes/Model/Wall.h"
#include "Classes/Model/WallRefs.h"
#include "Classes/Model/IRoomMaps.h"

#include "Classes/Model/Intersection.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <cmath>

// Declared ahead because the class definition below takes it as the hook that fills the table of
// operations, while its body stands at the end.
void registerWallOperations(fw::Class& c);
FW_DEFINE_CLASS_WITH(Wall, Selectable, fw::Archivable, registerWallOperations)

// ---------------------------------------------------------------------------
// Creation and identity

Wall* Wall::initWithAccessor(AccessorServices* services, const fw::Dictionary* properties, Node* origin, Node* destination)
{
    // The accessor must work on a floor, because layer, floor, building and document are all read
    // from it. Null is also returned when the base initialisation fails, so the caller has to test
    // the result before using the wall.
    if (!WNCAccessorScope::floorOf(services)) {
        fw::logf("%s - %@ == NULL", "-[Wall initWithAccessor:properties:originNode:destinationNode:]", "pAccessor");
        return nullptr;
    }
    if (!initWithGraphicsLayer(services->buildingLayer()))
        return nullptr;
    // The order counts: _wallPreInit creates _wallRefs and sets the nodes, both of which
    // _buildUnique reads. The given properties follow the standard ones so that they have the last
    // word, and the scene container is made once the wall has its nodes, unique and properties.
    _wallPreInit(services->floor(), services->building(), services->document(), origin, destination);
    _buildUnique();
    if (properties)
        _properties->setDictionary(*properties);
    constructObjects3D(nullptr, services);
    return this;
}

// Common first step of a new and a decoded wall. Missing parts are logged but do not stop it, so
// later code can meet a wall without a floor or with null nodes. The same node at both ends is
// logged and accepted too.
void Wall::_wallPreInit(Floor* floor, Building* building, DocumentHandle* document, Node* origin, Node* destination)
{
    static const char* const function = "-[Wall(PreInit) _wallPreInit:building:document:originNode:destinationNode:]";
    if (!fw::Seam<IWNCFloors>::get().modelDocument(floor))
        fw::logf("%s - %@ == NULL", function, "pDocument");
    if (!building)
        fw::logf("%s - %@ == NULL", function, "pBuilding");
    if (!floor)
        fw::logf("%s - %@ == NULL", function, "pFloor");
    if (!origin)
        fw::logf("%s - %@ == NULL", function, "pOriginNode");
    if (!destination)
        fw::logf("%s - %@ == NULL", function, "pDestinationNode");
    if (origin && origin == destination)
        fw::logf("%s - %@", function, "pOriginNode == pDestinationNode!");
    resetSelectableRefsWithDocument(document, building, floor,
                                    fw::Seam<ITemplateObjectFloors>::get().buildingLayer(building));
    // The wall starts with an empty gap list and a new WallRefs. Methods that reach through
    // _wallRefs or _gaps, such as _buildUnique and prepareDelete, need this to have happened.
    _gaps = fw::make<fw::Array>();
    _wallRefs = std::make_unique<WallRefs>();
    _originNode = fw::Ref<Node>(origin);
    _destinationNode = fw::Ref<Node>(destination);
    retainWallNodes();
    // No accessor is passed in, as a wall being decoded has none to give. The scope borrows the
    // current one or makes one on the floor's document; without either, addStandardProperties
    // receives null.
    WNCAccessorScope scope(floor, AccessorReason::AdHocRead);
    addStandardProperties(scope.services());
    // A room surface's check of what it reads visits only the nodes and walls noted as written.
    if (properties())
        properties()->noteWritesFor(static_cast<const IRoomWall*>(this));
    // Marks the new wall itself as written. The cast matters: with several base classes the
    // IRoomWall part can have another address than the wall, so writes have to be noted under this
    // same pointer wherever they are reported.
    fw::Dictionary::noteWriteOf(static_cast<const IRoomWall*>(this));
}

// The Ref members already keep the nodes alive, so nothing is retained here; the call reports an
// end that is missing.
void Wall::retainWallNodes()
{
    if (!_originNode)
        fw::logf("%s - %@ == NULL", "-[Wall retainWallNodes]", "_originNode");
    if (!_destinationNode)
        fw::logf("%s - %@ == NULL", "-[Wall retainWallNodes]", "_destinationNode");
}

// Dropping the references can destroy a node if the wall was its last holder. The change of ends
// is noted as a write, and a second call merely logs the missing nodes and notes the write again.
void Wall::releaseWallNodes()
{
    if (!_originNode)
        fw::logf("%s - %@ == NULL", "-[Wall releaseWallNodes]", "_originNode");
    if (!_destinationNode)
        fw::logf("%s - %@ == NULL", "-[Wall releaseWallNodes]", "_destinationNode");
    _originNode = nullptr;
    _destinationNode = nullptr;
    fw::Dictionary::noteWriteOf(static_cast<const IRoomWall*>(this));
}

// Builds the unique from those of the two nodes: ends A and B give "A->B", and swapping the ends
// gives a different one. It must run again when a node's unique or an end changes, because the
// text is stored and not computed on reading.
void Wall::_buildUnique()
{
    static const char* const function = "-[Wall(Uniques) _buildUnique]";
    if (!_originNode)
        fw::logf("%s - %@ == NULL", function, "_originNode");
    if (!_destinationNode)
        fw::logf("%s - %@ == NULL", function, "_destinationNode");
    // A missing node and a node without a unique both give a null string, hence the extra test of
    // the node below, which keeps a missing node from being logged twice.
    const QString o = _originNode ? _originNode->unique() : QString();
    const QString d = _destinationNode ? _destinationNode->unique() : QString();
    if (_originNode && o.isNull())
        fw::logf("%s - %@ == NULL", function, "originUnique");
    if (_destinationNode && d.isNull())
        fw::logf("%s - %@ == NULL", function, "destinationUnique");
    // A missing part is written as empty text, so the arrow is present in the result even if both
    // nodes are absent.
    _wallRefs->unique = fw::format("%@->%@", o.isNull() ? QString("") : o, d.isNull() ? QString("") : d);
    // Each rebuild takes the next state, so that a result remembered under the previous one no
    // longer matches.
    _wallRefs->cacheState = WallRefs::nextCacheState();
    fw::Dictionary::noteWriteOf(static_cast<const IRoomWall*>(this));
}

void Wall::calculateSortLevel(AccessorServices*) { setSortLevel(600000); }

namespace {
// Shared by both load notifications, which differ only in the name they log under. It enters the
// wall in the room map of the accessor's floor and asks for both side materials to be updated.
void registerWithFloor(Wall* wall, AccessorServices* services, const char* function)
{
    // The wall's own floor is just tested for presence; the map comes from the accessor's floor.
    // Without a floor accessor the wall is not entered and nothing is logged.
    Floor* accessorFloor = WNCAccessorScope::floorOf(services) ? services->floor() : nullptr;
    if (!wall->floor()) {
        fw::logf("%s - %@ == NULL", function, "_selectableRefs->floor");
    } else if (accessorFloor) {
        // The cast gives null both for a missing map and for one that does not offer IWallRoomIds,
        // so the two cases end in the same log entry.
        if (auto* map = dynamic_cast<IWallRoomIds*>(fw::Seam<ITemplateObjectFloors>::get().roomMap(
                accessorFloor, ITemplateObjectFloors::RoomMap::itemToCGID)))
            map->addWall(wall);
        else
            fw::logAbsentOnce(function, "itemToCGIDMap");
    }
    // Materials are queued even if the wall could not be entered in the map. The marker is asked
    // for only after hasUpdateMap() has confirmed that updates are being collected.
    if (services && services->hasUpdateMap()) {
        ISFQueue* marker = services->sceneFeedMarker();
        marker->AddToList(ISFQueue::cmdsUpdateLeftMaterial, wall);
        marker->AddToList(ISFQueue::cmdsUpdateRightMaterial, wall);
    }
}
}  // namespace

void Wall::documentDidLoadFirstTime(AccessorServices* a) { registerWithFloor(this, a, "-[Wall documentDidLoadFirstTime:]"); }
void Wall::documentDidLoadFromDisk(AccessorServices* a) { registerWithFloor(this, a, "-[Wall documentDidLoadFromDisk:]"); }

void Wall::removeFromDocument(AccessorServices*)
{
    // Undoes the entry made on loading, but through the wall's own floor, as the accessor is
    // unused. If there is no floor or no suitable map, nothing happens and nothing is logged.
    if (auto* map = floor() ? dynamic_cast<IWallRoomIds*>(fw::Seam<ITemplateObjectFloors>::get().roomMap(
                                  floor(), ITemplateObjectFloors::RoomMap::itemToCGID))
                            : nullptr)
        map->removeWall(this);
}

void Wall::prepareDelete()
{
    // Walls and nodes hold counted references to one another, so this link has to be cut by hand
    // or neither side would be freed. The gap list is emptied but stays in place, so later calls
    // still find an array.
    releaseWallNodes();
    _gaps->removeAllObjects();
    _wallRefs->intersections.reset();
}

// ---------------------------------------------------------------------------
// Scene

void Wall::constructObjects3D(IDocumentScene*, AccessorServices* services)
{
    static const char* const function = "-[Wall(Selectable) constructObjects3D:accessor:]";
    // A missing floor or document is reported but does not prevent the container from being made.
    if (!fw::Seam<IWNCFloors>::get().modelDocument(floor()))
        fw::logf("%s - %@ == NULL", function, floor() ? "_selectableRefs->document" : "_selectableRefs->floor");
    // An existing container is kept. The wall holds one plain pointer, so making a second would
    // overwrite it and leave the first beyond the reach of deconstructObjects3D.
    if (_wallRefs->lineContainer) {
        fw::logf("%s - %@ != NULL", function, "_wallRefs->lineContainer");
        return;
    }
    _wallRefs->lineContainer = fw::Seam<IWallScene>::get().createContainer(this, services);
}

void Wall::deconstructObjects3D(IDocumentScene*, AccessorServices* services)
{
    // Deletion comes before the pointer is cleared, as the scene needs it. With the pointer null,
    // constructObjects3D can build the container anew and the feed methods turn back early.
    if (_wallRefs->lineContainer)
        fw::Seam<IWallScene>::get().deleteContainer(_wallRefs->lineContainer, services);
    _wallRefs->lineContainer = nullptr;
    // The wall is reported as vanishing even if it had no container.
    if (services && services->hasUpdateMap())
        services->sceneFeedMarker()->AddVanishingItem(this);
}

std::vector<void*> Wall::allObjects3D()
{
    if (!_wallRefs->lineContainer)
        return {};
    // The pointer stays under the wall's control; callers get to see the container but do not own
    // it. It becomes invalid once deconstructObjects3D has run.
    return {_wallRefs->lineContainer};
}

// Queues a complete refresh: vertices, the room ids of both sides and both materials. Nothing is
// computed here, and a null marker makes the call a no-op.
void Wall::rq_invokeAllSceneUpdates(ISFQueue* marker)
{
    ISFQueue* queue = marker;
    if (!queue)
        return;
    queue->AddToList(ISFQueue::cmdsUpdateVertices, this);
    queue->AddChangeCGIDsOnLeftSide(this);
    queue->AddChangeCGIDsOnRightSide(this);
    queue->AddToList(ISFQueue::cmdsUpdateLeftMaterial, this);
    queue->AddToList(ISFQueue::cmdsUpdateRightMaterial, this);
}

// Guards the sf_ methods below. An update can reach a wall whose container was not made yet or is
// already gone; it is then dropped, and the log names the method that was called.
bool Wall::_feedHasContainer(const char* function)
{
    if (!lineContainer()) {
        fw::logf("%s - %@ == NULL", function, "_wallRefs->lineContainer");
        return false;
    }
    return true;
}

void Wall::sf_updateVertices(SFContext* context)
{
    // The last argument is false for a change of the wall itself; sf_floorStructureDidChange makes
    // the same call with true.
    if (_feedHasContainer("-[Wall(SF) sf_updateVertices:]"))
        fw::Seam<IWallScene>::get().updateVertices(this, context, false);
}
void Wall::sf_floorStructureDidChange(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_floorStructureDidChange:]"))
        fw::Seam<IWallScene>::get().updateVertices(this, context, true);
}
void Wall::sf_updateExtWallForcedOpacity(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_updateExtWallForcedOpacity:]"))
        fw::Seam<IWallScene>::get().updateForcedOpacities(this, context);
}
void Wall::sf_changeCGIDsOnLeftSide(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_changeCGIDsOnLeftSide:]"))
        fw::Seam<IWallScene>::get().changeRoomIds(this, true, context);
}
void Wall::sf_changeCGIDsOnRightSide(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_changeCGIDsOnRightSide:]"))
        fw::Seam<IWallScene>::get().changeRoomIds(this, false, context);
}
void Wall::sf_updateLeftMaterial(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_updateLeftMaterial:]"))
        fw::Seam<IWallScene>::get().updateSideMaterial(this, true, context);
}
void Wall::sf_updateRightMaterial(SFContext* context)
{
    if (_feedHasContainer("-[Wall(SF) sf_updateRightMaterial:]"))
        fw::Seam<IWallScene>::get().updateSideMaterial(this, false, context);
}

// ---------------------------------------------------------------------------
// Dragging

void Wall::beginMoveObject(AccessorServices* services)
{
    IPlanItemDragging& dragging = fw::Seam<IPlanItemDragging>::get();
    // The start is stored for any wall being moved, although moveObjectTo reads it just for the
    // one that leads the selection.
    _wallRefs->moveStartOrigin = fw::Value(origin());
    // Only the leading item starts snapping, so that a selection has one reference for it. A wall
    // moved alone follows the wall drag rules, while a larger selection snaps as a whole.
    if (firstSelectedIs(services, this)) {
        if (selectionCount(services) == 1) {
            dragging.beginWallDrag(this, origin(), services);
            dragging.keepWallDragStart(this);
        } else {
            fw::Seam<ISelectionDragSnapping>::get().beginDragOrigin(origin(), this, services);
        }
    }
    // The highlight of the end nodes is begun for non-leading walls too; endMoveObject ends it
    // under the same condition.
    dragging.beginDragHighlight(_originNode.get(), _destinationNode.get(), services);
}

bool Wall::moveObjectTo(fw::Point p, fw::Point localCor, AccessorServices* services)
{
    // Called here for the old place and again at the end for the new one, so that both areas are
    // covered.
    invalidateWNCInvalRect();
    bool moved = false;
    // A wall that does not lead the selection is not moved here and returns false, but still
    // triggers the change handling below, since its nodes may have been moved by others.
    if (firstSelectedIs(services, this)) {
        const fw::Point start = _wallRefs->moveStartOrigin.toPoint();
        std::optional<fw::Point> snapped;
        if (selectionCount(services) == 1) {
            IPlanItemDragging& dragging = fw::Seam<IPlanItemDragging>::get();
            if (dragging.snappingIsActive(services)) {
                const fw::Point v(p.x - start.x, p.y - start.y);
                // The wall drag rule snaps by tolerance when the smaller component is under 25.
                if (std::min(std::fabs(float(v.x)), std::fabs(float(v.y))) < 25.0f) {
                    // Keeps the longer component and resets the other. From (100,100), a pointer
                    // at (180,110) gives v = (80,10) and p = (180,100). With v = (80,40) this step
                    // is passed over, and equal components below 25 keep y.
                    if (std::fabs(float(v.x)) > std::fabs(float(v.y)))
                        p.y = start.y;
                    else
                        p.x = start.x;
                }
            }
            // Asked even if snapping is inactive, so the answer itself decides. An empty one
            // leaves p as it is.
            snapped = dragging.snapWallOrigin(p, services);
        } else {
            snapped = fw::Seam<ISelectionDragSnapping>::get().snapOrigin(p, services);
        }
        if (snapped)
            p = *snapped;
        // The vector runs from the present origin, not from the start of the drag. This is called
        // repeatedly, and measuring from the start would add the earlier steps again: moves to 10
        // and then 15 must pass on 10 and 5.
        const fw::Point current = origin();
        if (floor())
            fw::Seam<IWNCFloors>::get().dragSelectionDependentObjectsAbout(
                floor(), fw::Point(p.x - current.x, p.y - current.y), *services);
        moved = Selectable::moveObjectTo(p, localCor, services);
    }
    triggerWNCChange();
    invalidateWNCInvalRect();
    return moved;
}

void Wall::endMoveObject(AccessorServices* services)
{
    // Mirrors beginMoveObject: the same tests choose between the wall drag and the selection drag,
    // so the selection should not change between begin and end, or a drag would be closed that was
    // not opened.
    IPlanItemDragging& dragging = fw::Seam<IPlanItemDragging>::get();
    if (firstSelectedIs(services, this)) {
        if (selectionCount(services) == 1) {
            dragging.endWallDrag(this, origin(), services);
            // Undo is prepared after the drag has ended and before the stored start is cleared. In
            // a larger selection the wall prepares none of its own here.
            dragging.prepareUndoMoveWall(this, services);
        } else {
            fw::Seam<ISelectionDragSnapping>::get().endDragOrigin(origin(), this, services);
        }
    }
    // Clears the start so that the next drag cannot measure from an old position.
    _wallRefs->moveStartOrigin = fw::Value();
    dragging.endDragHighlight(_originNode.get(), _destinationNode.get(), services);
}

std::vector<fw::Ref<Selectable>> Wall::dependenciesForDragging()
{
    std::vector<fw::Ref<Selectable>> list;
    // Entries that are not Selectable are skipped without a log.
    for (const fw::Value& g : *_gaps)
        if (auto* s = g.as<Selectable>())
            list.emplace_back(s);
    // The nodes are appended untested, so the last two entries are null for a wall whose nodes
    // have been released.
    list.emplace_back(_originNode.get());
    list.emplace_back(_destinationNode.get());
    return list;
}

std::vector<fw::Ref<Selectable>> Wall::influencedGaps()
{
    std::vector<fw::Ref<Selectable>> list;
    for (Node* n : {originNode(), destinationNode()})
        if (n)
            for (const auto& g : n->influencedGaps())
                if (std::none_of(list.begin(), list.end(), [&g](const auto& x) { return x.get() == g.get(); }))
                    list.push_back(g);
    return list;
}

void Wall::beginResizeObject(AccessorServices*)
{
    fw::logf("%s - call forbidden! '%@'", "-[Wall(GBO) beginResizeObject:]", "resizing works only for xml selectables");
}

// ---------------------------------------------------------------------------
// Copy and archive

fw::Ref<fw::Object> Wall::cpdesc(AccessorServices* accessor)
{
    // Nodes and gaps are described by their uniques and not by reference, so the copy does not
    // keep them alive and can be matched to other objects later.
    fw::Ref<fw::Object> desc = Selectable::cpdesc(accessor);
    auto* described = dynamic_cast<ICPDesc*>(desc.get());
    // If the description does not offer ICPDesc or has no custom info, it is returned without the
    // three wall entries.
    if (fw::Dictionary* info = described ? described->customInfo() : nullptr) {
        info->setObject(_originNode ? _originNode->unique() : QString(), "originNodeUnique");
        info->setObject(_destinationNode ? _destinationNode->unique() : QString(), "destinationNodeUnique");
        info->setObject(fw::Value(gapUniques()), "gapUniques");
    }
    return desc;
}

void Wall::encodeWithCoder(fw::KeyedArchiver& coder)
{
    // The key names written here must stay equal to those read in initWithCoder. The scene
    // container, the unique and the stored intersections are not written by this method.
    Selectable::encodeWithCoder(coder);
    fw::Seam<ITemplateObjectFloors>::get().encodeFloor(coder, floor(), "_floor");
    // The cast to fw::Object* makes the value an object reference; Node on its own could pick
    // another conversion.
    coder.encodeObject(fw::Value(static_cast<fw::Object*>(_originNode.get())), "_originNode");
    coder.encodeObject(fw::Value(static_cast<fw::Object*>(_destinationNode.get())), "_destinationNode");
    coder.encodeObject(fw::Value(_gaps), "_gaps");
}

bool Wall::initWithCoder(fw::KeyedUnarchiver& coder)
{
    // The base part is read first, and its failure ends the decoding before a wall member is
    // touched.
    if (!Selectable::initWithCoder(coder))
        return false;
    ITemplateObjectFloors& floors = fw::Seam<ITemplateObjectFloors>::get();
    Floor* floor = floors.decodeFloor(coder, "_floor");
    const fw::Ref<Node> origin = coder.decodeObjectOfClass<Node>("_originNode");
    const fw::Ref<Node> destination = coder.decodeObjectOfClass<Node>("_destinationNode");
    // Checked before _wallPreInit, so that a failed read does not set the wall up with ends that
    // were not decoded properly. Nodes that are merely absent pass and are logged there.
    if (coder.hasFailed())
        return false;
    // Building and document come from the coder, because no accessor is at hand. This call creates
    // the _gaps filled below.
    _wallPreInit(floor, floors.buildingWhileDecoding(coder, floor), floors.documentWhileDecoding(coder, floor), origin.get(),
                 destination.get());
    // Follows _wallPreInit, so that stored values are applied over the standard ones, and precedes
    // the two width limits below, which would otherwise be replaced by stored ones.
    setPropertiesFromDecoder(coder);
    const fw::Ref<fw::Array> gaps = coder.decodeArrayOfObjectsOfClass(Selectable::staticClass(), "_gaps");
    if (coder.hasFailed())
        return false;
    // An archive without a gap list leaves the new empty one in place, which is not a failure.
    if (gaps)
        _gaps->addObjectsFromArray(*gaps);
    // An old document cannot narrow the width limits.
    _properties->setObject(4.0f, "minlineWidth");
    _properties->setObject(200.0f, "maxlineWidth");
    return true;
}

void Wall::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor)
{
    // Replaces the document, building and layer found while decoding by those of the accessor and
    // keeps the decoded floor. Without an accessor the decoded references remain.
    if (accessor)
        resetSelectableRefsWithDocument(accessor->document(), accessor->building(), floor(), accessor->buildingLayer());
}

// Decoding itself makes no scene container, so a decoded wall has nothing to show until this step
// has run.
void Wall::afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) { constructObjects3D(scene, accessor); }

// ---------------------------------------------------------------------------
// Inspector highlight handles

void Wall::_insertInspectorHandle(const fw::Value& set, int partMask, const char* function, const char*)
{
    // Without a container there is nothing for a handle to refer to, so the request is logged and
    // dropped. The last parameter is unused, as the scene side chooses the kind of handle.
    if (!_wallRefs->lineContainer) {
        fw::logf("%s - %@", function, "attempt to insert null pointer");
        return;
    }
    // The scene side makes the handle of the container's kind (wall or virtual wall).
    fw::Seam<IWallScene>::get().addInspectorHandle(this, partMask, set);
}

void Wall::collectInspectorObjects(const fw::Value& set)
{
    // The mask contains the bits 1 and 2, which collectInspectorSubNodes passes singly, and four
    // further ones.
    _insertInspectorHandle(set, 63, "-[Wall(InspectorObjects) collectInspectorObjects:]", "WallContainerVisibleObjectHandle");
}

void Wall::collectInspectorSubNodes(const fw::Value& set, fw::Object* ceiling)
{
    // The answer serves directly as the part mask, so highlighting a ceiling marks just the
    // matching side of the wall. Other answers insert nothing.
    const int side = belongsToCeilingsSeparationPath(ceiling);
    if (side == 1 || side == 2)
        _insertInspectorHandle(set, side, "-[Wall(InspectorObjects) collectInspectorSubNodes:forCeiling:]",
                               "WallContainerVisibleObjectHandle");
}

// ---------------------------------------------------------------------------
// Operations by name

void registerWallOperations(fw::Class& c)
{
    using A = fw::Arguments;
    // The cast is unchecked, so these operations may be called on walls and classes derived from
    // Wall, and on nothing else.
    auto self = [](fw::Object* o) { return static_cast<Wall*>(o); };
    // A missing argument becomes an empty value instead of a read past the end, so a caller may
    // leave out trailing arguments.
    auto arg = [](const A& a, size_t i) { return i < a.size() ? a[i] : fw::Value(); };
    auto ctx = [arg](const A& a) { return arg(a, 0).pointerAs<SFContext>(); };
    auto obj = [](fw::Object* o) { return fw::Value(o); };
    // The handlers capture the small helpers by value. They outlive this function, so a capture by
    // reference would dangle as soon as registration returns.
    c.addMethod("initWithAccessor:properties:originNode:destinationNode:", [=](fw::Object* o, const A& a) {
        Wall* w = self(o)->initWithAccessor(AccessorServices::unwrap(arg(a, 0)), arg(a, 1).toDictionary(),
                                            arg(a, 2).as<Node>(), arg(a, 3).as<Node>());
        // A failed initialisation answers an empty value, so that a caller by name can tell it
        // from a wall.
        return w ? obj(w) : fw::Value();
    });
    c.addProperty("originNode", [=](fw::Object* o) { return obj(self(o)->originNode()); });
    c.addProperty("destinationNode", [=](fw::Object* o) { return obj(self(o)->destinationNode()); });
    c.addMethod("counterPart:", [=](fw::Object* o, const A& a) { return obj(self(o)->counterPart(arg(a, 0).as<Node>())); });
    // These go through virtual methods where the class has them, so a VirtualWall answers with its
    // own type and its width of 0 without registering anything again.
    c.addProperty("isVirtualWall", [=](fw::Object* o) { return fw::Value(self(o)->isVirtualWall()); });
    c.addProperty("isCursorWall", [=](fw::Object* o) { return fw::Value(self(o)->isCursorWall()); });
    c.addProperty("isFreeWall", [=](fw::Object* o) { return fw::Value(self(o)->isFreeWall()); });
    c.addProperty("isBrickWall", [=](fw::Object* o) { return fw::Value(self(o)->isBrickWall()); });
    c.addProperty("wallType", [=](fw::Object* o) { return fw::Value(self(o)->wallType()); });
    c.addProperty("lineWidth", [=](fw::Object* o) { return fw::Value(self(o)->lineWidth()); });
    c.addProperty("angle", [=](fw::Object* o) { return fw::Value(self(o)->angle()); });
    c.addProperty("wallLength", [=](fw::Object* o) { return fw::Value(self(o)->wallLength()); });
    c.addProperty("gapUniques", [=](fw::Object* o) { return fw::Value(self(o)->gapUniques()); });
    // Passed as a bare pointer value, since the container is not an fw::Object here; the receiver
    // must not keep it longer than the wall keeps its container.
    c.addProperty("lineContainer", [=](fw::Object* o) { return fw::Value::pointer(self(o)->lineContainer()); });
    c.addProperty("leftSideCeilingUnique", [=](fw::Object* o) { return fw::Value(self(o)->leftSideCeilingUnique()); });
    c.addProperty("rightSideCeilingUnique", [=](fw::Object* o) { return fw::Value(self(o)->rightSideCeilingUnique()); });
    // The plane keeping asks for the ceiling across the wall; no ceiling there answers nothing.
    c.addMethod("counterPartCeilingUnique:", [=](fw::Object* o, const A& a) {
        const QString u = self(o)->counterPartCeilingUnique(arg(a, 0).toString());
        return u.isNull() ? fw::Value() : fw::Value(u);
    });
    c.addMethod("counterPartCeilingGroup:accessor:", [=](fw::Object* o, const A& a) {
        return obj(self(o)->counterPartCeilingGroup(arg(a, 0).toObject(), AccessorServices::unwrap(arg(a, 1))));
    });
    c.addMethod("leftSideCeiling:", [=](fw::Object* o, const A& a) {
        return obj(self(o)->leftSideCeiling(AccessorServices::unwrap(arg(a, 0))));
    });
    c.addMethod("rightSideCeiling:", [=](fw::Object* o, const A& a) {
        return obj(self(o)->rightSideCeiling(AccessorServices::unwrap(arg(a, 0))));
    });
    c.addMethod("checkPointInObject:hitMode:", [=](fw::Object* o, const A& a) {
        return fw::Value(self(o)->checkPointInObject(arg(a, 0).toPoint(), int(arg(a, 1).toInt())));
    });
    c.addMethod("pointInGapDockBounds:", [=](fw::Object* o, const A& a) {
        return fw::Value(self(o)->pointInGapDockBounds(arg(a, 0).toPoint()));
    });
    c.addMethod("isPerpendicularToLineFrom:to:", [=](fw::Object* o, const A& a) {
        // The last argument of the method is an optional one and is left out, so callers by name
        // learn no more than yes or no.
        return fw::Value(self(o)->isPerpendicularToLineFrom(arg(a, 0).toPoint(), arg(a, 1).toPoint(), nullptr));
    });
    c.addMethod("updateIsUnderCursor:", [=](fw::Object* o, const A& a) {
        self(o)->updateIsUnderCursor(arg(a, 0).toPoint());
        return fw::Value();
    });
    c.addMethod("setIsCursorWall:", [=](fw::Object* o, const A& a) {
        self(o)->setIsCursorWall(arg(a, 0).toBool());
        return fw::Value();
    });
    c.addMethod("undockGaps:", [=](fw::Object* o, const A& a) {
        self(o)->undockGaps(AccessorServices::unwrap(arg(a, 0)));
        // Operations without a result answer an empty value, as each handler has to return one.
        return fw::Value();
    });
    c.addMethod("addGap:", [=](fw::Object* o, const A& a) { self(o)->addGap(arg(a, 0).toObject()); return fw::Value(); });
    c.addMethod("removeGap:", [=](fw::Object* o, const A& a) { self(o)->removeGap(arg(a, 0).toObject()); return fw::Value(); });
    c.addMethod("_buildUnique", [=](fw::Object* o, const A&) { self(o)->_buildUnique(); return fw::Value(); });
    c.addMethod("ensureUniqueExists", [=](fw::Object* o, const A&) { self(o)->ensureUniqueExists(); return fw::Value(); });
    c.addMethod("_handleWNCChange", [=](fw::Object* o, const A&) { self(o)->_handleWNCChange(); return fw::Value(); });
    c.addMethod("flipDelta", [=](fw::Object* o, const A&) { self(o)->flipDelta(); return fw::Value(); });
    c.addMethod("showBrickMaterialPanel:", [=](fw::Object* o, const A& a) {
        self(o)->showBrickMaterialPanel(arg(a, 0).toObject());
        return fw::Value();
    });
    c.addMethod("fieAdjustToChangeForKeyPath:value:target:accessor:", [=](fw::Object* o, const A& a) {
        self(o)->fieAdjustToChangeForKeyPath(arg(a, 0).toString(), arg(a, 1), arg(a, 2).toObject(),
                                             AccessorServices::unwrap(arg(a, 3)));
        return fw::Value();
    });
    c.addMethod("rq_invokeAllSceneUpdates:", [=](fw::Object* o, const A& a) {
        // A missing or null queue is passed on as it is and ends in the early return of
        // rq_invokeAllSceneUpdates.
        self(o)->rq_invokeAllSceneUpdates(arg(a, 0).pointerAs<ISFQueue>());
        return fw::Value();
    });
    // The scene feed's updates take the context as their first argument. The calls are virtual, so
    // a VirtualWall can turn some of them into no-ops.
    c.addMethod("sf_updateVertices:", [=](fw::Object* o, const A& a) { self(o)->sf_updateVertices(ctx(a)); return fw::Value(); });
    c.addMethod("sf_floorStructureDidChange:", [=](fw::Object* o, const A& a) {
        self(o)->sf_floorStructureDidChange(ctx(a));
        return fw::Value();
    });
    c.addMethod("sf_updateExtWallForcedOpacity:", [=](fw::Object* o, const A& a) {
        self(o)->sf_updateExtWallForcedOpacity(ctx(a));
        return fw::Value();
    });
    c.addMethod("sf_changeCGIDsOnLeftSide:", [=](fw::Object* o, const A& a) {
        self(o)->sf_changeCGIDsOnLeftSide(ctx(a));
        return fw::Value();
    });
    c.addMethod("sf_changeCGIDsOnRightSide:", [=](fw::Object* o, const A& a) {
        self(o)->sf_changeCGIDsOnRightSide(ctx(a));
        return fw::Value();
    });
    c.addMethod("sf_updateLeftMaterial:", [=](fw::Object* o, const A& a) {
        self(o)->sf_updateLeftMaterial(ctx(a));
        return fw::Value();
    });
    c.addMethod("sf_updateRightMaterial:", [=](fw::Object* o, const A& a) {
        self(o)->sf_updateRightMaterial(ctx(a));
        return fw::Value();
    });
    c.addMethod("dependenciesForDragging", [=](fw::Object* o, const A&) {
        // The typed list is repacked into an array object, as a value cannot carry a std::vector.
        // The order stays the same: gaps first, then the origin and destination nodes.
        auto list = fw::make<fw::Array>();
        for (const auto& d : self(o)->dependenciesForDragging())
            list->addObject(obj(d.get()));
        return fw::Value(list);
    });
    // The name is answered but has no effect, so a wall that is sent a translation stays where it
    // is.
    c.addMethod("translateAbout:", [](fw::Object*, const A&) { return fw::Value(); });
    c.addMethod("collectInspectorObjects:", [=](fw::Object* o, const A& a) {
        self(o)->collectInspectorObjects(arg(a, 0));
        return fw::Value();
    });
    c.addMethod("collectInspectorSubNodes:forCeiling:", [=](fw::Object* o, const A& a) {
        self(o)->collectInspectorSubNodes(arg(a, 0), arg(a, 1).toObject());
        return fw::Value();
    });
    c.addMethod("belongsToCeilingsSeparationPath:", [=](fw::Object* o, const A& a) {
        // Passes on the number that collectInspectorSubNodes tests for 1 and 2, so callers should
        // compare it with those and not treat it as a mere yes or no.
        return fw::Value(self(o)->belongsToCeilingsSeparationPath(arg(a, 0).toObject()));
    });
    c.addMethod("showSCEditorPanel", [=](fw::Object* o, const A&) { self(o)->showSCEditorPanel(); return fw::Value(); });
    c.addMethod("fieldEditorsWillBeRebuilt:", [=](fw::Object* o, const A& a) {
        self(o)->fieldEditorsWillBeRebuilt(AccessorServices::unwrap(arg(a, 0)));
        return fw::Value();
    });
}
