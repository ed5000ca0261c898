/*
 * Builds small object graphs of floors, walls, nodes and gaps, writes them with the keyed
 * archiver, reads them back and checks that values, classes and shared links survive. The model
 * classes each write and read their own keys, and a sequential archive of their properties travels
 * inside the keyed one as plain data. Classes are registered by name with the runtime so that the
 * decoder can find them from an archive. A second group of helpers assembles property lists by
 * hand, entry by entry, to feed the decoder malformed input and check the message it fails with.
 * The remaining tests cover nesting depth, fixtures stored on disk and objects the archiver
 * refuses.
 */
#include "ArchiveTestSupport.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Coding.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"
#include "tests/support/TestPaths.h"
#include <QtCore/QFile>
#include <limits>

using fw::Array;
using fw::Dictionary;
using fw::KeyedArchiver;
using fw::KeyedUnarchiver;
using fw::Ref;
using fw::Value;
using archivetest::sameValue;

// A small plan model shaped like the real one: a floor holds nodes and walls, walls hold
// their nodes and gaps, gaps hold their wall, all with back references; properties go as a
// sequential archive under "propertiesData".
namespace archivetest {

class TestFloor;

// The coding methods are defined further down because decoding names TestFloor as the wanted
// class, and that needs the complete type. Subclasses call these versions first and stop when
// decoding returns false.
class TestItem : public fw::Object, public fw::Coding {
    FW_OBJECT(TestItem, fw::Object)
public:
    Ref<Dictionary> properties = fw::make<Dictionary>();
    TestFloor* floor = nullptr;      // back link, not retained
    fw::Object* document = nullptr;  // from the decoder
    fw::Object* building = nullptr;

    void encodeWithCoder(KeyedArchiver& coder) override;
    bool initWithCoder(KeyedUnarchiver& coder) override;
};

class TestFloor : public fw::Object, public fw::Coding {
    FW_OBJECT(TestFloor, fw::Object)
public:
    QString unique;
    Ref<Array> walls = fw::make<Array>();
    Ref<Array> nodes = fw::make<Array>();

    // The body has to come after TestWall and TestNode are complete, since it casts the list
    // entries to them.
    ~TestFloor() override;  // breaks the links of its walls and nodes, which hold each other

    void encodeWithCoder(KeyedArchiver& coder) override
    {
        // An empty name writes no key at all. Reading accepts a floor without "_unique", so the
        // key may be left out, while both lists are required.
        if (!unique.isEmpty())
            coder.encodeObject(unique, "_unique");
        // Walls go before nodes. In a chain this makes the archiver enter at the first wall and
        // reach the rest through links, which is what gives the deep nesting its tests rely on.
        coder.encodeObject(walls, "_walls");
        coder.encodeObject(nodes, "_nodes");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override;
};

class TestNode : public TestItem {
    FW_OBJECT(TestNode, TestItem)
public:
    Ref<Array> walls = fw::make<Array>();
    void encodeWithCoder(KeyedArchiver& coder) override
    {
        TestItem::encodeWithCoder(coder);
        coder.encodeObject(walls, "_walls");
    }
    // The decoded array replaces the default one, so a node whose "_walls" yields no array is
    // refused rather than left with a null list.
    bool initWithCoder(KeyedUnarchiver& coder) override
    {
        if (!TestItem::initWithCoder(coder))
            return false;
        walls = coder.decodeArrayForKey("_walls");
        return walls != nullptr;
    }
};

class TestGap;

class TestWall : public TestItem {
    FW_OBJECT(TestWall, TestItem)
public:
    // These are owning references, and a node's list owns its walls in turn, so a wall and its
    // node keep each other alive until the floor's destructor cuts the links.
    Ref<TestNode> originNode, destinationNode;
    Ref<Array> gaps = fw::make<Array>();
    void encodeWithCoder(KeyedArchiver& coder) override
    {
        TestItem::encodeWithCoder(coder);
        coder.encodeObject(originNode, "_originNode");
        coder.encodeObject(destinationNode, "_destinationNode");
        coder.encodeObject(gaps, "_gaps");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override
    {
        if (!TestItem::initWithCoder(coder))
            return false;
        // Walls and nodes refer to each other, so one of the two is handed out before its own
        // initWithCoder has finished. Keep the reference only; do not look at the contents of the
        // node here.
        originNode = coder.decodeObjectOfClass<TestNode>("_originNode");
        destinationNode = coder.decodeObjectOfClass<TestNode>("_destinationNode");
        gaps = coder.decodeArrayForKey("_gaps");
        return !coder.hasFailed();
    }
};

// Adds no state and inherits the coding of TestWall. It exists so that a list of walls holds two
// classes, which shows whether the exact class of an entry survives the trip.
class TestVirtualWall : public TestWall {
    FW_OBJECT(TestVirtualWall, TestWall)
};

class TestGap : public TestItem {
    FW_OBJECT(TestGap, TestItem)
public:
    // The wall owns the gap through its gaps list, so an owning link back would form a cycle that
    // the floor's destructor does not cut.
    fw::Object* wall = nullptr;  // not retained
    QString unique;
    qint32 cardinal = 0;
    bool isImported = false;
    void encodeWithCoder(KeyedArchiver& coder) override
    {
        TestItem::encodeWithCoder(coder);
        coder.encodeObject(unique, "_unique");
        // A gap without a wall writes no "_wall" key, and the reader asks for the key before
        // decoding it. The two conditions belong together.
        if (wall)
            coder.encodeObject(wall, "_wall");
        coder.encodeInt32(cardinal, "_cardinal");
        // Goes through encodeObject as a boxed value, not through encodeBool, so it has to be read
        // with decodeObjectForKey and converted.
        coder.encodeObject(isImported, "_isImported");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override
    {
        if (!TestItem::initWithCoder(coder))
            return false;
        unique = coder.decodeStringForKey("_unique");
        // The temporary reference is dropped at the end of this statement, so the wall needs
        // another owner. In the sample graph that is the floor's walls list.
        if (coder.containsValueForKey("_wall"))
            wall = coder.decodeObjectOfClass<TestWall>("_wall").get();
        cardinal = coder.decodeInt32ForKey("_cardinal");
        isImported = coder.decodeObjectForKey("_isImported").toBool();
        // A wrongly typed or oversized value marks the decoder as failed instead of stopping this
        // method. For a "_cardinal" holding a string the lines above still run to the end, and the
        // false returned here refuses the gap.
        return !coder.hasFailed();
    }
};

// Archivable but cannot decode itself.
class TestPlain : public fw::Object {
    // Registered below as archivable but without fw::Coding, so it passes the check on the class
    // flag and fails the one for coding methods. The tests use it in both directions, writing and
    // reading.
    FW_OBJECT(TestPlain, fw::Object)
};

// Refuses every archive it is given.
class TestRefusing : public fw::Object, public fw::Coding {
    FW_OBJECT(TestRefusing, fw::Object)
public:
    void encodeWithCoder(KeyedArchiver&) override {}
    // Returns false without marking the coder as failed, so the error "could not be initialised"
    // has to come from the unarchiver noticing the result.
    bool initWithCoder(KeyedUnarchiver&) override { return false; }
};

// Holds every value kind under keys.
class TestAllKinds : public fw::Object, public fw::Coding {
    FW_OBJECT(TestAllKinds, fw::Object)
public:
    bool b = false;
    qint32 i32 = 0;
    qint64 i64 = 0;
    float f = 0;
    double d = 0;
    QByteArray data;
    QString string;
    fw::Point point;
    fw::Size size;
    fw::Rect rect;
    Value boxed;
    // Starts as true so that a false after decoding proves that initWithCoder ran and the checks
    // on the missing key came out as expected.
    bool hadAbsent = true;

    void encodeWithCoder(KeyedArchiver& c) override
    {
        c.encodeBool(b, "bool");
        c.encodeInt32(i32, "int32");
        c.encodeInt64(i64, "int64");
        c.encodeFloat(f, "float");
        c.encodeDouble(d, "double");
        c.encodeData(data, "data");
        c.encodeString(string, "string");
        c.encodePoint(point, "point");
        c.encodeSize(size, "size");
        c.encodeRect(rect, "rect");
        c.encodeObject(boxed, "boxed");
    }
    bool initWithCoder(KeyedUnarchiver& c) override
    {
        b = c.decodeBoolForKey("bool");
        i32 = c.decodeInt32ForKey("int32");
        i64 = c.decodeInt64ForKey("int64");
        f = c.decodeFloatForKey("float");
        d = c.decodeDoubleForKey("double");
        data = c.decodeDataForKey("data");
        string = c.decodeStringForKey("string");
        point = c.decodePointForKey("point");
        size = c.decodeSizeForKey("size");
        rect = c.decodeRectForKey("rect");
        boxed = c.decodeObjectForKey("boxed");
        // Probes a key that is not written: it must be reported as absent, read as 0 and read as a
        // null object. None of these may fail the decoder, because the return below would then
        // refuse the whole object.
        hadAbsent = c.containsValueForKey("absent") || c.decodeInt32ForKey("absent") != 0 || !c.decodeObjectForKey("absent").isNull();
        return !c.hasFailed();
    }
};

void TestItem::encodeWithCoder(KeyedArchiver& coder)
{
    // The properties become opaque bytes here, so the values in them get no entries in the keyed
    // archive's object table and are not shared with objects outside the dictionary.
    coder.encodeData(fw::Archiver::archivedDataWithRootObject(properties), "propertiesData");
    // Written without a check for null: a lone TestNode with no floor still archives, which the
    // case "root of the wrong class" depends on.
    coder.encodeObject(floor, "_floor");
}

bool TestItem::initWithCoder(KeyedUnarchiver& coder)
{
    // The context comes from the decoder, not from the archive. A plain KeyedUnarchiver does not
    // answer these selectors, so both pointers then keep their null default.
    if (coder.respondsToSelector("document"))
        document = coder.performSelector("document").toObject();
    if (coder.respondsToSelector("building"))
        building = coder.performSelector("building").toObject();
    // Only the raw pointer is kept, since the floor owns its items and an owning link back would
    // keep both alive for good. An item must therefore not use this pointer after its floor is
    // gone.
    floor = coder.decodeObjectOfClass<TestFloor>("_floor").get();
    const Value stored = fw::Unarchiver::unarchiveObjectWithData(coder.decodeDataForKey("propertiesData"));
    // Entries are merged into the dictionary made by the member's initialiser. When the stored
    // value is no dictionary, that one stays in place and empty, so properties is not null after
    // decoding.
    if (Dictionary* d = stored.toDictionary())
        properties->addEntriesFromDictionary(*d);
    return !coder.hasFailed();
}

// Walls own their nodes and nodes own their walls, so reference counts alone would not free them.
// The lists still hold their entries while the links are cut, which means that no release runs
// from wall to node to wall down a long chain; afterwards the lists let go of objects that no
// longer own each other.
TestFloor::~TestFloor()
{
    for (Array* list : {walls.get(), nodes.get()}) {
        // A list can be null when decoding failed, and the half-read floor is destroyed all the
        // same.
        if (!list)
            continue;
        for (int i = 0; i < list->count(); ++i) {
            // The cast also matches TestVirtualWall, so derived walls are unlinked too.
            if (auto* wall = dynamic_cast<TestWall*>(list->objectAtIndex(i).toObject())) {
                wall->originNode = nullptr;
                wall->destinationNode = nullptr;
            } else if (auto* node = dynamic_cast<TestNode*>(list->objectAtIndex(i).toObject())) {
                // The list is replaced, not emptied in place, which also works for a node whose
                // own decoding left it without a list.
                node->walls = fw::make<Array>();
            }
        }
    }
}

// The class passed for each list applies to the elements: a TestVirtualWall in "_walls" is
// accepted as a kind of TestWall, a TestNode there fails the decoder. A missing list makes the
// floor unusable and is refused.
bool TestFloor::initWithCoder(KeyedUnarchiver& coder)
{
    unique = coder.decodeStringForKey("_unique");
    walls = coder.decodeArrayOfObjectsOfClass(TestWall::staticClass(), "_walls");
    nodes = coder.decodeArrayOfObjectsOfClass(TestNode::staticClass(), "_nodes");
    return walls && nodes;
}

// The document's decoder: answers document and building while the archive is read.
class TestDocumentUnarchiver : public KeyedUnarchiver {
    FW_OBJECT(TestDocumentUnarchiver, KeyedUnarchiver)
public:
    // Both are borrowed and must be set before the first object is decoded, because items copy
    // them during their own initWithCoder. The caller keeps the objects alive.
    fw::Object* document = nullptr;
    fw::Object* building = nullptr;
};

// Items look these methods up by name through respondsToSelector and performSelector, so the
// strings must match those in TestItem::initWithCoder. The static casts hold because the methods
// are added to the class of TestDocumentUnarchiver alone.
static void setupTestDocumentUnarchiver(fw::Class& c)
{
    c.addMethod("document", [](fw::Object* o, const fw::Arguments&) { return Value(static_cast<TestDocumentUnarchiver*>(o)->document); });
    c.addMethod("building", [](fw::Object* o, const fw::Arguments&) { return Value(static_cast<TestDocumentUnarchiver*>(o)->building); });
}

// The registered name is what an archive stores under "$classname" and what the decoder looks up,
// so renaming one of these classes makes the stored fixtures unreadable. The flag says whether the
// class may appear in an archive at all; the decoder itself is not meant to.
FW_DEFINE_CLASS(TestItem, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(TestFloor, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(TestNode, TestItem, fw::Archivable)
FW_DEFINE_CLASS(TestWall, TestItem, fw::Archivable)
FW_DEFINE_CLASS(TestVirtualWall, TestWall, fw::Archivable)
FW_DEFINE_CLASS(TestGap, TestItem, fw::Archivable)
FW_DEFINE_CLASS(TestPlain, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(TestRefusing, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(TestAllKinds, fw::Object, fw::Archivable)
FW_DEFINE_CLASS_WITH(TestDocumentUnarchiver, KeyedUnarchiver, fw::NotArchivable, setupTestDocumentUnarchiver)

}  // namespace archivetest

namespace {

using namespace archivetest;

// A floor with two nodes, a wall and a virtual wall between them, and a gap in the wall.
Ref<TestFloor> makeFloor()
{
    // The archive of this graph is compared byte for byte with the fixture small-floor.bplist, so
    // a change to a value, a key or the shape made here breaks that test.
    auto floor = fw::make<TestFloor>();
    floor->unique = QStringLiteral("floor-1");
    auto a = fw::make<TestNode>(), b = fw::make<TestNode>();
    auto wall = fw::make<TestWall>();
    Ref<TestWall> virtualWall = fw::make<TestVirtualWall>();
    auto gap = fw::make<TestGap>();
    // Both walls are added in the same order to the floor and to each node, so index 0 is the
    // plain wall and index 1 the virtual one in all three lists. The tests index by that.
    for (TestWall* w : {wall.get(), virtualWall.get()}) {
        w->originNode = a;
        w->destinationNode = b;
        w->floor = floor.get();
        floor->walls->addObject(Ref<fw::Object>(w));
        a->walls->addObject(Ref<fw::Object>(w));
        b->walls->addObject(Ref<fw::Object>(w));
    }
    a->floor = b->floor = gap->floor = floor.get();
    a->properties->setObject(fw::Point(10, 20.5), "origin");
    // A float on purpose: the test checks that it comes back as a float and not widened to a
    // double.
    wall->properties->setObject(18.0f, "lineWidth");
    wall->properties->setObject(fw::Color::calibratedRGB(0.5, 0.25, 1), "color");
    wall->gaps->addObject(gap);
    gap->wall = wall.get();
    gap->unique = QStringLiteral("gap-1");
    gap->cardinal = -3;
    gap->isImported = true;
    floor->nodes->addObject(a);
    floor->nodes->addObject(b);
    return floor;
}

// A floor whose walls form one chain (node i - wall i - node i+1), listed wall first: every
// link nests the archive three levels deeper, as the plans of a large grid do.
Ref<TestFloor> makeChain(int wallCount)
{
    // For wallCount 2 this gives nodes n0, n1, n2 with w0 joining n0 and n1, and w1 joining n1 and
    // n2. Node n1 then lists w0 and w1, the end nodes one wall each. The three levels per link are
    // the wall, its destination node and that node's walls array, which leads to the next wall.
    auto floor = fw::make<TestFloor>();
    floor->unique = QStringLiteral("chain");
    Ref<TestNode> previous = fw::make<TestNode>();
    previous->floor = floor.get();
    floor->nodes->addObject(previous);
    for (int i = 0; i < wallCount; ++i) {
        auto next = fw::make<TestNode>();
        next->floor = floor.get();
        // The node made in round i sits at position i + 1 in the floor's list, so its "index" is
        // one less than its position. The first node carries no "index".
        next->properties->setObject(i, "index");
        auto wall = fw::make<TestWall>();
        wall->floor = floor.get();
        wall->originNode = previous;
        wall->destinationNode = next;
        wall->properties->setObject(i, "index");
        previous->walls->addObject(wall);
        next->walls->addObject(wall);
        floor->walls->addObject(wall);
        floor->nodes->addObject(next);
        previous = next;
    }
    return floor;
}

// Every wall joins the nodes it joined, every node lists its walls, all read whole.
::testing::AssertionResult isChain(TestFloor* floor, int wallCount)
{
    // The counts are checked first because the loop reads walls up to wallCount - 1 and nodes up
    // to wallCount without further checks.
    if (!floor || floor->walls->count() != wallCount || floor->nodes->count() != wallCount + 1)
        return ::testing::AssertionFailure() << "the floor's lists differ";
    for (int i = 0; i < wallCount; ++i) {
        auto* wall = (*floor->walls)[i].as<TestWall>();
        auto* origin = (*floor->nodes)[i].as<TestNode>();
        auto* destination = (*floor->nodes)[i + 1].as<TestNode>();
        // Compares addresses, not contents: a wall that got an equal copy of its node instead of
        // the one in the floor's list fails here.
        if (!wall || wall->originNode.get() != origin || wall->destinationNode.get() != destination)
            return ::testing::AssertionFailure() << "wall " << i << " joins other nodes";
        if (wall->floor != floor || destination->floor != floor || wall->properties->objectForKey("index") != Value(i)
            || destination->properties->objectForKey("index") != Value(i))
            return ::testing::AssertionFailure() << "wall " << i << " or its node was not read whole";
        // Inner nodes list two walls and the last node one. With wallCount 300, node 299 (i = 298)
        // must have 2 and node 300 (i = 299) must have 1. Entry 0 is the wall that ends at the
        // node, since makeChain adds it before the wall that starts there.
        if (!destination->walls || destination->walls->count() != (i + 1 < wallCount ? 2 : 1)
            || (*destination->walls)[0].toObject() != wall)
            return ::testing::AssertionFailure() << "node " << i + 1 << " lists other walls";
    }
    return ::testing::AssertionSuccess();
}

// Gives empty bytes when the file cannot be opened. Callers assert that the result is not empty,
// so that a missing fixture is not mistaken for a decoding error.
QByteArray fixture(const char* name)
{
    QFile f(testSourceDir() + QStringLiteral("/Archive/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(KeyedArchiver, ObjectGraphWithCyclesKeepsItsShapeAndClasses)
{
    // Bare objects serve as context because only their addresses are compared. They are held here
    // for the whole test, as the decoder and the items merely borrow them.
    auto building = fw::make<fw::Object>(), document = fw::make<fw::Object>();
    QByteArray data;
    {
        // The archiver lives in its own scope, so only the bytes reach the reading half of the
        // test.
        auto archiver = fw::make<KeyedArchiver>();
        // Two separate top-level keys are written, unlike the convenience call, which stores one
        // object under "root".
        archiver->encodeObject("1.1", "mlrVersion");
        archiver->encodeObject(makeFloor(), "_building");
        // Encoding has to be finished before the bytes are taken.
        archiver->finishEncoding();
        ASSERT_FALSE(archiver->hasFailed()) << archiver->error().toStdString();
        data = archiver->encodedData();
    }
    auto coder = fw::make<TestDocumentUnarchiver>();
    coder->document = document.get();
    coder->building = building.get();
    ASSERT_TRUE(coder->initForReadingWithData(data)) << coder->error().toStdString();
    EXPECT_EQ(coder->decodeStringForKey("mlrVersion"), QStringLiteral("1.1"));
    auto floor = coder->decodeObjectOfClass<TestFloor>("_building");
    coder->finishDecoding();
    ASSERT_TRUE(floor) << coder->error().toStdString();
    ASSERT_FALSE(coder->hasFailed());

    EXPECT_EQ(floor->unique, QStringLiteral("floor-1"));
    ASSERT_EQ(floor->walls->count(), 2);
    ASSERT_EQ(floor->nodes->count(), 2);
    auto* wall = (*floor->walls)[0].as<TestWall>();
    auto* virtualWall = (*floor->walls)[1].as<TestWall>();
    auto* a = (*floor->nodes)[0].as<TestNode>();
    ASSERT_TRUE(wall && virtualWall && a);
    // Asks for the exact class. The cast above would also accept a virtual wall, so it could not
    // tell the two apart.
    EXPECT_TRUE(wall->isMemberOfClass(TestWall::staticClass()));
    EXPECT_TRUE(virtualWall->isMemberOfClass(TestVirtualWall::staticClass()));
    // Sharing and cycles: floor <-> node <-> wall <-> gap.
    EXPECT_EQ(wall->originNode.get(), a);
    EXPECT_EQ(virtualWall->originNode.get(), a);
    EXPECT_EQ((*a->walls)[0].toObject(), wall);
    EXPECT_EQ((*a->walls)[1].toObject(), virtualWall);
    EXPECT_EQ(wall->floor, floor.get());
    EXPECT_EQ(a->floor, floor.get());
    ASSERT_EQ(wall->gaps->count(), 1);
    auto* gap = (*wall->gaps)[0].as<TestGap>();
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->wall, wall);
    EXPECT_EQ(gap->floor, floor.get());
    EXPECT_EQ(gap->unique, QStringLiteral("gap-1"));
    EXPECT_EQ(gap->cardinal, -3);
    EXPECT_TRUE(gap->isImported);
    // The decoder's context reached every object.
    EXPECT_EQ(gap->document, document.get());
    EXPECT_EQ(wall->building, building.get());
    // Sequential properties inside the keyed archive.
    EXPECT_EQ(a->properties->objectForKey("origin"), Value(fw::Point(10, 20.5)));
    EXPECT_TRUE(wall->properties->objectForKey("lineWidth").isFloat());
    EXPECT_EQ(wall->properties->objectForKey("color"), Value(fw::Color::calibratedRGB(0.5, 0.25, 1)));
    // The root has no virtual wall that was not archived, and the plain decoder answers no context.
    auto plain = ref_cast<TestFloor>(KeyedUnarchiver::unarchivedObjectOfClass(TestFloor::staticClass(),
                                                                               KeyedArchiver::archivedDataWithRootObject(makeFloor())));
    ASSERT_TRUE(plain);
    // The convenience call decodes with a plain KeyedUnarchiver, so the item found no "document"
    // selector and kept its null default.
    EXPECT_EQ((*plain->walls)[0].as<TestWall>()->document, nullptr);
}

// Takes the archive apart as a bare property list, following the references by hand from "$top" to
// the floor's entry and on to its class description.
TEST(KeyedArchiver, WritesTheStandardKeyedArchiveStructure)
{
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(makeFloor());
    ASSERT_TRUE(fw::PropertyList::isBinaryData(data));
    const Value plist = fw::PropertyList::readBinary(data, nullptr);
    Dictionary* root = plist.toDictionary();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->objectForKey("$version"), Value(100000));
    EXPECT_TRUE(root->objectForKey("$archiver").isString());
    Dictionary* top = root->objectForKey("$top").toDictionary();
    Array* objects = root->objectForKey("$objects").toArray();
    ASSERT_TRUE(top && objects);
    // Slot 0 is taken by the null marker, so real objects start at index 1. The hand-built
    // archives below keep to the same numbering.
    EXPECT_EQ((*objects)[0], Value("$null"));
    auto* rootRef = top->objectForKey("root").as<fw::PropertyListUID>();
    ASSERT_TRUE(rootRef);
    // A UID is an index into "$objects", not an object itself.
    Dictionary* floorEntry = (*objects)[qint64(rootRef->value())].toDictionary();
    ASSERT_TRUE(floorEntry);
    auto* classRef = floorEntry->objectForKey("$class").as<fw::PropertyListUID>();
    ASSERT_TRUE(classRef);
    Dictionary* cls = (*objects)[qint64(classRef->value())].toDictionary();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->objectForKey("$classname"), Value("TestFloor"));
    // The chain runs from the class itself up to the root class.
    EXPECT_TRUE(sameValue(cls->objectForKey("$classes"), Array::create({"TestFloor", "Object"})));
    // The XML form of the same archive (as standard tools convert it) reads too.
    const QByteArray xml = fw::PropertyList::writeXML(plist, nullptr);
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObjectOfClass(TestFloor::staticClass(), xml));
}

TEST(KeyedArchiver, EveryValueKindRoundTrips)
{
    auto item = fw::make<TestAllKinds>();
    item->b = true;
    item->i32 = -7;
    // 1 << 40 is 1099511627776, which needs more than 32 bits, so a narrowing anywhere on the way
    // would show.
    item->i64 = qint64(1) << 40;
    // 0.1f and 0.1 are different numbers once the float is widened, so reading one through the
    // other's width fails the comparison.
    item->f = 0.1f;
    item->d = 0.1;
    // The length is given because the first byte is zero; taken as a C string the data would be
    // empty.
    item->data = QByteArray("\x00\x01", 2);
    item->string = QStringLiteral("text");
    item->point = {1.25, -3};
    item->size = {0.1, 1e10};
    item->rect = {1, 2, 3, 4.5};
    // Placed twice in the boxed array, at index 14 directly and at index 13 under "k" in the
    // dictionary, to check that one object is written once and read back as one.
    auto shared = Array::create({"s"});
    item->boxed = Array::create({Value(), 3, 2.5f, 0.1, false, "str", QByteArray("d"), fw::Date{12.5}, fw::Point(1, 2),
                                 fw::Size(3, 4), fw::Rect(1, 2, 3, 4), fw::Range(5, 6), fw::Color::deviceRGB(0.1, 0.2, 0.3, 0.4),
                                 Dictionary::create({{"k", shared}}), shared});
    QString error;
    auto back = ref_cast<TestAllKinds>(
        KeyedUnarchiver::unarchivedObjectOfClass(TestAllKinds::staticClass(), KeyedArchiver::archivedDataWithRootObject(item), &error));
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(back->b);
    EXPECT_EQ(back->i32, -7);
    EXPECT_EQ(back->i64, qint64(1) << 40);
    // Exact comparisons are intended: a float or double must return with the same value, not a
    // rounded one.
    EXPECT_EQ(back->f, 0.1f);
    EXPECT_EQ(back->d, 0.1);
    EXPECT_EQ(back->data, item->data);
    EXPECT_EQ(back->string, item->string);
    EXPECT_EQ(back->point, item->point);
    EXPECT_EQ(back->size, item->size);
    EXPECT_EQ(back->rect, item->rect);
    EXPECT_FALSE(back->hadAbsent);
    EXPECT_TRUE(sameValue(back->boxed, item->boxed));
    Array* boxed = back->boxed.toArray();
    ASSERT_TRUE(boxed);
    // The shared array is one object again.
    EXPECT_EQ((*boxed)[13].toDictionary()->objectForKey("k").toObject(), (*boxed)[14].toObject());
}

// ---------------------------------------------------------------------------
// Hostile archives, built as property lists.

Value uid(quint64 i) { return fw::PropertyListUID::create(i); }

// The class chain names just the class itself. The decoder accepts such a short chain, as the
// cases that get as far as reading keys of a TestGap show.
Ref<Dictionary> classEntry(const QString& name) { return Dictionary::create({{"$classname", name}, {"$classes", Array::create({name})}}); }

// The null marker is inserted in front, so the first element passed in becomes index 1, the
// default root. In archiveOf({object(2), classEntry("TestGap")}) the object is at 1 and its class
// at 2.
QByteArray archiveOf(std::vector<Value> objects, Value root = uid(1), qint64 version = 100000)
{
    objects.insert(objects.begin(), Value("$null"));
    return fw::PropertyList::writeBinary(Dictionary::create({{"$version", version},
                                                             {"$archiver", "KeyedArchiver"},
                                                             {"$top", Dictionary::create({{"root", root}})},
                                                             {"$objects", fw::make<Array>(std::move(objects))}}),
                                         nullptr);
}

// The values under keys are stored as given, so a link to another entry must be passed as uid(n),
// counted with the null marker in slot 0.
Ref<Dictionary> object(quint64 classIndex, std::initializer_list<Dictionary::Entry> keys = {})
{
    auto d = fw::make<Dictionary>(keys);
    d->setObject(uid(classIndex), "$class");
    return d;
}

// With levels 2 the slots are: 1 the Array class, 2 an array holding uid(3), 3 an array holding
// uid(4), 4 the string "end". Array i is thus at slot i + 2 and points to i + 3, and the root is
// slot 2, not the default 1.
QByteArray deeplyNested(int levels)
{
    std::vector<Value> objects;
    objects.push_back(classEntry("Array"));  // 1
    for (int i = 0; i < levels; ++i)
        objects.push_back(object(1, {{"fw.objects", Array::create({uid(quint64(i) + 3)})}}));
    objects.push_back(Value("end"));
    return archiveOf(objects, uid(2));
}

// Takes the version as a Value, where archiveOf only takes an integer, and leaves "$top" empty,
// since reading has to stop at the version.
QByteArray archiveOfVersion(const Value& version)
{
    return fw::PropertyList::writeBinary(Dictionary::create({{"$version", version},
                                                             {"$archiver", "KeyedArchiver"},
                                                             {"$top", Dictionary::create()},
                                                             {"$objects", Array::create({"$null"})}}),
                                         nullptr);
}

// A "$version" of arrays that each hold the next twice: a few hundred bytes, 2^levels paths.
QByteArray sharedNestingVersion(int levels)
{
    // Each round puts the same object in both places. Writing out 40 levels in full would mean
    // 2^40 leaves, over a million million, so an error message about this version has to name its
    // class instead of printing its contents.
    Value inner = 1;
    for (int i = 0; i < levels; ++i)
        inner = Array::create({inner, inner});
    return archiveOfVersion(inner);
}

TEST(KeyedUnarchiver, BrokenOrHostileArchivesFailWithAClearMessage)
{
    // Each case gives the archive, an optional root class and a piece of the expected message.
    // Indexes count from the null marker: "class chain refers to itself" has its class description
    // at 2, holding uid(2). "reference out of range" asks for 99 in a table of one entry. The
    // largest quint64 must be printed as 18446744073709551615, not as the -1 it would become when
    // read as signed.
    const struct { const char* name; QByteArray data; const fw::Class* expected; const char* fragment; } cases[] = {
        {"not a property list", "garbage", nullptr, "not a keyed archive"},
        {"not a dictionary", fw::PropertyList::writeBinary(Array::create({1}), nullptr), nullptr, "not a dictionary"},
        {"wrong version", archiveOf({}, uid(0), 7), nullptr, "\"$version\" is 7"},
        {"no objects", fw::PropertyList::writeBinary(Dictionary::create({{"$version", 100000}, {"$archiver", "x"}, {"$top", Dictionary::create()}}), nullptr),
         nullptr, "malformed"},
        {"unknown class", archiveOf({object(2), classEntry("NoSuchClass")}), nullptr, "unknown class 'NoSuchClass'"},
        {"class not archivable", archiveOf({object(2), classEntry("UserDefaults")}), nullptr, "'UserDefaults', which cannot be decoded"},
        {"class without coding", archiveOf({object(2), classEntry("TestPlain")}), nullptr, "'TestPlain', which cannot be decoded"},
        {"initialiser refuses", archiveOf({object(2), classEntry("TestRefusing")}), nullptr, "could not be initialised"},
        {"reference out of range", archiveOf({}, uid(99)), nullptr, "reference 99 is out of range"},
        {"root not a reference", archiveOf({}, Value(5)), nullptr, "not an object reference"},
        {"no class description", archiveOf({Dictionary::create({{"$class", 7}})}), nullptr, "no valid class description"},
        {"class reference to a string", archiveOf({object(2), Value("TestGap")}), nullptr, "no valid class description"},
        {"bare reference entry", archiveOf({uid(1)}), nullptr, "not an object description"},
        {"array contains itself", archiveOf({object(2, {{"fw.objects", Array::create({uid(1)})}}), classEntry("Array")}), nullptr, "contains itself"},
        {"array elements not references", archiveOf({object(2, {{"fw.objects", Array::create({1})}}), classEntry("Array")}), nullptr, "not object references"},
        {"dictionary key not a string",
         archiveOf({object(2, {{"fw.keys", Array::create({uid(3)})}, {"fw.objects", Array::create({uid(3)})}}), classEntry("Dictionary"), Value(4)}),
         nullptr, "not a string"},
        {"dictionary counts differ",
         archiveOf({object(2, {{"fw.keys", Array::create({uid(3)})}, {"fw.objects", Array::create()}}), classEntry("Dictionary"), Value("k")}),
         nullptr, "1 keys for 0 values"},
        {"malformed colour", archiveOf({object(2, {{"fw.components", Array::create({1})}}), classEntry("fw.Color")}), nullptr, "colour 1 is malformed"},
        {"string where an int32 is asked", archiveOf({object(2, {{"_cardinal", "x"}}), classEntry("TestGap")}), nullptr, "'_cardinal' is a string, not a number"},
        {"int32 out of range", archiveOf({object(2, {{"_cardinal", qint64(1) << 40}}), classEntry("TestGap")}), nullptr, "does not fit a 32-bit integer"},
        {"number where a string is asked", archiveOf({object(2, {{"_unique", uid(3)}}), classEntry("TestGap"), Value(3)}), nullptr,
         "'_unique' is a integer, not a string"},
        {"wrong class for a key", archiveOf({object(2, {{"_wall", uid(3)}}), classEntry("TestGap"), object(2)}), nullptr,
         "'_wall' is of class TestGap, not an object of class TestWall"},
        {"wrong class in an array",
         archiveOf({object(2, {{"_walls", uid(3)}}), classEntry("TestFloor"), object(4, {{"fw.objects", Array::create({uid(5)})}}), classEntry("Array"),
                    object(6, {{"_walls", uid(3)}}), classEntry("TestNode")}),
         nullptr, "'_walls' is of class TestNode"},
        {"root of the wrong class", KeyedArchiver::archivedDataWithRootObject(fw::make<TestNode>()), &TestFloor::staticClass(), "not an object of class TestFloor"},
        {"deep nesting", deeplyNested(30000), nullptr, "nested too deeply"},
        {"class chain missing", archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}})}), nullptr, "class chain"},
        {"class chain not an array", archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}, {"$classes", "TestGap"}})}), nullptr,
         "class chain"},
        {"class chain empty", archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}, {"$classes", Array::create()}})}), nullptr,
         "class chain"},
        {"class chain refers to itself",
         archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}, {"$classes", Array::create({uid(2)})}})}), nullptr, "class chain"},
        {"class chain names a class twice",
         archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}, {"$classes", Array::create({"TestGap", "TestItem", "TestGap"})}})}),
         nullptr, "class chain"},
        {"class chain holds a number",
         archiveOf({object(2), Dictionary::create({{"$classname", "TestGap"}, {"$classes", Array::create({"TestGap", 1})}})}), nullptr, "class chain"},
        {"version a collection", sharedNestingVersion(40), nullptr, "\"$version\" is an object of class Array, not 100000"},
        {"version beyond the signed range", archiveOfVersion(Value(std::numeric_limits<quint64>::max())), nullptr,
         "\"$version\" is 18446744073709551615"},
    };
    for (const auto& c : cases) {
        // The builders ignore write errors, so empty bytes here mean that the case itself could
        // not be built.
        ASSERT_FALSE(c.data.isEmpty()) << c.name;
        // A new capture for each case, so the count below covers this case alone.
        fw::LogCapture log;
        QString error;
        if (c.expected)
            EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass(*c.expected, c.data, &error)) << c.name;
        else
            EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(c.data, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << c.name << ": " << error.toStdString();
        // One failure is logged once, even when it passes up through several levels of decoding.
        EXPECT_EQ(log.count(QStringLiteral("KeyedUnarchiver - ")), 1) << c.name;
        // Keeps the message short whatever the archive contains, which matters most for the
        // version made of nested arrays.
        EXPECT_LT(error.size(), 300) << c.name;
    }
}

// The root is the perfectly readable string "text". Asking for it as a number fails the decoder,
// and from then on even the right question gets null and the key is reported as absent.
TEST(KeyedUnarchiver, AfterAFailureNothingMoreIsHandedOut)
{
    auto coder = fw::make<KeyedUnarchiver>();
    fw::LogCapture log;
    ASSERT_TRUE(coder->initForReadingWithData(archiveOf({Value("text")}, uid(1))));
    EXPECT_EQ(coder->decodeInt32ForKey("root"), 0);  // a reference is not a number
    EXPECT_TRUE(coder->hasFailed());
    EXPECT_TRUE(coder->decodeObjectForKey("root").isNull());
    EXPECT_TRUE(coder->decodeStringForKey("root").isNull());
    EXPECT_FALSE(coder->containsValueForKey("root"));
}

TEST(KeyedUnarchiver, NestingWithinTheStackReads)
{
    QString error;
    // The same builder is refused at 30000 levels in the table above, so the permitted depth lies
    // between the two.
    const Value v = KeyedUnarchiver::unarchiveObjectWithData(deeplyNested(2000), &error);
    ASSERT_TRUE(v.toArray()) << error.toStdString();
}

TEST(KeyedArchiver, AChainOfAnyLengthSavesAndReadsOnTheThreadsStack)
{
    // 150,000 levels of nesting: far beyond what recursion per link fits in a stack.
    const int walls = 50000;
    QString error;
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(makeChain(walls), &error);
    // The convenience call reports failure through empty data, with the reason in error.
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    auto floor = ref_cast<TestFloor>(KeyedUnarchiver::unarchivedObjectOfClass(TestFloor::staticClass(), data, &error));
    ASSERT_TRUE(floor) << error.toStdString();
    EXPECT_TRUE(isChain(floor.get(), walls));
}

TEST(KeyedArchiver, ArchivesWrittenBeforeTheWorkListReadAndSmallOnesWriteTheSameBytes)
{
    // Both written by the archiver that recursed per link.
    const QByteArray small = fixture("small-floor.bplist");
    const QByteArray chain = fixture("chain-300.bplist");
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(chain.isEmpty());
    // Comparing whole files requires the archiver to be deterministic: the same graph must give
    // the same object order and the same bytes on each run.
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(makeFloor()), small);
    QString error;
    auto floor = ref_cast<TestFloor>(KeyedUnarchiver::unarchivedObjectOfClass(TestFloor::staticClass(), chain, &error));
    ASSERT_TRUE(floor) << error.toStdString();
    // The number is the wall count the fixture was written with and has to match its name.
    EXPECT_TRUE(isChain(floor.get(), 300));
}

TEST(KeyedUnarchiver, DeeplyNestedCollectionsAreRefusedQuickly)
{
    fw::LogCapture log;
    QString error;
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(deeplyNested(100000), &error).isNull());
    EXPECT_TRUE(error.contains(QLatin1String("the archive is nested too deeply"))) << error.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("KeyedUnarchiver - ")), 1);
    // Refused at the bound, not after walking (or deferring) the whole nesting.
    const qsizetype at = error.indexOf(QLatin1Char('('));
    ASSERT_GT(at, 0) << error.toStdString();
    EXPECT_LE(error.mid(at + 1).section(QLatin1Char(' '), 0, 0).toLongLong(), qint64(KeyedUnarchiver::MaximumNesting));
}

// Covers three reasons for refusal: a class not registered as archivable, one registered but
// without coding methods, and a raw pointer value.
TEST(KeyedArchiver, ObjectsThatCannotBeArchivedFailTheArchive)
{
    fw::LogCapture log;
    QString error;
    // The object sits inside an array, which shows that one bad element fails the whole archive
    // and that no partial data is returned.
    EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(Array::create({fw::make<fw::Object>()}), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("class Object cannot be archived"))) << error.toStdString();
    EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(fw::make<TestPlain>(), &error).isEmpty());
    EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(Value::pointer(nullptr), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("pointer")));
    // The capture spans all three attempts, so this is one message for each.
    EXPECT_EQ(log.count(QStringLiteral("KeyedArchiver - ")), 3);
}

}  // namespace
