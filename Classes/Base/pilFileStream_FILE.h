#pragma once
// A file stream over a buffered standard I/O handle, opened by OpenFile.

#include "Classes/Base/pilFileStream.h"

#include <QtCore/QString>
#include <cstdio>

class pilFileStream_FILE : public pilFileStream {
public:
    explicit pilFileStream_FILE(std::FILE* handle) : fileHandle(handle) {}
    ~pilFileStream_FILE() override;  // closes the handle
    pilFileStream_FILE(const pilFileStream_FILE&) = delete;
    pilFileStream_FILE& operator=(const pilFileStream_FILE&) = delete;

    unsigned int Read(void* buffer, unsigned int length) override;
    unsigned int Write(const void* buffer, unsigned int length) override;
    long GetSize() override { return 0; }
    long Tell() override;
    long Seek(long offset, int origin) override;
    bool AtEnd() override { return atEnd != 0; }

private:
    std::FILE* fileHandle = nullptr;
    unsigned char atEnd = 0;
};

// Access bit 0 reads, bit 1 writes. Kinds: 0 opens an existing file, 2 creates or truncates;
// kinds 1 and 3, read-only with kind 2 and write-only with kind 0 throw an integer 1.
// Answers null (and logs) when the file does not open; release the stream with pilObject::Release.
pilFileStream_FILE* OpenFile(const QString& path, int access, int kind);
