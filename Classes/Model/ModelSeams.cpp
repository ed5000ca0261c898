#include "Classes/Model/ModelSeams.h"

#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <mutex>

ModelSeams& ModelSeams::shared()
{
    static ModelSeams s;
    return s;
}

void ModelSeams::logMissing(const char* operation)
{
    static QSet<QString> logged;
    static std::mutex mutex;
    const QString name = QString::fromUtf8(operation);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (logged.contains(name))
            return;
        logged.insert(name);
    }
    fw::logf("%s - %@", operation, "not connected");
}
