// The sliders under a switch: a stair's automatic or manual step count with its height per step,
// and a knob's extension that is switched on before its length can be set.
#include "StructuredFieldsFixture.h"

#include "Classes/Base/Metrics.h"
#include "Classes/Inspector/FieCheckboxedSliders.h"
#include "Classes/Inspector/FieDependencyField.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/Log.h"

namespace {
// Reads the stored property and not the control, so the expectations below check what an edit
// wrote to the object. The result of the cast is used directly, so the item must be an
// InspectorEditable.
float property(fw::Object* item, const char* key)
{
    return dynamic_cast<InspectorEditable*>(item)->properties()->objectForKey(QString::fromLatin1(key)).toFloat();
}
}  // namespace

// The mode click and the slider drag must each be one undo step: the two undos at the end come
// back to automatic mode only if the drag, with its two positions, was stored once.
TEST_F(StructuredFieldsTest, TheStairCountIsSetOnlyInManualMode)
{
    auto* stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(200, 300)));
    ASSERT_TRUE(stair);
    select({stair});
    // Empties the undo stack, so that the absolute counts below measure only the edits made here.
    undo()->removeAllActions();
    auto* steps = shown<FieCheckboxedStairCountSlider>("stairCount");
    ASSERT_TRUE(steps) << shownKeys().join(",").toStdString();
    EXPECT_EQ(steps->modeControl()->selectedSegment(), 0);
    EXPECT_FALSE(steps->rowIsEnabled()) << "automatic steps disable the row";
    // Computes the text from the stair at each call, so the expected label follows the current
    // step count. The text kept in automatic is the one from before the manual count, for the
    // comparison further down.
    auto perStep = [&] {
        return "Height per step: " + Metrics::shared()->lineStringFromValue(stair->doCalculateHeightPerStep());
    };
    EXPECT_EQ(steps->stepHeightLabel()->stringValue(), perStep());
    const QString automatic = perStep();

    steps->modeControl()->performClickOnSegment(1);
    endEvent();
    EXPECT_FLOAT_EQ(property(stair, "hasManualStairCount"), 1);
    EXPECT_TRUE(steps->rowIsEnabled());
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_TRUE(undo()->undoActionName().contains("Steps")) << undo()->undoActionName().toStdString();
    // Segment 1 is already selected here. Without this second click, a control that stores a step
    // for every click would go unnoticed.
    steps->modeControl()->performClickOnSegment(1);
    endEvent();
    EXPECT_EQ(undo()->undoCount(), 1) << "the mode the stair has stores nothing";

    // The last position decides: 12.2 is stored as 12. The 10.4 before it is only passed through
    // and must not leave a step of its own.
    dragSlider(steps->slider(), {10.4, 12.2});
    endEvent();
    EXPECT_FLOAT_EQ(property(stair, "stairCount"), 12) << "whole steps only";
    EXPECT_EQ(steps->stepHeightLabel()->stringValue(), perStep());
    EXPECT_NE(perStep(), automatic) << "the label follows the count";
    saveShot("stair-manual");
    EXPECT_FALSE(steps->alrtAllowsFloats());

    menu->customUndo();
    menu->customUndo();
    EXPECT_FLOAT_EQ(property(stair, "hasManualStairCount"), 0);
    // The field is looked up again because the inspector may have built its fields anew during the
    // undos, which would leave the old pointer stale.
    auto* again = shown<FieCheckboxedStairCountSlider>("stairCount");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->modeControl()->selectedSegment(), 0);
    EXPECT_FALSE(again->rowIsEnabled());
}

// The editor is built on its own for the first sofa, with the second handed over as a further
// object. Only the first is selected in the plan, so the change to the second must come through
// that list.
TEST_F(StructuredFieldsTest, AKnobExtensionIsSwitchedOnForEverySelectedObjectAsOneStep)
{
    Furniture* first = sofa(fw::Point(200, 300));
    Furniture* second = sofa(fw::Point(200, 450));
    ASSERT_TRUE(first && second);
    // Both sofas get the same value, range and switched-off state. A 1 found in the second one
    // later can then come only from the editor.
    for (Furniture* f : {first, second}) {
        f->properties()->setObject(10.0f, "w_extend_neg");
        f->properties()->setObject(0.0f, "minw_extend_neg");
        f->properties()->setObject(50.0f, "maxw_extend_neg");
        f->properties()->setObject(0.0f, "w_has_extend_neg");
    }
    select({first});
    undo()->removeAllActions();
    fw::Ref<FieBase> e = standalone("CheckboxedKnobSlider", "w_extend_neg", first, {}, {fw::Ref<fw::Object>(second)});
    auto* knob = dynamic_cast<FieCheckboxedKnobSlider*>(e.get());
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->checkBoxKey(), "w_has_extend_neg");
    auto* box = dynamic_cast<fw::Button*>(knob->checkBoxControl());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->state(), 0);
    EXPECT_FALSE(knob->rowIsEnabled());
    EXPECT_FLOAT_EQ(float(knob->slider()->doubleValue()), 10) << "a disabled row still shows its value";

    // The state is set on the button and the handler is then called by hand, which stands for the
    // user's click.
    box->setState(1);
    knob->doCheckBoxChanged();
    endEvent();
    EXPECT_FLOAT_EQ(property(first, "w_has_extend_neg"), 1);
    EXPECT_FLOAT_EQ(property(second, "w_has_extend_neg"), 1);
    EXPECT_TRUE(knob->rowIsEnabled());
    EXPECT_EQ(undo()->undoCount(), 1);
    // The box still has state 1 and the object already stores 1, so this call has nothing to
    // change and the count stays at 1.
    knob->doCheckBoxChanged();
    EXPECT_EQ(undo()->undoCount(), 1) << "the state the object has stores nothing";

    // A value for a key path of neither property is refused.
    fw::LogCapture log;
    // The path names neither the extension nor its switch. The log capture has to exist before
    // this call to catch the message.
    knob->mssClipAndSetValue(fw::Value(3.0f), "properties.width", first);
    EXPECT_TRUE(log.contains("unhandled key path"));
    EXPECT_NE(property(first, "width"), 3.0f);
    // A standalone editor is unregistered by hand before its reference goes out of scope, as in
    // the other tests here that build one.
    e->unregisterKVO();
}

// The last two rows pair each kind of slider with a key that belongs to the other kind. They must
// give an empty switch key and a logged message, while the rows before them must log no such
// message.
TEST_F(StructuredFieldsTest, EachSwitchedSliderNamesItsSwitch)
{
    Furniture* f = sofa(fw::Point(200, 300));
    ASSERT_TRUE(f);
    const struct {
        const char* abbreviation;
        const char* key;
        const char* switchKey;
    } cases[] = {
        {"CheckboxedKnobSlider", "w_extend_pos", "w_has_extend_pos"}, {"CheckboxedKnobSlider", "w_extend_neg", "w_has_extend_neg"},
        {"CheckboxedKnobSlider", "h_extend_pos", "h_has_extend_pos"}, {"CheckboxedKnobSlider", "h_extend_neg", "h_has_extend_neg"},
        {"CheckboxedKnobSlider", "d_extend_pos", "d_has_extend_pos"}, {"CheckboxedKnobSlider", "d_extend_neg", "d_has_extend_neg"},
        {"CheckboxedStairCountSlider", "stairCount", "hasManualStairCount"},
        {"CheckboxedKnobSlider", "stairCount", ""},
        {"CheckboxedStairCountSlider", "w_extend_pos", ""},
    };
    for (const auto& c : cases) {
        // The capture starts before the editor is built, since the message is expected during
        // construction. A new one for each row keeps an earlier row's message from counting.
        fw::LogCapture log;
        fw::Ref<FieBase> e = standalone(c.abbreviation, QString::fromLatin1(c.key), f);
        auto* slider = dynamic_cast<FieCheckboxedSliderFloat*>(e.get());
        ASSERT_TRUE(slider) << c.key;
        EXPECT_EQ(slider->checkBoxKey(), c.switchKey) << c.abbreviation << " " << c.key;
        EXPECT_EQ(log.contains("unsupported key"), QString(c.switchKey).isEmpty()) << c.key;
        e->unregisterKVO();
    }
}

// The modes run 0, 3, 1, 3, so the slider is switched on twice, from two different modes, and
// switched off once in between.
TEST_F(StructuredFieldsTest, TheManualOffsetSliderIsUsableOnlyInTheManualBaseHeightMode)
{
    Furniture* f = sofa(fw::Point(200, 300));
    ASSERT_TRUE(f);
    f->setValueForKeyPath(fw::Value(0.0f), "properties.$baseheightmode");
    f->properties()->setObject(0.0f, "min$baseheightoffset");
    f->properties()->setObject(100.0f, "max$baseheightoffset");
    fw::Ref<FieBase> e = standalone("DependantExactSlider", "$baseheightoffset", f,
                                    {{"dependentKeyPath", QString("showManualOffsetField")}});
    auto* slider = dynamic_cast<FieDependantExactSlider*>(e.get());
    ASSERT_TRUE(slider);
    const struct {
        float mode;
        bool enabled;
    } cases[] = {{0, false}, {3, true}, {1, false}, {3, true}};
    for (const auto& c : cases) {
        // The mode changes while the editor exists, so the enabled state has to follow the
        // property without the field being built again.
        f->setValueForKeyPath(fw::Value(c.mode), "properties.$baseheightmode");
        EXPECT_EQ(slider->slider()->isEnabled(), c.enabled) << c.mode;
        EXPECT_EQ(slider->alertTextField()->isEnabled(), c.enabled) << c.mode;
        EXPECT_TRUE(slider->metricsField()->isEnabled()) << "the unit stays enabled";
    }
    e->unregisterKVO();
}

TEST_F(StructuredFieldsTest, AStairsHeightFieldShowsWhatItsStepsClimbAndTheHeightPerStepAgrees)
{
    auto* stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(200, 300)));
    ASSERT_TRUE(stair);
    select({stair});
    auto* steps = shown<FieCheckboxedStairCountSlider>("stairCount");
    auto* height = shown<FieExactSlider>("height");
    ASSERT_TRUE(steps && height) << shownKeys().join(",").toStdString();
    steps->modeControl()->performClickOnSegment(1);
    endEvent();
    // A round count of ten keeps the expected height per step easy to check: a climb of 250 would
    // give 25.
    dragSlider(steps->slider(), {10});
    endEvent();
    ASSERT_FLOAT_EQ(property(stair, "stairCount"), 10);
    // The template's own height (280) is not what the flight rises: the storey's height is.
    const float climb = floor->stackHeightSize();
    // If both heights were equal, the checks below could not tell which of them the field shows.
    ASSERT_NE(climb, property(stair, "height"));
    const float scale = Metrics::shared()->textFieldScale();
    // The field shows the height in the user's unit, so it is multiplied by the scale to compare
    // it with the storey's height. The tolerance of 0.5 leaves room for the rounding of the shown
    // text.
    EXPECT_NEAR(height->alertTextField()->floatValue() * scale, climb, 0.5);
    EXPECT_FALSE(height->rowIsEnabled()) << "a stair's height follows its storey";
    EXPECT_EQ(steps->stepHeightLabel()->stringValue(),
              "Height per step: " + Metrics::shared()->lineStringFromValue(climb / 10));
}
