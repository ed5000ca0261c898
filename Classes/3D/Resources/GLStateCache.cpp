/*
 * Mirrors part of a context's GL state in plain fields and skips GL calls that would change
 * nothing. ReadState fills the mirror from GL, and the setters then compare, call GL and record
 * the new value, so a setter must run while its own context is current. Save copies the current
 * mirror, and Restore replays such a copy through the setters, so that GL and the mirror move
 * together. Texture state is kept per unit, which makes the active unit part of nearly every
 * texture step.
 */
#include "Classes/3D/Resources/GLStateCache.h"

#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GLContext.h"

namespace {

// For GL_TEXTURE_2D the answer is that of the active unit, and for GL_TEXTURE_COORD_ARRAY that of
// the client-active unit, so ReadState selects the unit before asking.
bool isOn(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("YES") : QStringLiteral("NO");
}

}  // namespace

GLStateCache::GLStateCache(fw::GLContext* ctx) : context(ctx)
{
    ReadState();
}

// Discards what the mirror held and asks GL for everything but the colour, which is left unknown
// until Save needs it.
void GLStateCache::ReadState()
{
    colorKnown = false;
    enableCullFace = isOn(GL_CULL_FACE);
    enableClipPlane0 = isOn(GL_CLIP_PLANE0);
    enableLighting = isOn(GL_LIGHTING);
    enableStencilTest = isOn(GL_STENCIL_TEST);
    enableBlend = isOn(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &blendFunc[0]);
    glGetIntegerv(GL_BLEND_DST, &blendFunc[1]);
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Stored as an index, so GL_TEXTURE2 becomes 2. It is read before the loop below, which
    // changes the active unit.
    activeTexture = active - GL_TEXTURE0;
    for (int u = 0; u < kTextureUnits; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        boundTexture[u] = GLuint(bound);
        // Just the 2D binding is queried, so a texture bound to another target is not seen here.
        boundTarget[u] = GL_TEXTURE_2D;
        texture2DEnabled[u] = isOn(GL_TEXTURE_2D);
    }
    GLint clientActive = GL_TEXTURE0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    clientActiveTexture = clientActive - GL_TEXTURE0;
    GLint arrayBinding = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    arrayBuffer = GLuint(arrayBinding);
    vertexArrayEnabled = isOn(GL_VERTEX_ARRAY);
    normalArrayEnabled = isOn(GL_NORMAL_ARRAY);
    colorArrayEnabled = isOn(GL_COLOR_ARRAY);
    for (int u = 0; u < kTextureUnits; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        texCoordArrayEnabled[u] = isOn(GL_TEXTURE_COORD_ARRAY);
    }
    // The loops leave the last unit selected on both sides. GL goes back to the units it had,
    // which are the ones recorded above.
    glActiveTexture(GL_TEXTURE0 + activeTexture);
    glClientActiveTexture(GL_TEXTURE0 + clientActiveTexture);
}

// With kUnknownArrayBuffer recorded, no ordinary name matches, so the next call binds and the
// mirror is right again. Without a cache each call binds.
void GLStateCache::BindArrayBuffer(GLuint name)
{
    GLStateCache* c = OpenGL::CurrentStateCache();
    if (c && c->arrayBuffer == name)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    if (c)
        c->arrayBuffer = name;
}

std::unique_ptr<GLStateCache> GLStateCache::Save()
{
    GLStateCache* current = OpenGL::CurrentStateCache();
    if (!current) {
        fw::logf("%s - %@ == NULL", "Save", QStringLiteral("currentStateCache"));
        return nullptr;
    }
    // The colour is read from GL at most once while it stays known. It goes into the current cache
    // first, so the copy made below carries it too.
    if (!current->colorKnown) {
        glGetFloatv(GL_CURRENT_COLOR, current->color);
        current->colorKnown = true;
    }
    return std::make_unique<GLStateCache>(*current);
}

// Consumes the copy. Setters run on the current cache, not on the copy, and compare with present
// values, so unchanged state costs no GL call. The client array flags and arrayBuffer in the copy
// are not applied.
void GLStateCache::Restore(std::unique_ptr<GLStateCache> copy)
{
    GLStateCache* c = OpenGL::CurrentStateCache();
    if (!copy || !c) {
        fw::logf("%s - %@ == NULL", "Restore", !copy ? QStringLiteral("copy") : QStringLiteral("currentStateCache"));
        return;
    }
    c->SetCullFaceEnabled(copy->enableCullFace);
    c->SetClipPlane0Enabled(copy->enableClipPlane0);
    c->SetLightingEnabled(copy->enableLighting);
    c->SetStencilTestEnabled(copy->enableStencilTest);
    c->SetBlendEnabled(copy->enableBlend);
    c->SetBlendFunc(copy->blendFunc[0], copy->blendFunc[1]);
    c->SetDepthFunc(copy->depthFunc);
    c->SetCullFace(copy->cullFace);
    for (int u = 0; u < kTextureUnits; ++u) {
        c->BindTexture(u, copy->boundTexture[u], copy->boundTarget[u]);
        c->SetTexture2DEnabled(u, copy->texture2DEnabled[u]);
    }
    // Must follow the loop, since binding and enabling per unit move the active unit.
    c->SetActiveTexture(copy->activeTexture);
    c->SetColor(copy->color);
}

// Sends the colour without comparing, unlike the other setters.
void GLStateCache::SetColor(const GLfloat rgba[4])
{
    glColor4fv(rgba);
    for (int i = 0; i < 4; ++i)
        color[i] = rgba[i];
    colorKnown = true;
}

QStringList GLStateCache::LogLines() const
{
    QStringList lines;
    auto add = [&lines](const QString& text) { lines << fw::format("%s - %@", "Log", text); };
    add(fw::format("enableCullFace=%@", yesNo(enableCullFace)));
    add(fw::format("enableClipPlane0=%@", yesNo(enableClipPlane0)));
    add(fw::format("enableLighting=%@", yesNo(enableLighting)));
    add(fw::format("enableStencilTest=%@", yesNo(enableStencilTest)));
    add(fw::format("enableBlend=%@", yesNo(enableBlend)));
    add(fw::format("blendFunc=%i, %i", blendFunc[0], blendFunc[1]));
    add(fw::format("depthFunc=%i", depthFunc));
    add(fw::format("cullFace=%i", cullFace));
    GLint polygonMode[2] = {0, 0};
    // Polygon mode is not mirrored. It is asked from GL, so the context must be current even for
    // logging.
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    add(fw::format("polygonMode=%i, %i", polygonMode[0], polygonMode[1]));
    add(fw::format("activeTexture=%i", activeTexture));
    for (int u = 0; u < kTextureUnits; ++u)
        add(fw::format("boundTexture_%i=%@ %i", u,
                       texture2DEnabled[u] ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                       int(boundTexture[u])));
    add(fw::format("context=%p", static_cast<const void*>(context)));
    add(QStringLiteral(" "));
    return lines;
}

void GLStateCache::Log() const
{
    for (const QString& line : LogLines())
        fw::log(line);
}

// The flag is one of the mirror's own fields, passed by reference so that it changes together with
// GL. For a per-unit capability the caller activates the unit first.
void GLStateCache::setCapability(bool& flag, GLenum cap, bool on)
{
    if (flag == on)
        return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    flag = on;
}

void GLStateCache::SetActiveTexture(int unit)
{
    if (activeTexture != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        activeTexture = unit;
    }
}

// The unit becomes active even when the binding already matches, so callers may go on to work on
// that texture. The unit indexes the arrays directly and must be from 0 to kTextureUnits - 1.
void GLStateCache::BindTexture(int unit, GLuint t, GLenum target)
{
    SetActiveTexture(unit);
    if (boundTexture[unit] != t || boundTarget[unit] != target) {
        glBindTexture(target, t);
        boundTexture[unit] = t;
        boundTarget[unit] = target;
    }
}

void GLStateCache::SetTexture2DEnabled(int unit, bool on)
{
    // This early exit leaves the active unit as it was; the unit is switched just when GL has to
    // be called.
    if (texture2DEnabled[unit] == on)
        return;
    SetActiveTexture(unit);
    setCapability(texture2DEnabled[unit], GL_TEXTURE_2D, on);
}

void GLStateCache::SetCullFaceEnabled(bool on)
{
    setCapability(enableCullFace, GL_CULL_FACE, on);
}

void GLStateCache::SetClipPlane0Enabled(bool on)
{
    setCapability(enableClipPlane0, GL_CLIP_PLANE0, on);
}

void GLStateCache::SetLightingEnabled(bool on)
{
    setCapability(enableLighting, GL_LIGHTING, on);
}

void GLStateCache::SetStencilTestEnabled(bool on)
{
    setCapability(enableStencilTest, GL_STENCIL_TEST, on);
}

void GLStateCache::SetBlendEnabled(bool on)
{
    setCapability(enableBlend, GL_BLEND, on);
}

void GLStateCache::SetBlendFunc(GLint source, GLint destination)
{
    if (blendFunc[0] != source || blendFunc[1] != destination) {
        glBlendFunc(GLenum(source), GLenum(destination));
        blendFunc[0] = source;
        blendFunc[1] = destination;
    }
}

void GLStateCache::SetDepthFunc(GLint func)
{
    if (depthFunc != func) {
        glDepthFunc(GLenum(func));
        depthFunc = func;
    }
}

void GLStateCache::SetCullFace(GLint face)
{
    if (cullFace != face) {
        glCullFace(GLenum(face));
        cullFace = face;
    }
}

// Separate from SetActiveTexture: GL keeps one selector for texture coordinate arrays and another
// for bindings and enables.
void GLStateCache::SetClientActiveTexture(int unit)
{
    if (clientActiveTexture != unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        clientActiveTexture = unit;
    }
}
