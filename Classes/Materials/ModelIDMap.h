#pragma once
// Short ids for the library's models, stable for the document: incomplete path to a generic id,
// kept in the package's "Contents/ModelIDMap" (an XML property list), written with the document's
// save only. The library thumbnail cache names its files by them.

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class IMaterialDocument;

class ModelIDMap : public fw::Object {
    FW_OBJECT(ModelIDMap, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void documentDidLoad();
    QString idForIncompletePath(const QString& incompletePath);
    QString storagePath() const;
    QString storageURL() const;
    bool loadFromDisk();
    bool saveToDisk();
    bool inited() const { return inited_; }
    int count() const { return int(map_.size()); }

private:
    IMaterialDocument* document_ = nullptr;
    QHash<QString, QString> map_;
    bool inited_ = false;
};
