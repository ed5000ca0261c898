// Stairs: identity, the floors a stair reaches, floor-span commands, the step count from the
// storey height, its panel material keys and its key-path effects.

#include "Classes/Model/Stair.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/StairRoomMapSeams.h"
#include "Classes/Model/StairSceneSeams.h"
#include "Classes/Model/StairShapes.h"

#include "Classes/Base/ObjectExt.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(Stair, Furniture, fw::Archivable)

namespace {
// Both kinds of key read prefix, plus sign, floor unique, as in stairPanelMaterialMode+F1 for a
// floor F1. Neither prefix begins with the other, so the two startsWith checks cannot both hold.
const QString kModePrefix = QStringLiteral("stairPanelMaterialMode");
const QString kCustomMatPrefix = QStringLiteral("mconfig_id_stairPanelMaterialCustomMat");
// The material whose config ID _ensureStairPanelMaterialsExist stores as the first custom material
// of a floor.
const char* const kPanelMaterialRef = "-3246";

IFurnitureFloors& stairFloors() { return fw::Seam<IFurnitureFloors>::get(); }

// The part after "+" when the key splits into exactly two parts.
QString stairFloorUniqueOf(const QString& key, const char* function)
{
    // A floor unique that itself held a plus sign would give three parts and be turned down.
    // Callers read the null string as failure.
    const QStringList parts = key.split(QLatin1Char('+'));
    if (parts.size() != 2) {
        fw::logf("%s - %@ : %@", function, "couldn't split correctly", key);
        return {};
    }
    return parts[1];
}
}  // namespace

Stair::Stair() = default;
Stair::~Stair() = default;

Stair* Stair::initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                               const QString& name, const QString& incompletePath, const fw::Dictionary* mapping,
                               bool isImported, fw::Object* gray, fw::Object* blue)
{
    if (!Furniture::initWithAccessor(accessor, properties, origin, name, incompletePath, mapping, isImported, gray, blue))
        return nullptr;
    slUpdateAutomaticalStairCount();
    if (accessor) {
        accessor->invalidateItemToCGIDUpdater();
        accessor->invalidateStairToCGUpdater();
        accessor->queueReloadModel(this, false);
    }
    return this;
}

void Stair::furnitureWasCreated(AccessorServices* accessor)
{
    if (accessor) {
        accessor->invalidateItemToCGIDUpdater();
        accessor->invalidateStairToCGUpdater();
    }
}

void Stair::addStandardProperties() { Furniture::addStandardProperties(); }


// ---------------------------------------------------------------------------
// Room ids

namespace {
IItemToCGIDMap_Building* stairRoomMapOf(Building* building)
{
    // Null for a stair without a building, so removing or renaming such a stair does nothing here;
    // only adding logs it.
    return building ? fw::Seam<IStairRoomMaps>::get().itemToCGIDMap(building) : nullptr;
}
}  // namespace

void Stair::addToCGIDMap()
{
    if (!building()) {
        fw::logf("%s - %@ == NULL", "-[Stair addToCGIDMap]", "_selectableRefs->building");
        return;
    }
    if (IItemToCGIDMap_Building* map = stairRoomMapOf(building()))
        map->addStair(this);
}

void Stair::removeFromCGIDMap()
{
    if (IItemToCGIDMap_Building* map = stairRoomMapOf(building()))
        map->removeStair(this);
}

void Stair::inCGIDMapChangeUniqueFrom(const QString& from, const QString& to)
{
    if (IItemToCGIDMap_Building* map = stairRoomMapOf(building()))
        map->stairWillChangeUniqueFrom(from, to);
}

// ---------------------------------------------------------------------------
// Identity

bool Stair::isStairUnique(const QString& unique)
{
    if (unique.isNull()) {
        fw::logf("%s - %@ == NULL", "+[Stair isStairUnique:]", "pUnique");
        return false;
    }
    // Stair#12 has two parts and passes, 12 has one and Stair#1#2 three, so both fail.
    return unique.split(QLatin1Char('#')).size() == 2;
}

void Stair::generateNewUnique(AccessorServices* accessor)
{
    const QString next = stairFloors().nextFurnitureUnique(floor());
    // On an empty answer the stair keeps the unique it has.
    if (next.isEmpty()) {
        fw::logf("%s - %@ == NULL", "-[Stair generateNewUnique:]", "_selectableRefs->document");
        return;
    }
    setUnique(QStringLiteral("Stair#") + next, accessor);
}

bool Stair::isSourceFloorUnique(const QString& unique) { return floor() && stairFloors().floorUnique(floor()) == unique; }

bool Stair::topBanisterIsVisible()
{
    Floor* selected = stairFloors().selectedFloor(floor());
    // Compares uniques, not pointers, and answers false while either floor is missing.
    return selected && floor() && stairFloors().floorUnique(selected) != stairFloors().floorUnique(floor());
}

// ---------------------------------------------------------------------------
// Floors

unsigned Stair::maxPossibleFloorSpan()
{
    const std::vector<Floor*> levels = stairFloors().buildingLevels(floor());
    const auto it = std::find(levels.begin(), levels.end(), floor());
    if (it == levels.end())
        return 0;
    // Levels run from the bottom up: with four levels and the stair on the second, 4 - 1 - 1
    // leaves 2 floors above. The top level gives 0.
    return unsigned(levels.end() - it - 1);
}

unsigned Stair::unclippedFloorSpan()
{
    const float span = floatForPropertyKey("floorSpan");
    // Zero, negative, NaN and infinite values become 0 before the cast, which C++ does not define
    // for NaN or infinity. A fraction is cut off: 2.9 gives 2.
    return span > 0 && std::isfinite(span) ? unsigned(span) : 0u;
}

// The stored span is left alone: a wish for 3 floors with 2 above counts as 2 now and as 3 once
// the building has another level on top.
unsigned Stair::clippedFloorSpan() { return std::min(unclippedFloorSpan(), maxPossibleFloorSpan()); }

// A span of k gives k + 1 floors, the stair's own first: on the second of four levels a span of 1
// gives levels two and three. A floor missing from the building's levels stands alone, and no
// floor gives an empty list.
std::vector<Floor*> Stair::getFloorsForStairModels()
{
    const std::vector<Floor*> levels = stairFloors().buildingLevels(floor());
    const auto it = std::find(levels.begin(), levels.end(), floor());
    if (it == levels.end())
        return floor() ? std::vector<Floor*>{floor()} : std::vector<Floor*>();
    const size_t start = size_t(it - levels.begin());
    const size_t k = clippedFloorSpan();
    std::vector<Floor*> out;
    for (size_t j = 0; j <= k; ++j) {
        // The clipped span already ends at the top level; this covers a level list that differs
        // between the two queries.
        if (start + j >= levels.size()) {
            fw::logf("%s - %@", "+[Stair getFloorsForStairModels:forStair:level:]", "no overlying floor");
            break;
        }
        out.push_back(levels[start + j]);
    }
    return out;
}

// Pairs each floor the stair is modelled on with the one directly above it, or null at the top. On
// the lowest of three levels with a span of 2 the pairs are (1, 2), (2, 3) and (3, null).
std::vector<std::pair<Floor*, Floor*>> Stair::getFloorPairsForStairPanels()
{
    const std::vector<Floor*> levels = stairFloors().buildingLevels(floor());
    std::vector<std::pair<Floor*, Floor*>> out;
    for (Floor* f : getFloorsForStairModels()) {
        const auto it = std::find(levels.begin(), levels.end(), f);
        Floor* above = it != levels.end() && it + 1 != levels.end() ? *(it + 1) : nullptr;
        out.emplace_back(f, above);
    }
    return out;
}

std::vector<Floor*> Stair::stairPanelFloors()
{
    std::vector<Floor*> out = getFloorsForStairModels();
    if (out.size() != clippedFloorSpan() + 1)
        fw::logf("%s - %@ : %i, %i", "+[Stair stairPanelFloorsForStair:level:]", "not the expected result size",
                 int(out.size()), int(clippedFloorSpan() + 1));
    return out;
}

QStringList Stair::stairPanelFloorUniques()
{
    QStringList out;
    for (Floor* f : stairPanelFloors())
        out << stairFloors().floorUnique(f);
    return out;
}

// Takes in the floor above the last flight too: a stair on the lowest of several levels with span
// 0 yields the two lowest. Neighbouring pairs share a floor, hence the duplicate check.
std::vector<Floor*> Stair::relevantFloors() const
{
    // The span reads and the floor queries do not change the stair.
    auto* self = const_cast<Stair*>(this);
    const std::vector<Floor*> levels = stairFloors().buildingLevels(floor());
    std::vector<Floor*> out;
    if (floor())
        out.push_back(floor());
    for (const auto& [lower, upper] : self->getFloorPairsForStairPanels())
        for (Floor* f : {lower, upper})
            if (f && std::find(out.begin(), out.end(), f) == out.end())
                out.push_back(f);
    std::sort(out.begin(), out.end(), [&](Floor* a, Floor* b) {
        return std::find(levels.begin(), levels.end(), a) < std::find(levels.begin(), levels.end(), b);
    });
    return out;
}

bool Stair::isContainedInFloor(Floor* f) const
{
    const std::vector<Floor*> r = relevantFloors();
    return std::find(r.begin(), r.end(), f) != r.end();
}

void Stair::changeFloorSpan(int by, AccessorServices* accessor)
{
    const QString title = fw::Bundle::mainBundle().localizedString("STR_CONTAINED_IN_LEVELS", QString(""));
    // The undo step is prepared while the old span is still stored.
    fw::Seam<IFurnitureEditing>::get().prepareUndoChangeProperty(this, "floorSpan", title, 1, accessor);
    // The step starts from the stored span, not the clipped one, and is added as int so that -1
    // does not wrap an unsigned value.
    const float next = float(int(unclippedFloorSpan()) + by);
    if (!ObjectExt::bcPutValueDidChange(this, fw::Value(next), "properties.floorSpan"))
        fw::logf("%s - %@", "-[Stair changeFloorSpan]", "did setup unnecessary undo cmd");
}

void Stair::doDecreaseFloorSpan(AccessorServices* accessor)
{
    if (!canDecreaseFloorSpan()) {
        fw::logf("%s - %@", "-[Stair doDecreaseFloorSpan:]", "![self canDecreaseFloorSpan]");
        return;
    }
    changeFloorSpan(-1, accessor);
}

void Stair::doIncreaseFloorSpan(AccessorServices* accessor)
{
    if (!canIncreaseFloorSpan()) {
        fw::logf("%s - %@", "-[Stair doIncreaseFloorSpan:]", "![self canIncreaseFloorSpan]");
        return;
    }
    changeFloorSpan(1, accessor);
}

// ---------------------------------------------------------------------------
// Step count

namespace {
int automaticStepCount(float storeyHeight) { return int(std::lround(storeyHeight * 0.01f * 5.714286f)); }
}  // namespace

int Stair::doCalculateAutomaticalStepCount(Floor* f) { return automaticStepCount(stairFloors().stackHeightSize(f ? f : floor())); }

// The height matters only for an automatic count; otherwise the stored stairCount is rounded and
// the argument ignored.
int Stair::stairCountForStoreyHeight(float storeyHeight)
{
    return hasAutomaticalStairCount() ? automaticStepCount(storeyHeight)
                                      : int(std::lround(floatForPropertyKey("stairCount")));
}

// Measures the storey of the selected floor, which may lie above the stair's own, so the value
// changes with the floor on show.
float Stair::climbOfShownStorey() { return stairFloors().stackHeightSize(stairFloors().selectedFloor(floor())); }

float Stair::doCalculateHeightPerStep()
{
    Floor* selected = stairFloors().selectedFloor(floor());
    const int n = calculateCurrentStairCount(selected);
    // A storey of 280 with 16 steps gives 17.5 per step; a count of 0 gives 0 instead of a
    // division by zero.
    return n != 0 ? climbOfShownStorey() / float(n) : 0.0f;
}

fw::Value Stair::valueForKeyPath(const QString& keyPath)
{
    // Height, minimum and maximum are the same number, the storey's climb, so they leave no range
    // to choose from, and stored values under these keys are not read here.
    if (keyPath == QLatin1String("properties.height") || keyPath == QLatin1String("properties.minheight") ||
        keyPath == QLatin1String("properties.maxheight"))
        return fw::Value(climbOfShownStorey());
    return Furniture::valueForKeyPath(keyPath);
}

// ---------------------------------------------------------------------------
// Bounds

fw::Rect Stair::doGetBoundsIncludingKnobs()
{
    // On the floors above, the top banister shows: the shape says how far it reaches.
    return topBanisterIsVisible() ? _stairBoundsIncludingKnobs() : doGetBoundsExcludingKnobs();
}

fw::Rect Stair::_stairBoundsIncludingKnobs()
{
    StairShapeExtensions e;
    const float shape = floatForPropertyKey("shape");
    // A NaN or infinite shape asks for index -1, since casting it to int is undefined.
    StairShapeDefinition::shared().fetchForIndex(std::isfinite(shape) ? int(shape) : -1, e, *_properties);
    const fw::Point o = origin();
    const fw::Size s = size();
    // The origin moves out by the negative extensions and the size grows by both: a width of 100
    // extended by 5 and 10 becomes 115, starting 5 earlier.
    return fw::Rect(o.x - e.wExtendNeg, o.y - e.dExtendNeg, s.width + e.wExtendNeg + e.wExtendPos,
                    s.height + e.dExtendNeg + e.dExtendPos);
}

// ---------------------------------------------------------------------------
// Panel material keys

QString Stair::stairPanelMaterialKeyForFloorUnique_Mode(const QString& u) { return kModePrefix + QLatin1Char('+') + u; }
QString Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(const QString& u)
{
    return kCustomMatPrefix + QLatin1Char('+') + u;
}
bool Stair::isStairPanelMaterialKey_Mode(const QString& key) { return key.startsWith(kModePrefix); }
bool Stair::isStairPanelMaterialKey_CustomMat(const QString& key) { return key.startsWith(kCustomMatPrefix); }
bool Stair::isStairPanelMaterialKeyPath_Mode(const QString& k) { return k.startsWith(QStringLiteral("properties.") + kModePrefix); }
bool Stair::isStairPanelMaterialKeyPath_CustomMat(const QString& k)
{
    return k.startsWith(QStringLiteral("properties.") + kCustomMatPrefix);
}

QString Stair::extractFloorUniqueFromKey(const QString& key)
{
    return stairFloorUniqueOf(key, "+[Stair(PanelMaterials) extractFloorUniqueFromKey:]");
}

QString Stair::extractFloorUniqueFromKeyPath(const QString& keyPath)
{
    // properties.stairPanelMaterialMode+F1 is split at the dot, then at the plus sign, and gives
    // F1. A second dot, even inside the floor unique, makes it fail.
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    if (parts.size() != 2) {
        fw::logf("%s - %@ : %@", "+[Stair(PanelMaterials) extractFloorUniqueFromKeyPath:]", "couldn't split correctly", keyPath);
        return {};
    }
    return stairFloorUniqueOf(parts[1], "+[Stair(PanelMaterials) extractFloorUniqueFromKeyPath:]");
}

QString Stair::_convertCustomMatKeyToModeKey(const QString& key)
{
    const QString u = stairFloorUniqueOf(key, "+[Stair(PanelMaterials) _convertCustomMatKeyToModeKey:]");
    return u.isNull() ? QString() : stairPanelMaterialKeyForFloorUnique_Mode(u);
}

QString Stair::_convertModeKeyToCustomMatKey(const QString& key)
{
    const QString u = stairFloorUniqueOf(key, "+[Stair(PanelMaterials) _convertModeKeyToCustomMatKey:]");
    return u.isNull() ? QString() : stairPanelMaterialKeyForFloorUnique_CustomMat(u);
}

void Stair::_ensureStairPanelMaterialsExist()
{
    static const char* const function = "+[Stair(PanelMaterials) _ensureStairPanelMaterialsExist:]";
    const QString configID = fw::Seam<ITemplateMaterials>::get().configIDForRef(document(), kPanelMaterialRef);
    // Without a default material no mode is stored either, so a floor gets neither new entry.
    if (configID.isEmpty()) {
        fw::logf("%s - %@ == NULL", function, "configID");
        return;
    }
    // Covers all levels of the building, not just those in the span, so a longer span later finds
    // its entries. Existing values are kept.
    for (Floor* f : stairFloors().buildingLevels(floor())) {
        const QString u = stairFloors().floorUnique(f);
        // New floors start in mode 0 within the range 0 to 2, the modes _findMConfig handles.
        if (!_properties->containsKey(stairPanelMaterialKeyForFloorUnique_Mode(u)))
            setFloatPropertyForKey(stairPanelMaterialKeyForFloorUnique_Mode(u), 0, 0, 2);
        if (!_properties->containsKey(stairPanelMaterialKeyForFloorUnique_CustomMat(u)))
            setStringPropertyForKey(stairPanelMaterialKeyForFloorUnique_CustomMat(u), configID);
    }
}

void Stair::_ensureStairPanelMaterialsUIExist(AccessorServices* accessor)
{
    bool changed = false;
    const QStringList cut = stairPanelFloorUniques();
    for (Floor* f : stairFloors().buildingLevels(floor())) {
        const QString u = stairFloors().floorUnique(f);
        const QString key = stairPanelMaterialKeyForFloorUnique_CustomMat(u);
        const bool has = _userInterfaceProperties->containsKey(key);
        if (cut.contains(u) && !has) {
            setUIPropertiesForKey(key);
            changed = true;
        } else if (!cut.contains(u) && has) {
            removeUIPropertiesForKey(key);
            changed = true;
        }
    }
    // Entries of floors the building no longer has go too.
    for (const QString& key : stairPanelMaterialCustomMats()) {
        // The keys come as a separate list, so removing entries does not disturb the loop. A key
        // that does not split gives a null unique and goes as well.
        if (!cut.contains(extractFloorUniqueFromKey(key))) {
            removeUIPropertiesForKey(key);
            changed = true;
        }
    }
    resortUIProperties(this);
    if (changed && accessor)
        accessor->RebuildFieldEditors();
}

void Stair::ensureStairPanelMaterialsExist(AccessorServices* accessor)
{
    _ensureStairPanelMaterialsExist();
    _ensureStairPanelMaterialsUIExist(accessor);
}

// Mode 0 takes the ceiling material of the room on the given floor, mode 1 the floor material of
// the room one level up, mode 2 the stored custom material. In mode 1 the top level has no floor
// above and so gets the brick. Failures are logged and answered with a null string, which callers
// test as empty.
QString Stair::_findMConfig(const QString& floorUnique, AccessorServices* accessor)
{
    static const char* const function = "+[Stair(SF) _findMConfig:floorUnique:accessor:]";
    const auto none = [&] {
        fw::logf("%s - %@", function, "no mat defined");
        return QString();
    };
    const fw::Value modeValue = _properties->objectForKey(stairPanelMaterialKeyForFloorUnique_Mode(floorUnique));
    if (modeValue.isNull()) {
        fw::logf("%s - %@ == NULL", function, "modeWrap");
        return none();
    }
    const long mode = std::lround(modeValue.toFloat());
    const std::vector<Floor*> levels = stairFloors().buildingLevels(floor());
    const auto at = std::find_if(levels.begin(), levels.end(),
                                 [&](Floor* f) { return stairFloors().floorUnique(f) == floorUnique; });
    // The room under the stair's centre on a floor; the building's brick where there is none.
    const auto roomMaterial = [&](Floor* f, bool floorSide) {
        QString floorID, ceilingID;
        if (f && stairFloors().roomMaterialsAtPoint(f, centerPoint(), accessor, floorID, ceilingID))
            return floorSide ? floorID : ceilingID;
        return fw::Seam<ITemplateMaterials>::get().brickConfigID(document());
    };
    QString id;
    if (mode == 0) {
        id = roomMaterial(at != levels.end() ? *at : nullptr, false);
    } else if (mode == 1) {
        id = roomMaterial(at != levels.end() && at + 1 != levels.end() ? *(at + 1) : nullptr, true);
    } else if (mode == 2) {
        const QString key = stairPanelMaterialKeyForFloorUnique_CustomMat(floorUnique);
        const fw::Value custom = _properties->objectForKey(key);
        if (custom.isNull()) {
            fw::logf("%s - %@ == NULL ( %@ )", function, "customMatConfigID", key);
            return none();
        }
        id = custom.toString();
    } else {
        fw::logf("%s - unhandled case : %i", function, int(mode));
        return none();
    }
    return id.isEmpty() ? none() : id;
}

// Writes the resolved material into the custom key for modes 0 and 1 as well, so readers such as
// mconfigForCeilingPanel need one key and no mode. A floor that resolves to nothing keeps its
// previous value.
void Stair::_updateStairPanelMaterial(AccessorServices* accessor)
{
    for (const QString& u : stairPanelFloorUniques()) {
        const QString id = _findMConfig(u, accessor);
        if (id.isEmpty()) {
            fw::logf("%s - %@ == NULL", "+[Stair(SF) _updateStairPanelMaterial:accessor:]", "mconfig");
            continue;
        }
        ObjectExt::bcPutValue(this, fw::Value(id), QStringLiteral("properties.") + stairPanelMaterialKeyForFloorUnique_CustomMat(u));
    }
}

QString Stair::mconfigForCeilingPanel(const QString& floorUnique)
{
    return stringForPropertyKey(stairPanelMaterialKeyForFloorUnique_CustomMat(floorUnique));
}

fw::Ref<fw::Dictionary> Stair::uiPropertiesForKey(const QString& key)
{
    if (isStairPanelMaterialKey_CustomMat(key))
        return MaterialEditableUtils::stairPanelFieldDescription(key);
    fw::Ref<fw::Dictionary> d = Furniture::uiPropertiesForKey(key);
    // A stair scales only freely or in its front.
    if (key == "rotation" && d)
        d->setObject(QString("proportional_modes_stair"), "enumGroup");
    return d;
}

QStringList Stair::uiPropertiesSortOrder()
{
    QStringList order = xmlSelectablePrefixUIPropertiesSortOrder();
    order.append(attributeSortOrder());
    // The stair's own materials come last, in this order, then the openings' materials.
    for (const char* key : {"mconfig_id_frame", "mconfig_id_frame_rails", "mconfig_id_frame_element",
                            "mconfig_id_stairs_top", "mconfig_id_stairs_front"}) {
        // Removing first avoids a double entry and moves the key to the end; a key the list did
        // not hold is added all the same.
        order.removeAll(QString::fromLatin1(key));
        order.append(QString::fromLatin1(key));
    }
    order.append(stairPanelMaterialCustomMats());
    return order;
}

QString Stair::getEditorTitleForKey(const QString& key)
{
    // The mode row borrows the title of the custom material for the same floor.
    if (isStairPanelMaterialKey_Mode(key))
        return Furniture::getEditorTitleForKey(_convertModeKeyToCustomMatKey(key));
    return Furniture::getEditorTitleForKey(key);
}

QStringList Stair::stairPanelMaterialCustomMats()
{
    QStringList out;
    for (const QString& key : _userInterfaceProperties->allKeys())
        if (key.startsWith(kCustomMatPrefix))
            out << key;
    // Gives a fixed, descending order by characters, not numbers: endings F1, F2 and F10 come out
    // as F2, F10, F1.
    std::sort(out.begin(), out.end(), std::greater<QString>());
    return out;
}

// ---------------------------------------------------------------------------
// Key paths and drawing order

void Stair::_furnitureSetValue(const fw::Value& value, const QString& k, AccessorServices* a)
{
    if (a && (k == "properties.origin" || k == "properties.rotation" || k == "properties.size")) {
        a->invalidateItemToCGIDUpdater();
        // A stair moved into another room cuts that room's ceiling.
        a->invalidateStairToCGUpdater();
    }
    // The base handles the value before the reactions below, because setPanelMaterial receives
    // only the key and the stair, not the new material itself.
    Furniture::_furnitureSetValue(value, k, a);
    if (!a)
        return;
    if (k == "properties.floorSpan") {
        a->queueReloadModel(this, false);
        a->invalidateItemToCGIDUpdater();
        a->setFullUpdateRequested();
    } else if (isStairPanelMaterialKeyPath_Mode(k)) {
        a->queueReloadModel(this, false);
    } else if (isStairPanelMaterialKeyPath_CustomMat(k) && rootContainer()) {
        // sizeof counts the closing zero, so 12 - 1 = 11 characters are cut off and the bare
        // property key remains. A custom material goes straight to the existing container, while a
        // changed mode queues a reload.
        fw::Seam<IStairScene>::get().setPanelMaterial(rootContainer(), this, k.mid(int(sizeof("properties.")) - 1), a);
    }
}

// The box covers the storey on show, not the whole climb: if that storey starts at 280, is 280
// high and the base height is 0, it runs from 280 to 560.
AABB Stair::calculateAABB(AccessorServices*)
{
    Floor* shown = stairFloors().selectedFloor(floor());
    const float b = fw::Seam<ITemplateObjectFloors>::get().stackHeightStart(shown) + baseheight();
    return AABBOverPlanRect(closeBounds(), b, b + stairFloors().stackHeightSize(shown));
}

// The stair ranks high only while the selected floor is one it is modelled on; elsewhere it gets
// 400000. With a wall height of 250 it gets 902500, or 912500 when selected.
void Stair::calculateSortLevel(AccessorServices*)
{
    Floor* selected = stairFloors().selectedFloor(floor());
    const std::vector<Floor*> models = getFloorsForStairModels();
    if (selected && std::find(models.begin(), models.end(), selected) != models.end())
        setSortLevel(900000.0f + (isSelected() ? 10000.0f : 0.0f) + 10.0f * stairFloors().defaultWallHeight(selected));
    else
        setSortLevel(400000.0f);
}
