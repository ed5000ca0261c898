#pragma once
// String-keyed values in insertion order; observable key by key.

#include "Platform/Core/Value.h"

#include <QtCore/QStringList>
#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fw {

class Dictionary : public Object {
    FW_OBJECT(Dictionary, Object)
public:
    using Entry = std::pair<QString, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    static Ref<Dictionary> create(std::initializer_list<Entry> entries = {}) { return make<Dictionary>(entries); }

    qint64 count() const { return qint64(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    Value objectForKey(const QString& key) const;  // null when absent
    bool containsKey(const QString& key) const { return find(key) >= 0; }
    QStringList allKeys() const;
    std::vector<Value> allValues() const;

    // Plain writes with no notices; setObject with a null value removes the key.
    void setObject(const Value& v, const QString& key);
    void removeObjectForKey(const QString& key);
    void removeAllObjects();
    void addEntriesFromDictionary(const Dictionary& other);
    void setDictionary(const Dictionary& other);
    // Replaces the contents by these entries, as setObject of each in turn on an empty dictionary
    // would (a repeated key keeps its first place and its last value), except that entries with
    // null values are skipped.
    void setEntries(std::vector<Entry>&& entries);

    const std::vector<Entry>& entries() const { return entries_; }
    // Changes with every write; no two states of any dictionaries of the process share one, so
    // a reader can tell that what it took from this dictionary still holds.
    quint64 stamp() const { return stamp_; }
    // From now on this dictionary's writes also count in writesOfWatched(), one count shared by
    // every dictionary so marked: a reader that keeps the stamps of many can tell at one look that
    // none of them was written (copies are not marked).
    void watchWrites() { watched_.store(true); }
    static quint64 writesOfWatched();
    // From now on each write of this dictionary notes the owner in the process's notes of writes
    // (copies are not marked): a reader learns which owners were written since it last looked.
    void noteWritesFor(const void* owner) { owner_.store(owner); }
    // Notes the owner as written (what it derives outside its dictionary changed).
    static void noteWriteOf(const void* owner);
    // The position after the last note.
    static quint64 notesEnd();
    // Adds the owners noted from position `from` on; false when some of them are no longer kept
    // (the reader must then take every owner as written).
    static bool notesSince(quint64 from, std::vector<const void*>& out);
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    Ref<Dictionary> copy() const;
    Ref<Dictionary> deepCopy() const;

    // Key-value coding: keys are the dictionary's keys; writes notify observers of the key.
    Value valueForKey(const QString& key) override;
    void setValueForKey(const Value& value, const QString& key) override;

    bool isEqual(const Object* other) const override;
    size_t hash() const override { return entries_.size(); }
    QString description() const override;

    // Dictionaries up to this many entries are searched in order; larger ones keep an index.
    static constexpr size_t IndexedCount = 12;

private:
    // Open addressing over entry positions: each slot holds position + 1 (0 is empty) and the
    // key's hash, so that most probes compare no string.
    struct Slot {
        quint32 position = 0;
        quint32 hash = 0;
    };
    std::vector<Entry> entries_;
    std::vector<Slot> index_;  // empty while the dictionary is small

    qint64 find(const QString& key) const;  // position or -1
    qint64 findHashed(const QString& key, quint32 hash) const;
    void append(const QString& key, const Value& v, quint32 hash);
    void insertIntoIndex(quint32 position, quint32 hash);
    quint64 stamp_ = nextStamp();
    void reindex();
    static size_t indexCapacity(size_t count);
    std::atomic<bool> watched_{false};
    std::atomic<const void*> owner_{nullptr};
    void touch()
    {
        stamp_ = nextStamp();
        if (watched_.load())
            countWatchedWrite();
        if (const void* owner = owner_.load(std::memory_order_relaxed))
            noteWriteOf(owner);
    }
    static quint64 nextStamp();
    static void countWatchedWrite();
};

}  // namespace fw
