#pragma once
// The document's main window: its title (the document's name, marked while edited), its container set
// and the plan area (container 0), where the plan editor's scroll view is to be embedded.

#include "Classes/Application/IContainerSet.h"

#include "Platform/Core/Object.h"
#include "Platform/UI/Window.h"

class MyDocument;
class PlanAreaView;

class MainWindowController : public fw::Object, public IContainerSet, public fw::WindowDelegate {
    FW_OBJECT(MainWindowController, fw::Object)
public:
    ~MainWindowController() override;
    MainWindowController* initWithDocument(MyDocument* document);

    fw::Window* window() const { return _window.get(); }
    PlanAreaView* planArea() const { return _planArea.get(); }
    fw::View* containerAtIndex(int index) override;

    void showWindow();
    void synchronizeWindowTitleWithDocumentName();
    void documentEditedDidChange() { synchronizeWindowTitleWithDocumentName(); }
    void planNeedsDisplay();
    void documentWillClose();

    // Asks the document controller whether the document may close (unsaved changes).
    bool windowShouldClose(fw::Window* window) override;

private:
    MyDocument* _document = nullptr;  // not retained: the document owns its window controller
    fw::Ref<fw::Window> _window;
    fw::Ref<PlanAreaView> _planArea;
};
