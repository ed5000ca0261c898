/*
 * Puts two whole-view layers around what a GL panel draws: a vertical colour gradient blended in
 * by the alpha already in the picture, and a clear that writes alpha alone. The gradient reads the
 * alpha the scene left, so it has to run before the second layer sets that alpha to 1.
 */
#include "Classes/3D/View/GLPanelSky.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/GCGLView.h"

FW_DEFINE_CLASS(GLPanelSkyBackdrop, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(GLPanelOpaqueSeal, GCControl, fw::NotArchivable)

void GLPanelBlend(GLenum source, GLenum destination)
{
    if (GLStateCache* cache = OpenGL::CurrentStateCache()) {
        cache->SetBlendEnabled(true);
        cache->SetBlendFunc(source, destination);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
}

const float GLPanelSkyBackdrop::TopColour[3] = {0.62f, 0.76f, 0.92f};
const float GLPanelSkyBackdrop::HorizonColour[3] = {0.90f, 0.94f, 0.98f};

// Blended under the picture: where the scene left alpha 0 the sky shows, elsewhere the scene.
void GLPanelSkyBackdrop::doDraw(RenderContext& context)
{
    if (!_glView)
        return;
    const double s = _glView->viewBackingScale();
    const fw::Rect b = _glView->bounds();
    const float x0 = float(b.origin.x * s), y0 = float(b.origin.y * s);
    const float x1 = float((b.origin.x + b.size.width) * s), y1 = float((b.origin.y + b.size.height) * s);
    context.StateCache().SetTexture2D(0, false);
    // The sky is weighted by one minus the stored alpha and the picture by that alpha: at 0.25 the
    // pixel becomes 0.75 sky and 0.25 scene, and its alpha only 0.8125.
    GLPanelBlend(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    glBegin(GL_QUADS);
    OpenGL::Color4f(HorizonColour[0], HorizonColour[1], HorizonColour[2], 1), glVertex2f(x0, y0);
    OpenGL::Color4f(HorizonColour[0], HorizonColour[1], HorizonColour[2], 1), glVertex2f(x1, y0);
    OpenGL::Color4f(TopColour[0], TopColour[1], TopColour[2], 1), glVertex2f(x1, y1);
    OpenGL::Color4f(TopColour[0], TopColour[1], TopColour[2], 1), glVertex2f(x0, y1);
    glEnd();
    GLPanelBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    OpenGL::Color4f(1, 1, 1, 1);
}

void GLPanelOpaqueSeal::doDraw(RenderContext&)
{
    GLfloat clear[4] = {0, 0, 0, 0};
    // The clear colour is context state that later clears use, so it is kept here and put back
    // below.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // glClear obeys the colour mask, so red, green and blue survive the clear.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}
