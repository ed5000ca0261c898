#pragma once
// The floor properties sheet as the document opens it: the document as the sheet's document, and the
// level fields as an inspector field list.

class IFloorPanelFields;
class IGLPanelDocument;
class MyDocument;

IFloorPanelFields& applicationFloorPanelFields();
// The document as a GL panel's document (one per document, made on first use).
IGLPanelDocument* floorPanelDocumentOf(MyDocument* document);
void showFloorPropertiesPanel(MyDocument* document);
// A document that closes cancels its open sheet first: the sheet holds the document's floors.
void floorPropertiesDocumentIsClosing(MyDocument* document);
