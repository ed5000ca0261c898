/*
 * Passes events and actions along a chain of responders linked by next_. dispatchEvent picks a
 * virtual handler by event type; a subclass takes the event by overriding that handler, and the
 * default forwards it to the next responder. Events that reach the end are dropped, except a key
 * press, which goes to noResponderFor. Actions and the undo manager are looked up along the same
 * links, so the chain must end in null and not loop.
 */
#include "Platform/UI/Responder.h"

#include "Platform/UI/Application.h"

namespace fw {

FW_DEFINE_CLASS(Responder, Object, fw::NotArchivable)

#define FW_PASS_ON(op)                 \
    void Responder::op(Event* e)       \
    {                                  \
        if (next_)                     \
            next_->op(e);              \
    }
FW_PASS_ON(mouseDown)
FW_PASS_ON(mouseDragged)
FW_PASS_ON(mouseUp)
FW_PASS_ON(rightMouseDown)
FW_PASS_ON(rightMouseDragged)
FW_PASS_ON(rightMouseUp)
FW_PASS_ON(otherMouseDown)
FW_PASS_ON(otherMouseDragged)
FW_PASS_ON(otherMouseUp)
FW_PASS_ON(mouseMoved)
FW_PASS_ON(mouseEntered)
FW_PASS_ON(mouseExited)
FW_PASS_ON(cursorUpdate)
FW_PASS_ON(scrollWheel)
FW_PASS_ON(magnifyWithEvent)
FW_PASS_ON(rotateWithEvent)
FW_PASS_ON(keyUp)
FW_PASS_ON(flagsChanged)
#undef FW_PASS_ON

void Responder::keyDown(Event* e)
{
    // The last responder in the chain makes the noResponderFor call, so an override of it takes
    // effect only there.
    if (next_)
        next_->keyDown(e);
    else
        noResponderFor(Selector("keyDown:"));
}

void Responder::noResponderFor(Selector eventSelector)
{
    if (eventSelector == Selector("keyDown:"))
        Application::beep();
}

// The first responder that takes the action ends the search; true means the action was sent, not
// that it succeeded.
bool Responder::tryToPerform(Selector action, Object* sender)
{
    if (respondsToAction(action)) {
        performSelector(action, Value(sender));
        return true;
    }
    return next_ ? next_->tryToPerform(action, sender) : false;
}

// Null unless a responder along the chain overrides this.
UndoManager* Responder::undoManager()
{
    return next_ ? next_->undoManager() : nullptr;
}

void Responder::dispatchEvent(Event* e)
{
    switch (e->type()) {
    case EventType::LeftMouseDown: mouseDown(e); break;
    case EventType::LeftMouseUp: mouseUp(e); break;
    case EventType::LeftMouseDragged: mouseDragged(e); break;
    case EventType::RightMouseDown: rightMouseDown(e); break;
    case EventType::RightMouseUp: rightMouseUp(e); break;
    case EventType::RightMouseDragged: rightMouseDragged(e); break;
    case EventType::OtherMouseDown: otherMouseDown(e); break;
    case EventType::OtherMouseUp: otherMouseUp(e); break;
    case EventType::OtherMouseDragged: otherMouseDragged(e); break;
    case EventType::MouseMoved: mouseMoved(e); break;
    case EventType::MouseEntered: mouseEntered(e); break;
    case EventType::MouseExited: mouseExited(e); break;
    case EventType::CursorUpdate: cursorUpdate(e); break;
    case EventType::ScrollWheel: scrollWheel(e); break;
    case EventType::Magnify: magnifyWithEvent(e); break;
    case EventType::Rotate: rotateWithEvent(e); break;
    case EventType::KeyDown: keyDown(e); break;
    case EventType::KeyUp: keyUp(e); break;
    case EventType::FlagsChanged: flagsChanged(e); break;
    }
}

// Without a target the item is invalid. A responder answers through its virtual method, another
// object through the selector if it has it, and an object without that method counts as valid.
bool Responder::validateItemForTarget(Object* target, Object* item)
{
    if (!target)
        return false;
    if (auto* r = dynamic_cast<Responder*>(target))
        return r->validateUserInterfaceItem(item);
    static const Selector validate("validateUserInterfaceItem:");
    if (target->respondsToSelector(validate))
        return target->performSelector(validate, Value(item)).toBool();
    return true;
}

}  // namespace fw
