/*
 * Counts the handles on a render target inside the target itself, so copies of a handle share one
 * target and the last to let go deletes it.
 */
#include "Classes/3D/Resources/FramebufferObjectHandle.h"

#include "Classes/3D/Resources/FramebufferObject.h"
#include "Platform/Core/Log.h"

FramebufferObjectHandle::FramebufferObjectHandle(const FramebufferObjectHandle& other) : object(other.object)
{
    if (object)
        ++object->referenceCount;
}

FramebufferObjectHandle& FramebufferObjectHandle::operator=(const FramebufferObjectHandle& other)
{
    if (this == &other)
        return *this;
    // Counted up before release, so a target that both handles already share cannot drop to zero
    // in between.
    if (other.object)
        ++other.object->referenceCount;
    release();
    object = other.object;
    return *this;
}

FramebufferObjectHandle::~FramebufferObjectHandle()
{
    release();
}

void FramebufferObjectHandle::release()
{
    if (object && --object->referenceCount <= 0)
        delete object;
    object = nullptr;
}

void FramebufferObjectHandle::Create(uint32_t width, uint32_t height, bool contextLocked)
{
    if (object)
        return;
    object = FramebufferObject::Create(width, height, true, false, contextLocked);
    // Set rather than incremented: the new target starts at 0 and this handle is its first holder.
    object->referenceCount = 1;
}

FramebufferObject* FramebufferObjectHandle::operator->() const
{
    if (!object)
        fw::log(QStringLiteral("accessing invalid framebufferObject"));
    return object;
}
