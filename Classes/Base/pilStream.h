#pragma once
// An abstract byte stream. Readers of multi-byte values look at swapBytes themselves.

#include "Classes/Base/pilObject.h"

class pilStream : public pilObject {
public:
    pilStream() = default;
    ~pilStream() override;

    virtual unsigned int Read(void* buffer, unsigned int length) = 0;
    virtual unsigned int Write(const void* buffer, unsigned int length) = 0;
    virtual long GetSize() = 0;
    virtual long Tell() = 0;
    // origin 1: from the current position, 2: from the end, anything else: from the start.
    // The base class cannot seek and throws an integer 1.
    virtual long Seek(long offset, int origin);
    // Seek(count, 1); a stream exception with code 1 out of it becomes one with code 2.
    virtual void Skip(long count);
    virtual bool IsFlag0Set() const { return (flags & 1u) != 0; }
    virtual bool IsFlag1Set() const { return (flags & 2u) != 0; }
    virtual bool AtEnd() { return false; }

    unsigned int word = 0;
    unsigned char swapBytes = 0;
    unsigned int flags = 0;
};
