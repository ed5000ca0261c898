// A saved document whose package has since gained a link and a pipe (another program put them
// there): opening it says which entries were left out and that a save will not keep them; saving it
// in place says the package was written without them; the next save says nothing.
#include "RoadFixture.h"
#include "RoadPlan.h"

#include "Classes/Application/MyDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <sys/stat.h>
#include <unistd.h>

class RoadLeftOutEntries : public RoadTest {};

TEST_F(RoadLeftOutEntries, OpeningAPackageWithALinkAndAPipeNamesThemAndTheSaveThatDropsThemSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Linked.domovia"));
    const QString link = path + QStringLiteral("/Contents/Photos");
    const QString pipe = path + QStringLiteral("/Contents/ImportTextures/feed");
    drive([&](RoadDriver& d) {
        // A room saved through the save panel, and the window closed.
        MyDocument* doc = openBlankDocument(d);
        ASSERT_NE(doc, nullptr);
        const fw::Point o = roadPlanOrigin(d, doc);
        roadDrawRoom(d, doc, o, 400, 300);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 4 && documentEdited(doc); }));
        d.keyChord(QStringLiteral("Ctrl+S"));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, path));
        ASSERT_TRUE(d.waitUntil([&] { return !documentEdited(doc) && QFileInfo(path).isDir(); }));
        d.keyChord(QStringLiteral("Ctrl+W"));
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 0; }));

        // Another program puts a link and a pipe into the package.
        ASSERT_EQ(::symlink(QFile::encodeName(folder.path()).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        // File ▸ Open…: the document opens, and its window tells what was left out.
        ASSERT_TRUE(d.waitForWindow(welcomeWindow()));
        declineNewsletter(d);
        ASSERT_TRUE(d.chooseMenuItem(QStringLiteral("File"), QStringLiteral("Open…")));
        ASSERT_TRUE(roadTypeIntoFilePanel(d, path));
        ASSERT_TRUE(d.waitUntil([&] { return documentCount() == 1; }));
        doc = document(0);
        ASSERT_TRUE(d.waitForWindow(documentWindow(doc)));
        QWidget* notice = d.waitForDialog();
        ASSERT_NE(notice, nullptr) << "opening said nothing of the entries left out";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLeftOutEntries-opened"));
        const QString opened = d.dialogTexts(notice).join(QLatin1Char(' '));
        EXPECT_TRUE(opened.contains(QStringLiteral("were left out"))) << opened.toStdString();
        EXPECT_TRUE(opened.contains(QStringLiteral("Contents/Photos"))) << opened.toStdString();
        EXPECT_TRUE(opened.contains(QStringLiteral("Contents/ImportTextures/feed"))) << opened.toStdString();
        EXPECT_TRUE(opened.contains(QStringLiteral("Saving the document will not keep them."))) << opened.toStdString();
        d.clickAt(d.dialogButton(notice, QStringLiteral("OK")).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr; }));
        EXPECT_EQ(roadWallBands(d, doc).size(), 4u);

        // An edit, and Save: the package is written without them, and the window says so.
        roadDrawRoom(d, doc, fw::Point(o.x + 450, o.y), 150, 150);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 8 && documentEdited(doc); }));
        d.keyChord(QStringLiteral("Ctrl+S"));
        notice = d.waitForDialog();
        ASSERT_NE(notice, nullptr) << "the save that dropped the entries said nothing";
        RoadDriver::saveShot(d.grabScreen(), QStringLiteral("RoadLeftOutEntries-saved"));
        const QString saved = d.dialogTexts(notice).join(QLatin1Char(' '));
        EXPECT_TRUE(saved.contains(QStringLiteral("was saved without"))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("Contents/Photos"))) << saved.toStdString();
        d.clickAt(d.dialogButton(notice, QStringLiteral("OK")).center());
        ASSERT_TRUE(d.waitUntil([&] { return d.visibleDialog() == nullptr && !documentEdited(doc); }));
        struct stat st {};
        EXPECT_NE(::lstat(QFile::encodeName(link).constData(), &st), 0) << "the link is still in the package";
        EXPECT_NE(::lstat(QFile::encodeName(pipe).constData(), &st), 0) << "the pipe is still in the package";

        // The next save has nothing to tell.
        roadDrawRoom(d, doc, fw::Point(o.x + 450, o.y + 200), 150, 100);
        ASSERT_TRUE(d.waitUntil([&] { return roadWallBands(d, doc).size() == 12 && documentEdited(doc); }));
        d.keyChord(QStringLiteral("Ctrl+S"));
        EXPECT_TRUE(d.waitUntil([&] { return !documentEdited(doc); }));
        EXPECT_EQ(d.visibleDialog(), nullptr);
    });
}
