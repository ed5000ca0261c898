#pragma once
// The builder every mesh is made with: vertices, optional per-vertex normals, texture and
// detail coordinates and indexed triangles go in; what it writes into a mesh resource or a mesh
// node is flattened, three vertices per triangle. A builder is a stack object of one thread.

#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilStack.h"

#include <cstdint>
#include <vector>

class MeshNodeResource;
class MeshNodeResourceInstanceData;
class ObjectNode;

class MeshCreator {
public:
    // Side bits of the generators.
    enum Sides : uint32_t { BACK = 1, FRONT = 2, LEFT = 4, RIGHT = 8, BOTTOM = 16, TOP = 32, HULL = 64 };
    struct SideRecord {
        bool invert = false;
        uint32_t sides = 0xFFFF;
    };
    // The (u, v) of a face's four corners, in the face's corner order.
    struct FaceTexture {
        float uv[8] = {};
    };

    explicit MeshCreator(bool flag = false);
    MeshCreator(const MeshCreator&) = delete;
    MeshCreator& operator=(const MeshCreator&) = delete;
    ~MeshCreator();

    void ReserveVertices(uint32_t n);
    void ReserveNormals(uint32_t n);
    void ReserveTriangles(uint32_t n);
    void ReserveTexCoords(uint32_t n);
    uint32_t AddVertex(const Vertex3f& p);
    uint32_t AddVertex3f(float x, float y, float z) { return AddVertex({x, y, z}); }
    uint32_t AddNormal(const Vertex3f& n);
    uint32_t AddNormalMerge(uint32_t a, uint32_t b);
    uint32_t AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddTriangleWinding(uint32_t a, uint32_t b, uint32_t c, bool reverse);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    uint32_t AddTexCoord(float u, float v);
    uint32_t AddDetailTexCoord(float u, float v);

    // Fills the resource; false in every case.
    bool WriteToMeshResource(MeshNodeResource& resource, uint32_t renderFlags);
    // Fills the node's resource and instance data; false for an empty builder.
    bool WriteToMeshNode(ObjectNode* node, uint32_t renderFlags);

    // Transforms (right-multiplied: calls act on a vertex in reverse order; radians).
    void LoadIdentity();
    void PushTransform(const pilTransform3D<float>& m);
    void PopTransform();
    void Translate(float x, float y, float z);
    void TranslateX(float t) { Translate(t, 0, 0); }
    void TranslateY(float t) { Translate(0, t, 0); }
    void TranslateZ(float t) { Translate(0, 0, t); }
    void RotateX(float a);
    void RotateY(float a);
    void RotateZ(float a);
    // The average of all vertices (not a number without any).
    Vertex3f GetCenter() const;
    const pilTransform3D<float>& GetTransform() const { return current; }
    void SetTransform(const pilTransform3D<float>& m);
    bool IsIdentityTransform() const { return identity; }

    // Primitive generators (centre c, size s; angles in degrees).
    void AddCube(const Vertex3f& c, const Vertex3f& s, const FaceTexture* textures, const FaceTexture* details,
                 const SideRecord* sides);
    void AddPrism(const Vertex3f& c, const Vertex3f& s, bool invert, uint32_t sides);
    void AddPlane(const Vertex3f& c, const Vertex3f& s, bool invert, const Vertex3f& holeSize,
                  const Vertex3f& holeOffset);
    void AddCylinder(const Vertex3f& c, const Vertex3f& s, int resolution, bool invert, uint32_t sides,
                     float outerOffset, float startAngle, float endAngle, bool connect);
    void AddToroid(const Vertex3f& c, const Vertex3f& s, const Vertex3f& innerOffset, const Vertex3f& outerOffset,
                   const Vertex3f& innerBottomOffset, float innerRadiusX, float innerRadiusZ, float startAngle,
                   float endAngle, float topRadiusFactor, float bottomRadiusFactor, const Vertex3f& innerTopOffset,
                   const Vertex3f& outerBottomOffset, const Vertex3f& outerTopOffset, int resolution, uint32_t sides,
                   bool invert);
    void AddDisc(const Vertex3f& c, int resolution, uint32_t sides, float radius, float innerOffset,
                 float outerOffset);
    void AddSphere(int segments, int stepsPerTurn, bool invert, float radius);
    void AddRoundCube(const Vertex3f& c, const Vertex3f& s, int resolution, int unused, bool invert, float radius,
                      uint32_t sides);
    // Edge values: six floats per face order; LEFT, RIGHT, BOTTOM and TOP are read.
    void AddRoundCubeTextured(const Vertex3f& c, const Vertex3f& s, int resolution, int unused, bool invert,
                              float radius, uint32_t sides, const float* edgeTextures, const float* edgeDetails);
    // A resolution below 1 is taken as 1.
    void AddRoundCuboid(const Vertex3f& c, const Vertex3f& s, int resolution, float radius, bool invert,
                        uint32_t sides);

    const std::vector<Vertex3f>& Vertices() const { return vertices; }
    const std::vector<Vertex3f>& Normals() const { return normals; }
    const std::vector<NormalMerge>& NormalMerges() const { return merges; }
    const std::vector<Triangle<uint32_t>>& Triangles() const { return triangles; }
    const std::vector<TexCoord2f>& TexCoords() const { return texCoords; }
    const std::vector<TexCoord2f>& DetailCoords() const { return detailCoords; }

private:
    template <class T>
    static uint32_t append(std::vector<T>& array, const T& value);
    bool normalsUsable() const { return !normals.empty() && normals.size() == vertices.size(); }
    void fillMeshNodeResource(ObjectNode* node, MeshNodeResource* resource, MeshNodeResourceInstanceData* data,
                              uint32_t renderFlags);
    void flattenPositions(float* out, AABB* usedBounds) const;
    void copyPerCorner(const std::vector<TexCoord2f>& from, float* out) const;
    void writeNormals(float* out, const float* positions, bool smooth) const;
    void recomputeIdentity() { identity = IsIdentity(current); }
    void roundCubeProfile(const Vertex3f& c, const Vertex3f& s, int resolution, float radius,
                          std::vector<float>& xs, std::vector<float>& tops, std::vector<float>& bottoms) const;

    pilStack<pilTransform3D<float>> stack;
    pilTransform3D<float> current;
    bool identity = true;
    std::vector<Vertex3f> vertices;
    std::vector<Vertex3f> normals;
    std::vector<NormalMerge> merges;
    std::vector<Triangle<uint32_t>> triangles;
    std::vector<TexCoord2f> texCoords;
    std::vector<TexCoord2f> detailCoords;
    bool flag;
};
