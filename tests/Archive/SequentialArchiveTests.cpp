/*
 * Checks the sequential archive, a compact byte stream of tagged values, from three sides: values
 * that go out through Archiver and back through Unarchiver, the exact bytes written, and the
 * errors for damaged input or values that cannot be stored. Unlike a property list, an archive
 * here can hold null, points, sizes, rectangles, ranges and colours, and it keeps single-precision
 * reals apart from double ones. Failures must return a null value or empty data, fill in the error
 * and write one line to the log.
 */
#include "ArchiveTestSupport.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

using fw::Archiver;
using fw::Array;
using fw::Dictionary;
using fw::Unarchiver;
using fw::Value;
using archivetest::hex;
using archivetest::sameValue;

namespace {

// The entry "list" holds 1, 1.0f, 1.0 and true, which are equal as numbers and differ only in
// kind, so a format that stored just the number would fail here. It also holds a null, which a
// property list refuses.
TEST(SequentialArchive, RoundTripKeepsEveryKindApart)
{
    // A property dictionary as the plan objects keep it.
    const Value properties = Dictionary::create({
        {"mconfigEditorKey", QString()},
        {"origin", fw::Point(12.5, -3)},
        {"size", fw::Size(100, 100)},
        {"frame", fw::Rect(1, 2, 3, 4)},
        {"range", fw::Range(3, 9)},
        {"hidden", false},
        {"locked", true},
        {"rotation", 0},
        {"height", 150.0f},
        {"ratio", 0.1},
        {"count", qint64(1) << 50},
        {"name", QString::fromUtf8("K\u00fcche \U0001F3E0")},
        {"color", fw::Color::calibratedWhite(0.5, 0.75)},
        {"deviceColor", fw::Color::deviceRGB(0.1, 0.2, 0.3)},
        {"thumbnail", QByteArray("\x00\xff\x10", 3)},
        {"saved", fw::Date{1234.5}},
        {"list", Array::create({Value(), 1, 1.0f, 1.0, true, Array::create(), Dictionary::create()})},
    });
    QString error;
    const QByteArray data = Archiver::archivedDataWithRootObject(properties, &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const Value back = Unarchiver::unarchiveObjectWithData(data, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(sameValue(back, properties));
    // A colour on its own, as material configurations keep it.
    EXPECT_EQ(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(fw::Color::calibratedRGB(1, 0, 0.5))),
              Value(fw::Color::calibratedRGB(1, 0, 0.5)));
}

TEST(SequentialArchive, ByteLayoutIsTheDocumentedOne)
{
    const QByteArray data = Archiver::archivedDataWithRootObject(
        Dictionary::create({{"a", Array::create({true, 1, 2.0f, "\u00e9"})}, {"p", fw::Point(1, -2)}}));
    // Numbers are little-endian, unlike those of the binary property list. Strings carry a count
    // of UTF-16 units and then the units with no terminator, so "a" is 01000000 6100. Keys have no
    // tag because they can only be strings, while a string used as a value has tag 06. Entries
    // keep the order in which they were given.
    const QByteArray expected = hex("46575341 01"                 // "FWSA", version 1
                                    "0f 02000000"                 // dictionary of 2
                                    "01000000 6100"               // key "a"
                                    "0e 04000000"                 // array of 4
                                    "02"                          // true
                                    "03 0100000000000000"         // integer 1
                                    "04 00000040"                 // float 2.0
                                    "06 01000000 e900"            // string "\u00e9"
                                    "01000000 7000"               // key "p"
                                    "09 000000000000f03f 00000000000000c0");  // point (1, -2)
    EXPECT_EQ(data.toHex(), expected.toHex());
}

TEST(SequentialArchive, BrokenInputIsAnErrorWithAClearMessage)
{
    // Ends in an eight-byte integer, so cutting three bytes leaves five of its eight and the end
    // of data is met in the middle of a value.
    const QByteArray valid = Archiver::archivedDataWithRootObject(Array::create({"abc", 1}));
    QByteArray deep = hex("46575341 01");
    for (int i = 0; i < 600; ++i)
        deep += hex("0e 01000000");
    deep += hex("00");
    // A declared count has to be held against the bytes that remain before room is made for it:
    // ffffffff asks for 4294967295 elements with one byte left, and 00000010 is 268435456 entries
    // with none. In the colour case the 32 bytes after the space number leave that number as the
    // thing reported.
    const struct { const char* name; QByteArray data; const char* fragment; } cases[] = {
        {"empty", QByteArray(), "not a sequential archive"},
        {"wrong magic", hex("46575342 01 00"), "not a sequential archive"},
        {"newer version", hex("46575341 02 00"), "version 2 is not readable"},
        {"truncated", valid.left(valid.size() - 3), "truncated"},
        {"trailing bytes", valid + "x", "1 bytes after its value"},
        {"unknown tag", hex("46575341 01 7f"), "unknown value tag 0x7f"},
        {"huge array", hex("46575341 01 0e ffffffff 00"), "more than the data holds"},
        {"huge string", hex("46575341 01 06 ffffff7f 4100"), "more than the data holds"},
        {"huge dictionary", hex("46575341 01 0f 00000010"), "more than the data holds"},
        {"duplicate key", hex("46575341 01 0f 02000000 01000000 6100 01 01000000 6100 01"), "key 'a' twice"},
        {"bad colour space", hex("46575341 01 0d 09") + QByteArray(32, '\0'), "unknown colour space 9"},
        {"deep nesting", deep, "nested deeper"},
    };
    // The count of exactly one matters for nested input, where an error found hundreds of levels
    // down must not be logged again at each level on the way out.
    for (const auto& c : cases) {
        fw::LogCapture log;
        QString error;
        EXPECT_TRUE(Unarchiver::unarchiveObjectWithData(c.data, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.fragment))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Unarchiver - ")), 1) << c.name;
    }
}

TEST(SequentialArchive, OnlyTheClosedSetOfValuesIsWritten)
{
    // An array that contains itself has no finite sequence of bytes, so the writer must notice the
    // cycle instead of following it.
    auto cyclic = Array::create();
    cyclic->addObject(cyclic);
    const struct { Value value; const char* fragment; } cases[] = {
        {Array::create({fw::make<fw::Object>()}), "class Object"},
        {Dictionary::create({{"p", Value::pointer(nullptr)}}), "pointer"},
        {cyclic, "contains itself"},
    };
    for (const auto& c : cases) {
        fw::LogCapture log;
        QString error;
        EXPECT_TRUE(Archiver::archivedDataWithRootObject(c.value, &error).isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.fragment))) << error.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Archiver - ")), 1);
    }
    // Has to wait until the loop is done, because the last case needs the array to contain itself;
    // emptying it ends the hold it has on itself.
    cyclic->removeAllObjects();
}

}  // namespace
