#pragma once
// The one place that moves GL resource work (framebuffer objects, textures) to the main thread. Creating,
// resizing, reading and writing wait until the main thread has done the work; deleting does not. On the
// main thread the work runs at once, inside the call. A thread that holds a lock the main thread needs
// before it reaches its run loop must not call the waiting operations.

#include "Platform/Core/Object.h"
#include "Platform/GL/GL.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

namespace fw {
class BitmapImageRep;
}
class FramebufferObject_OpenGL;

// Base of every descriptor.
struct GLDispatchData {
    virtual ~GLDispatchData() = default;
};

template <class T>
struct GLDispatchRef : GLDispatchData {
    explicit GLDispatchRef(T* p) : pointer(p) {}
    T* pointer;  // not owned
};

struct GLDispatchFBODesc : GLDispatchData {
    FramebufferObject_OpenGL* fbo = nullptr;  // not owned
    uint32_t width = 0;
    uint32_t height = 0;
};

// Copies of the names: the framebuffer object may be gone when the work runs.
struct GLDispatchDeleteFBODesc : GLDispatchData {
    GLuint colorTextures[2] = {0, 0};
    bool twoColorTextures = false;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};

struct GLDispatchGetTextureDesc : GLDispatchData {
    QString imageName;
    fw::Ref<fw::BitmapImageRep> bitmap;
    bool clampToEdge = false;
    bool grayScale = false;
    bool filtering = false;
    int32_t logFlag = 0;
    GLuint* result = nullptr;  // the caller's slot, preset to 1281
};

struct GLDispatchSetTextureDesc : GLDispatchData {
    GLuint texture = 0;
    fw::Ref<fw::BitmapImageRep> bitmap;
    bool clampToEdge = false;
    bool grayScale = false;
    bool filtering = false;
};

struct GLDispatchDeleteTextureDesc : GLDispatchData {
    GLuint texture = 0;
    QString call;
};

// Carries one descriptor to the main thread; releasing the wrap deletes the descriptor.
class GLDispatchPtrWrap : public fw::Object {
    FW_OBJECT(GLDispatchPtrWrap, fw::Object)
public:
    GLDispatchPtrWrap() = default;
    void initWithPointer(GLDispatchData* pointer) { _pointer.reset(pointer); }
    // Plain initialisation is not allowed: a wrap always carries a descriptor.
    void init();
    GLDispatchData* pointerValue() const { return _pointer.get(); }

private:
    std::unique_ptr<GLDispatchData> _pointer;
};

class GLDispatch : public fw::Object {
    FW_OBJECT(GLDispatch, fw::Object)
public:
    static void performCreateFramebufferObjectOpenGL(FramebufferObject_OpenGL* fbo);
    static void performSetSizeForFramebufferObjectOpenGL(FramebufferObject_OpenGL* fbo, uint32_t width, uint32_t height);
    static void performDeleteFramebufferObjectOpenGL(const GLDispatchDeleteFBODesc& names);
    static GLuint performGetTextureFromBitmapImageRep(fw::BitmapImageRep* bitmap, const QString& imageName,
                                                      bool clampToEdge, bool grayScale, bool filtering, int logFlag);
    static void performSetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* bitmap, bool clampToEdge,
                                                    bool grayScale, bool filtering);
    static void performDeleteTexture(GLuint texture, const QString& call);

    GLDispatch() = default;

private:
    static GLDispatch* _shared();
    void _perform(void (GLDispatch::*operation)(GLDispatchPtrWrap*), fw::Ref<GLDispatchPtrWrap> wrap, bool wait);
    void _createFBO_BLOCKING(GLDispatchPtrWrap* wrap);
    void _resizeFBO_BLOCKING(GLDispatchPtrWrap* wrap);
    void _deleteFBO_nb(GLDispatchPtrWrap* wrap);
    void _getTexture_BLOCKING(GLDispatchPtrWrap* wrap);
    void _setTexture_BLOCKING(GLDispatchPtrWrap* wrap);
    void _deleteTexture_nb(GLDispatchPtrWrap* wrap);
};

// The bodies, run on the main thread.
void GLDispatch_CreateFBO(FramebufferObject_OpenGL* fbo);
void GLDispatch_SetSize(FramebufferObject_OpenGL* fbo, uint32_t width, uint32_t height);
void GLDispatch_DeleteFBO(const GLDispatchDeleteFBODesc& names);
GLuint GLDispatch_GetTextureFromBitmapImageRep(const QString& imageName, fw::BitmapImageRep* bitmap, bool clampToEdge,
                                               bool grayScale, bool filtering);
void GLDispatch_SetTextureFromBitmapImageRep(GLuint texture, fw::BitmapImageRep* bitmap, bool clampToEdge,
                                             bool filtering);
void GLDispatch_DeleteTexture(GLuint texture);
// Makes the global context current on the main thread when no context is; whether one is current.
bool GLDispatch_EnsureContext();
// Runs the work with the global context current, then makes the previous context current again.
void GLDispatch_InGlobalContext(const std::function<void()>& work);
// Drops deleted names from the current state cache.
void GLDispatch_ForgetDeletedTextures(const GLuint* names, int count);
// Power-of-two size of a side, in 32-bit floats as the texture upload computes it.
int GLDispatch_PowerOfTwoCeil(int side);
