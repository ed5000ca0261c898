// Mesh building: the template sphere (40 x 40) written into a mesh node with face normals
// (baseline) and with smooth normals, and a cube's write for scale; buffer read locks against a
// bare mutex lock (baseline). Compare times within one run.

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/ObjectNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

namespace {

void writeSphere(benchmark::State& state, uint32_t flags)
{
    ObjectNode* node = ObjectNode::Create();
    for (auto _ : state) {
        MeshCreator m;
        m.AddSphere(40, 40, false, 50);
        benchmark::DoNotOptimize(m.WriteToMeshNode(node, flags));
    }
    state.SetItemsProcessed(state.iterations() * 1520);
    node->Delete();
}

void BM_SphereFaceNormals(benchmark::State& s) { writeSphere(s, 0); }
void BM_SphereSmoothNormals(benchmark::State& s) { writeSphere(s, 16); }

void BM_CubeToNode(benchmark::State& state)
{
    ObjectNode* node = ObjectNode::Create();
    for (auto _ : state) {
        MeshCreator m;
        m.AddCube({0, 0, 0}, {100, 100, 100}, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(m.WriteToMeshNode(node, 0));
    }
    node->Delete();
}

void BM_MutexLockBaseline(benchmark::State& state)
{
    std::mutex m;
    for (auto _ : state) {
        m.lock();
        m.unlock();
    }
}

void BM_BufferReadLock(benchmark::State& state)
{
    std::unique_ptr<BufferObject> b(BufferObject_Fallback::Create());
    b->Resize(1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b->LockRead());
        b->UnlockRead();
    }
}

}  // namespace

BENCHMARK(BM_SphereFaceNormals);
BENCHMARK(BM_SphereSmoothNormals);
BENCHMARK(BM_CubeToNode);
BENCHMARK(BM_MutexLockBaseline);
BENCHMARK(BM_BufferReadLock);
BENCHMARK_MAIN();
