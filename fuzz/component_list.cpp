// Component list files: any text parses into entries of one or two fields, bad lines skipped.
#include "OrvaneKit/OVComponentCheck.h"
#include "Platform/Core/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& c : OVComponentCheck::parseComponentList(input))
        if (c->bundleId().contains(QLatin1Char(',')) || c->bundleId().contains(QLatin1Char('\n')))
            std::abort();
    return 0;
}
