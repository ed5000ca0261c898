// Gaps: life, identity, kind operations, moves, key-path writes and the archive.

#include "Classes/Model/Gap.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/IRoomMaps.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Wall.h"

#include "Classes/Base/ObjectExt.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

// Carries a gap from creation through moves and edits to saving and deletion. A gap has an id in
// its floor's room maps and may belong to one wall: removeFromDocument takes out the id,
// prepareDelete leaves the wall. _gapSetValue handles writes by key path and queues the updates
// that the changed key calls for. Moves go through one of two snapping seams, depending on how
// many items are selected. A decoded gap holds its wall aside until afterDecodingAddToScene docks
// it.
FW_DEFINE_CLASS(Gap, XMLSelectable, fw::Archivable)

GapRefs::~GapRefs()
{
    // Deleting a light takes the scene, so the destructors just log one left over;
    // deconstructObjects3D or sf_removeWindowLightSourceNode must have run before.
    if (lightSourceNode)
        fw::logf("%s - %@ != NULL", "~GapRefs", "this->lightSourceNode");
}

Gap::Gap() = default;

Gap::~Gap()
{
    if (rootContainer())
        fw::logf("%s - %@ != NULL", "-[Gap dealloc]", "_xmlSelectableRefs->GetRootContainer()");
    if (_gapRefs && _gapRefs->lightSourceNode)
        fw::logf("%s - %@ != NULL", "-[Gap dealloc]", "_gapRefs->lightSourceNode");
}

namespace {
// Null when the floor has no such map or the map is of another kind, so callers test the result.
IGapRoomIds* gapRoomIdsOf(Floor* floor)
{
    return dynamic_cast<IGapRoomIds*>(fw::Seam<ITemplateObjectFloors>::get().roomMap(floor, ITemplateObjectFloors::RoomMap::itemToCGID));
}
IGapDaylight* gapDaylightOf(Floor* floor)
{
    return dynamic_cast<IGapDaylight*>(fw::Seam<ITemplateObjectFloors>::get().roomMap(floor, ITemplateObjectFloors::RoomMap::gapToDaylight));
}
}  // namespace

// ---------------------------------------------------------------------------
// Creation and life

Gap* Gap::initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                           const QString& name, const QString& incompletePath, const fw::Dictionary* mapping)
{
    if (!XMLSelectable::initWithAccessor(accessor, properties, origin, name, incompletePath, mapping, false))
        return nullptr;
    // A new gap's id is empty until here, so setUnique makes no undocked warning for it.
    generateNewUnique(accessor);
    _properties->setObject(fw::Point(), "independentOrigin");
    _properties->setObject(fw::Size(), "independentSize");
    setAngle(0);
    return this;
}

void Gap::_xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document)
{
    // The gap's own record first: the base's pre-init adds the standard properties, which a gap
    // extends.
    _gapPreInit();
    XMLSelectable::_xmlSelectablePreInit(floor, building, document);
    _xmlSelectableRefs->isPartOfRoomStructure = true;
}

void Gap::_gapPreInit()
{
    _unique.clear();
    _wall = nullptr;
    _gapRefs = std::make_unique<GapRefs>();
}

void Gap::addStandardProperties()
{
    XMLSelectable::addStandardProperties();
    if (!floor())
        fw::logf("%s - %@", "-[Gap(GBO) addStandardProperties]", "_floor == NULL!");
}

void Gap::documentDidLoadFromDisk(AccessorServices* accessor)
{
    // initWithCoder sets _unique without telling the room map, so the id is registered here.
    if (IGapRoomIds* map = gapRoomIdsOf(floor()))
        map->addGapUnique(_unique);
    else if (!floor())
        fw::logf("%s - %@ == NULL", "-[Gap documentDidLoadFromDisk:]", "_selectableRefs->floor");
    XMLSelectable::documentDidLoadFromDisk(accessor);
}

void Gap::removeFromDocument(AccessorServices* accessor)
{
    if (accessor)
        accessor->queueSceneFeed(AccessorServices::SceneFeedList::removeWindowLight, this);
    if (IGapRoomIds* map = gapRoomIdsOf(floor()))
        map->removeGapUnique(_unique);
    if (IGapDaylight* map = gapDaylightOf(floor()))
        map->removeGapUnique(_unique);
}

void Gap::prepareDelete()
{
    // A gap that goes leaves its wall's list and stops observing it.
    if (_wall) {
        // The observer goes first, while _wall still points at the wall it watches and before that
        // wall's list changes.
        _unregisterConnectedWallKVO("[Gap prepareDelete]");
        _wall->removeGap(this);
        _wall = nullptr;
    }
}

void Gap::_initXMLAttributesFromNewInstance(const XMLTemplateDesc* instance)
{
    static const char* const function = "-[Gap(ReadXMLAttributes) _initXMLAttributesFromNewInstance:]";
    XMLSelectable::_initXMLAttributesFromNewInstance(instance);
    if (!instance)
        return;
    fw::Dictionary* daylight = _xmlSelectableRefs->xmlEditorDictionary->objectForKey("daylight").toDictionary();
    // Most doors declare no daylight: they let none in, which is no fault.
    if (!daylight)
        return;
    const fw::Value val = daylight->objectForKey("value");
    if (val.isNull()) {
        fw::logf("%s - %@ == NULL", function, "val");
        return;
    }
    // A value other than yes, in upper or lower case, turns the flag off; the returns above leave
    // it as it was.
    _xmlSelectableRefs->templateEmitsDaylight = val.toString().compare("yes", Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// Identity

void Gap::setUnique(const QString& unique, AccessorServices* accessor)
{
    // The map hears of the change before _unique is overwritten, since it is given both the old id
    // and the new.
    if (IGapRoomIds* map = gapRoomIdsOf(floor()))
        map->gapWillChangeUniqueFrom(_unique, unique);
    // An undocked gap's warning is deleted under the old id and made again under the new one. A
    // first id has no earlier warning to replace.
    const bool rewarn = !_unique.isEmpty() && !isDockedToWall();
    if (rewarn)
        deleteUndockedWarning(accessor);
    _unique = unique;
    if (rewarn)
        createUndockedWarning(accessor);
}

fw::Ref<fw::Object> Gap::cpdesc(AccessorServices*)
{
    fw::Dictionary* info = nullptr;
    fw::Ref<fw::Object> desc = _cpdescWithModel(info);
    if (info && _wall)
        info->setObject(_wall->unique(), "wallUnique");
    return desc;
}

void Gap::generateNewUnique(AccessorServices* accessor) { setUnique(fw::Seam<ITemplateObjectFloors>::get().nextGapUnique(floor()), accessor); }

// One side without a ceiling is enough to count as exterior; an undocked gap does not count.
bool Gap::isExteriorGap() const { return _wall && (!_wall->hasLeftSideCeiling() || !_wall->hasRightSideCeiling()); }

void Gap::setAngle(float angle) { ObjectExt::bcPutFloat(this, angle, "properties.angle"); }

void Gap::setIndependentSize(fw::Size size) { ObjectExt::bcPutSize(this, size, "properties.independentSize"); }

void Gap::createUndockedWarning(AccessorServices*) { _logHasToBeOverwritten("-[Gap(Subclasses) createUndockedWarning]"); }
void Gap::deleteUndockedWarning(AccessorServices*) { _logHasToBeOverwritten("-[Gap(Subclasses) deleteUndockedWarning]"); }
bool Gap::doGetIsPortal() { _logHasToBeOverwritten("-[Gap doGetIsPortal]"); return true; }
bool Gap::doGetEmitsDaylight(int, float) { _logHasToBeOverwritten("-[Gap doGetEmitsDaylight:openingAngle:]"); return false; }
QString Gap::doGetMainStyle() { _logHasToBeOverwritten("-[Gap doGetMainStyle]"); return {}; }
fw::Color Gap::doGetBackgroundColor_Std(float)
{
    _logHasToBeOverwritten("+[Gap(Render) doGetBackgroundColor_Std:]");
    return {};
}
fw::Color Gap::doGetBackgroundColor_CAD(float)
{
    _logHasToBeOverwritten("+[Gap(Render) doGetBackgroundColor_CAD:]");
    return {};
}

bool Gap::emitsDayLight()
{
    // The template decides first, and the subclass is asked about style and opening angle if the
    // template lets in light. doGetMainStyle gives the key of the property that holds the style
    // number, which is cut to an int.
    if (!_xmlSelectableRefs->templateEmitsDaylight)
        return false;
    return doGetEmitsDaylight(int(floatForPropertyKey(doGetMainStyle())), floatForPropertyKey("flap_maxangle"));
}

std::optional<int> Gap::daylightDirection() const
{
    const IGapDaylight* map = gapDaylightOf(floor());
    return map ? map->daylightDirectionForGapUnique(_unique) : std::nullopt;
}

bool Gap::isLightEmitter()
{
    if (!emitsDayLight())
        return false;
    const std::optional<int> d = daylightDirection();
    return d && *d != 0;
}

// ---------------------------------------------------------------------------
// Moving and resizing (the first selected item moves; the others follow through it)

void Gap::beginMoveObject(AccessorServices* a)
{
    // A gap selected alone is snapped by the gap seam, several items by the selection seam. Begin,
    // move and end must agree on this, or a drag begun in one would end in the other.
    size_t count = 0;
    if (isFirstOfNewSelection(a, &count))
        count > 1 ? fw::Seam<ISelectionDragSnapping>::get().beginDragOrigin(origin(), this, a)
                  : fw::Seam<IGapSnapping>::get().beginDragOrigin(origin(), this, a);
    _setIndependentOrigin(origin());
    // A lone gap notes its start origin and wall before anything moves, for the undo prepared in
    // endMoveObject.
    if (count == 1) {
        setOriginAtBeginMoveObject(fw::Value(origin()));
        fw::Seam<IGapEditing>::get().keepWallAtBeginMoveGap(this, a);
    }
}

bool Gap::moveObjectTo(fw::Point p, fw::Point l, AccessorServices* a)
{
    // The requested place is kept even for an item that does not lead the move and returns false
    // just below.
    _setIndependentOrigin(p);
    size_t count = 0;
    if (!isFirstOfNewSelection(a, &count))
        return false;
    if (count == 1) {
        fw::Seam<IGapSnapping>::get().tryMoveGap(this, p, a);
        return true;
    }
    ISelectionDragSnapping& selection = fw::Seam<ISelectionDragSnapping>::get();
    p = selection.snapOrigin(p, a).value_or(p);
    // The other items get this gap's offset, which must be taken before the gap itself moves: from
    // (100, 50) to a snapped (112, 50) it is (12, 0).
    selection.dragDependentObjectsAbout(fw::Point(p.x - origin().x, p.y - origin().y), a);
    return XMLSelectable::moveObjectTo(p, l, a);
}

void Gap::endMoveObject(AccessorServices* a)
{
    size_t count = 0;
    if (isFirstOfNewSelection(a, &count))
        count > 1 ? fw::Seam<ISelectionDragSnapping>::get().endDragOrigin(origin(), this, a)
                  : fw::Seam<IGapSnapping>::get().endDragOrigin(origin(), this, a);
    // Snapping may have left the gap away from the last requested point, so the free origin is set
    // to where it ended.
    _setIndependentOrigin(origin());
    _addDaylightUpdate(a);
    if (count == 1) {
        // The start origin is cleared after this call, so it is still there while the undo is
        // prepared.
        fw::Seam<IGapEditing>::get().prepareUndoMoveGap(this, a);
        setOriginAtBeginMoveObject(fw::Value());
    }
}

void Gap::beginResizeObject(AccessorServices* a) { fw::Seam<IGapEditing>::get().prepareUndoResize(this, a); }
void Gap::endResizeObject(AccessorServices* a) { _addDaylightUpdate(a); }

// ---------------------------------------------------------------------------
// Key paths

void Gap::_gapSetValue(const fw::Value& v, const QString& k, AccessorServices* a)
{
    // The value before the write matters to the two daylight keys only.
    const bool daylightKey = k == "properties.flap_maxangle" || k == "properties.door_style";
    const fw::Value old = daylightKey ? valueForKeyPath(k) : fw::Value();
    _xmlSelectableSetValue(v, k, a);
    // The flaps are the template evaluated with the properties: the plan symbol follows every
    // write that changes the model, with or without a scene to reload it.
    if (_gapRefs && _gapRefs->flapProperties && keyPathHasEffectOnModel3D(k)) {
        invalidateFlapProperties();
        dropCachedBounds();
    }
    // A flip reaches beyond the model: daylight, the room ids on both sides and the reveal
    // materials are refreshed too.
    if (k == "properties.flipped") {
        _addDaylightUpdate(a);
        if (a) {
            a->invalidateItemToCGIDUpdater();
            a->queueSceneFeed(AccessorServices::SceneFeedList::updateWallMaterials, this);
            a->queueReloadModel(this, false);
        }
    } else if (k == "properties.height" || k == "properties.offset_unten") {
        // Sill and height decide whether the reveal meets the floor and the wall's top, so its
        // materials are worked out again.
        if (a)
            a->queueSceneFeed(AccessorServices::SceneFeedList::updateWallMaterials, this);
    } else if (k == "properties.flap_maxangle") {
        const int style = int(floatForPropertyKey(doGetMainStyle()));
        // The style is the same in both calls, so a full update is asked for when the new angle
        // starts or stops the daylight, and not for every change of angle.
        if (doGetEmitsDaylight(style, old.toFloat()) != doGetEmitsDaylight(style, v.toFloat()) && a) {
            a->invalidateTrigger("LIGHT COUNT");
            a->setFullUpdateRequested();
        }
    } else if (k == "properties.door_style") {
        // Here the angle is fixed and the two styles are compared; a style stored as 2.0 becomes
        // 2.
        const float angle = floatForPropertyKey("flap_maxangle");
        if (doGetEmitsDaylight(int(old.toFloat()), angle) != doGetEmitsDaylight(int(v.toFloat()), angle) && a) {
            a->invalidateTrigger("LIGHT COUNT");
            a->setFullUpdateRequested();
        }
    }
}

// ---------------------------------------------------------------------------
// Archive

void Gap::encodeWithCoder(fw::KeyedArchiver& coder)
{
    XMLSelectable::encodeWithCoder(coder);
    coder.encodeObject(fw::Value(_unique), "_unique");
    // Left out when undocked; initWithCoder tests for the key before reading it.
    if (_wall)
        coder.encodeObject(fw::Value(static_cast<fw::Object*>(_wall)), "_wall");
}

bool Gap::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!XMLSelectable::initWithCoder(coder))
        return false;
    setPropertiesFromDecoder(coder);
    // Set directly, not through setUnique: nothing is being renamed, and a warning has to wait for
    // afterDecodingAddToScene.
    _unique = coder.decodeObjectForKey("_unique").toString();
    if (coder.containsValueForKey("_wall")) {
        // Kept by the floor's wall list; the gap holds it unretained, as while docked.
        _gapRefs->wallToDockAfterDecoding = coder.decodeObjectOfClass<Wall>("_wall").get();
        // A wall entry that cannot be decoded fails the whole gap instead of loading it undocked.
        if (coder.hasFailed())
            return false;
    }
    return true;
}

void Gap::afterDecodingAddToScene(IDocumentScene*, AccessorServices* accessor)
{
    if (Wall* w = _gapRefs->wallToDockAfterDecoding) {
        // Cleared before docking, so a second call does not dock again.
        _gapRefs->wallToDockAfterDecoding = nullptr;
        // Docking takes the free origin and size from where the gap stands; the ones read are
        // those of where it was docked, which its wall's moves since then did not change.
        const fw::Value freeOrigin = _properties->objectForKey("independentOrigin");
        const fw::Value freeSize = _properties->objectForKey("independentSize");
        dockToWall(w, false, accessor);
        if (!freeOrigin.isNull())
            _properties->setObject(freeOrigin, "independentOrigin");
        if (!freeSize.isNull())
            _properties->setObject(freeSize, "independentSize");
    }
    // This catches gaps saved undocked as well as one whose docking did not take.
    if (!isDockedToWall())
        createUndockedWarning(accessor);
}
