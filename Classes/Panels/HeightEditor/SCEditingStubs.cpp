/*
 * Holds the height editor's working copies of a storey's rooms, nodes and walls, and carries them
 * to the screen and back to the model. A ceiling stub copies its two planes and a node stub its
 * two values; wall stubs keep no heights of their own but read the node or ceiling stubs they are
 * given. Handles kept in _cinfos are filtered by the controller's current key, so most lookups
 * depend on that shared state. updateScreen pushes the edited values into the 3D containers. On
 * applying, keepCurrentStateForFinalUndo has to come before applyAndSetupFinalUndo, because it
 * reads the model values that the latter overwrites.
 */
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/VirtualWallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/Room.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCLevel.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

// ---------------------------------------------------------------------------
// Common

void SCEditingStub::_initStub(const QString& unique, SCLevel* level, SCEditorController* controller)
{
    // The subclasses call this before making handles, because they hand themselves and level() to
    // each handle they create.
    _unique = unique;
    _level = level;
    _scEditorController = controller;
}

QString SCEditingStub::floorUnique() const { return _level ? _level->unique() : QString(); }

IDisplayingLevel* SCEditingStub::displayingLevel() const { return _level; }

// Climbs from the stub's level to its floor and building and asks the building which floor is
// selected, so the answer may differ from floorUnique(). A missing link on the way gives a null
// string.
QString SCEditingStub::selectedFloorUnique()
{
    Floor* floor = _level ? _level->representedFloor() : nullptr;
    Building* building = floor ? floor->building() : nullptr;
    Floor* selected = building ? building->selectedFloor() : nullptr;
    return selected ? selected->unique() : QString();
}

// Only logs. The caller goes on and returns a neutral value such as 0 or a null string, so a
// forbidden call does not stop the editor.
void SCEditingStub::_forbidden(const char* operation, const char* why) const
{
    fw::logf("%s - call forbidden! '%@'", operation, why);
}

// Answers borrowed pointers in the order the handles were made. An edge handle among them becomes
// invalid once destroyLCInfo removes it, so fetch the list again after a selection change rather
// than keeping it. Without a controller the key is a null string and no handle matches.
std::vector<ConnectInfo*> SCEditingStub::cinfosForCurrentKey() const
{
    std::vector<ConnectInfo*> list;
    const QString key = _scEditorController ? _scEditorController->currentKey() : QString();
    for (const auto& c : _cinfos)
        if (c->key() == key)
            list.push_back(c.get());
    return list;
}

float SCEditingStub::heightForNodeUnique(const QString&)
{
    _forbidden("-[SCEditingStub heightForNodeUnique:]", "should be ignored by snapping");
    return 0;
}

// Stubs without a selection object have nothing to refresh and pass silently.
void SCEditingStub::updateAfterSelectionChange(AccessorDoc& accessor)
{
    if (SCSelection* s = selection())
        s->invokeStandardUpdate(accessor);
}

QString SCEditingStub::nameForUndoChangeHeightCmd(AccessorDoc&)
{
    _forbidden("-[SCEditingStub nameForUndoChangeHeightCmd:]", "doesn't support undo");
    return QString();
}

QString SCEditingStub::nameForUndoModifyTriangleSelectionCmd(AccessorDoc&)
{
    _forbidden("-[SCEditingStub nameForUndoModifyTriangleSelectionCmd:]", "doesn't support undo");
    return QString();
}

QString SCEditingStub::nameForUndoSelectSCEditingStubCmd(AccessorDoc&)
{
    _forbidden("-[SCEditingStub nameForUndoSelectSCEditingStubCmd:]", "doesn't support undo");
    return QString();
}

// ---------------------------------------------------------------------------
// Ceiling stub

void EditingCeilingStub::initWithCeiling(Ceiling* ceiling, SCLevel* level, SCEditorController* controller, AccessorDoc&)
{
    // Identity and level come first: the selection and the handles made below are given this stub,
    // and the handles its level as well.
    _initStub(ceiling ? ceiling->unique() : QString(), level, controller);
    _ceiling = fw::Ref<Ceiling>(ceiling);
    // Edited copies: the model keeps its planes until Apply.
    for (auto [model, copy] : {std::pair{ceiling ? ceiling->floorPlaneDesc() : nullptr, &_floorPlaneDesc},
                               std::pair{ceiling ? ceiling->ceilingPlaneDesc() : nullptr, &_ceilingPlaneDesc}})
        if (model) {
            *copy = fw::make<PlaneDesc>();
            (*copy)->initWithTemplate(model);
        }
    // The plane copies stand before any handle is made, since a PCInfo keeps references to its
    // plane and to the counterpart plane. Keep that order when adding setup steps.
    _selection = fw::make<SCTriangleSelection>();
    _selection->initWithCeilingStub(this);
    // Both keys get their handles up front, so switching the current key only changes the filter.
    // A room with four corners gets 4 corner handles and 1 plane handle per key, 10 in all; edge
    // handles are added later through makeLCInfo.
    _makeNCInfosWithKey(ConnectInfo::HeightKey);
    _makeCCInfoWithKey(ConnectInfo::HeightKey);
    _makeNCInfosWithKey(ConnectInfo::OffsetToFloorKey);
    _makeCCInfoWithKey(ConnectInfo::OffsetToFloorKey);
}

fw::Object* EditingCeilingStub::representedObject() const { return _ceiling.get(); }
QString EditingCeilingStub::name() const { return _ceiling ? _ceiling->name() : QString(); }

void EditingCeilingStub::_makeNCInfosWithKey(const QString& key)
{
    Room* room = _ceiling ? _ceiling->room() : nullptr;
    if (!room)
        return;
    // A closed outline has as many corners as walls. If the counts differ, no corner handles are
    // made for this key, but the plane handle still is, so callers must cope with an empty corner
    // list.
    if (room->nodes().size() != room->walls().size()) {
        fw::logf("%s - %@", "-[EditingCeilingStub(MakeCInfos) makeNCInfosWithKey:level:accessor:]",
                 "roomNodeCount != roomWallCount");
        return;
    }
    // Each handle remembers its corner by unique, not by pointer, which is also how ncinfoForKey
    // finds it again.
    for (const RoomNodeRef& n : room->nodes()) {
        auto c = fw::make<NCInfo>();
        c->initWithKey(key, level(), this, n->unique());
        _cinfos.emplace_back(c);
    }
}

void EditingCeilingStub::_makeCCInfoWithKey(const QString& key)
{
    auto c = fw::make<CCInfo>();
    c->initWithKey(key, level(), this);
    _cinfos.emplace_back(c);
}

// Answers the stub's edited copy, never the model's plane, so writing to the result changes what
// the panel shows and leaves the ceiling alone. The result is null for an unknown key and also
// when the ceiling had no such plane to copy.
PlaneDesc* EditingCeilingStub::planeDescForKey(const QString& key) const
{
    if (key == ConnectInfo::HeightKey)
        return _ceilingPlaneDesc.get();
    if (key == ConnectInfo::OffsetToFloorKey)
        return _floorPlaneDesc.get();
    fw::logf("%s - %@ : %@", "-[EditingCeilingStub planeDescForKey:]", "unhandled key", key);
    return nullptr;
}

PlaneDesc* EditingCeilingStub::planeDescForCurrentKey() const
{
    // Without a controller the null key falls into the unhandled branch: it is logged and answered
    // with null.
    return planeDescForKey(scEditorController() ? scEditorController()->currentKey() : QString());
}

// Answers the plane of the key and, if asked, the opposite one: for "height" the result is the
// ceiling copy and counterPart receives the floor copy. Either can be null.
PlaneDesc* EditingCeilingStub::planeDescForKey(const QString& key, PlaneDesc** counterPart) const
{
    // Checked before anything is written, so with an unknown key counterPart keeps its old
    // content. Callers should initialise it.
    if (key != ConnectInfo::HeightKey && key != ConnectInfo::OffsetToFloorKey) {
        fw::logf("%s - %@ : %@", "-[EditingCeilingStub planeDescForKey:counterPart:]", "unhandled key", key);
        return nullptr;
    }
    if (counterPart)
        *counterPart = planeDescForKey(ConnectInfo::counterPartKey(key));
    return planeDescForKey(key);
}

QStringList EditingCeilingStub::nodeUniques() const
{
    QStringList list;
    if (Room* room = _ceiling ? _ceiling->room() : nullptr)
        for (const RoomNodeRef& n : room->nodes())
            list.append(n->unique());
    return list;
}

// The inner point is the room's own point for the corner, which need not coincide with the node's
// origin. An unknown corner gives a default point that cannot be told from a real one, so check
// usesNodeUnique first where that matters.
fw::Point EditingCeilingStub::innerPointOriginForNodeUnique(const QString& nodeUnique) const
{
    if (_ceiling)
        for (const NodeStubRef& s : _ceiling->innerPoints())
            if (s->unique() == nodeUnique)
                return s->origin();
    return fw::Point();
}

std::vector<fw::Point> EditingCeilingStub::innerPoints() const
{
    std::vector<fw::Point> points;
    if (_ceiling)
        for (const NodeStubRef& s : _ceiling->innerPoints())
            points.push_back(s->origin());
    return points;
}

bool EditingCeilingStub::containsPoint(const fw::Point& point) const { return _ceiling && _ceiling->containsPoint(point); }
fw::Rect EditingCeilingStub::closeBounds() const { return _ceiling ? _ceiling->closeBounds() : fw::Rect(); }
QStringList EditingCeilingStub::nodeUniquesForSCTriangle() const
{
    return _ceiling ? _ceiling->nodeUniquesForSCTriangle() : QStringList();
}

// _cinfos mixes corner, edge and plane handles of both keys, so the type has to be tested along
// with the key. There is one plane handle per key, made during setup; not finding it is logged as
// an error.
CCInfo* EditingCeilingStub::ccinfoForKey(const QString& key) const
{
    for (const auto& c : _cinfos)
        if (auto* cc = dynamic_cast<CCInfo*>(c.get()); cc && cc->key() == key)
            return cc;
    fw::logf("%s - %@ == NULL", "-[EditingCeilingStub ccinfoForKey:]", "result");
    return nullptr;
}

CCInfo* EditingCeilingStub::ccinfoForCurrentKey() const
{
    return ccinfoForKey(scEditorController() ? scEditorController()->currentKey() : QString());
}

// Corner, edge and plane handles are siblings below PCInfo, so the cast keeps the corners and
// drops the other two kinds even though they share the key.
std::vector<NCInfo*> EditingCeilingStub::ncinfosForCurrentKey() const
{
    std::vector<NCInfo*> list;
    const QString key = scEditorController() ? scEditorController()->currentKey() : QString();
    for (const auto& c : _cinfos)
        if (auto* n = dynamic_cast<NCInfo*>(c.get()); n && n->key() == key)
            list.push_back(n);
    return list;
}

// The same corners seen from the other side: while "height" is being edited these are the
// "offsetToFloor" handles.
std::vector<NCInfo*> EditingCeilingStub::ncinfosForCurrentKeysCounterPart() const
{
    std::vector<NCInfo*> list;
    const QString key = ConnectInfo::counterPartKey(scEditorController() ? scEditorController()->currentKey() : QString());
    for (const auto& c : _cinfos)
        if (auto* n = dynamic_cast<NCInfo*>(c.get()); n && n->key() == key)
            list.push_back(n);
    return list;
}

// A miss is answered with a quiet null, unlike in ccinfoForKey, so callers have to test the
// result.
NCInfo* EditingCeilingStub::ncinfoForKey(const QString& key, const QString& nodeUnique) const
{
    for (const auto& c : _cinfos)
        if (auto* n = dynamic_cast<NCInfo*>(c.get()); n && n->key() == key && n->nodeUnique() == nodeUnique)
            return n;
    return nullptr;
}

NCInfo* EditingCeilingStub::ncinfoForCurrentKeyAndNodeUnique(const QString& nodeUnique) const
{
    return ncinfoForKey(scEditorController() ? scEditorController()->currentKey() : QString(), nodeUnique);
}

// The stub keeps the reference and the caller gets a borrowed pointer, valid until destroyLCInfo
// or the end of the stub. The new handle also shows up in cinfosForCurrentKey when its key is the
// current one.
LCInfo* EditingCeilingStub::makeLCInfo(NCInfo* ncinfo1, NCInfo* ncinfo2)
{
    auto c = fw::make<LCInfo>();
    c->initWithNCInfo1(ncinfo1, ncinfo2, level());
    _cinfos.emplace_back(c);
    return c.get();
}

// Finds the edge by pointer identity and drops the stub's reference to it. Forget other plain
// pointers to the handle before calling this. A handle that is not in the list, for example one
// removed twice, is logged and ignored.
void EditingCeilingStub::destroyLCInfo(LCInfo* lcinfo)
{
    const auto it = std::find_if(_cinfos.begin(), _cinfos.end(), [&](const auto& c) { return c.get() == lcinfo; });
    if (it == _cinfos.end()) {
        fw::logf("%s - %@", "-[EditingCeilingStub(MakeCInfos) destroyLCInfo:]", "pLCInfo not contained");
        return;
    }
    _cinfos.erase(it);
}

bool EditingCeilingStub::usesNodeUnique(const QString& nodeUnique) const
{
    return _ceiling && _ceiling->room() && _ceiling->room()->containsNodeUnique(nodeUnique);
}

// Reads the edited plane of the current key at the corner's inner point, so callers see heights
// that have not been applied yet. For a plane rising along x from 250 at x = 0 to 350 at x = 500,
// a corner at x = 100 gives 250 + 100 * 100 / 500 = 270. With no plane the answer is 0.
float EditingCeilingStub::heightForNodeUnique(const QString& nodeUnique)
{
    const PlaneDesc* plane = planeDescForCurrentKey();
    if (!plane)
        return 0;
    const fw::Point p = innerPointOriginForNodeUnique(nodeUnique);
    return PlaneHeightAt(plane->plane(), p.x, p.y);
}

// Collects the undo descriptions from the model's ceiling, not from the edited copies, and appends
// them to descs. It must run before applyAndSetupFinalUndo, or the new planes would be recorded as
// the old state.
void EditingCeilingStub::keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor)
{
    if (!_ceiling)
        return;
    for (const char* key : {"floorPlaneDescStr", "ceilingPlaneDescStr"})
        if (fw::Ref<fw::Array> d = _ceiling->undoPropertiesDescsForKey(key, accessor.services.get()))
            descs.addObjectsFromArray(*d);
}

void EditingCeilingStub::applyAndSetupFinalUndo(AccessorDoc&)
{
    // Both planes are written whether or not they were edited, which matches the pair of keys
    // recorded by keepCurrentStateForFinalUndo. Extend both methods together if a further property
    // becomes editable.
    if (!_ceiling)
        return;
    // A plane the ceiling has no description of is left alone, rather than written as nothing.
    if (_floorPlaneDesc)
        ObjectExt::bcPutString(_ceiling.get(), _floorPlaneDesc->encodeString(), "properties.floorPlaneDescStr");
    if (_ceilingPlaneDesc)
        ObjectExt::bcPutString(_ceiling.get(), _ceilingPlaneDesc->encodeString(), "properties.ceilingPlaneDescStr");
}

// The three undo names differ only in their text key; the room's name is filled into the localized
// text here.
QString EditingCeilingStub::_roomUndoName(const char* key, AccessorDoc& accessor) const
{
    return UndoFacade::localizedActionName(key, _ceiling ? _ceiling->nameForSCUndo(accessor) : QString());
}

QString EditingCeilingStub::nameForUndoChangeHeightCmd(AccessorDoc& a) { return _roomUndoName("STR_UNDO_SC_HEIGHT_CHANGE", a); }
QString EditingCeilingStub::nameForUndoModifyTriangleSelectionCmd(AccessorDoc& a)
{
    return _roomUndoName("STR_UNDO_SC_SELECTION_CHANGE", a);
}
QString EditingCeilingStub::nameForUndoSelectSCEditingStubCmd(AccessorDoc& a)
{
    return _roomUndoName("STR_UNDO_SC_SET_SELECTION_ROOM", a);
}

// ---------------------------------------------------------------------------
// Node stub

void EditingNodeStub::initWithNode(Node* node, SCLevel* level, SCEditorController* controller)
{
    // The two values are copied once. Later edits change the copies, and the node keeps its
    // heights until a free wall's handles are applied.
    _initStub(node ? node->unique() : QString(), level, controller);
    _node = fw::Ref<Node>(node);
    _height = node ? node->height() : 0;
    _offsetToFloor = node ? node->offsetToFloor() : 0;
}

fw::Object* EditingNodeStub::representedObject() const { return _node.get(); }

// ---------------------------------------------------------------------------
// Free-wall stub

void EditingFreeWallStub::initWithWall(Wall* wall, SCLevel* level, SCEditorController* controller,
                                       const std::map<QString, fw::Ref<EditingNodeStub>>& nodeStubs)
{
    static const char* const function = "-[EditingFreeWallStub initWithWall:level:scEditorController:nodeStubs:accessor:]";
    _initStub(wall ? wall->unique() : QString(), level, controller);
    _wall = fw::Ref<Wall>(wall);
    Node* origin = wall ? wall->originNode() : nullptr;
    Node* destination = wall ? wall->destinationNode() : nullptr;
    // Hands out the map's own stubs instead of making new ones. Walls set up with the same map and
    // meeting in one node therefore edit the same values, and raising the end of one raises the
    // other's too.
    const auto find = [&](Node* n) -> EditingNodeStub* {
        const auto it = n ? nodeStubs.find(n->unique()) : nodeStubs.end();
        return it == nodeStubs.end() ? nullptr : it->second.get();
    };
    _originNodeStub = find(origin);
    _destinationNodeStub = find(destination);
    // A missing end is logged but does not stop the setup. Reading that end later gives 0 and
    // writing to it has no effect.
    if (!_originNodeStub)
        fw::logf("%s - %@ == NULL", function, "_originNodeStub");
    if (!_destinationNodeStub)
        fw::logf("%s - %@ == NULL", function, "_destinationNodeStub");
    _selection = fw::make<SCFreeWallStubSelection>();
    _selection->initWithFreeWallStub(this);
    // Filled key by key, origin before destination: 0 and 1 are the "height" ends, 2 and 3 the
    // "offsetToFloor" ends. The pairing below relies on this order. The plain pointers stay valid
    // because _cinfos holds the references.
    std::vector<FCInfo*> ends;
    for (const QString& key : {ConnectInfo::HeightKey, ConnectInfo::OffsetToFloorKey})
        for (Node* n : {origin, destination}) {
            auto f = fw::make<FCInfo>();
            f->initWithKey(key, level, this, n);
            ends.push_back(f.get());
            _cinfos.emplace_back(f);
        }
    // The whole-wall handles need their ends to exist already. For i = 0 the pair is ends[0] and
    // ends[1], for i = 1 it is ends[2] and ends[3], which makes six handles for a wall.
    for (int i = 0; i < 2; ++i) {
        auto h = fw::make<HCInfo>();
        h->initWithKey(ends[2 * i]->key(), level, ends[2 * i], ends[2 * i + 1]);
        _cinfos.emplace_back(h);
    }
}

fw::Object* EditingFreeWallStub::representedObject() const { return _wall.get(); }
QString EditingFreeWallStub::originNodeUnique() const
{
    return _wall && _wall->originNode() ? _wall->originNode()->unique() : QString();
}
QString EditingFreeWallStub::destinationNodeUnique() const
{
    return _wall && _wall->destinationNode() ? _wall->destinationNode()->unique() : QString();
}

// Maps a node to the stub of the end it forms. The result can be null in two cases: a foreign
// node, which is logged here, or an end whose stub was already missing at setup, which is not
// logged again.
EditingNodeStub* EditingFreeWallStub::_endStub(const QString& nodeUnique, const char* operation) const
{
    if (nodeUnique == originNodeUnique())
        return _originNodeStub;
    if (nodeUnique == destinationNodeUnique())
        return _destinationNodeStub;
    fw::logf("%s - %@ : %@", operation, "node not contained", nodeUnique);
    return nullptr;
}

// A result of 0 may be a real value or stand for an unknown key, a foreign node or a missing stub;
// the log tells the first two failures apart.
float EditingFreeWallStub::hvalForNodeUnique(const QString& nodeUnique, const QString& key) const
{
    static const char* const function = "-[EditingFreeWallStub hvalForNodeUnique:key:]";
    if (key != ConnectInfo::HeightKey && key != ConnectInfo::OffsetToFloorKey) {
        fw::logf("%s - %@ : %@", function, "unhandled key", key);
        return 0;
    }
    EditingNodeStub* s = _endStub(nodeUnique, function);
    return !s ? 0 : key == ConnectInfo::HeightKey ? s->height() : s->offsetToFloor();
}

// Writes into the shared node stub and not into the node, so other walls ending there follow. The
// value is passed on without a range check.
void EditingFreeWallStub::setHVal(float value, const QString& nodeUnique, const QString& key)
{
    static const char* const function = "-[EditingFreeWallStub setHVal:forNodeUnique:key:]";
    if (key != ConnectInfo::HeightKey && key != ConnectInfo::OffsetToFloorKey) {
        fw::logf("%s - %@ : %@", function, "unhandled key", key);
        return;
    }
    if (EditingNodeStub* s = _endStub(nodeUnique, function))
        key == ConnectInfo::HeightKey ? s->setHeight(value) : s->setOffsetToFloor(value);
}

float EditingFreeWallStub::originHeightForKey(const QString& key) const { return hvalForNodeUnique(originNodeUnique(), key); }
float EditingFreeWallStub::destinationHeightForKey(const QString& key) const
{
    return hvalForNodeUnique(destinationNodeUnique(), key);
}

// The way the 3D update reads this wall: updateScreen passes the stub as the displayed wall, so
// the edited end values are drawn and not the model's.
float EditingFreeWallStub::displayedEndHeight(bool atOrigin, bool offset)
{
    const QString& key = offset ? ConnectInfo::OffsetToFloorKey : ConnectInfo::HeightKey;
    return atOrigin ? originHeightForKey(key) : destinationHeightForKey(key);
}

// Made during setup for both keys, so a miss means that the current key is neither of them or that
// there is no controller.
HCInfo* EditingFreeWallStub::hcinfoForCurrentKey() const
{
    const QString key = scEditorController() ? scEditorController()->currentKey() : QString();
    for (const auto& c : _cinfos)
        if (auto* h = dynamic_cast<HCInfo*>(c.get()); h && h->key() == key)
            return h;
    fw::logf("%s - %@ == NULL", "-[EditingFreeWallStub hcinfoForCurrentKey]", "result");
    return nullptr;
}

// Returns the ends of both keys, which applyAndSetupFinalUndo needs; fcinfosForCurrentKey narrows
// the list down.
std::vector<FCInfo*> EditingFreeWallStub::fcinfos() const
{
    std::vector<FCInfo*> list;
    for (const auto& c : _cinfos)
        if (auto* f = dynamic_cast<FCInfo*>(c.get()))
            list.push_back(f);
    return list;
}

std::vector<FCInfo*> EditingFreeWallStub::fcinfosForCurrentKey() const
{
    std::vector<FCInfo*> list;
    const QString key = scEditorController() ? scEditorController()->currentKey() : QString();
    for (FCInfo* f : fcinfos())
        if (f->key() == key)
            list.push_back(f);
    return list;
}

// Each end has a handle per key, so the node alone would be ambiguous. Searching the current key's
// list first leaves one handle per end.
FCInfo* EditingFreeWallStub::fcinfoForCurrentKeyAndNodeUnique(const QString& nodeUnique) const
{
    for (FCInfo* f : fcinfosForCurrentKey())
        if (f->nodeUnique() == nodeUnique)
            return f;
    fw::logf("%s - %@ == NULL", "-[EditingFreeWallStub fcinfoForCurrentKeyAndNodeUnique:]", "result");
    return nullptr;
}

bool EditingFreeWallStub::usesNodeUnique(const QString& nodeUnique) const
{
    return nodeUnique == originNodeUnique() || nodeUnique == destinationNodeUnique();
}

float EditingFreeWallStub::heightForNodeUnique(const QString& nodeUnique)
{
    const QString key = scEditorController() ? scEditorController()->currentKey() : QString();
    // Tested here so that the log names this method; hvalForNodeUnique would otherwise report the
    // foreign node under its own name.
    if (!usesNodeUnique(nodeUnique)) {
        fw::logf("%s - %@ : %@", "-[EditingFreeWallStub heightForNodeUnique:]", "doesn't contain node unique", nodeUnique);
        return 0;
    }
    return hvalForNodeUnique(nodeUnique, key);
}

// A free wall's heights live on its end nodes, so the old state is taken from them: two keys times
// two ends gives up to four sets of descriptions. It reads the model and so has to precede
// applyAndSetupFinalUndo. Ends without a stub or node are skipped.
void EditingFreeWallStub::keepCurrentStateForFinalUndo(fw::Array& descs, AccessorDoc& accessor)
{
    for (const char* key : {"height", "offsetToFloor"})
        for (EditingNodeStub* s : {_originNodeStub, _destinationNodeStub})
            if (Node* n = s ? s->node() : nullptr)
                if (fw::Ref<fw::Array> d = n->undoPropertiesDescsForKey(key, accessor.services.get()))
                    descs.addObjectsFromArray(*d);
}

void EditingFreeWallStub::applyAndSetupFinalUndo(AccessorDoc& accessor)
{
    // Goes through the ends of both keys, so an edit made before the user switched the key is
    // applied as well. The whole-wall handles are left out because they work through these same
    // ends.
    for (FCInfo* f : fcinfos()) {
        const std::vector<Node*> nodes = f->representedNodes(accessor);
        // An end handle must stand for exactly one node, as the value is written to nodes[0].
        // Another count skips this handle and the remaining ends are still applied.
        if (nodes.size() != 1) {
            fw::logf("%s - %@ : %i", "-[EditingFreeWallStub applyAndSetupFinalUndo:]", "unsupported node count",
                     int(nodes.size()));
            fw::logf("%s - %@ : %@", "-[EditingFreeWallStub applyAndSetupFinalUndo:]", "[fcinfo className]", f->className());
            continue;
        }
        ObjectExt::bcPutFloat(nodes[0], f->height(accessor), f->keyPath());
    }
}

QString EditingFreeWallStub::nameForUndoChangeHeightCmd(AccessorDoc&)
{
    return UndoFacade::localizedActionName("STR_UNDO_SC_HEIGHT_CHANGE_FREE_WALL");
}
QString EditingFreeWallStub::nameForUndoModifyTriangleSelectionCmd(AccessorDoc&)
{
    _forbidden("-[EditingFreeWallStub nameForUndoModifyTriangleSelectionCmd:]",
               "free wall stubs don't have a triangle selection");
    return QString();
}
QString EditingFreeWallStub::nameForUndoSelectSCEditingStubCmd(AccessorDoc&)
{
    return UndoFacade::localizedActionName("STR_UNDO_SC_SET_SELECTION_WALL");
}

FW_DEFINE_CLASS(SCEditingStub, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(EditingCeilingStub, SCEditingStub, fw::NotArchivable)
FW_DEFINE_CLASS(EditingNodeStub, SCEditingStub, fw::NotArchivable)
FW_DEFINE_CLASS(EditingFreeWallStub, SCEditingStub, fw::NotArchivable)

// ---------------------------------------------------------------------------
// What of the scene belongs to a selected room or free wall

bool EditingCeilingStub::_isOwnSide(Wall* wall, bool leftFirst) const
{
    if (!wall)
        return false;
    // The first side that has a room decides, and leftFirst sets which side is asked first. With
    // room A on the left and B on the right, leftFirst gives the wall to A alone; without a left
    // room it goes to B. A wall between two rooms thus belongs to one of them per call, and a wall
    // without rooms to none.
    const QString first = leftFirst ? wall->leftSideCeilingUnique() : wall->rightSideCeilingUnique();
    const QString second = leftFirst ? wall->rightSideCeilingUnique() : wall->leftSideCeilingUnique();
    const QString side = !first.isNull() ? first : second;
    return !side.isNull() && side == unique();
}

// Goes by the room's wall list instead of _isOwnSide, so both rooms next to a shared wall count
// its top side as theirs.
bool EditingCeilingStub::wallsTopSideIsPartOfSelection(Wall* wall)
{
    Room* room = _ceiling ? _ceiling->room() : nullptr;
    return wall && room && room->containsWallUnique(wall->unique());
}

bool EditingCeilingStub::nodeIsPartOfSelection(Node* node)
{
    Room* room = _ceiling ? _ceiling->room() : nullptr;
    return node && room && room->containsNodeUnique(node->unique());
}

// Compared by unique, so another object standing for the same ceiling matches as well.
bool EditingCeilingStub::ceilingIsPartOfSelection(Ceiling* ceiling) { return ceiling && ceiling->unique() == unique(); }

bool EditingCeilingStub::gapIsPartOfSelection(Gap* gap)
{
    if (!gap || !_ceiling)
        return false;
    // Compared by object identity, so the gap has to come from the same model as the stub's
    // ceiling. The free-wall version below compares uniques instead.
    for (fw::Object* g : _ceiling->gapsAttachedToRoomWalls())
        if (g == gap)
            return true;
    return false;
}

bool EditingCeilingStub::_containsItemAt(const fw::Point& point) const { return containsPoint(point); }

bool EditingCeilingStub::furnitureIsPartOfSelection(Furniture* furniture)
{
    // The storey is tested too, because rooms of different storeys can cover the same plan point.
    // The centre decides: a piece reaching into the room with its centre outside does not count.
    return furniture && furniture->floorUnique() == floorUnique() && _containsItemAt(furniture->centerPoint());
}

// A stair belongs to the room it stands in on its own storey.
bool EditingCeilingStub::stairIsPartOfSelection(Stair* stair)
{
    return stair && stair->floorUnique() == floorUnique() && _containsItemAt(stair->centerPoint());
}

bool EditingFreeWallStub::_isSelf(Wall* wall) const { return wall && wall->unique() == unique(); }

bool EditingFreeWallStub::nodeIsPartOfSelection(Node* node)
{
    return node && (node->unique() == originNodeUnique() || node->unique() == destinationNodeUnique());
}

bool EditingFreeWallStub::gapIsPartOfSelection(Gap* gap)
{
    if (!gap || !_wall)
        return false;
    const fw::Ref<fw::Array> uniques = _wall->gapUniques();
    for (const fw::Value& v : *uniques)
        if (v.toString() == gap->unique())
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Room wall stub

void EditingRoomWallStub::initWithWall(Wall* wall, SCLevel* level, EditingCeilingStub* leftSideCeilingStub,
                                       EditingCeilingStub* rightSideCeilingStub, SCEditorController* controller,
                                       const std::map<QString, fw::Ref<EditingNodeStub>>& nodeStubs)
{
    // Unlike the other wall stub this one makes neither a selection nor handles. The wall is not
    // edited itself but follows the rooms beside it and its end nodes.
    _initStub(wall ? wall->unique() : QString(), level, controller);
    _wall = fw::Ref<Wall>(wall);
    // Either side may be null, as on an outer wall; the plane getters below then answer null for
    // that side.
    _leftSideCeilingStub = leftSideCeilingStub;
    _rightSideCeilingStub = rightSideCeilingStub;
    const auto stubOf = [&](Node* n) -> EditingNodeStub* {
        const auto it = n ? nodeStubs.find(n->unique()) : nodeStubs.end();
        return it == nodeStubs.end() ? nullptr : it->second.get();
    };
    _originNodeStub = wall ? stubOf(wall->originNode()) : nullptr;
    _destinationNodeStub = wall ? stubOf(wall->destinationNode()) : nullptr;
}

// The plain initializer sets nothing up and just logs; use initWithWall.
void EditingRoomWallStub::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[EditingRoomWallStub init]", className());
}

fw::Object* EditingRoomWallStub::representedObject() const { return _wall.get(); }

// This and the three getters below reach through to the room stub's edited copy at the time of the
// call, so a tilted ceiling shows on the wall at the next update. They also answer null when the
// room has no such plane.
PlaneDesc* EditingRoomWallStub::leftCeilingPlane() const
{
    return _leftSideCeilingStub ? _leftSideCeilingStub->ceilingPlaneDesc() : nullptr;
}
PlaneDesc* EditingRoomWallStub::rightCeilingPlane() const
{
    return _rightSideCeilingStub ? _rightSideCeilingStub->ceilingPlaneDesc() : nullptr;
}
PlaneDesc* EditingRoomWallStub::leftFloorPlane() const
{
    return _leftSideCeilingStub ? _leftSideCeilingStub->floorPlaneDesc() : nullptr;
}
PlaneDesc* EditingRoomWallStub::rightFloorPlane() const
{
    return _rightSideCeilingStub ? _rightSideCeilingStub->floorPlaneDesc() : nullptr;
}

// Without a room on either side the wall stands between its end nodes' edited values.
float EditingRoomWallStub::_endValue(bool atOrigin, bool offset) const
{
    const EditingNodeStub* end = atOrigin ? _originNodeStub : _destinationNodeStub;
    // The edited value wins over the model: with 260 in the node stub and 250 on the wall, the
    // answer is 260. The wall's own end value serves when that end has no stub.
    if (end)
        return offset ? end->offsetToFloor() : end->height();
    if (!_wall)
        return 0;
    return atOrigin ? (offset ? _wall->originOffsetToFloor() : _wall->originHeight())
                    : (offset ? _wall->destinationOffsetToFloor() : _wall->destinationHeight());
}
float EditingRoomWallStub::displayedEndHeight(bool atOrigin, bool offset) { return _endValue(atOrigin, offset); }

FW_DEFINE_CLASS(EditingRoomWallStub, SCEditingStub, fw::NotArchivable)

// ---------------------------------------------------------------------------
// The containers of the panel's copy follow the edited values

void EditingCeilingStub::updateScreen(AssemblyContainer& assembly, AccessorDoc&)
{
    Ceiling* c = ceiling();
    if (!c)
        return;
    // The floor and ceiling containers are looked up and updated independently, so one that is
    // absent from the assembly does not keep the other from following its plane.
    if (CeilingContainer_Floor* f = assembly.GetCeilingContainerFloorForCeilingUnique(unique(), floorUnique()))
        CeilingContainerUpdateData(this, level(), CeilingContainerUpdateData::FloorSide).ApplyToFloorContainer(f);
    if (CeilingContainer_Ceiling* top = assembly.GetCeilingContainerCeilingForCeilingUnique(unique(), floorUnique()))
        CeilingContainerUpdateData(this, level(), CeilingContainerUpdateData::CeilingSide).ApplyToCeilingContainer(top);
}

void EditingNodeStub::updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor)
{
    if (NodeContainer* c = node() ? assembly.GetNodeContainerForNodeUnique(unique(), floorUnique()) : nullptr)
        NodeContainerUpdateData(this, level(), &accessor).ApplyToContainer(nullptr, c);
}

namespace {
// Both callers pass the same object as stub and as shown: the first role names the container and
// the level, the second supplies the heights. Without a wall or a container nothing happens.
void scStubUpdateWall(Wall* wall, SCEditingStub* stub, IDisplayedWall* shown, AssemblyContainer& assembly, AccessorDoc& accessor)
{
    if (LineContainer* c = wall ? assembly.GetLineContainerForWallUnique(stub->unique(), stub->floorUnique()) : nullptr)
        WallContainerUpdateData(shown, stub->level(), &accessor).Apply(nullptr, c);
}
}  // namespace

void EditingFreeWallStub::updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor)
{
    scStubUpdateWall(wall(), this, this, assembly, accessor);
}

void EditingRoomWallStub::updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor)
{
    scStubUpdateWall(wall(), this, this, assembly, accessor);
}

// ---------------------------------------------------------------------------
// A room's virtual wall on the level

void SCVirtualWallStandIn::initWithWall(VirtualWall* wall, SCLevel* level)
{
    // This is no editing stub: it keeps the wall and its level but no heights, and has nothing to
    // apply.
    _wall = fw::Ref<VirtualWall>(wall);
    _level = level;
}

fw::Object* SCVirtualWallStandIn::displayedObject() { return _wall.get(); }
QString SCVirtualWallStandIn::displayedUnique() { return _wall ? _wall->unique() : QString(); }
QString SCVirtualWallStandIn::displayedFloorUnique() { return _level ? _level->unique() : QString(); }
IDisplayingLevel* SCVirtualWallStandIn::displayingLevel() const { return _level; }
Wall* SCVirtualWallStandIn::shownWall() const { return _wall.get(); }

// The height comes from whatever node is displayed at that end, so a virtual wall follows edits
// made there. An end without a displayed node counts as 0.
float SCVirtualWallStandIn::displayedEndHeight(bool atOrigin, bool offset)
{
    IDisplayedNode* end = displayedEndNode(atOrigin);
    return !end ? 0 : offset ? end->displayedOffsetToFloor() : end->displayedHeight();
}

void SCVirtualWallStandIn::updateScreen(AssemblyContainer& assembly, AccessorDoc& accessor)
{
    // Both the wall and the level are needed for the lookup, as their uniques together identify
    // the container.
    if (LineContainer* c = _wall && _level ? assembly.GetLineContainerForWallUnique(_wall->unique(), _level->unique()) : nullptr)
        VirtualWallContainerUpdateData(this, _level, &accessor).Apply(nullptr, c);
}

FW_DEFINE_CLASS(SCVirtualWallStandIn, fw::Object, fw::NotArchivable)
