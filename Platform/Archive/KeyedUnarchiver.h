#pragma once
// Reads keyed archives written by fw::KeyedArchiver (or by standard tools, in the same
// structure). The archive is outside input: objects are built only for classes that are
// registered and archivable (and implement fw::Coding), every value handed out is checked
// against the type asked for, and anything broken — a bad reference, an unknown class, a
// value of the wrong type, a cycle through plain collections, nesting beyond what the stack
// allows — fails the whole decoding with one clear message. After a failure every decode
// answers null or zero, so no half-built object leaves the unarchiver.
//
// Objects referenced again are answered as the same object (sharing); an object that refers
// back to one still being decoded receives that object (cycles). Long chains of objects (a
// plan's node → wall → node links) do not recurse per link: below ShallowNesting levels an
// object's initWithCoder gets fully read objects back; deeper, the objects it asks for are
// made and handed out at once and read from a work list when the nearest shallow decode
// returns — like a reference back, they are complete only once that decode is done. Subclasses give context to
// the objects being decoded: register "document", "building" and the like as selectors of
// the subclass, and objects ask with respondsToSelector / performSelector.

#include "Platform/Core/Value.h"

#include <QtCore/QHash>
#include <vector>

namespace fw {

class Array;
class Coding;
class Dictionary;

class KeyedUnarchiver : public Object {
    FW_OBJECT(KeyedUnarchiver, Object)
public:
    KeyedUnarchiver();
    ~KeyedUnarchiver() override;

    // The initialiser: false (and error()) when the data is not a keyed archive.
    bool initForReadingWithData(const QByteArray& data);

    // The value under KeyedArchiver::RootKey of a whole archive; null when anything fails.
    static Value unarchiveObjectWithData(const QByteArray& data, QString* error = nullptr);
    static Ref<Object> unarchivedObjectOfClass(const Class& cls, const QByteArray& data, QString* error = nullptr);

    bool containsValueForKey(const QString& key) const;

    // Any archived value: null, number, string, data, date, geometry value or object.
    Value decodeObjectForKey(const QString& key);
    // An object of the class (or a subclass); null when absent, another kind fails decoding.
    Ref<Object> decodeObjectOfClass(const Class& cls, const QString& key);
    template <class T>
    Ref<T> decodeObjectOfClass(const QString& key)
    {
        return ref_cast<T>(decodeObjectOfClass(T::staticClass(), key));
    }
    QString decodeStringForKey(const QString& key);
    QByteArray decodeDataForKey(const QString& key);
    Ref<Array> decodeArrayForKey(const QString& key);
    // An array whose every element is an object of the class.
    Ref<Array> decodeArrayOfObjectsOfClass(const Class& cls, const QString& key);
    Ref<Dictionary> decodeDictionaryForKey(const QString& key);
    // A dictionary whose every value is an object of the class.
    Ref<Dictionary> decodeDictionaryWithObjectsOfClass(const Class& cls, const QString& key);

    // Plain values; absent keys answer zero. Numbers convert between integer and real
    // kinds; integers that do not fit 32 bits fail decodeInt32ForKey.
    bool decodeBoolForKey(const QString& key);
    qint32 decodeInt32ForKey(const QString& key);
    qint64 decodeInt64ForKey(const QString& key);
    qint64 decodeIntegerForKey(const QString& key) { return decodeInt64ForKey(key); }
    float decodeFloatForKey(const QString& key);
    double decodeDoubleForKey(const QString& key);
    Point decodePointForKey(const QString& key);
    Size decodeSizeForKey(const QString& key);
    Rect decodeRectForKey(const QString& key);

    // After a failed read, also empties the collections the read made: an archive can make a
    // collection hold an object that holds the collection, and nothing of a failed read is used.
    void finishDecoding();

    // An object's initWithCoder may reject what it read; decoding then fails as a whole.
    void failWithError(const QString& message);
    bool hasFailed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Nesting that is read by recursion; deeper objects go through the work list.
    static constexpr size_t ShallowNesting = 128;
    // Plain collections nested deeper than this are refused: no document nests them so.
    static constexpr size_t MaximumNesting = 10000;

private:
    enum class State : unsigned char { Unread, Pending, Reading, Read };
    struct Deferred {
        quint64 index;
        Coding* coding;
    };
    bool shallow() const;
    void readPending(size_t mark);
    void readObject(quint64 index, Dictionary* entry, Coding* coding);
    bool usable();
    Value raw(const QString& key) const;
    bool numberForKey(const QString& key, Value& out);
    QString textForKey(const QString& key, const char* what);
    Value decodeReference(const Value& ref, const QString& key);
    Value decodeEntry(quint64 index);
    bool decodeRefs(const Value& refs, std::vector<Value>& out, quint64 index);
    Value decodeBoxed(const QString& className, Dictionary* entry, quint64 index);
    bool backReferenceAllowed(quint64 index) const;
    [[gnu::noinline]] bool classNameOf(Dictionary* entry, quint64 index, QString& name);
    [[gnu::noinline]] Ref<Object> makeObject(const QString& className, quint64 index, Coding*& coding);
    void fillCollection(Object* object, Dictionary* entry, quint64 index);
    [[gnu::noinline]] void failEntry(const char* message, quint64 index, const QString* name = nullptr, qint64 a = 0, qint64 b = 0);
    bool checkClass(const Value& v, const Class& cls, const QString& key);

    std::vector<Value> objects_;
    std::vector<Value> decoded_;
    std::vector<State> state_;
    QHash<quint64, QString> classNames_;  // class descriptions already checked, by entry
    std::vector<quint64> stack_;       // entries being decoded, innermost last
    std::vector<bool> stackIsObject_;  // whether each is an object that decodes itself
    std::vector<Deferred> pending_;    // objects made but not read yet, last in first out
    Ref<Dictionary> top_;
    Dictionary* current_ = nullptr;
    QString error_;
    bool finished_ = false;
};

}  // namespace fw
