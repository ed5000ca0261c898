/*
 * Keeps an item's state in a properties dictionary and builds typed reads, gesture entry points,
 * handle hit tests and fallback answers on it. initWithGraphicsLayer creates the dictionaries and
 * the refs that hold layer, selection and drag flags; until then the typed reads work on an empty
 * value. Moves and rotations are written through key paths under "properties", while reads mostly
 * go straight to the dictionary. The perform methods do the shared bookkeeping around begin and
 * end hooks that are empty here. Items under a move gesture are also listed in one process-wide
 * set of raw pointers, which the destructor cleans up.
 */
#include "Classes/Model/GraphicsBaseObject.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/GraphicsLayer.h"
#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Model/GraphicsView.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <cmath>

// Publishes the two dictionaries and the move gesture pair for lookup by name. A call without
// arguments passes an empty value on, so indexing a[0] never runs on an empty list.
static void setupGraphicsBaseObject(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) {
        return fw::Value(static_cast<GraphicsBaseObject*>(o)->properties());
    });
    c.addProperty("userInterfaceProperties", [](fw::Object* o) {
        return fw::Value(static_cast<GraphicsBaseObject*>(o)->userInterfaceProperties());
    });
    c.addMethod("performBeginMoveObject:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GraphicsBaseObject*>(o)->performBeginMoveObject(a.empty() ? fw::Value() : a[0]);
        return fw::Value();
    });
    c.addMethod("performEndMoveObject:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<GraphicsBaseObject*>(o)->performEndMoveObject(a.empty() ? fw::Value() : a[0]);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(GraphicsBaseObject, fw::Object, fw::Abstract, setupGraphicsBaseObject)

namespace {
const QString kOrigin = "origin";
const QString kSize = "size";
const QString kRotation = "rotation";
const QString kOriginBeforeDragging = "originBeforeDragging";
const QString kOriginAtBeginMoveObject = "originAtBeginMoveObject";
const QString kCurrentResizeHandleIndex = "currentResizeHandleIndex";
}  // namespace

namespace {
// Built on first call, so it does not depend on the order in which statics are initialised. The
// pointers are not retained.
std::unordered_set<const GraphicsBaseObject*>& draggedItems()
{
    // Never freed: items may go after the statics at the process's end.
    static auto* items = new std::unordered_set<const GraphicsBaseObject*>;
    return *items;
}
}  // namespace

GraphicsBaseObject::GraphicsBaseObject() = default;
// An item can die in mid-gesture without performEndMoveObject; its pointer would then dangle in
// the set.
GraphicsBaseObject::~GraphicsBaseObject() { draggedItems().erase(this); }

// Hands out the live set, not a copy. A loop over it must not start or end a move or destroy an
// item, since inserting or erasing can invalidate the iterators.
const std::unordered_set<const GraphicsBaseObject*>& GraphicsBaseObject::itemsBeingDragged() { return draggedItems(); }

// Replaces refs and dictionaries, so calling it again drops stored properties and the selection
// state. Membership is set even for a null layer, as initWithCoder passes; the flag therefore does
// not prove that a host layer exists.
GraphicsBaseObject* GraphicsBaseObject::initWithGraphicsLayer(GraphicsLayer* layer)
{
    _gboRefs = std::make_unique<GraphicsBaseObjectRefs>();
    _gboRefs->hostGraphicsLayer = layer;
    _gboRefs->isMemberOfGraphicsLayer = true;
    _properties = fw::make<fw::Dictionary>();
    _userInterfaceProperties = fw::make<fw::Dictionary>();
    return this;
}

bool GraphicsBaseObject::initWithCoder(fw::KeyedUnarchiver&)
{
    // Reads nothing: each kind writes its defaults and then calls setPropertiesFromDecoder.
    initWithGraphicsLayer(nullptr);
    return true;
}

// Needs the dictionary from initWithGraphicsLayer, as there is no null check. It overwrites
// unconditionally, so it has to run before archived values are restored, or they would be reset.
// No size is written here.
void GraphicsBaseObject::addStandardProperties()
{
    _properties->setObject(QString(""), "mconfigEditorKey");
    _properties->setObject(fw::Point(0, 0), kOrigin);
    _properties->setObject(false, "hidden");
    _properties->setObject(0.0f, kRotation);
}

void GraphicsBaseObject::setHostGraphicsLayer(GraphicsLayer* layer)
{
    // A null layer is logged but still stored; disconnectFromGraphicsLayer is the way to clear the
    // membership too.
    if (!layer)
        fw::logf("%s - %@ == NULL", "-[GraphicsBaseObject setHostGraphicsLayer:]", "pHostGraphicsLayer");
    // Allows a call before initWithGraphicsLayer, but creates just the refs, not the dictionaries.
    if (!_gboRefs)
        _gboRefs = std::make_unique<GraphicsBaseObjectRefs>();
    _gboRefs->hostGraphicsLayer = layer;
    _gboRefs->isMemberOfGraphicsLayer = true;
}

void GraphicsBaseObject::disconnectFromGraphicsLayer()
{
    if (!_gboRefs)
        return;
    _gboRefs->hostGraphicsLayer = nullptr;
    _gboRefs->isMemberOfGraphicsLayer = false;
}

void GraphicsBaseObject::markAsSelected()
{
    if (!_gboRefs)
        return;
    // The flag is a plain field outside the dictionary, so its change has to be reported by hand.
    // Selecting an already selected item reports nothing, though its bounds are still invalidated
    // below.
    if (!_gboRefs->isSelected)
        fw::Dictionary::noteWriteOf(static_cast<const fw::Object*>(this));  // a sort level may read it
    _gboRefs->isSelected = true;
    // After disconnectFromGraphicsLayer the flag still changes, but no bounds are invalidated.
    if (_gboRefs->isMemberOfGraphicsLayer)
        invalidateBounds();
}

void GraphicsBaseObject::markAsDeselected()
{
    if (!_gboRefs)
        return;
    if (_gboRefs->isSelected)
        fw::Dictionary::noteWriteOf(static_cast<const fw::Object*>(this));
    _gboRefs->isSelected = false;
    if (_gboRefs->isMemberOfGraphicsLayer)
        invalidateBounds();
}

// ---------------------------------------------------------------------------
// Geometry

fw::Point GraphicsBaseObject::origin() const
{
    return _stored(kOrigin).toPoint();
}

// The cast yields null for a null pointer as well as for a foreign object, so both give a default
// point, which cannot be told from a real origin with the same coordinates.
fw::Point originOf(const fw::Object* object)
{
    auto* item = dynamic_cast<const GraphicsBaseObject*>(object);
    return item ? item->origin() : fw::Point();
}

bool objectContainsPoint(fw::Object* object, fw::Point point)
{
    auto* item = dynamic_cast<GraphicsBaseObject*>(object);
    return item && item->checkPointInObject(point);
}

// The wraps return the stored value unconverted, so a caller can tell a missing entry from a zero
// one.
fw::Value GraphicsBaseObject::originWrap() const { return _properties ? _properties->objectForKey(kOrigin) : fw::Value(); }
fw::Value GraphicsBaseObject::sizeWrap() const { return _properties ? _properties->objectForKey(kSize) : fw::Value(); }
fw::Value GraphicsBaseObject::rotationWrap() const { return _properties ? _properties->objectForKey(kRotation) : fw::Value(); }

// Goes through the key path "properties.size" and so through key-value lookup, unlike origin() and
// rotation(), which read the dictionary directly.
fw::Size GraphicsBaseObject::size()
{
    return valueForKeyPath(propertyKeyPath(kSize)).toSize();
}

float GraphicsBaseObject::rotation() const
{
    return _stored(kRotation).toFloat();
}

// Treats the origin as a corner and ignores rotation: origin (10, 20) with size (4, 6) gives (12,
// 23). centerPoint() is a different notion and returns the origin itself.
fw::Point GraphicsBaseObject::center()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return fw::Point(o.x + s.width / 2, o.y + s.height / 2);
}

// Inverse of center(): with size (4, 6), a centre of (12, 23) stores the origin (10, 20). The size
// is left alone.
void GraphicsBaseObject::setCenter(fw::Point c)
{
    const fw::Size s = size();
    ObjectExt::bcPutPoint(this, fw::Point(c.x - s.width / 2, c.y - s.height / 2), propertyKeyPath(kOrigin));
}

// Handle hit tests turn the point about this one, so a kind that rotates about another point has
// to override it.
fw::Point GraphicsBaseObject::centerPoint()
{
    return origin();
}

fw::Point GraphicsBaseObject::connectionPointFromPoint(fw::Point)
{
    return origin();
}

fw::Value GraphicsBaseObject::originBeforeDragging() const
{
    return _properties ? _properties->objectForKey(kOriginBeforeDragging) : fw::Value();
}

// Lives in the properties dictionary, which is archived whole, so a value still present when
// saving goes into the archive.
void GraphicsBaseObject::setOriginBeforeDragging(const fw::Value& o)
{
    if (_properties)
        _properties->setObject(o, kOriginBeforeDragging);
}

fw::Value GraphicsBaseObject::originAtBeginMoveObject() const
{
    return _properties ? _properties->objectForKey(kOriginAtBeginMoveObject) : fw::Value();
}

void GraphicsBaseObject::setOriginAtBeginMoveObject(const fw::Value& o)
{
    if (_properties)
        _properties->setObject(o, kOriginAtBeginMoveObject);
}

// Meaningful during a resize gesture: performBeginResizeObject writes the entry and
// performEndResizeObject removes it.
int GraphicsBaseObject::currentResizeHandleIndex() const
{
    return int(_stored(kCurrentResizeHandleIndex).toInt());
}

// ---------------------------------------------------------------------------
// Typed reads

fw::Value GraphicsBaseObject::_stored(const QString& key) const
{
    // The null check here lets the typed reads below be called before the dictionary exists.
    return _properties ? _properties->objectForKey(key) : fw::Value();
}

bool GraphicsBaseObject::boolForPropertyKey(const QString& key) { return _stored(key).toBool(); }
int GraphicsBaseObject::intForPropertyKey(const QString& key) { return int(_stored(key).toInt()); }
float GraphicsBaseObject::floatForPropertyKey(const QString& key) { return _stored(key).toFloat(); }
fw::Point GraphicsBaseObject::pointForPropertyKey(const QString& key) { return _stored(key).toPoint(); }
fw::Size GraphicsBaseObject::sizeForPropertyKey(const QString& key) { return _stored(key).toSize(); }
fw::Rect GraphicsBaseObject::rectForPropertyKey(const QString& key) { return _stored(key).toRect(); }

// Does not convert: a stored number gives a null string, not its digits. The colour and data reads
// treat a wrong type the same way.
QString GraphicsBaseObject::stringForPropertyKey(const QString& key)
{
    const fw::Value v = _stored(key);
    return v.isString() ? v.toString() : QString();
}

fw::Value GraphicsBaseObject::colorForPropertyKey(const QString& key)
{
    const fw::Value v = _stored(key);
    return v.is(fw::Value::Type::Color) ? v : fw::Value();
}

QByteArray GraphicsBaseObject::dataForPropertyKey(const QString& key)
{
    const fw::Value v = _stored(key);
    return v.is(fw::Value::Type::Data) ? v.toData() : QByteArray();
}

// Turns "origin" into "properties.origin", whose first part matches the property name registered
// for the class above.
QString GraphicsBaseObject::propertyKeyPath(const QString& key)
{
    return fw::format("properties.%@", key);
}

// ---------------------------------------------------------------------------
// Gestures

void GraphicsBaseObject::performBeginMoveObject(const fw::Value& wrapped)
{
    // Marked before the hook runs, so beginMoveObject already sees the item as dragged. Without
    // refs the hook still runs, but the item is not listed.
    if (_gboRefs) {
        _gboRefs->isBeingDragged = true;
        draggedItems().insert(this);
    }
    beginMoveObject(AccessorServices::unwrap(wrapped));
}

void GraphicsBaseObject::performEndMoveObject(const fw::Value& wrapped)
{
    if (_gboRefs)
        _gboRefs->isBeingDragged = false;
    // Removed before the hook, so endMoveObject sees a finished drag. Erasing an item that was
    // never listed does nothing.
    draggedItems().erase(this);
    endMoveObject(AccessorServices::unwrap(wrapped));
}

void GraphicsBaseObject::performBeginRotateObject(const fw::Value& wrapped)
{
    beginRotateObject(AccessorServices::unwrap(wrapped));
}

void GraphicsBaseObject::performEndRotateObject(const fw::Value& wrapped)
{
    endRotateObject(AccessorServices::unwrap(wrapped));
}

void GraphicsBaseObject::performBeginResizeObject(int handleIndex, const fw::Value& wrapped)
{
    // Stored before the hook, and removed after the end hook, so both hooks can ask which handle
    // is being pulled.
    if (_properties)
        _properties->setObject(handleIndex, kCurrentResizeHandleIndex);
    beginResizeObject(AccessorServices::unwrap(wrapped));
}

void GraphicsBaseObject::performEndResizeObject(const fw::Value& wrapped)
{
    endResizeObject(AccessorServices::unwrap(wrapped));
    if (_properties)
        _properties->removeObjectForKey(kCurrentResizeHandleIndex);
}

void GraphicsBaseObject::beginMoveObject(AccessorServices*) {}
void GraphicsBaseObject::endMoveObject(AccessorServices*) {}
void GraphicsBaseObject::beginResizeObject(AccessorServices*) {}
void GraphicsBaseObject::endResizeObject(AccessorServices*) {}
void GraphicsBaseObject::beginRotateObject(AccessorServices*) {}
void GraphicsBaseObject::endRotateObject(AccessorServices*) {}

// The base accepts any position: it neither clamps nor uses the second point, and always reports
// success. Kinds with constraints override it.
bool GraphicsBaseObject::moveObjectTo(fw::Point newOrigin, fw::Point, AccessorServices*)
{
    ObjectExt::bcPutPoint(this, newOrigin, propertyKeyPath(kOrigin));
    return true;
}

void GraphicsBaseObject::rotateObjectBy(float degrees, AccessorServices*)
{
    ObjectExt::bcPutFloat(this, degrees, propertyKeyPath(kRotation));
}

void GraphicsBaseObject::beginMoveHandleAtIndex(int, fw::Point) {}
void GraphicsBaseObject::endMoveHandleAtIndex(int) {}

void GraphicsBaseObject::moveHandleAtIndex(int, fw::Point, AccessorServices*)
{
    _logHasToBeOverwritten("-[GraphicsBaseObject moveHandleAtIndex:toPoint:accessor:]");
}

float GraphicsBaseObject::rotateHandleAtIndex(int, float, AccessorServices*)
{
    _logHasToBeOverwritten("-[GraphicsBaseObject rotateHandleAtIndex:byDegree:accessor:]");
    return 0;
}

// ---------------------------------------------------------------------------
// Handles

std::vector<fw::Point> GraphicsBaseObject::resizeHandlePositions(float) { return {}; }
std::vector<fw::Point> GraphicsBaseObject::rotateHandlePositions(float) { return {}; }

// Relative to the origin, like the handle positions it is compared with when drawing. With the
// base centerPoint() the result is (0, 0).
fw::Point GraphicsBaseObject::centerPointForRotateHandle(int)
{
    const fw::Point c = centerPoint();
    const fw::Point o = origin();
    return fw::Point(c.x - o.x, c.y - o.y);
}

// Returns the index of the first handle square holding the point, or -1. Where squares overlap,
// the lower index wins. andOffset may be null and is left untouched on a miss.
int GraphicsBaseObject::_checkPointInHandles(const std::vector<fw::Point>& positions, fw::Point point, fw::Point* andOffset,
                                             float z)
{
    // Turns the point back by the item's rotation instead of turning each square, so the squares
    // can be tested axis-aligned.
    const fw::Point p = GraphicsUtilities::rotatePoint(point, centerPoint(), -rotation());
    const fw::Point o = origin();
    // Same sizes as in drawSelectionHandlesInView, so the area that reacts matches the drawn
    // square; change both together. z must not be 0.
    const double c = 8.0 / z;
    const double d = 16.0 / z;
    for (size_t i = 0; i < positions.size(); ++i) {
        const fw::Rect square(o.x + positions[i].x - c, o.y + positions[i].y - c, d, d);
        if (fw::pointInRect(p, square)) {
            // The offset leads from the point to the handle's centre: a centre at x 100 hit at x
            // 97 gives 3. It is measured in the turned-back frame.
            if (andOffset)
                *andOffset = fw::Point(square.origin.x + c - p.x, square.origin.y + c - p.y);
            return int(i);
        }
    }
    return -1;
}

bool GraphicsBaseObject::isFirstOfNewSelection(AccessorServices* accessor, size_t* count)
{
    *count = accessor ? accessor->newSelectionCount() : 0;
    // The count is 0 without an accessor, so testing it first also keeps the null pointer from
    // being used.
    return *count > 0 && accessor->firstOfNewSelection() == static_cast<fw::Object*>(this);
}

int GraphicsBaseObject::checkPointInHandle(fw::Point point, fw::Point* andOffset, GraphicsView* inView,
                                           AccessorServices* accessor)
{
    if (!accessor || !inView)
        return -1;
    size_t count = 0;
    // Resize handles react just when this item is the whole selection; with two items selected the
    // result is -1.
    if (!isFirstOfNewSelection(accessor, &count) || count != 1)
        return -1;
    const float z = inView->zoomFactor();
    return _checkPointInHandles(resizeHandlePositions(z), point, andOffset, z);
}

int GraphicsBaseObject::checkPointInRotateHandle(fw::Point point, fw::Point* andOffset, GraphicsView* inView,
                                                 AccessorServices* accessor)
{
    // Asks for the selection's representative and does not check the count, so rotating can also
    // start from a multiple selection.
    if (!accessor || !inView || accessor->GetSelectionRepresentative() != this)
        return -1;
    const float z = inView->zoomFactor();
    return _checkPointInHandles(rotateHandlePositions(z), point, andOffset, z);
}

// ---------------------------------------------------------------------------
// Bounds and hit tests

fw::Rect GraphicsBaseObject::bounds(float)
{
    // The fallbacks in this section log and return a harmless value instead of stopping, so a kind
    // that forgets an override shows up in the log.
    _logHasToBeOverwritten("-[GraphicsBaseObject bounds:]");
    return fw::Rect();
}

ViewRegion GraphicsBaseObject::boundsForViewFrameCheck(float)
{
    _logHasToBeOverwritten("-[GraphicsBaseObject boundsForViewFrameCheck:]");
    return ViewRegion();
}

void GraphicsBaseObject::invalidateBounds()
{
    // Selecting or deselecting a layer member calls this, so a kind without an override logs each
    // time.
    _logHasToBeOverwritten("-[GraphicsBaseObject invalidateBounds]");
}

// Silent, unlike its neighbours: a kind that does not override it simply cannot be hit by a point.
bool GraphicsBaseObject::checkPointInObject(fw::Point) { return false; }

bool GraphicsBaseObject::checkObjectInRect(fw::Rect)
{
    _logHasToBeOverwritten("-[GraphicsBaseObject checkObjectInRect:]");
    return false;
}

fw::Size GraphicsBaseObject::minimumFrameSize()
{
    _logHasToBeOverwritten("-[GraphicsBaseObject minimumFrameSize]");
    return fw::Size(10, 10);
}

fw::Size GraphicsBaseObject::maximumFrameSize()
{
    _logHasToBeOverwritten("-[GraphicsBaseObject maximumFrameSize]");
    return fw::Size(10000, 10000);
}

SBDimension GraphicsBaseObject::minimumBoxSize()
{
    _logHasToBeOverwritten("-[GraphicsBaseObject minimumBoxSize]");
    return SBDimension{10, 10, 10};
}

SBDimension GraphicsBaseObject::maximumBoxSize()
{
    _logHasToBeOverwritten("-[GraphicsBaseObject maximumBoxSize]");
    return SBDimension{10000, 10000, 10000};
}

// ---------------------------------------------------------------------------

void GraphicsBaseObject::_logHasToBeOverwritten(const char* operation) const
{
    // className() names the object's actual class, which points to the kind that lacks the
    // override.
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, className());
}

void GraphicsBaseObject::_logUnimplemented(const char* operation) const
{
    fw::logf("%s - unimplemented! ('%@')", operation, className());
}
