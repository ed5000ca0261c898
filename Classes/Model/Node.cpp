// The node: creation, archive, walls, heights, drawing radii, hit tests, key-path writes, WNC
// change, locking and moving. Corners are in Node+Intersections.cpp, the scene in Node+SF.cpp.
#include "Classes/Model/Node.h"
#include "Classes/Model/NodeSurroundingsSeams.h"
#include "Classes/Model/IRoomMaps.h"

#include "Classes/Model/GraphicsView.h"
#include "Classes/Model/IPlanRoom.h"
#include "Classes/Model/ModelSeams.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/SCEditorOpening.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

void registerNodeOperations(fw::Class& c);  // Node+SF.cpp
// The operations callable by name are handed to the class definition here, which is why the
// function is declared just above.
FW_DEFINE_CLASS_WITH(Node, Selectable, fw::Archivable, registerNodeOperations)

Node::Node() : _nodeRefs(std::make_unique<NodeRefs>()) {}
Node::~Node() = default;

QString Node::description() const { return fw::format("<Node %@>", _unique); }

// ---------------------------------------------------------------------------
// Creation and archiving

Node* Node::initWithAccessor(AccessorServices* services, const fw::Dictionary* properties, fw::Point origin, float height,
                             const QString& unique)
{
    // Tested before anything is changed, so an accessor without a floor leaves the object as it
    // was.
    if (!WNCAccessorScope::floorOf(services)) {
        fw::logf("%s - %@ == NULL", "-[Node initWithAccessor:properties:origin:height:unique:]", "pAccessor");
        return nullptr;
    }
    if (!initWithGraphicsLayer(services->buildingLayer()))
        return nullptr;
    // Has to run before the values below are set: it empties the id and the walls and starts with
    // fresh _nodeRefs, so an id assigned earlier would be lost.
    _nodePreInit(services->floor(), services->building(), services->document());
    _properties->setObject(height, "height");
    setOrigin(origin);
    // Applied after the height and origin arguments, so an entry for one of those keys in the
    // passed properties wins over the argument.
    if (properties)
        _properties->setDictionary(*properties);
    // Assigned directly and not through setUnique: a new node has no walls or rooms whose ids
    // would have to follow.
    _unique = unique;
    // The wall's and node's containers always go into the document's scene.
    constructObjects3D(nullptr, services);
    return this;
}

// Common start of a created and a decoded node. It clears the identity, the walls and all derived
// state, so both callers fill in their own values afterwards. A missing floor is logged but does
// not stop it.
void Node::_nodePreInit(Floor* floor, Building* building, DocumentHandle* document)
{
    if (!floor)
        fw::logf("%s - %@ == NULL", "-[Node(PreInit) _nodePreInit:building:document:]", "pFloor");
    resetSelectableRefsWithDocument(document, building, floor,
                                    fw::Seam<ITemplateObjectFloors>::get().buildingLayer(building));
    _unique = QString();
    _walls.clear();
    _syncWallsArray();
    // Replacing the whole record drops the kept geometry, the container pointer and the lock count
    // in one go. The intersection cache is tied to this node and has to be made again right after.
    _nodeRefs = std::make_unique<NodeRefs>();
    _nodeRefs->intersectionCache = IntersectionCache::cacheWithNode(this);
    addStandardProperties();
    // A room surface's check of what it reads visits only the nodes and walls noted as written.
    if (_properties)
        _properties->noteWritesFor(static_cast<const IRoomNode*>(this));
}

void Node::addStandardProperties()
{
    Selectable::addStandardProperties();
    if (!floor())
        fw::logf("%s - %@ == NULL", "-[Node(GBO) addStandardProperties]", "_floor");
    setUIPropertiesForKey("className");
    setUIPropertiesForKey("propertiesTopic");
    setUIPropertiesForKey("showSCEditorPanel");
    resortUIProperties(this);
}

// The keys are those initWithCoder reads. Corners, radii and the other derived values are not
// written, as they are worked out again on demand.
void Node::encodeWithCoder(fw::KeyedArchiver& coder)
{
    Selectable::encodeWithCoder(coder);
    fw::Seam<ITemplateObjectFloors>::get().encodeFloor(coder, floor(), "_floor");
    coder.encodeString(_unique, "_unique");
    coder.encodeObject(fw::Value(_wallsArray), "_walls");
}

// On false the node may be half filled and must not be used.
bool Node::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!Selectable::initWithCoder(coder))
        return false;
    ITemplateObjectFloors& floors = fw::Seam<ITemplateObjectFloors>::get();
    Floor* floor = floors.decodeFloor(coder, "_floor");
    // Comes before the id, the properties and the walls are read, because it empties all of them
    // or resets them to the standard ones.
    _nodePreInit(floor, floors.buildingWhileDecoding(coder, floor), floors.documentWhileDecoding(coder, floor));
    setPropertiesFromDecoder(coder);
    _unique = coder.containsValueForKey("_unique") ? coder.decodeStringForKey("_unique") : QString();
    const fw::Ref<fw::Array> walls = coder.decodeArrayOfObjectsOfClass(Wall::staticClass(), "_walls");
    // Checked before the walls are taken over, so a broken archive leaves the wall list empty.
    if (coder.hasFailed())
        return false;
    // Entries that are no wall are skipped, and a wall listed twice is taken once: A, B, A gives
    // A, B. The order of first appearance is kept.
    if (walls)
        for (const fw::Value& v : *walls)
            if (Wall* w = v.as<Wall>(); w && std::none_of(_walls.begin(), _walls.end(), [w](auto& x) { return x.get() == w; }))
                _walls.push_back(fw::Ref<Wall>(w));
    _syncWallsArray();
    return true;
}

// Replaces the document, building and layer found while decoding by those of the accessor; the
// floor stays the decoded one. Without an accessor the decoded references remain.
void Node::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor)
{
    if (!accessor)
        return;
    resetSelectableRefsWithDocument(accessor->document(), accessor->building(), floor(), accessor->buildingLayer());
}

void Node::afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) { constructObjects3D(scene, accessor); }

// Lets go of the walls and the kept geometry without telling neighbours or rooms. The scene
// container is not touched here; deconstructObjects3D takes care of that.
void Node::prepareDelete()
{
    _walls.clear();
    _syncWallsArray();
    _releaseDerivedGeometry();
    if (_nodeRefs->intersectionCache)
        _nodeRefs->intersectionCache->prepareDelete();
}

// ---------------------------------------------------------------------------
// Identity

void Node::setUnique(const QString& unique, AccessorServices* services)
{
    // The new id is in place before the walls rebuild theirs, and the rooms come after the walls,
    // so each step can read ids that are already renewed.
    _unique = unique;
    fw::Dictionary::noteWriteOf(static_cast<const IRoomNode*>(this));
    // The walls rebuild with or without an accessor; the rooms below are reached only with an
    // accessor and a floor.
    for (const auto& w : WallList(_walls))
        w->_buildUnique();
    if (services && floor())
        if (fw::Ref<fw::Array> rooms = fw::Seam<INodeSurroundings>::get().roomsForNode(this, *services, floor()))
            for (const fw::Value& r : *rooms)
                if (auto* room = dynamic_cast<IPlanRoom*>(r.toObject()))
                    room->buildUnique();
}

void Node::generateNewUnique(AccessorServices* services)
{
    // An accessor's document is preferred; without an accessor the floor is asked for it. In that
    // second case setUnique leaves the rooms' ids as they are.
    IModelDocument* doc = services ? services->modelDocument() : fw::Seam<IWNCFloors>::get().modelDocument(floor());
    if (!doc) {
        fw::logf("%s - %@ == NULL", "-[Node generateNewUnique:]", "document");
        return;
    }
    setUnique(doc->nextNodeUnique(), services);
}

// ---------------------------------------------------------------------------
// Walls

void Node::_syncWallsArray()
{
    // Follows every change of the walls meeting here.
    fw::Dictionary::noteWriteOf(static_cast<const IRoomNode*>(this));
    // The array is a second copy of _walls, used by the archive and by callers by name. Code that
    // changes _walls must call this afterwards, or the two drift apart.
    _wallsArray->removeAllObjects();
    for (const auto& w : _walls)
        _wallsArray->addObject(fw::Value(static_cast<fw::Object*>(w.get())));
}

void Node::addWall(Wall* wall)
{
    // A null wall or one already in the list is ignored and triggers no update.
    if (!wall || std::any_of(_walls.begin(), _walls.end(), [wall](const auto& w) { return w.get() == wall; }))
        return;
    _walls.push_back(fw::Ref<Wall>(wall));
    _syncWallsArray();
    // Triggered after the list has changed, so the far node of the new wall is among those
    // renewed.
    triggerWNCChange();
    invalidateWNCInvalRect();
}

void Node::removeWall(Wall* wall)
{
    // A wall that is not in the list removes nothing, but the change is still triggered and the
    // area redrawn.
    _walls.erase(std::remove_if(_walls.begin(), _walls.end(), [wall](const auto& w) { return w.get() == wall; }),
                 _walls.end());
    _syncWallsArray();
    triggerWNCChange();
    invalidateWNCInvalRect();
}

void Node::moveWall(Wall* wall, size_t index)
{
    auto it = std::find_if(_walls.begin(), _walls.end(), [wall](const auto& w) { return w.get() == wall; });
    if (it == _walls.end())
        return;
    // The reference keeps the wall alive between erase and insert, when the list no longer holds
    // it.
    const fw::Ref<Wall> keep = *it;
    _walls.erase(it);
    // The index counts in the list after the wall was taken out. Moving A to 2 in A, B, C gives B,
    // C, A, and any larger index also puts it last.
    _walls.insert(_walls.begin() + std::ptrdiff_t(std::min(index, _walls.size())), keep);
    _syncWallsArray();
}

WallList Node::nonVirtualWalls() const
{
    WallList list;
    for (const auto& w : _walls)
        if (!w->isVirtualWall())
            list.push_back(w);
    return list;
}

// An object that is no plan room gives an empty list, as does a null one.
WallList Node::nonVirtualWallsInRoom(fw::Object* room) const
{
    auto* planRoom = dynamic_cast<IPlanRoom*>(room);
    WallList list;
    for (const auto& w : _walls)
        if (!w->isVirtualWall() && planRoom && planRoom->containsWall(w.get()))
            list.push_back(w);
    return list;
}

std::vector<fw::Ref<Selectable>> Node::influencedGaps()
{
    std::vector<fw::Ref<Selectable>> gaps;
    for (const auto& w : _walls)
        for (const fw::Value& g : *w->gaps())
            if (auto* s = g.as<Selectable>())
                gaps.push_back(fw::Ref<Selectable>(s));
    return gaps;
}

// Answers for the longest real wall, and for the first of them when lengths are equal: walls of
// 200, 350 and 350 give the second. Without walls, or with virtual ones only, the id is null.
QString Node::topConfigID()
{
    if (_walls.empty()) {
        fw::logf("%s - %@", "-[Node topConfigID]", "wall count == 0");
        return QString();
    }
    Wall* longest = nullptr;
    for (const auto& w : _walls)
        if (!w->isVirtualWall() && (!longest || w->wallLength() > longest->wallLength()))
            longest = w.get();
    return longest ? longest->topConfigID() : QString();
}

int Node::configIDUseCount(const QString& configID)
{
    const QString top = topConfigID();
    // The null test matters because Qt treats a null string as equal to an empty one; without it,
    // a node with no real wall would count as using an empty id.
    return !top.isNull() && top == configID ? 1 : 0;
}

// A single wall ends openly here, and several groups mean that the walls do not form one joint.
bool Node::hasFractures() { return _walls.size() == 1 || wallsSplittedByGroups(nullptr).size() > 1; }

IRoomWall* Node::roomWallAt(size_t index) const { return index < _walls.size() ? _walls[index].get() : nullptr; }

// ---------------------------------------------------------------------------
// Geometry and height

fw::Point Node::origin() const
{
    // Read on every hot path (room finding, wall lines, drawing): the point read by key is kept
    // while the properties keep their stamp, whichever way they are written.
    static const QString key = QStringLiteral("origin");
    // Without properties there is no stamp to check a kept value against, so the point is read
    // directly.
    const fw::Dictionary* p = properties();
    if (!p)
        return const_cast<Node*>(this)->pointForPropertyKey(key);
    const quint64 stamp = p->stamp();
    StampedMemo<1, 2>::ValueList xy;
    if (_originMemo.read({stamp}, xy))
        return fw::Point(xy[0], xy[1]);
    const fw::Point o = const_cast<Node*>(this)->pointForPropertyKey(key);
    // Kept only if the stamp is still the one taken before the read. Had the read itself written
    // to the properties, the point would be filed under a stamp that no longer fits.
    if (p->stamp() == stamp)
        _originMemo.write({stamp}, {o.x, o.y});
    return o;
}
void Node::setOrigin(fw::Point origin) { ObjectExt::bcPutPoint(this, origin, "properties.origin"); }

// The vector is a difference, not a target: from (10,5), (3,-1) leads to (13,4).
void Node::translateAbout(fw::Point v)
{
    const fw::Point o = origin();
    ObjectExt::bcPutPoint(this, fw::Point(o.x + v.x, o.y + v.y), "properties.origin");
}

Node::Heights Node::_heights() const
{
    // Both are read for every surface a node bounds at each room update: kept, as the origin, while
    // the properties keep their stamp.
    static const QString heightKey = QStringLiteral("height"), offsetKey = QStringLiteral("offsetToFloor");
    const fw::Dictionary* p = properties();
    auto* self = const_cast<Node*>(this);
    if (!p)
        return {self->floatForPropertyKey(heightKey), self->floatForPropertyKey(offsetKey)};
    const quint64 stamp = p->stamp();
    StampedMemo<1, 2>::ValueList kept;
    if (_heightsMemo.read({stamp}, kept))
        return {float(kept[0]), float(kept[1])};
    // Height and offset share one entry because they share one stamp. The memo stores doubles,
    // which hold a float exactly, so the cast back loses nothing.
    const Heights h{self->floatForPropertyKey(heightKey), self->floatForPropertyKey(offsetKey)};
    if (p->stamp() == stamp)
        _heightsMemo.write({stamp}, {double(h.height), double(h.offset)});
    return h;
}

float Node::height() const { return _heights().height; }
float Node::offsetToFloor() const { return _heights().offset; }
void Node::setHeight(float height) { ObjectExt::bcPutFloat(this, height, "properties.height"); }
void Node::setOffsetToFloor(float offset) { ObjectExt::bcPutFloat(this, offset, "properties.offsetToFloor"); }

// Unknown keys are logged and answer 0, which a caller cannot tell from a real height of 0.
float Node::heightForKey(const QString& key) const
{
    if (key == "height")
        return height();
    if (key == "offsetToFloor")
        return offsetToFloor();
    fw::logf("%s - %@ : %@", "-[Node heightForKey:]", "unhandled key", key);
    return 0;
}

namespace {
// The heights of the node's real walls at its end: the lowest bottom, the lowest and the
// highest top; each 0 when there is no wall.
struct NodeEndHeights {
    float lowestBottom = 0, lowestTop = 0, highestTop = 0;
};

NodeEndHeights endHeightsAt(Node* node, AccessorServices* accessor)
{
    // The start values lie beyond any real height, so the first wall replaces them. The highest
    // top starts at -FLT_MAX and not FLT_MIN, which is a small positive number and would hide
    // negative tops.
    float bottom = FLT_MAX, lo = FLT_MAX, hi = -FLT_MAX;
    for (const fw::Ref<Wall>& wall : node->nonVirtualWalls()) {
        const WallCornerHeights h = wall->cornerHeights(accessor);
        // Left and right corner of this end.
        const size_t a = wall->originNode() == node ? 0 : 1, b = a + 2;
        // A wall that starts at this node gives corners 0 and 2, one that ends here 1 and 3. Tops
        // of 250 and 260 on one wall and 300 and 280 on another give a lowest top of 250 and a
        // highest of 300.
        bottom = std::min({bottom, h.bottoms[a], h.bottoms[b]});
        lo = std::min({lo, h.tops[a], h.tops[b]});
        hi = std::max({hi, h.tops[a], h.tops[b]});
    }
    // A start value that is still there means no real wall was seen, and becomes 0 so that FLT_MAX
    // does not leak into bounds or heights.
    NodeEndHeights r;
    r.lowestBottom = bottom == FLT_MAX ? 0 : bottom;
    r.lowestTop = lo == FLT_MAX ? 0 : lo;
    r.highestTop = hi == -FLT_MAX ? 0 : hi;
    return r;
}
}  // namespace

// Both results are about the tops: the lower one is the lowest top, not the bottom of a wall.
// Either pointer may be null when that value is not wanted.
void Node::wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor)
{
    const NodeEndHeights h = endHeightsAt(this, accessor);
    if (minHeight)
        *minHeight = h.lowestTop;
    if (maxHeight)
        *maxHeight = h.highestTop;
}

AABB Node::calculateAABB(AccessorServices* accessor)
{
    const NodeEndHeights h = endHeightsAt(this, accessor);
    const float base = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor());
    const fw::Point o = origin();
    // The middle coordinate is the height, and the plan's y becomes the third one. One unit on
    // each side keeps the box from being flat: origin (100,50), base 0, bottom 0 and highest top
    // 300 give 99 to 101, 0 to 300 and 49 to 51.
    return AABB{float(o.x - 1), base + std::min(h.lowestBottom, h.lowestTop), float(o.y - 1),
                    float(o.x + 1), base + std::max(h.lowestBottom, h.highestTop), float(o.y + 1)};
}

// The line is drawn from this node to the other end and shifted sideways by half the wall's line
// width, scaled by the wall's direction-dependent delta; its start is the answer. Without a wall
// or a far node the stored origin is returned.
fw::Point Node::blueLineOriginForWall(Wall* wall)
{
    const Node* other = wall ? wall->counterPart(this) : nullptr;
    if (!other)
        return origin();
    const fw::Point a = origin(), b = other->origin();
    // Two nodes at the same place give a line without direction, which cannot be shifted at right
    // angles.
    if (std::fabs(float(b.x - a.x)) + std::fabs(float(b.y - a.y)) == 0.0f)
        return a;
    MLine line(a, b);
    ShiftLineOrthogonally(line, wall->lineWidth() * 0.5 * wall->deltaDirectionDependent(this));
    return line.start;
}

fw::Rect Node::closeBounds() { return fw::Rect(origin(), fw::Size(0, 0)); }

// The point the node is drawn and hit at, which can differ from the stored origin. It is kept
// until _releaseDerivedGeometry, so a change that bypasses that call would leave it behind.
fw::Point Node::virtualOrigin()
{
    if (_nodeRefs->virtualOrigin)
        return *_nodeRefs->virtualOrigin;
    fw::Point p = origin();
    if (wallsSplittedByGroups(nullptr).size() >= 2) {
        // stored origin
    } else if (_walls.size() == 1 || _walls.size() == 2) {
        // With one group of one or two walls, the middle of the first wall's end line is taken: an
        // end line from (10,0) to (10,20) gives (10,10). A virtual first wall leaves the stored
        // origin.
        Wall* first = _walls.front().get();
        if (!first->isVirtualWall()) {
            const MLine l = first->verticalLineForNode(this);
            p = fw::Point((l.start.x + l.end.x) * 0.5, (l.start.y + l.end.y) * 0.5);
        }
    } else if (hasIntersectionPath()) {
        // The centre of the polygon's bounding box, which is not the mean that
        // centerOfIntersections gives: corners (0,0), (10,0), (0,4) give (5,2) here.
        const fw::Rect b = intersectionPath()->bounds();
        p = fw::Point(b.origin.x + b.size.width * 0.5, b.origin.y + b.size.height * 0.5);
    }
    _nodeRefs->virtualOrigin = p;
    return p;
}

// ---------------------------------------------------------------------------
// Drawing radius and hit tests

float Node::_documentZoom() const
{
    return fw::Seam<ITemplateObjectFloors>::get().documentZoomFactor(floor());
}

float Node::zoomedNodeRadius(float zoom)
{
    // Starts at 12 and shrinks until this circle and an equal one at each neighbour leave 10 units
    // between them. At distance 34 it stays 12, since 2 * 12 + 10 is not more than 34; at distance
    // 30 it becomes 10.
    float r = 12;
    const fw::Point v = virtualOrigin();
    for (const auto& w : WallList(_walls)) {
        Node* other = w->counterPart(this);
        if (!other)
            continue;
        const fw::Point o = other->virtualOrigin();
        const float d = float(std::sqrt((o.x - v.x) * (o.x - v.x) + (o.y - v.y) * (o.y - v.y)));
        if (2 * r + 10 > d)
            r = (d - 10) * 0.5f;
    }
    // The lower limit of 4 also catches neighbours nearer than 10, where the formula turns
    // negative. A zoom below 0.5 counts as 0.5, so a radius of 12 becomes 6 at zoom 2 and at most
    // 24 when zoomed far out.
    return std::max(4.0f, r) / std::max(0.5f, zoom);
}

// The extension is divided by the zoom as given, without the lower limit the radius itself has, so
// the zoom must not be 0.
float Node::zoomedNodeRadius(float zoom, float extendRadius) { return zoomedNodeRadius(zoom) + extendRadius / zoom; }
float Node::highlightRadius() { return zoomedNodeRadius(_documentZoom()); }

float Node::clickRadius()
{
    // A negative value means not worked out yet; _releaseDerivedGeometry sets it back to -1.
    if (_nodeRefs->clickRadius >= 0)
        return _nodeRefs->clickRadius;
    float radius = zoomedNodeRadius(_documentZoom());
    for (const auto& w : WallList(_walls)) {
        // The end line on this node's side, whichever way the wall runs.
        const MLine l = w->destinationNode() == this ? w->destinationLine() : w->originLine();
        const float half = float(std::sqrt((l.end.x - l.start.x) * (l.end.x - l.start.x) +
                                           (l.end.y - l.start.y) * (l.end.y - l.start.y))) * 0.5f;
        const float m = w->isVirtualWall() ? 0.0f : 0.6f * w->lineWidth();
        // Thick walls widen the area, but by no more than half their end line. With a line width
        // of 30 and an end line of 30, the smaller of 18 and 15 is taken, so a radius of 12 grows
        // to 15. Virtual walls add nothing.
        radius = std::max(radius, std::min(m, half));
    }
    _nodeRefs->clickRadius = radius;
    return radius;
}

bool Node::checkPointInObject(fw::Point point)
{
    const float r = clickRadius();
    const fw::Point v = virtualOrigin();
    const float dx = float(point.x - v.x), dy = float(point.y - v.y);
    // Squares are compared, which saves the root; a point exactly on the circle is outside.
    return r * r > dx * dx + dy * dy;
}

// Uses a square around the stored origin, not the circle around the virtual one that
// checkPointInObject uses. Its half side is 12 divided by the zoom, so at zoom 2 it measures 12 by
// 12.
bool Node::checkObjectInRect(fw::Rect rect)
{
    const double h = 12.0 / _documentZoom();
    const fw::Point o = origin();
    const fw::Rect square(fw::Point(o.x - h, o.y - h), fw::Size(2 * h, 2 * h));
    return fw::intersectsRect(square, rect);
}

// The zoom argument is ignored: the kept rectangle is built with the document's own zoom.
fw::Rect Node::bounds(float)
{
    if (!_nodeRefs->bounds)
        _rebuildBounds();
    return *_nodeRefs->bounds;
}

void Node::_rebuildBounds()
{
    const float r = zoomedNodeRadius(_documentZoom(), 35);
    const fw::Point v = virtualOrigin();
    // The side is rounded up while the corner is rounded to the nearest unit. For a radius of 47
    // around (100,100) the result starts at (53,53) and measures 94 by 94.
    const double side = std::ceil(2.0 * r);
    _nodeRefs->bounds = fw::Rect(fw::Point(std::round(v.x - r), std::round(v.y - r)), fw::Size(side, side));
}

ViewRegion Node::boundsForViewFrameCheck(float zoomFactor) { return ViewRegion{false, bounds(zoomFactor)}; }

fw::Rect Node::highlightBounds(float zoom)
{
    // The margin has a part that shrinks with the zoom and a fixed part: at zoom 1 it is 64 on
    // each side, at zoom 2 it is 44.
    const double x = (20.0 / zoom + 12) * 2;
    const fw::Point v = virtualOrigin();
    return fw::Rect(fw::Point(v.x - x, v.y - x), fw::Size(2 * x, 2 * x));
}

fw::Rect Node::wncInvalRect_ExcludingNeighbours()
{
    const double m = 40.0 / _documentZoom();
    const fw::Point o = origin();
    return fw::Rect(fw::Point(o.x - m, o.y - m), fw::Size(2 * m, 2 * m));
}

namespace {
fw::Rect unite(const fw::Rect& a, const fw::Rect& b)
{
    // The smallest rectangle around both. An empty rectangle still counts with its corner, so it
    // can widen the result. (0,0) sized 10 by 10 and (20,5) sized 10 by 10 give (0,0) sized 30 by
    // 15.
    const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return fw::Rect(fw::Point(x0, y0), fw::Size(x1 - x0, y1 - y0));
}
}  // namespace

fw::Rect Node::wncInvalRect_IncludingNeighbours()
{
    const float zoom = _documentZoom();
    fw::Rect r = bounds(zoom);
    for (const auto& w : WallList(_walls)) {
        // Each wall counts with its whole bounds, and at its far node the walls there count too,
        // because their corners change when this node moves.
        r = unite(r, w->bounds(zoom));
        if (Node* other = w->counterPart(this))
            for (const auto& v : WallList(other->walls()))
                r = unite(r, v->detailClipRect(zoom));
    }
    IModelDocument* doc = fw::Seam<IWNCFloors>::get().modelDocument(floor());
    // The shown angles may reach beyond the walls, so their area is added when there is a floor
    // view and it has one.
    if (GraphicsView* view = doc ? doc->floorView() : nullptr)
        if (const std::optional<fw::Rect> highlight = fw::Seam<IPlanItemDragging>::get().highlightRect(view))
            r = unite(r, *highlight);
    return r;
}

// Has to be called before a move for the old place and again after it for the new one, as
// moveObjectTo does. Without a document or floor view nothing happens.
void Node::invalidateWNCInvalRect()
{
    IModelDocument* doc = fw::Seam<IWNCFloors>::get().modelDocument(floor());
    if (GraphicsView* view = doc ? doc->floorView() : nullptr)
        view->invalidateModelBounds(wncInvalRect_IncludingNeighbours());
}

// ---------------------------------------------------------------------------
// Flags

bool Node::isDockingNode() { return floor() && fw::Seam<IWNCFloors>::get().dockingNode(floor()) == this; }

void Node::getForcedOpacityDesc(NodeForcedOpacityDesc* desc, fw::Object*, AccessorServices* services)
{
    // If something is missing the description stays as the caller filled it.
    if (desc && WNCAccessorScope::docOf(services) && building())
        desc->exterior = fw::Seam<IWNCFloors>::get().extWallForcedOpacity(building(), *services);
}

void Node::calculateSortLevel(AccessorServices*) { setSortLevel(700000); }

// ---------------------------------------------------------------------------
// Merging and locking

namespace {
// The far ends of a node's two walls are two nodes no wall joins yet: one wall can replace both.
bool farEndsCanBeJoined(const Node* node)
{
    if (node->walls().size() != 2)
        return false;
    Node* p = node->walls()[0]->counterPart(node);
    Node* q = node->walls()[1]->counterPart(node);
    // If both walls led to the same node, the joined wall would start and end there.
    if (!p || !q || p == q)
        return false;
    // A wall between them already: the joined wall could not be made, and the two would be lost.
    for (const fw::Ref<Wall>& w : p->walls())
        if (w->counterPart(p) == q)
            return false;
    return true;
}
}  // namespace

bool Node::canMerge(bool twoWallsSelected, AccessorServices* services)
{
    const size_t n = selectionCount(services);
    // The node may be selected alone, or be one of two selected items if the caller says that two
    // walls are selected. Any other selection, or a wall count other than two, rules the merge
    // out.
    bool can = ((n == 2 && twoWallsSelected) || n == 1) && _walls.size() == 2 && farEndsCanBeJoined(this);
    // Merging takes one node from every room around it, and a triangle would be left with two, so
    // a room of three nodes or fewer forbids it. Without an accessor or floor the rooms are not
    // asked.
    if (can && services && floor())
        if (fw::Ref<fw::Array> rooms = fw::Seam<INodeSurroundings>::get().roomsForNode(this, *services, floor()))
            for (const fw::Value& r : *rooms)
                if (auto* room = dynamic_cast<IPlanRoom*>(r.toObject()); room && room->nodeCount() <= 3)
                    can = false;
    return can;
}


// Does not ask canMerge itself, so the caller has to do that first.
void Node::merge()
{
    // The plan editor's merge manager dissolves the node into one wall.
    fw::Seam<INodeEditing>::get().mergeNode(this);
}

// Locks are counted, so nested users each add one and must each release theirs through unlockNode.
void Node::lockNode(AccessorServices*) { ++_nodeRefs->lockCount; }

void Node::unlockNode(AccessorServices* services)
{
    if (_nodeRefs->lockCount <= 0) {
        // An unbalanced unlock would leave the count below zero, and the node could then never be
        // deleted once its walls are gone.
        fw::logf("%s - %@ : %i", "-[Node unlockNode:]", "unbalanced unlock", int(_nodeRefs->lockCount));
        _nodeRefs->lockCount = 0;
        return;
    }
    // The last unlock deletes a node that has no walls left, so a caller must not use the node
    // afterwards without knowing that it still has some. After two locks, the first unlock leaves
    // the count at 1 and deletes nothing.
    if (--_nodeRefs->lockCount == 0 && _walls.empty())
        if (WNCAccessorScope::floorOf(services))
            fw::Seam<IWNCFloors>::get().deleteNode(this, *services);
}

// ---------------------------------------------------------------------------
// Moving

bool Node::moveObjectTo(fw::Point target, fw::Point localCor, AccessorServices* services)
{
    // Marks the old area for redrawing while the node still stands there; the new area follows
    // after the move.
    invalidateWNCInvalRect();
    const fw::Point stored = origin();
    // The first selected item drives the drag. The others answer false here and do not move by
    // this call.
    if (!firstSelectedIs(services, this))
        return false;
    if (selectionCount(services) == 1) {
        if (floor())
            fw::Seam<IWNCFloors>::get().dragSelectionDependentObjectsAbout(
                floor(), fw::Point(target.x - stored.x, target.y - stored.y), *services);
        // No snapped point means that the proposed target stays.
        if (const std::optional<fw::Point> snapped =
                fw::Seam<IPlanItemDragging>::get().snapNodeOrigin(this, target, localCor, services))
            target = *snapped;
    } else {
        // With several items the snap comes first, so the dependent objects get the vector the
        // driver really takes: from (0,0) with a target of (9,0) snapped to (10,0) they move by
        // (10,0).
        if (const std::optional<fw::Point> snapped = fw::Seam<ISelectionDragSnapping>::get().snapOrigin(target, services))
            target = *snapped;
        if (floor())
            fw::Seam<IWNCFloors>::get().dragSelectionDependentObjectsAbout(
                floor(), fw::Point(target.x - stored.x, target.y - stored.y), *services);
    }
    const bool moved = Selectable::moveObjectTo(target, localCor, services);
    if (moved) {
        // Needed only when the base class really moved the node; it renews the geometry before the
        // new redraw area is worked out from it.
        triggerWNCChange();
        invalidateWNCInvalRect();
    }
    return moved;
}

void Node::beginMoveObject(AccessorServices* services)
{
    const size_t n = selectionCount(services);
    // Opens the snapping of a drag of several items; endMoveObject closes it under the same
    // condition.
    if (firstSelectedIs(services, this) && n > 1)
        fw::Seam<ISelectionDragSnapping>::get().beginDragOrigin(origin(), this, services);
    if (n == 1 && firstSelectedIs(services, this)) {
        // The start point and the gap positions are kept for undo and used up in
        // finalizeNodeDragWithNodeMergeDragManager, which tests for the same lone selection.
        setOriginAtBeginMoveObject(fw::Value(origin()));
        fw::Seam<INodeEditing>::get().keepInfluencedGapPositions(this);
    }
    fw::Seam<IPlanItemDragging>::get().beginDragHighlight(this, nullptr, services);
}

void Node::endMoveObject(AccessorServices* services)
{
    IPlanItemDragging& dragging = fw::Seam<IPlanItemDragging>::get();
    if (firstSelectedIs(services, this) && selectionCount(services) > 1)
        fw::Seam<ISelectionDragSnapping>::get().endDragOrigin(origin(), this, services);
    // The drag is not finished here: the merge manager later hands the node back for finalizing.
    // That is why the kept start point is not cleared in this method.
    dragging.requestDragFinalization(this, services);
    dragging.endDragHighlight(this, nullptr, services);
}

void Node::finalizeNodeDragWithNodeMergeDragManager(fw::Object* manager, fw::Point localCor, AccessorServices* services)
{
    // Only a lone dragged node has a kept start point, so any other selection has nothing to
    // finish.
    if (!(selectionCount(services) == 1 && firstSelectedIs(services, this)))
        return;
    const bool connected = fw::Seam<IPlanItemDragging>::get().tryToFinalizeDrag(manager, this, localCor, services);
    INodeEditing& undo = fw::Seam<INodeEditing>::get();
    // A drop that connected has registered its own undo step. Otherwise the step takes the way
    // back: a start at (0,0) and a node now at (30,10) give (-30,-10).
    if (!connected) {
        const fw::Point start = originAtBeginMoveObject().toPoint(), now = origin();
        undo.prepareUndoMoveNodeAndDontConnect(this, fw::Point(start.x - now.x, start.y - now.y), services);
    }
    // The kept positions never reach an archive or a copy description.
    undo.unkeepInfluencedGapPositions(this);
    // Cleared last, since the undo vector above is worked out from it.
    setOriginAtBeginMoveObject(fw::Value());
}

std::vector<fw::Ref<Selectable>> Node::dependenciesForDragging() { return {fw::Ref<Selectable>(this)}; }

void Node::beginResizeObject(AccessorServices*)
{
    fw::logf("%s - call forbidden! '%@'", "-[Node(GBO) beginResizeObject:]", "resizing works only for xml selectables");
}

// ---------------------------------------------------------------------------
// Key-path writes and WNC change

void Node::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // Opens an accessor for this one write, so that the triggers marked below have somewhere to
    // go.
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _setValue_forKeyPath_accessor(value, keyPath, scope.services());
}

void Node::_setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor)
{
    if (keyPath == "properties.origin") {
        if (accessor)
            accessor->markTrigger(UpdateTriggers::WNC_2D_GEOMETRY);
        // Read before the write, so that writing the same position again drops no geometry.
        const fw::Point before = origin();
        Selectable::setValueForKeyPath(value, keyPath);
        // The walls' angles, lengths and lines and the corners at both ends were worked out from
        // the old position, whichever road wrote the new one: dropped and noted here. The room
        // update renews the surfaces that read them; a drag renews them at each step itself.
        if (origin() == before)
            return;
        // A node without walls has no neighbours to renew, so dropping its own kept values is
        // enough and nothing is queued for the scene.
        if (_walls.empty())
            _releaseDerivedGeometry();
        else
            _dropGeometryAround();
        // Returns here because the value is already written; going on would write it a second time
        // at the end.
        return;
    }
    if (keyPath == "properties.height") {
        if (accessor) {
            accessor->markTrigger(UpdateTriggers::WNC_3D_GEOMETRY);
            accessor->markTrigger(UpdateTriggers::ROOM_PLANES);
            accessor->setFullUpdateRequested();
        }
        triggerWNCChange();
    } else if (keyPath == "properties.offsetToFloor") {
        // The old offset has to be read before it is overwritten. The height takes up the
        // difference so that offset plus height stays the same: height 250 with the offset going
        // from 0 to 20 becomes 230.
        const float oldOffset = offsetToFloor();
        Selectable::setValueForKeyPath(fw::Value(height() - (value.toFloat() - oldOffset)), "properties.height");
        if (accessor) {
            accessor->markTrigger(UpdateTriggers::WNC_3D_GEOMETRY);
            accessor->markTrigger(UpdateTriggers::ROOM_PLANES);
            accessor->setFullUpdateRequested();
        }
        triggerWNCChange();
    }
    // Writes the value itself for every key but the origin. For an offset this comes after the
    // height was adjusted.
    Selectable::setValueForKeyPath(value, keyPath);
}

// Renews this node, the node at the far end of each wall and all walls meeting there, which
// include the wall between the two. The far nodes are returned so that triggerWNCChange can go on
// to their rooms.
std::vector<Node*> Node::_dropGeometryAround()
{
    _handleWNCChange();
    std::vector<Node*> far;
    for (const auto& w : WallList(_walls)) {
        Node* other = w->counterPart(this);
        // A wall without a second node is passed over, and its own geometry is not dropped here.
        if (!other)
            continue;
        other->_handleWNCChange();
        for (const auto& v : WallList(other->walls()))
            v->_handleWNCChange();
        far.push_back(other);
    }
    return far;
}

void Node::triggerWNCChange()
{
    // This node comes first, then the far ones; the same list is used for the ceilings and for the
    // ceiling groups.
    std::vector<Node*> corners{this};
    for (Node* other : _dropGeometryAround())
        corners.push_back(other);
    // Without a floor the geometry has been dropped by now, but there are no rooms to ask for.
    if (!floor())
        return;
    // A room's inner corner at a far node follows the walls there, which turn with this node, so
    // the rooms at the far nodes change too, not only those at this one.
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    if (AccessorServices* accessor = scope.services()) {
        // A room usually touches several of these nodes, so its surfaces turn up more than once.
        // Those already told are remembered and each is told once.
        std::vector<fw::Object*> done;
        for (Node* corner : corners)
            for (const bool ceilings : {true, false}) {
                const fw::Ref<fw::Array> surfaces = ceilings
                    ? fw::Seam<INodeSurroundings>::get().ceilingsForNode(corner, *accessor, floor())
                    : fw::Seam<INodeSurroundings>::get().ceilingGroupsForNode(corner, *accessor, floor());
                if (surfaces)
                    for (const fw::Value& s : *surfaces)
                        if (auto* surface = dynamic_cast<IRoomSurfaceChange*>(s.toObject());
                            surface && std::find(done.begin(), done.end(), s.toObject()) == done.end()) {
                            done.push_back(s.toObject());
                            surface->_handleWNCChange();
                        }
            }
    }
}

// Everything worked out from the position and the walls is dropped together. A newly kept value of
// that kind must be reset here too, or it will outlive a move. The origin and height memos are not
// listed, as they follow the stamp of the properties.
void Node::_releaseDerivedGeometry()
{
    _nodeRefs->intersections.reset();
    _nodeRefs->innerPoints.clear();
    _nodeRefs->intersectionPath = nullptr;
    _nodeRefs->wallGroups.reset();
    _nodeRefs->virtualOrigin.reset();
    _nodeRefs->bounds.reset();
    _nodeRefs->clickRadius = -1;
}

// Drops the geometry, then queues the vertices for the scene if the accessor has an update map.
// Values are worked out again when next asked for, not here.
void Node::_handleWNCChange()
{
    _releaseDerivedGeometry();
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    if (AccessorServices* accessor = scope.services(); accessor && accessor->hasUpdateMap())
        accessor->sceneFeedMarker()->AddToList(ISFQueue::cmdsUpdateVertices, this);
}

// For callers that must drop the kept geometry without queueing work for the scene.
void Node::_handleWNCChangeWithoutSceneUpdates() { _releaseDerivedGeometry(); }

void Node::rq_invokeAllSceneUpdates(ISFQueue* marker)
{
    if (marker)
        marker->AddToList(ISFQueue::cmdsUpdateVertices, this);
}

// ---------------------------------------------------------------------------
// Inspector

fw::Ref<fw::Dictionary> Node::uiPropertiesForKey(const QString& key)
{
    if (fw::Ref<fw::Dictionary> d = Selectable::uiPropertiesForKey(key))
        return d;
    fw::logf("%s - %@ : %@", "-[Node(UIProperties) uiPropertiesForKey:]", "no ui properties defined for key", key);
    // Callers get an empty dictionary rather than null, so they can look up entries without a
    // check.
    return fw::make<fw::Dictionary>();
}

QStringList Node::uiPropertiesSortOrder()
{
    static const QStringList order{"className", "propertiesTopic", "geometryTopic", "offsetToFloor", "showSCEditorPanel", "height"};
    return order;
}

// The entry point for callers without an accessor: it opens one for the time of the call.
void Node::showSCEditorPanel()
{
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _showSCEditorPanel(scope.services());
}

void Node::_showSCEditorPanel(AccessorServices* accessor)
{
    // The panel is opened for the last ceiling found around the node. If there is none, the sender
    // stays null and the request is still made.
    fw::Object* ceiling = nullptr;
    if (accessor && floor())
        if (fw::Ref<fw::Array> ceilings = fw::Seam<INodeSurroundings>::get().ceilingsForNode(this, *accessor, floor());
            ceilings && ceilings->count() > 0)
            ceiling = ceilings->objectAtIndex(ceilings->count() - 1).toObject();
    fw::Seam<ISCEditorOpening>::get().showSCEditorPanelWithFieSender(ceiling, accessor);
}
