#pragma once
// Windows: a content view, the first responder and event routing, sheets, child windows,
// cursor rectangles and tracking. Frames are in screen coordinates (origin bottom left, y up);
// a window's base coordinates are those of its content area (origin bottom left, y up).

#include "Platform/UI/Responder.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QMenuBar;
class QTimer;

namespace fw {

class Screen;
class Toolbar;
class Button;
class BezierPath;

extern const QString WindowDidMoveNotification;
extern const QString WindowWillMoveNotification;
extern const QString WindowDidResizeNotification;
extern const QString WindowWillCloseNotification;
extern const QString WindowDidBecomeKeyNotification;
extern const QString WindowDidResignKeyNotification;
extern const QString WindowDidMiniaturizeNotification;
extern const QString WindowDidDeminiaturizeNotification;

// Style mask bits.
enum : unsigned {
    WindowStyleBorderless = 0,
    WindowStyleTitled = 1,
    WindowStyleClosable = 2,
    WindowStyleMiniaturizable = 4,
    WindowStyleResizable = 8,
    WindowStyleUtility = 16,
    WindowStyleNonactivatingPanel = 128,
};

// Window levels.
enum : int {
    NormalWindowLevel = 0,
    FloatingWindowLevel = 3,
    ModalPanelWindowLevel = 8,
    StatusWindowLevel = 25,
};

// What a window's delegate may answer; a delegate is any object, this interface optional.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowWillMove(Window* w) {}
    virtual bool windowShouldClose(Window* w) { return true; }
    virtual Rect willPositionSheet(Window* w, Window* sheet, const Rect& usingRect) { return usingRect; }
    virtual UndoManager* windowWillReturnUndoManager(Window* w) { return nullptr; }
};

class Window : public Responder {
    FW_OBJECT(Window, Responder)
public:
    Window();
    ~Window() override;

    template <class T = Window>
    static Ref<T> create(const Rect& contentRect, unsigned styleMask)
    {
        auto w = make<T>();
        w->initWithContentRect(contentRect, styleMask);
        return w;
    }
    virtual void initWithContentRect(const Rect& contentRect, unsigned styleMask);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    unsigned styleMask() const { return styleMask_; }
    int windowNumber() const { return number_; }

    View* contentView() const { return content_.get(); }
    void setContentView(const Ref<View>& view);

    // Geometry.
    Rect frame() const;
    void setFrame(const Rect& frame, bool display, bool animate = false);
    void setFrameOrigin(const Point& origin);
    void setFrameTopLeftPoint(const Point& p);
    void center();
    Rect contentRectForFrameRect(const Rect& frame) const;
    Rect frameRectForContentRect(const Rect& content) const;
    void setContentSize(const Size& size);
    Size minSize() const { return minSize_; }
    void setMinSize(const Size& s);
    Size maxSize() const { return maxSize_; }
    void setMaxSize(const Size& s);
    // The frame saved in the user defaults under a name ("NSWindow Frame <name>"): taken, fitted
    // into the screen's visible frame, when there is one; saved there at every move and resize
    // once the window has that autosave name.
    bool setFrameUsingName(const QString& name);
    void setFrameAutosaveName(const QString& name);
    QString frameAutosaveName() const { return frameAutosaveName_; }
    void saveFrameUsingName(const QString& name) const;
    Point convertPointToScreen(const Point& p) const;
    Point convertPointFromScreen(const Point& p) const;
    Rect convertRectToScreen(const Rect& r) const;
    Rect convertRectFromScreen(const Rect& r) const;
    double backingScaleFactor() const;
    Ref<Screen> screen() const;

    // Ordering and state.
    void makeKeyAndOrderFront(Object* sender);
    void orderFront(Object* sender);
    void orderOut(Object* sender);
    void makeKeyWindow();
    void close();
    void performClose(Object* sender);
    bool isVisible() const;
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const { return (styleMask_ & WindowStyleTitled) || isSheet(); }
    virtual bool canBecomeMainWindow() const { return (styleMask_ & WindowStyleTitled) && !isSheet(); }
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();
    bool isMiniaturized() const;
    void miniaturize(Object* sender);
    bool inLiveResize() const { return liveResize_; }

    // Appearance.
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double a);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c);
    bool hasShadow() const { return shadow_; }
    void setHasShadow(bool on) { shadow_ = on; }
    int level() const { return level_; }
    void setLevel(int level);
    // The window shows only inside the path (window coordinates), so that the clear parts of a
    // window that is not opaque are cut away even where no compositing manager draws them (an
    // X server without one shows them black). Null shows the whole frame again.
    void setShape(const Ref<BezierPath>& path);
    // The shape's bounds in window coordinates; the whole frame without a shape.
    Rect shapeBounds() const;
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    void setIgnoresMouseEvents(bool on);
    unsigned collectionBehavior() const { return collection_; }
    void setCollectionBehavior(unsigned b) { collection_ = b; }

    // Events.
    virtual void sendEvent(Event* e);
    // Key equivalents (Command, that is Ctrl, and a key; the function keys): the content's views,
    // then the main menu; true when one took the key.
    static bool isKeyEquivalentEvent(Event* e);
    bool performKeyEquivalent(Event* e);
    bool acceptsMouseMovedEvents() const { return acceptsMouseMoved_; }
    void setAcceptsMouseMovedEvents(bool on) { acceptsMouseMoved_ = on; }
    Point mouseLocationOutsideOfEventStream() const;
    Responder* firstResponder() const { return firstResponder_; }
    bool makeFirstResponder(Responder* r);
    // The view that took the last mouse down while its drag lasts.
    View* mouseDownView() const { return mouseDown_.get(); }

    // Child windows move with their parent.
    void addChildWindow(Window* child, WindowOrderingMode place);
    void removeChildWindow(Window* child);
    Window* parentWindow() const { return parent_; }
    std::vector<Window*> childWindows() const;

    // Window-modal sheets; the handler gets the return code given to endSheet. A sheet
    // begun while another is up waits for it.
    using SheetHandler = std::function<void(int returnCode)>;
    void beginSheet(Window* sheet, SheetHandler handler);
    void endSheet(Window* sheet, int returnCode);
    void endSheet(Window* sheet);
    Window* attachedSheet() const { return sheet_.get(); }
    Window* sheetParent() const { return sheetParent_; }
    bool isSheet() const { return sheetParent_ != nullptr; }

    // Cursor rectangles: rebuilt from the views' resetCursorRects when invalid.
    void invalidateCursorRectsForView(View* view);
    void resetCursorRects();
    void discardCursorRects();
    bool areCursorRectsEnabled() const { return cursorRectsEnabled_; }
    void enableCursorRects() { cursorRectsEnabled_ = true; }
    void disableCursorRects() { cursorRectsEnabled_ = false; }

    Toolbar* toolbar() const { return toolbar_.get(); }
    void setToolbar(const Ref<Toolbar>& toolbar);
    Button* defaultButton() const { return defaultButton_; }
    void setDefaultButton(Button* b) { defaultButton_ = b; }

    UndoManager* undoManager() override;
    Object* delegate() const { return delegate_; }
    void setDelegate(Object* d) { delegate_ = d; }

    void display();
    void displayIfNeeded();
    // The window's content drawn into an image (what the screen would show).
    QImage grabContents();
    QWidget* widget() const;

    // Internal.
    void _mainMenuChanged();
    Size _barsSize() const;  // what the menu bar and the toolbar add round the content view
    void _viewHidden(View* v);
    void _viewRemoved(View* v);
    void _beginModal();
    void _endModal();
    Point _locationFromWidget(QWidget* w, const QPointF& pos) const;
    void _contentResized();
    void _hostMoved();
    void _hostResized();
    void _hostMiniaturizeChanged();
    void _hostActivated(bool active);
    void _hostClosed();
    void _pointerLeft();
    void _setLiveResize(bool on);
    void _updateTracking(Event* e);

protected:
    virtual Qt::WindowFlags qtWindowFlags() const;

private:
    struct PendingFrame {
        Rect frame;
        QMargins margins;
    };
    QMargins _frameMargins() const;
    bool _frameMarginsKnown() const;
    void _fitFrame();
    void _buildHost();
    void _endMouseTracking();
    void _updateCursor(const Point& loc);
    void _startNextSheet();
    void _rebuildCursorRectsIfNeeded();
    void _sendToTrackingOwners(Event* e, bool dragging);

    QString title_;
    unsigned styleMask_ = 0;
    int number_ = 0;
    Ref<View> content_;
    QPointer<QWidget> host_;
    QMenuBar* menuBar_ = nullptr;
    QTimer* liveResizeTimer_ = nullptr;
    Size minSize_;
    Size maxSize_{1e7, 1e7};
    double alpha_ = 1;
    bool opaque_ = true;
    Color background_ = Color::calibratedWhite(0.93);
    bool shadow_ = true;
    int level_ = NormalWindowLevel;
    Ref<BezierPath> shape_;
    bool ignoresMouse_ = false;
    unsigned collection_ = 0;
    bool acceptsMouseMoved_ = false;
    Responder* firstResponder_ = nullptr;
    Ref<View> mouseDown_;
    bool tracking_ = false;
    Window* parent_ = nullptr;
    std::vector<Ref<Window>> children_;
    Point lastOrigin_;
    Ref<Window> sheet_;
    SheetHandler sheetHandler_;
    Window* sheetParent_ = nullptr;
    bool sheetModeOn_ = false;
    std::deque<std::pair<Ref<Window>, SheetHandler>> pendingSheets_;
    bool cursorRectsValid_ = false;
    bool cursorRectsEnabled_ = true;
    Ref<Toolbar> toolbar_;
    Button* defaultButton_ = nullptr;
    Ref<UndoManager> undoManager_;
    Object* delegate_ = nullptr;
    bool liveResize_ = false;
    bool modal_ = false;
    bool closing_ = false;
    Point lastMouse_{-1e9, -1e9};
    bool miniaturized_ = false;
    QString frameAutosaveName_;
    // A frame set before the window system told this window's frame margins.
    std::optional<PendingFrame> pendingFrame_;
};

}  // namespace fw
