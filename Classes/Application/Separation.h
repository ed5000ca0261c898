#pragma once
// Panes of the document window that leave it: the 3D view, the library, the inspector and the
// combined pane each move into a window of their own and back, and the plan and the 3D view are
// hidden and shown by the 2D/3D switch. Every split view keeps one entry per container (by number:
// 0 plan, 1 3D, 2 library, 3 inspector, 4 combined pane) recording where it is.

#include "Platform/Core/Object.h"
#include "Platform/UI/Window.h"

class DelSplitView;
class IForwardedMouseMovedEventListener;
class MainWindow;
class Menu;
class MyDocument;
namespace fw {
class Menu;
class MenuItem;
}

// What a view answers about separating the pane it is in. Views that are no container ask their
// superview (SeparationWindow below); containers answer themselves.
class ISeparableView {
public:
    virtual ~ISeparableView() = default;
    virtual QString getTitleForSeparationWindow() = 0;
    virtual IForwardedMouseMovedEventListener* getForwardedMouseMovedEventListener() = 0;
    virtual bool canRequestSeparateWindow() = 0;
    virtual bool canRequestUnSeparateWindow() = 0;
    virtual void doSeparateWindowWasRequested() = 0;
    virtual void doUnSeparateWindowWasRequested() = 0;
};

// The questions and requests for any view: the nearest separable view on the way up answers; a
// request runs the hook of every separable ancestor.
namespace SeparationWindow {
QString getTitleForSeparationWindow(fw::View* view);
IForwardedMouseMovedEventListener* getForwardedMouseMovedEventListener(fw::View* view);
bool canRequestSeparateWindow(fw::View* view);
bool canRequestUnSeparateWindow(fw::View* view);
void requestSeparateWindow(fw::View* view);
void requestUnSeparateWindow(fw::View* view);
}  // namespace SeparationWindow

// A container's answers: its title, its number and the split view of the document that holds it.
class SeparableContainer : public ISeparableView {
public:
    // Titles: "3D-VIEW", "LIBRARY", "INSPECTOR", "LIBRARY & INSPECTOR"; empty for the plan.
    static QString titleForContainer(int containerMode);
    static DelSplitView* splitViewForContainer(MyDocument* document, int containerMode);

    virtual MyDocument* separableDocument() = 0;
    virtual int separableContainerMode() = 0;
    QString getTitleForSeparationWindow() override { return titleForContainer(separableContainerMode()); }
    IForwardedMouseMovedEventListener* getForwardedMouseMovedEventListener() override;
    bool canRequestSeparateWindow() override;
    bool canRequestUnSeparateWindow() override;
    void doSeparateWindowWasRequested() override;
    void doUnSeparateWindowWasRequested() override;
};

class SeparateWindowRef;

// Where one container is: mode 0 in the main window, 1 hidden, 2 in a window of its own.
class DelSplitViewEntry : public fw::Object {
    FW_OBJECT(DelSplitViewEntry, fw::Object)
public:
    enum : int { InMainWindow = 0, Hidden = 1, InSeparateWindow = 2 };
    ~DelSplitViewEntry() override;
    int separationMode() const { return _separationMode; }
    fw::View* container() const { return _container.get(); }
    SeparateWindowRef* windowRef() const { return _windowRef.get(); }

    void putContainerInMainWindow(DelSplitView* splitView);
    void putContainerHidden(fw::View* container);
    void putContainerInSeparateWindow_document_containerMode(DelSplitView* splitView, MyDocument* document,
                                                            int containerMode);
    // Closes a separate window without putting the container back.
    void shutdown();

private:
    int _separationMode = InMainWindow;
    fw::Ref<fw::View> _container;
    fw::Ref<SeparateWindowRef> _windowRef;
};

// The delegate of one separate window; closing the window puts the container back.
class SeparateWindowRef : public fw::Object, public fw::WindowDelegate {
    FW_OBJECT(SeparateWindowRef, fw::Object)
public:
    ~SeparateWindowRef() override;
    SeparateWindowRef* initWithWindow(fw::Window* window, DelSplitView* splitView, int containerMode,
                                      IForwardedMouseMovedEventListener* listener, MyDocument* document);
    void shutdown();
    bool isShutDown() const { return _shutDown; }
    fw::Window* window() const { return _window.get(); }
    int containerMode() const { return _containerMode; }
    void windowWillClose();
    bool windowShouldClose(fw::Window* window) override;

private:
    MyDocument* _document = nullptr;                         // not retained
    IForwardedMouseMovedEventListener* _listener = nullptr;  // not retained
    fw::Ref<fw::Window> _window;
    DelSplitView* _splitView = nullptr;  // not retained
    int _containerMode = 0;
    bool _shutDown = false;
};

class SeparateWindowFactory {
public:
    static fw::Ref<SeparateWindowRef> openSeparateWindowForView(fw::View* view, DelSplitView* splitView,
                                                                MyDocument* document, int containerMode);
    // Puts the new window over the top left of the document's plan, no taller than the plan, so
    // that it covers neither the 3D view's bar nor the toolbar; left where it is without a plan.
    static void placeSeparateWindowOverPlan(fw::Window* window, MyDocument* document);
};

// The "SEPARATE %@" / "EMBEDD %@" items of a pane's context menu.
class CMenuUtils {
public:
    static std::vector<fw::Ref<fw::MenuItem>> addSeparationEntriesToMenu(fw::Menu* menu, fw::View* targetView,
                                                                        bool useSeparator, qint64* afterIndex = nullptr);
};
