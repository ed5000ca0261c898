#pragma once
// Timing trackers for update steps and drawing, on shared instances made on first use. They
// are switched off in normal operation: each use of a shared instance says so in the log,
// and nothing of the system calls them.

#include "Platform/Core/Dictionary.h"

#include <QtCore/QDir>
#include <vector>

// The durations tracked under one key.
class DetailTrackerEntry : public fw::Object {
    FW_OBJECT(DetailTrackerEntry, fw::Object)
public:
    QString key() const { return _key; }
    int durationCount() const { return _durationCount; }
    double durationAvg() const { return _durationAvg; }
    double durationMax() const { return _durationMax; }

private:
    friend class DetailTracker;  // fills the entries it answers
    QString _key;
    int _durationCount = 0;
    double _durationAvg = 0;
    double _durationMax = 0;
};

class DetailTracker : public fw::Object {
    FW_OBJECT(DetailTracker, fw::Object)
public:
    static DetailTracker* shared();
    static void beginTrackingKey(const QString& key);
    static void endTrackingKey(const QString& key);
#define DETAIL_TRACKER_PAIR(Name) \
    static void begin##Name();    \
    static void end##Name();
    DETAIL_TRACKER_PAIR(RenderWall)
    DETAIL_TRACKER_PAIR(RenderXMLSelectable)
    DETAIL_TRACKER_PAIR(RenderCameraRep)
    DETAIL_TRACKER_PAIR(RenderFurnitureItem)
    DETAIL_TRACKER_PAIR(RenderMaterialItem)
    DETAIL_TRACKER_PAIR(GenerateSketch)
    DETAIL_TRACKER_PAIR(CheckPtInSketch)
    DETAIL_TRACKER_PAIR(RenderFloor2D)
    DETAIL_TRACKER_PAIR(RenderScene3D)
    DETAIL_TRACKER_PAIR(RenderSkybox)
    DETAIL_TRACKER_PAIR(RebuildFieldEditors)
#undef DETAIL_TRACKER_PAIR

    // One entry per key, largest average first.
    std::vector<fw::Ref<DetailTrackerEntry>> entries() const;
    // Logs the table and writes it to "<home>/Desktop/DetailTracker/Details_<date>"; answers the text.
    static QString logAverageDurations(const QString& homeFolder = QDir::homePath());

private:
    static DetailTracker* used(const char* fn);
    fw::Ref<fw::Dictionary> _data = fw::Dictionary::create();     // key -> start time
    fw::Ref<fw::Dictionary> _history = fw::Dictionary::create();  // key -> array of milliseconds
};
