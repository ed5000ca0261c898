#pragma once
// Unsigned integers in their natural order.

#include "Classes/Base/pilIComparer.h"

class IntComparer : public pilIComparer<unsigned int> {
public:
    int Compare(const unsigned int& a, const unsigned int& b) const override { return a > b ? 1 : a < b ? -1 : 0; }
};
