// The welcome window's other ways out: its menu bar (by mouse, by key) and Cancel, which ends the
// program since nothing is left to work in.
#include "RoadFixture.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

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
