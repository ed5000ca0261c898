/*
 * Holds what a template knows about a primitive shape as formulas, so most dimensions are worked
 * out from a variables dictionary when the mesh is built. The common base carries the options and
 * the face tables, and a concrete kind adds its own dimensions, KindFlags and Generate. Between
 * them, the extruder, lathe and mesh list nodes also use the flag bits, the face table reader and
 * the resolution clamp, so a change to these reaches beyond the primitives.
 */
#pragma once
// The ten primitive template nodes: each builds its mesh with the mesh builder's generator
// at every instancing and writes it into one mesh scene node with its render flags.

#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Templates/TemplateObjectNode.h"

#include <map>
#include <memory>

// Per-face coordinate formulas keyed by face bit (back 1 … top 32), sorted by the bit.
using FaceCoordTable = std::map<int, std::vector<pilFormula>>;

// Render flag bits of a mesh.
enum TemplateRenderFlags : uint32_t {
    // Single bits joined with OR: an extruder that casts shadows and has no other option on gets 1
    // + 4 + 16 + 32 = 53. The list goes from 128 straight to 512, with no name for 256.
    RenderVisible = 1, RenderCanReflect = 2, RenderProjectedTexCoords = 4, RenderVertexLighting = 8,
    RenderSmoothNormals = 16, RenderCanCastShadows = 32, RenderNoTriangleOctree = 64, RenderAllSides = 128,
    RenderUseMinLuminance = 512
};

class TemplateGeometryNode : public TemplateObjectNode {
public:
    int GetObjectNodeType(const TemplateVisitor&) const override { return 5; }
    // The same for the kinds below, so telling a sphere from a cube takes GetGeometryKind, which
    // gives 7 and 6. This 11 is not the 11 that the cuboid returns as its geometry kind.
    int GetTemplateType() const override { return 11; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    virtual int GetGeometryKind() const = 0;
    // Takes over the table and frees the one held before, so a pointer from GetTexCoords must not
    // be kept across this call. Passing null clears the table.
    void SetTexCoords(std::unique_ptr<FaceCoordTable> table) { texCoords = std::move(table); }
    void SetDetailCoords(std::unique_ptr<FaceCoordTable> table) { detailCoords = std::move(table); }
    const FaceCoordTable* GetTexCoords() const { return texCoords.get(); }
    const FaceCoordTable* GetDetailCoords() const { return detailCoords.get(); }

    // The first eight formulas of the face into the slot's record; fewer leave it alone.
    static void ReadTexCoords(const FaceCoordTable* table, int slot, int faceBit, MeshCreator::FaceTexture* records,
                              const fw::Dictionary* variables);
    static void ReadEdgeTexCoords(const FaceCoordTable* table, int slot, int faceBit, float* values,
                                  const fw::Dictionary* variables);
    // Six zero-filled records read face by face.
    static void ReadFaceTextures(const FaceCoordTable* table, MeshCreator::FaceTexture* records,
                                 const fw::Dictionary* variables);
    // The bits the kind fixes, before the common ones.
    virtual uint32_t KindFlags() const = 0;
    uint32_t RenderFlags(const TemplateVisitor& visitor) const;

    bool invert = false;
    bool visible = true;
    bool excludeInSketch = false;
    bool canCastShadows = true;
    bool canReflect = false;
    bool useMinLuminance = false;
    int32_t lightingType = 1;
    // Read as a bit mask, -1 has all 32 bits set, so no face bit is left out until a template
    // narrows it.
    int32_t sides = -1;

protected:
    // Adds the kind's geometry to the builder.
    virtual void Generate(MeshCreator& builder, const fw::Dictionary* variables) const = 0;

    std::unique_ptr<FaceCoordTable> texCoords;
    std::unique_ptr<FaceCoordTable> detailCoords;
};

// The largest resolution a template may ask of a generator; more is cut with a log line.
constexpr int MaxTemplateResolution = 1024;
// The operation is the caller's name for the log. The lathe passes INT32_MIN as minimum because it
// deals with counts below 1 itself.
int ClampTemplateResolution(int res, int minimum, const char* operation);

// KindFlags and Generate are only declared here, so a new kind also needs both bodies. The
// expansion ends in public, which keeps the dimension fields written after it open to outside
// code, while Generate stays protected.
#define TEMPLATE_GEOMETRY_KIND(Cls, TypeName, Kind)                                             \
    QString GetTypeName() const override { return QStringLiteral(TypeName); }                  \
    int GetGeometryKind() const override { return Kind; }                                       \
    uint32_t KindFlags() const override;                                                        \
                                                                                                \
protected:                                                                                      \
    void Generate(MeshCreator& builder, const fw::Dictionary* variables) const override;        \
                                                                                                \
public:

class TemplateGeometryNode_Cube : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Cube, "GeometryNode_Cube", 6)
    TemplateVector size{1, 1, 1};
};

// The rings and segments are plain numbers, not formulas, so unlike the radius they can't vary
// with the variables.
class TemplateGeometryNode_Sphere : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Sphere, "GeometryNode_Sphere", 7)
    int rings = 40, segments = 40;
    pilFormula radius = TemplateValues::Constant(1);
};

class TemplateGeometryNode_Plane : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Plane, "GeometryNode_Plane", 8)
    TemplateVector size, holeSize, holeOffset;
};

class TemplateGeometryNode_Cylinder : public TemplateGeometryNode {
public:
    // Runs after the base's initialisers, so 2 replaces the base default of 1; a value assigned
    // later still wins.
    TemplateGeometryNode_Cylinder() { lightingType = 2; }
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Cylinder, "GeometryNode_Cylinder", 9)
    TemplateVector size;
    // connectStartEnd is a formula holding 1 and not a bool, so it can depend on the variables
    // like the angles beside it.
    pilFormula res = TemplateValues::Constant(20), outeroffset = TemplateValues::Constant(0),
               startAngle = TemplateValues::Constant(0), endAngle = TemplateValues::Constant(0),
               connectStartEnd = TemplateValues::Constant(1);
};

class TemplateGeometryNode_Toroid : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Toroid, "GeometryNode_Toroid", 10)
    TemplateVector size;
    pilFormula innerRadius, innerRadiusWidth, innerRadiusDepth;
    pilFormula topRadiusFactor = TemplateValues::Constant(1), bottomRadiusFactor = TemplateValues::Constant(1);
    pilFormula startAngle = TemplateValues::Constant(0), endAngle = TemplateValues::Constant(0);
    pilFormula res = TemplateValues::Constant(20);
    TemplateVector innerOffset, innerTopOffset, innerBottomOffset, outerOffset, outerTopOffset, outerBottomOffset;
};

// The macro's overrides are still needed, because the base's pure virtuals would otherwise make
// the class abstract.
class TemplateGeometryNode_Cuboid : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Cuboid, "GeometryNode_Cuboid", 11)
    // The element has no meaning of its own: it makes no scene node.
    ObjectNode* UpdateInstance_Internal(ObjectNode*, TemplateVisitor&) override { return nullptr; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor&) override { return nullptr; }
};

class TemplateGeometryNode_RoundCuboid : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_RoundCuboid, "GeometryNode_RoundCuboid", 12)
    TemplateVector size;
    pilFormula radius = TemplateValues::Constant(1), resolution = TemplateValues::Constant(10);
};

class TemplateGeometryNode_RoundCube : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_RoundCube, "GeometryNode_RoundCube", 13)
    TemplateVector size;
    pilFormula radius = TemplateValues::Constant(1);
};

class TemplateGeometryNode_Prism : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Prism, "GeometryNode_Prism", 14)
    TemplateVector size;
};

// Sized by a radius formula rather than a size vector. Its default resolution is 12, against 20
// for the cylinder and toroid.
class TemplateGeometryNode_Disc : public TemplateGeometryNode {
public:
    TEMPLATE_GEOMETRY_KIND(TemplateGeometryNode_Disc, "GeometryNode_Disc", 15)
    pilFormula radius = TemplateValues::Constant(1), res = TemplateValues::Constant(12),
               inneroffset = TemplateValues::Constant(0), outeroffset = TemplateValues::Constant(0);
};

#undef TEMPLATE_GEOMETRY_KIND
