// The library's dependency sets as read from their file: which set a unique names, the lists of
// fields per value with their topic, the heights of the lists, and a value's list.
#include "Classes/Inspector/FieBase.h"
#include "Classes/Inspector/FieDependencyDefinition.h"
#include "Classes/Materials/PathFactory.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Holds one test's dependency file and the table read from it. The folder is declared before the
// table, so the table is destroyed first and the file exists for as long as the table does.
struct DependencyFile {
    QTemporaryDir dir;
    std::unique_ptr<FieDependencyDefinition> table;
    // The body is only the run of dependencySet elements; the XML header and the root element are
    // added here, so a case must not bring its own.
    explicit DependencyFile(const QByteArray& body)
    {
        const QString path = dir.path() + "/FieDependencies.xml";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dependencies>" + body + "</dependencies>");
        // Closing flushes the buffered bytes. The table opens the path by itself, so without this
        // it could read a short or empty file.
        f.close();
        table = std::make_unique<FieDependencyDefinition>(path);
    }
};

// Writes each field as "key:editor", with ":group" added only when the group string is null-free,
// as in "b:EnumN:G". A null set gives an empty list, just as a set without fields does.
QStringList listOf(const FieDepEditorDescSet* set)
{
    QStringList out;
    if (set)
        for (const FieDepEditorDesc& d : set->editorDescs())
            out << d.key() + ":" + d.editorType() + (d.enumGroup().isNull() ? QString() : ":" + d.enumGroup());
    return out;
}

// Gives one string per value, in index order. A value without fields still adds "", so later lists
// keep their positions; a null dependency gives no strings at all.
QStringList listsOf(const FieDependency* dep)
{
    QStringList out;
    for (int i = 0; dep && i < dep->editorDesSetCount(); ++i)
        out << listOf(dep->editorDesSetAtIndex(i)).join(",");
    return out;
}
}  // namespace

TEST(DependencyDefinition, TheFileBecomesItsSetsAndLists)
{
    const struct {
        const char* what;
        QByteArray body;
        const char* unique;
        const char* key;    // null: the unique has no set
        QStringList lists;  // per value: "key:editor[:group]" joined by ","
    } cases[] = {
        {"a topic heads each non-empty list",
         R"(<dependencySet unique="u" key="style" topic="t"><value><show key="a" editor="SliderFloat"/></value><value/>
            <value><show key="b" editor="EnumN" enumgroup="G"/><show key="c" editor="SliderInt"/></value></dependencySet>)",
         "u", "style", {"t:Topic,a:SliderFloat", "", "t:Topic,b:EnumN:G,c:SliderInt"}},
        {"without a topic the lists stay as written",
         R"(<dependencySet unique="u" key="k"><value><show key="a" editor="SliderFloat"/></value></dependencySet>)", "u", "k",
         {"a:SliderFloat"}},
        {"a later set under the same unique wins",
         R"(<dependencySet unique="u" key="first"><value><show key="a" editor="SliderFloat"/></value></dependencySet>
            <dependencySet unique="u" key="second"><value/><value><show key="b" editor="SliderInt"/></value></dependencySet>)",
         "u", "second", {"", "b:SliderInt"}},
        {"a set without a unique keeps its values from the set before it",
         R"(<dependencySet unique="u" key="k"><value><show key="a" editor="SliderFloat"/></value></dependencySet>
            <dependencySet key="lost"><value><show key="x" editor="SliderInt"/></value></dependencySet>)",
         "u", "k", {"a:SliderFloat"}},
        {"a set without a key is not stored and adds nothing",
         R"(<dependencySet unique="u" key="k"><value/></dependencySet>
            <dependencySet unique="v"><value><show key="x" editor="SliderInt"/></value></dependencySet>)",
         "v", nullptr, {}},
        {"a show without its editor adds nothing",
         R"(<dependencySet unique="u" key="k"><value><show key="a"/><show editor="SliderInt"/><show key="b" editor="SliderInt"/></value></dependencySet>)",
         "u", "k", {"b:SliderInt"}},
        {"a show outside a value adds nothing",
         R"(<dependencySet unique="u" key="k"><show key="a" editor="SliderInt"/><value/></dependencySet>)", "u", "k", {""}},
    };
    for (const auto& c : cases) {
        fw::LogCapture log;
        DependencyFile file(c.body);
        const FieDependency* dep = file.table->dependencyForUnique(QString::fromLatin1(c.unique));
        // A case without a key expects the lookup to fail, so it must leave the loop body before
        // the assertion below, which would end the whole test.
        if (!c.key) {
            EXPECT_FALSE(dep) << c.what;
            continue;
        }
        ASSERT_TRUE(dep) << c.what;
        EXPECT_EQ(dep->key(), c.key) << c.what;
        EXPECT_EQ(listsOf(dep), c.lists) << c.what;
    }
}

TEST(DependencyDefinition, AMissingFileOrUniqueIsLoggedAndFindsNothing)
{
    // The capture has to exist before the table is built, since the message about the unreadable
    // file is looked for in it.
    fw::LogCapture log;
    FieDependencyDefinition none(QStringLiteral("/nonexistent/FieDependencies.xml"));
    EXPECT_TRUE(none.uniques().isEmpty());
    EXPECT_TRUE(log.contains("xmldoc"));
    EXPECT_FALSE(none.dependencyForUnique("DoorStyle"));
    EXPECT_TRUE(log.contains("dependencyForUnique"));
}

TEST(DependencyDefinition, AListIsAsHighAsItsFieldsWithTheirGaps)
{
    // Three values give indexes 0 to 2: a topic with one field, an empty list, and a topic with
    // one known and one unknown editor.
    DependencyFile file(R"(<dependencySet unique="u" key="k" topic="t">
        <value><show key="a" editor="EnumN" enumgroup="G"/></value>
        <value/>
        <value><show key="a" editor="SliderFloat"/><show key="b" editor="NoSuchEditor"/></value></dependencySet>)");
    const FieDependency* dep = file.table->dependencyForUnique("u");
    ASSERT_TRUE(dep);
    FieInitContext context;
    // The slider and the choice field include the title height, while the topic is a fixed 20.
    const float topic = 20, enumN = FieBase::doGetTitleHeight() + 20, slider = FieBase::doGetTitleHeight() + 22;
    // Each list starts at 8 and adds every field's height plus a gap of 5. With a title height h,
    // list 0 is 8 + 25 + (h + 25) = h + 58 and list 2 is 8 + 25 + (h + 27) = h + 60. The empty
    // list stays at 8 because it gets no topic.
    const struct {
        int index;
        float height;
    } cases[] = {
        {0, 8 + (topic + 5) + (enumN + 5)},
        {1, 8},
        // A type no field shows takes no room.
        {2, 8 + (topic + 5) + (slider + 5)},
    };
    fw::LogCapture log;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dep->reservedSpace(context, c.index), c.height) << c.index;
    // Index 3 is one past the last list and reserves 0, unlike the empty list at index 1, which
    // still takes its 8.
    EXPECT_FLOAT_EQ(dep->reservedSpace(context, 3), 0);
    EXPECT_TRUE(log.contains("no desc set found for index"));
    EXPECT_FALSE(dep->editorDesSetAtIndex(-1));
    EXPECT_TRUE(log.contains("index out of bounds"));
}

TEST(DependencyDefinition, AValueChoosesTheNearestList)
{
    const struct {
        double value;
        int index;
    } cases[] = {{0, 0}, {1.6, 2}, {-0.4, 0}, {1.4, 1}, {2.5, 3}, {-0.6, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FieDependency::indexForValue(c.value), c.index) << c.value;
}

TEST(DependencyDefinition, TheShippedFileDefinesTheDoorStyles)
{
    FieDependencyDefinition shipped(PathFactory::shared().fieDependenciesPath());
    const FieDependency* dep = shipped.dependencyForUnique("DoorStyle");
    ASSERT_TRUE(dep);
    EXPECT_EQ(dep->key(), "style");
    // The position of a list is the style value that selects it: style 0 has no fields, 1 has the
    // panels, 2 the glass. The tests that switch a door's style rely on this order.
    EXPECT_EQ(listsOf(dep), QStringList({"", "styleTopic:Topic,panels:SliderInt",
                                         "styleTopic:Topic,glassHeight:SliderFloat,glassType:EnumSegments:GlassType"}));
}
