#pragma once
// The document's height editor: opened from Building > Sloped Ceilings and Floor Heights (on what
// the plan selects), from a room's or wall's inspector (on that ceiling or free wall) or a node's
// (on the last room round the node); one per document, forgotten when its sheet has closed.

#include "Classes/Model/SCEditorOpening.h"

class AccessorDoc;
class MyDocument;
class SCEditorController;
namespace fw {
class Object;
}

class HeightEditorPanel {
public:
    // Nothing when the document's editor is already open.
    static void showSCEditorPanelWithFieSender(MyDocument* document, fw::Object* sender, AccessorDoc& accessor);
    static SCEditorController* scEditorControllerOf(MyDocument* document);
};

ISCEditorOpening& applicationSCEditorOpening();
