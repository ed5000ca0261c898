#pragma once
// The growable list behind the command lists of a message group: capacity 0, then 1, then
// doubling; entries name their node, which is cleared when the node is deleted while the group
// is open.

#include <vector>

class ObjectNode;

template <class Entry>
class GroupCommandList {
public:
    void Add(const Entry& e)
    {
        if (int(entries.size()) == capacity) {
            capacity = capacity == 0 ? 1 : capacity * 2;
            entries.reserve(size_t(capacity));
        }
        entries.push_back(e);
    }
    int GetCount() const { return int(entries.size()); }
    int GetCapacity() const { return capacity; }
    Entry& At(int index) { return entries[size_t(index)]; }
    void ClearNode(const ObjectNode* node)
    {
        for (Entry& e : entries)
            if (e.node == node)
                e.node = nullptr;
    }

private:
    std::vector<Entry> entries;
    int capacity = 0;
};
