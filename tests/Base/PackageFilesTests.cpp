// What a package holds is taken only as plain files and folders: links, pipes and devices are never
// followed, opened or removed through, and names keep their bytes whatever their encoding.
#include "Classes/Base/PackageFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Builds a package in a temporary folder, next to a folder that does not belong to it. The package
// holds ordinary files and folders together with a pipe and three links, two of which lead to the
// neighbouring folder. The file there shows whether a call reached through a link.
class PackageFilesTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString package;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        package = dir.filePath("Plan.domovia");
        QDir().mkpath(package + "/Contents/ImportTextures/2024");
        write(package + "/Contents/Objects", "objects");
        write(package + "/Contents/ImportTextures/2024/wall.jpg", "wall");
        write(dir.filePath("outside/beach.jpg"), "beach");
        ASSERT_EQ(::mkfifo(name(package + "/Contents/Pipe").constData(), 0600), 0);
        link(dir.filePath("outside"), package + "/Contents/Out");
        // A relative target is resolved from the link's own folder: up from Contents to the
        // package, up again to the temporary folder, then down into the outside folder.
        link("../../outside/beach.jpg", package + "/Contents/Beach");
        // This device never reaches an end of file, so a reader that followed the link without a
        // bound would not finish.
        link("/dev/zero", package + "/Contents/Zero");
    }
    static QByteArray name(const QString& path) { return QFile::encodeName(path); }
    // Creates the parent folders first. A failed assertion here ends only this helper, and the
    // calling test goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void link(const QString& target, const QString& at)
    {
        ASSERT_EQ(::symlink(name(target).constData(), name(at).constData()), 0);
    }
};

TEST_F(PackageFilesTest, OnlyPlainEntriesWhoseWayHoldsNoLinkAreInside)
{
    struct Case {
        const char* entry;
        // Lets a missing entry pass, as needed for a file about to be created. It excuses nothing
        // else: the pipe and the links are refused with it set.
        bool mayBeMissing;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"", false, true},
        {"Contents/Objects", false, true},
        {"Contents/ImportTextures/2024", false, true},
        {"Contents/Missing", true, true},
        {"Contents/Missing", false, false},
        {"Contents/Pipe", true, false},
        {"Contents/Out", true, false},
        {"Contents/Out/beach.jpg", true, false},  // through a link
        {"Contents/Beach", true, false},
        {"Contents/Zero", true, false},
        {"Contents/../../outside/beach.jpg", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QString why;
        // The empty entry stands for the package itself, which counts as inside; it is passed
        // without a trailing slash.
        const QString path = QString(c.entry).isEmpty() ? package : package + "/" + c.entry;
        EXPECT_EQ(PackageFiles::isPlainInside(package, path, c.mayBeMissing, &why), c.inside) << why.toStdString();
        if (!c.inside) {
            EXPECT_FALSE(why.isEmpty());
        }
    }
    // A path in one package is not inside another whose name merely starts the same way.
    EXPECT_FALSE(PackageFiles::isPlainInside(dir.filePath("Plan.domovia2"), package + "/Contents", true));
    // The link leads to a folder, yet its kind is Other: the entry itself is looked at, not its
    // target.
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Out"), PackageFiles::Kind::Other);
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Pipe"), PackageFiles::Kind::Other);
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents"), PackageFiles::Kind::Folder);
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Objects"), PackageFiles::Kind::File);
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/None"), PackageFiles::Kind::Missing);
}

TEST_F(PackageFilesTest, ReadsTakePlainFilesUpToTheirBoundAndNeverWaitOnAPipe)
{
    // The bound is inclusive: the file is 7 bytes long and passes with 7, but is refused below
    // with 6.
    EXPECT_EQ(PackageFiles::readFile(package + "/Contents/Objects", 7), QByteArray("objects"));
    struct Case {
        const char* entry;
        const char* why;
    };
    const std::vector<Case> refused = {
        {"Contents/Objects", "too large"},  // with a bound of 6
        {"Contents/Pipe", "pipe"},
        {"Contents/Beach", "link"},
        {"Contents/Zero", "link"},
        {"Contents", "not a plain file"},
        {"Contents/None", "cannot be read"},
    };
    // Opening a pipe for reading normally waits until something opens it for writing, so reading
    // it without a check could hang the test. Each refusal must give the cause and name the entry.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.entry);
        QString why;
        EXPECT_FALSE(PackageFiles::readFile(package + "/" + c.entry, 6, &why).has_value());
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        EXPECT_TRUE(why.contains(c.entry)) << why.toStdString();
    }
}

TEST_F(PackageFilesTest, ACopyTakesPlainEntriesByteForByteAndLeavesTheOthersOut)
{
    // The byte e9 followed by a dot is not valid UTF-8. The file is therefore made through the C
    // library with raw bytes, since passing the name through a QString could change it.
    const QByteArray odd("Contents/ImportTextures/caf\xe9.jpg");  // Latin-1, not UTF-8
    {
        const QByteArray full = name(package) + "/" + odd;
        FILE* f = std::fopen(full.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("odd", f);
        std::fclose(f);
    }
    const QString copy = dir.filePath("Copy.domovia");
    QStringList skipped;
    ASSERT_TRUE(PackageFiles::copyTree(package, copy, &skipped));
    // Sorted because the order in which folder entries are visited is not fixed. The names are
    // relative to the package.
    skipped.sort();
    EXPECT_EQ(skipped, QStringList({"Contents/Beach", "Contents/Out", "Contents/Pipe", "Contents/Zero"}));
    EXPECT_EQ(PackageFiles::readFile(copy + "/Contents/ImportTextures/2024/wall.jpg", 100), QByteArray("wall"));
    // lstat looks at the entry itself, so the check that follows proves a regular file and not a
    // link to one.
    struct stat st {};
    EXPECT_EQ(::lstat((name(copy) + "/" + odd).constData(), &st), 0) << "the name's bytes were kept";
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(PackageFiles::kindAt(copy + "/Contents/Out"), PackageFiles::Kind::Missing);
    // Not onto what exists, and not from a link.
    EXPECT_FALSE(PackageFiles::copyTree(package, copy, &skipped));
    // A link to a folder is refused as the source, and the destination is not even created.
    EXPECT_FALSE(PackageFiles::copyTree(package + "/Contents/Out", dir.filePath("Other"), &skipped));
    EXPECT_EQ(PackageFiles::kindAt(dir.filePath("Other")), PackageFiles::Kind::Missing);

    // Removal takes the odd name and the links themselves, never what they point at.
    EXPECT_TRUE(PackageFiles::removeTree(copy));
    EXPECT_TRUE(PackageFiles::removeTree(package));
    EXPECT_EQ(PackageFiles::kindAt(package), PackageFiles::Kind::Missing);
    // The package held links to this file and its folder, so its content shows that removal did
    // not go through them.
    EXPECT_EQ(PackageFiles::readFile(dir.filePath("outside/beach.jpg"), 100), QByteArray("beach"));
}

TEST_F(PackageFilesTest, AFileIsRemovedOnlyWhenPlainAndReachedWithoutALink)
{
    // The file at the end of this path is plain, but the way to it passes a link, so it is
    // refused. The next three calls fail for a link, a pipe and a path outside the package.
    EXPECT_FALSE(PackageFiles::removeFileInside(package, package + "/Contents/Out/beach.jpg"));
    EXPECT_FALSE(PackageFiles::removeFileInside(package, package + "/Contents/Beach"));
    EXPECT_FALSE(PackageFiles::removeFileInside(package, package + "/Contents/Pipe"));
    EXPECT_FALSE(PackageFiles::removeFileInside(package, dir.filePath("outside/beach.jpg")));
    EXPECT_EQ(PackageFiles::readFile(dir.filePath("outside/beach.jpg"), 100), QByteArray("beach"));
    // The refused link is still in place: neither it nor its target was removed.
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/Beach"), PackageFiles::Kind::Other);
    // The same call does remove a plain file reached through real folders, so the refusals above
    // are not just a call that always fails.
    EXPECT_TRUE(PackageFiles::removeFileInside(package, package + "/Contents/ImportTextures/2024/wall.jpg"));
    EXPECT_EQ(PackageFiles::kindAt(package + "/Contents/ImportTextures/2024/wall.jpg"), PackageFiles::Kind::Missing);
}
}  // namespace
