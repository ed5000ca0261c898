/*
 * Holds three channels of type T, value-initialised (0 for numbers) by default and compared
 * exactly, without a tolerance.
 */
#pragma once
// An RGB colour.

template <class T>
struct pilColorRGB {
    T r{}, g{}, b{};

    constexpr pilColorRGB() = default;
    constexpr pilColorRGB(T pr, T pg, T pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const pilColorRGB& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const pilColorRGB& o) const { return !(*this == o); }
};
