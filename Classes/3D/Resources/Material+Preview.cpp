/*
 * Renders a material onto a sphere, cube or torus with fixed-function OpenGL and returns the
 * picture as a QImage. GetImage locks the target, sets up camera, light and material, lets one of
 * the DrawPreview methods emit the shape, and reads the pixels back before it unlocks. The shapes
 * send their texture coordinates through previewCoords and then through a texture matrix that is
 * swapped in and out around the drawing.
 */
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/OpenGL.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One slot, not a stack: a second push before the pop would overwrite the saved matrix, so the
// pairs must not nest.
float savedTextureMatrix[16];

void pushPreviewTextureMatrix(float x0)
{
    glGetFloatv(GL_TEXTURE_MATRIX, savedTextureMatrix);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL applies the last call first: a coordinate is shifted, then v is flipped. With x0 = 0.5,
    // (-0.5, 0.5) becomes (0, -1).
    glScalef(1, -1, 1);
    glTranslatef(x0, 0.5f, 0);
    glMatrixMode(GL_MODELVIEW);
}

void popPreviewTextureMatrix()
{
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(savedTextureMatrix);
    glMatrixMode(GL_MODELVIEW);
}

int lightCount()
{
    // Asked once and kept for the process, so the first call needs a current GL context.
    static const int n = [] {
        GLint v = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &v);
        return int(v);
    }();
    return n;
}

void perspective(double fovy, double aspect, double zNear, double zFar)
{
    // Dividing by 360 instead of 180 also halves the angle: 25 degrees gives tan(12.5 degrees),
    // about 0.222, and f is about 4.51.
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    const GLdouble m[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
                            0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
    glMultMatrixd(m);
}

}  // namespace

double Material::NormalizedPreviewAngle(double a)
{
    while (a < 0)
        a += 360.0;
    // Runs second because a tiny negative angle plus 360 can round to exactly 360, which must
    // become 0.
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

void Material::previewCoords(float a, float b, bool divide, float& u, float& v) const
{
    const float th = textureRotation * float(M_PI) / 180.0f;
    const float s = textureScaleFactor;
    // With divide set the translation ends up unscaled, since s cancels out. At rotation 90, scale
    // 2 and no translation, (1, 0) turns to (0, -1) and is divided to (0, -0.5).
    u = a * std::cos(th) + b * std::sin(th) + s * translation[0];
    v = -a * std::sin(th) + b * std::cos(th) + s * translation[1];
    if (divide)
        u /= s, v /= s;
}

void Material::DrawPreviewSphere(const float centre[3], int steps, float radius, const Material* m)
{
    const int n = std::abs(steps);
    const float r = std::fabs(radius);
    // The negated test also catches a NaN radius. Leaving here, before the texture matrix is
    // replaced, means there is nothing to restore.
    if (n < 4 || !(r > 0)) {
        glBegin(GL_POINTS);
        glVertex3fv(centre);
        glEnd();
        return;
    }
    pushPreviewTextureMatrix(0);
    // Bands climb from the south pole at -pi/2; 128 steps make 64 bands. Only an even n brings the
    // last band to the north pole.
    for (int i = 0; i < n / 2; ++i) {
        const float t1 = float(i) * 6.2831855f / float(n) - 1.5707964f;
        const float t2 = float(i + 1) * 6.2831855f / float(n) - 1.5707964f;
        glBegin(GL_TRIANGLE_STRIP);
        // Column n lies on column 0 but has its own texture coordinate, -2 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int j = 0; j <= n; ++j) {
            const float phi = float(j) * 6.2831855f / float(n);
            // The lower ring comes first so that the triangles wind counter-clockwise seen from
            // outside; GetImage culls the other side.
            const float ring[2] = {t1, t2};
            for (int k = 0; k < 2; ++k) {
                const float th = ring[k];
                const float nx = std::cos(th) * std::cos(phi), ny = std::sin(th), nz = std::cos(th) * std::sin(phi);
                float u, v;
                m->previewCoords(-2.0f * float(j) / float(n), 4.0f * float(i + k) / float(n), true, u, v);
                glTexCoord2f(u, v);
                glNormal3f(nx, ny, nz);
                glVertex3f(centre[0] + r * nx, centre[1] + r * ny, centre[2] + r * nz);
            }
        }
        glEnd();
    }
    popPreviewTextureMatrix();
}

void Material::DrawPreviewCube(const float centre[3], float size, const Material* m)
{
    const float h = 0.7f * size;
    const float s = m->textureScaleFactor;
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    pushPreviewTextureMatrix(0.5f);
    // The two orders are opposite because the faces look opposite ways: each is counter-clockwise
    // seen from outside the cube.
    static const int back[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    static const int front[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int turn = 0; turn < 3; ++turn) {
        // The turns add up. The pair of faces drawn per pass lies on the z axis, then on y, then
        // on x, which covers all six.
        if (turn == 1)
            glRotatef(90, 1, 0, 0);
        if (turn == 2)
            glRotatef(90, 0, 1, 0);
        glBegin(GL_QUADS);
        for (int face = 0; face < 2; ++face) {
            const float z = face == 0 ? -h : h;
            glNormal3f(0, 0, face == 0 ? -1.0f : 1.0f);
            for (const auto& c : (face == 0 ? back : front)) {
                float u, v;
                // The corners are divided by the scale beforehand and divide is off, so here,
                // unlike on the sphere, the translation stays multiplied by the scale.
                m->previewCoords(float(c[0]) * 0.5f / s, float(c[1]) * 0.5f / s, false, u, v);
                glTexCoord2f(u, v);
                glVertex3f(float(c[0]) * h, float(c[1]) * h, z);
            }
        }
        glEnd();
    }
    // Goes before glPopMatrix because it selects the modelview mode again, so the right stack is
    // popped.
    popPreviewTextureMatrix();
    glPopMatrix();
}

// The torus lies in the xy plane around the origin. R reaches to the middle of the tube and r is
// the tube's radius: 0.8 and 0.3 give an outer radius of 1.1 and a hole of 0.5. Both counts must
// be above zero, as they divide.
void Material::DrawPreviewTorus(int rings, int sides, float R, float r, const Material* m)
{
    pushPreviewTextureMatrix(0);
    const float g = 6.2831855f / float(rings);
    for (int i = 0; i < rings; ++i) {
        const float us[2] = {float(i) * g, float(i) * g + g};
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= sides; ++j) {
            const float phi = float(j) * (6.2831855f / float(sides));
            for (int k = 0; k < 2; ++k) {
                const float u = us[k];
                float tu, tv;
                m->previewCoords(float(i + k) / float(rings), float(j) / float(sides), true, tu, tv);
                glTexCoord2f(tu, tv);
                glNormal3f(std::cos(u) * std::cos(phi), std::sin(u) * std::cos(phi), std::sin(phi));
                glVertex3f((R + r * std::cos(phi)) * std::cos(u), (R + r * std::cos(phi)) * std::sin(u),
                           r * std::sin(phi));
            }
        }
        glEnd();
    }
    popPreviewTextureMatrix();
}

QImage Material::GetImage(DocumentHandle* document, int displayMode, MaterialPreviewTarget& target, float angleX,
                          float angleY) const
{
    const int w = target.Width(), h = target.Height();
    target.Lock();
    target.Begin();
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    perspective(25, double(w) / double(h), 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_LIGHTING);
    for (int i = 1; i < lightCount(); ++i)
        glDisable(GL_LIGHT0 + i);
    glEnable(GL_LIGHT0);
    const float position[4] = {-20, -20, 20, 1};
    // GL transforms the position by the current modelview matrix. That is still the identity here,
    // so the light stays fixed to the viewer while the shape turns.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const float white[4] = {1, 1, 1, 1}, half[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    OpenGL::Color4fv(white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    OpenGL::Color4fv(white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, half);
    OpenGL::Color4fv(half);

    glTranslatef(0, 0, -6);
    // Vertices are turned about y first, then about x, then moved away. With both angles 0 the
    // turns are 315 and 325 degrees.
    glRotatef(float(NormalizedPreviewAngle(-45.0 - double(angleY))), 1, 0, 0);
    glRotatef(float(NormalizedPreviewAngle(-35.0 - double(angleX))), 0, 1, 0);

    glDisable(GL_COLOR_MATERIAL);
    // Adds the highlight after texturing, so the texture does not tint it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glEnable(GL_COLOR_SUM);
    glSecondaryColor3f(0.1f, 0.1f, 0.1f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.025226396f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);

    const MaterialColor* d = GetDiffuseColor();
    // GL takes a lit vertex's alpha from the diffuse material, so opacity goes here. Without a
    // diffuse colour the material is white.
    const float diffuse[4] = {d ? d->r : 1, d ? d->g : 1, d ? d->b : 1, opacity};
    const float ambient[4] = {d ? 0.3f * d->r : 0.3f, d ? 0.3f * d->g : 0.3f, d ? 0.3f * d->b : 0.3f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    if (opacity < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const float spec[4] = {specular, specular, specular, opacity};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
    // Diffusion 0 gives 100 and 0.5 gives 50; above 0.96 the floor of 4 holds.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::max(4.0f, (1 - diffusion) * 100));
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    // Without a texture the shape is drawn untextured: binding 1281 would make a texture of that name.
    const unsigned int textureID = HasTexture() ? GetTextureID(document) : kNoTexture;
    if (textureID != kNoTexture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureID);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // With blending on, this also keeps the far inner side of a translucent shape out of the
    // picture.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const float origin[3] = {0, 0, 0};
    if (displayMode == 0)
        DrawPreviewSphere(origin, 128, 1, this);
    else if (displayMode == 1)
        DrawPreviewCube(origin, 1, this);
    else if (displayMode == 2)
        DrawPreviewTorus(64, 64, 0.8f, 0.3f, this);

    glDisable(GL_COLOR_SUM);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    target.End();

    std::vector<uint8_t> buffer(size_t(w) * size_t(h) * 4);
    target.ReadRGBA(buffer.data(), w, h);
    target.Unlock();
    if (w <= 0 || h <= 0)
        return {};
    // Rows arrive bottom first; the image is top first.
    QImage image(w, h, QImage::Format_RGBA8888);
    // Buffer row 0 goes to image row h - 1, which turns the picture upright.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(h - 1 - y), buffer.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
    return image;
}
