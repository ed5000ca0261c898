#pragma once
// What the inspector needs of the document class, which sits above it: the document as the model
// knows it (to open its accessors) and its material configuration updater (to gather the material
// updates of one edit).

#include "Platform/Core/Seam.h"

class IModelDocument;
class MConfigUpdater;
class DocumentHandle;

struct IInspectorDocuments {
    virtual ~IInspectorDocuments() = default;
    virtual IModelDocument* modelDocument(DocumentHandle* document) = 0;
    virtual MConfigUpdater* mconfigUpdater(DocumentHandle* document) = 0;
    static IInspectorDocuments& absent();
};

// The inspector's own providers (the registry's descriptions for the template objects).
void connectInspectorServices();
