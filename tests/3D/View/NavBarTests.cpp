// The 3D view bar: its layout hiding controls from the right, the light-map progress that moves
// forward only, and the segmented controls that write their document key paths and keep the new
// values as defaults.
#include "NavFixture.h"

#include "Classes/3D/View/BarGL.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Application/BarGLController.h"
#include "Classes/GUIUtilities/IDocumentPropertyStore.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

using namespace navtest;

namespace {
// The bar's four controls: sunlight, exterior walls, progress, navigation.
const std::vector<float> kWidths = {50, 50, 120, 74};
// 0 packs a control from the left, 1 sets it at the right edge and 2 centres it in the space left
// between. At width 1000 the navigation starts at 1000 - 4 - 74 = 922; the progress is centred
// between 168 and 890, so it starts at 529 - 60 = 469.
const std::vector<int> kAlignments = {0, 0, 2, 1};

std::unique_ptr<ResizeBar> bar() { return ResizeBar::make(BarGLBackground::barConfig(), kWidths, kAlignments); }

struct FitCase {
    double width;
    // An empty list means that no layout at all is expected, not a layout with everything hidden.
    std::vector<bool> visible;
    std::vector<double> x;  // per control; hidden ones are not checked
};
}  // namespace

class BarLayout : public ::testing::TestWithParam<FitCase> {};

TEST_P(BarLayout, NarrowBarsHideControlsFromTheRight)
{
    const FitCase& c = GetParam();
    const std::optional<RBLayout> layout = bar()->fit(fw::Rect(0, 0, c.width, 24));
    // Such a case ends here, since there are no items to compare.
    if (c.visible.empty()) {
        EXPECT_FALSE(layout.has_value());
        return;
    }
    ASSERT_TRUE(layout.has_value());
    // Hidden controls keep their place in the list, so an index means the same control at every
    // width.
    ASSERT_EQ(layout->items.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout->items[i].visible, c.visible[i]) << "control " << i;
        if (c.visible[i]) {
            EXPECT_DOUBLE_EQ(layout->items[i].frame.origin.x, c.x[i]) << "control " << i;
            // The layout gives each visible item the bar's full height; the view's own height
            // comes in when the layout is applied.
            EXPECT_DOUBLE_EQ(layout->items[i].frame.size.height, 24);
        }
    }
}

// A set of controls fits if 8 for the margins, their widths and 4 for each gap between them stay
// within the bar. At 200 the first three need 8 + 220 + 8 = 236, so the progress goes too. At 100
// two need 112 and one remains; at 50 even one needs 58 and there is no layout.
INSTANTIATE_TEST_SUITE_P(
    Widths, BarLayout,
    ::testing::Values(
        // Exactly as wide as the fit needs (8 + 294 + 12): gaps of 12 / 4 = 3, not 4.
        FitCase{314, {true, true, true, true}, {4, 57, 111.5, 236}},
        // Wide: the gap stops at 32.
        FitCase{1000, {true, true, true, true}, {4, 86, 469, 922}},
        // One point less: the navigation goes first; gap (313 − 8 − 220) / 3 = 28.3 → 28.
        FitCase{313, {true, true, true, false}, {4, 82, 174.5, 0}},
        FitCase{200, {true, true, false, false}, {4, 86}},
        FitCase{100, {true, false, false, false}, {4}},
        FitCase{50, {}, {}}));

// A mismatch gives no bar at all, and the log names the list that is off together with its length.
TEST(BarLayoutMaking, CountsThatDoNotMatchAreRefused)
{
    fw::LogCapture log;
    EXPECT_EQ(ResizeBar::make(BarGLBackground::barConfig(), {50, 50, 120}, kAlignments), nullptr);
    EXPECT_TRUE(log.contains("ResizeBar - invalid view count : 3"));
    EXPECT_EQ(ResizeBar::make(BarGLBackground::barConfig(), kWidths, {0, 0}), nullptr);
    EXPECT_TRUE(log.contains("ResizeBar - invalid alignment count : 2"));
    RBConfig odd{1, 0, 0, 0};
    // The counts agree here, so the bar is made; the unknown alignment is reported when the bar is
    // fitted, not when it is created.
    std::unique_ptr<ResizeBar> b = ResizeBar::make(odd, {10}, {5});
    ASSERT_NE(b, nullptr);
    b->fit(fw::Rect(0, 0, 100, 10));
    EXPECT_TRUE(log.contains("Finalize - invalid alignment : 5"));
}

TEST(BarLayoutApplying, ViewsAreMovedAndCentredNeverResizedAndComeBackWhenWider)
{
    // This list holds the references; the plain pointers beside it are good only as long as it
    // lives.
    std::vector<fw::Ref<fw::View>> owned;
    std::vector<fw::View*> views;
    for (float w : kWidths) {
        owned.push_back(fw::View::create<fw::View>(fw::Rect(0, 0, w, 10)));
        views.push_back(owned.back().get());
    }
    std::unique_ptr<ResizeBar> b = bar();
    ResizeBar::ApplyToArrayOfViews(*b->fit(fw::Rect(0, 0, 200, 24)), views);
    EXPECT_FALSE(views[0]->isHidden());
    EXPECT_TRUE(views[3]->isHidden());
    // The y is (24 - 10) / 2 = 7: the view keeps its own height of 10 and is centred in the bar.
    EXPECT_EQ(views[1]->frame(), fw::Rect(86, 7, 50, 10));
    // The same views are used again, so this shows that a wider layout brings back what the narrow
    // one hid. The navigation lands at 400 - 4 - 74 = 322.
    ResizeBar::ApplyToArrayOfViews(*b->fit(fw::Rect(0, 0, 400, 24)), views);
    EXPECT_FALSE(views[3]->isHidden());
    EXPECT_EQ(views[3]->frame(), fw::Rect(322, 7, 74, 10));  // at the right edge again
    fw::LogCapture log;
    // One view against four items is refused with a log line that gives both counts.
    ResizeBar::ApplyToArrayOfViews(*b->fit(fw::Rect(0, 0, 400, 24)), {views[0]});
    EXPECT_TRUE(log.contains("invalid view count : 1, 4"));
}

TEST(BarProgress, TheIndicatorTakesEveryHundredthReportAndMovesForwardOnly)
{
    auto indicator = fw::View::create<BarGLProgressIndicator>(fw::Rect(0, 0, 100, 6));
    indicator->awakeFromNib();
    // -1 stands for an idle indicator, which keeps it apart from a run that has started and is at
    // 0.
    EXPECT_FLOAT_EQ(indicator->progress(), -1);
    indicator->startAnimation();
    EXPECT_FLOAT_EQ(indicator->progress(), 0);
    // Report i carries i / 10, so the 100th brings 10 and the 200th brings 20. The 150th still
    // shows 10, and the 25 of the 250th is dropped because it is not a hundredth.
    for (int i = 1; i <= 250; ++i) {
        indicator->setProgress(0.1f * float(i));
        if (i == 150) {
            EXPECT_FLOAT_EQ(indicator->progress(), 10.0f);
        }
    }
    EXPECT_FLOAT_EQ(indicator->progress(), 20.0f);  // the 200th
    // These are reports 251 to 350. The 300th is due to be taken, but its 0.5 is below 20 and the
    // indicator stays where it is.
    for (int i = 0; i < 100; ++i)
        indicator->setProgress(0.5f);  // the 300th is smaller
    EXPECT_FLOAT_EQ(indicator->progress(), 20.0f);
    indicator->stopAnimation();
    EXPECT_FLOAT_EQ(indicator->progress(), -1);
    // The count starts over as well, so the next run has its own hundredth report.
    EXPECT_EQ(indicator->progressCount(), 0);
}

// ---------------------------------------------------------------------------
// Segments on a document.

namespace {
// Counts what the segments keep as defaults, then lets the document keep it.
struct CountingPropertyStore : IDocumentPropertyStore {
    explicit CountingPropertyStore(IDocumentPropertyStore& real) : real(real) {}
    void storeDocumentProperty(DocumentHandle* d, const QString& p, const fw::Value& v) override
    {
        ++stores;
        // Passing the call on keeps the real defaults changing, which the tests read back beside
        // the count.
        real.storeDocumentProperty(d, p, v);
    }
    IDocumentPropertyStore& real;
    int stores = 0;
};

class BarTest : public NavDocumentTest {
protected:
    template <class S>
    fw::Ref<S> segments()
    {
        auto s = fw::View::create<S>(fw::Rect(0, 0, 74, 20));
        s->awakeFromNib();
        AccessorDoc a(doc.get(), AccessorReason::WindowDidLoad, false);
        // A control joins the document here, as there is no window loading to do it. Tests that go
        // on to change the document end this with removeFromDocument.
        s->documentDidLoad(a);
        return s;
    }
    // The order of these two members matters: the store takes hold of the implementation in place
    // before the scope puts the store in front of it, and the scope ends first on the way out.
    CountingPropertyStore store{fw::Seam<IDocumentPropertyStore>::get()};
    fw::Seam<IDocumentPropertyStore>::Scope storeScope{&store};
};
}  // namespace

TEST_F(BarTest, ClickingFlyWritesTheModeOnceStoresTheDefaultAndBuildsTheFlyControls)
{
    GCGLView* view = fw::Seam<INavDocument>::get().glView(doc.get());
    ASSERT_NE(view, nullptr);
    fw::Ref<NavSegments> nav = segments<NavSegments>();
    EXPECT_EQ(nav->segmentCount(), 3);
    EXPECT_EQ(nav->selectedSegment(), 0);
    // One click has to reach the document, the stored default, the navigation controller and the
    // view's panel; the checks below follow it through all four.
    nav->performClickOnSegment(1);
    EXPECT_EQ(doc->navMode(), 1);
    EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("navMode")), 1);
    EXPECT_EQ(store.stores, 1);
    EXPECT_EQ(doc->navController()->mode(), 1);
    GCNavPanel* flyPanel = view->navPanel();
    EXPECT_NE(dynamic_cast<GCNavPanelFly*>(flyPanel), nullptr);
    EXPECT_EQ(flyPanel->positionMode(), 2);
    // Clicking the segment that is already selected must do nothing: no second store, and the same
    // panel object, not a new one of the same kind.
    nav->performClickOnSegment(1);
    EXPECT_EQ(store.stores, 1);
    EXPECT_EQ(view->navPanel(), flyPanel);
    nav->removeFromDocument();
}

TEST_F(BarTest, AChangeByAnotherRoadRedrawsWithoutWriting)
{
    fw::Ref<NavSegments> nav = segments<NavSegments>();
    // Loading may already have caused redraws, so the test compares with this count and not with
    // zero.
    const int redraws = nav->redrawCount();
    // The mode is set on the document itself, past the control, which learns of it by observing.
    // Nothing is stored, because that belongs to a click.
    doc->setNavMode(2);
    EXPECT_GT(nav->redrawCount(), redraws);
    EXPECT_EQ(nav->selectedSegment(), 2);
    EXPECT_EQ(nav->bglIndex(), 2);
    EXPECT_EQ(store.stores, 0);
    EXPECT_EQ(nav->iconNameForSegment(2), "GLPFocus_Pressed");
    EXPECT_EQ(nav->iconNameForSegment(0), "GLPWalk");
    fw::LogCapture log;
    // The three segments have indexes 0 to 2, so 3 gives an empty name and a log line.
    EXPECT_TRUE(nav->iconNameForSegment(3).isEmpty());
    EXPECT_TRUE(log.contains("no image for index : 3"));
    nav->removeFromDocument();
    // The document goes back to 0 while the control keeps its 2, which shows that the observation
    // has ended.
    doc->setNavMode(0);
    EXPECT_EQ(nav->bglIndex(), 2);  // no longer observed
}

TEST_F(BarTest, TheLightAndWallSegmentsWriteTheirKeyPaths)
{
    struct Row {
        fw::Ref<BarGLSegments> control;
        const char* key;
    };
    const Row rows[] = {{segments<SunlightSegments>(), "sunlightIntensityMode"},
                        {segments<ForcedOpacitySegments>(), "extWallForcedOpacity"}};
    for (const Row& r : rows) {
        const QString path = QStringLiteral("properties.") + QLatin1String(r.key);
        // The value is flipped from whatever the document starts with, 0 to 1 or 1 to 0, so the
        // click always lands on the segment not yet selected and has something to write.
        const int other = 1 - int(doc->valueForKeyPath(path).toInt());
        r.control->performClickOnSegment(other);
        EXPECT_EQ(doc->valueForKeyPath(path).toInt(), other) << r.key;
        EXPECT_EQ(fw::UserDefaults::standardUserDefaults().integerForKey(QLatin1String(r.key)), other) << r.key;
        r.control->removeFromDocument();
    }
    // The count runs over both rows: one store for each control.
    EXPECT_EQ(store.stores, 2);
}

TEST_F(BarTest, ASegmentWithoutDocumentLogsAndObservesNothing)
{
    // The control is made by hand because segments() would attach it to the document.
    auto s = fw::View::create<SunlightSegments>(fw::Rect(0, 0, 50, 20));
    s->awakeFromNib();
    fw::LogCapture log;
    EXPECT_EQ(s->_target(), nullptr);
    EXPECT_TRUE(log.contains("-[SunlightSegments _target] - _document == NULL"));
}

TEST_F(BarTest, TheDocumentsBarIsEmbeddedAndSwitchesTheSkyWithTheSunlight)
{
    BarGLController* controller = doc->barGLController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->background(), nullptr);
    EXPECT_NE(controller->background()->superview(), nullptr);
    EXPECT_NE(controller->background()->resizeBar(), nullptr);
    // Taking the opposite of the present mode makes sure that the click changes something, so the
    // sky must follow it.
    const int night = 1 - doc->sunlightIntensityMode();
    controller->sunlightSegments()->performClickOnSegment(night);
    EXPECT_EQ(graph->GetActiveSkyBoxId(), night);
    controller->startProgressIndicator();
    EXPECT_FLOAT_EQ(controller->progressIndicator()->progress(), 0);
    controller->finishProgressIndicator();
    EXPECT_FLOAT_EQ(controller->progressIndicator()->progress(), -1);
}
