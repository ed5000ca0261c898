/*
 * Checks that property lists survive being written and read in binary and XML form, and that input
 * or values outside the format are refused with a usable message. Parameterised tests run once per
 * format through the general entry points, while further tests call the reader or writer of one
 * form directly and compare with bytes or text spelled out by hand. Many of the binary inputs come
 * from assemble(), which puts a header, offset table and trailer around raw object bytes. A
 * refusal is judged by a null or empty result together with a fragment of the error text, so
 * rewording a message can fail tests here. Each test builds its own values and depends on no other
 * test having run.
 */
#include "ArchiveTestSupport.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Core/Log.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <functional>
#include <limits>

using fw::Array;
using fw::Dictionary;
using fw::PropertyList;
using fw::Value;
using archivetest::hex;
using archivetest::sameValue;

namespace {

// Builds one dictionary that reaches the edges of the formats, so a single comparison covers them
// all. A kind added here is picked up by the round trip in both formats; if XML cannot hold it
// exactly, RoundTripKeepsEveryKind has to adjust its expected value, as it does for "float".
Value everyKind()
{
    // All 256 byte values, including NUL and sequences that are not valid UTF-8, so data handled
    // as a C string or as text would come back changed.
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // Empty containers, and arrays inside arrays, take their own paths through a writer: an empty
    // one has no children to write, and in XML it becomes a single closed tag.
    auto nested = Array::create({Array::create(), Dictionary::create(), Array::create({Array::create({1})})});
    // The integers sit on both sides of each width: 255 and 256, 65535 and 65536, 4294967295 and
    // 4294967296. The carriage return, tab and trailing blanks in "markup" would be lost by a
    // reader that trims or normalises text, and the UID 70000 is too large for two bytes.
    return Dictionary::create({
        {"string", QStringLiteral("plain")},
        {"unicode", QString::fromUtf8("Fenster \u00e9\u4e2d \xf0\x9f\x8f\xa0")},
        {"markup", QStringLiteral("a < b && c > d \"q\" 'a'\r\n\ttab  ")},
        {"empty string", QString()},
        {"", QStringLiteral("empty key")},
        {"ints", Array::create({0, 1, 255, 256, 65535, 65536, qint64(4294967295LL), qint64(4294967296LL), -1, -256,
                                std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})},
        {"reals", Array::create({0.1, -0.0, 1e300, -2.5e-300, std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 230.0})},
        {"float", 1.5f},
        {"bools", Array::create({true, false})},
        {"date", fw::Date{-123456789.0}},
        {"data", binary},
        {"empty data", QByteArray()},
        {"nested", nested},
        {"uid", fw::PropertyListUID::create(70000)},
    });
}

// Holds no state of its own; it exists so that GetParam() gives a test the format it runs with.
class PropertyListFormats : public ::testing::TestWithParam<PropertyList::Format> {};

TEST_P(PropertyListFormats, RoundTripKeepsEveryKind)
{
    const Value original = everyKind();
    QString error;
    const QByteArray data = PropertyList::dataFromPropertyList(original, GetParam(), &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    // Has no initial value, so it is compared only after the ASSERT below has established that
    // reading succeeded.
    PropertyList::Format detected;
    const Value back = PropertyList::propertyListFromData(data, &error, &detected);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    EXPECT_EQ(detected, GetParam());
    // 1.5 is exact in both single and double precision, so the adjusted XML expectation needs no
    // rounding allowance. Nothing reads original after this point, so it makes no difference if
    // expected shares its dictionary.
    Value expected = original;
    if (GetParam() == PropertyList::Format::XML) {
        // The XML form has no single-precision reals.
        expected.toDictionary()->setObject(1.5, "float");
    }
    EXPECT_TRUE(sameValue(back, expected));
}

TEST_P(PropertyListFormats, WritingRefusesWhatAPropertyListCannotHold)
{
    // An array that is its own element: a writer that followed children without keeping track of
    // the containers it is inside would recurse until the stack ran out.
    auto cyclic = Array::create();
    cyclic->addObject(cyclic);
    const struct { Value value; const char* fragment; } cases[] = {
        {Dictionary::create({{"p", fw::Point(1, 2)}}), "point"},
        {Array::create({Value::pointer(nullptr)}), "pointer"},
        {Array::create({Value()}), "null"},
        {Array::create({fw::make<fw::Object>()}), "class Object"},
        {cyclic, "contains itself"},
    };
    // The capture and the error string are new for each case, so a message left by an earlier case
    // cannot satisfy the checks of a later one. A refusal has to show in three places: empty data,
    // the error text and the log.
    for (const auto& c : cases) {
        fw::LogCapture log;
        QString error;
        EXPECT_TRUE(PropertyList::dataFromPropertyList(c.value, GetParam(), &error).isEmpty()) << c.fragment;
        EXPECT_TRUE(error.contains(QLatin1String(c.fragment), Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("PropertyList - cannot write")));
    }
    // Takes the array out of itself, so that it no longer keeps itself alive. This has to come
    // after the loop, because the last case needs the cycle intact.
    cyclic->removeAllObjects();
}

// Runs every TEST_P of this suite once per format, including the integer range test further down.
// A format that is not listed here is not exercised by those tests.
INSTANTIATE_TEST_SUITE_P(Both, PropertyListFormats, ::testing::Values(PropertyList::Format::XML, PropertyList::Format::Binary));

// ---------------------------------------------------------------------------
// Fixtures written by hand from the format description.

TEST(BinaryPropertyList, ReadsAHandWrittenFile)
{
    // {"a": 1, "b": [true, "\u00e9"]}: dictionary, two ASCII keys, an integer, an array,
    // true and a UTF-16 string; offsets and references one byte wide.
    const QByteArray file = hex("62706c6973743030"  // bplist00
                                "d2 01 02 03 04"    // 0 @8: dict keys 1,2 values 3,4
                                "51 61"             // 1 @13: "a"
                                "51 62"             // 2 @15: "b"
                                "10 01"             // 3 @17: 1
                                "a2 05 06"          // 4 @19: array 5,6
                                "09"                // 5 @22: true
                                "61 00e9"           // 6 @23: UTF-16 "\u00e9"
                                "08 0d 0f 11 13 16 17"
                                "000000000000 01 01 0000000000000007 0000000000000000 000000000000001a");
    // The trailer above can be checked by hand: seven objects, root object 0, and the offset table
    // at 0x1a, which is 26, the 8 header bytes plus 18 bytes of objects. Changing the length of
    // one object moves the later offsets and the table position with it.
    QString error;
    const Value v = PropertyList::readBinary(file, &error);
    ASSERT_TRUE(v.toDictionary()) << error.toStdString();
    EXPECT_TRUE(sameValue(v, Dictionary::create({{"a", 1}, {"b", Array::create({true, QString(QChar(0xe9))})}})));
}

TEST(BinaryPropertyList, WritesTheLayoutOfTheFormat)
{
    // The root array is object 0 at offset 8, followed by its elements in order: the integer at
    // 0x0b and "a" at 0x0d. The table then starts at 0x0f, which is 8 + 3 + 2 + 2 = 15. The
    // comparison is byte for byte, so it also fixes the numbering of objects and the choice of the
    // smallest widths.
    const QByteArray expected = hex("62706c6973743030 a2 01 02 10 01 51 61 08 0b 0d"
                                    "000000000000 01 01 0000000000000003 0000000000000000 000000000000000f");
    EXPECT_EQ(PropertyList::writeBinary(Array::create({1, "a"}), nullptr).toHex(), expected.toHex());
}

// Compares object identity rather than content: two equal but separate arrays would satisfy a
// value comparison and still mean that the sharing was lost.
TEST(BinaryPropertyList, SharedCollectionsAreWrittenOnceAndReadBackShared)
{
    auto shared = Array::create({"x", 2.5});
    const QByteArray data = PropertyList::writeBinary(Array::create({shared, shared}), nullptr);
    const Value back = PropertyList::readBinary(data, nullptr);
    ASSERT_TRUE(back.toArray());
    EXPECT_EQ((*back.toArray())[0].toObject(), (*back.toArray())[1].toObject());
}

TEST(BinaryPropertyList, EqualDataIsWrittenOnceAndDifferentDataApart)
{
    // Large blobs are told apart by a sampled hash and then compared in full: blobs that differ
    // only where the hash does not look must still be written apart.
    QByteArray big(100000, 'a');
    // QByteArray copies share one buffer until they are changed. detach() gives this copy its own,
    // so the writer can find the duplicate only by its content and not by a common address.
    QByteArray sameCopy = big;
    sameCopy.detach();
    QByteArray nearlySame = big;
    nearlySame[12345] = 'b';
    QByteArray shorter = big.left(big.size() - 1);
    const Value list = Array::create({big, sameCopy, nearlySame, shorter, QByteArray("x"), QByteArray("x")});
    // Six elements but four different blobs, against a list of just those four. The sizes should
    // therefore differ by two references and nothing near another 100000 bytes.
    const QByteArray once = PropertyList::writeBinary(list, nullptr);
    const QByteArray distinct = PropertyList::writeBinary(Array::create({big, nearlySame, shorter, QByteArray("x")}), nullptr);
    // The duplicates add two references, no payload.
    EXPECT_LT(once.size(), distinct.size() + 64);
    // Guards against merging too much. The different blobs hold 100000 + 100000 + 99999 + 1 =
    // 300000 bytes, exactly three times big, so the header, markers and trailer push the file
    // above the limit. Had nearlySame been taken for big, the total would be near 200000.
    EXPECT_GT(once.size(), 3 * big.size());
    const Value back = PropertyList::readBinary(once, nullptr);
    ASSERT_TRUE(back.toArray());
    ASSERT_EQ(back.toArray()->count(), 6);
    const std::vector<QByteArray> expected{big, sameCopy, nearlySame, shorter, "x", "x"};
    // Sizes alone would not show a reference that points to the wrong blob, so each position is
    // compared with the bytes that went in.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ((*back.toArray())[qint64(i)].toData(), expected[i]) << i;
}

// Assembles a binary list from object bytes with one-byte offsets.
QByteArray assemble(const std::vector<QByteArray>& objects, int refSize = 1, quint64 top = 0)
{
    QByteArray out("bplist00");
    // Start of each object counted from the beginning of the file, header included, so the first
    // entry is 8.
    std::vector<quint64> offsets;
    for (const auto& o : objects) {
        offsets.push_back(quint64(out.size()));
        out.append(o);
    }
    const quint64 table = quint64(out.size());
    // Every object starts before the table, so a width that can hold the table position can hold
    // each offset. The small fixtures get one byte; the deep nesting case has 8 + 700 * 3 + 1 =
    // 2109 bytes before its table and gets two.
    const int offsetSize = table < 256 ? 1 : table < 65536 ? 2 : 4;
    // Numbers in this format are big-endian, so the highest byte goes out first: with two bytes,
    // 0x0203 is written as 02 and then 03.
    for (quint64 o : offsets)
        for (int i = offsetSize - 1; i >= 0; --i)
            out.append(char(o >> (8 * i)));
    // The trailer is 32 bytes and a reader finds it from the end of the file: six zero bytes, two
    // width bytes and three numbers of eight bytes. Tests that damage a trailer count back from
    // the end and rely on this layout.
    out.append(6, '\0');
    out.append(char(offsetSize)).append(char(refSize));
    // The order is fixed by the format: number of objects, index of the root object, position of
    // the offset table. refSize and top are written as given and not checked against the objects,
    // which lets a test ask for a root that does not exist.
    for (quint64 v : {quint64(objects.size()), top, table})
        for (int i = 7; i >= 0; --i)
            out.append(char(v >> (8 * i)));
    return out;
}

TEST(BinaryPropertyList, BrokenInputIsAnErrorWithAClearMessage)
{
    // An array holding the integer 7, in 46 bytes: header 0 to 7, objects 8 to 11, offset table 12
    // and 13, trailer 14 to 45. The damaged copies below each change one place in this layout.
    const QByteArray valid = assemble({hex("a1 01"), hex("10 07")});
    // With five bytes gone, the last 32 bytes start at 9 instead of 14. The place of the offset
    // width then falls on byte 15, one of the zero bytes of the real trailer, so the message is
    // about integer sizes and not about truncation.
    QByteArray truncated = valid.left(valid.size() - 5);
    QByteArray badMagic = valid;
    badMagic[7] = '1';
    QByteArray tableOutside = valid;
    // Lowest byte of the table position, which becomes 255 in a file of 46 bytes.
    tableOutside[tableOutside.size() - 1] = char(0xff);
    QByteArray offsetOutside = valid;
    offsetOutside[valid.size() - 32 - 1] = char(0x7f);  // last offset entry
    QByteArray badSizes = valid;
    // Seventh byte of the trailer, the offset width. Zero is not a usable width, because every
    // offset would then be read from no bytes at all.
    badSizes[valid.size() - 32 + 6] = 0;
    QByteArray topOutside = assemble({hex("10 01")}, 1, 5);

    // 700 arrays, each holding the next, ending in true. Indexes above 255 need references of two
    // bytes, high byte first, which is why this case passes 2 as refSize to assemble().
    std::vector<QByteArray> deep;
    for (int i = 0; i < 700; ++i)
        deep.push_back(hex("a1") + QByteArray(1, char((i + 1) >> 8)) + QByteArray(1, char((i + 1) & 0xff)));
    deep.push_back(hex("09"));

    // The counts are chosen so that they must be held against the bytes left before they are used:
    // af 13 declares 2^60 elements and 5f 12 declares 2147483647 characters, each with one byte of
    // content. The sixteen-byte integers are 2^64 and -2^64, just beyond or well below what 64
    // bits can hold, and must not be cut down to their low half, which is zero in both.
    const struct { const char* name; QByteArray data; const char* fragment; } cases[] = {
        {"truncated", truncated, "invalid integer sizes"},
        {"tiny", QByteArray("bplist00"), "truncated"},
        {"bad magic", badMagic, "not a binary property list"},
        {"offset table outside the file", tableOutside, "offset table"},
        {"object offset outside the data", offsetOutside, "outside the object data"},
        {"invalid integer sizes", badSizes, "invalid integer sizes"},
        {"top object out of range", topOutside, "top object"},
        {"reference out of range", assemble({hex("a1 09")}), "out of range"},
        {"array contains itself", assemble({hex("a1 00")}), "contains itself"},
        {"cycle through two arrays", assemble({hex("a1 01"), hex("a1 00")}), "contains itself"},
        {"huge count", assemble({hex("af 13 1000000000000000 01")}), "past the end"},
        {"huge string", assemble({hex("5f 12 7fffffff 61")}), "past the end"},
        {"count with a bad integer", assemble({hex("af 22 00")}), "invalid count"},
        {"deep nesting", assemble(deep, 2), "nested deeper"},
        {"key not a string", assemble({hex("d1 01 01"), hex("10 01")}), "not a string"},
        {"unknown marker", assemble({hex("f0")}), "unknown object type"},
        {"null marker", assemble({hex("00")}), "unsupported object"},
        {"marker 0x7 (no such type)", assemble({hex("71 61")}), "unknown object type 0x71"},
        {"marker 0x9", assemble({hex("91 61")}), "unknown object type 0x91"},
        {"marker 0xB", assemble({hex("b1 61")}), "unknown object type 0xb1"},
        {"marker 0xE", assemble({hex("e1 61")}), "unknown object type 0xe1"},
        {"integer of 2^64", assemble({hex("14 0000000000000001 0000000000000000")}), "does not fit 64 bits"},
        {"integer below -2^63", assemble({hex("14 ffffffffffffffff 0000000000000000")}), "does not fit 64 bits"},
        {"integer too short", assemble({hex("13 01")}), "past the end"},
        {"odd real", assemble({hex("21 0000")}), "real"},
    };
    // Each case must yield both a null value and its own message; a null alone could come from a
    // different check than the one the case is meant to reach.
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(PropertyList::readBinary(c.data, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.fragment))) << c.name << ": " << error.toStdString();
    }
}

TEST(BinaryPropertyList, SharedReferencesAreReadOnceSoAReferenceBombEndsQuickly)
{
    // 60 arrays that each hold the next one twice: 2^60 paths, 61 objects.
    std::vector<QByteArray> objects;
    // Array i names object i + 1 in both of its places, so the number of paths doubles at each
    // level while the file grows by three bytes plus one offset.
    for (int i = 0; i < 60; ++i)
        objects.push_back(hex("a2") + QByteArray(2, char(i + 1)));
    objects.push_back(hex("09"));
    QString error;
    // Finishing at all is the main check, since a reader that followed every path would not. Only
    // the root is inspected, because walking the result path by path would take just as long.
    const Value v = PropertyList::readBinary(assemble(objects), &error);
    ASSERT_TRUE(v.toArray()) << error.toStdString();
}

TEST(XMLPropertyList, ReadsAHandWrittenFile)
{
    // The blanks matter here: they belong to the value in a string but are ignored around the
    // digits of an integer and inside data. A dictionary whose one key is CF$UID stands for a UID
    // and is not returned as a dictionary.
    const QByteArray file = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Example//DTD PLIST 1.0//EN" "http://example.invalid/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
	<key>name</key>
	<string>  two  spaces &amp; &#x263A; &lt;tag&gt; </string>
	<key>blank</key>
	<string> </string>
	<key>empty</key>
	<string/>
	<key>count</key>
	<integer> -42 </integer>
	<key>hex</key>
	<integer>0x10</integer>
	<key>ratio</key>
	<real>0.5</real>
	<key>exponent</key>
	<real>1E3</real>
	<key>nothing</key>
	<real>nan</real>
	<key>flags</key>
	<array><true/><false/></array>
	<key>when</key>
	<date>2001-01-02T00:00:00Z</date>
	<key>bytes</key>
	<data>
	AAEC
	/w==
	</data>
	<key>ref</key>
	<dict><key>CF$UID</key><integer>3</integer></dict>
	<key>cdata</key>
	<string><![CDATA[<raw> & text]]></string>
</dict>
</plist>
)";
    QString error;
    const Value v = PropertyList::readXML(file, &error);
    ASSERT_TRUE(v.toDictionary()) << error.toStdString();
    // AAEC decodes to 00 01 02 and /w== to ff, so the two lines of data give four bytes. The
    // length is passed explicitly because the first byte is NUL and would end a C string. The date
    // is one day after the start of 2001, hence 86400 seconds.
    EXPECT_TRUE(sameValue(v, Dictionary::create({
        {"name", QString::fromUtf8("  two  spaces & \u263a <tag> ")},
        {"blank", QStringLiteral(" ")},
        {"empty", QString()},
        {"count", -42},
        {"hex", 16},
        {"ratio", 0.5},
        {"exponent", 1000.0},
        {"nothing", std::nan("")},
        {"flags", Array::create({true, false})},
        {"when", fw::Date{86400.0}},
        {"bytes", QByteArray("\x00\x01\x02\xff", 4)},
        {"ref", fw::PropertyListUID::create(3)},
        {"cdata", QStringLiteral("<raw> & text")},
    })));
}

TEST(XMLPropertyList, DeclaredEntitiesAreNeverExpandedButRefused)
{
    const QByteArray declarations = R"(<?xml version="1.0"?>
<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY ext SYSTEM "file:///etc/passwd">]>
)";
    // Covers an entity built from other entities, where &b; would grow to ten times ten
    // characters, and one that names an outside file. The message has to quote the reference
    // itself, which shows that it was refused at the point of use.
    for (const char* use : {"&b;", "&ext;"}) {
        QString error;
        const QByteArray file = declarations + "<plist version=\"1.0\"><array><string>" + use + "</string></array></plist>";
        EXPECT_TRUE(PropertyList::readXML(file, &error).isNull()) << use;
        EXPECT_TRUE(error.contains(QLatin1String(use))) << error.toStdString();
    }
    // A declaration alone is skipped unread.
    const Value v = PropertyList::readXML(declarations + "<plist version=\"1.0\"><string>a</string></plist>", nullptr);
    EXPECT_EQ(v.toString(), QStringLiteral("a"));
}

TEST(XMLPropertyList, BrokenInputIsAnErrorWithAClearMessage)
{
    // The tags are balanced, so the text is well-formed XML and the refusal has to come from the
    // depth limit instead of the parser.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 600; ++i)
        deep += "<array>";
    for (int i = 0; i < 600; ++i)
        deep += "</array>";
    deep += "</plist>";
    // The overflow cases lie one step outside the range: 2^64 in decimal and in hex, and -2^63 -
    // 1. With two keys in a row the message names 'a', the key left waiting, not 'b'. Among the
    // byte sequences, c0 80 is NUL in two bytes, ed a0 80 is U+D800, f4 90 80 80 is U+110000, and
    // e2 82 lacks its third byte.
    const struct { const char* name; QByteArray data; const char* fragment; } cases[] = {
        {"not XML", "hello", "does not parse"},
        {"unclosed", "<plist><dict>", "does not parse"},
        {"no plist element", "<dict/>", "no plist element"},
        {"no value", "<plist version=\"1.0\"/>", "holds no value"},
        {"two values", "<plist><true/><false/></plist>", "more than one"},
        {"unknown element", "<plist><number>1</number></plist>", "unknown element <number>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "'a' has no value"},
        {"two keys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "'a' has no value"},
        {"value without key", "<plist><dict><true/></dict></plist>", "without a key"},
        {"bad integer", "<plist><integer>12x</integer></plist>", "not a number"},
        {"empty integer", "<plist><integer/></plist>", "not a number"},
        {"integer overflow", "<plist><integer>18446744073709551616</integer></plist>", "out of range"},
        {"negative integer overflow", "<plist><integer>-9223372036854775809</integer></plist>", "out of range"},
        {"hex integer overflow", "<plist><integer>0x10000000000000000</integer></plist>", "out of range"},
        {"bad real", "<plist><real>1.2.3</real></plist>", "not a number"},
        {"bad date", "<plist><date>yesterday</date></plist>", "not a date"},
        {"bad base64", "<plist><data>@@@@</data></plist>", "base64"},
        {"element in string", "<plist><string>a<b/></string></plist>", "holds an element"},
        {"text in array", "<plist><array>text</array></plist>", "holds text"},
        {"deep nesting", deep, "nested deeper"},
        // Text that is not what the file claims to be.
        {"byte 0xFF", "<plist><string>a\xff</string></plist>", "not valid UTF-8"},
        {"overlong NUL", "<plist><string>\xc0\x80</string></plist>", "not valid UTF-8"},
        {"encoded surrogate", "<plist><string>\xed\xa0\x80</string></plist>", "not valid UTF-8"},
        {"beyond U+10FFFF", "<plist><string>\xf4\x90\x80\x80</string></plist>", "not valid UTF-8"},
        {"cut sequence", "<plist><string>\xe2\x82</string></plist>", "not valid UTF-8"},
        {"invalid byte in a key", "<plist><dict><key>\x80</key><true/></dict></plist>", "not valid UTF-8"},
        {"unknown entity", "<plist><string>&bogus;</string></plist>", "'&bogus;'"},
        {"unknown entity in a key", "<plist><dict><key>&nbsp;</key><true/></dict></plist>", "'&nbsp;'"},
        {"bare ampersand", "<plist><string>a & b</string></plist>", "'&"},
        {"reference to NUL", "<plist><string>&#0;</string></plist>", "'&#0;'"},
        {"reference to a surrogate", "<plist><string>&#xD800;</string></plist>", "'&#xD800;'"},
        {"reference beyond Unicode", "<plist><string>&#x110000;</string></plist>", "'&#x110000;'"},
        {"reference without digits", "<plist><string>&#x;</string></plist>", "'&#x;'"},
        {"entity in an integer", "<plist><integer>&one;</integer></plist>", "'&one;'"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(PropertyList::readXML(c.data, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.fragment))) << c.name << ": " << error.toStdString();
    }
}

TEST(XMLPropertyList, SharedPartsAreWrittenOutInFullUpToABound)
{
    // The binary reference bomb above read back: written as XML each array would be written 2^60 times.
    std::vector<QByteArray> objects;
    for (int i = 0; i < 60; ++i)
        objects.push_back(hex("a2") + QByteArray(2, char(i + 1)));
    objects.push_back(hex("09"));
    const Value bomb = PropertyList::readBinary(assemble(objects), nullptr);
    ASSERT_TRUE(bomb.toArray());
    QString error;
    // Reading keeps the sharing and so stays small, but XML has no way to refer to an earlier
    // part. The writer has to stop by itself, and it must return nothing instead of the text
    // written so far.
    EXPECT_TRUE(PropertyList::writeXML(bomb, &error).isEmpty());
    EXPECT_TRUE(error.contains("larger than")) << error.toStdString();

    // Moderate sharing is written as though each place held its own copy.
    Value shared = Array::create({"leaf"});
    // Each round places the previous value twice, directly and under "again", so six rounds give
    // 2^6 = 64 leaves from one leaf array.
    for (int i = 0; i < 6; ++i)
        shared = Array::create({shared, Dictionary::create({{"again", shared}})});
    // Builds the same shape without sharing: each call creates new arrays and dictionaries. A
    // named std::function is needed because the lambda calls itself, and it is captured by
    // reference for that reason.
    const std::function<Value(int)> fresh = [&](int level) -> Value {
        if (level == 0)
            return Array::create({"leaf"});
        return Array::create({fresh(level - 1), Dictionary::create({{"again", fresh(level - 1)}})});
    };
    const Value copied = fresh(6);
    const QByteArray xml = PropertyList::writeXML(shared, &error);
    EXPECT_EQ(xml, PropertyList::writeXML(copied, nullptr));
    EXPECT_EQ(xml.count("<string>leaf</string>"), 64);
}

// The bound follows the list's own size: sharing may blow a list up to 16 times its size (or
// 16 MB), never to the gigabyte a 136-byte list once became; a large list without sharing is
// written whole.
TEST(XMLPropertyList, SharedPartsMayGrowTheTextOnlyAFewTimesTheListsSize)
{
    // 22 doublings: about 300 MB written out, from a list of 23 arrays.
    Value doubled = Array::create({"leaf"});
    // 2^22 is 4194304 leaves, and <string>leaf</string> takes 21 characters, so the leaves alone
    // come to about 88 MB before tabs and array tags, far past the bound.
    for (int i = 0; i < 22; ++i)
        doubled = Array::create({doubled, doubled});
    QString error;
    EXPECT_TRUE(PropertyList::writeXML(doubled, &error).isEmpty());
    EXPECT_TRUE(error.contains("larger than 16 MB")) << error.toStdString();

    // 12 doublings, about 300 KB: written as though each place held its own copy.
    Value small = Array::create({"leaf"});
    // Stays below the bound: 2^12 = 4096 leaves of 21 characters are about 86 KB, and the rest is
    // indentation and array tags.
    for (int i = 0; i < 12; ++i)
        small = Array::create({small, small});
    const QByteArray xml = PropertyList::writeXML(small, &error);
    EXPECT_EQ(xml.count("<string>leaf</string>"), 4096);

    // A large list of its own parts: its text is about its size, past the 16 MB.
    const QString big(8 << 20, QLatin1Char('x'));
    const Value large = Array::create({big, Dictionary::create({{"again", big}})});
    const QByteArray text = PropertyList::writeXML(large, &error);
    // Two strings of 8388608 characters are exactly 16 << 20 together, so it is the markup that
    // takes the text above the limit. A flat bound of 16 MB would refuse this list.
    EXPECT_GT(text.size(), 16 << 20) << error.toStdString();
    EXPECT_EQ(PropertyList::readXML(text, nullptr).toArray()->count(), 2);
}

TEST(XMLPropertyList, WritesTheFormatsElements)
{
    // Fixes the details a value comparison would miss: tabs for indentation, closed tags for empty
    // containers, and keys in the order they were given, "k" before "d".
    const QByteArray xml = PropertyList::writeXML(
        Dictionary::create({{"k", Array::create({true, 3, 0.25, "a&b", Array::create()})}, {"d", Dictionary::create()}}), nullptr);
    EXPECT_EQ(xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                              "\t<key>k</key>\n\t<array>\n\t\t<true/>\n\t\t<integer>3</integer>\n\t\t<real>0.25</real>\n"
                              "\t\t<string>a&amp;b</string>\n\t\t<array/>\n\t</array>\n\t<key>d</key>\n\t<dict/>\n</dict>\n</plist>\n"));
    // XML 1.0 has no way to write U+0001, not even as a character reference, so the writer has to
    // refuse the string; text that held it could not be read back.
    QString error;
    EXPECT_TRUE(PropertyList::writeXML(QString(QChar(0x01)), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("U+0001")));
}

TEST(PropertyListFiles, WriteAndReadBack)
{
    QTemporaryDir dir;
    // The new temporary directory has no "sub", so writing succeeds only if the missing directory
    // is created along the way.
    const QString path = dir.filePath(QStringLiteral("sub/list.plist"));
    const Value v = Dictionary::create({{"LMDependency", Array::create({"a.xml", "b.xml"})}});
    ASSERT_TRUE(PropertyList::writePropertyListToFile(v, path, PropertyList::Format::XML));
    EXPECT_TRUE(sameValue(PropertyList::propertyListFromFile(path), v));
    // Capturing starts after the successful read, and the count of exactly one below means that a
    // failed read is logged once, not again by each layer it passes through.
    fw::LogCapture log;
    QString error;
    EXPECT_TRUE(PropertyList::propertyListFromFile(dir.filePath(QStringLiteral("missing.plist")), &error).isNull());
    EXPECT_TRUE(error.contains(QLatin1String("cannot open")));
    EXPECT_EQ(log.count(QStringLiteral("PropertyList - cannot read")), 1);
}

}  // namespace

namespace {

TEST(BinaryPropertyList, ReadsAFileOfAStandardPropertyListLibrary)
{
    // Reads a stored file, so this reader is also held against bytes that the writer under test
    // did not produce. The expected values below describe that file and have to change together
    // with it.
    QFile f(testSourceDir() + QStringLiteral("/Archive/fixtures/standard-tool.bplist"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString error;
    const Value v = PropertyList::propertyListFromData(f.readAll(), &error);
    ASSERT_TRUE(v.toDictionary()) << error.toStdString();
    EXPECT_TRUE(sameValue(v, Dictionary::create({{"name", QString::fromUtf8("K\u00fcche")},
                                                 {"count", 300},
                                                 {"negative", -70000},
                                                 {"big", qint64(1) << 40},
                                                 {"ratio", 0.25},
                                                 {"on", true},
                                                 {"bytes", QByteArray("\x00\x01\x02", 3)},
                                                 {"list", Array::create({1, "two", Array::create(), Dictionary::create()})},
                                                 {"ref", fw::PropertyListUID::create(5)},
                                                 {"when", fw::Date{86400.0}}})));
}

}  // namespace

namespace {

// Every integer the format holds, from -2^63 to 2^64-1.
const quint64 UnsignedMax = std::numeric_limits<quint64>::max();
// The explicit types decide whether a value is signed or unsigned. From 2^63 on a number fits only
// the unsigned type, so the list has both sides of that border: the largest qint64 and the value
// one above it.
const Value IntegerRange[] = {
    std::numeric_limits<qint64>::min(), qint64(-1), qint64(0), qint64(255), qint64(65536),
    std::numeric_limits<qint64>::max(), Value(quint64(1) << 63), Value((quint64(1) << 63) + 1), Value(UnsignedMax - 1),
    Value(UnsignedMax),
};

TEST_P(PropertyListFormats, EveryIntegerOfTheFormatRoundTripsExactly)
{
    auto list = Array::create();
    for (const Value& v : IntegerRange)
        list->addObject(v);
    QString error;
    const QByteArray data = PropertyList::dataFromPropertyList(Value(list), GetParam(), &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const Value back = PropertyList::propertyListFromData(data, &error);
    ASSERT_TRUE(back.toArray()) << error.toStdString();
    ASSERT_EQ(back.toArray()->count(), list->count());
    for (qint64 i = 0; i < list->count(); ++i) {
        const Value& written = (*list)[i];
        const Value& read = (*back.toArray())[i];
        // The bits alone do not identify a number: -2^63 and 2^63 are both in the list and both
        // give 0x8000000000000000 from toUInt64(). Comparing isUnsigned() as well tells the two
        // apart.
        EXPECT_EQ(read.isUnsigned(), written.isUnsigned()) << written.description().toStdString();
        EXPECT_EQ(read.toUInt64(), written.toUInt64()) << written.description().toStdString();
        EXPECT_TRUE(read == written) << written.description().toStdString() << " read as " << read.description().toStdString();
    }
    // -1 and 2^64-1 share their bits but are different values, written apart.
    const Value both = PropertyList::propertyListFromData(
        PropertyList::dataFromPropertyList(Array::create({-1, Value(UnsignedMax)}), GetParam()));
    // Both numbers go into one list, so a writer that looked up duplicates by their 64 bits would
    // store one object and give the same number twice. The descriptions make the difference
    // visible as text.
    ASSERT_TRUE(both.toArray());
    EXPECT_EQ((*both.toArray())[0].description(), "-1");
    EXPECT_EQ((*both.toArray())[1].description(), "18446744073709551615");
}

TEST(BinaryPropertyList, UnsignedIntegersUseSixteenBytesAsTheFormatHasThem)
{
    // The marker and sixteen bytes take up offsets 8 to 24, which puts the one-entry table at 25,
    // or 0x19.
    EXPECT_EQ(PropertyList::writeBinary(Value(UnsignedMax), nullptr).toHex(),
              hex("62706c6973743030 14 0000000000000000 ffffffffffffffff 08"
                  "000000000000 01 01 0000000000000001 0000000000000000 0000000000000019").toHex());
    // The width does not decide the kind. Sixteen bytes holding 5 come back signed, like any value
    // that fits a qint64, while 2^63 comes back unsigned; the same eight low bytes behind marker
    // 13 are read as -2^63.
    const struct { const char* bytes; Value value; } cases[] = {
        {"14 0000000000000000 8000000000000000", Value(quint64(1) << 63)},
        {"14 0000000000000000 0000000000000005", qint64(5)},
        {"14 ffffffffffffffff ffffffffffffffff", qint64(-1)},
        {"13 ffffffffffffffff", qint64(-1)},  // eight bytes are signed
        {"13 8000000000000000", std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases) {
        QString error;
        const Value v = PropertyList::readBinary(assemble({hex(c.bytes)}), &error);
        EXPECT_TRUE(v == c.value && v.isUnsigned() == c.value.isUnsigned()) << c.bytes << ": " << v.description().toStdString();
    }
}

TEST(XMLPropertyList, ReadsTheWholeIntegerRange)
{
    // The lowest and highest numbers the format holds, in decimal and hex; a step further is
    // refused in the test of broken input. 9223372036854775808 is one more than the largest qint64
    // and must turn into an unsigned value rather than an overflow error.
    const struct { const char* text; Value value; } cases[] = {
        {"18446744073709551615", Value(UnsignedMax)},
        {"0xFFFFFFFFFFFFFFFF", Value(UnsignedMax)},
        {"9223372036854775808", Value(quint64(1) << 63)},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"+7", qint64(7)},
    };
    for (const auto& c : cases) {
        QString error;
        const Value v = PropertyList::readXML(QByteArray("<plist><integer>") + c.text + "</integer></plist>", &error);
        EXPECT_TRUE(v == c.value && v.isUnsigned() == c.value.isUnsigned()) << c.text << ": " << error.toStdString();
    }
    // A UID given in the unsigned range reads exactly too.
    const Value uid = PropertyList::readXML("<plist><dict><key>CF$UID</key><integer>18446744073709551615</integer></dict></plist>", nullptr);
    ASSERT_TRUE(uid.as<fw::PropertyListUID>());
    // The largest value shows that the number reaches the UID without passing through a signed or
    // floating type, either of which would change it.
    EXPECT_EQ(uid.as<fw::PropertyListUID>()->value(), UnsignedMax);
}

TEST(XMLPropertyList, ReferencesAndLongTextsReadAndWriteExactly)
{
    // Every reference XML defines resolves; long strings and data survive both ways.
    QString text = QString::fromUtf8("&<>\"' \u00e9\u4e2d\U0001F3E0\t\n\r");
    QString longText;
    // The sample is 13 UTF-16 units long, so this makes 260000 units with markup characters, a
    // surrogate pair and line ends throughout. A plain carriage return in XML is read back as a
    // line feed, so the text returns intact only if the writer puts it out as a reference.
    for (int i = 0; i < 20000; ++i)
        longText += text;
    QByteArray bytes;
    // 300001 is one more than a multiple of three, so the long base64 text ends in two padding
    // characters. As 31 is odd, the pattern runs through all 256 byte values. "one" and "two" add
    // the short forms with two and one padding characters.
    for (int i = 0; i < 300001; ++i)
        bytes.append(char((i * 31) & 0xff));
    const Value original = Dictionary::create({{"refs", text}, {"long", longText}, {"data", bytes}, {"one", QByteArray("x")},
                                               {"two", QByteArray("xy")}});
    const QByteArray xml = PropertyList::writeXML(original, nullptr);
    QString error;
    const Value back = PropertyList::readXML(xml, &error);
    ASSERT_TRUE(back.toDictionary()) << error.toStdString();
    EXPECT_TRUE(sameValue(back, original));

    const Value refs = PropertyList::readXML("<plist><string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1F3E0;&#13;</string></plist>", &error);
    EXPECT_EQ(refs.toString(), QString::fromUtf8("<>&\"'AB\U0001F3E0\r")) << error.toStdString();
    // Base64 as other writers lay it out: lines, indentation, padding.
    const Value data = PropertyList::readXML("<plist><data>\n\t\tAAEC\n\t\tAw==\n\t</data></plist>", &error);
    EXPECT_EQ(data.toData(), QByteArray("\x00\x01\x02\x03", 4)) << error.toStdString();
    // Each text breaks the grouping by four: a single character carries only six bits and cannot
    // make a byte, nothing may follow the padding, and padding cannot come first or stand before a
    // digit.
    for (const char* bad : {"A", "AAA=A", "A===", "=AAA", "AA=A", "AAAAA"}) {
        EXPECT_TRUE(PropertyList::readXML(QByteArray("<plist><data>") + bad + "</data></plist>", &error).isNull()) << bad;
        EXPECT_TRUE(error.contains(QLatin1String("base64"))) << bad;
    }
}

}  // namespace
