/*
 * Maps the editor types named in templates and dependency lists to editor classes and to the
 * descriptions those editors are bound with. Two tables work together: the registry of types,
 * filled once on first use, and the table of classes, to which editor classes are added by
 * registration. A type leads to an abbreviation, the abbreviation to a class record, and the
 * record makes, measures and initialises the editor. A type may be known without its class being
 * registered; it then still yields a description but no editor class.
 */
#include "Classes/Inspector/FieEditorDefinition.h"

#include "Classes/Base/DevSwitches.h"
#include "Classes/Inspector/FieBase.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <map>

FW_DEFINE_CLASS(FieEditorDefEntry, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(FieEditorDefEntry_Hidden, FieEditorDefEntry, fw::NotArchivable)
FW_DEFINE_CLASS(FieEditorDefinition, fw::Object, fw::NotArchivable)

// ---------------------------------------------------------------------------
// FieEditorDefEntry

FieEditorDefEntry* FieEditorDefEntry::init()
{
    // Only logs and hands the entry back; the abbreviation and getter are set by
    // initWithFieEditorClass.
    fw::logf("%s - invalid initializer! ('%@')", "-[FieEditorDefEntry init]", className());
    return this;
}

FieEditorDefEntry* FieEditorDefEntry::initWithFieEditorClass(const QString& abbreviation, Getter getter)
{
    _fieEditorClass = abbreviation;
    _uiPropertiesGetter = std::move(getter);
    return this;
}

fw::Ref<fw::Dictionary> FieEditorDefEntry::fetchUIProperties(const fw::Dictionary& attribute) const
{
    // An entry without a getter gives a null reference and not an empty dictionary, so callers
    // have to test the result.
    return _uiPropertiesGetter ? _uiPropertiesGetter(attribute) : fw::Ref<fw::Dictionary>();
}

// ---------------------------------------------------------------------------
// FieEditorDefinition

namespace {
QString rusElemEnumGroup(const fw::Dictionary& a)
{
    // A missing group is logged and returned as null; the caller still builds its description.
    const QString group = a.objectForKey("enumgroup").toString();
    if (group.isNull())
        fw::logf("%s - %@ == NULL", "rusElemEnumGroup", "str");
    return group;
}

QString rusElemUnique(const fw::Dictionary& a, const char* getter)
{
    // The getter name serves only the log, to tell which kind of description lacked its unique.
    const fw::Value u = a.objectForKey("unique");
    if (!u.isString()) {
        fw::logf("%s - %@ : %@", getter, "no 'unique' defined", a.description());
        return QStringLiteral("");
    }
    return u.toString();
}

fw::Ref<fw::Dictionary> described(const char* abbreviation, std::initializer_list<std::pair<const char*, fw::Value>> more)
{
    // The class goes in first and the extra pairs after it, so a pair with the key "editorClass"
    // would replace it.
    auto d = fw::make<fw::Dictionary>();
    d->setObject(QString::fromLatin1(abbreviation), "editorClass");
    for (const auto& [k, v] : more)
        d->setObject(v, QString::fromLatin1(k));
    return d;
}

}  // namespace

QString FieEditorDefinition::localizedTitle(const fw::Dictionary& attribute)
{
    // The template's "name" is the key for localisation, not the finished text.
    const QString name = attribute.objectForKey("name").toString();
    if (name.isNull())
        fw::logf("%s - %@ == NULL", "rusElemLocalized", "str");
    return FieBase::localizeKey(name);
}

FieEditorDefinition* FieEditorDefinition::shared()
{
    // The lambda fills the registry before anyone can see it, and the language runs it only once.
    // Nothing that _fill executes directly may call shared(), since that would enter the same
    // initialisation again; the getters may, as they run later.
    static fw::Ref<FieEditorDefinition> registry = [] {
        auto r = fw::make<FieEditorDefinition>();
        r->_fill();
        return r;
    }();
    return registry.get();
}

void FieEditorDefinition::_addEntryHidden()
{
    auto e = fw::make<FieEditorDefEntry_Hidden>();
    _entries.insert(QStringLiteral("Hidden"), e);
}

void FieEditorDefinition::_addEntryWithKey(const QString& type, const QString& abbreviation, FieEditorDefEntry::Getter getter)
{
    auto e = fw::make<FieEditorDefEntry>();
    e->initWithFieEditorClass(abbreviation, std::move(getter));
    // A type added twice keeps the later entry.
    _entries.insert(type, e);
}

void FieEditorDefinition::_fill()
{
    using A = const fw::Dictionary&;
    // The getters capture the abbreviation as a bare pointer and run long after _fill has
    // returned. That works because the callers pass string literals; a pointer into a temporary
    // buffer would dangle.
    auto titled = [this](const char* type, const char* abbreviation, const char* registeredAs = nullptr) {
        _addEntryWithKey(QString::fromLatin1(type), QString::fromLatin1(registeredAs ? registeredAs : abbreviation),
                         [abbreviation](A a) { return described(abbreviation, {{"editorTitle", localizedTitle(a)}}); });
    };
    // For editors that choose from a named group; the template's "enumgroup" arrives in the
    // description as "enumGroup".
    auto withGroup = [this](const char* type, const char* abbreviation) {
        _addEntryWithKey(QString::fromLatin1(type), QString::fromLatin1(abbreviation), [abbreviation](A a) {
            return described(abbreviation, {{"editorTitle", localizedTitle(a)}, {"enumGroup", rusElemEnumGroup(a)}});
        });
    };
    auto segments = [this](const char* type, std::initializer_list<const char*> names) {
        // Copied into a vector because the array behind an initializer_list ends with the call,
        // while the getter needs the names each time it runs.
        std::vector<const char*> list(names);
        _addEntryWithKey(QString::fromLatin1(type), QStringLiteral("SegmentControl"), [list](A a) {
            auto d = described("SegmentControl", {{"editorTitle", localizedTitle(a)}});
            // The names; the segment editor looks the pictures up (once each).
            auto arr = fw::make<fw::Array>();
            // The order of the names is the order of the segments' pictures: for "Flap",
            // Direction0 comes first and Direction4 last.
            for (const char* n : list)
                arr->addObject(QString::fromLatin1(n));
            d->setObject(fw::Value(arr), "images");
            return d;
        });
    };
    // With registered false the entry carries no class, so fieEditorClassForEditorType answers
    // with an empty string and a dependency group skips the type, though the description still
    // names the abbreviation.
    auto bothTitles = [this](const char* type, const char* abbreviation, bool registered) {
        _addEntryWithKey(QString::fromLatin1(type), registered ? QString::fromLatin1(abbreviation) : QString(),
                         [abbreviation](A a) {
                             const QString t = localizedTitle(a);
                             return described(abbreviation, {{"editorTitle", t}, {"title", t}});
                         });
    };

    _addEntryHidden();
    titled("SliderFloat", "ExactSlider");
    titled("SliderPercent", "ExactPercentSlider");
    titled("SliderInt", "ExactIntSlider");
    titled("SliderBanisterDepth", "ExactSliderBanisterDepth");
    // The path of the flag is fixed here and not taken from the template; FieDependantExactSlider
    // reads it when it binds and observes it from then on.
    _addEntryWithKey("DependantSlider", "DependantExactSlider", [](A a) {
        return described("DependantExactSlider",
                         {{"editorTitle", localizedTitle(a)}, {"dependentKeyPath", QStringLiteral("showManualOffsetField")}});
    });
    _addEntryWithKey("Enum01", "Enum01", [](A a) {
        // One localised text serves as the field's title and as the label of the checkbox.
        const QString t = localizedTitle(a);
        return described("Enum01", {{"editorTitle", t}, {"checkBoxTitle", t}});
    });
    withGroup("EnumN", "EnumN");
    withGroup("EnumSegments", "EnumSegments");
    segments("LightSwitches", {"Light0", "Light1"});
    titled("LightColor", "LightColor");
    segments("FlippedSegments", {"Delta0", "Delta1"});
    segments("Flap", {"Direction0", "Direction1", "Direction2", "Direction3", "Direction4"});
    // Two types may share one class; they differ only in the name the template uses.
    titled("FlapMaxAngle", "ExactLookUpDownSlider");
    titled("RestrictedAngle", "ExactLookUpDownSlider");
    _addEntryWithKey("Topic", "Topic", [](A a) { return described("Topic", {{"title", localizedTitle(a)}}); });
    _addEntryWithKey("Label", "Label", [](A a) { return described("Label", {{"title", localizedTitle(a)}}); });
    _addEntryWithKey("Warning", "Warning", [](A) { return described("Warning", {}); });
    titled("PosterPopup", "PosterPopup");
    titled("FloorSpanField", "FloorSpanField");
    // The type is "Dependencies" but the class is "DependencyField", and isShownInGroup looks for
    // that class name in an item's descriptions. The unique ties the field to its set in the
    // dependency table.
    _addEntryWithKey("Dependencies", "DependencyField", [](A a) {
        return described("DependencyField",
                         {{"title", QStringLiteral("DEPENDENCY SET")},
                          {"unique", rusElemUnique(a, "-[FieEditorDefinition _dependenciesUIProperties:]")}});
    });
    _addEntryWithKey("KnobSlider", "CheckboxedKnobSlider", [](A a) {
        return described("CheckboxedKnobSlider",
                         {{"editorTitle", localizedTitle(a)},
                          {"unique", rusElemUnique(a, "-[FieEditorDefinition _knobSliderUIProperties:]")}});
    });
    titled("StairCountSlider", "CheckboxedStairCountSlider");
    withGroup("ProportionalField", "ScaleProportionalField");
    _addEntryWithKey("AdditionalField", QString(), [](A a) {
        const QString t = localizedTitle(a);
        auto d = described("AdditionalSource", {{"editorTitle", t}, {"title", t}});
        // The group is optional for this type, so it is copied only if present; the withGroup
        // types would log its absence.
        if (a.containsKey("enumgroup"))
            d->setObject(a.objectForKey("enumgroup").toString(), "enumGroup");
        return d;
    });
    // Has a description but no class, like the additional field before it: uiProperties answers
    // for it, while a lookup of its class comes back empty.
    _addEntryWithKey("AdditionalTopic", QString(),
                     [](A a) { return described("AdditionalTopic", {{"title", localizedTitle(a)}}); });
    bothTitles("AdditionalKnobCheckbox", "AdditionalKnobCheckbox", false);
    bothTitles("TopBanisterField", "TopBanisterField", false);
}

fw::Ref<fw::Dictionary> FieEditorDefinition::uiProperties(const fw::Dictionary& attribute) const
{
    // The result is null for an attribute without an editor type, for an unknown type, and for an
    // entry whose getter gives nothing. Only the unknown type is logged here.
    const QString type = attribute.objectForKey("editor").toString();
    // An attribute without an editor type is one the template keeps to itself.
    if (type.isEmpty())
        return {};
    const auto it = _entries.find(type);
    if (it == _entries.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieEditorDefinition uiProperties:]", "entry", type);
        return {};
    }
    return it.value()->fetchUIProperties(attribute);
}

QString FieEditorDefinition::fieEditorClassForEditorType(const QString& editorType) const
{
    // An empty answer means that no editor can be made, either because the type is unknown, which
    // is logged, or because its class is not registered, which is not.
    const auto it = _entries.find(editorType);
    if (it == _entries.end()) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieEditorDefinition fieEditorClassForEditorType:]", "entry", editorType);
        return {};
    }
    const QString abbreviation = it.value()->fieEditorClass();
    // Checked against the class table at every call, so a class registered later is found without
    // touching the entry.
    return FieClassDefinition::instantiateFieEditorClass(abbreviation).isValid() ? abbreviation : QString();
}

// ---------------------------------------------------------------------------
// FieClassDefinition

namespace {
std::map<QString, FieClassDefinition::EditorClass>& editorClasses()
{
    // Created at the first call, so a registration made during static initialisation finds a
    // finished map whatever the order of the source files.
    static std::map<QString, FieClassDefinition::EditorClass> classes;
    return classes;
}
}  // namespace

// A second registration under the same abbreviation replaces the first.
void FieClassDefinition::registerEditorClass(const EditorClass& c) { editorClasses()[c.abbreviation] = c; }

QStringList FieClassDefinition::registeredAbbreviations()
{
    // The map is ordered by key, so the names come out sorted and do not depend on the order of
    // registration.
    QStringList names;
    for (const auto& [name, c] : editorClasses())
        names.append(name);
    return names;
}

FieClassDefinition::EditorClass FieClassDefinition::instantiateFieEditorClass(const QString& abbreviation)
{
    const auto it = editorClasses().find(abbreviation);
    // Returns a copy of the record, not an editor. An unknown abbreviation gives a default record,
    // which callers detect with isValid() before they use its functions.
    return it == editorClasses().end() ? EditorClass() : it->second;
}

fw::Ref<FieBase> FieClassDefinition::instantiateFieEditor(const fw::Rect& frame, const FieInitContext& context)
{
    // Without a valid class there is no make function to call, so the caller gets null and must
    // test for it.
    if (!context.editorClass.isValid())
        return {};
    // Made first and initialised second, so that initWithFrame_context runs on the complete object
    // and an override such as the dependency field's takes effect.
    fw::Ref<FieBase> editor = context.editorClass.make();
    editor->initWithFrame_context(frame, context);
    // Lets the editor follow the width of the view it is put in; its height stays as the
    // initialisation left it.
    editor->setAutoresizingMask(fw::ViewWidthSizable);
    return editor;
}
