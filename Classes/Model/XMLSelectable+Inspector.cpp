// The inspector side of template objects: the template's attributes as properties with their
// limits and as fields in template order, the fixed prefix of fields, and the material fields.

#include "Classes/Model/MaterialEditableUtils.h"
#include "Classes/Model/ModelSeams.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/XMLSelectable.h"

#include "Classes/Base/DevSwitches.h"
#include "Platform/Core/Format.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"

namespace {
QString localizedXMLTitle(const char* key) { return fw::Bundle::mainBundle().localizedString(QString::fromUtf8(key), QString()); }

fw::Ref<fw::Dictionary> xmlTopic(const char* title)
{
    return fw::Dictionary::create({{"editorClass", QString("Topic")}, {"title", localizedXMLTitle(title)}});
}

}  // namespace

// The result can be null; _addAttribute then sets up no field for the attribute.
fw::Ref<fw::Dictionary> XMLSelectable::attributeField(const fw::Dictionary& attribute)
{
    return fw::Seam<IFieldEditorDescriptions>::get().uiProperties(attribute);
}

namespace {
// These keys are covered by the fixed prefix order (width and depth through the two virtual slider
// keys), so _addAttribute keeps them out of attributeSortOrder.
bool isGeometryOrStackingKey(const QString& n)
{
    for (const char* k : {"width", "height", "depth", "$baseheightmode", "$baseheightoffset", "$proportionalMode"})
        if (n == QLatin1String(k))
            return true;
    return false;
}
}  // namespace

// Does not look for the key first: appending it twice lists it twice.
void XMLSelectable::appendToAttributeSortOrder(const QString& key) { _xmlSelectableRefs->attributeSortOrder.append(key); }

// Rebuilds attributeSortOrder from nothing, in the order of sortedKeys. Whatever was appended
// before is lost, so material fields have to be added after this call.
void XMLSelectable::_addAttributesFromXMLAttributeDictionary(fw::Dictionary* attributes, const QStringList& sortedKeys,
                                                             bool p, bool u, AccessorServices* accessor)
{
    _xmlSelectableRefs->attributeSortOrder.clear();
    for (const QString& name : sortedKeys)
        _addAttribute(attributes ? attributes->objectForKey(name).toDictionary() : nullptr, p, u, accessor);
    // Both names have their place in xmlSelectablePrefixUIPropertiesSortOrder, and
    // isGeometryOrStackingKey does not filter them; left in, they would appear twice in
    // uiPropertiesSortOrder.
    _xmlSelectableRefs->attributeSortOrder.removeAll("BaseheightAttributes");
    _xmlSelectableRefs->attributeSortOrder.removeAll("offset_unten");
}

// The limits are written on each call, but the value only when p is set or the object has none
// yet. For an attribute "shelves" with minimum 1, maximum 5, default 3 and a stored 4,
// "minshelves" becomes 1 and "maxshelves" 5; "shelves" stays 4 with p false and returns to 3 with
// p true. u decides whether the field is set up.
void XMLSelectable::_addAttribute(fw::Dictionary* a, bool p, bool u, AccessorServices*)
{
    if (!a)
        return;
    const QString n = a->objectForKey("name").toString();
    // The name becomes a key under "properties.", where a "." or "@" would be read as path syntax.
    // A refused attribute leaves no trace: no limits, value, field or order entry.
    if (n.isEmpty() || !isSafePropertyName(n, false)) {
        fw::logf("%s - %@ : %@", "-[XMLSelectable _addAttribute:doChangeProperties:doChangeUIProperties:accessor:]",
                 "attribute name refused", n);
        return;
    }
    _properties->setObject(rufElemMin(a), "min" + n);
    _properties->setObject(rufElemMax(a), "max" + n);
    if (p || !_properties->containsKey(n))
        _properties->setObject(rufElemDefaultvalue(a), n);
    if (u) {
        if (fw::Ref<fw::Dictionary> d = attributeField(*a)) {
            // Width and depth are edited through the virtual slider keys. For them the description
            // d is not stored; it only decides whether the slider's field is set up.
            if (n == "width")
                setUIPropertiesForKey("virtualWidthForWidthSlider");
            else if (n == "depth")
                setUIPropertiesForKey("virtualHeightForHeightSlider");
            else
                _userInterfaceProperties->setObject(fw::Value(d), n);
        }
    }
    // Runs with u false as well, so the order does not depend on fields having been made.
    if (!isGeometryOrStackingKey(n))
        _xmlSelectableRefs->attributeSortOrder.append(n);
}

// Sets up the fields of the fixed prefix; the template's attributes come from _addAttribute. The
// attribute dictionary must exist, since it is read at once. An empty dictionary or key list is
// only logged and the setup goes on. reset reaches nothing but the base height step.
void XMLSelectable::_initInspectorProperties(bool reset, AccessorServices* accessor)
{
    static const char* const function = "-[XMLSelectable(InspectorProperties) _initInspectorProperties:accessor:]";
    XMLSelectableRefs& r = *_xmlSelectableRefs;
    if (r.xmlAttributeDictionary->count() == 0)
        fw::logf("%s - %@ == NULL", function, "[_xmlAttributeDictionary count] == 0");
    if (r.sortedXMLAttributeKeys.isEmpty())
        fw::logf("%s - %@ == NULL", function, "[_sortedXMLAttributeKeys count] == 0");
    setUIPropertiesForKey("catalogTopic");
    setUIPropertiesForKey("name");
    setUIPropertiesForKey("geometryTopic");
    _initBaseHeightInspectorProperties(reset, r.xmlAttributeDictionary.get(), accessor);
    // The range of 0 to 360 is set for doors and windows too; only the field is kept to Furniture.
    setVirtualFloatPropertyForKey("rotation", 0, 360);
    // Furniture turns and scales in one row of the inspector; a door or window follows its wall.
    if (dynamic_cast<Furniture*>(this))
        setUIPropertiesForKey("rotation");
    // A composite front is edited in a field of its own, its cells' fields inside it.
    if (isComposite())
        setUIPropertiesForKey("compositeString");
    // The count is taken over the unfiltered keys, so width, height, depth and three more already
    // bring the heading, though the first three are not listed under it.
    if (r.sortedXMLAttributeKeys.size() >= 6)
        setUIPropertiesForKey("attributesTopic");
}

// Three keys are answered here before SelectableBox is asked, so these descriptions win over the
// base class's. An unknown key is logged and gives an empty dictionary, so the result is never
// null.
fw::Ref<fw::Dictionary> XMLSelectable::uiPropertiesForKey(const QString& key)
{
    if (key == "flapsTopic")
        return xmlTopic("STR_FLAPS_TOPIC");
    if (key == "lightsTopic")
        return xmlTopic("STR_LIGHTS_TOPIC");
    // The field draws no title line; the title names its undo steps ("Change Fronts").
    if (key == "compositeString")
        return fw::Dictionary::create({{"editorClass", QString("CompositeField")},
                                       {"editorTitle", fw::Bundle::mainBundle().localizedString("STR_COMPOSITE_FRONTS", QString())}});
    if (fw::Ref<fw::Dictionary> d = SelectableBox::uiPropertiesForKey(key))
        return d;
    fw::logf("%s - %@ : %@", "-[XMLSelectable(UIProperties) uiPropertiesForKey:]", "no ui properties defined for key", key);
    return fw::make<fw::Dictionary>();
}

// The same list for every object: it names keys such as "rotation" even where
// _initInspectorProperties sets up no field for them. An attribute key added here must also be
// kept out of attributeSortOrder, or it is listed twice.
QStringList XMLSelectable::xmlSelectablePrefixUIPropertiesSortOrder()
{
    return {"catalogTopic", "name", "geometryTopic", "virtualWidthForWidthSlider", "virtualHeightForHeightSlider",
            "height", "rotation", "$proportionalMode", "baseHeightTopic", "BaseheightAttributes", "$baseheightmode",
            "$baseheightoffset", "offset_unten", "Attributes", "attributesTopic"};
}

QStringList XMLSelectable::uiPropertiesSortOrder()
{
    QStringList order = xmlSelectablePrefixUIPropertiesSortOrder();
    order.append(attributeSortOrder());
    // Appended for objects that are not composite as well; only composites get a field under this
    // key.
    order.append("compositeString");
    return order;
}

// ---------------------------------------------------------------------------
// Material fields

void MaterialEditableUtils::initMaterialPropertiesInMaterialEditable(IMaterialEditable* item, const fw::Dictionary* m,
                                                                     bool reset)
{
    // An empty mapping adds nothing at all, not even the materials heading.
    if (!item || !m || m->count() == 0)
        return;
    // Comes before the loop so that the heading precedes the material keys in the sort order. A
    // composite root gets its material fields without it.
    if (!item->isCompositeRoot())
        _addMaterialsTopicToMaterialEditable(item);
    for (const auto& [n, id] : *m) {
        if (!XMLSelectable::isSafePropertyName(n, true)) {
            fw::logf("%s - %@ : %@", "+[MaterialEditableUtils initMaterialPropertiesInMaterialEditable:mconfigIDMapping:resetProperties:]",
                     "material node name refused", n);
            continue;
        }
        // Names with a leading "." or "*" pass the check above but get no field: "door" is shown,
        // ".$texture" is not. Their value and order entry are still handled by _addField.
        const bool visible = n.isEmpty() || (!n.startsWith(QLatin1Char('.')) && !n.startsWith(QLatin1Char('*')));
        if (Stair::isStairPanelMaterialKey_CustomMat("mconfig_id_" + n))
            _addStairMConfigEditorToMaterialEditable(item, n, id.toString(), reset, visible);
        else
            _addMConfigEditorToMaterialEditable(item, n, id.toString(), reset, visible);
    }
}

void MaterialEditableUtils::_addMaterialsTopicToMaterialEditable(IMaterialEditable* item)
{
    item->userInterfaceProperties()->setObject(fw::Value(xmlTopic("STR_MATERIALS_TOPIC")), "materialTopic");
    item->appendToAttributeSortOrder("materialTopic");
}

// Only an imported item's name is cut, after its last "#": "a#b#oak" gives "oak", while "oak#"
// stays whole because nothing would be left. Other names are looked up in the
// InspectorMaterialFields table when the switch is on, with "NOT LOCALIZED >> oak <<" as the
// fallback that makes a gap in the table visible.
QString MaterialEditableUtils::materialFieldTitle(const IMaterialEditable* item, const QString& n)
{
    // A Collada model's material is known as "<symbol>#<material id>": the user reads the material.
    if (item->isImported() && n.contains(QLatin1Char('#')) && !n.endsWith(QLatin1Char('#')))
        return n.mid(n.lastIndexOf(QLatin1Char('#')) + 1);
    if (item->isImported() || !DevSwitches::localizeInspectorMaterialAttributes)
        return n;
    return fw::Bundle::mainBundle().localizedString(n, fw::format("NOT LOCALIZED >> %@ <<", n),
                                                    QStringLiteral("InspectorMaterialFields"));
}

void MaterialEditableUtils::_addMConfigEditorToMaterialEditable(IMaterialEditable* item, const QString& n, const QString& id,
                                                                bool p, bool u)
{
    // One key serves for the stored id, the field and the sort order, and materialNodeKey hands it
    // to the editor.
    const QString k = "mconfig_id_" + n;
    _addField(item, k, id, p, u,
              fw::Dictionary::create({{"editorClass", QString("MConfigEditor")},
                                      {"editorTitle", materialFieldTitle(item, n)},
                                      {"materialNodeKey", k}}));
}

void MaterialEditableUtils::_addStairMConfigEditorToMaterialEditable(IMaterialEditable* item, const QString& n,
                                                                     const QString& id, bool p, bool u)
{
    const QString k = "mconfig_id_" + n;
    _addField(item, k, id, p, u, stairPanelFieldDescription(k));
}

// Unlike the plain material field, this one has a fixed title and carries a second key,
// keyForMode, which Stair derives from the material key.
fw::Ref<fw::Dictionary> MaterialEditableUtils::stairPanelFieldDescription(const QString& k)
{
    return fw::Dictionary::create(
        {{"editorClass", QString("StairPanelMConfigEditor")},
         {"editorTitle", fw::Bundle::mainBundle().localizedString("STR_STAIR_PANEL_CUSTOM_MAT", QString(""))},
         {"materialNodeKey", k},
         {"keyForMode", Stair::_convertCustomMatKeyToModeKey(k)}});
}

// p writes the id over the stored one and u sets up the field. The order entry is made in either
// case, so hidden materials are in the sort order too.
void MaterialEditableUtils::_addField(IMaterialEditable* item, const QString& k, const QString& id, bool p, bool u,
                                      const fw::Ref<fw::Dictionary>& d)
{
    if (p)
        item->setStringPropertyForKey(k, id);
    if (u)
        item->userInterfaceProperties()->setObject(fw::Value(d), k);
    item->appendToAttributeSortOrder(k);
}
