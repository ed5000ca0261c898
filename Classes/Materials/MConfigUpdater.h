#pragma once
// Collects the ids of the material configurations changed while an edit is open and refreshes
// everything that shows them once, when the outermost edit ends: gallery thumbnails, cached
// previews, the library's thumbnails, the plan, the 3D models and the 3D view. Its listeners hear
// of every refresh.

#include "Classes/Base/ListenerList.h"

#include "Platform/Core/Object.h"

#include <QtCore/QSet>
#include <QtCore/QString>

class IMaterialDocument;
class AccessorDoc;
class MConfig;
class MConfigUpdater;

// Hears that the configurations' pictures were refreshed (the fields that show them redraw).
class IMConfigUpdaterListener {
public:
    virtual ~IMConfigUpdaterListener() = default;
    virtual void mconfigUpdaterDidUpdate(MConfigUpdater* updater) = 0;
};

class MConfigUpdater : public fw::Object {
    FW_OBJECT(MConfigUpdater, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void beginSuspend();
    void endSuspend();
    void valueDidChangeForKeyPath(const fw::Value& value, const QString& keyPath, const QString& configID);
    void updateFieMConfigEditors();
    // Listeners are not retained; each removes itself before it goes.
    void addListener(IMConfigUpdaterListener* listener);
    void removeListener(IMConfigUpdaterListener* listener);


    int suspendCounter() const { return suspendCounter_; }
    const QSet<QString>& invalidMConfigIDs() const { return invalidMConfigIDs_; }
    // The eleven key paths that make a configuration invalid.
    static bool keyPathInvalidates(const QString& keyPath);

private:
    void _invalidateAll(AccessorDoc* accessor);
    void _invalidateConfig(MConfig* config, AccessorDoc* accessor);
    void _announceDidUpdate();

    IMaterialDocument* document_ = nullptr;
    QSet<QString> invalidMConfigIDs_;
    int suspendCounter_ = 0;
    ListenerList<IMConfigUpdaterListener> listeners_;
};
