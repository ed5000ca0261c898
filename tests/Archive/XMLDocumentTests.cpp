/*
 * Checks that an XML document can be read, walked, changed and written back without losing how its
 * source was spelled. Most tests parse a literal with documentWithData, go down from rootElement,
 * and compare node values or the bytes from XMLData. Two views of the same text are kept apart
 * throughout: XMLData shows references as they were written, while stringValue, attributeForName
 * and utf8Value show them resolved. Nodes handed out are wrappers around the document's own nodes,
 * so several tests hold one across a change and ask it again afterwards.
 */
#include "Platform/Archive/XMLDocument.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using fw::Ref;
using fw::XMLDocument;
using fw::XMLElement;
using fw::XMLNode;

namespace {

// The sample mixes what a careless writer would level out: single quotes around one value, a tab
// before one child, an undeclared reference, and an empty element in its long form. The whitespace
// is part of the data, so reindenting this literal breaks the tests that compare text or child
// positions.
const QByteArray Template = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE materials SYSTEM "materials.dtd">
<materials version="2" zeta="last" alpha='first'>
  <!-- the table -->
  <material id="-140" name="Brick &amp; Mortar" ref="&custom;" color="1;0.5;0"/>
  <material id="7"></material>
	<text xml:space="preserve">  two &#x263A; &lt;b&gt;  <![CDATA[<raw>]]></text>
  <?render mode="fast"?>
</materials>
)";

TEST(XMLDocument, RoundTripKeepsWhatWasWritten)
{
    QString error;
    auto doc = XMLDocument::documentWithData(Template, &error);
    ASSERT_TRUE(doc) << error.toStdString();
    const QString out = QString::fromUtf8(doc->XMLData());
    // Attribute order, whitespace, comments, instructions, references and empty elements stay.
    EXPECT_TRUE(out.contains(QLatin1String("<materials version=\"2\" zeta=\"last\" alpha=\"first\">\n  <!-- the table -->\n  <material id=\"-140\" name=\"Brick &amp; Mortar\" ref=\"&custom;\" color=\"1;0.5;0\"/>")))
        << out.toStdString();
    // The long form <material id="7"></material> comes back as <material id="7"/>, and single
    // quotes come back as double ones. Those two spellings are levelled; the tab, the numeric
    // reference and the CDATA section are not.
    EXPECT_TRUE(out.contains(QLatin1String("<material id=\"7\"/>\n\t<text xml:space=\"preserve\">  two &#x263A; &lt;b&gt;  <![CDATA[<raw>]]></text>\n  <?render mode=\"fast\"?>\n</materials>")))
        << out.toStdString();
    EXPECT_TRUE(out.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE materials SYSTEM \"materials.dtd\">")))
        << out.toStdString();
    // Reading what was written gives the same text again.
    auto again = XMLDocument::documentWithData(doc->XMLData());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->XMLData(), doc->XMLData());
}

TEST(XMLDocument, WalksChildrenAndAttributesInDocumentOrder)
{
    auto doc = XMLDocument::documentWithData(Template);
    ASSERT_TRUE(doc);
    auto root = doc->rootElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), QStringLiteral("materials"));
    // The order is that of the source. A container sorted by name would answer alpha, version,
    // zeta.
    EXPECT_EQ(root->attributeNames(), (QStringList{"version", "zeta", "alpha"}));
    std::vector<XMLNode::Kind> kinds;
    for (const auto& c : root->children())
        kinds.push_back(c->kind());
    using K = XMLNode::Kind;
    // Each run of whitespace between two tags is a Text node of its own. The five visible children
    // therefore sit between six texts, eleven nodes in all, and the first material is at index 3,
    // not 1.
    EXPECT_EQ(kinds, (std::vector<K>{K::Text, K::Comment, K::Text, K::Element, K::Text, K::Element, K::Text, K::Element, K::Text,
                                     K::ProcessingInstruction, K::Text}));
    auto materials = root->elementsForName("material");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->attributeForName("name"), QStringLiteral("Brick & Mortar"));
    EXPECT_EQ(materials[0]->attributeForName("ref"), QStringLiteral("&custom;"));  // never expanded
    // A missing attribute reads as a null string, which callers can tell from an attribute that is
    // present but empty.
    EXPECT_TRUE(materials[1]->attributeForName("name").isNull());
    EXPECT_EQ(materials[1]->childCount(), 0);
    // The value joins the element's text and its CDATA section: references are resolved in the
    // first, the second is taken literally, and the leading and doubled spaces survive.
    EXPECT_EQ(root->firstChildElement("text")->stringValue(), QString::fromUtf8("  two \u263a <b>  <raw>"));
    // The same node answers the same object, and knows its place.
    EXPECT_EQ(root->childAtIndex(3).get(), materials[0].get());
    EXPECT_EQ(materials[0]->index(), 3);
    EXPECT_EQ(materials[0]->parent().get(), root.get());
    EXPECT_EQ(root->parent().get(), doc.get());
    // An index past the end gives an empty reference, so callers can test the result instead of
    // checking the count first.
    EXPECT_FALSE(root->childAtIndex(99));
}

TEST(XMLDocument, AttributesAreFoundByNameInAnyStringForm)
{
    // The two bytes c3 af are the UTF-8 form of one letter, U+00EF. The escape ends by itself
    // before the v, because v is no hex digit.
    auto doc = XMLDocument::documentWithData("<m n=\"Brick &amp; Mortar\" name=\"x\" na\xc3\xafve=\"y\" id=\"\"/>");
    ASSERT_TRUE(doc);
    auto m = doc->rootElement();
    struct Case {
        // The view owns no characters, so a name in the table must rest on static data. Literals
        // and QStringLiteral do; a QString built at run time would be gone once the table is
        // initialised.
        QAnyStringView name;
        bool found;
        QString value;
    } cases[] = {
        {"n", true, QStringLiteral("Brick & Mortar")},  // the value as attributeForName reads it
        {QStringLiteral("name"), true, QStringLiteral("x")},
        {QLatin1String("na\xefve"), true, QStringLiteral("y")},
        {u"na\u00efve", true, QStringLiteral("y")},
        {"id", true, QStringLiteral("")},
        {"nam", false, QStringLiteral("untouched")},
        {"Name", false, QStringLiteral("untouched")},
    };
    for (const Case& c : cases) {
        // Presetting the value shows that a miss leaves it alone. The rows "nam" and "Name" are
        // misses because neither a prefix nor another case counts as a match, while the empty id
        // is found: the return value tells, not the text.
        QString value = QStringLiteral("untouched");
        EXPECT_EQ(m->attributeNamed(c.name, &value), c.found) << c.name.toString().toStdString();
        EXPECT_EQ(value, c.value) << c.name.toString().toStdString();
        // The value pointer may be left out when only the presence matters.
        EXPECT_EQ(m->attributeNamed(c.name), c.found);
    }
}

TEST(XMLDocument, CreateChangeAndWriteBack)
{
    auto doc = fw::make<XMLDocument>();
    doc->initWithRootElement("tooltips");
    auto root = doc->rootElement();
    auto tip = root->addChildElement("tooltip");
    tip->setAttribute("id", "a\"b\n");
    tip->setAttribute("text", "x < y & z");
    tip->setAttribute("id", "first");  // keeps its place
    // The carriage return must be written as &#13;. An XML reader turns a raw \r\n into a single
    // \n, so the text would come back one character shorter.
    tip->addText("line\r\n");
    // Index 0 puts the new element before the tooltip that was added earlier, as the expected
    // output shows.
    root->insertChildElement("head", 0);
    root->addComment(" end ");
    EXPECT_EQ(doc->XMLData(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tooltips><head/><tooltip id=\"first\" "
                                         "text=\"x &lt; y &amp; z\">line&#13;\n</tooltip><!-- end --></tooltips>\n"));
    auto back = XMLDocument::documentWithData(doc->XMLData());
    ASSERT_TRUE(back);
    auto t = back->rootElement()->firstChildElement("tooltip");
    EXPECT_EQ(t->attributeForName("text"), QStringLiteral("x < y & z"));
    EXPECT_EQ(t->stringValue(), QStringLiteral("line\r\n"));
    // A raw line break in an attribute value is read back as a space, and a raw quote would end
    // the value. The check goes through a second parse, so it fixes the value that returns and not
    // the escapes chosen for it.
    tip->setAttribute("id", "a\"b\n");
    EXPECT_EQ(XMLDocument::documentWithData(doc->XMLData())->rootElement()->firstChildElement("tooltip")->attributeForName("id"),
              QStringLiteral("a\"b\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TooltipCache.xml"));
    ASSERT_TRUE(doc->writeToFile(path));
    auto read = XMLDocument::documentWithContentsOfFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->XMLData(), doc->XMLData());
}

TEST(XMLDocument, RemovedNodesBecomeInvalidInsteadOfDangling)
{
    auto doc = XMLDocument::documentWithData("<a><b><c>text</c></b><d/></a>");
    ASSERT_TRUE(doc);
    auto root = doc->rootElement();
    auto b = root->firstChildElement("b");
    auto c = b->firstChildElement("c");
    // The source has no whitespace between its tags, so index 0 is the element b itself. Removing
    // it takes c along, and the wrappers of both must notice.
    root->removeChildAtIndex(0);
    EXPECT_FALSE(b->isValid());
    EXPECT_FALSE(c->isValid());
    EXPECT_TRUE(c->stringValue().isEmpty());
    c->setAttribute("x", "y");  // does nothing
    // Adding to an invalid element answers an empty reference, so the result has to be tested
    // before it is used.
    EXPECT_FALSE(c->addChildElement("e"));
    auto d = root->firstChildElement("d");
    d->detach();
    // Detaching does not hand the node over to its wrapper: the wrapper turns invalid just as
    // after a removal by the parent.
    EXPECT_FALSE(d->isValid());
    EXPECT_EQ(doc->XMLData(), QByteArray("<a/>\n"));
    root->setStringValue("only text");
    EXPECT_EQ(root->stringValue(), QStringLiteral("only text"));
}

TEST(XMLDocument, ParseErrorsSayWhere)
{
    QString error;
    EXPECT_FALSE(XMLDocument::documentWithData("<a>\n  <b>\n</a>", &error));
    EXPECT_TRUE(error.contains(QLatin1String("line 3"))) << error.toStdString();
    EXPECT_FALSE(XMLDocument::documentWithData("", &error));
    EXPECT_FALSE(XMLDocument::documentWithContentsOfFile("/nonexistent/file.xml", &error));
    EXPECT_TRUE(error.contains(QLatin1String("cannot open")));
}

TEST(XMLDocument, NoEntityIsLoadedOrExpanded)
{
    // Expanding b would multiply the text of a, and expanding file would read from the disk. Both
    // are declared here, so their references stay unexpanded although a definition is at hand.
    const QByteArray hostile = R"(<?xml version="1.0"?>
<!DOCTYPE r [<!ENTITY a "aaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY file SYSTEM "file:///etc/passwd">]>
<r x="&b;">&b;&file;</r>)";
    auto doc = XMLDocument::documentWithData(hostile);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rootElement()->stringValue(), QStringLiteral("&b;&file;"));
    EXPECT_EQ(doc->rootElement()->attributeForName("x"), QStringLiteral("&b;"));
}

TEST(XMLDocument, TextsOfManyAmpersandsReadInOnePass)
{
    // Each '&' that starts no reference stays as written; the search for its ';' is bounded,
    // so a million of them read at once instead of in seconds.
    const struct { QByteArray text; QString expected; } cases[] = {
        {QByteArray(1000000, '&'), QString(1000000, QLatin1Char('&'))},
        {QByteArray(100000, '&') + "amp;", QString(100000, QLatin1Char('&'))},
        {"&amp;&lt;&#x263A;&#9786;&unknown;&#xD800;&;&#;&#x;&amp", QString::fromUtf8("&<\u263a\u263a&unknown;&#xD800;&;&#;&#x;&amp")},
        {"&" + QByteArray(20, 'a') + ";", "&" + QString(20, QLatin1Char('a')) + ";"},
    };
    // In the second row only the last ampersand stands directly before amp; and forms a reference.
    // It reads as one ampersand again, so 99,999 + 1 = 100,000 come out. In the third row D800 is
    // a surrogate and no character, and the final &amp has no semicolon, so both stay as written.
    for (const auto& c : cases) {
        auto doc = XMLDocument::documentWithData("<r>" + c.text + "</r>");
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->rootElement()->stringValue(), c.expected) << c.text.left(40).toStdString();
    }
}

}  // namespace

namespace {

TEST(XMLDocument, DeepNestingReadsWalksAndWrites)
{
    QByteArray deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<e>";
    deep += "x";
    for (int i = 0; i < 200000; ++i)
        deep += "</e>";
    // Code that called itself once per level would need 200,000 nested calls here and could run
    // out of stack, be it in reading, collecting the text, writing or freeing the tree.
    auto doc = XMLDocument::documentWithData(deep);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rootElement()->stringValue(), QStringLiteral("x"));
    // The extra byte is the line feed written after the root. The input has no declaration, and
    // none is added on output.
    EXPECT_EQ(doc->XMLData().size(), deep.size() + 1);
    doc->rootElement()->firstChildElement()->firstChildElement();  // a wrapper deep inside
    doc->rootElement()->removeAllChildren();
    EXPECT_EQ(doc->XMLData(), QByteArray("<e/>\n"));
}

}  // namespace

TEST(XMLDocument, Utf8ValueOfTextResolvesReferencesAndSharesPlainText)
{
    auto doc = XMLDocument::documentWithData("<r><a>1 2 3</a><b>x &amp; &#x263A;</b><c><![CDATA[<raw>]]></c><d/></r>");
    ASSERT_TRUE(doc);
    auto root = doc->rootElement();
    struct Case {
        const char* element;
        QByteArray expected;
    };
    for (const Case& c : {Case{"a", "1 2 3"}, Case{"b", "x & \xe2\x98\xba"}, Case{"c", "<raw>"}}) {
        auto text = root->firstChildElement(c.element)->childAtIndex(0);
        ASSERT_TRUE(text) << c.element;
        EXPECT_EQ(text->utf8Value(), c.expected) << c.element;
    }
    // Plain text is the document's own bytes; elements and absent children have none.
    auto plain = root->firstChildElement("a")->childAtIndex(0);
    // Holding the first result keeps its buffer in use. If each call made a copy, the second could
    // not lie at the same address, so equal pointers show shared bytes.
    const QByteArray shared = plain->utf8Value();
    EXPECT_EQ(shared.constData(), plain->utf8Value().constData());
    EXPECT_TRUE(root->utf8Value().isNull());
    EXPECT_FALSE(root->firstChildElement("d")->childAtIndex(0));
}

// Bytes handed over are parsed where they lie: the document reads, changes and writes as one parsed
// from a copy, and a failure without a message asked for leaves no document.
TEST(XMLDocument, HandedOverBytesReadAsACopyDoes)
{
    // The second text starts with a UTF-8 byte order mark. The third is <r/> in little-endian
    // UTF-16 with its mark, 2 + 4 * 2 = 10 bytes; the length is passed because a zero byte would
    // end the string otherwise.
    for (const QByteArray& text : {Template, QByteArray("\xef\xbb\xbf<r a=\"1\">x\r\ny</r>"),
                                   QByteArray("\xff\xfe<\0r\0/\0>\0", 10)}) {
        auto copied = XMLDocument::documentWithData(text);
        QByteArray bytes = text;
        // Until it is detached, bytes shares its buffer with text. Its own buffer lets the parser
        // work in place without touching the text that the copy was read from.
        bytes.detach();
        auto inPlace = XMLDocument::documentWithData(std::move(bytes));
        ASSERT_TRUE(copied && inPlace) << text.constData();
        EXPECT_EQ(inPlace->XMLData(), copied->XMLData());
        // Changing both documents after the parse shows that the one read in place can grow and be
        // rewritten as well as be read.
        inPlace->rootElement()->setAttribute("added", "&");
        inPlace->rootElement()->addChildElement("child");
        copied->rootElement()->setAttribute("added", "&");
        copied->rootElement()->addChildElement("child");
        EXPECT_EQ(inPlace->XMLData(), copied->XMLData());
    }
    // These temporaries are handed over too, so the failure path of reading in place runs here
    // without an error string to fill.
    EXPECT_FALSE(XMLDocument::documentWithData(QByteArray("<a><b></a>")));
    EXPECT_FALSE(XMLDocument::documentWithData(QByteArray()));
    QString error;
    EXPECT_FALSE(XMLDocument::documentWithData(QByteArray("<a>\n<b></a>"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("line 2"))) << error.toStdString();
}
