#pragma once
// The application: one Qt event loop that also drives the main run loop, event dispatch to
// windows, the end of each event (undo groups close, objects kept for the event are let go),
// actions along the responder chain, modal sessions, the main menu.

#include "Platform/UI/Responder.h"

#include <QtCore/QString>
#include <functional>
#include <vector>

class QEventLoop;

namespace fw {

class Window;
class Menu;

extern const QString ApplicationDidBecomeActiveNotification;
extern const QString ApplicationDidResignActiveNotification;
extern const QString ApplicationWillTerminateNotification;
extern const QString ApplicationDidFinishLaunchingNotification;

// Modal return codes.
enum : int {
    ModalResponseCancel = 0,
    ModalResponseOK = 1,
    ModalResponseStop = -1000,
    ModalResponseAbort = -1001,
    ModalResponseContinue = -1002,
};

class Application : public Responder {
    FW_OBJECT(Application, Responder)
public:
    Application() = default;
    ~Application() override;

    // The one application; makes the Qt application when there is none yet (then argc and
    // argv must outlive it) and attaches the run loop to the Qt event loop.
    static Application* sharedApplication();
    static Application* initWithArguments(int& argc, char** argv);
    // The same with an application object of the program's own subclass; it becomes the shared
    // application unless one exists already (that one is answered).
    static Application* initWithArguments(int& argc, char** argv, const Ref<Application>& application);

    // Runs the event loop until terminate; answers the exit code.
    int run();
    virtual void terminate(int code = 0);

    Object* delegate() const { return delegate_; }
    void setDelegate(Object* d) { delegate_ = d; }

    const std::vector<Window*>& windows() const { return windows_; }
    Window* keyWindow() const;
    Window* mainWindow() const;
    Window* windowWithWindowNumber(int number) const;
    bool isActive() const;

    Menu* mainMenu() const { return mainMenu_.get(); }
    void setMainMenu(const Ref<Menu>& menu);

    // Actions: a null target means the responder chain of the key window, then the main
    // window, then the application and its delegate.
    bool sendAction(Selector action, Object* target, Object* sender);
    Object* targetForAction(Selector action, Object* to = nullptr, Object* from = nullptr) const;

    // Events: routed to their window; the end of the event follows.
    virtual void sendEvent(Event* e);
    Event* currentEvent() const { return current_.get(); }

    // Work for the end of the current event, once per key (a later call with the same key
    // replaces the earlier one).
    static void performAtEndOfEvent(const void* key, std::function<void()> fn);
    // Keeps an object alive until the current event ends.
    static void releaseAtEndOfEvent(const Ref<Object>& object);
    // Ends the current event: runs the end-of-event work. Called by the event loop whenever
    // it is about to wait, and after every event sent through sendEvent.
    void endOfEvent();

    // Modal sessions. The run loop is in the modal-panel mode while one runs.
    int runModalForWindow(Window* window);
    void stopModal() { stopModalWithCode(ModalResponseStop); }
    void stopModalWithCode(int code);
    void abortModal() { stopModalWithCode(ModalResponseAbort); }
    Window* modalWindow() const { return modal_.empty() ? nullptr : modal_.back().window; }

    static void beep();
    // Asks for the user's attention once (informational) or until the application is active (critical).
    static void requestUserAttention(bool critical = false);

    // A key press that a Qt widget with the focus would take: offered to the window's key
    // equivalents first, as its own event.
    bool _sendKeyEquivalent(Window* window, Event* e);

    // Windows register themselves.
    void _addWindow(Window* w);
    void _removeWindow(Window* w);
    void _setKeyWindow(Window* w);

private:
    struct Modal {
        Window* window;
        QEventLoop* loop;
        int code;
        bool stopped;
    };
    void _hookEventLoop();
    Object* delegate_ = nullptr;
    std::vector<Window*> windows_;
    Window* key_ = nullptr;
    Ref<Menu> mainMenu_;
    Ref<Event> current_;
    std::vector<Modal> modal_;
    std::vector<std::pair<const void*, std::function<void()>>> endOfEvent_;
    std::vector<Ref<Object>> keptForEvent_;
    bool hooked_ = false;
    bool inEndOfEvent_ = false;
    bool wasActive_ = false;
};

}  // namespace fw
