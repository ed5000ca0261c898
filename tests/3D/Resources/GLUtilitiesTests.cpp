// GL utilities: room bounds from a ceiling item, the texture-state description and the drawing aids,
// drawn into a framebuffer and read back.
#include "Classes/3D/Resources/FramebufferObject_OpenGL.h"
#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/Resources/GLUtilities.h"
#include "GLFixture.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <functional>

namespace {

// Checks the room bounds as plain arithmetic, without the GL fixture, and the remaining utilities
// against a live GL context. Drawing tests pass a callback to draw(), which renders it on black
// into a 128 x 128 framebuffer and returns the pixels for comparison at chosen coordinates. State
// is set through cache() so that its record and GL change together, and tests that alter it put it
// back before they end.
class GLUtilitiesTest : public GLFixture {
public:
    static constexpr int kW = 128;
    static constexpr int kH = 128;

    // The framebuffer is made on the first call and kept in fbo for later calls within the same
    // test.
    std::vector<uint8_t> draw(const std::function<void()>& drawing)
    {
        if (!fbo)
            fbo = std::make_unique<FramebufferObject_OpenGL>(kW, kH, false);
        return drawOnBlack(*fbo, kW, kH, drawing);
    }
    std::unique_ptr<FramebufferObject_OpenGL> fbo;
};

CeilingItemBoundsRecord flatRoom(float floorHeight, float ceilingHeight)
{
    // h = (a x + c y - d) / -b: with the normal (0, -1, 0) the height is -d.
    CeilingItemBoundsRecord item;
    // With b = -1 the divisor is 1, so a height of 250 is stored as d = -250: (0 + 0 + 250) / 1 =
    // 250.
    const float floorPlane[4] = {0, -1, 0, -floorHeight};
    const float ceilingPlane[4] = {0, -1, 0, -ceilingHeight};
    std::copy(floorPlane, floorPlane + 4, item.floorPlane);
    std::copy(ceilingPlane, ceilingPlane + 4, item.ceilingPlane);
    // The outline is a floor plan: the first coordinate becomes the box's x and the second its z,
    // while the box's y comes from the two planes.
    item.innerPoints = {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}};
    return item;
}

}  // namespace

TEST(RoomBoundsTest, TheBoxSpansThePointsAtBothPlanesHeights)
{
    AABB box;
    GLUtilities::ComputeRoomBounds(flatRoom(0, 250), box);
    EXPECT_FLOAT_EQ(box.minX, 0);
    EXPECT_FLOAT_EQ(box.maxX, 400);
    EXPECT_FLOAT_EQ(box.minY, 0);
    EXPECT_FLOAT_EQ(box.maxY, 250);
    EXPECT_FLOAT_EQ(box.minZ, 0);
    EXPECT_FLOAT_EQ(box.maxZ, 300);

    // A ceiling sloping along x: 250 at x = 0, 250 + 0.5 x further on.
    CeilingItemBoundsRecord sloped = flatRoom(10, 250);
    // At the far side, x = 400, the height is (0.5 * 400 + 250) / 1 = 450, which is the maximum
    // expected below.
    const float slope[4] = {0.5f, -1, 0, -250};
    std::copy(slope, slope + 4, sloped.ceilingPlane);
    // The box still holds the flat room. Its minY must rise from 0 to 10, so the result has to
    // replace the old extents and not merge with them.
    GLUtilities::ComputeRoomBounds(sloped, box);
    EXPECT_FLOAT_EQ(box.minY, 10);
    EXPECT_FLOAT_EQ(box.maxY, 450);
}

TEST(RoomBoundsTest, NoPointsGiveAnEmptyBoxAndAVerticalPlaneNoHeight)
{
    // Starts as a filled box, so that an empty result proves the old contents were cleared.
    AABB box = AABB::FromCorners({1, 1, 1}, {2, 2, 2});
    CeilingItemBoundsRecord none = flatRoom(0, 250);
    none.innerPoints.clear();
    GLUtilities::ComputeRoomBounds(none, box);
    EXPECT_TRUE(box.IsEmpty());

    CeilingItemBoundsRecord vertical = flatRoom(0, 250);
    // Here b is 0 and the height formula would divide by zero. The height counts as 0 instead, and
    // the outline still gives finite x and z.
    const float wallLike[4] = {1, 0, 0, 5};
    std::copy(wallLike, wallLike + 4, vertical.ceilingPlane);
    GLUtilities::ComputeRoomBounds(vertical, box);
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_FLOAT_EQ(box.minY, 0);
    EXPECT_FLOAT_EQ(box.maxY, 0);
    EXPECT_TRUE(std::isfinite(box.maxX) && std::isfinite(box.maxZ));
}

TEST_F(GLUtilitiesTest, TheTextureStateDescriptionReadsEveryUnitAndKeepsTheActiveOne)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    cache().BindTexture(2, t);
    cache().SetTexture2DEnabled(2, true);
    // Unit 1 is active while the state to be reported sits on unit 2, so reading it means
    // switching units and coming back.
    cache().SetActiveTexture(1);
    const QStringList lines = GLUtilities::DescribeTextureState();
    EXPECT_TRUE(lines.contains("GL_ACTIVE_TEXTURE : 1")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("unit 2 GL_TEXTURE_2D : YES"));
    EXPECT_TRUE(lines.contains(QString("unit 2 GL_TEXTURE_BINDING_2D : %1").arg(t)));
    EXPECT_TRUE(lines.contains("unit 0 GL_TEXTURE_ENV_MODE : GL_MODULATE"));
    EXPECT_TRUE(lines.last().startsWith("GL_BLEND_COLOR : "));
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    cache().SetTexture2DEnabled(2, false);
    // Unbound through the cache before the plain delete, so that no record is left naming a
    // deleted texture.
    cache().BindTexture(2, 0);
    glDeleteTextures(1, &t);
    cache().SetActiveTexture(0);
}

TEST_F(GLUtilitiesTest, ProjectionGivesWindowCoordinatesOfTheCurrentMatrices)
{
    fbo = std::make_unique<FramebufferObject_OpenGL>(kW, kH, false);
    fbo->Lock();
    fbo->Begin();
    pixelProjection(kW, kH);
    glTranslatef(10, 20, 0);
    pilVector3D<float> window;
    // Has to run between Begin and End, while the projection and the translation set above are
    // current.
    ASSERT_TRUE(GLUtilities::ProjectToView({30, 40, 0}, window));
    fbo->End(0);
    fbo->Unlock();
    // One unit is one pixel, so the translation simply adds: 30 + 10 = 40 and 40 + 20 = 60. A z of
    // 0 falls halfway through the depth range.
    EXPECT_NEAR(window.x, 40, 1e-3);
    EXPECT_NEAR(window.y, 60, 1e-3);
    EXPECT_NEAR(window.z, 0.5, 1e-3);
}

TEST_F(GLUtilitiesTest, AidsDrawInTheirColoursAndSizesAndSetStateBack)
{
    const auto px = draw([this] {
        // Lighting and texturing would alter the plain colours, so the aids have to switch both
        // off while they draw.
        cache().SetLightingEnabled(true);
        cache().SetTexture2DEnabled(0, true);
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        // Covers x from 10 up to 30 and y from 10 up to 20, so the sample at x = 20 is inside and
        // the one at x = 31 is outside.
        GLUtilities::DrawFilledRect(10, 10, 20, 10, {0, 1, 0, 1});
        GLUtilities::DrawPoints({{64.5f, 64.5f, 0}}, 2);  // white, 10 pixels across
        GLUtilities::DrawLines({{0, 100.5f, 0}, {128, 100.5f, 0}}, 1, {1, 0, 0, 1});
    });
    EXPECT_EQ(rgbaAt(px, kW, 20, 15), 0x00FF00FFu);
    EXPECT_EQ(rgbaAt(px, kW, 31, 15), 0x000000FFu);
    EXPECT_EQ(rgbaAt(px, kW, 64, 64), 0xFFFFFFFFu);
    // The point is centred on 64.5 and reaches 5 pixels each way, from 59.5 to 69.5: column 60 is
    // lit and column 57 is not.
    EXPECT_EQ(rgbaAt(px, kW, 60, 64), 0xFFFFFFFFu);
    EXPECT_EQ(rgbaAt(px, kW, 57, 64), 0x000000FFu);
    EXPECT_EQ(rgbaAt(px, kW, 5, 100), 0xFF0000FFu);
    EXPECT_EQ(rgbaAt(px, kW, 5, 103), 0x000000FFu);

    // What the aids switched off is on again, in GL and in the cache alike; the colour is the caller's.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // GL keeps the GL_TEXTURE_2D switch for each unit, so unit 0 is selected before asking.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    GLfloat pointSize = 0;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_FLOAT_EQ(pointSize, 1);
    cache().SetLightingEnabled(false);
    cache().SetTexture2DEnabled(0, false);
}

TEST_F(GLUtilitiesTest, TrianglesAreOutlinedByTheirClassification)
{
    fw::LogCapture log;
    // Three triangles side by side, classes 0, 1, 7 (unhandled), each with its left edge vertical.
    const std::vector<pilVector3D<float>> corners = {
        {10.5f, 10, 0}, {30, 10, 0}, {10.5f, 50, 0},
        {50.5f, 10, 0}, {70, 10, 0}, {50.5f, 50, 0},
        {90.5f, 10, 0}, {110, 10, 0}, {90.5f, 50, 0},
    };
    // One class for every three corners. The left edges lie at half pixels, the centres of columns
    // 10, 50 and 90, so a thin line lights exactly the columns sampled below.
    const auto px = draw([&] { GLUtilities::DrawClassifiedTriangles(corners, {0, 1, 7}); });
    EXPECT_EQ(rgbaAt(px, kW, 10, 30) & 0xFFFFFF00u, 0xFF000000u);   // red outline
    EXPECT_EQ(rgbaAt(px, kW, 50, 30) & 0xFFFFFF00u, 0x0000FF00u);   // blue outline
    EXPECT_EQ(rgbaAt(px, kW, 90, 30), 0x000000FFu);                 // not drawn
    EXPECT_EQ(rgbaAt(px, kW, 15, 20), 0x000000FFu);                 // outlines only
    // One message for the whole triangle, not one for each corner.
    EXPECT_EQ(log.count("GetRGBA - unhandled case : 7"), 1);
    // GL answers with two values, for front and back faces, so the array needs room for both.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);

    GLUtilities::DebugColor green;
    // Class 2 was not among the triangles drawn, so its colour is asked for directly.
    ASSERT_TRUE(GLUtilities::ClassificationRGBA(2, green));
    EXPECT_EQ(green.g, 1);
    EXPECT_EQ(green.r, 0);
}

TEST_F(GLUtilitiesTest, LabelsAreListedThirtyPixelsApart)
{
    const auto px = draw([] { GLUtilities::DrawLabelList({"A", "B", "C"}); });
    // Rows holding lit pixels in the label column: three bands, each starting 30 pixels above the last.
    std::vector<int> bandStarts;
    bool inBand = false;
    for (int y = 0; y < kH; ++y) {
        bool lit = false;
        for (int x = 10; x < 40 && !lit; ++x)
            lit = px[(size_t(y) * kW + size_t(x)) * 4] > 100;
        // A band starts at a lit row that follows an unlit one. A, B and C have no empty row
        // inside them, so each letter counts once.
        if (lit && !inBand)
            bandStarts.push_back(y);
        inBand = lit;
    }
    ASSERT_EQ(bandStarts.size(), 3u);
    EXPECT_EQ(bandStarts[1] - bandStarts[0], 30);
    EXPECT_EQ(bandStarts[2] - bandStarts[1], 30);
    EXPECT_GE(bandStarts[0], 10);
    // Stops at x = 8, which leaves column 9 free for a faint edge of a letter starting at 10.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_LT(px[(size_t(y) * kW + size_t(x)) * 4], 100) << "lit left of x = 10 at " << x << ", " << y;
}
