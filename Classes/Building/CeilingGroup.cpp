/*
 * Ties a named room to the lookup tables of its floor and derives its name, height range, inner
 * outline and window lights. Initialisation enters the group's unique in the id map and the light
 * map, and removeFromDocument takes it out again, so the two have to stay in step. Height queries
 * go from the ceiling uniques to live ceilings through an accessor, and from there to the ceiling
 * at the point. The window lights are built as a whole by invalidateGapLightsDesc and read through
 * gapLightsDesc until the next build.
 */
#include "Classes/Building/CeilingGroup.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/StandardLightMap.h"
#include "Classes/Building/VirtualNode.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(CeilingGroup, CSelectable, fw::NotArchivable)

namespace {
// Null when there is no floor or its map is of another type, so callers need just one test.
ItemToCGIDMap_Floor* itemMapOf(Floor* f) { return f ? dynamic_cast<ItemToCGIDMap_Floor*>(f->floorRefs().itemToCGIDMap.get()) : nullptr; }
QString groupLocalized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString(""), QString()); }
}  // namespace

CeilingGroup::CeilingGroup() = default;

QString CeilingGroup::nameForNewRoomWithNumber(int number)
{
    return fw::format("%@ %i", groupLocalized("STR_CLASSNAME_CEILING"), number);
}

// Fails only when the base initialisation fails. A missing map or characteristic is logged and the
// group still counts as initialised.
bool CeilingGroup::initWithAccessor(AccessorFloor& accessor, Room* room, Characteristic* c)
{
    if (!CSelectable::initWithAccessor(accessor, room))
        return false;
    // Registration has to come before the naming below, because cgid() finds the number of a new
    // room in this map. The light map is reached only inside this branch.
    if (ItemToCGIDMap_Floor* map = accessor.floor ? itemMapOf(floor()) : nullptr) {
        map->addCeilingGroupUnique(unique());
        if (auto* lights = dynamic_cast<StandardLightMap*>(floor()->floorRefs().standardLightMap.get()))
            lights->addCeilingGroupUnique(unique());
    } else
        fw::logf("%s - %@ == NULL", "-[CeilingGroup _ceilingGroupPreInit:accessor:]", "pAccessor.floorRefs");
    if (!c) {
        fw::logf("%s - %@ == NULL", "-[CeilingGroup addStandardProperties:]", "pCharacteristic");
        return true;
    }
    // Null and empty differ here: a null name is replaced by a numbered one, while an empty name
    // is kept and later shown by validatedName as the unnamed room.
    _properties->setObject(c->name().isNull() ? nameForNewRoomWithNumber(cgid()) : c->name(), "name");
    return true;
}

// Looked up in the floor's map on each call instead of being kept in the group; without a map it
// is 0.
int CeilingGroup::cgid() const
{
    ItemToCGIDMap_Floor* map = itemMapOf(floor());
    return map ? map->cgidForCGUnique(const_cast<CeilingGroup*>(this)->unique()) : 0;
}

QString CeilingGroup::validatedName() const
{
    const fw::Value v = _properties->objectForKey("name");
    if (!v.isString()) {
        fw::logf("%s - %@ == NULL", "-[CeilingGroup validatedName]", "nameStr");
        return QString("");
    }
    // Trimming only decides which case applies. A name with blanks around it is returned with
    // those blanks.
    return v.toString().trimmed().isEmpty() ? groupLocalized("STR_UNNAMED_ROOM") : v.toString();
}

// Returned by value, so a caller can walk the list while the map changes. No floor, no map and no
// entry all give an empty list.
QStringList CeilingGroup::ceilingUniques() const
{
    Floor* f = floor();
    auto* map = f ? dynamic_cast<CToCGMap*>(f->floorRefs().cToCGMap.get()) : nullptr;
    const QStringList* list = map ? map->ceilingUniquesForCeilingGroupUnique(const_cast<CeilingGroup*>(this)->unique()) : nullptr;
    return list ? *list : QStringList();
}

void CeilingGroup::wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* services)
{
    AccessorDoc* accessor = WNCAccessorScope::docOf(services);
    // The scope has to live until the method ends, since the ceilings may be read through the
    // accessor it supplies when the services carry none.
    WNCAccessorScope scope(floor(), AccessorReason::AdHocRead, false);
    if (!accessor)
        accessor = scope.get();
    float lo = 0, hi = 0;
    bool any = false;
    for (Ceiling* c : accessor ? ceilings(*accessor) : std::vector<Ceiling*>()) {
        float l = 0, h = 0;
        c->wncGetMinHeight(&l, &h, services);
        // The first ceiling replaces the zeros instead of being compared with them; otherwise
        // ceilings between 240 and 260 would report a minimum of 0.
        lo = any ? std::min(lo, l) : l, hi = any ? std::max(hi, h) : h;
        any = true;
    }
    // Either pointer may be null. Without ceilings both results are 0.
    if (minHeight)
        *minHeight = lo;
    if (maxHeight)
        *maxHeight = hi;
}

// A unique that does not resolve to a Ceiling is skipped, so the result can be shorter than
// ceilingUniques() but holds no null pointers.
std::vector<Ceiling*> CeilingGroup::ceilings(AccessorDoc& accessor) const
{
    std::vector<Ceiling*> result;
    if (Floor* f = floor())
        for (const QString& u : ceilingUniques())
            if (auto* c = dynamic_cast<Ceiling*>(f->getCeilingForUnique(u, accessor)))
                result.push_back(c);
    return result;
}

Ceiling* CeilingGroup::ceilingAtPoint(const fw::Point& p, AccessorDoc& accessor) const
{
    const std::vector<Ceiling*> list = ceilings(accessor);
    // A lone ceiling is returned without testing the point, so a point outside it gets an answer
    // too.
    if (list.size() == 1)
        return list.front();
    // Among several ceilings the first in list order wins when more than one contains the point.
    for (Ceiling* c : list)
        if (c->containsPoint(p))
            return c;
    fw::logf("%s - %@ == NULL", "-[CeilingGroup ceilingAtPoint:accessor:]", "result");
    return nullptr;
}

// Adds the ceiling's own height at the point to the start height of the floor: 300 and 250 give
// 550. Without a ceiling, or when its height is not finite, the start height alone is returned.
float CeilingGroup::heightAtPoint(const fw::Point& p, AccessorDoc& accessor) const
{
    const float start = floor() ? floor()->stackHeightStart() : 0;
    Ceiling* c = ceilingAtPoint(p, accessor);
    if (!c) {
        fw::logf("%s - %@ == NULL", "-[CeilingGroup heightAtPoint:accessor:]", "ceiling");
        return start;
    }
    const float h = c->ceilingHeightAt(p);
    return std::isfinite(h) ? start + h : start;
}

// Both maps are reached through floor(), so the group must still have its floor when this runs;
// without one nothing is removed.
void CeilingGroup::removeFromDocument(AccessorServices* accessor)
{
    if (ItemToCGIDMap_Floor* map = itemMapOf(floor()))
        map->removeCeilingGroupUnique(unique());
    if (auto* lights = floor() ? dynamic_cast<StandardLightMap*>(floor()->floorRefs().standardLightMap.get()) : nullptr)
        lights->removeCeilingGroupUnique(unique(), accessor);
}

void CeilingGroup::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // The base class handles the value first, so the bounds are invalidated after the new name has
    // been passed on.
    CSelectable::setValueForKeyPath(value, keyPath);
    if (keyPath == "properties.name")
        invalidateBounds();
}

// The outline follows the room side of the real walls; where it turns back or passes a break
// it stays on the node.
NodeStubList CeilingGroup::_tryToBuildInnerPoints()
{
    static const char* const function = "-[CeilingGroup _tryToBuildInnerPoints]";
    NodeStubList list;
    if (!roomIsValid())
        return list;
    const std::vector<Wall*> walls = _roomWalls();
    const size_t n = walls.size();
    // An empty list is the answer for an invalid room as well as for too few walls; only the
    // latter is logged here.
    if (n < 3) {
        fw::logf("%s - %@", function, "wallCount < 3");
        return list;
    }
    const PlanPolygon* sp = separationPath();
    // The side line of a wall that lies within the separation path.
    auto innerLine = [&](Wall* w) {
        // The midpoint of the left line decides. If it lies in the separation path, the left line
        // faces the room; otherwise, and also without a path, the right line is used.
        const MLine l = w->leftLine(), r = w->rightLine();
        const fw::Point lm((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2);
        return sp && sp->containsPoint(lm) ? l : r;
    };
    for (size_t i = 0; i < n; ++i) {
        Wall* w = walls[i];
        // The modulo closes the ring: of four walls, the one at index 3 is paired with the one at
        // 0.
        Wall* next = walls[(i + 1) % n];
        Node* k = _sharedNode(w, next, function);
        // A pair of walls without a shared node adds no point, so the number of points need not
        // match the number of walls.
        if (!k)
            continue;
        // The point takes over the height, floor offset and unique of the real node, so only its
        // position can differ from it.
        auto add = [&](const fw::Point& p) { list.push_back(VirtualNode::virtualNodeWithPoint(p, k->height(), k->offsetToFloor(), k->unique(), k)); };
        float approx = 0;
        if (w->isInverseParallelToWall(next, &approx)) {
            add(k->origin());
        } else if (_nodeAtBreakBetweenWall(w, next, k)) {
            // A break adds the node twice, so the list can hold two coincident points with the
            // same unique.
            add(k->origin());
            add(k->origin());
        } else {
            fw::Point q;
            // The lines are crossed as endless ones, so the crossing may lie beyond the walls'
            // ends. It is used only if the separation path contains it; otherwise the node's own
            // point is.
            if (!endlessesDoIntersect(innerLine(w), innerLine(next), &q) || !sp || !sp->containsPoint(q))
                q = k->origin();
            add(q);
        }
    }
    return list;
}

// Has to run before the node is added: the key is built from the room's present nodes plus the new
// one, and is the unique under which the changed room can find the characteristic.
void CeilingGroup::storeForecastedCharacteristicBeforeAddingNodeUnique(const QString& nodeUnique)
{
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()); cache && room())
        cache->forecastCharacteristicForCeilingGroup(this, Room::buildUniqueWithNodes(room()->nodeList(), nodeUnique));
}

// Has to run while the room still lists the node, which the key then leaves out.
void CeilingGroup::storeForecastedCharacteristicBeforeRemovingNodeUnique(const QString& nodeUnique)
{
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()); cache && room())
        cache->forecastCharacteristicForCeilingGroup(this,
                                                     Room::buildUniqueWithNodes_excludingNodeUnique(room()->nodeList(), nodeUnique));
}

// Works through its side effect: a forecast is stored under the group's present unique, and the
// returned reference is null.
fw::Ref<fw::Object> CeilingGroup::cpdesc()
{
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()))
        cache->forecastCharacteristicForCeilingGroup(this, unique());
    return {};
}

bool DaylightDirectionForGap(Gap* gap, float* outDirection)
{
    if (outDirection)
        *outDirection = 0;
    if (!gap || !gap->emitsDayLight())
        return false;
    Floor* f = gap->floor();
    auto* map = f ? dynamic_cast<GapToDaylightMap*>(f->floorRefs().gapToDaylightMap.get()) : nullptr;
    // A gap for which the map holds no value counts as direction 0, and so as letting no daylight
    // in, even if emitsDayLight() said yes.
    const int direction = map ? map->daylightDirectionForGapUnique(gap->unique()).value_or(0) : 0;
    if (outDirection)
        *outDirection = float(direction);
    return direction != 0;
}

bool GapLightConfigsEqual(const GapLightConfig& a, const GapLightConfig& b)
{
    return a.object == b.object && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z && a.roomId == b.roomId && a.value1 == b.value1 && a.value2 == b.value2;
}

// Not null even before the first build, when it points to a shared empty description. The pointer
// must not be kept across invalidateGapLightsDesc, which replaces the description and frees the
// old one.
const GapLightsInCGDesc* CeilingGroup::gapLightsDesc() const
{
    static const GapLightsInCGDesc none;
    return _gapLights ? _gapLights.get() : &none;
}

void CeilingGroup::invalidateGapLightsDesc()
{
    auto desc = std::make_unique<GapLightsInCGDesc>();
    std::vector<Gap*> daylit;
    if (Room* r = room())
        for (const RoomWallRef& rw : r->walls())
            if (auto* w = dynamic_cast<Wall*>(rw.get()); w && w->gaps())
                for (const fw::Value& v : *w->gaps())
                    if (auto* g = dynamic_cast<Gap*>(v.toObject()); g && DaylightDirectionForGap(g, nullptr))
                        daylit.push_back(g);
    float total = 0;
    for (Gap* g : daylit) {
        const float w = g->floatForPropertyKey("width"), h = g->floatForPropertyKey("height");
        const float sill = g->floatForPropertyKey("offset_unten");
        const fw::Point o = g->properties()->objectForKey("origin").toPoint();
        const float base = g->floor() ? g->floor()->stackHeightStart() : 0.0f;
        float dir = 0;
        // The gap passed this same test when it was collected; it is asked again here for the
        // direction.
        if (!DaylightDirectionForGap(g, &dir))
            fw::logf("%s - %@ : %@", "GapLightConfig", "doesn't emit daylight", g->unique());
        // The light stands 50 units from the gap's origin, on the side given by the sign of dir.
        // With a rotation of 300 and dir 1, theta is 390, wraps to 30, and the light is offset by
        // about (43.3, 25) in the plan.
        const float l = 50.0f * dir;
        // The direction from (0, 0) to (0, l): 90 for l > 0, 270 for l < 0, 180 for none.
        float theta = g->rotationOrAngle() + (l > 0 ? 90.0f : l < 0 ? 270.0f : 180.0f);
        while (theta >= 360)
            theta -= 360;
        while (theta < 0)
            theta += 360;
        const float radians = theta * float(M_PI) / 180.0f;
        auto* config = new GapLightConfig;
        config->object = g;
        // The height goes into the second component and the plan's y into the third. The light
        // sits halfway up the opening: base 300, offset 90 and height 120 give 450.
        config->position = pilVector3D<float>(float(o.x) + std::fabs(l) * std::cos(radians), base + sill + h / 2,
                                              float(o.y) + std::fabs(l) * std::sin(radians));
        ItemToCGIDMap_Floor* ids = itemMapOf(g->floor());
        CGIDsDescGap* gapIds = ids ? ids->cgidsDescForGapUnique(g->unique()) : nullptr;
        config->roomId = gapIds ? gapIds->negativeZ : 0;
        // The area of the opening. The 1 below holds only until the total of all areas is known.
        config->value1 = w * h;
        config->value2 = 1;
        total += config->value1;
        auto wrap = fw::make<GapLightConfigWrap>();
        wrap->initWithGapLightConfigWrap(config);
        desc->wraps.push_back(wrap);
    }
    // Needs the finished total, hence a second pass. The exponent lifts small openings above their
    // plain share: areas 1 and 3 give about 0.33 and 0.79 instead of 0.25 and 0.75, and a single
    // opening keeps 1.
    if (!desc->wraps.empty())
        for (const auto& wrap : desc->wraps)
            wrap->gapLightConfig()->value2 = std::pow(wrap->gapLightConfig()->value1 / total, 0.8f);
    _gapLights = std::move(desc);
}
