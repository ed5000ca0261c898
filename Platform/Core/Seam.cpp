/*
 * Keeps two process-wide lists, each behind its own mutex: the keys of lines already logged, and
 * the noted seam slots. logMissing and logAbsentOnce prefix their keys differently and go through
 * logOnce, so neither can silence the other. seams() loads each slot when asked, so it shows the
 * present state.
 */
#include "Platform/Core/Seam.h"

#include "Platform/Core/Log.h"

#include <QtCore/QSet>
#include <mutex>
#include <vector>

namespace fw {

namespace {
std::mutex& onceMutex()
{
    static std::mutex m;
    return m;
}
QSet<QString>& onceKeys()
{
    static QSet<QString> keys;
    return keys;
}
struct Noted {
    const char* name;
    const std::atomic<void*>* slot;
};
std::mutex& notedMutex()
{
    static std::mutex m;
    return m;
}
// Made on first use, because FW_SEAM_NAME calls noteSeam from static initialisers, whose order
// across sources is not fixed.
std::vector<Noted>& noted()
{
    static std::vector<Noted> list;
    return list;
}
}  // namespace

void logOnce(const QString& key, const QString& line)
{
    {
        // The lock ends with this block, so log() runs without it and may itself reach logOnce.
        std::lock_guard<std::mutex> lock(onceMutex());
        if (onceKeys().contains(key))
            return;
        onceKeys().insert(key);
    }
    log(line);
}

void logMissing(const char* operation)
{
    const QString name = QString::fromUtf8(operation);
    logOnce(QStringLiteral("missing:") + name, format("%@ - %@", name, "not connected"));
}

void logAbsentOnce(const char* function, const char* what)
{
    const QString f = QString::fromUtf8(function), w = QString::fromUtf8(what);
    logOnce(QStringLiteral("absent:") + f + QLatin1Char(' ') + w, format("%@ - %@ == NULL", f, w));
}

void resetLogOnce()
{
    std::lock_guard<std::mutex> lock(onceMutex());
    onceKeys().clear();
}

namespace seam_detail {
void noteSeam(const char* name, const std::atomic<void*>* slot)
{
    std::lock_guard<std::mutex> lock(notedMutex());
    noted().push_back({name, slot});
}
}  // namespace seam_detail

QList<SeamInfo> seams()
{
    std::lock_guard<std::mutex> lock(notedMutex());
    QList<SeamInfo> out;
    for (const Noted& n : noted())
        out.append({QString::fromUtf8(n.name), n.slot->load() != nullptr});
    return out;
}

}  // namespace fw
