#pragma once
// Room-like outlines made in code (cells of a grid, combs, spirals, stars), for the
// triangulation's property test and its benchmark. All are simple polygons.

#include "Platform/Graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace outlines {

using Outline = std::vector<fw::Point>;
using Cell = std::pair<int, int>;

// The grid points of a loop scaled by `size`: all of them when inLine, else only corners.
inline Outline gridPoints(const std::vector<Cell>& loop, double size, bool inLine)
{
    Outline out;
    const size_t n = loop.size();
    for (size_t k = 0; k < n; ++k) {
        const Cell& p = loop[(k + n - 1) % n];
        const Cell& c = loop[k];
        const Cell& q = loop[(k + 1) % n];
        const bool straight = (c.first - p.first) == (q.first - c.first) && (c.second - p.second) == (q.second - c.second);
        if (inLine || !straight)
            out.push_back({c.first * size, c.second * size});
    }
    return out;
}

// The outline of a set of unit cells scaled by `size`, counter-clockwise, with every grid
// point on it when inLine, else only its corners. Empty when the cells enclose a hole or meet
// only at a corner (the outline would touch itself).
inline Outline cellOutline(const std::set<Cell>& cells, double size, bool inLine)
{
    // Unit edges with the cells on their left.
    std::map<Cell, Cell> next;
    size_t edges = 0;
    auto edge = [&](Cell from, Cell to) {
        ++edges;
        return next.emplace(from, to).second;
    };
    for (const auto& [i, j] : cells) {
        bool ok = true;
        if (!cells.count({i, j - 1}))
            ok &= edge({i, j}, {i + 1, j});
        if (!cells.count({i + 1, j}))
            ok &= edge({i + 1, j}, {i + 1, j + 1});
        if (!cells.count({i, j + 1}))
            ok &= edge({i + 1, j + 1}, {i, j + 1});
        if (!cells.count({i - 1, j}))
            ok &= edge({i, j + 1}, {i, j});
        if (!ok)
            return {};  // two edges leave one grid point: cells that meet at a corner
    }
    if (next.empty())
        return {};
    std::vector<Cell> loop;
    const Cell start = next.begin()->first;
    for (Cell at = start;;) {
        loop.push_back(at);
        at = next.at(at);
        if (at == start)
            break;
    }
    if (loop.size() != edges)
        return {};  // a second loop: a hole
    return gridPoints(loop, size, inLine);
}

// The outline of a set of unit cells scaled by `size`, counter-clockwise, corners only, where
// cells that meet at a corner make the outline touch itself there: at such a point it goes on
// along one of the two ways out, drawn by rng. Empty when the cells enclose a hole or the
// draws close the outline before it has gone round them all.
inline Outline touchingCellOutline(const std::set<Cell>& cells, double size, std::mt19937_64& rng)
{
    std::multimap<Cell, Cell> next;  // unit edges with the cells on their left
    for (const auto& [i, j] : cells) {
        if (!cells.count({i, j - 1}))
            next.emplace(Cell{i, j}, Cell{i + 1, j});
        if (!cells.count({i + 1, j}))
            next.emplace(Cell{i + 1, j}, Cell{i + 1, j + 1});
        if (!cells.count({i, j + 1}))
            next.emplace(Cell{i + 1, j + 1}, Cell{i, j + 1});
        if (!cells.count({i - 1, j}))
            next.emplace(Cell{i, j + 1}, Cell{i, j});
    }
    if (next.empty())
        return {};
    const size_t edges = next.size();
    std::vector<Cell> loop;
    const Cell start = next.begin()->first;
    for (Cell at = start;;) {
        loop.push_back(at);
        auto [from, to] = next.equal_range(at);
        if (from == to)
            return {};
        if (std::next(from) != to && std::uniform_int_distribution<int>(0, 1)(rng))
            ++from;
        at = from->second;
        next.erase(from);
        if (at == start && next.count(start) == 0)
            break;
    }
    if (loop.size() != edges)
        return {};
    return gridPoints(loop, size, false);
}

// `lobes` star-shaped lobes round the origin, counter-clockwise, each leaving the origin and
// coming back to it (the outline touches itself there once per lobe), in sectors of the turn
// with gaps between them; each lobe has up to `corners` corners of its own. With opposite,
// the sectors are those of a regular fan, so that sides of opposite lobes lie on one line.
inline Outline flowerOutline(std::mt19937_64& rng, int lobes, int corners, double radius, bool opposite)
{
    const double sector = 2 * std::numbers::pi / lobes;
    std::uniform_real_distribution<double> distance(0.2 * radius, radius), gap(0.05, 0.3);
    Outline p;
    for (int k = 0; k < lobes; ++k) {
        const double g0 = opposite ? 0.1 : gap(rng), g1 = opposite ? 0.1 : gap(rng);
        const double a0 = sector * (k + g0), a1 = sector * (k + 1 - g1);
        p.push_back({0, 0});
        const int m = std::uniform_int_distribution<int>(1, std::max(1, corners))(rng);
        for (int i = 0; i <= m; ++i) {
            const double a = a0 + (a1 - a0) * i / m;
            const double r = distance(rng);
            p.push_back({r * std::cos(a), r * std::sin(a)});
        }
    }
    return p;
}

// The counter-clockwise outline p with small lobes hung on some of its corners: from such a
// corner the outline runs round a lobe of up to `corners` corners in the corner's outside
// angle and comes back to it (so it touches itself there) before it goes on. Each corner gets
// one with the chance `share`; lobes stay within a third of the corner's distance from the
// sides that do not end there.
inline Outline withLobes(std::mt19937_64& rng, const Outline& p, double share, int corners)
{
    const size_t n = p.size();
    std::uniform_real_distribution<double> unit(0, 1);
    auto distanceToSide = [](const fw::Point& q, const fw::Point& a, const fw::Point& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
    };
    Outline out;
    for (size_t i = 0; i < n; ++i) {
        const fw::Point& v = p[i];
        out.push_back(v);
        if (unit(rng) >= share)
            continue;
        double reach = 1e300;
        for (size_t j = 0; j < n; ++j) {
            if (j != i && (j + 1) % n != i)
                reach = std::min(reach, distanceToSide(v, p[j], p[(j + 1) % n]));
        }
        const fw::Point& before = p[(i + n - 1) % n];
        const fw::Point& after = p[(i + 1) % n];
        // Outside the outline: counter-clockwise from the way back to the way on.
        const double from = std::atan2(before.y - v.y, before.x - v.x);
        double width = std::atan2(after.y - v.y, after.x - v.x) - from;
        while (width <= 0)
            width += 2 * std::numbers::pi;
        width = std::min(width, 0.95 * std::numbers::pi);  // a lobe that turns less than half a turn at v
        const int m = std::uniform_int_distribution<int>(2, std::max(2, corners))(rng);
        const double a0 = from + width * (0.05 + 0.2 * unit(rng)), a1 = from + width * (0.75 + 0.2 * unit(rng));
        for (int k = 0; k < m; ++k) {
            const double a = a0 + (a1 - a0) * k / (m - 1), r = reach / 3 * (0.3 + 0.7 * unit(rng));
            out.push_back({v.x + r * std::cos(a), v.y + r * std::sin(a)});
        }
        out.push_back(v);
    }
    return out;
}

// k cells, each next to one of those before it, grown from (0, 0).
inline std::set<Cell> randomCells(std::mt19937_64& rng, int k)
{
    std::set<Cell> cells{{0, 0}};
    std::vector<Cell> order{{0, 0}};
    static constexpr int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (int(cells.size()) < k) {
        const Cell& from = order[std::uniform_int_distribution<size_t>(0, order.size() - 1)(rng)];
        const int* d = step[std::uniform_int_distribution<int>(0, 3)(rng)];
        const Cell c{from.first + d[0], from.second + d[1]};
        if (cells.insert(c).second)
            order.push_back(c);
    }
    return cells;
}

// Teeth `width` wide with gaps of `gap`, `height` high, standing on a base `base` high; with
// inLineBase the base's bottom line also has a point under every side of a tooth.
inline Outline combOutline(int teeth, double width, double gap, double height, double base, bool inLineBase)
{
    const double pitch = width + gap;
    const double length = pitch * teeth - gap;
    Outline p{{0, 0}};
    if (inLineBase) {
        for (int i = 0; i < teeth; ++i) {
            if (i > 0)
                p.push_back({pitch * i, 0});
            p.push_back({pitch * i + width, 0});
        }
    } else {
        p.push_back({length, 0});
    }
    for (int i = teeth - 1; i >= 0; --i) {
        p.push_back({pitch * i + width, base + height});
        p.push_back({pitch * i, base + height});
        if (i > 0) {
            p.push_back({pitch * i, base});
            p.push_back({pitch * i - gap, base});
        }
    }
    return p;
}

// A corridor `width` wide wound outwards, each turn `pitch` further out, with corners about
// `chord` apart on its outer wall: about `corners` corners in all.
inline Outline spiralOutline(int corners, double width, double pitch, double chord)
{
    const double r0 = width + 80;
    Outline outer, inner;
    double theta = 0;
    for (int i = 0; i < std::max(2, corners / 2); ++i) {
        const double r = r0 + pitch * theta / (2 * std::numbers::pi);
        outer.push_back({r * std::cos(theta), r * std::sin(theta)});
        inner.push_back({(r - width) * std::cos(theta), (r - width) * std::sin(theta)});
        theta += chord / r;
    }
    Outline p = outer;
    p.insert(p.end(), inner.rbegin(), inner.rend());
    return p;
}

// A regular polygon of n corners with sides of about `side`.
inline Outline convexOutline(int n, double side)
{
    const double r = side / (2 * std::sin(std::numbers::pi / n));
    Outline p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// `spikes` spikes between radii inner and outer, each corner turned by up to `jitter` of its
// angular step.
inline Outline starOutline(std::mt19937_64& rng, int spikes, double outer, double inner, double jitter)
{
    std::uniform_real_distribution<double> j(-jitter, jitter);
    Outline p;
    const double step = std::numbers::pi / spikes;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = step * (i + j(rng));
        const double r = i % 2 ? inner : outer;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// n corners at increasing angles round the origin and random distances, no two corners more
// than half a turn apart: simple, as the origin sees every side from inside.
inline Outline randomStarShaped(std::mt19937_64& rng, int n, double radius)
{
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), distance(0.15 * radius, radius);
    std::vector<double> angles;
    for (bool open = true; open;) {
        angles.clear();
        for (int i = 0; i < std::max(n, 3); ++i)
            angles.push_back(angle(rng));
        std::sort(angles.begin(), angles.end());
        angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
        open = angles.size() < 3 || angles.front() + 2 * std::numbers::pi - angles.back() >= 0.9 * std::numbers::pi;
        for (size_t i = 1; i < angles.size(); ++i)
            open = open || angles[i] - angles[i - 1] >= 0.9 * std::numbers::pi;
    }
    Outline p;
    for (double a : angles) {
        const double r = distance(rng);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// p scaled, turned by `degrees` and moved by `offset`.
inline Outline placed(const Outline& p, double scale, double degrees, fw::Point offset)
{
    const double a = degrees * std::numbers::pi / 180;
    const double c = degrees == 0 ? 1 : std::cos(a), s = degrees == 0 ? 0 : std::sin(a);
    Outline r;
    for (const fw::Point& q : p)
        r.push_back({offset.x + scale * (c * q.x - s * q.y), offset.y + scale * (s * q.x + c * q.y)});
    return r;
}

}  // namespace outlines
