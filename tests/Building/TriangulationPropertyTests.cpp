// Thousands of seeded room outlines, each triangulated and checked for an exact cover.
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/MLine.h"
#include "Classes/Building/TriangulationPredicates.h"
#include "OutlineGenerators.h"
#include "Platform/Core/Log.h"
#include "TriangulationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace {

using outlines::Outline;

long double cross(const fw::Point& a, const fw::Point& b, const fw::Point& c)
{
    return (static_cast<long double>(b.x) - a.x) * (static_cast<long double>(c.y) - a.y)
        - (static_cast<long double>(b.y) - a.y) * (static_cast<long double>(c.x) - a.x);
}

long double twiceSignedArea(const Outline& p)
{
    long double a = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i)
        a += cross(p[0], p[i], p[i + 1]);
    return a;
}

// What is wrong with the triangles of a simple outline, or an empty text. Checks that every
// triangle turns as the outline does, that no triangle lies outside, that the areas add up
// (relative error under 1e-9), and that the triangles' edges make up the outline: every edge
// that is not the outline's is shared by two triangles from both sides, up to chains left on
// one line, which enclose nothing. Triangles turning one way whose edges sum to the outline
// cover every point inside it exactly once and none outside.
using Triples = std::vector<std::array<uint64_t, 3>>;

Triples triples(const Triangulation& t)
{
    Triples r;
    for (const auto& tri : t.triangles())
        r.push_back({tri->index1(), tri->index2(), tri->index3()});
    return r;
}

std::string coverFault(const Outline& p, const Triples& t)
{
    std::ostringstream out;
    const size_t n = p.size();
    const long double area = twiceSignedArea(p);
    const long double sign = area < 0 ? -1 : 1;
    if (t.empty() || t.size() > n - 2)
        out << t.size() << " triangles for " << n << " corners; ";
    const PlanPolygon outline(p);
    // Corners on one point (an outline that touches itself) count as one corner.
    std::map<std::pair<double, double>, uint64_t> firstAt;
    std::vector<uint64_t> same(n);
    for (size_t i = 0; i < n; ++i)
        same[i] = firstAt.emplace(std::make_pair(p[i].x, p[i].y), i).first->second;
    // Edges as chains: (a, b) counts +1 for a -> b and -1 for b -> a.
    std::map<std::pair<uint64_t, uint64_t>, int> chain;
    auto add = [&](uint64_t a, uint64_t b, int k) {
        a = same[a];
        b = same[b];
        if (a == b)
            return;
        if (a > b) {
            std::swap(a, b);
            k = -k;
        }
        if ((chain[{a, b}] += k) == 0)
            chain.erase({a, b});
    };
    for (size_t i = 0; i < n; ++i)
        add(i, (i + 1) % n, 1);
    long double sum = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const uint64_t* v = t[k].data();
        if (v[0] >= n || v[1] >= n || v[2] >= n) {
            out << "triangle " << k << " has a corner out of bounds; ";
            continue;
        }
        const long double a = cross(p[v[0]], p[v[1]], p[v[2]]) * sign;
        sum += a;
        if (a < -1e-12L * std::fabs(area))
            out << "triangle " << k << " is flipped; ";
        const fw::Point centroid((p[v[0]].x + p[v[1]].x + p[v[2]].x) / 3, (p[v[0]].y + p[v[1]].y + p[v[2]].y) / 3);
        if (a > 1e-6L * std::fabs(area) && !outline.containsPoint(centroid))
            out << "triangle " << k << " (" << v[0] << ", " << v[1] << ", " << v[2] << ") lies outside; ";
        // The corners come in the outline's order: an inner edge meets itself reversed.
        add(v[0], v[1], -1);
        add(v[1], v[2], -1);
        add(v[2], v[0], -1);
    }
    if (std::fabs(sum - std::fabs(area)) > 1e-9L * std::fabs(area))
        out << "areas add up to " << double(sum / 2) << " for " << double(std::fabs(area) / 2) << "; ";
    // What is left must lie on lines: every corner of a leftover chain on the line of its
    // neighbours in the chain.
    std::map<uint64_t, std::vector<uint64_t>> neighbours;
    for (const auto& [e, k] : chain) {
        neighbours[e.first].push_back(e.second);
        neighbours[e.second].push_back(e.first);
    }
    for (const auto& [c, around] : neighbours) {
        for (uint64_t a : around) {
            for (uint64_t b : around) {
                const long double length2 = (static_cast<long double>(p[a].x) - p[b].x) * (p[a].x - p[b].x)
                    + (static_cast<long double>(p[a].y) - p[b].y) * (p[a].y - p[b].y);
                if (std::fabs(cross(p[a], p[c], p[b])) > 1e-9L * std::max(length2, 1.0L)) {
                    out << "edges " << a << "-" << c << "-" << b << " are covered wrongly; ";
                    return out.str();
                }
            }
        }
    }
    return out.str();
}

struct Tally {
    explicit Tally(const char* name) : family(name) {}
    const char* family;
    int outlines = 0;
    int faulty = 0;
    std::string first;
};

void check(Tally& tally, const Outline& points, const std::string& what, bool validates = false)
{
    ++tally.outlines;
    for (bool reverse : {false, true}) {
        const Outline p = reverse ? reversed(points) : points;
        TestSource source(p);
        fw::LogCapture log;
        auto t = TriangleFacade::trianglesForTriangulationSource(&source, validates);
        std::string fault = coverFault(p, triples(*t));
        if (!log.lines().isEmpty())
            fault += "logged " + log.lines().join(" | ").toStdString();
        if (!fault.empty()) {
            ++tally.faulty;
            if (tally.first.empty())
                tally.first = what + (reverse ? " reversed" : "") + ": " + fault;
            return;
        }
    }
}

void expectNoFaults(const Tally& t)
{
    EXPECT_GT(t.outlines, 0);
    EXPECT_EQ(t.faulty, 0) << t.family << ": " << t.faulty << " of " << t.outlines << " outlines wrong, first " << t.first;
}

// Moved far from the origin, scaled, and for some turned by an angle that puts points that
// were on one line just off it.
Outline place(std::mt19937_64& rng, const Outline& p, bool turn)
{
    std::uniform_real_distribution<double> scale(0.5, 4), offset(-2e5, 2e5), degrees(0, 360);
    return outlines::placed(p, scale(rng), turn ? degrees(rng) : 0, fw::Point(offset(rng), offset(rng)));
}

}  // namespace

TEST(TriangulationProperty, RoomsOfGridCellsWithAndWithoutInLinePoints)
{
    std::mt19937_64 rng(16);
    Tally inLine{"cells with in-line points"}, corners{"cells, corners only"};
    std::uniform_int_distribution<int> count(4, 30);
    std::uniform_real_distribution<double> cell(10, 500);
    int made = 0;
    while (made < 2500) {
        const auto cells = outlines::randomCells(rng, count(rng));
        const double size = cell(rng);
        const Outline a = outlines::cellOutline(cells, size, true);
        if (a.empty())
            continue;  // a hole or cells meeting at a corner
        const Outline b = outlines::cellOutline(cells, size, false);
        const bool turn = made % 3 == 0;
        const std::string what = "cells #" + std::to_string(made) + (turn ? " turned" : "");
        // Sides of 5 cm or more and no spikes: the pre-validation lets every one through.
        check(inLine, place(rng, a, turn), what, true);
        check(corners, place(rng, b, turn), what, true);
        ++made;
    }
    expectNoFaults(inLine);
    expectNoFaults(corners);
}

TEST(TriangulationProperty, StarsCombsSpiralsAndRandomOutlines)
{
    std::mt19937_64 rng(1616);
    Tally stars{"stars"}, combs{"combs"}, spirals{"spirals"}, shaped{"random outlines"}, slivers{"slivers"};
    for (int i = 0; i < 400; ++i) {
        const int spikes = std::uniform_int_distribution<int>(3, 60)(rng);
        const double outer = std::uniform_real_distribution<double>(200, 3000)(rng);
        const double inner = outer * std::uniform_real_distribution<double>(0.05, 0.98)(rng);
        check(stars, place(rng, outlines::starOutline(rng, spikes, outer, inner, 0.3), i % 2), "star #" + std::to_string(i));
    }
    for (int i = 0; i < 300; ++i) {
        std::uniform_real_distribution<double> size(5, 80);
        const int teeth = std::uniform_int_distribution<int>(1, 80)(rng);
        const Outline c = outlines::combOutline(teeth, size(rng), size(rng), 4 * size(rng), size(rng), i % 2);
        check(combs, place(rng, c, i % 3 == 0), "comb #" + std::to_string(i));
    }
    for (int i = 0; i < 150; ++i) {
        const double width = std::uniform_real_distribution<double>(20, 90)(rng);
        const double pitch = width + std::uniform_real_distribution<double>(5, 80)(rng);
        const int corners = std::uniform_int_distribution<int>(8, 600)(rng);
        const double chord = std::uniform_real_distribution<double>(2, 60)(rng);
        check(spirals, place(rng, outlines::spiralOutline(corners, width, pitch, chord), i % 2), "spiral #" + std::to_string(i));
    }
    for (int i = 0; i < 1000; ++i) {
        const int n = std::uniform_int_distribution<int>(3, 40)(rng);
        check(shaped, place(rng, outlines::randomStarShaped(rng, n, 1000), false), "random outline #" + std::to_string(i));
    }
    // Squashed to a hundred-thousandth of their height or less: ears a hair high, corners a
    // hair off the lines of their neighbours.
    for (int i = 0; i < 300; ++i) {
        const int n = std::uniform_int_distribution<int>(3, 40)(rng);
        const double squash = std::pow(10.0, std::uniform_real_distribution<double>(-8, -5)(rng));
        Outline p = outlines::randomStarShaped(rng, n, 1000);
        for (fw::Point& q : p)
            q.y *= squash;
        check(slivers, place(rng, p, false), "sliver #" + std::to_string(i));
    }
    for (const Tally* t : {&stars, &combs, &spirals, &shaped, &slivers})
        expectNoFaults(*t);
}

// Outlines that touch themselves: cells meeting at corners, and lobes round one point, some
// with sides of opposite lobes on one line through it.
TEST(TriangulationProperty, OutlinesThatTouchThemselvesAreCoveredExactly)
{
    std::mt19937_64 rng(69);
    Tally cells{"cells meeting at corners"}, flowers{"lobes round a point"}, opposite{"lobes with sides on one line"};
    auto touches = [](const Outline& p) {
        std::set<std::pair<double, double>> seen;
        for (const fw::Point& q : p)
            if (!seen.emplace(q.x, q.y).second)
                return true;
        return false;
    };
    std::uniform_int_distribution<int> count(5, 60);
    for (int made = 0; made < 1500;) {
        const Outline a = outlines::touchingCellOutline(outlines::randomCells(rng, count(rng)), 100, rng);
        if (a.empty() || !touches(a))
            continue;
        const bool turn = made % 3 == 0;
        check(cells, place(rng, a, turn), "cells #" + std::to_string(made) + (turn ? " turned" : ""), true);
        ++made;
    }
    for (int i = 0; i < 600; ++i) {
        const int lobes = std::uniform_int_distribution<int>(2, 9)(rng);
        const int corners = std::uniform_int_distribution<int>(1, 12)(rng);
        check(flowers, place(rng, outlines::flowerOutline(rng, lobes, corners, 1000, false), i % 2), "lobes #" + std::to_string(i), true);
        check(opposite, place(rng, outlines::flowerOutline(rng, 2 * (lobes / 2 + 1), corners, 1000, true), false),
              "opposite lobes #" + std::to_string(i), true);
    }
    // Some lobes have sides under a centimetre, which the pre-validation refuses: clipped
    // without it.
    Tally lobed{"random outlines with lobes"}, starLobes{"stars with lobes"};
    for (int i = 0; i < 800; ++i) {
        const Outline base = outlines::randomStarShaped(rng, std::uniform_int_distribution<int>(3, 40)(rng), 1000);
        check(lobed, place(rng, outlines::withLobes(rng, base, 0.4, 6), i % 2), "random outline with lobes #" + std::to_string(i));
        const Outline star = outlines::starOutline(rng, std::uniform_int_distribution<int>(3, 30)(rng), 1000, 400, 0.3);
        check(starLobes, place(rng, outlines::withLobes(rng, star, 0.5, 4), i % 2), "star with lobes #" + std::to_string(i));
    }
    for (const Tally* t : {&cells, &flowers, &opposite, &lobed, &starLobes})
        expectNoFaults(*t);
}

TEST(TriangulationProperty, OutlinesOfThousandsOfCornersAreCoveredWithValidation)
{
    std::mt19937_64 rng(10000);
    struct Case {
        const char* name;
        Outline points;
    } cases[] = {
        {"spiral of 10,000 corners", outlines::spiralOutline(10000, 100, 150, 20)},
        {"comb of 10,000 corners", outlines::combOutline(2500, 20, 20, 300, 50, false)},
        {"comb with 3,332 in-line corners", outlines::combOutline(1666, 20, 20, 300, 50, true)},
        {"round room of 5,000 corners", outlines::convexOutline(5000, 20)},
    };
    for (const Case& k : cases) {
        for (bool turn : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (turn ? " turned" : ""));
            const Outline p = place(rng, k.points, turn);
            TestSource source(p);
            fw::LogCapture log;
            auto t = TriangleFacade::trianglesForTriangulationSource(&source);
            EXPECT_EQ(coverFault(p, triples(*t)), "");
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
        }
    }
}

namespace {

// The clipping as it was before the exact ear test, plainly: centroid inside the remaining
// outline, no other point strictly inside the triangle, centimetre tolerances for degenerate
// ears and corners, a step budget of 10 n. Returns the corner triples in clipping order.
Triples earlierClipping(const Outline& p)
{
    Triples out;
    std::vector<uint64_t> r(p.size());
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = i;
    auto squared = [&](uint64_t a, uint64_t b) {
        return float((p[b].x - p[a].x) * (p[b].x - p[a].x) + (p[b].y - p[a].y) * (p[b].y - p[a].y));
    };
    auto distance = [&](uint64_t c, uint64_t a, uint64_t b) {
        const fw::Point v = vectorFromPointToLine(p[c], MLine(p[a], p[b]));
        return std::hypot(v.x, v.y);
    };
    auto around = [&](size_t i) {
        const size_t k = r.size();
        return std::array<uint64_t, 3>{r[i == 0 ? k - 1 : i - 1], r[i], r[i + 1 == k ? 0 : i + 1]};
    };
    auto emptyCorner = [&](size_t i) {
        const auto [a, c, b] = around(i);
        return squared(a, c) < 1.0f || squared(c, b) < 1.0f || squared(a, b) < 1.0f || distance(c, a, b) < 0.1;
    };
    auto ear = [&](size_t i) {
        const auto [a, b, c] = around(i);
        if (std::sqrt(squared(a, b)) < 0.01f || distance(c, a, b) < 0.01)
            return false;
        Outline rest;
        for (uint64_t q : r)
            rest.push_back(p[q]);
        const fw::Point centroid((p[a].x + p[b].x + p[c].x) / 3, (p[a].y + p[b].y + p[c].y) / 3);
        if (!PlanPolygon(rest).containsPoint(centroid))
            return false;
        const PlanPolygon triangle(Outline{p[a], p[b], p[c]});
        for (uint64_t j = 0; j < p.size(); ++j) {
            if (j != a && j != b && j != c && triangle.containsPoint(p[j]))
                return false;
        }
        return true;
    };
    size_t position = 0;
    for (size_t step = 0; r.size() >= 3; ++step) {
        if (r.size() == 3) {
            out.push_back({r[0], r[1], r[2]});
            break;
        }
        if (step >= 10 * p.size())
            break;
        if (ear(position)) {
            out.push_back(around(position));
            r.erase(r.begin() + ptrdiff_t(position));
            if (position == r.size())
                position = 0;
        } else {
            position = position + 1 == r.size() ? 0 : position + 1;
            for (size_t k = 0; k < r.size() && emptyCorner(position); ++k)
                position = position + 1 == r.size() ? 0 : position + 1;
        }
    }
    return out;
}

}  // namespace

// Where the earlier clipping covered an outline exactly, with triangles of some area, the
// exact ear test gives the same triangles in the same order.
TEST(TriangulationProperty, KeepsTheEarlierTrianglesWhereTheyWereRight)
{
    auto spelled = [](const Outline& p, const Triples& t) {
        std::ostringstream o;
        for (const fw::Point& q : p)
            o << "(" << q.x << ", " << q.y << ") ";
        o << "clipped";
        for (const auto& [a, b, c] : t)
            o << " " << a << "-" << b << "-" << c;
        return o.str();
    };
    std::mt19937_64 rng(61);
    int compared = 0, earlierWrong = 0, differ = 0;
    std::string first;
    auto compare = [&](const Outline& p, const std::string& what) {
        const Triples earlier = earlierClipping(p);
        // Right: an exact cover without triangles of no area (the last of which is dropped
        // now) and without a point on a triangle's side (which now blocks the ear).
        const long double area = std::fabs(twiceSignedArea(p));
        bool right = coverFault(p, earlier).empty();
        for (const auto& [a, b, c] : earlier) {
            right = right && std::fabs(cross(p[a], p[b], p[c])) > 1e-9L * area;
            const int turn = triangulation::orientation(p[a], p[b], p[c]);
            for (const fw::Point& q : p)
                right = right && (q == p[a] || q == p[b] || q == p[c] || !triangulation::inClosedTriangle(p[a], p[b], p[c], turn, q));
        }
        if (!right) {
            ++earlierWrong;
            return;
        }
        ++compared;
        TestSource source(p);
        const Triples now = triples(*TriangleFacade::trianglesForTriangulationSource(&source, false));
        if (now != earlier && differ++ == 0)
            first = what + ": " + spelled(p, earlier) + ", now" + spelled({}, now);
    };
    std::uniform_int_distribution<int> count(4, 14);
    for (int made = 0; made < 600; ++made) {
        const auto cells = outlines::randomCells(rng, count(rng));
        for (bool inLine : {true, false}) {
            const Outline a = outlines::cellOutline(cells, 100, inLine);
            const std::string what = "cells #" + std::to_string(made) + (inLine ? " with in-line points" : "");
            if (!a.empty()) {
                compare(a, what);
                compare(reversed(a), what + " reversed");
            }
        }
    }
    for (int i = 0; i < 200; ++i) {
        compare(outlines::starOutline(rng, std::uniform_int_distribution<int>(3, 20)(rng), 1000, 400, 0.3), "star #" + std::to_string(i));
        compare(outlines::randomStarShaped(rng, std::uniform_int_distribution<int>(3, 30)(rng), 1000), "random outline #" + std::to_string(i));
    }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differ, 0) << differ << " of " << compared << " outlines clipped differently (the earlier clipping was wrong for " << earlierWrong
                         << " more), first " << first;
}

namespace {

// One clipping of a ring, with what it logged and whether the stack clipping of small rings ran.
struct StackClipping {
    Triples triangles;
    QStringList log;
    bool onTheStack = false;
};

StackClipping clipForStackComparison(const Outline& p, bool generalOnly)
{
    TestSource source(p);
    fw::LogCapture log;
    auto t = fw::make<Triangulation>();
    t->setUsesGeneralClippingOnly(generalOnly);
    t->initWithTriangulationSource(&source, false);
    return {triples(*t), log.lines(), t->clippedOnTheStack()};
}

// The same ring through the entry that makes no triangulation object.
StackClipping clipWithoutAnObject(const Outline& p)
{
    fw::LogCapture log;
    std::vector<Triangulation::Corners> corners{{7, 7, 7}};  // left from an earlier ring: replaced
    Triangulation::trianglesOfRing(p.data(), p.size(), corners);
    Triples triangles;
    for (const Triangulation::Corners& c : corners)
        triangles.push_back({c.a, c.b, c.c});
    return {triangles, log.lines(), false};
}

// Rings whose corners are all distinct points are clipped on the stack; any other goes to the
// general loop. Either way the triangles and log lines are the general loop's, with a
// triangulation object or without.
std::string stackClippingFault(const Outline& points, bool distinct)
{
    for (bool reverse : {false, true}) {
        const Outline p = reverse ? reversed(points) : points;
        const StackClipping fast = clipForStackComparison(p, false), general = clipForStackComparison(p, true);
        const char* turned = reverse ? " (reversed)" : "";
        if (general.onTheStack)
            return std::string("the general loop alone clipped on the stack") + turned;
        // A ring that crosses itself can end with area left: the general loop then runs again
        // from the start and says so.
        const bool stops = general.log.join(" ").contains(QStringLiteral("TRIANGULATION TERMINATED"));
        if (fast.onTheStack != (distinct && p.size() <= Triangulation::kSmallRing && !stops))
            return std::string(fast.onTheStack ? "clipped on the stack" : "not clipped on the stack") + turned + " " + general.log.join(" | ").toStdString();
        if (fast.triangles != general.triangles)
            return std::string("other triangles") + turned;
        if (fast.log != general.log)
            return "logged " + fast.log.join(" | ").toStdString() + " instead of " + general.log.join(" | ").toStdString() + turned;
        const StackClipping bare = clipWithoutAnObject(p);
        if (bare.triangles != general.triangles)
            return std::string("other triangles without an object") + turned;
        if (bare.log != general.log)
            return "logged " + bare.log.join(" | ").toStdString() + " without an object instead of " + general.log.join(" | ").toStdString() + turned;
    }
    return {};
}

// n corners at increasing random angles on a random ellipse, counter-clockwise.
Outline convexRing(std::mt19937_64& rng, size_t n)
{
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), radius(10, 1000);
    std::vector<double> angles(n);
    for (double& a : angles)
        a = angle(rng);
    std::sort(angles.begin(), angles.end());
    const double rx = radius(rng), ry = radius(rng);
    Outline p;
    for (double a : angles)
        p.push_back({rx * std::cos(a), ry * std::sin(a)});
    return p;
}

// A spike of no width out of the side after corner i: out to a point and back along the same
// line to one nearer, so corners fold back without sharing a point.
Outline withSpike(std::mt19937_64& rng, Outline p)
{
    const size_t i = std::uniform_int_distribution<size_t>(0, p.size() - 1)(rng);
    const fw::Point a = p[i], b = p[(i + 1) % p.size()];
    const fw::Point m((a.x + b.x) / 2, (a.y + b.y) / 2);
    const double dx = -(b.y - a.y) / 4, dy = (b.x - a.x) / 4;
    const double sign = std::uniform_int_distribution<int>(0, 1)(rng) ? 1 : -1;
    const Outline spike{m, fw::Point(m.x + sign * dx, m.y + sign * dy), fw::Point(m.x + sign * dx / 2, m.y + sign * dy / 2)};
    p.insert(p.begin() + long(i) + 1, spike.begin(), spike.end());
    return p;
}

// A rectangle with notches from its top whose tips lie on its bottom side: corners on another
// side without a shared point, so that a clip beside a tip leaves a corner folding back along
// the bottom. Whole numbers, turned by quarter turns and either way round, stay exact.
Outline notchedToTheBottom(std::mt19937_64& rng)
{
    const int notches = std::uniform_int_distribution<int>(1, 6)(rng);
    std::uniform_int_distribution<int> gap(1, 40), width(2, 40), height(5, 200);
    std::vector<std::array<double, 3>> cuts;  // left, tip, right
    double x = gap(rng);
    for (int k = 0; k < notches; ++k) {
        const double left = x, right = x + width(rng);
        cuts.push_back({left, double(std::uniform_int_distribution<int>(int(left), int(right))(rng)), right});
        x = right + gap(rng);
    }
    const double h = height(rng);
    Outline p{{0, 0}, {x, 0}, {x, h}};
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        p.push_back({(*cut)[2], h});
        p.push_back({(*cut)[1], 0});
        p.push_back({(*cut)[0], h});
    }
    p.push_back({0, h});
    for (int turns = int(rng() % 4); turns > 0; --turns) {
        for (fw::Point& q : p)
            q = fw::Point(-q.y, q.x);
    }
    return rng() % 2 ? reversed(p) : p;
}

}  // namespace

TEST(TriangulationProperty, TheStackClippingOfSmallRingsGivesTheGeneralLoopsTriangles)
{
    std::mt19937_64 rng(6969);
    // Most rings fit the smallest arrays (one word of untried corners), some need the larger,
    // a few the heap's (a summary of the untried words, the grid or the point tree).
    std::uniform_int_distribution<int> fewCorners(3, 64), moreCorners(65, 1024), manyCorners(1025, 6000);
    auto small = [&](std::mt19937_64& r) {
        const uint64_t pick = r() % 32;
        return pick == 0 ? manyCorners(r) : pick < 8 ? moreCorners(r) : fewCorners(r);
    };
    struct Family {
        const char* name;
        bool distinct;  // no two corners on one point
        std::function<Outline()> make;
    };
    auto cells = [&](bool inLine) {
        for (;;) {
            const Outline p = outlines::cellOutline(outlines::randomCells(rng, std::uniform_int_distribution<int>(1, 14)(rng)), 100, inLine);
            if (!p.empty() && p.size() <= Triangulation::kSmallRing)
                return p;
        }
    };
    std::uniform_real_distribution<double> unit(0, 1000);
    const std::vector<Family> families{
        {"random simple outlines", true, [&] { return place(rng, outlines::randomStarShaped(rng, small(rng), 1000), rng() % 2); }},
        {"stars", true, [&] { return place(rng, outlines::starOutline(rng, small(rng) / 2 + 2, 1000, 300, 0.4), rng() % 2); }},
        {"cells with corners in line", true, [&] { return place(rng, cells(true), rng() % 3 == 0); }},
        {"cells", true, [&] { return cells(false); }},
        {"combs", true, [&] {
             const int teeth = rng() % 16 == 0 ? std::uniform_int_distribution<int>(100, 1500)(rng) : std::uniform_int_distribution<int>(1, 16)(rng);
             return outlines::combOutline(teeth, 20, 20, 300, 50, rng() % 2);
         }},
        {"spirals", true, [&] { return outlines::spiralOutline(2 * (small(rng) / 2 + 2), 80, 130, 25); }},
        {"notches whose tips touch the opposite side", true, [&] { return notchedToTheBottom(rng); }},
        {"outlines with spikes of no width", true, [&] { return withSpike(rng, outlines::randomStarShaped(rng, std::min(small(rng), int(Triangulation::kSmallRing) - 3), 1000)); }},
        // Outlines that cross themselves: some end with area left and log it.
        {"random points", true, [&] {
             Outline p(size_t(std::uniform_int_distribution<int>(4, 20)(rng)));
             for (fw::Point& q : p)
                 q = fw::Point(std::floor(unit(rng)), std::floor(unit(rng)));
             return p;
         }},
        {"cells meeting at corners", false, [&] {
             for (;;) {
                 const Outline p = outlines::touchingCellOutline(outlines::randomCells(rng, std::uniform_int_distribution<int>(5, 14)(rng)), 100, rng);
                 std::set<std::pair<double, double>> seen;
                 bool touches = false;
                 for (const fw::Point& q : p)
                     touches = !seen.emplace(q.x, q.y).second || touches;
                 if (touches && p.size() <= Triangulation::kSmallRing)
                     return p;
             }
         }},
        // Convex rings are clipped by a fan; rings that turn one way but wind twice or come
        // back to a point are not convex, nor are those with corners in line.
        {"convex outlines", true, [&] { return place(rng, convexRing(rng, small(rng) % 40 + 3), rng() % 2); }},
        {"regular polygons", true, [&] { return outlines::convexOutline(int(small(rng) % 40 + 3), 50 + double(rng() % 500)); }},
        {"convex outlines with corners in line", true, [&] {
             Outline p = convexRing(rng, small(rng) % 20 + 3);
             const size_t i = rng() % p.size();
             const fw::Point a = p[i], b = p[(i + 1) % p.size()];
             p.insert(p.begin() + long(i) + 1, fw::Point((a.x + b.x) / 2, (a.y + b.y) / 2));
             return p;
         }},
        {"rings turning one way round twice", true, [&] {
             const int n = 2 * int(small(rng) % 20) + 5;
             const Outline round = convexRing(rng, n);
             Outline p;
             for (int i = 0; i < n; ++i)
                 p.push_back(round[size_t(2 * i % n)]);
             return p;
         }},
        {"convex outlines with a corner repeated", false, [&] {
             Outline p = convexRing(rng, small(rng) % 20 + 3);
             const size_t i = rng() % p.size();
             p.insert(p.begin() + long(i), p[i]);
             return p;
         }},
        {"convex outlines gone round twice", false, [&] {
             Outline p = convexRing(rng, small(rng) % 20 + 3);
             const Outline once = p;
             p.insert(p.end(), once.begin(), once.end());
             return p;
         }},
        // Three corners: one triangle, none where they are in line.
        {"triangles", true, [&] {
             if (rng() % 8 == 0)  // too small for a double: in line to the exact test
                 return Outline{{0, 0}, {1e-170, 0}, {0, 1e-170}};
             Outline p{fw::Point(std::floor(unit(rng)), std::floor(unit(rng))), fw::Point(std::floor(unit(rng)), std::floor(unit(rng)))};
             if (p[0] == p[1])
                 p[1].x += 1;
             p.push_back(rng() % 4 == 0 ? fw::Point(2 * p[1].x - p[0].x, 2 * p[1].y - p[0].y) : fw::Point(std::floor(unit(rng)), std::floor(unit(rng))));
             if (p[2] == p[0] || p[2] == p[1])
                 p[2].y += 1;
             return p;
         }},
        {"lobes round a point", false, [&] { return outlines::flowerOutline(rng, std::uniform_int_distribution<int>(2, 5)(rng), 4, 1000, rng() % 2); }},
    };
    for (const Family& family : families) {
        int outlines = 0, faulty = 0;
        std::string first;
        for (int i = 0; i < 400; ++i) {
            Outline p = family.make();
            if (family.name == std::string("random points")) {
                // Distinct by construction: random points can meet.
                std::set<std::pair<double, double>> seen;
                Outline unique;
                for (const fw::Point& q : p)
                    if (seen.emplace(q.x, q.y).second)
                        unique.push_back(q);
                p = unique;
                if (p.size() < 3)
                    continue;
            }
            ++outlines;
            const std::string fault = stackClippingFault(p, family.distinct);
            if (!fault.empty() && faulty++ == 0)
                first = "#" + std::to_string(i) + " of " + std::to_string(p.size()) + " corners: " + fault;
        }
        EXPECT_GT(outlines, 0) << family.name;
        EXPECT_EQ(faulty, 0) << family.name << ": " << faulty << " of " << outlines << " wrong, first " << first;
    }
}

TEST(TriangulationProperty, FourCornersAreFannedWhereAllTurnOneWayAndClippedAsTheGeneralLoopOtherwise)
{
    // Rings of four corners are taken as convex by their turns alone. Each from every corner
    // and either way round (stackClippingFault): the triangles and log lines of the general loop.
    const struct {
        const char* name;
        Outline ring;
        bool distinct;
    } cases[] = {
        {"a square", {{0, 0}, {400, 0}, {400, 300}, {0, 300}}, true},
        {"a thin kite far from the origin", {{1e6, 1e6}, {1e6 + 3, 1e6 + 1e-3}, {1e6 + 6, 1e6}, {1e6 + 3, 1e6 + 500}}, true},
        {"a dart", {{0, 0}, {10, 5}, {20, 0}, {10, 20}}, true},
        {"a bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
        {"a corner on the side between its neighbours", {{0, 0}, {5, 0}, {10, 0}, {5, 8}}, true},
        {"a spike of no width", {{0, 0}, {10, 0}, {5, 0}, {5, 8}}, true},
        {"all in line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, true},
        {"too small for a double: turns by the exact test", {{0, 0}, {1e-170, 0}, {1e-170, 1e-170}, {0, 1e-170}}, true},
        {"a corner repeated", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, false},
        {"back to the first corner", {{0, 0}, {10, 0}, {0, 0}, {0, 10}}, false},
    };
    for (const auto& c : cases) {
        for (size_t start = 0; start < 4; ++start) {
            Outline p = c.ring;
            std::rotate(p.begin(), p.begin() + long(start), p.end());
            EXPECT_EQ(stackClippingFault(p, c.distinct), "") << c.name << " from corner " << start;
        }
    }
}

TEST(TriangulationProperty, TheStackClippingLeavesRingsWithSharedPointsToTheGeneralLoop)
{
    // Two squares meeting at the origin, written once as 0 and once as -0, which compare equal;
    // and rings at the sizes where the arrays change and one corner over the stack's size.
    const Outline touching{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-0.0, 0.0}, {-10, 0}, {-10, -10}, {0, -10}};
    const Outline repeated{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Rings at the sizes where shared points stop being found by pairs, meeting at their ends.
    const Outline tenTouching{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 0}, {-5, 5}, {-5, 10}, {-10, 10}, {-10, 0}};
    Outline elevenTouching = tenTouching;
    elevenTouching.insert(elevenTouching.begin() + 9, fw::Point(-10, 5));
    const Outline justOver = outlines::convexOutline(int(Triangulation::kSmallRing) + 1, 20);
    const Outline justUnder = outlines::convexOutline(int(Triangulation::kSmallRing), 20);
    std::mt19937_64 rng(64);
    const Outline sixtyFour = outlines::starOutline(rng, 32, 1000, 400, 0.3);
    const Outline sixtyFive = outlines::convexOutline(65, 20);
    // At the smallest arrays' size: a star, corners in line (blocking, none turning) with the
    // last corner blocking, and two squares meeting at the ring's last corner.
    const Outline thirtyTwo = outlines::starOutline(rng, 16, 1000, 400, 0.3);
    const Outline thirtyThree = outlines::randomStarShaped(rng, 33, 1000);
    // A square with 27 corners in line along its top and a notch whose tip, the last corner,
    // lies in the first ear tried (the bottom right corner's).
    Outline thirtyTwoInLine{{0, 0}, {100, 0}, {100, 100}};
    for (int x = 97; x >= 19; x -= 3)
        thirtyTwoInLine.push_back({double(x), 100});
    thirtyTwoInLine.push_back({10, 100});
    thirtyTwoInLine.push_back({60, 50});
    // Two squares with corners in line along their sides, meeting at the origin.
    const Outline lobe{{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {10, 2}, {10, 4}, {10, 6}, {10, 10}, {5, 10}, {0, 10}, {0, 8}, {0, 6}, {0, 4}, {0, 2}};
    Outline thirtyTwoLobes;
    for (double side : {1.0, -1.0}) {
        for (const fw::Point& q : lobe)
            thirtyTwoLobes.push_back({side * q.x, side * q.y});
        thirtyTwoLobes.push_back({0, 0});
    }
    ASSERT_EQ(thirtyTwo.size(), 32u);
    ASSERT_EQ(thirtyTwoInLine.size(), 32u);
    ASSERT_EQ(thirtyTwoLobes.size(), 32u);
    ASSERT_EQ(sixtyFour.size(), 64u);
    ASSERT_EQ(sixtyFive.size(), 65u);
    // Large rings on the heap's arrays: blocking corners on one line (a comb's) and on a circle
    // (a star's) go to the point tree, spread ones (a random outline's) to the grid; rings at
    // and over the sizes where the arrays change, beyond 4,096 corners with summary words.
    const Outline longComb = outlines::combOutline(1000, 20, 20, 300, 50, false);
    const Outline inLineComb = outlines::combOutline(700, 20, 20, 300, 50, true);
    const Outline bigStar = outlines::starOutline(rng, 1500, 8000, 3000, 0.3);
    const Outline bigRandom = outlines::randomStarShaped(rng, 4097, 10000);
    const Outline random1025 = outlines::randomStarShaped(rng, 1025, 10000);
    const Outline spiral = outlines::spiralOutline(16386, 100, 150, 20);
    const struct {
        const char* name;
        const Outline& ring;
        bool distinct;
    } cases[] = {
        {"squares touching at zero of both signs", touching, false},
        {"a corner repeated", repeated, false},
        {"ten corners meeting at the ends", tenTouching, false},
        {"eleven corners meeting at the ends", elevenTouching, false},
        {"one corner too many", justOver, true},
        {"as many corners as the stack holds", justUnder, true},
        {"the smallest arrays full", thirtyTwo, true},
        {"one corner over the smallest arrays", thirtyThree, true},
        {"the smallest arrays full, corners in line", thirtyTwoInLine, true},
        {"two squares meeting at the last of 32 corners", thirtyTwoLobes, false},
        {"the smaller arrays full", sixtyFour, true},
        {"one corner over the smaller arrays", sixtyFive, true},
        {"a comb of 4,000 corners", longComb, true},
        {"a comb with corners in line", inLineComb, true},
        {"a star of 3,000 corners", bigStar, true},
        {"a random outline of 4,097 corners", bigRandom, true},
        {"a random outline of 1,025 corners", random1025, true},
        {"a spiral of 16,386 corners", spiral, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stackClippingFault(c.ring, c.distinct), "") << c.name;
        TestSource source(c.ring);
        EXPECT_NEAR(coveredShare(c.ring, *TriangleFacade::trianglesForTriangulationSource(&source, false)), 1.0, 1e-9) << c.name;
    }
}
