/*
 * Packs a request's arguments into a heap descriptor, hands it to the main run loop and runs the
 * matching GL body there. The perform methods fill the descriptor, wrapOf puts it in a wrap,
 * _perform posts a member function, and that function unpacks it with descOf and calls a free
 * GLDispatch_ function. Texture uploads borrow unit 0 through the current GLStateCache, or
 * straight from GL without one, and put the earlier binding back. Deleting a texture runs in the
 * global context and clears its name from the cache current there.
 */
#include "Classes/3D/Resources/GLDispatch.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLTexture.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GLContext.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <cmath>
#include <cstring>
#include <vector>

FW_DEFINE_CLASS(GLDispatchPtrWrap, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(GLDispatch, fw::Object, fw::NotArchivable)

void GLDispatchPtrWrap::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[GLDispatchPtrWrap init]", className());
}

GLDispatch* GLDispatch::_shared()
{
    // The leaked reference keeps the object alive to the end of the process, because the lambdas
    // posted by _perform hold it as a bare pointer.
    static GLDispatch* shared = fw::make<GLDispatch>().leak();
    return shared;
}

// The lambda owns the wrap, so a call that does not wait can return while the descriptor lives on
// in the queue. With wait true the descriptor may point at the caller's stack or at objects it
// does not own.
void GLDispatch::_perform(void (GLDispatch::*operation)(GLDispatchPtrWrap*), fw::Ref<GLDispatchPtrWrap> wrap, bool wait)
{
    fw::RunLoop::main().performOnMainThread(
        [this, operation, wrap = std::move(wrap)]() mutable {
            (this->*operation)(wrap.get());
            wrap = {};  // the main-thread operation lets the wrap go
        },
        wait);
}

namespace {

// Takes ownership of desc, which must come from new; the wrap deletes it through GLDispatchData's
// virtual destructor.
template <class D>
fw::Ref<GLDispatchPtrWrap> wrapOf(D* desc)
{
    auto wrap = fw::make<GLDispatchPtrWrap>();
    wrap->initWithPointer(desc);
    return wrap;
}

// The cast is unchecked: D must be the type the perform method allocated for this operation, so
// the two sides change together.
template <class D>
D* descOf(GLDispatchPtrWrap* wrap)
{
    return static_cast<D*>(wrap->pointerValue());
}

void makeGlobalContextCurrent()
{
    // Without the global-context mutex: the work may run inline for a caller that holds it.
    if (fw::GLContext* global = fw::GLContext::existingGlobalContext())
        OpenGL::MakeCurrentContext(global);
}

// Name and target are kept together because GL has a separate binding per target on each unit.
struct Binding {
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;
};

// Binding on unit 0 through the cache (directly when no cache is current).
Binding boundOnUnit0()
{
    if (GLStateCache* c = OpenGL::CurrentStateCache())
        return {c->boundTexture[0], c->boundTarget[0]};
    GLint b = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &b);
    return {GLuint(b), GL_TEXTURE_2D};
}

// Leaves unit 0 active on both paths. The calls in specify rely on that, since they act on the
// active unit's texture.
void bindOnUnit0(Binding b)
{
    if (GLStateCache* c = OpenGL::CurrentStateCache()) {
        c->BindTexture(0, b.name, b.target);
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(b.target, b.name);
}

// The bitmap's rows, last row first (GL's first row is the bottom one).
std::vector<uchar> reversedRows(const fw::BitmapImageRep& bitmap)
{
    const int bpr = bitmap.bytesPerRow();
    const int h = bitmap.pixelsHigh();
    std::vector<uchar> rows(size_t(bpr) * size_t(h));
    // With h = 3, result row 0 comes from bitmap row 2 and result row 2 from bitmap row 0. Padding
    // is copied too, so the stride stays bytesPerRow.
    for (int y = 0; y < h; ++y)
        std::memcpy(rows.data() + size_t(y) * size_t(bpr), bitmap.bitmapData() + size_t(h - 1 - y) * size_t(bpr),
                    size_t(bpr));
    return rows;
}

// Pixel format by bits per pixel; 0 for a layout without a defined upload.
GLenum formatForBitsPerPixel(int bpp)
{
    switch (bpp) {
    case 8: return GL_LUMINANCE;
    case 24: return GL_RGB;
    case 32: return GL_RGBA;
    default: return 0;
    }
}

// Fills the 2D texture bound on the active unit; the caller binds it first. The format must be the
// nonzero one formatForBitsPerPixel gave for this bitmap, which also keeps bytesPerPixel at 1, 3
// or 4 and never zero.
void specify(const fw::BitmapImageRep& bitmap, GLint internalFormat, GLenum format, bool clampToEdge, bool filtering)
{
    const std::vector<uchar> rows = reversedRows(bitmap);
    const int w = bitmap.pixelsWide();
    const int h = bitmap.pixelsHigh();
    // Rows are packed as the bitmap keeps them, not padded to four bytes.
    GLint alignment = 4;
    GLint rowLength = 0;
    // These settings belong to the context, not to the texture. They are put back at the end, or
    // later uploads would inherit this bitmap's stride.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int bytesPerPixel = bitmap.bitsPerPixel() / 8;
    // GL counts the row length in pixels: 1024 bytes per row at 32 bits gives 256, even if the
    // picture is narrower.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.bytesPerRow() / bytesPerPixel);
    if (filtering) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, w, h, format, GL_UNSIGNED_BYTE, rows.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, rows.data());
        // GL's default minifying filter expects mipmaps. With level 0 alone the texture would be
        // incomplete until this is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Otherwise the wrap mode is left alone: a new texture keeps GL's default of repeating, an
    // existing one what it was last given.
    if (clampToEdge) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

}  // namespace

// --- class operations (any thread) ---

void GLDispatch::performCreateFramebufferObjectOpenGL(FramebufferObject_OpenGL* fbo)
{
    _shared()->_perform(&GLDispatch::_createFBO_BLOCKING, wrapOf(new GLDispatchRef<FramebufferObject_OpenGL>(fbo)), true);
}

void GLDispatch::performSetSizeForFramebufferObjectOpenGL(FramebufferObject_OpenGL* fbo, uint32_t width, uint32_t height)
{
    auto* desc = new GLDispatchFBODesc();
    desc->fbo = fbo;
    desc->width = width;
    desc->height = height;
    _shared()->_perform(&GLDispatch::_resizeFBO_BLOCKING, wrapOf(desc), true);
}

void GLDispatch::performDeleteFramebufferObjectOpenGL(const GLDispatchDeleteFBODesc& names)
{
    // The names are copied to the heap because this call does not wait, and the caller's struct
    // may be gone first.
    _shared()->_perform(&GLDispatch::_deleteFBO_nb, wrapOf(new GLDispatchDeleteFBODesc(names)), false);
}

GLuint GLDispatch::performGetTextureFromBitmapImageRep(fw::BitmapImageRep* bitmap, const QString& imageName,
                                                       bool clampToEdge, bool grayScale, bool filtering, int logFlag)
{
    // The main thread writes the name into this local through desc->result, which is valid just
    // because _perform waits.
    GLuint result = GLTexture::kNoTexture;
    auto* desc = new GLDispatchGetTextureDesc();
    desc->imageName = imageName;
    desc->bitmap = fw::Ref<fw::BitmapImageRep>(bitmap);
    desc->clampToEdge = clampToEdge;
    desc->grayScale = grayScale;
    desc->filtering = filtering;
    desc->logFlag = logFlag;
    desc->result = &result;
    // With a reference kept here, the descriptor outlives the lambda's release and is destroyed on
    // the calling thread.
    fw::Ref<GLDispatchPtrWrap> wrap = wrapOf(desc);
    _shared()->_perform(&GLDispatch::_getTexture_BLOCKING, wrap, true);
    wrap = {};  // the caller lets this wrap go, after the wait
    return result;
}

void GLDispatch::performSetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* bitmap, bool clampToEdge,
                                                     bool grayScale, bool filtering)
{
    auto* desc = new GLDispatchSetTextureDesc();
    desc->texture = texture;
    desc->bitmap = fw::Ref<fw::BitmapImageRep>(bitmap);
    desc->clampToEdge = clampToEdge;
    desc->grayScale = grayScale;
    desc->filtering = filtering;
    _shared()->_perform(&GLDispatch::_setTexture_BLOCKING, wrapOf(desc), true);
}

void GLDispatch::performDeleteTexture(GLuint texture, const QString& call)
{
    auto* desc = new GLDispatchDeleteTextureDesc();
    desc->texture = texture;
    desc->call = call;
    _shared()->_perform(&GLDispatch::_deleteTexture_nb, wrapOf(desc), false);
}

// --- main-thread operations ---

void GLDispatch::_createFBO_BLOCKING(GLDispatchPtrWrap* wrap)
{
    GLDispatch_CreateFBO(descOf<GLDispatchRef<FramebufferObject_OpenGL>>(wrap)->pointer);
}

void GLDispatch::_resizeFBO_BLOCKING(GLDispatchPtrWrap* wrap)
{
    auto* d = descOf<GLDispatchFBODesc>(wrap);
    GLDispatch_SetSize(d->fbo, d->width, d->height);
}

void GLDispatch::_deleteFBO_nb(GLDispatchPtrWrap* wrap)
{
    GLDispatch_DeleteFBO(*descOf<GLDispatchDeleteFBODesc>(wrap));
}

void GLDispatch::_getTexture_BLOCKING(GLDispatchPtrWrap* wrap)
{
    auto* d = descOf<GLDispatchGetTextureDesc>(wrap);
    *d->result = GLDispatch_GetTextureFromBitmapImageRep(d->imageName, d->bitmap.get(), d->clampToEdge, d->grayScale,
                                                         d->filtering);
}

void GLDispatch::_setTexture_BLOCKING(GLDispatchPtrWrap* wrap)
{
    auto* d = descOf<GLDispatchSetTextureDesc>(wrap);
    GLDispatch_SetTextureFromBitmapImageRep(d->texture, d->bitmap.get(), d->clampToEdge, d->filtering);
}

void GLDispatch::_deleteTexture_nb(GLDispatchPtrWrap* wrap)
{
    GLDispatch_DeleteTexture(descOf<GLDispatchDeleteTextureDesc>(wrap)->texture);
}

// --- bodies ---

bool GLDispatch_EnsureContext()
{
    // Any current context will do. The second check is needed because makeGlobalContextCurrent
    // does nothing when no global context exists.
    if (fw::GLContext::anyContextIsCurrent())
        return true;
    makeGlobalContextCurrent();
    return fw::GLContext::anyContextIsCurrent();
}

// Call it with the context of the deletion still current, as the cache belongs to a context. With
// names 7 and 9, units holding 7, 3, 9, 0 end as 0, 3, 0, 0.
void GLDispatch_ForgetDeletedTextures(const GLuint* names, int count)
{
    // GL unbinds a deleted texture in the current context; the cache must not keep the name, which GL may
    // hand out again.
    if (GLStateCache* cache = OpenGL::CurrentStateCache())
        for (GLuint& bound : cache->boundTexture)
            for (int i = 0; i < count; ++i)
                if (bound == names[i])
                    bound = 0;
}

int GLDispatch_PowerOfTwoCeil(int side)
{
    // For 300 the logarithm is about 8.23, rounded up to 9, giving 512; 256 gives exactly 8 and
    // stays 256. The side must be positive, since the logarithm of 0 is not finite.
    const float e = std::ceil(std::log2(float(side)));
    return int(std::lround(std::pow(2.0f, e)));
}

// Returns a new name, or kNoTexture without a context, an image or a usable pixel depth. Those
// checks come before GenTextures, so a failed call leaves no name behind. On success unit 0 stays
// active.
GLuint GLDispatch_GetTextureFromBitmapImageRep(const QString& imageName, fw::BitmapImageRep* given, bool clampToEdge,
                                               bool grayScale, bool filtering)
{
    const char* fn = "GLDispatch_GetTextureFromBitmapImageRep";
    fw::Ref<fw::BitmapImageRep> bitmap(given);
    if (!fw::GLContext::globalGLContextExists())
        fw::logf("%s - %@ : %@", fn, QStringLiteral("no gl context available yet"), imageName);
    if (!GLDispatch_EnsureContext()) {
        // Nothing to upload into: no name can be made.
        return GLTexture::kNoTexture;
    }
    if (bitmap) {
        // Sides are rounded up, then capped. With a limit of 4096, 300 x 200 becomes 512 x 256 and
        // 5000 x 100 becomes 4096 x 128. Proportions may change, but coordinates from 0 to 1 still
        // span the whole picture.
        const int maxSize = OpenGL::SharedLimits()[1];
        const int w = bitmap->pixelsWide();
        const int h = bitmap->pixelsHigh();
        const int W = GLDispatch_PowerOfTwoCeil(w);
        const int H = GLDispatch_PowerOfTwoCeil(h);
        if (!(w == W && h == H && W <= maxSize && H <= maxSize))
            bitmap = bitmap->stretchedTo(std::min(W, maxSize), std::min(H, maxSize));
    }
    if (!bitmap) {
        fw::logf("%s - %@ : %@", fn, QStringLiteral("NULL image"), imageName);
        return GLTexture::kNoTexture;
    }
    const int bpp = bitmap->bitsPerPixel();
    const GLenum format = formatForBitsPerPixel(bpp);
    if (!format) {
        // No defined upload: reading the rows as another layout would run past them.
        fw::logf("%s - %@ : %@, %i", fn, QStringLiteral("Invalid BitsPerPixel"), imageName, bpp);
        return GLTexture::kNoTexture;
    }
    // An 8-bit bitmap without grayScale is stored as GL_RGB, with GL repeating the luminance in
    // all three components. With grayScale a colour bitmap keeps just its red component, which GL
    // takes as luminance.
    const GLint internalFormat = grayScale ? GL_LUMINANCE : (bpp == 32 ? GL_RGBA : GL_RGB);

    GLuint texture = 0;
    OpenGL::GenTextures(1, &texture, fn);
    // These binds go straight to GL on whichever unit is active. The earlier name is bound again
    // at once, so the cache still matches.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    const Binding previousOnUnit0 = boundOnUnit0();
    bindOnUnit0({texture, GL_TEXTURE_2D});
    specify(*bitmap, internalFormat, format, clampToEdge, filtering);
    bindOnUnit0(previousOnUnit0);
    return texture;
}

// Replaces the image of an existing texture at the bitmap's own size, without the stretching done
// for new textures. On a null bitmap, no context or an unusable depth, the old content stays.
void GLDispatch_SetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* given, bool clampToEdge,
                                             bool filtering)
{
    const char* fn = "GLDispatch_SetTextureFromBitmapImageRep";
    fw::Ref<fw::BitmapImageRep> bitmap(given);
    if (!fw::GLContext::globalGLContextExists())
        fw::logf("%s - %@", fn, QStringLiteral("no gl context yet"));
    if (!bitmap) {
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("fpImage"));
        return;
    }
    if (!GLDispatch_EnsureContext())
        return;
    const GLenum format = formatForBitsPerPixel(bitmap->bitsPerPixel());
    if (!format) {
        fw::logf("%s - %@", fn, QStringLiteral("Invalid BitsPerPixel"));
        return;
    }
    GLStateCache* cache = OpenGL::CurrentStateCache();
    // Read before unit 0 is made active, so that the last step can return to the caller's unit.
    const int rememberedUnit = cache ? cache->activeTexture : 0;
    const Binding previousOnUnit0 = boundOnUnit0();
    bindOnUnit0({texture, GL_TEXTURE_2D});
    specify(*bitmap, GLint(format), format, clampToEdge, filtering);
    bindOnUnit0(previousOnUnit0);
    if (cache)
        cache->SetActiveTexture(rememberedUnit);
}

void GLDispatch_InGlobalContext(const std::function<void()>& work)
{
    // A delete may run inline inside another context's drawing: that context is current again afterwards.
    fw::GLContext* previous = fw::GLContext::currentContext();
    // If nothing was current before, the global context stays current after the work.
    makeGlobalContextCurrent();
    work();
    if (previous && previous != fw::GLContext::existingGlobalContext())
        OpenGL::MakeCurrentContext(previous);
}

void GLDispatch_DeleteTexture(GLuint texture)
{
    // Both steps run under one context switch, because the name must leave the cache of the
    // context that deleted it.
    GLDispatch_InGlobalContext([texture] {
        OpenGL::DeleteTextures(1, &texture);
        GLDispatch_ForgetDeletedTextures(&texture, 1);
    });
}
