/*
 * Appends entries with doubling capacity, so five adds give 1, 2, 4, 4 and 8, and blanks a node's
 * entries without removing them.
 */
#include "3D/Scene/InvokeFunctionCmdList.h"

void InvokeFunctionCmdList::Add(const Entry& e)
{
    if (int(entries.size()) == capacity) {
        capacity = capacity == 0 ? 1 : capacity * 2;
        entries.reserve(size_t(capacity));
    }
    entries.push_back(e);
}

void InvokeFunctionCmdList::ClearNode(const ObjectNode* node)
{
    for (Entry& e : entries)
        if (e.node == node)
            e.node = nullptr;
}
