#pragma once
// Writes a graph of objects as a keyed archive: the standard structure ("$archiver",
// "$version" 100000, "$top", "$objects" with "$null" at index 0, UID references, "$class"
// descriptions with "$classname" and "$classes") stored as a binary property list.
//
// Each object is written once and referred to by UID wherever it appears again, so
// sharing and cycles survive. Long chains of objects do not recurse per link: beyond
// ShallowNesting levels an object gets its UID at once and is written from a work list. Objects archive themselves through fw::Coding; arrays,
// dictionaries, sets, strings, numbers, data, dates and geometry values are written by the
// archiver itself. Subclasses add context (a document, a building) for the objects being
// written: register "document" and the like as selectors of the subclass.

#include "Platform/Core/Value.h"

#include <QtCore/QHash>
#include <vector>

namespace fw {

class Coding;
class Dictionary;
class PropertyListUID;

class KeyedArchiver : public Object {
    FW_OBJECT(KeyedArchiver, Object)
public:
    static const QString RootKey;       // "root"
    static const QString ArchiverName;  // the "$archiver" value
    static constexpr qint64 Version = 100000;
    // Nesting written by recursion; deeper objects go through the work list.
    static constexpr int ShallowNesting = 128;

    KeyedArchiver();
    ~KeyedArchiver() override;

    // A whole archive with the value under RootKey; empty (and logged) when it fails.
    static QByteArray archivedDataWithRootObject(const Value& root, QString* error = nullptr);

    void encodeObject(const Value& value, const QString& key);
    void encodeBool(bool value, const QString& key);
    void encodeInt32(qint32 value, const QString& key);
    void encodeInt64(qint64 value, const QString& key);
    void encodeInteger(qint64 value, const QString& key) { encodeInt64(value, key); }
    void encodeFloat(float value, const QString& key);
    void encodeDouble(double value, const QString& key);
    void encodeData(const QByteArray& value, const QString& key);
    void encodeString(const QString& value, const QString& key) { encodeObject(value, key); }
    void encodePoint(const Point& value, const QString& key);
    void encodeSize(const Size& value, const QString& key);
    void encodeRect(const Rect& value, const QString& key);

    // Ends the archive; encodedData() then holds it (empty when encoding failed).
    void finishEncoding();
    QByteArray encodedData() const { return data_; }

    // An object's encodeWithCoder may give up; the archive then has no data.
    void failWithError(const QString& message);
    bool hasFailed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    struct Deferred {
        Object* object;
        Coding* coding;
        Dictionary* entry;
    };
    bool shallow() const;
    void writePending(size_t mark);
    void writeObject(const Deferred& d);
    quint64 uidFor(const Value& value);
    quint64 addEntry(const Value& entry);
    quint64 classUID(const Class& cls);
    quint64 classUID(const QString& name, const QStringList& chain);
    Value uid(quint64 index);
    void put(const Value& value, const QString& key);

    std::vector<Value> objects_;
    std::vector<Ref<PropertyListUID>> uids_;
    Ref<Dictionary> top_;
    Dictionary* current_ = nullptr;
    int depth_ = 0;                  // objects and collections being written
    std::vector<Deferred> pending_;  // objects with a UID, not written yet
    QHash<const Object*, quint64> objectUIDs_;
    std::vector<Ref<Object>> keptAlive_;  // so that no address is reused while encoding
    QHash<QString, quint64> stringUIDs_;
    QHash<QString, quint64> classUIDs_;
    QByteArray data_;
    QString error_;
    bool finished_ = false;
};

}  // namespace fw
