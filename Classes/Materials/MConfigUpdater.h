#pragma once
// Collects the ids of the material configurations changed while an edit is open and refreshes
// everything that shows them once, when the outermost edit ends: gallery thumbnails, cached
// previews, the library's thumbnails, the plan, the 3D models and the 3D view. Observers of
// "didUpdate" hear of every refresh.

#include "Platform/Core/Object.h"

#include <QtCore/QSet>
#include <QtCore/QString>

class IMaterialDocument;
class AccessorDoc;
class MConfig;

class MConfigUpdater : public fw::Object {
    FW_OBJECT(MConfigUpdater, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void beginSuspend();
    void endSuspend();
    void valueDidChangeForKeyPath(const fw::Value& value, const QString& keyPath, const QString& configID);
    void updateFieMConfigEditors();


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
};
