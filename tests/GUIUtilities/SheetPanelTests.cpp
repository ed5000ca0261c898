// A sheet panel over a document window: its edits are one undo step of the document on OK, none on
// Cancel; Apply commits a step and keeps the panel open on a fresh level.
#include "GUIFixtures.h"

#include "Classes/GUIUtilities/ExtPanelController.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UndoManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

// The data the panel edits. It changes when a commit is applied or undone, not while the panel is
// being used.
class Model : public fw::Object {
    FW_OBJECT(Model, fw::Object)
public:
    double height = 250;
};

// The height as it was when the panel last kept its state. The commit's undo step returns to this
// value.
class Snapshot : public fw::Object {
    FW_OBJECT(Snapshot, fw::Object)
public:
    double height = 0;
};

struct SheetDocument : IExtPanelDocument {
    fw::Ref<fw::UndoManager> undo = fw::UndoManager::undoManager();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
    fw::Ref<fw::Window> main = fw::Window::create(fw::Rect(100, 100, 700, 500), fw::WindowStyleTitled);
    SheetDocument()
    {
        // The members are built before this body runs, so the facade can take the document's undo
        // manager here. That manager is the one steps() counts on.
        facade->initWithUndoManager(undo.get());
        main->makeKeyAndOrderFront(nullptr);
    }
    ~SheetDocument() { main->close(); }
    DocumentHandle* myDocument() override { return fakeDocument(); }
    UndoFacade* undoFacade() override { return facade.get(); }
    fw::Window* mainWindow() override { return main.get(); }
    // Closes the event group the document's edits went into.
    int steps()
    {
        // This changes the undo state as well as reading it: later registrations go into a new
        // group. Two commits with no call between them could end up as one step.
        undo->endEventGroup();
        return undo->undoCount();
    }
};

// A panel that edits the model's height on a copy.
class HeightPanel : public ExtPanelController {
    FW_OBJECT(HeightPanel, ExtPanelController)
public:
    Model* model = nullptr;
    // The working copy. edit() changes this alone, and the model gets it in
    // _applyAndSetupFinalUndo.
    double editing = 0;
    int shutdowns = 0;
    fw::Ref<fw::TextField> field;

    // An edit inside the panel, undoable on the panel's level.
    void edit(double value)
    {
        const double before = editing;
        editing = value;
        // While the panel is open the current manager is the one of the panel's own level. Undoing
        // calls edit() with the old value, which registers again and so supplies the redo.
        document()->undoFacade()->currentUndoManager()->registerUndoWithTarget(this, [this, before] { edit(before); });
        // Lets the panel update its Apply button. Since undo also runs through edit(), the button
        // follows an undo too.
        undoCommandCountChanged();
    }

protected:
    fw::Size doGetContainerSize() override { return fw::Size(480, 260); }
    std::vector<fw::ScrollView*> doGetAllInspectorScrollViews() override { return {}; }
    void doAlignCustomElementsInBox(const fw::Rect& box, float) override
    {
        // y grows upwards, so maxY - 24 puts the 24 high field at the top of the box. The label
        // starts at 170, which leaves 10 after the field's 160.
        field = fw::TextField::textField(fw::Rect(box.origin.x, box.maxY() - 24, 160, 24), QStringLiteral("250"));
        container()->addSubview(field);
        auto label = fw::TextField::labelWithString(QStringLiteral("Default wall height"),
                                                    fw::Rect(box.origin.x + 170, box.maxY() - 22, 200, 20));
        container()->addSubview(label);
    }
    void doTriggerShutdownPanel(AccessorServices* a) override
    {
        ++shutdowns;
        // The override has to pass the shutdown on, because counting alone would leave the panel
        // open.
        shutdownPanel(a);
    }
    void doRegisterKVO() override {}
    void doUnregisterKVO() override {}
    fw::Ref<fw::Object> _keepCurrentStateForFinalUndo(AccessorServices*) override
    {
        // Reads the model, so model must be set before the panel is set up. The returned snapshot
        // comes back as states when the edits are applied.
        editing = model->height;
        auto s = fw::make<Snapshot>();
        s->height = model->height;
        return s;
    }
    void _applyAndSetupFinalUndo(bool, fw::Object* states, AccessorServices*) override
    {
        // The cast holds because _keepCurrentStateForFinalUndo returns a Snapshot and nothing
        // else.
        const double restore = static_cast<Snapshot*>(states)->height;
        model->height = editing;
        // An owning reference, so the undo step keeps the model alive for as long as the undo
        // manager keeps the step.
        fw::Ref<Model> m(model);
        // By now the current manager must be the document's and not the panel's, or the commit
        // would not count as a document step.
        document()->undoFacade()->currentUndoManager()->registerUndoWithTarget(model, [m, restore] { m->height = restore; });
    }
    void _cleanUpEditingData(AccessorServices*) override { editing = 0; }
};

fw::Ref<HeightPanel> openPanel(SheetDocument& doc, Model* model)
{
    auto panel = fw::make<HeightPanel>();
    // The order matters: the document first, then the model, then the setup that takes the
    // snapshot from the model. The panel gets the document's address, so doc must outlive it.
    panel->initWithDocument(&doc);
    panel->model = model;
    panel->setupPanelWithDocument(nullptr);
    return panel;
}

}  // namespace

FW_DEFINE_CLASS(Model, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(Snapshot, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(HeightPanel, ExtPanelController, fw::NotArchivable)

TEST(SheetPanels, OKMakesTheEditsOneUndoStepAndCancelLeavesNoTrace)
{
    AccessorRegistryScope registry;
    SheetDocument doc;
    auto model = fw::make<Model>();
    auto panel = openPanel(doc, model.get());
    // Opening the panel puts one undo level on top of the document's.
    EXPECT_EQ(doc.facade->undoLevel(), 1);
    EXPECT_EQ(doc.main->attachedSheet(), panel->window());
    EXPECT_FALSE(panel->applyButtonIsEnabled());
    EXPECT_FALSE(panel->applyButton()->isEnabled());
    panel->edit(260);
    panel->edit(270);
    EXPECT_TRUE(panel->applyButton()->isEnabled());
    panel->doEndSheetConfirm(nullptr);
    EXPECT_EQ(model->height, 270);
    EXPECT_EQ(doc.facade->undoLevel(), 0);
    // Two edits, 260 and 270, became two steps on the panel's level but a single one in the
    // document.
    EXPECT_EQ(doc.steps(), 1);
    EXPECT_EQ(panel->shutdowns, 1);
    EXPECT_EQ(panel->snapshotCount(), 0u);
    EXPECT_EQ(doc.main->attachedSheet(), nullptr);
    doc.undo->undo();
    // Back to 250, the height in the snapshot, and not to the intermediate 260.
    EXPECT_EQ(model->height, 250);
    EXPECT_TRUE(registry.events.contains("open 22"));

    auto cancelled = openPanel(doc, model.get());
    cancelled->edit(300);
    // Counted while the panel is open and already edited, so the comparison after Cancel shows
    // that closing added nothing.
    const int before = doc.steps();
    cancelled->doEndSheetCancel(nullptr);
    EXPECT_EQ(model->height, 250);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(doc.facade->undoLevel(), 0);
}

TEST(SheetPanels, ApplyCommitsAStepAndKeepsThePanelOpenOnAFreshLevel)
{
    AccessorRegistryScope registry;
    SheetDocument doc;
    auto model = fw::make<Model>();
    auto panel = openPanel(doc, model.get());
    panel->edit(300);
    panel->doApply(nullptr);
    EXPECT_EQ(model->height, 300);
    EXPECT_EQ(doc.steps(), 1);  // the Apply's event ends
    // Apply ended the first level and opened another, so the depth is 1 again and the button is
    // off until the next edit.
    EXPECT_EQ(doc.facade->undoLevel(), 1);
    EXPECT_FALSE(panel->applyButtonIsEnabled());
    // A new snapshot replaces the used one, ready for the next Apply or OK.
    EXPECT_EQ(panel->snapshotCount(), 1u);
    EXPECT_EQ(doc.main->attachedSheet(), panel->window());
    {
        fw::LogCapture log;
        // A disabled Apply called directly does no commit: it logs the panel's class name and
        // returns.
        panel->doApply(nullptr);  // nothing new to apply
        EXPECT_TRUE(log.contains("apply button is not enabled : HeightPanel"));
    }
    panel->edit(320);
    panel->doEndSheetConfirm(nullptr);
    EXPECT_EQ(model->height, 320);
    EXPECT_EQ(doc.steps(), 2);  // one per Apply and OK
}

TEST(SheetPanels, AnEditUndoneInsideThePanelLeavesNothingToApply)
{
    AccessorRegistryScope registry;
    SheetDocument doc;
    auto model = fw::make<Model>();
    auto panel = openPanel(doc, model.get());
    panel->edit(280);
    EXPECT_TRUE(panel->applyButton()->isEnabled());
    // Undoes on the panel's level, which runs edit(250) and leaves no step to apply.
    doc.facade->currentUndoManager()->undo();
    EXPECT_FALSE(panel->applyButton()->isEnabled());
    panel->doEndSheetConfirm(nullptr);
    EXPECT_EQ(model->height, 250);
    // OK with nothing to apply closes the panel without registering a document step.
    EXPECT_EQ(doc.steps(), 0);
}

TEST(SheetPanels, WindowSizesAreClampedAndTheButtonsSitAlongTheBottom)
{
    // Each side is limited on its own: 300 rises to the minimum 450 and 200 to 350. In the next
    // check 3000 drops to 1000 and 2000 to 700.
    EXPECT_EQ(ExtPanelController::clampedContentRect(fw::Rect(0, 0, 300, 200), fw::Size(450, 350), fw::Size(1000, 700)),
              fw::Rect(0, 0, 450, 350));
    EXPECT_EQ(ExtPanelController::clampedContentRect(fw::Rect(0, 0, 3000, 2000), fw::Size(450, 350), fw::Size(1000, 700)),
              fw::Rect(0, 0, 1000, 700));
    AccessorRegistryScope registry;
    SheetDocument doc;
    auto model = fw::make<Model>();
    auto panel = openPanel(doc, model.get());
    const fw::Rect ok = panel->defaultButton()->frame(), cancel = panel->cancelButton()->frame();
    // OK ends 16 before the container's right edge, Cancel touches OK's left edge with no gap, and
    // Apply starts 16 from the left.
    EXPECT_EQ(ok.maxX(), panel->container()->bounds().size.width - 16);
    EXPECT_EQ(cancel.maxX(), ok.origin.x);
    EXPECT_EQ(panel->applyButton()->frame().origin.x, 16);
    EXPECT_EQ(panel->window()->defaultButton(), panel->defaultButton());
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/GUIUtilities-renders");
    QDir().mkpath(dir);
    // An edit before the grab, so the picture shows the Apply button enabled.
    panel->edit(260);
    EXPECT_TRUE(panel->window()->grabContents().save(dir + QStringLiteral("/sheet-panel.png")));
    panel->doEndSheetCancel(nullptr);
}
