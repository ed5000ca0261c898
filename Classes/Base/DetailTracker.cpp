/*
 * Measures how long named steps take. beginTrackingKey stores a start time under a key, and
 * endTrackingKey turns it into a duration added to that key's history. entries condenses the
 * histories into count, average and maximum, which logAverageDurations prints and saves. The
 * static methods work on the one shared instance, reached through used so that each use is logged.
 */
#include "Classes/Base/DetailTracker.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <algorithm>

FW_DEFINE_CLASS(DetailTracker, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(DetailTrackerEntry, fw::Object, fw::NotArchivable)

DetailTracker* DetailTracker::shared()
{
    static fw::Ref<DetailTracker> instance = fw::make<DetailTracker>();
    return instance.get();
}

DetailTracker* DetailTracker::used(const char* fn)
{
    fw::logf("%s - %@", fn, "!LOG_DETAIL_EFFICIENCY");
    return shared();
}

void DetailTracker::beginTrackingKey(const QString& key)
{
    // There is one start time per key, so a nested begin with the same key replaces the outer one;
    // the first end consumes it and the second finds nothing.
    used("+[DetailTracker beginTrackingKey:]")->_data->setObject(fw::monotonicSeconds(), key);
}

void DetailTracker::endTrackingKey(const QString& key)
{
    DetailTracker* t = used("+[DetailTracker endTrackingKey:]");
    fw::Value start = t->_data->objectForKey(key);
    // An end without a matching begin leaves the history untouched.
    if (start.isNull())
        return;
    t->_data->removeObjectForKey(key);
    fw::Ref<fw::Array> history(t->_history->objectForKey(key).toArray());
    if (!history) {
        history = fw::Array::create();
        // The dictionary has to refer to this same array, because the duration is added only after
        // it is stored.
        t->_history->setObject(history, key);
    }
    // Seconds become milliseconds: a start at 2.0 and an end at 2.0165 add 16.5.
    history->addObject((fw::monotonicSeconds() - start.toDouble()) * 1000.0);
}

// Both methods of a pair take the key from one literal, so begin and end cannot drift apart. A new
// pair also needs its line in the header's list.
#define DETAIL_TRACKER_PAIR(Name, Key)                                 \
    void DetailTracker::begin##Name() { beginTrackingKey(QStringLiteral(Key)); } \
    void DetailTracker::end##Name() { endTrackingKey(QStringLiteral(Key)); }
DETAIL_TRACKER_PAIR(RenderWall, "wall rendering (det)")
DETAIL_TRACKER_PAIR(RenderXMLSelectable, "xml selectable rendering (det)")
DETAIL_TRACKER_PAIR(RenderCameraRep, "camera rep rendering (det)")
DETAIL_TRACKER_PAIR(RenderFurnitureItem, "furniture item rendering (det)")
DETAIL_TRACKER_PAIR(RenderMaterialItem, "material item (det)")
DETAIL_TRACKER_PAIR(GenerateSketch, "sketch generating (det)")
DETAIL_TRACKER_PAIR(CheckPtInSketch, "pt in sketch check (det)")
DETAIL_TRACKER_PAIR(RenderFloor2D, "floor 2d rendering (det)")
DETAIL_TRACKER_PAIR(RenderScene3D, "scene 3d rendering (det)")
DETAIL_TRACKER_PAIR(RenderSkybox, "skybox rendering (det)")
DETAIL_TRACKER_PAIR(RebuildFieldEditors, "field editors rebuild (det)")
#undef DETAIL_TRACKER_PAIR

std::vector<fw::Ref<DetailTrackerEntry>> DetailTracker::entries() const
{
    std::vector<fw::Ref<DetailTrackerEntry>> out;
    for (const auto& [key, value] : *_history) {
        auto e = fw::make<DetailTrackerEntry>();
        e->_key = key;
        if (fw::Array* durations = value.toArray()) {
            double sum = 0;
            for (const fw::Value& d : *durations) {
                sum += d.toDouble();
                e->_durationMax = std::max(e->_durationMax, d.toDouble());
            }
            e->_durationCount = int(durations->count());
            // Guards the division when there are no durations. Durations of 2, 4 and 9 give an
            // average of 5 and a maximum of 9.
            e->_durationAvg = e->_durationCount ? sum / e->_durationCount : 0;
        }
        out.push_back(e);
    }
    // The stable sort keeps keys with equal averages in the order in which the history listed
    // them.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->_durationAvg > b->_durationAvg; });
    return out;
}

QString DetailTracker::logAverageDurations(const QString& homeFolder)
{
    auto list = used("+[DetailTracker logAverageDurations]")->entries();
    std::vector<QStringList> rows;
    int widths[3] = {0, 0, 0};
    for (const auto& e : list) {
        QStringList parts{fw::format("'%@' :", e->_key), fw::format("avg : %1.4f ms,", e->_durationAvg),
                          fw::format("max : %1.4f ms,", e->_durationMax)};
        // The widest cell of each column must be known before padding, hence two passes. Cells of
        // 8 and 12 characters both come out 13 wide, which leaves at least one space between
        // columns.
        for (int i = 0; i < 3; ++i)
            widths[i] = std::max(widths[i], int(parts[i].size()));
        rows.push_back(parts);
    }
    QString text;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int i = 0; i < 3; ++i)
            text += rows[r][i].leftJustified(widths[i] + 1, QLatin1Char(' '));
        // rows was filled in the order of list, so the same index reaches the matching entry.
        text += fw::format("%i x\r", list[r]->_durationCount);
    }
    fw::log(text);
    QString folder = homeFolder + QStringLiteral("/Desktop/DetailTracker");
    QDir().mkpath(folder);
    QString date = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    QFile file(fw::format("%@/Details_%@", folder, date));
    // The name is precise to the second, so a second call within it overwrites the first file. If
    // opening fails, the text is still logged and returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return text;
}
