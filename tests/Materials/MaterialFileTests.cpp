// The material table file: reading with its defaults, writing into the template, and the round trip
// that keeps the file byte for byte where nothing changed.

#include "MaterialsFixture.h"

#include "Classes/Materials/MConfigReader.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialPaths.h"

using MaterialFileTest = MaterialsFixture;

namespace {
// The counter defaults to 3, a value no fresh table has, so a test can tell whether the reader
// took it over. With the reader's last argument true the table ends at 3, with false it stays at
// 0.
QByteArray tableFile(const QByteArray& materials, const QByteArray& counter = "3")
{
    return "<?xml version=\"1.0\"?>\n<m>\n  <import_texture_counter value=\"" + counter +
           "\"/>\n  <categories/>\n  <materials>\n" + materials + "\n  </materials>\n</m>\n";
}
}  // namespace

TEST_F(MaterialFileTest, ShippedTemplateRoundTripsByteForByte)
{
    const QByteArray original = readFile(MaterialPaths::materialsTemplatePath());
    ASSERT_FALSE(original.isEmpty());
    // Without an entity in the template the comparison below would pass without ever putting
    // escaping to the test.
    ASSERT_TRUE(original.contains("&amp;")) << "the template carries entities";
    // The package holds only an empty Contents folder at this point, so the table is filled from
    // the template and not from a file of its own.
    table()->initiallySyncWithFile();
    const QString out = bundle + "/Contents/Materials.xml";
    ASSERT_TRUE(MConfigWriter::writeXMLDocumentToDocumentBundle(document.get()));
    EXPECT_EQ(readFile(out), original);
}

TEST_F(MaterialFileTest, OwnTemplateKeepsEverythingOutsideTheData)
{
    // Whitespace, comments, a document type, character and entity references, attribute order and
    // quotes of the untouched parts survive; only the three data elements are filled in.
    const QByteArray templ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE materialconfig [ <!ENTITY maker \"Domovia\"> ]>\n"
        "<!-- &maker; materials &#169; -->\n"
        "<materialconfig zeta=\"1\" alpha=\"&lt;2&gt;\">\n"
        "\t<Notes lang=\"en\">Tabs\tand &amp; &maker; stay.</Notes>\n"
        "\t<IMPORT_TEXTURE_COUNTER value=\"99\" keep=\"yes\"/>\n"
        "\t<group>\n"
        "\t\t<CATEGORIES>\n\t\t</CATEGORIES>\n"
        "\t</group>\n"
        "\t<materials>\n"
        "\t\t<material id=\"1\" ref=\"-5\" name=\"Tile &amp; Grout\" localizesname=\"0\" tex=\"Textures:Tiles/WhiteTiles1.png\" "
        "rgb=\"1.000000,1.000000,1.000000\" hasrgb=\"0\" scale=\"0.500000\" rot=\"0.000000\" translation=\"0.000000,0.000000\" "
        "reflectiveness=\"0.000000\" diffusion=\"0.000000\" opacity=\"1.000000\" specular=\"0.000000\" categories_localized=\"Floors\"/>\n"
        "\t</materials>\n"
        "</materialconfig>\n";
    // The order matters: useLibrary sets the library member that the next line builds its path
    // from, and the template has to be on disk before the table syncs.
    useLibrary(temp.path() + "/Library");
    writeFile(library + "/XMLGlobal/MaterialsTemplate.xml", templ);
    table()->initiallySyncWithFile();
    ASSERT_EQ(table()->count(), 1);
    EXPECT_EQ(table()->importTextureCounter(), 0) << "the template's counter is not read";
    table()->addCategory("Floors");
    // The table's counter is still 0 here while the template says 99. Setting the same number
    // makes the writer fill in what already stands there, so the added category is the only
    // difference left to expect.
    table()->setImportTextureCounter(99);
    QByteArray expected = templ;
    // The new element sits one tab deeper than its parent, three tabs against two. The upper-case
    // CATEGORIES and the group around it show that the writer finds the element by neither exact
    // case nor fixed depth.
    expected.replace("\t\t<CATEGORIES>\n\t\t</CATEGORIES>", "\t\t<CATEGORIES>\n\t\t\t<category_localized name=\"Floors\"/>\n\t\t</CATEGORIES>");
    EXPECT_EQ(MConfigWriter::XMLDataForMaterialConfig(table(), QString()), expected);

    // One change shows up in its own line only.
    table()->configForRef("-5")->setValueForKeyPath(fw::Value(0.25f), "properties.scale");
    // The table holds the scale as a float and the file has six decimals, so 0.25f must come out
    // as 0.250000. Starting from the earlier expectation proves that a second write adds no second
    // category line and moves nothing else.
    QByteArray changed = expected;
    changed.replace("scale=\"0.500000\"", "scale=\"0.250000\"");
    EXPECT_EQ(MConfigWriter::XMLDataForMaterialConfig(table(), QString()), changed);
}

TEST_F(MaterialFileTest, ReaderDefaultsForMissingAndMalformedAttributes)
{
    // One row for each set of attributes, with the values the reader must arrive at. In the first,
    // rgb has two numbers and translation three, so both are dropped for their defaults, 1 and 0,
    // and neither "2" nor "0.5" counts as true. In the third the lists have the right length but
    // unreadable numbers, which become 0. In the last, "01" is true and the absent hasrgb is true
    // as well. The log text is just one of the messages a row may cause.
    struct Case {
        const char* attributes;
        float r, tx;
        bool localizes, hasColor;
        const char* log;
    } cases[] = {
        {R"(rgb="0.5,0.5" translation="0.25,0.5,1" localizesname="2" hasrgb="0.5")", 1, 0, false, false, "wrong rgb component count"},
        {R"(rgb="0.5,0.5,0.5" translation="0.25,0.5" hasrgb="1")", 0.5f, 0.25f, true, true, "incompletePathNode"},
        {R"(rgb="abc,0,0" translation="x,y" localizesname="1" hasrgb="1.0")", 0, 0, true, true, "scaleNode"},
        {R"(localizesname="01")", 1, 0, true, true, "rgbNode"},
    };
    for (const Case& c : cases) {
        // Each row uses the same id and ref, and a ref the table already knows is skipped, so a
        // shared document would keep the first row's values for all of them.
        auto doc = fw::make<TestMaterialDocument>(bundle);
        // Otherwise a message left by the previous row could satisfy this one's check.
        log.clear();
        MConfigReader::parseXMLData(tableFile(QByteArray("<material id=\"9\" ref=\"-60\" ") + c.attributes + "/>"), "t.xml",
                                    doc->materialConfig(), doc.get(), true);
        MConfig* m = doc->materialConfig()->configForID("9");
        ASSERT_TRUE(m) << c.attributes;
        EXPECT_FLOAT_EQ(m->r(), c.r) << c.attributes;
        EXPECT_FLOAT_EQ(m->translationX(), c.tx) << c.attributes;
        EXPECT_EQ(m->localizesName(), c.localizes) << c.attributes;
        EXPECT_EQ(m->hasColor(), c.hasColor) << c.attributes;
        // No row gives a scale, an opacity or a colour mode, so these must be the defaults each
        // time.
        EXPECT_FLOAT_EQ(m->scale(), 1) << c.attributes;
        EXPECT_FLOAT_EQ(m->opacity(), 1) << c.attributes;
        EXPECT_EQ(m->colorMode(), 0);
        EXPECT_TRUE(log.contains(c.log)) << c.log;
        EXPECT_EQ(doc->materialConfig()->importTextureCounter(), 3);
    }
}

TEST_F(MaterialFileTest, ReaderSkipsKnownRefsNestedMaterialsAndBadIds)
{
    MConfigReader::parseXMLData(tableFile(R"(<material id="1" ref="-7" name="first" localizesname="0"/>
    <material id="2" ref="-7" name="second" localizesname="0"/>
    <material id="3" name="no ref" localizesname="0"><material id="4" name="nested"/></material>
    <material id="../5" name="odd id" localizesname="0"/>
    <material id="3" name="same id" localizesname="0"/>)"),
                                "t.xml", table(), document.get(), false);
    // A ref counts once and the first entry keeps it; the entry with id 2 is passed over whole,
    // which is why its id is unknown too.
    EXPECT_EQ(table()->configForRef("-7")->name(), "first");
    EXPECT_FALSE(table()->containsConfigID("2"));
    EXPECT_FALSE(table()->containsConfigID("4"));
    EXPECT_FALSE(table()->containsConfigID("../5"));
    // An id with path characters costs the entry its id but not its place: it is still found by
    // name, only not under "../5".
    EXPECT_EQ(table()->configForMaterialName("odd id")->name(), "odd id");
    // Ids behave the other way round from refs: the second entry with id 3 takes the lookup over,
    // and the log says so.
    EXPECT_EQ(table()->configForID("3")->name(), "same id") << "the later one with an id wins";
    EXPECT_TRUE(log.contains("already added : 3"));
    // The file says 3, but the last argument was false, so the counter was left alone.
    EXPECT_EQ(table()->importTextureCounter(), 0);
    // Broken files read nothing and say why.
    for (const QByteArray& broken : {QByteArray("<m><materials>"), QByteArray("\xff\xfe<m/>")}) {
        log.clear();
        // The table still holds the entries read above, so the check is that the count stays the
        // same, not that it is zero.
        const int before = table()->count();
        // The first input ends inside an open element; the second starts with two bytes that can't
        // occur in UTF-8. They may fail at different stages, so either message will do below.
        MConfigReader::parseXMLData(broken, "bad.xml", table(), document.get(), true);
        EXPECT_EQ(table()->count(), before);
        EXPECT_TRUE(log.contains("error") || log.contains("str == NULL")) << broken.toStdString();
    }
}

TEST_F(MaterialFileTest, WriterLeavesTemporariesOutAndKeepsAFileWithoutTemplate)
{
    table()->initiallySyncWithFile();
    const QString path = bundle + "/Contents/Materials.xml";
    // This first write puts the file in the package that the second write falls back on.
    ASSERT_TRUE(MConfigWriter::writeXMLDocumentToDocumentBundle(document.get()));
    table()->addColladaTemporaryConfigWithRelativeTexturePath("", "/x/m.dae", "Temporary", {}, {}, {}, 0, 1, 0, 0);
    auto multi = fw::make<MConfig>();
    // Two categories on purpose: the file format holds one for each material, and the writer has
    // to say so in the log.
    multi->initWithConfigID(QString(), QString(), "Multi", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls", "Floors"}, 0, document.get());
    table()->addConfig(multi);

    // Without a readable template the previous file is the base: nothing of it is lost.
    useLibrary(temp.path() + "/NoLibrary");
    // The library folder now named was never created, so no template can be read and the file
    // written above has to serve as the base.
    ASSERT_TRUE(MConfigWriter::writeXMLDocumentToDocumentBundle(document.get()));
    const QString written = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(written.contains("<!-- Built-in materials")) << "the previous file's comment stays";
    EXPECT_FALSE(written.contains("Temporary"));
    EXPECT_TRUE(written.contains(R"(name="Multi")"));
    EXPECT_TRUE(log.contains("supports only one category yet!"));

    // A second document on the same package reads what was written, independent of anything the
    // first one holds in memory.
    auto reread = fw::make<TestMaterialDocument>(bundle);
    reread->materialConfig()->initiallySyncWithFile();
    // The one that is missing is the temporary configuration; Multi was written and counts on both
    // sides.
    EXPECT_EQ(reread->materialConfig()->count(), table()->count() - 1);
    // Neither Walls nor Floors is kept for a material with two categories: it comes back with a
    // single category whose name is empty.
    EXPECT_EQ(reread->materialConfig()->configForMaterialName("Multi")->categories(), QStringList{""});
}
