// Material table files from outside: read into a table (and written back) without crashing.
#include "Classes/Materials/MConfigReader.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialConfig.h"

#include "Platform/Core/Log.h"

#include <QtCore/QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fw::LogCapture quiet;
    quiet.clear();
    auto table = fw::make<MaterialConfig>();
    table->initWithDocument(nullptr);
    MConfigReader::parseXMLData(QByteArray(reinterpret_cast<const char*>(data), int(size)), "fuzz.xml", table.get(),
                                nullptr, true);
    (void)table->configs();
    (void)MConfigWriter::XMLDataForMaterialConfig(table.get(), QString());
    return 0;
}
