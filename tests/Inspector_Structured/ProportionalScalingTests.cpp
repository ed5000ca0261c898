// How an item keeps its proportions: the modes each kind of item offers and the values they
// store, the rotation beside them in one row, and a resize that keeps the three sizes' ratios.
#include "StructuredFieldsFixture.h"

#include "Classes/Inspector/FiePair.h"
#include "Classes/Inspector/FieScaleProportional.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Menu.h"
#include "Platform/UI/MenuItem.h"

namespace {
// The tags are listed in menu order, so a position here is also the index used to choose an entry.
// In a menu tagged {0, 3}, index 1 is the entry with tag 3.
std::vector<qint64> tagsOf(fw::PopUpButton* b)
{
    std::vector<qint64> tags;
    for (qint64 i = 0; i < b->numberOfItems(); ++i)
        tags.push_back(b->itemAtIndex(i)->tag());
    return tags;
}
}  // namespace

TEST_F(StructuredFieldsTest, EachKindOfItemTagsItsModes)
{
    Furniture* sofaItem = sofa(fw::Point(200, 300));
    auto* stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(500, 300)));
    ASSERT_TRUE(sofaItem && stair);
    // Each row gives the item, the menu group, the tags expected in order and whether filling the
    // menu should log something. An unknown group leaves the menu empty and is logged.
    const struct {
        fw::Object* item;
        const char* group;
        std::vector<qint64> tags;
        bool logs;
    } cases[] = {
        {sofaItem, "proportional_modes", {0, 1, 2, 3}, false},
        {stair, "proportional_modes_stair", {0, 3}, false},
        // A stair has no mode for a third entry: it is left out rather than storing the free mode.
        {stair, "proportional_modes", {0, 3}, true},
        {sofaItem, "NoSuchGroup", {}, true},
    };
    for (const auto& c : cases) {
        // The capture is made anew for each row, so a line logged for one item cannot count for
        // the next.
        fw::LogCapture log;
        auto button = fw::PopUpButton::popUpButton(fw::Rect(0, 0, 100, 20));
        // The item decides which behaviour fills the menu. That is why the same group gives four
        // entries for the sofa and two for the stair.
        SPFieldBehaviourFacade::behaviourForItem(c.item)->fillButtonMenu(QString::fromLatin1(c.group), button.get());
        EXPECT_EQ(tagsOf(button.get()), c.tags) << c.group;
        EXPECT_EQ(!log.lines().isEmpty(), c.logs) << c.group;
    }
}

TEST_F(StructuredFieldsTest, TheRotationAndTheModesShareARowAndTheModeKeepsTheRatios)
{
    Furniture* f = sofa(fw::Point(300, 300));
    ASSERT_TRUE(f);
    select({f});
    undo()->removeAllActions();
    auto* row = shown<FieGeometryField>("rotation");
    ASSERT_TRUE(row) << shownKeys().join(",").toStdString();
    ASSERT_TRUE(dynamic_cast<FieExactRotationSlider*>(row->leftField()));
    auto* modes = dynamic_cast<FieScaleProportionalField*>(row->rightField());
    ASSERT_TRUE(modes);
    EXPECT_EQ(row->fieldEditors().size(), 2u);
    // The rotation keeps a fixed 190 and the pop-up begins where it ends. The 50 added to the row
    // below must therefore all go to the pop-up.
    EXPECT_EQ(row->leftField()->frame().size.width, 190);
    EXPECT_EQ(row->rightField()->frame().origin.x, 190);
    const double rightWidth = row->rightField()->frame().size.width;
    fw::Rect wider = row->frame();
    wider.size.width += 50;
    row->setFrame(wider);
    EXPECT_EQ(row->leftField()->frame().size.width, 190) << "widening widens only the pop-up";
    EXPECT_EQ(row->rightField()->frame().size.width, rightWidth + 50);

    EXPECT_EQ(tagsOf(modes->button()), std::vector<qint64>({0, 1, 2, 3}));
    // This acts as the user's choice in the pop-up. In the sofa's menu index and tag are the same,
    // so entry 2 stores mode 2.
    modes->button()->userSelectedItemAtIndex(2);
    endEvent();
    EXPECT_FLOAT_EQ(f->properties()->objectForKey("$proportionalMode").toFloat(), 2);
    EXPECT_EQ(undo()->undoCount(), 1);
    modes->button()->userSelectedItemAtIndex(2);
    endEvent();
    EXPECT_EQ(undo()->undoCount(), 1) << "the mode the item has stores nothing";

    // The sizes are taken once, before any resize. Each later result is compared with these and
    // not with the one before it, so small errors that add up over several edits would show.
    const double w0 = f->floatForPropertyKey("width"), d0 = f->floatForPropertyKey("depth"),
                 h0 = f->floatForPropertyKey("height");
    auto* width = shown<FieExactSlider>("virtualWidthForWidthSlider");
    ASSERT_TRUE(width);
    // The targets go up, down and up again, so the ratios are tried in both directions and with a
    // fraction.
    for (float target : {220.f, 170.f, 205.5f}) {
        width->performEdit(FieEditKind::Slider, fw::Value(target));
        endEvent();
        const double w = f->floatForPropertyKey("width"), d = f->floatForPropertyKey("depth"),
                     h = f->floatForPropertyKey("height");
        // Ratios would also hold if the edit did nothing, so the width must first differ from the
        // original. It is not compared with the target, because this test is only about
        // proportions.
        EXPECT_NE(w, w0) << target;
        EXPECT_NEAR(d / w, d0 / w0, 1e-6) << target;
        EXPECT_NEAR(h / w, h0 / w0, 1e-6) << target;
    }
}

TEST_F(StructuredFieldsTest, AStairChoosesBetweenFreeAndFrontScaling)
{
    auto* stair = dynamic_cast<Stair*>(furnitureOf("Models:Stairs/Stair_Straight.xml", fw::Point(300, 300)));
    ASSERT_TRUE(stair);
    select({stair});
    undo()->removeAllActions();
    auto* row = shown<FieGeometryField>("rotation");
    ASSERT_TRUE(row);
    auto* modes = dynamic_cast<FieScaleProportionalField*>(row->rightField());
    ASSERT_TRUE(modes);
    EXPECT_EQ(tagsOf(modes->button()), std::vector<qint64>({0, 3}));
    // The stair's menu has two entries, so index 1 is the one tagged 3. The value stored is the
    // tag and not the index, and undo brings back 0.
    modes->button()->userSelectedItemAtIndex(1);
    endEvent();
    EXPECT_FLOAT_EQ(stair->properties()->objectForKey("$proportionalMode").toFloat(), 3);
    menu->customUndo();
    EXPECT_FLOAT_EQ(stair->properties()->objectForKey("$proportionalMode").toFloat(), 0);
}

TEST_F(StructuredFieldsTest, ABackgroundImagesModeShowsAsFreeOrProportional)
{
    Furniture* f = sofa(fw::Point(300, 300));
    ASSERT_TRUE(f);
    select({f});
    undo()->removeAllActions();
    // The mode is an ordinary property of the item, so the sofa can stand in for a background
    // image. It is set before the editor is made so that the editor has a value to read.
    f->properties()->setObject(0.0f, "bgMode");
    fw::Ref<FieBase> e = standalone("ScaleProportionalBGField", "bgMode", f);
    auto* modes = dynamic_cast<FieScaleProportionalBGField*>(e.get());
    ASSERT_TRUE(modes);
    ASSERT_EQ(modes->button()->numberOfItems(), 2);
    // The rows depend on their order. 2.6 shows entry 1 and 0.2 shows entry 0; 1.0 has no entry,
    // so it is logged and entry 0 stays. Placed after 3.0, the same 1.0 would be expected to leave
    // entry 1.
    const struct {
        float stored;
        qint64 shown;  // the entry shown after it (a value it cannot show keeps the one before)
        bool logs;
    } cases[] = {{2.6f, 1, false}, {0.2f, 0, false}, {1.0f, 0, true}, {3.0f, 1, false}};
    for (const auto& c : cases) {
        fw::LogCapture log;
        f->properties()->setObject(c.stored, "bgMode");
        // The property is written directly, and the editor is then told to read it again. The
        // check is on the entry it selects for that value.
        modes->valueChanged();
        EXPECT_EQ(modes->button()->indexOfSelectedItem(), c.shown) << c.stored;
        EXPECT_EQ(log.contains("unhandled value"), c.logs) << c.stored;
    }
    // The shown entry chosen again stores nothing; the other stores 0 or 3.
    modes->controlChanged();
    EXPECT_EQ(undo()->undoCount(), 0);
    // The last row left 3 stored and entry 1 shown. Selecting entry 0 only changes what the pop-up
    // shows; the value is stored when the action is sent below.
    modes->button()->selectItemAtIndex(0);
    // The pop-up's own action reaches the editor.
    EXPECT_TRUE(modes->button()->sendAction(modes->button()->action(), modes->button()->target()));
    EXPECT_FLOAT_EQ(f->properties()->objectForKey("bgMode").toFloat(), 0);
    e->unregisterKVO();
}

// The modes' pop-up leaves a title for its undo steps among the item's descriptions; the list built
// again takes it for no field, and the pop-up still offers the modes.
TEST_F(StructuredFieldsTest, TheModesSurviveTheListBuiltAgain)
{
    Furniture* f = sofa(fw::Point(300, 300));
    ASSERT_TRUE(f);
    // One capture covers both builds and the mode change after them, so a complaint from any of
    // these steps fails the check at the end.
    fw::LogCapture log;
    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        // Selecting nothing first takes the item's editors away, so each pass builds the list from
        // the start. The second pass meets whatever the first one left on the item.
        select({});
        select({f});
        auto* row = shown<FieGeometryField>("rotation");
        ASSERT_TRUE(row) << shownKeys().join(",").toStdString();
        auto* modes = dynamic_cast<FieScaleProportionalField*>(row->rightField());
        ASSERT_TRUE(modes);
        EXPECT_EQ(tagsOf(modes->button()), std::vector<qint64>({0, 1, 2, 3}));
        EXPECT_FALSE(shownKeys().contains("$proportionalMode"));
    }
    undo()->removeAllActions();
    auto* modes = dynamic_cast<FieScaleProportionalField*>(shown<FieGeometryField>("rotation")->rightField());
    modes->button()->userSelectedItemAtIndex(1);
    endEvent();
    // The title is read under the mode's own key after the edit, and the name of the undo step
    // must contain it. The key itself must not appear as a field, as checked in the loop.
    const QString title = f->getEditorTitleForKey("$proportionalMode");
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(undo()->undoActionName().contains(title)) << undo()->undoActionName().toStdString();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}

TEST_F(StructuredFieldsTest, ASizeTypedIntoAProportionalItemShowsTheSizesTakenInEveryField)
{
    // Text fields show a value divided by this scale. Typed sizes are divided by it and read sizes
    // multiplied: with a scale of 100, a size of 220 is typed as 2.2.
    const float scale = Metrics::shared()->textFieldScale();
    const struct {
        const char* model;
        // This is the position in the item's menu and not the mode's tag: 1 on the stair chooses
        // the mode tagged 3, while 2 on the table chooses mode 2.
        qint64 modeIndex;
        const char* typedKey;
        float typed;
        bool limited;
    } cases[] = {
        // The coffee table's height limit (55) stops the box before the typed width.
        {"Models:Living/CoffeeTable.xml", 2, "virtualWidthForWidthSlider", 220, true},
        {"Models:Living/CoffeeTable.xml", 2, "virtualWidthForWidthSlider", 130, false},
        {"Models:Stairs/Stair_Straight.xml", 1, "virtualHeightForHeightSlider", 450, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.typedKey << " " << c.typed);
        Furniture* item = furnitureOf(c.model, fw::Point(300, 300));
        ASSERT_TRUE(item);
        select({item});
        auto* modes = dynamic_cast<FieScaleProportionalField*>(shown<FieGeometryField>("rotation")->rightField());
        ASSERT_TRUE(modes);
        modes->button()->userSelectedItemAtIndex(c.modeIndex);
        endEvent();
        // Choosing the mode was an undo step of its own. It is removed so that the count of 1
        // below belongs to the typed size alone, even though three sizes change.
        undo()->removeAllActions();
        auto* width = shown<FieExactSlider>("virtualWidthForWidthSlider");
        // In the plan an item's depth is the height of its outline, so this key is the depth
        // slider. The vertical height is the plain "height" key on the next line.
        auto* depth = shown<FieExactSlider>("virtualHeightForHeightSlider");
        auto* height = shown<FieExactSlider>("height");
        ASSERT_TRUE(width && depth && height) << shownKeys().join(",").toStdString();
        auto* typedInto = shown<FieExactSlider>(c.typedKey);
        AlertTextField* field = typedInto->alertTextField();
        // The window is made key and the field gets the focus before typing, so that ending the
        // edit commits the text as it would for a user.
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(field);
        field->userTyped(QString::number(c.typed / scale));
        ASSERT_TRUE(field->endEditing());
        endEvent();
        EXPECT_EQ(undo()->undoCount(), 1);
        const auto shownValue = [&](FieExactSlider* e) { return e->alertTextField()->floatValue() * scale; };
        // The text is rounded for display, so it may differ from the item's size by up to 1. The
        // sliders below hold the number itself and are checked to 0.01.
        EXPECT_NEAR(shownValue(width), item->size().width, 1.0);
        EXPECT_NEAR(shownValue(depth), item->size().height, 1.0);
        EXPECT_NEAR(shownValue(height), item->valueForKeyPath("properties.height").toFloat(), 1.0);
        EXPECT_NEAR(width->slider()->doubleValue(), item->size().width, 0.01);
        EXPECT_NEAR(depth->slider()->doubleValue(), item->size().height, 0.01);
        // The field typed into says when it took less than was typed, the others say nothing.
        EXPECT_EQ(!typedInto->clampHint().isEmpty(), c.limited) << typedInto->clampHint().toStdString();
        for (FieExactSlider* other : {width, depth, height}) {
            if (other != typedInto) {
                EXPECT_TRUE(other->clampHint().isEmpty());
            }
        }
        if (c.limited) {
            // The coffee table: 55 high, width and depth in its ratios.
            EXPECT_NEAR(item->floatForPropertyKey("height"), 55, 0.01);
            // The table starts at 110 by 60 and 42 high. A width of 220 would need a height of 84,
            // so everything stops at 55: the width becomes about 144.05 and the depth 78.57. A
            // width of 130 needs only 49.6 and is taken whole.
            EXPECT_NEAR(item->size().width, 110.0 * 55 / 42, 0.05);
            EXPECT_NEAR(item->size().height, 60.0 * 55 / 42, 0.05);
            saveShot("coffee-table-limited");
            // Undo takes the hint with the value it spoke of.
            menu->customUndo();
            EXPECT_TRUE(typedInto->clampHint().isEmpty());
            EXPECT_NEAR(shownValue(width), item->size().width, 1.0);
        } else {
            EXPECT_NEAR(shownValue(typedInto), c.typed, 1.0);
        }
    }
}
