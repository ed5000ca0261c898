// The building of a document in its window knows the plan view its items are drawn in, from the
// window's making to the document's closing.
#include "PrintFixture.h"

#include "Classes/Building/Building.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/KeyMoveManagers.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"

TEST_F(PrintFixture, AnItemsBoundsAreInvalidatedInThePlanViewOfItsWindow)
{
    Building* building = doc->building();
    ASSERT_EQ(building->graphicsView(), static_cast<GraphicsView*>(doc->planView()));
    fw::LogCapture log;
    auto* sofa = dynamic_cast<Selectable*>(furniture[0]);
    ASSERT_NE(sofa, nullptr);
    sofa->invalidateBounds();
    EXPECT_EQ(log.count("graphicsView == NULL"), 0) << log.lines().join('\n').toStdString();

    // A new document's building too, and none once the window is gone.
    fw::Ref<MyDocument> fresh = makeWindowedDocument(0);
    EXPECT_EQ(fresh->building()->graphicsView(), static_cast<GraphicsView*>(fresh->planView()));
    fw::Ref<Building> kept(fresh->building());
    fresh->close();
    EXPECT_EQ(kept->graphicsView(), nullptr);
}

TEST_F(PrintFixture, TheArrowKeysCameraEndsTheMotionsNotBegunSilently)
{
    // A selection change stops the arrow keys' camera: every direction not held ends, with no line
    // for those that never began.
    KeyMoveCamManager* keys = doc->planView()->keyMoveCamManager();
    ASSERT_NE(keys, nullptr);
    fw::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        keys->stopMovingCamera(a);
    }
    EXPECT_EQ(log.count("_flushDirWithOwner"), 0) << log.lines().join('\n').toStdString();
}
