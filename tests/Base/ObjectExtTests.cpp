/*
 * Checks the helpers that read and write values by key path and skip writes that change nothing,
 * and the similar setters for user defaults. Most tests count change notifications: a write goes
 * through the root dictionary to the inner one, whose observer raises a counter, so an unchanged
 * count means that nothing was written. Further tests cover classes that replace the default
 * property access, an object kept alive by the run loop, and a selector performed once for each
 * parameter.
 */
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/PropertyAccessOverrides.h"
#include "Classes/Base/UserDefaultsExt.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Counts notifications and ignores what they carry; it also serves as a plain object wherever a
// test needs one.
class ChangeCounter : public fw::Object {
public:
    int changes = 0;
    void observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) override { ++changes; }
};

// A model-like receiver: "properties.<key>" reaches a held dictionary.
struct Receiver {
    fw::Ref<fw::Dictionary> root = fw::Dictionary::create();
    fw::Ref<fw::Dictionary> props = fw::Dictionary::create();
    fw::Ref<ChangeCounter> counter = fw::make<ChangeCounter>();
    // The observer sits on the inner dictionary, so a write counts only if the key path was
    // followed down to it.
    Receiver()
    {
        root->setObject(props, "properties");
        props->addObserver(counter.get(), "x");
    }
    // The destructor's body runs before the members are destroyed, so the observer is taken off
    // while the dictionary and the counter both still exist.
    ~Receiver() { props->removeObserver(counter.get(), "x"); }
    fw::Object* object() { return root.get(); }
    // The count is a running total for this receiver, which is why the tests use a fresh one for
    // each kind of value.
    int writes() const { return counter->changes; }
};

const QString kPath = QStringLiteral("properties.x");

}  // namespace

TEST(ObjectExt, ScalarWritersWriteOnlyRealChanges)
{
    {
        Receiver r;
        ObjectExt::bcPutBool(r.object(), false, kPath);  // missing reads as NO
        EXPECT_EQ(r.writes(), 0);
        ObjectExt::bcPutBool(r.object(), true, kPath);
        EXPECT_EQ(r.writes(), 1);
        EXPECT_TRUE(r.props->objectForKey("x").is(fw::Value::Type::Bool));
        ObjectExt::bcPutBool(r.object(), true, kPath);
        EXPECT_EQ(r.writes(), 1);
    }
    {
        Receiver r;
        ObjectExt::bcPutInt(r.object(), 0, kPath);
        ObjectExt::bcPutInt(r.object(), 3, kPath);
        // Storing directly in the dictionary does not notify the counter, so the total stays at 1,
        // from the change of 0 to 3.
        r.props->setObject(3.7, "x");
        ObjectExt::bcPutInt(r.object(), 3, kPath);  // 3.7's integer value is 3
        EXPECT_EQ(r.writes(), 1);
    }
    {
        Receiver r;
        float v = 1.1f;
        ObjectExt::bcPutFloat(r.object(), v, kPath);
        ObjectExt::bcPutFloat(r.object(), v, kPath);
        EXPECT_EQ(r.writes(), 1);
        // The next float above 1.1 already counts as a change: the comparison is exact, with no
        // tolerance.
        ObjectExt::bcPutFloat(r.object(), std::nextafter(v, 2.f), kPath);
        EXPECT_EQ(r.writes(), 2);
        // NaN is not equal even to itself, so both calls write and the total goes from 2 to 4.
        ObjectExt::bcPutFloat(r.object(), NAN, kPath);
        ObjectExt::bcPutFloat(r.object(), NAN, kPath);
        EXPECT_EQ(r.writes(), 4);
    }
    {
        Receiver r;
        // A missing value reads as a zero rectangle, size or point, so writing zeros over it
        // changes nothing.
        ObjectExt::bcPutRect(r.object(), fw::Rect(), kPath);
        ObjectExt::bcPutSize(r.object(), fw::Size(), kPath);
        ObjectExt::bcPutPoint(r.object(), fw::Point(), kPath);
        EXPECT_EQ(r.writes(), 0);
        EXPECT_TRUE(ObjectExt::bcPutPointDidChange(r.object(), {1, 2}, kPath));
        EXPECT_FALSE(ObjectExt::bcPutPointDidChange(r.object(), {1, 2}, kPath));
        // The key holds a point at this moment, so the first rectangle is a change and the second
        // is not: with the point's own write that makes 2.
        ObjectExt::bcPutRect(r.object(), {1, 2, 3, 4}, kPath);
        ObjectExt::bcPutRect(r.object(), {1, 2, 3, 4}, kPath);
        EXPECT_EQ(r.writes(), 2);
        EXPECT_EQ(ObjectExt::rectForKeyPath(r.object(), kPath), fw::Rect(1, 2, 3, 4));
    }
}

TEST(ObjectExt, ObjectWritersCompareByEqualityAndColoursAlwaysWrite)
{
    Receiver r;
    ObjectExt::bcPutValue(r.object(), fw::Value(5), kPath);
    // An integer 5 and a floating 5.0 are equal as values, so the stored 5 stays.
    EXPECT_FALSE(ObjectExt::bcPutValueDidChange(r.object(), fw::Value(5.0), kPath));
    EXPECT_EQ(r.writes(), 1);
    EXPECT_TRUE(ObjectExt::bcPutValueDidChange(r.object(), fw::Value(), kPath));  // removes the key
    EXPECT_FALSE(r.props->containsKey("x"));
    EXPECT_TRUE(ObjectExt::bcPutValueDidChange(r.object(), fw::Value(), kPath));  // null always writes
    EXPECT_EQ(r.writes(), 3);

    // The count continues from 3. The key is missing after the nulls, so the first string writes
    // and its repeat does not; the data and then the empty data add one write each.
    ObjectExt::bcPutString(r.object(), "a", kPath);
    ObjectExt::bcPutString(r.object(), "a", kPath);
    EXPECT_EQ(r.writes(), 4);
    ObjectExt::bcPutData(r.object(), QByteArray("d"), kPath);
    ObjectExt::bcPutData(r.object(), QByteArray("d"), kPath);
    EXPECT_EQ(r.writes(), 5);
    ObjectExt::bcPutData(r.object(), QByteArray(), kPath);
    EXPECT_EQ(r.writes(), 6);

    fw::Color red(1, 0, 0, 1);
    // Colours are written without comparing, so the same red twice takes the count from 6 to 8.
    ObjectExt::bcPutColor(r.object(), red, kPath);
    ObjectExt::bcPutColor(r.object(), red, kPath);
    EXPECT_EQ(r.writes(), 8);
    EXPECT_EQ(ObjectExt::colorForKeyPath(r.object(), kPath).toColor(), red);
}

TEST(ObjectExt, TypedReadsAnswerNeutralValues)
{
    fw::LogCapture log;
    Receiver r;
    // With nothing stored, a typed read gives false, 0, a zero point or a null string instead of
    // failing.
    EXPECT_FALSE(ObjectExt::boolForKeyPath(r.object(), kPath));
    EXPECT_EQ(ObjectExt::intForKeyPath(r.object(), kPath), 0);
    EXPECT_EQ(ObjectExt::pointForKeyPath(r.object(), kPath), fw::Point());
    EXPECT_TRUE(ObjectExt::stringForKeyPath(r.object(), kPath).isNull());
    r.props->setObject(2.9, "x");
    // The integer read cuts off the fraction, so 2.9 gives 2. The untyped read two lines below
    // gives the stored value unconverted.
    EXPECT_EQ(ObjectExt::intForKeyPath(r.object(), kPath), 2);
    EXPECT_FLOAT_EQ(ObjectExt::floatForKeyPath(r.object(), kPath), 2.9f);
    EXPECT_EQ(ObjectExt::dataForForKeyPath(r.object(), kPath), fw::Value(2.9));

    // An object that does not supply its own property access gets the default: it logs the
    // receiver's class and the key, and answers 0.
    EXPECT_EQ(ObjectExt::intForPropertyKey(r.object(), "lineWidth"), 0);
    EXPECT_TRUE(log.contains("-[NSObject(PatchValue) intForPropertyKey:] - overwrite : Dictionary, lineWidth"));
    EXPECT_TRUE(ObjectExt::stringForPropertyKey(r.object(), "k").isNull());
    EXPECT_EQ(ObjectExt::rectForPropertyKey(r.object(), "k"), fw::Rect());
}

namespace {
// Replaces two of the entries and leaves the others, so both a replaced and a default path can be
// tested on one object.
class Edited : public fw::Object, public PropertyAccessOverrides {
public:
    QStringList puts;
    void fiePutValue(const fw::Value& v, const QString& keyPath) override { puts << keyPath + "=" + v.description(); }
    bool boolForPropertyKey(const QString& key) override { return key == "on"; }
};
}  // namespace

TEST(ObjectExt, ClassesReplaceTheFieldEditorEntries)
{
    Receiver r;
    // A dictionary has no replacement, so the default writes through the key path and, like the
    // other writers, skips an equal value.
    ObjectExt::fiePutValue(r.object(), fw::Value(2), kPath);
    EXPECT_EQ(r.writes(), 1);
    ObjectExt::fiePutValue(r.object(), fw::Value(2), kPath);
    EXPECT_EQ(r.writes(), 1);
    EXPECT_FALSE(ObjectExt::keysForFieActiveUpdate(r.object()));
    EXPECT_TRUE(ObjectExt::fieldEditorIsActive(r.object(), "x"));

    auto e = fw::make<Edited>();
    ObjectExt::fiePutValue(e.get(), fw::Value(3), "w");
    EXPECT_EQ(e->puts, QStringList{"w=3"});
    EXPECT_TRUE(ObjectExt::boolForPropertyKey(e.get(), "on"));
    // The capture starts here, so the single entry it must hold comes from the integer read alone.
    fw::LogCapture log;
    EXPECT_EQ(ObjectExt::intForPropertyKey(e.get(), "n"), 0);  // not replaced: the default
    EXPECT_EQ(log.count("overwrite"), 1);
}

TEST(ObjectExt, ReleaseLaterKeepsTheObjectAliveOnTheRunLoop)
{
    auto o = fw::make<ChangeCounter>();
    fw::WeakRef<ChangeCounter> weak(o);
    // Taken before the move, which leaves the reference empty. From then on the address only
    // identifies the object to the run loop.
    const void* target = o.get();
    ObjectExt::releaseLater(std::move(o));
    EXPECT_TRUE(weak.lock());
    EXPECT_EQ(fw::RunLoop::main().pendingPerformCount(target), 1);
    // Running the loop for a hundredth of a second must not release the object yet.
    fw::RunLoop::main().runFor(0.01);
    EXPECT_TRUE(weak.lock());
    fw::RunLoop::main().cancelPerforms(target);
    EXPECT_FALSE(weak.lock());  // the scheduled perform held the last reference
}

namespace {
class Collector : public fw::Object {
    FW_OBJECT(Collector, fw::Object)
public:
    QStringList seen;
};
// Adds the method under its selector's name, because the tests call it by that name and not
// through a C++ member. Each argument is kept as its description, so the number 3 is seen as "3".
void setupCollector(fw::Class& c)
{
    c.addMethod("collect:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<Collector*>(o)->seen << a.at(0).description();
        return fw::Value();
    });
}
}  // namespace
FW_DEFINE_CLASS_WITH(Collector, fw::Object, fw::NotArchivable, setupCollector)

TEST(ObjectExt, PerformForEachParameter)
{
    auto c = fw::make<Collector>();
    // An empty array makes no call at all; the next one makes one call per element, in the array's
    // order and not sorted.
    ObjectExt::performSelector_forParameters(c.get(), "collect:", fw::Array::create().get());
    EXPECT_TRUE(c->seen.isEmpty());
    ObjectExt::performSelector_forParameters(c.get(), "collect:", fw::Array::create({"b", "a", 3}).get());
    EXPECT_EQ(c->seen, (QStringList{"b", "a", "3"}));
    c->seen.clear();
    auto set = fw::make<fw::Set>(std::initializer_list<fw::Value>{"x", "y"});
    ObjectExt::performSelector_forParametersInSet(c.get(), "collect:", set.get());
    EXPECT_EQ(c->seen, (QStringList{"x", "y"}));
}

TEST(UserDefaultsExt, WritesOnlyDifferentValues)
{
    // These are the process-wide defaults, so the test clears its keys both before it starts and
    // when it ends.
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    // From no stored values: the float starts at its 0, the flag and the integer missing.
    for (const char* key : {"bcTestFloat", "bcTestBool", "bcTestInt"})
        defaults.removeObjectForKey(key);
    auto counter = fw::make<ChangeCounter>();
    defaults.addObserver(counter.get(), "bcTestFloat");
    // A missing float reads as 0, so writing 0 is no change.
    UserDefaultsExt::bcSetFloat(defaults, 0.0f, "bcTestFloat");
    EXPECT_EQ(counter->changes, 0);
    UserDefaultsExt::bcSetFloat(defaults, 1.0f, "bcTestFloat");
    // Unlike the key path writer, this one has a tolerance: a difference of 0.000005 is ignored,
    // while 0.0001 is written. NaN is not written here, so the count ends at 2.
    UserDefaultsExt::bcSetFloat(defaults, 1.000005f, "bcTestFloat");
    EXPECT_EQ(counter->changes, 1);
    UserDefaultsExt::bcSetFloat(defaults, 1.0001f, "bcTestFloat");
    UserDefaultsExt::bcSetFloat(defaults, NAN, "bcTestFloat");
    EXPECT_EQ(counter->changes, 2);
    defaults.removeObserver(counter.get(), "bcTestFloat");

    // The default value is not stored over a missing one: the key still has no user value
    // afterwards.
    UserDefaultsExt::bcSetBool(defaults, false, "bcTestBool");
    EXPECT_FALSE(defaults.hasUserValueForKey("bcTestBool"));
    UserDefaultsExt::bcSetBool(defaults, true, "bcTestBool");
    EXPECT_TRUE(defaults.boolForKey("bcTestBool"));
    UserDefaultsExt::bcSetInteger(defaults, 0, "bcTestInt");
    EXPECT_FALSE(defaults.hasUserValueForKey("bcTestInt"));
    // 2 to the power of 40 does not fit in 32 bits, so this shows that the whole 64-bit integer is
    // kept.
    UserDefaultsExt::bcSetInteger(defaults, 1LL << 40, "bcTestInt");
    EXPECT_EQ(defaults.integerForKey("bcTestInt"), 1LL << 40);
    for (const char* key : {"bcTestFloat", "bcTestBool", "bcTestInt"})
        defaults.removeObjectForKey(key);
}
