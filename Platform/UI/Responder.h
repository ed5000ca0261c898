#pragma once
// The responder chain: event handlers that pass what they do not handle to the next
// responder, and actions sent by name to the first object that answers them.

#include "Platform/Core/Object.h"
#include "Platform/UI/Event.h"

namespace fw {

class Menu;
class UndoManager;

// What menu items and toolbar items show to the validation of their action.
class UserInterfaceItem {
public:
    virtual ~UserInterfaceItem() = default;
    virtual Selector action() const = 0;
    virtual qint64 tag() const = 0;
};

class Responder : public Object {
    FW_OBJECT(Responder, Object)
public:
    Responder() = default;

    Responder* nextResponder() const { return next_; }
    void setNextResponder(Responder* r) { next_ = r; }

    virtual bool acceptsFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    // Unhandled events go to the next responder.
    virtual void mouseDown(Event* e);
    virtual void mouseDragged(Event* e);
    virtual void mouseUp(Event* e);
    virtual void rightMouseDown(Event* e);
    virtual void rightMouseDragged(Event* e);
    virtual void rightMouseUp(Event* e);
    virtual void otherMouseDown(Event* e);
    virtual void otherMouseDragged(Event* e);
    virtual void otherMouseUp(Event* e);
    virtual void mouseMoved(Event* e);
    virtual void mouseEntered(Event* e);
    virtual void mouseExited(Event* e);
    virtual void cursorUpdate(Event* e);
    virtual void scrollWheel(Event* e);
    virtual void magnifyWithEvent(Event* e);
    virtual void rotateWithEvent(Event* e);
    virtual void keyDown(Event* e);
    virtual void keyUp(Event* e);
    virtual void flagsChanged(Event* e);
    // Called when nobody down the chain took a key: beeps.
    virtual void noResponderFor(Selector eventSelector);

    // Sends the action to this object when it answers it, else up the chain.
    virtual bool tryToPerform(Selector action, Object* sender);
    // Whether this responder takes the action (by default: its class answers the selector).
    virtual bool respondsToAction(Selector action) const { return respondsToSelector(action); }
    // Validation of a menu or toolbar item whose action this responder takes.
    virtual bool validateUserInterfaceItem(Object* item) { return true; }
    virtual Menu* menuForEvent(Event* e) { return nullptr; }
    // The undo manager of the window this responder is in.
    virtual UndoManager* undoManager();
    // Dispatches an event to the matching handler above.
    void dispatchEvent(Event* e);

    // Validation for any target: responders validate themselves; other objects through
    // their "validateUserInterfaceItem:" method when they have one.
    static bool validateItemForTarget(Object* target, Object* item);

private:
    Responder* next_ = nullptr;
};

}  // namespace fw
