// The background editor over its copy of the document's background: OK writes the copy back as
// one undo step of the document, Cancel and an OK without changes leave the document as it was,
// and the editor's clipboard is its own.
#include "BgEditorFixture.h"
#include "BgPngClaiming.h"

#include "Classes/FloorPlan/BgDragAndDropManager.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Panels/Background/BgCropPercentsController.h"

#include "Platform/UI/Pasteboard.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

using fw::Point;

TEST_F(BgEditorTest, DroppedFilesWaitInTheCopyUntilOKWritesThemAsOneStep)
{
    const QByteArray before = bytesOf(own());
    BackgroundEditorController* e = open({path("scan.png"), path("scan.png")}, Point(100, 200));
    ASSERT_NE(e, nullptr);
    BgContainer* copy = e->editingContainer();
    ASSERT_NE(copy, own());
    ASSERT_EQ(itemsOf(copy).count(), 2);
    EXPECT_EQ(itemOf(copy, 0)->origin(), Point(100, 200));
    EXPECT_EQ(itemOf(copy, 1)->origin(), Point(100, 200));
    // Nothing reaches the document while the sheet is open.
    EXPECT_EQ(bytesOf(own()), before);
    EXPECT_EQ(itemsOf(own()).count(), 0);

    e->doEndSheetConfirm(nullptr);
    undo().endEventGroup();
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(itemsOf(own()).count(), 2);
    EXPECT_EQ(itemOf(own(), 0)->origin(), Point(100, 200));
    EXPECT_EQ(itemOf(own(), 0)->bgContainer(), own());
    const QByteArray after = bytesOf(own());

    // One step: undone, the document's background is as before, byte for byte; redone, as after.
    ASSERT_TRUE(undo().canUndo());
    undo().undo();
    EXPECT_EQ(bytesOf(own()), before);
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_EQ(bytesOf(own()), after);
}

TEST_F(BgEditorTest, CancelLeavesTheDocumentsBackgroundByteForByte)
{
    // A document that already has an image, edited in every way the sheet offers, then cancelled.
    open({path("scan.png")}, Point(5, 5))->doEndSheetConfirm(nullptr);
    undo().endEventGroup();
    undo().removeAllActions();
    const QByteArray before = bytesOf(own());

    BackgroundEditorController* e = open({path("scan.png")}, Point(40, 40));
    ASSERT_NE(e, nullptr);
    inEditor([&](AccessorBG& a) {
        a.SetSelection(a.newBgItems.get());
        for (const fw::Value& v : *a.newBgItems) {
            v.as<BgItem>()->setRotation(30);
            v.as<BgItem>()->translateAbout(Point(10, 0));
        }
    });
    e->doEndSheetCancel(nullptr);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(bytesOf(own()), before);
    ASSERT_EQ(itemsOf(own()).count(), 1);
    EXPECT_EQ(itemOf(own(), 0)->origin(), Point(5, 5));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(BgEditorTest, OKWithoutChangesRegistersNoStep)
{
    const QByteArray before = bytesOf(own());
    BackgroundEditorController* e = open();
    ASSERT_NE(e, nullptr);
    // A second request while it is open gives the same editor.
    EXPECT_EQ(open(), e);
    e->doEndSheetConfirm(nullptr);
    undo().endEventGroup();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(bytesOf(own()), before);
}

TEST_F(BgEditorTest, ApplyThenCancelKeepsTheAppliedStateAndUndoGoesBackBeforeIt)
{
    const QByteArray before = bytesOf(own());
    BackgroundEditorController* e = open({path("scan.png")}, Point(0, 0));
    e->doApply(nullptr);
    const QByteArray applied = bytesOf(own());
    EXPECT_NE(applied, before);
    inEditor([&](AccessorBG& a) { itemOf(e->editingContainer(), 0)->translateAbout(Point(50, 50)); });
    e->doEndSheetCancel(nullptr);
    undo().endEventGroup();
    EXPECT_EQ(bytesOf(own()), applied);
    undo().undo();
    EXPECT_EQ(bytesOf(own()), before);
}

TEST_F(BgEditorTest, CopyAndPasteInsideTheEditorNeverTouchThePlansClipboard)
{
    fw::Pasteboard* system = fw::Pasteboard::generalPasteboard();
    system->clearContents();
    const qint64 systemCount = system->changeCount();
    BackgroundEditorController* e = open({path("scan.png")}, Point(10, 20));
    BgPreview* canvas = e->preview();
    inEditor([&](AccessorBG& a) { a.SetSelection(a.newBgItems.get()); });
    canvas->copy();
    undo().endEventGroup();
    canvas->paste();
    undo().endEventGroup();
    canvas->paste();
    undo().endEventGroup();
    EXPECT_EQ(system->changeCount(), systemCount);
    EXPECT_TRUE(system->types().isEmpty());
    ASSERT_EQ(itemsOf(e->editingContainer()).count(), 3);
    // Each paste of the same contents lands 30 cm right and down of what was copied.
    EXPECT_EQ(itemOf(e->editingContainer(), 1)->origin(), Point(40, 50));
    EXPECT_EQ(itemOf(e->editingContainer(), 2)->origin(), Point(40, 50));
    // Duplicate leaves the clipboard as it was: a paste afterwards still pastes one copy.
    inEditor([&](AccessorBG& a) {
        auto both = fw::make<fw::Array>();
        both->addObject(itemOf(e->editingContainer(), 1));
        both->addObject(itemOf(e->editingContainer(), 2));
        a.SetSelection(both.get());
    });
    canvas->duplicate();
    undo().endEventGroup();
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 5);
    EXPECT_EQ(canvas->getCopyPasteManager()->clipboardCount(), 1);
    canvas->paste();
    undo().endEventGroup();
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 6);
    // The steps are the sheet's: undoing the last paste removes one copy.
    undo().undo();
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 5);
    EXPECT_EQ(itemsOf(own()).count(), 0);
}

TEST_F(BgEditorTest, FilesThatAreNoImagesAreLeftOutAndNamed)
{
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    fw::LogCapture log;
    BackgroundEditorController* e = open({path("notes.png"), path("scan.png"), path("missing.png")}, Point(0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 1);
    EXPECT_EQ(e->refusedFiles(), QStringList({path("notes.png"), path("missing.png")}));
    EXPECT_TRUE(log.contains("invalid image file"));
    // Only bad files: no item and no step.
    e->doEndSheetCancel(nullptr);
    BackgroundEditorController* again = open({path("notes.png")}, Point(0, 0));
    EXPECT_EQ(itemsOf(again->editingContainer()).count(), 0);
    EXPECT_TRUE(log.contains("[newItems count] == 0"));
    again->doEndSheetConfirm(nullptr);
    undo().endEventGroup();
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(BgEditorTest, ChoosingAnotherStoreyInThePanelSelectsItInTheDocument)
{
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    Building* building = doc->building();
    ASSERT_GE(building->floors()->count(), 2);
    building->selectFloorWithIndex(0);
    BackgroundEditorController* e = open();
    // The switch lists the top storey first.
    const int count = int(building->floors()->count());
    EXPECT_EQ(e->floorSwitchControl()->indexOfSelectedItem(), count - 1);
    e->selectFloorAtSwitchIndex(0);
    EXPECT_EQ(int(building->indexOfSelectedFloor()), count - 1);
    EXPECT_EQ(e->editingContainer()->currentLayer()->unique(),
              building->floors()->objectAtIndex(count - 1).as<Floor>()->sourceFloorUnique());
}

TEST_F(BgEditorTest, ASelectedImageShowsItsFieldsAndItsCropButtonOpensTheCropSheet)
{
    BackgroundEditorController* e = open({path("scan.png")}, Point(0, 0));
    undo().endEventGroup();
    auto* fields = dynamic_cast<GraphicsInspectorView*>(e->inspectorView());
    ASSERT_NE(fields, nullptr);
    ASSERT_FALSE(fields->fieldEditors().empty());
    QStringList keys;
    for (const auto& f : fields->fieldEditors())
        keys << f->key();
    for (const char* key : {"name", "rotation", "opacity", "editCropPercents"})
        EXPECT_TRUE(keys.contains(key)) << key << " in " << keys.join(", ").toStdString();
    // Nothing selected: no fields.
    inEditor([](AccessorBG& a) { a.ClearSelection(); });
    EXPECT_TRUE(fields->fieldEditors().empty());
    // The crop button's action, as the button performs it.
    itemOf(e->editingContainer(), 0)->performSelector(fw::Selector("editCropPercents:"), fw::Value());
    ASSERT_NE(e->cropPercentsController(), nullptr);
    EXPECT_EQ(e->cropPercentsController()->item(), itemOf(e->editingContainer(), 0));
}

TEST_F(BgEditorTest, AnImageTooLargeToDecodeIsRefusedByItsHeaderAndNamed)
{
    QFile huge(path("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(bgPngClaiming(30000, 30000));
    huge.close();
    QImageReader reader(path("huge.png"));
    ASSERT_EQ(reader.size(), QSize(30000, 30000)) << "the header is read as claimed";
    BackgroundEditorController* e = open({path("huge.png"), path("scan.png")}, Point(0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 1);
    EXPECT_EQ(e->refusedFiles(), QStringList({path("huge.png")}));
}

// Within the pixel cap but past the byte budget (8191 × 8191 pixels of four bytes, kept twice):
// refused as a plan drop refuses it, the reason said in the editor's alert, the other file taken.
TEST_F(BgEditorTest, AnImageTooLargeForTheByteBudgetIsRefusedWithItsReason)
{
    QFile deep(path("deep-scan.png"));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write(bgPngClaiming(8191, 8191));
    deep.close();
    QString expected;
    ASSERT_FALSE(BgDragAndDropManager::loadCappedImage(path("deep-scan.png"), &expected));
    ASSERT_FALSE(expected.isEmpty()) << "the plan does not refuse it by its bytes";
    fw::LogCapture log;
    BackgroundEditorController* e = open({path("deep-scan.png"), path("scan.png")}, Point(0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 1);
    EXPECT_EQ(e->refusedFiles(), QStringList({path("deep-scan.png")}));
    ASSERT_EQ(e->refusalTexts().size(), 1);
    EXPECT_EQ(e->refusalTexts()[0], expected);
    EXPECT_TRUE(expected.contains(QString::fromUtf8("“deep-scan.png” is 8191 × 8191 pixels"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains("128 MB")) << expected.toStdString();
    EXPECT_FALSE(log.contains("invalid image file")) << "an image too large is no invalid file";
}

// Dragged onto the editor's canvas with a good picture: the good one follows the pointer and comes
// in at the drop, the one past the byte budget is refused at the drop with its reason.
TEST_F(BgEditorTest, AnImageTooLargeDroppedOnTheCanvasIsRefusedWithItsReasonAndTheOtherTaken)
{
    QFile deep(path("deep-scan.png"));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write(bgPngClaiming(8191, 8191));
    deep.close();
    BackgroundEditorController* e = open();
    ASSERT_NE(e, nullptr);
    BgPreview* canvas = e->preview();
    ASSERT_NE(canvas->window(), nullptr);
    auto pb = fw::Pasteboard::pasteboardWithUniqueName();
    pb->declareTypes({fw::FilenamesPboardType}, nullptr);
    auto list = fw::make<fw::Array>();
    list->addObject(fw::Value(path("deep-scan.png")));
    list->addObject(fw::Value(path("scan.png")));
    pb->setPropertyList(fw::Value(list), fw::FilenamesPboardType);
    auto session = fw::DraggingSession::beginDraggingSession(pb.get(), nullptr, false);
    const fw::Rect r = canvas->visibleRect();
    const fw::Point middle = canvas->convertPointToView(fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2), nullptr);
    EXPECT_NE(session->moveTo(canvas->window(), middle), unsigned(fw::DragOperationNone));
    ASSERT_EQ(session->currentDestination(), static_cast<fw::View*>(canvas));
    fw::LogCapture log;
    session->drop();
    EXPECT_EQ(itemsOf(e->editingContainer()).count(), 1);
    EXPECT_EQ(e->refusedFiles(), QStringList({path("deep-scan.png")}));
    ASSERT_EQ(e->refusalTexts().size(), 1);
    EXPECT_TRUE(e->refusalTexts()[0].contains(QString::fromUtf8("8191 × 8191 pixels"))) << e->refusalTexts()[0].toStdString();
    EXPECT_FALSE(log.contains("invalid image file"));
}
