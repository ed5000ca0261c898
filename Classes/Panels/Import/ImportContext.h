#pragma once
// What one import hands the template writer: the model's world sizes in centimetres (x width,
// z depth, y height), its turns in degrees and its mirrored axes.

struct ImportContext {
    float width = 0;
    float depth = 0;
    float height = 0;
    float rotX = 0;
    float rotY = 0;
    float rotZ = 0;
    int mirrorX = 0;
    int mirrorY = 0;
    int mirrorZ = 0;
    bool transformFix = false;
    bool needsRootMaterial = false;
};
