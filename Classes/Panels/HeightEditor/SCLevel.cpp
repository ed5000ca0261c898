/*
 * Wraps one floor for editing: initWithFloor sorts the floor's items into editing stubs and
 * read-only lists, indexes the stubs by unique and picks a first selection.
 * connectWithStackBuilding then ties the level to its layer in the stack, from which
 * stackHeightStart is read. The item getters serve either the full lists or the snapshot taken by
 * setShownArea, and updateScreen brings that same set to its edited state. Heights at a plan point
 * come from the stubs' planes; applyAndSetupFinalUndo writes the stacked default wall height back
 * into the floor.
 */
#include "Classes/Panels/HeightEditor/SCLevel.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include "Platform/Core/Log.h"

#include "Platform/Graphics/Geometry.h"

#include <algorithm>
#include <set>

// Runs once per level, since it appends to the lists without clearing them. The order of the
// blocks matters: ceiling and node stubs must exist before the wall stubs, and the selection is
// chosen last, from the finished maps.
void SCLevel::initWithFloor(Floor* floor, SCEditorController* controller, fw::Object* sender, AccessorDoc& accessor)
{
    _floor = floor;
    _scEditorController = controller;
    _ceilings = fw::make<fw::Array>();
    _shownItems = fw::make<fw::Array>();
    // Both arrays exist by now, so a level without a floor still answers getCeilings with an empty
    // array and not with null.
    if (!floor)
        return;
    // Ceiling groups, ceilings and nodes first: the wall stubs look up the side rooms' and the
    // end nodes' stubs.
    if (fw::Array* groups = floor->getCeilingGroups(accessor))
        for (const fw::Value& v : *groups)
            if (auto* g = v.as<CeilingGroup>()) {
                _ceilingGroups.push_back(g);
                _shownItems->addObject(v);
            }
    if (fw::Array* ceilings = floor->getCeilings(accessor))
        for (const fw::Value& v : *ceilings)
            if (auto* c = v.as<Ceiling>()) {
                auto stub = fw::make<EditingCeilingStub>();
                stub->initWithCeiling(c, this, controller, accessor);
                // The maps hold plain pointers; _ceilingStubs below keeps the stubs alive. A stub
                // dropped from that vector would have to leave both maps as well.
                _ceilingStubsByUnique[stub->unique()] = stub.get();
                _ceilingStubsByItem[c] = stub.get();
                _ceilingStubs.push_back(stub);
                _ceilings->addObject(v);
            }
    if (fw::Array* nodes = floor->getNodes(accessor))
        for (const fw::Value& v : *nodes)
            if (auto* n = v.as<Node>()) {
                auto stub = fw::make<EditingNodeStub>();
                stub->initWithNode(n, this, controller);
                _nodeStubs[n->unique()] = stub;
            }
    if (fw::Array* walls = floor->getWalls(accessor)) {
        for (const fw::Value& v : *walls)
            if (auto* w = v.as<Wall>(); w && w->wallType() == 1) {
                // The wall gets the stubs of the rooms on its two sides, not the rooms themselves,
                // so it works with their edited state. A side whose unique matches no ceiling of
                // this floor is passed as null.
                auto stub = fw::make<EditingRoomWallStub>();
                stub->initWithWall(w, this, ceilingForUnique(w->leftSideCeilingUnique()),
                                   ceilingForUnique(w->rightSideCeilingUnique()), controller, _nodeStubs);
                _roomWallStubs[w->unique()] = stub;
            }
        for (const fw::Value& v : *walls)
            if (auto* w = v.as<Wall>(); w && w->wallType() == 2) {
                auto stub = fw::make<EditingFreeWallStub>();
                stub->initWithWall(w, this, controller, _nodeStubs);
                _freeWallStubsByUnique[stub->unique()] = stub.get();
                _freeWallStubs.push_back(stub);
            }
        for (const fw::Value& v : *walls)
            if (auto* w = v.as<VirtualWall>(); w && w->wallType() == 3) {
                // Virtual walls get no entry in _editingStubs, so they can be shown but neither
                // found by editingStubForUnique nor selected at the start.
                _roomVirtualWalls.push_back(w);
                _shownItems->addObject(v);
                auto standIn = fw::make<SCVirtualWallStandIn>();
                standIn->initWithWall(w, this);
                _virtualWallStandIns[w->unique()] = standIn;
            }
    }
    if (fw::Array* gaps = floor->getGaps(accessor))
        for (const fw::Value& v : *gaps)
            if (auto* g = v.as<Gap>(); g && g->isDockedToWall()) {
                // Only gaps docked to a wall are kept, because setShownArea and editedBaseRise
                // both place a gap through its wall.
                _gaps.push_back(g);
                _shownItems->addObject(v);
            }
    if (fw::Array* items = floor->getFurnitures(accessor)) {
        for (const fw::Value& v : *items)
            if (auto* f = v.as<Furniture>(); f && !f->isStair() && f->isPartOfRoomStructure()) {
                // Stairs are kept out here because the next loop collects them under its own
                // condition; otherwise one could land in both lists.
                _furniture.push_back(f);
                _shownItems->addObject(v);
            }
        // A stair reaching in from below is its own floor's.
        for (const fw::Value& v : *items)
            if (auto* st = v.as<Stair>(); st && st->floor() == floor) {
                _stairs.push_back(st);
                _shownItems->addObject(v);
            }
    }
    // One map over the four kinds of stub, for look-ups that don't know the kind. It holds
    // references of its own, so a stub lives as long as either container keeps it.
    for (const auto& [u, s] : _roomWallStubs)
        _editingStubs[u] = s;
    for (const auto& s : _freeWallStubs)
        _editingStubs[s->unique()] = s;
    for (const auto& [u, s] : _nodeStubs)
        _editingStubs[u] = s;
    for (const auto& s : _ceilingStubs)
        _editingStubs[s->unique()] = s;
    // Has to come after the loops above: _initialEditingStub searches _editingStubs, and with an
    // empty map a wall would never be found.
    _selectedEditingStub = _initialEditingStub(sender, accessor);
}

EditingCeilingStub* SCLevel::_ceilingStubFor(const Ceiling* ceiling) const
{
    const auto it = _ceilingStubsByItem.find(ceiling);
    return it == _ceilingStubsByItem.end() ? nullptr : it->second;
}

// Tries the sender first, then the staged selection in the order ceiling, free wall, room wall,
// node, and at last the floor's own first ceiling or free wall. A level that knows neither the
// sender nor the staged items therefore still starts with a selection, and null is left for one
// with no ceiling and no suitable free wall.
SCEditingStub* SCLevel::_initialEditingStub(fw::Object* sender, AccessorDoc& accessor) const
{
    const auto stubOf = [&](const QString& unique) -> SCEditingStub* {
        const auto it = _editingStubs.find(unique);
        return it == _editingStubs.end() ? nullptr : it->second.get();
    };
    // Every storey is given the sender: only its own storey finds its stub.
    if (auto* c = dynamic_cast<Ceiling*>(sender))
        if (SCEditingStub* s = _ceilingStubFor(c))
            return s;
    if (auto* w = dynamic_cast<Wall*>(sender))
        if (SCEditingStub* s = stubOf(w->unique()))
            return s;
    if (fw::Array* staged = accessor.newSelection.get()) {
        for (const fw::Value& v : *staged)
            if (auto* c = v.as<Ceiling>()) {
                if (SCEditingStub* s = _ceilingStubFor(c))
                    return s;
                // Only the first staged ceiling is tried. When it belongs to another storey the
                // search goes on with the walls, not with the next ceiling; the two wall loops
                // below stop in the same way.
                break;
            }
        for (const fw::Value& v : *staged)
            if (auto* w = v.as<Wall>(); w && w->isFreeWall() && !w->isVirtualWall()) {
                if (SCEditingStub* s = stubOf(w->unique()))
                    return s;
                break;
            }
        for (const fw::Value& v : *staged)
            if (auto* w = v.as<Wall>(); w && !w->isFreeWall()) {
                // A staged room wall selects a room beside it, not the wall itself: the left one
                // if there is one, else the right.
                const QString side = w->hasLeftSideCeiling() ? w->leftSideCeilingUnique() : w->rightSideCeilingUnique();
                if (SCEditingStub* s = stubOf(side))
                    return s;
                break;
            }
        // No early exit here, so the last match wins. With nodes A and B staged, a room using B is
        // chosen over one using A; if several rooms use B, it is the last of them in
        // _ceilingStubs.
        SCEditingStub* last = nullptr;
        for (const fw::Value& v : *staged)
            if (auto* n = v.as<Node>())
                for (const auto& c : _ceilingStubs)
                    if (c->usesNodeUnique(n->unique()))
                        last = c.get();
        if (last)
            return last;
    }
    if (!_ceilingStubs.empty())
        return _ceilingStubs.front().get();
    for (const auto& s : _freeWallStubs)
        if (s->wall() && !s->wall()->isVirtualWall())
            return s.get();
    return nullptr;
}

void SCLevel::connectWithStackBuilding(StackBuilding* stack)
{
    // The cast picks the IStackLevel part of this object, whose address can differ from that of
    // the SCLevel. A failed look-up is logged and leaves the layer null; stackHeightStart then
    // answers 0 and applyAndSetupFinalUndo writes nothing.
    _stackLayer = stack ? stack->FindLayer(static_cast<IStackLevel*>(this)) : nullptr;
    if (!_stackLayer)
        fw::logf("%s - %@ == NULL ( %@ )", "-[SCLevel connectWithStackBuilding:]", "_stackLayer", unique());
}

StackLayer* SCLevel::stackLayer() const
{
    if (!_stackLayer)
        fw::logf("%s - %@ == NULL ( %@ )", "-[SCLevel stackLayer]", "_stackLayer", unique());
    return _stackLayer;
}

QString SCLevel::unique() const { return _floor ? _floor->unique() : QString(); }

SCEditingStub* SCLevel::editingStubForUnique(const QString& unique) const
{
    // A miss is logged here because callers are expected to ask for a stub that exists. The
    // look-ups for one kind of stub further down return null quietly, as a miss is an ordinary
    // answer there.
    const auto it = _editingStubs.find(unique);
    if (it == _editingStubs.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[SCLevel editingStubForUnique:]", "result", unique);
        return nullptr;
    }
    return it->second.get();
}

// Room walls come last, after the free walls. Ceilings and free walls keep the order of the
// floor's arrays, while nodes and room walls follow the sort order of their uniques.
std::vector<SCEditingStub*> SCLevel::allEditingStubs() const
{
    std::vector<SCEditingStub*> list;
    for (const auto& s : _ceilingStubs)
        list.push_back(s.get());
    for (const auto& [u, s] : _nodeStubs)
        list.push_back(s.get());
    for (const auto& s : _freeWallStubs)
        list.push_back(s.get());
    for (const auto& [u, s] : _roomWallStubs)
        list.push_back(s.get());
    return list;
}

EditingRoomWallStub* SCLevel::roomWallForUnique(const QString& unique) const
{
    const auto it = _roomWallStubs.find(unique);
    return it == _roomWallStubs.end() ? nullptr : it->second.get();
}

EditingFreeWallStub* SCLevel::freeWallForUnique(const QString& unique) const
{
    const auto it = _freeWallStubsByUnique.find(unique);
    return it == _freeWallStubsByUnique.end() ? nullptr : it->second;
}

EditingCeilingStub* SCLevel::ceilingForUnique(const QString& unique) const
{
    // This tests for a null string, not an empty one: an empty but non-null unique still goes
    // through the map.
    if (unique.isNull())
        return nullptr;
    const auto it = _ceilingStubsByUnique.find(unique);
    return it == _ceilingStubsByUnique.end() ? nullptr : it->second;
}

EditingNodeStub* SCLevel::nodeForUnique(const QString& unique) const
{
    const auto it = _nodeStubs.find(unique);
    return it == _nodeStubs.end() ? nullptr : it->second.get();
}

// Room walls, free walls and virtual walls live in separate maps, so each is asked in turn. The
// result is null when none of them knows the unique.
IDisplayedWall* SCLevel::displayingWallForUnique(const QString& unique)
{
    if (EditingRoomWallStub* room = roomWallForUnique(unique))
        return room;
    if (EditingFreeWallStub* free = freeWallForUnique(unique))
        return free;
    return virtualWallForUnique(unique);
}

SCVirtualWallStandIn* SCLevel::virtualWallForUnique(const QString& unique) const
{
    const auto it = _virtualWallStandIns.find(unique);
    return it == _virtualWallStandIns.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------
// The storey as the scene's containers read it

float SCLevel::stackHeightSize() const { return defaultWallHeight() + ceilingPanelThickness(); }
float SCLevel::ceilingPanelThickness() const { return _floor ? _floor->ceilingPanelThickness() : 0; }
bool SCLevel::hasFloorPanel() const { return _floor && _floor->hasFloorPanel(); }
bool SCLevel::hasCeilingPanel() const { return _floor && _floor->hasCeilingPanel(); }
// Ground and highest are judged by the neighbours the controller reports, not by the floor. A
// level without a controller has none and counts as both.
bool SCLevel::isGroundFloor() const { return !underlyingLevel(); }
bool SCLevel::isHighestFloor() const { return !overlyingLevel(); }

quint64 SCLevel::indexInBuilding() const
{
    // Counts the steps down to the lowest level: with three storeys the bottom one answers 0 and
    // the top one 2.
    quint64 i = 0;
    for (const SCLevel* below = underlyingLevel(); below; below = below->underlyingLevel())
        ++i;
    return i;
}

fw::Object* SCLevel::getCeilingForUnique(const QString& unique, AccessorDoc& accessor)
{
    return _floor ? _floor->getCeilingForUnique(unique, accessor) : nullptr;
}

FloorRefs& SCLevel::floorRefs() { return _floor->floorRefs(); }

namespace {
// The model items of a level's stubs, in the stubs' order.
template <class Item, class Stubs, class Of>
std::vector<Item*> scLevelItemsOf(const Stubs& stubs, Of of)
{
    std::vector<Item*> out;
    for (const auto& entry : stubs)
        out.push_back(of(entry));
    return out;
}
}  // namespace

namespace {
bool scMeets(fw::Object* item, const fw::Rect& area)
{
    // An item that is not Selectable has no bounds to compare and counts as outside the area.
    auto* s = dynamic_cast<Selectable*>(item);
    return s && fw::intersectsRect(s->closeBounds(), area);
}
}  // namespace

// Takes a snapshot of what meets the area. It does not follow later edits: a room whose bounds
// change stays in or out until this is called again. The walls must be gone through first, since
// they fill the sets that the nodes and gaps are tested against.
void SCLevel::setShownArea(const std::optional<fw::Rect>& area)
{
    _shownArea = area;
    _shown.reset();
    if (!area)
        return;
    Shown shown;
    std::set<const Node*> nodes;
    // A shown wall brings both its end nodes along, even when they lie outside the area. For a
    // wall from x = 0 to 10 and an area reaching to x = 4, the node at 10 is shown too, so the
    // wall doesn't end without its junction.
    const auto endsOf = [&](Wall* w) {
        for (Node* n : {w->originNode(), w->destinationNode()})
            if (n)
                nodes.insert(n);
    };
    std::set<const Wall*> walls;
    for (const auto& [u, stub] : _roomWallStubs)
        if (Wall* w = stub->wall(); w && scMeets(w, *area)) {
            shown.roomWalls.push_back(w), shown.stubs.push_back(stub.get()), walls.insert(w), endsOf(w);
        }
    for (const auto& stub : _freeWallStubs)
        if (Wall* w = stub->wall(); w && scMeets(w, *area)) {
            shown.freeWalls.push_back(w), shown.stubs.push_back(stub.get()), walls.insert(w), endsOf(w);
        }
    for (VirtualWall* w : _roomVirtualWalls)
        if (scMeets(w, *area)) {
            shown.virtualWalls.push_back(w), walls.insert(w), endsOf(w);
            if (SCVirtualWallStandIn* standIn = virtualWallForUnique(w->unique()))
                shown.standIns.push_back(standIn);
        }
    for (const auto& [u, stub] : _nodeStubs)
        if (Node* n = stub->node(); n && (nodes.count(n) || scMeets(n, *area)))
            shown.nodes.push_back(n), shown.stubs.push_back(stub.get());
    // The stub's bounds are tested here, not the model ceiling's as scMeets would do.
    for (const auto& stub : _ceilingStubs)
        if (Ceiling* c = stub->ceiling(); c && fw::intersectsRect(stub->closeBounds(), *area))
            shown.ceilings.push_back(c), shown.stubs.push_back(stub.get());
    for (CeilingGroup* g : _ceilingGroups)
        if (scMeets(g, *area))
            shown.groups.push_back(g);
    // A gap follows its wall and not its own bounds, so a shown wall keeps all its docked
    // openings, and none appears without its wall.
    for (Gap* g : _gaps)
        if (walls.count(g->wall()))
            shown.gaps.push_back(g);
    for (Furniture* f : _furniture)
        if (scMeets(f, *area))
            shown.furniture.push_back(f);
    for (Stair* st : _stairs)
        if (scMeets(st, *area))
            shown.stairs.push_back(st);
    // From here on the getters and updateScreen use the snapshot. An area that meets nothing still
    // sets it, with empty lists; that differs from no area, which shows everything.
    _shown = std::move(shown);
}

std::vector<Wall*> SCLevel::roomWallStubs()
{
    // The snapshot wins when there is one; the other getters below choose in the same way, so all
    // the lists describe the same part of the storey.
    if (_shown)
        return _shown->roomWalls;
    return scLevelItemsOf<Wall>(_roomWallStubs, [](const auto& e) { return e.second->wall(); });
}
std::vector<Wall*> SCLevel::freeWallStubs()
{
    if (_shown)
        return _shown->freeWalls;
    return scLevelItemsOf<Wall>(_freeWallStubs, [](const auto& s) { return s->wall(); });
}
std::vector<Node*> SCLevel::nodeStubs()
{
    if (_shown)
        return _shown->nodes;
    return scLevelItemsOf<Node>(_nodeStubs, [](const auto& e) { return e.second->node(); });
}
std::vector<Ceiling*> SCLevel::ceilingStubs()
{
    if (_shown)
        return _shown->ceilings;
    return scLevelItemsOf<Ceiling>(_ceilingStubs, [](const auto& s) { return s->ceiling(); });
}

std::vector<VirtualWall*> SCLevel::roomVirtualWallStubs() { return _shown ? _shown->virtualWalls : _roomVirtualWalls; }
std::vector<CeilingGroup*> SCLevel::ceilingGroupStubs() { return _shown ? _shown->groups : _ceilingGroups; }
std::vector<Gap*> SCLevel::gapStubs() { return _shown ? _shown->gaps : _gaps; }
std::vector<Stair*> SCLevel::stairStubs() { return _shown ? _shown->stairs : _stairs; }
std::vector<Furniture*> SCLevel::furnitureStubs() { return _shown ? _shown->furniture : _furniture; }

// Where several rooms contain the point, the first in _ceilingStubs wins.
EditingCeilingStub* SCLevel::ceilingAtPt(const fw::Point& point) const
{
    for (const auto& s : _ceilingStubs)
        if (s->containsPoint(point))
            return s.get();
    return nullptr;
}

std::optional<float> SCLevel::heightAtPt(const fw::Point& point) const
{
    // None stands both for a point outside the rooms and for a room without a ceiling plane, which
    // keeps a true height of 0 distinct from no answer.
    EditingCeilingStub* s = ceilingAtPt(point);
    if (!s || !s->ceilingPlaneDesc())
        return std::nullopt;
    return PlaneHeightAt(s->ceilingPlaneDesc()->plane(), point.x, point.y);
}

std::optional<float> SCLevel::offsetToFloorAtPt(const fw::Point& point) const
{
    EditingCeilingStub* s = ceilingAtPt(point);
    if (!s || !s->floorPlaneDesc())
        return std::nullopt;
    return PlaneHeightAt(s->floorPlaneDesc()->plane(), point.x, point.y);
}

namespace {
// The floor plane's height over the point: the edited copy's, or the model room's own.
float scLevelFloorAt(const EditingCeilingStub* stub, const fw::Point& p, bool edited)
{
    const PlaneDesc* plane = edited ? stub->floorPlaneDesc() : (stub->ceiling() ? stub->ceiling()->floorPlaneDesc() : nullptr);
    // A missing plane counts as height 0, so the callers can subtract without testing for it.
    return plane ? PlaneHeightAt(plane->plane(), p.x, p.y) : 0;
}
}  // namespace

float SCLevel::editedBaseRise(Furniture* furniture) const
{
    const fw::Point c = furniture ? furniture->centerPoint() : fw::Point();
    EditingCeilingStub* room = furniture ? ceilingAtPt(c) : nullptr;
    return room ? scLevelFloorAt(room, c, true) - scLevelFloorAt(room, c, false) : 0;
}

float SCLevel::editedBaseRise(Gap* gap) const
{
    // Only room walls have rooms beside them to ask, so a gap in any other wall gets a rise of 0.
    EditingRoomWallStub* wall = gap && gap->wall() ? roomWallForUnique(gap->wall()->unique()) : nullptr;
    if (!wall)
        return 0;
    const fw::Point c = gap->centerPoint();
    float edited = 0, model = 0;
    bool any = false;
    // The higher floor is found separately for the edited and the model state, as the higher side
    // may change. With model floors 0 and 0.5, and the first raised to 0.75, the rise is 0.75 -
    // 0.5 = 0.25, not the 0.75 that side moved.
    for (EditingCeilingStub* side : {wall->leftSideCeilingStub(), wall->rightSideCeilingStub()})
        if (side) {
            const float e = scLevelFloorAt(side, c, true), m = scLevelFloorAt(side, c, false);
            // The first side found sets the value instead of being compared with the initial 0;
            // otherwise a floor below 0 would be read as 0.
            edited = any ? std::max(edited, e) : e;
            model = any ? std::max(model, m) : m;
            any = true;
        }
    return edited - model;
}

namespace {
pilTransform3D<float> scLevelPlaced(const Transform3D& m)
{
    pilTransform3D<float> t;
    std::copy(m.begin(), m.end(), t.Data());
    return t;
}
}  // namespace

// Sets each shown gap's and furniture's transform anew from the storey's start plus its rise.
// Nothing is added to the earlier transform, so repeated calls don't pile up.
void SCLevel::placeItemsOnEditedFloors(AssemblyContainer& assembly)
{
    const QString u = unique();
    const float start = stackHeightStart();
    // Gap containers are found through the assembly's level, so without one the gaps are passed
    // over; furniture is looked up in the assembly itself and still placed.
    AssemblyLevel* own = assembly.GetAssemblyLevel(u);
    ObjectNodeWriteContext context(nullptr);
    for (Gap* g : gapStubs())
        if (ObjectNode* c = own ? own->gapContainerForGapUnique(g->unique()) : nullptr)
            context.SetTransform(c, scLevelPlaced(Gap::makeTransform3DWithGap(g, start + editedBaseRise(g))));
    for (Furniture* f : furnitureStubs())
        if (ObjectNode* c = assembly.GetFurnitureContainerForFurnitureUnique(f->unique(), u))
            context.SetTransform(c, scLevelPlaced(Furniture::makeTransform3DWithFurniture(f, start + editedBaseRise(f))));
}

void SCLevel::updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor)
{
    if (ReflectionPlaneNode* plane = assembly.GetReflectionPlaneForFloorUnique(unique())) {
        ObjectNodeWriteContext context(nullptr);
        context.SetTransform(plane, pilTransform3D<float>::Translation({0, stackHeightStart(), 0}));
    } else {
        fw::logf("%s - %@ == NULL", "-[SCLevel updateScreen:carefully:]", "reflectionPlane");
        return;
    }
    if (_shown) {
        for (SCEditingStub* stub : _shown->stubs)
            stub->updateScreen(assembly, accessor);
        for (SCVirtualWallStandIn* standIn : _shown->standIns)
            standIn->updateScreen(assembly, accessor);
    } else {
        for (SCEditingStub* stub : allEditingStubs())
            stub->updateScreen(assembly, accessor);
        for (const auto& [u, standIn] : _virtualWallStandIns)
            standIn->updateScreen(assembly, accessor);
    }
    placeItemsOnEditedFloors(assembly);
}

SCLevel* SCLevel::underlyingLevel() const
{
    return _scEditorController ? _scEditorController->underlyingLevelForLevel(this) : nullptr;
}

SCLevel* SCLevel::overlyingLevel() const
{
    return _scEditorController ? _scEditorController->overlyingLevelForLevel(this) : nullptr;
}

// The layer's start moves with the edit, while the building's start on the next line is the
// floor's own. Before connectWithStackBuilding has found a layer this is 0.
float SCLevel::stackHeightStart() const { return _stackLayer ? _stackLayer->range.start : 0; }
float SCLevel::stackHeightStartInBuildingScene() const { return _floor ? _floor->stackHeightStart() : 0; }
float SCLevel::defaultWallHeight() const { return _floor ? _floor->defaultWallHeight() : 0; }

float SCLevel::stackHeightStartWithoutCeilingPanel() const
{
    // Recurses down to the lowest level and includes this storey's own height: with default wall
    // heights 2.5 and 3 from the bottom, the lower level answers 2.5 and the upper one 5.5.
    const SCLevel* below = underlyingLevel();
    return (below ? below->stackHeightStartWithoutCeilingPanel() : 0) + defaultWallHeight();
}

float SCLevel::convertHeight(float h, const SCLevel* fromLevel) const
{
    // Goes through the absolute height: 1 on a level whose sum is 5.5 becomes 1 + 5.5 - 2.5 = 4 on
    // one whose sum is 2.5. Without a source level h is taken as already measured on this storey.
    return fromLevel ? relativeHeight(fromLevel->absoluteHeight(h)) : h;
}

// Belongs before applyAndSetupFinalUndo, which overwrites the very height recorded here. The
// descriptions are added to those already in descs.
void SCLevel::keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor)
{
    if (!_floor)
        return;
    if (fw::Ref<fw::Array> d = _floor->undoPropertiesDescsForKey("defaultWallHeight", accessor.services.get()))
        descs.addObjectsFromArray(*d);
}

void SCLevel::applyAndSetupFinalUndo(AccessorDoc&)
{
    // Needs both the floor and its layer; if either is missing, the floor keeps its height.
    if (_floor && _stackLayer)
        ObjectExt::bcPutFloat(_floor, _stackLayer->StackedDefaultWallHeight(), "properties.defaultWallHeight");
}

// Hands out the array filled by initWithFloor, without reading the floor again, so it stays in
// step with the ceiling stubs.
fw::Array* SCLevel::getCeilings(AccessorDoc&) { return _ceilings.get(); }
float SCLevel::ceilingPanelThickness() { return _floor ? _floor->ceilingPanelThickness() : 0; }

const PlaneDesc* SCLevel::floorPlaneOf(Ceiling* ceiling)
{
    // The stack gets the edited plane for a room of this level and the default answer for any
    // other ceiling. A stub without a plane yields null; there is no falling back to the model's
    // plane. ceilingPlaneOf follows the same rule.
    EditingCeilingStub* s = _ceilingStubFor(ceiling);
    return s ? s->floorPlaneDesc() : IStackLevel::floorPlaneOf(ceiling);
}

const PlaneDesc* SCLevel::ceilingPlaneOf(Ceiling* ceiling)
{
    EditingCeilingStub* s = _ceilingStubFor(ceiling);
    return s ? s->ceilingPlaneDesc() : IStackLevel::ceilingPlaneOf(ceiling);
}

FW_DEFINE_CLASS(SCLevel, fw::Object, fw::NotArchivable)
