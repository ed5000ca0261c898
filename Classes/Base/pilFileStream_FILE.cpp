/*
 * Wraps a stdio handle in a stream that closes it on destruction, with OpenFile turning access and
 * kind into an fopen mode.
 */
#include "Classes/Base/pilFileStream_FILE.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>

pilFileStream_FILE::~pilFileStream_FILE()
{
    if (fileHandle)
        std::fclose(fileHandle);
}

unsigned int pilFileStream_FILE::Read(void* buffer, unsigned int length)
{
    size_t n = std::fread(buffer, 1, length, fileHandle);
    // The end shows only after a short read: reading exactly the last bytes leaves atEnd at 0.
    if (n < length)
        atEnd = std::feof(fileHandle) ? 1 : 0;
    return unsigned(n);
}

unsigned int pilFileStream_FILE::Write(const void* buffer, unsigned int length)
{
    return unsigned(std::fwrite(buffer, 1, length, fileHandle));
}

long pilFileStream_FILE::Tell()
{
    return std::ftell(fileHandle);
}

long pilFileStream_FILE::Seek(long offset, int origin)
{
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    std::fseek(fileHandle, offset, whence);
    return Tell();
}

// Access 1 with kind 0 gives "rb", access 3 with kind 0 "r+b" and with kind 2 "w+b", which
// truncates. An empty mode, as for access 0 with kind 0, makes OpenFile skip fopen and answer
// null.
static const char* openMode(int access, int kind)
{
    if (kind == 1 || kind == 3)
        throw 1;
    bool read = (access & 1) != 0, write = (access & 2) != 0;
    if (kind < 0 || kind > 3 || (!read && !write))
        return "";
    if (read && write)
        return kind == 0 ? "r+b" : "w+b";
    if (read) {
        if (kind == 2)
            throw 1;
        return "rb";
    }
    if (kind == 0)
        throw 1;
    return "wb";
}

pilFileStream_FILE* OpenFile(const QString& path, int access, int kind)
{
    const char* mode = openMode(access, kind);
    std::FILE* handle = nullptr;
    if (*mode)
        handle = std::fopen(QFile::encodeName(path).constData(), mode);
    if (!handle) {
        fw::logf("%s - %@ == NULL ( %@ )", "OpenFile", "fileHandle", path);
        return nullptr;
    }
    return new pilFileStream_FILE(handle);
}
