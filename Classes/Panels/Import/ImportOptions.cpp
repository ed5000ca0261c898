/*
 * Computes sizes, scale factors, the preview matrix and warning levels from a model's measures and
 * the panel's options, without any state of its own. A typed size goes through
 * RecalculateScaleFactor, which finds the model axis, works out its factor and stores it. The size
 * functions take the turn from ImportMeasures::transform and not from the rot fields, so the
 * transform has to be renewed with RotationOf when a turn changes.
 */
#include "Classes/Panels/Import/ImportOptions.h"

#include "Classes/3D/Resources/MeshMath.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace {
// With row vectors, the product a · b applies a first and b second.
ImportMatrix multiply(const ImportMatrix& a, const ImportMatrix& b)
{
    ImportMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            r[i][j] = s;
        }
    return r;
}

// A positive angle turns x to y, y to z and z to x. For axis 3 and 90 degrees, m[0][1] is 1 and
// m[1][0] is -1, so (1, 0, 0) becomes (0, 1, 0). Axis 2 needs the opposite signs because its pair
// runs from z to x.
ImportMatrix turn(int axis, float degrees)
{
    const double radians = double(degrees) * 0.017453292519943295;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    ImportMatrix m = ImportIdentityMatrix();
    const int a = axis == 1 ? 1 : 0;  // the two rows and columns the turn mixes
    const int b = axis == 3 ? 1 : 2;
    m[a][a] = c;
    m[b][b] = c;
    if (axis == 2) {
        m[0][2] = -s;
        m[2][0] = s;
    } else {
        m[a][b] = s;
        m[b][a] = -s;
    }
    return m;
}
}  // namespace

ImportMatrix ImportIdentityMatrix()
{
    ImportMatrix m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1;
    return m;
}

ImportMatrix ImportMath::RotationOf(const ImportOptions& o)
{
    ImportMatrix t = ImportIdentityMatrix();
    // Each new turn is multiplied on the left, so a row vector meets the z turn first, then y,
    // then x. Another order gives another result once two axes are turned.
    t = multiply(turn(1, o.rotX), t);
    t = multiply(turn(2, o.rotY), t);
    t = multiply(turn(3, o.rotZ), t);
    return t;
}

ImportMatrix ImportMath::PreviewMatrix(const ImportOptions& o, bool* flipFaces)
{
    float s[3] = {o.scaleFactorX, o.scaleFactorY, o.scaleFactorZ};
    const float n = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
    // Brings the three factors to a common length of √3, so only their proportions show: 2, 2, 2
    // becomes 1, 1, 1, and 1, 1, 2 becomes about 0.71, 0.71, 1.41. All zeros stay zero instead of
    // being divided by zero.
    for (float& v : s) {
        if (n == 0)
            v = 0;
        else if (n != 1)
            v /= std::sqrt(n);
        v *= 1.7320509f;
    }
    ImportMatrix t = RotationOf(o);
    const bool mirror[3] = {o.mirrorX, o.mirrorY, o.mirrorZ};
    // Row r is where model axis r ends up, so scaling whole rows acts along the model's own axes,
    // before the turn.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] *= mirror[r] ? -s[r] : s[r];
    // One mirror reverses the winding of the faces and a second one restores it.
    if (flipFaces)
        *flipFaces = (int(o.mirrorX) + int(o.mirrorY) + int(o.mirrorZ)) % 2 == 1;
    return t;
}

int ImportMath::TranslateXYZ(const ImportMeasures& m, int worldAxis)
{
    if (worldAxis < 1 || worldAxis > 3) {
        fw::logf("%s - %@ : %i", "TranslateXYZ", "out of range", worldAxis);
        return 1;
    }
    const int c = worldAxis - 1;
    // At quarter turns a column holds a single 1 or -1, so the weights 1, 2, 3 yield the row's
    // number with a sign. After 90 degrees about z, world x gives 2 · -1 = -2, hence model axis 2.
    // The rule relies on quarter turns; oblique ones blend the weights.
    const float v = 1 * m.transform[0][c] + 2 * m.transform[1][c] + 3 * m.transform[2][c];
    return int(std::fabs(std::round(v)));
}

double ImportMath::ImportWorldSize(const ImportMeasures& m, const ImportOptions& o, int worldAxis, bool raw)
{
    if (m.originalAABB.IsEmpty() || worldAxis < 1 || worldAxis > 3)
        return raw ? 0 : 1;
    const int c = worldAxis - 1;
    const Vertex3f d = m.originalAABB.Max() - m.originalAABB.Min();
    const float extent[3] = {d.x, d.y, d.z};
    double e = 0;
    for (int r = 0; r < 3; ++r)
        e += double(m.transform[r][c]) * extent[r] * o.scaleFactor(r + 1);
    // The sign only tells the direction of the axis, so it is dropped. The floor of 0.01 is in
    // metres, before the change to centimetres.
    e = std::fabs(e);
    return (raw ? e : std::max(e, 0.01)) * 100;
}

double ImportMath::PresentationNumber(int mode, double centimetres, double factor, double textFieldScale)
{
    if (mode == ImportScaleInPercent)
        return factor * 100;
    // 250 cm at 100 centimetres per shown unit is shown as 2.5.
    if (mode == ImportScaleInUnit)
        return textFieldScale != 0 ? centimetres / textFieldScale : 0;
    fw::logf("%s - unhandled case : %i", "PresentationNumber", mode);
    return 0;
}

double ImportMath::CalculateScaleFactorAtIndex(const ImportMeasures& m, int axis, double typed, int mode,
                                               double textFieldScale)
{
    if (axis < 1 || axis > 3) {
        fw::logf("%s - unhandled case : %i", "CalculateScaleFactorAtIndex", axis);
        return 1.0;
    }
    if (mode == ImportScaleInPercent)
        return typed / 100;
    if (mode != ImportScaleInUnit) {
        fw::logf("%s - unhandled case : %i", "CalculateScaleFactorAtIndex", mode);
        return 1.0;
    }
    const Vertex3f d = m.originalAABB.IsEmpty() ? Vertex3f{} : m.originalAABB.Max() - m.originalAABB.Min();
    const double extent = axis == 1 ? d.x : axis == 2 ? d.y : d.z;
    // A model flat along the axis keeps its factor: no factor gives it a size there.
    if (extent <= 0)
        return 1.0;
    // Typed units become metres and are divided by the unscaled extent: 2 at 100 centimetres per
    // unit on a 4 m model gives 0.5.
    return typed * textFieldScale / 100 / extent;
}

void ImportMath::SetScaleFactorAtXYZ(ImportOptions& o, int axis, float factor)
{
    if (axis < 1 || axis > 3) {
        fw::logf("%s - %@ : %i", "SetScaleFactorAtXYZ", "xyz must be between 1 and 3", axis);
        return;
    }
    float* factors[3] = {&o.scaleFactorX, &o.scaleFactorY, &o.scaleFactorZ};
    // A current factor of 0 allows no ratio, so then only this axis is set. Otherwise factors 1,
    // 2, 4 with the first set to 3 become 3, 6, 12, and the typed axis is written again to be free
    // of rounding.
    if (o.scaleProportional && *factors[axis - 1] != 0) {
        const float ratio = factor / *factors[axis - 1];
        for (float* f : factors)
            *f *= ratio;
        *factors[axis - 1] = factor;
    } else {
        *factors[axis - 1] = factor;
    }
}

void ImportMath::RecalculateScaleFactor(const ImportMeasures& m, ImportOptions& o, int worldAxis, double typed,
                                        int mode, double textFieldScale)
{
    const int axis = TranslateXYZ(m, worldAxis);
    SetScaleFactorAtXYZ(o, axis, float(CalculateScaleFactorAtIndex(m, axis, typed, mode, textFieldScale)));
}

float ImportMath::AddTurn(float degrees, float angle)
{
    // 270 + 180 gives 90, and 0 - 90 gives 270.
    float r = degrees + angle;
    while (r >= 360)
        r -= 360;
    while (r < 0)
        r += 360;
    return r;
}

ImportWarningLevels ImportWarningLevelsFor(const ImportMeasures& m, const ImportOptions& o)
{
    ImportWarningLevels levels;
    // The limits themselves belong to the lower level: 5000 polygons give no warning, 5001 a plain
    // one, 50001 a critical one.
    levels.polygons = m.polygonCount > 50000 ? 2 : m.polygonCount > 5000 ? 1 : 0;
    double sizes[3], raw[3];
    for (int a = 0; a < 3; ++a) {
        sizes[a] = ImportMath::ImportWorldSize(m, o, a + 1);
        raw[a] = ImportMath::ImportWorldSize(m, o, a + 1, true);
    }
    const double largest = std::max({sizes[0], sizes[1], sizes[2]});
    levels.big = largest > 50000 ? 2 : largest > 500 ? 1 : 0;
    // The shown sizes never go below 1 cm: the raw ones tell a tiny model.
    const double rawLargest = std::max({raw[0], raw[1], raw[2]});
    levels.small = rawLargest < 0.1 ? 2 : rawLargest < 1 ? 1 : 0;
    return levels;
}
