// The sloped-ceiling editor's steps against an editor that rebuilds its handle objects.
#include "UndoFixture.h"

#include "Classes/Transactions/UndoSCCommands.h"

#include <map>
#include <memory>

namespace {
struct FakeStub final : ISCEditingStub {
    FakeStub(const QString& u, const QString& floor) : u(u), floor(floor) {}
    QString u, floor;
    QString unique() const override { return u; }
    QString floorUnique() const override { return floor; }
    QString nameForUndoChangeHeightCmd(AccessorDoc&) override { return "Height of " + u; }
    QString nameForUndoModifyTriangleSelectionCmd(AccessorDoc&) override { return "Corner of " + u; }
    QString nameForUndoSelectSCEditingStubCmd(AccessorDoc&) override { return "Select " + u; }
};

struct FakeEditor;
struct FakeHandle final : ISCHeightHandle {
    FakeEditor* editor = nullptr;
    QString u;
    FakeStub* stub = nullptr;
    std::vector<ISCHeightHandle*> shared;
    QString unique() const override { return u; }
    ISCEditingStub* editingStub() const override { return stub; }
    QString floorUnique() const override { return stub->floor; }
    float height(AccessorDoc&) override;
    ISCEditorController* scEditorController() const override;
    std::vector<ISCHeightHandle*> cinfosForSharedDrag() override { return shared; }
};

class PlaneValue : public fw::Object {
    FW_OBJECT(PlaneValue, fw::Object)
public:
    double tilt = 0;
};

struct FakePlaneHandle final : ISCPlaneHandle {
    FakeEditor* editor = nullptr;
    FakeStub* stub = nullptr;
    double tilt = 0;
    QString unique() const override { return "plane"; }
    ISCEditingStub* editingStub() const override { return stub; }
    QString floorUnique() const override { return stub->floor; }
    ISCEditorController* scEditorController() const override;
    fw::Ref<fw::Object> copyOfPlaneDesc() override
    {
        auto p = fw::make<PlaneValue>();
        p->tilt = tilt;
        return p;
    }
    void immediatelySetPlaneToTemplate(fw::Object* plane, AccessorDoc&) override
    {
        tilt = dynamic_cast<PlaneValue*>(plane)->tilt;
    }
};

struct FakeSelection final : ISCSelection {
    FakeStub* stub = nullptr;
    int corner = 0;
    bool isTriangleSelection() const override { return true; }
    ISCEditingStub* editingStub() const override { return stub; }
    fw::Ref<fw::Object> getUndoData() override { return fw::Array::create({fw::Value(corner)}); }
    void setUndoData(fw::Object* data, AccessorDoc&) override
    {
        corner = int(static_cast<fw::Array*>(data)->firstObject().toInt());
    }
};

// Heights live in the editor by handle unique; the handle objects are made anew on request.
struct FakeEditor final : ISCEditorController {
    FakeStub room1{"r1", "f1"}, room2{"r2", "f1"};
    std::map<QString, float> heights{{"a", 250}, {"b", 250}, {"c", 250}};
    std::vector<std::unique_ptr<FakeHandle>> handles;
    FakePlaneHandle plane;
    FakeSelection selection;
    FakeStub* selected = &room1;

    FakeEditor()
    {
        plane.editor = this;
        plane.stub = &room1;
        selection.stub = &room1;
    }
    FakeHandle* handle(const QString& u)
    {
        auto h = std::make_unique<FakeHandle>();
        h->editor = this;
        h->u = u;
        h->stub = &room1;
        handles.push_back(std::move(h));
        return handles.back().get();
    }
    ISCHeightHandle* cinfoForCInfoUnique(const QString& u, const QString& stub, const QString& floor) override
    {
        return heights.count(u) && stub == room1.u && floor == room1.floor ? handle(u) : nullptr;
    }
    ISCPlaneHandle* ccinfoForUnique(const QString& u, const QString&, const QString&) override
    {
        return u == plane.unique() ? &plane : nullptr;
    }
    ISCSelection* selectedEditingStubsSelection() override { return &selection; }
    ISCEditingStub* selectedEditingStub() override { return selected; }
    void ensureEditingStubIsSelected(const QString& u, const QString&, bool, AccessorDoc&) override
    {
        selected = u == room1.u ? &room1 : &room2;
    }
    void setHeightImmediately(ISCHeightHandle* h, float, float to, AccessorDoc&) override { heights[h->unique()] = to; }
};

float FakeHandle::height(AccessorDoc&) { return editor->heights.at(u); }
ISCEditorController* FakeHandle::scEditorController() const { return editor; }
ISCEditorController* FakePlaneHandle::scEditorController() const { return editor; }
}  // namespace
FW_DEFINE_CLASS(PlaneValue, fw::Object, fw::NotArchivable)

using SlopedCeilingSteps = UndoWorld;

TEST_F(SlopedCeilingSteps, AHeightDragOfLinkedHandlesUndoesAndRedoesEveryHandle)
{
    FakeEditor editor;
    FakeHandle* a = editor.handle("a");
    a->shared = {editor.handle("b"), a};
    act([&](AccessorDoc& acc) {
        facade->prepareUndoChangeSCHeight(a, "ignored", acc);
        editor.heights["a"] = 280;
        editor.heights["b"] = 275;
    });
    EXPECT_EQ(documentUndo->undoActionName(), QString("Height of r1"));
    undo();
    EXPECT_EQ(editor.heights, (std::map<QString, float>{{"a", 250}, {"b", 250}, {"c", 250}}));
    redo();
    EXPECT_EQ(editor.heights, (std::map<QString, float>{{"a", 280}, {"b", 275}, {"c", 250}}));
    undo();
    EXPECT_FLOAT_EQ(editor.heights["a"], 250);
}

TEST_F(SlopedCeilingSteps, PlaneTriangleAndRoomStepsRestoreTheirState)
{
    FakeEditor editor;
    editor.plane.tilt = 3.5;
    editor.selection.corner = 1;
    act([&](AccessorDoc& acc) {
        facade->prepareUndoSCModifyPlane(&editor.plane, acc);
        editor.plane.tilt = 12.25;
    });
    act([&](AccessorDoc& acc) {
        facade->prepareUndoSCModifyTriangleSelection(&editor.selection, &editor, acc);
        editor.selection.corner = 2;
    });
    act([&](AccessorDoc& acc) {
        facade->prepareUndoEditingStubSelectionChange(&editor, acc);
        editor.selected = &editor.room2;
    });
    EXPECT_EQ(documentUndo->undoActionName(), QString("Select r1"));
    undo();
    EXPECT_EQ(editor.selected, &editor.room1);
    undo();
    EXPECT_EQ(editor.selection.corner, 1);
    undo();
    EXPECT_DOUBLE_EQ(editor.plane.tilt, 3.5);
    redo();
    redo();
    redo();
    EXPECT_DOUBLE_EQ(editor.plane.tilt, 12.25);
    EXPECT_EQ(editor.selection.corner, 2);
    EXPECT_EQ(editor.selected, &editor.room2);
}

TEST_F(SlopedCeilingSteps, AHandleThatIsGoneIsLoggedAndTheOthersAreRestored)
{
    FakeEditor editor;
    FakeHandle* a = editor.handle("a");
    a->shared = {editor.handle("c")};
    act([&](AccessorDoc& acc) {
        facade->prepareUndoChangeSCHeight(a, "", acc);
        editor.heights["a"] = 300;
        editor.heights["c"] = 301;
    });
    editor.heights.erase("c");
    undo();
    EXPECT_TRUE(log.contains("-[CInfoRestoreInfo _cinfo:] - cinfo == NULL"));
    EXPECT_FLOAT_EQ(editor.heights["a"], 250);
}
