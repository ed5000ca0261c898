/*
 * Checks how the defaults store writes its property list, reads it back, and sets aside a file it
 * cannot accept. The tests work on the one shared defaults object: they point it at a file in a
 * temporary folder, where setStorePath() loads what is there and synchronize() writes it out. Each
 * ends by switching to the isolated store, so that later tests do not inherit the temporary path.
 */
#include "ArchiveTestSupport.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {

TEST(DefaultsStore, WritesAnXMLPropertyListAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Domovia.plist"));
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setStorePath(path);
    defaults.setInteger(18, "defaultWallWidth");
    defaults.setBool(true, "autoNavigateAfterFloorChange");
    defaults.setObject(fw::Point(1, 2), "lastOrigin");
    // A color has no stored form. It is left out of the file, and synchronize() still succeeds.
    defaults.setObject(fw::Color::calibratedRGB(1, 0, 0), "notStored");
    defaults.setObject(fw::Array::create({"a", fw::Size(3, 4)}), "recent");
    ASSERT_TRUE(defaults.synchronize());

    fw::PropertyList::Format format;
    const fw::Value stored = fw::PropertyList::propertyListFromFile(path, nullptr, &format);
    EXPECT_EQ(format, fw::PropertyList::Format::XML);
    // The comparison requires the same set of keys, so it also proves that "notStored" is absent.
    // The point and the size come back as text, the size even from inside an array.
    EXPECT_TRUE(archivetest::sameValue(stored, fw::Dictionary::create({{"defaultWallWidth", 18},
                                                                      {"autoNavigateAfterFloorChange", true},
                                                                      {"lastOrigin", "{1, 2}"},
                                                                      {"recent", fw::Array::create({"a", "{3, 4}"})}})));
    // Setting the same path again reloads the file, so the checks below see what was written to
    // disk.
    defaults.setStorePath(path);
    EXPECT_EQ(defaults.integerForKey("defaultWallWidth"), 18);
    EXPECT_TRUE(defaults.boolForKey("autoNavigateAfterFloorChange"));
    fw::UserDefaults::useIsolatedStore();
}

TEST(DefaultsStore, ReadsStoresOfTheEarlierWriterAndKeepsBrokenOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Domovia.plist"));
    {
        // As the earlier writer indented it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n\t<dict>\n\t\t<key>printTextScale</key>\n"
                "\t\t<real>1.5</real>\n\t\t<key>name</key>\n\t\t<string></string>\n\t\t<key>when</key>\n"
                "\t\t<date>2026-12-16T21:57:21Z</date>\n\t</dict>\n</plist>\n");
    }
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setStorePath(path);
    EXPECT_EQ(defaults.doubleForKey("printTextScale"), 1.5);
    // An empty string counts as a stored value, not as a missing one.
    EXPECT_TRUE(defaults.hasUserValueForKey("name"));
    EXPECT_TRUE(defaults.objectForKey("when").is(fw::Value::Type::Date));

    {
        // The inner block closes the file, and so flushes it, before the store reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A key without a value makes the dictionary malformed.
        f.write("<plist><dict><key>a</key></dict></plist>");
    }
    fw::LogCapture log;
    defaults.setStorePath(path);
    // The values loaded from the earlier file are gone as well: loading replaces them and does not
    // merge.
    EXPECT_FALSE(defaults.hasUserValueForKey("printTextScale"));
    EXPECT_TRUE(log.contains(QStringLiteral("is not a readable property list")));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".broken")));
    fw::UserDefaults::useIsolatedStore();
}

TEST(DefaultsStore, AStoreThatIsNotWhatTheProgramWritesIsSetAside)
{
    // Shared nesting: 30 levels of arrays that each hold the next twice read cheaply from
    // a binary list but would write 2^30 elements; a set or a UID is never stored either.
    fw::Value shared = 1;
    // Each pass refers to the previous array twice without copying it. After three passes there
    // are 3 arrays but 8 leaves when written out; after 30 there are 30 arrays and over a billion
    // leaves.
    for (int i = 0; i < 30; ++i)
        shared = fw::Array::create({shared, shared});
    // Shared just twice and tiny when expanded, so this case shows that sharing itself is refused,
    // whatever the size.
    auto sharedLeaf = fw::Dictionary::create({{"k", 1}});
    const struct { const char* name; fw::Value store; } cases[] = {
        {"shared nesting", fw::Dictionary::create({{"recent", shared}})},
        {"one dictionary in two places", fw::Dictionary::create({{"a", sharedLeaf}, {"b", fw::Array::create({sharedLeaf})}})},
        {"a set", fw::Dictionary::create({{"s", fw::make<fw::Set>(std::initializer_list<fw::Value>{1, 2})}})},
        {"a UID", fw::Dictionary::create({{"u", fw::PropertyListUID::create(3)}})},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Domovia.plist"));
        // The binary format refers to objects by index, so one object used in two places can stay
        // shared in the file. XML has no such references.
        ASSERT_TRUE(fw::PropertyList::writePropertyListToFile(c.store, path, fw::PropertyList::Format::Binary)) << c.name;
        // Measured before the store is loaded, because loading sets this file aside and the later
        // save writes a new one at the same path.
        const qint64 size = QFileInfo(path).size();
        auto& defaults = fw::UserDefaults::standardUserDefaults();
        fw::LogCapture log;
        defaults.setStorePath(path);
        EXPECT_TRUE(log.contains(QStringLiteral("does not hold values as they are stored"))) << c.name;
        EXPECT_TRUE(QFile::exists(path + QStringLiteral(".broken"))) << c.name;
        // Nothing of the refused file may show through: "recent" comes from the first case and "a"
        // from the second.
        EXPECT_TRUE(defaults.objectForKey("recent").isNull() && !defaults.hasUserValueForKey("a")) << c.name;
        // The next save writes what the program holds, not an expansion of the file.
        defaults.setInteger(1, "defaultWallWidth");
        ASSERT_TRUE(defaults.synchronize()) << c.name;
        // The 1000 extra bytes leave room for a small XML list with its header, while an expanded
        // tree would go far beyond them.
        EXPECT_LT(QFileInfo(path).size(), size + 1000) << c.name;
    }
    // A tree of the stored kinds, even in the binary form, reads as before.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Domovia.plist"));
    // The two inner arrays are equal but separate objects, so equal content must not be mistaken
    // for sharing.
    ASSERT_TRUE(fw::PropertyList::writePropertyListToFile(
        fw::Dictionary::create({{"recent", fw::Array::create({fw::Array::create({1}), fw::Array::create({1})})}}), path,
        fw::PropertyList::Format::Binary));
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setStorePath(path);
    // Stops the test if the array is missing, before the next line reads its count.
    ASSERT_TRUE(defaults.arrayForKey("recent"));
    EXPECT_EQ(defaults.arrayForKey("recent")->count(), 2);
    fw::UserDefaults::useIsolatedStore();
}

}  // namespace
