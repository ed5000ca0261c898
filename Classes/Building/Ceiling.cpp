/*
 * Keeps one room's floor and ceiling surfaces as a selectable plan item. Initialisation fills the
 * property dictionary and two planes from a characteristic or from defaults. Later edits pass
 * through setValueForKeyPath, which updates planes, walls, nodes or the group, lets the base class
 * store the value and then queues the scene update. Links to walls and groups are looked up in the
 * floor's maps by unique, and reaching a group object also needs an accessor. The ceiling at a
 * point is found by a plain scan or through CeilingPointFinder, an index that bringUp updates in
 * place or refuses to.
 */
#include "Classes/Building/Ceiling.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Building/VirtualNode.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/SCEditorOpening.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/PlanItem.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
void setupCeiling(fw::Class& c)
{
    // The context menu's target-action item.
    c.addMethod("flipDelta", [](fw::Object* o, const fw::Arguments&) {
        static_cast<Ceiling*>(o)->flipDelta();
        return fw::Value();
    });
    // The inspector's sloped-ceiling button performs it on the ceiling.
    c.addMethod("showSCEditorPanel", [](fw::Object* o, const fw::Arguments&) {
        static_cast<Ceiling*>(o)->showSCEditorPanel();
        return fw::Value();
    });
}
}  // namespace

FW_DEFINE_CLASS_WITH(Ceiling, CSelectable, fw::NotArchivable, setupCeiling)

Ceiling::Ceiling() = default;

CharacteristicCache* CharacteristicCacheOf(Floor* floor)
{
    IModelDocument* doc = floor ? floor->document() : nullptr;
    return doc ? CharacteristicCache::of(doc->characteristicCache()) : nullptr;
}

// The planes come from the characteristic, evaluated at the centre point, or else are flat: the
// floor at height 0 and the ceiling at the floor's default wall height. With no characteristic and
// a default wall height of 250, the ceiling plane is level at 250. False is returned only when the
// base class refuses.
bool Ceiling::initWithAccessor(AccessorFloor& accessor, Room* room, Characteristic* c)
{
    if (!CSelectable::initWithAccessor(accessor, room))
        return false;
    _addStandardProperties(c);
    QString fs, cs;
    if (c) {
        const fw::Point m = centerPoint();
        fs = c->floorPlaneDescStrAtPoint(m);
        cs = c->ceilingPlaneDescStrAtPoint(m);
        // An old characteristic is expected to hold no planes, so each missing one is derived from
        // the room's nodes. One that is there is logged and kept.
        if (c->isVersionBeforeIntroducingSCSupport()) {
            const std::vector<IRoomNode*> nodes = room ? room->nodeList() : std::vector<IRoomNode*>();
            if (!fs.isNull())
                fw::logf("%s - %@", "-[Ceiling initWithAccessor:room:characteristic:]", "old characteristic shouldn't have a floor plane");
            else
                fs = Characteristic::tryToConvertFloorPlaneDescStrFromRoomNodes(nodes);
            if (!cs.isNull())
                fw::logf("%s - %@", "-[Ceiling initWithAccessor:room:characteristic:]", "old characteristic shouldn't have a ceiling plane");
            else
                cs = Characteristic::tryToConvertCeilingPlaneDescStrFromRoomNodes(nodes);
        }
    }
    // Only a null string counts as no description; an empty one would still go to the decoder.
    _floorPlane = fs.isNull() ? PlaneDesc::planeDescWithHeight(0) : PlaneDesc::planeDescWithEncodeString(fs);
    _ceilingPlane = cs.isNull() ? PlaneDesc::planeDescWithHeight(accessor.floor ? accessor.floor->defaultWallHeight() : 0)
                                : PlaneDesc::planeDescWithEncodeString(cs);
    return true;
}

// Fills values and inspector entries together. A texture comes from the characteristic if it names
// one, else from the building's defaults. A missing characteristic or building is logged and
// doesn't stop the rest.
void Ceiling::_addStandardProperties(Characteristic* c)
{
    if (!c)
        fw::logf("%s - %@ == NULL", "-[Ceiling addStandardProperties:]", "pCharacteristic");
    if (c)
        _triangleNodeUniques.append(c->nodeUniquesForSCTriangle());
    setUIPropertiesForKey("className");
    setUIPropertiesForKey("propertiesTopic");
    _properties->setObject(c && !c->name().isNull() ? c->name() : QString(""), "name");
    setUIPropertiesForKey("ceilingGroupName");
    setUIPropertiesForKey("ceilingGroupArea");
    setUIPropertiesForKey("showSCEditorPanel");
    Building* b = building();
    if (!b)
        fw::logf("%s - %@ == NULL", "-[Ceiling addStandardProperties:]", "_selectableRefs->building");
    const QString floorID = c && !c->floorConfigID().isNull() ? c->floorConfigID() : (b ? b->defaultCeilingTextureConfigIDForFloor() : QString());
    const QString ceilingID =
        c && !c->ceilingConfigID().isNull() ? c->ceilingConfigID() : (b ? b->defaultCeilingTextureConfigIDForCeiling() : QString());
    _properties->setObject(floorID, "mconfig_id_floorTexture");
    setUIPropertiesForKey("mconfig_id_floorTexture");
    _properties->setObject(ceilingID, "mconfig_id_ceilingTexture");
    setUIPropertiesForKey("mconfig_id_ceilingTexture");
    // The wall texture entry is offered only if at least one wall is real, since
    // changeWallMaterialWithKeyPath skips virtual walls.
    if (!isVirtualCeiling())
        setUIPropertiesForKey("mconfig_id_wallTexture");
    // The characteristic's flag is optional, so its presence is tested before its value. An absent
    // flag gives 1 (visible), a present false gives 0.
    const float ceilingVisible = c && c->ceilingPartIsVisibleInScene() ? (*c->ceilingPartIsVisibleInScene() ? 1.0f : 0.0f) : 1.0f;
    const float floorVisible = c && c->floorPartIsVisibleInScene() ? (*c->floorPartIsVisibleInScene() ? 1.0f : 0.0f) : 1.0f;
    setFloatPropertyForKey("ceilingPartIsVisibleInScene", ceilingVisible, 0, 1);
    setFloatPropertyForKey("floorPartIsVisibleInScene", floorVisible, 0, 1);
    resortUIProperties(this);
}

QString Ceiling::floorConfigID() const { return _properties->objectForKey("mconfig_id_floorTexture").toString(); }
QString Ceiling::ceilingConfigID() const { return _properties->objectForKey("mconfig_id_ceilingTexture").toString(); }
bool Ceiling::ceilingPartIsVisibleInScene() const { return _properties->objectForKey("ceilingPartIsVisibleInScene").toDouble() == 1; }
bool Ceiling::floorPartIsVisibleInScene() const { return _properties->objectForKey("floorPartIsVisibleInScene").toDouble() == 1; }

// Hands out the stored node uniques only while the room contains them; otherwise the answer is an
// empty list and the stored one stays as it is.
QStringList Ceiling::nodeUniquesForSCTriangle() const
{
    return room() && room()->containsNodeUniques(_triangleNodeUniques) ? _triangleNodeUniques : QStringList();
}

RoomSurfaceSettings Ceiling::roomSurfaceSettings() const
{
    RoomSurfaceSettings s;
    s.floorConfigID = floorConfigID();
    s.ceilingConfigID = ceilingConfigID();
    s.floorPlaneDescStr = _floorPlane ? _floorPlane->encodeString() : QString();
    s.ceilingPlaneDescStr = _ceilingPlane ? _ceilingPlane->encodeString() : QString();
    s.nodeUniquesForSCTriangle = nodeUniquesForSCTriangle();
    s.ceilingPartIsVisibleInScene = ceilingPartIsVisibleInScene();
    s.floorPartIsVisibleInScene = floorPartIsVisibleInScene();
    return s;
}

// Counts the ceiling, not its surfaces: an ID used for both floor and ceiling still gives 1.
int Ceiling::configIDUseCount(const QString& id) { return id == floorConfigID() || id == ceilingConfigID() ? 1 : 0; }

float Ceiling::ceilingHeightAt(const fw::Point& p) const { return _ceilingPlane ? PlaneHeightAt(_ceilingPlane->plane(), p.x, p.y) : 0; }

// A missing plane gives NaN here, where ceilingHeightAt gives 0, so a caller can tell no plane
// from a plane at height 0. NaN never equals itself and has to be tested with isnan.
float Ceiling::planeHeightForWalls(bool floorPlane, const fw::Point& p) const
{
    PlaneDesc* plane = floorPlane ? _floorPlane.get() : _ceilingPlane.get();
    return plane ? PlaneHeightAt(plane->plane(), p.x, p.y) : std::numeric_limits<float>::quiet_NaN();
}

// Prefers the accessor behind the passed services and falls back to the reading scope when they
// lead to none. The scope is declared outside the branch so that it lasts through the lookup.
fw::Object* Ceiling::ceilingGroupForWalls(AccessorServices* services)
{
    AccessorDoc* accessor = WNCAccessorScope::docOf(services);
    WNCAccessorScope scope(floor(), AccessorReason::AdHocRead, false);
    if (!accessor)
        accessor = scope.get();
    return accessor ? ceilingGroup(*accessor) : nullptr;
}

// ---------------------------------------------------------------------------
// Group relations

QString Ceiling::ceilingGroupUnique() const
{
    Floor* f = floor();
    auto* map = f ? dynamic_cast<CToCGMap*>(f->floorRefs().cToCGMap.get()) : nullptr;
    return map ? map->ceilingGroupUniqueForCeilingUnique(const_cast<Ceiling*>(this)->unique()) : QString();
}

// Resolves the group's unique to an object through the floor. Callers have to handle null, which
// is logged and returned when the floor, the unique or the group is missing.
CeilingGroup* Ceiling::ceilingGroup(AccessorDoc& accessor) const
{
    Floor* f = floor();
    const QString u = ceilingGroupUnique();
    CeilingGroup* g = f && !u.isNull() ? dynamic_cast<CeilingGroup*>(f->getCeilingGroupForUnique(u, accessor)) : nullptr;
    if (!g)
        fw::logf("%s - %@ == NULL", "-[Ceiling ceilingGroup:]", "result");
    return g;
}

// The map's list includes this ceiling, so a list of one means alone. Without a list the answer is
// false, the same as for a group of several.
bool Ceiling::isAloneInGroup() const
{
    Floor* f = floor();
    auto* map = f ? dynamic_cast<CToCGMap*>(f->floorRefs().cToCGMap.get()) : nullptr;
    const QStringList* list = map ? map->fetchCeilingUniquesForCeilingUnique(const_cast<Ceiling*>(this)->unique()) : nullptr;
    if (!list) {
        fw::logf("%s - %@ == NULL", "-[Ceiling isAloneInGroup:]", "ceilingUniques");
        return false;
    }
    return list->size() == 1;
}

// Counts from 1: the first ceiling gives 1, the third 3. A missing group or entry is logged and
// gives 1 as well, so 1 doesn't prove membership.
int Ceiling::indexInCeilingGroup(AccessorDoc& accessor) const
{
    CeilingGroup* g = ceilingGroup(accessor);
    if (!g) {
        fw::logf("%s - %@ == NULL", "-[Ceiling indexInCeilingGroup:]", "cg");
        return 1;
    }
    const qsizetype i = g->ceilingUniques().indexOf(const_cast<Ceiling*>(this)->unique());
    if (i < 0) {
        fw::logf("%s - %@", "-[Ceiling indexInCeilingGroup:]", "i == NSNotFound");
        return 1;
    }
    return int(i) + 1;
}

// With group name Kitchen and own name Bay, a ceiling alone in its group gives Kitchen, another
// gives Kitchen (Bay). Without an own name the second ceiling gives Kitchen (2), without a group
// name the result is Bay, and with neither it is the localized text for an unnamed room.
QString Ceiling::nameForSCUndo(AccessorDoc& accessor) const
{
    CeilingGroup* g = ceilingGroup(accessor);
    const QString groupName = g ? g->name() : QString("");
    // Being alone settles it, even if the group's name is empty.
    if (g && isAloneInGroup())
        return groupName;
    const QString own = name();
    if (!groupName.isEmpty() && !own.isEmpty())
        return fw::format("%@ (%@)", groupName, own);
    if (!groupName.isEmpty())
        return fw::format("%@ (%i)", groupName, indexInCeilingGroup(accessor));
    if (!own.isEmpty())
        return own;
    return fw::Bundle::mainBundle().localizedString("STR_UNNAMED_ROOM", QString(""), QString());
}

// Own keys are answered first, then the base class is asked. An unknown key is logged and gets an
// empty dictionary instead of null.
fw::Ref<fw::Dictionary> Ceiling::uiPropertiesForKey(const QString& key)
{
    auto localized = [](const QString& k) { return fw::Bundle::mainBundle().localizedString(k, QString(""), QString()); };
    auto entry = [&](const char* editorClass, const char* titleKey, const char* title, bool localize = true) {
        return fw::Dictionary::create({{"editorClass", QString(editorClass)},
                                       {titleKey, localize ? localized(QString(title)) : QString(title)}});
    };
    auto material = [&](const char* editorClass, const char* title) {
        fw::Ref<fw::Dictionary> d = entry(editorClass, "editorTitle", title);
        d->setObject(key, "materialNodeKey");
        return d;
    };
    // Both toggles share one editor class and differ in mode: 1 for the ceiling part, 2 for the
    // floor part. The title is taken literally, not looked up.
    auto toggle = [&](int mode) {
        fw::Ref<fw::Dictionary> d = entry("CeilingOrFloorToggleButton", "editorTitle", "NO TITLE", false);
        d->setObject(mode, "mode");
        return d;
    };
    if (key == "ceilingGroupTopic")
        return entry("Topic", "title", "STR_ATTRIBUTES_TOPIC");
    if (key == "ceilingGroupName")
        return entry("TextField", "editorTitle", "STR_ITEM_NAME");
    if (key == "ceilingGroupArea")
        return entry("AreaLabel", "editorTitle", "STR_CEILING_AREA");
    if (key == "ceilingTopic")
        return entry("Topic", "title", "STR_SUB_CEILING_TOPIC");
    if (key == "ceilingName")
        return entry("TextField", "editorTitle", "STR_SUB_CEILING_NAME");
    if (key == "ceilingArea")
        return entry("AreaLabel", "editorTitle", "STR_SUB_CEILING_AREA");
    if (key == "mconfig_id_floorTexture")
        return material("MConfigEditor", "STR_CEILING_TEXTURE_AND_COLOR_FLOOR");
    if (key == "mconfig_id_ceilingTexture")
        return material("MConfigEditor", "STR_CEILING_TEXTURE_AND_COLOR_CEILING");
    if (key == "mconfig_id_wallTexture")
        return material("MultiMConfigEditor", "STR_CEILING_TEXTURE_AND_COLOR_WALLS");
    if (key == "ceilingPartIsVisibleInScene")
        return toggle(1);
    if (key == "floorPartIsVisibleInScene")
        return toggle(2);
    if (fw::Ref<fw::Dictionary> inherited = CSelectable::uiPropertiesForKey(key))
        return inherited;
    fw::logf("%s - %@ : %@", "-[Ceiling uiPropertiesForKey:]", "no ui properties defined for key", key);
    return fw::make<fw::Dictionary>();
}

void Ceiling::fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                          AccessorServices* accessor)
{
    // Adds or removes a set of keys by one condition; two calls with opposite conditions swap one
    // set for another.
    auto setEntries = [this](std::initializer_list<const char*> keys, bool present) {
        for (const char* k : keys)
            if (present)
                setUIPropertiesForKey(QString::fromLatin1(k));
            else
                removeUIPropertiesForKey(QString::fromLatin1(k));
    };
    if (keyPath == "isAloneInGroup") {
        // A room of several ceilings shows the part under the pointer as well.
        setEntries({"ceilingTopic", "ceilingName", "ceilingArea"}, !isAloneInGroup());
    } else if (keyPath == "properties.shapeModeForCeiling") {
        // The value is cut to an integer first, so 0.4 counts as 0 and keeps the plain height
        // entry, while 1 swaps it for the advanced ones.
        const bool advanced = int(value.toFloat()) != 0;
        setEntries({"height"}, !advanced);
        setEntries({"advancedHeight", "achHint"}, advanced);
    } else {
        fw::logf("%s - %@ : %@", "-[Ceiling fieAdjustToChangeForKeyPath:value:target:accessor:]", "key path not supported",
                 keyPath);
    }
    Selectable::fieAdjustToChangeForKeyPath(keyPath, value, target, accessor);
}

void Ceiling::showSCEditorPanel()
{
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    fw::Seam<ISCEditorOpening>::get().showSCEditorPanelWithFieSender(this, scope.services());
}

QStringList Ceiling::uiPropertiesSortOrder()
{
    return {"className",
            "propertiesTopic",
            "ceilingGroupName",
            "ceilingGroupArea",
            "ceilingTopic",
            "ceilingName",
            "ceilingArea",
            "showSCEditorPanel",
            "height",
            "mconfig_id_floorTexture",
            "mconfig_id_ceilingTexture",
            "mconfig_id_wallTexture",
            "ceilingPartIsVisibleInScene",
            "floorPartIsVisibleInScene"};
}

// One real wall is enough for false, and a room without walls answers true.
bool Ceiling::isVirtualCeiling() const
{
    for (Wall* w : _roomWalls())
        if (!w->isVirtualWall())
            return false;
    return true;
}

// A checksum that depends on node order: each unique is weighted by its position, counted from 0.
// Uniques 5, 7, 9 give 0 + 7 + 18 = 25, while 7, 5, 9 give 23. The first node's value adds
// nothing. The sum wraps in unsigned arithmetic and is printed as a signed number, so it can be
// negative.
QString Ceiling::ceilingHashString() const
{
    quint32 sum = 0;
    quint32 i = 0;
    if (room())
        for (const RoomNodeRef& n : room()->nodes())
            sum += i++ * quint32(n->unique().toInt());
    return fw::format("%i", int(sum));
}

namespace {
// A ceiling's inner outline lies within its room's nodes (kept bounds, no outline built),
// widened by the widest wall.
constexpr double OutlineMargin = CeilingCells::OutlineMargin;

// Rules a point out cheaply; a false answer doesn't prove the point is inside. A default rectangle
// means there are no bounds to judge by, so nothing is ruled out. If the margin were 10 and the
// bounds ran from x 0 to 400, x = 410 would still pass and 411 would be outside.
bool outside(const fw::Rect& b, const fw::Point& p)
{
    return b != fw::Rect()
           && (p.x < b.origin.x - OutlineMargin || p.y < b.origin.y - OutlineMargin || p.x > b.origin.x + b.size.width + OutlineMargin
               || p.y > b.origin.y + b.size.height + OutlineMargin);
}

// NaN compares false with everything, so such a point can't be ruled out by bounds or placed in a
// cell.
bool checkable(const fw::Point& p) { return !std::isnan(p.x) && !std::isnan(p.y); }
}  // namespace

// Goes on to the end of the list after a hit, so where two ceilings contain the point the later
// one is returned. CeilingPointFinder has to keep to the same rule.
Ceiling* Ceiling::ceilingForPoint(const fw::Point& p, Floor* floor, AccessorDoc& accessor)
{
    fw::Array* list = floor ? floor->getCeilings(accessor) : nullptr;
    if (!list)
        return nullptr;
    // Most ceilings are passed over by their bounds, without building an outline.
    Ceiling* found = nullptr;
    for (const fw::Value& v : *list)
        if (auto* c = v.as<Ceiling>(); c && !(checkable(p) && outside(c->CSelectable::bounds(1), p)) && c->containsPoint(p))
            found = c;
    return found;
}

CeilingPointFinder::CeilingPointFinder(Floor* floor, AccessorDoc& accessor)
{
    make(floor ? floor->getCeilings(accessor) : nullptr);
}

// ceilings_ and filed_ run in parallel: slot k holds a ceiling and the bounds it was filed under.
// items_ records each list entry with its slot, or -1 if it isn't a ceiling.
void CeilingPointFinder::make(fw::Array* list)
{
    items_.clear(), ceilings_.clear(), filed_.clear(), cells_.clear();
    gone_ = 0;
    if (!list)
        return;
    items_.reserve(size_t(list->count()));
    for (const fw::Value& v : *list) {
        auto* c = v.as<Ceiling>();
        items_.emplace_back(fw::Ref<fw::Object>(v.toObject()), c ? qint64(ceilings_.size()) : -1);
        if (c) {
            ceilings_.push_back(c);
            filed_.push_back(c->CSelectable::bounds(1));
        }
    }
    cells_.sort(filed_);
    // This and the next two values are the baseline from which bringUp judges whether too much has
    // changed.
    madeWith_ = ceilings_.size();
    cameSince_ = 0;
    everywhereMade_ = cells_.everywhereCount();
}

// False means the update was refused and the index doesn't match the current list. The refusals
// all come before the cells and slots are touched; keep it that way, or a refused call would leave
// the index half changed.
bool CeilingPointFinder::bringUp(Floor* floor, AccessorDoc& accessor, const std::vector<fw::Rect>& changedAreas)
{
    reread_ = 0;
    fw::Array* list = floor ? floor->getCeilings(accessor) : nullptr;
    if (!list)
        return false;
    // The items both hold in the same order stay; the others went, or came at the list's end.
    const std::vector<fw::Value>& now = list->values();
    size_t i = 0, j = 0;
    std::vector<qint64> went;
    // Matches by identity, passing over old items until one equals the current new one. From A B C
    // D to A C D E, B is passed over and counts as gone, and E is left over as new. An entry
    // inserted in the middle makes the later old ones fail to match, so they both go and come. The
    // index is already advanced when the slot is read, hence i - 1.
    while (i < items_.size() && j < now.size()) {
        if (items_[i].first.get() == now[j].toObject())
            ++i, ++j;
        else if (items_[i++].second >= 0)
            went.push_back(items_[i - 1].second);
    }
    for (; i < items_.size(); ++i)
        if (items_[i].second >= 0)
            went.push_back(items_[i].second);
    // What the walk left over in the new list has come. Two limits follow: too many emptied slots,
    // or more arrivals since make than it started with. With 10 slots and no arrivals, 5 gone
    // passes, since 10 is not above 10, and 6 gone refuses.
    std::vector<Ceiling*> came;
    for (size_t k = j; k < now.size(); ++k)
        if (auto* c = now[k].as<Ceiling>())
            came.push_back(c);
    // Those that came go after every one kept, in list order: the later still wins.
    if ((gone_ + went.size()) * 2 > ceilings_.size() + came.size() || cameSince_ + came.size() > madeWith_)
        return false;
    // Reading the corners of those that came costs no more than filing them does.
    std::vector<fw::Rect> cameBounds;
    cameBounds.reserve(came.size());
    // Counts arrivals that can't be filed in cells and would be offered for every point, which
    // slows each lookup. With none at make, up to 8 are accepted and a ninth leads to a refusal.
    size_t everywhere = 0;
    for (Ceiling* c : came) {
        cameBounds.push_back(c->CSelectable::bounds(1));
        everywhere += cells_.filesInCells(cameBounds.back()) ? 0 : 1;
    }
    if (cells_.everywhereCount() + everywhere > 2 * everywhereMade_ + 8)
        return false;
    cameSince_ += came.size();
    for (qint64 g : went) {
        // Unfiling takes the rectangle the ceiling was filed under, not its present bounds. The
        // slot is emptied instead of erased because the cells refer to slots by number.
        cells_.unfile(size_t(g), filed_[size_t(g)]);
        ceilings_[size_t(g)] = nullptr;
        ++gone_;
    }
    items_.resize(j);
    size_t next = 0;
    for (size_t k = j; k < now.size(); ++k) {
        auto* c = now[k].as<Ceiling>();
        items_.emplace_back(fw::Ref<fw::Object>(now[k].toObject()), c ? qint64(ceilings_.size()) : -1);
        if (c) {
            ceilings_.push_back(c);
            filed_.push_back(cameBounds[next++]);
            // Arrivals take new slots at the end. Reusing an emptied one would give them an
            // earlier place in the order.
            cells_.file(ceilings_.size() - 1, filed_.back());
        }
    }
    // Only a ceiling filed where corners changed (or kept for every point) can be filed wrongly.
    std::vector<size_t> reach;
    // Each area is widened on all sides. With a margin of 10, x 100 and width 50 become 90 and 70,
    // so the area spans 90 to 160.
    for (const fw::Rect& area : changedAreas)
        cells_.visitArea(fw::Rect(area.origin.x - CeilingCells::OutlineMargin, area.origin.y - CeilingCells::OutlineMargin,
                                  area.size.width + 2 * CeilingCells::OutlineMargin,
                                  area.size.height + 2 * CeilingCells::OutlineMargin),
                         [&](size_t k) { reach.push_back(k); });
    if (changedAreas.empty())
        for (size_t k = 0; k < ceilings_.size(); ++k)
            if (ceilings_[k] && filed_[k] == fw::Rect())
                reach.push_back(k);
    // A slot can be reported more than once when areas overlap; dropping repeats lets each ceiling
    // be read once.
    std::sort(reach.begin(), reach.end());
    reach.erase(std::unique(reach.begin(), reach.end()), reach.end());
    for (size_t k : reach) {
        Ceiling* c = ceilings_[k];
        if (!c)
            continue;
        ++reread_;
        const fw::Rect b = c->CSelectable::bounds(1);
        if (b == filed_[k])
            continue;
        // The old rectangle is needed to take the ceiling out of its cells, so filed_ is
        // overwritten last.
        cells_.unfile(k, filed_[k]);
        cells_.file(k, b);
        filed_[k] = b;
    }
    return true;
}

// Only narrows the choice: the ceilings returned need not contain the point. Emptied slots are
// left out.
std::vector<Ceiling*> CeilingPointFinder::candidatesAt(const fw::Point& p) const
{
    std::vector<Ceiling*> at;
    cells_.visit(p, [&](size_t i) {
        if (ceilings_[i])
            at.push_back(ceilings_[i]);
    });
    return at;
}

Ceiling* CeilingPointFinder::ceilingForPoint(const fw::Point& p) const
{
    Ceiling* found = nullptr;
    if (!checkable(p)) {
        // As the scan: every ceiling is asked (and refuses the point).
        for (Ceiling* c : ceilings_)
            if (c && c->containsPoint(p))
                found = c;
        return found;
    }
    // The later in the list wins, as in the scan.
    cells_.visit(p, [&](size_t i) {
        // Slots emptied by bringUp are null. The bounds are tested first, as containsPoint costs
        // more. Each hit overwrites the last, so the result depends on visit going through the
        // slots in ascending order.
        Ceiling* c = ceilings_[i];
        if (c && !outside(c->CSelectable::bounds(1), p) && c->containsPoint(p))
            found = c;
    });
    return found;
}

// ---------------------------------------------------------------------------
// As a plan item

bool Ceiling::checkPointInObject(fw::Point p)
{
    // Nodes and walls take precedence: a point on one of them is refused even though it lies
    // within the outline, so the ceiling doesn't claim it.
    if (!containsPoint(p))
        return false;
    if (room()) {
        for (const RoomNodeRef& n : room()->nodes())
            if (auto* node = dynamic_cast<Node*>(n.get()); node && node->checkPointInObject(p))
                return false;
        for (Wall* w : _roomWalls())
            if (w->checkPointInObject(p))
                return false;
    }
    return true;
}

void Ceiling::calculateSortLevel(AccessorServices*) { setSortLevel(0.1f / std::max(0.1f, area()) * 10000 + 300000); }

void Ceiling::documentDidLoadFirstTime(AccessorServices* accessor)
{
    Floor* f = floor();
    if (auto* map = f ? dynamic_cast<ItemToCGIDMap_Floor*>(f->floorRefs().itemToCGIDMap.get()) : nullptr)
        map->addCeilingUnique(unique());
    else
        fw::logf("%s - %@ == NULL", "-[Ceiling documentDidLoadFirstTime:]", "pAccessor.floorRefs");
    // Null will do for the scene, because constructObjects3D doesn't use that parameter. The 3D
    // objects are made even when the map was missing.
    constructObjects3D(nullptr, accessor);
}

void Ceiling::removeFromDocument(AccessorServices*)
{
    Floor* f = floor();
    if (auto* map = f ? dynamic_cast<ItemToCGIDMap_Floor*>(f->floorRefs().itemToCGIDMap.get()) : nullptr)
        map->removeCeilingUnique(unique());
}

// A ceiling holds nothing the floor's maps have not already let go of.
void Ceiling::prepareDelete() {}

// ---------------------------------------------------------------------------
// Inner points: on the wall side lines that face the room

MLine Ceiling::_sideLine(Wall* w) const
{
    // The map tells which ceiling lies on each side of a wall. The left is tested first, so a wall
    // with this ceiling on both sides gives its left line. Without a match the central line is
    // used.
    Floor* f = floor();
    auto* map = f ? dynamic_cast<WallToCeilingMap*>(f->floorRefs().wallToCeilingMap.get()) : nullptr;
    const QString me = const_cast<Ceiling*>(this)->unique();
    if (map && map->leftSideCeilingUniqueForWallUnique(w->unique()) == me)
        return w->leftLine();
    if (map && map->rightSideCeilingUniqueForWallUnique(w->unique()) == me)
        return w->rightLine();
    return w->centralLine();
}

// Builds an inner corner per wall by crossing the side lines of neighbouring walls. For lines x =
// 10 and y = 10 at node (0, 0) the inner point is (10, 10). The list is empty for an invalid room
// or one without walls, and ends early where two neighbours share no node.
NodeStubList Ceiling::_tryToBuildInnerPoints()
{
    static const char* const function = "-[Ceiling _tryToBuildInnerPoints]";
    NodeStubList list;
    if (!roomIsValid())
        return list;
    const std::vector<Wall*> walls = _roomWalls();
    if (walls.empty())
        return list;
    // Starting from the last wall closes the ring: the first point is the corner between the last
    // and first walls.
    Wall* prev = walls.back();
    MLine prevLine = _sideLine(prev);
    for (Wall* w : walls) {
        const MLine line = _sideLine(w);
        Node* n = _sharedNode(prev, w, function);
        if (!n)
            return list;
        fw::Point p;
        // Nearly parallel lines cross far away or not at all, so the node is projected onto the
        // previous wall's line instead.
        if (LinesAreParallelWithTolerance(prevLine, line, 1) || LinesAreInverseParallelWithTolerance(prevLine, line, 1)) {
            p = PointProjectedOntoLine(n->origin(), prevLine);
        } else if (!endlessesDoIntersect(prevLine, line, &p)) {
            p = n->origin();
            fw::logf("%s - %@ : %@, %@, %@, %@", function, "no intersection found", prev->unique(), w->unique(),
                     fw::format("%1.3f", double(prev->angle())), fw::format("%1.3f", double(w->angle())));
        }
        list.push_back(VirtualNode::virtualNodeWithPoint(p, n->height(), n->offsetToFloor(), n->unique(), n));
        prev = w;
        prevLine = line;
    }
    return list;
}

bool Ceiling::innerPointsEncloseNothing()
{
    // Decided on the room's nodes and its walls' widths, not on the side lines: at a junction this
    // tight the walls' faces bend or collapse onto a node, and which way the room was walked
    // would decide the answer. Each wall's room-side face is taken parallel to its axis, at the
    // least distance its width and offset allow; when those faces cross over, the room is
    // narrower than its walls.
    static const char* const function = "-[Ceiling _tryToBuildInnerPoints]";
    // False is also the answer where nothing can be decided: an invalid room, fewer than three
    // walls, a missing shared node, zero area or a wall of no length.
    if (!roomIsValid())
        return false;
    const std::vector<Wall*> walls = _roomWalls();
    const size_t n = walls.size();
    if (n < 3)
        return false;
    std::vector<fw::Point> nodes;
    nodes.reserve(n);
    Wall* prev = walls.back();
    for (Wall* w : walls) {
        Node* shared = _sharedNode(prev, w, function);
        if (!shared)
            return false;
        nodes.push_back(shared->origin());
        prev = w;
    }
    // The shoelace sum is twice the signed area; only its sign is used, so it isn't halved. The
    // square (0,0), (100,0), (100,100), (0,100) gives 20000, and -20000 when walked the other way.
    double nodeArea = 0;
    for (size_t i = 0; i < n; ++i)
        nodeArea += double(nodes[i].x) * nodes[(i + 1) % n].y - double(nodes[(i + 1) % n].x) * nodes[i].y;
    if (nodeArea == 0)
        return false;
    const double inward = nodeArea > 0 ? 1 : -1;
    // Wall i runs from node i to node i + 1: its face as a point on it and a unit direction.
    struct Face {
        double px, py, dx, dy;
    };
    std::vector<Face> faces(n);
    for (size_t i = 0; i < n; ++i) {
        const fw::Point& p = nodes[i];
        const fw::Point& q = nodes[(i + 1) % n];
        const double length = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
        if (!(length > 0))
            return false;
        const double dx = (double(q.x) - p.x) / length, dy = (double(q.y) - p.y) / length;
        // Width 30 with delta 5 leaves 15 - 5 = 10. With delta 20 the difference is negative and
        // is held at 0, so the face stays on the axis.
        const double offset = std::max(0.0, double(walls[i]->lineWidth()) / 2 - std::fabs(double(walls[i]->delta())));
        // The direction turned by a quarter points into the room when inward is 1. The wall from
        // (0,0) to (100,0) with offset 10 has its face through (0,10).
        faces[i] = {p.x - inward * dy * offset, p.y + inward * dx * offset, dx, dy};
    }
    std::vector<fw::Point> inner(n);
    for (size_t i = 0; i < n; ++i) {
        const Face& a = faces[(i + n - 1) % n];
        const Face& b = faces[i];
        const double cross = a.dx * b.dy - a.dy * b.dx;
        // Both directions have length 1, so cross is the sine of the angle between them; near 0
        // the division below would blow up.
        if (std::fabs(cross) < 1e-12) {
            // One line on: the node itself, halfway between the two faces.
            const double ox = (a.px - nodes[(i + n - 1) % n].x + b.px - nodes[i].x) / 2;
            const double oy = (a.py - nodes[(i + n - 1) % n].y + b.py - nodes[i].y) / 2;
            inner[i] = fw::Point(nodes[i].x + ox, nodes[i].y + oy);
            continue;
        }
        // t is the distance along face a to where it meets face b. In the 100 square with offset
        // 10, the left face starts at (10,100) heading (0,-1) and the next at (0,10) heading
        // (1,0): cross is 1, t is 90 and the corner is (10,10).
        const double t = ((b.px - a.px) * b.dy - (b.py - a.py) * b.dx) / cross;
        inner[i] = fw::Point(a.px + t * a.dx, a.py + t * a.dy);
    }
    // Face i holds inner points i and i + 1. A face that still runs along its wall bounds some
    // floor; when every one runs backwards (a triangle shrunk past its incircle turns round
    // without changing its winding), the faces enclose nothing of the room.
    for (size_t i = 0; i < n; ++i) {
        const fw::Point& p = inner[i];
        const fw::Point& q = inner[(i + 1) % n];
        // The dot product is positive while the face runs the way of its wall. In a square of side
        // 100 with offset 10 a face goes from 10 to 90, giving 80 and the answer false. With side
        // 15 it goes from 10 to 5, giving -5 on all four sides, so the answer is true.
        if ((double(q.x) - p.x) * faces[i].dx + (double(q.y) - p.y) * faces[i].dy > 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Key paths

namespace {
// The ceiling's group as the inspector's key paths reach it: under the live accessor, else under
// a reading accessor of its own.
template <class Use>
auto withCeilingGroup(const Ceiling& ceiling, Use use)
{
    // The callback runs while the accessor is still open, and has to accept null for a group that
    // can't be found.
    if (AccessorDoc* live = GetCurrentAccessor())
        return use(ceiling.ceilingGroup(*live));
    WNCAccessorScope scope(ceiling.floor(), AccessorReason::AdHocRead, false);
    return use(scope.get() ? ceiling.ceilingGroup(*scope.get()) : nullptr);
}
}  // namespace

// Answers the paths whose values come from the group, the planes, the walls or the nodes, and
// leaves the rest to the base class. For wall texture and height, the first wall and the first
// node stand for the whole room.
fw::Value Ceiling::valueForKeyPath(const QString& keyPath)
{
    if (keyPath == "properties.ceilingName")
        return name();
    if (keyPath == "properties.ceilingGroupName")
        return withCeilingGroup(*this, [](CeilingGroup* g) { return g ? g->name() : QString(""); });
    if (keyPath == "properties.ceilingGroupArea")
        return withCeilingGroup(*this, [](CeilingGroup* g) { return g ? g->areaString() : QString(""); });
    if (keyPath == "properties.mconfig_id_wallTexture") {
        const std::vector<Wall*> walls = _roomWalls();
        if (walls.empty()) {
            fw::logf("%s - %@", "-[Ceiling valueForKeyPath:]", "wall count is 0!");
            return {};
        }
        Wall* first = walls.front();
        if (first->isVirtualWall())
            return {};
        // 2 means this ceiling lies on the wall's right side, 1 on its left.
        switch (first->belongsToCeilingsSeparationPath(this)) {
        case 2:
            return first->rightConfigID();
        case 1:
            return first->leftConfigID();
        default:
            fw::logf("%s - %@", "-[Ceiling valueForKeyPath:]", "wall belongs to no side of ceiling");
            return {};
        }
    }
    if (keyPath == "properties.ceilingArea")
        return areaString();
    if (keyPath == "properties.floorPlaneDescStr")
        return _floorPlane ? _floorPlane->encodeString() : QString();
    if (keyPath == "properties.ceilingPlaneDescStr")
        return _ceilingPlane ? _ceilingPlane->encodeString() : QString();
    if (keyPath == "properties.height") {
        if (!room() || room()->nodes().empty()) {
            fw::logf("%s - %@", "-[Ceiling valueForKeyPath:]", "room node count is 0!");
            return {};
        }
        auto* n = dynamic_cast<Node*>(room()->nodes().front().get());
        return n ? fw::Value(double(n->height())) : fw::Value();
    }
    return CSelectable::valueForKeyPath(keyPath);
}

// Passes the value to the object that owns it and then to the base class as well. Only ceilingName
// ends early, because it is another path to the name property and is stored under that.
void Ceiling::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (keyPath == "properties.ceilingName") {
        CSelectable::setValueForKeyPath(value, "properties.name");
        return;
    }
    if (keyPath == "properties.mconfig_id_wallTexture") {
        WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
        changeWallMaterialWithKeyPath(keyPath, value, scope.get());
        for (Wall* w : _roomWalls())
            w->invalidateBounds();
    } else if (keyPath == "properties.ceilingGroupName") {
        CeilingGroup* g = withCeilingGroup(*this, [](CeilingGroup* group) { return group; });
        if (g)
            g->setValueForKeyPath(value, "properties.name");
        else
            fw::logf("%s - %@ == NULL", "-[Ceiling _setValue:forKeyPath:accessor:]", "ceilingGroup");
    } else if (keyPath == "properties.floorPlaneDescStr" && _floorPlane)
        _floorPlane->updateWithEncodeString(value.toString());
    else if (keyPath == "properties.ceilingPlaneDescStr" && _ceilingPlane)
        _ceilingPlane->updateWithEncodeString(value.toString());
    else if (keyPath == "properties.height" && room())
        for (const RoomNodeRef& n : room()->nodes())
            if (auto* node = dynamic_cast<Node*>(n.get()))
                node->setValueForKeyPath(value, "properties.height");
    CSelectable::setValueForKeyPath(value, keyPath);
    // Follows the store, so the inspector entries are adjusted with the new mode in place.
    if (keyPath == "properties.shapeModeForCeiling") {
        WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
        fieAdjustToChangeForKeyPath(keyPath, value, this, scope.get() ? scope.get()->services.get() : nullptr);
    }
    _queueSceneUpdateForKeyPath(keyPath);
}

void Ceiling::changeWallMaterialWithKeyPath(const QString& keyPath, const fw::Value& value, AccessorDoc* accessor)
{
    static const char* const function = "-[Ceiling(WallMaterials) changeWallMaterialWithKeyPath:value:accessor:]";
    if (keyPath != "properties.mconfig_id_wallTexture") {
        fw::logf("%s - unhandled case", function);
        return;
    }
    // The same array and function name go to the begin and end calls that bracket the texture
    // changes. It includes virtual walls, though the loop skips them.
    auto walls = fw::make<fw::Array>();
    for (Wall* w : _roomWalls())
        walls->addObject(fw::Value(static_cast<fw::Object*>(w)));
    SFMarker* marker = accessor && accessor->updateMap ? accessor->GetSFMarker() : nullptr;
    if (marker)
        marker->BeginUpdateItems(*walls, QString::fromLatin1(function));
    // Only the side that faces this ceiling is changed, so the material on the wall's other side
    // stays.
    for (Wall* w : _roomWalls()) {
        if (w->isVirtualWall())
            continue;
        switch (w->belongsToCeilingsSeparationPath(this)) {
        case 2:
            ObjectExt::bcPutString(w, value.toString(), "properties.mconfig_id_rightTexture");
            break;
        case 1:
            ObjectExt::bcPutString(w, value.toString(), "properties.mconfig_id_leftTexture");
            break;
        default:
            break;
        }
    }
    if (marker)
        marker->EndUpdateItems(*walls, QString::fromLatin1(function));
}

// ---------------------------------------------------------------------------
// Characteristics

void Ceiling::storeForecastedCharacteristicBeforeAddingNodeUnique(const QString& nodeUnique)
{
    // Files the forecast under the unique the room will have once the node is added, so this has
    // to run while the room is still unchanged.
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()); cache && room())
        cache->forecastCharacteristicForCeiling(this, Room::buildUniqueWithNodes(room()->nodeList(), nodeUnique));
}

void Ceiling::storeForecastedCharacteristicBeforeRemovingNodeUnique(const QString& nodeUnique)
{
    // Here the future unique is built from the current nodes without the one to be removed.
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()); cache && room())
        cache->forecastCharacteristicForCeiling(this, Room::buildUniqueWithNodes_excludingNodeUnique(room()->nodeList(), nodeUnique));
}

// Forecasts under the ceiling's present unique. The returned reference is empty in every case; the
// effect is on the cache.
fw::Ref<fw::Object> Ceiling::cpdesc()
{
    if (CharacteristicCache* cache = CharacteristicCacheOf(floor()))
        cache->forecastCharacteristicForCeiling(this, unique());
    return {};
}

void Ceiling::flipDelta()
{
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _flipDelta(scope.get());
}

void Ceiling::_flipDelta(AccessorDoc* accessor)
{
    // Undo is prepared first because it has to see the walls before they are realigned.
    if (accessor && accessor->document) {
        if (auto* facade = dynamic_cast<UndoFacade*>(accessor->document->undoFacade()))
            facade->prepareUndoFlipCeilingOrientation(this, *accessor);
        else
            fw::logf("%s - %@ == NULL", "-[Ceiling _flipDelta:]", "undoFacade");
    }
    Room* r = room();
    if (!r || r->nodes().size() < 3)
        return;
    // A failed cast leaves a null entry, which keeps the indexes in step with the room's wall
    // order; the loops step over it.
    std::vector<Wall*> walls;
    for (const RoomWallRef& w : r->walls())
        walls.push_back(dynamic_cast<Wall*>(w.get()));
    const size_t n = walls.size();
    const auto joins = [](const Wall* wall, const Wall* next, bool atDestination) {
        const Node* end = atDestination ? wall->destinationNode() : wall->originNode();
        return next && (end == next->originNode() || end == next->destinationNode());
    };
    // Which way each wall runs along the room: the backward rule wins when both hold.
    std::vector<int> direction(n, 0);
    float sum = 0;
    // A wall whose destination meets the next wall gets 1, one whose origin does gets -1, and one
    // that meets it at neither end keeps 0 and isn't realigned. The modulo lets the first wall
    // follow the last.
    for (size_t i = 0; i < n; ++i) {
        const Wall* wall = walls[i];
        const Wall* next = walls[(i + 1) % n];
        if (!wall)
            continue;
        if (joins(wall, next, false))
            direction[i] = -1;
        else if (joins(wall, next, true))
            direction[i] = 1;
        // Signing delta by direction makes walls that run opposite ways comparable: deltas 5 and
        // -5 with directions 1 and -1 add up to 10.
        sum += float(direction[i]) * wall->delta();
    }
    // Forward and backward walls get opposite alignments, so they end up on the same side as seen
    // along the room. With a sum of 10, forward walls align right and backward ones left; a
    // negative sum swaps this, and 0 counts as positive.
    for (size_t i = 0; i < n; ++i) {
        if (!walls[i])
            continue;
        if (direction[i] > 0) {
            if (sum < 0)
                walls[i]->alignLeft();
            else
                walls[i]->alignRight();
        } else if (direction[i] < 0) {
            if (sum < 0)
                walls[i]->alignRight();
            else
                walls[i]->alignLeft();
        }
    }
    if (accessor)
        accessor->RebuildFieldEditors();
}
