/*
 * Exercises the notification center, the user defaults and the resource bundle through their
 * public calls. The first two get fresh objects per test, with defaults stored in temporary
 * folders, while the bundle is one shared instance whose resource path has to be put back after a
 * change. Much of the checking concerns edges: removal during delivery, a damaged store, and
 * resource names that try to climb out of their folder.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

TEST(NotificationCenter, ByNameAndSender)
{
    fw::NotificationCenter nc;
    auto a = fw::make<fw::Object>(), b = fw::make<fw::Object>();
    int any = 0, fromA = 0, byName = 0;
    // Only the addresses of these variables matter: they identify the observers for later removal,
    // and their values are not read.
    int k1, k2, k3;
    // An empty name and a null sender both act as wildcards, so this handler hears all three posts
    // below.
    nc.addObserver(&k1, QString(), nullptr, [&](const fw::Notification&) { ++any; });
    nc.addObserver(&k2, "Changed", a.get(), [&](const fw::Notification& n) {
        EXPECT_EQ(n.object, a.get());
        ++fromA;
    });
    nc.addObserver(&k3, "Changed", nullptr, [&](const fw::Notification& n) {
        ++byName;
        if (n.userInfo) {
            EXPECT_EQ(n.userInfo->objectForKey("n").toInt(), 1);
        }
    });
    nc.postNotification("Changed", a.get(), fw::Dictionary::create({{"n", 1}}));
    // No dictionary is passed here, which is why the by-name handler tests userInfo before reading
    // it.
    nc.postNotification("Changed", b.get());
    nc.postNotification("Other", a.get());
    EXPECT_EQ(any, 3);
    // Of the two "Changed" posts, one came from a and one from b: the handler bound to a counts 1,
    // the one bound to the name alone counts 2.
    EXPECT_EQ(fromA, 1);
    EXPECT_EQ(byName, 2);
    nc.removeObserver(&k1);
    nc.removeObserver(&k3, "Changed");
    // Only the second observer is left, so fromA rises to 2 and the other two counts stay.
    nc.postNotification("Changed", a.get());
    EXPECT_EQ(any, 3);
    EXPECT_EQ(byName, 2);
    EXPECT_EQ(fromA, 2);
}

TEST(NotificationCenter, ObserverRemovedByAnEarlierHandlerHearsNothing)
{
    fw::NotificationCenter nc;
    int first, second, calls = 0;
    // The first handler removes the second while the post is still being delivered, so delivery
    // has to check each observer again before calling it instead of trusting a list taken at the
    // start.
    nc.addObserver(&first, "N", nullptr, [&](const fw::Notification&) { nc.removeObserver(&second); });
    nc.addObserver(&second, "N", nullptr, [&](const fw::Notification&) { ++calls; });
    nc.postNotification("N", nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(nc.observerCount(), 1);
}

TEST(UserDefaults, FactoryValuesTypedGettersAndPersistence)
{
    QTemporaryDir dir;
    // The folder "store" does not exist yet, so synchronize() has to create it before it can write
    // the file.
    const QString path = dir.filePath("store/defaults.plist");
    fw::UserDefaults d;
    d.setStorePath(path);
    d.registerDefaults(*fw::Dictionary::create({{"defaultWallHeight", 230}, {"autoNavigateAfterFloorChange", true}}));
    EXPECT_EQ(d.integerForKey("defaultWallHeight"), 230);
    EXPECT_FALSE(d.hasUserValueForKey("defaultWallHeight"));
    d.setInteger(250, "defaultWallHeight");
    d.setFloat(0.25f, "printTextScale");
    // Stored as text on purpose: boolForKey must read "yes" as true.
    d.setObject("yes", "flag");
    d.setObject(fw::Array::create({1, "two"}), "list");
    EXPECT_EQ(d.integerForKey("defaultWallHeight"), 250);
    EXPECT_FLOAT_EQ(d.floatForKey("printTextScale"), 0.25f);
    EXPECT_TRUE(d.boolForKey("flag"));
    EXPECT_TRUE(d.boolForKey("autoNavigateAfterFloorChange"));
    EXPECT_EQ(d.integerForKey("missing"), 0);
    // Only what the user set, not the factory values.
    EXPECT_EQ(d.userKeys(), QStringList({"defaultWallHeight", "printTextScale", "flag", "list"}));
    d.removeObjectForKey("defaultWallHeight");
    EXPECT_EQ(d.integerForKey("defaultWallHeight"), 230);  // back to the factory value
    d.setInteger(260, "defaultWallHeight");
    ASSERT_TRUE(d.synchronize());

    // A second object on the same path reads what the first one wrote, which shows that the values
    // went through the file and not through shared memory.
    fw::UserDefaults again;
    again.setStorePath(path);
    EXPECT_EQ(again.integerForKey("defaultWallHeight"), 260);
    EXPECT_FLOAT_EQ(again.floatForKey("printTextScale"), 0.25f);
    ASSERT_TRUE(again.arrayForKey("list"));
    EXPECT_EQ(again.arrayForKey("list")->objectAtIndex(1).toString(), "two");
    // Both objects live on the stack, so anything the main loop still has queued for them is
    // dropped before their addresses go out of use.
    fw::RunLoop::main().cancelPerforms(&d);
    fw::RunLoop::main().cancelPerforms(&again);
}

TEST(UserDefaults, BrokenStoreIsKeptAndFactoryValuesUsed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.plist");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<plist><dict><key>a</key>");  // truncated
    f.close();
    // The capture has to exist before setStorePath(), because the damaged file is reported during
    // that call.
    fw::LogCapture log;
    fw::UserDefaults d;
    d.setStorePath(path);
    EXPECT_TRUE(log.contains("is not a readable property list"));
    EXPECT_TRUE(QFile::exists(path + ".broken"));
    // The key that could still be read before the cut is not salvaged; a broken store counts as
    // empty.
    EXPECT_TRUE(d.objectForKey("a").isNull());
}

TEST(Bundle, ResourcesAndStringTables)
{
    auto& b = fw::Bundle::mainBundle();
    ASSERT_FALSE(b.resourcePath().isEmpty());
    EXPECT_TRUE(QDir(b.resourcePath()).exists());
    EXPECT_FALSE(b.pathForResource("Localizable", "strings").isEmpty());  // found in en.lproj
    // A name or subfolder that climbs out with ".." gets the same empty answer as a resource that
    // does not exist.
    EXPECT_TRUE(b.pathForResource("../CMakeLists", "txt").isEmpty());
    EXPECT_TRUE(b.pathForResource("x", "txt", "../..").isEmpty());
    EXPECT_TRUE(b.pathForResource("NoSuchThing", "png").isEmpty());

    // With an empty fallback a missing key comes back as itself; with a fallback text, that text
    // wins.
    EXPECT_EQ(b.localizedString("STR_NOT_THERE", ""), "STR_NOT_THERE");
    EXPECT_EQ(b.localizedString("STR_NOT_THERE", "NOT LOCALIZED >> STR_NOT_THERE <<", "InspectorFields"),
              "NOT LOCALIZED >> STR_NOT_THERE <<");
    EXPECT_EQ(fw::localizedText("STR_NOT_THERE"), "STR_NOT_THERE");
    EXPECT_EQ(fw::localizedText("STR_UNDO_CMD"), b.localizedString("STR_UNDO_CMD"));
    EXPECT_NE(fw::localizedText("STR_UNDO_CMD"), "STR_UNDO_CMD");
    EXPECT_FALSE(fw::Bundle::applicationSupportPath().isEmpty());
    EXPECT_TRUE(QDir(fw::Bundle::applicationSupportPath()).exists());
}

TEST(Bundle, ResourcePathsStayInsideTheResourcesFolder)
{
    QTemporaryDir dir;
    const QString resources = dir.filePath(QStringLiteral("Resources"));
    ASSERT_TRUE(QDir().mkpath(resources + QStringLiteral("/Sub")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    auto write = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    ASSERT_TRUE(write(resources + QStringLiteral("/Inside.txt")));
    ASSERT_TRUE(write(dir.filePath(QStringLiteral("secret.txt"))));
    ASSERT_TRUE(write(dir.filePath(QStringLiteral("outside/file.txt"))));
    // The first argument is the target and the second the link to create, so Leak.txt sits inside
    // Resources but points outside it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret.txt")), resources + QStringLiteral("/Leak.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), resources + QStringLiteral("/Out")));
    ASSERT_TRUE(QFile::link(resources + QStringLiteral("/Inside.txt"), resources + QStringLiteral("/Sub/Alias.txt")));

    auto& b = fw::Bundle::mainBundle();
    const QString previous = b.resourcePath();
    b.setResourcePath(resources);
    const struct { const char* name; const char* type; const char* sub; bool found; } cases[] = {
        {"Inside", "txt", "", true},
        {"Alias", "txt", "Sub", true},  // a link that stays inside
        {"Inside", "txt/../../secret.txt", "", false},
        {"Inside", "/../../secret", "", false},
        {"x", "../secret.txt", "", false},
        {"Leak", "txt", "", false},  // a link to a file outside
        {"file", "txt", "Out", false},  // through a linked folder outside
        {"Out/file", "txt", "", false},
    };
    // The loop uses EXPECT and not ASSERT, so a failing row does not leave the test before the
    // shared bundle gets its old path back.
    for (const auto& c : cases)
        EXPECT_EQ(!b.pathForResource(QLatin1String(c.name), QLatin1String(c.type), QLatin1String(c.sub)).isEmpty(), c.found)
            << c.name << "." << c.type << " in '" << c.sub << "'";
    b.setResourcePath(previous);
}

TEST(Bundle, StringsFileSyntax)
{
    QHash<QString, QString> t;
    // The text also covers an entry without a value: "C"; takes its key as its text.
    ASSERT_TRUE(fw::Bundle::parseStringsFile(
        "/* comment */\n\"A\" = \"Wall \\\"outer\\\"\";\n// line comment\n\"B\"=\"x\\ny\" ; \"C\";\n\"U\" = \"\\U00e9\";", t));
    EXPECT_EQ(t.value("A"), "Wall \"outer\"");
    EXPECT_EQ(t.value("B"), "x\ny");
    EXPECT_EQ(t.value("C"), "C");
    EXPECT_EQ(t.value("U"), QString(QChar(0xe9)));
    QString err;
    QHash<QString, QString> bad;
    EXPECT_FALSE(fw::Bundle::parseStringsFile("\"A\" = \"1\";\n\"B\" \"2\";", bad, &err));
    EXPECT_TRUE(bad.isEmpty());
    EXPECT_TRUE(err.contains("line 2"));
}
