/*
 * Keeps its elements in one raw heap block and constructs and destroys them in place. An addition
 * to a full block goes through Reallocate; removing single elements shifts the later ones down and
 * keeps the capacity. Both assignments build a temporary and swap with it, so the old elements are
 * destroyed along with the temporary. A reallocation moves the elements to a new block, so
 * pointers, references and iterators into the array do not outlive it.
 */
#pragma once
// A growable array of values that allocates exactly what it holds: each growth step
// reallocates to the new count, so n single additions reallocate n times.

#include "Platform/Core/Log.h"

#include <new>
#include <utility>

// Slots 0 to count - 1 hold constructed elements; slots from count up to capacity are raw storage.
// That is why a new last element needs placement new, while a slot below count is assigned to.
template <class T>
class pilMutableArray {
public:
    pilMutableArray() = default;
    pilMutableArray(const pilMutableArray& o)
    {
        // count rises with each element built, so it matches the number of constructed slots at
        // every step. When the allocation fails the copy stays empty.
        if (o.count && Reallocate(o.count, 1))
            for (int i = 0; i < o.count; ++i)
                new (items + i) T(o.items[i]), ++count;
    }
    pilMutableArray(pilMutableArray&& o) noexcept : items(o.items), count(o.count), capacity(o.capacity)
    {
        // The source must let go of the block, or both destructors would free it.
        o.items = nullptr;
        o.count = o.capacity = 0;
    }
    pilMutableArray& operator=(const pilMutableArray& o)
    {
        if (this != &o) {
            pilMutableArray t(o);
            swap(t);
        }
        return *this;
    }
    pilMutableArray& operator=(pilMutableArray&& o) noexcept
    {
        // Moving an array onto itself keeps its contents: the block goes to t and the swap brings
        // it back.
        pilMutableArray t(std::move(o));
        swap(t);
        return *this;
    }
    ~pilMutableArray() { RemoveAll(); }

    void swap(pilMutableArray& o) noexcept
    {
        std::swap(items, o.items);
        std::swap(count, o.count);
        std::swap(capacity, o.capacity);
    }

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    bool IsEmpty() const { return count == 0; }
    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
    T* GetItems() { return items; }
    const T* GetItems() const { return items; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

    // Answers false (and the array is unchanged) when memory runs out.
    bool Add(const T& value)
    {
        if (capacity < count + 1 && !Reallocate(count + 1, 1))
            return false;
        new (items + count) T(value);
        ++count;
        return true;
    }

    bool InsertAt(int index, const T& value)
    {
        // An index out of range, negative ones included, appends.
        if (index < 0 || index > count)
            index = count;
        if (capacity < count + 1 && !Reallocate(count + 1, 1))
            return false;
        if (index == count) {
            new (items + count) T(value);
        } else {
            // The slot past the end is raw, so the last element is move-constructed into it; the
            // others move by assignment, from the back so that none is overwritten. Inserting X at
            // 1 in A B C builds C in slot 3, moves B to slot 2 and assigns X to slot 1.
            new (items + count) T(std::move(items[count - 1]));
            for (int i = count - 1; i > index; --i)
                items[i] = std::move(items[i - 1]);
            items[index] = value;
        }
        ++count;
        return true;
    }

    // Removes every element equal to the value, from the last to the first.
    void Remove(const T& value)
    {
        // Going backwards, RemoveAt shifts down just the elements already tested, so none is
        // skipped.
        for (int i = count - 1; i >= 0; --i)
            if (items[i] == value)
                RemoveAt(i);
    }

    void RemoveAt(int index)
    {
        if (index < 0 || index >= count)
            return;
        for (int i = index; i < count - 1; ++i)
            items[i] = std::move(items[i + 1]);
        // After the shift the last slot holds a moved-from element, which still has to be
        // destroyed.
        items[count - 1].~T();
        --count;
    }

    int IndexOf(const T& value) const
    {
        for (int i = 0; i < count; ++i)
            if (items[i] == value)
                return i;
        return -1;
    }

    void RemoveAll()
    {
        for (int i = 0; i < count; ++i)
            items[i].~T();
        ::operator delete(items);
        items = nullptr;
        count = capacity = 0;
    }

    // The capacity becomes newCount rounded up to the granularity; elements from newCount on
    // are destroyed first. Answers false and leaves the array as it was when memory runs out.
    bool Reallocate(int newCount, int granularity)
    {
        if (newCount < 0)
            newCount = 0;
        if (granularity < 1)
            granularity = 1;
        // Computed in 64 bits so the sum cannot overflow an int. A count of 5 with granularity 4
        // gives (5 + 3) / 4 * 4 = 8; granularity 1 gives the count itself.
        long long cap = (static_cast<long long>(newCount) + granularity - 1) / granularity * granularity;
        if (cap > 0x7fffffffLL || static_cast<unsigned long long>(cap) > ~size_t(0) / sizeof(T)) {
            failed();
            return false;
        }
        // Stays null for a capacity of 0, so reallocating to 0 just frees the block.
        T* fresh = nullptr;
        if (cap > 0) {
            fresh = static_cast<T*>(::operator new(size_t(cap) * sizeof(T), std::nothrow));
            if (!fresh) {
                failed();
                return false;
            }
        }
        // The elements are first touched here, after the last point of failure, which is what
        // keeps the array unchanged on a false answer.
        while (count > newCount)
            items[--count].~T();
        for (int i = 0; i < count; ++i) {
            new (fresh + i) T(std::move(items[i]));
            items[i].~T();
        }
        ::operator delete(items);
        items = fresh;
        capacity = int(cap);
        return true;
    }

private:
    static void failed()
    {
        fw::logf("%s - %@", "Reallocate", "pilMutableObjectBuffer::Reallocate() -> allocation failed!");
    }
    T* items = nullptr;
    int count = 0;
    int capacity = 0;
};
