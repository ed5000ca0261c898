#pragma once
// A small growable array of values with linear membership: it starts with room for 20 and grows
// by 20 whenever an append finds it full. Removal moves the last entry into the freed place.

#include <algorithm>
#include <cstring>

template <class T>
class ExpandableSet {
public:
    static constexpr int kGrowth = 20;

    ExpandableSet() : items(new T[kGrowth]), capacity(kGrowth) {}
    ~ExpandableSet() { delete[] items; }
    ExpandableSet(const ExpandableSet&) = delete;
    ExpandableSet& operator=(const ExpandableSet&) = delete;

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    // Unchecked: callers test the index.
    T At(int index) const { return items[index]; }
    const T* Data() const { return items; }

    int IndexOf(const T& value) const
    {
        for (int i = 0; i < count; ++i)
            if (items[i] == value)
                return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    void Append(const T& value)
    {
        if (count >= capacity) {
            T* grown = new T[capacity + kGrowth];
            std::copy(items, items + count, grown);
            delete[] items;
            items = grown;
            capacity += kGrowth;
        }
        items[count++] = value;
    }
    // False when the value is there already.
    bool AppendUnique(const T& value)
    {
        if (Contains(value))
            return false;
        Append(value);
        return true;
    }
    // False when the value is not there.
    bool Remove(const T& value)
    {
        const int i = IndexOf(value);
        if (i < 0)
            return false;
        items[i] = items[--count];
        return true;
    }
    void Clear() { count = 0; }

private:
    T* items;
    int capacity;
    int count = 0;
};
