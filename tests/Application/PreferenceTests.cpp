// Factory settings of the preference groups and the option panels built from them.
#include "Classes/Application/PConfig.h"
#include "Classes/Application/PrefGroups.h"
#include "Classes/Base/Metrics.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/StandardStyle.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/TabView.h"
#include "tests/support/StandardDefaults.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

// Runs the preference groups and option panels against an isolated defaults store and checks what
// they write, log and announce. The fixture puts a new store in place before a test body starts,
// so a test that needs factory or option values first calls the function that writes them. From
// then on the store is the meeting point: groups, controls and tests read and write the same keys.
// KeyWatcher records the change notices of chosen keys, and PlanAttributesCounter counts the
// notices about plan attributes. Both count from the moment they are set up, so they are placed
// after the preparing writes.
struct PConfigViewTestPeer {
    // Releases a panel's controls while the panel itself stays alive, so a test can tell the
    // effect of the release from that of destroying the panel.
    static void flushItems(PConfigView* view) { view->_flushItems(); }
};

namespace {
// Counts the changes of a few keys.
class KeyWatcher : public fw::Object {
    FW_OBJECT(KeyWatcher, fw::Object)
public:
    // Call this after the preparing writes, so that changes holds just what the tested call
    // writes. The key is remembered because the destructor has to take back the same
    // registrations.
    void watch(const QString& key)
    {
        defaults().addObserver(this, key, 0);
        keys << key;
    }
    ~KeyWatcher() override
    {
        for (const QString& k : keys)
            defaults().removeObserver(this, k);
    }
    // Adds one entry per notice, so both the order of the writes and repeated writes to one key
    // stay visible to the test.
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary&, void*) override
    {
        changes << keyPath;
    }
    QStringList keys, changes;
};

class PreferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any access to the defaults, so a key left by an earlier test cannot pass
        // for one written by this test.
        fw::UserDefaults::useIsolatedStore();
        // Factory values depend on the locale. Fixing it makes the results independent of the
        // machine: German settings give metricsIndex 0 and storeyListIndex 0.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // The default locale belongs to the whole process, so it must not stay German for tests
    // outside this fixture.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct PlanAttributesCounter final : IPlanAttributesListener {
    // The registration lasts exactly as long as the object. A test that wants a new stretch sets
    // count back to 0 instead of making a second counter.
    PlanAttributesCounter() { PlanAttributes::addListener(this); }
    ~PlanAttributesCounter() override { PlanAttributes::removeListener(this); }
    void planAttributesDidChange() override { ++count; }
    int count = 0;
};
}  // namespace

FW_DEFINE_CLASS(KeyWatcher, fw::Object, fw::NotArchivable)

TEST_F(PreferenceTest, FactoryValuesAreWrittenOnceWithTheirTypes)
{
    EnsureAllFactorySettingsExist();
    struct Case {
        const char* key;
        fw::Value value;
    };
    const Case cases[] = {
        {"guiLayoutIndex_new", fw::Value(0)},        {"showStartupSheet", fw::Value(1)},
        {"highlightManagerIsActive", fw::Value(true)}, {"kmStepIndex", fw::Value(2)},
        {"cameraSensitivity", fw::Value(1.0f)},      {"libGalleryItemSizeMode", fw::Value(1)},
        {"autoFloorChangeAfterNavigation", fw::Value(1)}, {"skyboxModeForPrinting_PDF", fw::Value(2)},
        {"pngResolutionCustomY", fw::Value(600)},    {"printTextScale", fw::Value(1.0f)},
        {"valueNO", fw::Value(false)},               {"myUserDefaultsVersion", fw::Value(QStringLiteral("1.0"))},
        {"bgPreviewZoomIndex", fw::Value(3)},        {"bgItemOpacity", fw::Value(0.5f)},
        {"defaultWallWidth", fw::Value(18.0f)},      {"defaultCeilingTextureRefForFloor", fw::Value(QStringLiteral("-60"))},
    };
    for (const Case& c : cases) {
        const fw::Value stored = defaults().objectForKey(c.key);
        // Asked separately from the value, since the test is about the key being written and not
        // only about what a read returns.
        EXPECT_TRUE(defaults().hasUserValueForKey(c.key)) << c.key;
        EXPECT_EQ(stored, c.value) << c.key << " " << stored.description().toStdString();
    }
    EXPECT_EQ(defaults().objectForKey("myUserDefaultsVersion").toString(), "1.0");
    // Every key of the tables is stored.
    for (const QString& key : PrefGroupBase::allFactoryKeys())
        EXPECT_TRUE(defaults().hasUserValueForKey(key)) << key.toStdString();

    // A second launch keeps what the user changed, even where it differs from the factory.
    defaults().setInteger(1, "guiLayoutIndex_new");
    defaults().setFloat(2.5f, "printTextScale");
    defaults().setObject(fw::Value(QStringLiteral("-1")), "defaultBrickRef");
    // Made after the three user changes, so only writes of the second call can show up.
    // kmStepIndex still has its factory value 2. Writing an equal value sends a notice too, as the
    // restore of the cad panel shows, so the empty list proves that it was not rewritten either.
    KeyWatcher watcher;
    for (const char* k : {"guiLayoutIndex_new", "printTextScale", "defaultBrickRef", "kmStepIndex"})
        watcher.watch(k);
    EnsureAllFactorySettingsExist();
    EXPECT_EQ(defaults().integerForKey("guiLayoutIndex_new"), 1);
    EXPECT_FLOAT_EQ(defaults().floatForKey("printTextScale"), 2.5f);
    EXPECT_EQ(defaults().stringForKey("defaultBrickRef"), "-1");
    EXPECT_TRUE(watcher.changes.isEmpty()) << watcher.changes.join(",").toStdString();
}

TEST_F(PreferenceTest, TheLocaleChoosesTheUnitsAndTheStoreyList)
{
    struct Case {
        QLocale locale;
        qint64 metrics, storeys;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), 0, 0},
                          {QLocale(QLocale::English, QLocale::UnitedStates), 9, 1}};
    for (const Case& c : cases) {
        // Needed in each round: stored values survive EnsureAllFactorySettingsExist, so without a
        // new store the second case would read the German 0 instead of 9.
        fw::UserDefaults::useIsolatedStore();
        // Must precede the call that writes the factory values, because the locale is consulted
        // there.
        QLocale::setDefault(c.locale);
        EnsureAllFactorySettingsExist();
        EXPECT_EQ(defaults().integerForKey("metricsIndex"), c.metrics);
        EXPECT_EQ(defaults().integerForKey("squareMetricsIndex"), c.metrics);
        EXPECT_EQ(defaults().integerForKey("storeyListIndex"), c.storeys);
    }
}

TEST_F(PreferenceTest, APerspectiveIndexOutOfRangeIsRepairedAtLaunch)
{
    // Indices 0 to 2 are kept and 3 is the first one out of range: 5 and 3 become 0, while 2 stays
    // 2.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{5, 0}, {3, 0}, {2, 2}, {0, 0}}) {
        fw::UserDefaults::useIsolatedStore();
        defaults().setInteger(stored, "perspectiveIndex");
        // A new capture for each case, so the message logged for 5 does not count for the valid 2.
        // A valid index must be accepted without the message.
        fw::LogCapture log;
        PrefGroupOther::ensureFactorySettingsExist();
        EXPECT_EQ(defaults().integerForKey("perspectiveIndex"), expected) << stored;
        EXPECT_EQ(log.contains("perspective index to -> 0"), stored >= 3) << stored;
    }
}

TEST_F(PreferenceTest, RestoringAPaneWritesOnlyWhatDiffers)
{
    EnsureAllFactorySettingsExist();
    // Four of the eight watched keys are changed before the restore and the other four are left
    // alone, so the notices show which keys the restore really touched.
    defaults().setInteger(4, "kmStepIndex");
    defaults().setInteger(1, "showUnderlayingInterior");
    defaults().setFloat(3.0f, "cameraSensitivity");
    defaults().setInteger(1, "guiLayoutIndex_new");
    KeyWatcher watcher;
    for (const char* k : {"kmStepIndex", "metricsIndex", "highlightManagerIsActive", "showUnderlayingInterior",
                          "storeyListIndex", "cameraSensitivity", "matLibDisplayMode", "guiLayoutIndex_new"})
        watcher.watch(k);
    fw::make<PrefGroup2D>()->restoreFactorySettings(nullptr);
    fw::make<PrefGroupFloors>()->restoreFactorySettings(nullptr);
    fw::make<PrefGroup3D>()->restoreFactorySettings(nullptr);
    fw::make<PrefGroupGUI>()->restoreFactorySettings(nullptr);
    // The lists are compared in order, and the notices arrive in the order of the writes.
    // Rearranging the four restore calls above can therefore break this check.
    EXPECT_EQ(watcher.changes, QStringList({"kmStepIndex", "showUnderlayingInterior", "cameraSensitivity", "guiLayoutIndex_new"}));
    EXPECT_EQ(defaults().integerForKey("kmStepIndex"), 2);
    EXPECT_FLOAT_EQ(defaults().floatForKey("cameraSensitivity"), 1.0f);

    // Already at the factory values: nothing is written at all.
    watcher.changes.clear();
    fw::make<PrefGroup2D>()->restoreFactorySettings(nullptr);
    EXPECT_TRUE(watcher.changes.isEmpty());

    // The groups without a pane refuse.
    defaults().setInteger(1, "printContentMode");
    fw::LogCapture log;
    // A refusal shows in two ways: a line in the log, and printContentMode still at the 1 written
    // just before.
    fw::make<PrefGroupPrint>()->restoreFactorySettings(nullptr);
    fw::make<PrefGroupOther>()->restoreFactorySettings(nullptr);
    EXPECT_TRUE(log.contains("not needed, no pane in preference settings"));
    EXPECT_EQ(defaults().integerForKey("printContentMode"), 1);
}

TEST_F(PreferenceTest, StepFactorsScaleFactorsAndTheirTexts)
{
    const float factors[] = {0.1f, 0.5f, 1.0f, 2.0f, 20.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(PrefGroup2D::kmStepFactorForIndex(i), factors[i]);
    fw::LogCapture log;
    // Only indices 0 to 4 have a factor. For 7 the result is 0 with a log line, not the nearest
    // valid factor.
    defaults().setInteger(7, "kmStepIndex");
    EXPECT_EQ(PrefGroup2D::kmStepFactor(), 0.0f);
    EXPECT_TRUE(log.contains("unhandled mode"));
    EXPECT_FLOAT_EQ(PrefGroup3D::scaleFactorForSizeMode(0), 0.7f);
    EXPECT_FLOAT_EQ(PrefGroup3D::scaleFactorForSizeMode(2), 1.5f);
    // An unknown size mode falls back to the neutral factor 1.0, unlike the step factor, which
    // becomes 0.
    EXPECT_FLOAT_EQ(PrefGroup3D::scaleFactorForSizeMode(5), 1.0f);
    EXPECT_TRUE(log.contains("unhandled case : 5"));

    // Metric: centimetre texts of 0.1 … 20; inches: the texts of 0.05 … 10 inches.
    auto group = fw::make<PrefGroup2D>();
    group->awakeFromNib();
    defaults().setInteger(0, "metricsIndex");
    // A step is its factor times this base. With base 1 the texts show the factors themselves,
    // from 0.1 to 20.
    EXPECT_FLOAT_EQ(PrefGroup2D::kmStepBase(), 1.0f);
    const QStringList metric = group->kmStepDescs();
    // The smallest unit follows metricsIndex, so it has to be fetched while the index is 0. It is
    // compared with the inch unit further down.
    IMUnit* cm = Metrics::shared()->smallestUnit();
    ASSERT_EQ(metric.size(), 5);
    EXPECT_EQ(metric[0], cm->lineStringFromValue(0.1f));
    EXPECT_EQ(metric[4], cm->lineStringFromValue(20.0f));

    // Records which group sent the notice, so the test can check the sender as well as the number
    // of notices.
    struct StepTexts final : IKMStepTextsListener {
        void kmStepTextsDidChange(PrefGroup2D* g) override { heard.push_back(g); }
        std::vector<PrefGroup2D*> heard;
    } texts;
    group->addStepTextsListener(&texts);
    defaults().setInteger(9, "metricsIndex");
    // The two changes after the removal must not be heard, which leaves exactly one entry from the
    // change to 9. The last of them also puts the index back to 9 for the inch checks that follow.
    group->removeStepTextsListener(&texts);
    defaults().setInteger(0, "metricsIndex");
    defaults().setInteger(9, "metricsIndex");
    EXPECT_EQ(texts.heard, std::vector<PrefGroup2D*>({group.get()}));
    // Half an inch in centimetres. The steps follow from it: 0.1 × 1.27 = 0.127 at index 0, 2 ×
    // 1.27 = 2.54 at index 3 and 20 × 1.27 = 25.4 at index 4.
    EXPECT_FLOAT_EQ(PrefGroup2D::kmStepBase(), 1.27f);
    IMUnit* inch = Metrics::shared()->smallestUnit();
    const QStringList inches = group->kmStepDescs();
    EXPECT_NE(inch, cm);
    EXPECT_EQ(inches[0], inch->lineStringFromValue(0.127f));
    EXPECT_EQ(inches[3], inch->lineStringFromValue(2.54f));
    EXPECT_EQ(inches[4], inch->lineStringFromValue(25.4f));
    EXPECT_NE(inches[4], metric[4]);
}

TEST_F(PreferenceTest, BackgroundOpacityAndFilterFallBackWhenMissing)
{
    fw::LogCapture log;
    // No factory settings are written in this test, so both keys are missing and the getters have
    // to supply 0.5 and 0 themselves.
    EXPECT_FLOAT_EQ(PrefGroupOther::bgItemOpacity(), 0.5f);
    EXPECT_EQ(PrefGroupOther::bgItemFilterMode(), 0);
    EXPECT_TRUE(log.contains("bgItemOpacity == NULL"));
    // Both new values differ from the fallbacks, so reading them back shows that the stored values
    // are used.
    PrefGroupOther::setBgItemOpacity(0.25f);
    PrefGroupOther::setBgItemFilterMode(2);
    EXPECT_FLOAT_EQ(PrefGroupOther::bgItemOpacity(), 0.25f);
    EXPECT_EQ(PrefGroupOther::bgItemFilterMode(), 2);
}

TEST_F(PreferenceTest, OptionValuesAreWrittenWhenMissing)
{
    // Stored before the call, like an option kept from an earlier launch, which the call has to
    // leave in place.
    defaults().setInteger(1, "snappingConfig_snapToGrid");
    PConfig::ensurePConfigsExistInUserDefaults();
    EXPECT_EQ(defaults().integerForKey("snappingConfig_snapToGrid"), 1);
    EXPECT_TRUE(defaults().hasUserValueForKey("snappingConfig_snapByDocking"));
    // Three styles, each with one set of options for the screen and one for printing. A key is the
    // prefix, an underscore and the option name, and all six sets start with the same two values.
    for (const char* p : {"standardPerspectiveConfig", "cadPerspectiveConfig", "detailPerspectiveConfig",
                          "standardPerspectiveConfigForPrinting", "cadPerspectiveConfigForPrinting",
                          "detailPerspectiveConfigForPrinting"}) {
        EXPECT_EQ(defaults().objectForKey(QString(p) + "_showGapRuler"), fw::Value(2)) << p;
        EXPECT_EQ(defaults().objectForKey(QString(p) + "_showShadows"), fw::Value(0)) << p;
    }
}

TEST_F(PreferenceTest, TheSnappingPanelShowsSixCheckBoxesInNameOrder)
{
    PConfig::ensurePConfigsExistInUserDefaults();
    auto panel = fw::View::create<SnappingConfigView>(fw::Rect(0, 0, 560, 400));
    panel->awakeFromNib();
    EXPECT_EQ(panel->builtKeys(), QStringList({"snapByAngles", "snapByDocking", "snapByModifiers", "snapByUnderlayingFloor",
                                               "snapParallelAndPerpendicular", "snapToGrid"}));
    // Larger than any position in the panel, so the first box passes the comparison in the loop.
    double lastY = 1e9;
    for (const QString& key : panel->builtKeys()) {
        auto* box = dynamic_cast<AttributedCheckBox*>(panel->itemForKey(key));
        ASSERT_NE(box, nullptr) << key.toStdString();
        EXPECT_EQ(box->state(), 1) << key.toStdString();  // on at first launch
        // The panel lists its items by bare name, but a box writes under the prefixed key:
        // snapToGrid is stored as snappingConfig_snapToGrid.
        EXPECT_EQ(box->prefixedKey(), "snappingConfig_" + key);
        EXPECT_LT(box->frame().origin.y, lastY);  // stacked from the top
        lastY = box->frame().origin.y;
    }
    // The y axis points upwards, so the first box sits at 360 in a panel 400 high and the later
    // ones have smaller values.
    EXPECT_DOUBLE_EQ(panel->itemForKey("snapByAngles")->frame().origin.y, 400 - 20 - 20);
    // A second build is refused.
    fw::LogCapture log;
    panel->awakeFromNib();
    EXPECT_TRUE(log.contains("alreay initialized"));
    // Still six, not twelve: the refused build must not add a second set of boxes.
    EXPECT_EQ(panel->subviews().size(), 6u);
}

TEST_F(PreferenceTest, ClicksWriteTheDefaultAndOutsideChangesMoveTheControl)
{
    PConfig::ensurePConfigsExistInUserDefaults();
    auto screen = fw::View::create<StandardPerspectiveConfigView>(fw::Rect(0, 0, 700, 400));
    screen->awakeFromNib();
    EXPECT_EQ(screen->builtKeys().size(), 6);
    EXPECT_FALSE(screen->builtKeys().contains("showBricks"));
    auto* ruler = dynamic_cast<AttributedPopupButton*>(screen->itemForKey("showGapRuler"));
    auto* shadows = dynamic_cast<AttributedCheckBox*>(screen->itemForKey("showShadows"));
    ASSERT_NE(ruler, nullptr);
    ASSERT_NE(shadows, nullptr);
    // The index of the selected item is the stored value itself, here the 2 written at the start.
    EXPECT_EQ(ruler->indexOfSelectedItem(), 2);
    EXPECT_EQ(ruler->numberOfItems(), 3);
    EXPECT_NE(dynamic_cast<AttributedPopupButton*>(screen->itemForKey("showXMLItemSize")), nullptr);

    // Created once the panel is built, so notices sent during the building are not counted.
    PlanAttributesCounter notices;
    ruler->userSelectedItemAtIndex(1);
    EXPECT_EQ(defaults().integerForKey("standardPerspectiveConfig_showGapRuler"), 1);
    EXPECT_EQ(notices.count, 2);  // the click and the observed write
    shadows->performClick(nullptr);
    EXPECT_EQ(defaults().integerForKey("standardPerspectiveConfig_showShadows"), 1);

    // The print sheet writes elsewhere: the control follows without a click.
    notices.count = 0;
    defaults().setInteger(0, "standardPerspectiveConfig_showGapRuler");
    EXPECT_EQ(ruler->indexOfSelectedItem(), 0);
    // One notice instead of two, because only the observed write takes part and there is no click.
    EXPECT_EQ(notices.count, 1);

    // Printing panel of the style: check boxes; a screen-value 2 shows off, turning it on writes 0.
    auto print = fw::View::create<StandardPerspectiveConfigViewForPrinting>(fw::Rect(0, 0, 700, 400));
    print->awakeFromNib();
    EXPECT_EQ(print->builtKeys(), screen->builtKeys());
    auto* printRuler = dynamic_cast<AttributedCheckBox*>(print->itemForKey("showGapRuler"));
    ASSERT_NE(printRuler, nullptr);
    // The stored value is 2, yet the box is off, so its state is not simply the stored number. For
    // the gap ruler 0 means on, which is why the click below stores 0.
    EXPECT_EQ(printRuler->state(), 0);
    EXPECT_EQ(printRuler->controlSize(), fw::ControlSize::Small);
    printRuler->performClick(nullptr);
    EXPECT_EQ(defaults().integerForKey("standardPerspectiveConfigForPrinting_showGapRuler"), 0);

    // Released panels stop following their keys.
    PConfigViewTestPeer::flushItems(screen.get());
    notices.count = 0;
    // The printing panel is still alive here, but its controls use the keys with the ForPrinting
    // prefix. This write concerns only the screen panel, whose controls are gone.
    defaults().setInteger(1, "standardPerspectiveConfig_showFlaps");
    EXPECT_EQ(notices.count, 0);
}

TEST_F(PreferenceTest, RestoringAPanelWritesEveryValueAndTheTabViewFindsItsPanel)
{
    PConfig::ensurePConfigsExistInUserDefaults();
    auto tabs = fw::View::create<PerspectiveTabView>(fw::Rect(0, 0, 700, 400));
    auto tab = fw::TabViewItem::itemWithIdentifier(fw::Value(QStringLiteral("cad")));
    auto container = fw::View::create(fw::Rect(0, 0, 700, 360));
    auto panel = fw::View::create<CADPerspectiveConfigView>(fw::Rect(0, 0, 700, 360));
    container->addSubview(panel);
    panel->awakeFromNib();
    tab->setView(container);
    tabs->addTabViewItem(tab);
    // The restore starts from the selected tab, takes that tab's container view and expects the
    // panel as its only subview. The nesting and the selection must be in place before
    // restoreFactorySettings is called.
    tabs->selectTabViewItemAtIndex(0);

    KeyWatcher watcher;
    // The option names come from the standard style's factory settings and are joined to the cad
    // prefix, under which this panel stores its values.
    for (const QString& key : StandardPerspective::factorySettings()->allKeys())
        watcher.watch("cadPerspectiveConfig_" + key);
    tabs->restoreFactorySettings(nullptr);
    // Unlike the restore of a preference group, which skips values already at factory state, a
    // panel writes without comparing.
    EXPECT_EQ(watcher.changes.size(), 7);  // every value, though all were factory values

    // A tab without a single panel is logged.
    container->addSubview(fw::View::create(fw::Rect(0, 0, 10, 10)));
    fw::LogCapture log;
    tabs->restoreFactorySettings(nullptr);
    EXPECT_TRUE(log.contains("[[currentContainerView subviews] count] != 1"));
}
