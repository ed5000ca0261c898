// The welcome window's other ways out: its menu bar (by mouse, by key) and Cancel, which ends the
// program since nothing is left to work in.
#include "RoadFixture.h"

#include "Classes/Application/MyDocumentController.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/TmpDirAccess.h"

#include "Platform/Core/UserDefaults.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace {
// Where the file dialog's list (or detail view) shows the entry named so, on the screen; empty
// while it is not listed.
QRect fileDialogEntryRect(QWidget* dialog, const QString& name)
{
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files)
        return {};
    for (QAbstractItemView* view : files->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || (view->objectName() != QLatin1String("listView") && view->objectName() != QLatin1String("treeView")))
            continue;
        auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
        auto* model = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : view->model());
        if (!model)
            continue;
        QModelIndex at = model->index(files->directory().filePath(name));
        if (proxy)
            at = proxy->mapFromSource(at);
        const QRect r = at.isValid() ? view->visualRect(at) : QRect();
        if (!r.isEmpty())
            return QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    return {};
}
}  // namespace

class RoadWelcomeMenu : public RoadTest {};

TEST_F(RoadWelcomeMenu, FileNewFromTheMenuBarOpensADocument)
{
    drive([&](RoadDriver& d) {
        const QPointer<QWidget> welcome = welcomeWindow();
        ASSERT_TRUE(d.waitForWindow(welcome));

        QMenu* file = d.openMenu(QStringLiteral("File"));
        ASSERT_NE(file, nullptr) << "the File menu did not open";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWelcomeMenu-file"));
        const QStringList items = d.menuItemTitles(file);
        EXPECT_TRUE(items.contains(QStringLiteral("New")) && items.contains(QStringLiteral("Quit")))
            << items.join(QLatin1String(", ")).toStdString();
        EXPECT_TRUE(d.menuItemEnabled(file, QStringLiteral("New")));
        const QRect item = d.menuItemRect(file, QStringLiteral("New"));
        ASSERT_FALSE(item.isEmpty());
        d.clickAt(item.center());

        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; })) << "File > New opened no document";
        EXPECT_EQ(d.openPopupMenu(), nullptr) << "the menu stayed open";
        const QPointer<QWidget> window = documentWindow(document(0));
        ASSERT_TRUE(d.waitForWindow(window));
        EXPECT_TRUE(d.frontWindowTitle().startsWith(QStringLiteral("Untitled"))) << d.frontWindowTitle().toStdString();
    });
}

TEST_F(RoadWelcomeMenu, EscapeClosesAnOpenMenuWithoutChoosing)
{
    drive([&](RoadDriver& d) {
        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
        QMenu* edit = d.openMenu(QStringLiteral("Edit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(d.openPopupMenu(), edit);
        d.keyChord(QStringLiteral("Escape"));
        EXPECT_TRUE(d.waitUntil([&] { return d.openPopupMenu() == nullptr; }));
        EXPECT_EQ(documentCount(), 0);
        EXPECT_TRUE(d.isShownOnScreen(welcomeWindow()));
    });
}

class RoadWelcomeCancel : public RoadTest {};

TEST_F(RoadWelcomeCancel, CancelEndsTheProgram)
{
    drive([&](RoadDriver& d) {
        const QPointer<QWidget> welcome = welcomeWindow();
        ASSERT_TRUE(d.waitForWindow(welcome));
        const QRect cancel = d.dialogButton(welcome, QStringLiteral("Cancel"));
        ASSERT_FALSE(cancel.isEmpty());
        d.clickAt(cancel.center());
        EXPECT_TRUE(d.waitUntil([&] { return programEnded(); })) << "Cancel left the program running";
        EXPECT_TRUE(d.waitForWindowToClose(welcome));
        EXPECT_EQ(documentCount(), 0);
        EXPECT_TRUE(d.visibleWindowTitles().isEmpty()) << d.visibleWindowTitles().join(QLatin1String(", ")).toStdString();
    });
}

// File ▸ Open from the welcome window: the dialog lists a saved plan beside the folders as one
// document, a double click opens it, and the welcome window gives way to it.
class RoadWelcomeOpen : public RoadTest {};

TEST_F(RoadWelcomeOpen, AFileOpenedFromTheMenuTakesTheWelcomeWindowsPlace)
{
    QTemporaryDir folder;
    const QString package = QDir(folder.path()).filePath(QStringLiteral("Cottage.domovia"));
    ASSERT_TRUE(TmpDirAccess::copyTree(StartupSheetController::samplePath(1), package));
    // The folder the dialog opens in, as a save there would have left it.
    fw::UserDefaults::standardUserDefaults().setObject(folder.path(), MyDocumentController::DocumentFolderDefaultsKey);
    drive([&](RoadDriver& d) {
        const QPointer<QWidget> welcome = welcomeWindow();
        ASSERT_TRUE(d.waitForWindow(welcome));
        d.keyChord(QStringLiteral("Ctrl+O"));
        QWidget* dialog = d.waitForDialog();
        ASSERT_NE(dialog, nullptr) << "Ctrl+O showed no dialog";
        // The package is one entry of the list; a double click on it opens the document.
        QRect entry;
        ASSERT_TRUE(d.waitUntil([&] {
            entry = d.onMain([&] { return fileDialogEntryRect(dialog, QStringLiteral("Cottage.domovia")); });
            return !entry.isEmpty();
        })) << "the dialog does not list the package";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWelcomeOpen-dialog"));
        // The double click alone: a click before it within the double-click time would make it a
        // triple click, whose last click, read after the dialog has closed, lands on the welcome
        // window below and opens the sample there.
        d.doubleClickAt(entry.center());
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; })) << "the double click opened no document";
        const QPointer<QWidget> window = documentWindow(document(0));
        ASSERT_TRUE(d.waitForWindow(window));
        EXPECT_TRUE(d.waitForWindowToClose(welcome)) << "the welcome window stayed behind the document";
        EXPECT_TRUE(d.frontWindowTitle().startsWith(QStringLiteral("Cottage"))) << d.frontWindowTitle().toStdString();
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadWelcomeOpen-document"));
    });
}
