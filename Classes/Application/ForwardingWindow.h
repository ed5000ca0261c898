#pragma once
// Windows that pass every mouse-moved event to registered listeners inside an accessor, so that the
// plan, the 3D views and the editors track the pointer while it is over another pane: the document's
// main window, the separate windows of detached panes, and the background editor's window.

#include "Classes/FloorPlan/ForwardedMouseMoves.h"

#include "Classes/Base/AppKitExt.h"
#include "Platform/UI/Window.h"

#include <vector>

class AccessorDoc;
class MyDocument;

class ForwardingWindow : public fw::Window, public IMouseMovedForwarding, public IBgAccessorWindow {
    FW_OBJECT(ForwardingWindow, fw::Window)
public:
    void initWithContentRect(const fw::Rect& contentRect, unsigned styleMask) override;

    MyDocument* document() const { return _document; }
    void setDocument(MyDocument* document) { _document = document; }

    void sendEvent(fw::Event* event) override;
    virtual void doHandleMouseUpEvent(fw::Event*) {}
    virtual void doHandleMouseMovedEvent(fw::Event* event);

    void registerForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) override;
    void unregisterForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) override;
    // Removes every listener that is an object of that class or a subclass.
    void flushForwardedMouseMovedEventListenersOfType(const fw::Class& cls);
    bool isRegisteredForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) const;
    qint64 forwardedMouseMovedEventListenerCount() const { return qint64(_listeners.size()); }

    // What the inspector's field editors ask to choose their accessor.
    bool doGetUsesBGAccessor() const override { return false; }
    fw::Object* bgContainer() const override;

protected:
    void _forwardWithAccessor(fw::Event* event, AccessorDoc& accessor);

    MyDocument* _document = nullptr;  // not retained
    std::vector<IForwardedMouseMovedEventListener*> _listeners;  // each once; they unregister as they close
};

// The GL panels' sheets are forwarding windows of their document.
class IGLPanelWindows;
IGLPanelWindows& glPanelForwardingWindows();

// The background editor's window: forwards inside a background accessor of its container.
class BgForwardingWindow : public ForwardingWindow {
    FW_OBJECT(BgForwardingWindow, ForwardingWindow)
public:
    bool doGetUsesBGAccessor() const override { return true; }
    fw::Object* bgContainer() const override { return _bgContainer; }
    void setBgContainer(fw::Object* container) { _bgContainer = container; }
    void doHandleMouseMovedEvent(fw::Event* event) override;

private:
    fw::Object* _bgContainer = nullptr;  // not retained
};

// The document's window: its frame is saved under "DMV_MainWindow"; it may go full screen.
class MainWindow : public ForwardingWindow {
    FW_OBJECT(MainWindow, ForwardingWindow)
public:
    static const QString FrameAutosaveName;  // "DMV_MainWindow"
    void initWithContentRect(const fw::Rect& contentRect, unsigned styleMask) override;

    bool showsToolbarButton() const { return false; }
    bool canBecomeKeyWindow() const override { return true; }
    void becomeKeyWindow() override;
    void resignKeyWindow() override;
    void mainWindowWillMiniaturize();
    void runToolbarCustomizationPalette(fw::Object* sender);
    void toggleFullScreen();
    bool isFullScreen() const;
};
