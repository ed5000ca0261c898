#pragma once
// What the 3DS reader takes out of a file's chunks before the builder turns it into resources:
// objects with their triangle meshes, and the materials their face groups name. Every list keeps
// file order. Positions are already turned into the system's axes by the importer matrix.

#include "Classes/3D/Resources/MeshMath.h"

#include <QtCore/QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace nxFileFormat_3DS {

struct Material3DS {
    QString name;
    QString textureFileName;
    float ambient[3] = {1, 1, 1};
    float diffuse[3] = {1, 1, 1};
    float specular[3] = {1, 1, 1};
    float shininess = 0;
    float shininessStrength = 0;
    float transparency = 0;
    float transparencyFalloff = 0;
    float reflectionBlur = 0;
    float selfIllumination = 0;
    uint16_t shading = 0;
    float textureMapAmount = 1;
    bool twoSided = false;
};

struct Face {
    uint16_t a = 0, b = 0, c = 0, flags = 0;
};

struct Mesh {
    struct MaterialGroup {
        QString materialName;
        std::vector<uint16_t> faces;
    };
    pilTransform3D<float> matrix;
    std::vector<Vertex3f> vertices;
    std::vector<Face> faces;
    // A texture-coordinate chunk was read for the mesh (even an empty one).
    bool hasTexCoords = false;
    std::vector<TexCoord2f> texCoords;
    std::vector<MaterialGroup> materialGroups;
};

// Deques: the reader keeps references to the current object and mesh while it appends.
struct Object {
    QString name;
    std::deque<Mesh> meshes;
};

struct Scene {
    float masterScale = 1;
    std::deque<Object> objects;
    std::deque<Material3DS> materials;
};

}  // namespace nxFileFormat_3DS
