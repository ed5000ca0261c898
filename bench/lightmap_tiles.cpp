// Placing light-map rectangles in a scene's tiles as the bake does, one request at a time in a
// fresh manager: 4,096 to 262,144 rectangles (about 5 to 330 tiles) of the sizes wall and
// furniture triangles ask for. A tile that cannot take a rectangle should answer without a walk
// of its tree, so the time per rectangle should not grow with the tiles there are (exponent 1).
#include "GrowthReport.h"
#include "Classes/3D/Resources/LightMapManager.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct TileRequest {
    uint32_t w, h;
};

// Mostly small triangles' rectangles, a few long ones (a wall's side clamped to the tile).
std::vector<TileRequest> tileRequests(int count)
{
    std::mt19937 rng(71);
    std::uniform_int_distribution<uint32_t> small(5, 60), any(5, 512), pick(0, 99);
    std::vector<TileRequest> out(static_cast<size_t>(count));
    for (TileRequest& r : out) {
        r.w = small(rng), r.h = small(rng);
        if (pick(rng) < 3)
            r.w = any(rng);
    }
    return out;
}

void Tiles_PlaceOneByOne(benchmark::State& state)
{
    const std::vector<TileRequest> requests = tileRequests(int(state.range(0)));
    int tiles = 0;
    double steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* manager = new LightMapManager;
        std::vector<LightMapRegion> regions;
        regions.reserve(requests.size());
        state.ResumeTiming();
        for (const TileRequest& r : requests)
            regions.push_back(manager->AllocateRegion(r.w, r.h));
        state.PauseTiming();
        tiles = manager->GetContainerCount();
        steps = double(manager->GetAllocationSteps());
        regions.clear();
        delete manager;
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    // Runs of tiles, tiles and atlas nodes looked at per rectangle.
    state.counters["stepsPerRect"] = steps / double(requests.size());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(Tiles_PlaceOneByOne)->Arg(4096)->Arg(16384)->Arg(65536)->Arg(262144)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runWithGrowthReport(argc, argv); }
