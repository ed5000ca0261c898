/*
 * Keeps a closed cycle of nodes and derives the rest from it: a unique text, the walls between
 * neighbours and the outline. The unique is computed as soon as the nodes change, while the walls
 * are found on the first request and dropped again at the next change. Each change of nodes also
 * raises a process-wide stamp, by which caches elsewhere notice that they are out of date. Adding
 * or deleting a node first refreshes this derived state and then tells the listener, which
 * therefore sees a consistent room. The comparisons between rooms rest on shared wall objects and
 * on wall midpoints inside an outline.
 */
#include "Classes/Building/Room.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <atomic>

// Archivable so that a room that slips into an archive reaches its own refusal (logged, no
// keys written) instead of failing the whole document.
FW_DEFINE_CLASS(Room, fw::Object, fw::Archivable)

static QString uniqueOfUniques(QStringList sorted, bool* repeated);
static QStringList uniquesOf(const std::vector<IRoomNode*>& nodes);

// Relaxed order is enough for a bare change counter; reading it does not make other data visible
// to another thread.
static std::atomic<quint64> roomTopologyStamp{1};
static void roomTopologyDidChange() { roomTopologyStamp.fetch_add(1, std::memory_order_relaxed); }

quint64 Room::topologyStamp() { return roomTopologyStamp.load(std::memory_order_relaxed); }

fw::Ref<Room> Room::roomWithNodes(const std::vector<IRoomNode*>& nodes)
{
    auto r = fw::make<Room>();
    r->initWithNodes(nodes);
    return r;
}

fw::Ref<Room> Room::roomWithRoom(const Room* room)
{
    auto r = fw::make<Room>();
    r->initWithRoom(room);
    return r;
}

void Room::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Room init]", className());
}

void Room::initWithNodes(const std::vector<IRoomNode*>& nodes)
{
    // Fewer than three nodes are logged but accepted; path and outline then come back empty.
    if (nodes.size() < 3)
        fw::logf("%s - %@", "-[Room initWithNodes:]", QStringLiteral("node count < 3!"));
    _nodes.assign(nodes.begin(), nodes.end());
    _repeatsNodeUnique = false;
    _unique = uniqueOfUniques(uniquesOf(nodes), &_repeatsNodeUnique);
    _walls.clear();
    _wallsBuilt = false;
    _changeListener = nullptr;
    roomTopologyDidChange();
}

// Takes over the nodes alone: walls are looked up afresh and the listener is not carried over. A
// null room gives a room without nodes, with the log line for too few.
void Room::initWithRoom(const Room* room) { initWithNodes(room ? room->nodeList() : std::vector<IRoomNode*>()); }

Room::~Room() { _changeListener = nullptr; }

std::vector<IRoomNode*> Room::nodeList() const
{
    std::vector<IRoomNode*> r;
    r.reserve(_nodes.size());
    for (const auto& n : _nodes)
        r.push_back(n.get());
    return r;
}

// The returned reference is to the member list, which is emptied when nodes change or
// prepareDelete runs, so do not hold it across those calls.
const std::vector<RoomWallRef>& Room::walls()
{
    if (!_wallsBuilt)
        _buildWalls();
    return _walls;
}

void Room::_buildWalls()
{
    _walls.clear();
    // Set even if the search comes up short, so an incomplete result is kept and logged once
    // instead of being searched again on each call.
    _wallsBuilt = true;
    const size_t n = _nodes.size();
    _walls.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        IRoomNode* node = _nodes[i].get();
        // The last node's successor is the first: with 4 nodes, i = 3 gives index 0.
        IRoomNode* next = _nodes[i + 1 == n ? 0 : i + 1].get();
        for (size_t w = 0; w < node->roomWallCount(); ++w) {
            IRoomWall* wall = node->roomWallAt(w);
            // Keeps a wall only if it leads from this node to the next one in the cycle. Two walls
            // between the same pair are both taken, which shows up in the count check below.
            if (wall && wall->roomCounterPart(node) == next)
                _walls.push_back(RoomWallRef(wall));
        }
    }
    if (_walls.size() != n)
        fw::logf("%s - %@ : %i, %i", "-[Room(Privates) _buildWalls]", QStringLiteral("wall count != node count"), int(_walls.size()), int(n));
}

// For nodes whose own uniques changed while the cycle stayed the same: walls are kept and the
// topology stamp is not raised.
void Room::buildUnique()
{
    _repeatsNodeUnique = false;
    _unique = uniqueOfUniques(uniquesOf(nodeList()), &_repeatsNodeUnique);
    // The room surfaces' pass looks again at a surface whose room's unique changed.
    fw::Dictionary::noteWriteOf(static_cast<const Room*>(this));
}

// To be called after every edit of _nodes and before the listener is told, since unique and walls
// still describe the old cycle until then.
void Room::_nodesDidChange()
{
    _repeatsNodeUnique = false;
    _unique = uniqueOfUniques(uniquesOf(nodeList()), &_repeatsNodeUnique);
    _walls.clear();
    _wallsBuilt = false;
    roomTopologyDidChange();
    fw::Dictionary::noteWriteOf(static_cast<const Room*>(this));
}

// The two given nodes are expected to be neighbours in the cycle, in either order. A node already
// in the room, or a neighbour that is not, leaves the room unchanged apart from a log line.
void Room::addNode(IRoomNode* node, IRoomNode* betweenNode, IRoomNode* andNode)
{
    if (containsNode(node)) {
        fw::logf("%s - %@", "-[Room addNode:betweenNode:andNode:]", QStringLiteral("[_nodes containsObject:pNode]"));
        return;
    }
    auto position = [&](IRoomNode* n) {
        const auto it = std::find(_nodes.begin(), _nodes.end(), n);
        return it == _nodes.end() ? -1 : int(it - _nodes.begin());
    };
    const int p1 = position(betweenNode), p2 = position(andNode);
    if (p1 < 0 || p2 < 0) {
        fw::logf("%s - %@", "-[Room addNode:betweenNode:andNode:]", QStringLiteral("![_nodes containsObject:pNode1/pNode2]"));
        return;
    }
    const int lower = std::min(p1, p2), upper = std::max(p1, p2);
    // The pair (last, first) closes the cycle: the new node goes after the last.
    const int at = (lower == 0 && upper != 1) ? upper : lower;
    _nodes.insert(_nodes.begin() + at + 1, RoomNodeRef(node));
    _nodesDidChange();
    if (_changeListener)
        _changeListener->nodeWasAdded(node, this);
}

void Room::deleteNode(IRoomNode* node)
{
    // Removes the first occurrence only, should the cycle pass the node twice.
    const auto it = std::find(_nodes.begin(), _nodes.end(), node);
    if (it == _nodes.end()) {
        fw::logf("%s - %@", "-[Room deleteNode:]", QStringLiteral("![_nodes containsObject:pNode]"));
        return;
    }
    const RoomNodeRef keep = *it;  // alive until the listener has been told
    _nodes.erase(it);
    _nodesDidChange();
    if (_changeListener)
        _changeListener->nodeWasRemoved(keep.get(), this);
}

bool Room::containsNode(const IRoomNode* node) const
{
    return std::any_of(_nodes.begin(), _nodes.end(), [&](const RoomNodeRef& n) { return n.get() == node; });
}

bool Room::containsNodeUnique(const QString& unique) const
{
    return std::any_of(_nodes.begin(), _nodes.end(), [&](const RoomNodeRef& n) { return n->unique() == unique; });
}

bool Room::containsNodeUniques(const QStringList& uniques) const
{
    return std::all_of(uniques.begin(), uniques.end(), [&](const QString& u) { return containsNodeUnique(u); });
}

bool Room::containsWall(const IRoomWall* wall) const
{
    // Tests the two end nodes and not the wall list, so a wall that crosses the room between two
    // of its nodes counts as well, and no walls need to be built.
    return wall && containsNode(wall->roomOriginNode()) && containsNode(wall->roomDestinationNode());
}

bool Room::containsWallUnique(const QString& unique)
{
    const auto& w = walls();
    return std::any_of(w.begin(), w.end(), [&](const RoomWallRef& x) { return x->unique() == unique; });
}

bool Room::containsVirtualWalls()
{
    const auto& w = walls();
    return std::any_of(w.begin(), w.end(), [](const RoomWallRef& x) { return x->isVirtualWall(); });
}

// True on a tie and for a null room too, because biggerRoomOfRoom1 prefers its first argument.
bool Room::roomCompare(Room* room) { return biggerRoomOfRoom1(this, room) == this; }

bool Room::_isWallOf(const IRoomWall* wall, const std::vector<RoomWallRef>& walls)
{
    return std::any_of(walls.begin(), walls.end(), [&](const RoomWallRef& w) { return w.get() == wall; });
}

static fw::Point wallMidpoint(const IRoomWall* w)
{
    const fw::Point a = w->roomOriginNode()->origin(), b = w->roomDestinationNode()->origin();
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// True if each wall of this room is either the same object as one of the other room's walls or has
// its midpoint inside the other's outline. A triangle cut from a 4 by 4 square by the diagonal
// (0,0) to (4,4) shares two walls, and the diagonal's midpoint (2,2) lies inside. A room without
// walls passes.
bool Room::isAbbreviationOfRoom(Room* room)
{
    if (!room)
        return false;
    const std::vector<RoomWallRef>& others = room->walls();
    const PlanPolygon outline = room->outline();
    bool all = true;
    for (const RoomWallRef& w : walls()) {
        if (_isWallOf(w.get(), others))
            continue;
        if (!vbpBezierPathContainsPoint(outline, wallMidpoint(w.get())))
            all = false;  // every remaining wall is tested
    }
    return all;
}

// Tells whether this room looks like the two others joined. Room1 must share a wall with andRoom
// and another with this room; what is left of room1's walls must lie inside this outline. If room1
// has a, b, c, s and andRoom has s, d, e, f, a joined room of a to f leaves nothing over and the
// answer is true.
bool Room::isFusionOfRoom(Room* room1, Room* andRoom)
{
    if (!room1 || !andRoom)
        return false;
    std::vector<RoomWallRef> left = room1->walls();
    const std::vector<RoomWallRef>& walls2 = andRoom->walls();
    const size_t before = left.size();
    std::erase_if(left, [&](const RoomWallRef& w) { return _isWallOf(w.get(), walls2); });
    // Nothing removed means that the two rooms have no common wall, so there was nothing to join
    // across.
    if (walls2.empty() || left.size() == before)
        return false;
    const std::vector<RoomWallRef>& own = walls();
    const size_t before2 = left.size();
    std::erase_if(left, [&](const RoomWallRef& w) { return _isWallOf(w.get(), own); });
    // Likewise, this room must have kept at least one of room1's remaining walls.
    if (own.empty() || left.size() == before2)
        return false;
    const PlanPolygon outline = this->outline();
    bool all = true;
    for (const RoomWallRef& w : left) {
        // A wall deleted with this change has lost its nodes and divides nothing any more.
        if (!w->roomOriginNode() || !w->roomDestinationNode())
            continue;
        if (!vbpBezierPathContainsPoint(outline, wallMidpoint(w.get())))
            all = false;
    }
    return all;
}

std::vector<fw::Point> Room::_points() const
{
    std::vector<fw::Point> points;
    points.reserve(_nodes.size());
    for (const auto& n : _nodes)
        points.push_back(n->origin());
    return points;
}

fw::Ref<fw::BezierPath> Room::path() const
{
    if (_nodes.size() < 3) {
        fw::logf("%s - %@", "-[Room path]", QStringLiteral("[_nodes count] < 3"));
        return fw::BezierPath::bezierPath();
    }
    const std::vector<fw::Point> points = _points();
    return vbpAlloc(points.data(), points.size(), QStringLiteral("-[Room path]"));
}

PlanPolygon Room::outline() const
{
    if (_nodes.size() < 3) {
        fw::logf("%s - %@", "-[Room path]", QStringLiteral("[_nodes count] < 3"));
        return PlanPolygon();
    }
    return PlanPolygon::polygonWithPoints(_points(), "-[Room path]");
}

void Room::prepareDelete()
{
    // The built flag stays set, so walls() then gives an empty list instead of searching again,
    // until the nodes change.
    if (_wallsBuilt)
        _walls.clear();
}

// The uniques sorted as text; repeated tells whether one is listed twice.
static QString uniqueOfUniques(QStringList sorted, bool* repeated)
{
    // Sorting makes the text independent of start node and direction: b, a, c and c, b, a both
    // give "a;b;c;".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    qsizetype length = 0;
    for (const QString& u : sorted)
        length += u.size() + 1;
    QString r;
    r.reserve(length);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        // Equal uniques are adjacent after sorting. The flag is only ever set here, so callers
        // clear it beforehand.
        if (repeated && i > 0 && sorted[i] == sorted[i - 1])
            *repeated = true;
        r += sorted[i];
        r += QLatin1Char(';');
    }
    return r;
}

QString Room::buildUniqueWithNodeUniques(const QStringList& uniques) { return uniqueOfUniques(uniques, nullptr); }

static QStringList uniquesOf(const std::vector<IRoomNode*>& nodes)
{
    QStringList r;
    r.reserve(qsizetype(nodes.size()));
    for (IRoomNode* n : nodes)
        r.append(n->unique());
    return r;
}

QString Room::buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes) { return buildUniqueWithNodeUniques(uniquesOf(nodes)); }

QString Room::buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes, IRoomNode* andNode)
{
    std::vector<IRoomNode*> all = nodes;
    // Compared by object, so a node already listed is not added a second time.
    if (andNode && std::find(all.begin(), all.end(), andNode) == all.end())
        all.push_back(andNode);
    return buildUniqueWithNodes(all);
}

QString Room::buildUniqueWithNodes_excludingNode(const std::vector<IRoomNode*>& nodes, IRoomNode* excludingNode)
{
    std::vector<IRoomNode*> rest;
    // Drops each occurrence of this object; another node with the same unique stays, unlike in the
    // variant that takes a unique.
    std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(rest), [&](IRoomNode* n) { return n != excludingNode; });
    return buildUniqueWithNodes(rest);
}

QString Room::buildUniqueWithNodes(const std::vector<IRoomNode*>& nodes, const QString& andNodeUnique)
{
    QStringList u = uniquesOf(nodes);
    u.append(andNodeUnique);  // listed twice when a node already has it
    return buildUniqueWithNodeUniques(u);
}

QString Room::buildUniqueWithNodes_excludingNodeUnique(const std::vector<IRoomNode*>& nodes, const QString& excludingNodeUnique)
{
    QStringList u;
    for (IRoomNode* n : nodes) {
        if (n->unique() != excludingNodeUnique)
            u.append(n->unique());
    }
    return buildUniqueWithNodeUniques(u);
}

// Compares the areas of the bounding boxes, not of the outlines: an L-shaped room that fills a 4
// by 3 box counts as 12. A null room counts as 0, and on equal areas the first room wins.
Room* Room::biggerRoomOfRoom1(Room* room1, Room* andRoom2)
{
    auto boxArea = [](Room* r) {
        if (!r)
            return 0.0f;
        const fw::Rect b = r->outline().bounds();
        return float(b.size.width * b.size.height);
    };
    return boxArea(andRoom2) > boxArea(room1) ? andRoom2 : room1;
}

void Room::encodeWithCoder(fw::KeyedArchiver& coder)
{
    (void)coder;  // nothing is written
    fw::logf("%s - call forbidden! '%@'", "-[Room(Encode) encodeWithCoder:]",
             QStringLiteral("rooms must not be saved, they are generated from nodes / walls after loading document"));
}

bool Room::initWithCoder(fw::KeyedUnarchiver& coder)
{
    (void)coder;
    fw::logf("%s - call forbidden! '%@'", "-[Room(Encode) initWithCoder:]",
             QStringLiteral("rooms must not be saved, they are generated from nodes / walls after loading document"));
    // Resets the members directly, as initWithNodes would also log the missing nodes. The stamp is
    // raised because the nodes may have changed.
    _nodes.clear();
    roomTopologyDidChange();
    _walls.clear();
    _wallsBuilt = false;
    _unique.clear();
    _repeatsNodeUnique = false;
    _changeListener = nullptr;
    return true;  // a plain room without nodes
}
