// The library definition files: categories with their models, composite types with their groups
// and enumeration groups, read from small files of the test's own.

#include "Classes/Materials/LibraryDefinitions.h"
#include "MaterialsFixture.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Parses small XML texts with CategoryDefinition, CompositeDefinition and EnumGroup and checks
// their answers together with the messages they log. The definitions take a path, so each text is
// first written to a file of its own in a temporary folder. The log is captured for the whole
// test, which lets a test check what the parse in the constructor reported; it is cleared before
// the messages of a later query are checked. The composite records are also tested directly,
// without a file.
class LibraryDefinitionTest : public ::testing::Test {
protected:
    // The counter is raised on each call, so several definitions in one test get different files.
    // The QFile is destroyed on return, which writes out and closes the file before a definition
    // opens it.
    QString file(const QByteArray& xml)
    {
        const QString p = temp.path() + QString("/def%1.xml").arg(++n);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return p;
    }
    QTemporaryDir temp;
    int n = 0;
    fw::LogCapture log;
};

// Holds the irregular cases next to the plain ones: entries inside an unknown element and outside
// a sub-category, a model listed in two categories and twice within one, a category without a
// name, one without entries, and an entry without a path.
const char* const kCategories = R"(<library>
  <category name="Living">
    <subcat name="Sofas">
      <entry path="Models:Living/Sofa.xml" viewVector="0;1;2"/>
      <entry path="Models:Living/Chair.xml"/>
      <junk><entry path="Models:Deep/Ignored.xml"/></junk>
    </subcat>
    <subcat name="Tables"><entry path="Models:Living/Table.xml"/></subcat>
    <entry path="Models:Living/Loose.xml"/>
  </category>
  <category name="Stairs">
    <subcat name="Straight"><entry path="Models:Stairs/S.xml" isStair="no"/></subcat>
  </category>
  <category name="Kitchen">
    <subcat name="Fronts"><entry path="Models:Kitchen/Run.xml" isStair="" isComposite=""/>
      <entry path="Models:Living/Chair.xml"/><entry path="Models:Living/Chair.xml"/></subcat>
  </category>
  <category><subcat name="Orphan"><entry path="Models:Odd/Orphan.xml"/></subcat></category>
  <category name="Empty"><subcat name="Nothing"/></category>
  <entry/>
</library>)";
}  // namespace

TEST_F(LibraryDefinitionTest, CategoriesSubcatsAndEntries)
{
    CategoryDefinition def(file(kCategories));
    EXPECT_EQ(def.categories(), (QStringList{"Living", "Stairs", "Kitchen"}));
    // The loose entry creates no sub-category; it is found only through its category.
    EXPECT_EQ(def.subcatsForCategory("Living"), (QStringList{"Sofas", "Tables"}));
    // Entries in elements of no meaning count; an entry outside a sub-category only misses its list.
    EXPECT_EQ(def.incompletePathesForSubcat("Sofas", "Living", nullptr),
              (QStringList{"Models:Living/Sofa.xml", "Models:Living/Chair.xml", "Models:Deep/Ignored.xml"}));
    EXPECT_EQ(def.incompletePathesForCategory("Living").last(), "Models:Living/Loose.xml");
    // A nameless category leaves the current one in force.
    EXPECT_EQ(def.subcatsForCategory("Kitchen"), (QStringList{"Fronts", "Orphan"}));
    // Kitchen was the last category named before the nameless one, so the orphan counts as a
    // kitchen model.
    EXPECT_EQ(def.categoriesForIncompletePath("Models:Odd/Orphan.xml"), QStringList{"Kitchen"});
    // Sub-categories without entries: in the tree, not among the categories; their paths are the
    // document's imported ones.
    EXPECT_EQ(def.subcatsForCategory("Empty"), QStringList{"Nothing"});
    // No document is passed here, so there are no imported paths to give and the list is empty.
    EXPECT_EQ(def.incompletePathesForSubcat("Nothing", "Empty", nullptr), QStringList());
}

TEST_F(LibraryDefinitionTest, CategoryAnswersAndDefaults)
{
    CategoryDefinition def(file(kCategories));
    // Both messages come from the parse: the first from the nameless category, the second from the
    // entry without a path.
    EXPECT_TRUE(log.contains("nameNode == NULL"));
    EXPECT_TRUE(log.contains("pathNode == NULL"));
    // Held once in the list of all paths, under both categories, twice where listed twice.
    EXPECT_EQ(def.incompletePathes().count("Models:Living/Chair.xml"), 1);
    EXPECT_EQ(def.categoriesForIncompletePath("Models:Living/Chair.xml"), (QStringList{"Living", "Kitchen", "Kitchen"}));
    // Import is the answer for a path the definition does not know. The prefix does not decide it:
    // the last check of this test gets the same answer for a Models: path.
    EXPECT_EQ(def.categoriesForIncompletePath("DocImportModels:X/X.xml"), QStringList{"Import"});
    // 1 is an ordinary model, 2 a stair, 3 a composite and 0 an unknown path. S.xml says
    // isStair="no" and is a stair all the same, so the presence of the attribute counts, not its
    // value. Run.xml has both attributes and gives 3, so composite goes before stair.
    const struct {
        const char* path;
        int type;
    } types[] = {{"Models:Living/Sofa.xml", 1}, {"Models:Stairs/S.xml", 2}, {"Models:Kitchen/Run.xml", 3},
                 {"Models:None.xml", 0}};
    for (const auto& t : types)
        EXPECT_EQ(def.sideViewTypeForIncompletePath(t.path), t.type) << t.path;
    EXPECT_EQ(def.viewVectorForIncompletePath("Models:Living/Sofa.xml"), "0;1;2");
    // A missing view vector is a null string, which lets a caller tell it from one that was given.
    EXPECT_TRUE(def.viewVectorForIncompletePath("Models:Living/Chair.xml").isNull());
    // Import is answered with its fixed sub-category although the file has no such category. Its
    // paths are not known to the definition, so asking for them is logged and gives an empty list.
    EXPECT_EQ(def.subcatsForCategory("Import"), QStringList{"ImportSubCat"});
    log.clear();
    EXPECT_TRUE(def.incompletePathesForCategory("Import").isEmpty());
    EXPECT_TRUE(log.contains("no result for pCategory : Import"));
    // Nothing is absent because it has no entries.
    EXPECT_EQ(def.allSubcats(), (QStringList{"Sofas", "Tables", "Straight", "Fronts", "Orphan"}));

    // Without its file every answer is its default.
    log.clear();
    // A missing file is logged by the constructor and leaves a usable object with empty lists.
    CategoryDefinition none(temp.path() + "/none.xml");
    EXPECT_TRUE(log.contains("xmldoc == NULL"));
    EXPECT_TRUE(none.categories().isEmpty());
    EXPECT_EQ(none.categoriesForIncompletePath("Models:Living/Sofa.xml"), QStringList{"Import"});
}

TEST_F(LibraryDefinitionTest, CompositeBlocksAreSharedByTheirGroups)
{
    // A block instance is resolved at the moment it is read, so its block has to be defined
    // further up in the file. Early asks for Doors too soon and Shelves is never defined; both are
    // logged and skipped.
    CompositeDefinition def(file(R"(<composites>
      <type name="Early"><block_instance name="Doors"/></type>
      <block_definition name="Doors"><entry path="Models:K/Door1.xml"/><entry path=""/></block_definition>
      <block_definition name="Drawers"><entry path="Models:K/Drawer1.xml"/></block_definition>
      <type name="Kitchen">
        <block_instance name="Doors"/><block_instance name="Drawers"/><block_instance name="Doors"/>
        <block_instance name="Shelves"/>
      </type>
      <type name="Wardrobe"><block_instance name="Doors"/></type>
      <entry path="Models:K/Drawer2.xml"/>
    </composites>)"));
    EXPECT_TRUE(log.contains("no definition found with name : Doors"));
    EXPECT_TRUE(log.contains("no definition found with name : Shelves"));
    ASSERT_NE(def.groupStringsInSortOrderForCompositeType("Kitchen"), nullptr);
    // The order list keeps repetitions: Doors stands in it twice because Kitchen names it twice.
    EXPECT_EQ(*def.groupStringsInSortOrderForCompositeType("Kitchen"), (QStringList{"Doors", "Drawers", "Doors"}));
    log.clear();
    // Early has no resolved block left, so its answer is null and not an empty list. That is why
    // the test asserts the pointer for Kitchen before using it.
    EXPECT_EQ(def.groupStringsInSortOrderForCompositeType("Early"), nullptr);
    EXPECT_TRUE(log.contains("result == NULL : Early"));
    // The entry after the last block joined "Drawers"; both types see the same "Doors" list.
    const QHash<QString, QStringList> kitchen = def.incompletePathGroupsForCompositeType("Kitchen");
    // The groups are keyed by name, so the three resolved instances of Kitchen make two groups.
    EXPECT_EQ(kitchen.size(), 2);
    EXPECT_EQ(kitchen.value("Drawers"), (QStringList{"Models:K/Drawer1.xml", "Models:K/Drawer2.xml"}));
    EXPECT_EQ(def.incompletePathGroupsForCompositeType("Wardrobe").value("Doors"), kitchen.value("Doors"));
    // Door1 is used by two types but appears once. The list is sorted so that the check does not
    // depend on its order.
    QStringList all = def.allIncompletePathes();
    all.sort();
    EXPECT_EQ(all, (QStringList{"Models:K/Door1.xml", "Models:K/Drawer1.xml", "Models:K/Drawer2.xml"}));
}

TEST(CompositeRecords, GroupsShareTheBlocksList)
{
    auto block = fw::make<CompositeBlockDefinition>();
    block->init();
    auto a = fw::make<CompositeTypeDefinition>(), b = fw::make<CompositeTypeDefinition>();
    a->init();
    b->init();
    a->addInstanceFromBlockDefinition(block.get(), "Fronts");
    a->addInstanceFromBlockDefinition(block.get(), "Fronts");
    b->addInstanceFromBlockDefinition(block.get(), "Fronts");
    // Added after the instances were made. Both types still see it, because they hold the block's
    // list itself and not a copy.
    block->pathes()->append("Models:K/Late.xml");
    EXPECT_EQ(a->groupStringsInSortOrder(), (QStringList{"Fronts", "Fronts"}));
    // Adding the same group again lengthens the order list but leaves one entry in the map.
    EXPECT_EQ(a->incompletePathes().size(), 1);
    EXPECT_EQ(*a->incompletePathes().value("Fronts"), QStringList{"Models:K/Late.xml"});
    // Compares the pointers, so an equal copy of the list would fail here.
    EXPECT_EQ(b->incompletePathes().value("Fronts").get(), block->pathes().get());
}

TEST_F(LibraryDefinitionTest, EnumGroupsWithIconsAndTooltips)
{
    EnumGroup groups(file(R"(<enums>
      <group name="Handles"><entry name="knob" tooltip="Knob"/><entry name="bar" tooltip="Bar"/></group>
      <group name="Icons"><entry name="a" icon="Handle"/><entry name="b" icon="NoSuchImage"/><entry name="c"/></group>
      <group name="Plain"><entry name="x"/><entry icon="Handle"/></group>
      <group name="Handles"><entry name="only"/></group>
    </enums>)"));
    // These messages come from the parse: one for the icon that does not exist, one for the entry
    // without a name.
    EXPECT_TRUE(log.contains("icon != NULL ( NoSuchImage )"));
    EXPECT_TRUE(log.contains("nameNode == NULL"));
    // A group of the same name replaces the earlier one, tooltips and all.
    EXPECT_EQ(groups.enumGroupKeysForName("Handles", 0).value(), QStringList{"only"});
    // The second Handles group has no tooltips, so the answer is null; those of the first must not
    // shine through.
    EXPECT_EQ(groups.enumGroupTooltipsForName("Handles"), nullptr);
    // Icons that exist are kept, so the list is shorter than the keys.
    EXPECT_EQ(groups.enumGroupKeysForName("Icons", 0).value(), (QStringList{"a", "b", "c"}));
    ASSERT_NE(groups.enumGroupIconsForName("Icons"), nullptr);
    // Three keys but one icon: b names a missing image and c names none. An icon's index therefore
    // does not tell which key it belongs to.
    EXPECT_EQ(groups.enumGroupIconsForName("Icons")->size(), 1u);
    // A nameless entry still brings its icon.
    ASSERT_NE(groups.enumGroupIconsForName("Plain"), nullptr);
    EXPECT_EQ(groups.enumGroupKeysForName("Plain", 0).value(), QStringList{"x"});
    // Four group elements give three groups, since Handles occurs twice.
    EXPECT_EQ(groups.allEnumGroupKeys().size(), 3u);
}

TEST_F(LibraryDefinitionTest, AutomaticEnumKeys)
{
    EnumGroup none(file("<enums/>"));
    // The keys are numbered from 1 and run to one more than the maximum, as the maximum is the
    // highest value counted from 0: 3 gives four keys and 0 gives one. A maximum of 0 or less is
    // logged, and -1 leaves no key at all.
    const struct {
        int max;
        QStringList keys;
        bool logs;
    } cases[] = {{3, {"$auto_1", "$auto_2", "$auto_3", "$auto_4"}, false},
                 {0, {"$auto_1"}, true},
                 {-1, {}, true}};
    for (const auto& c : cases) {
        log.clear();
        EXPECT_EQ(none.enumGroupKeysForName("auto", c.max).value(), c.keys) << c.max;
        EXPECT_EQ(log.contains("pMax <= 0"), c.logs) << c.max;
    }
    log.clear();
    // Names other than auto are not made up: an unknown group gives no value, so a caller has to
    // test the result before taking it.
    EXPECT_FALSE(none.enumGroupKeysForName("Colours", 2).has_value());
    EXPECT_TRUE(log.contains("no keys found for name : Colours"));
    // A group named "auto" in the file wins.
    EnumGroup own(file(R"(<enums><group name="auto"><entry name="first"/></group></enums>)"));
    // The maximum of 5 has no effect here, because a group from the file gives its own keys.
    EXPECT_EQ(own.enumGroupKeysForName("auto", 5).value(), QStringList{"first"});
}
