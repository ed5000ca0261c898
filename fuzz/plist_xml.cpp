// XML property lists: any input reads or fails cleanly; what reads and writes reads again.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const fw::Value v = fw::PropertyList::readXML(input, &error);
    if (v.isNull())
        return 0;
    // Strings may hold characters the XML form cannot write; those fail cleanly.
    const QByteArray again = fw::PropertyList::writeXML(v, &error);
    if (!again.isEmpty() && fw::PropertyList::readXML(again, &error).isNull())
        std::abort();
    if (fw::PropertyList::readBinary(fw::PropertyList::writeBinary(v, &error), &error).isNull())
        std::abort();
    return 0;
}
