#pragma once
// A material preview from plain values, for the materials subsystem, whose scene materials are records
// of their own. Kept apart from Material.h: both subsystems name their "no texture" constant alike.

#include <QtCore/QString>
#include <QtGui/QImage>

class ImageFBOContainer;

struct MaterialPreviewValues {
    bool hasDiffuseColor = false;
    float diffuseColor[3] = {1, 1, 1};
    float textureScaleFactor = 1;
    float textureRotation = 0;
    float translation[2] = {0, 0};
    float reflectiveness = 0;
    float diffusion = 0;
    float opacity = 1;
    float specular = 1;
    int colorMode = 0;
    QString textureIncompletePath;  // empty: no texture
    unsigned textureID = 1281;      // the texture drawn for the path
};

// The shape of the display mode (0 sphere, 1 cube, 2 torus) wearing the material, drawn into the
// container's target (locked meanwhile) and read back; null when the target has no pixels.
QImage MaterialPreviewImage(const MaterialPreviewValues& values, int displayMode, ImageFBOContainer& container,
                            float angleX, float angleY);
