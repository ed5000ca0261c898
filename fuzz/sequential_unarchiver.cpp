// Sequential archives: any input reads or fails cleanly; what reads archives and reads again.
#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const fw::Value v = fw::Unarchiver::unarchiveObjectWithData(input, &error);
    // The error text alone decides whether the read succeeded, so a null value that came without
    // an error still takes the round trip below.
    if (!error.isEmpty())
        return 0;
    const QByteArray again = fw::Archiver::archivedDataWithRootObject(v, &error);
    if (again.isEmpty())
        std::abort();
    // Only the error of this second read is examined; the value it returns is not compared with v.
    fw::Unarchiver::unarchiveObjectWithData(again, &error);
    if (!error.isEmpty())
        std::abort();
    return 0;
}
