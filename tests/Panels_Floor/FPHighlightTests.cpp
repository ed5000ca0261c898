// The preview's highlight follows the mouse over the open row's fields: the field's key gives the
// highlight type, leaving the field gives the plain type back.
#include "FloorPanelFixture.h"

#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Panels/Floor/FPLList.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/Event.h"
#include "Platform/UI/Window.h"

TEST(FPHighlight, EachFieldKeyGivesItsHighlightTypeAndAnUnknownKeyLogsOnce)
{
    const std::pair<const char*, int> table[] = {
        {"defaultWallHeight", 2}, {"ceilingPanelThickness", 3}, {"reorderFPStub", 4},
        {"floorPropertiesTopic", 1}, {"name", 1}, {"floorInfo", 1},
    };
    for (const auto& [key, type] : table) {
        // A fresh capture for each row ties a logged line to the key that caused it; one capture
        // around the loop would not show which row logged.
        fw::LogCapture log;
        EXPECT_EQ(FPHighlightManager::highlightTypeForKey(QString::fromLatin1(key)), type) << key;
        EXPECT_TRUE(log.lines().isEmpty()) << key;
    }
    fw::LogCapture log;
    // An unknown key gives 0, which differs from the 1 that known keys such as name give, so a
    // caller can tell no match from the plain type.
    EXPECT_EQ(FPHighlightManager::highlightTypeForKey(QStringLiteral("mconfig_id_brickTexture")), 0);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("translateFPHighlightKey - no highlight for key : mconfig_id_brickTexture")));
}

TEST(FPHighlight, WithoutTheSheetsViewTheManagerOnlyLogs)
{
    auto manager = fw::make<FPHighlightManager>();
    manager->initWithFloorPropertiesController(nullptr);
    fw::LogCapture log;
    manager->documentDidLoad();
    manager->fieldWasSelected(QStringLiteral("defaultWallHeight"));
    manager->fieldWasDeselected(QStringLiteral("defaultWallHeight"));
    // The whole list is compared, so each call must log exactly one line, in call order.
    EXPECT_EQ(log.lines(), (QStringList{"-[FPHighlightManager documentDidLoad:] - _glView == NULL",
                                        "-[FPHighlightManager fieldWasSelected:] - _highlightControl == NULL",
                                        "-[FPHighlightManager fieldWasDeselected:] - _highlightControl == NULL"}));
}

TEST_F(FloorPanelTest, TheMouseOverTheWallHeightFieldHighlightsItAndLeavingItFlushes)
{
    open();
    auto* view = dynamic_cast<FPGLView*>(panel->glView());
    ASSERT_NE(view, nullptr);
    FPHighlightControl* control = view->highlightControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->highlightType(), 1);
    EXPECT_EQ(control->doGetSortOffset(), 17);
    EXPECT_FALSE(control->doGetHitByCursor(fw::Point(10, 10)));
    const auto& controls = view->controls();
    // The raw pointer is wrapped in a Ref so that find compares like with like.
    EXPECT_NE(std::find(controls.begin(), controls.end(), fw::Ref<GCControl>(control)), controls.end())
        << "the view's control list owns it";

    auto* fields = dynamic_cast<GraphicsInspectorView*>(panel->levelList()->fieldsView());
    ASSERT_NE(fields, nullptr);
    // The lambda hands out a raw pointer that the fields view still owns, or null if no editor has
    // the key.
    auto editor = [&](const char* key) -> FieBase* {
        for (const auto& e : fields->fieldEditors())
            if (e->key() == QLatin1String(key))
                return e.get();
        return nullptr;
    };
    FieBase* height = editor("defaultWallHeight");
    FieBase* thickness = editor("ceilingPanelThickness");
    ASSERT_NE(height, nullptr);
    ASSERT_NE(thickness, nullptr);
    fw::Window* window = height->window();
    ASSERT_NE(window, nullptr);

    // The pointer moves from outside the window onto the middle of the field, to the next field and away.
    auto middleOf = [](FieBase* e) {
        // Half the size is the middle only while the bounds start at zero: a field of 120 by 20
        // gives (60, 10).
        const fw::Rect b = e->bounds();
        return e->convertPointToView(fw::Point(b.size.width / 2, b.size.height / 2), nullptr);
    };
    auto move = [&](fw::Point p) {
        fw::Application::sharedApplication()->sendEvent(
            fw::Event::mouseEvent(fw::EventType::MouseMoved, p, 0, fw::monotonicSeconds(), window, 0).get());
    };
    fw::LogCapture log;
    // Starting outside makes the next move a real entry into the field.
    move(fw::Point(-50, -50));
    EXPECT_EQ(control->highlightType(), 1);
    move(middleOf(height));
    EXPECT_EQ(control->highlightType(), 2) << "over the wall height";
    // Going straight from one field to the next checks the order of leaving and entering: if the
    // first field's reset came last, the type would end at 1 and not 3.
    move(middleOf(thickness));
    EXPECT_EQ(control->highlightType(), 3) << "over the ceiling panel's thickness";
    // The type is 2 again before the last move, so the final 1 can come only from leaving.
    move(middleOf(height));
    move(fw::Point(-50, -50));
    EXPECT_EQ(control->highlightType(), 1) << "left the field";
    // The manager's complaints about a missing view or control contain this text, so its absence
    // shows that both were there during the moves.
    EXPECT_FALSE(log.contains(QStringLiteral("== NULL"))) << log.lines().join('\n').toStdString();
}
