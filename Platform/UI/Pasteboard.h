#pragma once
// Pasteboards: the general one over the system clipboard, named in-process ones, and the
// drag pasteboard. Types are names; custom types keep theirs ("DMV_LibGallery_PboardType").

#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QStringList>

class QMimeData;

namespace fw {

extern const QString StringPboardType;     // plain text
extern const QString FilenamesPboardType;  // a list of file paths
extern const QString URLPboardType;
extern const QString PNGPboardType;
extern const QString TIFFPboardType;
extern const QString ColorPboardType;

extern const QString GeneralPboard;
extern const QString DragPboard;

// An owner that provides data only when it is asked for.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    virtual void pasteboardProvideDataForType(class Pasteboard* pb, const QString& type) = 0;
};

class Pasteboard : public Object {
    FW_OBJECT(Pasteboard, Object)
public:
    Pasteboard() = default;
    static Pasteboard* generalPasteboard();
    static Pasteboard* pasteboardWithName(const QString& name);
    static Ref<Pasteboard> pasteboardWithUniqueName();

    QString name() const { return name_; }
    // Declaring types empties the pasteboard; answers the new change count.
    qint64 declareTypes(const QStringList& types, Object* owner);
    qint64 addTypes(const QStringList& types, Object* owner);
    qint64 clearContents();
    qint64 changeCount() const;
    QStringList types() const;
    QString availableTypeFromArray(const QStringList& types) const;

    bool setData(const QByteArray& data, const QString& type);
    bool setString(const QString& s, const QString& type);
    // Property-list values (arrays of file names, dictionaries); objects stay in this process.
    bool setPropertyList(const Value& v, const QString& type);
    QByteArray dataForType(const QString& type) const;
    QString stringForType(const QString& type) const;
    Value propertyListForType(const QString& type) const;

    // Between this pasteboard and Qt's MIME data.
    QMimeData* makeMimeData() const;
    void readFromMimeData(const QMimeData* mime);
    static QString mimeTypeForType(const QString& type);

private:
    void _syncToClipboard();
    void _refreshFromClipboard() const;
    void _provide(const QString& type) const;
    QString name_;
    mutable QStringList types_;
    mutable QHash<QString, Value> values_;
    Object* owner_ = nullptr;
    mutable qint64 changeCount_ = 0;
public:
    mutable bool writing_ = false;
};

}  // namespace fw
