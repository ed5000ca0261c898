#pragma once
// The material gallery joined to the document class: the table's and the updater's questions to
// the open gallery and the undo facade, the gallery's questions to the document window, the
// gallery window for the sheets, and the ceilings' wall materials for the material fields.

struct IMaterialDocumentServices;
struct IMaterialGalleryDocument;
struct IMaterialGalleryWindowSource;

IMaterialDocumentServices& applicationMaterialDocumentServices();
IMaterialGalleryDocument& applicationMaterialGalleryDocument();
struct IMaterialEditorPanel;
IMaterialEditorPanel& applicationMaterialEditorPanel();
IMaterialGalleryWindowSource& applicationMaterialGalleryWindowSource();
