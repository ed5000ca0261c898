// Docking a gap into a wall, leaving it, the angle rule into the room, following the wall's
// changes and its nodes' moves, and the observation of the wall.

#include "Classes/Model/Gap.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/LineGeometry.h"
#include "Platform/Core/Log.h"

#include <cmath>

namespace {
constexpr double kGapPi = 3.14159265358979323846;

// Brings an angle in degrees into the range from 0 up to, but not including, 360: -90 gives 270
// and 360 gives 0. The second loop also catches a tiny negative angle whose sum with 360 rounds to
// exactly 360.
double into360(double a)
{
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    return a;
}

float lengthBetween(fw::Point a, fw::Point b)
{
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The wall properties that move its line or change its width. Registering, unregistering and the
// dispatch of changes all walk this one list, so a key added here takes effect in all three.
const char* const kWallKeys[] = {"properties.lineWidth", "properties.deltaIndex", "properties.delta"};
}  // namespace

void Gap::_addDaylightUpdate(AccessorServices* accessor)
{
    if (accessor)
        accessor->addDaylightGap(this);
}

// ---------------------------------------------------------------------------
// Docking and undocking

void Gap::dockToWall(Wall* w, bool reset, AccessorServices* a)
{
    static const char* const function = "-[Gap(Dock) dockToWall:resetFlipped_:accessor:]";
    // The steps sit in a lambda so that each early return still reaches logDockingSucceeded below.
    // A refused wall can therefore lead to a search for another one.
    [&] {
        if (w && w->isVirtualWall()) {
            fw::logf("%s - %@", function, "don't dock to virtual walls");
            return;
        }
        if (!isValid() || (w && !w->isValid())) {
            fw::logf("%s - %@", function, "invalid input");
            return;
        }
        if (!w || w == _wall)
            return;
        if (_wall)
            undockFromWall(a);
        // The wall must be set before the next steps: the registration and originSuggestionOnWall
        // both read _wall, not the parameter.
        _wall = w;
        w->addGap(this);
        _registerConnectedWallKVO("[Gap_Dock dockToWall]");
        const fw::Point o = originSuggestionOnWall(origin());
        const float desired = doGetDesiredGDAngleForWall(w, o, a);
        const float current = doGetCurrentGDAngleForWall(w, o, a);
        // The difference is taken both ways round because it may wrap at 360: for 359.7 and 0.2
        // one way gives 359.5, the other 0.5, and the smaller one counts. With a wall at 0 degrees
        // the current angle is 90; a room on the south side gives 90 as well, so flipped becomes
        // 1, while a room on the north side gives 270, a difference of 180, and flipped becomes 0.
        const double m = into360(double(desired) - double(current));
        const double n = into360(double(current) - double(desired));
        setAngle(w->angle());
        if (reset) {
            // Without a single room side the rule has no direction into a room: the opening
            // keeps the wall's own side instead of a value made from the invalid angle.
            const float flipped = desired >= 0 && std::min(m, n) < 1 ? 1.0f : 0.0f;
            setValueForKeyPath(fw::Value(flipped), "properties.flipped");
            setValueForKeyPath(fw::Value(flipped), "properties.translationFlipped");
        }
        // Origin and size are stored before repositionAfterWallChange replaces them with the
        // wall's values; undockFromWall takes the depth back from here.
        _setIndependentOrigin(origin());
        _setIndependentSize(size());
        repositionAfterWallChange(a);
        _addDaylightUpdate(a);
        deleteUndockedWarning(a);
        if (a) {
            a->queueSceneFeed(AccessorServices::SceneFeedList::updateWallMaterials, this);
            a->queueDockModel(this, w, true);
        }
    }();
    logDockingSucceeded("dockToWall", a);
}

// Checks that the wall's own list holds this gap, by identity. If not, it looks through the
// selected floor's walls and docks to the first one whose dock band contains the gap's origin.
void Gap::logDockingSucceeded(const QString& message, AccessorServices* a)
{
    if (_wall && _wall->gaps()->indexOfObjectIdenticalTo(fw::Value(this)) != fw::Array::NotFound)
        return;
    fw::logf("%s - %@ : %@, %@", "logDockingSucceeded", "DOCKING FAILED FOR GAP, msg", _unique, message);
    // A wall found by the search that refuses the gap as well ends the search: searching again
    // from inside it would find the same wall without end.
    if (!a || !_gapRefs || _gapRefs->searchingWallToDock)
        return;
    for (fw::Object* o : a->wallsOfSelectedFloor()) {
        auto* w = dynamic_cast<Wall*>(o);
        // Virtual walls would be refused by dockToWall, and for the present wall it would return
        // without doing anything, so neither is worth a try.
        if (!w || w->isVirtualWall() || w == _wall)
            continue;
        fw::BezierPath* band = w->gapDockBounds();
        if (band && vbpBezierPathContainsPoint(*band, origin())) {
            fw::logf("%s - %@ : %@", "logDockingSucceeded", fw::format("                       - wall '%@' found", w->unique()),
                     w->unique());
            // dockToWall ends in this method again; the flag makes that inner call stop after its
            // log entry.
            _gapRefs->searchingWallToDock = true;
            dockToWall(w, true, a);
            _gapRefs->searchingWallToDock = false;
            return;
        }
    }
    fw::logf("%s - %@", "logDockingSucceeded", "                         - no wall found");
}

void Gap::undockFromWall(AccessorServices* a)
{
    if (!_wall)
        return;
    // This can become true only with an accessor, which is why the branch below uses the accessor
    // without a check.
    bool onSelectedFloor = false;
    if (a)
        for (fw::Object* g : a->gapsOfSelectedFloor())
            onSelectedFloor = onSelectedFloor || g == this;
    Wall* old = _wall;
    // Observation ends while _wall is still set, since the call finds the wall and its nodes
    // through it.
    _unregisterConnectedWallKVO("[Gap_Dock undockFromWall]");
    const fw::Ref<Gap> keep(this);  // the wall's list may hold the last reference
    old->removeGap(this);
    _wall = nullptr;
    if (onSelectedFloor) {
        setAngle(0);
        // The width stays, while the depth returns from the wall's line width to the one stored at
        // docking.
        setSize(fw::Size(size().width, independentSize().height));
        _addDaylightUpdate(a);
        createUndockedWarning(a);
        a->queueSceneFeed(AccessorServices::SceneFeedList::updateWallMaterials, this);
        a->queueDockModel(this, old, false);
    } else {
        _addDaylightUpdate(a);
        createUndockedWarning(a);
    }
}

void Gap::redock(AccessorServices* a, bool reset)
{
    // The wall is kept in a local because undocking clears _wall.
    if (Wall* w = _wall) {
        undockFromWall(a);
        dockToWall(w, reset, a);
    }
}

// ---------------------------------------------------------------------------
// The angle rule: the direction into the room

float Gap::doGetDesiredGDAngleForWall(Wall* w, fw::Point o, AccessorServices* a)
{
    // The result is the direction from the wall into its room, in degrees, or -1 when there is no
    // single answer. It needs a room on exactly one side: with rooms on both sides or on neither,
    // the rule cannot choose.
    if (!w)
        return -1;
    const bool left = w->hasLeftSideCeiling(), right = w->hasRightSideCeiling();
    if (left == right)
        return -1;
    auto* room = dynamic_cast<IWallSideRoom*>(left ? w->leftSideCeiling(a) : w->rightSideCeiling(a));
    if (!room)
        return -1;
    // The room is tested at the middle of the gap's south edge, turned by the wall's angle rather
    // than the gap's own, which dockToWall has not set yet. For a wall at 300 degrees a hit here
    // gives 390, brought to 30; a hit on the north side below gives 210.
    const fw::Point s = southForOrigin(o, size(), w->angle());
    if (!vbpPointIsNaN(s) && room->roomContainsPointForGaps(s))
        return float(into360(double(w->angle()) + 90));
    const fw::Point n = northForOrigin(o, size(), w->angle());
    if (!vbpPointIsNaN(n) && room->roomContainsPointForGaps(n))
        return float(into360(double(w->angle()) - 90));
    fw::logf("%s - %@", "-[Gap(GDVector) doGetDesiredGDAngleForWall:gapOrigin:accessor:]", "couldn't find angle into ceiling");
    return -1;
}

float Gap::doGetCurrentGDAngleForWall(Wall* w, fw::Point, AccessorServices*)
{
    // The same formula as the south case of the desired angle, so the two agree exactly when the
    // room lies south. The point and the accessor play no part.
    return w ? float(into360(double(w->angle()) + 90)) : 0;
}

// ---------------------------------------------------------------------------
// Following the wall

fw::Point Gap::originSuggestionOnWall(fw::Point o)
{
    if (!_wall)
        return o;
    // Adds the vector from the point to the wall's central line, which puts the point on that
    // line. If the result is not finite, the point comes back unchanged, so no NaN reaches the
    // origin.
    const fw::Point v = vectorFromPointToLine(o, _wall->centralLine());
    const fw::Point p(o.x + v.x, o.y + v.y);
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : o;
}

void Gap::repositionAfterWallChange(AccessorServices* a)
{
    if (!_wall) {
        fw::logf("%s - %@ == NULL", "-[Gap repositionAfterWallChange:]", "_wall");
        return;
    }
    // The gap is drawn back onto the central line and takes the wall's thickness as its depth: a
    // gap 90 wide in a wall of line width 24 becomes 90 by 24. The angle is not touched here.
    setOrigin(originSuggestionOnWall(origin()));
    setSize(fw::Size(size().width, _wall->lineWidth()));
    if (a)
        a->queueReloadModel(this, false);
}

void Gap::dragToWall(AccessorServices* a)
{
    if (!_wall)
        return;
    // The gap is fitted from both ends, first measured from the destination node, then from the
    // origin node. The order matters: each call sets the angle from its fixed node towards the
    // other, so the second one leaves the gap pointing from origin to destination.
    _handleChangedNode(_wall->originNode(), _wall->destinationNode(), a);
    _handleChangedNode(_wall->destinationNode(), _wall->originNode(), a);
    if (a)
        a->queueSceneFeed(AccessorServices::SceneFeedList::change3DTransform, this);
}

// Puts the gap on the line from the fixed node f to the changed node c, keeping its distance from
// f as far as the neighbours and the wall's length allow.
void Gap::_handleChangedNode(Node* c, Node* f, AccessorServices*)
{
    if (!_wall || !c || !f)
        return;
    const fw::Point F = f->blueLineOriginForWall(_wall);
    const fw::Point O = origin();
    float lo = 0, hi = 0;
    _outMinDist(&lo, &hi, F);
    float t = lengthBetween(O, F);
    // The upper limit is applied last, so it wins when the wall has become too short for both
    // limits.
    t = std::max(t, lo);
    t = std::min(t, hi);
    const fw::Point C = c->blueLineOriginForWall(_wall);
    const double dx = C.x - F.x, dy = C.y - F.y;
    double alpha;
    // atan covers only half a turn, so the other half is reached by adding or subtracting pi, and
    // the small bound keeps the divisor from being zero. For dx 0 and dy 5 the quotient is
    // -500000, atan gives about -90 degrees, and adding pi makes it 90.
    if (dx > 0)
        alpha = std::atan(dy / std::max(dx, 0.00001));
    else
        alpha = std::atan(dy / std::min(dx, -0.00001)) + (dy >= 0 ? kGapPi : -kGapPi);
    const float degrees = float(into360(alpha * 180.0 / kGapPi));
    // The position is computed from the rounded degrees that setAngle receives, so origin and
    // angle describe the same direction.
    const double r = double(degrees) * kGapPi / 180.0;
    setOrigin(fw::Point(F.x + t * std::cos(r), F.y + t * std::sin(r)));
    setAngle(degrees);
}

// Gives the range for the distance of the gap's centre from F, leaving room for the full widths of
// the gaps on either side. On a wall of length 500, a gap 100 wide with a nearer one of 80 and a
// farther one of 60 may lie from 80 + 50 = 130 to 500 - 60 - 50 = 390. Gaps at the same distance
// count on neither side.
void Gap::_outMinDist(float* lo, float* hi, fw::Point F)
{
    float before = 0, after = 0;
    const float f = lengthBetween(origin(), F);
    if (_wall)
        for (const fw::Value& v : *_wall->gaps()) {
            Gap* g = v.as<Gap>();
            if (!g || g == this)
                continue;
            const float e = lengthBetween(g->origin(), F);
            if (f > e)
                before += float(g->size().width);
            else if (f < e)
                after += float(g->size().width);
        }
    const float half = float(size().width) / 2;
    if (lo)
        *lo = before + half;
    if (hi)
        *hi = (_wall ? _wall->wallLength() : 0) - after - half;
}

void Gap::_adjustNeighbours()
{
    if (!_wall)
        return;
    const fw::Point o = origin();
    for (const fw::Value& v : _wall->gaps()->values()) {
        Gap* g = v.as<Gap>();
        if (!g || g == this)
            continue;
        const fw::Point go = g->origin();
        // Two gaps just touch when their centres are half of both widths apart. For widths 100 and
        // 80 that is 90; at a distance of 60 the neighbour is pushed 30 further away, and this gap
        // stays.
        const double need = (size().width + g->size().width) / 2;
        const double dist = std::hypot(go.x - o.x, go.y - o.y);
        if (dist >= need)
            continue;
        const fw::Point u = NormalizedVector(go.x - o.x, go.y - o.y);
        // Coinciding centres give no direction to push in, so the x axis is taken instead.
        const double len = std::hypot(u.x, u.y) > 0 ? 1 : 0;
        const fw::Point dir = len > 0 ? u : fw::Point(1, 0);
        const double s = need - dist;
        g->setOrigin(fw::Point(go.x + dir.x * s, go.y + dir.y * s));
    }
}

// ---------------------------------------------------------------------------
// Observing the wall and its nodes

void Gap::_registerWall(Wall* w, const char*)
{
    // Each registration needs its matching _unregisterWall with the same wall and nodes. The nodes
    // are observed as well because their height is not among the wall's own keys.
    if (!w)
        return;
    for (const char* k : kWallKeys)
        w->addObserver(this, QString::fromLatin1(k), 0, nullptr);
    for (Node* n : {w->originNode(), w->destinationNode()})
        if (n)
            n->addObserver(this, "properties.height", 0, nullptr);
}

void Gap::_unregisterWall(Wall* w, const char*)
{
    if (!w)
        return;
    for (const char* k : kWallKeys)
        w->removeObserver(this, QString::fromLatin1(k));
    for (Node* n : {w->originNode(), w->destinationNode()})
        if (n)
            n->removeObserver(this, "properties.height");
}

void Gap::_registerConnectedWallKVO(const char* message) { _registerWall(_wall, message); }
void Gap::_unregisterConnectedWallKVO(const char* message) { _unregisterWall(_wall, message); }

void Gap::observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary&, void*)
{
    // An accessor already in use takes the update, so its work joins what is queued there.
    // Otherwise one is made for this single change and lives until the method returns.
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor()) {
        _observeValueForKeyPath(keyPath, of, a);
        return;
    }
    std::unique_ptr<AccessorServices> own = AccessorServices::makeDocumentAccessor(document(), 37, true);
    _observeValueForKeyPath(keyPath, of, own.get());
}

void Gap::_observeValueForKeyPath(const QString& keyPath, fw::Object* of, AccessorServices* a)
{
    // A wall change moves and resizes the gap. A change of a node's height leaves its place alone
    // and only queues the wall materials.
    if (of == _wall && _wall) {
        for (const char* k : kWallKeys)
            if (keyPath == QLatin1String(k)) {
                repositionAfterWallChange(a);
                return;
            }
        return;
    }
    if (keyPath == "properties.height" && a)
        a->queueSceneFeed(AccessorServices::SceneFeedList::updateWallMaterials, this);
}
