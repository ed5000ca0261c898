// An item's camera commands chosen from a context menu, after the click's accessor has closed: the
// camera turns to the item.
#include "PrintFixture.h"

#include "Classes/Building/Building.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/Selectable.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

TEST_F(PrintFixture, FocusIn3DViewTurnsTheCameraToTheItemWithNoAccessorOpen)
{
    auto* camera = dynamic_cast<CameraRep*>(doc->building()->buildingRefs().cameraRep.get());
    ASSERT_NE(camera, nullptr);
    doc->mainWindowController()->showWindow();
    fw::RunLoop::main().runFor(0.3);
    const fw::Point before = camera->centerPoint();
    auto* sofa = dynamic_cast<Selectable*>(furniture[0]);
    ASSERT_NE(sofa, nullptr);
    // The document's model document is found without an accessor to tell it.
    EXPECT_EQ(IModelDocument::of(doc.get()), static_cast<IModelDocument*>(doc.get()));
    fw::LogCapture log;
    sofa->focusIn3DView();
    fw::RunLoop::main().runFor(5, [&] { return camera->centerPoint() != before; });
    EXPECT_NE(camera->centerPoint(), before) << "the camera stayed where it was";
    EXPECT_FALSE(log.contains("fpDocument")) << log.lines().join('\n').toStdString();
}
