#pragma once
// The document as the layers below the application know it: an opaque handle they keep, compare
// and hand back up, never look into. What they need of the document they ask through the narrow
// interfaces they declare themselves (IModelDocument, the seams that take a handle); the
// application's document derives from this and from those interfaces, and turns a handle back
// into itself by a cast of the type, in one place.

class DocumentHandle {
public:
    virtual ~DocumentHandle();
    DocumentHandle(const DocumentHandle&) = delete;
    DocumentHandle& operator=(const DocumentHandle&) = delete;

protected:
    DocumentHandle() = default;
};
