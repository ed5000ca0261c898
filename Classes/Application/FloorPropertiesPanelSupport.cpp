/*
 * Connects the floor properties panel to a document and to the inspector's field list. Each
 * document gets one lasting adapter, and the panel is opened and later found again by that
 * adapter's address, so both ways must go through floorPanelDocumentOf.
 */
#include "Classes/Application/FloorPropertiesPanelSupport.h"

#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Inspector/GraphicsInspectorView.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"

#include <QtCore/QHash>

#include <memory>

namespace {
struct DocumentAsPanelDocument final : IGLPanelDocument {
    MyDocument* doc = nullptr;  // not retained: the document outlives its sheets
    MyDocument* myDocument() override { return doc; }
    IModelDocument* modelDocument() override { return doc; }
    UndoFacade* undoFacade() override { return doc ? doc->undoFacadeObject() : nullptr; }
    fw::Window* mainWindow() override
    {
        return doc && doc->mainWindowController() ? doc->mainWindowController()->window() : nullptr;
    }
};

struct InspectorFloorPanelFields final : IFloorPanelFields {
    // The inspector handed out is the same object as the returned view and carries no reference,
    // so it is valid only while the view is held.
    fw::Ref<fw::View> makeFieldsView(const fw::Rect& frame, IGraphicsInspectorView** outInspector) override
    {
        fw::Ref<MSSupportFieldsView> list = fw::View::create<MSSupportFieldsView>(frame);
        list->setAutoresizingMask(fw::ViewWidthSizable);
        if (outInspector)
            *outInspector = list.get();
        return fw::Ref<fw::View>(list.get());
    }
};
}  // namespace

IFloorPanelFields& applicationFloorPanelFields()
{
    static InspectorFloorPanelFields fields;
    return fields;
}

// Repeated calls for one document must give the same pointer, or openPanelOf could not match it.
// The adapters lie on the heap, so their addresses hold when the hash grows.
IGLPanelDocument* floorPanelDocumentOf(MyDocument* document)
{
    static QHash<MyDocument*, std::shared_ptr<DocumentAsPanelDocument>> documents;
    std::shared_ptr<DocumentAsPanelDocument>& made = documents[document];
    if (!made)
        made = std::make_shared<DocumentAsPanelDocument>();
    made->doc = document;
    return made.get();
}

void showFloorPropertiesPanel(MyDocument* document)
{
    if (document)
        FloorPropertiesController::openPanel(floorPanelDocumentOf(document));
}

// Call this while the document still exists: an open panel is ended as cancelled and may still use
// it through the adapter.
void floorPropertiesDocumentIsClosing(MyDocument* document)
{
    if (FloorPropertiesController* panel = FloorPropertiesController::openPanelOf(floorPanelDocumentOf(document)))
        panel->doEndSheetCancel(nullptr);
}
