#pragma once
// The nine context-menu builders: each class operation answers a new menu for the target view
// under the accessor. An item with a condition gets its target only when the condition holds
// when the menu is built; without one the menu's validation disables it unless a responder of
// the view's window takes its action.

#include "Platform/Core/Object.h"

class AccessorDoc;
namespace fw {
class Menu;
class View;
}

class BackgroundCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, AccessorDoc& accessor);
};
class BgItemCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, AccessorDoc& accessor);
};
class CancelCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, AccessorDoc& accessor);
};
class MultiSelectionCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, AccessorDoc& accessor);
};
class NodeCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, fw::Object* node, AccessorDoc& accessor);
};
class WallCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, fw::Object* wall, AccessorDoc& accessor);
};
class CeilingCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, fw::Object* ceiling, AccessorDoc& accessor);
};
class CameraRepCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, fw::Object* cameraRep, AccessorDoc& accessor);
};
class SelectableCMenu {
public:
    static fw::Ref<fw::Menu> cMenuForTargetView(fw::View* view, fw::Object* selectable, AccessorDoc& accessor);
};
