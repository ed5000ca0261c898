#pragma once
// A map kept as an array of entries sorted by key (binary search), or in arrival order when
// the mode flag is set. Equal keys may repeat; a new one goes after those already there.

#include "Classes/Base/pilException.h"
#include "Classes/Base/pilIComparer.h"
#include "Classes/Base/pilMutableArray.h"

template <class K, class V, class C>
class pilHashtable {
public:
    struct Entry {
        K key;
        V value;
        bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
    };

    class EntryComparer : public pilIComparer<Entry> {
    public:
        explicit EntryComparer(const C& c) : keys(c) {}
        int Compare(const Entry& a, const Entry& b) const override { return keys.Compare(a.key, b.key); }

    private:
        const C& keys;
    };

    explicit pilHashtable(unsigned int modeFlag = 0) : mode(modeFlag) {}

    int GetCount() const { return entries.GetCount(); }
    bool IsEmpty() const { return entries.IsEmpty(); }
    const C& GetComparer() const { return comparer; }
    EntryComparer GetEntryComparer() const { return EntryComparer(comparer); }

    bool Add(const K& key, const V& value)
    {
        Entry e{key, value};
        if (mode != 0)
            return entries.Add(e);
        // First entry whose key compares greater.
        int low = 0, high = entries.GetCount();
        while (low < high) {
            int middle = low + (high - low) / 2;
            if (comparer.Compare(entries[middle].key, key) > 0)
                high = middle;
            else
                low = middle + 1;
        }
        return entries.InsertAt(low, e);
    }

    // Index of an entry with the key, -1 when there is none.
    int IndexOfKey(const K& key) const
    {
        int low = 0, high = entries.GetCount() - 1;
        while (low <= high) {
            int middle = low + (high - low) / 2;
            int c = comparer.Compare(entries[middle].key, key);
            if (c == 0)
                return middle;
            if (c < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return -1;
    }

    bool ContainsKey(const K& key) const { return IndexOfKey(key) >= 0; }

    // Throws pilException(2) when the key is absent.
    V& GetValue(const K& key)
    {
        int i = IndexOfKey(key);
        if (i < 0)
            throw pilException(pilException::InvalidIndex, QStringLiteral("pilHashtable::GetValue(InvalidIndex)"));
        return entries[i].value;
    }

    // Outside the entries: logs and answers a neutral value that belongs to no entry.
    V& GetValueByIndex(int index)
    {
        if (index < 0 || index >= entries.GetCount()) {
            fw::logf("%s - %@ : %i, %i", "GetValueByIndex", "fpIndex out of bounds", index, entries.GetCount());
            outside = V();
            return outside;
        }
        return entries[index].value;
    }
    const K& GetKeyByIndex(int index) const { return entries[index].key; }
    Entry& GetEntryByIndex(int index) { return entries[index]; }

    void RemoveByIndex(int index) { entries.RemoveAt(index); }
    bool RemoveKey(const K& key)
    {
        int i = IndexOfKey(key);
        if (i < 0)
            return false;
        entries.RemoveAt(i);
        return true;
    }
    void RemoveAll() { entries.RemoveAll(); }

    Entry* begin() { return entries.begin(); }
    Entry* end() { return entries.end(); }
    const Entry* begin() const { return entries.begin(); }
    const Entry* end() const { return entries.end(); }

private:
    unsigned int mode = 0;
    pilMutableArray<Entry> entries;
    C comparer;
    V outside{};
};
