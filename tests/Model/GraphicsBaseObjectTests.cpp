// Property dictionaries, typed reads, gesture brackets and the archived form of the base object.
#include "ModelFixtures.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Size;

namespace {
// Overrides a single hook and leaves the methods meant for subclasses as the base has them, so the
// tests can reach the base's fallback values and messages.
class PlainObject : public GraphicsBaseObject {
    FW_OBJECT(PlainObject, GraphicsBaseObject)
public:
    // Tells three outcomes apart: -2 means the hook was not called, -1 that it was called after
    // the index had been removed, and any other value is the index it saw.
    int endResizeSawIndex = -2;
    void endResizeObject(AccessorServices*) override
    {
        endResizeSawIndex = properties()->containsKey("currentResizeHandleIndex") ? currentResizeHandleIndex() : -1;
    }
};
}  // namespace
FW_DEFINE_CLASS(PlainObject, GraphicsBaseObject, fw::NotArchivable)

TEST(GraphicsBaseObject, StandardKeysComeOnlyWithAddStandardProperties)
{
    auto layer = fw::make<TestLayer>();
    auto o = fw::make<PlainObject>();
    o->initWithGraphicsLayer(layer.get());
    EXPECT_TRUE(o->properties()->isEmpty());
    EXPECT_TRUE(o->userInterfaceProperties()->isEmpty());
    EXPECT_TRUE(o->isValid());
    EXPECT_EQ(o->hostGraphicsLayer(), layer.get());
    o->addStandardProperties();
    // Lists are compared element by element, so the order of the keys counts as well as their
    // names.
    EXPECT_EQ(o->properties()->allKeys(), QStringList({"mconfigEditorKey", "origin", "hidden", "rotation"}));
    EXPECT_EQ(o->properties()->objectForKey("mconfigEditorKey").toString(), QString(""));
    EXPECT_EQ(o->origin(), Point(0, 0));
    EXPECT_FALSE(o->boolForPropertyKey("hidden"));
    EXPECT_FLOAT_EQ(o->rotation(), 0);

    o->disconnectFromGraphicsLayer();
    EXPECT_FALSE(o->isValid());
    fw::LogCapture log;
    // A null layer is reported in the log but not refused: the object that became invalid by
    // disconnecting is valid again afterwards.
    o->setHostGraphicsLayer(nullptr);
    EXPECT_TRUE(log.contains("-[GraphicsBaseObject setHostGraphicsLayer:] - pHostGraphicsLayer == NULL"));
    EXPECT_TRUE(o->isValid());
}

TEST(GraphicsBaseObject, TypedReadsAnswerNeutralValuesForMissingOrOtherKinds)
{
    auto o = fw::make<PlainObject>();
    // The properties can be used without a host layer.
    o->initWithGraphicsLayer(nullptr);
    o->properties()->setObject(42, "number");
    o->properties()->setObject(fw::Rect(1, 2, 3, 4), "rect");
    EXPECT_EQ(o->rectForPropertyKey("missing"), fw::Rect());
    EXPECT_EQ(o->rectForPropertyKey("rect"), fw::Rect(1, 2, 3, 4));
    EXPECT_EQ(o->intForPropertyKey("number"), 42);
    // The value was stored as an integer and is still readable as a float. Conversion works
    // between numbers, while the string, colour and data reads below answer null for it.
    EXPECT_FLOAT_EQ(o->floatForPropertyKey("number"), 42);
    EXPECT_EQ(o->sizeForPropertyKey("missing"), Size());
    EXPECT_TRUE(o->stringForPropertyKey("number").isNull());  // a number is not handed out as a string
    EXPECT_TRUE(o->colorForPropertyKey("number").isNull());
    EXPECT_TRUE(o->dataForPropertyKey("number").isNull());
}

TEST(GraphicsBaseObject, GestureBracketsSetAndClearTheirState)
{
    TestAccessor accessor;
    auto o = fw::make<PlainObject>();
    o->initWithGraphicsLayer(nullptr);
    o->addStandardProperties();
    // The perform methods take the accessor wrapped in a value, whereas moveObjectTo and
    // rotateObjectBy take the plain pointer.
    o->performBeginMoveObject(accessor.wrapped());
    EXPECT_TRUE(o->isBeingDragged());
    EXPECT_TRUE(o->moveObjectTo(Point(5, 6), Point(), &accessor));
    EXPECT_EQ(o->origin(), Point(5, 6));
    o->performEndMoveObject(accessor.wrapped());
    EXPECT_FALSE(o->isBeingDragged());

    o->performBeginResizeObject(2, accessor.wrapped());
    EXPECT_EQ(o->currentResizeHandleIndex(), 2);
    // The order inside the end call matters: endResizeObject runs first and the index key is
    // removed after it. The other way round the hook would record -1 instead of 2.
    o->performEndResizeObject(accessor.wrapped());
    EXPECT_EQ(o->endResizeSawIndex, 2);  // the hook still sees the index
    EXPECT_FALSE(o->properties()->containsKey("currentResizeHandleIndex"));

    o->rotateObjectBy(45, &accessor);
    EXPECT_FLOAT_EQ(o->rotation(), 45);
    o->setOriginBeforeDragging(Point(1, 1));
    // Storing a null value removes the key instead of keeping an entry that holds null.
    o->setOriginBeforeDragging(fw::Value());
    EXPECT_FALSE(o->properties()->containsKey("originBeforeDragging"));

    // Opened just before the four calls that subclasses should overwrite, so the count of 4 means
    // one message for each. The message names the object's actual class, PlainObject, although the
    // method belongs to the base.
    fw::LogCapture log;
    EXPECT_EQ(o->bounds(1), fw::Rect());
    EXPECT_TRUE(o->boundsForViewFrameCheck(1).isEmpty);
    EXPECT_EQ(o->minimumFrameSize(), Size(10, 10));
    EXPECT_EQ(o->maximumBoxSize(), (SBDimension{10000, 10000, 10000}));
    EXPECT_EQ(log.count("has to be overwritten by subclasses! ('PlainObject')"), 4);
    EXPECT_TRUE(log.contains("-[GraphicsBaseObject bounds:] - has to be overwritten by subclasses! ('PlainObject')"));
}

TEST(GraphicsBaseObject, ArchivingKeepsUnknownKeysAndDefaultsForMissingOnes)
{
    auto layer = fw::make<TestLayer>();
    auto box = TestBox::boxIn(layer.get(), Point(5, 6), Size(120, 40));
    // No class here knows this key; it has to survive the round trip unchanged.
    box->properties()->setObject(QString("kept"), "someoneElsesKey");
    box->properties()->setObject(fw::Color::calibratedRGB(1, 0, 0), "tint");
    // Taking the two keys out before archiving leaves the reader to supply them. They come back
    // below as false and 80, while origin and size come from the archive.
    box->properties()->removeObjectForKey("hidden");
    box->properties()->removeObjectForKey("height");

    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(box.get()));
    ASSERT_FALSE(data.isEmpty());
    QString error;
    auto read = fw::ref_cast<TestBox>(fw::KeyedUnarchiver::unarchivedObjectOfClass(TestBox::staticClass(), data, &error));
    // A failed read or a wrong class gives a null reference, so the test stops here, with the
    // error text, before using it.
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->origin(), Point(5, 6));
    EXPECT_EQ(read->size(), Size(120, 40));
    EXPECT_EQ(read->properties()->objectForKey("someoneElsesKey").toString(), QString("kept"));
    EXPECT_EQ(read->properties()->objectForKey("tint").toColor(), fw::Color::calibratedRGB(1, 0, 0));
    EXPECT_FALSE(read->boolForPropertyKey("hidden"));            // default of the reading class
    EXPECT_TRUE(read->properties()->containsKey("hidden"));
    EXPECT_FLOAT_EQ(read->floatForPropertyKey("height"), 80);    // default of the reading class
    EXPECT_FLOAT_EQ(read->floatForPropertyKey("maxwidth"), 500);
    EXPECT_TRUE(read->userInterfaceProperties()->isEmpty());
    // The host layer does not come back with the object, which is valid without one all the same.
    EXPECT_EQ(read->hostGraphicsLayer(), nullptr);
    EXPECT_TRUE(read->isValid());
}

TEST(GraphicsBaseObject, BrokenOrMissingPropertiesDataLeavesThePropertiesAlone)
{
    auto layer = fw::make<TestLayer>();
    auto box = TestBox::boxIn(layer.get(), Point(5, 6), Size(120, 40));
    // A copy is needed because the box's dictionary can change in place; comparing it with itself
    // would prove nothing.
    const auto before = box->properties()->copy();
    fw::LogCapture quiet;
    // Unreadable bytes and empty data both answer false, and neither may leave a partly changed
    // dictionary behind.
    EXPECT_FALSE(box->setPropertiesFromData(QByteArray("not an archive")));
    EXPECT_FALSE(box->setPropertiesFromData(QByteArray()));
    EXPECT_TRUE(box->properties()->isEqual(before.get()));

    auto other = TestBox::boxIn(layer.get(), Point(1, 1), Size(10, 10));
    other->properties()->setObject(3.5f, "rotation");
    // Readable data takes over from what the box had: the origin goes from (5, 6) to (1, 1)
    // together with the new rotation.
    EXPECT_TRUE(box->setPropertiesFromData(other->propertiesData()));
    EXPECT_FLOAT_EQ(box->rotation(), 3.5f);
    EXPECT_EQ(box->origin(), Point(1, 1));
}

TEST(GraphicsBaseObject, OriginOfAnswersThePlanObjectsOriginAndZeroForAnythingElse)
{
    auto o = fw::make<PlainObject>();
    o->initWithGraphicsLayer(fw::make<TestLayer>().get());
    o->addStandardProperties();
    o->properties()->setObject(fw::Value(Point(12.5, -3)), "origin");
    EXPECT_EQ(originOf(o.get()), Point(12.5, -3));
    // An object of another class and a null pointer both answer (0, 0), so a caller cannot tell
    // them from a plan object that sits at the origin.
    EXPECT_EQ(originOf(fw::make<fw::Array>().get()), Point(0, 0));
    EXPECT_EQ(originOf(nullptr), Point(0, 0));
}
