#pragma once
// Ids of the typed values that readers keep in generic containers, with their sizes and
// their value semantics. Ids 14 (a string) and 15 (a shared byte buffer) hold references:
// every holder owns one, so Construct/CopyConstruct/Set take one and Destruct/Set give one up.

#include "Classes/Base/pilSharedObjectBuffer.h"

#include <QtCore/QString>

class pilTypes {
public:
    enum Id {
        Void = -1, Int = 1, Int8, Int16, Int32, Int64, UInt, UInt8, UInt16, UInt32, UInt64,
        Float, Float32, Float64, String, ByteArray, DateTime, DateSet
    };
    using StringRef = QString*;                            // id 14
    using ByteArrayRef = pilSharedObjectBuffer<unsigned char>*;  // id 15

    // Size in bytes; throws pilException(3) for -1; -1 for an unknown id.
    static int GetSize(int id);
    static const char* GetName(int id);
    // Assigns source to destination (both point to a value of the type); throws pilException(22) for -1.
    static void Set(void* destination, const void* source, int id);
    // As Set into uninitialised storage; nothing without a destination.
    static void CopyConstruct(void* destination, const void* source, int id);
    static void Construct(void* destination, int id);
    static void Destruct(void* value, int id);

private:
    static void copyBytes(void* destination, const void* source, int id);
};
