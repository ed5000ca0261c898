// The wall's two faces, the rooms and materials they face, its property keys and inspector fields,
// its key-path reading and writing, and its docked gaps.
#include "Classes/Model/Wall.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/WallRefs.h"
#include "Classes/Model/Gap.h"

#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Model/BrickMaterialPanelSeams.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/TemplateObjectSeams.h"
#include "Classes/Model/SCEditorOpening.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Classes/Model/WNCFloorSeams.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <cmath>

namespace {
QString localized(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString(""), QString()); }

}  // namespace

// ---------------------------------------------------------------------------
// Side facts from the floor's maps

fw::Object* Wall::_floorMap(FloorMap which) const
{
    // Both side maps belong to the floor, so a wall without one has no side facts. The null
    // returned here turns into a null unique or room id 0 in the getters that follow, with no log
    // line.
    Floor* f = floor();
    if (!f)
        return nullptr;
    const bool sides = which == FloorMap::WallToCeiling;
    // The two maps come from different seams and share no type here, so each caller casts the
    // result to the interface it needs. A missing map goes through logAbsentOnce instead of being
    // logged on each query.
    fw::Object* map = sides ? fw::Seam<IWNCFloors>::get().wallToCeilingMap(f)
                            : fw::Seam<ITemplateObjectFloors>::get().roomMap(f, ITemplateObjectFloors::RoomMap::itemToCGID);
    if (!map)
        fw::logAbsentOnce("-[Wall floor maps]", sides ? "wallToCeilingMap" : "itemToCGIDMap");
    return map;
}

QString Wall::leftSideCeilingUnique() const
{
    // The cast passes a null map through as null, so one test covers a wall without a floor, an
    // absent map and a map of another type. In all three cases the caller gets a null QString,
    // which stands for "no room on this side".
    const IWallCeilingSides* map = dynamic_cast<const IWallCeilingSides*>(_floorMap(FloorMap::WallToCeiling));
    return map ? map->leftSideCeilingUniqueForWallUnique(_wallRefs->unique) : QString();
}

QString Wall::rightSideCeilingUnique() const
{
    const IWallCeilingSides* map = dynamic_cast<const IWallCeilingSides*>(_floorMap(FloorMap::WallToCeiling));
    return map ? map->rightSideCeilingUniqueForWallUnique(_wallRefs->unique) : QString();
}

namespace {
fw::Object* ceilingWithUnique(Wall* wall, const QString& unique, AccessorServices* services)
{
    // A null unique means that no room lies on that side; it is answered before an accessor scope
    // is opened.
    if (unique.isNull() || !wall->floor())
        return nullptr;
    // This scope is the fallback for callers that pass no accessor, or one without a document. A
    // usable accessor from the caller takes precedence, so the lookup then runs inside the
    // caller's own access.
    WNCAccessorScope scope(wall->floor(), AccessorReason::AdHocRead, false);
    AccessorServices* accessor = WNCAccessorScope::docOf(services) ? services : scope.services();
    return accessor ? fw::Seam<IWNCFloors>::get().ceilingForUnique(wall->floor(), unique, *accessor) : nullptr;
}
}  // namespace

fw::Object* Wall::leftSideCeiling(AccessorServices* a) { return ceilingWithUnique(this, leftSideCeilingUnique(), a); }
fw::Object* Wall::rightSideCeiling(AccessorServices* a) { return ceilingWithUnique(this, rightSideCeilingUnique(), a); }

qint32 Wall::leftMeshNodeRoomId() const
{
    // The map fills both ids in one call and the other one is dropped. 0 is the answer for "no
    // room", and also for a wall the map has no entry for or a floor that is missing.
    int left = 0, right = 0;
    const IWallRoomIds* map = dynamic_cast<const IWallRoomIds*>(_floorMap(FloorMap::ItemToCGID));
    return map && map->wallRoomIds(_wallRefs->unique, &left, &right) ? left : 0;
}

qint32 Wall::rightMeshNodeRoomId() const
{
    int left = 0, right = 0;
    const IWallRoomIds* map = dynamic_cast<const IWallRoomIds*>(_floorMap(FloorMap::ItemToCGID));
    return map && map->wallRoomIds(_wallRefs->unique, &left, &right) ? right : 0;
}

// One side without a positive room id is enough. Ids 4 and 7 make an inner wall, ids 4 and 0 a
// brick wall; a wall without a floor reads 0 twice and so counts as a brick wall as well.
bool Wall::isBrickWall() const { return leftMeshNodeRoomId() <= 0 || rightMeshNodeRoomId() <= 0; }
// A face gets its own material field when a room surface lies on it, or when the wall is free and
// has positive room ids on both sides. Other faces are served by the brick material field, see
// fieAdjustToChangeForKeyPath.
bool Wall::hasLeftSideMConfigEditor() const { return hasLeftSideCeiling() || (isFreeWall() && !isBrickWall()); }
bool Wall::hasRightSideMConfigEditor() const { return hasRightSideCeiling() || (isFreeWall() && !isBrickWall()); }

namespace {
// The unique of the room surface on one of the wall's sides; false, logged, for an object that
// is no plan item.
bool ceilingUnique(const char* function, fw::Object* ceiling, QString* unique)
{
    // The unique is read through Selectable, so an object of another type has none to compare. On
    // failure *unique stays as it was and callers must stop there.
    auto* surface = dynamic_cast<Selectable*>(ceiling);
    if (!surface) {
        fw::logf("%s - %@ : %@", function, "pCeiling is no plan item", ceiling->className());
        return false;
    }
    *unique = surface->unique();
    return true;
}
}  // namespace

fw::Object* Wall::counterPartCeiling(fw::Object* ceiling, AccessorServices* accessor)
{
    if (!ceiling) {
        fw::logf("%s - %@ == NULL", "-[Wall counterPartCeiling:accessor:]", "pCeiling");
        return nullptr;
    }
    QString u;
    if (!ceilingUnique("-[Wall counterPartCeiling:accessor:]", ceiling, &u))
        return nullptr;
    // The left side is tested first. If the same room lies on both sides, its unique matches here
    // and the right side returns that same room. A match whose far side has no room gives null
    // without a log line, unlike the unconnected surface further down.
    if (u == leftSideCeilingUnique())
        return rightSideCeiling(accessor);
    if (u == rightSideCeilingUnique())
        return leftSideCeiling(accessor);
    fw::logf("%s - %@", "-[Wall counterPartCeiling:accessor:]", "pCeiling has no connection to this wall");
    return nullptr;
}

namespace {
fw::Object* groupOfCeiling(fw::Object* ceiling, AccessorServices* accessor)
{
    if (!ceiling)
        return nullptr;
    auto* side = dynamic_cast<IWallSideRoom*>(ceiling);
    return side ? side->ceilingGroupForWalls(accessor) : nullptr;
}
}  // namespace

fw::Object* Wall::counterPartCeilingGroup(fw::Object* ceilingGroup, AccessorServices* accessor)
{
    if (!ceilingGroup)
        return nullptr;
    // Groups are compared by pointer, so both are resolved from the wall's surfaces with the
    // caller's accessor. If one group lies on both sides it is returned as its own counterpart; a
    // group on neither side gives null without a log line.
    fw::Object* left = groupOfCeiling(leftSideCeiling(accessor), accessor);
    fw::Object* right = groupOfCeiling(rightSideCeiling(accessor), accessor);
    if (ceilingGroup == left)
        return right;
    if (ceilingGroup == right)
        return left;
    return nullptr;
}

QString Wall::counterPartCeilingUnique(const QString& u)
{
    if (u.isNull()) {
        fw::logf("%s - %@ == NULL", "-[Wall counterPartCeilingUnique:]", "pCeilingUnique");
        return QString();
    }
    // This works on the uniques alone and needs no accessor. A null result without a log line
    // means the far side has no room; with one, the argument was null or belongs to neither side.
    if (u == leftSideCeilingUnique())
        return rightSideCeilingUnique();
    if (u == rightSideCeilingUnique())
        return leftSideCeilingUnique();
    fw::logf("%s - %@", "-[Wall counterPartCeilingUnique:]", "pCeilingUnique has no connection to this wall");
    return QString();
}

void Wall::getLineForCeiling(fw::Object* ceiling, MLineNullable* out)
{
    // Set first so that each early return leaves a defined answer. On those paths out->line is not
    // written, so a caller has to look at isNull before using the line.
    out->isNull = true;
    if (!ceiling) {
        fw::logf("%s - %@ == NULL", "-[Wall getLineForCeiling:ceilingLine:]", "pCeiling");
        return;
    }
    QString u;
    if (!ceilingUnique("-[Wall getLineForCeiling:ceilingLine:]", ceiling, &u))
        return;
    // Both faces run from the origin node to the destination node, whichever room asks. A caller
    // that walks around a room's outline has to turn the line itself where it needs the other
    // direction.
    if (u == leftSideCeilingUnique())
        out->line = leftLine();
    else if (u == rightSideCeilingUnique())
        out->line = rightLine();
    else {
        fw::logf("%s - %@", "-[Wall getLineForCeiling:ceilingLine:]", "pCeiling has no connection to this wall");
        return;
    }
    out->isNull = false;
}

int Wall::belongsToCeilingsSeparationPath(fw::Object* ceiling)
{
    static const char* const function = "-[Wall(BelongsToCeiling) belongsToCeilingsSeparationPath:]";
    // The cast fails for a null surface and for one that is no side room alike; both return 0, the
    // value for "side not known".
    auto* side = dynamic_cast<IWallSideRoom*>(ceiling);
    if (!side) {
        fw::logf("%s - %@ == NULL", function, "triangulation");
        return 0;
    }
    double area = 0;
    fw::Point centre;
    if (!side->triangleForWallNodeUniques(_originNode ? _originNode->unique() : QString(),
                                          _destinationNode ? _destinationNode->unique() : QString(), &area, &centre)) {
        fw::logf("%s - %@ == NULL", function, "triangle");
        return 0;
    }
    // Written as a negated comparison so that a NaN area is rejected together with zero and
    // negative ones.
    if (!(area > 0)) {
        fw::logf("%s - %@", function, "doesn't work for zero triangles");
        return 0;
    }
    // The side follows from the angle between the wall and the direction to the triangle's centre.
    // For a wall from (0, 0) to (100, 0), a centre at (50, 30) gives about 31 degrees and returns
    // 1; a centre at (50, -30) gives about 329 and returns 2.
    const float alpha = directionAngle(originNodeOrigin(), centre), beta = directionAngle(originNodeOrigin(), destinationNodeOrigin());
    return ReducedAngle(alpha - beta) > 180 ? 2 : 1;
}

// ---------------------------------------------------------------------------
// Materials

QString Wall::leftConfigID() { return stringForPropertyKey("mconfig_id_leftTexture"); }
QString Wall::rightConfigID() { return stringForPropertyKey("mconfig_id_rightTexture"); }
QString Wall::topConfigID()
{
    if (!building())
        return QString();
    IWNCFloors& floors = fw::Seam<IWNCFloors>::get();
    // The top has no material of its own: the building supplies it, one for walls with an outer
    // side and another for walls between two rooms.
    return isBrickWall() ? floors.brickConfigID(building()) : floors.brickStubConfigID(building());
}
// Because the bottom shares the top's material, configIDUseCount can leave it out of its test.
QString Wall::bottomConfigID() { return topConfigID(); }

int Wall::configIDUseCount(const QString& id)
{
    // The answer is whether the wall uses the material, not on how many faces: a wall with the
    // same id left, right and on top still yields 1.
    return id == leftConfigID() || id == rightConfigID() || id == topConfigID() ? 1 : 0;
}

void Wall::getForcedOpacityDesc(WallForcedOpacityDesc* desc, fw::Object*, AccessorServices* services)
{
    if (!desc)
        return;
    // A free wall takes the default description and ignores the building's outer wall opacity.
    if (isFreeWall()) {
        *desc = WallForcedOpacityDesc{};
        return;
    }
    // Without a document behind the accessor, or without a building, 1.0 is used, which leaves the
    // forced value the same on each face.
    const float x = WNCAccessorScope::docOf(services) && building()
        ? fw::Seam<IWNCFloors>::get().extWallForcedOpacity(building(), *services)
        : 1.0f;
    // A face with a room keeps 1.0 while the remaining surfaces take the building's value. With
    // room ids 4 and 0 and a building value of 0.3, left is 1.0 and right, ends, top, bottom and
    // panel are 0.3.
    desc->left = leftMeshNodeRoomId() != 0 ? 1.0f : x;
    desc->right = rightMeshNodeRoomId() != 0 ? 1.0f : x;
    desc->origin = desc->destination = desc->top = desc->bottom = desc->panel = x;
}

// ---------------------------------------------------------------------------
// Properties and inspector

void Wall::addStandardProperties()
{
    // This form sets no property at all. It logs that the overload with an accessor is the one to
    // call, because looking up the side rooms takes an accessor.
    fw::logf("%s - %@", "-[Wall(GBO) addStandardProperties]", "pass accessor");
}

void Wall::addStandardProperties(AccessorServices* accessor)
{
    // The base class goes first, then the wall adds its own entries. A missing floor is logged but
    // does not stop the setup, since the side queries used later cope with it.
    Selectable::addStandardProperties();
    if (!floor())
        fw::logf("%s - %@ == NULL", "-[Wall(GBO) addStandardProperties:]", "_floor");
    setUIPropertiesForKey(QStringLiteral("className"));
    setUIPropertiesForKey(QStringLiteral("propertiesTopic"));
    // A wall that has no building yet passes 0 as its width and, further down, an empty string as
    // its material.
    const float width = building() ? fw::Seam<IWNCFloors>::get().defaultWallWidth(building()) : 0.0f;
    setFloatPropertyForKey(QStringLiteral("lineWidth"), width, 4, 200);
    setUIPropertiesForKey(QStringLiteral("lineWidth"));
    setFloatPropertyForKey(QStringLiteral("delta"), 1, -1, 1);
    setUIPropertiesForKey(QStringLiteral("deltaIndex"));
    setUIPropertiesForKey(QStringLiteral("showSCEditorPanel"));
    const QString material = building() ? fw::Seam<IWNCFloors>::get().defaultWallTextureConfigID(building()) : QString("");
    // The values are stored for both faces in any case, but no inspector field is made for them
    // here. Whether a field appears depends on the rooms and is settled by the
    // fieAdjustToChangeForKeyPath call at the end.
    setStringPropertyForKey(QStringLiteral("mconfig_id_leftTexture"), material);
    setStringPropertyForKey(QStringLiteral("mconfig_id_rightTexture"), material);
    for (const QString& key : {QStringLiteral("mconfig_id_topTexture"), QStringLiteral("mconfig_id_bottomTexture"),
                               QStringLiteral("mconfig_id_originTexture"), QStringLiteral("mconfig_id_destinationTexture")})
        setUIPropertiesForKey(key);
    // Naming one side is enough, as the handler checks both. It has to come before the sorting,
    // because it can add up to three fields that need their place.
    fieAdjustToChangeForKeyPath("leftSideCeiling", fw::Value(leftSideCeiling(accessor)), this, accessor);
    resortUIProperties(this);
}

void Wall::fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                       AccessorServices* accessor)
{
    // The value is not used to decide on the fields: both sides are asked again through the
    // floor's maps. The maps must therefore already be up to date when a room change is announced
    // here.
    if (keyPath == "leftSideCeiling" || keyPath == "rightSideCeiling") {
        const bool left = hasLeftSideMConfigEditor(), right = hasRightSideMConfigEditor();
        fw::Dictionary* ui = userInterfaceProperties();
        bool added = false;
        // Touches the dictionary just when presence really changes, so repeated calls leave it as
        // it is. Removing a field does not set the flag, because the rest stay in order.
        auto setPresent = [this, ui, &added](const QString& k, bool present) {
            if (present && !ui->containsKey(k)) {
                setUIPropertiesForKey(k);
                added = true;
            } else if (!present && ui->containsKey(k)) {
                removeUIPropertiesForKey(k);
            }
        };
        static const QString leftKey = QStringLiteral("mconfig_id_leftTexture"),
                             rightKey = QStringLiteral("mconfig_id_rightTexture"),
                             brickKey = QStringLiteral("editBrickMaterial");
        setPresent(leftKey, left);
        setPresent(rightKey, right);
        // The brick field stands in for each face without an own editor. With a room on the left
        // alone, the left field and the brick field are shown; with rooms on both sides, the brick
        // field goes away.
        setPresent(brickKey, !(left && right));
        // Every room update asks each wall's sides again: the fields stand sorted since the wall
        // got them (addStandardProperties), so only a field added here needs its place.
        if (!added) {
            // With nothing added, the editors are rebuilt directly and the base class is skipped.
            // An added field takes the path through the base class at the end.
            if (accessor)
                accessor->RebuildFieldEditors();
            return;
        }
    } else {
        fw::logf("%s - %@ : %@", "-[Wall(FieUpdate) fieAdjustToChangeForKeyPath:value:target:accessor:]",
                 "key path not supported", keyPath);
    }
    Selectable::fieAdjustToChangeForKeyPath(keyPath, value, target, accessor);
}

namespace {
QString enumGroupTitle(const QString& key)
{
    // The developer switch that localizes enum-group titles is off in this build.
    return key;
}
}  // namespace

fw::Ref<fw::Dictionary> Wall::uiPropertiesForKey(const QString& key)
{
    auto d = fw::make<fw::Dictionary>();
    auto material = [&d](const QString& title, const char* nodeKey) {
        d->setObject(QStringLiteral("MConfigEditor"), QStringLiteral("editorClass"));
        d->setObject(title, QStringLiteral("editorTitle"));
        d->setObject(QString::fromLatin1(nodeKey), QStringLiteral("materialNodeKey"));
    };
    if (key == QLatin1String("lineWidth")) {
        d->setObject(QStringLiteral("ExactSlider"), QStringLiteral("editorClass"));
        d->setObject(localized("STR_WALL_THICKNESS"), QStringLiteral("editorTitle"));
    } else if (key == QLatin1String("deltaIndex")) {
        d->setObject(QStringLiteral("SegmentControl"), QStringLiteral("editorClass"));
        d->setObject(localized("STR_WALL_DELTA"), QStringLiteral("editorTitle"));
        auto images = fw::make<fw::Array>();
        images->addObject(QString("Delta0"));
        images->addObject(QString("Delta1"));
        d->setObject(fw::Value(images), QStringLiteral("images"));
    } else if (key == QLatin1String("mconfig_id_leftTexture")) {
        // This title is a starting value: fieldEditorsWillBeRebuilt replaces it with the room
        // group's name once a room surface lies on that side.
        material(enumGroupTitle("handle_left"), "mconfig_id_leftTexture");
    } else if (key == QLatin1String("mconfig_id_rightTexture")) {
        material(enumGroupTitle("handle_right"), "mconfig_id_rightTexture");
    } else if (key == QLatin1String("mconfig_id_originTexture") || key == QLatin1String("mconfig_id_destinationTexture") ||
               key == QLatin1String("mconfig_id_topTexture") || key == QLatin1String("mconfig_id_bottomTexture")) {
        material(QString(""), "mconfig_id_rightTexture");
    } else if (key == QLatin1String("editBrickMaterial")) {
        d->setObject(QStringLiteral("ActionButton"), QStringLiteral("editorClass"));
        d->setObject(localized("STR_ITEM_EDIT_BRICK_MATERIAL"), QStringLiteral("editorTitle"));
        // The wrap does not retain the wall: the wall keeps this description itself.
        d->setObject(fw::Value(fw::Ref<fw::Object>(SelectorWrap::wrapWithSelector("showBrickMaterialPanel:", this))),
                     "selectorWrap");
        d->setObject(0.0, QStringLiteral("extraHeight"));
    } else {
        // Keys the wall does not describe go to the base class. If that has none either, the miss
        // is logged and the caller receives an empty dictionary instead of null.
        if (fw::Ref<fw::Dictionary> base = Selectable::uiPropertiesForKey(key))
            return base;
        fw::logf("%s - %@ : %@", "-[Wall(UIProperties) uiPropertiesForKey:]", "no ui properties defined for key", key);
    }
    return d;
}

QStringList Wall::uiPropertiesSortOrder()
{
    static const QStringList order{"className",
            "propertiesTopic",
            "geometryTopic",
            "lineWidth",
            "deltaIndex",
            "showSCEditorPanel",
            "height",
            "mconfig_id_leftTexture",
            "mconfig_id_rightTexture",
            "mconfig_id_topTexture",
            "mconfig_id_bottomTexture",
            "mconfig_id_originTexture",
            "mconfig_id_destinationTexture",
            "editBrickMaterial"};
    return order;
}

fw::Value Wall::valueForKeyPath(const QString& keyPath)
{
    // The height is kept by the nodes, not the wall. The origin node speaks for both, so a wall
    // whose ends are 250 and 300 high reports 250.
    if (keyPath == "properties.height")
        return _originNode ? fw::Value(_originNode->height()) : fw::Value();
    if (keyPath == "properties.deltaIndex")
        return fw::Value(_deltaIndex());
    return Selectable::valueForKeyPath(keyPath);
}

void Wall::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // The scope must stay open across the whole write, as its services are handed down to it.
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _setValue_forKeyPath_accessor(value, keyPath, scope.services());
}

void Wall::_setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor)
{
    // Has to be read before anything is written; the material branch compares it with the new
    // value.
    const fw::Value old = valueForKeyPath(keyPath);
    const bool geometry = keyPath == "properties.lineWidth" || keyPath == "properties.delta" ||
        keyPath == "properties.deltaIndex";
    if (keyPath == "properties.height") {
        // Both ends receive the same height, which levels a sloped wall: ends of 250 and 300 both
        // become 280 when 280 is written. Each node also hands its height to the other walls that
        // read it.
        for (Node* n : {originNode(), destinationNode()})
            if (n)
                ObjectExt::bcPutFloat(n, value.toFloat(), "properties.height");
        triggerWNCChange();
        invalidateWNCInvalRect();
        return;
    }
    if (keyPath == "properties.deltaIndex") {
        _setDeltaIndex(int(value.toInt()));
        triggerWNCChange();
        invalidateWNCInvalRect();
        return;
    }
    if (geometry) {
        // The change is announced once with the old width or delta still in place and once more
        // after the write, so that the wall's old outline and its new one are both covered.
        triggerWNCChange();
        invalidateWNCInvalRect();
    }
    Selectable::setValueForKeyPath(value, keyPath);
    if (geometry) {
        triggerWNCChange();
        invalidateWNCInvalRect();
        return;
    }
    const bool left = keyPath == "properties.mconfig_id_leftTexture";
    // Writing the same id again stops here and spares the scene update. Other keys need no work
    // beyond the base class write.
    if ((left || keyPath == "properties.mconfig_id_rightTexture") && old.toString() != value.toString()) {
        // Scene commands are queued just when the accessor carries an update map. The invalidation
        // and the collector call after this block happen either way.
        if (accessor && accessor->hasUpdateMap()) {
            ISFQueue* marker = accessor->sceneFeedMarker();
            marker->AddToList(left ? ISFQueue::cmdsUpdateLeftMaterial : ISFQueue::cmdsUpdateRightMaterial, this);
            // Docked gaps are told too, in the same scene context, so that they follow the wall's
            // new material.
            for (const fw::Value& g : *_gaps)
                if (auto* gap = dynamic_cast<ISFItem_Gap*>(g.toObject()))
                    gap->sf_updateWallMaterials(marker->context());
        }
        invalidateBounds();
        fw::Seam<IWallConfigCollector>::get().wallMaterialDidChange(this);
    }
}

void Wall::showBrickMaterialPanel(fw::Object*)
{
    IModelDocument* document = fw::Seam<IWNCFloors>::get().modelDocument(floor());
    if (!document) {
        fw::logf("%s - %@ == NULL", "-[Wall showBrickMaterialPanel:]", "_selectableRefs->document");
        return;
    }
    fw::Seam<IBrickMaterialPanels>::get().showBrickMaterialPanel(document);
}

namespace {
QString materialNameFor(fw::Object* ceiling, AccessorServices* accessor)
{
    // Null means "leave the title alone" to fieldEditorsWillBeRebuilt. A surface without a group
    // still gives a title, with an empty name in it.
    if (!ceiling)
        return QString();
    auto* group = dynamic_cast<IWallSideRoom*>(groupOfCeiling(ceiling, accessor));
    const QString name = group ? group->validatedNameForWalls() : QString();
    return fw::format("%@ %@", localized("STR_MATERIAL_IN"), name);
}
}  // namespace

QString Wall::_leftMaterialName(AccessorServices* accessor) { return materialNameFor(leftSideCeiling(accessor), accessor); }
QString Wall::_rightMaterialName(AccessorServices* accessor) { return materialNameFor(rightSideCeiling(accessor), accessor); }

void Wall::fieldEditorsWillBeRebuilt(AccessorServices* accessor)
{
    if (!isValid())
        return;
    const std::pair<const char*, QString (Wall::*)(AccessorServices*)> sides[] = {
        {"mconfig_id_leftTexture", &Wall::_leftMaterialName}, {"mconfig_id_rightTexture", &Wall::_rightMaterialName}};
    for (const auto& [key, name] : sides) {
        // The entry is changed in place inside the wall's own field dictionary. Sides whose field
        // was taken out by fieAdjustToChangeForKeyPath have no entry and are passed over.
        fw::Dictionary* entry = userInterfaceProperties()->objectForKey(QString::fromLatin1(key)).toDictionary();
        if (!entry)
            continue;
        const QString title = (this->*name)(accessor);
        if (!title.isNull())
            entry->setObject(title, "editorTitle");
    }
}

void Wall::showSCEditorPanel()
{
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    _showSCEditorPanel(scope.services());
}

void Wall::_showSCEditorPanel(AccessorServices* services)
{
    static const char* const function = "-[Wall(Selectable) _showSCEditorPanel:]";
    fw::Object* sender = this;
    // A free wall opens the panel for itself. Another wall is represented by a room surface, the
    // left one if there is one, otherwise the right one; the result must also be a ceiling to the
    // floors seam.
    if (!isFreeWall()) {
        sender = hasLeftSideCeiling() ? leftSideCeiling(services) : rightSideCeiling(services);
        if (!sender) {
            fw::logf("%s - %@ == NULL", function, "ceiling");
        } else if (!fw::Seam<IWNCFloors>::get().isCeiling(sender)) {
            fw::logf("%s - %@", function, "![ceiling isKindOfClass:[Ceiling class]]");
            sender = nullptr;
        }
    }
    fw::Seam<ISCEditorOpening>::get().showSCEditorPanelWithFieSender(sender, services);
}

void Wall::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorServices* accessor, bool force)
{
    const bool left = key == "mconfig_id_leftTexture";
    if (!left && key != "mconfig_id_rightTexture") {
        Selectable::gboUndoSupportSetPropertyValue(value, key, accessor, force);
        return;
    }
    // A face towards a room stores its own material on the wall, with an undo title that names the
    // side.
    if ((left ? leftMeshNodeRoomId() : rightMeshNodeRoomId()) > 0) {
        Selectable::gboUndoSupportSetPropertyValue(
            value, key, localized(left ? "STR_WALL_LEFT_TEXTURE_AND_COLOR" : "STR_WALL_RIGHT_TEXTURE_AND_COLOR"), accessor, force);
        return;
    }
    // A face that looks out of every room shows the building's outer material.
    if (!building())
        return;
    // As in ceilingWithUnique, the caller's accessor wins if it has a document. The write goes to
    // the building, so it changes the outer material for the building's other brick walls as well,
    // not for this wall alone.
    WNCAccessorScope scope(floor(), AccessorReason::AdHocChange);
    AccessorServices* services = WNCAccessorScope::docOf(accessor) ? accessor : scope.services();
    if (WNCAccessorScope::docOf(services))
        fw::Seam<IWNCFloors>::get().setBrickTextureWithUndo(building(), value, *services, force);
}

// ---------------------------------------------------------------------------
// Gaps

fw::Ref<fw::Array> Wall::gapUniques() const
{
    auto uniques = fw::make<fw::Array>();
    for (const fw::Value& g : *_gaps)
        uniques->addObject(uniqueOf(g.toObject()));
    return uniques;
}

void Wall::addGap(fw::Object* gap)
{
    // Gaps are compared by identity, so adding one twice leaves a single entry and gapLengthSum
    // does not count its width double. Null is ignored.
    if (gap && _gaps->indexOfObjectIdenticalTo(fw::Value(gap)) == fw::Array::NotFound)
        _gaps->addObject(fw::Value(gap));
}

void Wall::removeGap(fw::Object* gap) { _gaps->removeObjectIdenticalTo(fw::Value(gap)); }

float Wall::gapLengthSum() const
{
    float sum = 0;
    for (const fw::Value& g : *_gaps)
        if (Gap* gap = g.as<Gap>())
            sum += float(gap->size().width);
    return sum;
}

void Wall::undockGaps(AccessorServices* accessor)
{
    // The loop runs over a copy, because undocking a gap may take it out of _gaps through
    // removeGap, which would upset an iteration over the list itself.
    const std::vector<fw::Value> gaps = _gaps->values();
    for (const fw::Value& g : gaps)
        if (Gap* gap = g.as<Gap>())
            gap->undockFromWall(accessor);
}

void Wall::cutDeltasAllowed(fw::Point point, const Node* fromNode, double* dx, double* dy)
{
    float c = 0;
    // c is the length the wall would have with the moving node at the point; the other node stays
    // where it is.
    if (fromNode == _originNode.get())
        c = lengthForOrigin(point);
    else if (fromNode == _destinationNode.get())
        c = lengthForDestination(point);
    else
        fw::logf("%s - %@", "-[Wall cutDeltasAllowed:fromNode:deltaX:deltaY:]", "attempt to test-resize wall from invalid sender");
    // The wall may not become shorter than its gaps together. The minimum covers gaps that already
    // exceed the wall: then e is the present length and the movement allowed is 0.
    const float e = std::min(wallLength(), gapLengthSum());
    if (c < e && dx && dy) {
        const double len = std::sqrt(*dx * *dx + *dy * *dy);
        if (len > 0) {
            // Keeps the direction of the movement and cuts its size to what leaves the wall e
            // long. With a wall of 300 and gaps of 120, a move of 220 along the wall would leave
            // 80, so it is reduced to 180.
            const double target = wallLength() - e;
            *dx = *dx / len * target;
            *dy = *dy / len * target;
        }
    }
}
