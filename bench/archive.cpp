// Keyed archives of small objects (a plan-sized graph of 5,000 and a large one of 100,000):
// writing and reading, against a plain binary property list of the same data as the baseline.
#include "Platform/Archive/Coding.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <benchmark/benchmark.h>

namespace {

// Written as one constant string, so an archived floor carries no state of its own. Reading
// succeeds only if that string comes back non-empty, which turns a missing key into a failed
// decode.
class BenchFloor : public fw::Object, public fw::Coding {
    FW_OBJECT(BenchFloor, fw::Object)
public:
    void encodeWithCoder(fw::KeyedArchiver& c) override { c.encodeObject(QStringLiteral("floor"), "_unique"); }
    bool initWithCoder(fw::KeyedUnarchiver& c) override { return !c.decodeStringForKey("_unique").isEmpty(); }
};

// One object of the measured graph: a string, an integer, a double, a point and a reference to
// another object, so that a run goes through five kinds of coder call.
class BenchItem : public fw::Object, public fw::Coding {
    FW_OBJECT(BenchItem, fw::Object)
public:
    QString unique;
    qint32 cardinal = 0;
    double height = 0;
    fw::Point origin;
    fw::Ref<BenchFloor> floor;

    void encodeWithCoder(fw::KeyedArchiver& c) override
    {
        c.encodeObject(unique, "_unique");
        c.encodeInt32(cardinal, "_cardinal");
        c.encodeDouble(height, "_height");
        c.encodePoint(origin, "_origin");
        c.encodeObject(floor, "_floor");
    }
    // Values are fetched by key, so each key here must match the one in encodeWithCoder. Failure
    // is asked for once, after the five reads; an empty name does not by itself reject an item, as
    // it does for BenchFloor.
    bool initWithCoder(fw::KeyedUnarchiver& c) override
    {
        unique = c.decodeStringForKey("_unique");
        cardinal = c.decodeInt32ForKey("_cardinal");
        height = c.decodeDoubleForKey("_height");
        origin = c.decodePointForKey("_origin");
        floor = c.decodeObjectOfClass<BenchFloor>("_floor");
        return !c.hasFailed();
    }
};

FW_DEFINE_CLASS(BenchFloor, fw::Object, fw::Archivable)
FW_DEFINE_CLASS(BenchItem, fw::Object, fw::Archivable)

fw::Ref<fw::Array> makeItems(int count)
{
    // A single floor is referenced by every item, so the graph holds count items, one floor and
    // the array.
    auto floor = fw::make<BenchFloor>();
    auto items = fw::make<fw::Array>();
    for (int i = 0; i < count; ++i) {
        auto item = fw::make<BenchItem>();
        item->unique = QStringLiteral("item-%1").arg(i);
        item->cardinal = i % 4;
        item->height = 230.0 + i * 0.5;
        // Points run along rows of 1,000: item 2345 gets (345, 2), the integer division giving the
        // row.
        item->origin = {double(i % 1000), double(i / 1000)};
        item->floor = floor;
        items->addObject(item);
    }
    return items;
}

// The same data as plain dictionaries: what any property-list writer must do anyway.
fw::Ref<fw::Array> makePlain(int count)
{
    // The formulas must stay the same as in makeItems, or the two formats no longer carry equal
    // data. The origin goes in as text, and the floor as a string in each dictionary instead of a
    // shared object.
    auto items = fw::make<fw::Array>();
    for (int i = 0; i < count; ++i)
        items->addObject(fw::Dictionary::create({{"_unique", QStringLiteral("item-%1").arg(i)},
                                                 {"_cardinal", i % 4},
                                                 {"_height", 230.0 + i * 0.5},
                                                 {"_origin", fw::stringFromPoint({double(i % 1000), double(i / 1000)})},
                                                 {"_floor", "floor"}}));
    return items;
}

void KeyedArchiveWrite(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Built before the loop, so making the items is not timed.
    const auto items = makeItems(count);
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(items);
        size = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(size);
    // The rate multiplies count by the iterations and divides by the time: 10 iterations over
    // 5,000 items in 0.1 s give 500,000 per second. The floor and the array are not counted.
    state.counters["objects/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

void KeyedArchiveRead(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The archive is made once, untimed, and the items it came from are released before the loop
    // starts.
    const QByteArray data = fw::KeyedArchiver::archivedDataWithRootObject(makeItems(count));
    for (auto _ : state) {
        const fw::Value v = fw::KeyedUnarchiver::unarchiveObjectWithData(data);
        // Compares the number of items only; their contents are not looked at.
        if (!v.toArray() || v.toArray()->count() != count)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(v.toObject());
    }
    state.counters["objects/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

// Sets no rate, so set its time per iteration beside that of KeyedArchiveWrite at the same
// argument.
void PlainPropertyListWrite(benchmark::State& state)
{
    const auto items = makePlain(int(state.range(0)));
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray data = fw::PropertyList::writeBinary(items, nullptr);
        size = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(size);
}

void PlainPropertyListRead(benchmark::State& state)
{
    const QByteArray data = fw::PropertyList::writeBinary(makePlain(int(state.range(0))), nullptr);
    for (auto _ : state) {
        // The value dies at the end of each iteration, so releasing what was read counts in the
        // time, as in KeyedArchiveRead.
        const fw::Value v = fw::PropertyList::readBinary(data, nullptr);
        benchmark::DoNotOptimize(v.toObject());
    }
}

}  // namespace

// Each baseline is registered just before its keyed counterpart. The second size is 20 times the
// first, so a time growing linearly is about 20 times as long.
BENCHMARK(PlainPropertyListWrite)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedArchiveWrite)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPropertyListRead)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedArchiveRead)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
