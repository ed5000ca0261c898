// Template objects: life, reads, proportions, base height, bounds, sort level, scene feed
// and the archive.

#include "Classes/Model/XMLSelectable.h"

#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/SBClip_Fie.h"
#include "Classes/Model/SBClip_Handle.h"

#include "Classes/Base/ObjectExt.h"
#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

#include <cmath>

// Runs a template-based plan object from creation or decoding to its place in the scene, its
// bounds, stacking order and archive. Both initWithAccessor and initWithCoder go through
// _xmlSelectablePreInit, which makes the shared XMLSelectableRefs; the template attributes and the
// kept root node live there, while the editable state lives in the _properties dictionary.
// _constructVolatileAndResetInspectorProperties then builds the model and derives size, inspector
// fields and materials, and on the decoding path it runs only in
// afterDecodingSetDocumentAndBuildingFromDocument. Later changes arrive through the sf_ methods,
// where a new base height leads to a model reload. Behaviour that differs by kind sits in virtual
// methods whose base bodies log and return a neutral value.
FW_DEFINE_CLASS(XMLSelectable, SelectableBox, fw::Archivable)

namespace {
// The type names SetRootContainer accepts without a log line; a new kind of container has to be
// added here to keep the log quiet.
const char* const kContainerTypes[] = {"FurnitureContainer", "GapContainer", "StairContainer"};

// A null record is treated like one without the key: both log and give 0, so a caller can't tell
// an absent entry from a stored 0.
float recordFloat(const fw::Dictionary* a, const char* key, const char* function)
{
    const fw::Value v = a ? a->objectForKey(QString::fromLatin1(key)) : fw::Value();
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", function, "str");
        return 0;
    }
    return v.toFloat();
}

fw::Point plus(fw::Point a, fw::Point b) { return fw::Point(a.x + b.x, a.y + b.y); }
}  // namespace

float rufElemDefaultvalue(const fw::Dictionary* a) { return recordFloat(a, "defaultvalue", "rufElemDefaultvalue"); }
float rufElemMin(const fw::Dictionary* a) { return recordFloat(a, "min", "rufElemMin"); }
float rufElemMax(const fw::Dictionary* a) { return recordFloat(a, "max", "rufElemMax"); }

void xmlsLogMProperties(const fw::Dictionary& properties)
{
    QStringList keys = properties.allKeys();
    keys.sort();
    for (const QString& k : keys)
        fw::logf("%s - %@ : %@", "xmlsLogMProperties", k, properties.objectForKey(k));
}

// The type is checked only when both a node and a type name are given. sf_reload3DModel passes no
// name, so its nodes go in unchecked. The pointer is stored without taking ownership, and null
// clears it.
void XMLSelectableRefs::SetRootContainer(void* node, const QString& typeName)
{
    if (node && !typeName.isEmpty()) {
        bool known = false;
        for (const char* t : kContainerTypes)
            known = known || typeName == QLatin1String(t);
        if (!known) {
            fw::logf("%s - %@ : %@", "SetRootContainer", "invalid type", typeName);
            fw::log(" ");
        }
    }
    rootContainer = node;
}

// The mapping exists from construction on, but _xmlSelectableRefs stays null until
// _xmlSelectablePreInit. Getters such as rootContainer() and isComposite() allow for that;
// bounds() and the edit callbacks dereference it and need an initialised object.
XMLSelectable::XMLSelectable() : _mconfigIDMapping(fw::make<fw::Dictionary>()) {}
XMLSelectable::~XMLSelectable() = default;

// ---------------------------------------------------------------------------
// Creation and life

XMLSelectable* XMLSelectable::initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties,
                                               fw::Point origin, const QString& name, const QString& incompletePath,
                                               const fw::Dictionary* mapping, bool isImported)
{
    if (!accessor) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectable initWithAccessor:properties:origin:name:incompletePath:mconfigIDMapping:isImported:]",
                 "pAccessor");
        return nullptr;
    }
    if (!initWithGraphicsLayer(fw::Seam<ITemplateObjectFloors>::get().buildingLayer(accessor->building())))
        return nullptr;
    // Must come before the path, import flag and mapping are stored, because it resets all three.
    _xmlSelectablePreInit(accessor->floor(), accessor->building(), accessor->document());
    if (properties)
        _properties->setDictionary(*properties);
    // A copied dictionary may carry the height last fed to the scene. If it stayed,
    // sf_changeBaseHeight could find it equal to the new height and skip this item's first reload.
    _properties->removeObjectForKey("lastBaseHeight");
    _incompletePath = incompletePath;
    _isImported = isImported;
    if (mapping)
        for (const auto& [k, v] : *mapping)
            _mconfigIDMapping->setObject(v, k);
    // Written after setDictionary, so the name and origin arguments win over the values in the
    // given properties.
    _properties->setObject(name, "name");
    _properties->setObject(origin, "origin");
    const bool fresh = properties == nullptr;
    // Has to run before _setupOriginalWDH, which copies the width, height and depth found in the
    // properties at that moment.
    _constructVolatileAndResetInspectorProperties(fresh, fresh, accessor);
    // Given properties are an item made again (a paste, an undone delete): its template
    // proportions stay, as a read item's do; only a new item takes them from its size.
    _setupOriginalWDH(fresh);
    return this;
}

// Replaces the refs object, so a pointer taken earlier from xmlSelectableRefs() dangles
// afterwards, and cached bounds, root node and template attributes are gone. The floor is set
// first because addStandardProperties checks floor().
void XMLSelectable::_xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document)
{
    resetSelectableRefsWithDocument(document, building, floor, fw::Seam<ITemplateObjectFloors>::get().buildingLayer(building));
    _incompletePath.clear();
    _mconfigIDMapping = fw::make<fw::Dictionary>();
    _isImported = false;
    _xmlSelectableRefs = std::make_unique<XMLSelectableRefs>();
    addStandardProperties();
}

void XMLSelectable::addStandardProperties()
{
    SelectableBox::addStandardProperties();
    if (!floor())
        fw::logf("%s - %@ == NULL", "-[XMLSelectable(GBO) addStandardProperties]", "_floor");
}

// Fills the refs from the template by adding entries and clearing nothing, so it counts on the
// fresh refs of _xmlSelectablePreInit. A null instance leaves them as they are; a null dictionary
// inside it is logged and the rest is still read.
void XMLSelectable::_initXMLAttributesFromNewInstance(const XMLTemplateDesc* instance)
{
    static const char* const function = "-[XMLSelectable(ReadXMLAttributes) _initXMLAttributesFromNewInstance:]";
    if (!instance) {
        fw::logf("%s - %@ == NULL", function, "pInstance3D");
        return;
    }
    XMLSelectableRefs& r = *_xmlSelectableRefs;
    if (instance->editorDictionary) {
        for (const auto& [k, v] : *instance->editorDictionary)
            r.xmlEditorDictionary->setObject(v, k);
    } else {
        fw::logf("%s - %@ == NULL", function, "editorDictionary");
    }
    // Only the presence of the key counts for these two flags: a "composite" entry with the value
    // 0 still makes the item a composite.
    r.isPartOfRoomStructure = r.xmlEditorDictionary->containsKey("isPartOfRoomStructure");
    r.isComposite = r.xmlEditorDictionary->containsKey("composite");
    if (instance->attributeDictionary) {
        for (const auto& [k, v] : *instance->attributeDictionary) {
            // Attribute names come from the template and end up as property keys, so a refused
            // name is logged and left out, while the other attributes are still taken.
            if (!isSafePropertyName(k, false)) {
                fw::logf("%s - %@ : %@", function, "attribute name refused", k);
                continue;
            }
            r.xmlAttributeDictionary->setObject(v, k);
        }
    } else {
        fw::logf("%s - %@ == NULL", function, "attributeDictionary");
    }
    // Keeps the template's order but only for keys that were accepted above. With sorted keys a,
    // b, c and b refused, the order becomes a, c, and each key in it has an entry in the attribute
    // dictionary.
    for (const QString& k : instance->sortedAttributeKeys)
        if (r.xmlAttributeDictionary->containsKey(k))
            r.sortedXMLAttributeKeys.append(k);
    // Most furniture declares no editor entries (only doors, windows and composites do): an empty
    // editor dictionary is the common case, not a fault.
    if (r.xmlAttributeDictionary->count() == 0)
        fw::logf("%s - %@", function, "[_xmlAttributeDictionary count] == 0");
    if (r.sortedXMLAttributeKeys.isEmpty())
        fw::logf("%s - %@", function, "[_sortedXMLAttributeKeys count] == 0");
}

// Shared by new and decoded items. The order matters: the attributes are added before width and
// depth are read for the size, and the properties are filled before the kind is asked about knobs.
void XMLSelectable::_constructVolatileAndResetInspectorProperties(bool resetInspector, bool resetMaterials,
                                                                  AccessorServices* accessor)
{
    constructObjects3D(nullptr, accessor);
    XMLSelectableRefs& r = *_xmlSelectableRefs;
    _addAttributesFromXMLAttributeDictionary(r.xmlAttributeDictionary.get(), r.sortedXMLAttributeKeys, false, true, accessor);
    if (r.isComposite && accessor)
        accessor->queueReloadModel(this, true);
    // The stored size is the plan footprint, so depth takes the place of the size's height; the
    // item's real height is a property of its own.
    setSize(fw::Size(floatForPropertyKey("width"), floatForPropertyKey("depth")));
    _initInspectorProperties(resetInspector, accessor);
    MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(this, _mconfigIDMapping.get(), resetMaterials);
    // The answer is kept and not asked for again on each read. The handle positions rely on it, so
    // a property change that affects it shows only once it is worked out again, here or in
    // initWithCoder.
    r.hasKnobsVisibleInEditor = doGetHasKnobsVisibleInEditor(*_properties);
    Selectable::resortUIProperties(this);
}

void XMLSelectable::documentDidLoadFirstTime(AccessorServices* accessor) { _addToSceneAndBuildSketches(accessor); }

void XMLSelectable::documentDidLoadFromDisk(AccessorServices* accessor)
{
    if (!rootContainer())
        fw::logf("%s - %@ == NULL", "-[XMLSelectable documentDidLoadFromDisk:]", "_xmlSelectableRefs->GetRootContainer()");
    _addToSceneAndBuildSketches(accessor);
}

// Without a root node nothing is inserted and only a log line tells of it.
void XMLSelectable::_addToSceneAndBuildSketches(AccessorServices* accessor)
{
    void* root = rootContainer();
    if (!root) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectable _addToSceneAndBuildSketches]", "_xmlSelectableRefs->rootContainer");
        return;
    }
    ITemplateObjectScene& scene = fw::Seam<ITemplateObjectScene>::get();
    const Transform3D t = sf_makeTransform3D();
    // The transform is set before the node is inserted, so it already has its place when it enters
    // the scene.
    scene.setTransform(root, t.data(), accessor);
    scene.insertUnderRoot(root, accessor);
}

// Second half of loading, after initWithCoder. A null accessor keeps the document and building
// found while decoding. Both reset flags are false, so the decoded inspector state and material
// mapping are not treated as those of a new item.
void XMLSelectable::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor)
{
    if (accessor)
        resetSelectableRefsWithDocument(accessor->document(), accessor->building(), floor(),
                                        fw::Seam<ITemplateObjectFloors>::get().buildingLayer(accessor->building()));
    _constructVolatileAndResetInspectorProperties(false, false, accessor);
    _convertLegacy();
}

// ---------------------------------------------------------------------------
// Reading state

std::vector<void*> XMLSelectable::allObjects3D()
{
    if (void* r = rootContainer())
        return {r};
    return {};
}

void XMLSelectable::setName(const QString& name, AccessorServices*) { ObjectExt::bcPutString(this, name, "properties.name"); }
void XMLSelectable::setOrigin(fw::Point origin) { ObjectExt::bcPutPoint(this, origin, "properties.origin"); }
void XMLSelectable::setSize(fw::Size size) { ObjectExt::bcPutSize(this, size, "properties.size"); }

// A missing "switches" entry counts as off, and any value other than 0 as on.
bool XMLSelectable::lightSwitchesTurnedOn()
{
    const fw::Value v = _properties->objectForKey("switches");
    return !v.isNull() && v.toFloat() != 0;
}

// Answers whether the item uses the material, as 0 or 1. An item with three nodes mapped to the
// same configID still gives 1, so a sum over items counts items, not nodes.
int XMLSelectable::configIDUseCount(const QString& configID)
{
    for (const auto& [k, v] : *_mconfigIDMapping)
        if (v.toString() == configID)
            return 1;
    return 0;
}

// Moves by the vector, for example from (100, 50) by (-20, 5) to (80, 55). It goes through
// setOrigin, so the move is a key-path write and not a bare dictionary change.
void XMLSelectable::translateAbout(fw::Point vector) { setOrigin(plus(origin(), vector)); }

fw::Size XMLSelectable::minimumFrameSize() { return fw::Size(floatForPropertyKey("minwidth"), floatForPropertyKey("mindepth")); }
fw::Size XMLSelectable::maximumFrameSize() { return fw::Size(floatForPropertyKey("maxwidth"), floatForPropertyKey("maxdepth")); }

SBDimension XMLSelectable::minimumBoxSize()
{
    return SBDimension{floatForPropertyKey("minwidth"), floatForPropertyKey("minheight"), floatForPropertyKey("mindepth")};
}

SBDimension XMLSelectable::maximumBoxSize()
{
    return SBDimension{floatForPropertyKey("maxwidth"), floatForPropertyKey("maxheight"), floatForPropertyKey("maxdepth")};
}

QString XMLSelectable::getEditorTitleForKey(const QString& key)
{
    const QString title = Selectable::getEditorTitleForKey(key);
    if (title.isNull())
        fw::logf("%s - %@ == NULL ( %@ )", "-[XMLSelectable(Selectable) getEditorTitleForKey:]", "editorTitle", key);
    return title;
}

// False during a resize and while an inspector key is being edited, that is, between
// editDidBeginForKey and editDidEndForKey.
bool XMLSelectable::isInReloadTriggeringEditing() const
{
    if (isBeingResized())
        return false;
    return !(_xmlSelectableRefs && _xmlSelectableRefs->isEditingKey);
}

void XMLSelectable::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    // Set before the base call here and cleared after the base call in editDidEndForKey, so
    // whatever the base does in either one still sees the edit as running.
    _xmlSelectableRefs->isEditingKey = true;
    SelectableBox::editDidBeginForKey(key, accessor);
}

void XMLSelectable::editDidEndForKey(const QString& key, AccessorServices* accessor)
{
    SelectableBox::editDidEndForKey(key, accessor);
    _xmlSelectableRefs->isEditingKey = false;
}

float XMLSelectable::documentZoomFactor() const { return fw::Seam<ITemplateObjectFloors>::get().documentZoomFactor(floor()); }

// ---------------------------------------------------------------------------
// Operations of the kinds

fw::Ref<fw::Object> XMLSelectable::_cpdescWithModel(fw::Dictionary*& info)
{
    fw::Ref<fw::Object> desc = cpdesc();
    auto* described = dynamic_cast<ICPDesc*>(desc.get());
    info = described ? described->customInfo() : nullptr;
    if (info) {
        info->setObject(_incompletePath, "incompletePath");
        // A copy: a later edit of the item's mapping must not reach the description.
        info->setObject(_mconfigIDMapping ? fw::Value(_mconfigIDMapping->deepCopy()) : fw::Value(), "mconfigIDMapping");
    }
    return desc;
}

QString XMLSelectable::unique()
{
    _logHasToBeOverwritten("-[XMLSelectable unique]");
    return QStringLiteral("");
}
float XMLSelectable::rotationOrAngle() { _logHasToBeOverwritten("-[XMLSelectable rotationOrAngle]"); return 0; }
fw::Rect XMLSelectable::checkPtRect() { _logHasToBeOverwritten("-[XMLSelectable checkPtRect]"); return {}; }
fw::Ref<fw::BezierPath> XMLSelectable::checkPtPath() { _logHasToBeOverwritten("-[XMLSelectable checkPtPath]"); return {}; }
bool XMLSelectable::emitsDayLight() { _logHasToBeOverwritten("-[XMLSelectable emitsDayLight]"); return false; }
bool XMLSelectable::isLightEmitter() { _logHasToBeOverwritten("-[XMLSelectable isLightEmitter]"); return false; }
// The one yes/no default here that answers true: a kind that doesn't override it reports handles.
bool XMLSelectable::doGetHasHandles() { _logHasToBeOverwritten("-[XMLSelectable doGetHasHandles]"); return true; }
// A kind may return a negative height; doGetNewBaseHeight raises it to 0.
float XMLSelectable::makeNewBaseHeight(Floor*, AccessorServices*)
{
    _logHasToBeOverwritten("+[XMLSelectable(BaseHeight) makeNewBaseHeight:floor:accessor:]");
    return 0;
}
bool XMLSelectable::doGetCanBeStackUnderlay()
{
    _logHasToBeOverwritten("-[XMLSelectable(BaseHeight) doGetCanBeStackUnderlay]");
    return false;
}
// bounds() caches whatever this returns, so the empty rectangle would stay in use until the cache
// is dropped.
fw::Rect XMLSelectable::_rebuildBounds() { _logHasToBeOverwritten("-[XMLSelectable(Bounds) _rebuildBounds]"); return {}; }
bool XMLSelectable::doGetHasKnobsVisibleInEditor(const fw::Dictionary&)
{
    _logHasToBeOverwritten("+[XMLSelectable(Knobs) doGetHasKnobsVisibleInEditor:]");
    return false;
}
fw::Rect XMLSelectable::doGetBoundsExcludingKnobs()
{
    _logHasToBeOverwritten("-[XMLSelectable(Knobs) doGetBoundsExcludingKnobs]");
    return {};
}
fw::Rect XMLSelectable::doGetBoundsIncludingKnobs()
{
    _logHasToBeOverwritten("-[XMLSelectable(Knobs) doGetBoundsIncludingKnobs]");
    return {};
}
void XMLSelectable::sf_floorStructureDidChange(SFContext*) { _logHasToBeOverwritten("-[XMLSelectable(SF) sf_floorStructureDidChange:]"); }
void XMLSelectable::sf_changeCGIDs(SFContext*) { _logHasToBeOverwritten("-[XMLSelectable(SF) sf_changeCGIDs:]"); }
void XMLSelectable::sf_updateExtWallForcedOpacity(SFContext*)
{
    _logHasToBeOverwritten("-[XMLSelectable(SF) sf_updateExtWallForcedOpacity:]");
}
// The returned node becomes the new root in sf_reload3DModel, so an override has to return the
// node to keep even when it changed nothing.
void* XMLSelectable::sf_updateObjects3D(SFContext*, bool)
{
    _logHasToBeOverwritten("-[XMLSelectable(SF) sf_updateObjects3D:needsInspectorUpdate:]");
    return nullptr;
}
Transform3D XMLSelectable::sf_makeTransform3D()
{
    _logHasToBeOverwritten("-[XMLSelectable(SF) sf_makeTransform3D]");
    // The identity matrix: the node stays at the origin, unrotated and unscaled.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// ---------------------------------------------------------------------------
// Template proportions and proportional modes

void XMLSelectable::_pushOWDHValue(const fw::Value& value, const QString& key, bool force)
{
    if (force || !_properties->containsKey(key))
        _properties->setObject(value, key);
}

// Records the proportions that doGetDesiredRatio scales by. With force false, an item stretched
// from 60 to 90 keeps its original_width of 60, while one that has no such entry takes its present
// size. An undefined dimension is logged and skipped, and the others are still handled.
void XMLSelectable::_setupOriginalWDH(bool force)
{
    static const char* const function = "-[XMLSelectable(OriginalWDH) _setupOriginalWDH:]";
    for (const char* k : {"width", "height", "depth"}) {
        const QString key = QString::fromLatin1(k);
        const fw::Value v = _properties->objectForKey(key);
        if (v.isNull()) {
            fw::logf("%s - %@", function, fw::format("'%@' not defined", key));
            continue;
        }
        _pushOWDHValue(v, "original_" + key, force);
    }
}

// k is a mask of axes: 1 for width, 2 for height, 4 for depth, the same bits as the flags of
// doGetDesiredRatio. One shared bit is enough. In mode 3 (width and depth, mask 5), k = 2 gives 2
// & 5 = 0 and so false, while k = 6 gives 4 and so true.
bool XMLSelectable::doGetWantsToBeProportional(int k)
{
    const int m = int(std::lround(floatForPropertyKey("$proportionalMode")));
    switch (m) {
    case 0: return false;
    case 1: return (k & 3) != 0;
    case 2: return (k & 7) != 0;
    case 3: return (k & 5) != 0;
    default:
        fw::logf("%s - unhandled case : %i", "-[XMLSelectable(ScaleProportional) doGetWantsToBeProportional:]", m);
        return false;
    }
}

// Gives the proportions to hold for the current mode, with flags naming the axes that count. In
// mode 1, originals of 60 wide and 72 high give width 60, height 72 and flags 3, with the depth
// left unset. Any mode but 1, 2 and 3, including 0, is logged and returns a ratio with only the
// clip, so ask doGetWantsToBeProportional first.
SBRatio XMLSelectable::doGetDesiredRatio(int baseAxis)
{
    static const char* const function = "-[XMLSelectable(ScaleProportional) doGetDesiredRatio:]";
    SBRatio ratio;
    if (baseAxis != 0)
        ratio.clip = std::make_unique<SBClip_Fie>(baseAxis);
    else
        ratio.clip = std::make_unique<SBClip_Handle>();
    // An original size that was never recorded logs and reads as 0, so _setupOriginalWDH must have
    // run before a ratio is asked for.
    auto stored = [&](const char* key, const char* wrap) {
        const fw::Value v = _properties->objectForKey(QString::fromLatin1(key));
        if (v.isNull()) {
            fw::logf("%s - %@ == NULL", function, wrap);
            return 0.0f;
        }
        return v.toFloat();
    };
    const int m = int(std::lround(floatForPropertyKey("$proportionalMode")));
    switch (m) {
    case 1:
        ratio.width = stored("original_width", "xwrap");
        ratio.height = stored("original_height", "ywrap");
        ratio.flags = 3;
        break;
    case 2:
        ratio.width = stored("original_width", "xwrap");
        ratio.height = stored("original_height", "ywrap");
        ratio.depth = stored("original_depth", "zwrap");
        ratio.flags = 7;
        break;
    case 3:
        ratio.width = stored("original_width", "xwrap");
        ratio.depth = stored("original_depth", "zwrap");
        ratio.flags = 5;
        break;
    default:
        fw::logf("%s - unhandled case : %i", function, m);
        fw::logf("%s - ...", function);
        break;
    }
    return ratio;
}

// ---------------------------------------------------------------------------
// Base height

float XMLSelectable::doGetNewBaseHeight(AccessorServices* accessor)
{
    return std::max(0.0f, makeNewBaseHeight(floor(), accessor));
}

// Returns true only when the height changed and a reload was asked for. The comparison is exact,
// so the smallest difference counts. Once flushLastBaseHeight has removed the last value, the next
// call goes through even at an unchanged height.
bool XMLSelectable::sf_changeBaseHeight(SFContext* context)
{
    const float h = doGetNewBaseHeight(servicesOf(context));
    const fw::Value last = _properties->objectForKey("lastBaseHeight");
    if (!last.isNull() && last.toFloat() == h)
        return false;
    // Written before the reload so that code run by it already reads the new height through
    // baseheight().
    _properties->setObject(h, "$baseheight");
    sf_reload3DModel(context);
    _properties->setObject(h, "lastBaseHeight");
    return true;
}

// ---------------------------------------------------------------------------
// Bounds and handles

fw::Rect XMLSelectable::bounds(float)
{
    XMLSelectableRefs& r = *_xmlSelectableRefs;
    if (!r.cachedBounds)
        r.cachedBounds = _rebuildBounds();
    return *r.cachedBounds;
}

// Corner handles around the bounds with knobs, measured from the corner of the bounds without
// them. With inc at (-5, 0) sized 70 by 40, exc at (0, 0) and zoom 2, dx is -5 and g is 11.5, so
// the first handle lies at (-16.5, -11.5) and the last at (76.5, 51.5).
std::vector<fw::Point> XMLSelectable::resizeHandlePositions(float zoom)
{
    if (!_xmlSelectableRefs->hasKnobsVisibleInEditor || !isResizeable())
        return SelectableBox::resizeHandlePositions(zoom);
    const fw::Rect inc = doGetBoundsIncludingKnobs(), exc = doGetBoundsExcludingKnobs();
    const double dx = inc.origin.x - exc.origin.x, dy = inc.origin.y - exc.origin.y;
    // Dividing by the zoom keeps the gap at 23 on screen whatever the scale; zoom must not be 0.
    const double W = inc.size.width, H = inc.size.height, g = 23.0 / zoom;
    return {{dx - g, dy - g}, {dx + W + g, dy - g}, {dx - g, dy + H + g}, {dx + W + g, dy + H + g}};
}

// Same frame and gap as the resize handles, but at the middle of each side. Being resizeable plays
// no part here, so an item of fixed size with visible knobs still gets these positions.
std::vector<fw::Point> XMLSelectable::rotateHandlePositions(float zoom)
{
    if (!_xmlSelectableRefs->hasKnobsVisibleInEditor)
        return SelectableBox::rotateHandlePositions(zoom);
    const fw::Rect inc = doGetBoundsIncludingKnobs(), exc = doGetBoundsExcludingKnobs();
    const double dx = inc.origin.x - exc.origin.x, dy = inc.origin.y - exc.origin.y;
    const double W = inc.size.width, H = inc.size.height, g = 23.0 / zoom;
    return {{dx + W / 2, dy - g}, {dx + W / 2, dy + H + g}, {dx - g, dy + H / 2}, {dx + W + g, dy + H / 2}};
}

// ---------------------------------------------------------------------------
// Sort level

void XMLSelectable::calculateSortLevel(AccessorServices*)
{
    if (_properties)
        _properties->noteWritesFor(static_cast<const fw::Object*>(this));
    const float top = baseheight() + height();
    // Higher tops sort above lower ones. A base height of 10 and a height of 72 give 900000 + 820
    // = 900820, or 910820 when selected. Selection is worth 1000 units of height, so an unselected
    // item whose top is more than that higher still sorts above a selected one.
    setSortLevel((isSelected() ? 10000.0f : 0.0f) + 900000.0f + 10.0f * top);
}

// ---------------------------------------------------------------------------
// Scene feed

AccessorServices* XMLSelectable::servicesOf(SFContext* context)
{
    if (AccessorServices* s = context ? context->services() : nullptr)
        return s;
    return AccessorServices::GetCurrentAccessor();
}

// Queues only the base height step; the model follows from there if sf_changeBaseHeight finds a
// new height. Without a current accessor nothing is queued.
void XMLSelectable::rq_invokeAllSceneUpdates(ISFQueue*)
{
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor())
        a->queueSceneFeed(AccessorServices::SceneFeedList::changeBaseHeight, this);
}

void XMLSelectable::sf_reload3DModel(SFContext* context)
{
    if (!rootContainer()) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectable(SF) sf_reload3DModel:]", "_xmlSelectableRefs->GetRootContainer()");
        return;
    }
    AccessorServices* a = servicesOf(context);
    // Only a composite with a queued inspector update asks for one; for other items the flag is
    // false.
    const bool inspector = isComposite() && a && a->isQueuedForSceneFeed(AccessorServices::SceneFeedList::needsInspectorUpdate, this);
    // The node may differ from the old one, so root pointers held elsewhere must be fetched again.
    // A null result clears the root, and later reloads then stop at the check above.
    _xmlSelectableRefs->SetRootContainer(sf_updateObjects3D(context, inspector));
}

void XMLSelectable::sf_change3DTransform(SFContext* context)
{
    void* root = rootContainer();
    if (!root) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectable(SF) sf_change3DTransform:]", "_xmlSelectableRefs->GetRootContainer()");
        return;
    }
    const Transform3D t = sf_makeTransform3D();
    fw::Seam<ITemplateObjectScene>::get().setTransform(root, t.data(), servicesOf(context));
}

// ---------------------------------------------------------------------------
// Archive

fw::Ref<fw::Dictionary> XMLSelectable::_propertiesFilteredForEncoding() const
{
    fw::Ref<fw::Dictionary> out = fw::make<fw::Dictionary>();
    for (const auto& [k, v] : *_properties)
        out->setObject(v, k);
    for (const QString& k : _properties->allKeys()) {
        // Skips the bare key "min", which would leave an empty name after the prefix is cut off.
        if (k.size() <= 3 || !k.startsWith(QLatin1String("min")))
            continue;
        const QString x = k.mid(3);
        if (_properties->containsKey(x) && _properties->containsKey("min" + x) && _properties->containsKey("max" + x)) {
            out->removeObjectForKey("min" + x);
            out->removeObjectForKey("max" + x);
        }
    }
    return out;
}

// The key names here must match those read in initWithCoder. The properties and the mapping are
// archived on their own first and stored as data, so reading them takes a second unarchiving step.
void XMLSelectable::encodeWithCoder(fw::KeyedArchiver& coder)
{
    coder.encodeData(fw::Archiver::archivedDataWithRootObject(fw::Value(_propertiesFilteredForEncoding())), "propertiesData");
    fw::Seam<ITemplateObjectFloors>::get().encodeFloor(coder, floor(), "_floor");
    coder.encodeObject(fw::Value(_incompletePath), "_incompletePath");
    coder.encodeData(fw::Archiver::archivedDataWithRootObject(fw::Value(_mconfigIDMapping)), "_mconfigIDMapping");
    coder.encodeBool(_isImported, "_isImported");
}

bool XMLSelectable::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!SelectableBox::initWithCoder(coder))
        return false;
    Floor* decodedFloor = fw::Seam<ITemplateObjectFloors>::get().decodeFloor(coder, "_floor");
    // Stops before the decoded floor is used to look up the building and document.
    if (coder.hasFailed())
        return false;
    Building* building = fw::Seam<ITemplateObjectFloors>::get().buildingWhileDecoding(coder, decodedFloor);
    // Comes before the rest is read, because it clears the path, mapping and import flag and makes
    // the refs that the knobs answer is stored in.
    _xmlSelectablePreInit(decodedFloor, building,
                          fw::Seam<ITemplateObjectFloors>::get().documentWhileDecoding(coder, decodedFloor));
    setPropertiesFromDecoder(coder);
    // The scene is built anew after loading, so a height remembered from the archive must not make
    // sf_changeBaseHeight skip its reload.
    flushLastBaseHeight();
    _setupOriginalWDH(false);
    _xmlSelectableRefs->hasKnobsVisibleInEditor = doGetHasKnobsVisibleInEditor(*_properties);
    _incompletePath = coder.decodeObjectForKey("_incompletePath").toString();
    if (coder.containsValueForKey("_mconfigIDMapping")) {
        QString error;
        const fw::Value m = fw::Unarchiver::unarchiveObjectWithData(coder.decodeDataForKey("_mconfigIDMapping"), &error);
        if (fw::Dictionary* d = m.toDictionary())
            for (const auto& [k, v] : *d)
                if (v.isString())
                    _mconfigIDMapping->setObject(v, k);
    }
    _isImported = coder.decodeBoolForKey("_isImported");
    return true;
}

void XMLSelectable::_convertLegacy() { _convertOldColumns(); }

// Applies to two exact model paths only. The mode is cut to a whole number, so 0.5 counts as 0 and
// is left alone. After the change the mode is 0, so running this again does nothing.
void XMLSelectable::_convertOldColumns()
{
    static const char* const function = "-[XMLSelectable(LegacySupport) _convertOldColumns]";
    if (_incompletePath.isEmpty()) {
        fw::logf("%s - %@ == NULL", function, "_incompletePath");
        return;
    }
    if ((_incompletePath == "Models:Column/Config/C_Column_1.xml" || _incompletePath == "Models:Column/Config/C_Column_2.xml") &&
        int(floatForPropertyKey("$baseheightmode")) != 0) {
        fw::logf("%s - %@ : %@", function, "convert column baseheight...", _incompletePath);
        _properties->setObject(0.0f, "$baseheightmode");
    }
}
