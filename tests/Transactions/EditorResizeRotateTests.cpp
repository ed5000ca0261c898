// Resizing and rotating library items undone and redone: the commands are made when the gesture
// begins and restore absolute values; the kind names that name the steps.
#include "EditorFixture.h"

#include "Classes/Transactions/UndoEditorCmd.h"
#include "Classes/Transactions/UndoResizeRotateCommands.h"

using namespace editor_test;

namespace {
// Edits run through the facade inside act, which gives one undo step; undo and redo then run on
// the live item and are checked against its values and a snapshot of the plan. resize suits
// library items whose size, origin or height a gesture changes.
struct EditorResize : EditorWorld {
    template <class Gesture>
    void resize(XMLSelectable* item, Gesture gesture)
    {
        act([&](AccessorFloor& a) {
            // Must come before the gesture: the command takes its begin values from the item while
            // it is still untouched.
            facade->prepareUndoResizeXMLSelectable(item, a);
            gesture();
        });
    }
};
}  // namespace

TEST_F(EditorResize, WindowResizeUndoSetsSizeAndOriginOfBeforeTheGestureRedoOfAfter)
{
    std::vector<Wall*> w;
    Window* g = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        g = window(a, w[0], {200, 0});
        // Pins the begin width, so that the gesture's 120 is a real change whatever width the
        // window was created with.
        g->setSize(fw::Size(100, g->size().height));
    });
    const fw::Point origin = g->origin();
    const fw::Size size = g->size();
    const std::string before = snapshot();
    resize(g, [&] {
        g->setSize(fw::Size(120, size.height));
        g->setOrigin(fw::Point(origin.x + 10, origin.y));
        g->setValueForKeyPath(fw::Value(140.0f), "properties.height");
    });
    const std::string after = snapshot();
    EXPECT_EQ(documentUndo->undoActionName(), QString("Resize Window"));
    undo();
    EXPECT_EQ(g->size(), size);
    EXPECT_EQ(g->origin(), origin);
    // The test never sets 120 before the gesture: it is the height the window was created with.
    EXPECT_FLOAT_EQ(g->floatForPropertyKey("height"), 120);
    EXPECT_EQ(snapshot(), before);
    redo();
    EXPECT_DOUBLE_EQ(g->size().width, 120);
    EXPECT_EQ(g->origin(), fw::Point(origin.x + 10, origin.y));
    EXPECT_FLOAT_EQ(g->floatForPropertyKey("height"), 140);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(EditorResize, AResizeThatEndedWhereItBeganWritesNothingButStillSelects)
{
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) { f = cupboard(a, {100, 100}); });
    resize(f, [] {});
    // Watched only from here, after the gesture, so that the count holds nothing but what undo
    // writes.
    const fw::Ref<WriteCounter> writes =
        WriteCounter::watch(f, {"properties.origin", "properties.size", "properties.height"});
    fw::Ref<fw::Array> selected;
    {
        // The undo runs inside this accessor because the selection it leaves is read from it; the
        // reference held outside the block keeps the array once the accessor is gone.
        AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
        undo();
        selected = accessor.newSelection;
    }
    EXPECT_EQ(writes->count, 0);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->count(), 1);
    EXPECT_EQ(selected->firstObject().toObject(), static_cast<fw::Object*>(f));
    writes->stop();
}

TEST_F(EditorResize, RotationUndoWritesTheBeginRotationAndRedoTheEnd)
{
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) { f = cupboard(a, {100, 100}); });
    act([&](AccessorFloor& a) {
        facade->prepareUndoRotateSelectable(f, a);
        f->setValueForKeyPath(fw::Value(90.0f), "properties.rotation");
    });
    EXPECT_EQ(documentUndo->undoActionName(), QString("Rotate Furniture"));
    undo();
    EXPECT_FLOAT_EQ(f->rotation(), 0);
    redo();
    EXPECT_FLOAT_EQ(f->rotation(), 90);
    // A second undo shows that redo did not replace the kept begin value: 0, 90, then 0 again.
    undo();
    EXPECT_FLOAT_EQ(f->rotation(), 0);
}

TEST_F(EditorResize, ARotationWhoseItemIsGoneLogsAndChangesNothingElse)
{
    Furniture* f = nullptr;
    Furniture* other = nullptr;
    build([&](AccessorFloor& a) {
        f = cupboard(a, {100, 100});
        other = cupboard(a, {300, 100});
    });
    act([&](AccessorFloor& a) {
        facade->prepareUndoRotateSelectable(f, a);
        f->setValueForKeyPath(fw::Value(45.0f), "properties.rotation");
    });
    // The deletion adds no step of its own, so the next undo still reaches the rotation.
    build([&](AccessorFloor& a) { FloorItemFactory::deleteFurniture(f, a); });
    // Taken after the deletion: the failed undo must leave the plan without the cupboard, not
    // bring it back.
    const std::string before = snapshot();
    fw::LogCapture log;
    undo();
    EXPECT_TRUE(log.contains("-[UndoRotateSelectable doExecute:]"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FLOAT_EQ(other->rotation(), 0);
}

TEST(EditorClassNames, KindsAreNamedByTheirOwnClassNotTheirBase)
{
    struct Case {
        const char* className;
        QString expected;
    };
    // Door and Window are gaps, yet Gap itself has no name below, so a lookup that fell back to
    // the base would fail here.
    const Case cases[] = {
        {"Wall", "Wall"},   {"Node", "Corner"}, {"Furniture", "Furniture"}, {"Stair", "Stairs"},
        {"Door", "Door"},   {"Window", "Window"},      {"Ceiling", "Room"},     {"VirtualWall", "Virtual Wall"},
    };
    for (const Case& c : cases) {
        const fw::Class* cls = fw::Class::classNamed(c.className);
        ASSERT_TRUE(cls) << c.className;
        EXPECT_EQ(ClassNames::classnameForClass(cls), c.expected) << c.className;
    }
    for (const char* unnamed : {"Gap", "CeilingGroup"}) {
        // A fresh capture for each class keeps the expected count at one message.
        fw::LogCapture log;
        EXPECT_TRUE(ClassNames::classnameForClass(fw::Class::classNamed(unnamed)).isNull()) << unnamed;
        EXPECT_EQ(log.count("no localized string available for class"), 1) << unnamed;
    }
}
