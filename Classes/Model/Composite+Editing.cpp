// Editing a composite front: the cell selection, splitting and deleting cells, the dividers
// under the pointer, and the inspector's undoable writes of a cell's values.

#include "Classes/Model/Composite.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Model/XMLSelectable.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <algorithm>

// The deepest hierarchy level a front may be divided to. With no stored setting the limit is 5; a
// stored value is taken unchecked, so a stored 0 is honoured and not replaced by 5.
int compositeLargestAllowedHierLevel()
{
    const fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    if (defaults.objectForKey("compLargestAllowedHierLevel").isNull())
        return 5;
    return int(defaults.integerForKey("compLargestAllowedHierLevel"));
}

namespace {
const QString kPropertiesPrefix = QStringLiteral("properties.");
const QString kMaterialKeyPathPrefix = QStringLiteral("properties.mconfig_id_");
const QString kMaterialKeyPrefix = QStringLiteral("mconfig_id_");

// A band is hit at or after its lower edges and before its upper ones.
bool inBand(fw::Point p, double x0, double x1, double y0, double y1) { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }

// No furniture gives an empty list, not a list with a null entry, so a cell of a front read on its
// own passes no item to the accessor.
std::vector<fw::Ref<GraphicsBaseObject>> furnitureAsItems(Furniture* furniture)
{
    if (!furniture)
        return {};
    return {fw::Ref<GraphicsBaseObject>(furniture)};
}
}  // namespace

// ---------------------------------------------------------------------------
// A cell's edges and size

bool CompositeElement::canBeSplitted() const
{
    // The level must be below the limit, as a split puts the halves one level deeper. With a limit
    // of 5, a cell at level 4 can be split and one at level 5 can't.
    return _composite && _composite->hierarchyLevelByUnique(unique()) < compositeLargestAllowedHierLevel();
}

namespace {
bool inSideBands(const fw::Rect& r, fw::Point p, float t)
{
    // Taking min and max keeps the strip's range in order even when the height is negative.
    const double y0 = std::min(r.origin.y, r.origin.y + r.size.height) - t;
    const double y1 = std::max(r.origin.y, r.origin.y + r.size.height) + t;
    const double left = r.origin.x, right = r.origin.x + r.size.width;
    return inBand(p, left - t, left + t, y0, y1) || inBand(p, right - t, right + t, y0, y1);
}

bool inTopBottomBands(const fw::Rect& r, fw::Point p, float t)
{
    const double x0 = std::min(r.origin.x, r.origin.x + r.size.width) - t;
    const double x1 = std::max(r.origin.x, r.origin.x + r.size.width) + t;
    const double top = r.origin.y, bottom = r.origin.y + r.size.height;
    return inBand(p, x0, x1, top - t, top + t) || inBand(p, x0, x1, bottom - t, bottom + t);
}
}  // namespace

// The caller fixes the direction here: 1 tests the left and right edges, 2 the top and bottom
// ones. Another mode never hits, so a node without a split direction offers no divider.
bool CompositeElement::isSplitRegionHitAtPt(fw::Point p, int mode, float tolerance) const
{
    if (mode == 1)
        return inSideBands(rect(), p, tolerance);
    if (mode == 2)
        return inTopBottomBands(rect(), p, tolerance);
    return false;
}

// Finds the direction from the point alone. The side edges are tested first, so a point near a
// corner, which lies in both kinds of strips, counts as 1. 0 means no edge is near.
int CompositeElement::splitModeAtPt(fw::Point p, float tolerance) const
{
    if (inSideBands(rect(), p, tolerance))
        return 1;
    if (inTopBottomBands(rect(), p, tolerance))
        return 2;
    return 0;
}

QString CompositeElement::editorDesc() const
{
    Furniture* f = furniture();
    const float width = f ? f->floatForPropertyKey("width") : 0;
    const float height = f ? f->floatForPropertyKey("height") : 0;
    const Metrics* metrics = Metrics::shared();
    // _size is the cell's share of the front, so it is scaled by the furniture's dimensions: half
    // of a front 120 wide is shown as the line string of 60. Without furniture both lengths are 0.
    return fw::format("%@ x %@", metrics->lineStringFromValue(float(width * _size.width)),
                      metrics->lineStringFromValue(float(height * _size.height)));
}

// ---------------------------------------------------------------------------
// The inspector's side of a cell

QString CompositeElement::floorUnique()
{
    Furniture* f = furniture();
    return f ? f->floorUnique() : QString();
}

Floor* CompositeElement::floor() const
{
    Furniture* f = furniture();
    return f ? f->floor() : nullptr;
}

Building* CompositeElement::building() const
{
    Furniture* f = furniture();
    return f ? f->building() : nullptr;
}

// The cell describes its own "incompletePath"; other keys are described by its furniture. The
// result is never null: an unknown key gives an empty dictionary, which setUIPropertiesForKey
// counts on when it calls count() unchecked.
fw::Ref<fw::Dictionary> CompositeElement::uiPropertiesForKey(const QString& key)
{
    static const char* const function = "-[CompositeElement uiPropertiesForKey:]";
    fw::Ref<fw::Dictionary> d;
    if (key == QLatin1String("incompletePath")) {
        d = fw::Dictionary::create(
            {{"editorClass", QString("CEPathPopup")},
             {"editorTitle", fw::Bundle::mainBundle().localizedString("STR_CONTENT_OF_SELECTION", QString(""))}});
    } else if (Furniture* f = furniture()) {
        d = f->uiPropertiesForKey(key);
    } else {
        fw::logf("%s - %@ == NULL", function, "furniture");
    }
    if (!d || d->count() == 0) {
        fw::logf("%s - %@ : %@", function, "no ui properties defined for key", key);
        return fw::make<fw::Dictionary>();
    }
    return d;
}

void CompositeElement::setUIPropertiesForKey(const QString& key)
{
    const fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
    if (d->count() == 0)
        return;  // logged by uiPropertiesForKey
    // Reached only with a non-empty description, so a failed lookup leaves an entry that is
    // already stored under the key as it was.
    _userInterfaceProperties->setObject(fw::Value(d), key);
}

void CompositeElement::removeUIPropertiesForKey(const QString& key)
{
    if (!_userInterfaceProperties->containsKey(key)) {
        fw::logf("%s - %@ : %@, %@", "-[CompositeElement removeUIPropertiesForKey:]", "doesn't contain", key, className());
        return;
    }
    _userInterfaceProperties->removeObjectForKey(key);
}

// Rebuilds the cell's inspector fields from the template at its current path. Returns true only
// after a rebuild; with no template, or with field names that already match, it returns false and
// changes nothing.
bool CompositeElement::resetUIProperties()
{
    static const char* const function = "-[CompositeElement resetUIProperties:]";
    XMLTemplateDesc desc;
    if (!fw::Seam<IXMLTemplates>::get().templateForPath(incompletePath(), _document, desc))
        return false;
    static const QStringList notListed = {"width", "depth", "height", "$baseheightoffset", "$baseheightmode"};
    QStringList keys{QStringLiteral("incompletePath")};
    for (const QString& k : desc.sortedAttributeKeys)
        if (!notListed.contains(k) && !keys.contains(k))
            keys << k;
    // The template's materials, each with the cell's own choice where it made one.
    auto materials = fw::make<fw::Dictionary>();
    CompositeMConfigIDMappingCache* cache = CompositeMConfigIDMappingCache::forDocument(_document);
    QStringList expected = keys;
    if (cache)
        for (const auto& [name, id] : *cache->mconfigIDMappingForIncompletePath(incompletePath())) {
            // The cell's own material counts only if it is a string; otherwise the template's id
            // is used. If the template maps "front" to one id and the cell holds another under
            // "mconfig_id_front", the cell's id goes into materials.
            const fw::Value own = _properties->objectForKey(kMaterialKeyPrefix + name);
            materials->setObject(own.isString() ? own : id, name);
            // Names starting with "." or "*" stay in materials but are not expected as inspector
            // fields.
            if (!name.startsWith(QLatin1Char('.')) && !name.startsWith(QLatin1Char('*')))
                expected << kMaterialKeyPrefix + name;
        }
    if (materials->count() > 0)
        expected << QStringLiteral("materialTopic");
    const QStringList present = _userInterfaceProperties->allKeys();
    // Compared as sets, so a different order of the same names does not cause a rebuild.
    if (QSet<QString>(expected.begin(), expected.end()) == QSet<QString>(present.begin(), present.end()))
        return false;
    _userInterfaceProperties->removeAllObjects();
    // The order takes over the complete key list, including keys skipped below. A key found in it
    // therefore need not have a field in _userInterfaceProperties.
    _uiPropertiesSortOrder = keys;
    static const QStringList noField = {"w_has_extend_pos", "w_extend_pos", "h_has_extend_pos", "h_extend_pos",
                                        "d_has_extend_pos", "d_extend_pos"};
    for (const QString& k : keys) {
        // The path popup is described by the cell itself, so it takes this way and not the
        // template's attribute description.
        if (k == QLatin1String("incompletePath")) {
            setUIPropertiesForKey(k);
            continue;
        }
        if (noField.contains(k) || k.startsWith(QLatin1String("matrialRef")))
            continue;
        // One key of the cell each: a name holding "." or "@" is no attribute of a cell.
        fw::Dictionary* attribute = desc.attributeDictionary->objectForKey(k).toDictionary();
        fw::Ref<fw::Dictionary> field = attribute && XMLSelectable::isSafePropertyName(k, false)
                                            ? XMLSelectable::attributeField(*attribute)
                                            : nullptr;
        if (!field) {
            fw::logf("%s - %@ == NULL ( %@ )", function, "uip", k);
            continue;
        }
        _userInterfaceProperties->setObject(fw::Value(field), k);
        // Writes a template value only where the template states one and the cell has none, so a
        // rebuild keeps what was chosen before. With a template default of 40, a cell already
        // holding 55 keeps 55, and an empty one gets 40. The limits follow the same rule under the
        // key with "min" or "max" in front.
        const auto take = [&](const char* entry, const QString& key, float value) {
            if (attribute->containsKey(QString::fromLatin1(entry)) && !_properties->containsKey(key))
                _properties->setObject(fw::Value(value), key);
        };
        take("defaultvalue", k, rufElemDefaultvalue(attribute));
        take("min", QStringLiteral("min") + k, rufElemMin(attribute));
        take("max", QStringLiteral("max") + k, rufElemMax(attribute));
    }
    MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(this, materials.get(), true);
    // What the cell's model is made with follows its fields.
    for (const auto& [name, id] : *materials)
        if (!name.startsWith(QLatin1Char('.')))
            _mconfigIDMapping->setObject(id, name);
    return true;
}

void CompositeElement::appendToAttributeSortOrder(const QString& key)
{
    if (!_uiPropertiesSortOrder.contains(key))
        _uiPropertiesSortOrder << key;
}

namespace {
// Gives a null string when the key has no entry or the entry has no string title. Callers test
// with isNull, and that test decides whether a write goes through the titled undo step.
QString editorTitleOf(const fw::Dictionary& uiProperties, const QString& key)
{
    fw::Dictionary* d = uiProperties.objectForKey(key).toDictionary();
    const fw::Value title = d ? d->objectForKey("editorTitle") : fw::Value();
    return title.isString() ? title.toString() : QString();
}
}  // namespace

// Opens an inspector edit. Undo is prepared first, before the update bracket opens and before the
// edit writes values. A key without a title gets only a log line, yet the bracket still opens,
// because editDidEndForKey closes it without looking at the key.
void CompositeElement::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    const QString title = editorTitleOf(*_userInterfaceProperties, key);
    if (!title.isNull()) {
        // The edit applies to every selected cell of the front.
        std::vector<CompositeElement*> cells;
        if (_composite)
            for (MutableCompositeElement* e : _composite->selection())
                cells.push_back(e);
        fw::Seam<IFurnitureEditing>::get().prepareUndoChangeCompositeCells(cells, key, title, 3, accessor);
    } else {
        fw::logf("%s - %@ : %@", "-[CompositeElement editDidBeginForKey:accessor:]", "no editor title found! key", key);
    }
    if (accessor)
        accessor->BeginUpdateItems(furnitureAsItems(furniture()), "-[CompositeElement editDidBeginForKey:accessor:]");
}

void CompositeElement::editDidEndForKey(const QString&, AccessorServices* accessor)
{
    // Closes the bracket with the same item list and the same label that editDidBeginForKey used;
    // keep the two calls alike when changing either.
    if (accessor)
        accessor->EndUpdateItems(furnitureAsItems(furniture()), "-[CompositeElement editDidBeginForKey:accessor:]");
}

fw::Ref<fw::Array> CompositeElement::undoPropertiesDescsForKey(const QString& key, AccessorServices*)
{
    return fw::Seam<IFurnitureEditing>::get().compositeCellUndoDescs(this, key);
}

// Stores three entries: for "depth" they are "depth", "mindepth" and "maxdepth". The value is not
// clamped to the range.
void CompositeElement::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    _properties->setObject(fw::Value(value), key);
    setVirtualFloatPropertyForKey(key, min, max);
}

// Stores the range alone, without touching a value under the key itself.
void CompositeElement::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    _properties->setObject(fw::Value(min), QStringLiteral("min") + key);
    _properties->setObject(fw::Value(max), QStringLiteral("max") + key);
}

void CompositeElement::setStringPropertyForKey(const QString& key, const QString& value)
{
    _properties->setObject(fw::Value(value), key);
}

// ---------------------------------------------------------------------------
// Writes

fw::Value CompositeElement::valueForKeyPath(const QString& keyPath)
{
    // The rest of the path is one key: a material name holding "." must not reach further.
    if (keyPath.startsWith(kPropertiesPrefix))
        return _properties->objectForKey(keyPath.mid(kPropertiesPrefix.size()));
    return fw::Object::valueForKeyPath(keyPath);
}

void CompositeElement::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // A write made while an accessor is current joins that one. Otherwise one is made just for
    // this write and ends when the method returns, after _setValue has done its work.
    if (AccessorServices* a = AccessorServices::GetCurrentAccessor()) {
        _setValue(value, keyPath, a);
        return;
    }
    // A cell of no document (a front read on its own) is written plainly.
    std::unique_ptr<AccessorServices> own = _document ? AccessorServices::makeDocumentAccessor(_document, 37, true) : nullptr;
    // With no document the accessor is null. _setValue then still stores the value and updates the
    // furniture, but queues no model reload.
    _setValue(value, keyPath, own.get());
}

// The one place where a cell's value write spreads: first the cell's property, then the material
// mapping, then the reload request, and last the furniture's composite string. The later steps
// rely on the cell already holding the new value.
void CompositeElement::_setValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor)
{
    if (keyPath == QLatin1String("properties.mconfigEditorKey"))
        fw::logf("%s - %@ : %@", "-[MutableCompositeElement _setValue:forKeyPath:accessor:]", "'mconfigEditorKey'",
                 value.toString());
    // What follows the prefix is used as a single key, matching valueForKeyPath, so a material
    // name containing "." is stored and found under the same key.
    if (keyPath.startsWith(kPropertiesPrefix))
        _properties->setValueForKey(value, keyPath.mid(kPropertiesPrefix.size()));
    else
        fw::Object::setValueForKeyPath(value, keyPath);

    Furniture* f = furniture();
    // The length test ensures that a name is left after the material prefix. The prefix has 22
    // characters, so "properties.incompletePath" with 25 gets in as well; it skips the mapping
    // step but reaches the reload request.
    if (keyPath.size() > kMaterialKeyPathPrefix.size()) {
        if (keyPath.startsWith(kMaterialKeyPathPrefix)) {
            const QString name = keyPath.mid(kMaterialKeyPathPrefix.size());
            // Names starting with "." are kept out of the model's mapping, as in
            // resetUIProperties. Their property is stored all the same.
            if (!name.startsWith(QLatin1Char('.')))
                _mconfigIDMapping->setObject(value, name);
            if (f)
                f->setCompositeMConfigMappingWasInitialized();
        }
        // The flag is true only when the cell's template path changed, which separates a new
        // template from a new material or value.
        if (f && accessor)
            accessor->queueReloadModel(f, keyPath == QLatin1String("properties.incompletePath"));
    }
    // The furniture keeps the front as a string among its own properties, so it is written anew
    // after a cell changes. A change of "properties.group" alone does not trigger this.
    if (f && _composite && keyPath != QLatin1String("properties.group"))
        f->setValueForKeyPath(fw::Value(_composite->compositeString()), "properties.compositeString");
}

void CompositeElement::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key,
                                                      const QString& editorTitle, AccessorServices* accessor, bool)
{
    // Undo is prepared while the cell still holds its old value; swapping these two lines would
    // have it start from the new one.
    fw::Seam<IFurnitureEditing>::get().prepareUndoChangeCompositeCells({this}, key, editorTitle, 3, accessor);
    ObjectExt::bcPutValue(this, value, kPropertiesPrefix + key);
}

// Looks up the title for the undo step and passes on to the overload above. Without a title the
// value is still written, but no undo is prepared here, and the log shows what the inspector knew
// about the key. An empty key is refused.
void CompositeElement::gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key,
                                                      AccessorServices* accessor, bool force)
{
    static const char* const function = "-[CompositeElement gboUndoSupportSetPropertyValue:forKey:accessor:force:]";
    if (key.isEmpty()) {
        fw::logf("%s - %@ == NULL", function, "pKey");
        return;
    }
    const QString title = editorTitleOf(*_userInterfaceProperties, key);
    if (!title.isNull()) {
        gboUndoSupportSetPropertyValue(value, key, title, accessor, force);
        return;
    }
    fw::Dictionary* d = _userInterfaceProperties->objectForKey(key).toDictionary();
    fw::logf("%s - %@ : %@", function, "no editor title found", key);
    fw::logf("%s - %@ : %@", function, "editorProperties", d ? d->description() : QString("(null)"));
    fw::logf("%s - %@ : %@", function, "userInterfaceProperties", _userInterfaceProperties->description());
    ObjectExt::bcPutValue(this, value, kPropertiesPrefix + key);
}

// Looks in three places, stopping at the first match: the listed fields that have a value, then
// the cell's stored material keys, then the names in the mapping. Null means the cell has no
// material to choose.
QString CompositeElement::firstMaterialKey() const
{
    for (const QString& k : _uiPropertiesSortOrder)
        if (k.startsWith(kMaterialKeyPrefix) && _properties->containsKey(k))
            return k;
    QStringList keys = _properties->allKeys();
    // Sorted so that the answer does not depend on the dictionary's own order; the same holds for
    // the names below.
    keys.sort();
    for (const QString& k : keys)
        if (k.size() > kMaterialKeyPrefix.size() && k.startsWith(kMaterialKeyPrefix))
            return k;
    // Not chosen yet: the first material of the cell's template that a person sees.
    QStringList names = _mconfigIDMapping->allKeys();
    names.sort();
    // With the names ".body", "*edge" and "front" the result is "mconfig_id_front"; the first two
    // are passed over because of their first character.
    for (const QString& n : names)
        if (!n.isEmpty() && n[0] != QLatin1Char('.') && n[0] != QLatin1Char('*'))
            return kMaterialKeyPrefix + n;
    return {};
}

// Applies a material to the slot named by the furniture's "mconfigEditorKey", or to the cell's
// first material when that is unset or empty. With neither, it logs which of the two cases it was
// and changes nothing.
void CompositeElement::applyConfigIDUsingDefaultMConfigEditorKey(const QString& configID, AccessorServices* accessor)
{
    static const char* const function = "-[CompositeElement applyConfigIDUsingDefaultMConfigEditorKey:accessor:]";
    Furniture* f = furniture();
    const fw::Value keyValue = f ? f->properties()->objectForKey("mconfigEditorKey") : fw::Value();
    QString key = keyValue.isNull() ? QString() : keyValue.toString();
    // No material field named one: the cell's first material takes it.
    if (key.isEmpty())
        key = firstMaterialKey();
    if (key.isEmpty()) {
        fw::logf("%s - %@", function,
                 keyValue.isNull() ? "key 'mconfigEditorKey' not defined in properties!" : "key 'mconfigEditorKey' has zero length!");
        return;
    }
    // Choosing the material the slot already has ends here, so it leaves no undo step and queues
    // no reload.
    if (_properties->objectForKey(key).toString() == configID)
        return;
    // A material no field of the cell lists is still one undo step, named after its slot.
    if (editorTitleOf(*_userInterfaceProperties, key).isNull()) {
        // The slot's name serves as the title: "mconfig_id_front" gives "front". Going through the
        // titled overload is what gives this write its undo step.
        gboUndoSupportSetPropertyValue(fw::Value(configID), key, key.mid(kMaterialKeyPrefix.size()), accessor, false);
        return;
    }
    gboUndoSupportSetPropertyValue(fw::Value(configID), key, accessor, false);
}

// ---------------------------------------------------------------------------
// Tree queries and edits

MutableCompositeHierarchy* CompositeHierarchy::neighbourOfChildWithUnique(const QString& u) const
{
    // Both children are needed, and just one of them may carry the unique. If neither or both
    // match, there is no clear neighbour and the result is null.
    if (_firstChild && _secondChild) {
        if (_firstChild->unique() == u && _secondChild->unique() != u)
            return _secondChild.get();
        if (_secondChild->unique() == u && _firstChild->unique() != u)
            return _firstChild.get();
    }
    fw::logf("%s - unhandled case", "-[CompositeHierarchy neighbourOfChildWithUnique:]");
    return nullptr;
}

// Follows one side down as long as the nodes are divided in the given direction. It stops at a
// leaf or at a node divided the other way, which then counts as one block. For (A|B)|C, the
// rightmost child in direction 1 of the node (A|B) is B.
CompositeHierarchy* CompositeHierarchy::mostChild(bool second, int mode)
{
    CompositeHierarchy* n = this;
    while (n->_firstChild && n->_secondChild && n->splitMode() == mode)
        n = second ? n->_secondChild.get() : n->_firstChild.get();
    return n;
}

CompositeHierarchy* CompositeHierarchy::mostLeftChild_Recursive() { return mostChild(false, 1); }
CompositeHierarchy* CompositeHierarchy::mostRightChild_Recursive() { return mostChild(true, 1); }
CompositeHierarchy* CompositeHierarchy::mostTopChild_Recursive() { return mostChild(false, 2); }
CompositeHierarchy* CompositeHierarchy::mostBottomChild_Recursive() { return mostChild(true, 2); }

void MutableCompositeHierarchy::replace(MutableCompositeHierarchy* vanishing, MutableCompositeHierarchy* replacement)
{
    fw::Ref<MutableCompositeHierarchy>* slot = nullptr;
    if (vanishing && _firstChild.get() == vanishing)
        slot = &_firstChild;
    else if (vanishing && _secondChild.get() == vanishing)
        slot = &_secondChild;
    if (!slot || !replacement) {
        fw::logf("%s - %@", "-[MutableCompositeHierarchy replace:by:]", "pVanishing not contained");
        return;
    }
    // Read before the slot changes, since the assignment below may release the last reference to
    // the vanishing node.
    const fw::Rect r = vanishing->element() ? vanishing->element()->rect() : fw::Rect();
    // The replacement may be owned only by the vanishing node, as a child is. Without this
    // reference, it could be freed along with its old parent during the assignment.
    fw::Ref<MutableCompositeHierarchy> keep(replacement);
    *slot = keep;
    // The replacement's whole subtree is laid out in the space that became free: a left half moved
    // up into a full-width node becomes full width.
    keep->setRect_Recursively(r);
}

CompositeHierarchy* Composite::subHierarchyByUnique(const QString& u) const
{
    return _rootHierarchy ? _rootHierarchy->subHierarchyByUnique(u) : nullptr;
}

// Finds the divider under a point, or null. The outer divider is tested before the ones inside its
// subtrees, so it wins where both lie within the tolerance.
fw::Ref<CompSplit> Composite::findSplitAt(fw::Point p, float tolerance) const
{
    if (!_rootHierarchy)
        return {};
    // Pre-order: a node's own divider first, then its first subtree's, then its second's.
    std::vector<CompositeHierarchy*> stack{_rootHierarchy.get()};
    while (!stack.empty()) {
        CompositeHierarchy* n = stack.back();
        stack.pop_back();
        CompositeHierarchy* first = n->firstChild();
        CompositeHierarchy* second = n->secondChild();
        // A leaf has no divider and ends its branch here.
        if (!first || !second || !first->element() || !second->element())
            continue;
        const int mode = n->splitMode();
        // The point must be near an edge of both sides, which picks out the shared edge. With
        // cells from 0 to 0.5 and 0.5 to 1 and a tolerance of 0.01, x 0.505 hits both, while x 0
        // hits only the first cell's outer edge.
        if (first->element()->isSplitRegionHitAtPt(p, mode, tolerance) &&
            second->element()->isSplitRegionHitAtPt(p, mode, tolerance))
            if (fw::Ref<CompSplit> split = CompSplit::splitAtPt(p, n, first, second, tolerance))
                return split;
        // The stack returns the last entry first, so the second child is pushed first to have the
        // first subtree searched before it.
        stack.push_back(second);
        stack.push_back(first);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Dividers

fw::Ref<CompSplit> CompSplit::splitAtPt(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* first,
                                        CompositeHierarchy* second, float tolerance)
{
    if (!parent || !first || !second || !first->element())
        return {};
    // The sides are narrowed to the nodes that touch the divider. In (A|B)|C the divider before C
    // gets B and C, so dragging it changes B and C while A keeps its width.
    if (first->element()->splitModeAtPt(p, tolerance) == 1)
        return fw::make<CompSplitHorizontally>(p, parent, first->mostRightChild_Recursive(), second->mostLeftChild_Recursive());
    return fw::make<CompSplitVertically>(p, parent, first->mostBottomChild_Recursive(), second->mostTopChild_Recursive());
}

namespace {
// Reports a call that reached the CompSplit base. The base getters then return null or 0, and the
// base moveToPt does nothing more.
void logOverwrite(const char* operation, const QString& cls)
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", operation, cls);
}
}  // namespace

CompositeHierarchy* CompSplit::firstChild() const
{
    logOverwrite("-[CompSplit firstChild]", className());
    return nullptr;
}

CompositeHierarchy* CompSplit::secondChild() const
{
    logOverwrite("-[CompSplit secondChild]", className());
    return nullptr;
}

int CompSplit::splitMode() const
{
    logOverwrite("-[CompSplit splitMode]", className());
    return 0;
}

void CompSplit::moveToPt(fw::Point) { logOverwrite("-[CompSplit moveToPt:]", className()); }

// Records the state at the moment of grabbing: pointer position, both rects and the allowed
// travel. If a side or its element is missing, _first and _second stay unset, and moveAlong then
// does nothing.
void CompSplit::init(fw::Point p, CompositeHierarchy* parent, CompositeHierarchy* a, CompositeHierarchy* b, bool vertical)
{
    _parent = parent;
    _vertical = vertical;
    if (!a || !b || !a->element() || !b->element())
        return;
    // The side with the smaller x (y) is the left (top) one.
    const auto lower = [&](CompositeHierarchy* n) {
        const fw::Rect r = n->element()->rect();
        return float(vertical ? r.origin.y : r.origin.x);
    };
    if (lower(b) < lower(a))
        std::swap(a, b);
    _first = fw::Ref<CompositeHierarchy>(a);
    _second = fw::Ref<CompositeHierarchy>(b);
    // This is the pointer's position, not the divider's. A grab slightly beside the line therefore
    // doesn't make the divider jump on the first move.
    _startCor = vertical ? p.y : p.x;
    _startFirstRect = a->element()->rect();
    _startSecondRect = b->element()->rect();
    const double firstExtent = vertical ? _startFirstRect.size.height : _startFirstRect.size.width;
    const double secondExtent = vertical ? _startSecondRect.size.height : _startSecondRect.size.width;
    // Travel is limited so that the side being shrunk keeps the minimum extent. If both sides are
    // 0.5 wide and the minimum were 0.1, the divider could move from -0.4 to 0.4.
    _minDelta = -float(firstExtent - kCompositeMinCellExtent);
    _maxDelta = float(secondExtent - kCompositeMinCellExtent);
}

namespace {
// The nodes from `from` down to `to` along the edge the divider moves, `to` excluded.
std::vector<CompositeHierarchy*> pathTo(CompositeHierarchy* from, CompositeHierarchy* to)
{
    // Empty when `from` is already `to`, and also when the tree ends before `to` is reached, so no
    // half path is returned. For the node (A|B) and the target B, the path holds just (A|B).
    std::vector<CompositeHierarchy*> path;
    for (CompositeHierarchy* n = from; n && n != to;) {
        path.push_back(n);
        CompositeHierarchy* a = n->firstChild();
        CompositeHierarchy* b = n->secondChild();
        if (!a || !b)
            return {};
        n = b->subHierarchyByUnique(to->unique()) ? b : a;
    }
    return path;
}

// Moves one edge and leaves the opposite one in place. Moving the near edge of a cell at 0.5 with
// width 0.5 by 0.1 gives 0.6 and 0.4, so its far edge stays at 1. With farEdge only the extent
// changes.
fw::Rect grown(fw::Rect r, bool vertical, double edgeMove, bool farEdge)
{
    if (farEdge) {
        (vertical ? r.size.height : r.size.width) += edgeMove;
    } else {
        (vertical ? r.origin.y : r.origin.x) += edgeMove;
        (vertical ? r.size.height : r.size.width) -= edgeMove;
    }
    return r;
}
}  // namespace

// Can be called repeatedly during one drag. The two sides are computed from their rects at the
// grab, so steps don't add up errors, and a pointer that went past a limit and came back finds the
// divider under it again.
void CompSplit::moveAlong(double cor)
{
    if (!_first || !_second)
        return;
    const bool v = _vertical;
    const double d = std::clamp(float(cor - _startCor), _minDelta, _maxDelta);
    auto* first = static_cast<MutableCompositeHierarchy*>(_first.get());
    auto* second = static_cast<MutableCompositeHierarchy*>(_second.get());
    // The nodes between the parent and the two sides share the moved edge: they follow it, so a
    // later layout of the whole front keeps the divider where it was put.
    const fw::Rect now = first->element()->rect();
    const double farEdgeAtGrab = v ? _startFirstRect.origin.y + _startFirstRect.size.height
                                   : _startFirstRect.origin.x + _startFirstRect.size.width;
    // The nodes in between are changed from their current rects, so they need just the step since
    // the last call. With the edge at 0.5 when grabbed, at 0.55 now and d at 0.08, that step is
    // 0.03. Using d here would add the earlier moves again.
    const double movedBy = farEdgeAtGrab + d - (v ? now.origin.y + now.size.height : now.origin.x + now.size.width);
    if (_parent) {
        // Nodes on the first side have the divider at their right or bottom edge; those on the
        // second side have it at their left or top edge, hence the differing last argument.
        for (CompositeHierarchy* n : pathTo(_parent->firstChild(), first))
            n->element()->setRect(grown(n->element()->rect(), v, movedBy, true));
        for (CompositeHierarchy* n : pathTo(_parent->secondChild(), second))
            n->element()->setRect(grown(n->element()->rect(), v, movedBy, false));
    }
    // Here d applies to the rects from the grab, not the current ones. The recursive call also
    // refits whatever lies inside each side.
    first->setRect_Recursively(grown(_startFirstRect, v, d, true));
    second->setRect_Recursively(grown(_startSecondRect, v, d, false));
}

void CompSplitHorizontally::moveToPt(fw::Point p) { moveAlong(p.x); }
void CompSplitVertically::moveToPt(fw::Point p) { moveAlong(p.y); }

// ---------------------------------------------------------------------------
// Selection

void SelectableComposite::addSelectionListener(std::shared_ptr<ICompositeSelectionListener> listener)
{
    // Null and already registered listeners are ignored, so a listener is told once per change.
    if (listener && std::find(_selectionListeners.begin(), _selectionListeners.end(), listener) == _selectionListeners.end())
        _selectionListeners.push_back(std::move(listener));
}

void SelectableComposite::removeSelectionListener(const std::shared_ptr<ICompositeSelectionListener>& listener)
{
    _selectionListeners.erase(std::remove(_selectionListeners.begin(), _selectionListeners.end(), listener),
                              _selectionListeners.end());
}

// Selection goes by the unique, not by the object, so another element object with the same unique
// counts as selected.
bool SelectableComposite::isSelected(const CompositeElement* e) const { return e && _selectedUniques.contains(e->unique()); }

// Walks the leaves, so the result is in tree order, not in the order of selecting. A selected
// unique that no longer belongs to a leaf is left out.
std::vector<MutableCompositeElement*> SelectableComposite::selection() const
{
    std::vector<MutableCompositeElement*> out;
    if (!_rootHierarchy)
        return out;
    for (MutableCompositeElement* leaf : _rootHierarchy->leaves())
        if (_selectedUniques.contains(leaf->unique()))
            out.push_back(leaf);
    return out;
}

// The selection setters below all end here. Returns true, and tells the listeners, only if the set
// of selected uniques differs; the same cells in another order change nothing.
bool SelectableComposite::changeSelection(QStringList uniques)
{
    uniques.removeDuplicates();
    if (QSet<QString>(uniques.begin(), uniques.end()) == QSet<QString>(_selectedUniques.begin(), _selectedUniques.end()))
        return false;
    // Stored before the listeners are called, so they read the new selection from the composite.
    _selectedUniques = uniques;
    // A listener may change the listeners; the ones of the moment are told.
    const auto listeners = _selectionListeners;
    // The copied list also keeps its listeners alive. One that is removed by another during this
    // loop is still told this time.
    for (const auto& l : listeners)
        l->selectionDidChange(this);
    return true;
}

namespace {
// Null entries are skipped, so the setters accept lists with gaps.
template <class Elements>
QStringList uniquesOf(const Elements& elements)
{
    QStringList out;
    for (const auto* e : elements)
        if (e)
            out << e->unique();
    return out;
}

// Works on its own copy of the list. A unique that isn't selected removes nothing, and
// changeSelection then reports no change.
QStringList without(QStringList from, const QStringList& gone)
{
    for (const QString& u : gone)
        from.removeAll(u);
    return from;
}
}  // namespace

bool SelectableComposite::setSelectedElement(const CompositeElement* e)
{
    // Null clears the selection, while the add and remove methods for a single element ignore null
    // and return false.
    return changeSelection(e ? QStringList{e->unique()} : QStringList());
}
bool SelectableComposite::setSelectedElements(const std::vector<MutableCompositeElement*>& es)
{
    return changeSelection(uniquesOf(es));
}
bool SelectableComposite::setSelectedElementUniques(const QStringList& uniques) { return changeSelection(uniques); }
bool SelectableComposite::selectAllElements()
{
    return changeSelection(_rootHierarchy ? uniquesOf(_rootHierarchy->leaves()) : QStringList());
}
bool SelectableComposite::deselectAllElements() { return changeSelection({}); }
bool SelectableComposite::addElementToSelection(const CompositeElement* e)
{
    return e ? addElementUniqueToSelection(e->unique()) : false;
}
// Adding a cell that is already selected makes a duplicate in the list, which changeSelection
// drops; the call then returns false and no listener is told.
bool SelectableComposite::addElementUniqueToSelection(const QString& u) { return changeSelection(_selectedUniques + QStringList{u}); }
bool SelectableComposite::addElementsToSelection(const std::vector<MutableCompositeElement*>& es)
{
    return changeSelection(_selectedUniques + uniquesOf(es));
}
bool SelectableComposite::addElementUniquesToSelection(const QStringList& us) { return changeSelection(_selectedUniques + us); }
bool SelectableComposite::removeElementFromSelection(const CompositeElement* e)
{
    return e ? removeElementUniqueFromSelection(e->unique()) : false;
}
bool SelectableComposite::removeElementUniqueFromSelection(const QString& u)
{
    return changeSelection(without(_selectedUniques, {u}));
}
bool SelectableComposite::removeElementsFromSelection(const std::vector<MutableCompositeElement*>& es)
{
    return changeSelection(without(_selectedUniques, uniquesOf(es)));
}
bool SelectableComposite::removeElementUniquesFromSelection(const QStringList& us)
{
    return changeSelection(without(_selectedUniques, us));
}

// ---------------------------------------------------------------------------
// Splitting and deleting

bool MutableComposite::canSplitSelectionHorizontally() const
{
    // One splittable cell is enough, because splitElement passes over the others. Uniques without
    // a leaf are ignored.
    for (const QString& u : _selectedUniques)
        if (MutableCompositeElement* leaf = _rootHierarchy ? _rootHierarchy->leafByUnique(u) : nullptr)
            if (leaf->canBeSplitted())
                return true;
    return false;
}

// A root that is a leaf is the front's last cell. It has no sibling to take over its space, so it
// can't be deleted.
bool MutableComposite::canDeleteSelection() const { return hasSelection() && _rootHierarchy && !_rootHierarchy->isLeaf(); }

// Vertical names the cut line here: mode 1 places the halves side by side and mode 2 stacks them.
// The divider of mode 1 is a CompSplitHorizontally, named after the way it moves.
void MutableComposite::splitElementsVertically(const std::vector<MutableCompositeElement*>& es) { splitElements(es, 1); }
void MutableComposite::splitElementsHorizontally(const std::vector<MutableCompositeElement*>& es) { splitElements(es, 2); }

void MutableComposite::splitElements(const std::vector<MutableCompositeElement*>& elements, int mode)
{
    std::vector<MutableCompositeElement*> result;
    // The cells are held while the tree changes under them.
    std::vector<fw::Ref<MutableCompositeElement>> held(elements.begin(), elements.end());
    for (MutableCompositeElement* e : elements)
        if (e)
            splitElement(e, mode, result);
    // Selected once after the last split, so listeners get one call and find the finished tree.
    setSelectedElements(result);
}

void MutableComposite::splitElement(MutableCompositeElement* c, int mode, std::vector<MutableCompositeElement*>& result)
{
    if (!c->canBeSplitted()) {
        // A cell at the depth limit is kept as it is and stays part of the new selection.
        result.push_back(c);
        return;
    }
    auto* n = static_cast<MutableCompositeHierarchy*>(subHierarchyByUnique(c->unique()));
    if (!n || !n->isLeaf()) {
        fw::logf("%s - %@ == NULL", "-[MutableComposite splitElement:mode:]", "parentHierarchy");
        return;
    }
    // The divided cell remains in the tree as the element of the inner node, with its rect
    // unchanged; the halves become its children.
    c->setSplitMode(mode);
    const fw::Rect r = c->rect();
    fw::Rect firstRect = r, secondRect = r;
    if (mode == 1) {
        // A cell at x 0.5 with width 0.5 gives halves at 0.5 and 0.75, each 0.25 wide.
        firstRect.size.width = secondRect.size.width = r.size.width / 2;
        secondRect.origin.x = r.origin.x + r.size.width / 2;
    } else {
        firstRect.size.height = secondRect.size.height = r.size.height / 2;
        secondRect.origin.y = r.origin.y + r.size.height / 2;
    }
    // A half starts as a copy of the cell's properties, so it keeps its content and materials. The
    // unique is removed because the tree and the selection find cells by it, and a half must not
    // answer for the old cell.
    auto half = [&](const fw::Rect& at) {
        fw::Ref<fw::Dictionary> p = c->properties()->copy();
        p->removeObjectForKey("unique");
        p->setObject(at.origin, "pos");
        p->setObject(at.size, "size");
        auto e = fw::make<MutableCompositeElement>(*p, this, _document);
        return fw::make<MutableCompositeHierarchy>(e.get());
    };
    fw::Ref<MutableCompositeHierarchy> first = half(firstRect);
    fw::Ref<MutableCompositeHierarchy> second = half(secondRect);
    n->setFirstChild(first.get(), second.get());
    result.push_back(first->element());
    result.push_back(second->element());
}

// Cells go one at a time, each from the tree the previous deletion left. If a front's three cells
// are all passed, two vanish and the third, by then the root, is refused for lack of a parent.
void MutableComposite::deleteLeafElements(const std::vector<MutableCompositeElement*>& elements)
{
    std::vector<fw::Ref<MutableCompositeElement>> held(elements.begin(), elements.end());
    for (MutableCompositeElement* e : elements)
        if (e)
            deleteLeafElement(e);
}

// Removes the leaf together with its parent node and lets the sibling take the parent's place and
// space. In (A|B)|C, deleting A puts B where (A|B) was, at the full width of that node.
void MutableComposite::deleteLeafElement(MutableCompositeElement* c)
{
    static const char* const function = "-[MutableComposite deleteLeafElement:]";
    const QString u = c->unique();
    CompositeHierarchy* n = subHierarchyByUnique(u);
    if (!n || !n->isLeaf()) {
        fw::logf("%s - %@ : %@", function, "not in hierarchy or not a leaf", u);
        return;
    }
    auto* p = static_cast<MutableCompositeHierarchy*>(_rootHierarchy->parentByChildUnique(u));
    if (!p) {
        fw::logf("%s - %@", function, "no parent hierarchy found");
        return;
    }
    // Held for the rest of the method, as the parent gives up its children at the end.
    fw::Ref<MutableCompositeHierarchy> sibling(p->neighbourOfChildWithUnique(u));
    if (!sibling) {
        fw::logf("%s - %@ == NULL", function, "neighbourOfVanishingHierarchy");
        return;
    }
    // replace drops the grandparent's reference to this node, or the new root displaces it;
    // without this one it could be gone before clearChildren runs.
    fw::Ref<MutableCompositeHierarchy> keepParent(p);
    if (auto* g = static_cast<MutableCompositeHierarchy*>(_rootHierarchy->parentByChildUnique(p->unique()))) {
        g->replace(p, sibling.get());
    } else {
        _rootHierarchy = sibling;
        // The parent was the root, so the sibling now fills the whole front, which is the unit
        // square.
        sibling->setRect_Recursively(fw::Rect(0, 0, 1, 1));
    }
    // Done last, once the sibling hangs in its new place, so the detached parent no longer refers
    // to a node that is part of the tree.
    keepParent->clearChildren();
}
