// Furniture: life, identity, compass points, bounds and hit tests, interactive edits, key-path
// effects, step counts, the composite front, slide-wall docking and the archive.

#include "Classes/Model/Furniture.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Wall.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/PolygonUtils.h"
#include "Classes/Base/RectUtils.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

#include <cmath>

// Keeps one placed piece of furniture consistent while it is created, loaded, moved, turned,
// edited and archived. Nearly all its state sits in the _properties dictionary, and edits arrive
// as key paths in _furnitureSetValue, which stores the value first and then runs the step count,
// base height, lighting or model reload that depends on it. Pictures and the composite live in
// _furnitureRefs, which _furniturePreInit must have created before they are used. Geometry is
// computed from the unturned origin and size and then rotated about the centre. Begin and end
// calls of an interactive edit belong in pairs, and docking to a wall stores the rotation that
// undocking puts back.
FW_DEFINE_CLASS(Furniture, XMLSelectable, fw::Archivable)

FurnitureRefs::FurnitureRefs() = default;
FurnitureRefs::~FurnitureRefs() = default;

Furniture::Furniture() = default;
Furniture::~Furniture() = default;

namespace {
// Full key paths with the "properties." prefix, because _furnitureSetValue compares them with the
// incoming key path as it stands.
const char* const kLightKeys[] = {"properties.switches",   "properties.colorR",    "properties.colorG",
                                  "properties.colorB",     "properties.intensity", "properties.radiationAngle",
                                  "properties.spotCount"};
}  // namespace

// ---------------------------------------------------------------------------
// Creation and life

Furniture* Furniture::initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                                       const QString& name, const QString& incompletePath,
                                       const fw::Dictionary* mapping, bool isImported, fw::Object* gray, fw::Object* blue)
{
    // The base class has to succeed first: the lines below write through _furnitureRefs and
    // _properties without a null check.
    if (!XMLSelectable::initWithAccessor(accessor, properties, origin, name, incompletePath, mapping, isImported))
        return nullptr;
    generateNewUnique(accessor);
    // The gallery's pictures, made for the zoom of the moment.
    _furnitureRefs->sketchImageGray = fw::Ref<fw::Image>(dynamic_cast<fw::Image*>(gray));
    // An object that is not an image casts to null here; sketchImageOfType then makes that picture
    // at the first request.
    _furnitureRefs->sketchImageBlue = fw::Ref<fw::Image>(dynamic_cast<fw::Image*>(blue));
    // Recording the zoom keeps the two pictures alive. sketchImageOfType drops both as soon as the
    // stored factor differs from the document's, so without this line the first request could
    // throw the gallery's pictures away.
    _furnitureRefs->sketchZoomFactor = documentZoomFactor();
    // Writes straight into _properties, so a new item gets its stairCount without the model reload
    // that a key-path edit would queue.
    slUpdateAutomaticalStairCount();
    return this;
}

void Furniture::_xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document)
{
    XMLSelectable::_xmlSelectablePreInit(floor, building, document);
    _furniturePreInit();
}

// Puts the item back to a blank state: no unique, no wall, and a new FurnitureRefs. Replacing the
// old one also releases its pictures and its composite, so pointers taken from getComposite or
// sketchImage must not be kept across this call.
void Furniture::_furniturePreInit()
{
    _unique.clear();
    _slideWall = fw::WeakRef<fw::Object>();
    _cardinal = 0;
    _furnitureRefs = std::make_unique<FurnitureRefs>();
}

// initWithCoder fills _unique directly and tells no room map, so a loaded item is registered here,
// before the base class does its own work after loading.
void Furniture::documentDidLoadFromDisk(AccessorServices* accessor)
{
    addToCGIDMap();
    XMLSelectable::documentDidLoadFromDisk(accessor);
}

void Furniture::removeFromDocument(AccessorServices*) { removeFromCGIDMap(); }

// ---------------------------------------------------------------------------
// Room ids: the floor's map keeps a descriptor per furniture, by its unique.

namespace {
// Gives null without a floor, and also when the floor's map does not implement IFurnitureRoomIds.
// Callers take null as "no map to update" and do nothing.
IFurnitureRoomIds* furnitureRoomIdsOf(Floor* floor)
{
    return floor ? dynamic_cast<IFurnitureRoomIds*>(
                       fw::Seam<ITemplateObjectFloors>::get().roomMap(floor, ITemplateObjectFloors::RoomMap::itemToCGID))
                 : nullptr;
}
}  // namespace

void Furniture::addToCGIDMap()
{
    if (!floor()) {
        fw::logf("%s - %@ == NULL", "-[Furniture addToCGIDMap]", "_selectableRefs->floor");
        return;
    }
    // The check for an existing entry makes repeated calls harmless: a unique the map already
    // holds is not added a second time.
    if (IFurnitureRoomIds* map = furnitureRoomIdsOf(floor()); map && !map->hasFurnitureUnique(_unique))
        map->addFurnitureUnique(_unique);
}

// Counterpart of addToCGIDMap. It looks the entry up by the current _unique, so the unique must
// not change between the two calls except through setUnique, which tells the map.
void Furniture::removeFromCGIDMap()
{
    if (IFurnitureRoomIds* map = furnitureRoomIdsOf(floor()); map && map->hasFurnitureUnique(_unique))
        map->removeFurnitureUnique(_unique);
}

void Furniture::inCGIDMapChangeUniqueFrom(const QString& from, const QString& to)
{
    if (IFurnitureRoomIds* map = furnitureRoomIdsOf(floor()))
        map->furnitureWillChangeUniqueFrom(from, to);
}

// The height is asked for at the item's centre and for the floor passed in, which need not be the
// item's own floor. The result is only returned; nothing is stored here.
float Furniture::makeNewBaseHeight(Floor* f, AccessorServices* accessor)
{
    return fw::Seam<ITemplateObjectFloors>::get().baseHeightAtPoint(centerPoint(), _properties.get(), f, accessor);
}

void Furniture::addStandardProperties()
{
    XMLSelectable::addStandardProperties();
    if (!floor())
        fw::logf("%s - %@", "-[Furniture addStandardProperties]", "_floor == NULL!");
}

// ---------------------------------------------------------------------------
// Identity

QString Furniture::unique()
{
    if (_unique.isEmpty())
        fw::logf("%s - %@ == NULL", "-[Furniture unique]", "_unique");
    return _unique;
}

// The order matters: the map needs the old unique to find its entry, so _unique is overwritten
// last. With _unique still empty the map receives a null string as the old name.
void Furniture::setUnique(const QString& unique, AccessorServices*)
{
    if (unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Furniture setUnique:accessor:]", "pUnique");
    // The room map hears of it first; a new item's first unique comes from none.
    inCGIDMapChangeUniqueFrom(_unique.isEmpty() ? QString() : _unique, unique);
    _unique = unique;
}

fw::Ref<fw::Object> Furniture::cpdesc(AccessorServices*)
{
    // _cpdescWithModel takes this pointer by reference and may leave it null, in which case the
    // isImported entry is left out.
    fw::Dictionary* info = nullptr;
    fw::Ref<fw::Object> desc = _cpdescWithModel(info);
    if (info)
        info->setObject(fw::Value(isImported()), "isImported");
    // The sketch images are not described: a re-created item draws them anew. Only the pictures
    // the item holds count; making them here would render the model for nothing.
    if (!_furnitureRefs->sketchImageGray)
        fw::logf("%s - %@ == NULL", "-[Furniture(CPDesc) cpdesc:]", "sketchImageGray");
    if (!_furnitureRefs->sketchImageBlue)
        fw::logf("%s - %@ == NULL", "-[Furniture(CPDesc) cpdesc:]", "sketchImageBlue");
    return desc;
}

// An empty answer leaves the present unique untouched and only logs; otherwise the new one goes
// through setUnique, so the room map follows.
void Furniture::generateNewUnique(AccessorServices* accessor)
{
    const QString next = fw::Seam<IFurnitureFloors>::get().nextFurnitureUnique(floor());
    if (next.isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[Furniture generateNewUnique:]", "_selectableRefs->document");
        return;
    }
    setUnique(next, accessor);
}

// The key must exist and its value must exceed 0.001, so a lamp whose switches are all at 0 does
// not count as an emitter.
bool Furniture::isLightEmitter()
{
    return _properties->containsKey("switches") && floatForPropertyKey("switches") > 0.001f;
}

void Furniture::setCost(float cost)
{
    // The second condition covers a missing key whose default reading happens to equal the new
    // cost: the value is still written, so the key exists afterwards. An unchanged cost that is
    // already stored causes no edit.
    if (floatForPropertyKey("cost") != cost || !_properties->containsKey("cost"))
        ObjectExt::bcPutFloat(this, cost, "properties.cost");
}

// ---------------------------------------------------------------------------
// Rotation

double Furniture::normalizedAngle(double a)
{
    // Infinity and NaN become 0, so callers can compare the result with ranges without checking it
    // again.
    if (!std::isfinite(a))
        return 0;
    // fmod keeps the sign of its argument: -390 gives -30, and adding 360 gives 330.
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360;
    // A tiny negative such as -1e-20 rounds to exactly 360 when 360 is added; returning 0 for it
    // keeps the result in the range 0 up to but not including 360.
    return a >= 360 ? 0 : a;
}

void Furniture::setRotation(float degrees)
{
    // Same rule as setCost: write when the value changes or when the key does not exist yet.
    if (floatForPropertyKey("rotation") != degrees || !_properties->containsKey("rotation"))
        ObjectExt::bcPutFloat(this, degrees, "properties.rotation");
}

// Judges the angle relative to the item's own rotation. For an item turned by 90, an angle of 90
// gives 0 and is horizontal, while an angle of 0 gives 270 and is not. The limits are strict, so
// exact diagonals such as 45 or 135 count as horizontal.
bool Furniture::angleIsHorizontal(float angle)
{
    const double d = normalizedAngle(double(angle) - rotationOrAngle());
    return !((d > 45 && d < 135) || (d > 225 && d < 315));
}

float Furniture::rotateHandleAtIndex(int, float delta, AccessorServices* accessor)
{
    const float r = rotationOrAngle();
    const float n = float(normalizedAngle(double(r) + delta));
    const float s = fw::Seam<IFurnitureSnapping>::get().snapRotation(n, accessor);
    rotateObjectBy(s, accessor);
    return s - r;
}

// ---------------------------------------------------------------------------
// Compass points

KnobMargins Furniture::knobMargins()
{
    // Each margin is the gap between the box without knobs and the box with them, in the order
    // west, east, north, south. They are measured on the unturned boxes, and compassPoint applies
    // them before rotation.
    const fw::Rect e = doGetBoundsExcludingKnobs(), i = doGetBoundsIncludingKnobs();
    return {float(e.origin.x - i.origin.x), float(i.maxX() - e.maxX()), float(e.origin.y - i.origin.y),
            float(i.maxY() - e.maxY())};
}

// The pivot comes from origin and size alone. Knobs that stick out on one side only therefore do
// not shift the point the item turns about.
fw::Point Furniture::furnitureCenter()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return fw::Point(o.x + s.width / 2, o.y + s.height / 2);
}

fw::Point Furniture::turnedAboutCenter(fw::Point p, fw::Point centre)
{
    const float r = rotationOrAngle();
    // Skipping the rotation at 0 returns the point exactly, without rounding from sine and cosine.
    return r != 0 ? GraphicsUtilities::rotatePoint(p, centre, r) : p;
}

namespace {
// The eight points of a box with margins (west, east, north, south); index as the compass
// from north clockwise.
enum Compass { N, NE, E, SE, S, SW, W, NW };
// Works in the unturned box, where north is the side with the smaller y. With origin (100, 50),
// size 80 by 40 and an east margin of 10, E is (100 + 80 + 10, 50 + 20) = (190, 70).
fw::Point compassPoint(Compass which, fw::Point o, fw::Size s, KnobMargins m)
{
    const double cx = o.x + s.width / 2, cy = o.y + s.height / 2;
    switch (which) {
    case N: return {cx, o.y - m.north};
    case S: return {cx, o.y + s.height + m.south};
    case W: return {o.x - m.west, cy};
    case E: return {o.x + s.width + m.east, cy};
    case NW: return {o.x - m.west, o.y - m.north};
    case NE: return {o.x + s.width + m.east, o.y - m.north};
    case SW: return {o.x - m.west, o.y + s.height + m.south};
    case SE: return {o.x + s.width + m.east, o.y + s.height + m.south};
    }
    return o;
}
}  // namespace

// Makes two methods per point. The plain one uses the item's own frame and pushes the point out by
// the knob margins. The ForOrigin one takes a trial frame, leaves the margins out and turns about
// that frame's centre, but still by the item's current rotation.
#define FURNITURE_COMPASS(name, which)                                                              \
    fw::Point Furniture::name()                                                                     \
    {                                                                                               \
        return turnedAboutCenter(compassPoint(which, origin(), size(), knobMargins()), furnitureCenter()); \
    }                                                                                               \
    fw::Point Furniture::name##ForOrigin(fw::Point o, fw::Size s)                                   \
    {                                                                                               \
        return turnedAboutCenter(compassPoint(which, o, s, {}), fw::Point(o.x + s.width / 2, o.y + s.height / 2)); \
    }
FURNITURE_COMPASS(north, N)
FURNITURE_COMPASS(south, S)
FURNITURE_COMPASS(west, W)
FURNITURE_COMPASS(east, E)
FURNITURE_COMPASS(northwest, NW)
FURNITURE_COMPASS(northeast, NE)
FURNITURE_COMPASS(southwest, SW)
FURNITURE_COMPASS(southeast, SE)
#undef FURNITURE_COMPASS

void Furniture::moveCompassPoint(fw::Point current, fw::Point target)
{
    // Shifting the origin by the wanted offset moves every turned point by the same amount, since
    // the pivot travels along. With origin x 100, moving a point from x 190 to x 200 puts the
    // origin at 110, whatever the rotation.
    const fw::Point o = origin();
    setOrigin(fw::Point(target.x - current.x + o.x, target.y - current.y + o.y));
}

void Furniture::setCompassPointForSnapAngle(int edgeAngle, fw::Point p)
{
    // Only multiples of 45 from 0 to 315 are handled. The caller has to bring an angle such as 360
    // or -45 into that range first; otherwise it is logged and the item stays where it is.
    switch (edgeAngle) {
    case 0: setSouth(p); break;
    case 45: setNortheast(p); break;
    case 90: setWest(p); break;
    case 135: setSoutheast(p); break;
    case 180: setNorth(p); break;
    case 225: setSouthwest(p); break;
    case 270: setEast(p); break;
    case 315: setNorthwest(p); break;
    default: fw::logf("%s - unhandled case : %i", "-[Furniture setCompassPointForSnapAngle:]", edgeAngle);
    }
}

// The corners run round the box in order: origin, far y, far x and y, far x. checkObjectInRect
// uses them as a polygon, so the order must keep neighbouring corners next to each other. Knobs
// are not included.
std::array<fw::Point, 4> Furniture::getRotatedFrame()
{
    const fw::Point o = origin(), c = furnitureCenter();
    const fw::Size s = size();
    return {turnedAboutCenter(o, c), turnedAboutCenter({o.x, o.y + s.height}, c),
            turnedAboutCenter({o.x + s.width, o.y + s.height}, c), turnedAboutCenter({o.x + s.width, o.y}, c)};
}

// ---------------------------------------------------------------------------
// Bounds and hit tests

fw::Rect Furniture::doGetBoundsIncludingKnobs()
{
    // Each w_has or d_has value acts as a factor, so 0 cancels its extent. With w_has_extend_neg 1
    // and w_extend_neg 15 the box begins 15 further left and grows by 15, which leaves the
    // opposite edge in place.
    const double wn = floatForPropertyKey("w_has_extend_neg") * floatForPropertyKey("w_extend_neg");
    const double wp = floatForPropertyKey("w_has_extend_pos") * floatForPropertyKey("w_extend_pos");
    const double dn = floatForPropertyKey("d_has_extend_neg") * floatForPropertyKey("d_extend_neg");
    const double dp = floatForPropertyKey("d_has_extend_pos") * floatForPropertyKey("d_extend_pos");
    const fw::Point o = origin();
    const fw::Size s = size();
    return fw::Rect(o.x - wn, o.y - dn, s.width + wn + wp, s.height + dn + dp);
}

// Only the presence of an extent key counts, not its value or its w_has or d_has factor. An item
// whose extents are all switched off still counts as one with knobs.
bool Furniture::doGetHasKnobsVisibleInEditor(const fw::Dictionary& p)
{
    return p.containsKey("w_extend_pos") || p.containsKey("w_extend_neg") || p.containsKey("d_extend_pos") ||
           p.containsKey("d_extend_neg");
}

fw::Rect Furniture::_contentBounds() { return fw::Rect(fw::Point(), size()); }

fw::Rect Furniture::_rebuildBounds()
{
    // Dividing by the zoom keeps the margin the same size on screen: 44 plan units at zoom 1, 22
    // at zoom 2.
    const float m = 44.0f / documentZoomFactor();
    const fw::Rect r = BoundsOfRotatedRect(doGetBoundsIncludingKnobs(), rotationOrAngle(), m);
    return fw::Rect(std::round(r.origin.x), std::round(r.origin.y), std::ceil(r.size.width), std::ceil(r.size.height));
}

// Widens small items to at least 25 screen pixels a side so they can still be hit. At zoom 0.5 the
// minimum is 50 plan units: a width of 30 gets 20 more, 10 on each side. Larger sides stay
// unchanged.
fw::Rect Furniture::checkPtRect()
{
    const double e = 25.0 / documentZoomFactor();
    const fw::Point o = origin();
    const fw::Size s = size();
    const double px = std::max(0.0, e - s.width), py = std::max(0.0, e - s.height);
    return fw::Rect(o.x - px / 2, o.y - py / 2, s.width + px, s.height + py);
}

fw::Ref<fw::BezierPath> Furniture::checkPtPath()
{
    const fw::Rect r = checkPtRect();
    // The padding is equal on both sides, so this is still the item's own centre and the path
    // turns together with the item.
    const fw::Point c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    const fw::Point corners[4] = {turnedAboutCenter(r.origin, c), turnedAboutCenter({r.maxX(), r.origin.y}, c),
                                  turnedAboutCenter({r.maxX(), r.maxY()}, c), turnedAboutCenter({r.origin.x, r.maxY()}, c)};
    return vbpAlloc(corners, 4, "-[Furniture checkPtPath]");
}

bool Furniture::checkPointInObject(fw::Point p)
{
    // NaN makes every comparison false, so it is rejected before the path test sees it.
    if (std::isnan(p.x) || std::isnan(p.y)) {
        fw::logf("%s - %@", "vbpBezierPathContainsPoint", "pPt contains nan-values");
        return false;
    }
    const fw::Ref<fw::BezierPath> path = checkPtPath();
    // Both tests are needed. ptInSketchMask accepts symbols of 20 pixels or less without looking
    // at the point, so the path alone limits those. Asking the path first also avoids making a
    // picture for clicks that are far away.
    return path && vbpBezierPathContainsPoint(*path, p) && ptInSketchMask(p);
}

bool Furniture::checkObjectInRect(fw::Rect r)
{
    // The centre test settles the common case cheaply. The polygon test below covers a rectangle
    // that touches the turned frame without reaching its centre.
    if (fw::pointInRect(centerPoint(), r))
        return true;
    const std::array<fw::Point, 4> f = getRotatedFrame();
    return PolygonUtils::nodeStubPolygon(std::vector<fw::Point>(f.begin(), f.end()), r);
}

ViewRegion Furniture::boundsForViewFrameCheck(float zoom)
{
    return ViewRegion{false, SelectableBox::sbo_boundsIncludingHandles(true, origin(), size(), rotationOrAngle(), zoom)};
}

// Turns about the centre of the frame passed in and reads nothing from the item, so a trial
// position can be measured without moving it. A side under 0.01 is logged, but the path is still
// built.
fw::Ref<fw::BezierPath> Furniture::simpleBoundsWithOrigin(fw::Point o, fw::Size s, float angle)
{
    static const char* const function = "-[Furniture simpleBoundsWithOrigin:size:angle:]";
    if (s.width < 0.01 || s.height < 0.01)
        fw::logf("%s - %@ : %f, %f", function, "zero size", s.width, s.height);
    const fw::Point c(o.x + s.width / 2, o.y + s.height / 2);
    fw::Point corners[4] = {o, {o.x + s.width, o.y}, {o.x + s.width, o.y + s.height}, {o.x, o.y + s.height}};
    if (angle != 0)
        for (fw::Point& p : corners)
            p = GraphicsUtilities::rotatePoint(p, c, angle);
    return vbpAlloc(corners, 4, function);
}

fw::Ref<fw::BezierPath> Furniture::simpleBounds() { return simpleBoundsWithOrigin(origin(), size(), rotationOrAngle()); }

// The upright box round the turned outline, without knobs. A 100 by 40 item at (0, 0) turned by 90
// spans x 30 to 70 and y -30 to 70. Without a usable path the result is an empty rectangle.
fw::Rect Furniture::closeBounds()
{
    const fw::Ref<fw::BezierPath> p = simpleBounds();
    return p && !p->isEmpty() ? p->bounds() : fw::Rect();
}

fw::Rect Furniture::doGetMoveHandleInvalRect(float zoom)
{
    const fw::Size m = maximumFrameSize();
    // Half the side of a square round the centre, taken from the longer side so that it covers any
    // rotation. A maximum frame of 100 by 40 gives 150.
    double f = 1.5 * std::max(m.width, m.height);
    const double r = normalizedAngle(rotationOrAngle());
    // Picks the nearest quarter turn. Within 0.1 degrees of it the half side grows by 1.8, from
    // 150 to 270, and at zoom 1 the square is then 2 * 270 + 10 = 550 wide.
    const double axis = (r <= 45 || r >= 315) ? 0 : r <= 135 ? 90 : r <= 225 ? 180 : 270;
    if (std::fabs(rotationOrAngle() - axis) < 0.1)
        f *= 1.8;
    const fw::Point c = centerPoint();
    const double g = 5.0 / zoom;
    return fw::Rect(c.x - f - g, c.y - f - g, 2 * f + 2 * g, 2 * f + 2 * g);
}

// ---------------------------------------------------------------------------
// Interactive edits

namespace {
// Without an accessor the selection is empty, which makes the move methods below return early.
std::vector<fw::Ref<GraphicsBaseObject>> stagedSelection(AccessorServices* a)
{
    return a ? a->newSelection() : std::vector<fw::Ref<GraphicsBaseObject>>();
}
}  // namespace

void Furniture::beginMoveObject(AccessorServices* a)
{
    const auto s = stagedSelection(a);
    if (s.empty())
        return;
    // Only the first item of the selection starts the drag, so a group has one leader. Two or more
    // items go to the selection's snapping, a single one to the furniture snapping; endMoveObject
    // must choose in the same way.
    if (s.front().get() == this && s.size() > 1)
        fw::Seam<ISelectionDragSnapping>::get().beginDragOrigin(origin(), this, a);
    else if (s.front().get() == this)
        fw::Seam<IFurnitureSnapping>::get().beginDragOrigin(origin(), this, a);
    // Only a lone item remembers its start. The rotation is kept beside the origin so that the
    // undo step in endMoveObject can be given both.
    if (s.size() == 1 && s.front().get() == this)
        _moveStart = std::make_pair(origin(), rotationOrAngle());
}

void Furniture::endMoveObject(AccessorServices* a)
{
    const auto s = stagedSelection(a);
    if (s.empty())
        return;
    if (s.front().get() == this && s.size() > 1)
        fw::Seam<ISelectionDragSnapping>::get().endDragOrigin(origin(), this, a);
    else if (s.front().get() == this)
        fw::Seam<IFurnitureSnapping>::get().endDragOrigin(origin(), this, a);
    if (s.size() == 1 && s.front().get() == this && _moveStart) {
        fw::Seam<IFurnitureEditing>::get().prepareUndoMove(this, _moveStart->first, _moveStart->second, a);
        // Clearing the start prevents a second end call from preparing the same undo step again.
        _moveStart.reset();
    }
}

bool Furniture::moveObjectTo(fw::Point to, fw::Point localCor, AccessorServices* a)
{
    const auto s = stagedSelection(a);
    if (s.empty() || s.front().get() != this)
        return false;
    // A true result means the snapping has dealt with the move itself, so the base class must not
    // move the item as well.
    if (s.size() == 1 && fw::Seam<IFurnitureSnapping>::get().snapOrigin(this, to, a))
        return true;
    if (s.size() > 1) {
        ISelectionDragSnapping& selection = fw::Seam<ISelectionDragSnapping>::get();
        to = selection.snapOrigin(to, a).value_or(to);
        // Has to run before the base class moves this item, because the offset is taken from the
        // old origin. From (10, 10) to (30, 10) the dependents get (20, 0); after the move they
        // would get (0, 0).
        selection.dragDependentObjectsAbout(fw::Point(to.x - origin().x, to.y - origin().y), a);
    }
    return XMLSelectable::moveObjectTo(to, localCor, a);
}

void Furniture::beginResizeObject(AccessorServices* a)
{
    // The accessor may be null: the undo step and the new bounds do not depend on it. The "resize"
    // tag has to match the one in endResizeObject.
    if (a)
        a->BeginUpdateItems({fw::Ref<GraphicsBaseObject>(this)}, "resize");
    fw::Seam<IFurnitureEditing>::get().prepareUndoResize(this, a);
    invalidateBounds();
}

void Furniture::endResizeObject(AccessorServices* a)
{
    if (a)
        a->EndUpdateItems({fw::Ref<GraphicsBaseObject>(this)}, "resize");
    invalidateBounds();
}

void Furniture::beginRotateObject(AccessorServices* a)
{
    if (a)
        a->BeginUpdateItems({fw::Ref<GraphicsBaseObject>(this)}, "rotate");
    // The snapping session opens before the undo step is prepared, and endRotateObject closes it
    // before the update of the items ends.
    fw::Seam<IFurnitureSnapping>::get().beginRotate(this, a);
    fw::Seam<IFurnitureEditing>::get().prepareUndoRotate(this, a);
    invalidateBounds();
}

void Furniture::endRotateObject(AccessorServices* a)
{
    fw::Seam<IFurnitureSnapping>::get().endRotate(this, a);
    if (a)
        a->EndUpdateItems({fw::Ref<GraphicsBaseObject>(this)}, "rotate");
    invalidateBounds();
}

// ---------------------------------------------------------------------------
// Key paths

void Furniture::_furnitureSetValue(const fw::Value& value, const QString& k, AccessorServices* a)
{
    fw::Value v = value;
    if (k == "properties.rotation") {
        float r = value.toFloat();
        IFurnitureSnapping& snapping = fw::Seam<IFurnitureSnapping>::get();
        // Snapping applies only while the item is being rotated interactively. A rotation set in
        // any other way is stored exactly as given.
        if (snapping.isRotating(this, a))
            r = snapping.snapRotation(r, a);
        v = fw::Value(r);
    }
    // The value must be stored before the branches below, which read the properties back: the step
    // count, for example, is calculated from the new height.
    _xmlSelectableSetValue(v, k, a);

    if (k == "properties.$baseheightmode") {
        // Entering mode 3 copies the current base height into the manual offset, so the offset
        // starts from the present height. Writing to _properties directly skips the scene feed
        // that the $baseheightoffset branch would queue.
        if (std::lround(v.toFloat()) == 3)
            _properties->setObject(fw::Value(baseheight()), "$baseheightoffset");
        // showManualOffsetField is derived from the mode and has no stored value of its own, so
        // its observers have to be told by hand.
        willChangeValueForKey("showManualOffsetField");
        didChangeValueForKey("showManualOffsetField");
    } else if (k == "properties.$baseheightoffset") {
        if (a)
            a->queueSceneFeed(AccessorServices::SceneFeedList::changeBaseHeight, this);
    } else if (std::find(std::begin(kLightKeys), std::end(kLightKeys), k) != std::end(kLightKeys)) {
        if (a) {
            a->invalidateTrigger("LIGHT COUNT");
            a->setFullUpdateRequested();
        }
        // Runs without an accessor too; only the trigger and the full update depend on one.
        fw::Seam<ITemplateObjectScene>::get().invalidateAllLighting(a);
    } else if (k == "properties.hasManualStairCount" || (k == "properties.height" && _properties->containsKey("stairCount"))) {
        // The count is brought up to date before the reload is queued. If stairCount comes back
        // through this method it matches no branch, so it cannot start the cycle again. With a
        // manual count nothing is recalculated, but the model is still reloaded.
        bcUpdateAutomaticalStairCount();
        if (a)
            a->queueReloadModel(this, false);
    } else if (k == "properties.compositeString") {
        if (a)
            a->queueReloadModel(this, false);
    }
}

bool Furniture::keyPathHasEffectOnTransform3D(const QString& k)
{
    // The flag is left out because _furnitureSetValue already handles it, by updating the count
    // and queueing the reload. Other keys are decided by the base class.
    return k != "properties.hasManualStairCount" && XMLSelectable::keyPathHasEffectOnTransform3D(k);
}

bool Furniture::keyPathHasEffectOnModel3D(const QString& k)
{
    return k != "properties.hasManualStairCount" && XMLSelectable::keyPathHasEffectOnModel3D(k);
}

// ---------------------------------------------------------------------------
// Step counts

bool Furniture::hasAutomaticalStairCount() { return floatForPropertyKey("hasManualStairCount") < 0.5f; }

int Furniture::doCalculateAutomaticalStepCount(Floor*)
{
    // A height of 280 gives 2.8 * 5.714286, rounded to 16 steps. The floor is not used here, which
    // is why doCalculateHeightPerStep can pass null.
    return int(std::lround(floatForPropertyKey("height") * 0.01f * 5.714286f));
}

int Furniture::calculateCurrentStairCount(Floor* floor)
{
    return hasAutomaticalStairCount() ? doCalculateAutomaticalStepCount(floor)
                                      : int(std::lround(floatForPropertyKey("stairCount")));
}

float Furniture::doCalculateHeightPerStep()
{
    const int n = calculateCurrentStairCount(nullptr);
    // Low heights round to no steps at all: 8 gives 0.46 and so 0. The check avoids dividing by
    // that. For 280 and 16 steps the result is 17.5.
    return n != 0 ? floatForPropertyKey("height") / float(n) : 0.0f;
}

// Silent variant for setting up an item: it writes the dictionary directly, without key-path
// effects. A manual count is left alone.
void Furniture::slUpdateAutomaticalStairCount()
{
    if (hasAutomaticalStairCount())
        _properties->setObject(fw::Value(float(doCalculateAutomaticalStepCount(floor()))), "stairCount");
}

void Furniture::bcUpdateAutomaticalStairCount()
{
    if (!hasAutomaticalStairCount())
        return;
    const float n = float(doCalculateAutomaticalStepCount(floor()));
    // Goes through the key path, so the edit is noticed like any other, and only when the count
    // really changes. Heights of 280 and 282 both give 16, so that change writes nothing.
    if (!_properties->containsKey("stairCount") || floatForPropertyKey("stairCount") != n)
        ObjectExt::bcPutFloat(this, n, "properties.stairCount");
}

// ---------------------------------------------------------------------------
// Base height

bool Furniture::doGetCanBeStackUnderlay()
{
    // The mode is stored as a number and cut to an integer; modes 0 and 3 are the ones that let
    // other items stand on this one.
    const int mode = int(floatForPropertyKey("$baseheightmode"));
    return mode == 0 || mode == 3;
}

bool Furniture::showManualOffsetField()
{
    if (!_properties->containsKey("$baseheightmode")) {
        fw::logf("%s - %@ == NULL", "-[Furniture showManualOffsetField]", "val");
        return false;
    }
    return int(floatForPropertyKey("$baseheightmode")) == 3;
}

// ---------------------------------------------------------------------------
// Composite front

MutableComposite* Furniture::getComposite() const { return _furnitureRefs ? _furnitureRefs->composite.get() : nullptr; }

void Furniture::setCompositeMConfigMappingWasInitialized()
{
    _properties->setObject(fw::Value(true), "compositeMConfigMappingWasInitialized");
}

void Furniture::ensureCompositePropertiesExist()
{
    // A string the item already has wins. The description from the XML entry is only the starting
    // value, and a missing entry or description leaves the property unset.
    if (!_properties->containsKey("compositeString"))
        if (fw::Dictionary* entry = _xmlSelectableRefs->xmlEditorDictionary->objectForKey("composite").toDictionary())
            if (const fw::Value d = entry->objectForKey("description"); !d.isNull())
                _properties->setObject(fw::Value(d.toString()), "compositeString");
    const QString string = stringForPropertyKey("compositeString");
    if (string.isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[Furniture(Composite) ensureCompositePropertiesExist]", "compositeString");
        return;
    }
    // The composite is made once and then reset on later calls, so a pointer from getComposite
    // stays valid when the string changes. With an empty string the method has already returned
    // and an existing composite keeps its content.
    if (!_furnitureRefs->composite)
        _furnitureRefs->composite = fw::make<MutableComposite>(this, document());
    _furnitureRefs->composite->resetWithCompositeString(string);
}

// ---------------------------------------------------------------------------
// Slide wall

Wall* Furniture::slideWall() const
{
    // The wall list of the floor keeps the wall; a deleted wall reads as none.
    return dynamic_cast<Wall*>(_slideWall.lock().get());
}

void Furniture::dockToSlideWall(Wall* wall, int cardinal)
{
    if (slideWall())
        fw::logf("%s - %@", "-[Furniture dockToSlideWall:cardinal:]", "SLIDE WALL STILL SET!!!!!!");
    _slideWall = fw::WeakRef<fw::Object>(static_cast<fw::Object*>(wall));
    _cardinal = cardinal;
    // If a rotation is already stored, it is kept. Docking to a second wall without undocking
    // therefore still returns to the rotation from before the first one.
    _storeRotationBeforeDocking();
}

void Furniture::undockFromSlideWall()
{
    if (!slideWall())
        fw::logf("%s - %@", "-[Furniture undockFromSlideWall]", "SLIDE WALL ALREADY REMOVED!!!!!!");
    // The wall is cleared before the rotation is restored, so effects of that edit already see an
    // item without a wall.
    _slideWall = fw::WeakRef<fw::Object>();
    _cardinal = 0;
    // Restoring must come before unstoring, which removes the very key that the restore reads.
    _restoreRotationBeforeDocking();
    _unstoreRotationBeforeDocking();
}

void Furniture::wallWillBeDeleted(fw::Object* wall)
{
    // Has to be called while the wall still exists: the weak reference reads as null afterwards,
    // and the rotation would not be restored. Other walls are ignored.
    if (wall && wall == slideWall())
        undockFromSlideWall();
}

void Furniture::_storeRotationBeforeDocking()
{
    if (_properties->containsKey("rotationBeforeDocking")) {
        fw::logf("%s - %@", "-[Furniture(StoreRotation) _storeRotationBeforeDocking]", "stored");
        return;
    }
    _properties->setObject(fw::Value(rotationOrAngle()), "rotationBeforeDocking");
}

void Furniture::_unstoreRotationBeforeDocking()
{
    if (!_properties->containsKey("rotationBeforeDocking")) {
        fw::logf("%s - %@", "-[Furniture(StoreRotation) _unstoreRotationBeforeDocking]", "not stored");
        return;
    }
    _properties->removeObjectForKey("rotationBeforeDocking");
}

void Furniture::_restoreRotationBeforeDocking()
{
    if (!_properties->containsKey("rotationBeforeDocking")) {
        fw::logf("%s - %@", "-[Furniture(StoreRotation) _restoreRotationBeforeDocking]", "not stored");
        return;
    }
    // Uses setRotation rather than the dictionary, so the change passes along the key path with
    // its effects.
    setRotation(floatForPropertyKey("rotationBeforeDocking"));
}

// ---------------------------------------------------------------------------
// Scene box

AABB Furniture::calculateAABB(AccessorServices*)
{
    // The turned box: a piece turned by 90 degrees would otherwise stick out of its box.
    const float b = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(floor()) + baseheight();
    // The box stands on the floor's stack start plus the base height. With 300, 90 and a height of
    // 50 it reaches from 390 to 440.
    return AABBOverPlanRect(closeBounds(), b, b + height());
}

// ---------------------------------------------------------------------------
// Archive

void Furniture::encodeWithCoder(fw::KeyedArchiver& coder)
{
    XMLSelectable::encodeWithCoder(coder);
    coder.encodeObject(fw::Value(_unique), "_unique");
    // The wall is written only if it is still alive, and initWithCoder checks for the key before
    // reading it.
    if (Wall* w = slideWall())
        coder.encodeObject(fw::Value(static_cast<fw::Object*>(w)), "_slideWall");
    coder.encodeInt32(_cardinal, "_cardinal");
}

bool Furniture::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!XMLSelectable::initWithCoder(coder))
        return false;
    setPropertiesFromDecoder(coder);
    _unique = coder.decodeObjectForKey("_unique").toString();
    if (coder.containsValueForKey("_slideWall")) {
        const fw::Ref<Wall> w = coder.decodeObjectOfClass<Wall>("_slideWall");
        // Decoding can fail when the stored object is not a Wall, so the coder is asked before the
        // result is used. The local reference ends with this block; after that only the weak one
        // remains.
        if (coder.hasFailed())
            return false;
        _slideWall = fw::WeakRef<fw::Object>(static_cast<fw::Object*>(w.get()));
    }
    // An archive without this key gives 0, the same value an undocked item has.
    _cardinal = coder.containsValueForKey("_cardinal") ? coder.decodeInt32ForKey("_cardinal") : 0;
    return true;
}
