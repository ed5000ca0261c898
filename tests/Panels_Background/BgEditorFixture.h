#pragma once
// A new document of the program (its building, background and undo) with plan images in a
// temporary folder, and the background editor opened on it the way the menu and a drop open it.

#include "tests/Application/DocumentFixture.h"

#include "Classes/Panels/Background/BackgroundEditorController.h"
#include "Classes/Panels/Background/BgContainer.h"
#include "Classes/Panels/Background/BgContainerCopy.h"
#include "Classes/Panels/Background/BgEditingManagers.h"
#include "Classes/Panels/Background/BgItem.h"
#include "Classes/Panels/Background/BgLayer.h"
#include "Classes/Panels/Background/BgPreview.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/UI/UndoManager.h"

#include <QtGui/QImage>

struct BgEditorTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(path("scan.png"), "PNG"));
        doc = makeNewDocument();
        ASSERT_NE(own(), nullptr);
    }
    void TearDown() override
    {
        if (BackgroundEditorController* e = editor())
            e->doEndSheetCancel(nullptr);
        if (doc)
            doc->close();
        doc = nullptr;
        DocumentTest::TearDown();
    }

    BgContainer* own() const { return dynamic_cast<BgContainer*>(doc->bgContainer()); }
    BackgroundEditorController* editor() const { return BackgroundEditorController::openEditorOfDocument(doc.get()); }
    BackgroundEditorController* open(const QStringList& paths = {}, fw::Point at = fw::Point())
    {
        return BackgroundEditorController::showBackgroundEditorPanel(doc.get(), paths, at);
    }
    // The undo of the level in effect: the open sheet's own, else the document's.
    fw::UndoManager& undo() const { return *doc->undoFacadeObject()->currentUndoManager(); }
    // The staged items and selection of the editor's current layer.
    template <class Work>
    void inEditor(Work work)
    {
        {
            AccessorBG a(static_cast<IBgPreview*>(editor()->preview()), AccessorReason::EditCommand, true);
            work(a);
        }
        undo().endEventGroup();
    }
    static fw::Array& itemsOf(BgContainer* container) { return *container->currentLayer()->storedBgItems(); }
    static BgItem* itemOf(BgContainer* container, int i) { return itemsOf(container).objectAtIndex(i).as<BgItem>(); }
    // The container as its archive: what "left as it was" is measured against, byte for byte.
    static QByteArray bytesOf(BgContainer* container)
    {
        QString error;
        const QByteArray bytes = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(container), &error);
        EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
        return bytes;
    }

    fw::Ref<MyDocument> doc;
};
