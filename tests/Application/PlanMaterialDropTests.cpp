// A material dropped onto a sofa on the plan in the running program: the document's scene finds
// the sofa's material slot under the pointer (at once while hovering, on its query worker at the
// drop) and the slot takes the material in one undo step; a sofa deleted before the scene answers
// is left alone.
#include "PlanWindowFixture.h"

#include "Classes/Application/MenuController.h"
#include "Classes/Base/PlanDragTypes.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "Platform/UI/DragAndDrop.h"
#include "Platform/UI/MenuItem.h"
#include "Platform/UI/Pasteboard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

using fw::Point;

namespace {
struct MaterialCell : fw::Object, IMaterialDragSource {
    QString draggedConfigID() override { return QStringLiteral("dropped-oak"); }
};

struct PlanMaterialDrop : PlanWindowTest {
    Furniture* sofa(Point at) { return furnitureOf("Models:Living/Sofa_3Seat.xml", at); }
    fw::Ref<fw::DraggingSession> dragTo(Point to)
    {
        auto pb = fw::Pasteboard::pasteboardWithUniqueName();
        pb->declareTypes({MatGalleryPboardType}, nullptr);
        pb->setString(QStringLiteral("dropped-oak"), MatGalleryPboardType);
        auto session = fw::DraggingSession::beginDraggingSession(pb.get(), cell.get());
        // The first move enters the view, the second updates the hover.
        session->moveTo(window, windowPoint(Point(to.x + 1, to.y)));
        session->moveTo(window, windowPoint(to));
        // The scene builds the piece's model on its own thread: hover until the ray meets it.
        spinUntil([&] {
            session->moveTo(window, windowPoint(to));
            return !view->matDragAndDropManager()->materialNodeName().isNull();
        }, 5000);
        return session;
    }
    // Runs the main loop until the condition holds or the time is up.
    static bool spinUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    fw::Ref<MaterialCell> cell = fw::make<MaterialCell>();
};
}  // namespace

TEST_F(PlanMaterialDrop, TheSlotUnderThePointerTakesTheMaterialWhenTheSceneAnswers)
{
    Furniture* f = sofa(Point(150, 250));
    ASSERT_TRUE(f && f->rootContainer());
    auto session = dragTo(centreOf(f));
    MatDragAndDropManager& manager = *view->matDragAndDropManager();
    ASSERT_EQ(manager.item(), f);
    const QString slot = manager.materialNodeName();
    ASSERT_FALSE(slot.isNull()) << "the scene's ray met no material of the sofa";
    ASSERT_TRUE(MatDragAndDropManager::materialNodeNameIsVisible(slot));
    EXPECT_EQ(manager.furniture(), f);
    const QString key = QStringLiteral("mconfig_id_") + slot;
    const QString before = f->properties()->objectForKey(key).toString();
    ASSERT_NE(before, QStringLiteral("dropped-oak"));

    ASSERT_TRUE(session->drop());
    ASSERT_TRUE(spinUntil([&] { return f->properties()->objectForKey(key).toString() == "dropped-oak"; }, 5000));
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo Change ") + slot) << "one step, named by the slot";
    menu->customUndo();
    EXPECT_EQ(f->properties()->objectForKey(key).toString(), before);
}

TEST_F(PlanMaterialDrop, ASofaDeletedBeforeTheSceneAnswersIsLeftAlone)
{
    fw::Ref<Furniture> f(sofa(Point(150, 250)));
    ASSERT_TRUE(f && f->rootContainer());
    auto session = dragTo(centreOf(f.get()));
    const QString slot = view->matDragAndDropManager()->materialNodeName();
    ASSERT_FALSE(slot.isEmpty());
    const QString key = QStringLiteral("mconfig_id_") + slot;
    ASSERT_TRUE(session->drop());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        FloorItemFactory::deleteFurniture(f.get(), a);
    }
    const QString title = undoTitle();
    // Give the worker and the main thread time to answer.
    spinUntil([] { return false; }, 500);
    EXPECT_NE(f->properties()->objectForKey(key).toString(), QStringLiteral("dropped-oak"));
    EXPECT_EQ(undoTitle(), title);
}
