#pragma once
// What the navigation controllers need from above and beside them: the document's navigation
// state and objects (the document class provides it), and the navigation panels of the main 3D
// view with their controls (they come with the overlay panels).

#include "Platform/Core/Seam.h"

class AccessorDoc;
class GCGLView;
class IModelDocument;
class ModeControllerBase;
class NavController;

namespace fw {
class Object;
}

struct INavDocument {
    virtual ~INavDocument() = default;
    // The document as an object, for key paths of its properties ("properties.navMode").
    virtual fw::Object* documentObject(IModelDocument* document) = 0;
    virtual int navMode(IModelDocument* document) = 0;
    // The navigation bracket: the first opening cancels the camera's animations, every bracket
    // freezes the plan's automatic resizing until it is closed.
    virtual void beginGLNavigationDragging(IModelDocument* document, AccessorDoc& accessor) = 0;
    virtual void endGLNavigationDragging(IModelDocument* document, AccessorDoc& accessor) = 0;
    virtual bool inGLNavigationDragging(IModelDocument* document) = 0;
    virtual GCGLView* glView(IModelDocument* document) = 0;
    virtual NavController* navController(IModelDocument* document) = 0;
    static INavDocument& absent();
};

// The navigation panel of a mode, shown at the view's corner while its mode controller lives.
// The panel builds its controls and connects them to the controller.
struct INavPanels {
    virtual ~INavPanels() = default;
    // mode 0 walk, 1 fly, 2 focus; position mode 2 is the bottom right.
    virtual void addNavPanel(GCGLView* view, int mode, ModeControllerBase* controller, int positionMode,
                             IModelDocument* document, AccessorDoc& accessor) = 0;
    virtual void flushNavPanel(GCGLView* view) = 0;
    static INavPanels& absent();
};

// What a mode controller asks of its panel's controls (areas, buttons, the focus controls).
class INavPanelControl {
public:
    virtual void setActive(bool active) = 0;
    // Areas and the focus move control end the moves they started.
    virtual void doResign(AccessorDoc& accessor) = 0;
    // The walk buttons enable themselves by the selection.
    virtual void selectionDidChange(AccessorDoc& accessor) = 0;

protected:
    ~INavPanelControl() = default;
};
