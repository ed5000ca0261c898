// The scene containers of a plan of about 2,000 walls with its rooms: every wall and junction
// container built (material and mesh nodes, first geometry from the rooms' planes) against the
// same meshes written without containers (18 two-triangle meshes per wall, the caps per junction);
// and, after one node moved, the update data of the walls and junctions the scene feed sends
// (the node's and its neighbours') made and applied, against doing it for every one of them.
// Compare each pair as a ratio of one run.
#include "Classes/Application/Services.h"
#include "bench/WallPlan.h"

#include "Classes/3D/Containers/NodeContainer.h"
#include "Classes/3D/Containers/WallContainer.h"
#include "Classes/3D/Containers/WallContainerUpdateData.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Building/RoomUpdater.h"

#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <set>

namespace {

// Built on the first call and kept until the process ends, so both build benchmarks and both
// update benchmarks work on the same plan, and a node moved by one run is moved for the next. The
// plan's accessor is left open here, because the containers and the update data are made through
// it. The rooms are updated before the plan is handed out, as the containers take their first
// geometry from the rooms' planes.
Plan& roomPlan()
{
    static Plan* plan = [] {
        auto* p = new Plan(31, 31);
        RoomUpdater::updateRooms(*p->accessor);
        return p;
    }();
    return *plan;
}

// Holds bare pointers without a destructor, so the containers go away only through clear().
struct Containers {
    std::vector<WallContainer*> walls;
    std::vector<NodeContainer*> nodes;
    void clear()
    {
        for (WallContainer* c : walls)
            c->Delete();
        for (NodeContainer* c : nodes)
            c->Delete();
        // The pointers are dropped along with the containers, so the next build() starts from
        // empty lists and no container is deleted twice.
        walls.clear();
        nodes.clear();
    }
};

// Appends in the plan's own order, so with empty lists to start from, walls[i] is the container of
// p.walls[i] and nodes[i] that of p.nodes[i]. moveAndUpdate() relies on these matching indices.
void build(Plan& p, Containers& into)
{
    for (Wall* w : p.walls)
        into.walls.push_back(WallContainer::Create(w, p.floor, p.accessor.get()));
    for (Node* n : p.nodes)
        into.nodes.push_back(NodeContainer::Create(n, p.floor, p.accessor.get()));
}

void BM_BuildContainers(benchmark::State& state)
{
    Plan& p = roomPlan();
    Containers made;
    for (auto _ : state) {
        build(p, made);
        benchmark::DoNotOptimize(made.walls.back());
        // Deleting the containers stays out of the measured time, yet has to happen in every
        // iteration, or the lists would keep growing.
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
    state.counters["walls"] = double(p.walls.size());
    state.counters["junctions"] = double(p.nodes.size());
}

// The same number of meshes with the same triangles, written raw.
void BM_RawMeshes_baseline(benchmark::State& state)
{
    Plan& p = roomPlan();
    // The update data is computed once, ahead of the loop, so the timed part holds only creating
    // the meshes and writing their vertices.
    std::vector<WallContainerUpdateData> data;
    for (Wall* w : p.walls)
        data.emplace_back(w, p.floor, p.accessor.get());
    std::vector<NodeContainerUpdateData> caps;
    for (Node* n : p.nodes)
        caps.emplace_back(n, p.floor, p.accessor.get());
    std::vector<MeshNode*> meshes;
    for (auto _ : state) {
        for (const WallContainerUpdateData& d : data) {
            ObjectNode* m[18];
            // Each new mesh goes both into m, for ApplyToMeshes(), and into meshes, for the
            // deletion after the timed part.
            for (ObjectNode*& mesh : m)
                meshes.push_back(static_cast<MeshNode*>(mesh = CreateContainerMesh(0, 600, true)));
            d.ApplyToMeshes(m);
        }
        for (const NodeContainerUpdateData& c : caps)
            for (int i = 0; i < 6; ++i) {
                MeshNode* mesh = CreateContainerMesh(0, 600, false);
                meshes.push_back(mesh);
                // Three floats a vertex: the first and third come from the pairs in points, the
                // middle one from tops. For k = 1, v[3] is points[2], v[4] is tops[1] and v[5] is
                // points[3].
                std::vector<float> v(size_t(3 * c.VertexCount()));
                for (int k = 0; k < c.VertexCount(); ++k)
                    v[size_t(3 * k)] = c.points[size_t(2 * k)], v[size_t(3 * k + 1)] = c.tops[size_t(k)],
                                  v[size_t(3 * k + 2)] = c.points[size_t(2 * k + 1)];
                ObjectNodeWriteContext context(nullptr);
                // The last argument alternates over the six meshes: 0 for even i, 1 for odd i.
                context.SetVertexPositionsAndNormals(mesh, c.VertexCount(), v.data(), nullptr, i & 1);
            }
        benchmark::DoNotOptimize(meshes.back());
        state.PauseTiming();
        for (MeshNode* m : meshes)
            m->Delete();
        meshes.clear();
        state.ResumeTiming();
    }
    state.counters["walls"] = double(p.walls.size());
}

// Shared by both update benchmarks, so the cost of building stays out of their loops as long as
// this is called before them.
Containers& builtContainers()
{
    static Containers* c = [] {
        auto* made = new Containers;
        build(roomPlan(), *made);
        return made;
    }();
    return *c;
}

// What one node's move sends: its walls and junction, the neighbours' junctions and walls.
void moveAndUpdate(benchmark::State& state, bool everything)
{
    Plan& p = roomPlan();
    Containers& c = builtContainers();
    Node* moving = p.nodes[p.nodes.size() / 2];
    const fw::Point home = moving->origin();
    // The sets remove duplicates, since a wall between two collected nodes is reached from both
    // ends. In a grid, a node with four walls whose neighbours also have four gives 5 nodes and 4
    // + 4 * 3 = 16 walls.
    std::set<Node*> nodes{moving};
    for (const auto& w : WallList(moving->walls()))
        nodes.insert(w->counterPart(moving));
    std::set<Wall*> walls;
    for (Node* n : nodes)
        for (const auto& w : WallList(n->walls()))
            walls.insert(w.get());
    // Indices rather than pointers, because each one picks both the plan's item and its container.
    // Both variants then run the same loops and differ only in how many indices they hold.
    std::vector<size_t> wallIndex, nodeIndex;
    for (size_t i = 0; i < p.walls.size(); ++i)
        if (everything || walls.count(p.walls[i]))
            wallIndex.push_back(i);
    for (size_t i = 0; i < p.nodes.size(); ++i)
        if (everything || nodes.count(p.nodes[i]))
            nodeIndex.push_back(i);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Odd steps put the node 7 to the side and even steps bring it back, so every iteration
        // has a real change to pass on. The move and its notification are not timed.
        moving->setOrigin(fw::Point(home.x + (++step % 2 ? 7 : 0), home.y));
        moving->triggerWNCChange();
        state.ResumeTiming();
        for (size_t i : wallIndex) {
            // Made anew in each iteration, after the move, so that it is computed from the changed
            // plan; making it is part of what is measured.
            auto* d = new WallContainerUpdateData(p.walls[i], p.floor, p.accessor.get());
            c.walls[i]->InvokeFunction(QStringLiteral("UpdateVertices"), d);
        }
        for (size_t i : nodeIndex) {
            auto* d = new NodeContainerUpdateData(p.nodes[i], p.floor, p.accessor.get());
            c.nodes[i]->InvokeFunction(QStringLiteral("UpdateVertices"), d);
        }
    }
    // The counts of what was updated, not of the whole plan, unless everything was asked for.
    state.counters["walls"] = double(wallIndex.size());
    state.counters["junctions"] = double(nodeIndex.size());
}

void BM_UpdateAfterOneNodeMoves(benchmark::State& state) { moveAndUpdate(state, false); }
void BM_UpdateEveryContainer_baseline(benchmark::State& state) { moveAndUpdate(state, true); }

}  // namespace

// By default the benchmarks run in this order, so the two build benchmarks see the plan before any
// node has moved.
BENCHMARK(BM_BuildContainers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawMeshes_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAfterOneNodeMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateEveryContainer_baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    connectServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
