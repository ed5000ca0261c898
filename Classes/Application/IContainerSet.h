#pragma once
// The containers of a document window by number (0 plan scroll view, 1 3D container, 2 library,
// 3 inspector, 4 combined pane), as the view controllers choose their outer container from them.

namespace fw {
class View;
}

class IContainerSet {
public:
    enum : int { PlanContainer = 0, GLContainer = 1, LibraryContainer = 2, InspectorContainer = 3, CombinedContainer = 4 };
    virtual ~IContainerSet() = default;
    // Null for a container the layout does not have.
    virtual fw::View* containerAtIndex(int index) = 0;
};
