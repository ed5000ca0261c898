/*
 * Pins down how boxed values and the containers holding them behave: equality and hashing across
 * number kinds, text forms, lookup, order, and the cost of deeply shared nesting. Many tests run a
 * table of named operations through one loop and compare the result with a plain model or an
 * untouched twin. Arrays are watched through stamps for the whole, for the part before the end and
 * for the contents, which let a cache tell whether its source changed. Dictionary writes are
 * watched through process-wide counts and notes, so those tests compare before with after instead
 * of expecting absolute numbers.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include <functional>

using fw::Value;

TEST(Value, EqualityFollowsNumberRules)
{
    struct Case { Value a, b; bool equal; };
    // NaN is unequal even to itself, as in plain floating-point comparison, so a container cannot
    // find it by value.
    const double nan = std::nan("");
    // The rows around 2^63 are delicate. As a double, the largest signed integer, 2^63 - 1, rounds
    // up to 2^63, so comparing through doubles would call it equal to the unsigned 2^63. Integers
    // must therefore be compared as integers, while 2^63 against the double 9223372036854775808.0
    // is truly equal, because a power of two is exact in a double.
    const Case cases[] = {
        {1, 1.0, true},
        {true, 1, true},
        {false, 0.0, true},
        {2, 2.5, false},
        {1.5f, 1.5, true},
        {0.1f, 0.1, false},  // a float is not the double it approximates
        {nan, nan, false},
        {Value(), Value(), true},
        {Value(), 0, false},
        {"1", 1, false},
        {QStringLiteral("a"), "a", true},
        {fw::Point(1, 2), fw::Point(1, 2), true},
        {fw::Point(1, 2), fw::Size(1, 2), false},
        {fw::Rect(0, 0, 1, 1), fw::Rect(0, 0, 1, 2), false},
        {QByteArray("ab"), QByteArray("ab"), true},
        // Unsigned integers beyond the signed range compare by value, not by their bits.
        {Value(std::numeric_limits<quint64>::max()), -1, false},
        {Value(std::numeric_limits<quint64>::max()), Value(std::numeric_limits<quint64>::max()), true},
        {Value(quint64(1) << 63), Value(std::numeric_limits<qint64>::min()), false},
        {Value(quint64(1) << 63), Value(std::numeric_limits<qint64>::max()), false},
        {Value(quint64(1) << 63), 9223372036854775808.0, true},
        {Value(quint64(5)), 5, true},
        {Value(quint64(1) << 63), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.description().toStdString() << " vs " << c.b.description().toStdString();
        // The swapped comparison matters because the two operands may be of different kinds, and
        // each order can take its own branch.
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.equal) {
            // Equal values must hash alike, or a hashed lookup for 1.0 would miss a stored 1.
            // Unequal values may collide, so nothing is asked of them.
            EXPECT_EQ(c.a.hash(), c.b.hash());
        }
    }
}

TEST(Value, ObjectsCompareByContent)
{
    auto a = fw::Array::create({1, "x", fw::Point(1, 2)});
    // 1.0 stands where the other list has 1, so the elements are compared by the number rules and
    // not by their kind.
    auto b = fw::Array::create({1.0, "x", fw::Point(1, 2)});
    EXPECT_TRUE(Value(a) == Value(b));
    b->addObject(3);
    EXPECT_FALSE(Value(a) == Value(b));
    auto d1 = fw::Dictionary::create({{"w", 10}, {"h", 20}});
    auto d2 = fw::Dictionary::create({{"h", 20.0}, {"w", 10}});
    EXPECT_TRUE(Value(d1) == Value(d2));  // order does not matter for equality
}

TEST(Value, TextForms)
{
    EXPECT_EQ(Value(fw::Point(1, 2.5)).description(), "{1, 2.5}");
    EXPECT_EQ(Value(fw::Size(-3, 0)).description(), "{-3, 0}");
    EXPECT_EQ(Value(fw::Rect(1, 2, 3, 4)).description(), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(Value(fw::Range(5, 2)).description(), "{5, 2}");
    EXPECT_EQ(Value(0.1).description(), "0.1");
    // The float is printed with the digits a float needs. Widened to a double first, it would come
    // out as 0.10000000149011612.
    EXPECT_EQ(Value(0.1f).description(), "0.1");
    EXPECT_EQ(Value(42).description(), "42");
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(fw::rectFromString("{{1, 2}, {3, 4}}"), fw::Rect(1, 2, 3, 4));
    // Signs, fractions and exponents are all read: 2e2 gives 200.
    EXPECT_EQ(fw::pointFromString("{-1.5, 2e2}"), fw::Point(-1.5, 200));
    // Text that cannot be read gives the zero point instead of an error.
    EXPECT_EQ(fw::pointFromString("garbage"), fw::Point(0, 0));
}

TEST(Value, RangeTextsOutsideTheIntegersSaturate)
{
    // Each of the two numbers is converted on its own: too large or infinite goes to the nearest
    // end of the signed range, NaN becomes 0, fractions are cut towards zero, and a missing second
    // number counts as 0. 9007199254740993 is 2^53 + 1, which a double would turn into
    // 9007199254740992, so whole numbers must not pass through one.
    const qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    const struct { const char* text; fw::Range range; } cases[] = {
        {"{1e300, -1e300}", {max, min}},
        {"{inf, -inf}", {max, min}},
        {"{nan, 5}", {0, 5}},
        {"{9223372036854775807, -9223372036854775808}", {max, min}},
        {"{99999999999999999999, -99999999999999999999}", {max, min}},
        {"{9007199254740993, 1}", {9007199254740993LL, 1}},  // beyond a double's exact integers
        {"{2.9, -2.9}", {2, -2}},
        {"{3}", {3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::rangeFromString(QLatin1String(c.text)), c.range) << c.text;
}

TEST(Value, ConversionsBetweenKinds)
{
    // Fractions are cut towards zero and not rounded down: 3.9 gives 3 and -3.9 gives -3, where
    // flooring would give -4.
    EXPECT_EQ(Value(3.9).toInt(), 3);
    EXPECT_EQ(Value(-3.9).toInt(), -3);
    EXPECT_EQ(Value(std::nan("")).toInt(), 0);
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number, so the unit is ignored.
    EXPECT_DOUBLE_EQ(Value(" 2.5cm").toDouble(), 2.5);
    EXPECT_TRUE(Value("YES").toBool());
    // Leading zeros do not decide the answer: "007" is true for its 7, while "000" has no other
    // digit and is false.
    EXPECT_TRUE(Value("007").toBool());
    EXPECT_FALSE(Value("000").toBool());
    EXPECT_FALSE(Value("no").toBool());
    EXPECT_EQ(Value(fw::Point(1, 1)).toInt(), 0);  // not a number: neutral
    EXPECT_TRUE(Value(fw::Point(1, 1)).toString().isEmpty());
    int x = 0;
    EXPECT_EQ(Value::pointer(&x).toPointer(), &x);
}

TEST(Value, UnsignedIntegersBeyondTheSignedRangeStayExact)
{
    const quint64 max = std::numeric_limits<quint64>::max();
    const struct { quint64 u; bool beyond; const char* text; } cases[] = {
        {0, false, "0"},
        {quint64(std::numeric_limits<qint64>::max()), false, "9223372036854775807"},
        {quint64(1) << 63, true, "9223372036854775808"},
        {max - 1, true, "18446744073709551614"},
        {max, true, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        const Value v(c.u);
        EXPECT_TRUE(v.is(Value::Type::Integer));
        // The unsigned mark is set only where the signed range ends, at 2^63. Smaller values carry
        // no mark, so a number has one representation whichever type it came from.
        EXPECT_EQ(v.isUnsigned(), c.beyond) << c.text;
        EXPECT_EQ(v.toUInt64(), c.u) << c.text;
        EXPECT_EQ(v.description(), QLatin1String(c.text));
        // Both sides round in the same way: the largest value, 2^64 - 1, becomes 2^64 as a double.
        EXPECT_EQ(v.toDouble(), double(c.u)) << c.text;
        // Read as signed, the largest unsigned value gives -1, and 2^63 gives the smallest signed
        // integer.
        EXPECT_EQ(v.toInt(), qint64(c.u)) << c.text;  // the bits, as the platform's numbers read them
        const Value copy = v;
        EXPECT_TRUE(copy == v && copy.isUnsigned() == v.isUnsigned());
    }
    // Smaller unsigned values are plain integers, as before.
    EXPECT_FALSE(Value(quint64(42)).isUnsigned());
    EXPECT_FALSE(Value(-1).isUnsigned());
    // Negative integers wrap by their bits, so -1 becomes the largest unsigned value. The double
    // 1e30 below reaches the same number another way, by saturating.
    EXPECT_EQ(Value(-1).toUInt64(), max);
    EXPECT_EQ(Value(1e30).toUInt64(), max);
    EXPECT_EQ(Value("18446744073709551615").toUInt64(), max);
}

TEST(Collections, DictionaryLooksUpAtEverySizeAndKeepsOrder)
{
    // Small dictionaries are searched in order, large ones through an index: both must agree
    // with a plain model through inserts, replacements and removals.
    for (int size : {0, 1, int(fw::Dictionary::IndexedCount), int(fw::Dictionary::IndexedCount) + 1, 100, 2000}) {
        auto d = fw::Dictionary::create();
        std::vector<std::pair<QString, qint64>> model;
        for (int i = 0; i < size; ++i) {
            // 10007 is prime and does not divide 7919, so the keys stay distinct for every size
            // used here, while their numbers jump about: 0, 7919, 5831, 3743. Insertion order thus
            // differs from sorted order, and a container that sorted its keys would fail.
            const QString key = QStringLiteral("key %1").arg((i * 7919) % 10007);
            d->setObject(i, key);
            model.emplace_back(key, i);
        }
        // Replace every third, remove every fifth.
        for (int i = 0; i < size; i += 3) {
            // A replacement changes the value but must keep the place, so the model is altered in
            // the same position.
            d->setObject(-i, model[size_t(i)].first);
            model[size_t(i)].second = -i;
        }
        // Removal runs from the end because erasing shifts the entries behind it; going down, the
        // indexes still to be visited keep their meaning.
        for (int i = size - 1; i >= 0; --i)
            if (i % 5 == 0) {
                d->removeObjectForKey(model[size_t(i)].first);
                model.erase(model.begin() + i);
            }
        ASSERT_EQ(d->count(), qint64(model.size())) << size;
        QStringList keys;
        for (const auto& [k, v] : model) {
            keys << k;
            EXPECT_TRUE(d->containsKey(k)) << size;
            EXPECT_EQ(d->objectForKey(k).toInt(), v) << size;
        }
        // Compares order as well as content: after the removals the remaining keys must still
        // stand in the order they came in.
        EXPECT_EQ(d->allKeys(), keys) << size;
        EXPECT_FALSE(d->containsKey(QStringLiteral("absent"))) << size;
        // The trailing blank makes this a different key, so a lookup that matched loosely would be
        // caught.
        EXPECT_TRUE(d->objectForKey(QStringLiteral("key 0 ")).isNull()) << size;
        auto copy = d->copy();
        EXPECT_TRUE(copy->isEqual(d.get())) << size;
        // Sets the copy to contents equal to its own, which must leave it complete and not empty
        // it on the way.
        copy->setDictionary(*d);
        EXPECT_TRUE(copy->isEqual(d.get())) << size;
        if (!model.empty()) {
            // Changing one existing entry must break the equality, which shows both that the
            // values are compared and that the copy is independent.
            copy->setObject(QStringLiteral("changed"), model.back().first);
            EXPECT_FALSE(copy->isEqual(d.get())) << size;
        }
        d->removeAllObjects();
        EXPECT_EQ(d->count(), 0);
        // For sizes 0 and 1 no key is left after the removals, so value() supplies "x" and the
        // check still asks for an absent key.
        EXPECT_FALSE(d->containsKey(keys.value(0, QStringLiteral("x"))));
        // Clearing has to reset any index along with the entries, or this first insert after a
        // large dictionary could find a stale position.
        d->setObject(1, QStringLiteral("again"));
        EXPECT_EQ(d->objectForKey(QStringLiteral("again")).toInt(), 1);
    }
}

TEST(Collections, DescriptionsOfSharedNestingStayBounded)
{
    // 40 levels, each holding the next twice: 2^40 paths through a few objects.
    Value inner = QStringLiteral("leaf");
    for (int i = 0; i < 40; ++i)
        inner = fw::Array::create({inner, inner});
    const QString text = inner.description();
    // The factor leaves room for indentation and for the marks of what was cut; what it rules out
    // is text that grows with the number of paths.
    EXPECT_LT(text.size(), 4 * fw::DescriptionBudget::Limit);
    // The text must get down to a leaf before it is cut, and the cut must show as "...", so a
    // reader can tell that something is left out.
    EXPECT_TRUE(text.contains(QLatin1String("leaf")));
    EXPECT_TRUE(text.contains(QLatin1String("...")));
    // A small collection describes whole, and the budget starts again for each description.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Value(fw::Dictionary::create({{"a", fw::Array::create({1, "x"})}})).description(),
                  "{\n    a = (\n    1,\n    x\n);\n}");
}

TEST(Collections, EqualityOfSharedNestingIsLinear)
{
    // Two separate chains of 60 levels that each hold the next twice: 2^60 paths to compare
    // when every path is walked, about 60 pairs when equal pairs are remembered.
    auto chain = [](const Value& leaf, bool dictionaries) {
        // Each pass puts the previous value in twice, so only one new container is made per level
        // however many paths lead through it.
        Value v = leaf;
        for (int i = 0; i < 60; ++i)
            v = dictionaries ? Value(fw::Dictionary::create({{"a", v}, {"b", v}})) : Value(fw::Array::create({v, v}));
        return v;
    };
    for (bool dictionaries : {false, true}) {
        // The two chains are built apart and end in 1 and 1.0, so no level holds the same object
        // on both sides and a check for identity cannot shorten the work.
        EXPECT_TRUE(chain(1, dictionaries) == chain(1.0, dictionaries)) << dictionaries;
        // The difference sits at the very bottom, so a comparison that gives up at some depth and
        // answers "equal" would fail here.
        EXPECT_FALSE(chain(1, dictionaries) == chain(2, dictionaries)) << dictionaries;
        // Remembered pairs do not outlive one comparison.
        EXPECT_FALSE(chain(1, dictionaries) == chain(QStringLiteral("1"), dictionaries)) << dictionaries;
    }
    // The same chains as members of sets, listed in opposite order: finding the match must not
    // walk the 2^60 paths either, and the order must not count.
    auto a = fw::make<fw::Set>(std::initializer_list<Value>{chain(1, false), 5});
    auto b = fw::make<fw::Set>(std::initializer_list<Value>{5, chain(1, false)});
    EXPECT_TRUE(a->isEqual(b.get()));
}

TEST(Values, PointerBoxesKeepTheirType)
{
    struct Marker {};
    struct Context {};
    Marker m;
    int x = 0;
    const Value boxed = Value::pointer(&m);
    EXPECT_EQ(boxed.pointerAs<Marker>(), &m);
    const Value boxedInt = Value::pointer(&x);
    // A boxed null pointer carries no type that could clash, so it reads as null for any type
    // asked for.
    const Value nullBox = Value::pointer(nullptr);
    const Value three(3);
    EXPECT_EQ(boxedInt.pointerAs<int>(), &x);
    EXPECT_EQ(nullBox.pointerAs<Marker>(), nullptr);
    EXPECT_EQ(three.pointerAs<Marker>(), nullptr);  // not a pointer: null, nothing logged
    // Read as another type: a logged error and a null answer, never a reinterpretation.
    fw::LogCapture log;
    EXPECT_EQ(boxed.pointerAs<Context>(), nullptr);
    EXPECT_EQ(boxedInt.pointerAs<double>(), nullptr);
    // One line per wrong read: the two reads above are logged separately and not merged into one.
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].contains("Value::pointerAs - pointer of another type")) << log.lines()[0].toStdString();
    // The message names both the type that was stored and the type that was asked for.
    EXPECT_TRUE(log.lines()[1].contains("int*")) << log.lines()[1].toStdString();
    EXPECT_TRUE(log.lines()[1].contains("double*")) << log.lines()[1].toStdString();
}

TEST(Collections, EveryChangeOfAnArrayGivesItANewStamp)
{
    auto a = fw::Array::create({1, 2});
    // Equal contents do not give equal stamps: a stamp belongs to one array in one state, so a
    // cache keyed by it cannot mix up two lists.
    EXPECT_NE(a->stamp(), fw::Array::create({1, 2})->stamp());
    // The changes run one after another on the same array, so their order matters. From 1, 2 the
    // list grows to 1, 2, 3, 4, 5, becomes 0, 1, 2, 3, 4, 5, then 9, 1, 2, 3, 4, 5, and shrinks
    // again to 1, 2. The sort is descending so that it has something to move, giving 2, 1. A row
    // moved elsewhere could end up changing nothing, and its check would fail.
    const std::pair<const char*, std::function<void(fw::Array&)>> changes[] = {
        {"add", [](fw::Array& x) { x.addObject(3); }},
        {"add from array", [](fw::Array& x) { x.addObjectsFromArray(*fw::Array::create({4, 5})); }},
        {"insert", [](fw::Array& x) { x.insertObject(0, 0); }},
        {"replace", [](fw::Array& x) { x.replaceObjectAtIndex(0, 9); }},
        {"remove at index", [](fw::Array& x) { x.removeObjectAtIndex(0); }},
        {"remove equal", [](fw::Array& x) { x.removeObject(5); }},
        {"remove identical", [](fw::Array& x) { x.removeObjectIdenticalTo(4); }},
        {"remove last", [](fw::Array& x) { x.removeLastObject(); }},
        {"sort", [](fw::Array& x) { x.sortUsingFunction([](const fw::Value& l, const fw::Value& r) { return int(r.toInt() - l.toInt()); }); }},
        {"set", [](fw::Array& x) { x.setArray(*fw::Array::create({7, 8})); }},
        {"remove all", [](fw::Array& x) { x.removeAllObjects(); }},
    };
    for (const auto& [name, change] : changes) {
        // All three stamps are read before the change, because each is compared with its own
        // earlier value.
        const quint64 before = a->stamp(), prefix = a->stampOfPrefix(), contents = a->stampOfContents();
        // The row's label decides what is expected: names starting with "add" must keep the prefix
        // stamp and all others must change it, so a new row has to be named accordingly.
        const bool appends = std::string(name).starts_with("add");
        change(*a);
        EXPECT_NE(a->stamp(), before) << name;
        EXPECT_NE(a->stampOfContents(), contents) << name;
        // Only appending keeps what stands before the end.
        EXPECT_EQ(a->stampOfPrefix() == prefix, appends) << name;
    }
    a->addObject(1);
    // The array now holds just 1, so the removals of 2 below find nothing.
    const quint64 now = a->stamp();
    (void)a->indexOfObject(1);
    a->removeObject(2);  // nothing to remove
    a->removeObjectIdenticalTo(2);
    {
        fw::LogCapture quiet;
        // Index 5 lies beyond a list of one element. The refusal is logged, which the capture
        // takes in, and must not count as a change.
        a->insertObject(3, 5);  // out of bounds: refused
    }
    EXPECT_EQ(a->stamp(), now);
    // A copy is an array of its own and gets its own stamps, even though it holds the same
    // elements.
    EXPECT_NE(a->copy()->stamp(), now);
    EXPECT_NE(a->copy()->stampOfPrefix(), a->stampOfPrefix());
}

// Arrays share a stamp of contents exactly while one holds the elements it was copied or set
// from: each way of taking another's elements shares it, each change of either ends it.
TEST(Collections, ArraysShareAStampOfContentsWhileTheyHoldTheElementsTakenFromOneAnother)
{
    // Each entry takes an empty or filled target and makes it hold the source's elements. The
    // target that already shares with a third array is the hardest: it has to let go of that
    // sharing before it takes up the new one.
    const std::pair<const char*, std::function<fw::Ref<fw::Array>(const fw::Array&)>> takings[] = {
        {"copy", [](const fw::Array& from) { return from.copy(); }},
        {"set an empty one", [](const fw::Array& from) {
             auto to = fw::make<fw::Array>();
             to->setArray(from);
             return to;
         }},
        {"set one of its own", [](const fw::Array& from) {
             auto to = fw::Array::create({9});
             to->setArray(from);
             return to;
         }},
        {"set one that shares", [](const fw::Array& from) {
             auto other = fw::Array::create({9});
             auto to = other->copy();
             to->setArray(from);
             return to;
         }},
        {"add to an empty one", [](const fw::Array& from) {
             auto to = fw::make<fw::Array>();
             to->addObjectsFromArray(from);
             return to;
         }},
    };
    // Each change must really alter the list 1, 2; that is why the sort is descending and the
    // replacement is 9.
    const std::pair<const char*, std::function<void(fw::Array&)>> changes[] = {
        {"add", [](fw::Array& x) { x.addObject(3); }},
        {"replace", [](fw::Array& x) { x.replaceObjectAtIndex(0, 9); }},
        {"sort", [](fw::Array& x) { x.sortUsingFunction([](const fw::Value& l, const fw::Value& r) { return int(r.toInt() - l.toInt()); }); }},
    };
    for (const auto& [how, take] : takings)
        for (const auto& [name, change] : changes)
            for (const bool changeTheCopy : {false, true}) {
                // Five ways of taking, three changes and two sides make 30 runs, so the trace says
                // which one failed.
                SCOPED_TRACE(std::string(how) + ", " + name + (changeTheCopy ? " the copy" : " the original"));
                auto original = fw::Array::create({1, 2});
                auto taken = take(*original);
                EXPECT_EQ(taken->values(), original->values());
                // The stamp of contents belongs to the elements and is shared along with them,
                // while the plain stamp checked next belongs to the array itself and stays
                // separate.
                EXPECT_EQ(taken->stampOfContents(), original->stampOfContents());
                EXPECT_NE(taken->stamp(), original->stamp());
                change(changeTheCopy ? *taken : *original);
                // Either side's change must end the sharing, since a cache that still saw equal
                // stamps would treat different lists as the same.
                EXPECT_NE(taken->stampOfContents(), original->stampOfContents());
                // Taking them back shares the stamp again.
                (changeTheCopy ? *original : *taken).setArray(changeTheCopy ? *taken : *original);
                EXPECT_EQ(taken->stampOfContents(), original->stampOfContents());
            }
    // Equal elements put in apart are not taken as the same.
    EXPECT_NE(fw::Array::create({1, 2})->stampOfContents(), fw::Array::create({1, 2})->stampOfContents());
}

// Every write of a watched dictionary is counted, and one of a dictionary noting its owner notes
// it; no other write is.
TEST(Collections, EveryWriteOfAWatchedDictionaryIsCountedAndNoOtherWrite)
{
    auto watched = fw::Dictionary::create({{"a", 1}});
    auto other = fw::Dictionary::create({{"a", 1}});
    watched->watchWrites();
    // Only the address serves as the owner's identity in the notes; the value is not used.
    const int owner = 0;
    watched->noteWritesFor(&owner);
    // Counts the notes for this owner made since the given position, and fails the test if that
    // stretch of notes is no longer complete.
    auto noted = [&](quint64 from) {
        std::vector<const void*> out;
        EXPECT_TRUE(fw::Dictionary::notesSince(from, out));
        return std::count(out.begin(), out.end(), static_cast<const void*>(&owner));
    };
    // The rows build on each other: "remove" needs the b set before it, and "remove all" needs
    // something left to clear. Both dictionaries go through the same sequence, so each write has a
    // real effect on either one.
    const std::pair<const char*, std::function<void(fw::Dictionary&)>> writes[] = {
        {"set", [](fw::Dictionary& d) { d.setObject(2, "b"); }},
        {"set again", [](fw::Dictionary& d) { d.setObject(3, "b"); }},
        {"remove", [](fw::Dictionary& d) { d.removeObjectForKey("b"); }},
        {"add entries", [](fw::Dictionary& d) { d.addEntriesFromDictionary(*fw::Dictionary::create({{"c", 4}})); }},
        {"set dictionary", [](fw::Dictionary& d) { d.setDictionary(*fw::Dictionary::create({{"d", 5}})); }},
        {"set entries", [](fw::Dictionary& d) { d.setEntries({{"e", 6}}); }},
        {"by key", [](fw::Dictionary& d) { d.setValueForKey(7, "f"); }},
        {"remove all", [](fw::Dictionary& d) { d.removeAllObjects(); }},
    };
    for (const auto& [name, write] : writes) {
        const quint64 before = fw::Dictionary::writesOfWatched();
        const quint64 from = fw::Dictionary::notesEnd();
        // The unwatched dictionary is written first, so the count and the notes can be seen to
        // stand still before the watched one moves them.
        write(*other);
        EXPECT_EQ(fw::Dictionary::writesOfWatched(), before) << name;
        EXPECT_EQ(noted(from), 0) << name;
        write(*watched);
        // Asks for more and not for exactly one more, because a write that replaces many entries
        // may count more than once.
        EXPECT_GT(fw::Dictionary::writesOfWatched(), before) << name;
        EXPECT_GT(noted(from), 0) << name;
    }
    watched->setObject(1, "a");
    const quint64 now = fw::Dictionary::writesOfWatched();
    const quint64 from = fw::Dictionary::notesEnd();
    (void)watched->objectForKey("a");
    // Removing a key that is not there changes nothing, so it must not be counted as a write.
    watched->removeObjectForKey("absent");
    watched->copy()->setObject(2, "a");  // a copy is not watched
    watched->deepCopy()->setObject(2, "a");
    EXPECT_EQ(fw::Dictionary::writesOfWatched(), now);
    EXPECT_EQ(noted(from), 0);
}

// A reader that looks seldom learns that notes it had not read were dropped, never reads a
// shortened list as whole.
TEST(Collections, NotesOfWritesTooOldToKeepAreToldAsDropped)
{
    const int owner = 0;
    // Positions in the notes are taken relative to the current end, since other tests in the same
    // process may already have written some.
    const quint64 from = fw::Dictionary::notesEnd();
    fw::Dictionary::noteWriteOf(&owner);
    std::vector<const void*> out;
    ASSERT_TRUE(fw::Dictionary::notesSince(from, out));
    EXPECT_EQ(std::count(out.begin(), out.end(), static_cast<const void*>(&owner)), 1);
    // Far more notes than are kept, so the first one is pushed out. The exact capacity is left
    // open, and null serves as filler that cannot be mistaken for the owner.
    for (int i = 0; i < 200000; ++i)
        fw::Dictionary::noteWriteOf(nullptr);
    out.clear();
    EXPECT_FALSE(fw::Dictionary::notesSince(from, out));
    // A reader that was told of the loss can start again from the current end, and from there its
    // list is whole.
    const quint64 recent = fw::Dictionary::notesEnd();
    fw::Dictionary::noteWriteOf(&owner);
    out.clear();
    ASSERT_TRUE(fw::Dictionary::notesSince(recent, out));
    EXPECT_EQ(out, std::vector<const void*>{&owner});
}

// Copies share their elements until one changes: whichever side is changed, by any change, the
// other keeps what it held, and setting a list to the elements it shares is no change.
TEST(Collections, ACopyKeepsItsElementsWhicheverSideChanges)
{
    // Reads the elements out as plain integers, so the comparison does not lean on the arrays' own
    // equality or stamps.
    const auto ints = [](const fw::Array& x) {
        std::vector<qint64> out;
        for (const fw::Value& v : x)
            out.push_back(v.toInt());
        return out;
    };
    const std::pair<const char*, std::function<fw::Ref<fw::Array>(fw::Array&)>> copies[] = {
        {"copy", [](fw::Array& x) { return x.copy(); }},
        {"set", [](fw::Array& x) { auto c = fw::Array::create({9}); c->setArray(x); return c; }},
        {"add to empty", [](fw::Array& x) { auto c = fw::Array::create(); c->addObjectsFromArray(x); return c; }},
        {"copy made", [](fw::Array& x) { return fw::make<fw::Array>(x); }},
    };
    // Unlike a running sequence, each change here starts from a fresh 1, 2, 1. All of them alter
    // that list: sorted in descending order it becomes 2, 1, 1, and without its 2 it is 1, 1.
    const std::pair<const char*, std::function<void(fw::Array&)>> changes[] = {
        {"add", [](fw::Array& x) { x.addObject(3); }},
        {"add from array", [](fw::Array& x) { x.addObjectsFromArray(x); }},
        {"insert", [](fw::Array& x) { x.insertObject(0, 0); }},
        {"replace", [](fw::Array& x) { x.replaceObjectAtIndex(0, 9); }},
        {"remove at index", [](fw::Array& x) { x.removeObjectAtIndex(0); }},
        {"remove equal", [](fw::Array& x) { x.removeObject(2); }},
        {"remove identical", [](fw::Array& x) { x.removeObjectIdenticalTo(1); }},
        {"remove last", [](fw::Array& x) { x.removeLastObject(); }},
        {"sort", [](fw::Array& x) { x.sortUsingFunction([](const fw::Value& l, const fw::Value& r) { return int(r.toInt() - l.toInt()); }); }},
        {"set", [](fw::Array& x) { x.setArray(*fw::Array::create({7, 8})); }},
        {"remove all", [](fw::Array& x) { x.removeAllObjects(); }},
    };
    const std::vector<qint64> start{1, 2, 1};
    for (const auto& [how, copyOf] : copies)
        for (const auto& [name, change] : changes)
            for (bool changeCopy : {false, true}) {
                auto original = fw::Array::create({1, 2, 1});
                fw::Ref<fw::Array> copy = copyOf(*original);
                ASSERT_EQ(ints(*copy), start) << how;
                fw::Array& changed = changeCopy ? *copy : *original;
                const fw::Array& kept = changeCopy ? *original : *copy;
                // Taken after copying, because the stamp of the unchanged side must not move even
                // if its shared storage is split by the other side's change.
                const quint64 keptStamp = kept.stamp();
                change(changed);
                // Confirms that the change had an effect; otherwise the check on the unchanged
                // side would prove nothing.
                EXPECT_NE(ints(changed), start) << how << ", " << name;
                EXPECT_EQ(ints(kept), start) << how << ", " << name << (changeCopy ? ", copy changed" : ", original changed");
                EXPECT_EQ(kept.stamp(), keptStamp) << how << ", " << name;
            }

    auto a = fw::Array::create({1, 2});
    auto b = a->copy();
    const quint64 stamp = b->stamp(), prefix = b->stampOfPrefix();
    // b already shares these elements with a, so this has to be recognized as no change: a new
    // stamp would make caches rebuild for nothing.
    b->setArray(*a);
    EXPECT_EQ(b->stamp(), stamp);
    EXPECT_EQ(b->stampOfPrefix(), prefix);
    EXPECT_TRUE(b->isEqual(a.get()));
    // Equal elements that are not shared are set as any others.
    b->setArray(*fw::Array::create({1, 2}));
    // The new list has equal elements in storage of its own. It counts as a change because telling
    // otherwise would mean comparing every element.
    EXPECT_NE(b->stamp(), stamp);
}

// A list set anew or emptied while a caller still walks its elements (a floor deleted inside a
// walk over the building's floors) keeps the storage the walk reads, when no copy shares it.
TEST(Collections, AListSetOrEmptiedDuringAWalkOverItKeepsTheStorageTheWalkReads)
{
    const std::pair<const char*, std::function<void(fw::Array&)>> changes[] = {
        {"set", [](fw::Array& a) { a.setArray(*fw::Array::create({7})); }},
        {"set empty", [](fw::Array& a) { a.setArray(*fw::Array::create()); }},
        {"emptied", [](fw::Array& a) { a.removeAllObjects(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        auto a = fw::Array::create({1, 2, 3});
        const qint64 before = a->stamp();
        int walked = 0;
        // The loop holds on to the storage that values() refers to from its first step, so a
        // change that freed it would leave the later steps reading dead memory.
        for (const fw::Value& v : a->values()) {
            walked += int(v.toInt());  // read after the change: freed storage under the address checker
            // The sum is 1 only after the first element, so the change happens once, with two
            // elements still to be walked.
            if (walked == 1)
                change(*a);
            // The list's own elements add up to 6, so a sum above 100 means the walk has gone
            // astray, and it is ended here.
            if (walked > 100)
                break;
        }
        EXPECT_NE(a->stamp(), before);
    }
}

// A sort that moves nothing is no change: an index kept by the stamp survives it, and equal
// elements keep their order either way.
TEST(Collections, SortingAListAlreadyInOrderKeepsItsStamp)
{
    // Integer division makes numbers with the same tens equal: 11 and 10 both give 1, so their
    // order shows whether the sort is stable.
    const auto byTens = [](const fw::Value& l, const fw::Value& r) { return int(l.toInt() / 10 - r.toInt() / 10); };
    // By tens this is 1, 1, 2, 2, 3 and already in order, although 11 stands before 10. A sort
    // that swapped equal elements would move them and change the stamp.
    auto a = fw::Array::create({11, 10, 25, 20, 31});
    const quint64 before = a->stamp();
    a->sortUsingFunction(byTens);
    EXPECT_EQ(a->stamp(), before);
    auto b = fw::Array::create({25, 11, 20, 10});
    const quint64 unsorted = b->stamp();
    b->sortUsingFunction(byTens);
    EXPECT_NE(b->stamp(), unsorted);
    std::vector<int> order;
    for (const fw::Value& v : *b)
        order.push_back(int(v.toInt()));
    // The tens are now in order, and within each ten the elements keep their earlier sequence: 11
    // before 10 and 25 before 20.
    EXPECT_EQ(order, (std::vector<int>{11, 10, 25, 20}));
}

TEST(Collections, ArrayOperationsAndBounds)
{
    auto a = fw::Array::create({3, 1, 2, 1});
    // Removes every equal element and not just the first: 3, 1, 2, 1 becomes 3, 2.
    a->removeObject(1);
    ASSERT_EQ(a->count(), 2);
    // The list is now 5, 3, 2, and the sort below turns it into 2, 3, 5.
    a->insertObject(5, 0);
    a->sortUsingFunction([](const Value& x, const Value& y) { return int(x.toInt() - y.toInt()); });
    EXPECT_EQ(a->objectAtIndex(0).toInt(), 2);
    EXPECT_EQ(a->lastObject().toInt(), 5);
    EXPECT_EQ(a->indexOfObject(3.0), 1);
    EXPECT_EQ(a->indexOfObject(7), fw::Array::NotFound);
    // The source is the array itself, so its end must be fixed before appending; a loop that
    // follows the growing end would not stop. Three elements become six.
    a->addObjectsFromArray(*a);
    EXPECT_EQ(a->count(), 6);

    fw::LogCapture log;
    EXPECT_TRUE(a->objectAtIndex(99).isNull());
    a->removeObjectAtIndex(-1);
    a->insertObject(1, 100);
    EXPECT_EQ(a->count(), 6);
    // The read, the removal and the insertion each log their own line, and the unchanged count of
    // 6 shows that none of them touched the list.
    EXPECT_EQ(log.count("beyond bounds"), 3);
}

TEST(Collections, DictionaryFilledAtOnceEqualsOneKeyAtATime)
{
    // Readers hand a whole list of entries over; it must give what setting them one by one gives,
    // repeated keys and all, on both sides of the index threshold.
    const int at = int(fw::Dictionary::IndexedCount);
    for (int size : {0, 3, at, at + 1, at + 4, 500}) {
        for (int repeatEvery : {0, 2, 7}) {
            std::vector<fw::Dictionary::Entry> entries;
            auto oneByOne = fw::Dictionary::create();
            for (int i = 0; i < size; ++i) {
                // Every repeatEvery-th entry reuses an earlier key with a new value.
                const int k = repeatEvery && i % repeatEvery == repeatEvery - 1 ? i / 2 : i;
                const QString key = QStringLiteral("k%1").arg(k);
                // A repeated key keeps its first place and takes the last value. With repeatEvery
                // 2, entry 1 writes k0 again, so k0 stays in front and ends up holding 1.
                entries.emplace_back(key, fw::Value(qint64(i)));
                oneByOne->setObject(qint64(i), key);
            }
            // A null value means no entry, just as setting null for a single key does.
            entries.emplace_back(QStringLiteral("skipped"), fw::Value());
            auto atOnce = fw::Dictionary::create();
            // An entry from before, to show that setEntries() replaces the contents instead of
            // adding to them.
            atOnce->setObject(QStringLiteral("old"), QStringLiteral("replaced"));
            atOnce->setEntries(std::move(entries));
            // An ASSERT on the ordered keys, so that the values are compared only once both sides
            // hold the same ones.
            ASSERT_EQ(atOnce->allKeys(), oneByOne->allKeys()) << size << " " << repeatEvery;
            for (const auto& [k, v] : *oneByOne)
                EXPECT_EQ(atOnce->objectForKey(k).toInt(), v.toInt()) << size << " " << repeatEvery;
            EXPECT_FALSE(atOnce->containsKey(QStringLiteral("old")));
            EXPECT_FALSE(atOnce->containsKey(QStringLiteral("skipped")));
            // Still a working dictionary afterwards.
            atOnce->setObject(qint64(-1), QStringLiteral("k0"));
            atOnce->setObject(qint64(-2), QStringLiteral("new"));
            // For size 0 this key was newly inserted, for the other sizes it was replaced; the
            // result must be the same.
            EXPECT_EQ(atOnce->objectForKey(QStringLiteral("k0")).toInt(), -1);
            EXPECT_EQ(atOnce->objectForKey(QStringLiteral("new")).toInt(), -2);
        }
    }
}

TEST(Collections, DictionaryKeepsInsertionOrder)
{
    auto d = fw::Dictionary::create({{"z", 1}, {"a", 2}, {"m", 3}});
    d->setObject(9, "a");  // replacing keeps the place
    d->removeObjectForKey("z");
    d->setObject(4, "b");
    // z is gone, a kept its place although it was set again, and b came last.
    EXPECT_EQ(d->allKeys(), (QStringList{"a", "m", "b"}));
    EXPECT_EQ(d->objectForKey("a").toInt(), 9);
    d->setObject(Value(), "m");  // null removes
    EXPECT_FALSE(d->containsKey("m"));
    EXPECT_EQ(d->objectForKey("b").toInt(), 4);

    auto nested = fw::Dictionary::create({{"inner", fw::Dictionary::create({{"k", 1}})}});
    // The plain copy holds the same inner dictionary as its source, while the deep copy gets one
    // of its own.
    auto shallow = nested->copy();
    auto deep = nested->deepCopy();
    // Writes through the shared inner dictionary: the shallow copy sees 2, the deep copy still has
    // 1.
    nested->objectForKey("inner").toDictionary()->setObject(2, "k");
    EXPECT_EQ(shallow->objectForKey("inner").toDictionary()->objectForKey("k").toInt(), 2);
    EXPECT_EQ(deep->objectForKey("inner").toDictionary()->objectForKey("k").toInt(), 1);
}

TEST(Collections, SetsAndCountedSets)
{
    fw::Set s{1, 2, 2.0, "a"};
    // 2 and 2.0 are equal and count once, which leaves 1, 2 and "a".
    EXPECT_EQ(s.count(), 3);
    fw::Set t{2, "a", 7};
    EXPECT_TRUE(s.intersectsSet(t));
    // They share 2 and "a", but 1 is missing from t, so they overlap without s being a subset
    // until the intersection drops it.
    EXPECT_FALSE(s.isSubsetOfSet(t));
    s.intersectSet(t);
    EXPECT_TRUE(s.isSubsetOfSet(t));
    EXPECT_EQ(s.count(), 2);

    fw::CountedSet c;
    c.addObject("w");
    c.addObject("w");
    c.addObject(3);
    EXPECT_EQ(c.countForObject("w"), 2);
    // Each removal takes off one count, so the value is gone only after the second. count() gives
    // the number of different values: only 3 is left.
    c.removeObject("w");
    c.removeObject("w");
    EXPECT_FALSE(c.containsObject("w"));
    EXPECT_EQ(c.count(), 1);
}

// A set finds its values by equality as before it kept a hash of them: numbers of other kinds,
// strings, arrays equal by contents, the same object; it keeps the order values came in through
// removals, and taking a set of thousands out of another is one pass.
TEST(Collections, ASetFindsEqualValuesOfEveryKindAndKeepsTheirOrder)
{
    const fw::Ref<fw::Array> list = fw::make<fw::Array>(std::vector<fw::Value>{1, "x"});
    // Built apart and with 1.0 for 1, so it matches the first list by contents only.
    const fw::Ref<fw::Array> sameList = fw::make<fw::Array>(std::vector<fw::Value>{1.0, "x"});
    // A plain object has no contents to compare, so only the very same object matches it.
    const fw::Ref<fw::Object> item = fw::make<fw::Object>();
    fw::Set s{3, "a", fw::Value(list), fw::Value(item), 2.5};
    struct Case {
        const char* what;
        fw::Value value;
        bool found;
    };
    const Case cases[] = {
        {"an integer as a double", 3.0, true},
        {"a float", fw::Value(2.5f), true},
        {"another number", 4, false},
        {"the string", fw::Value(QStringLiteral("a")), true},
        {"another string", "b", false},
        {"an array equal by contents", fw::Value(sameList), true},
        {"the same object", fw::Value(item), true},
        {"an object like it", fw::Value(fw::make<fw::Object>()), false},
        {"NaN", std::nan(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.containsObject(c.value), c.found) << c.what;
    s.addObject(3.0);
    // Both additions meet an equal member already present, so the set must stay at five.
    s.addObject(fw::Value(sameList));
    EXPECT_EQ(s.count(), 5) << "an equal value was added again";
    // The member is removed through an equal value that is not the same object, so hash and
    // equality have to agree for removal as well.
    s.removeObject(fw::Value(sameList));
    s.removeObject(3.0);
    EXPECT_FALSE(s.containsObject(fw::Value(list)));
    EXPECT_FALSE(s.containsObject(3));
    // What remains must close up in the old order, and positions kept for lookup have to follow
    // that shift, or the next lookups would point at the wrong members.
    ASSERT_EQ(s.count(), 3);
    EXPECT_EQ(s.values()[0], fw::Value("a"));
    EXPECT_EQ(s.values()[1], fw::Value(item));
    EXPECT_EQ(s.values()[2], fw::Value(2.5));
    s.addObject(3);
    EXPECT_EQ(s.values().back(), fw::Value(3)) << "a value added again goes to the end";

    fw::Set many, odd;
    for (int i = 0; i < 20000; ++i) {
        many.addObject(i);
        // The odd numbers go in as doubles, so taking them out also depends on equal numbers of
        // different kinds sharing a hash.
        if (i % 2)
            odd.addObject(double(i));
    }
    // Searching one by one, 10000 values against up to 20000 members would need up to 200 million
    // comparisons.
    many.minusSet(odd);
    ASSERT_EQ(many.count(), 10000);
    EXPECT_TRUE(many.containsObject(19998));
    EXPECT_FALSE(many.containsObject(19999));
    // With 1 taken out, 2 has moved up to second place behind 0.
    EXPECT_EQ(many.values()[1], fw::Value(2));
    many.intersectSet(fw::Set{2, 3, 4});
    // 3 was already taken out, so only 2 and 4 are in both sets.
    EXPECT_EQ(many.count(), 2);
    // The inner sets list their members in opposite order, so a set's hash must not depend on the
    // order in which values came in.
    EXPECT_TRUE(fw::Set({fw::Value(fw::make<fw::Set>(fw::Set{1, 2}))}).containsObject(fw::Value(fw::make<fw::Set>(fw::Set{2, 1}))))
        << "a set within a set is found by its contents";
}
