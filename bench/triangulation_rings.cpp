// The rings of the triangulation comparison (bench/triangulation_vs_earcut.py) and the time of
// our triangulation on each. "rings" prints them, one a line: name, corner count, then x y of
// every corner; "time" prints per ring the nanoseconds of one call of the entry of callers
// that keep no triangulation object (an extruder's caps), without validation, into an array
// kept between calls as the caps keep theirs (the least of `rounds` batches of about `ms`
// milliseconds of this thread's processor time each) and the share of its area the triangles
// cover, after a first line for a triangle ("@triangle"); "triangles" prints every ring's
// triangles.

#include "Classes/Building/TriangleFacade.h"
#include "tests/Building/OutlineGenerators.h"
#include "tests/Building/TriangulationFixtures.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using outlines::Outline;

struct Ring {
    std::string name;
    Outline points;
};

// Deterministic rings in the size classes of the comparison: up to 20 corners, 20 to 500, and
// 500 or more; stars, polyominoes, spirals, combs, round rooms and random simple outlines.
std::vector<Ring> rings()
{
    std::vector<Ring> r;
    std::mt19937_64 rng(58);
    auto add = [&](std::string name, Outline p) {
        if (p.size() >= 3)
            r.push_back({std::move(name), std::move(p)});
    };
    auto polyomino = [&](int cells, double size, bool inLine = false) {
        for (;;) {
            Outline p = outlines::cellOutline(outlines::randomCells(rng, cells), size, inLine);
            if (!p.empty())
                return p;
        }
    };
    auto placedRandomly = [&](const Outline& p) {
        std::uniform_real_distribution<double> offset(-2e5, 2e5), degrees(0, 360);
        return outlines::placed(p, 1, degrees(rng), fw::Point(offset(rng), offset(rng)));
    };
    add("square", rectangle(400, 300));
    add("l-shape", lShape());
    add("hexagon", outlines::convexOutline(6, 300));
    for (int spikes : {3, 5, 7, 10})
        add("star-" + std::to_string(2 * spikes), outlines::starOutline(rng, spikes, 600, 250, 0.3));
    for (int cells : {2, 3, 4, 5, 6})
        add("polyomino-" + std::to_string(cells), polyomino(cells, 120));
    for (int n : {5, 8, 12, 16, 20})
        add("random-" + std::to_string(n), outlines::randomStarShaped(rng, n, 1000));
    add("comb-14", outlines::combOutline(3, 40, 40, 300, 60, false));
    add("turned-polyomino-5", placedRandomly(polyomino(5, 150)));

    for (int spikes : {15, 40, 100, 200})
        add("star-" + std::to_string(2 * spikes), outlines::starOutline(rng, spikes, 2000, 700, 0.3));
    for (int cells : {12, 30, 60, 100})
        add("polyomino-" + std::to_string(cells), polyomino(cells, 100));
    for (int n : {40, 120, 300, 480})
        add("spiral-" + std::to_string(n), outlines::spiralOutline(n, 80, 130, 25));
    for (int n : {30, 80, 200, 450})
        add("random-" + std::to_string(n), outlines::randomStarShaped(rng, n, 3000));
    for (int teeth : {10, 60})
        add("comb-" + std::to_string(4 * teeth - 2), outlines::combOutline(teeth, 30, 25, 300, 50, false));
    add("round-64", outlines::convexOutline(64, 20));
    add("turned-polyomino-80", placedRandomly(polyomino(80, 90)));

    for (int spikes : {300, 1000, 2500})
        add("star-" + std::to_string(2 * spikes), outlines::starOutline(rng, spikes, 8000, 3000, 0.3));
    for (int cells : {250, 600, 1200})
        add("grid-polyomino-" + std::to_string(cells), polyomino(cells, 60, true));
    for (int n : {600, 2000, 10000})
        add("spiral-" + std::to_string(n), outlines::spiralOutline(n, 100, 150, 20));
    for (int n : {600, 1500, 5000})
        add("random-" + std::to_string(n), outlines::randomStarShaped(rng, n, 10000));
    for (int teeth : {200, 1500})
        add("comb-" + std::to_string(4 * teeth - 2), outlines::combOutline(teeth, 20, 20, 300, 50, false));
    add("comb-inline-3332", outlines::combOutline(1666, 20, 20, 300, 50, true));
    add("round-2000", outlines::convexOutline(2000, 20));
    add("turned-grid-polyomino-400", placedRandomly(polyomino(400, 70, true)));
    return r;
}


// This thread's processor time: a busy machine's other work does not count.
double threadNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// One call as a cap makes it: the triangles go to the caller's array, which it keeps from
// call to call as the caps keep theirs (earcut's allocation of its output is in its call on a
// triangle, which is taken off its times).
void triangulateOnce(const Outline& p)
{
    static std::vector<Triangulation::Corners> triangles;
    Triangulation::trianglesOfRing(p.data(), p.size(), triangles);
    asm volatile("" : : "r"(triangles.data()) : "memory");
}

// Nanoseconds per call: the least of `rounds` batches, each of enough calls to last `ms`.
double timeRing(const Outline& p, int rounds, double ms)
{
    size_t calls = 1;
    for (;;) {
        const double start = threadNanoseconds();
        for (size_t i = 0; i < calls; ++i)
            triangulateOnce(p);
        if (threadNanoseconds() - start >= ms * 1e6 / 4 || calls > (size_t(1) << 30))
            break;
        calls *= 2;
    }
    calls = std::max<size_t>(1, size_t(double(calls) * 4));
    double best = 1e300;
    for (int k = 0; k < rounds; ++k) {
        const double start = threadNanoseconds();
        for (size_t i = 0; i < calls; ++i)
            triangulateOnce(p);
        best = std::min(best, (threadNanoseconds() - start) / double(calls));
    }
    return best;
}

// Out of line, so that an instruction count can be limited to it
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*callRepeatedly*').
[[gnu::noinline]] void callRepeatedly(const Outline& p, ITriangulationSource* withObject, long calls)
{
    if (!withObject) {
        for (long i = 0; i < calls; ++i)
            triangulateOnce(p);
        return;
    }
    // What a room surface runs: a triangulation object on a source of node stubs.
    for (long i = 0; i < calls; ++i)
        TriangleFacade::trianglesForTriangulationSource(withObject, false);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<Ring> all = rings();
    if (argc >= 2 && std::strcmp(argv[1], "rings") == 0) {
        for (const Ring& ring : all) {
            std::printf("%s %zu", ring.name.c_str(), ring.points.size());
            for (const fw::Point& q : ring.points)
                std::printf(" %.17g %.17g", q.x, q.y);
            std::printf("\n");
        }
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "time") == 0) {
        const int rounds = argc >= 3 ? std::atoi(argv[2]) : 3;
        const double ms = argc >= 4 ? std::atof(argv[3]) : 20;
        // The least a call costs, to set against the binding's cost of a call on the other side.
        const Outline triangle{fw::Point(0, 0), fw::Point(1, 0), fw::Point(0, 1)};
        std::printf("@triangle 3 %.1f 1\n", timeRing(triangle, rounds, ms));
        for (const Ring& ring : all) {
            if (argc >= 5 && ring.name != argv[4])
                continue;
            TestSource source(ring.points);
            const double covered = coveredShare(ring.points, *TriangleFacade::trianglesForTriangulationSource(&source, false));
            std::printf("%s %zu %.1f %.12f\n", ring.name.c_str(), ring.points.size(), timeRing(ring.points, rounds, ms), covered);
            std::fflush(stdout);
        }
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "triangles") == 0) {
        // Every ring's triangles as positions, one ring a line: two builds whose outputs differ
        // do not triangulate alike.
        for (const Ring& ring : all) {
            std::printf("%s", ring.name.c_str());
            std::vector<Triangulation::Corners> triangles;
            Triangulation::trianglesOfRing(ring.points.data(), ring.points.size(), triangles);
            for (const Triangulation::Corners& t : triangles)
                std::printf(" %u,%u,%u", t.a, t.b, t.c);
            std::printf("\n");
        }
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "calls") == 0) {
        // A fixed number of calls on one ring, for counting instructions from outside (perf
        // stat), which a busy machine does not blur as it does times; "object" after the ring
        // counts the entry with a triangulation object instead.
        const long calls = std::atol(argv[2]);
        const bool withObject = argc >= 5 && std::strcmp(argv[4], "object") == 0;
        for (const Ring& ring : all) {
            if (ring.name != argv[3])
                continue;
            TestSource source(ring.points);
            callRepeatedly(ring.points, withObject ? &source : nullptr, calls);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s rings | triangles | time [rounds [ms [ring]]] | calls count ring [object]\n", argv[0]);
    return 2;
}
