#pragma once
// The model import's road for a document: the open panel (Collada files), the confirmation of the
// folder that holds the model's textures, and the import panel as a sheet of the document's window.
// The library's drop of a Collada file enters at the confirmation.

class ILibraryImport;
class IImportResultDisplay;
class ImportController;
class MyDocument;
struct ImportPanelContext;

namespace ImportPanels {
void showImportOpenPanel(MyDocument* document);
void showImportConfirmOpenPanel(MyDocument* document, const ImportPanelContext& context);
void showImportPanelWithContext(MyDocument* document, const ImportPanelContext& context);
// A closing document's import panel is cancelled (its model and temporary materials go).
void documentIsClosing(MyDocument* document);
// The document's open import panel, or null.
ImportController* importPanelOf(MyDocument* document);
// The road from the library's drop, and the library's showing of an imported model.
ILibraryImport& libraryImport();
IImportResultDisplay& resultDisplay();
}  // namespace ImportPanels
