#pragma once
// Small sorted set: members ascending by the comparer, each with a use count. Holds the room
// ids of nodes and the registry of threads that hold a read context.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>

template <class T, class Comparer>
class Set {
    static_assert(std::is_trivially_copyable_v<T>, "Set holds plain values");

public:
    Set() = default;
    Set(const Set& o) { copyFrom(o); }
    Set& operator=(const Set& o)
    {
        if (this != &o) {
            Clear(true);
            copyFrom(o);
        }
        return *this;
    }
    virtual ~Set() { Clear(true); }

    // A member already present gets its use count raised; a new one is inserted with count 1.
    void Add(const T& value)
    {
        bool found;
        const int at = search(value, found);
        if (found) {
            ++useCounts[at];
            return;
        }
        if (count == capacity) {
            const int newCapacity = capacity == 0 ? count + 1 : capacity * 2;
            if (!reallocate(newCapacity)) {
                std::fputs("Set::Add() failed\n", stdout);
                std::fflush(stdout);
                throw 1;
            }
        }
        for (int i = count; i > at; --i) {
            members[i] = members[i - 1];
            useCounts[i] = useCounts[i - 1];
        }
        members[at] = value;
        useCounts[at] = 1;
        ++count;
    }

    // Takes the member out whatever its use count.
    void Remove(const T& value, bool shrink)
    {
        bool found;
        const int at = search(value, found);
        if (!found)
            return;
        for (int i = at; i + 1 < count; ++i) {
            members[i] = members[i + 1];
            useCounts[i] = useCounts[i + 1];
        }
        --count;
        if (shrink && count * 3 < capacity)
            reallocate(capacity / 2);  // a failed shrink keeps the larger arrays
    }

    int IndexOf(const T& value) const
    {
        bool found;
        const int at = search(value, found);
        return found ? at : -1;
    }

    void Clear(bool freeMemory)
    {
        count = 0;
        if (freeMemory) {
            std::free(useCounts);
            std::free(members);
            useCounts = nullptr;
            members = nullptr;
            capacity = 0;
        }
    }

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    const T& GetAt(int index) const { return members[index]; }
    int GetUseCount(int index) const { return useCounts[index]; }

private:
    // Index of the value, or where it would be inserted.
    int search(const T& value, bool& found) const
    {
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            const int c = comparer.Compare(members[mid], value);
            if (c == 0) {
                found = true;
                return mid;
            }
            if (c < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        found = false;
        return low;
    }
    bool reallocate(int newCapacity)
    {
        int* c = static_cast<int*>(std::realloc(useCounts, sizeof(int) * (newCapacity ? newCapacity : 1)));
        if (!c)
            return false;
        useCounts = c;
        T* m = static_cast<T*>(std::realloc(members, sizeof(T) * (newCapacity ? newCapacity : 1)));
        if (!m)
            return false;
        members = m;
        capacity = newCapacity;
        return true;
    }
    void copyFrom(const Set& o)
    {
        if (o.count && reallocate(o.count)) {
            for (int i = 0; i < o.count; ++i) {
                members[i] = o.members[i];
                useCounts[i] = o.useCounts[i];
            }
            count = o.count;
        }
    }

    int* useCounts = nullptr;
    T* members = nullptr;
    int capacity = 0;
    int count = 0;
    Comparer comparer{};
};
