#pragma once
// What the galleries put into a drag onto the plan (and the 3D view), shared by the galleries
// (the drag sources) and the plan's drop managers, which sit in different folders.
//
// A gallery drag declares its type on the drag pasteboard with the model's incomplete library
// path (library) or the material's configuration id (materials) as the type's string, and starts
// the drag with its cell as the source object. The cell implements the matching interface below;
// the drop side finds the dragged model or material through it (these drags work only inside the
// process: another program's drag has no source object and is refused).

#include "Platform/Core/Object.h"

#include <QtCore/QString>

// The furniture gallery's drag type; string payload: the model's incomplete library path.
inline const QString LibGalleryPboardType = QStringLiteral("DMV_LibGallery_PboardType");
// The material gallery's drag type; string payload: the material's configuration id.
inline const QString MatGalleryPboardType = QStringLiteral("DMV_MatGallery_PboardType");

// The furniture gallery's cell as a drag source.
class ILibraryDragSource {
public:
    // The dragged library model (a LibData), or null.
    virtual fw::Object* draggedLibData() = 0;

protected:
    ~ILibraryDragSource() = default;
};

// The material gallery's cell as a drag source.
class IMaterialDragSource {
public:
    // The dragged material's configuration id; empty when the cell holds none.
    virtual QString draggedConfigID() = 0;

protected:
    ~IMaterialDragSource() = default;
};

// The drag source's interfaces, or null for another kind of source (or none).
inline ILibraryDragSource* libraryDragSource(fw::Object* source) { return dynamic_cast<ILibraryDragSource*>(source); }
inline IMaterialDragSource* materialDragSource(fw::Object* source) { return dynamic_cast<IMaterialDragSource*>(source); }
