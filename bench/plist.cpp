// Property lists in both forms: reading and writing large arrays, large dictionaries, long
// strings and large data, against a second implementation in the same run (libplist, when
// the bench is built with it), and the memory that many small dictionaries take.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

#ifdef DOMOVIA_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

namespace {

using fw::Value;
using Format = fw::PropertyList::Format;

// One shape of data, described once and built for each implementation.
struct Leaf {
    // Tells which field holds the value: i for Integer and Bool (nonzero is true), d for Real,
    // text for String and Data. The others keep their defaults.
    enum Kind { Integer, Real, Bool, String, Data } kind;
    qint64 i = 0;
    double d = 0;
    std::string text;  // UTF-8 strings and data bytes
};

struct Shape {
    const char* name;
    // Keys aren't stored: a leaf's position gives its key through keyOf, in both implementations.
    bool dictionary;  // a dictionary of "key N" → leaf, or an array of leaves
    std::vector<Leaf> leaves;
};

// Appends whole units until size bytes are reached, so the result may run over by less than one
// unit and no multi-byte character is cut. The plain unit has 29 bytes: a size of 60 gives 87. The
// reserve covers that excess, so the string doesn't grow again.
std::string longText(size_t size, bool unicode)
{
    // Mostly plain text with the characters XML escapes and, optionally, non-ASCII ones.
    const std::string unit = unicode ? "Wand & Fenster <Kueche> \xc3\xa9\xe4\xb8\xad " : "Wall & window <kitchen> plan ";
    std::string out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    return out;
}

std::vector<Shape> shapes()
{
    std::vector<Shape> out;
    Shape array{"LargeArray", false, {}};
    for (int i = 0; i < 200000; ++i) {
        // 50,000 leaves of each of four kinds, mixed so that neighbours differ in type: 4 gives
        // the integer 148, 5 the real 1.25, 6 false and 7 the string "item 7".
        switch (i % 4) {
        case 0: array.leaves.push_back({Leaf::Integer, i * 37, 0, {}}); break;
        case 1: array.leaves.push_back({Leaf::Real, 0, i * 0.25, {}}); break;
        // Only 2, 6, 10, 14 and so on come here, so the lowest bits are the same each time. Bit 3
        // varies: 2 and 6 give false, 10 and 14 true.
        case 2: array.leaves.push_back({Leaf::Bool, i & 8, 0, {}}); break;
        default: array.leaves.push_back({Leaf::String, 0, 0, "item " + std::to_string(i)}); break;
        }
    }
    out.push_back(std::move(array));
    Shape dict{"LargeDictionary", true, {}};
    // Even positions hold strings, odd ones integers, 50,000 of each.
    for (int i = 0; i < 100000; ++i)
        dict.leaves.push_back(i % 2 ? Leaf{Leaf::Integer, i, 0, {}} : Leaf{Leaf::String, 0, 0, "value " + std::to_string(i)});
    out.push_back(std::move(dict));
    Shape strings{"LongStrings", false, {}};
    // Eight strings of about 1 MiB. The number at the end makes each one different, so a writer
    // that stores equal strings once can't shrink the output.
    for (int i = 0; i < 8; ++i)
        strings.leaves.push_back({Leaf::String, 0, 0, longText(1 << 20, false) + std::to_string(i)});
    out.push_back(std::move(strings));
    Shape unicode{"LongUnicodeStrings", false, {}};
    // The size counts UTF-8 bytes, so these strings have fewer characters than the plain ones of
    // the same length.
    for (int i = 0; i < 8; ++i)
        unicode.leaves.push_back({Leaf::String, 0, 0, longText(1 << 20, true) + std::to_string(i)});
    out.push_back(std::move(unicode));
    Shape data{"LargeData", false, {}};
    for (int i = 0; i < 8; ++i) {
        // 4 MiB a block, 32 MiB for the shape. The bytes are computed from their position, so each
        // run handles the same data.
        std::string bytes(4 << 20, '\0');
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = char((k * 2654435761u + size_t(i)) >> 13);
        data.leaves.push_back({Leaf::Data, 0, 0, bytes});
    }
    out.push_back(std::move(data));
    return out;
}

const std::vector<Shape>& allShapes()
{
    // The benchmarks registered at startup keep pointers to these shapes, so the vector must live
    // until they have run and must not change after it is filled.
    static const std::vector<Shape> s = shapes();
    return s;
}

// Used by ours and theirs alike, so both dictionaries hold the same keys, from "key 0" on.
QString keyOf(size_t i) { return QStringLiteral("key %1").arg(i); }

Value ours(const Shape& shape)
{
    auto leaf = [](const Leaf& l) -> Value {
        switch (l.kind) {
        case Leaf::Integer: return l.i;
        case Leaf::Real: return l.d;
        // The comparison makes this a bool. Returning l.i itself would store an integer and the
        // shape would lose its booleans.
        case Leaf::Bool: return l.i != 0;
        case Leaf::String: return QString::fromStdString(l.text);
        // The length is passed on, since the data may contain zero bytes.
        case Leaf::Data: return QByteArray(l.text.data(), qsizetype(l.text.size()));
        }
        return {};
    };
    if (shape.dictionary) {
        auto d = fw::make<fw::Dictionary>();
        for (size_t i = 0; i < shape.leaves.size(); ++i)
            d->setObject(leaf(shape.leaves[i]), keyOf(i));
        return d;
    }
    std::vector<Value> items;
    for (const Leaf& l : shape.leaves)
        items.push_back(leaf(l));
    return fw::make<fw::Array>(std::move(items));
}

void WriteOurs(benchmark::State& state, const Shape* shape, Format format)
{
    // Built ahead of the loop, so only the writing is timed, not the making of the values.
    const Value v = ours(*shape);
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray out = format == Format::Binary ? fw::PropertyList::writeBinary(v, nullptr) : fw::PropertyList::writeXML(v, nullptr);
        if (out.isEmpty())
            state.SkipWithError("writing failed");
        size = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    // Each iteration writes the same value, so the size of the last output stands for all of them.
    state.SetBytesProcessed(state.iterations() * size);
}

void ReadOurs(benchmark::State& state, const Shape* shape, Format format)
{
    // Made by our own writer before the timing starts. ReadTheirs prepares its input by the same
    // call.
    const QByteArray in = fw::PropertyList::dataFromPropertyList(ours(*shape), format);
    for (auto _ : state) {
        // The value is released at the end of each iteration, so the time covers reading and
        // freeing, as it does in ReadTheirs, which frees its tree inside the loop.
        const Value v = format == Format::Binary ? fw::PropertyList::readBinary(in, nullptr) : fw::PropertyList::readXML(in, nullptr);
        if (v.isNull())
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(v.toObject());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

// Memory of 200,000 small dictionaries against the same entries in arrays.
size_t heapInUse()
{
    // Bytes in use within the heap plus those in blocks mapped on their own, so an allocation is
    // counted whichever way malloc served it.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

constexpr int SmallCount = 200000;

void SmallDictionariesOurs(benchmark::State& state)
{
    double perDictionary = 0, perArray = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        {
            std::vector<fw::Ref<fw::Dictionary>> all;
            all.reserve(SmallCount);
            // Taken after the reserve, so the vector's own table of references isn't charged to
            // the dictionaries. A growth of 20,000,000 bytes would come out as 100 for each.
            const size_t start = heapInUse();
            for (int i = 0; i < SmallCount; ++i)
                all.push_back(fw::Dictionary::create({{"name", QStringLiteral("n")}, {"x", i}, {"y", 2.5}}));
            // Read while the vector still holds its dictionaries. They are freed at the end of
            // this block, before the arrays are measured.
            perDictionary = double(heapInUse() - start) / SmallCount;
        }
        {
            std::vector<fw::Ref<fw::Array>> all;
            all.reserve(SmallCount);
            const size_t start = heapInUse();
            // The same three entries laid flat, key then value. QStringLiteral keeps its text in
            // the program's constant data, so these strings add no character storage to the heap
            // figure.
            for (int i = 0; i < SmallCount; ++i)
                all.push_back(fw::Array::create({QStringLiteral("name"), QStringLiteral("n"), QStringLiteral("x"), i, QStringLiteral("y"), 2.5}));
            perArray = double(heapInUse() - start) / SmallCount;
        }
        benchmark::DoNotOptimize(before);
    }
    state.counters["bytes/dictionary"] = perDictionary;
    state.counters["bytes/array of its keys and values"] = perArray;
}

#ifdef DOMOVIA_HAVE_LIBPLIST
// Builds the same tree as ours. A child belongs to its parent once it is added, so the caller
// frees only the returned root.
plist_t theirs(const Shape& shape)
{
    auto leaf = [](const Leaf& l) -> plist_t {
        switch (l.kind) {
        case Leaf::Integer: return plist_new_uint(uint64_t(l.i));
        case Leaf::Real: return plist_new_real(l.d);
        case Leaf::Bool: return plist_new_bool(l.i != 0);
        // Reads up to the first zero byte, which is enough for the strings of these shapes as they
        // contain none. Data below passes its length.
        case Leaf::String: return plist_new_string(l.text.c_str());
        case Leaf::Data: return plist_new_data(l.text.data(), l.text.size());
        }
        return nullptr;
    };
    plist_t root = shape.dictionary ? plist_new_dict() : plist_new_array();
    for (size_t i = 0; i < shape.leaves.size(); ++i) {
        if (shape.dictionary)
            plist_dict_set_item(root, keyOf(i).toStdString().c_str(), leaf(shape.leaves[i]));
        else
            plist_array_append_item(root, leaf(shape.leaves[i]));
    }
    return root;
}

void WriteTheirs(benchmark::State& state, const Shape* shape, Format format)
{
    plist_t root = theirs(*shape);
    qint64 size = 0;
    for (auto _ : state) {
        // Reset in each iteration, so that a failed write shows as null and not as the pointer of
        // the round before.
        char* out = nullptr;
        uint32_t length = 0;
        if (format == Format::Binary)
            plist_to_bin(root, &out, &length);
        else
            plist_to_xml(root, &out, &length);
        if (!out)
            state.SkipWithError("writing failed");
        size = length;
        benchmark::DoNotOptimize(out);
        // The library allocated the buffer, so its matching function frees it. This is timed, like
        // the release of the QByteArray in WriteOurs.
        format == Format::Binary ? plist_to_bin_free(out) : plist_to_xml_free(out);
    }
    state.SetBytesProcessed(state.iterations() * size);
    plist_free(root);
}

// Reads what our writer wrote, so both read the same bytes.
void ReadTheirs(benchmark::State& state, const Shape* shape, Format format)
{
    const QByteArray in = fw::PropertyList::dataFromPropertyList(ours(*shape), format);
    for (auto _ : state) {
        // Null before each read, which is how a failure is noticed. The lengths below are cast to
        // 32 bits; the largest input, 32 MiB of data, stays far under that limit even as XML text.
        plist_t root = nullptr;
        if (format == Format::Binary)
            plist_from_bin(in.constData(), uint32_t(in.size()), &root);
        else
            plist_from_xml(in.constData(), uint32_t(in.size()), &root);
        if (!root)
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

// Same entries and same way of measuring as in SmallDictionariesOurs, without the array
// comparison. The counter has the same name, so the two figures share a column.
void SmallDictionariesTheirs(benchmark::State& state)
{
    double perDictionary = 0;
    for (auto _ : state) {
        std::vector<plist_t> all;
        all.reserve(SmallCount);
        const size_t start = heapInUse();
        for (int i = 0; i < SmallCount; ++i) {
            plist_t d = plist_new_dict();
            plist_dict_set_item(d, "name", plist_new_string("n"));
            plist_dict_set_item(d, "x", plist_new_uint(uint64_t(i)));
            plist_dict_set_item(d, "y", plist_new_real(2.5));
            all.push_back(d);
        }
        perDictionary = double(heapInUse() - start) / SmallCount;
        // The vector holds plain pointers, so each tree is freed by hand, after the heap has been
        // read.
        for (plist_t d : all)
            plist_free(d);
    }
    state.counters["bytes/dictionary"] = perDictionary;
}
#endif

// The variable exists for its initializer, which runs before main: the malloc settings and the
// registrations are in place when the library starts. All shapes are built here too, whatever the
// filter selects.
const bool registered = [] {
    // Large blocks come from the heap and stay there between iterations, as small ones do:
    // otherwise every iteration maps fresh pages for our contiguous arrays and buffers and
    // the figures measure the kernel's page faults (the node-per-value reference reuses its
    // heap anyway). Both implementations run under the same setting.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    // Free memory at the top of the heap goes back to the system only above 1 GiB, so one
    // iteration can reuse what the last one released.
    mallopt(M_TRIM_THRESHOLD, 1024 << 20);
    // By reference, because the address of shape is handed to the benchmarks. A copy would be gone
    // by the time they run.
    for (const Shape& shape : allShapes()) {
        for (Format format : {Format::Binary, Format::XML}) {
            const std::string suffix = std::string(format == Format::Binary ? "Binary/" : "XML/") + shape.name;
            // Gives names such as WriteBinary/LargeArray/fw. The libplist case is registered right
            // after with the same start, so the two stand next to each other in the table.
            benchmark::RegisterBenchmark(("Write" + suffix + "/fw").c_str(), WriteOurs, &shape, format)->Unit(benchmark::kMillisecond);
#ifdef DOMOVIA_HAVE_LIBPLIST
            benchmark::RegisterBenchmark(("Write" + suffix + "/libplist").c_str(), WriteTheirs, &shape, format)->Unit(benchmark::kMillisecond);
#endif
            benchmark::RegisterBenchmark(("Read" + suffix + "/fw").c_str(), ReadOurs, &shape, format)->Unit(benchmark::kMillisecond);
#ifdef DOMOVIA_HAVE_LIBPLIST
            benchmark::RegisterBenchmark(("Read" + suffix + "/libplist").c_str(), ReadTheirs, &shape, format)->Unit(benchmark::kMillisecond);
#endif
        }
    }
    // One iteration is enough, as the result is the memory counters and not the time.
    benchmark::RegisterBenchmark("SmallDictionaries/fw", SmallDictionariesOurs)->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef DOMOVIA_HAVE_LIBPLIST
    benchmark::RegisterBenchmark("SmallDictionaries/libplist", SmallDictionariesTheirs)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
