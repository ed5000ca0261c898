#pragma once
// The providers of the materials layer: undo, the material table, library models and thumbnails,
// plan symbols, stair shapes. Called by the composition root (connectServices), lowest layer first.

class IMaterialDocument;
class DocumentHandle;

void connectMaterialsServices();
// The material side of a document's handle (the document implements both); null for null.
IMaterialDocument* materialDocumentOf(DocumentHandle* document);
