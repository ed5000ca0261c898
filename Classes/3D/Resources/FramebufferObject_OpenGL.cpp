/*
 * Renders into rectangle textures through a framebuffer object. Creating, resizing and deleting go
 * through GLDispatch, and the bodies at the end of the file do that GL work. Drawing runs as Lock,
 * Begin or BeginNoClear, End, Unlock; each begin needs its End, which pops the attributes and
 * lowers the in-use count. Texture bindings go through the context's GLStateCache when there is
 * one, so that its record and GL agree.
 */
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"

#include "Classes/3D/Resources/GLDispatch.h"
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GLContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

FramebufferObject_OpenGL::FramebufferObject_OpenGL(uint32_t width, uint32_t height, bool two)
    : allocatedWidth(width), allocatedHeight(height), viewportWidth(width), viewportHeight(height),
      twoColorTextures(two)
{
    // Comes after the initializers because GLDispatch_CreateFBO reads the allocated size and the
    // texture count from the object.
    GLDispatch::performCreateFramebufferObjectOpenGL(this);
}

FramebufferObject_OpenGL::~FramebufferObject_OpenGL()
{
    // The names travel in a descriptor of their own, so the deleting body needs no access to the
    // object being destroyed.
    GLDispatchDeleteFBODesc names;
    names.colorTextures[0] = colorTextures[0];
    names.colorTextures[1] = colorTextures[1];
    names.twoColorTextures = twoColorTextures;
    names.framebuffer = framebuffer;
    names.renderbuffer = renderbuffer;
    GLDispatch::performDeleteFramebufferObjectOpenGL(names);
}

void FramebufferObject_OpenGL::SetSize(uint32_t width, uint32_t height)
{
    GLDispatch::performSetSizeForFramebufferObjectOpenGL(this, width, height);
}

uint32_t FramebufferObject_OpenGL::EnsuredSide(uint32_t request, uint32_t allocated)
{
    // Widened to 64 bits so that doubling cannot overflow. With 1000 allocated, a request for 500
    // stays at 1000 (500 * 2 reaches it), 499 shrinks to 499 and 1200 grows to 1200.
    if (uint64_t(request) * 2 >= allocated)
        return std::max(request, allocated);
    return request;
}

void FramebufferObject_OpenGL::EnsureSize(uint32_t width, uint32_t height, uint32_t vw, uint32_t vh)
{
    const uint32_t w = EnsuredSide(width, allocatedWidth);
    const uint32_t h = EnsuredSide(height, allocatedHeight);
    // One differing side reallocates both, which loses the picture; with neither differing, the
    // textures keep their contents.
    if (w != allocatedWidth || h != allocatedHeight)
        SetSize(w, h);
    // Stored even when nothing is reallocated: the viewport can be smaller than the textures, and
    // begin draws with it. GLDispatch_SetSize changes only the allocated size.
    viewportWidth = vw;
    viewportHeight = vh;
}

void FramebufferObject_OpenGL::Lock()
{
    // The global lock comes before entering the context, and Unlock undoes the two in reverse
    // order. The context is remembered so that Unlock leaves the same one.
    lockedContext = fw::GLContext::lockGlobalContext();
    OpenGL::EnterContext(lockedContext, OpenGL::kTagGlobalContext);
}

void FramebufferObject_OpenGL::Unlock()
{
    OpenGL::ExitContext(lockedContext, OpenGL::kTagGlobalContext);
    fw::GLContext::unlockGlobalContext();
    lockedContext = nullptr;
}

bool FramebufferObject_OpenGL::begin(bool clear)
{
    // A nested begin is logged but still goes ahead; the count stays balanced as long as every
    // begin has its End.
    if (inUse++ > 0)
        fw::log(QStringLiteral("FramebufferObject already in use!"));
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    glPushAttrib(GL_CURRENT_BIT | GL_STENCIL_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, GLsizei(viewportWidth), GLsizei(viewportHeight));
    // The draw buffer belongs to the bound framebuffer object, so it is chosen after the bind and
    // needs no place among the pushed attributes.
    glDrawBuffer(drawBuffers[currentIndex]);
    // Only depth is cleared. Colour and stencil keep their earlier contents, so a caller that
    // wants a blank picture clears them itself.
    if (clear)
        glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

bool FramebufferObject_OpenGL::Begin()
{
    return begin(true);
}

bool FramebufferObject_OpenGL::BeginNoClear()
{
    return begin(false);
}

void FramebufferObject_OpenGL::End(GLuint fb)
{
    glPopAttrib();
    // The pop changes GL's current colour without going through OpenGL, so the colour remembered
    // there can no longer be relied on.
    OpenGL::ForgetColor();
    // The caller names the framebuffer to return to; 0 is the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, fb);
    --inUse;
}

void FramebufferObject_OpenGL::BindTexture()
{
    GLStateCache* cache = OpenGL::CurrentStateCache();
    if (!cache) {
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, GetTexture());
        return;
    }
    // Bound on the unit the cache holds as active, so that its record follows the change.
    cache->BindTexture(cache->activeTexture, GetTexture(), GL_TEXTURE_RECTANGLE_ARB);
}

void FramebufferObject_OpenGL::UnbindTexture()
{
    GLStateCache* cache = OpenGL::CurrentStateCache();
    if (!cache) {
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
        return;
    }
    cache->BindTexture(cache->activeTexture, 0, GL_TEXTURE_RECTANGLE_ARB);
}

void FramebufferObject_OpenGL::EnableTextureTarget()
{
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
}

void FramebufferObject_OpenGL::DisableTextureTarget()
{
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

void FramebufferObject_OpenGL::ReadRGBA(uint8_t* buffer, uint32_t width, uint32_t height)
{
    if (!buffer)
        return;
    // The pixels come from the texture, not the framebuffer, so SetCurrentIndex decides which
    // picture is read. Afterwards the active unit has no rectangle texture bound.
    BindTexture();
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glGetTexImage delivers the whole texture and takes no size, so the direct path needs an
    // exact match on both sides.
    if (width == allocatedWidth && height == allocatedHeight) {
        glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    } else {
        // The caller's buffer holds width x height pixels: never write the whole allocation into it.
        std::vector<uint8_t> all(size_t(allocatedWidth) * allocatedHeight * 4);
        // Empty when either allocated side is 0; the caller then gets zeros only.
        if (!all.empty())
            glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        // Pixels beyond the allocation stay zero: asking 300 x 100 of a 200 x 200 target copies
        // 200 columns in each of 100 rows and leaves the last 100 columns of each row blank.
        std::memset(buffer, 0, size_t(width) * height * 4);
        const uint32_t rows = std::min(height, allocatedHeight);
        const uint32_t cols = std::min(width, allocatedWidth);
        // Source and destination rows differ in length, so each side steps by its own width.
        for (uint32_t y = 0; y < rows; ++y)
            std::memcpy(buffer + size_t(y) * width * 4, all.data() + size_t(y) * allocatedWidth * 4, size_t(cols) * 4);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    UnbindTexture();
}

void FramebufferObject_OpenGL::SetCurrentIndex(int index)
{
    // Any index but 1 selects the first texture, and so does 1 on a target with one texture, where
    // the second name was never generated.
    currentIndex = (index == 1 && twoColorTextures) ? 1 : 0;
}

// --- main-thread bodies ---

void GLDispatch_CreateFBO(FramebufferObject_OpenGL* fbo)
{
    if (!GLDispatch_EnsureContext()) {
        fw::logf("%s - %@", "GLDispatch_CreateFBO", QStringLiteral("no gl context available yet"));
        return;
    }
    fbo->colorTextures[0] = 1281;
    fbo->colorTextures[1] = 1281;
    fbo->drawBuffers[0] = GL_COLOR_ATTACHMENT0_EXT;
    fbo->drawBuffers[1] = GL_COLOR_ATTACHMENT1_EXT;
    glGenFramebuffers(1, &fbo->framebuffer);
    glGenRenderbuffers(1, &fbo->renderbuffer);
    // With one texture the second entry keeps the value set above, so later code must go by
    // twoColorTextures and not by the name.
    OpenGL::GenTextures(fbo->twoColorTextures ? 2 : 1, fbo->colorTextures, "GLDispatch_CreateFBO");
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, fbo->framebuffer);
    GLStateCache* cache = OpenGL::CurrentStateCache();
    // The first bind makes each new name a rectangle texture, even when a zero size lets
    // GLDispatch_SetSize skip its own binding.
    for (int i = 0; i < (fbo->twoColorTextures ? 2 : 1); ++i) {
        if (cache)
            cache->BindTexture(cache->activeTexture, fbo->colorTextures[i], GL_TEXTURE_RECTANGLE_ARB);
        else
            glBindTexture(GL_TEXTURE_RECTANGLE_ARB, fbo->colorTextures[i]);
    }
    // Gives the textures and the renderbuffer their storage and attaches them; it also unbinds the
    // framebuffer bound above.
    GLDispatch_SetSize(fbo, fbo->allocatedWidth, fbo->allocatedHeight);
}

void GLDispatch_SetSize(FramebufferObject_OpenGL* fbo, uint32_t w, uint32_t h)
{
    const char* fn = "GLDispatch_SetSize";
    if (!GLDispatch_EnsureContext()) {
        fw::logf("%s - %@", fn, QStringLiteral("no gl context available yet"));
        return;
    }
    // Shares the count with begin, so a resize in the middle of drawing is logged, though it still
    // goes ahead.
    if (fbo->inUse++ > 0)
        fw::logf("%s - %@", fn, QStringLiteral("FramebufferObject already in use!"));
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, fbo->framebuffer);
    // All attachments come off before the storage is replaced. With a zero width or height nothing
    // is attached again.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_TEXTURE_RECTANGLE_ARB, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, fbo->framebuffer);
    if (w != 0 && h != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER_EXT, fbo->renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_STENCIL_EXT, GLsizei(w), GLsizei(h));
        // One packed renderbuffer serves as both depth and stencil, hence the two attachments of
        // the same name.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, fbo->renderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, fbo->renderbuffer);
        GLStateCache* cache = OpenGL::CurrentStateCache();
        // The loop below changes both the cache's record and GL's rectangle binding, so each is
        // saved separately.
        const GLuint cachedBefore = cache ? cache->boundTexture[cache->activeTexture] : 0;
        GLint boundBefore = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &boundBefore);
        for (int i = 0; i < (fbo->twoColorTextures ? 2 : 1); ++i) {
            if (cache)
                cache->BindTexture(cache->activeTexture, fbo->colorTextures[i], GL_TEXTURE_RECTANGLE_ARB);
            else
                glBindTexture(GL_TEXTURE_RECTANGLE_ARB, fbo->colorTextures[i]);
            glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            // Rectangle textures have no mipmaps and cannot repeat, which leaves plain filtering
            // and clamped edges.
            glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Null data reserves storage with undefined contents, so a resize does not carry the
            // old picture over.
            glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GLsizei(w), GLsizei(h), 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        }
        // Restored straight in GL and straight in the cache's record, so each returns to its own
        // earlier value even where the two differed.
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, GLuint(boundBefore));
        if (cache)
            cache->boundTexture[cache->activeTexture] = cachedBefore;
        glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB,
                                  fbo->colorTextures[0], 0);
        // Attaching texture 0 means no attachment, which is what a target with one texture needs
        // here.
        glFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_TEXTURE_RECTANGLE_ARB,
                                  fbo->twoColorTextures ? fbo->colorTextures[1] : 0, 0);
        // The status decides only what is logged; the new size is stored below whatever it is.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
        const int iw = int(w);
        const int ih = int(h);
        switch (status) {
        case GL_FRAMEBUFFER_COMPLETE_EXT:
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
            fw::logf("%s - %@ : %i, %i", fn, QStringLiteral("FramebufferObject: incomplete attachment! resolution"), iw, ih);
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
            fw::logf("%s - %@ : %i, %i", fn, QStringLiteral("FramebufferObject: incomplete missing attachment! resolution"),
                     iw, ih);
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
            fw::logf("%s - %@ : %i, %i", fn, QStringLiteral("FramebufferObject: incomplete dimensions! resolution"), iw, ih);
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
            fw::log(QStringLiteral("FramebufferObject: incomplete formats!"));
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
            fw::log(QStringLiteral("FramebufferObject: incomplete draw buffer!"));
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
            fw::log(QStringLiteral("FramebufferObject: incomplete read buffer!"));
            break;
        default: {
            fw::logf("%s - %@", fn, QStringLiteral("FramebufferObject: unsupported!"));
            const GLenum error = glGetError();
            if (error == GL_INVALID_FRAMEBUFFER_OPERATION_EXT)
                fw::logf("%s - %@ : %@", fn, QStringLiteral("glGetError()"),
                         QStringLiteral("GL_INVALID_FRAMEBUFFER_OPERATION"));
            else if (error != GL_NO_ERROR)
                fw::logf("%s - %@ : %i", fn, QStringLiteral("glGetError()"), int(error));
            break;
        }
        }
    }
    // Leaves framebuffer 0 bound, whatever was bound before, so a caller in the middle of drawing
    // must bind its own again.
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    // Stored for a zero size too: EnsureSize then sees a side of 0 and reallocates on the next
    // larger request.
    fbo->allocatedWidth = w;
    fbo->allocatedHeight = h;
    --fbo->inUse;
}

void GLDispatch_DeleteFBO(const GLDispatchDeleteFBODesc& names)
{
    GLDispatch_InGlobalContext([&names] {
        const int count = names.twoColorTextures ? 2 : 1;
        OpenGL::DeleteTextures(count, names.colorTextures);
        // GL may hand a deleted name out again, and a record still holding it would pass for the
        // new texture.
        GLDispatch_ForgetDeletedTextures(names.colorTextures, count);
        glDeleteRenderbuffers(1, &names.renderbuffer);
        glDeleteFramebuffers(1, &names.framebuffer);
    });
}
