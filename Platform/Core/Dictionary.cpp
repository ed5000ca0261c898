/*
 * Keeps the entries in a vector in insertion order and, once there are more than IndexedCount, a
 * hash index of positions into it. Searches by key scan the short vector or probe the index.
 * Whatever moves an entry must rebuild the index, or its slots would point at other keys. Changes
 * to an existing dictionary pass through touch(), directly or by way of reindex(), which renews
 * the stamp and, on marked dictionaries, feeds a process-wide counter and a log of written owners.
 * Only that log has a lock; entries and index have none.
 */
#include "Platform/Core/Dictionary.h"

#include "Platform/Core/Array.h"

#include <atomic>
#include <mutex>

namespace fw {

FW_DEFINE_CLASS(Dictionary, Object, Archivable)

quint64 Dictionary::nextStamp()
{
    // The first stamp given out is 1, so no dictionary has stamp 0. Relaxed order is enough
    // because only uniqueness matters, not the order of other memory.
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {
std::atomic<quint64> watchedWrites{0};
}

quint64 Dictionary::writesOfWatched() { return watchedWrites.load(); }

void Dictionary::countWatchedWrite() { watchedWrites.fetch_add(1); }

namespace {
// The latest notes of written owners; the oldest half goes when they reach the cap, so that a
// reader that looks seldom learns it missed some instead of the notes growing without bound.
struct WriteNotes {
    std::mutex mutex;
    std::vector<const void*> owners;
    quint64 first = 0;  // the position of owners[0]
    std::atomic<quint64> end{0};  // first + owners.size(), read without the lock
    static constexpr size_t Cap = size_t(1) << 16;
};

WriteNotes& writeNotes()
{
    static WriteNotes notes;
    return notes;
}
}  // namespace

void Dictionary::noteWriteOf(const void* owner)
{
    WriteNotes& notes = writeNotes();
    std::lock_guard<std::mutex> lock(notes.mutex);
    // Positions keep growing although old notes go. With 65536 notes from position 0, the oldest
    // 32768 are erased and first becomes 32768; the new note then takes position 65536 and end
    // becomes 65537.
    if (notes.owners.size() >= WriteNotes::Cap) {
        notes.owners.erase(notes.owners.begin(), notes.owners.begin() + std::ptrdiff_t(WriteNotes::Cap / 2));
        notes.first += WriteNotes::Cap / 2;
    }
    notes.owners.push_back(owner);
    notes.end.store(notes.first + notes.owners.size(), std::memory_order_release);
}

quint64 Dictionary::notesEnd() { return writeNotes().end.load(std::memory_order_acquire); }

// Appends to out without clearing it; an owner written several times appears several times. A
// reader that calls notesEnd() before this, and starts from that position next time, may meet a
// note twice but misses none.
bool Dictionary::notesSince(quint64 from, std::vector<const void*>& out)
{
    WriteNotes& notes = writeNotes();
    std::lock_guard<std::mutex> lock(notes.mutex);
    if (from < notes.first)
        return false;
    const quint64 end = notes.first + notes.owners.size();
    for (quint64 at = from; at < end; ++at)
        out.push_back(notes.owners[size_t(at - notes.first)]);
    return true;
}

Dictionary::Dictionary(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        setObject(e.second, e.first);
}

namespace {
quint32 keyHash(const QString& key) { return quint32(qHash(key)); }
}  // namespace

size_t Dictionary::indexCapacity(size_t count)
{
    // At most half full, so that probes stay short.
    size_t capacity = 32;
    while (capacity < count * 2)
        capacity *= 2;
    return capacity;
}

qint64 Dictionary::find(const QString& key) const
{
    if (index_.empty()) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key)
                return qint64(i);
        return -1;
    }
    return findHashed(key, keyHash(key));
}

// Needs an index that is not empty. Its size is a power of two, so the mask picks the slot: with
// 32 slots, hash 70 starts at 6, goes on to 7 and wraps from 31 to 0. An empty slot may end the
// search because removal rebuilds the index instead of clearing a single slot.
qint64 Dictionary::findHashed(const QString& key, quint32 h) const
{
    const size_t mask = index_.size() - 1;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
        const Slot& slot = index_[s];
        if (slot.position == 0)
            return -1;
        if (slot.hash == h && entries_[slot.position - 1].first == key)
            return qint64(slot.position - 1);
    }
}

void Dictionary::insertIntoIndex(quint32 position, quint32 hash)
{
    const size_t mask = index_.size() - 1;
    size_t s = hash & mask;
    while (index_[s].position != 0)
        s = (s + 1) & mask;
    index_[s] = {position + 1, hash};
}

// Drops the index when the entries are few enough to scan, as an empty index_ is what tells find()
// to scan. It counts as a write of its own, and setDictionary() relies on this for its new stamp.
void Dictionary::reindex()
{
    touch();
    index_.clear();
    if (entries_.size() <= IndexedCount) {
        index_.shrink_to_fit();
        return;
    }
    index_.assign(indexCapacity(entries_.size()), Slot());
    for (size_t i = 0; i < entries_.size(); ++i)
        insertIntoIndex(quint32(i), keyHash(entries_[i].first));
}

void Dictionary::setEntries(std::vector<Entry>&& entries)
{
    touch();
    entries_ = std::move(entries);
    index_.clear();
    const bool indexed = entries_.size() > IndexedCount;
    if (indexed)
        index_.assign(indexCapacity(entries_.size()), Slot());
    // One pass: each entry is kept, or folded into the first entry of its key.
    size_t kept = 0;
    // Entries a=1, b=null, a=2, c=3 become a=2, c=3: b is skipped, the second a overwrites the
    // value at position 0, and c moves from 3 to 1. As kept never passes i, no unread entry is
    // overwritten.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.second.isNull())
            continue;
        const quint32 h = indexed ? keyHash(e.first) : 0;
        qint64 at = -1;
        if (indexed) {
            at = findHashed(e.first, h);
        } else {
            for (size_t k = 0; k < kept && at < 0; ++k)
                if (entries_[k].first == e.first)
                    at = qint64(k);
        }
        if (at >= 0) {
            entries_[size_t(at)].second = std::move(e.second);
            continue;
        }
        if (kept != i)
            entries_[kept] = std::move(e);
        if (indexed)
            insertIntoIndex(quint32(kept), h);
        ++kept;
    }
    entries_.resize(kept);
    // The index was sized for the raw count; when nulls and repeats leave few entries, it must go.
    if (indexed && kept <= IndexedCount)
        reindex();
}

void Dictionary::append(const QString& key, const Value& v, quint32 hash)
{
    entries_.emplace_back(key, v);
    if (entries_.size() <= IndexedCount)
        return;
    if (index_.empty()) {
        reindex();
        return;
    }
    // An index of 32 slots grows at the 17th entry: 34 is more than 32, so it goes to 64 slots.
    if (entries_.size() * 2 > index_.size()) {
        // Growing moves the slots with their hashes; no key is hashed or read again.
        std::vector<Slot> old(index_.size() * 2);
        old.swap(index_);
        for (const Slot& slot : old)
            if (slot.position != 0)
                insertIntoIndex(slot.position - 1, slot.hash);
    }
    insertIntoIndex(quint32(entries_.size() - 1), hash);
}

Value Dictionary::objectForKey(const QString& key) const
{
    const qint64 at = find(key);
    return at < 0 ? Value() : entries_[size_t(at)].second;
}

QStringList Dictionary::allKeys() const
{
    QStringList out;
    out.reserve(qsizetype(entries_.size()));
    for (const auto& e : entries_)
        out.append(e.first);
    return out;
}

std::vector<Value> Dictionary::allValues() const
{
    std::vector<Value> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.second);
    return out;
}

void Dictionary::setObject(const Value& v, const QString& key)
{
    if (v.isNull()) {
        removeObjectForKey(key);
        return;
    }
    touch();
    // The key is hashed once, for the search and the insert, and only when an index is used.
    const bool indexed = !index_.empty();
    const quint32 h = indexed || entries_.size() >= IndexedCount ? keyHash(key) : 0;
    const qint64 at = indexed ? findHashed(key, h) : find(key);
    if (at >= 0) {
        entries_[size_t(at)].second = v;
        return;
    }
    append(key, v, h);
}

void Dictionary::removeObjectForKey(const QString& key)
{
    const qint64 at = find(key);
    // An absent key leaves the stamp alone. A removal with an index renews it twice, so the write
    // counts tell that something changed, not how often.
    if (at < 0)
        return;
    touch();
    entries_.erase(entries_.begin() + at);
    // Positions after it moved; removal is linear anyway.
    if (!index_.empty())
        reindex();
}

void Dictionary::removeAllObjects()
{
    touch();
    entries_.clear();
    index_.clear();
    index_.shrink_to_fit();
}

void Dictionary::addEntriesFromDictionary(const Dictionary& other)
{
    // The copy keeps the loop independent of the writes it makes when other is this dictionary.
    const auto copy = other.entries_;
    for (const auto& e : copy)
        setObject(e.second, e.first);
}

void Dictionary::setDictionary(const Dictionary& other)
{
    if (&other == this)
        return;
    entries_ = other.entries_;
    reindex();
}

Ref<Dictionary> Dictionary::copy() const
{
    auto out = make<Dictionary>();
    out->entries_ = entries_;
    // Slots hold positions and hashes, not addresses, so the index fits the copied entries as it
    // is. The copy keeps the stamp it was made with.
    out->index_ = index_;
    return out;
}

Ref<Dictionary> Dictionary::deepCopy() const
{
    auto out = make<Dictionary>();
    for (const auto& e : entries_) {
        if (Array* a = e.second.toArray())
            out->setObject(a->deepCopy(), e.first);
        else if (Dictionary* d = e.second.toDictionary())
            out->setObject(d->deepCopy(), e.first);
        else
            out->setObject(e.second, e.first);
    }
    return out;
}

Value Dictionary::valueForKey(const QString& key)
{
    if (key == QLatin1String("@count"))
        return count();
    return objectForKey(key);
}

void Dictionary::setValueForKey(const Value& value, const QString& key)
{
    // Asked once, so that the two notices stay paired even if observers come or go during the
    // write.
    const bool notify = hasObservers();
    if (notify)
        willChangeValueForKey(key);
    setObject(value, key);
    if (notify)
        didChangeValueForKey(key);
}

bool Dictionary::isEqual(const Object* other) const
{
    auto* o = dynamic_cast<const Dictionary*>(other);
    if (!o)
        return false;
    if (o == this)
        return true;
    if (o->entries_.size() != entries_.size())
        return false;
    return equalContents(this, o, [&] {
        // Order does not matter. Keys are unique and the sizes match, so once each key of this
        // dictionary is found in o, o can hold no others.
        for (const auto& e : entries_) {
            const qint64 at = o->find(e.first);
            if (at < 0 || !(o->entries_[size_t(at)].second == e.second))
                return false;
        }
        return true;
    });
}

QString Dictionary::description() const
{
    DescriptionBudget budget;
    QString out = QStringLiteral("{\n");
    for (const auto& e : entries_) {
        out += QStringLiteral("    ");
        if (!budget.append(out, e.second, &e.first)) {
            out += QLatin1Char('\n');
            break;
        }
        out += QStringLiteral(";\n");
    }
    return out + QLatin1Char('}');
}

}  // namespace fw
