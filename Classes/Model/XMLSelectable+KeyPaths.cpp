// Key-path writes of template objects: which writes move the model, which reload it, and how
// a material node's key changes the material mapping.

#include "Classes/Model/XMLSelectable.h"

#include "Classes/Model/AccessorServices.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <cmath>

namespace {
const QString kProperties = QStringLiteral("properties.");
const QString kMConfigPrefix = QStringLiteral("properties.mconfig_id_");  // 22 characters

// The key after "properties." when the path holds one that the plain key-path walk would split.
bool singleKeyOf(const QString& keyPath, QString* key)
{
    if (!keyPath.startsWith(kProperties))
        return false;
    const QString rest = keyPath.mid(kProperties.size());
    // "properties.width" is left to the plain walk, while "properties.mconfig_id_.$texture" yields
    // the single key "mconfig_id_.$texture". On false, *key is untouched.
    if (!rest.contains(QLatin1Char('.')) && !rest.contains(QLatin1Char('@')))
        return false;
    *key = rest;
    return true;
}

// Exact comparison without a tolerance: the smallest difference counts as a resize.
bool sameSize(fw::Size a, fw::Size b) { return a.width == b.width && a.height == b.height; }

// The caller has already invalidated the old bounds, so the new ones are sent only if they differ.
void unionInvalidation(fw::Rect before, fw::Rect after, AccessorServices* accessor)
{
    if (after != before)
        fw::Seam<IGapEditing>::get().invalidateModelBounds(after, accessor);
}
}  // namespace

// At most one leading mark is set aside: ".$texture" passes with allowInternalPrefix and fails
// without it, and "..a" fails both ways. An empty name passes.
bool XMLSelectable::isSafePropertyName(const QString& name, bool allowInternalPrefix)
{
    QString rest = name;
    if (allowInternalPrefix && (rest.startsWith(QLatin1Char('.')) || rest.startsWith(QLatin1Char('*'))))
        rest = rest.mid(1);
    return !rest.contains(QLatin1Char('.')) && !rest.contains(QLatin1Char('@'));
}

fw::Value XMLSelectable::valueForKeyPath(const QString& keyPath)
{
    QString key;
    // A read takes any such key whole, without the material check that _baseSetValue makes before
    // a write.
    if (singleKeyOf(keyPath, &key))
        return _properties->objectForKey(key);
    return SelectableBox::valueForKeyPath(keyPath);
}

// Stores a value without the invalidation, scene feeds and reload of _xmlSelectableSetValue, which
// therefore also uses it for companion values such as the width and depth of a size.
void XMLSelectable::_baseSetValue(const fw::Value& value, const QString& keyPath)
{
    QString key;
    if (singleKeyOf(keyPath, &key)) {
        // Only material keys of internal nodes may hold a "." ("mconfig_id_.$texture").
        if (!keyPath.startsWith(kMConfigPrefix) || !isSafePropertyName(keyPath.mid(kMConfigPrefix.size()), true)) {
            fw::logf("%s - %@ : %@", "-[XMLSelectable setValue:forKeyPath:]", "refused key path", keyPath);
            return;
        }
        _properties->setValueForKey(value, key);
        return;
    }
    SelectableBox::setValueForKeyPath(value, keyPath);
}

void XMLSelectable::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor()) {
        _writeWithAccessor(value, keyPath, a);
        return;
    }
    // With no current accessor, the write gets one of its own, which lives until the write has
    // returned.
    std::unique_ptr<AccessorServices> own = AccessorServices::makeDocumentAccessor(document(), 37, true);
    _writeWithAccessor(value, keyPath, own.get());
}

// The order matters: old bounds invalidated, companion values and feeds chosen by key, cached
// bounds dropped, value stored, material or model reloaded, new bounds invalidated. The accessor
// may be null; the feeds queued here are then skipped.
void XMLSelectable::_xmlSelectableSetValue(const fw::Value& v, const QString& k, AccessorServices* a)
{
    const float zoom = a ? a->zoomFactor() : documentZoomFactor();
    // Has to be read before anything is stored, or the area the object leaves would not be
    // invalidated.
    const fw::Rect b0 = bounds(zoom);
    IGapEditing& editing = fw::Seam<IGapEditing>::get();
    editing.invalidateModelBounds(b0, a);
    auto moved = [&] {
        if (a) {
            a->invalidateTrigger("XML 2D GEOMETRY");
            a->queueSceneFeed(AccessorServices::SceneFeedList::change3DTransform, this);
        }
    };
    // Stays true for keys that no branch below names; xmlReload then decides by the key whether
    // the model is affected.
    bool reloadCheck = true;
    bool mconfig = false;
    if (k == "properties.origin" || k == "properties.rotation") {
        moved();
    } else if (k == "properties.size") {
        const fw::Size now = size(), next = v.toSize();
        // An unchanged size moves and reloads nothing, though the value is still stored below.
        if (sameSize(now, next)) {
            reloadCheck = false;
        } else {
            _baseSetValue(fw::Value(float(next.width)), "properties.width");
            _baseSetValue(fw::Value(float(next.height)), "properties.depth");
            moved();
        }
    } else if (k == "properties.width" || k == "properties.depth") {
        // Size is kept both as a pair and as width and depth, so a write to one form updates the
        // other. Writing width 80 to an object of depth 60 stores the size 80 by 60 here; the
        // width itself is stored at the end. The pair's height is the depth.
        const fw::Size s = k == "properties.width" ? fw::Size(v.toFloat(), floatForPropertyKey("depth"))
                                                   : fw::Size(floatForPropertyKey("width"), v.toFloat());
        _baseSetValue(fw::Value(s), "properties.size");
        moved();
    } else if (k == "properties.height") {
        if (std::lround(floatForPropertyKey("$baseheightmode")) == 1 && a)
            a->queueSceneFeed(AccessorServices::SceneFeedList::changeBaseHeight, this);
    } else if (k.size() < 23) {
        // Paths under 23 characters cannot hold a node name after the 22-character material
        // prefix. This one, of 19, maps the node ".$texture" instead; if the reference yields no
        // id, the mapping keeps its old entry.
        if (k == "properties.$texture") {
            const QString ref = fw::format("%i", v.toInt());
            const QString id = fw::Seam<ITemplateMaterials>::get().configIDForRef(document(), ref);
            if (!id.isEmpty())
                _mconfigIDMapping->setObject(id, ".$texture");
        }
    } else if (k.startsWith(kMConfigPrefix)) {
        const QString node = k.mid(kMConfigPrefix.size());
        // Refused before the mapping or the property is touched.
        if (!isSafePropertyName(node, true)) {
            fw::logf("%s - %@ : %@", "-[XMLSelectable setValue:forKeyPath:]", "refused key path", k);
            return;
        }
        // For a node name with a leading "." the mapping keeps what it had; the value is still
        // stored under its own key below.
        if (!node.startsWith(QLatin1Char('.')))
            _mconfigIDMapping->setObject(v, node);
        fw::Seam<ITemplateObjectScene>::get().invalidateAllLighting(a);
        mconfig = true;
        // A material change goes through mconfigIDMappingReload, which sets the one material and
        // spares a reload of the model.
        reloadCheck = false;
    }
    // Dropped before the last bounds call, which has to see the new geometry.
    _xmlSelectableRefs->cachedBounds.reset();
    _baseSetValue(v, k);
    if (mconfig)
        mconfigIDMappingReload(k, a);
    else if (reloadCheck)
        xmlReload(k, a);
    unionInvalidation(b0, bounds(zoom), a);
}

void XMLSelectable::xmlReload(const QString& keyPath, AccessorServices* a)
{
    // Moves and turns end here: "properties.origin" and "properties.rotation" are in
    // kNoModelEffect and need only the transform feed.
    if (!keyPathHasEffectOnModel3D(keyPath))
        return;
    if (isValid()) {
        if (a)
            a->queueReloadModel(this, false);
    } else {
        fw::logf("%s - %@", "-[XMLSelectable xmlReload:accessor:]", "!_gboRefs->isMemberOfGraphicsLayer");
    }
}

namespace {
// The order carries meaning: the first five entries change the transform but not the model, the
// rest change neither. An entry added to the first group must move kFirstWithoutTransformEffect
// along.
const char* const kNoModelEffect[] = {
    "properties.origin", "properties.rotation", "properties.angle", "properties.virtualWidthForWidthSlider",
    "properties.virtualHeightForHeightSlider", "properties.independentOrigin", "properties.independentSize",
    "properties.rotationBeforeDocking", "properties.influencedGapPositions", "properties.name", "properties.cost",
    "properties.mconfigEditorKey", "properties.$proportionalMode"};
constexpr int kFirstWithoutTransformEffect = 5;  // from "properties.independentOrigin" on
}  // namespace

bool XMLSelectable::keyPathHasEffectOnModel3D(const QString& keyPath)
{
    for (const char* k : kNoModelEffect)
        if (keyPath == QLatin1String(k))
            return false;
    return true;
}

// Searches only the tail of the table, so "properties.origin" gives true here and false in
// keyPathHasEffectOnModel3D. A key not listed counts as having an effect in both.
bool XMLSelectable::keyPathHasEffectOnTransform3D(const QString& keyPath)
{
    for (int i = kFirstWithoutTransformEffect; i < int(std::size(kNoModelEffect)); ++i)
        if (keyPath == QLatin1String(kNoModelEffect[i]))
            return false;
    return true;
}

// Takes the id from _mconfigIDMapping, not from the written value, so the mapping must be up to
// date before the call. Whatever is lacking on the way is logged and the scene keeps its material.
void XMLSelectable::mconfigIDMappingReload(const QString& k, AccessorServices* a)
{
    static const char* const function = "-[XMLSelectable mconfigIDMappingReload:]";
    auto dump = [&](const QString& node) {
        fw::log(" ");
        fw::logf("%s - %@ : %@", function, "KEY", node);
        fw::logf("%s - %@ : %@", function, "_mconfigIDMapping", _mconfigIDMapping->description());
        fw::log(" ");
    };
    if (k.size() < 23) {
        fw::logf("%s - %@ : %@, %@", function, "key path length <= 22", name(), k);
        return;
    }
    // Relies on the caller having matched kMConfigPrefix: "properties.mconfig_id_door" gives
    // "door".
    const QString node = k.mid(22);
    const fw::Value id = _mconfigIDMapping->objectForKey(node);
    if (id.isNull()) {
        fw::logf("%s - %@ : %@, %@, %@", function, "no config id mapped for material node", name(), k, QString("nil"));
        dump(node);
        return;
    }
    if (!fw::Seam<ITemplateMaterials>::get().isTransparent(document(), id.toString())) {
        fw::logf("%s - %@ : %@, %@", function, "no config found for id", name(), id);
        dump(node);
        return;
    }
    void* root = rootContainer();
    if (!root) {
        fw::logf("%s - %@ == NULL ( %@ )", function, "_xmlSelectableRefs->rootContainer", name());
        return;
    }
    fw::Seam<ITemplateObjectScene>::get().setMaterial(root, node, id.toString(), a);
}
