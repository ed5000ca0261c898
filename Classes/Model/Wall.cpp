// The wall record: nodes, orientation, scalar geometry, node-relative lines, corners, face and
// end lines.
#include "Classes/Model/Wall.h"
#include "Classes/Model/WallRefs.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

fw::Point add(fw::Point a, fw::Point b) { return fw::Point(a.x + b.x, a.y + b.y); }
fw::Point sub(fw::Point a, fw::Point b) { return fw::Point(a.x - b.x, a.y - b.y); }
// The squared length is enough for comparing lines and for length2LongEnough, and needs no root.
double length2(const MLine& l)
{
    const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
    return dx * dx + dy * dy;
}

// A line from (0, 0) to the vector, moved sideways by the offset.
MLine shiftedLine(fw::Point to, float offset)
{
    // The result is relative to a node at (0, 0); a caller that wants plan coordinates adds the
    // node's position. By the convention of this class, a negative offset leads to the wall's left
    // face and a positive one to its right.
    MLine line(fw::Point(0, 0), to);
    // A line without extent in single precision is not moved.
    if (std::fabs(float(to.x)) + std::fabs(float(to.y)) != 0.0f)
        ShiftLineOrthogonally(line, offset);
    return line;
}

}  // namespace

Wall::Wall() : _wallRefs(std::make_unique<WallRefs>()), _gaps(fw::make<fw::Array>()) {}
Wall::~Wall() = default;

QString Wall::unique() { return _wallRefs->unique; }
QString Wall::unique() const { return _wallRefs->unique; }
const WallMeshPIDSet& Wall::meshPIDSet() const { return _wallRefs->meshPIDSet; }
bool Wall::isCursorWall() const { return _wallRefs->isCursorWall; }
void Wall::setIsCursorWall(bool flag)
{
    _wallRefs->isCursorWall = flag;
    // The flag lives outside the property dictionary, so the write is reported by hand. The cast
    // passes the address of the IRoomWall part, which can differ from that of the whole wall.
    fw::Dictionary::noteWriteOf(static_cast<const IRoomWall*>(this));
}
bool Wall::isUnderCursor() const { return _wallRefs->isUnderCursor; }
void* Wall::lineContainer() const { return _wallRefs->lineContainer; }
void Wall::setLineContainer(void* container) { _wallRefs->lineContainer = container; }
bool Wall::hasCachedIntersections() const { return _wallRefs->intersections.has_value(); }
bool Wall::hasCachedIntersectionPath() const { return bool(_wallRefs->intersectionPath); }

QString Wall::description() const { return fw::format("<%@ %@>", className(), _wallRefs->unique); }

// ---------------------------------------------------------------------------
// Nodes

fw::Point Wall::originNodeOrigin() const { return _originNode ? _originNode->origin() : fw::Point(); }
fw::Point Wall::destinationNodeOrigin() const { return _destinationNode ? _destinationNode->origin() : fw::Point(); }

void Wall::setOrigin(fw::Point point)
{
    // The position belongs to the node, so other walls that end at this node move along. Without a
    // node the call does nothing.
    if (_originNode)
        ObjectExt::bcPutPoint(_originNode.get(), point, "properties.origin");
}

void Wall::setDestination(fw::Point point)
{
    if (_destinationNode)
        ObjectExt::bcPutPoint(_destinationNode.get(), point, "properties.origin");
}

Node* Wall::counterPart(const Node* node) const
{
    if (!node) {
        fw::logf("%s - %@ == NULL", "-[Wall counterPart:]", "pNode");
        return nullptr;
    }
    // Nodes are matched by identity. The result can be null without a log line when the wall has
    // no node at the far end yet; a null or foreign argument is logged.
    if (node == _originNode.get())
        return _destinationNode.get();
    if (node == _destinationNode.get())
        return _originNode.get();
    fw::logf("%s - %@ : %@", "-[Wall counterPart:]", "unknown pNode", node->unique());
    return nullptr;
}

QString Wall::counterPartUnique(const QString& nodeUnique) const
{
    if (nodeUnique.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Wall counterPartUnique:]", "pNodeUnique");
        return QString();
    }
    // A wall with a missing far node returns a null unique here without logging, which keeps a
    // half-built wall apart from an unknown node.
    if (_originNode && nodeUnique == _originNode->unique())
        return _destinationNode ? _destinationNode->unique() : QString();
    if (_destinationNode && nodeUnique == _destinationNode->unique())
        return _originNode ? _originNode->unique() : QString();
    fw::logf("%s - %@ : %@", "-[Wall counterPartUnique:]", "unknown pNodeUnique", nodeUnique);
    return QString();
}

float Wall::originHeight() const { return _originNode ? _originNode->height() : 0; }
float Wall::destinationHeight() const { return _destinationNode ? _destinationNode->height() : 0; }
float Wall::originOffsetToFloor() const { return _originNode ? _originNode->offsetToFloor() : 0; }
float Wall::destinationOffsetToFloor() const { return _destinationNode ? _destinationNode->offsetToFloor() : 0; }
float Wall::originHeightForKey(const QString& key) const { return _originNode ? _originNode->heightForKey(key) : 0; }
float Wall::destinationHeightForKey(const QString& key) const
{
    return _destinationNode ? _destinationNode->heightForKey(key) : 0;
}

int Wall::wallType() { return isFreeWall() ? 2 : 1; }

// Read by every line of the wall's geometry: the keys are made once.
float Wall::delta() const
{
    static const QString key = QStringLiteral("delta");
    // The property getter is not const although this is a plain read for the caller, hence the
    // cast. The value ranges from -1 to 1 and says where the wall's body lies relative to the line
    // between its nodes.
    return const_cast<Wall*>(this)->floatForPropertyKey(key);
}
// Written by key path, the form that _setValue_forKeyPath_accessor recognizes as a change of
// geometry.
void Wall::setDelta(float delta) { ObjectExt::bcPutFloat(this, delta, "properties.delta"); }
float Wall::lineWidth() const
{
    static const QString key = QStringLiteral("lineWidth");
    return const_cast<Wall*>(this)->floatForPropertyKey(key);
}
void Wall::setLineWidth(float width) { ObjectExt::bcPutFloat(this, width, "properties.lineWidth"); }

// ---------------------------------------------------------------------------
// Scalar geometry

float Wall::directionAngle(fw::Point from, fw::Point to)
{
    const float dx = float(to.x - from.x), dy = float(to.y - from.y);
    // Keeps the divisor away from zero. For dx = 0 it becomes -1e-5, so a vector straight along y
    // has an arctangent close to a quarter turn and needs no case of its own.
    const float dxk = dx > 0 ? std::max(dx, 1e-5f) : std::min(dx, -1e-5f);
    float a = std::atan(dy / dxk);
    // The arctangent covers half a turn, so vectors with dx <= 0 are moved by 180 degrees. (0, 1)
    // gives about -90 + 180 = 90. Two equal points have dy = 0 and come out as 180, not as 0 or
    // NaN.
    if (dx <= 0)
        a += dy < 0 ? -kPi : kPi;
    return ReducedAngle(a * 180.0f / kPi);
}

float Wall::angle() const
{
    // A negative value marks the angle as not computed. It is kept until the field is made
    // negative again, so whatever moves a node must reset it.
    if (_wallRefs->angle < 0)
        _wallRefs->angle = directionAngle(originNodeOrigin(), destinationNodeOrigin());
    return _wallRefs->angle;
}

float Wall::wallLength() const
{
    // Same scheme as angle(): negative means not computed. Node positions are not compared here,
    // so the cached length has to be reset when an end moves.
    if (_wallRefs->length < 0) {
        const fw::Point d = sub(destinationNodeOrigin(), originNodeOrigin());
        _wallRefs->length = float(std::sqrt(d.x * d.x + d.y * d.y));
    }
    return _wallRefs->length;
}

float Wall::lengthForOrigin(fw::Point point) const
{
    // The length the wall would have if its origin were at the point, hence the distance to the
    // destination node. Nothing is moved or cached, which lets cutDeltasAllowed test a drag.
    const fw::Point d = sub(destinationNodeOrigin(), point);
    return float(std::sqrt(d.x * d.x + d.y * d.y));
}

float Wall::lengthForDestination(fw::Point point) const
{
    const fw::Point d = sub(originNodeOrigin(), point);
    return float(std::sqrt(d.x * d.x + d.y * d.y));
}

fw::Point Wall::centralPoint() const
{
    const fw::Point a = originNodeOrigin(), b = destinationNodeOrigin();
    return fw::Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

// Compares the heights of the two ends, not the direction in the plan: a wall is horizontal when
// its heights differ by less than 0.001.
bool Wall::isHorizontal() const { return std::fabs(originHeight() - destinationHeight()) < 0.001f; }
bool Wall::longEnough() const { return wallLength() >= WALL_MINIMUM_LENGTH; }
// Expects a squared length, so that callers can pass length2 without taking a root.
bool Wall::length2LongEnough(float squaredLength) { return squaredLength >= WALL_MINIMUM_LENGTH * WALL_MINIMUM_LENGTH; }

bool Wall::isDisplayable()
{
    // Three states: negative for not computed, 0 for no, 1 for yes. The check may build corners,
    // so its answer is kept.
    if (_wallRefs->displayable < 0)
        _wallRefs->displayable = _getIsDisplayable() ? 1 : 0;
    return _wallRefs->displayable == 1;
}

bool Wall::_getIsDisplayable()
{
    const float length = wallLength(), w = lineWidth();
    // Clear cases are settled by length alone. At a width of 20, a length of 26 is displayable and
    // one of 0.5 is not; 22 lies between them and needs the corners.
    if (length > w + 5)
        return true;
    if (length < 1)
        return false;
    // These two caches exist for this call alone and must outlive the combination, which holds
    // plain pointers to them. Passing a combination also keeps intersections() from reading or
    // filling the wall's own corner cache.
    auto originCache = IntersectionCache::cacheWithNode(_originNode.get());
    auto destinationCache = IntersectionCache::cacheWithNode(_destinationNode.get());
    const IntersectionCacheCombination combination{originCache.get(), destinationCache.get()};
    const IntersectionList corners = intersections(&combination);
    if (corners.size() != 4)
        return false;
    bool nan = false;
    // One NaN coordinate makes the whole wall undisplayable. The corners are then logged one by
    // one.
    for (const auto& c : corners)
        nan = nan || std::isnan(c->origin().x) || std::isnan(c->origin().y);
    if (nan) {
        fw::logf("%s - %@", "-[Wall(Displayable) _getIsDisplayable]", "nan value intersections");
        for (const auto& c : corners)
            fw::logf("%s - %@ : %f, %f", "-[Wall(Displayable) _getIsDisplayable]", "intersection", c->origin().x,
                     c->origin().y);
    }
    return !nan;
}

namespace {
float angleDifference(float own, float other) { return ReducedAngle(own - other); }
}  // namespace

bool Wall::isInverseParallelToWall(Wall* wall, float* approx) const
{
    // The angles must differ by more than 170 and less than 190 degrees. In that case approx holds
    // the signed deviation from 180, for example -5 at 175; otherwise it holds the plain
    // difference.
    const float e = angleDifference(angle(), wall->angle());
    const bool yes = e > 170 && e < 190;
    if (approx)
        *approx = yes ? e - 180 : e;
    return yes;
}

namespace {
bool perpendicular(float e, float* approx)
{
    bool yes = false;
    float dev = e;
    // The two bands are a quarter turn to either side, ten degrees wide each way, with the limits
    // excluded: 85 and 275 pass, 80 and 100 do not.
    if (e > 80 && e < 100)
        yes = true;
    else if (e > 260 && e < 280) {
        yes = true;
        dev = e - 270;
    }
    if (approx)
        *approx = dev;
    return yes;
}
bool parallel(float e, float* approx)
{
    float dev = e;
    bool yes = false;
    // Direction does not matter: walls that run the same way and walls that run opposite both
    // count. Around 0 the deviation has no sign, so 355 gives 5; around 180 it has one, so 175
    // gives -5.
    if (e < 10 || e > 350) {
        yes = true;
        dev = e < 10 ? e : 360 - e;
    } else if (e > 170 && e < 190) {
        yes = true;
        dev = e - 180;
    }
    if (approx)
        *approx = dev;
    return yes;
}
}  // namespace

bool Wall::isParallelToWall(Wall* wall, float* approx) const
{
    return parallel(angleDifference(angle(), wall->angle()), approx);
}

bool Wall::isPerpendicularToWall(Wall* wall, float* approx) const
{
    return perpendicular(angleDifference(angle(), wall->angle()), approx);
}

bool Wall::isParallelToLineFrom(fw::Point from, fw::Point to, float* approx) const
{
    float scratch = 0;
    return parallel(angleDifference(angle(), directionAngle(from, to)), approx ? approx : &scratch);
}

bool Wall::isPerpendicularToLineFrom(fw::Point from, fw::Point to, float* approx) const
{
    float scratch = 0;
    return perpendicular(angleDifference(angle(), directionAngle(from, to)), approx ? approx : &scratch);
}

bool Wall::isParallelTo(Wall* wall) const
{
    // Uses the nodes' positions and the test in LinesAreParallel, so the ten-degree band of
    // isParallelToWall does not apply here.
    return LinesAreParallel(MLine(originNodeOrigin(), destinationNodeOrigin()),
                            MLine(wall->originNodeOrigin(), wall->destinationNodeOrigin()));
}

// ---------------------------------------------------------------------------
// Lines relative to a node

float Wall::deltaDirectionDependent(const Node* node) const
{
    // Seen from the destination the wall runs the other way, and left and right change places.
    // Negating the value keeps the body on the same side in the plan: at delta 1 and width 20 the
    // body covers offsets 0 to 20 from the origin and -20 to 0 from the destination.
    return node == _destinationNode.get() ? -delta() : delta();
}

MLine Wall::deltaLine(const Node* node) const
{
    // counterPart also covers a null or foreign node, logging it, so node can be dereferenced
    // below. The empty line returned then passes through shiftedLine unmoved.
    const Node* c = counterPart(node);
    if (!c)
        return MLine();
    return MLine(fw::Point(0, 0), sub(c->origin(), node->origin()));
}

MLine Wall::cLine(const Node* node) const
{
    const MLine d = deltaLine(node);
    return MLine(d.start, fw::Point(d.end.x * 0.5, d.end.y * 0.5));
}

namespace {
// The half line from the node towards the far node moved by the offset the caller picks, with
// the NaN checks and log lines of both side lines.
bool sideLineInputs(const Wall* wall, const Node* node, const char* function, bool isLeft, fw::Point* toHalf, float* w,
                    float* d)
{
    if (!node) {
        fw::logf("%s - %@ == NULL", function, "pStart");
        return false;
    }
    const Node* c = wall->counterPart(node);
    if (!c) {
        if (isLeft)
            fw::logf("%s - %@ == NULL", function, "[self counterPart:pStart]");
        else
            fw::logf("%s - %@", function, "![self counterPart:pStart]");
        return false;
    }
    *w = wall->lineWidth();
    *d = wall->deltaDirectionDependent(node);
    // The NaN checks just report: the function still returns true and the NaN carries on into the
    // line. Only a missing node or counterpart makes it fail.
    const fw::Point s = node->origin(), e = c->origin();
    if (std::isnan(*w))
        fw::logf("%s - %@", function, "isnan(lineWidth)");
    if (std::isnan(*d))
        fw::logf("%s - %@", function, "isnan(delta)");
    if (std::isnan(e.x))
        fw::logf("%s - %@", function, "isnan(end.x)");
    if (std::isnan(e.y))
        fw::logf("%s - %@", function, "isnan(end.y)");
    if (std::isnan(s.x))
        fw::logf("%s - %@", function, "isnan(start.x)");
    if (std::isnan(s.y))
        fw::logf("%s - %@", function, "isnan(start.y)");
    *toHalf = fw::Point((e.x - s.x) * 0.5, (e.y - s.y) * 0.5);
    return true;
}
}  // namespace

MLine Wall::lLine(const Node* node) const
{
    fw::Point half;
    float w = 0, d = 0;
    if (!sideLineInputs(this, node, "-[Wall(NodeRendering) lLine:]", true, &half, &w, &d))
        return MLine();
    // At delta 0 the faces lie at -w/2 and w/2. With width 20 and delta 0.5 this gives -10 + 5 =
    // -5 and rLine gives 10 + 5 = 15, so the distance between the two faces stays 20.
    return shiftedLine(half, -w / 2 + w * d / 2);
}

MLine Wall::rLine(const Node* node) const
{
    fw::Point half;
    float w = 0, d = 0;
    if (!sideLineInputs(this, node, "-[Wall(NodeRendering) rLine:]", false, &half, &w, &d))
        return MLine();
    return shiftedLine(half, w / 2 + w * d / 2);
}

MLine Wall::lLineFull(const Node* node, float x) const
{
    const MLine full = deltaLine(node);
    const float w = lineWidth(), d = deltaDirectionDependent(node);
    // x is the width to draw with, w the wall's stored width. For x equal to w this is lLine's
    // offset. For any x, rLineFull lies x further right: with w 20, x 30 and delta 0 the offsets
    // are -20 and 10, so the extra width falls on the left.
    return shiftedLine(full.end, -x + x * d / 2 + w / 2);
}

MLine Wall::rLineFull(const Node* node, float x) const
{
    const MLine full = deltaLine(node);
    const float w = lineWidth(), d = deltaDirectionDependent(node);
    return shiftedLine(full.end, w / 2 + x * d / 2);
}

MLine Wall::cLineFull(const Node* node, float x) const
{
    const MLine full = deltaLine(node);
    // This offset is the middle between the two faces when x is the wall's own width.
    return shiftedLine(full.end, x * deltaDirectionDependent(node) / 2);
}

MLine Wall::hypotheticalLLineFullForOrigin(fw::Point a, fw::Point b) const
{
    // The first point plays the origin, so delta is used without the change of sign. The nodes are
    // not consulted, which allows positions that the wall does not have yet.
    const float w = lineWidth(), d = delta();
    return shiftedLine(sub(b, a), -w / 2 + w * d / 2);
}

MLine Wall::hypotheticalRLineFullForOrigin(fw::Point a, fw::Point b) const
{
    const float w = lineWidth(), d = delta();
    return shiftedLine(sub(b, a), w / 2 + w * d / 2);
}

fw::Point Wall::blueOrigin() const
{
    const float w = lineWidth();
    // Gives the displacement from the origin node to the wall's middle axis, not a plan position.
    // The destination's version reverses both direction and sign, so the two ends are displaced to
    // the same side by the same amount.
    return shiftedLine(deltaLine(_originNode.get()).end, w * deltaDirectionDependent(_originNode.get()) / 2).start;
}

fw::Point Wall::blueDestination() const
{
    const float w = lineWidth();
    return shiftedLine(deltaLine(_destinationNode.get()).end, w * deltaDirectionDependent(_destinationNode.get()) / 2)
        .start;
}

// ---------------------------------------------------------------------------
// Corners

IntersectionList Wall::intersections(const IntersectionCacheCombination* combination)
{
    // A call with a combination bypasses the wall's cache both ways, so results from temporary
    // node caches do not end up in it. A cached list is returned as it is, until it is cleared
    // elsewhere.
    if (!combination && _wallRefs->intersections)
        return *_wallRefs->intersections;
    const QString u = _wallRefs->unique;
    IntersectionList origin = _originNode
        ? _originNode->intersectionsForWallUnique(u, combination ? combination->originCache : nullptr)
        : IntersectionList();
    IntersectionList destination = _destinationNode
        ? _destinationNode->intersectionsForWallUnique(u, combination ? combination->destinationCache : nullptr)
        : IntersectionList();
    // The two lists are passed by reference and may be refilled with square corners, so they are
    // working copies from here on.
    IntersectionList result = calcIntersectionsForWall(this, origin, destination);
    if (!combination)
        _wallRefs->intersections = result;
    return result;
}

IntersectionList Wall::calcIntersectionsForWall(Wall* wall, IntersectionList& o, IntersectionList& d)
{
    Node* on = wall->originNode();
    Node* dn = wall->destinationNode();
    const float w = wall->lineWidth();
    const fw::Point op = wall->originNodeOrigin();
    // Both lines start at (0, 0) for the origin node. That is why op is added for the corners at
    // both ends, the destination's too.
    const MLine left = on ? wall->lLineFull(on, w) : MLine();
    const MLine right = on ? wall->rLineFull(on, w) : MLine();
    auto corner = [&](fw::Point p, Node* n, const QString& ceiling, bool isLeft) {
        auto i = fw::make<Intersection>();
        i->initWithPoint(p, n, ceiling);
        i->setLeft(isLeft, wall);
        return i;
    };
    // An end the node does not resolve is cut square.
    if (o.size() != 2) {
        // A partial list is dropped completely, so an end has either the node's two corners or two
        // square ones. A wall from (100, 100) to (400, 100), 20 wide at delta 0, gets corners at y
        // 90 and y 110.
        o.clear();
        o.push_back(corner(add(op, left.start), on, wall->leftSideCeilingUnique(), true));
        o.push_back(corner(add(op, right.start), on, wall->rightSideCeilingUnique(), false));
    }
    if (d.size() != 2) {
        d.clear();
        d.push_back(corner(add(op, left.end), dn, wall->leftSideCeilingUnique(), true));
        d.push_back(corner(add(op, right.end), dn, wall->rightSideCeilingUnique(), false));
    }
    IntersectionList result;
    result.reserve(4);
    result.insert(result.end(), o.begin(), o.end());
    result.insert(result.end(), d.begin(), d.end());
    fw::Point centre(0, 0);
    // The mean of the corners serves as the centre for sorting them into a ring.
    for (const auto& c : result)
        centre = add(centre, c->origin());
    centre = fw::Point(centre.x / double(result.size()), centre.y / double(result.size()));
    std::vector<std::pair<float, fw::Ref<Intersection>>> keyed;
    for (const auto& c : result)
        keyed.emplace_back(directionAngle(centre, c->origin()), c);
    // Sorting by direction from the centre lets the corners be joined one after the other without
    // crossing the wall. The list is then no longer grouped by node or side, so endLine and
    // faceLine must ask each corner. Equal angles keep the origin's corners first.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        result[i] = keyed[i].second;
    return result;
}

// ---------------------------------------------------------------------------
// End and face lines

namespace {
bool pointsCoincide(const Wall* w) { return w->originNodeOrigin() == w->destinationNodeOrigin(); }
}  // namespace

namespace {
// The end line at one node, from the corner on the wall's left to the other; cached.
MLine endLine(Wall* wall, Node* node, fw::Ref<LineWrap>& cache, const char* function, const char* countLog,
              const char* missingLog)
{
    if (cache)
        return *cache->line();
    // A wall without extent has no corners to work out; a line of zero length is cached in their
    // place.
    if (pointsCoincide(wall)) {
        const MLine degenerate(wall->originNodeOrigin(), wall->originNodeOrigin());
        cache = LineWrap::wrapWithLine(degenerate);
        return degenerate;
    }
    // The node's own corners are preferred. If there are not exactly two, the wall's full list is
    // used, which fills in square corners, and is filtered by node.
    IntersectionList list = node ? node->intersectionsForWallUnique(wall->unique(), nullptr) : IntersectionList();
    if (list.size() != 2) {
        list.clear();
        const IntersectionList all = wall->intersections(nullptr);
        if (all.size() != 4)
            fw::logf("%s - %@", function, "intersectionCount != 4");
        for (const auto& c : all)
            if (c->node() == node)
                list.push_back(c);
    }
    if (list.size() != 2) {
        fw::logf("%s - %@", function, countLog);
        if (missingLog)
            fw::logf("%s - %@ == NULL", function, missingLog);
        // The failure is not cached, so the next call tries again, for example after the node has
        // got its corners.
        return MLine();
    }
    // The corners may come in either order, so the first one's side decides. The line always
    // starts at the wall's left.
    const bool firstLeft = list[0]->leftForWall(wall);
    const MLine line(firstLeft ? list[0]->origin() : list[1]->origin(), firstLeft ? list[1]->origin() : list[0]->origin());
    cache = LineWrap::wrapWithLine(line);
    return line;
}
}  // namespace

MLine Wall::originLine()
{
    return endLine(this, _originNode.get(), _wallRefs->originLine, "-[Wall originLine]", "[originIntersections count] != 2",
                   "_wallRefs->originLine");
}

MLine Wall::destinationLine()
{
    return endLine(this, _destinationNode.get(), _wallRefs->destinationLine, "-[Wall destinationLine]",
                   "[destinationIntersections count] != 2", nullptr);
}

namespace {
MLine faceLine(Wall* wall, bool left, fw::Ref<LineWrap>& cache, const char* function, const char* missing,
               const char* cacheName)
{
    if (cache)
        return *cache->line();
    if (pointsCoincide(wall)) {
        const MLine degenerate(wall->originNodeOrigin(), wall->originNodeOrigin());
        cache = LineWrap::wrapWithLine(degenerate);
        return degenerate;
    }
    const IntersectionList all = wall->intersections(nullptr);
    if (all.size() != 4)
        fw::logf("%s - %@", function, "intersectionCount != 4");
    const Intersection* from = nullptr;
    const Intersection* to = nullptr;
    for (const auto& c : all) {
        // The corners stand in ring order, so the ends cannot be taken by position. The one at the
        // origin node becomes the start, which makes both faces run from origin to destination.
        if (c->leftForWall(wall) != left)
            continue;
        if (c->node() == wall->originNode() && !from)
            from = c.get();
        else if (!to)
            to = c.get();
    }
    if (!from || !to) {
        fw::logf("%s - %@", function, missing);
        fw::logf("%s - %@ == NULL", function, cacheName);
        // Returned without filling the cache, as in endLine, so a later call can still succeed.
        return MLine();
    }
    const MLine line(from->origin(), to->origin());
    cache = LineWrap::wrapWithLine(line);
    return line;
}
}  // namespace

MLine Wall::leftLine()
{
    return faceLine(this, true, _wallRefs->leftLine, "-[Wall leftLine]", "from == NULL || to == NULL",
                    "_wallRefs->leftLine");
}

MLine Wall::rightLine()
{
    return faceLine(this, false, _wallRefs->rightLine, "-[Wall rightLine]", "!from || !to", "_wallRefs->rightLine");
}

namespace {
MLine reversed(const MLine& l) { return MLine(l.end, l.start); }
}  // namespace

MLine Wall::leftLineForNode(const Node* node)
{
    if (node == _originNode.get())
        return leftLine();
    if (node != _destinationNode.get())
        fw::logf("%s - %@", "-[Wall leftLineForNode:]", "unknown node!");
    // The line is turned so that it starts at the given node. It stays the wall's own left face,
    // which lies to the right when looking from the destination. An unknown node is logged and
    // treated as the destination.
    return reversed(leftLine());
}

MLine Wall::rightLineForNode(const Node* node)
{
    if (node == _originNode.get())
        return rightLine();
    if (node != _destinationNode.get())
        fw::logf("%s - %@", "-[Wall rightLineForNode:]", "unknown node!");
    return reversed(rightLine());
}

MLine Wall::verticalLineForNode(const Node* node)
{
    if (node == _originNode.get())
        return originLine();
    // An unknown node is logged and then gets the destination's end line.
    if (node != _destinationNode.get())
        fw::logf("%s - %@", "-[Wall verticalLineForNode:]", "unknown node!");
    return destinationLine();
}

void Wall::getInnerLine(MLine* innerLine, MLine* outerLine, const Node* node, const fw::BezierPath* path)
{
    if (!path)
        return;
    const MLine l = leftLineForNode(node), r = rightLineForNode(node);
    // Counts how many of the middle, start and end of a face lie in the path, from 0 to 3. Several
    // points are tested because a corner may fall outside although most of the face is inside.
    auto score = [path](const MLine& line) {
        const fw::Point mid((line.start.x + line.end.x) * 0.5, (line.start.y + line.end.y) * 0.5);
        int s = 0;
        for (const fw::Point& p : {mid, line.start, line.end})
            if (vbpBezierPathContainsPoint(*path, p))
                ++s;
        return s;
    };
    const int ls = score(l), rs = score(r);
    // With neither face inside the path, or without a path, the two outputs are not written, so
    // the caller must set them beforehand.
    if (ls == 0 && rs == 0)
        return;
    // The face with more points inside is the inner one. On a tie, such as 2 and 2, the right face
    // is taken.
    if (rs < ls) {
        *innerLine = l;
        *outerLine = r;
    } else {
        *innerLine = r;
        *outerLine = l;
    }
}

MLine Wall::centralLine()
{
    // Asked for every room surface a wall bounds at each update: kept while the wall's and its
    // ends' properties keep their stamps.
    auto stampOf = [](const GraphicsBaseObject* o) { return o && o->properties() ? o->properties()->stamp() : 0; };
    // The stamps are taken before the line is computed. Three of them, for the wall and its two
    // nodes, guard the four coordinates; an object that is missing or has no properties
    // contributes 0.
    const StampedMemo<3, 4>::KeyList stamps{stampOf(this), stampOf(_originNode.get()), stampOf(_destinationNode.get())};
    StampedMemo<3, 4>::ValueList kept;
    if (_wallRefs->centralLine.read(stamps, kept))
        return MLine(fw::Point(kept[0], kept[1]), fw::Point(kept[2], kept[3]));
    const MLine line = _centralLine();
    // If a property changed while the line was being computed, the result may belong to neither
    // state. It is returned but not stored under the old stamps.
    if (stamps == StampedMemo<3, 4>::KeyList{stampOf(this), stampOf(_originNode.get()), stampOf(_destinationNode.get())})
        _wallRefs->centralLine.write(stamps, {line.start.x, line.start.y, line.end.x, line.end.y});
    return line;
}

uint64_t Wall::faceLinesState() const
{
    const WallRefs& r = *_wallRefs;
    // Nonzero just while both face lines and the angle are cached; 0 tells the caller that there
    // is no settled state to compare with.
    return r.leftLine && r.rightLine && r.angle >= 0 ? r.cacheState : 0;
}

MLine Wall::_centralLine()
{
    MLine line(originNodeOrigin(), destinationNodeOrigin());
    const float d = delta(), w = lineWidth();
    // A line without extent has no direction to shift across. Otherwise it moves by delta times
    // half the width, the middle between the faces: 10 at delta 1 and width 20, 0 at delta 0.
    if (std::fabs(float(line.end.x - line.start.x)) + std::fabs(float(line.end.y - line.start.y)) != 0.0f)
        ShiftLineOrthogonally(line, d * w / 2);
    return line;
}

namespace {
MLine inset(const MLine& face, const MLine& axis)
{
    // Moves a point 5 percent of the way towards the axis: a face 10 away from it ends up 9.5
    // away. Start is paired with start, which relies on face and axis both running from origin to
    // destination.
    auto mix = [](fw::Point a, fw::Point b) { return fw::Point(0.95 * a.x + 0.05 * b.x, 0.95 * a.y + 0.05 * b.y); };
    return MLine(mix(face.start, axis.start), mix(face.end, axis.end));
}
}  // namespace

MLine Wall::leftLineWithInset() { return inset(leftLine(), centralLine()); }
MLine Wall::rightLineWithInset() { return inset(rightLine(), centralLine()); }

void Wall::getLeftLineWithOutset(MLine* left, MLine* right)
{
    MLine l = leftLine(), r = rightLine();
    // The signs follow the class convention, negative for left and positive for right, so both
    // lines move away from the wall's body by 1. Local copies are shifted and the cached faces
    // stay unchanged.
    ShiftLineOrthogonally(l, -1);
    ShiftLineOrthogonally(r, 1);
    if (left)
        *left = l;
    if (right)
        *right = r;
}

fw::Point Wall::leftLineNormal()
{
    // The two normals are turned opposite ways from their faces. If LineAngle gives 0 for both,
    // this one is (0, 1) and the right one (0, -1). The angle is converted to radians for cos and
    // sin, so the vector has length 1.
    const float a = ReducedAngle(float(LineAngle(leftLine())) + 90.0f) * kPi / 180.0f;
    return fw::Point(std::cos(a), std::sin(a));
}

fw::Point Wall::rightLineNormal()
{
    const float a = ReducedAngle(float(LineAngle(rightLine())) - 90.0f) * kPi / 180.0f;
    return fw::Point(std::cos(a), std::sin(a));
}

bool Wall::leftLineHasPriority()
{
    const bool l = hasLeftSideCeiling(), r = hasRightSideCeiling();
    // With a room on one side alone, the face without a room has priority. With rooms on both
    // sides or on neither, the direction of the left normal decides, so a wall drawn in the
    // reverse direction can still choose the same side of the plan.
    if (l && !r)
        return false;
    if (r && !l)
        return true;
    return leftLineNormal().y <= 0;
}

MLine Wall::priorityLine() { return leftLineHasPriority() ? leftLine() : rightLine(); }

MLine Wall::priorityLineWithOutset()
{
    const bool left = leftLineHasPriority();
    MLine line = left ? leftLine() : rightLine();
    const fw::Point n = left ? leftLineNormal() : rightLineNormal();
    double len = std::sqrt(n.x * n.x + n.y * n.y);
    if (len == 0) {
        fw::logf("%s - %@", "scalePointToSize", "attempt to divide by zero!");
        len = 1;
    }
    // Dividing by the zoom keeps the distance at 7 units on screen: at zoom 2 the line moves 3.5
    // plan units. The division by len makes the distance independent of the normal's length.
    const double s = 7.0 / (_documentZoom() * len);
    TranslateLine(line, fw::Point(n.x * s, n.y * s));
    return line;
}

MLine Wall::lengthIncludingLine()
{
    const MLine L = leftLine(), R = rightLine();
    // Both faces must have the minimum length; otherwise the call is logged and an empty line
    // returned. Callers have to check this first.
    if (!length2LongEnough(float(length2(L))) || !length2LongEnough(float(length2(R)))) {
        fw::logf("%s - %@", "-[Wall(IncludingLength) lengthIncludingLine]",
                 "don't call if not 'leftLine.length() >= WALL_MINIMUM_LENGTH && rightLine.length() >= WALL_MINIMUM_LENGTH'");
        return MLine();
    }
    const fw::Point P = PointProjectedOntoLine(L.start, R), Q = PointProjectedOntoLine(L.end, R);
    // Miters can make either face reach further, so the left face's ends are projected onto the
    // right one and the longest span wins. With R from 0 to 300 and projections at 10 and 320,
    // R.start to Q is chosen, 320 long.
    const MLine candidates[] = {MLine(R.start, R.end), MLine(R.start, Q), MLine(P, R.end),
                                MLine(P, Q),           MLine(R.start, P), MLine(R.end, Q)};
    MLine best = candidates[0];
    for (const MLine& c : candidates)
        if (length2(c) > length2(best))
            best = c;
    return best;
}

void Wall::getLengthIncludingLineDebugPoints(fw::Point out[4])
{
    // The order is the right face's start and end, then the projections of the left face's start
    // and end. There is no minimum length check here, unlike in lengthIncludingLine.
    const MLine L = leftLine(), R = rightLine();
    out[0] = R.start;
    out[1] = R.end;
    out[2] = PointProjectedOntoLine(L.start, R);
    out[3] = PointProjectedOntoLine(L.end, R);
}

// ---------------------------------------------------------------------------
// Helpers shared by the extensions

float Wall::_documentZoom() const
{
    return fw::Seam<ITemplateObjectFloors>::get().documentZoomFactor(floor());
}

IRoomNode* Wall::roomOriginNode() const { return _originNode.get(); }
IRoomNode* Wall::roomDestinationNode() const { return _destinationNode.get(); }

// ---------------------------------------------------------------------------
// Heights and the scene box

WallCornerHeights Wall::cornerHeights(AccessorServices* accessor) { return fw::Seam<IWallScene>::get().cornerHeights(this, accessor); }

void Wall::wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor)
{
    // Both values are taken from the corner tops alone, so a base under the wall does not lower
    // the minimum. Either pointer may be null.
    const WallCornerHeights h = cornerHeights(accessor);
    if (minHeight)
        *minHeight = *std::min_element(h.tops.begin(), h.tops.end());
    if (maxHeight)
        *maxHeight = *std::max_element(h.tops.begin(), h.tops.end());
}

AABB Wall::calculateAABB(AccessorServices* accessor)
{
    fw::BezierPath* path = intersectionPath();
    // A wall without a path, or with an empty one, gets an empty rectangle, and its box then has
    // height but no plan extent.
    const fw::Rect r = path && !path->isEmpty() ? path->bounds() : fw::Rect();
    // From the bottom, and up to the very top: the camera frames the whole wall, also one that
    // stands on a base or under a sloped ceiling.
    const WallCornerHeights h = cornerHeights(accessor);
    const float base = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor());
    // Bottoms and tops both enter each limit, so the box stays in order even if a corner's top
    // lies below another's bottom.
    const float lo = std::min(*std::min_element(h.bottoms.begin(), h.bottoms.end()),
                              *std::min_element(h.tops.begin(), h.tops.end()));
    const float hi = std::max(*std::max_element(h.bottoms.begin(), h.bottoms.end()),
                              *std::max_element(h.tops.begin(), h.tops.end()));
    // The floor's stack height is added at the end, as the corner heights count from the floor.
    // With bottoms at 0, tops at 250 and 300 and a base of 280, the box reaches from 280 to 580.
    return AABBOverPlanRect(r, base + lo, base + hi);
}
