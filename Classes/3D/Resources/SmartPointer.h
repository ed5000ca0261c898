#pragma once
// A counted pointer: copies share one heap counter, the last release deletes the object and
// the counter. The counter is atomic, so holders on different threads may copy and drop it.

#include <atomic>
#include <utility>

template <class T>
class SmartPointer {
public:
    SmartPointer() = default;
    // Takes ownership of a new object.
    explicit SmartPointer(T* p) : count(p ? new std::atomic<int>(1) : nullptr), pointer(p) {}
    SmartPointer(const SmartPointer& o) : count(o.count), pointer(o.pointer)
    {
        if (count)
            count->fetch_add(1, std::memory_order_relaxed);
    }
    SmartPointer(SmartPointer&& o) noexcept : count(o.count), pointer(o.pointer)
    {
        o.count = nullptr;
        o.pointer = nullptr;
    }
    SmartPointer& operator=(SmartPointer o) noexcept
    {
        std::swap(count, o.count);
        std::swap(pointer, o.pointer);
        return *this;
    }
    ~SmartPointer() { Release(); }

    void Release()
    {
        if (count && count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete pointer;
            delete count;
        }
        count = nullptr;
        pointer = nullptr;
    }

    T* Get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    bool HasCounter() const { return count != nullptr; }
    int GetCount() const { return count ? count->load() : 0; }
    bool operator==(const SmartPointer& o) const { return pointer == o.pointer; }

private:
    std::atomic<int>* count = nullptr;
    T* pointer = nullptr;
};
