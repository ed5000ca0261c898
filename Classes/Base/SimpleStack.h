#pragma once
// A growable array of records with explicit grow and shrink steps; the array always holds
// exactly the entries, with no spare capacity. Misuse is logged and touches nothing.

#include "Platform/Core/Log.h"

#include <new>
#include <utility>

template <class T>
class SimpleStack {
public:
    SimpleStack() = default;
    SimpleStack(const SimpleStack&) = delete;
    SimpleStack& operator=(const SimpleStack&) = delete;
    ~SimpleStack()
    {
        if (count > 0)
            fw::logf("%s - %@ : %i", "~SimpleStack", "has still entries", count);
        RemoveAll();
    }

    int GetEntryCount() const { return count; }

    // The entry's address; null (and a log line) outside the entries.
    T* operator[](int index)
    {
        if (!valid(index, "operator[]"))
            return nullptr;
        return entries + index;
    }

    void ReplaceAtIndex(const T& value, int index)
    {
        if (valid(index, "ReplaceAtIndex"))
            entries[index] = value;
    }

    void RemoveAll()
    {
        for (int i = 0; i < count; ++i)
            entries[i].~T();
        ::operator delete(entries);
        entries = nullptr;
        count = 0;
    }

    void GrowEntryCountAbout(int n)
    {
        if (n <= 0)
            return;
        T* grown = static_cast<T*>(::operator new(sizeof(T) * size_t(count + n), std::nothrow));
        if (!grown) {
            fw::logf("%s - %@ : %i", "GrowEntryCountAbout", "allocation failed", count + n);
            return;
        }
        for (int i = 0; i < count; ++i) {
            new (grown + i) T(std::move(entries[i]));
            entries[i].~T();
        }
        for (int i = count; i < count + n; ++i)
            new (grown + i) T();
        ::operator delete(entries);
        entries = grown;
        count += n;
    }

    void ShrinkEntryCountAbout(int n)
    {
        if (!entries) {
            fw::logf("%s - %@ == NULL", "ShrinkEntryCountAbout", "this->data");
            return;
        }
        if (n < 0 || n > count) {
            fw::logf("%s - %@ : %i, %i", "ShrinkEntryCountAbout", "invalid count", n, count);
            return;
        }
        if (n == count) {
            RemoveAll();
            return;
        }
        for (int i = count - 1; i >= count - n; --i)
            entries[i].~T();
        int kept = count - n;
        T* shrunk = static_cast<T*>(::operator new(sizeof(T) * size_t(kept), std::nothrow));
        if (shrunk) {
            for (int i = 0; i < kept; ++i) {
                new (shrunk + i) T(std::move(entries[i]));
                entries[i].~T();
            }
            ::operator delete(entries);
            entries = shrunk;
        }
        count = kept;
    }

private:
    bool valid(int index, const char* fn) const
    {
        if (index >= 0 && index < count)
            return true;
        fw::logf("%s - %@ : %i, %i", fn, "invalid index", index, count);
        return false;
    }

    T* entries = nullptr;
    int count = 0;
};
