// The defaults store read from a file of any content: it loads or is set aside as broken, and
// the next save writes what the program holds, never an expansion of the file.

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* dir = new QTemporaryDir;
    fw::LogCapture quiet;
    const QString path = dir->filePath(QStringLiteral("Domovia.plist"));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".broken"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    defaults.setStorePath(path);
    (void)defaults.stringForKey(QStringLiteral("name"));
    (void)defaults.arrayForKey(QStringLiteral("recent"));
    defaults.setInteger(1, QStringLiteral("fuzzed"));
    if (!defaults.synchronize())
        return 0;
    // The XML text of what was read: each object of the input at most once, with its
    // indentation (up to 512 levels), escaping and tags; never an expansion of shared parts.
    if (QFileInfo(path).size() > qint64(size) * 600 + 4096)
        std::abort();
    return 0;
}
