// What the height editor writes: nothing while it is open, the edited planes and wall-end heights
// on Apply as one undo step that gives back the model exactly; the stack of storeys following a
// raised ceiling; a sloped ceiling kept through saving and opening.
#include "HeightEditorFixture.h"

#include "Classes/Building/FloorInternals.h"

using namespace heighteditor;

namespace {
constexpr fw::Point atticCornerA{0, 0}, atticCornerB{400, 0}, atticCornerC{400, 300};

struct ModelState {
    std::vector<std::string> lines;
    bool operator==(const ModelState&) const = default;
};

ModelState stateOf(MyDocument& doc)
{
    ModelState s;
    for (const fw::Value& fv : *doc.building()->floors()) {
        auto* f = fv.as<Floor>();
        s.lines.push_back("floor " + std::to_string(f->defaultWallHeight()));
        for (const fw::Value& v : *f->floorRefs().ceilings) {
            auto* c = v.as<Ceiling>();
            s.lines.push_back("room " + c->floorPlaneDesc()->encodeString().toStdString() + " / " +
                              c->ceilingPlaneDesc()->encodeString().toStdString());
        }
        for (const fw::Value& v : *f->floorInternals().nodes) {
            auto* n = v.as<Node>();
            s.lines.push_back("node " + n->unique().toStdString() + " " + std::to_string(n->height()) + " " +
                              std::to_string(n->offsetToFloor()));
        }
    }
    return s;
}
}  // namespace

struct SCApplyTest : HeightEditorTest {
    // A room and a free-standing wall, no undo step left from drawing them; the editor open on
    // them with the state kept.
    ModelState drawAndOpen()
    {
        room(floor, 0, 0, 400, 300);
        freeWall(floor, {600, 0}, {900, 0});
        undo()->removeAllActions();
        const ModelState before = stateOf(*doc);
        open();
        keep();
        return before;
    }
    // The editor's edits: a tilted ceiling through three corners and a free wall with sloping ends.
    void edit()
    {
        EditingCeilingStub* stub = ceilingStub(floor);
        choose(stub, {atticCornerA, atticCornerB, atticCornerC});
        auto* wallStub = level(floor)->editingFreeWallStubs().front().get();
        with([&](AccessorDoc& a) {
            stub->ncinfoForKey("height", cornerAt(stub, atticCornerB))->animateHeightTo(340, a);
            wallStub->fcinfosForCurrentKey()[1]->animateHeightTo(190, a);
        });
    }
    void apply()
    {
        with([&](AccessorDoc& a) { editor->applyAndSetupFinalUndo(true, states.get(), a); });
    }
    void keep()
    {
        states = with([&](AccessorDoc& a) { return editor->keepCurrentStateForFinalUndo(a); });
    }
    fw::UndoManager* undo() { return doc->undoFacadeObject()->currentUndoManager(); }
    fw::Ref<fw::Object> states;
};

TEST_F(SCApplyTest, ApplyWritesThePlanesAndEndsAndUndoGivesBackTheModelExactly)
{
    const ModelState before = drawAndOpen();
    edit();
    EXPECT_EQ(stateOf(*doc), before);  // nothing written while the editor is open
    undo()->removeAllActions();        // the steps inside the panel
    apply();
    Ceiling* ceiling = ceilingsOf(floor).front();
    EXPECT_EQ(ceiling->ceilingPlaneDesc()->encodeString(), ceilingStub(floor)->ceilingPlaneDesc()->encodeString());
    EXPECT_NE(ceiling->ceilingPlaneDesc()->encodeString(), PlaneDesc::planeDescWithHeight(250)->encodeString());
    Wall* wall = level(floor)->editingFreeWallStubs().front()->wall();
    EXPECT_EQ(wall->destinationNode()->height(), 190.0f);
    const ModelState applied = stateOf(*doc);
    EXPECT_EQ(undo()->undoActionName(), "Change Sloped Ceiling");

    undo()->undo();
    EXPECT_EQ(stateOf(*doc), before);
    undo()->redo();
    EXPECT_EQ(stateOf(*doc), applied);
}

TEST_F(SCApplyTest, ApplyWithoutAnEditWritesNothingAndAddsNoStep)
{
    const ModelState before = drawAndOpen();
    with([&](AccessorDoc& a) { editor->applyAndSetupFinalUndo(false, states.get(), a); });
    EXPECT_EQ(stateOf(*doc), before);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(SCApplyTest, ACeilingRaisedOnTheLowerStoreyLiftsTheUpperAndApplyStoresTheNewWallHeight)
{
    room(floor, 0, 0, 400, 300);
    Floor* upper = addFloor();
    room(upper, 0, 0, 400, 300);
    open();
    keep();
    const float start = level(upper)->stackHeightStart();
    with([&](AccessorDoc& a) { ceilingStub(floor)->ccinfoForKey("height")->animateHeightTo(270, a); });
    EXPECT_NEAR(level(upper)->stackHeightStart(), start + 20, 1e-3);
    EXPECT_EQ(floor->defaultWallHeight(), 250.0f);
    apply();
    EXPECT_NEAR(floor->defaultWallHeight(), 270, 1e-3);
    EXPECT_EQ(upper->defaultWallHeight(), 250.0f);  // its stacked value is what it had: not written
    undo()->undo();
    EXPECT_EQ(floor->defaultWallHeight(), 250.0f);
}

TEST_F(SCApplyTest, ClosingWithoutApplyLeavesTheModelAsItWas)
{
    const ModelState before = drawAndOpen();
    edit();
    editor = nullptr;  // the stubs go with the editor
    EXPECT_EQ(stateOf(*doc), before);
}

TEST_F(SCApplyTest, ASlopedCeilingSurvivesSavingAndOpening)
{
    drawAndOpen();
    edit();
    apply();
    with([&](AccessorDoc& a) { editor->storeNodeUniquesForSCTriangles(a); });
    const ModelState applied = stateOf(*doc);
    const QStringList triangle = ceilingsOf(floor).front()->nodeUniquesForSCTriangle();
    ASSERT_EQ(triangle.size(), 3);
    editor = nullptr;

    const QString package = path("Attic.domovia");
    QString error;
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    doc->close();
    fw::Ref<MyDocument> read = fw::make<MyDocument>();
    read->init();
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->documentDidLoad();
    EXPECT_EQ(stateOf(*read), applied);
    Floor* readFloor = read->building()->selectedFloor();
    ASSERT_EQ(readFloor->floorRefs().ceilings->count(), 1);
    EXPECT_EQ(readFloor->floorRefs().ceilings->objectAtIndex(0).as<Ceiling>()->nodeUniquesForSCTriangle(), triangle);
    read->close();
}
