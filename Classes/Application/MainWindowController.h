#pragma once
// The document's main window: its title (the document's name, marked while edited), the thin split
// view that the GUI layout fills, and the plan area (container 0): a scroll view holding the
// document's floor view, put in place of the layout's plan placeholder.

#include "Classes/Application/IContainerSet.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Application/PlanDocument.h"

#include "Platform/Core/Object.h"
#include "Platform/UI/Window.h"

class ContainerSet;
class FVScrollView;
class MainWindow;
class MyDocument;
class ThinSplitView;

class MainWindowController : public fw::Object, public IContainerSet, public fw::WindowDelegate {
    FW_OBJECT(MainWindowController, fw::Object)
public:
    ~MainWindowController() override;
    MainWindowController* initWithDocument(MyDocument* document);

    fw::Window* window() const;
    MainWindow* mainWindow() const { return _window.get(); }
    ThinSplitView* thinSplitView() const { return _thinSplitView.get(); }
    fw::View* planArea() const;
    FloorView* floorView() const { return _floorView.get(); }
    fw::View* containerAtIndex(int index) override;
    // Puts the plan area where the layout's plan placeholder stands.

    // The first frame: the screen's visible frame less 2 pixels a side, unless a frame was saved.
    void windowDidLoad();
    void windowWillMiniaturize();
    void showWindow();
    void synchronizeWindowTitleWithDocumentName();
    void documentEditedDidChange() { synchronizeWindowTitleWithDocumentName(); }
    void planNeedsDisplay();
    void documentWillClose();

    // Asks the document controller whether the document may close (unsaved changes).
    bool windowShouldClose(fw::Window* window) override;

private:
    MyDocument* _document = nullptr;  // not retained: the document owns its window controller
    fw::Ref<MainWindow> _window;
    fw::Ref<ThinSplitView> _thinSplitView;
    fw::Ref<PlanDocument> _floorViewDocument;  // the view's side of the document
    fw::Ref<FloorView> _floorView;
    bool _floorViewLoaded = false;
};
