#pragma once
// The key handling and menu validation shared by the editing views: Escape, delete and the tool's
// and key-move managers' keys; the action table of the plan's menu items.

class AccessorDoc;
class AccessorFloor;
class FloorView;
namespace fw {
class Event;
class Object;
}

class EditorInputUtils {
public:
    // Answers whether a step took the key.
    static bool keyDown(fw::Event* event, FloorView* view, bool useKeyMoveManager, AccessorFloor& accessor);
    static bool flagsChanged(fw::Event* event, FloorView* view, AccessorDoc& accessor);
    static bool validateUserInterfaceItem(fw::Object* item, FloorView* view, AccessorDoc& accessor);
    // The selected tool or a key move forbids changing the selection now.
    static bool blocksSelectionChange(FloorView* view);
};
