/*
 * Turns the geometry nodes of a template into meshes. The shared update creates a MeshCreator,
 * lets the kind's Generate evaluate its formulas and add its shape, and then writes the result to
 * the mesh node with the render flags. KindFlags supplies the flags that belong to the shape, and
 * RenderFlags adds those of the node's switches and of the visitor. The static Read helpers copy
 * per-face texture formulas, keyed by face bit, into arrays indexed by slot.
 */
#include "Classes/3D/Templates/TemplateGeometryNodes.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/DevSwitches.h"
#include "Platform/Core/Log.h"

#include <algorithm>

using TemplateValues::ToInt32;

// Keeps a resolution from a template formula within bounds before it reaches a generator. With a
// minimum of 3, a value of 2 silently becomes 3; a value above MaxTemplateResolution is cut to it
// and logged under the operation's name.
int ClampTemplateResolution(int res, int minimum, const char* operation)
{
    if (res > MaxTemplateResolution) {
        fw::logf("%s - %@ : %i", operation, QStringLiteral("resolution cut to the limit"), res);
        return MaxTemplateResolution;
    }
    return std::max(res, minimum);
}

ObjectNode* TemplateGeometryNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    return fw::Seam<ITemplateSceneNodes>::get().CreateMeshNode(GetGeometryKind());
}

// Fills one face's eight texture coordinates. The record is left as it was when the table is
// missing, the face is not in it, or it has fewer than eight formulas, so a face is not filled in
// part.
void TemplateGeometryNode::ReadTexCoords(const FaceCoordTable* table, int slot, int faceBit,
                                         MeshCreator::FaceTexture* records, const fw::Dictionary* vars)
{
    if (!table)
        return;
    auto it = table->find(faceBit);
    if (it == table->end() || it->second.size() < 8)
        return;
    for (int i = 0; i < 8; ++i)
        records[slot].uv[i] = it->second[size_t(i)].Evaluate(vars);
}

// The variant for shapes that need a single number per face: only the first formula is read, and
// values[slot] keeps its earlier content if there is none.
void TemplateGeometryNode::ReadEdgeTexCoords(const FaceCoordTable* table, int slot, int faceBit, float* values,
                                             const fw::Dictionary* vars)
{
    if (!table)
        return;
    auto it = table->find(faceBit);
    if (it != table->end() && !it->second.empty())
        values[slot] = it->second.front().Evaluate(vars);
}

void TemplateGeometryNode::ReadFaceTextures(const FaceCoordTable* table, MeshCreator::FaceTexture* records,
                                            const fw::Dictionary* vars)
{
    // Slots count 0 to 5 while the table is keyed by bit, so slot 3 looks up key 8.
    for (int slot = 0; slot < 6; ++slot)
        ReadTexCoords(table, slot, 1 << slot, records, vars);
}

uint32_t TemplateGeometryNode::RenderFlags(const TemplateVisitor& visitor) const
{
    uint32_t flags = KindFlags();
    if (canReflect)
        flags |= RenderCanReflect;
    if (canCastShadows)
        flags |= RenderCanCastShadows;
    // This flag depends on the visitor, not on the template, so the same node can give different
    // flags in two instancings.
    if (visitor.instancingFlag)
        flags |= RenderNoTriangleOctree;
    if (useMinLuminance)
        flags |= RenderUseMinLuminance;
    return flags;
}

ObjectNode* TemplateGeometryNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    if (DevSwitches::logCanCastShadows.load())
        fw::logf("%s - %@ : %i", "UpdateInstance_Internal", QStringLiteral("canCastShadows"), int(canCastShadows));
    MeshCreator builder(visitor.instancingFlag);
    // Generation runs even when node is null; only the write to the mesh node is skipped then.
    Generate(builder, visitor.variables.get());
    if (node)
        builder.WriteToMeshNode(node, RenderFlags(visitor));
    return node;
}

namespace {

// Half the size on each axis, which the box-shaped kinds pass as the generator's first argument:
// {2, 1, 4} gives {1, 0.5, 2}.
Vertex3f halfOf(const Vertex3f& s) { return {float(double(s.x) / 2), float(double(s.y) / 2), float(double(s.z) / 2)}; }

}  // namespace

// ---- the kinds

uint32_t TemplateGeometryNode_Cube::KindFlags() const
{
    // Explicit texture coordinates and projected ones exclude each other; a cube with a texCoords
    // table gets smooth normals in place of the projection.
    uint32_t f = RenderVisible | (texCoords ? RenderSmoothNormals : RenderProjectedTexCoords);
    // -1 has every bit set, so it selects all sides; the same value reaches the generator as an
    // unsigned mask in Generate.
    if (sides == -1)
        f |= RenderAllSides;
    return f;
}

void TemplateGeometryNode_Cube::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    MeshCreator::FaceTexture textures[6], details[6];
    ReadFaceTextures(texCoords.get(), textures, vars);
    ReadFaceTextures(detailCoords.get(), details, vars);
    MeshCreator::SideRecord record;
    record.invert = invert;
    record.sides = uint32_t(sides);
    // A null pointer tells the generator that the template gave no such table; the arrays
    // themselves exist in either case and cannot show that.
    b.AddCube(halfOf(s), s, texCoords ? textures : nullptr, detailCoords ? details : nullptr, &record);
}

uint32_t TemplateGeometryNode_Prism::KindFlags() const
{
    return RenderVisible | (texCoords ? 0u : uint32_t(RenderProjectedTexCoords));
}

void TemplateGeometryNode_Prism::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    b.AddPrism(halfOf(s), s, invert, uint32_t(sides));
}

uint32_t TemplateGeometryNode_RoundCube::KindFlags() const { return RenderVisible | RenderProjectedTexCoords; }

void TemplateGeometryNode_RoundCube::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    const float r = radius.Evaluate(vars);
    // Without either table the plain generator is enough. A single table already selects the
    // textured one.
    if (!texCoords && !detailCoords) {
        b.AddRoundCube(halfOf(s), s, 20, 20, invert, r, uint32_t(sides));
        return;
    }
    // Starts at zero because faces missing from a table, or a table missing altogether, leave
    // their slots untouched.
    float edges[6] = {}, detailEdges[6] = {};
    for (int slot = 0; slot < 6; ++slot) {
        ReadEdgeTexCoords(texCoords.get(), slot, 1 << slot, edges, vars);
        ReadEdgeTexCoords(detailCoords.get(), slot, 1 << slot, detailEdges, vars);
    }
    b.AddRoundCubeTextured(halfOf(s), s, 20, 20, invert, r, uint32_t(sides), edges, detailEdges);
}

uint32_t TemplateGeometryNode_Plane::KindFlags() const { return RenderVisible | RenderProjectedTexCoords; }

void TemplateGeometryNode_Plane::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    // The hole's size and offset are formulas too, so the opening can follow the same variables as
    // the plane.
    b.AddPlane(halfOf(s), s, invert, holeSize.Evaluate(vars), holeOffset.Evaluate(vars));
}

uint32_t TemplateGeometryNode_RoundCuboid::KindFlags() const
{
    return RenderVisible | RenderProjectedTexCoords | RenderVertexLighting | RenderSmoothNormals;
}

void TemplateGeometryNode_RoundCuboid::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    // INT32_MIN as the minimum means no lower bound here: only large values are changed, and a
    // small or negative one reaches the generator as evaluated.
    const int res = ClampTemplateResolution(ToInt32(resolution.Evaluate(vars)), INT32_MIN, "AddRoundCuboid");
    b.AddRoundCuboid(halfOf(s), s, res, radius.Evaluate(vars), invert, uint32_t(sides));
}

uint32_t TemplateGeometryNode_Cylinder::KindFlags() const
{
    // Vertex lighting is added for a lightingType of 2 only; other values keep just the two common
    // flags.
    return RenderVisible | RenderSmoothNormals | (lightingType == 2 ? uint32_t(RenderVertexLighting) : 0u);
}

void TemplateGeometryNode_Cylinder::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    // At least 3 steps around, the fewest that enclose an area.
    const int r = ClampTemplateResolution(ToInt32(res.Evaluate(vars)), 3, "AddCylinder");
    b.AddCylinder(halfOf(s), s, r, invert, uint32_t(sides), float(ToInt32(outeroffset.Evaluate(vars))),
                  startAngle.Evaluate(vars), endAngle.Evaluate(vars), connectStartEnd.Evaluate(vars) != 0);
}

uint32_t TemplateGeometryNode_Toroid::KindFlags() const
{
    return RenderVisible | RenderVertexLighting | RenderSmoothNormals;
}

void TemplateGeometryNode_Toroid::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f s = size.Evaluate(vars);
    float rx, rz;
    // innerRadius, when given, sets both axes and the width and depth formulas are ignored.
    // Otherwise each axis starts at half the smaller of the x and z sizes and may be replaced on
    // its own: size {4, 1, 2} gives 1 for both, and an innerRadiusWidth of 0.5 then changes rx
    // alone.
    if (innerRadius.HasRoot()) {
        rx = rz = innerRadius.Evaluate(vars);
    } else {
        rx = rz = std::min(s.x, s.z) / 2;
        if (innerRadiusWidth.HasRoot())
            rx = innerRadiusWidth.Evaluate(vars);
        if (innerRadiusDepth.HasRoot())
            rz = innerRadiusDepth.Evaluate(vars);
    }
    const int r = ClampTemplateResolution(ToInt32(res.Evaluate(vars)), 3, "AddToroid");
    // Positional: the generator names its rings differently from the template attributes.
    b.AddToroid(halfOf(s), s, innerOffset.Evaluate(vars), outerOffset.Evaluate(vars), innerTopOffset.Evaluate(vars), rx,
                rz, startAngle.Evaluate(vars), endAngle.Evaluate(vars), topRadiusFactor.Evaluate(vars),
                bottomRadiusFactor.Evaluate(vars), innerBottomOffset.Evaluate(vars), outerTopOffset.Evaluate(vars),
                outerBottomOffset.Evaluate(vars), r, uint32_t(sides), invert);
}

uint32_t TemplateGeometryNode_Sphere::KindFlags() const
{
    return RenderVisible | RenderVertexLighting | RenderSmoothNormals;
}

void TemplateGeometryNode_Sphere::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    // Only the radius is evaluated with the variables; rings and segments are passed as stored in
    // the node.
    b.AddSphere(rings, segments, invert, radius.Evaluate(vars));
}

uint32_t TemplateGeometryNode_Disc::KindFlags() const { return RenderVisible | RenderSmoothNormals; }

void TemplateGeometryNode_Disc::Generate(MeshCreator& b, const fw::Dictionary* vars) const
{
    const float r = radius.Evaluate(vars);
    const int n = ClampTemplateResolution(ToInt32(res.Evaluate(vars)), 3, "AddDisc");
    // The disc has no size formula, so its extent comes from the radius, with 0 for the height.
    // The mask is fixed to all bits, whatever the node's sides.
    b.AddDisc({r, 0, r}, n, uint32_t(-1), r, inneroffset.Evaluate(vars), outeroffset.Evaluate(vars));
}

uint32_t TemplateGeometryNode_Cuboid::KindFlags() const { return RenderVisible; }
// Adds nothing to the builder, though the shared update still writes that builder to the node.
void TemplateGeometryNode_Cuboid::Generate(MeshCreator&, const fw::Dictionary*) const {}
