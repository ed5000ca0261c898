// Opening a document with its window: the parts that look each other up find each other.
#include "DocumentFixture.h"
#include "SampleDocuments.h"

#include "Classes/Application/BarGLController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Platform/Core/Seam.h"
#include "tests/support/SceneSettle.h"

#include <QtCore/QTemporaryDir>

namespace {

// The lines of a collaborator asked for before it was made.
const char* const kQuietOpeningEarlyLines[] = {"bgContainer == NULL", "_barContainer == NULL",
                                                "attribute 'offset_unten' not defined"};

fw::Ref<MyDocument> quietOpeningWithWindow(const QString& path)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    if (!path.isEmpty() && !doc->readFromURL(path, MyDocument::DocumentType, &error)) {
        ADD_FAILURE() << path.toStdString() << ": " << error.toStdString();
        doc->close();
        return nullptr;
    }
    doc->makeWindowControllers();
    doc->documentDidLoad();
    doc->mainWindowController()->showWindow();
    return doc;
}

void quietOpeningExpectEveryFloorHasItsLayer(MyDocument& doc)
{
    auto* bg = dynamic_cast<BgContainer*>(doc.bgContainer());
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->layers()->count(), doc.building()->floors()->count());
    for (const fw::Value& v : *doc.building()->floors())
        EXPECT_TRUE(bg->layerForUnique(v.as<Floor>()->sourceFloorUnique())) << v.as<Floor>()->unique().toStdString();
}

}  // namespace

TEST_F(DocumentTest, OpeningASampleOrANewPlanAsksForNoPartBeforeItIsMade)
{
    QTemporaryDir copies;
    // Index -1: a new document, made as File > New makes it.
    for (int i = -1; i < StartupSheetData::SampleCount; ++i) {
        SCOPED_TRACE(i < 0 ? std::string("new document") : "sample " + std::to_string(i + 1));
        const QString path = i < 0 ? QString() : samples::privateCopyOfSample(i, copies.filePath(QString("s%1.domovia").arg(i)));
        ASSERT_TRUE(i < 0 || !path.isEmpty());
        fw::resetLogOnce();
        fw::LogCapture log;
        fw::Ref<MyDocument> doc = quietOpeningWithWindow(path);
        ASSERT_TRUE(doc);
        for (const char* line : kQuietOpeningEarlyLines)
            EXPECT_FALSE(log.contains(line)) << line << "\n" << log.lines().join("\n").toStdString();
        // Made first, the plan images still hold a layer for every storey, and the 3D bar is in place.
        quietOpeningExpectEveryFloorHasItsLayer(*doc);
        ASSERT_TRUE(doc->barGLController() && doc->barGLController()->container());
        EXPECT_TRUE(doc->barGLController()->container()->superview());
        doc->close();
    }
}

TEST_F(DocumentTest, EveryShippedWindowStatesTheSillItsFrameStandsOn)
{
    // Each shipped window template once, along the south wall.
    const char* const templates[] = {"C_Window_Simple_1.xml", "C_Window_Tilt_1.xml", "C_Window_Sliding_1.xml",
                                     "C_Window_Fixed_1.xml"};
    samples::Storey g;
    g.w = 1400, g.h = 600, g.rooms = 1;
    double x = 200;
    for (const char* t : templates)
        g.window(t, x, 0), x += 320;
    {
        fw::Ref<MyDocument> built = samples::buildPlanDocument(samples::Plan{{g}});
        ASSERT_TRUE(built->saveToURL(path("windows.domovia")));
        built->close();
    }
    fw::Ref<MyDocument> doc = quietOpeningWithWindow(path("windows.domovia"));
    ASSERT_TRUE(doc && doc->buildingScene());
    settleScene(doc->buildingScene()->sceneNode());
    Floor* floor = doc->building()->selectedFloor();
    QStringList seen;
    for (const fw::Value& v : *floor->floorInternals().gaps) {
        auto* w = dynamic_cast<Window*>(v.toObject());
        if (!w)
            continue;
        SCOPED_TRACE(w->incompletePath().toStdString());
        seen << w->incompletePath().section('/', -1);
        fw::resetLogOnce();
        fw::LogCapture log;
        EXPECT_TRUE(w->properties()->containsKey("offset_unten"));
        // The frames are drawn from the floor up: the sill the reveal takes is the floor.
        EXPECT_FLOAT_EQ(w->sillHeightForReveal(), 0);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
        // The model's lowest part (frame and sill board) is where the stated sill is.
        auto* container = dynamic_cast<GapContainer*>(static_cast<ObjectNode*>(w->rootContainer()));
        ASSERT_TRUE(container);
        const AABB box = container->GetAABB_Recursive();
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_NEAR(box.minY, floor->stackHeightStart() + w->floatForPropertyKey("offset_unten"), 1.0);
        // No inspector field offers a sill the model would not follow.
        fw::LogCapture inspectorLog;
        EXPECT_FALSE(w->uiPropertiesForKey("offset_unten")->containsKey("editorClass"));
    }
    for (const char* t : templates)
        EXPECT_TRUE(seen.contains(t)) << t;
    doc->close();
}
