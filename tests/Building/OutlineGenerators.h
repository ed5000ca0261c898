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
