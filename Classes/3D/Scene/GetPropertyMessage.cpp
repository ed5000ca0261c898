/*
 * Hands the value, and the release of the delegate, from the thread that applies the message over
 * to the main thread.
 */
#include "Classes/3D/Scene/GetPropertyMessage.h"

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Value.h"

GetPropertyMessage::GetPropertyMessage(ObjectNode* t, const QString& name, fw::Object* d, const fw::Selector& s)
    : delegate(d), selector(s), target(t), propertyName(name)
{
}

GetPropertyMessage::~GetPropertyMessage()
{
    if (!delegate)
        return;
    // The last reference goes on the main thread, where the delegate lives.
    fw::Ref<fw::Object> held = std::move(delegate);
    fw::RunLoop::main().performOnMainThread([held]() mutable { held = nullptr; });
}

void GetPropertyMessage::PostTo(SceneNode* scene) { scene->PostPropertyMessage(this); }

void GetPropertyMessage::Answer(void* value)
{
    if (!delegate || selector.isNull())
        return;
    // The lambda captures copies rather than this, so the answer can still be delivered after the
    // message itself has been destroyed.
    fw::Ref<fw::Object> held = delegate;
    const fw::Selector sel = selector;
    fw::RunLoop::main().performOnMainThread([held, sel, value] {
        // A delegate that lacks the selector is passed over silently.
        if (held->respondsToSelector(sel))
            held->performSelector(sel, fw::Value::pointer(value));
    });
}
