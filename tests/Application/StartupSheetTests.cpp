// The start-up sheet: its sample plans, the strip's motion, opening a sample as an untitled copy,
// the newsletter question.
#include "SampleDocuments.h"
#include "Classes/Building/FloorInternals.h"
#include "WindowFixture.h"

#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/StartupSheet.h"

#include "Platform/Core/Bundle.h"
#include "Platform/UI/Button.h"

// Each function only forwards to an underscored member, so the clipping, the motion step and the
// hit test can be checked directly, without waiting for ticks or sending mouse events.
struct StartupSheetTestPeer {
    static int clipFirstSampleIndex_floor(float v) { return StartupSheetData::_clipFirstSampleIndex_floor(v); }
    static int clipFirstSampleIndex_round(float v) { return StartupSheetData::_clipFirstSampleIndex_round(v); }
    static bool moveCurrentToTarget(StartupSheetData* data, double frames) { return data->_moveCurrentToTarget(frames); }
    static int indexForClickedPt(const StartupSheetList* list, const fw::Point& p) { return list->_indexForClickedPt(p); }
};

namespace {
// The outlines of every floor, added up.
double planAreaQM(MyDocument& doc)
{
    // Takes the bounding box of the nodes on each floor, which equals the floor area only for a
    // rectangular outline. Coordinates are centimetres: a box of 1000 by 820 gives 820000 / 10000
    // = 82 m². Every floor must have at least one node, or the start values of ±1e9 would enter
    // the product.
    double area = 0;
    for (const fw::Value& f : *doc.building()->floors()) {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const fw::Value& v : *f.as<Floor>()->floorInternals().nodes) {
            const fw::Point p = v.as<Node>()->origin();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        area += (maxX - minX) * (maxY - minY) / 10000.0;
    }
    return area;
}

// The returned function holds a pointer to this object, so a change to t is seen by the next call.
// The clock must therefore outlive the data that uses it and must not be copied in between;
// declaring it before the data gives the right order of destruction.
struct FakeClock {
    double t = 100;
    std::function<double()> fn() { return [this] { return t; }; }
};
}  // namespace

// Compares three forms of each sample with the area the sheet advertises: the plan description,
// the document built from it, and the shipped package read back from a copy. A changed plan whose
// package was not written again shows up in the second half of the loop.
TEST_F(DocumentTest, TheSamplesAreSmallRealPlans)
{
    // DOMOVIA_WRITE_SAMPLES names a folder to write the sample packages into (Resources/Samples).
    const QString out = qEnvironmentVariable("DOMOVIA_WRITE_SAMPLES");
    for (int i = 0; i < StartupSheetData::SampleCount; ++i) {
        const samples::Plan plan = samples::samplePlan(i);
        EXPECT_NEAR(plan.areaQM(), StartupSheetList::sampleAreaQM(i), 0.5) << i;
        fw::Ref<MyDocument> built = samples::buildSampleDocument(i);
        EXPECT_NEAR(planAreaQM(*built), StartupSheetList::sampleAreaQM(i), 0.5) << i;
        if (!out.isEmpty()) {
            const QString target = QDir(out).filePath(QString("sample_%1.domovia").arg(i + 1));
            // Whatever an earlier run left at the target goes first, so the save does not meet an
            // old package.
            TmpDirAccess::removeBundleStructureAt(target);
            ASSERT_TRUE(built->saveToURL(target));
        }
        built->close();
        const QString shipped = samples::privateCopyOfSample(i, path(QString("shipped_%1.domovia").arg(i)));
        ASSERT_FALSE(shipped.isEmpty()) << i;
        auto doc = fw::make<MyDocument>();
        doc->init();
        ASSERT_TRUE(doc->readFromURL(shipped, MyDocument::DocumentType)) << i;
        // An assertion that ends the test, because the loop below indexes the document's floors by
        // the plan's storeys and would run past the end if there were fewer.
        ASSERT_EQ(doc->building()->floors()->count(), plan.storeys.size()) << i;
        for (size_t f = 0; f < plan.storeys.size(); ++f) {
            Floor* floor = doc->building()->floors()->objectAtIndex(f).as<Floor>();
            // Four outer walls plus the inner ones is a lower bound: a storey with three inner
            // walls needs at least 7. The number of rooms must match exactly.
            EXPECT_GE(floor->floorInternals().walls->count(), 4 + plan.storeys[f].inner.size()) << i;
            EXPECT_EQ(roomsOf(floor).size(), size_t(plan.storeys[f].rooms)) << i << " floor " << f;
        }
        EXPECT_NEAR(planAreaQM(*doc), StartupSheetList::sampleAreaQM(i), 0.5) << i;
        EXPECT_FALSE(StartupSheetList::sampleName(i).startsWith("sample_")) << i;
        doc->close();
    }
}

TEST_F(DocumentTest, SampleAreasAreShownInTheUsersAreaUnit)
{
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    const struct {
        int unit;
        int sample;
        const char* text;
    } cases[] = {{0, 0, "82.00 m²"}, {0, 5, "106.00 m²"}, {5, 1, "398.26 sq ft"}};
    // The same stored area is converted on display: 37 m² times 10.7639 gives the 398.26 sq ft
    // expected for index 5.
    for (const auto& c : cases) {
        defaults.setInteger(c.unit, "squareMetricsIndex");
        EXPECT_EQ(StartupSheetList::sampleAreaText(c.sample), QString::fromUtf8(c.text)) << c.unit << " " << c.sample;
    }
    // The key is removed, not set to 0, so no user value stays behind. A failed EXPECT above does
    // not end the test, so this line is still reached.
    defaults.removeObjectForKey("squareMetricsIndex");
}

TEST_F(DocumentTest, TheStripMovesOneSampleAtATimeAndStaysInsideItsEnds)
{
    FakeClock clock;
    auto data = fw::make<StartupSheetData>();
    data->clock = clock.fn();
    EXPECT_EQ(data->firstIndex(), 0);
    EXPECT_EQ(data->countOfSamplesToDraw(), 3);

    // Holding the right arrow: one sample at the press, one more every 0.6 seconds.
    data->beginRightArrowPressed();
    // While the strip is between two positions, three sample widths show parts of four samples, so
    // one more is drawn until it comes to rest.
    EXPECT_EQ(data->countOfSamplesToDraw(), 4);
    data->handleTimer();
    EXPECT_EQ(data->targetPosition(), 1);
    // The first step was taken at 100. At 100.5 the 0.6 seconds are not over and the target stays
    // 1; at 100.7 they are, and it becomes 2.
    clock.t += 0.5;
    data->handleTimer();
    EXPECT_EQ(data->targetPosition(), 1);
    clock.t += 0.2;
    data->handleTimer();
    EXPECT_EQ(data->targetPosition(), 2);
    data->endArrowPressed();
    // Ticks at 60 per second until handleTimer reports that nothing moves any more. The limit of
    // 200 turns a motion that never arrives into a failure below instead of an endless loop.
    for (int i = 0; i < 200 && data->handleTimer(); ++i)
        clock.t += 1.0 / 60;
    EXPECT_EQ(data->currentPosition(), 2);
    EXPECT_FALSE(data->timerRuns());
    EXPECT_EQ(data->countOfSamplesToDraw(), 3);

    // A click so short that no tick came still moves one sample.
    data->beginRightArrowPressed();
    // No handleTimer call comes between press and release, so the release itself has to make the
    // step.
    data->endArrowPressed();
    EXPECT_EQ(data->targetPosition(), 3);
    data->beginRightArrowPressed();
    data->endArrowPressed();
    EXPECT_EQ(data->targetPosition(), 3);  // sample 3 is the last first sample

    // Scrolling pushes at most 0.15 beyond an end and snaps back 0.35 seconds after the last move.
    data->scrollWithDeltaX_deltaY(-300, 0);
    // A negative delta moves towards the last samples. The wait runs from the scroll: after 0.2
    // seconds the overshoot is kept, after 0.4 it is past 0.35 and the target returns to 3.
    data->handleTimer();
    EXPECT_FLOAT_EQ(data->targetPosition(), 3.15f);
    clock.t += 0.2;
    data->handleTimer();
    EXPECT_FLOAT_EQ(data->targetPosition(), 3.15f);
    clock.t += 0.2;
    data->handleTimer();
    EXPECT_EQ(data->targetPosition(), 3);
    data->scrollWithDeltaX_deltaY(600, 0);
    data->handleTimer();
    EXPECT_FLOAT_EQ(data->targetPosition(), -0.15f);

    // The motion's step: (frames / 21) × (1 + 0.2 d²), arriving when the step reaches the distance.
    auto move = fw::make<StartupSheetData>();
    move->doApplyDelta(2);
    EXPECT_FALSE(StartupSheetTestPeer::moveCurrentToTarget(move.get(), 21));
    EXPECT_FLOAT_EQ(move->currentPosition(), 1.8f - 0.0f + 0.0f);  // 0.2 × 1 × 4 + 1 = 1.8
    // The remaining distance is 0.2, so the step would be 1 + 0.2 × 0.04 = 1.008. That exceeds the
    // distance, so the position is set to the target exactly and true is returned.
    EXPECT_TRUE(StartupSheetTestPeer::moveCurrentToTarget(move.get(), 21));
    EXPECT_EQ(move->currentPosition(), 2);
    EXPECT_EQ(move->firstIndex(), 2);
    // Both overshoot positions must still give a valid first sample, within 0 to 3.
    EXPECT_EQ(StartupSheetTestPeer::clipFirstSampleIndex_floor(3.15f), 3);
    EXPECT_EQ(StartupSheetTestPeer::clipFirstSampleIndex_round(-0.15f), 0);
    data->removeFromDocument();
    move->removeFromDocument();
}

TEST_F(DocumentTest, TheStartUpSheetOpensASampleAsAnUntitledCopy)
{
    MyDocumentController controller;
    controller.showStartupSheet();
    StartupSheetController* sheet = controller.startupSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->window());
    EXPECT_TRUE(sheet->window()->isVisible());
    EXPECT_TRUE(sheet->window()->title().startsWith("Welcome to Domovia"));
    sheet->list()->display();
    saveShot(sheet->window(), "startup-sheet.png");

    // Pressing on one sample and releasing on another opens nothing.
    StartupSheetData* data = sheet->data();
    data->beginClickIndex(0);
    EXPECT_TRUE(data->indexIsPressed(0));
    // Dragging to another sample releases the pressed look of the first, and ending the click
    // there must not open either one.
    EXPECT_TRUE(data->changeClickedIndex(1));
    EXPECT_FALSE(data->indexIsPressed(0));
    data->endClickIndex();
    EXPECT_TRUE(controller.documents().empty());

    // A click on the list at the second sample opens it.
    const fw::Rect r(sheet->list()->bounds().origin.x + 51 + 261, 20, 253, 290);
    // Only the mapping from point to index is tested here, at 51 + 261 + 100 = 412 from the list's
    // left edge. The opening below goes through the data's click calls.
    EXPECT_EQ(StartupSheetTestPeer::indexForClickedPt(sheet->list(), fw::Point(r.origin.x + 100, 100)), 1);
    const QString sample = StartupSheetController::samplePath(1);
    // Read before the click, so that the bytes can show afterwards both that the copy got a
    // different cache reference and that the sample kept its own.
    const QByteArray sampleCacheRef = fileBytes(BundleAccess::cacheRefPathFromBundlePath(sample));
    data->beginClickIndex(1);
    data->endClickIndex();
    ASSERT_EQ(controller.documents().size(), 1u);
    MyDocument* doc = controller.documents()[0].get();
    // The controller has let go of the sheet by now, so the pointers sheet and data, taken from it
    // earlier, are not used after this point.
    EXPECT_EQ(controller.startupSheet(), nullptr);
    EXPECT_TRUE(doc->fileURL().isEmpty());
    EXPECT_TRUE(doc->hasTmpBundlePath());
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_GE(doc->building()->selectedFloor()->floorInternals().walls->count(), 7);
    EXPECT_NE(fileBytes(BundleAccess::cacheRefPathFromBundlePath(doc->tmpBundlePath())), sampleCacheRef);
    // Opening a sample must not record a document folder in the user's defaults.
    EXPECT_FALSE(fw::UserDefaults::standardUserDefaults().hasUserValueForKey(MyDocumentController::DocumentFolderDefaultsKey));
    EXPECT_FALSE(controller.wasCreatedFromSample());
    // The sample itself is untouched.
    EXPECT_EQ(fileBytes(BundleAccess::cacheRefPathFromBundlePath(sample)), sampleCacheRef);
    controller.applicationWillTerminate();
}

TEST_F(DocumentTest, TheSheetsButtonsReachItsController)
{
    const auto buttonTitled = [](StartupSheetController* sheet, const QString& title) -> fw::Button* {
        // Walks the view tree with an explicit stack and returns the first button with the title,
        // or null. Subviews are pushed in order and taken from the back, so the last one is
        // visited first.
        std::vector<fw::View*> open{sheet->window()->contentView()};
        while (!open.empty()) {
            fw::View* v = open.back();
            open.pop_back();
            if (auto* b = dynamic_cast<fw::Button*>(v); b && b->title() == title)
                return b;
            for (const auto& sub : v->subviews())
                open.push_back(sub.get());
        }
        return nullptr;
    };
    MyDocumentController controller;
    controller.showStartupSheet();
    fw::Button* cancel = buttonTitled(controller.startupSheet(), "Cancel");
    ASSERT_TRUE(cancel);
    cancel->performClick(nullptr);
    EXPECT_EQ(controller.startupSheet(), nullptr);
    EXPECT_TRUE(controller.documents().empty());

    // Cancel ended the first sheet, so it is shown again and its pointer fetched anew.
    controller.showStartupSheet();
    StartupSheetController* sheet = controller.startupSheet();
    ASSERT_TRUE(sheet);
    // The button found by its title must be the one the controller hands out; otherwise the click
    // below would test a different button from the one the user sees.
    ASSERT_EQ(buttonTitled(sheet, "Blank Document"), sheet->blankDocumentButton());
    sheet->blankDocumentButton()->performClick(nullptr);
    EXPECT_EQ(controller.startupSheet(), nullptr);
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_TRUE(controller.documents()[0]->fileURL().isEmpty());
    controller.applicationWillTerminate();
}

TEST_F(DocumentTest, TheNewsletterIsOfferedOnTheFifthAndEveryFiftiethShowing)
{
    auto sheet = fw::make<StartupSheetController>();
    sheet->initWithDocument(nullptr);
    std::vector<int> asked;
    // Each call counts as one showing, so n follows the stored count, provided that it starts
    // without a value.
    for (int n = 1; n <= 101; ++n)
        if (sheet->considerNewsletter())
            asked.push_back(n);
    EXPECT_EQ(asked, std::vector<int>({5, 50, 100}));
    fw::UserDefaults::standardUserDefaults().setBool(true, "hasSubscribedToNewsletter");
    // With 149 stored, the next showing is the 150th, a multiple of 50 that would ask. The false
    // result therefore comes from the subscription alone.
    fw::UserDefaults::standardUserDefaults().setInteger(149, "NewsletterAskLaunchCount");
    EXPECT_FALSE(sheet->considerNewsletter());
    sheet->removeFromDocument();
}
