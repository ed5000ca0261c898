/*
 * Sets up an offscreen GL 2.1 context with its own framebuffer and passes a mesh's drawing calls
 * straight on to fixed-function GL. The context must be current before a preview target is made or
 * anything is drawn. Buffers are pushed before their arrays are bound and popped afterwards, and
 * popping binds the buffer below again. Array state stays enabled in GL until DisableClientArray
 * turns it off.
 */
#include "GLTestSupport.h"

#include "Classes/3D/Resources/BufferObject.h"

// Has to come before the GL headers: glext.h declares its functions only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

OffscreenGL::OffscreenGL(int w, int h)
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    // On failure fbo stays null, which is what ok() reports.
    if (!context.create() || !context.makeCurrent(&surface))
        return;
    QOpenGLFramebufferObjectFormat f;
    f.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, f);
    fbo->bind();
    glViewport(0, 0, w, h);
}

OffscreenGL::~OffscreenGL()
{
    // The framebuffer's GL objects must be freed while their context is still current, so this
    // comes before doneCurrent().
    fbo.reset();
    context.doneCurrent();
}

FramebufferPreviewTarget::FramebufferPreviewTarget(int w, int h)
    : fbo(w, h, QOpenGLFramebufferObject::CombinedDepthStencil)
{
}

void FramebufferPreviewTarget::ReadRGBA(uint8_t* buffer, int w, int h)
{
    fbo.bind();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    // Goes back to the default framebuffer, not to the one bound before the call.
    fbo.release();
}

bool DirectRenderContext::PushBufferObject(BufferObject* buffer)
{
    // A buffer that fails to bind is not stacked, so the caller must not pop after false.
    if (!buffer->Bind())
        return false;
    bound.push_back(buffer);
    return true;
}

void DirectRenderContext::PopBufferObject()
{
    if (bound.empty())
        return;
    bound.back()->Unbind();
    bound.pop_back();
    if (!bound.empty())
        bound.back()->Rebind();
}

void DirectRenderContext::BindVertexArray(BufferObject* b, int index)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    // Stride 0 means tightly packed: three floats or 12 bytes per vertex.
    glVertexPointer(3, GL_FLOAT, 0, b->GetArray(index));
}

void DirectRenderContext::BindNormalArray(BufferObject* b, int index)
{
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, b->GetArray(index));
}

void DirectRenderContext::BindColorArray(BufferObject* b, int index)
{
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, b->GetArray(index));
}

void DirectRenderContext::BindTexCoordArray(int unit, BufferObject* b, int index)
{
    glClientActiveTexture(GL_TEXTURE0 + unit);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, b->GetArray(index));
    // Back to unit 0, so that later client calls which name no unit act on that one.
    glClientActiveTexture(GL_TEXTURE0);
}

void DirectRenderContext::DisableClientArray(ClientArray kind, int unit)
{
    switch (kind) {
    case VertexArray:
        glDisableClientState(GL_VERTEX_ARRAY);
        break;
    case NormalArray:
        glDisableClientState(GL_NORMAL_ARRAY);
        break;
    case ColorArray:
        glDisableClientState(GL_COLOR_ARRAY);
        break;
    case TexCoordArray:
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        break;
    }
}

void DirectRenderContext::DrawArrays(uint32_t n)
{
    ++draws;
    // n counts vertices, not triangles: 6 draws two triangles.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(n));
}

void DirectRenderContext::DrawElements(const std::vector<int>& indices)
{
    ++draws;
    // The indices are read from client memory, so no element array buffer may be bound here.
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
}
