#pragma once
// A mirror of the GL state the renderer changes most, one per GL context, so that state is changed only
// when the cached value differs. The cache is trusted: code that changes this state behind its back
// records the change here.

#include "Platform/GL/GL.h"

#include <QtCore/QStringList>
#include <memory>

namespace fw {
class GLContext;
}

class GLStateCache {
public:
    static constexpr int kTextureUnits = 4;

    bool enableCullFace = false;
    bool enableClipPlane0 = false;
    bool enableLighting = false;
    bool enableStencilTest = false;
    bool enableBlend = false;
    GLint blendFunc[2] = {0, 0};  // source, destination
    GLint depthFunc = 0;
    GLint cullFace = 0;
    int activeTexture = 0;                      // unit index
    GLuint boundTexture[kTextureUnits] = {};    // per unit, whatever the target
    // The target boundTexture was bound to: a rectangle texture cannot be bound again as a 2D one.
    GLenum boundTarget[kTextureUnits] = {GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D};
    bool texture2DEnabled[kTextureUnits] = {};
    int clientActiveTexture = 0;
    bool vertexArrayEnabled = false;
    bool normalArrayEnabled = false;
    bool colorArrayEnabled = false;
    bool texCoordArrayEnabled[kTextureUnits] = {};
    // GL_ARRAY_BUFFER; kUnknownArrayBuffer when a delete may have changed it behind the cache.
    static constexpr GLuint kUnknownArrayBuffer = ~GLuint(0);
    GLuint arrayBuffer = 0;
    // The current GL colour while colorKnown; in a saved copy, the colour to restore. Colours set
    // through SetColor are known without asking GL (a read waits for the driver's queue).
    GLfloat color[4] = {0, 0, 0, 0};
    bool colorKnown = false;
    fw::GLContext* context = nullptr;

    GLStateCache() = default;
    // Reads every field from the context, which is current.
    explicit GLStateCache(fw::GLContext* ctx);
    GLStateCache(const GLStateCache&) = default;
    GLStateCache& operator=(const GLStateCache&) = default;

    void ReadState();
    // Binds the name to GL_ARRAY_BUFFER unless the cache knows it bound (through this cache, or
    // straight to GL without one; 0 for client arrays).
    static void BindArrayBuffer(GLuint name);

    // A copy of the current cache with the current GL colour; Restore sets GL back to it where it differs.
    static std::unique_ptr<GLStateCache> Save();
    static void Restore(std::unique_ptr<GLStateCache> copy);

    void Log() const;
    QStringList LogLines() const;

    // The cache idiom.
    void SetActiveTexture(int unit);
    // Binds on the unit (made active first) unless the cached name and target are already t's.
    void BindTexture(int unit, GLuint t, GLenum target = GL_TEXTURE_2D);
    void SetTexture2DEnabled(int unit, bool on);  // makes the unit active first
    void SetCullFaceEnabled(bool on);
    void SetClipPlane0Enabled(bool on);
    void SetLightingEnabled(bool on);
    void SetStencilTestEnabled(bool on);
    void SetBlendEnabled(bool on);
    void SetBlendFunc(GLint source, GLint destination);
    void SetDepthFunc(GLint func);
    void SetCullFace(GLint face);
    void SetClientActiveTexture(int unit);
    void SetColor(const GLfloat rgba[4]);
    // After GL changed the colour behind the cache (an attribute pop, a colour array).
    void ForgetColor() { colorKnown = false; }

private:
    static void setCapability(bool& flag, GLenum cap, bool on);
};
