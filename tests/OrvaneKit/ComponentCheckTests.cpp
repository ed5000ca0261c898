// Component lists and scanning, the millisecond clock, file sizes, hidden files, system facts.
#include "OrvaneKit/OVComponentCheck.h"
#include "OrvaneKit/OVTiming.h"
#include "OrvaneKit/OrvFiles.h"
#include "OrvaneKit/OrvHiddenFiles.h"
#include "OrvaneKit/OrvSystemInformation.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Points the bundle at a folder holding the framework's list files for the life of the scope.
struct ListFixture {
    explicit ListFixture(const QByteArray& white, const QByteArray& black)
    {
        old = fw::Bundle::mainBundle().resourcePath();
        if (!white.isNull())
            writeTestFile(dir.filePath("OrvaneKit/MediaComponentWhiteList"), white);
        if (!black.isNull())
            writeTestFile(dir.filePath("OrvaneKit/MediaComponentBlackList"), black);
        fw::Bundle::mainBundle().setResourcePath(dir.path());
        OVComponentCheck::sharedInstance()->forgetCachedLists();
    }
    ~ListFixture()
    {
        fw::Bundle::mainBundle().setResourcePath(old);
        OVComponentCheck::sharedInstance()->forgetCachedLists();
    }
    QTemporaryDir dir;
    QString old;
};

}  // namespace

TEST(OVComponentCheck, ParsesListLines)
{
    fw::LogCapture log;
    const auto list = OVComponentCheck::parseComponentList(
        "# comment\n\n  // also a comment\n\tcom.a.codec  \ncom.b.codec,1.2\ncom.c, 3\nx,y,z\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->bundleId(), "com.a.codec");
    EXPECT_TRUE(list[0]->version().isNull());
    EXPECT_EQ(list[1]->version(), "1.2");
    EXPECT_EQ(list[2]->version(), " 3");  // spaces after the comma stay
    EXPECT_TRUE(log.contains("invalid component list line format: x,y,z"));
}

TEST(OVComponentCheck, WhiteAndBlackListRules)
{
    ListFixture lists("com.any\ncom.exact,2.0\ncom.spaced, 1.0\n", "com.bad\ncom.badversion,1.0\n");
    OVComponentCheck* check = OVComponentCheck::sharedInstance();
    struct Case { const char* id; const char* version; bool white; bool black; };
    const Case cases[] = {
        {"com.any", "9", true, false},           {"com.any", nullptr, true, false},
        {"com.exact", "2.0", true, false},       {"com.exact", "2.1", false, false},
        {"com.exact", nullptr, false, false},    {"com.spaced", "1.0", false, false},
        {"com.bad", "1", false, true},           {"com.badversion", "1.0", false, true},
        {"com.badversion", "2.0", false, false}, {"com.badversion", nullptr, false, true},
        {"com.unknown", "1", false, false},
    };
    for (const Case& c : cases) {
        auto comp = OVComponent::component(c.id, c.version ? QString::fromLatin1(c.version) : QString());
        EXPECT_EQ(check->isComponentWhiteListed(comp.get()), c.white) << c.id << " " << (c.version ? c.version : "-");
        EXPECT_EQ(check->isComponentBlackListed(comp.get()), c.black) << c.id << " " << (c.version ? c.version : "-");
    }
}

TEST(OVComponentCheck, MissingListIsLoggedAndLookedForAgain)
{
    ListFixture lists{QByteArray(), QByteArray()};
    fw::LogCapture log;
    OVComponentCheck* check = OVComponentCheck::sharedInstance();
    EXPECT_EQ(check->componentsOnWhitelist(), nullptr);
    EXPECT_TRUE(log.contains("unable to locate component list with name 'MediaComponentWhiteList'"));
    writeTestFile(lists.dir.filePath("OrvaneKit/MediaComponentWhiteList"), "com.late\n");
    ASSERT_NE(check->componentsOnWhitelist(), nullptr);
    EXPECT_EQ(check->componentsOnWhitelist()->size(), 1u);
}

TEST(OVComponentCheck, ScansComponentFoldersAndKeepsTheWorkingList)
{
    QTemporaryDir dir;
    auto info = fw::Dictionary::create();
    info->setObject(QStringLiteral("com.maker.codec"), QStringLiteral("CFBundleIdentifier"));
    info->setObject(QStringLiteral("4.1"), QStringLiteral("CFBundleVersion"));
    QDir().mkpath(dir.filePath("A.component/Contents"));
    ASSERT_TRUE(fw::PropertyList::writePropertyListToFile(fw::Value(info), dir.filePath("A.component/Contents/Info.plist"),
                                                          fw::PropertyList::Format::XML));
    QDir().mkpath(dir.filePath("Bare.component"));
    writeTestFile(dir.filePath("notes.txt"), "x");
    const QStringList oldFolders = OVComponentCheck::componentFolders();
    OVComponentCheck::setComponentFolders({dir.path(), dir.filePath("missing")});
    auto check = fw::make<OVComponentCheck>();
    const auto& found = check->mediaComponentPaths();
    OVComponentCheck::setComponentFolders(oldFolders);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->bundleId(), "com.maker.codec");
    EXPECT_EQ(found[0]->version(), "4.1");
    EXPECT_EQ(found[1]->bundleId(), "Bare.component");
    EXPECT_TRUE(found[1]->version().isEmpty());

    EXPECT_FALSE(check->isComponentWorkingOnThisComputer(found[0].get()));
    check->addComponentToListofWorkingComponentOnThisComputer(found[0].get());
    check->addComponentToListofWorkingComponentOnThisComputer(found[0].get());
    EXPECT_TRUE(check->isComponentWorkingOnThisComputer(found[0].get()));
    EXPECT_FALSE(check->isComponentWorkingOnThisComputer(found[1].get()));
}

TEST(OVTiming, CountsMillisecondsFromTheFirstCall)
{
    quint64 now = 5000000;
    OVTiming::setMicrosecondClock([&] { return now; });
    EXPECT_EQ(OVTiming::getMilliseconds(), 0u);
    now += 1999;
    EXPECT_EQ(OVTiming::getMilliseconds(), 1u);
    now += 250000;
    EXPECT_EQ(OVTiming::getMilliseconds(), 251u);
    now = 10;  // earlier than the start
    EXPECT_EQ(OVTiming::getMilliseconds(), 251u);
    OVTiming::setMicrosecondClock({});
    EXPECT_EQ(OVTiming::getMilliseconds(), 0u);
}

TEST(OrvFiles, SizeStrings)
{
    struct Case { quint64 size; const char* text; };
    const Case cases[] = {{0, "0 bytes"},         {1023, "1023 bytes"},      {1024, "1.0 KB"},
                          {2048, "2.0 KB"},       {1048575, "1024.0 KB"},    {1048576, "1.0 MB"},
                          {1073741824, "1.0 GB"}, {5368709120ull, "5.0 GB"}};
    for (const Case& c : cases)
        EXPECT_EQ(OrvFiles::fileSizeStringForFileSize(c.size), QString::fromLatin1(c.text)) << c.size;
}

TEST(OrvFiles, FolderSizeIsTheSumOfItsFilesOnDisk)
{
    QTemporaryDir dir;
    writeTestFile(dir.filePath("a"), QByteArray(5000, 'a'));
    writeTestFile(dir.filePath("sub/b"), QByteArray(70000, 'b'));
    writeTestFile(dir.filePath("sub/deeper/.c"), QByteArray(1, 'c'));
    const quint64 a = OrvFiles::fileSizeForFileAtPath(dir.filePath("a"));
    const quint64 b = OrvFiles::fileSizeForFileAtPath(dir.filePath("sub/b"));
    const quint64 c = OrvFiles::fileSizeForFileAtPath(dir.filePath("sub/deeper/.c"));
    EXPECT_GE(a, 5000u);
    EXPECT_GE(b, 70000u);
    EXPECT_EQ(OrvFiles::fileSizeAtPath(dir.path()), a + b + c);
    EXPECT_EQ(OrvFiles::fileSizeAtPath(dir.filePath("a")), a);
    EXPECT_EQ(OrvFiles::fileSizeAtPath(dir.filePath("nothing")), 0u);
    QDir().mkpath(dir.filePath("empty"));
    EXPECT_EQ(OrvFiles::fileSizeAtPath(dir.filePath("empty")), OrvFiles::fileSizeForFileAtPath(dir.filePath("empty")));
}

TEST(OrvHiddenFiles, RoundTripAndRefusedIdentifiers)
{
    EXPECT_TRUE(OrvHiddenFiles::writeData("secret-free data", "com.orvane.test"));
    EXPECT_EQ(OrvHiddenFiles::readDataWithIdentifier("com.orvane.test"), "secret-free data");
    EXPECT_TRUE(OrvHiddenFiles::pathForIdentifier("com.orvane.test").endsWith("/.com.orvane.test"));
    EXPECT_FALSE(OrvHiddenFiles::writeData(QByteArray(), "com.orvane.none"));
    EXPECT_TRUE(OrvHiddenFiles::readDataWithIdentifier("com.orvane.none").isNull());
    for (const char* bad : {"../escape", "a/b", "", "..", "/abs"}) {
        EXPECT_TRUE(OrvHiddenFiles::pathForIdentifier(bad).isEmpty()) << bad;
        EXPECT_FALSE(OrvHiddenFiles::writeData("x", bad)) << bad;
    }
}

TEST(OrvSystemInformation, ReleaseTextAndClassPresence)
{
    EXPECT_EQ(OrvSystemInformation::systemVersionFromOSRelease("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "6.1.0"),
              "Debian GNU/Linux 12 (6.1.0)");
    EXPECT_EQ(OrvSystemInformation::systemVersionFromOSRelease("PRETTY_NAME='Some OS 3'\nNAME=x\n", "k"), "Some OS 3 (k)");
    EXPECT_EQ(OrvSystemInformation::systemVersionFromOSRelease("# nothing\n", "k"), QString());
    EXPECT_TRUE(OrvSystemInformation::isClassPresent("OVComponent"));
    EXPECT_FALSE(OrvSystemInformation::isClassPresent("NoSuchClassAnywhere"));
    EXPECT_GT(OrvSystemInformation::numberOfCPUs(), 0);
    EXPECT_GT(OrvSystemInformation::physicalMemory(), 0u);
}
