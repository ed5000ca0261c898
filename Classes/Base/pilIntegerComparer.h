#pragma once
// Signed integers in their natural order.

#include "Classes/Base/pilIComparer.h"

template <class T>
class pilIntegerComparer : public pilIComparer<T> {
public:
    int Compare(const T& a, const T& b) const override { return a > b ? 1 : a < b ? -1 : 0; }
};
