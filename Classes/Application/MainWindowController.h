#pragma once
// The document's main window: its title (the document's name, marked while edited), its container set
// and the plan area (container 0): a scroll view holding the document's floor view.

#include "Classes/Application/IContainerSet.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"

#include "Platform/Core/Object.h"
#include "Platform/UI/Window.h"

class MyDocument;
namespace fw {
class ScrollView;
}

class MainWindowController : public fw::Object, public IContainerSet, public fw::WindowDelegate {
    FW_OBJECT(MainWindowController, fw::Object)
public:
    ~MainWindowController() override;
    MainWindowController* initWithDocument(MyDocument* document);

    fw::Window* window() const { return _window.get(); }
    fw::View* planArea() const;
    FloorView* floorView() const { return _floorView.get(); }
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
    fw::Ref<fw::ScrollView> _planArea;
    fw::Ref<FloorViewDocument> _floorViewDocument;
    fw::Ref<FloorView> _floorView;
    bool _floorViewLoaded = false;
};
