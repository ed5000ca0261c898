#pragma once
// What the navigation controllers need from above them: the document's navigation state and
// objects (the document class provides it).

#include "Platform/Core/Seam.h"

class AccessorDoc;
class GCGLView;
class IModelDocument;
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
