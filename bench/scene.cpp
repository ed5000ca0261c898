// Scene runtime throughput: posting and applying set-property messages, and the scene lock's
// read and write throughput with 1, 2 and 8 threads (compare items_per_second across thread
// counts of one run).

#include "Classes/3D/Scene/ReadWriteLock.h"
#include "Classes/3D/Scene/SceneNode.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace {

// Times the scene's message path and its read-write lock. The two property benchmarks fill a scene
// with 100 pooled nodes, post width changes to them in turn and wait for the worker inside the
// timed loop, so a round covers posting as well as applying. They differ only in grouping: one
// group for the whole round, or one for each message. The lock benchmarks have all their threads
// contend for one global lock around one global integer.
class BenchNode : public ObjectNode {
public:
    static MemoryPool<BenchNode>& Pool()
    {
        // Allocated once and never deleted, so no destructor run at exit can take the pool away
        // from nodes still in it.
        static MemoryPool<BenchNode>* p = new MemoryPool<BenchNode>;
        return *p;
    }
    static BenchNode* Create() { return new (Pool().Alloc()) BenchNode; }
    // Nodes are built in memory from Pool(), so they must go back there; a plain delete would not
    // match the allocation.
    void Delete() override { DeleteInto(this, Pool()); }
    using ObjectNode::SetProperty;
    bool SetProperty(const QString& name, float value) override
    {
        if (name != "width")
            return ObjectNode::SetProperty(name, value);
        width = value;
        return false;
    }
    float width = 0;
};

// Until the worker has applied everything posted so far.
void waitApplied(SceneNode* scene)
{
    while (!scene->AreModificationsApplied())
        std::this_thread::yield();
}

SceneNode* makeScene(std::vector<BenchNode*>& nodes, int count)
{
    SceneNode* scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    scene->SetRedrawDelegate(nullptr);
    for (int i = 0; i < count; ++i) {
        nodes.push_back(BenchNode::Create());
        scene->InsertSubNode(scene, nodes.back());
    }
    // Drains the insertions, so the first timed round does not pay for set-up.
    waitApplied(scene);
    return scene;
}

constexpr int kMessages = 100000;

// 100,000 property commands travelling in one group: one batch message.
void BM_SetProperty_OneGroup(benchmark::State& state)
{
    std::vector<BenchNode*> nodes;
    SceneNode* scene = makeScene(nodes, 100);
    float v = 0;
    for (auto _ : state) {
        scene->BeginGroupMessages();
        // The modulus matches the 100 nodes made above: each node gets 1,000 of the 100,000
        // changes.
        for (int i = 0; i < kMessages; ++i)
            scene->SetProperty(nodes[size_t(i % 100)], "width", v += 1);
        scene->EndGroupMessages();
        waitApplied(scene);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    scene->Delete();
}
// Wall-clock time, because the applying happens on another thread, whose work this thread's
// processor time would miss.
BENCHMARK(BM_SetProperty_OneGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 set-property messages, each its own group, posted and applied.
void BM_SetProperty_OneMessageEach(benchmark::State& state)
{
    std::vector<BenchNode*> nodes;
    SceneNode* scene = makeScene(nodes, 100);
    float v = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            scene->BeginGroupMessages();
            scene->SetProperty(nodes[size_t(i % 100)], "width", v += 1);
            scene->EndGroupMessages();
        }
        waitApplied(scene);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    scene->Delete();
}
BENCHMARK(BM_SetProperty_OneMessageEach)->Unit(benchmark::kMillisecond)->UseRealTime();

ReadWriteLock sharedLock;
// Volatile keeps the compiler from dropping the accesses; exclusion between threads comes from the
// lock alone.
volatile int guarded = 0;

void BM_Lock_Read(benchmark::State& state)
{
    for (auto _ : state) {
        sharedLock.LockRead();
        benchmark::DoNotOptimize(guarded);
        sharedLock.UnlockRead();
    }
    state.SetItemsProcessed(state.iterations());
}
// Items are summed over the threads, so items_per_second is the throughput of all of them
// together.
BENCHMARK(BM_Lock_Read)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

void BM_Lock_PriorityRead(benchmark::State& state)
{
    for (auto _ : state) {
        sharedLock.LockPriorityRead();
        benchmark::DoNotOptimize(guarded);
        sharedLock.UnlockPriorityRead();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lock_PriorityRead)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

void BM_Lock_Write(benchmark::State& state)
{
    for (auto _ : state) {
        sharedLock.LockWrite();
        guarded = guarded + 1;
        sharedLock.UnlockWrite();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lock_Write)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

// The scene threads' pattern: reservation, read, upgrade, downgrade.
void BM_Lock_ReservedUpgrade(benchmark::State& state)
{
    for (auto _ : state) {
        // Taken before the read lock and given up after it, so the reservation spans both the
        // upgrade and the downgrade.
        sharedLock.ReserveWriteLock();
        sharedLock.LockRead();
        sharedLock.RelockWrite();
        guarded = guarded + 1;
        sharedLock.RelockRead();
        sharedLock.UnlockRead();
        sharedLock.ReleaseWriteLockReservation();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lock_ReservedUpgrade)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
