/*
 * Picks the render target for what GL offers, testing framebuffer objects first, so allowFallback
 * and contextLocked matter only without them.
 */
#include "Classes/3D/Resources/FramebufferObject.h"

#include "Classes/3D/Resources/FramebufferObject_Fallback.h"
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/OpenGL.h"

FramebufferObject* FramebufferObject::Create(uint32_t width, uint32_t height, bool twoColorTextures, bool allowFallback,
                                             bool contextLocked)
{
    if (OpenGL::SupportsFramebufferObject())
        return new FramebufferObject_OpenGL(width, height, twoColorTextures);
    if (allowFallback)
        return new FramebufferObject_Fallback(width, height, contextLocked);
    // Never null: a caller learns that it cannot draw from Begin answering false.
    return new FramebufferObject();
}
