/*
 * Derives the plan geometry of one room from its walls and nodes, and keeps each result until a
 * change notice clears it. The getters fill empty caches on first call, so a read after a change
 * pays for the rebuild. Geometry, area and name line are cleared separately: _dropGeometry empties
 * the corner and outline caches, dropArea the area and its text, and the triangulation notices
 * replace the name line. The wall outline (separationPath) is built from the walls alone, and the
 * inner corners then use it to tell which side is the room. initWithAccessor has to run before the
 * getters are of use, because it sets the floor and the room they read.
 */
#include "Classes/Building/CSelectable.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/Poly.h"
#include "Classes/Building/RoomValidate.h"
#include "Classes/Building/TriangleFacade.h"
#include "Classes/Building/VirtualNode.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/Font.h"

#include <cmath>
#include <limits>
#include <typeinfo>

FW_DEFINE_CLASS(CSelectable, Selectable, fw::Abstract)

CeilingDetails::CeilingDetails(const MLine& line) : _line(line)
{
    // Only logs; the line is stored as given. The limit matches _detailsForPoly, where a scan that
    // meets nothing on its low side leaves that end at -100000.
    if (line.start.x < -99999)
        fw::logf("%s - %@ : %@", "-[CeilingDetails initWithLine:]", "pLine invalid position",
                 fw::stringFromPoint(line.start) + " -> " + fw::stringFromPoint(line.end));
}

MLine CeilingDetails::line() const
{
    if (!_line) {
        fw::logf("%s - %@", "-[CeilingDetails line]", "is empty!");
        return MLine();
    }
    return *_line;
}

QString CeilingDetails::ceilingDetailsDescription() const
{
    return _line ? fw::stringFromPoint(_line->start) + " -> " + fw::stringFromPoint(_line->end) : QString("EMPTY");
}

CSelectable::CSelectable() = default;

CSelectable::~CSelectable()
{
    // Takes the object off the preference listeners before it dies; this does nothing if it was
    // never registered.
    unregisterItemKVO();
    // The room has a single listener slot that another surface may have taken since, so it is
    // cleared only while it still points here.
    if (_room && _room->changeListener() == this)
        _room->setChangeListener(nullptr);
}

bool CSelectable::initWithAccessor(AccessorFloor& accessor, Room* room)
{
    static const char* const function = "-[CSelectable initWithAccessor:room:]";
    if (!accessor.building)
        fw::logf("%s - %@ == NULL", function, "pAccessor.building");
    if (!initWithGraphicsLayer(accessor.building))
        return false;
    Floor* floor = accessor.floor;
    // The floor's own building is preferred, with the accessor's building as the fallback when
    // there is no floor. This has to come before the name line is worked out below, because its
    // length test reads the zoom through floor()->document().
    resetSelectableRefsWithDocument(accessor.services ? accessor.services->document() : nullptr,
                                    floor ? floor->building() : accessor.building, floor, accessor.building);
    _properties->setObject(QString(""), "name");
    if (!floor)
        fw::logf("%s - %@ == NULL", function, "_floor");
    // The room is set before the triangulation is asked for: this object is handed over as the
    // triangulation's source, and _rebuildCeilingDetails gives an empty line without a room.
    _room = fw::Ref<Room>(room);
    if (_room)
        _room->setChangeListener(this);
    // Called directly to work out the first name line; a null triangulation is accepted and leaves
    // the line empty.
    triangulationDidChange(triangulation());
    return true;
}

Floor* CSelectable::_floorOrAccessorFloor() const { return floor(); }

QString CSelectable::name() const
{
    const fw::Value v = _properties ? _properties->objectForKey("name") : fw::Value();
    if (!v.isString()) {
        fw::logf("%s - %@ == NULL", "-[CSelectable name]", "nameStr");
        return QString("");
    }
    return v.toString();
}

// This is the mean of the corners, not the centre of the area, so it can lie outside an L-shaped
// room: (0,0), (10,0), (10,1), (1,1), (1,10), (0,10) give about (3.7, 3.7).
fw::Point CSelectable::centerPoint() const
{
    if (!_room || _room->nodes().empty())
        return fw::Point();
    double x = 0, y = 0;
    for (const RoomNodeRef& n : _room->nodes()) {
        x += n->origin().x;
        y += n->origin().y;
    }
    const float count = float(_room->nodes().size());
    return fw::Point(x / count, y / count);
}

// NaN stands for "no plane here". wncGetMinHeight skips values that are not finite, so a surface
// that does not override this ends up with heights of 0.
float CSelectable::planeHeightForWalls(bool, const fw::Point&) const { return std::numeric_limits<float>::quiet_NaN(); }

// Both outputs must point to real storage, and they are written only when the result is true. The
// centre is the mean of the triangle's three corners.
bool CSelectable::triangleForWallNodeUniques(const QString& u1, const QString& u2, double* area, fw::Point* centre)
{
    Triangulation* t = triangulation();
    Poly* p = t ? t->triangleForNodeUnique1(u1, u2) : nullptr;
    if (!p)
        return false;
    *area = p->areaSQCM();
    *centre = fw::Point((p->pt1().x + p->pt2().x + p->pt3().x) / 3, (p->pt1().y + p->pt2().y + p->pt3().y) / 3);
    return true;
}

// ---------------------------------------------------------------------------
// Cached derivations

Triangulation* CSelectable::triangulation()
{
    // A null result is not remembered, so each later call tries again and logs again.
    if (!_triangulation) {
        _triangulation = TriangleFacade::trianglesForTriangulationSource(this);
        if (!_triangulation)
            fw::logf("%s - %@ == NULL", "-[CSelectable triangulation]", "_triangulation");
    }
    return _triangulation.get();
}

bool CSelectable::hasTriangles()
{
    Triangulation* t = triangulation();
    return t && t->triangleCount() > 0;
}

bool CSelectable::roomIsValid()
{
    // The validity is -1 while unknown, then 0 or 1 until _dropGeometry sets it back to -1. A room
    // wall that is not a Wall, or that lacks one of its end nodes, makes the room invalid without
    // RoomValidate being asked.
    if (_roomValidity < 0) {
        // A wall deleted since the room was found leaves the room broken until it is found again.
        bool intact = _room != nullptr;
        for (const RoomWallRef& w : _room ? _room->walls() : std::vector<RoomWallRef>())
            if (auto* wall = dynamic_cast<Wall*>(w.get()); !wall || !wall->isValid() || !wall->originNode() || !wall->destinationNode())
                intact = false;
        _roomValidity = intact && RoomValidate::roomIsValid(_room.get()) ? 1 : 0;
    }
    return _roomValidity == 1;
}

// The reference points into the cache and must not be kept across a change notice, since
// _dropGeometry empties it.
const NodeStubList& CSelectable::innerPoints()
{
    if (!_innerPoints)
        _innerPoints = _buildInnerPoints();
    return *_innerPoints;
}

bool CSelectable::roomContainsPointForGaps(const fw::Point& point)
{
    const PlanPolygon* sp = separationPath();
    return sp && sp->containsPoint(point);
}

const PlanPolygon* CSelectable::separationPath()
{
    // The outer optional says whether the path has been built, the inner one whether there is a
    // path. A failed build is therefore remembered too, and is neither repeated nor logged again
    // until _dropGeometry.
    if (!_separationPath)
        _separationPath = _buildSeparationPath();
    return *_separationPath ? &**_separationPath : nullptr;
}

const CeilingDetails& CSelectable::ceilingDetails()
{
    // _rebuildCeilingDetails always leaves a value, if only an empty one, so the dereference below
    // has something to return.
    if (!_ceilingDetails)
        _rebuildCeilingDetails(triangulation());
    return *_ceilingDetails;
}

float CSelectable::area()
{
    // Without a triangulation the area is kept as 0, and it stays so until dropArea.
    if (!_area) {
        Triangulation* t = triangulation();
        _area = t ? t->areaSQCM() : 0.0f;
    }
    return *_area;
}

QString CSelectable::areaString()
{
    // A room without triangles gets an empty text rather than a formatted zero.
    if (!_areaString)
        _areaString = hasTriangles() ? Metrics::shared()->areaStringFromValue(area()) : QString("");
    return *_areaString;
}

// ---------------------------------------------------------------------------
// Inner points and the separation path

std::vector<Wall*> CSelectable::_roomWalls() const
{
    std::vector<Wall*> walls;
    if (_room)
        for (const RoomWallRef& w : _room->walls())
            if (auto* wall = dynamic_cast<Wall*>(w.get()))
                walls.push_back(wall);
    return walls;
}

Node* CSelectable::_sharedNode(Wall* w, Wall* next, const char* function)
{
    // The walls of a room need not run in the same direction, so either end of the next wall may
    // be the joint. With w from A to B and next from C to B the result is B. The destination is
    // tried first, which settles the case of two walls sharing both nodes.
    auto joins = [&](Node* n) { return n && (n == next->originNode() || n == next->destinationNode()); };
    if (joins(w->destinationNode()))
        return w->destinationNode();
    if (joins(w->originNode()))
        return w->originNode();
    fw::logf("%s - %@", function, "no shared node found!");
    return nullptr;
}

NodeStubList CSelectable::_buildInnerPoints()
{
    NodeStubList list = _tryToBuildInnerPoints();
    const size_t nodeCount = _room ? _room->nodes().size() : 0;
    // Corners and room nodes must match in number. When the subclass delivers another count, its
    // whole list is thrown away and each node's own origin serves as the corner, with height and
    // offset 0 for nodes that are not stubs.
    if (list.size() != nodeCount) {
        list.clear();
        for (const RoomNodeRef& n : _room->nodes()) {
            auto* stub = dynamic_cast<INodeStub*>(n.get());
            list.push_back(VirtualNode::virtualNodeWithPoint(n->origin(), stub ? stub->height() : 0,
                                                             stub ? stub->offsetToFloor() : 0, n->unique(),
                                                             dynamic_cast<Node*>(n.get())));
        }
    }
    // This must not go through innerPoints(), which is still being built here; the separation path
    // needs only the walls.
    const PlanPolygon* sp = separationPath();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const fw::Point p = list[i]->origin(), prev = list[(i + n - 1) % n]->origin(), next = list[(i + 1) % n]->origin();
        // b is half the sum of the directions to the two neighbours. A corner at (0,0) with
        // neighbours (100,0) and (0,100) gives b = (0.5, 0.5). If the point p + b lies inside the
        // separation path b becomes the normal, otherwise (also without a path) its reverse does.
        // The length is not 1 in general and falls to 0 when both neighbours lie in line with the
        // corner.
        const fw::Point u1 = NormalizedVector(prev.x - p.x, prev.y - p.y), u2 = NormalizedVector(next.x - p.x, next.y - p.y);
        const fw::Point b((u1.x + u2.x) / 2, (u1.y + u2.y) / 2);
        const bool inside = sp && sp->containsPoint(fw::Point(p.x + b.x, p.y + b.y));
        if (auto* v = dynamic_cast<VirtualNode*>(list[i].object()))
            v->setNormalIntoRoom(inside ? b : fw::Point(-b.x, -b.y));
    }
    if (list.size() != nodeCount)
        fw::logf("%s - %@ : %i, %i", "-[CSelectable _buildInnerPoints]", "wrong inner point count; is, should", int(list.size()),
                 int(nodeCount));
    return list;
}

// True when the outline should pass through the node itself, because the two walls do not run on
// into each other there: one is virtual or too short, or the node's wall groups put them apart.
bool CSelectable::_nodeAtBreakBetweenWall(Wall* w1, Wall* w2, Node* node)
{
    if (!node)
        return false;
    if (w1->isVirtualWall() || w2->isVirtualWall())
        return true;
    if (!w1->longEnough() || !w2->longEnough())
        return true;
    const WallGroups groups = node->wallsSplittedByGroups(nullptr);
    // With fewer than two groups there is nothing to separate the walls.
    if (groups.size() < 2)
        return false;
    for (const auto& group : groups) {
        auto has = [&](Wall* w) { return std::find_if(group.begin(), group.end(), [&](const auto& g) { return g.get() == w; }) != group.end(); };
        // The first group that holds w1 decides: w2 in the same group means no break.
        if (has(w1))
            return !has(w2);
    }
    fw::logf("%s - %@ == NULL ( %@ )", "-[CSelectable _nodeAtBreakBetweenWall:andWall:sharedNode:]", "firstWallsGroup",
             className());
    return false;
}

std::optional<PlanPolygon> CSelectable::_buildSeparationPath()
{
    static const char* const function = "-[CSelectable(SeparationPath) _buildSeparationPath]";
    const std::vector<Wall*> walls = _roomWalls();
    const size_t n = walls.size();
    // Fewer than three walls enclose nothing, and the caller caches the missing path.
    if (n < 3) {
        fw::logf("%s - %@", function, "wallCount < 3");
        fw::logf("%s - %@ == NULL", function, "path");
        return std::nullopt;
    }
    std::vector<fw::Point> points(n);
    // Point i is the joint between wall i and the next one; the last wall is paired with the first
    // to close the outline.
    for (size_t i = 0; i < n; ++i) {
        Wall* w = walls[i];
        Wall* next = walls[(i + 1) % n];
        if (!w->isValid() || !next->isValid())
            continue;
        Node* k = _sharedNode(w, next, function);
        if (!k)
            continue;
        // The default corner is the middle of the wall's end line at the shared node: an end line
        // from (100,-10) to (100,10) gives (100,0).
        const MLine end = w->verticalLineForNode(k);
        fw::Point m((end.start.x + end.end.x) / 2, (end.start.y + end.end.y) / 2);
        float approx = 0;
        // An intersection path takes precedence over the tests below: the corner is then where the
        // two centre lines, extended without limit, cross, or the node's origin if they do not
        // cross.
        if (k->hasIntersectionPath()) {
            fw::Point x;
            m = endlessesDoIntersect(w->centralLine(), next->centralLine(), &x) ? x : k->origin();
        } else if (w->isInverseParallelToWall(next, &approx) || _nodeAtBreakBetweenWall(w, next, k)) {
            m = k->origin();
        }
        points[i] = m;
    }
    return PlanPolygon::polygonWithPoints(points, function);
}

const PlanPolygon& CSelectable::innerPointPath()
{
    // Path and corners are dropped together in _dropGeometry, so a kept path belongs to the
    // current corners. Fewer than three corners are cached as an empty polygon, which
    // containsPoint and closeBounds check for.
    const NodeStubList& points = innerPoints();
    if (_innerPointPath)
        return *_innerPointPath;
    if (points.size() < 3)
        return _innerPointPath.emplace();
    std::vector<fw::Point> origins;
    origins.reserve(points.size());
    for (const NodeStubRef& p : points)
        origins.push_back(p->origin());
    return _innerPointPath.emplace(PlanPolygon::polygonWithPoints(origins, "-[CSelectable innerPointPath]"));
}

bool CSelectable::containsPoint(const fw::Point& p)
{
    if (std::isnan(p.x) || std::isnan(p.y)) {
        fw::logf("%s - %@", "vbpBezierPathContainsPoint", "pPt contains nan-values");
        return false;
    }
    const PlanPolygon& path = innerPointPath();
    return !path.isEmpty() && path.containsPoint(p);
}

fw::Rect CSelectable::closeBounds()
{
    const PlanPolygon& path = innerPointPath();
    return path.isEmpty() ? fw::Rect() : path.bounds();
}

bool CSelectable::_nodeBoundsHold() const
{
    if (!_nodeBounds || !_room)
        return false;
    const std::vector<RoomNodeRef>& nodes = _room->nodes();
    // The cached bounds hold only for the same nodes in the same order, each with the write stamp
    // it had when they were worked out.
    if (nodes.size() != _nodeBoundsStamps.size())
        return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const NodeStamp& s = _nodeBoundsStamps[i];
        // The remembered pointer may belong to a node that is gone. It is compared with the room's
        // current node first and followed only after they match; swapping these steps could read
        // freed memory.
        if (nodes[i].get() != static_cast<const IRoomNode*>(s.node))
            return false;
        const fw::Dictionary* properties = s.node->properties();
        if (!properties || properties->stamp() != s.stamp)
            return false;
    }
    return true;
}

fw::Rect CSelectable::bounds(float)
{
    if (!_room || _room->nodes().empty())
        return fw::Rect();
    // Every layer of every frame culls the rooms: a node's origin is a lookup in its properties,
    // which only a write to them changes.
    if (_nodeBoundsHold())
        return *_nodeBounds;
    // Starting from the infinities lets the first node set all four limits.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    std::vector<NodeStamp> stamps;
    bool stampable = true;
    for (const RoomNodeRef& n : _room->nodes()) {
        const fw::Point o = n->origin();
        minX = std::min(minX, o.x), maxX = std::max(maxX, o.x);
        minY = std::min(minY, o.y), maxY = std::max(maxY, o.y);
        // Only a plain node's origin is its properties' (other kinds are not kept).
        const Node* node = typeid(*n.get()) == typeid(Node) ? static_cast<const Node*>(n.get()) : nullptr;
        // A single node without a usable stamp makes the whole result uncacheable, because its
        // moves could not be noticed; the bounds are then worked out on every call.
        if (node && node->properties())
            stamps.push_back({node, node->properties()->stamp()});
        else
            stampable = false;
    }
    // The start is rounded and the size rounded up. Nodes from x 10.4 to 20.6 give a start of 10
    // and a width of 11 (10.2 rounded up). Edges can therefore lie up to half a unit off the
    // outermost nodes.
    const fw::Rect r(std::round(minX), std::round(minY), std::ceil(maxX - minX), std::ceil(maxY - minY));
    if (stampable) {
        _nodeBounds = r;
        _nodeBoundsStamps = std::move(stamps);
    } else {
        // _nodeBoundsHold looks at this value first, so the old stamps may stay behind.
        _nodeBounds.reset();
    }
    return r;
}

fw::Rect CSelectable::outerBounds()
{
    const std::vector<Wall*> walls = _roomWalls();
    if (walls.size() < 2)
        return fw::Rect();
    // The union starts from the first wall's box, so that no zero rectangle takes part in it.
    fw::Rect r = walls.front()->closeBounds();
    for (Wall* w : walls)
        r = fw::unionRect(r, w->closeBounds());
    return r;
}

fw::Point CSelectable::balancePoint()
{
    // Uses the corners on the room side of the walls, where centerPoint uses the room's nodes.
    const NodeStubList& points = innerPoints();
    if (points.empty())
        return fw::Point();
    double x = 0, y = 0;
    for (const NodeStubRef& p : points) {
        x += p->pointValue().x;
        y += p->pointValue().y;
    }
    const float count = float(points.size());
    return fw::Point(x / count, y / count);
}

std::vector<fw::Object*> CSelectable::gapsAttachedToRoomWalls() const
{
    // A gap listed by several walls, or twice by one, appears once, in the order first met.
    std::vector<fw::Object*> gaps;
    for (Wall* w : _roomWalls())
        if (fw::Array* list = w->gaps())
            for (const fw::Value& g : *list)
                if (std::find(gaps.begin(), gaps.end(), g.toObject()) == gaps.end())
                    gaps.push_back(g.toObject());
    return gaps;
}

// The result belongs to the cached corner list, so look it up again after a change instead of
// keeping it.
INodeStub* CSelectable::innerPointForNodeUnique(const QString& unique)
{
    for (const NodeStubRef& p : innerPoints())
        if (p->unique() == unique)
            return p.get();
    fw::logf("%s - %@ == NULL", "-[CSelectable innerPointForNodeUnique:]", "result");
    return nullptr;
}

// ---------------------------------------------------------------------------
// The name line

float CSelectable::_rankingForPoly(const Poly& poly)
{
    const fw::Point p1 = poly.pt1(), p2 = poly.pt2(), p3 = poly.pt3();
    const float s12 = float(std::hypot(p2.x - p1.x, p2.y - p1.y)), s23 = float(std::hypot(p3.x - p2.x, p3.y - p2.y)),
                s31 = float(std::hypot(p1.x - p3.x, p1.y - p3.y));
    const float m = (s12 + s23 + s31) / 3;
    // d measures how unequal the sides are: 0 for an equilateral triangle, about 141 for sides
    // 300, 400 and 500 (mean 400, differences -100, 0 and 100).
    const float d = std::sqrt((s23 - m) * (s23 - m) + (s12 - m) * (s12 - m) + (s31 - m) * (s31 - m));
    const double meanY = (p1.y + p2.y + p3.y) / 3.0;
    const float yTerm = float(double(0.01f) * meanY);
    // Large, regular triangles rank high. With d = 141 the area is divided by about 3.45; the
    // floor of 0.01 avoids a division by zero for equal sides and caps the gain at about 3.16
    // times the area. The mean y takes off a hundredth of its value, so of two equal triangles the
    // one with the smaller y wins.
    return float(double(poly.areaSQCM() / std::pow(std::max(0.01f, d), 0.25f)) - double(yTerm));
}

const Poly* CSelectable::_bestPoly(const Triangulation& t)
{
    const Poly* best = nullptr;
    // Triangles that score -1 or less are never chosen, so the result can be null even when there
    // are triangles; callers check for it.
    float bestScore = -1.0f;
    for (const fw::Ref<Poly>& p : t.triangles())
        if (const float score = _rankingForPoly(*p); score > bestScore) {
            bestScore = score;
            best = p.get();
        }
    return best;
}

bool CSelectable::_lineIsLongEnoughForName(const MLine& line)
{
    // The plan's ceiling name style is the system font until the plan styles come.
    const double width = fw::Font::systemFontOfSize(0)->widthOfString(name());
    IModelDocument* doc = floor() ? floor()->document() : nullptr;
    const float zoom = doc ? doc->zoomFactor() : 1.0f;
    // The text width is divided by the zoom to get plan units: a name 80 wide needs a line of 40
    // at zoom 2. Without a document, or with a zoom that is not positive, 1 is used. The lengths
    // are compared squared, which saves a root.
    const float needed = float(width / (zoom > 0 ? zoom : 1.0f));
    const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
    return dx * dx + dy * dy >= double(needed) * double(needed);
}

// Lays a line through the triangle's centre and cuts it off at the nearest room edges on both
// sides. In a room of 400 by 300 with the centre at (200,100) the first scan gives (0,100) to
// (400,100); if the name does not fit there, the second gives (200,300) to (200,0). The caller
// must have checked _room.
std::optional<MLine> CSelectable::_detailsForPoly(const Poly& poly)
{
    const fw::Point a = poly.pt1(), b = poly.pt2(), c3 = poly.pt3();
    const fw::Point c((a.x + b.x + c3.x) / 3, (a.y + b.y + c3.y) / 3);
    std::vector<fw::Point> points;
    for (const RoomNodeRef& n : _room->nodes())
        points.push_back(n->origin());
    const size_t n = points.size();
    // West-east, then south-north.
    for (int axis = 0; axis < 2; ++axis) {
        // The scan reaches 10000 units each way from the centre; edges farther off are not met.
        const fw::Point from = axis == 0 ? fw::Point(c.x - 10000, c.y) : fw::Point(c.x, c.y + 10000);
        const fw::Point to = axis == 0 ? fw::Point(c.x + 10000, c.y) : fw::Point(c.x, c.y - 10000);
        double high = 100000, low = -100000, highOther = 0, lowOther = 0;
        int hits = 0;
        for (size_t i = 0; i < n; ++i) {
            fw::Point x;
            if (!LineSectionsDoIntersect(points[i], points[(i + 1) % n], MLine(from, to), &x))
                continue;
            ++hits;
            // "along" is the coordinate that varies on the scan line and "other" the fixed one, so
            // the same comparisons serve both axes.
            const double along = axis == 0 ? x.x : x.y, other = axis == 0 ? x.y : x.x, centre = axis == 0 ? c.x : c.y;
            // Of several edges crossed, as in a room with a recess, only the nearest on each side
            // counts. A crossing exactly at the centre belongs to the low side.
            if (along > centre && along < high) {
                high = along;
                highOther = other;
            } else if (along <= centre && along > low) {
                low = along;
                lowOther = other;
            }
        }
        // low still near its start value means that no edge was met on that side, so this axis is
        // given up.
        if (!hits || low < -99999)
            continue;
        const MLine line = axis == 0 ? MLine(low, lowOther, high, highOther) : MLine(highOther, high, lowOther, low);
        if (_lineIsLongEnoughForName(line))
            return line;
    }
    return std::nullopt;
}

void CSelectable::_rebuildCeilingDetails(Triangulation* t)
{
    // Called once while the old line is still in place and once more after the new one is set.
    invalidateBounds();
    _ceilingDetails.reset();
    if (t && t->triangleCount() > 0 && _room) {
        if (const Poly* best = _bestPoly(*t))
            if (std::optional<MLine> line = _detailsForPoly(*best))
                _ceilingDetails = CeilingDetails(*line);
    }
    // Storing an empty value marks the search as done; otherwise ceilingDetails() would repeat it
    // on every call.
    if (!_ceilingDetails)
        _ceilingDetails = CeilingDetails();
    invalidateBounds();
}

fw::Rect CSelectable::invalForCeilingDetails()
{
    fw::Point centre;
    // Reads the member and not ceilingDetails(), so asking for the rectangle never starts a
    // rebuild.
    if (_ceilingDetails && !_ceilingDetails->isEmpty()) {
        const MLine l = _ceilingDetails->line();
        centre = fw::Point((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2);
    }
    fw::Ref<fw::Font> font = fw::Font::systemFontOfSize(0);
    const double w = font->widthOfString(name()), h = fw::Font::systemFontSize() * 1.25;
    IModelDocument* doc = floor() ? floor()->document() : nullptr;
    const double z = doc && doc->zoomFactor() > 0 ? doc->zoomFactor() : 1.0;
    // Room for two text lines plus 20 in each direction, turned into plan units by the zoom. A
    // name 80 wide with a line height of 15 at zoom 2 gives 50 by 25. The width comes from the
    // name alone.
    const double W = (w + 20) / z, H = (2 * h + 20) / z;
    return fw::Rect(centre.x - W / 2, centre.y - H / 2, W, H);
}

// ---------------------------------------------------------------------------
// Change notices

void CSelectable::nodeWasAdded(IRoomNode*, Room*) { _dropGeometry(), _triangulation = nullptr; }
// As for an added node, the triangulation object is let go and the next triangulation() call
// fetches another, whereas _handleWNCChange keeps the object and invalidates it.
void CSelectable::nodeWasRemoved(IRoomNode*, Room*) { _dropGeometry(), _triangulation = nullptr; }

void CSelectable::_noteChange()
{
    if (Floor* f = floor())
        f->floorRefs().surfaceNotes.note(this);
}

// Clears what depends on the corners. The triangulation, the area and the name line are left
// alone, so callers that need those renewed must see to it themselves. Pointers and references
// handed out by innerPoints, innerPointPath and separationPath end here.
void CSelectable::_dropGeometry()
{
    _noteChange();
    _wallSidesToCheck = true;
    _roomValidity = -1;
    _innerPoints.reset();
    _innerPointPath.reset();
    _separationPath.reset();
    _nodeBounds.reset();
}

void CSelectable::triangulationDidChange(Triangulation* t) { _rebuildCeilingDetails(t); }

// Unlike triangulationDidChange this keeps the old name line when no better one is found, and it
// does not invalidate the bounds.
void CSelectable::triangulationDidReload(Triangulation* t)
{
    if (!t || t->triangleCount() == 0 || !_room)
        return;
    if (const Poly* best = _bestPoly(*t))
        if (std::optional<MLine> line = _detailsForPoly(*best))
            _ceilingDetails = CeilingDetails(*line);
}

void CSelectable::_handleWNCChange()
{
    // The caches are emptied before the triangulation is invalidated, so that anything reading
    // this room in the course of that call rebuilds from the current walls.
    _handleWNCChangeWithoutSceneUpdates();
    if (Triangulation* t = triangulation())
        t->invalidate();
}

void CSelectable::_handleWNCChangeWithoutSceneUpdates()
{
    _dropGeometry();
    dropArea();
}

// The area goes along with its text although only the text depends on the unit; area() takes the
// number from the triangulation again.
void CSelectable::areaUnitDidChange() { dropArea(); }

void CSelectable::dropArea()
{
    // A ceiling's sort level follows its area (not worked out since the last drop: nothing to note).
    if (_area)
        fw::Dictionary::noteWriteOf(static_cast<const fw::Object*>(this));
    // The text is made from the area, so the two are dropped together.
    _area.reset();
    _areaString.reset();
}

void CSelectable::registerItemKVO()
{
    // The flag makes repeated calls harmless: the listener is added once and, in
    // unregisterItemKVO, removed once.
    if (_observesAreaUnit)
        return;
    Preferences::addListener<AreaUnitPreference>(this);
    _observesAreaUnit = true;
}

void CSelectable::unregisterItemKVO()
{
    if (!_observesAreaUnit)
        return;
    Preferences::removeListener<AreaUnitPreference>(this);
    _observesAreaUnit = false;
}

void CSelectable::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) { invalidateBounds(); }

void CSelectable::preferenceDidChange(AreaUnitPreference)
{
    // The old text is dropped first, so that a redraw following the invalidation formats the area
    // in the new unit.
    areaUnitDidChange();
    invalidateBounds();
}

void CSelectable::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // The planes are the storey's heights over the room.
    if (keyPath == "properties.floorPlaneDescStr" || keyPath == "properties.ceilingPlaneDescStr")
        _noteChange();
    // The base class does the write for every key path, including the two noted above.
    Selectable::setValueForKeyPath(value, keyPath);
}

bool CSelectable::keyPathHasEffectOnTransform3D(const QString& keyPath)
{
    // Works by exclusion: a key path not named here, even an unknown one, counts as changing the
    // 3D view. keyPathHasEffectOnModel3D gives the same answer.
    return keyPath != "properties.name" && keyPath != "properties.ceilingGroupName" && keyPath != "properties.shapeModeForCeiling";
}

fw::Ref<fw::Object> CSelectable::cpdesc() { return {}; }

void CSelectable::encodeWithCoder(fw::KeyedArchiver& coder)
{
    fw::logf("%s - call forbidden! '%@'", "-[CSelectable encodeWithCoder:]", "INVALID TO EN- / DECODE");
    Selectable::encodeWithCoder(coder);
}

bool CSelectable::initWithCoder(fw::KeyedUnarchiver& coder)
{
    fw::logf("%s - call forbidden! '%@'", "-[CSelectable initWithCoder:]", "INVALID TO EN- / DECODE");
    return Selectable::initWithCoder(coder);
}

// ---------------------------------------------------------------------------
// Scene box

void CSelectable::wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices*)
{
    // The extreme start values double as the mark for "no height found" in the tests below.
    float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
    if (const PlanPolygon* sp = separationPath())
        for (const fw::Point& p : sp->points()) {
            // A plane is flat: its extremes over the outline lie on the corners.
            if (const float f = planeHeightForWalls(true, p); std::isfinite(f))
                lo = std::min(lo, f), hi = std::max(hi, f);
            // Floor and ceiling heights feed both limits. A floor at 0 under a ceiling between 250
            // and 300 gives 0 and 300; with only the ceiling known the lower limit is 250.
            if (const float c = planeHeightForWalls(false, p); std::isfinite(c))
                lo = std::min(lo, c), hi = std::max(hi, c);
        }
    // Either output may be null when the caller does not need it.
    if (minHeight)
        *minHeight = lo == std::numeric_limits<float>::max() ? 0 : lo;
    if (maxHeight)
        *maxHeight = hi == -std::numeric_limits<float>::max() ? 0 : hi;
}

AABB CSelectable::calculateAABB(AccessorServices* accessor)
{
    const PlanPolygon* sp = separationPath();
    const fw::Rect r = sp && !sp->isEmpty() ? sp->bounds() : fw::Rect();
    float lo = 0, hi = 0;
    wncGetMinHeight(&lo, &hi, accessor);
    // The heights are relative to the storey, so its base is added: a base of 280 with heights 0
    // and 250 gives a box from 280 to 530. Without a floor the base is 0.
    const float base = floor() ? floor()->stackHeightStart() : 0;
    return AABBOverPlanRect(r, base + lo, base + hi);
}
