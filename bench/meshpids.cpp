// Mesh pick ids: the registry, whose table and neighbour lists are locked and whose entries bakers
// hold by shared references, against an unlocked table of the same shape (lowest free id, lists
// with linear duplicate checks). Cases: reserving and giving back the ids of a building of n
// surfaces, linking them as rooms do; and a baker taking each mesh's entry and asking it whether
// the surfaces its shadow rays met are neighbours.

#include "Classes/3D/Scene/MeshPIDRegistry.h"
#include "RatioReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The unlocked form: entries owned by the table, read in place.
class PlainPIDTable {
public:
    struct Entry {
        int32_t id;
        std::vector<int32_t> neighbours;
    };
    int32_t Reserve()
    {
        if (used >= int(entries.size()))
            entries.resize(entries.size() + 20);
        for (size_t i = 1; i < entries.size(); ++i)
            if (!entries[i]) {
                entries[i] = std::make_unique<Entry>(Entry{int32_t(i), {}});
                entries[i]->neighbours.reserve(20);
                ++used;
                return int32_t(i);
            }
        return 0;
    }
    void Unreserve(int32_t id)
    {
        Entry* e = entry(id);
        if (!e)
            return;
        while (!e->neighbours.empty())
            Unlink(id, e->neighbours.front());
        entries[size_t(id)].reset();
        --used;
    }
    void Link(int32_t a, int32_t b)
    {
        add(entry(a), b);
        add(entry(b), a);
    }
    void Unlink(int32_t a, int32_t b)
    {
        remove(entry(a), b);
        remove(entry(b), a);
    }
    static bool isNeighbour(const Entry* e, int32_t id)
    {
        return std::find(e->neighbours.begin(), e->neighbours.end(), id) != e->neighbours.end();
    }
    Entry* entry(int32_t id) const
    {
        return id > 0 && size_t(id) < entries.size() ? entries[size_t(id)].get() : nullptr;
    }

private:
    static void add(Entry* e, int32_t other)
    {
        if (e && std::find(e->neighbours.begin(), e->neighbours.end(), other) == e->neighbours.end())
            e->neighbours.push_back(other);
    }
    static void remove(Entry* e, int32_t other)
    {
        if (!e)
            return;
        auto it = std::find(e->neighbours.begin(), e->neighbours.end(), other);
        if (it == e->neighbours.end())
            return;
        *it = e->neighbours.back();
        e->neighbours.pop_back();
    }
    std::vector<std::unique_ptr<Entry>> entries = std::vector<std::unique_ptr<Entry>>(20);
    int used = 1;
};

// Rooms of four wall sides and a floor and a ceiling: the sides linked round, each with both.
template <class Table>
void linkRooms(Table& t, const std::vector<int32_t>& ids)
{
    for (size_t r = 0; r + 6 <= ids.size(); r += 6) {
        for (size_t s = 0; s < 4; ++s)
            t.Link(ids[r + s], ids[r + (s + 1) % 4]);
        for (size_t s = 0; s < 4; ++s) {
            t.Link(ids[r + s], ids[r + 5]);
            t.Link(ids[r + s], ids[r + 4]);
        }
    }
}

struct RegistryTable {
    MeshPIDRegistry r;
    int32_t Reserve() { return r.Reserve(); }
    void Unreserve(int32_t id) { r.Unreserve(id); }
    void Link(int32_t a, int32_t b) { r.LinkIds(a, b); }
    std::shared_ptr<const MeshPIDEntry> entry(int32_t id) const { return r.Entry(id); }
    static bool isNeighbour(const std::shared_ptr<const MeshPIDEntry>& e, int32_t id) { return e->HasNeighbour(id); }
};

template <class Table>
void BM_ReserveLinkRelease(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        Table t;
        std::vector<int32_t> ids;
        ids.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            ids.push_back(t.Reserve());
        linkRooms(t, ids);
        for (int32_t id : ids)
            t.Unreserve(id);
        benchmark::DoNotOptimize(ids.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

template <class Table>
void BM_Bake(benchmark::State& state)
{
    const int n = int(state.range(0));
    Table t;
    std::vector<int32_t> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(t.Reserve());
    linkRooms(t, ids);
    for (auto _ : state) {
        long sum = 0;
        for (int32_t id : ids) {
            const auto e = t.entry(id);  // once per mesh
            for (int32_t hit : {id - 1, id + 1, id + 5})
                sum += Table::isNeighbour(e, hit);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_Registry_Cycle", BM_ReserveLinkRelease<RegistryTable>)->Arg(120)->Arg(1200);
    benchmark::RegisterBenchmark("BM_Plain_Cycle", BM_ReserveLinkRelease<PlainPIDTable>)->Arg(120)->Arg(1200);
    benchmark::RegisterBenchmark("BM_Registry_Bake", BM_Bake<RegistryTable>)->Arg(120)->Arg(1200);
    benchmark::RegisterBenchmark("BM_Plain_Bake", BM_Bake<PlainPIDTable>)->Arg(120)->Arg(1200);
    bench::RatioReporter reporter({{"BM_Registry_Cycle", "BM_Plain_Cycle"}, {"BM_Registry_Bake", "BM_Plain_Bake"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
