/*
 * Checks how a material chooses its texture, colour and render pass, and how it draws its preview.
 * Texture lookups go to a fake table, installed for the length of a test, whose answer the test
 * changes between calls to play success and failure. The plain tests read the returned values,
 * while the GL tests apply materials to an offscreen context and read the GL state back. That
 * state and the render context carry over from one step to the next, so the order of the steps
 * matters.
 */
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "GLTestSupport.h"
#include "tests/support/FakeDocumentHandle.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

// Takes effect only if defined before the GL headers are read, which then declare the extension
// functions too.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

namespace {

// A material table whose texture cache answers a fixed id and counts the questions.
struct Textures : IMaterialTable {
    // The overrides ignore the config pointer, so a test may pass a made-up address as a config.
    void Retain(MConfig*) override {}
    void Release(MConfig*) override {}
    QString ConfigID(MConfig*) override { return {}; }
    QString Ref(MConfig*) override { return "-90"; }
    QString DisplayName(MConfig*) override { return {}; }
    void RetainIn3DUse(MConfig*) override {}
    void ReleaseIn3DUse(MConfig*) override {}
    SmartPointer<Material> MaterialOf(MConfig*) override { return {}; }
    MaterialConfig* MaterialConfigOf(DocumentHandle*) override { return nullptr; }
    MConfig* ConfigForID(MaterialConfig*, const QString&) override { return nullptr; }
    MConfig* ConfigForRef(MaterialConfig*, const QString&) override { return nullptr; }
    void FlushColladaTemporaryConfigs(MaterialConfig*, const std::map<QString, MConfig*>&) override {}
    bool HasMaterialCache(DocumentHandle*) override { return true; }
    unsigned int TextureIdForIncompletePath(DocumentHandle*, const QString&, bool gray) override
    {
        ++asked;
        lastGray = gray;
        return answer;
    }
    QString MConfigIDMapping(LibDataMaterialMappings*, const QString&) override { return {}; }
    bool MappingsContain(LibDataMaterialMappings*, const QString&) override { return false; }
    QString TranslateName(LibDataMaterialMappings*, const QString& n) override { return n; }
    int RefForTranslatedName(LibDataMaterialMappings*, const QString&) override { return 0; }
    bool HasMConfigIDMappings(LibDataMaterialMappings*) override { return false; }
    // Lets a test tell a remembered answer from a repeated lookup.
    int asked = 0;
    bool lastGray = false;
    unsigned int answer = 5;
};

// Serves as a non-null document; the table never looks into it.
FakeDocumentHandle aDocument;
DocumentHandle* const kDocument = &aDocument;

}  // namespace

TEST(Material, TextureVersionAndCacheAnswers)
{
    Textures t;
    // Declared after the table and before the materials, so the materials are destroyed first,
    // while the table is still installed.
    fw::Seam<IMaterialTable>::Scope s(&t);
    Material m(Material(nullptr), "Textures:Wood/oak.jpg");
    m.SetDiffuseColor(1, 0, 0);
    EXPECT_EQ(m.GetTextureID(kDocument), 5u);
    EXPECT_TRUE(t.lastGray);  // coloured, colour mode 0: grayscale, tinted
    Material full(m, "Textures:Wood/oak.jpg");
    full.colorMode = 1;
    full.GetTextureID(kDocument);
    // The flag was true after the previous lookup, so false also proves that the table was asked
    // again.
    EXPECT_FALSE(t.lastGray);

    // A failed answer is remembered: logged once, the cache is not asked again.
    t.answer = 1281;
    Material bad(Material(nullptr), "Textures:missing.jpg");
    // Must exist before the first lookup, or the single message expected below would be missed.
    fw::LogCapture log;
    EXPECT_EQ(bad.GetTextureID(kDocument), 1281u);
    const int asked = t.asked;
    EXPECT_EQ(bad.GetTextureID(kDocument), 1281u);
    EXPECT_EQ(t.asked, asked);
    EXPECT_EQ(log.lines().count("GetId - invalid gl texture : 1281"), 1);
    // Without a document nothing is remembered.
    Material later(Material(nullptr), "Textures:later.jpg");
    EXPECT_EQ(later.GetTextureID(nullptr), 1281u);
    // Had the failure stuck to the material, the next call would still give 1281 instead of 9.
    t.answer = 9;
    EXPECT_EQ(later.GetTextureID(kDocument), 9u);
}

TEST(Material, SharedMaterials)
{
    const SmartPointer<Material> a = Material::GetSharedColorMaterial(1, 0, 0);
    const SmartPointer<Material> b = Material::GetSharedColorMaterial(0, 1, 0);
    EXPECT_EQ(a.Get(), b.Get());
    // Both calls return one object, so the second request recolours what the first caller still
    // holds: the red material is now green.
    EXPECT_EQ(a->GetDiffuseColor()->g, 1.0f);
    // Opacity is clamped to 0..1: 1.7 is stored as 1 and -0.2 as 0.
    struct {
        float in, stored;
    } cases[] = {{1.7f, 1}, {-0.2f, 0}, {0.4f, 0.4f}};
    for (const auto& c : cases)
        EXPECT_EQ(Material::GetSharedColorMaterialWithOpacity(0, 0, 0, c.in)->opacity, c.stored) << c.in;
    EXPECT_EQ(Material::GetDefaultMaterial()->GetDiffuseColor(), nullptr);
}

TEST(Material, PreviewAngles)
{
    // Whole turns are added or taken off until the angle lies in 0 up to but not including 360:
    // -445 + 720 = 275, and 755 - 720 = 35.
    EXPECT_EQ(Material::NormalizedPreviewAngle(-45.0 - 400), 275.0);
    EXPECT_EQ(Material::NormalizedPreviewAngle(-45.0 + 800), 35.0);
    EXPECT_EQ(Material::NormalizedPreviewAngle(360.0), 0.0);
}

TEST(MaterialGL, ApplyColourPassAndTexture)
{
    OffscreenGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    Textures t;
    fw::Seam<IMaterialTable>::Scope s(&t);
    DirectRenderContext ctx;
    ctx.document = kDocument;
    struct Case {
        float opacity;
        int pass;
        // Pass 0 skips translucent materials and pass 0x8000 skips opaque ones, so each material
        // here is drawn in just one of the two.
        bool skip;
    } passes[] = {{0.5f, 0, true}, {1, 0, false}, {1, 0x8000, true}, {0.5f, 0x8000, false}};
    for (const Case& c : passes) {
        Material m(nullptr);
        m.opacity = c.opacity;
        ctx.renderPass = c.pass;
        m.Apply(ctx, nullptr);
        EXPECT_EQ(ctx.skipGeometryNodes, c.skip) << c.opacity << " " << c.pass;
        float colour[4];
        // The colour is set even when the geometry is to be skipped, as the first case shows.
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 1.0f);  // no diffuse colour draws white
        EXPECT_FLOAT_EQ(colour[3], c.opacity);
    }
    Material red(nullptr, 1, 0, 0);
    red.opacity = 0.5f;
    // The override replaces the red, but its alpha multiplies the material's opacity: 0.5 x 0.5 =
    // 0.25.
    const float over[4] = {0, 0, 1, 0.5f};
    red.Apply(ctx, over);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[2], 1.0f);
    EXPECT_FLOAT_EQ(colour[3], 0.25f);

    // A texture scale of 2 halves the coordinates in the texture matrix; the texture is bound.
    GLuint tex;
    glGenTextures(1, &tex);
    t.answer = tex;
    Material textured(Material(nullptr), "Textures:a.jpg");
    textured.textureScaleFactor = 2;
    // The loop above left the pass at 0x8000, in which an opaque material is skipped.
    ctx.renderPass = 0;
    textured.Apply(ctx, nullptr);
    GLint boundTex = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTex);
    EXPECT_EQ(GLuint(boundTex), tex);
    float matrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    EXPECT_FLOAT_EQ(matrix[0], 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // A texture the cache cannot make draws untextured, not with the texture left bound.
    t.answer = 1281;
    Material missing(Material(nullptr), "Textures:missing.jpg");
    missing.Apply(ctx, nullptr);
    // The previous material left texturing enabled, so this shows that applying the missing one
    // turns it off.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    t.answer = tex;

    // Out-of-view glass draws the shared opaque glass texture, in the blended pass.
    ctx.outOfViewGap = true;
    Material glass(Material(nullptr), "Textures:glass.jpg");
    glass.SetConfigRef(reinterpret_cast<MConfig*>(0x20));
    glass.Apply(ctx, nullptr);
    EXPECT_TRUE(ctx.skipGeometryNodes);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTex);
    EXPECT_EQ(GLuint(boundTex), ctx.glassTexture);
    glass.ClearConfigRef();

    // Opacity from the caller, replaced by 1 under a camera ceiling group.
    ctx.outOfViewGap = false;
    Material plain(nullptr);
    plain.ApplyWithOpacity(ctx, nullptr, 0.3f);
    // The 0.3 makes the material translucent, so pass 0 skips it; as 1 under the ceiling group it
    // counts as opaque and is drawn.
    EXPECT_TRUE(ctx.skipGeometryNodes);
    ctx.ceilingGroup = true;
    plain.ApplyWithOpacity(ctx, nullptr, 0.3f);
    EXPECT_FALSE(ctx.skipGeometryNodes);
    glDeleteTextures(1, &tex);
}

TEST(MaterialGL, PreviewImages)
{
    OffscreenGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    FramebufferPreviewTarget target(96, 96);
    Material m(nullptr, 0.8f, 0.4f, 0.1f);
    // Mode 3 is outside the drawn modes 0 to 2: the result is a clear image of the target's size,
    // and the target is never locked.
    const QImage none = m.GetImage(nullptr, 3, target, 0, 0);
    ASSERT_EQ(none.size(), QSize(96, 96));
    EXPECT_EQ(none.pixelColor(48, 48).alpha(), 0);
    EXPECT_EQ(target.locks, 0);
    for (int mode = 0; mode < 3; ++mode) {
        const QImage image = m.GetImage(nullptr, mode, target, 0, 0);
        int opaque = 0, red = 0, blue = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts fully opaque pixels only, which keeps half-covered edge pixels out of the
                // colour sums.
                if (c.alpha() == 255)
                    ++opaque, red += c.red(), blue += c.blue();
            }
        // At least a tenth of the image, more than 921 of its 9216 pixels, must be covered.
        EXPECT_GT(opaque, 96 * 96 / 10) << mode;
        EXPECT_GT(red, blue) << mode;  // lit in the material's colour
        EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << mode;  // the corner stays clear
        // Kept for looking at by eye; the test does not depend on the file being written.
        image.save(QString("%1/material_preview_%2.png").arg(QDir::tempPath()).arg(mode));
    }
}
