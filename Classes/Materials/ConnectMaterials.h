#pragma once
// The providers of the materials layer: undo, the material table, library models and thumbnails,
// plan symbols, stair shapes. Called by the composition root (connectServices), lowest layer first.

#include <functional>

class IMaterialDocument;
class MyDocument;

void connectMaterialsServices();
// Documents reach the material table (installed by connectMaterialsServices) as the application
// layer's documents, which this layer does not see: the program hands in how to get a document's
// material side. Until then no document has one.
void connectMaterialDocuments(std::function<IMaterialDocument*(MyDocument*)> documentOf);
// The material side of a document through that way; null before it is handed in.
IMaterialDocument* materialDocumentOf(MyDocument* document);
