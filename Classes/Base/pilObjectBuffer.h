#pragma once
// A typed heap buffer with a bounds-tested element access.

#include <cstdlib>

template <class T>
class pilObjectBuffer {
public:
    pilObjectBuffer() = default;
    pilObjectBuffer(const pilObjectBuffer&) = delete;
    pilObjectBuffer& operator=(const pilObjectBuffer&) = delete;
    virtual ~pilObjectBuffer() { std::free(data); }

    // Element address; throws an integer 1 past the end.
    virtual T* At(unsigned int index)
    {
        if (index >= count)
            throw 1;
        return data + index;
    }
    virtual unsigned int GetCount() const { return count; }
    virtual unsigned int GetSize() const { return count; }
    virtual T* Data(unsigned int offset) { return data + offset; }

    // Replaces the contents with n elements of uninitialised storage; false when out of memory.
    bool Allocate(unsigned int n)
    {
        T* p = n ? static_cast<T*>(std::malloc(sizeof(T) * n)) : nullptr;
        if (n && !p)
            return false;
        std::free(data);
        data = p;
        count = n;
        return true;
    }

protected:
    T* data = nullptr;
    unsigned int count = 0;
};
