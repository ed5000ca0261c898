#pragma once
// An object buffer with a reference count of its own; each holder owns one reference.

#include "Classes/Base/pilObjectBuffer.h"

template <class T>
class pilSharedObjectBuffer : public pilObjectBuffer<T> {
public:
    int GetReferenceCount() const { return referenceCount; }
    void Retain() { ++referenceCount; }
    // Drops one reference; deletes the buffer when it was the last. Null-safe.
    static void Release(pilSharedObjectBuffer* b)
    {
        if (b && --b->referenceCount <= 0)
            delete b;
    }

private:
    int referenceCount = 0;
};
