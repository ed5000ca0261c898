// The stair shapes: the extensions' formula programs, the file's faults, and a stair's box on
// the floors above it.

#include "FurnitureFixture.h"

#include "Classes/Model/StairShapes.h"

#include <QtCore/QTemporaryDir>

using namespace furniture_test;

namespace {
// Three shapes, each for a different purpose. Shape 0 has a flag and one extension. Shape 1 uses
// variables, conditions and a formula that cannot be parsed. Shape 2 is made of faults: an unknown
// offset name, a value outside an offset, a flag inside one, an unknown tag and a condition
// without value2. The faulty shape still counts, so shape indices follow the position in the file.
const char* const kShapes = R"(<shapes>
  <shape>
    <flag key="banisterLeft"/>
    <offset name="wExtendPos"><value formula="width/2"/></offset>
  </shape>
  <shape>
    <offset name="wExtendNeg"><set name="a" value="10"/><value formula="a*2"/></offset>
    <offset name="dExtendNeg"><value formula="a"/><value formula="missing + 1"/></offset>
    <offset name="wExtendPos">
      <ifless value1="3" value2="3"><value formula="100"/></ifless>
      <iflessorequal value1="3" value2="3"><value formula="7"/></iflessorequal>
      <ifnequal value1="width" value2="0"><value formula="1"/></ifnequal>
    </offset>
    <offset name="dExtendPos"><setmin name="m" value1="5" value2="3"/><value formula="m"/><value formula="(("/></offset>
  </shape>
  <shape>
    <offset name="sideways"><value formula="1"/></offset>
    <value/>
    <offset name="wExtendNeg"><flag key="lost"/></offset>
    <bogus/>
    <ifgreater value1="1"><value formula="2"/></ifgreater>
  </shape>
</shapes>)";

// Parses a literal into a fresh definition. The messages of the parse are logged during this call,
// so a LogCapture has to exist before it.
std::unique_ptr<StairShapeDefinition> read(const char* xml)
{
    auto d = std::make_unique<StairShapeDefinition>();
    d->readFromData(QByteArray(xml));
    return d;
}
}  // namespace

TEST(StairShapes, ExtensionsAreFormulaPrograms)
{
    fw::LogCapture log;
    const auto owned = read(kShapes);
    const StairShapeDefinition& d = *owned;
    ASSERT_EQ(d.shapeCount(), 3);
    fw::Dictionary p;
    p.setObject(fw::Value(100.0f), "width");
    p.setObject(fw::Value(QString("7")), "style");  // not a number: not a variable

    StairShapeExtensions e;
    d.fetchForIndex(0, e, p);
    EXPECT_FLOAT_EQ(e.wExtendPos, 50);
    EXPECT_FLOAT_EQ(e.wExtendNeg + e.dExtendNeg + e.dExtendPos, 0);  // the shape has only one

    // The same struct is passed again, and wExtendPos goes from 50 to 8: a fetch overwrites the
    // old values and does not add to them. Within one offset the values are summed. For dExtendNeg
    // that is a = 10 plus missing + 1 = 1, together 11; for wExtendPos it is 0 + 7 + 1 = 8.
    d.fetchForIndex(1, e, p);
    EXPECT_FLOAT_EQ(e.wExtendNeg, 20);  // a is set to 10 on the way
    EXPECT_FLOAT_EQ(e.dExtendNeg, 11);  // a later extension reads a; a missing name reads 0
    EXPECT_FLOAT_EQ(e.wExtendPos, 8);   // 3 < 3 fails, 3 <= 3 holds, width != 0
    EXPECT_FLOAT_EQ(e.dExtendPos, 3);   // the smaller one; a broken formula adds 0

    ASSERT_TRUE(d.flagsForShapeIndex(0));
    EXPECT_EQ(*d.flagsForShapeIndex(0), QStringList({"banisterLeft"}));
    EXPECT_FALSE(log.contains("index out of bounds"));
}

TEST(StairShapes, FaultsOfTheFileAreLoggedAndSkipped)
{
    fw::LogCapture log;
    const auto owned = read(kShapes);
    const StairShapeDefinition& d = *owned;
    EXPECT_TRUE(log.contains("name not supported"));
    EXPECT_TRUE(log.contains("formulaNode == NULL"));
    EXPECT_TRUE(log.contains("unsupported tag"));
    EXPECT_TRUE(log.contains("'flag' must be defined directly below 'shape'"));
    EXPECT_TRUE(log.contains("value2Node == NULL"));
    // Starts from non-zero values, so the sum of 0 proves that fetching a shape without usable
    // extensions clears all four fields.
    StairShapeExtensions e{1, 2, 3, 4};
    d.fetchForIndex(2, e, fw::Dictionary());
    EXPECT_FLOAT_EQ(e.wExtendNeg + e.dExtendNeg + e.wExtendPos + e.dExtendPos, 0);

    // The two indices just outside the valid range 0 to 2. Here the struct keeps what the caller
    // put in, unlike the fetch of an existing but empty shape above.
    for (int index : {-1, 3}) {
        log.clear();
        StairShapeExtensions kept{1, 2, 3, 4};
        d.fetchForIndex(index, kept, fw::Dictionary());
        EXPECT_TRUE(log.contains("index out of bounds")) << index;
        EXPECT_FLOAT_EQ(kept.wExtendNeg, 1);
        EXPECT_FLOAT_EQ(kept.dExtendPos, 4);
        EXPECT_EQ(d.flagsForShapeIndex(index), nullptr);
    }

    log.clear();
    StairShapeDefinition none;
    none.readFromFile("/nonexistent/FieStairShapes.xml");
    EXPECT_EQ(none.shapeCount(), 0);
    EXPECT_TRUE(log.contains("xmldoc == NULL"));
}

TEST(StairShapes, DeepNestingIsNotRead)
{
    QByteArray xml = "<shapes><shape><offset name=\"wExtendNeg\">";
    // Each condition 1 == 1 holds, so a reader that followed all 10000 levels would arrive at the
    // value 5. The 0 expected below shows that the innermost value was not taken.
    for (int i = 0; i < 10000; ++i)
        xml += "<ifequal value1=\"1\" value2=\"1\">";
    xml += "<value formula=\"5\"/>";
    for (int i = 0; i < 10000; ++i)
        xml += "</ifequal>";
    xml += "</offset></shape></shapes>";
    fw::LogCapture log;
    StairShapeDefinition d;
    d.readFromData(xml);
    EXPECT_TRUE(log.contains("nesting deeper than"));
    StairShapeExtensions e;
    d.fetchForIndex(0, e, fw::Dictionary());
    EXPECT_FLOAT_EQ(e.wExtendNeg, 0);
}

TEST(StairShapes, TheShippedFileHasAShapeForEveryShippedStair)
{
    fw::LogCapture log;
    // The capture is already running here, so if this call is the one that loads the file, its
    // messages are caught.
    StairShapeDefinition& d = StairShapeDefinition::shared();
    EXPECT_EQ(d.shapeCount(), 4);
    EXPECT_FALSE(log.contains("xmldoc"));
}

namespace {
// Feeds the stairs a small shape file written to a temporary directory. The scope is declared
// after source and is therefore destroyed before the object it points to.
struct StairShapeBox : FurnitureFixture {
    struct Source final : IStairShapesSource {
        QString stairShapesPath() override { return path; }
        QString path;
    };
    void SetUp() override
    {
        FurnitureFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The path is handed out at the time of the call, so it has to be set before a stair first
        // asks for its shape.
        source.path = dir.filePath("FieStairShapes.xml");
        QFile f(source.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Shape 0 is empty and shape 1 extends to the north and east. QFile buffers its writes;
        // the text is on disk once f is destroyed at the end of SetUp.
        f.write(R"(<shapes><shape/><shape>
            <offset name="dExtendNeg"><value formula="depth/10"/></offset>
            <offset name="wExtendPos"><value formula="5"/></offset></shape></shapes>)");
    }
    QTemporaryDir dir;
    Source source;
    fw::Seam<IStairShapesSource>::Scope scope{&source};
};
}  // namespace

TEST_F(StairShapeBox, TheBanisterReachesBeyondTheBoxOnTheFloorsAbove)
{
    // The fixture's accessor is released before the block opens one of its own, and that one ends
    // with the block, before open() makes the next.
    accessor.reset();
    Floor* upper = nullptr;
    {
        AccessorDoc a(&document, AccessorReason::EditCommand, true);
        upper = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    open();
    Stair* s = stair({0, 0});
    s->setOrigin({100, 200});
    // Selects the second shape of the file, the one with extensions. The index is stored as a
    // float.
    s->properties()->setObject(fw::Value(1.0f), "shape");
    const fw::Size size = s->size();
    building->selectFloor(floor);
    EXPECT_EQ(s->doGetBoundsIncludingKnobs(), fw::Rect(fw::Point(100, 200), size));  // its own floor: the plain box
    building->selectFloor(upper);
    ASSERT_TRUE(s->topBanisterIsVisible());
    // With a depth of 300 the box would start at y = 200 - 30 = 170 and be 330 high. The x origin
    // stays, since the shape has no wExtendNeg.
    const fw::Rect r = s->doGetBoundsIncludingKnobs();
    EXPECT_DOUBLE_EQ(r.origin.x, 100);
    EXPECT_NEAR(r.origin.y, 200 - size.height / 10, 1e-3);
    EXPECT_NEAR(r.size.width, size.width + 5, 1e-3);
    EXPECT_NEAR(r.size.height, size.height * 1.1, 1e-3);
    const KnobMargins m = s->knobMargins();
    EXPECT_NEAR(m.east, 5, 1e-3);
    EXPECT_NEAR(m.north, size.height / 10, 1e-3);
}
