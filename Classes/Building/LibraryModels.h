#pragma once
// What the plan reads of a library model (LibData, Classes/Materials, above this folder), reached
// by type through one seam. The model of a path comes from the document's ILibDataFactory.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QStringList>

#include <QtCore/QString>

struct LibraryModelFacts {
    QString incompletePath, localizedName;
    fw::Ref<fw::Dictionary> mconfigIDMapping;  // material node name → configuration id
    bool representsImportedModel = false;
    bool representsStairModel = false;
};

class ILibraryModels {
public:
    virtual ~ILibraryModels() = default;
    // The model's facts; empty ones for an object that is no library model.
    virtual LibraryModelFacts factsOf(fw::Object* libData) = 0;
    // The model's library categories ("Doors", "Windows", ...) and its default width and depth
    // in the editor, in centimetres; empty for an object that is no library model.
    virtual QStringList categoriesOf(fw::Object* libData) = 0;
    virtual fw::Size sizeInEditorOf(fw::Object* libData) = 0;
    static ILibraryModels& absent();
};
