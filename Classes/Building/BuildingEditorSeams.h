#pragma once
// What the building's undoable property writes need of the building properties panel, which lies
// above this folder: the editor title of a property key, which names the undo step. Reached with
// fw::Seam<IBuildingEditorTitles>::get(); the application installs the panel's titles at start-up,
// and without them the absent() default answers no title and logs once.

#include "Platform/Core/Seam.h"

#include <QtCore/QString>

struct IBuildingEditorTitles {
    virtual ~IBuildingEditorTitles() = default;
    // The localized title of the property's editor; empty for a key the panel has no editor for.
    virtual QString editorTitleForPropertyKey(const QString& key) = 0;
    static IBuildingEditorTitles& absent();
};
