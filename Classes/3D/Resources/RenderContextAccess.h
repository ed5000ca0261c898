#pragma once
// What materials and mesh drawing need of the render context and of the GL state cache. The
// scene's render context supplies both; drawing happens on the thread that holds the GL context.

#include <cstdint>
#include <vector>

class BufferObject;
class DocumentHandle;
class LightMapContainer;

// GL state changes that the state cache skips when they are already current.
class GLStateAccess {
public:
    virtual ~GLStateAccess() = default;
    virtual void ActiveTexture(int unit) = 0;
    virtual void SetTexture2D(int unit, bool enabled) = 0;
    virtual void BindTexture2D(int unit, unsigned int id) = 0;
    virtual void SetEnabled(unsigned int capability, bool enabled) = 0;
    virtual void BlendFunc(unsigned int source, unsigned int destination) = 0;
    virtual void DepthFunc(unsigned int function) = 0;
    virtual void CullFace(unsigned int mode) = 0;
};

// Every call goes straight to GL (no cache).
class PlainGLState : public GLStateAccess {
public:
    void ActiveTexture(int unit) override;
    void SetTexture2D(int unit, bool enabled) override;
    void BindTexture2D(int unit, unsigned int id) override;
    void SetEnabled(unsigned int capability, bool enabled) override;
    void BlendFunc(unsigned int source, unsigned int destination) override;
    void DepthFunc(unsigned int function) override;
    void CullFace(unsigned int mode) override;
};

class RenderContextAccess {
public:
    enum ClientArray { VertexArray, NormalArray, ColorArray, TexCoordArray };

    virtual ~RenderContextAccess() = default;

    // Materials.
    virtual int RenderPass() const = 0;  // bit 0x8000: the blended pass
    virtual void SetSkipGeometryNodes(bool skip) = 0;
    virtual bool OutOfViewGap() const = 0;
    // The top render state has a camera ceiling group (no state: false).
    virtual bool RenderStateHasCameraCeilingGroup() const = 0;
    virtual DocumentHandle* Document() const = 0;
    virtual unsigned int SharedOpaqueGlassTexture() = 0;
    virtual GLStateAccess& StateCache() = 0;

    // Meshes.
    virtual int LightingMode() const = 0;
    virtual bool UseColorBuffer() const = 0;
    virtual void SetErrorOccurred() = 0;
    // Puts the buffer on the bound-buffer stack and binds it; false (and off the stack again)
    // when a writer holds it.
    virtual bool PushBufferObject(BufferObject* buffer) = 0;
    // Takes the top off, unbinds it and rebinds the one below.
    virtual void PopBufferObject() = 0;
    virtual void BindVertexArray(BufferObject* buffer, int index) = 0;
    virtual void BindNormalArray(BufferObject* buffer, int index) = 0;
    virtual void BindColorArray(BufferObject* buffer, int index) = 0;
    virtual void BindTexCoordArray(int unit, BufferObject* buffer, int index) = 0;
    virtual void DisableClientArray(ClientArray kind, int unit) = 0;
    virtual void BeginGLAccess(int a, int b) = 0;
    virtual void EndGLAccess() = 0;
    virtual void DrawArrays(uint32_t vertexCount) = 0;
    virtual void DrawElements(const std::vector<int>& indices) = 0;
    virtual bool IsValidLightMapContainer(LightMapContainer* tile) = 0;
    virtual unsigned int LightMapID(LightMapContainer* tile) = 0;
    virtual unsigned int SpecularMapID(LightMapContainer* tile) = 0;
};
