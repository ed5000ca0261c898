// The registry of field editors, the order and the topics of the field list, and the rules of
// editing several objects together.
#include "Classes/Base/DevSwitches.h"
#include "Classes/Base/SelectorWrap.h"
#include "Classes/Inspector/FieBase.h"
#include "Classes/Inspector/FieEditorDefinition.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Inspector/FieSmallEditors.h"
#include "Classes/Inspector/FieStairFields.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

namespace {
// Builds a dictionary from key and value pairs written in place. The pairs name the key first,
// while setObject takes the value first. Callers may dereference the result at once, as the
// temporary reference lives until the end of the full expression.
fw::Ref<fw::Dictionary> attribute(std::initializer_list<std::pair<QString, fw::Value>> entries)
{
    auto d = fw::make<fw::Dictionary>();
    for (const auto& [k, v] : entries)
        d->setObject(v, k);
    return d;
}

// Sorts the keys, as a dictionary's own order is nothing to compare against. Every expected key
// list in the tables must therefore be written in sorted order too. Null gives an empty list.
QStringList keysOf(const fw::Dictionary* d)
{
    QStringList keys = d ? d->allKeys() : QStringList();
    keys.sort();
    return keys;
}

// The object whose action an action button's description names.
class RegistryActionTarget : public fw::Object {
    FW_OBJECT(RegistryActionTarget, fw::Object)
public:
    // Counted up by the method below. One target serves all four rounds of the button test, so a
    // round compares the count before and after its click instead of expecting 1.
    int hits = 0;
};
void setupRegistryActionTarget(fw::Class& c)
{
    // The name is the selector with its colon, spelled exactly as the button test wraps it. The
    // unchecked cast relies on the method being registered on this class and called on an instance
    // of it.
    c.addMethod("doTheAction:", [](fw::Object* o, const fw::Arguments&) {
        ++static_cast<RegistryActionTarget*>(o)->hits;
        return fw::Value();
    });
}
}  // namespace
FW_DEFINE_CLASS_WITH(RegistryActionTarget, fw::Object, fw::NotArchivable, setupRegistryActionTarget)

TEST(FieldRegistry, EachEditorTypeBecomesItsDescription)
{
    // With the switch off, a title is the attribute's plain name, here "width". With it on, the
    // titles would depend on the table of translations. The old value is put back at the end
    // because the switch is shared by every test in the process.
    const bool localize = DevSwitches::localizeInspectorAttributes;
    DevSwitches::localizeInspectorAttributes = false;
    // One row for each editor type. Types and classes are not one to one: LightSwitches,
    // FlippedSegments and Flap all become a SegmentControl, and FlapMaxAngle and RestrictedAngle
    // share ExactLookUpDownSlider.
    const struct {
        const char* type;
        const char* editorClass;  // null: no description
        QStringList keys;
    } cases[] = {
        {"Hidden", nullptr, {}},
        {"SliderFloat", "ExactSlider", {"editorClass", "editorTitle"}},
        {"SliderPercent", "ExactPercentSlider", {"editorClass", "editorTitle"}},
        {"SliderInt", "ExactIntSlider", {"editorClass", "editorTitle"}},
        {"SliderBanisterDepth", "ExactSliderBanisterDepth", {"editorClass", "editorTitle"}},
        {"DependantSlider", "DependantExactSlider", {"dependentKeyPath", "editorClass", "editorTitle"}},
        {"Enum01", "Enum01", {"checkBoxTitle", "editorClass", "editorTitle"}},
        {"EnumN", "EnumN", {"editorClass", "editorTitle", "enumGroup"}},
        {"EnumSegments", "EnumSegments", {"editorClass", "editorTitle", "enumGroup"}},
        {"LightSwitches", "SegmentControl", {"editorClass", "editorTitle", "images"}},
        {"LightColor", "LightColor", {"editorClass", "editorTitle"}},
        {"FlippedSegments", "SegmentControl", {"editorClass", "editorTitle", "images"}},
        {"Flap", "SegmentControl", {"editorClass", "editorTitle", "images"}},
        {"FlapMaxAngle", "ExactLookUpDownSlider", {"editorClass", "editorTitle"}},
        {"RestrictedAngle", "ExactLookUpDownSlider", {"editorClass", "editorTitle"}},
        {"Topic", "Topic", {"editorClass", "title"}},
        {"Label", "Label", {"editorClass", "title"}},
        {"Warning", "Warning", {"editorClass"}},
        {"PosterPopup", "PosterPopup", {"editorClass", "editorTitle"}},
        {"FloorSpanField", "FloorSpanField", {"editorClass", "editorTitle"}},
        {"Dependencies", "DependencyField", {"editorClass", "title", "unique"}},
        {"KnobSlider", "CheckboxedKnobSlider", {"editorClass", "editorTitle", "unique"}},
        {"StairCountSlider", "CheckboxedStairCountSlider", {"editorClass", "editorTitle"}},
        {"ProportionalField", "ScaleProportionalField", {"editorClass", "editorTitle", "enumGroup"}},
        {"AdditionalField", "AdditionalSource", {"editorClass", "editorTitle", "enumGroup", "title"}},
        {"AdditionalTopic", "AdditionalTopic", {"editorClass", "title"}},
        {"AdditionalKnobCheckbox", "AdditionalKnobCheckbox", {"editorClass", "editorTitle", "title"}},
        {"TopBanisterField", "TopBanisterField", {"editorClass", "editorTitle", "title"}},
        {"NoSuchEditor", nullptr, {}},
    };
    // The table has 29 rows, the last of them a type that does not exist, which leaves 28. A newly
    // registered type fails here until the number is raised, which is the reminder to add its row
    // above.
    EXPECT_EQ(FieEditorDefinition::shared()->editorTypes().size(), 28);
    for (const auto& c : cases) {
        // Every type gets the same attribute, with options that many types ignore, so the key set
        // tells which options a type takes over. EnumN keeps the enumeration group, for example,
        // while Label drops both it and the unique value. The attribute spells the key
        // "enumgroup", the description "enumGroup".
        auto a = attribute({{"editor", QString(c.type)}, {"name", QString("width")}, {"enumgroup", QString("door_styles")},
                            {"unique", QString("u1")}});
        fw::Ref<fw::Dictionary> d = FieEditorDefinition::shared()->uiProperties(*a);
        if (!c.editorClass) {
            EXPECT_FALSE(d) << c.type;
            continue;
        }
        ASSERT_TRUE(d) << c.type;
        EXPECT_EQ(d->objectForKey("editorClass").toString(), c.editorClass) << c.type;
        EXPECT_EQ(keysOf(d.get()), c.keys) << c.type;
        // Topic, Label and Dependencies carry "title" instead and Warning has no title at all, so
        // the name is compared only where the description holds an editorTitle.
        if (d->containsKey("editorTitle")) {
            EXPECT_EQ(d->objectForKey("editorTitle").toString(), "width") << c.type;
        }
    }
    DevSwitches::localizeInspectorAttributes = localize;
}

TEST(FieldRegistry, MissingOptionsAreNamedInTheLog)
{
    const bool localize = DevSwitches::localizeInspectorAttributes;
    DevSwitches::localizeInspectorAttributes = false;
    {
        fw::LogCapture log;
        // Without an enumeration group the description is still made. The key is left out
        // altogether instead of being stored with an empty value, and the log stays quiet.
        auto d = FieEditorDefinition::shared()->uiProperties(*attribute({{"editor", QString("AdditionalField")}, {"name", QString("n")}}));
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->containsKey("enumGroup"));
        EXPECT_EQ(log.lines(), QStringList());
    }
    {
        fw::LogCapture log;
        // Here the missing option is reported, but only in the log: the description still comes
        // back, with a title that does not depend on the name "n" passed in.
        auto d = FieEditorDefinition::shared()->uiProperties(*attribute({{"editor", QString("Dependencies")}, {"name", QString("n")}}));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectForKey("unique").toString(), "");
        EXPECT_EQ(d->objectForKey("title").toString(), "DEPENDENCY SET");
        EXPECT_EQ(log.count("no 'unique' defined"), 1);
    }
    {
        // An attribute the template keeps to itself has no editor type and no field, silently.
        fw::LogCapture log;
        EXPECT_FALSE(FieEditorDefinition::shared()->uiProperties(*attribute({{"name", QString("n")}})));
        EXPECT_EQ(log.lines(), QStringList());
    }
    // Turned on for one check: a key without a translation comes back wrapped in a marker that
    // contains the key, so a gap in the table shows on screen instead of passing for a title.
    DevSwitches::localizeInspectorAttributes = true;
    EXPECT_EQ(FieBase::localizeKey("surely_not_in_the_table"), "NOT LOCALIZED >> surely_not_in_the_table <<");
    DevSwitches::localizeInspectorAttributes = localize;
}

TEST(FieldRegistry, TheEditorClassesAreFoundByTheirAbbreviation)
{
    // These are the strings a description holds under "editorClass". Some of them, such as
    // TextField, ClassName and ActionButton, belong to no editor type in the first test's table
    // and are reached by descriptions that name the class directly.
    for (const char* a : {"ExactSlider", "ExactIntSlider", "ExactPercentSlider", "ExactLookUpDownSlider",
                          "ExactRotationSlider", "ExactSliderIdent", "ExactSliderBanisterDepth", "Topic", "Label",
                          "Warning", "TextField", "SegmentControl", "LightColor", "ClassName", "AreaLabel",
                          "ActionButton", "CeilingOrFloorToggleButton"})
        EXPECT_TRUE(FieClassDefinition::instantiateFieEditorClass(a).isValid()) << a;
    EXPECT_FALSE(FieClassDefinition::instantiateFieEditorClass("NoSuchEditor").isValid());
    EXPECT_EQ(FieEditorDefinition::shared()->fieEditorClassForEditorType("SliderFloat"), "ExactSlider");
    // The direct lookup does not cover what uiProperties can describe: AdditionalTopic has a
    // description with an editor class, as the first test shows, yet gives an empty name here.
    EXPECT_EQ(FieEditorDefinition::shared()->fieEditorClassForEditorType("AdditionalTopic"), "");
}

TEST(FieldList, SortsByOrderAndCollapsesAdjacentTopics)
{
    auto topic = [](int order) { return fw::Dictionary::create({{"editorClass", QString("Topic")}, {"order", order}}); };
    auto slider = [](int order) { return fw::Dictionary::create({{"editorClass", QString("ExactSlider")}, {"order", order}}); };
    // In the first row t1 is followed directly by t2, so the later topic stays and the earlier
    // goes; t3 at the end goes as well. In the second row no two topics touch, and the closing t3
    // stays. Orders 5, 1 and 3 in the third row come out as 1, 3, 5. In the last row the unknown
    // editor is dropped and takes the topic before it along, which leaves nothing.
    const struct {
        const char* name;
        std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> entries;
        QStringList sorted;
    } cases[] = {
        {"topic, topic, slider, topic", {{"t1", topic(0)}, {"t2", topic(1)}, {"s", slider(2)}, {"t3", topic(3)}}, {"t2", "s"}},
        {"topic, slider, topic", {{"t1", topic(0)}, {"s", slider(1)}, {"t3", topic(2)}}, {"t1", "s", "t3"}},
        {"out of order", {{"s", slider(5)}, {"t1", topic(1)}, {"r", slider(3)}}, {"t1", "r", "s"}},
        {"a topic before an editor not built yet",
         {{"t1", topic(0)}, {"m", fw::Dictionary::create({{"editorClass", QString("NoSuchEditor")}, {"order", 1}})}},
         {}},
    };
    for (const auto& c : cases) {
        // The entries go into a dictionary, so the order in which a row lists them is no input.
        // Only the "order" value inside each description can bring about the expected sequence.
        auto ui = fw::make<fw::Dictionary>();
        for (const auto& [k, d] : c.entries)
            ui->setObject(fw::Value(d), k);
        QStringList keys;
        for (const auto& [k, d] : GraphicsInspectorView::sortedUIProperties(ui.get()))
            keys << k;
        EXPECT_EQ(keys, c.sorted) << c.name;
    }
}

TEST(FieldList, TheClassRuleDecidesWhatSeveralObjectsShare)
{
    // The wraps need no target, as nothing is sent. The row for the same operation puts one wrap
    // object into both descriptions, so it holds whether the rule compares the wraps or the
    // selectors in them.
    auto wrapA = SelectorWrap::wrapWithSelector("flip:", nullptr);
    auto wrapB = SelectorWrap::wrapWithSelector("mirror:", nullptr);
    auto d = [](std::initializer_list<std::pair<QString, fw::Value>> e) {
        auto r = fw::make<fw::Dictionary>();
        for (const auto& [k, v] : e)
            r->setObject(v, k);
        return r;
    };
    // The rule depends on the editor class. Sliders are shared whatever their descriptions say,
    // enumerations need one common group, buttons one common operation, and a floor span field
    // allows a single object only. The EnumSegments row shows that a missing group refuses even
    // one object, so absence does not count as agreement.
    const struct {
        const char* name;
        const char* editorClass;
        std::vector<fw::Ref<fw::Dictionary>> group;
        bool shared;
    } cases[] = {
        {"sliders always", "ExactSlider", {d({}), d({})}, true},
        {"same enumeration group", "EnumN", {d({{"enumGroup", QString("a")}}), d({{"enumGroup", QString("a")}})}, true},
        {"two enumeration groups", "EnumN", {d({{"enumGroup", QString("a")}}), d({{"enumGroup", QString("b")}})}, false},
        {"a missing enumeration group", "EnumSegments", {d({})}, false},
        {"same operation", "ActionButton",
         {d({{"selectorWrap", fw::Value(fw::Ref<fw::Object>(wrapA))}}), d({{"selectorWrap", fw::Value(fw::Ref<fw::Object>(wrapA))}})}, true},
        {"two operations", "ActionButton",
         {d({{"selectorWrap", fw::Value(fw::Ref<fw::Object>(wrapA))}}), d({{"selectorWrap", fw::Value(fw::Ref<fw::Object>(wrapB))}})}, false},
        {"floor span for one", "FloorSpanField", {d({})}, true},
        {"floor span for two", "FloorSpanField", {d({}), d({})}, false},
        {"dependency field for two", "DependencyField", {d({}), d({})}, false},
    };
    for (const auto& c : cases) {
        // The rule takes plain pointers. The references in the row's group own the descriptions
        // and outlive the call.
        std::vector<fw::Dictionary*> group;
        for (const auto& g : c.group)
            group.push_back(g.get());
        EXPECT_EQ(MSSupportUtils::groupOfUserInterfacePropertiesCanBeEditedTogether(group, c.editorClass), c.shared)
            << c.name;
    }
}

// Every registered editor has its rule: an editor the rule does not know logs at each rebuild.
TEST(FieldList, TheGroupRuleKnowsEveryRegisteredEditor)
{
    // This single description carries both an enumeration group and an operation, so the rules for
    // enumerations and for buttons each find the entry they compare. Whether the answer is yes or
    // no does not matter here.
    auto one = fw::make<fw::Dictionary>();
    one->setObject(QString("g"), "enumGroup");
    one->setObject(fw::Value(fw::Ref<fw::Object>(SelectorWrap::wrapWithSelector("flip:", nullptr))), "selectorWrap");
    const std::vector<fw::Dictionary*> group{one.get()};
    const QStringList editors = FieClassDefinition::registeredAbbreviations();
    // Keeps the loop from passing on an empty or half-filled registry, where it would check little
    // or nothing.
    ASSERT_GT(editors.size(), 27);
    for (const QString& editor : editors) {
        // The halves of a paired field are made by the pair; no description names them.
        if (editor.endsWith("_Left") || editor.endsWith("_Right"))
            continue;
        // A fresh capture for each editor, so that a complaint is reported under the name of the
        // editor that caused it. Lines other than the one about an unknown class are allowed.
        fw::LogCapture log;
        MSSupportUtils::groupOfUserInterfacePropertiesCanBeEditedTogether(group, editor);
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains("unknown class")) << editor.toStdString();
    }
}

TEST(FieldList, AKeyShowsForSeveralObjectsOnlyWhenEachDescribesIt)
{
    auto ui = [](std::initializer_list<std::pair<QString, fw::Ref<fw::Dictionary>>> e) {
        auto r = fw::make<fw::Dictionary>();
        for (const auto& [k, v] : e)
            r->setObject(fw::Value(v), k);
        return r;
    };
    // All three describe the same kind of slider and differ in their keys alone: bare has fewer
    // than slider, and titled has "circular" on top.
    auto slider = fw::Dictionary::create({{"editorClass", QString("ExactSlider")}, {"editorTitle", QString("W")}});
    auto bare = fw::Dictionary::create({{"editorClass", QString("ExactSlider")}});
    auto titled = fw::Dictionary::create({{"editorClass", QString("ExactSlider")}, {"editorTitle", QString("W")}, {"circular", true}});
    auto mine = ui({{"width", slider}, {"mconfig_id_topTexture", slider}});
    auto list = fw::make<MSSupportFieldsView>();
    list->initWithFrame(fw::Rect(0, 0, 300, 80));
    EXPECT_TRUE(list->shouldShowFieldEditorForProperty("width", mine.get(), {}));
    // Refused even for a single object, although its description is the very one that "width" has.
    // So it is the key that is held back, not what the description says.
    EXPECT_FALSE(list->shouldShowFieldEditorForProperty("mconfig_id_topTexture", mine.get(), {}));
    auto a = ui({{"width", bare}});
    // The comparison runs one way: each key of the other object's description must be in mine.
    // Bare lacks my editorTitle, and that does not count against it, whereas "circular" in the
    // next case does.
    EXPECT_TRUE(list->shouldShowFieldEditorForProperty("width", mine.get(), {a.get()})) << "its keys are all in mine";
    auto b = ui({{"width", titled}});
    EXPECT_FALSE(list->shouldShowFieldEditorForProperty("width", mine.get(), {b.get()})) << "a key mine lacks";
    auto c = ui({});
    EXPECT_FALSE(list->shouldShowFieldEditorForProperty("width", mine.get(), {c.get()})) << "no description at all";
}

namespace {
struct ListStub final : EditingStub {
    // Both stubs in the test below answer with the same value. The selection must still count two,
    // so entries are not merged by it.
    QString unique() const override { return "s"; }
    bool markedAsDeleted() const override { return false; }
    void setMarkedAsDeleted(bool) override {}
};
}  // namespace

TEST(FieldList, APanelsStubsAreTheListsSelection)
{
    auto list = fw::make<InspectorFieldsView>();
    list->initWithFrame(fw::Rect(0, 0, 300, 80));
    // Called through the panel interface, which takes stubs, while the other tests hand the list
    // an array of objects. Both ways must end in the same selection.
    IGraphicsInspectorView& asPanel = *list;
    asPanel.setSelection({fw::make<ListStub>(), fw::make<ListStub>()});
    EXPECT_EQ(list->selection().size(), 2u);
    // The fields and the message are read only after an explicit rebuild, since this list stands
    // alone with no document to set one off.
    list->rebuildFieldEditors(nullptr);
    EXPECT_TRUE(list->fieldEditors().empty()) << "a stub that edits nothing shows no field";
    EXPECT_EQ(list->backgroundMessage(), "The selected objects have no properties in common.");
    asPanel.flushSelection();
    EXPECT_TRUE(list->selection().empty());
}

TEST(FieldRegistry, AnActionButtonSendsTheActionItsDescriptionWraps)
{
    auto list = fw::make<InspectorFieldsView>();
    list->initWithFrame(fw::Rect(0, 0, 300, 80));
    auto target = fw::make<RegistryActionTarget>();
    const bool localize = DevSwitches::localizeInspectorAttributes;
    DevSwitches::localizeInspectorAttributes = false;
    for (const char* editorClass : {"ActionButton", "StairActionButton"}) {
        for (const bool wrapped : {true, false}) {
            auto ui = attribute({{"editorClass", QString(editorClass)}, {"editorTitle", QString("Do It")}, {"extraHeight", 0.0}});
            if (wrapped)
                ui->setObject(fw::Value(SelectorWrap::wrapWithSelector(fw::Selector("doTheAction:"), target.get())),
                              "selectorWrap");
            // Filled in by hand as no selection leads to this editor. Everything has to be set
            // before getDesiredFrame, which reads the same context that the editor is then made
            // from.
            FieInitContext context;
            context.key = "doIt";
            context.editorClass = FieClassDefinition::instantiateFieEditorClass(editorClass);
            context.view = list.get();
            context.item = target.get();
            context.uiProperties = ui;
            // Starts before the editor is made, so the complaint about a missing wrap is caught
            // wherever between here and the check below it is logged.
            fw::LogCapture log;
            fw::Ref<FieBase> editor = FieClassDefinition::instantiateFieEditor(FieBase::getDesiredFrame(context), context);
            ASSERT_TRUE(editor) << editorClass;
            const std::vector<fw::Ref<fw::View>> controls = editor->mssSubControls();
            ASSERT_EQ(controls.size(), 1u) << editorClass;
            auto* button = dynamic_cast<fw::Button*>(controls.front().get());
            ASSERT_TRUE(button) << editorClass;
            EXPECT_EQ(button->superview(), editor.get()) << editorClass;
            EXPECT_EQ(button->title(), "Do It") << editorClass;
            EXPECT_EQ(log.count("no selector wrap contained"), wrapped ? 0 : 1) << editorClass;
            const int before = target->hits;
            // Without a wrap the click must pass without effect: the button is built and titled as
            // usual but has no action to send.
            button->performClick(nullptr);
            EXPECT_EQ(target->hits, before + (wrapped ? 1 : 0)) << editorClass << (wrapped ? " wrapped" : " bare");
            // Releases the controls while the list and the target, which both outlive the editor,
            // are still there.
            editor->doUnbindControls();
        }
    }
    DevSwitches::localizeInspectorAttributes = localize;
}
