/*
 * Carries out the state-access interface by direct GL calls and remembers nothing, so a repeated
 * setting is issued again. The texture calls leave the unit they name active.
 */
#include "Classes/3D/Resources/RenderContextAccess.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

void PlainGLState::ActiveTexture(int unit) { glActiveTexture(GL_TEXTURE0 + unit); }

void PlainGLState::SetTexture2D(int unit, bool enabled)
{
    // Enabling GL_TEXTURE_2D affects the active unit alone, so the unit is selected first.
    glActiveTexture(GL_TEXTURE0 + unit);
    enabled ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
}

void PlainGLState::BindTexture2D(int unit, unsigned int id)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id);
}

void PlainGLState::SetEnabled(unsigned int capability, bool enabled)
{
    enabled ? glEnable(capability) : glDisable(capability);
}

void PlainGLState::BlendFunc(unsigned int s, unsigned int d) { glBlendFunc(s, d); }

void PlainGLState::DepthFunc(unsigned int f) { glDepthFunc(f); }

void PlainGLState::CullFace(unsigned int mode) { glCullFace(mode); }
