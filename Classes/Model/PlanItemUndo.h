#pragma once
// The undo steps a plan item prepares before it changes: one property of one item, one key of
// several items, a list of property records, a wall's flip. The undo facade (Classes/Transactions)
// implements it; the document answers it through IDocumentServices::undoFacade.

#include "Platform/Core/Array.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>

#include <vector>

class AccessorServices;
class Selectable;

class IPlanItemUndo {
public:
    virtual void prepareUndoChangeProperty(Selectable* item, const QString& key, const QString& editorTitle, int mode,
                                           int desiredACClass, AccessorServices* accessor) = 0;
    virtual void prepareUndoChangeProperties(const std::vector<fw::Ref<Selectable>>& items, const QString& key,
                                             const QString& editorTitle, int mode, int desiredACClass,
                                             AccessorServices* accessor) = 0;
    virtual void prepareUndoChangeProperties(const fw::Ref<fw::Array>& descs, bool updateCopies,
                                             const QString& editorTitle, int mode, int desiredACClass,
                                             AccessorServices* accessor) = 0;
    virtual void prepareUndoFlipWallOrientation(Selectable* wall, AccessorServices* accessor) = 0;

protected:
    ~IPlanItemUndo() = default;
};
