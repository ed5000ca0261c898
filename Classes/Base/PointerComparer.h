#pragma once
// Pointers ordered by their addresses as unsigned numbers.

#include "Classes/Base/pilIComparer.h"

#include <cstdint>

template <class T>
class PointerComparer : public pilIComparer<T> {
public:
    int Compare(const T& a, const T& b) const override
    {
        auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        return x > y ? 1 : x < y ? -1 : 0;
    }
};
