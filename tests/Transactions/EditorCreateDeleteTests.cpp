// Creating library items and deleting plan items, undone and redone on real plans: everything
// comes back with its unique, connected to what exists, and the rooms with it.
#include "EditorFixture.h"

#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/UndoCreateDeleteCommands.h"

using namespace editor_test;

namespace {
// Adds two steps to the shared world: one reads the selection an undo or redo leaves behind, the
// other deletes items as a single undoable event.
struct EditorCreateDelete : EditorWorld {
    // Runs the step inside a document accessor of its own and reads newSelection while that
    // accessor is still open. A step that sets no selection gives an empty array rather than null,
    // so callers can count it directly.
    fw::Ref<fw::Array> selectionAfter(void (EditorWorld::*step)())
    {
        AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
        (this->*step)();
        return accessor.newSelection ? accessor.newSelection : fw::make<fw::Array>();
    }
    void deleteWithUndo(const std::vector<fw::Object*>& items)
    {
        act([&](AccessorFloor& a) {
            auto list = fw::make<fw::Array>();
            for (fw::Object* i : items)
                list->addObject(fw::Value(i));
            // The undo step is prepared first, while the items still stand in the plan with their
            // links; after deleteItems that state would be gone.
            facade->prepareUndoDelete(*list, a);
            FloorItemFactory::deleteItems(*list, a);
        });
    }
};
}  // namespace

TEST_F(EditorCreateDelete, UndoOfAWindowsCreationDeletesItRedoBringsItBackWithItsUniqueAndSelectsIt)
{
    std::vector<Wall*> w;
    build([&](AccessorFloor& a) { w = room(a, 0, 0, 400, 300); });
    const std::string before = snapshot();
    Window* g = nullptr;
    act([&](AccessorFloor& a) {
        g = window(a, w[0], {200, 0});
        facade->prepareUndoCreateXMLSelectable(g, a);
    });
    const QString unique = g->unique();
    const std::string after = snapshot();
    EXPECT_EQ(documentUndo->undoActionName(), QString("New Window"));

    const fw::Ref<fw::Array> none = selectionAfter(&EditorWorld::undo);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(gaps().empty());
    EXPECT_EQ(none->count(), 0);

    // The window is looked up again through gaps() and matched by its unique, since the pointer
    // from before the undo need not be the same object. The wall was never deleted, so its pointer
    // still compares.
    const fw::Ref<fw::Array> selected = selectionAfter(&EditorWorld::redo);
    EXPECT_EQ(snapshot(), after);
    ASSERT_EQ(gaps().size(), 1u);
    EXPECT_EQ(gaps().front()->unique(), unique);
    EXPECT_EQ(gaps().front()->wall(), w[0]);
    ASSERT_EQ(selected->count(), 1);
    EXPECT_EQ(selected->firstObject().toObject(), static_cast<fw::Object*>(gaps().front()));
    undo();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(EditorCreateDelete, DeletesComeBackWithTheirUniquesRoomsAndOpeningsThroughUndoRedoUndo)
{
    struct Case {
        const char* name;
        // A function rather than a list of items, because each case builds new walls and can pick
        // only once they exist.
        std::function<std::vector<fw::Object*>(const std::vector<Wall*>&)> pick;
    };
    const Case cases[] = {
        {"a cupboard", [&](const std::vector<Wall*>&) { return std::vector<fw::Object*>{furnitures().front()}; }},
        {"a window", [&](const std::vector<Wall*>& w) { return std::vector<fw::Object*>{w[0]->gaps()->firstObject().toObject()}; }},
        {"a wall with its window", [&](const std::vector<Wall*>& w) { return std::vector<fw::Object*>{w[0]}; }},
        {"a corner node with both walls", [&](const std::vector<Wall*>& w) { return std::vector<fw::Object*>{w[1]->originNode()}; }},
        {"a wall and a cupboard", [&](const std::vector<Wall*>& w) { return std::vector<fw::Object*>{w[2], furnitures().front()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Steps of the previous case refer to items about to be cleared, and the clearing itself
        // goes through build, which records no undo.
        documentUndo->removeAllActions();
        std::vector<Wall*> w;
        build([&](AccessorFloor& a) {
            for (Gap* g : gaps())
                FloorItemFactory::deleteGap(g, a);
            for (Furniture* f : furnitures())
                FloorItemFactory::deleteFurniture(f, a);
            // No wall is deleted by name here: walls go with their end nodes.
            for (Node* n : nodes())
                FloorItemFactory::deleteNode(n, a);
        });
        build([&](AccessorFloor& a) {
            w = room(a, 0, 0, 400, 300);
            window(a, w[0], {200, 0});
            door(a, w[1], {400, 150});
            cupboard(a, {100, 100});
        });
        // The room is found when the build's accessor closes, so this also shows that nothing of
        // the previous case's room is left.
        ASSERT_EQ(ceilings().size(), 1u);
        const std::string before = snapshot();
        // For the corner case, w[1] starts at (400, 0), where the top and right walls meet, so
        // both go, with the window at (200, 0) and the door at (400, 150).
        const std::vector<fw::Object*> items = c.pick(w);
        deleteWithUndo(items);
        const std::string after = snapshot();
        // Without a visible change the round trip below would pass for a delete that did nothing.
        ASSERT_NE(before, after);
        expectRoundTrip(before, after);
        // The round trip ends on a redo, so this is the third undo of the same step.
        undo();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(EditorCreateDelete, UndoOfADeleteSelectsWhatWasDeletedAndNamesTheStepByKind)
{
    std::vector<Wall*> w;
    Furniture* f = nullptr;
    build([&](AccessorFloor& a) {
        w = room(a, 0, 0, 400, 300);
        f = cupboard(a, {100, 100});
    });
    const QString unique = f->unique();
    deleteWithUndo({f});
    EXPECT_EQ(documentUndo->undoActionName(), QString("Delete Furniture"));
    const fw::Ref<fw::Array> selected = selectionAfter(&EditorWorld::undo);
    ASSERT_EQ(selected->count(), 1);
    EXPECT_EQ(selected->firstObject().as<Furniture>()->unique(), unique);
    // Takes the cupboard away again, so the next delete starts without it.
    redo();
    deleteWithUndo({w[0], w[1]});
    EXPECT_EQ(documentUndo->undoActionName(), QString("Delete Objects"));
    fw::LogCapture log;
    // An empty list is logged and adds no step: the name on top stays that of the two walls'
    // delete.
    act([&](AccessorFloor& a) { facade->prepareUndoDelete(fw::Array(), a); });
    EXPECT_TRUE(log.contains("[pItems count] == 0"));
    EXPECT_EQ(documentUndo->undoActionName(), QString("Delete Objects"));
}
