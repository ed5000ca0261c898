#pragma once
// A semi-transparent window with the inspector's panel: hangs on a parent window pointing at a view, or
// floats freely once dragged (detached); keeps itself on screen, pushing the main window aside when it
// must; forwards mouse-moved events to listeners; keeps its place in the user defaults; closes through its
// round close widget. A kind of inspector window builds its root view in code.

#include "Classes/FloorPlan/ForwardedMouseMoves.h"
#include "Classes/GUIUtilities/VK/VKSemiTransparentWindow.h"

#include <set>

class IModelDocument;

class VKInspectorWindow;

// Who hears that an inspector window was closed by its mark or its owner (the material gallery's
// facade); not retained, it stops listening before it goes.
class IVKInspectorWindowCloseListener {
public:
    virtual ~IVKInspectorWindowCloseListener() = default;
    virtual void inspectorWindowDidClose(VKInspectorWindow* window) = 0;
};

class VKInspectorWindow : public VKSemiTransparentWindow, public IMouseMovedForwarding {
    FW_OBJECT(VKInspectorWindow, VKSemiTransparentWindow)
public:
    void setCloseListener(IVKInspectorWindowCloseListener* listener) { _closeListener = listener; }

    // Null when the kind builds no root view.
    template <class W>
    static fw::Ref<W> inspectorWindow(const fw::Point& originPoint, bool fromRight, IModelDocument* document,
                                   bool isAttached)
    {
        auto probe = fw::make<W>();
        fw::Ref<fw::View> root = probe->doMakeRootView();
        if (!root)
            return nullptr;
        const fw::Size initialSize = root->frame().size;
        auto w = windowWithContentView<W, VKInspectorWindowContentView>(root, initialSize, originPoint, fromRight ? 3 : 4);
        w->_initInspector(root, initialSize, document, isAttached);
        return w;
    }
    ~VKInspectorWindow() override;

    fw::View* getRootView() const { return _theContentView.get(); }
    float initialHeight() const { return float(_initialViewSize.height); }
    fw::Point toMoveBack() const { return _toMoveBack; }
    bool isDetached() const { return myContentView()->openTriangleDirection() == 5; }

    void windowWillMove();
    void invalidateMoveBack(bool mainWindowResized);
    void inspectorWindowDidMove();
    void closeCurrentInspector(fw::Object* sender);
    void resizeToHeight(float height, bool animated = true);
    void moveWindowBy(const fw::Size& offset);

    // How the window gets back on screen: its own move, the pointer's shift and the main window's push.
    struct Unclip {
        fw::Size windowMove;
        float pointerYMove = 0, pointerXMove = 0;
        double mainWindowPush = 0;  // x; 0 when not pushed
        bool fixesPointer = false;
    };
    static Unclip unclipFor(const fw::Rect& frame, const fw::Rect& visible);

    void registerForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) override;
    void unregisterForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) override;
    // Removes every listener that is an object of that class or a subclass.
    void flushForwardedMouseMovedEventListenersOfType(const fw::Class& cls);
    bool isRegisteredForForwardedMouseMovedEvents(IForwardedMouseMovedEventListener* listener) const;
    int forwardedMouseMovedEventListenerCount() const { return int(_listeners.size()); }
    void doHandleMouseMovedEvent(fw::Event* event);
    void sendEvent(fw::Event* event) override;

    // The kind's content.
    virtual fw::Ref<fw::View> doMakeRootView();

private:
    IVKInspectorWindowCloseListener* _closeListener = nullptr;  // not retained
    void _makeSureWindowIsUnclipped();
    void _initInspector(const fw::Ref<fw::View>& root, const fw::Size& initialSize, IModelDocument* document,
                        bool isAttached);
    void _stopObserving();
    fw::Ref<fw::View> _theContentView;
    fw::Size _initialViewSize;
    fw::Point _toMoveBack;
    IModelDocument* _document = nullptr;  // not retained
    fw::Window* _mainWindow = nullptr;  // the main window when the inspector was made; not retained
    std::set<IForwardedMouseMovedEventListener*> _listeners;
    bool _observing = false;
};
