#pragma once
// Opening the document's height editor from an inspector: on a room's ceiling, on a free-standing
// wall, or (null) on what the plan selects. The editor belongs to the panel layer.

#include "Platform/Core/Object.h"

class AccessorServices;

class ISCEditorOpening {
public:
    virtual ~ISCEditorOpening() = default;
    virtual void showSCEditorPanelWithFieSender(fw::Object* sender, AccessorServices* accessor) = 0;
    static ISCEditorOpening& absent();
};
