/*
 * Adds a fourth channel to the three colour ones; it takes part in equality and, for numeric T,
 * also defaults to 0.
 */
#pragma once
// An RGBA colour.

template <class T>
struct pilColorRGBA {
    T r{}, g{}, b{}, a{};

    constexpr pilColorRGBA() = default;
    constexpr pilColorRGBA(T pr, T pg, T pb, T pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const pilColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const pilColorRGBA& o) const { return !(*this == o); }
};
