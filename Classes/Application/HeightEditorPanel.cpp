/*
 * Opens and closes the height editor sheet and keeps at most one per document in a static map. A
 * request from the model arrives through ApplicationSCEditorOpening, which finds the document in
 * the running transaction and passes it on. The editor is registered before its sheet is set up.
 * The controller's close handler later takes it out of the map, shuts it down under an accessor
 * and cuts its link to the document.
 */
#include "Classes/Application/HeightEditorPanel.h"

#include "Classes/Application/DocumentFloorSwitch.h"
#include "Classes/Application/MainWindowController.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/AccessorDoc.h"

#include <map>
#include <memory>

namespace {
// The sheet's and the model's document.
class SCPanelDocument final : public IGLPanelDocument {
public:
    explicit SCPanelDocument(MyDocument* d) : _document(d), floorSwitch(d) {}
    MyDocument* myDocument() override { return _document; }
    IModelDocument* modelDocument() override { return _document; }
    UndoFacade* undoFacade() override { return _document ? _document->undoFacadeObject() : nullptr; }
    fw::Window* mainWindow() override
    {
        return _document && _document->mainWindowController() ? _document->mainWindowController()->window() : nullptr;
    }

private:
    MyDocument* _document;

public:
    // Held by value because the controller gets a pointer to it, which stays good as long as this
    // panel document lives.
    DocumentFloorSwitch floorSwitch;
};

struct OpenEditor {
    fw::Ref<SCEditorController> controller;
    std::unique_ptr<SCPanelDocument> document;
};

std::map<MyDocument*, OpenEditor>& openEditors()
{
    // Allocated once and not deleted, so no editor is destroyed during static teardown at exit.
    static auto* editors = new std::map<MyDocument*, OpenEditor>;
    return *editors;
}

void closeSCEditorPanel(MyDocument* document, SCEditorController* controller)
{
    auto it = openEditors().find(document);
    // A close from a controller that is no longer the registered one changes nothing.
    if (it == openEditors().end() || it->second.controller.get() != controller)
        return;
    // Moved out and erased before the shutdown, so a repeated close finds no entry, while the
    // local keeps controller and document alive until the end.
    OpenEditor editor = std::move(it->second);
    openEditors().erase(it);
    const auto shutDown = [&](AccessorDoc& accessor) {
        editor.controller->removeFromDocument(accessor);
        editor.controller->shutdownPanel(accessor.services.get());
    };
    // The sheet's end runs under an accessor of its own; there is never a second.
    AccessorServices* current = AccessorServices::GetCurrentAccessor();
    if (AccessorDoc* a = current ? current->transaction() : nullptr) {
        shutDown(*a);
    } else {
        AccessorDoc accessor(document, AccessorReason::SheetEnded, true);
        shutDown(accessor);
    }
    // Members are destroyed in reverse order, the document before the controller reference, so the
    // controller must let go of the document first.
    editor.controller->setDocumentToNull();
}

struct ApplicationSCEditorOpening final : ISCEditorOpening {
    void showSCEditorPanelWithFieSender(fw::Object* sender, AccessorServices* accessor) override
    {
        AccessorDoc* doc = accessor ? accessor->transaction() : nullptr;
        if (auto* document = doc ? dynamic_cast<MyDocument*>(doc->document) : nullptr)
            HeightEditorPanel::showSCEditorPanelWithFieSender(document, sender, *doc);
    }
};
}  // namespace

void HeightEditorPanel::showSCEditorPanelWithFieSender(MyDocument* document, fw::Object* sender, AccessorDoc& accessor)
{
    if (!document || openEditors().count(document))
        return;
    OpenEditor editor;
    editor.document = std::make_unique<SCPanelDocument>(document);
    editor.controller = fw::make<SCEditorController>();
    // Nothing is registered yet, so a failed start leaves the document free for another try.
    if (!editor.controller->initWithDocument(editor.document.get(), sender, accessor))
        return;
    editor.controller->setFloorSwitchDocument(&editor.document->floorSwitch);
    editor.controller->setCloseHandler([document](SCEditorController* c) { closeSCEditorPanel(document, c); });
    // Taken before the move, which empties the local. The panel document sits behind a unique_ptr
    // and keeps its address, so the pointers already given to the controller stay valid.
    SCEditorController* controller = editor.controller.get();
    openEditors()[document] = std::move(editor);
    controller->setupPanelWithDocument(accessor.services.get());
}

SCEditorController* HeightEditorPanel::scEditorControllerOf(MyDocument* document)
{
    const auto it = openEditors().find(document);
    return it == openEditors().end() ? nullptr : it->second.controller.get();
}

ISCEditorOpening& applicationSCEditorOpening()
{
    static ApplicationSCEditorOpening opening;
    return opening;
}
