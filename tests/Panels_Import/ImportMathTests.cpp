// The import panel's arithmetic: which model axis a world size measures, the sizes a turn gives,
// the factors a typed size sets, the preview's proportions and mirror, and the warning levels.

#include "Classes/Panels/Import/ImportOptions.h"

#include <gtest/gtest.h>

namespace {

// Sides are in metres and the box starts at the origin, so the far corner's coordinates are also
// the side lengths. box(1, 2, 3) reads as 100, 200 and 300 cm through ImportWorldSize(). The
// default of 12 polygons lies far below the first polygon warning, so a test of sizes sees no
// polygon level.
ImportMeasures box(float x, float y, float z, int polygons = 12)
{
    ImportMeasures m;
    m.originalAABB = AABB::FromCorners({0, 0, 0}, {x, y, z});
    m.polygonCount = polygons;
    return m;
}

// The measures come in by value, so the caller's box is left as it was. The turn sits in
// m.transform, apart from the angles in the options; a test that turns must build the transform
// from the same options it later passes on. Tests without a turn pass box() directly.
ImportMeasures turned(ImportMeasures m, const ImportOptions& o)
{
    m.transform = ImportMath::RotationOf(o);
    return m;
}

TEST(ImportMath, TurnsTable)
{
    // The axisAlong fields give the number of the model axis (1 to 3) that lies along each world
    // axis after the turn.
    struct Case {
        float rx, ry, rz;
        int axisAlongX, axisAlongY, axisAlongZ;
        double width, height, depth;  // of a 1 m x 2 m x 3 m model, in cm
    };
    // A quarter turn about z lays the model's 2 m side along world x, so row two expects model
    // axis 2 there and a width of 200 cm. A half turn reverses two axes but leaves them on their
    // own lines, so the last row equals the first and sizes stay positive.
    const Case cases[] = {
        {0, 0, 0, 1, 2, 3, 100, 200, 300},
        {0, 0, 90, 2, 1, 3, 200, 100, 300},
        {90, 0, 0, 1, 3, 2, 100, 300, 200},
        {0, 90, 0, 3, 2, 1, 300, 200, 100},
        {0, 0, 180, 1, 2, 3, 100, 200, 300},
    };
    for (const Case& c : cases) {
        ImportOptions o;
        o.rotX = c.rx, o.rotY = c.ry, o.rotZ = c.rz;
        const ImportMeasures m = turned(box(1, 2, 3), o);
        SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry << " " << c.rz);
        EXPECT_EQ(ImportMath::TranslateXYZ(m, 1), c.axisAlongX);
        EXPECT_EQ(ImportMath::TranslateXYZ(m, 2), c.axisAlongY);
        EXPECT_EQ(ImportMath::TranslateXYZ(m, 3), c.axisAlongZ);
        EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 1), c.width, 1e-3);
        EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 2), c.height, 1e-3);
        EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 3), c.depth, 1e-3);
    }
}

TEST(ImportMath, TypedSizesSetTheFactorOfTheAxisAlongThem)
{
    // The factors fx, fy and fz belong to model axes, while worldAxis names the field typed into;
    // the two differ once the model is turned.
    struct Case {
        const char* what;
        float rotZ;
        bool proportional;
        int mode;
        int worldAxis;
        double typed;
        float fx, fy, fz;
    };
    // In the turned row the model's y side, 200 cm, lies along the width: typing 400 gives 400 /
    // 200 = 2 on y and leaves x and z at 1.
    const Case cases[] = {
        {"width 200 cm of 1 m", 0, true, ImportScaleInUnit, 1, 200, 2, 2, 2},
        {"width 200 cm, one axis", 0, false, ImportScaleInUnit, 1, 200, 2, 1, 1},
        {"turned: width is model y", 90, false, ImportScaleInUnit, 1, 400, 1, 2, 1},
        {"percent 150", 0, true, ImportScaleInPercent, 3, 150, 1.5f, 1.5f, 1.5f},
        {"percent 150, one axis", 0, false, ImportScaleInPercent, 2, 150, 1, 1.5f, 1},
        {"unknown mode keeps 1", 0, false, 7, 1, 300, 1, 1, 1},
    };
    for (const Case& c : cases) {
        ImportOptions o;
        o.rotZ = c.rotZ;
        o.scaleProportional = c.proportional;
        const ImportMeasures m = turned(box(1, 2, 3), o);
        // Writes the factors into o. The last argument is the centimetres in one displayed unit;
        // with 1.0 the typed number is already in centimetres.
        ImportMath::RecalculateScaleFactor(m, o, c.worldAxis, c.typed, c.mode, 1.0);
        EXPECT_NEAR(o.scaleFactorX, c.fx, 1e-5) << c.what;
        EXPECT_NEAR(o.scaleFactorY, c.fy, 1e-5) << c.what;
        EXPECT_NEAR(o.scaleFactorZ, c.fz, 1e-5) << c.what;
        // Reads the size back through the new factors. Percent rows are left out because their
        // typed number is no size, and rows that leave x at 1 are left out too.
        if (c.mode == ImportScaleInUnit && c.fx != 1) {
            EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, c.worldAxis), c.typed, 1e-3) << c.what;
        }
    }
    // A displayed unit of metres: 2 (m) typed is 200 cm.
    ImportOptions o;
    // 2 times 100 is 200 cm, over a side of 100 cm: factor 2.
    ImportMath::RecalculateScaleFactor(box(1, 2, 3), o, 1, 2, ImportScaleInUnit, 100.0);
    EXPECT_NEAR(o.scaleFactorX, 2.0f, 1e-6);
    // In length mode the size is divided by the unit, 250 / 100 = 2.5. In percent mode the size
    // and unit play no part: the factor 1.25 shows as 125.
    EXPECT_NEAR(ImportMath::PresentationNumber(ImportScaleInUnit, 250, 1, 100.0), 2.5, 1e-9);
    EXPECT_NEAR(ImportMath::PresentationNumber(ImportScaleInPercent, 250, 1.25, 100.0), 125, 1e-9);
}

TEST(ImportMath, SizesNeverBelowOneCentimetre)
{
    ImportOptions o;
    // The sides y and z are 0.1 cm and 0.001 cm. Both are raised to 1 cm, and passing true as the
    // last argument gives the true 0.001.
    const ImportMeasures m = box(1, 0.001f, 0.00001f);
    EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 2), 1.0, 1e-6);
    EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 3), 1.0, 1e-6);
    EXPECT_NEAR(ImportMath::ImportWorldSize(m, o, 3, true), 0.001, 1e-6);
    // Typing a size for an axis the model is flat along changes nothing.
    ImportMath::RecalculateScaleFactor(box(1, 0, 1), o, 2, 50, ImportScaleInUnit, 1.0);
    // 50 cm over a height of 0 has no finite factor; the exact compare shows that the starting 1
    // was left alone.
    EXPECT_EQ(o.scaleFactorY, 1.0f);
}

TEST(ImportMath, TurnsWrapIntoOneCircle)
{
    // The turns run 90, 180, 270 and then 360, which must come back as exactly 0. Likewise -90
    // becomes 270, and 270 + 180 = 450 becomes 90.
    float r = 0;
    for (int i = 0; i < 4; ++i)
        r = ImportMath::AddTurn(r, 90);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(ImportMath::AddTurn(0, -90), 270.0f);
    EXPECT_EQ(ImportMath::AddTurn(270, 180), 90.0f);
}

TEST(ImportMath, PreviewKeepsProportionsAndFlipsFacesForOddMirrors)
{
    struct Case {
        float sx, sy, sz;
        bool mx, my, mz;
        float row0, row1;  // the lengths of the first two rows
        bool flip;
    };
    // The preview scales by the square root of 3 over the length of the factor vector, so equal
    // factors cancel out: 2, 2, 2 looks like 1, 1, 1. Factors 1, 2, 1 have length 2.449, giving
    // rows of about 0.707 and 1.414.
    const float unit = 1.7320509f / 1.7320508f;
    // One mirror reverses the winding of the triangles, a second restores it and a third reverses
    // it again, hence the flip for one and three.
    const Case cases[] = {
        {1, 1, 1, false, false, false, unit, unit, false},
        {2, 2, 2, false, false, false, unit, unit, false},
        {1, 2, 1, false, false, false, 1.7320509f / 2.4494897f, 2 * 1.7320509f / 2.4494897f, false},
        {1, 1, 1, true, false, false, unit, unit, true},
        {1, 1, 1, true, true, false, unit, unit, false},
        {1, 1, 1, true, true, true, unit, unit, true},
    };
    for (const Case& c : cases) {
        ImportOptions o;
        o.scaleFactorX = c.sx, o.scaleFactorY = c.sy, o.scaleFactorZ = c.sz;
        o.mirrorX = c.mx, o.mirrorY = c.my, o.mirrorZ = c.mz;
        // Starts as the opposite of the expected value, so the row fails if PreviewMatrix() leaves
        // it unwritten.
        bool flip = !c.flip;
        const ImportMatrix t = ImportMath::PreviewMatrix(o, &flip);
        EXPECT_EQ(flip, c.flip);
        // These options hold no turn, so the diagonal elements carry the whole row lengths; a
        // mirror makes them negative, which is checked separately below.
        EXPECT_NEAR(std::fabs(t[0][0]), c.row0, 1e-5);
        EXPECT_NEAR(std::fabs(t[1][1]), c.row1, 1e-5);
        EXPECT_EQ(t[0][0] < 0, c.mx);
        EXPECT_EQ(t[1][1] < 0, c.my);
        EXPECT_EQ(t[2][2] < 0, c.mz);
        EXPECT_EQ(t[3][3], 1.0f);
    }
}

TEST(ImportMath, WarningLevelsTable)
{
    struct Case {
        const char* what;
        int polygons;
        float size;  // metres along x; the other two 0.5 m
        float others;
        int poly, small, big;
    };
    // The limits themselves still pass: 5000 polygons give level 0 and 5001 give 1, while 50000 cm
    // stays at 1 and 50001 cm gives 2. One long side is enough for a big warning, but a small one
    // needs all three sides below the limit, as the 2 cm row shows.
    const Case cases[] = {
        {"5000 polygons", 5000, 1, 0.5f, 0, 0, 0},
        {"5001 polygons", 5001, 1, 0.5f, 1, 0, 0},
        {"50001 polygons", 50001, 1, 0.5f, 2, 0, 0},
        {"500 cm", 12, 5, 0.5f, 0, 0, 0},
        {"500.1 cm", 12, 5.001f, 0.5f, 0, 0, 1},
        {"50000 cm", 12, 500, 0.5f, 0, 0, 1},
        {"50001 cm", 12, 500.01f, 0.5f, 0, 0, 2},
        {"all below 1 cm", 12, 0.009f, 0.005f, 0, 1, 0},
        {"all below 1 mm", 12, 0.0009f, 0.0005f, 0, 2, 0},
        {"one side of 2 cm", 12, 0.02f, 0.005f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ImportOptions o;
        // Levels must rest on sizes without the 1 cm floor: with it, 0.9 cm and 0.09 cm would both
        // read as 1 cm and could not give levels 1 and 2.
        const ImportWarningLevels l = ImportWarningLevelsFor(box(c.size, c.others, c.others, c.polygons), o);
        EXPECT_EQ(l.polygons, c.poly) << c.what;
        EXPECT_EQ(l.small, c.small) << c.what;
        EXPECT_EQ(l.big, c.big) << c.what;
    }
}

}  // namespace
