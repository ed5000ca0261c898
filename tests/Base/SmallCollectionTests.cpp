#include "Classes/Base/ListenerList.h"
#include "Classes/Base/MyCountedSet.h"
#include "Classes/Base/MyValue_Float.h"
#include "Classes/Base/OrderedDictionary.h"
#include "Classes/Base/SimpleStack.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

TEST(OrderedDictionary, KeepsTheOrderOfSetting)
{
    auto d = OrderedDictionary::dictionary();
    d->setObject(1, "b");
    d->setObject(2, "a");
    d->setObject(3, "c");
    EXPECT_EQ(d->allKeys()->description(), fw::Array::create({"b", "a", "c"})->description());
    d->setObject(4, "a");
    EXPECT_EQ(d->count(), 4);
    EXPECT_EQ(d->objectForKey("a"), fw::Value(4));
    ASSERT_EQ(d->keyEnumerator().size(), 4u);
    EXPECT_EQ(d->keyEnumerator().back(), fw::Value("a"));
    EXPECT_TRUE(d->objectForKey("z").isNull());
}

TEST(ListenerList, EachListedOnceAndCalledOnlyWhileListed)
{
    struct L {
        int calls = 0;
    } a, b, c;
    ListenerList<L> list;
    list.add(&a);
    list.add(&a);
    list.add(nullptr);
    list.add(&b);
    int round = 0;
    // In the first round a lets go of b and lists c: b is not called, c only from the next round.
    list.notify([&](L* l) {
        ++l->calls;
        if (l == &a && round == 0) {
            list.remove(&b);
            list.add(&c);
        }
    });
    EXPECT_EQ(a.calls, 1) << "listed once";
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(c.calls, 0);
    round = 1;
    list.notify([](L* l) { ++l->calls; });
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(c.calls, 1);
    list.remove(&a);
    list.remove(&c);
    EXPECT_TRUE(list.empty());
}

TEST(MyCountedSet, CountersGoBelowZeroWithALine)
{
    fw::LogCapture log;
    auto s = fw::make<MyCountedSet>();
    s->addObject("x");
    s->addObject("x");
    s->removeObject("x");
    EXPECT_EQ(s->countForObject("x"), 1);
    s->removeObject("x");
    s->removeObject("x");
    EXPECT_EQ(s->countForObject("x"), -1);
    EXPECT_TRUE(s->containsObject("x"));
    EXPECT_TRUE(log.contains("-[MCSInt decrement:] - invalid retainCount : x, -1"));
    EXPECT_EQ(log.count("invalid retainCount"), 1);
    EXPECT_FALSE(s->containsObject("y"));
    EXPECT_EQ(s->countForObject("y"), 0);
    s->removeObject("y");
    EXPECT_EQ(s->allObjects().size(), 2u);
}

namespace {
struct Tracked {
    static inline int alive = 0;
    static inline int destroyed = 0;
    int v = 0;
    Tracked() { ++alive; }
    Tracked(const Tracked& o) : v(o.v) { ++alive; }
    Tracked(Tracked&& o) noexcept : v(o.v) { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked()
    {
        --alive;
        ++destroyed;
    }
};
}  // namespace

TEST(SimpleStack, GrowsAndShrinksToExactlyItsEntries)
{
    fw::LogCapture log;
    Tracked::alive = 0;
    {
        SimpleStack<Tracked> s;
        s.ShrinkEntryCountAbout(1);
        EXPECT_TRUE(log.contains("ShrinkEntryCountAbout - this->data == NULL"));
        s.GrowEntryCountAbout(5);
        EXPECT_EQ(s.GetEntryCount(), 5);
        EXPECT_EQ(Tracked::alive, 5);
        Tracked t;
        t.v = 9;
        s.ReplaceAtIndex(t, 2);
        EXPECT_EQ(s[2]->v, 9);
        s.ShrinkEntryCountAbout(2);
        EXPECT_EQ(s.GetEntryCount(), 3);
        EXPECT_EQ(Tracked::alive, 4);  // three entries and t
        EXPECT_EQ(s[2]->v, 9);
        EXPECT_EQ(s[3], nullptr);
        EXPECT_TRUE(log.contains("operator[] - invalid index : 3, 3"));
        s.ReplaceAtIndex(t, -1);
        EXPECT_TRUE(log.contains("ReplaceAtIndex - invalid index : -1, 3"));
        s.ShrinkEntryCountAbout(4);
        EXPECT_EQ(s.GetEntryCount(), 3);
        Tracked::destroyed = 0;
    }
    // The destructor destroys the three entries (and t) once each.
    EXPECT_EQ(Tracked::destroyed, 4);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_TRUE(log.contains("~SimpleStack - has still entries : 3"));

    SimpleStack<Tracked> all;
    all.GrowEntryCountAbout(5);
    all.ShrinkEntryCountAbout(5);
    EXPECT_EQ(all.GetEntryCount(), 0);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(MyValue_Float, HoldsItsValue)
{
    EXPECT_EQ(fw::make<MyValue_Float>()->init()->floatValue(), 0.f);
    EXPECT_EQ(fw::make<MyValue_Float>()->initWithFloatValue(0.75f)->floatValue(), 0.75f);
}
