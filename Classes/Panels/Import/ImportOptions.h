#pragma once
// What the user sets in the import panel (scale factors and mirrors along the model's own axes,
// turns about the world axes in degrees), and the measures of the loaded model that follow from
// them: which model axis lies along a world axis, the world sizes in centimetres, the factors a
// typed size gives, and the preview's matrix. Matrices here are row-major with row vectors
// (p' = p · M), as the preview takes them.

#include "Classes/Base/AABB.h"

#include <QtCore/QString>

#include <array>

struct ImportOptions {
    float scaleFactorX = 1, scaleFactorY = 1, scaleFactorZ = 1;
    float rotX = 0, rotY = 0, rotZ = 0;
    bool mirrorX = false, mirrorY = false, mirrorZ = false;
    bool scaleProportional = true;

    float scaleFactor(int axis) const { return axis == 1 ? scaleFactorX : axis == 2 ? scaleFactorY : scaleFactorZ; }
};

using ImportMatrix = std::array<std::array<float, 4>, 4>;
ImportMatrix ImportIdentityMatrix();

// The scale modes of the size fields ("importDialogScaleModeIndex").
enum ImportScaleMode { ImportScaleInUnit = 0, ImportScaleInPercent = 1 };

// The measures of a loaded model: its box in its own axes (metres) before any option, the turn of
// the options alone, its polygon count and whether a mesh lies outside every material.
struct ImportMeasures {
    AABB originalAABB;
    ImportMatrix transform = ImportIdentityMatrix();
    int polygonCount = 0;
    bool needsRootMaterial = false;
};

namespace ImportMath {
// transform = Rz · Ry · Rx of the options' turns.
ImportMatrix RotationOf(const ImportOptions& options);
// The preview's matrix: the turn with its rows scaled to the options' proportions at the size of
// an unscaled model and negated for mirrored axes; flipFaces when an odd number is mirrored.
ImportMatrix PreviewMatrix(const ImportOptions& options, bool* flipFaces);
// The model axis (1 to 3) along the world axis (1 x, 2 y, 3 z); 1 (logged) out of range.
int TranslateXYZ(const ImportMeasures& m, int worldAxis);
// The size along the world axis in centimetres, never below 1 cm; raw: without that floor.
double ImportWorldSize(const ImportMeasures& m, const ImportOptions& options, int worldAxis, bool raw = false);
// The number a size field shows: the size in the displayed unit, or the factor in percent.
double PresentationNumber(int scaleMode, double centimetres, double factor, double textFieldScale);
// A typed size along a world axis becomes the factor of the model axis along it (all factors
// in proportion while scaling proportionally).
void RecalculateScaleFactor(const ImportMeasures& m, ImportOptions& options, int worldAxis, double typed,
                            int scaleMode, double textFieldScale);
double CalculateScaleFactorAtIndex(const ImportMeasures& m, int modelAxis, double typed, int scaleMode,
                                   double textFieldScale);
void SetScaleFactorAtXYZ(ImportOptions& options, int modelAxis, float factor);
// A turn by the angle, brought into [0, 360).
float AddTurn(float degrees, float angle);
}  // namespace ImportMath

// The warnings of a model: 0 none, 1 plain, 2 critical.
struct ImportWarningLevels {
    int polygons = 0;
    int small = 0;
    int big = 0;
};
ImportWarningLevels ImportWarningLevelsFor(const ImportMeasures& m, const ImportOptions& options);
