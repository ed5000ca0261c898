// String tables (Resources/<language>.lproj/*.strings, which translators edit) and the format
// texts they hold: any table parses or fails with a message, and any format text formats a
// fixed set of arguments without reading past them.

#include "Platform/Core/Array.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QHash<QString, QString> table;
    QString error;
    if (!fw::Bundle::parseStringsFile(text, table, &error)) {
        if (error.isEmpty() || !table.isEmpty())
            std::abort();  // a refusal says why and keeps nothing
    }
    // The text itself and every value of the table as a format.
    auto array = fw::Array::create({1, "two"});
    QStringList formats = table.values();
    formats.prepend(text);
    for (const QString& f : formats) {
        (void)fw::format(f, 42, -7LL, 2.5, "c string", QStringLiteral("text"), fw::Value(array), ~0ULL);
        (void)fw::formatLocalized(f, 3.25f, 'x');
        (void)fw::format(f);
    }
    return 0;
}
