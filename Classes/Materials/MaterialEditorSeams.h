#pragma once
// The material editor sits in the panels above the materials: whoever offers to edit a material of
// a document (the material gallery's edit) opens the editor through this seam, installed by the
// application.

#include "Platform/Core/Seam.h"

class IMaterialDocument;
class MConfig;

struct IMaterialEditorPanels {
    virtual ~IMaterialEditorPanels() = default;
    // Opens the editor sheet over the document's window for one configuration of its material table.
    virtual void showMaterialEditor(IMaterialDocument* document, MConfig* config) = 0;
    static IMaterialEditorPanels& absent();
};
