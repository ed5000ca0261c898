#pragma once
// The function calls on nodes collected while a message group is open.

#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <vector>

class ObjectNode;

class InvokeFunctionCmdList {
public:
    struct Entry {
        ObjectNode* node = nullptr;       // cleared when the node is deleted while the group is open
        QString functionName;
        void* argument = nullptr;         // a raw pointer the list does not own, or the object below
        bool argumentIsObject = false;
        fw::Ref<fw::Object> object;       // retained while the list lives
    };

    void Add(const Entry& e);
    int GetCount() const { return int(entries.size()); }
    int GetCapacity() const { return capacity; }
    Entry& At(int index) { return entries[size_t(index)]; }
    void ClearNode(const ObjectNode* node);

private:
    std::vector<Entry> entries;
    int capacity = 0;
};
