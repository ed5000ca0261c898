#include "Classes/3D/Scene/AbsentService.h"

#include "Platform/Core/Log.h"

#include <mutex>
#include <set>
#include <string>

void LogAbsentOnce(const char* operation, const char* what)
{
    static std::mutex* mutex = new std::mutex;
    static std::set<std::string>* logged = new std::set<std::string>;
    {
        std::lock_guard<std::mutex> g(*mutex);
        if (!logged->insert(operation).second)
            return;
    }
    fw::logf("%s - %@", operation, QString("%1 absent").arg(QString::fromUtf8(what)));
}
