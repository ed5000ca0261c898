// Binary property lists: any input reads or fails cleanly; what reads writes and reads again.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const fw::Value v = fw::PropertyList::readBinary(input, &error);
    if (v.isNull())
        return 0;
    const QByteArray again = fw::PropertyList::writeBinary(v, &error);
    if (again.isEmpty() || fw::PropertyList::readBinary(again, &error).isNull())
        std::abort();  // a list that reads must write and read back
    return 0;
}
