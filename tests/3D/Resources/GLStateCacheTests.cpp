// The state cache of a context: reading GL, saving and restoring, the cache idiom, logging.
#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

class GLStateCacheTest : public GLFixture {};

// GL's own answers for the state the cache tracks on units 0 to 3, held apart from the cache so
// that the two can be compared.
struct TrackedState {
    bool cull, clip, lighting, stencil, blend;
    GLint blendSrc, blendDst, depth, cullFace;
    GLuint textures[4];
    bool texture2D[4];
    int active;
};

// Asks GL directly and never the cache. It has to switch units to read them, and puts the active
// one back before returning.
TrackedState readGL()
{
    TrackedState s{};
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.clip = glIsEnabled(GL_CLIP_PLANE0);
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.stencil = glIsEnabled(GL_STENCIL_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depth);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFace);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // GL answers with an enum while the cache keeps an index: GL_TEXTURE2 becomes 2.
    s.active = active - GL_TEXTURE0;
    for (int u = 0; u < 4; ++u) {
        // The 2D binding and the 2D enable belong to the active unit, so each unit must be
        // selected before it is asked.
        glActiveTexture(GL_TEXTURE0 + u);
        GLint b = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &b);
        s.textures[u] = GLuint(b);
        s.texture2D[u] = glIsEnabled(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0 + s.active);
    return s;
}

// Texture coordinate arrays and the current colour are not compared here; tests that care about
// them check them on their own.
void expectCacheMatches(const GLStateCache& c, const TrackedState& s)
{
    EXPECT_EQ(c.enableCullFace, s.cull);
    EXPECT_EQ(c.enableClipPlane0, s.clip);
    EXPECT_EQ(c.enableLighting, s.lighting);
    EXPECT_EQ(c.enableStencilTest, s.stencil);
    EXPECT_EQ(c.enableBlend, s.blend);
    EXPECT_EQ(c.blendFunc[0], s.blendSrc);
    EXPECT_EQ(c.blendFunc[1], s.blendDst);
    EXPECT_EQ(c.depthFunc, s.depth);
    EXPECT_EQ(c.cullFace, s.cullFace);
    EXPECT_EQ(c.activeTexture, s.active);
    for (int u = 0; u < 4; ++u) {
        EXPECT_EQ(c.boundTexture[u], s.textures[u]) << "unit " << u;
        EXPECT_EQ(c.texture2DEnabled[u], s.texture2D[u]) << "unit " << u;
    }
}

}  // namespace

TEST_F(GLStateCacheTest, ReadStateMirrorsGL)
{
    GLuint t[2];
    glGenTextures(2, t);
    // These are raw GL calls on purpose: the cache can learn of them only through ReadState.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    // Units 2 and 1 get different textures, and just unit 2 is enabled, so a read that mixed up
    // the units would not match.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, t[0]);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t[1]);
    // The client unit is a selector separate from the active unit. Only unit 3 has its array
    // enabled, which the checks on units 3 and 0 rely on.
    glClientActiveTexture(GL_TEXTURE3);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    cache().ReadState();
    expectCacheMatches(cache(), readGL());
    EXPECT_EQ(cache().activeTexture, 1);
    EXPECT_TRUE(cache().texCoordArrayEnabled[3]);
    EXPECT_FALSE(cache().texCoordArrayEnabled[0]);
    GLint clientActive = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    EXPECT_EQ(clientActive, GL_TEXTURE0);  // reading leaves the units as they were

    glClientActiveTexture(GL_TEXTURE3);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE2);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    glDeleteTextures(2, t);
    // The clean-up above also went past the cache. Reading again brings the cache in line for
    // later tests, which share the global context.
    cache().ReadState();
}

TEST_F(GLStateCacheTest, RestoreSetsEveryTrackedStateBackToTheSavedCopy)
{
    GLuint t[4];
    glGenTextures(4, t);
    // Restore compares the saved copy with the cache, so the cache must agree with GL before the
    // copy is taken.
    cache().ReadState();
    const TrackedState before = readGL();
    auto saved = GLStateCache::Save();
    ASSERT_TRUE(saved);
    // Changed after the save, so a restore that forgot the colour would be noticed at the end.
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    GLfloat savedColor[4];
    // Copied out because Restore takes the saved object by move, after which it can't be read
    // here.
    std::copy(saved->color, saved->color + 4, savedColor);

    GLStateCache& c = cache();
    // Each switch is set to the opposite of what was read, so it differs from the copy whatever
    // state earlier tests left behind.
    c.SetCullFaceEnabled(!before.cull);
    c.SetClipPlane0Enabled(!before.clip);
    c.SetLightingEnabled(!before.lighting);
    c.SetStencilTestEnabled(!before.stencil);
    c.SetBlendEnabled(!before.blend);
    c.SetBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    c.SetDepthFunc(GL_GREATER);
    c.SetCullFace(GL_FRONT);
    for (int u = 0; u < 4; ++u) {
        c.BindTexture(u, t[u]);
        c.SetTexture2DEnabled(u, !before.texture2D[u]);
    }
    // Leaves a unit other than 0 active, so that the restore has to find its own way through the
    // units.
    c.SetActiveTexture(3);
    expectCacheMatches(c, readGL());  // the idiom reached GL

    GLStateCache::Restore(std::move(saved));
    const TrackedState after = readGL();
    // Two checks are needed: the first shows that cache and GL still agree, the second that what
    // they agree on is the state from before the changes.
    expectCacheMatches(cache(), after);
    expectCacheMatches(cache(), before);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(color[i], savedColor[i]);
    // Deleted after the restore has taken them off the units. GL resets the binding of a deleted
    // texture to 0, and the cache would not hear of it.
    glDeleteTextures(4, t);
}

TEST_F(GLStateCacheTest, RestoreChangesGLOnlyWhereTheCacheDiffers)
{
    cache().ReadState();
    // Fixed values, so that the cache and the copy both hold blending off and GL_LESS before GL is
    // changed behind them.
    cache().SetBlendEnabled(false);
    cache().SetDepthFunc(GL_LESS);
    auto saved = GLStateCache::Save();
    // Behind the cache's back: the cache still says off and GL_LESS, as the copy does.
    glEnable(GL_BLEND);
    glDepthFunc(GL_ALWAYS);
    GLStateCache::Restore(std::move(saved));
    // Cache and copy are equal, so Restore makes no call and the raw changes survive. State set
    // past the cache is therefore not undone by a restore.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth);
    EXPECT_EQ(depth, GL_ALWAYS);
    // Raw calls again, because the setters would see their value as current and skip GL.
    // Afterwards GL holds what the cache says.
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
}

TEST_F(GLStateCacheTest, TheIdiomSkipsGLWhenTheValueIsCurrent)
{
    cache().ReadState();
    GLuint t = 0;
    glGenTextures(1, &t);
    cache().BindTexture(0, t);
    glBindTexture(GL_TEXTURE_2D, 0);  // behind the cache's back
    cache().BindTexture(0, t);        // the cache says bound: no call
    // Starts at -1 so that a query that wrote nothing can't pass for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    cache().boundTexture[0] = 0;  // record what was done behind its back, as the cache asks
    glDeleteTextures(1, &t);
}

TEST_F(GLStateCacheTest, RestoringNothingLogs)
{
    fw::LogCapture log;
    GLStateCache::Restore(nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Restore - copy == NULL")));
}

TEST_F(GLStateCacheTest, LogNamesEveryItem)
{
    cache().ReadState();
    // The expected lines spell out values, so each item they name is first set to a known one.
    cache().SetCullFaceEnabled(false);
    cache().SetBlendEnabled(false);
    cache().SetBlendFunc(GL_ONE, GL_ZERO);
    cache().SetDepthFunc(GL_LESS);
    cache().SetTexture2DEnabled(3, false);
    cache().BindTexture(3, 0);
    cache().SetActiveTexture(0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const QStringList lines = cache().LogLines();
    // Enums are logged as decimal numbers: GL_LESS is 0x0201 or 513, GL_FILL is 0x1B02 or 6914,
    // GL_ONE is 1 and GL_ZERO is 0.
    const char* expected[] = {"Log - enableCullFace=NO", "Log - enableBlend=NO", "Log - blendFunc=1, 0",
                              "Log - depthFunc=513", "Log - polygonMode=6914, 6914", "Log - activeTexture=0",
                              "Log - boundTexture_3=disabled 0", "Log - context="};
    // Exactly one line must match each text, so an item logged twice fails as well as one left
    // out.
    for (const char* e : expected)
        EXPECT_TRUE(lines.filter(QString::fromLatin1(e)).size() == 1) << e;
    EXPECT_EQ(lines.last(), QStringLiteral("Log -  "));
    // Capturing starts after LogLines has answered, so the log holds just what LogCurrentState
    // writes; it must be the same lines in the same order.
    fw::LogCapture log;
    OpenGL::LogCurrentState();
    EXPECT_EQ(log.lines(), lines);
}

TEST_F(GLStateCacheTest, AColourSetThroughTheCacheIsSavedWithoutAskingGL)
{
    auto current = [] {
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        return std::vector<float>(c, c + 4);
    };
    // The copy is dropped without a Restore, so looking at the saved colour changes neither GL nor
    // the cache.
    auto savedColour = [] {
        auto copy = GLStateCache::Save();
        return std::vector<float>(copy->color, copy->color + 4);
    };
    // Unknown after reading the state: the save asks GL.
    cache().ReadState();
    glColor4f(0.9f, 0.8f, 0.7f, 1);
    EXPECT_EQ(savedColour(), (std::vector<float>{0.9f, 0.8f, 0.7f, 1}));
    // Set through the cache, the colour is known: a change behind its back is not seen, which is
    // how it shows that GL was not asked.
    OpenGL::Color4f(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(current(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // From here GL holds 0.5 grey and the cache still 0.1, 0.2, 0.3, 0.4; whichever of them the
    // save answers shows where it looked.
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(savedColour(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // Once forgotten (an attribute pop, a colour array), the save asks GL again.
    OpenGL::ForgetColor();
    EXPECT_EQ(savedColour(), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    // Restoring puts the saved colour back in GL and in the cache.
    auto copy = GLStateCache::Save();
    // Red goes through the cache, so both GL and the cache differ from the copy and the restore
    // has something to write.
    OpenGL::Color3f(1, 0, 0);
    GLStateCache::Restore(std::move(copy));
    EXPECT_EQ(current(), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(cache().colorKnown);
}

// A colour set behind the cache would be restored wrongly by the next saved copy: the program sets
// colours through it only.
TEST(GLColourCalls, TheProgramSetsColoursThroughTheStateCache)
{
    const QString root = QDir(testSourceDir() + QStringLiteral("/..")).absolutePath();
    // Matches glColor3f( or glColor4ubv (, with or without the space. A 3 or 4 must follow the
    // name, so glColorPointer is left alone, and the word boundary passes over longer names that
    // merely end in glColor4f.
    const QRegularExpression raw(QStringLiteral("\\bglColor[34](f|fv|ub|ubv|d|dv)?\\s*\\("));
    QStringList offenders;
    QDirIterator it(root + QStringLiteral("/Classes"), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The leading slash makes the whole file name count: a file called MyGLStateCache.cpp
        // would still be scanned.
        if (path.endsWith(QStringLiteral("/GLStateCache.cpp")) || path.endsWith(QStringLiteral("/Resources/OpenGL.cpp")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        int line = 0;
        // A plain text scan line by line, so a raw call written in a comment counts as well.
        for (const QByteArray& text : f.readAll().split('\n')) {
            ++line;
            if (raw.match(QString::fromUtf8(text)).hasMatch())
                offenders << QStringLiteral("%1:%2").arg(path.mid(root.size() + 1)).arg(line);
        }
    }
    // Offenders are listed as path:line, with the path relative to the root and lines counted from
    // 1.
    EXPECT_TRUE(offenders.isEmpty()) << "set the colour with OpenGL::Color4f/Color4fv/Color3f:\n"
                                     << offenders.join('\n').toStdString();
}
