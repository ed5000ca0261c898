#pragma once
// Three-way comparison of two values: 1 when a is greater, -1 when less, 0 when equal.

template <class T>
class pilIComparer {
public:
    virtual ~pilIComparer() = default;
    virtual int Compare(const T& a, const T& b) const = 0;
};
