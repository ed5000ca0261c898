// Document archives ("Objects" of a package): any input is read whole into a document or refused,
// and a read document saves again.
#include "FuzzApplication.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Application/Services.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    fuzzHome();
    ensureFuzzApplication();
    static const bool connected = [] {
        fw::UserDefaults::useIsolatedStore();
        connectServices();
        return true;
    }();
    (void)connected;
    fw::LogCapture quiet;
    auto doc = fw::make<MyDocument>();
    doc->init();
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    if (doc->readFromData(data, MyDocument::DocumentType)) {
        const QByteArray again = doc->dataOfType(MyDocument::DocumentType);
        if (again.isEmpty())
            __builtin_trap();  // a document that was read must write itself again
    }
    doc->close();
    return 0;
}
