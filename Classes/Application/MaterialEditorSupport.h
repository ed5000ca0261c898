#pragma once
// The document's material panels (the building properties, the brick material and the material
// editor) and the material pop-ups' way to the document: one sheet per document at a time.

class ExtPanelController;
class MConfig;
class MyDocument;

namespace MaterialEditorSupport {
void showBuildingPropertiesPanel(MyDocument* document);
void showBrickMaterialPanel(MyDocument* document);
void showMaterialEditor(MyDocument* document, MConfig* config);
// The document's open panel (null while none is open).
ExtPanelController* openPanel(MyDocument* document);
}  // namespace MaterialEditorSupport

// Installs the panels' and pop-ups' providers (the composition root calls it).
void connectMaterialEditorSupport();
