// The text readers: element content, index lists, colours, number lists and matrices.

#include "ColladaFixture.h"
#include "Classes/3D/Importers/Collada/ColladaText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace {

// Hands back the root alone; the reference to the document is released on return, so the readers
// under test work on the element only.
fw::Ref<fw::XMLElement> elementOf(const QByteArray& xml)
{
    fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData(xml);
    // An ASSERT cannot stand here because it returns without a value and this function has to
    // return one. The XML is printed to show which text did not parse.
    EXPECT_TRUE(d) << xml.constData();
    return d ? d->rootElement() : fw::Ref<fw::XMLElement>();
}

// Gives the message of the pilException that f throws, or a null string when f returns normally.
// Comparing it with a text therefore checks both that the call failed and why. Other exceptions
// are not caught.
template <class F>
QString failureOf(F f)
{
    try {
        f();
    } catch (const pilException& e) {
        return e.GetMessage();
    }
    return {};
}

// A piece that is no number still takes its place as 0, so the pieces after it keep their position
// in the index list. Digits before other characters count, so "12abc" is 12.
TEST(ColladaText, IndexListsSplitAtControlCharactersAndSpaces)
{
    struct Case {
        QByteArray xml;
        // Values are read as signed and then stored unsigned: -1 becomes 4294967295, and
        // 99999999999 is held at the largest signed value, 2147483647.
        std::vector<uint32_t> expected;
    } cases[] = {
        {"<p>1 2\n3\t4</p>", {1, 2, 3, 4}},
        {"<p>   1    2  \r\n </p>", {1, 2}},
        {"<p></p>", {}},
        {"<p/>", {}},
        {"<p>1 x 3</p>", {1, 0, 3}},
        {"<p>-1 +7 12abc</p>", {4294967295u, 7, 12}},
        {"<p><!-- first -->5 6</p>", {5, 6}},
        {"<p>99999999999</p>", {2147483647u}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> list;
        ColladaText::ParseIndexList(*elementOf(c.xml), 0, list);
        EXPECT_EQ(list, c.expected) << c.xml.constData();
    }
}

TEST(ColladaText, ContentIsTheFirstTextOrAFloatChildAndNoneForOtherChildren)
{
    EXPECT_EQ(ColladaText::GetXmlNodeContent(*elementOf("<shininess>\n  <float>20</float>\n</shininess>")), QStringLiteral("20"));
    // The comment splits the text in two, and only the piece before it is returned.
    EXPECT_EQ(ColladaText::GetXmlNodeContent(*elementOf("<a>left<!-- c -->right</a>")), QStringLiteral("left"));
    // Qt treats a null string and an empty one as equal, so this comparison does not tell them
    // apart. The check below asks for null explicitly for that reason.
    EXPECT_EQ(ColladaText::GetXmlNodeContent(*elementOf("<a/>")), QStringLiteral(""));
    // Only element children: no content (never a made-up number), so required content fails.
    EXPECT_TRUE(ColladaText::GetXmlNodeContent(*elementOf("<skeleton><node/></skeleton>")).isNull());
    EXPECT_EQ(failureOf([&] { ColladaText::GetRequiredTagContent(*elementOf("<skeleton><node/></skeleton>")); }),
              QStringLiteral("Missing tag content"));
    EXPECT_EQ(ColladaText::GetRequiredTagContent(*elementOf("<skeleton>#root</skeleton>")), QStringLiteral("#root"));
}

TEST(ColladaText, ColoursNeedExactlyTheirComponentsBetweenAnyXMLWhiteSpace)
{
    for (const QByteArray xml : {"<color>0.5 0.25 1 0</color>", "<color> 0.5  0.25 1 0 </color>",
                                 "<color>0.5\n0.25\n1\n0</color>", "<color>\t0.5\t0.25\r\n1 0\n</color>"})
        EXPECT_EQ(ColladaText::ReadColorRGBA(*elementOf(xml)), (std::array<float, 4>{0.5f, 0.25f, 1, 0})) << xml.constData();
    // The element without text has empty content and fails for having no components. It differs
    // from one holding only a child element, which has no content at all and reads as white
    // further down.
    struct Case {
        QByteArray xml;
        // Chooses the reader: four components are right for one and one too many for the other.
        bool rgb;
    } failing[] = {
        {"<color>1 2 3 4 5</color>", false},
        {"<color>1 2 3</color>", false},
        {"<color></color>", false},
        {"<color>1 2 3 4</color>", true},
    };
    for (const Case& f : failing) {
        const QString message = failureOf([&] {
            if (f.rgb)
                ColladaText::ReadColorRGB(*elementOf(f.xml));
            else
                ColladaText::ReadColorRGBA(*elementOf(f.xml));
        });
        // The message names the number of components the reader wants, not the number it found.
        EXPECT_EQ(message, f.rgb ? QStringLiteral("Color element must have 3 components")
                                 : QStringLiteral("Color element must have 4 components"))
            << f.xml.constData();
    }
    // Without any content the colour is white.
    EXPECT_EQ(ColladaText::ReadColorRGB(*elementOf("<color><x/></color>")), (std::array<float, 3>{1, 1, 1}));
}

// A comma between digits is read as a decimal point and never as a separator, so "1,5" is one
// number, 1.5, and not two.
TEST(ColladaText, FloatListsSplitAtXMLWhiteSpaceAndReadDecimalCommas)
{
    struct Case {
        QByteArray xml;
        std::vector<float> expected;
        // Commas that were read as decimal points. The comma of "2," has no digits after it and is
        // not counted, so the last row gives 2 and not 3.
        int commas;
    } cases[] = {
        {"<f>1 2  3\n4\r\n5</f>", {1, 2, 3, 4, 5}, 0},
        {"<f>1\t2 3</f>", {1, 2, 3}, 0},
        {"<f> 2.5e1 x -0.5 </f>", {25, 0, -0.5f}, 0},
        {"<f>1,5 -34,693176 2,</f>", {1.5f, -34.693176f, 2}, 2},
    };
    for (const Case& c : cases) {
        // The counter is handed out by reference and keeps adding from one read to the next, so it
        // is set back before each row.
        ColladaText::DecimalCommasRead() = 0;
        std::vector<float> list;
        ColladaText::ReadFloatList(*elementOf(c.xml), 0, list);
        EXPECT_EQ(list, c.expected) << c.xml.constData();
        EXPECT_EQ(ColladaText::DecimalCommasRead(), c.commas) << c.xml.constData();
    }
    EXPECT_FLOAT_EQ(ColladaText::ToFloat(QStringLiteral("0,010000")), 0.01f);
}

// One such number anywhere fails the whole list. 1e39 is written as an ordinary number but lies
// beyond the largest float, about 3.4e38, and would become infinite.
TEST(ColladaText, NumbersThatAreNotFiniteFailTheLoad)
{
    for (const QByteArray text : {"1 nan 3", "inf", "-inf 0", "1e39", "NaN"}) {
        std::vector<float> values;
        // The message holds more than these words, so only the fixed part is looked for. Both
        // entry points are tried: the one that takes raw text and the one that takes an element.
        EXPECT_TRUE(failureOf([&] { ColladaText::ParseFloats(text, values); }).contains(QStringLiteral("is not finite")))
            << text.constData();
        EXPECT_TRUE(failureOf([&] { ColladaText::ReadFloatList(*elementOf("<m>" + text + "</m>"), 0, values); })
                        .contains(QStringLiteral("is not finite")))
            << text.constData();
    }
}

// The values fill the matrix row by row, so the fourth, eighth and twelfth are the translation 5,
// 6, 7. Read by columns, the 5 would turn up at row 3, column 0, where 0 is expected.
TEST(ColladaText, MatricesReadRowByRowAndFailOnAnotherCount)
{
    const pilTransform3D<float> m =
        ColladaText::ReadMatrix(*elementOf("<matrix>1 0 0 5\n0 1 0 6\n0 0 1 7\n0 0 0 1</matrix>"));
    EXPECT_EQ(m.translation, (Vertex3f{5, 6, 7}));
    EXPECT_EQ(m.At(0, 3), 5.0f);
    EXPECT_EQ(m.At(3, 0), 0.0f);
    // Twelve values are refused even though they could fill the three upper rows.
    EXPECT_EQ(failureOf([&] { ColladaText::ReadMatrix(*elementOf("<matrix>1 2 3 4 5 6 7 8 9 10 11 12</matrix>")); }),
              QStringLiteral("Invalid number of matrix elements 12"));
}

TEST(ColladaText, ReservationsNeverExceedWhatTheTextCanHold)
{
    // Ten characters hold at most five one-digit numbers with separators between them, so a
    // declared two billion comes down to 6. A count the text can hold is kept, and a negative one
    // gives 0 instead of turning into a huge unsigned size.
    EXPECT_EQ(ColladaText::ReserveFor(2000000000, 10), 6u);
    EXPECT_EQ(ColladaText::ReserveFor(4, 1000), 4u);
    EXPECT_EQ(ColladaText::ReserveFor(-5, 1000), 0u);
}

// The accessor of one source read by the walk, over the values 0 1 2 … 11.
struct SourceFixture {
    explicit SourceFixture(const QByteArray& accessor)
    {
        document = fw::XMLDocument::documentWithData(
            "<source id=\"s\"><float_array id=\"a\" count=\"12\">0 1 2 3 4 5 6 7 8 9 10 11</float_array>"
            "<technique_common>" + accessor + "</technique_common></source>");
        XMLAttributes none;
        // The walk starts below the root, so there are no outer attributes to offer and an empty
        // set stands in their place.
        context.currentAttributes = &none;
        context.walker = &walker;
        // The root's children are delivered to the source object. The root itself is not, which is
        // why the source is built by hand with its id.
        walker.WalkChildren(*document->rootElement(), context, source);
    }
    fw::Ref<fw::XMLDocument> document;
    // The context keeps a pointer to this walker, so a fixture must stay where it was built and
    // not be copied.
    XMLDocumentWalker walker;
    ModelImporterColladaContext context;
    ColladaElement_Source source{nullptr, QStringLiteral("s"), QString()};
};

// Three params make an element of three values, whatever the stride is.
const QByteArray XYZ = "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>";

TEST(ColladaAccessor, ReadsElementsByOffsetAndStrideWithinItsCountAndBuffer)
{
    // Element 2 begins at 1 + 2 x 3 = 7 and so reads 7, 8, 9. Index 3 equals the count and is
    // refused.
    SourceFixture f("<accessor source=\"#a\" count=\"3\" offset=\"1\" stride=\"3\">" + XYZ + "</accessor>");
    const ColladaElement_Accessor* a = f.source.GetAccessor();
    ASSERT_TRUE(a);
    float v[3] = {};
    a->GetElement(2, v, std::size(v));
    EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(failureOf([&] { a->GetElement(3, v, std::size(v)); }), QStringLiteral("ColladaElement_Accessor::GetElement"));

    // Four params need room for four values; the caller passes a size of 3, and the accessor
    // refuses instead of filling a part.
    SourceFixture four("<accessor source=\"#a\" count=\"2\">" + XYZ + "<param name=\"W\" type=\"float\"/></accessor>");
    float w[4] = {};
    EXPECT_EQ(failureOf([&] { four.source.GetAccessor()->GetElement(0, w, 3); }), QStringLiteral("Result buffer too small"));
    // Without a stride attribute the stride is 1, even though an element has four values.
    EXPECT_EQ(four.source.GetAccessor()->GetStride(), 1);
}

TEST(ColladaAccessor, OffsetsFromTheFileAreCheckedInsteadOfWrappingAround)
{
    // offset + index x stride overflows 32 bits: computed in 64 it lies far outside the array.
    SourceFixture f("<accessor source=\"#a\" count=\"3\" offset=\"2147483647\" stride=\"2147483647\">" + XYZ + "</accessor>");
    float v[3] = {};
    // Element 2 would begin at 2147483647 + 2 x 2147483647 = 6442450941, while the array ends at
    // 11.
    EXPECT_FALSE(failureOf([&] { f.source.GetAccessor()->GetElement(2, v, std::size(v)); }).isEmpty());
    // Index 0 at offset -4 would begin before the array, so a check of the upper end alone would
    // not catch it.
    SourceFixture negative("<accessor source=\"#a\" count=\"3\" offset=\"-4\">" + XYZ + "</accessor>");
    EXPECT_FALSE(failureOf([&] { negative.source.GetAccessor()->GetElement(0, v, std::size(v)); }).isEmpty());
}

// A second array or accessor is an error and does not replace the first. Count on the array and
// type on the param are required: a param with only a name fails.
TEST(ColladaSource, ArraysAndAccessorsAreReadOnce)
{
    struct Case {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {"<float_array count=\"1\">1</float_array><float_array count=\"1\">1</float_array>",
         "Multiple source data nodes found in source node"},
        {"<technique_common><accessor source=\"#a\" count=\"1\"/><accessor source=\"#a\" count=\"1\"/></technique_common>",
         "Multiple accessor nodes found in source node"},
        {"<float_array>1</float_array>", "Missing attribute 'count'"},
        {"<technique_common><accessor source=\"#a\" count=\"1\"><param name=\"X\"/></accessor></technique_common>",
         "Missing attribute 'type'"},
    };
    for (const Case& c : cases) {
        fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData("<source>" + c.xml + "</source>");
        XMLDocumentWalker walker;
        ModelImporterColladaContext context;
        XMLAttributes none;
        context.currentAttributes = &none;
        context.walker = &walker;
        ColladaElement_Source source(nullptr, "s", QString());
        // The failure comes out of the walk itself, before anyone asks the source for a value.
        EXPECT_EQ(failureOf([&] { walker.WalkChildren(*d->rootElement(), context, source); }), QString::fromLatin1(c.message))
            << c.xml.constData();
    }
}

TEST(ColladaText, FloatArraysReadEveryPieceBetweenControlCharactersAndSpaces)
{
    struct Case {
        QByteArray text;
        // Compared exactly and without a tolerance, so the reader has to round as the compiler
        // does. The largest float, 3.4028235e38, must stay finite, and a lone "-" counts as a
        // piece with the value 0.
        std::vector<float> expected;
    } cases[] = {
        {"1 2\n3\t4", {1, 2, 3, 4}},
        {"  0.5  -2.25e2 ", {0.5f, -225}},
        {"1 word 3", {1, 0, 3}},
        {"1e-30 3.4028235e38 12345678901234567890", {1e-30f, 3.4028235e38f, 12345678901234567890.0f}},
        {"0.1 .5 +7 1.5x -", {0.1f, 0.5f, 7, 1.5f, 0}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        ColladaText::ParseFloats(c.text, values);
        EXPECT_EQ(values, c.expected) << c.text.constData();
    }
}

// Long lists take a faster path than short ones (several bytes at once): every number of a long
// list must read exactly as it reads alone, whatever its form.
TEST(ColladaText, EveryNumberOfALongListReadsAsItReadsAlone)
{
    // A fixed seed makes a build produce the same lists on every run, so a mismatch can be
    // repeated.
    std::mt19937 random(96);
    // Gives 0 to n - 1, so n must be above zero.
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    auto digits = [&](int n) {
        QByteArray d;
        for (int k = 0; k < n; ++k)
            d += char('0' + pick(10));
        return d;
    };
    const char* separators[] = {" ", " ", " ", "  ", "\n", "\t", "\r\n ", " \n   "};
    // Lengths just below, at and just above 8 and 16 are included on purpose. The whole part draws
    // from the first eleven entries and so has up to 15 digits after any leading zeros, while the
    // fraction can take up to 20.
    const int lengths[] = {0, 1, 1, 2, 3, 5, 7, 8, 9, 12, 15, 16, 17, 20};
    QByteArray floatText, indexText;
    std::vector<QByteArray> floats, indices;
    for (int i = 0; i < 20000; ++i) {
        QByteArray f = QByteArray(pick(4) == 0 ? "-" : pick(8) == 0 ? "+" : "") + QByteArray(pick(10) == 0 ? pick(4) + 1 : 0, '0') +
                       digits(lengths[pick(11)]);
        // About one fraction in thirty is written with a comma, which has to read the same inside
        // a list as alone.
        if (pick(4) != 0)
            f += QByteArray(pick(30) == 0 ? "," : ".") + QByteArray(pick(10) == 0 ? pick(6) + 1 : 0, '0') + digits(lengths[pick(14)]);
        if (pick(10) == 0)
            f += QByteArray(pick(2) ? "e" : "E") + (pick(3) == 0 ? "-" : pick(3) == 0 ? "+" : "") + QByteArray::number(pick(20));  // finite: 15 digits and 1e19 at most
        // A piece without sign, digits or fraction would vanish between its separators and shift
        // all later numbers against their expected places.
        if (f.isEmpty())
            f = "7";
        // One or two stray characters at the end of about one number in a hundred. What such a
        // piece is worth does not matter here, only that both ways of reading agree on it.
        if (pick(100) == 0)
            f += QByteArray("x#e,-").mid(pick(5), 1 + pick(2));
        floats.push_back(f);
        floatText += f + separators[pick(8)];
        // At least one digit and up to 17 after the leading zeros, so that many of these numbers
        // exceed 32 bits and reach the limiting of large values.
        QByteArray n = QByteArray(pick(50) == 0 ? "+" : pick(50) == 0 ? "-" : "") + QByteArray(pick(20) == 0 ? pick(9) : 0, '0') +
                       digits(1 + lengths[pick(12)]);
        if (pick(100) == 0)
            n += "x";
        indices.push_back(n);
        indexText += n + separators[pick(8)];
    }
    std::vector<float> read;
    ColladaText::ParseFloats(floatText, read);
    // The sizes are compared first, because one number lost or split would shift every comparison
    // after it.
    ASSERT_EQ(read.size(), floats.size());
    for (size_t i = 0; i < floats.size(); ++i) {
        const float alone = ColladaText::ToFloat(floats[i].constData(), floats[i].constData() + floats[i].size());
        // Comparing the bits also tells -0 from 0, which compare equal as floats. The first
        // difference ends the test, so a broken reader does not print thousands of lines.
        ASSERT_EQ(std::bit_cast<uint32_t>(read[i]), std::bit_cast<uint32_t>(alone)) << floats[i].constData();
    }
    std::vector<uint32_t> list;
    ColladaText::ParseIndexList(*elementOf("<p>" + indexText + "</p>"), 0, list);
    ASSERT_EQ(list.size(), indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        std::vector<uint32_t> alone;
        ColladaText::ParseIndexList(*elementOf("<p>" + indices[i] + "</p>"), 0, alone);
        // A piece has to remain one number even with stray characters at its end.
        ASSERT_EQ(alone.size(), 1u);
        ASSERT_EQ(list[i], alone[0]) << indices[i].constData();
    }
}

TEST(ColladaSource, IntArraysTruncateAndHugeDeclaredCountsReserveOnlyWhatIsWritten)
{
    // The declared count is two billion but three values are written, so memory must follow the
    // text and not the attribute. The array has no id here, and the accessor still reads it as the
    // source's own array.
    fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData(
        "<source><int_array count=\"2000000000\">1.9 -1.9 7</int_array>"
        "<technique_common><accessor source=\"#a\" count=\"3\"><param type=\"int\"/></accessor></technique_common></source>");
    XMLDocumentWalker walker;
    ModelImporterColladaContext context;
    XMLAttributes none;
    context.currentAttributes = &none;
    context.walker = &walker;
    ColladaElement_Source source(nullptr, "s", QString());
    walker.WalkChildren(*d->rootElement(), context, source);
    ASSERT_TRUE(source.GetData());
    // The number of values comes from what was read, not from the declared count.
    EXPECT_EQ(source.GetData()->GetValueCount(), 3u);
    int32_t v[1] = {};
    std::vector<int32_t> read;
    for (uint32_t i = 0; i < 3; ++i) {
        source.GetAccessor()->GetElement(i, v, 1);
        read.push_back(v[0]);
    }
    // Fractions are cut toward zero: 1.9 gives 1 and -1.9 gives -1, where rounding would give 2
    // and -2.
    EXPECT_EQ(read, (std::vector<int32_t>{1, -1, 7}));
}

}  // namespace

namespace {
// A source of one array kind with a one-parameter accessor over its three values.
struct ColladaKindSource {
    // The param says float for all kinds of array, so it is the array element that decides what
    // the source holds.
    explicit ColladaKindSource(const QByteArray& array)
    {
        document = fw::XMLDocument::documentWithData("<source>" + array +
                                                     "<technique_common><accessor source=\"#a\" count=\"3\"><param "
                                                     "type=\"float\"/></accessor></technique_common></source>");
        XMLAttributes none;
        context.currentAttributes = &none;
        // Points into the same object, so the source must not be copied or moved once it is built.
        context.walker = &walker;
        walker.WalkChildren(*document->rootElement(), context, source);
    }
    fw::Ref<fw::XMLDocument> document;
    XMLDocumentWalker walker;
    ModelImporterColladaContext context;
    ColladaElement_Source source{nullptr, QStringLiteral("s"), QString()};
};
}  // namespace

// Numbers are read as the kind asked for, converted (never their bits); a name is not a number.
TEST(ColladaAccessor, ReadsEachKindAsAskedAndRefusesNamesAsNumbers)
{
    // Element 2 is the integer 7, asked for as a float. Had its bits been copied, the result would
    // be a tiny number close to zero.
    ColladaKindSource ints("<int_array id=\"a\" count=\"3\">4 -2 7</int_array>");
    ASSERT_TRUE(ints.source.GetAccessor());
    float f[1] = {};
    ints.source.GetAccessor()->GetElement(2, f, 1);
    EXPECT_EQ(f[0], 7.0f);

    ColladaKindSource floats("<float_array id=\"a\" count=\"3\">1.5 -2.5 3e10</float_array>");
    int32_t i[1] = {};
    floats.source.GetAccessor()->GetElement(1, i, 1);
    // The fraction is cut off, not rounded down: -2.5 gives -2.
    EXPECT_EQ(i[0], -2);
    floats.source.GetAccessor()->GetElement(2, i, 1);
    // 3e10 is beyond the largest int, 2147483647. Casting such a float is undefined in C++, so the
    // accessor has to give a fixed value for it.
    EXPECT_EQ(i[0], INT32_MIN) << "a float no int holds";
    // Names are delivered as pointers to strings, so the result is checked for null before it is
    // read.
    const QString* name[1] = {};
    EXPECT_EQ(failureOf([&] { floats.source.GetAccessor()->GetElement(0, name, 1); }),
              QStringLiteral("Source holds another kind of value"));

    ColladaKindSource names("<Name_array id=\"a\" count=\"3\">hip knee foot</Name_array>");
    names.source.GetAccessor()->GetElement(1, name, 1);
    ASSERT_TRUE(name[0]);
    EXPECT_EQ(*name[0], QStringLiteral("knee"));
    // The refusal works both ways: a float source does not give names, and a source of names does
    // not give floats.
    EXPECT_EQ(failureOf([&] { names.source.GetAccessor()->GetElement(0, f, 1); }),
              QStringLiteral("Source holds another kind of value"));
}
