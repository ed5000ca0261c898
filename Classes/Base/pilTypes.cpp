/*
 * Gives values known just by a type id their size, name, and construct, copy, assign and destroy
 * operations. Strings are copied deeply, byte arrays are shared by reference count, and plain
 * numbers are copied as bytes. Storage goes through Construct or CopyConstruct before Set, because
 * Set gives up the reference it finds there; Destruct ends the cycle.
 */
#include "Classes/Base/pilTypes.h"

#include "Classes/Base/pilException.h"

#include <cstring>

namespace {
struct TypeEntry {
    int id;
    const char* name;
    int size;
};
constexpr TypeEntry kTypes[] = {
    {-1, "void", 0},        {1, "int", 4},           {2, "int8", 1},      {3, "int16", 2},
    {4, "int32", 8},        {5, "int64", 8},         {6, "uint", 4},      {7, "uint8", 1},
    {8, "uint16", 2},       {9, "uint32", 4},        {10, "uint64", 8},   {11, "float", 4},
    {12, "float32", 4},     {13, "float64", 8},      {14, "NSString*", 8}, {15, "pilArray<uint8>", 8},
    {16, "pilDateTime", 0}, {17, "pilDateSet", 0},
};
const TypeEntry* entry(int id)
{
    for (const TypeEntry& e : kTypes)
        if (e.id == id)
            return &e;
    return nullptr;
}
// Stored width of the plain numeric kinds (id 4 reserves 8 bytes but is a 32-bit value's slot).
int storedWidth(int id)
{
    switch (id) {
    case 2: case 7: return 1;
    case 3: case 8: return 2;
    case 1: case 6: case 9: case 11: case 12: return 4;
    case 4: case 5: case 10: case 13: return 8;
    // Void, strings, byte arrays, the date kinds and unknown ids have no plain width, so copyBytes
    // leaves the destination untouched for them.
    default: return 0;
    }
}
}  // namespace

int pilTypes::GetSize(int id)
{
    // Tested before the lookup, since the table does list this id, with size 0.
    if (id == Void)
        throw pilException(pilException::InvalidArgument, QStringLiteral("pilTypes::GetSize"));
    const TypeEntry* e = entry(id);
    return e ? e->size : -1;
}

const char* pilTypes::GetName(int id)
{
    const TypeEntry* e = entry(id);
    return e ? e->name : "unknown";
}

void pilTypes::copyBytes(void* destination, const void* source, int id)
{
    if (int w = storedWidth(id))
        std::memcpy(destination, source, size_t(w));
}

void pilTypes::Set(void* destination, const void* source, int id)
{
    if (id == Void)
        throw pilException(pilException::InvalidTypeId, QStringLiteral("pilTypes::Set"));
    if (!destination || !source)
        return;
    if (id == String) {
        auto* d = static_cast<StringRef*>(destination);
        StringRef s = *static_cast<const StringRef*>(source);
        // Both sides hold the same string, or both are null. Going on would delete the string that
        // is about to be copied.
        if (*d == s)
            return;
        delete *d;
        *d = s ? new QString(*s) : nullptr;
    } else if (id == ByteArray) {
        auto* d = static_cast<ByteArrayRef*>(destination);
        ByteArrayRef s = *static_cast<const ByteArrayRef*>(source);
        // Retain comes before Release: if both sides hold the same buffer with a count of 1,
        // releasing first would delete it.
        if (s)
            s->Retain();
        pilSharedObjectBuffer<unsigned char>::Release(*d);
        *d = s;
    } else {
        copyBytes(destination, source, id);
    }
}

// The old content of the destination is not read or released, so a live value there would lose its
// reference; Set is for that case.
void pilTypes::CopyConstruct(void* destination, const void* source, int id)
{
    if (id == Void)
        throw pilException(pilException::InvalidTypeId, QStringLiteral("pilTypes::CopyConstruct"));
    if (!destination || !source)
        return;
    if (id == String) {
        StringRef s = *static_cast<const StringRef*>(source);
        *static_cast<StringRef*>(destination) = s ? new QString(*s) : nullptr;
    } else if (id == ByteArray) {
        ByteArrayRef s = *static_cast<const ByteArrayRef*>(source);
        if (s)
            s->Retain();
        *static_cast<ByteArrayRef*>(destination) = s;
    } else {
        copyBytes(destination, source, id);
    }
}

void pilTypes::Construct(void* destination, int id)
{
    if (!destination)
        return;
    // A byte array starts as an empty buffer with one reference, a string as null. Storage of the
    // other kinds is not written.
    if (id == ByteArray) {
        auto* b = new pilSharedObjectBuffer<unsigned char>();
        b->Retain();
        *static_cast<ByteArrayRef*>(destination) = b;
    } else if (id == String) {
        *static_cast<StringRef*>(destination) = nullptr;
    }
}

void pilTypes::Destruct(void* value, int id)
{
    if (!value)
        return;
    if (id == ByteArray) {
        auto* v = static_cast<ByteArrayRef*>(value);
        // Clearing the pointer afterwards makes a second Destruct of the same value harmless, as
        // Release accepts null.
        pilSharedObjectBuffer<unsigned char>::Release(*v);
        *v = nullptr;
    } else if (id == String) {
        auto* v = static_cast<StringRef*>(value);
        delete *v;
        *v = nullptr;
    }
}
