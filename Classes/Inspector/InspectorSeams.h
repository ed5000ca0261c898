#pragma once
// What the inspector needs of the document its editors keep as a handle: besides the document as the
// model knows it (IModelDocument::of, to open its accessors), the material configuration updater of
// its material side, which gathers the material updates of one edit; null for null.

class MConfigUpdater;
class DocumentHandle;

MConfigUpdater* mconfigUpdaterOf(DocumentHandle* document);

// The inspector's own providers (the registry's descriptions for the template objects).
void connectInspectorServices();
