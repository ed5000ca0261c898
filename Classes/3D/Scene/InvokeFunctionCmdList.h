#pragma once
// The function calls on nodes collected while a message group is open.

#include "Classes/3D/Scene/GroupCommandList.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>

class ObjectNode;

struct InvokeFunctionCmdListEntry {
    ObjectNode* node = nullptr;  // cleared when the node is deleted while the group is open
    QString functionName;
    void* argument = nullptr;    // a raw pointer the list does not own, or the object below
    // Frees a raw argument whose call does not run (its node deleted, the message discarded);
    // null once the call ran and the node took the argument over.
    void (*dropArgument)(void*) = nullptr;
    bool argumentIsObject = false;
    fw::Ref<fw::Object> object;  // retained while the list lives
};

class InvokeFunctionCmdList : public GroupCommandList<InvokeFunctionCmdListEntry> {
public:
    using Entry = InvokeFunctionCmdListEntry;
    InvokeFunctionCmdList() = default;
    InvokeFunctionCmdList(const InvokeFunctionCmdList&) = delete;
    InvokeFunctionCmdList& operator=(const InvokeFunctionCmdList&) = delete;
    ~InvokeFunctionCmdList()
    {
        for (int i = 0; i < GetCount(); ++i)
            if (Entry& e = At(i); e.dropArgument && e.argument)
                e.dropArgument(e.argument);
    }
};
