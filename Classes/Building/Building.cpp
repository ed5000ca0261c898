/*
 * Sets up a building, follows its document through load and close, and answers questions about its
 * floors, default materials and bounds. The floors sit in one array from lowest to highest;
 * neighbour, ground, top and camera lookups depend on that order, and FloorStackIndex supplies
 * positions and start heights. A new building goes through initWithAccessor, which resets the
 * state and then adds a floor and a camera. Once the document is loaded, the material IDs are
 * filled in before the floors are told. Selecting a different floor ends in setValueForKeyPath,
 * which sends the notices and updates the view.
 */
#include "Classes/Building/Building.h"
#include "Classes/Building/CSelectable.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Building/IMaterialRefs.h"
#include "Classes/Model/CameraRep.h"

#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorSortOrder.h"
#include "Classes/Building/FloorStackIndex.h"

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <limits>

// Makes these members readable by name. The names must match the key paths that the setters and
// change notices use.
static void setupBuilding(fw::Class& c)
{
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<Building*>(o)->properties()); });
    c.addProperty("_floors", [](fw::Object* o) { return fw::Value(static_cast<Building*>(o)->floors()); });
    c.addProperty("_selectedFloor", [](fw::Object* o) {
        return fw::Value(static_cast<fw::Object*>(static_cast<Building*>(o)->selectedFloor()));
    });
    // The accessor argument is not passed on, since undoPropertiesDescsForKey makes no use of it.
    c.addMethod("undoPropertiesDescsForKey:accessor:", [](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(static_cast<Building*>(o)->undoPropertiesDescsForKey(a.at(0).toString(), nullptr));
    });
}
FW_DEFINE_CLASS_WITH(Building, GraphicsLayer, fw::Archivable, setupBuilding)

BuildingRefs::BuildingRefs(IModelDocument* document) : document(document)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "BuildingRefs", "fpDocument");
}

// Creates each container up front, so methods can dereference them before a document is attached.
Building::Building()
    : properties_(fw::make<fw::Dictionary>()), _buildingRefs(std::make_unique<BuildingRefs>()), _floors(fw::make<fw::Array>()),
      _floorStack(std::make_unique<FloorStackIndex>())
{
}
// Defined here, where FloorStackIndex is a complete type, as the unique_ptr needs that to delete
// it.
Building::~Building() = default;

QString Building::description() const
{
    return fw::format("<Building: %i floors>", int(_floors ? _floors->count() : 0));
}

// ---------------------------------------------------------------------------
// Document life

fw::Ref<Building> Building::buildingWithAccessor(AccessorDoc& accessor)
{
    auto b = fw::make<Building>();
    b->initWithAccessor(accessor);
    return b;
}

// Only logs. The building keeps the empty containers of the constructor and has no document;
// initWithAccessor does the real setup.
Building* Building::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Building init]", className());
    return this;
}

// The order matters: document and accessor know the building first, then the state is reset, and
// only then is the floor created, because the reset would throw it away.
Building* Building::initWithAccessor(AccessorDoc& accessor)
{
    IModelDocument* doc = accessor.document;
    if (doc)
        doc->setBuilding(this);
    accessor.SetBuilding(this);
    _buildingPreInit(doc);
    createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
    // The camera comes after the ground floor, whose heights its eye height is checked against.
    if (!_buildingRefs->cameraRep)
        fw::make<CameraRep>()->initWithAccessor(accessor.services.get());
    return this;
}

// Replaces properties, floors, selection and refs with fresh ones. A null document is logged and
// the setup goes on without it.
void Building::_buildingPreInit(IModelDocument* document)
{
    if (!document)
        fw::logf("%s - %@ == NULL", "-[Building _buildingPreInit:]", "pDocument");
    properties_ = fw::make<fw::Dictionary>();
    _floors = fw::make<fw::Array>();
    _selectedFloor = nullptr;
    _buildingRefs = std::make_unique<BuildingRefs>(document);
    _addStandardProperties();
}

void Building::_addStandardProperties()
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // Takes the width last set through "properties.defaultWallWidth", or 18 if none was stored.
    // The limits 4 and 200 sit beside it under the same name with "min" and "max" in front.
    const fw::Value width = defaults.objectForKey("defaultWallWidth");
    properties_->setObject(width.isNull() ? fw::Value(18.0f) : fw::Value(width.toFloat()), "defaultWallWidth");
    properties_->setObject(fw::Value(4.0f), "mindefaultWallWidth");
    properties_->setObject(fw::Value(200.0f), "maxdefaultWallWidth");
    // The empty strings mark the IDs as missing, which is what fillDefaultMaterialIDs looks for.
    for (const char* key : {"mconfig_id_brickTexture", "mconfig_id_brickstubTexture", "mconfig_id_defaultWallTexture",
                            "mconfig_id_defaultCeilingTextureRefForFloor", "mconfig_id_defaultCeilingTextureRefForCeiling"})
        properties_->setObject(QString(), QString::fromLatin1(key));
}

// With onlyMissing, an ID that is already set survives: a building with a brick ID but an empty
// wall ID keeps the first and gets a default for the second. Without it, all five are overwritten.
void Building::fillDefaultMaterialIDs(bool onlyMissing)
{
    // Pairs each property key with the ref that the material configuration turns into a config ID.
    const std::pair<const char*, QString> ids[] = {
        {"mconfig_id_brickTexture", defaultBrickRef()},
        {"mconfig_id_brickstubTexture", defaultBrickstubRef()},
        {"mconfig_id_defaultWallTexture", defaultWallTextureRef()},
        {"mconfig_id_defaultCeilingTextureRefForFloor", defaultCeilingTextureRefForFloor()},
        {"mconfig_id_defaultCeilingTextureRefForCeiling", defaultCeilingTextureRefForCeiling()},
    };
    auto* materials = dynamic_cast<IMaterialRefs*>(document() ? document()->materialConfig() : nullptr);
    // Returns before anything is written, so the IDs stay as they were.
    if (!materials) {
        PlanItem::logAbsentOnce("-[Building documentDidLoad]", "materialConfig");
        return;
    }
    fillingDefaultMaterialIDs_ = true;
    for (const auto& [key, ref] : ids) {
        const QString k = QString::fromLatin1(key);
        if (onlyMissing && !properties_->objectForKey(k).toString().isEmpty())
            continue;
        // Written straight into the dictionary: filling in at load is not a change.
        properties_->setObject(materials->configIDForRef(ref), k);
    }
    fillingDefaultMaterialIDs_ = false;
}

// A new document takes all material defaults afresh. They are in place before the floors get their
// own load call.
void Building::documentDidLoadFirstTime()
{
    _registerKVO();
    fillDefaultMaterialIDs(false);
    for (const fw::Value& v : _floors->values())
        v.as<Floor>()->documentDidLoad();
}

// Same steps as for a new document, but IDs that came with the document are kept.
void Building::documentDidLoadFromDisk()
{
    _registerKVO();
    fillDefaultMaterialIDs(true);
    for (const fw::Value& v : _floors->values())
        v.as<Floor>()->documentDidLoad();
}

// Ends the observation begun by either load call, before the floors start to close.
void Building::documentWillClose()
{
    _unregisterKVO();
    for (const fw::Value& v : _floors->values())
        v.as<Floor>()->documentWillClose();
}

// Sets only the document on the existing refs. _buildingPreInit would not do here, as it would
// discard the decoded floors and properties.
void Building::afterDecodingSetDocument(IModelDocument* document) { _buildingRefs->document = document; }

// ---------------------------------------------------------------------------
// Floors and selection

Floor* Building::highestFloor() const { return _floors->isEmpty() ? nullptr : _floors->lastObject().as<Floor>(); }

// The first floor in the array is the lowest one.
Floor* Building::groundFloor() const
{
    if (_floors->isEmpty()) {
        fw::logf("%s - %@", "-[Building groundFloor]", "no floors available");
        return nullptr;
    }
    return _floors->firstObject().as<Floor>();
}

Floor* Building::selectedUnderlyingFloor() const { return _selectedFloor ? underlyingFloorForFloor(_selectedFloor) : nullptr; }

// Null can mean a single floor, an unknown floor or the lowest one; only the unknown floor is
// logged. With three floors, index 2 gives the floor at index 1, and index 0 gives null.
Floor* Building::underlyingFloorForFloor(const Floor* floor) const
{
    if (_floors->count() < 2)
        return nullptr;
    const qint64 i = _floorStack->indexOf(*_floors, floor);
    if (i == NotFound) {
        fw::logf("%s - %@", "-[Building underlyingFloorForFloor:]", "index out of bounds!");
        return nullptr;
    }
    return i == 0 ? nullptr : _floors->objectAtIndex(i - 1).as<Floor>();
}

// Mirror of underlyingFloorForFloor: null above the top floor. With three floors, i = 2 makes i +
// 1 equal to the count.
Floor* Building::overlyingFloorForFloor(const Floor* floor) const
{
    if (_floors->count() < 2)
        return nullptr;
    const qint64 i = _floorStack->indexOf(*_floors, floor);
    if (i == NotFound) {
        fw::logf("%s - %@", "-[Building overlyingFloorForFloor:]", "index out of bounds!");
        return nullptr;
    }
    return i + 1 >= _floors->count() ? nullptr : _floors->objectAtIndex(i + 1).as<Floor>();
}

Floor* Building::underlyingFloorForFloorUnique(const QString& unique) const
{
    // floorForUnique has already logged a failed lookup, so null is passed on quietly here and in
    // the overlying variant.
    Floor* f = floorForUnique(unique);
    return f ? underlyingFloorForFloor(f) : nullptr;
}

Floor* Building::overlyingFloorForFloorUnique(const QString& unique) const
{
    Floor* f = floorForUnique(unique);
    return f ? overlyingFloorForFloor(f) : nullptr;
}

fw::Ref<fw::Array> Building::floorUniques() const
{
    auto result = fw::make<fw::Array>();
    for (const fw::Value& v : *_floors)
        result->addObject(v.as<Floor>()->sourceFloorUnique());
    return result;
}

// Searches from the top floor down. A null unique never matches, not even a floor whose own unique
// is null. A miss is not logged, which makes this the lookup for callers that expect one.
bool Building::hasFloorForUnique(const QString& unique, Floor** outFloor) const
{
    // Cleared first, so the caller does not keep an old pointer after a miss.
    if (outFloor)
        *outFloor = nullptr;
    if (unique.isNull())
        fw::logf("%s - %@ == NULL", "-[Building hasFloorForUnique:outFloor:]", "pUnique");
    for (qint64 i = _floors->count() - 1; i >= 0; --i) {
        Floor* f = _floors->objectAtIndex(i).as<Floor>();
        if (!unique.isNull() && f->sourceFloorUnique() == unique) {
            if (outFloor)
                *outFloor = f;
            return true;
        }
    }
    return false;
}

// For callers that expect the floor to exist: both a null unique and a miss are logged and give
// null.
Floor* Building::floorForUnique(const QString& unique) const
{
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Building floorForUnique:]", "pUnique");
        return nullptr;
    }
    Floor* result = nullptr;
    if (!hasFloorForUnique(unique, &result))
        fw::logf("%s - %@ == NULL", "-[Building floorForUnique:]", "result");
    return result;
}

Floor* Building::floorForIndex(int index) const
{
    if (index < 0 || index >= _floors->count()) {
        fw::logf("%s - %@ : %i", "-[Building floorForIndex:]", "invalid index", index);
        return nullptr;
    }
    return _floors->objectAtIndex(index).as<Floor>();
}

quint64 Building::indexOfFloor(const Floor* floor) const
{
    const qint64 i = floor ? _floorStack->indexOf(*_floors, floor) : NotFound;
    if (i == NotFound)
        fw::logf("%s - %@", "-[Building indexOfFloor:]", "result == NSNotFound");
    // NotFound goes through the cast as well. Callers must compare with it before using the result
    // as an index.
    return quint64(i);
}

// A lone floor starts at 0 without any lookup. Otherwise startOf is asked only after the floor has
// been found in the list.
float Building::stackHeightStartOfFloor(const Floor* floor) const
{
    if (_floors->count() < 2)
        return 0;
    if (_floorStack->indexOf(*_floors, floor) == NotFound) {
        fw::logf("%s - %@", "-[Building underlyingFloorForFloor:]", "index out of bounds!");
        return 0;
    }
    return _floorStack->startOf(*_floors, floor);
}

// Null is refused here, so the selection cannot be cleared this way.
void Building::selectFloor(Floor* floor)
{
    if (!floor) {
        fw::logf("%s - %@ == NULL", "-[Building selectFloor:]", "pFloor");
        return;
    }
    // Selecting the same floor again sends no notices and leaves stairs, selection and camera
    // alone.
    if (floor == _selectedFloor)
        return;
    // Goes through the key path rather than the field, so that the notices and
    // _updateForSelectedFloorDidChange run.
    setValueForKeyPath(fw::Value(static_cast<fw::Object*>(floor)), "_selectedFloor");
}

void Building::selectFloorWithUnique(const QString& unique)
{
    Floor* f = nullptr;
    if (!hasFloorForUnique(unique, &f)) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[Building selectFloorWithUnique:]", "newSelection", unique);
        return;
    }
    selectFloor(f);
}

void Building::selectFloorWithIndex(int index)
{
    Floor* f = floorForIndex(index);
    if (!f) {
        fw::logf("%s - %@ == NULL", "-[Building selectFloorWithIndex:]", "floor");
        return;
    }
    selectFloor(f);
}

// Sorts in place by where each floor's unique stands in uniques. For uniques [B, A], the floors A
// and B get the keys 1 and 0 and end up as B, A. Two floors that are both missing from the list
// compare as equal and are logged.
void Building::resortFloors(fw::Array& floors, const fw::Array& uniques)
{
    auto key = [&uniques](const fw::Value& v) {
        const Floor* f = v.as<Floor>();
        return f ? uniques.indexOfObject(f->sourceFloorUnique()) : NotFound;
    };
    floors.sortUsingFunction([&key](const fw::Value& a, const fw::Value& b) {
        const qint64 ka = key(a), kb = key(b);
        if (ka == NotFound && kb == NotFound) {
            fw::logf("%s - %@", "sortFloorsByFloorUniqueArray", "to unique for floor found");
            return 0;
        }
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    });
}

// Changes _floors directly and sends no notices. A caller whose observers must know has to put it
// between _willChangeFloorsKey and _didChangeFloorsKey.
void Building::resortFloorsUsingFloorUniqueArray(const fw::Array& uniques) { resortFloors(*_floors, uniques); }

// Searches from the top down, so where two floors accept the same height the upper one wins. The
// flag is passed to each floor and also decides whether an empty result is logged.
Floor* Building::floorForCameraHeight(float height, bool allowZeroResultsForBirdPerspective) const
{
    for (qint64 i = _floors->count() - 1; i >= 0; --i) {
        Floor* f = _floors->objectAtIndex(i).as<Floor>();
        if (f->containsCameraHeight(height, allowZeroResultsForBirdPerspective))
            return f;
    }
    if (!allowZeroResultsForBirdPerspective)
        fw::logf("%s - %@ == NULL", "-[Building floorForCameraHeight:allowZeroResultsForBirdPerspective:]", "result");
    return nullptr;
}

void Building::stackHeightWillChange(AccessorDoc& accessor)
{
    // Held in a local, so the loop does not read _floors again while the floors react.
    const auto floors = _floors->values();
    for (const fw::Value& v : floors)
        v.as<Floor>()->stackHeightWillChange(accessor);
}

// ---------------------------------------------------------------------------
// Defaults

namespace {
QString defaultRef(const char* key, const char* fallback)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    const fw::Value v = defaults.objectForKey(QString::fromLatin1(key));
    // Only a string setting overrides the fallback; a number stored under the key is ignored.
    return v.isString() ? v.toString() : QString::fromLatin1(fallback);
}
}  // namespace

QString Building::defaultBrickRef() { return defaultRef("defaultBrickRef", "-130"); }
QString Building::defaultBrickstubRef() { return defaultRef("defaultBrickstubRef", "-140"); }
QString Building::defaultWallTextureRef() { return defaultRef("defaultWallTextureRef", "-140"); }
QString Building::defaultCeilingTextureRefForFloor() { return defaultRef("defaultCeilingTextureRefForFloor", "-60"); }
QString Building::defaultCeilingTextureRefForCeiling() { return defaultRef("defaultCeilingTextureRefForCeiling", "-140"); }

// A missing width gives 0 as well, so callers must be ready for 0. The two cases differ only in
// the log.
float Building::defaultWallWidth() const
{
    const fw::Value v = properties_->objectForKey("defaultWallWidth");
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Building defaultWallWidth]", "result");
        return 0;
    }
    const float w = v.toFloat();
    if (w == 0)
        fw::logf("%s - %@", "-[Building defaultWallWidth]", "zero wall width");
    return w;
}

// Tells an absent property from one that is still empty: both are logged, each in its own way, and
// both give an empty result. The function name is that of the getter, so the log names the real
// caller.
QString Building::configID(const char* key, const char* function) const
{
    const fw::Value v = properties_->objectForKey(QString::fromLatin1(key));
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", function, "result");
        return QString();
    }
    const QString s = v.toString();
    if (s.isEmpty())
        fw::logf("%s - %@", function, "zero length string");
    return s;
}

QString Building::brickConfigID() const { return configID("mconfig_id_brickTexture", "-[Building brickConfigID]"); }
QString Building::brickStubConfigID() const { return configID("mconfig_id_brickstubTexture", "-[Building brickStubConfigID]"); }
QString Building::defaultWallTextureConfigID() const
{
    return configID("mconfig_id_defaultWallTexture", "-[Building defaultWallTextureConfigID]");
}
QString Building::defaultCeilingTextureConfigIDForFloor() const
{
    return configID("mconfig_id_defaultCeilingTextureRefForFloor", "-[Building defaultCeilingTextureConfigIDForFloor]");
}
QString Building::defaultCeilingTextureConfigIDForCeiling() const
{
    return configID("mconfig_id_defaultCeilingTextureRefForCeiling", "-[Building defaultCeilingTextureConfigIDForCeiling]");
}

// Equal IDs fall together in the set. Three of the five fallback refs are "-140", so those three
// take one entry if they resolve to the same config ID.
fw::Ref<fw::Set> Building::configIDsUsedByDefaults() const
{
    auto set = fw::make<fw::Set>();
    set->addObject(brickConfigID());
    set->addObject(brickStubConfigID());
    set->addObject(defaultWallTextureConfigID());
    set->addObject(defaultCeilingTextureConfigIDForFloor());
    set->addObject(defaultCeilingTextureConfigIDForCeiling());
    return set;
}

// ---------------------------------------------------------------------------
// Bounds and moving to the origin

fw::Rect Building::closeBoundsForBuilding(AccessorDoc& accessor)
{
    // The camera counts too, so a camera outside the walls widens the bounds. Without items the
    // result is a default Rect.
    const fw::Ref<fw::Set> items = accessor.ItemsInBuildingIncludingCameraRep();
    if (items->count() == 0)
        return fw::Rect();
    // The extremes let the first item replace all four values. Rects at (10, 20) sized 30 by 40
    // and at (50, 0) sized 10 by 10 give minima 10 and 0 and maxima 60 and 60, so the result is at
    // (10, 0), sized 50 by 60.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const fw::Value& v : *items) {
        auto* item = v.as<Selectable>();
        const fw::Rect r = item ? item->closeBounds() : fw::Rect();
        minX = std::min(minX, r.origin.x);
        maxX = std::max(maxX, r.origin.x + r.size.width);
        minY = std::min(minY, r.origin.y);
        maxY = std::max(maxY, r.origin.y + r.size.height);
    }
    // One axis beyond the limit resets both minima, and the same goes for the maxima below.
    if (minX > 1000000 || minY > 1000000)
        minX = minY = 0;
    if (maxX < -1000000 || maxY < -1000000)
        maxX = maxY = 0;
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Shifts the content so that the top-left corner of its bounds lands at (0, 0). Bounds that start
// at (120, -30) give the vector (-120, 30).
void Building::moveToZero(AccessorDoc& accessor)
{
    const fw::Point o = closeBoundsForBuilding(accessor).origin;
    const fw::Value vector(fw::Point(-o.x, -o.y));
    if (accessor.behaviour) {
        for (const auto list = accessor.behaviour->ItemsInBuilding(); const fw::Value& v : *list)
            if (auto* selectable = dynamic_cast<Selectable*>(v.toObject()))
                selectable->translateAbout(vector.toPoint());
        // A pass of its own, so the changes are triggered only after all items have moved.
        for (const auto list = accessor.behaviour->WNCSelectablesInBuilding(); const fw::Value& v : *list)
            if (auto* selectable = v.as<Selectable>())
                selectable->triggerWNCChange();
    }
    if (auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep)) {
        const fw::Point c = camera->origin();
        const fw::Value moved(fw::Point(c.x - o.x, c.y - o.y));
        // The camera moves by the same offset. The write is left out when its origin would stay
        // the same, so bounds already at zero cause no property change.
        if (!(camera->valueForKeyPath("properties.origin") == moved))
            camera->setValueForKeyPath(moved, "properties.origin");
    }
}

// False only for a single CSelectable; an empty array gives true. moveObjects and endMoveObjects
// both ask this to pair the begin and end of an update, so the answer must not change during a
// drag.
bool Building::editedObjectsRequireSceneUpdate(const fw::Array& items)
{
    return !(items.count() == 1 && dynamic_cast<CSelectable*>(items.objectAtIndex(0).toObject()));
}

// The document's setting is checked first and wins over the camera. Otherwise the outer walls are
// faint only while the camera is animating, and opaque when there is no camera.
float Building::getCurrentExtWallForcedOpacity(AccessorDoc& accessor) const
{
    if (document() && document()->extWallForcedOpacity() == 1)
        return 0.15f;
    auto* camera = dynamic_cast<CameraRep*>(accessor.newCameraRep);
    return camera && camera->isAnimating() ? 0.15f : 1.0f;
}
