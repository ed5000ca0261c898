/*
 * Collects indexed vertices, normals, texture coordinates and triangles in memory, then writes
 * them out as flat render buffers with three entries per triangle and no index sharing. Positions
 * and normals go through the current transform at the moment they are added, so set up transforms
 * before adding geometry; later changes leave stored points alone. One triangle index selects from
 * the vertex, normal and texture coordinate arrays alike, so those arrays have to run parallel.
 * Writing either fills one resource directly or goes through a scene node, where the data is split
 * between a resource and the node's instance data. In both cases positions are written first,
 * because face normals and projected texture coordinates are computed from them.
 */
#include "Classes/3D/Resources/MeshCreator.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/DebugAids.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <limits>

MeshCreator::MeshCreator(bool f) : flag(f)
{
    vertices.reserve(16);
    triangles.reserve(16);
}

MeshCreator::~MeshCreator() = default;

namespace {

// Sets the capacity aside and also cuts the array: reserving 4 on an array of 10 entries drops the
// last 6. Triangles that still refer to dropped entries are not adjusted.
template <class T>
void reserveExactly(std::vector<T>& v, uint32_t n)
{
    if (v.size() > n)
        v.resize(n);
    // A reserve never lowers capacity, so the excess has to be given up first.
    v.shrink_to_fit();
    v.reserve(n);
}

}  // namespace

void MeshCreator::ReserveVertices(uint32_t n) { reserveExactly(vertices, n); }
void MeshCreator::ReserveNormals(uint32_t n) { reserveExactly(normals, n); }
void MeshCreator::ReserveTriangles(uint32_t n) { reserveExactly(triangles, n); }
void MeshCreator::ReserveTexCoords(uint32_t n) { reserveExactly(texCoords, n); }

// Returns the index of the new entry, which callers pass on to AddTriangle or AddNormalMerge.
template <class T>
uint32_t MeshCreator::append(std::vector<T>& array, const T& value)
{
    // Geometric growth: a fixed step would copy the whole array every few entries (quadratic).
    array.push_back(value);
    return uint32_t(array.size() - 1);
}

// The identity flag only saves the multiplication; it must be false whenever the current transform
// would move a point.
uint32_t MeshCreator::AddVertex(const Vertex3f& p) { return append(vertices, identity ? p : current.TransformPoint(p)); }

uint32_t MeshCreator::AddNormal(const Vertex3f& n) { return append(normals, identity ? n : current.TransformVector(n)); }

// Takes two vertex indices whose smooth normals are to be shared. The pairs are used only when
// writeNormals computes smooth normals itself.
uint32_t MeshCreator::AddNormalMerge(uint32_t a, uint32_t b) { return append(merges, NormalMerge{a, b}); }

// Indices are stored unchecked, so vertices may be added after the triangles that use them, but
// each index must be in range when the mesh is written.
uint32_t MeshCreator::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    return append(triangles, Triangle<uint32_t>{a, b, c});
}

// Reversing turns (0, 1, 2) into (2, 1, 0), which flips the side the computed face normal points
// to.
void MeshCreator::AddTriangleWinding(uint32_t a, uint32_t b, uint32_t c, bool reverse)
{
    reverse ? AddTriangle(c, b, a) : AddTriangle(a, b, c);
}

// Corners must be given in order around the outline, as the quad is split along the a-c diagonal:
// 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
void MeshCreator::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

uint32_t MeshCreator::AddTexCoord(float u, float v) { return append(texCoords, TexCoord2f{u, v}); }

uint32_t MeshCreator::AddDetailTexCoord(float u, float v) { return append(detailCoords, TexCoord2f{u, v}); }

// ---- transforms

void MeshCreator::LoadIdentity()
{
    current = pilTransform3D<float>::Identity();
    identity = true;
}

void MeshCreator::SetTransform(const pilTransform3D<float>& m)
{
    current = m;
    recomputeIdentity();
}

void MeshCreator::PushTransform(const pilTransform3D<float>& m)
{
    // Saved before the multiplication so that PopTransform can bring back the unchanged transform.
    stack.Push(current);
    Matrix4PreMultiply(current, m);
    recomputeIdentity();
}

void MeshCreator::PopTransform()
{
    // An empty stack gives back the spare transform, the identity.
    current = stack.IsEmpty() ? pilTransform3D<float>::Identity() : stack.GetCurrent();
    stack.Pop();
    recomputeIdentity();
}

void MeshCreator::Translate(float x, float y, float z)
{
    // The offset runs along the current axes, not the world's. With an xAxis of (0, 2, 0),
    // Translate(3, 0, 0) moves the origin by (0, 6, 0).
    current.translation += current.xAxis * x + current.yAxis * y + current.zAxis * z;
    // The flag is only ever cleared here: moving by 5 and then by -5 leaves it false, which costs
    // a multiplication per point but does not change the result.
    if (x != 0 || y != 0 || z != 0)
        identity = false;
}

namespace {

// a' = cos t * a + sin t * b, b' = cos t * b - sin t * a over the four floats of each record.
void rotatePair(float* a, float* b, float t)
{
    const float c = std::cos(t), s = std::sin(t);
    for (int i = 0; i < 4; ++i) {
        // Both old values are read before either is written, since each result needs both. At a
        // quarter turn a becomes b, and b becomes -a.
        const float x = a[i], y = b[i];
        a[i] = c * x + s * y;
        b[i] = c * y - s * x;
    }
}

}  // namespace

void MeshCreator::RotateX(float a)
{
    rotatePair(&current.yAxis.x, &current.zAxis.x, a);
    if (a != 0)
        identity = false;
}

void MeshCreator::RotateY(float a)
{
    // X' = cos a X - sin a Z, Z' = cos a Z + sin a X.
    rotatePair(&current.zAxis.x, &current.xAxis.x, a);
    if (a != 0)
        identity = false;
}

void MeshCreator::RotateZ(float a)
{
    rotatePair(&current.xAxis.x, &current.yAxis.x, a);
    if (a != 0)
        identity = false;
}

// This is the mean of all stored vertices, not the middle of their box: x values 0, 0 and 3 give
// 1, not 1.5. At least one vertex is needed, as the sum is divided by the count.
Vertex3f MeshCreator::GetCenter() const
{
    Vertex3f sum;
    for (const Vertex3f& v : vertices)
        sum += v;
    const float n = float(vertices.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

// ---- writing

void MeshCreator::flattenPositions(float* out, AABB* usedBounds) const
{
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const Vertex3f& p = vertices[triangles[t][k]];
            // Each triangle takes nine floats: corner 1 of triangle 2 is entry 7 and starts at
            // float 21.
            float* o = out + 3 * (3 * t + k);
            o[0] = p.x, o[1] = p.y, o[2] = p.z;
            // Only vertices that a triangle uses widen these bounds, and one used several times
            // does no harm.
            if (usedBounds)
                usedBounds->Extend(p);
        }
}

// Picks coordinates by vertex index, so the source needs an entry for each vertex used. Corner 1
// of triangle 2 lands in floats 14 and 15.
void MeshCreator::copyPerCorner(const std::vector<TexCoord2f>& from, float* out) const
{
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const TexCoord2f& c = from[triangles[t][k]];
            out[2 * (3 * t + k)] = c.u;
            out[2 * (3 * t + k) + 1] = c.v;
        }
}

// Picks one of three sources: the supplied normals if usable, else one face normal per triangle,
// else smooth normals averaged per vertex. Only the face normal case reads positions, which must
// be filled by then.
void MeshCreator::writeNormals(float* out, const float* positions, bool smooth) const
{
    const size_t corners = 3 * triangles.size();
    for (size_t i = 0; i < 3 * corners; ++i)
        out[i] = 0;
    if (normalsUsable()) {
        for (size_t t = 0; t < triangles.size(); ++t)
            for (int k = 0; k < 3; ++k) {
                const Vertex3f& n = normals[triangles[t][k]];
                float* o = out + 3 * (3 * t + k);
                o[0] = n.x, o[1] = n.y, o[2] = n.z;
            }
        return;
    }
    if (!smooth) {
        for (size_t t = 0; t < triangles.size(); ++t) {
            const float* p = positions + 9 * t;
            const Vertex3f n = FaceNormal({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]});
            for (int k = 0; k < 3; ++k) {
                float* o = out + 3 * (3 * t + k);
                o[0] = n.x, o[1] = n.y, o[2] = n.z;
            }
        }
        return;
    }
    // Larger triangles weigh more: the unnormalised cross product is summed per vertex.
    std::vector<Vertex3f> sum(vertices.size());
    for (const Triangle<uint32_t>& tri : triangles) {
        const Vertex3f cross = (vertices[tri.b] - vertices[tri.a]).Cross(vertices[tri.c] - vertices[tri.a]);
        sum[tri.a] += cross;
        sum[tri.b] += cross;
        sum[tri.c] += cross;
    }
    // Sums are joined before normalising, so triangle size still counts across the pair: (0, 0, 1)
    // and (0, 3, 0) both become (0, 3, 1). Pairs are applied in the order they were added, each
    // working on what earlier ones left, and pairs with an index out of range are skipped.
    for (const NormalMerge& m : merges) {
        if (m.a >= sum.size() || m.b >= sum.size())
            continue;
        const Vertex3f both = sum[m.a] + sum[m.b];
        sum[m.a] = both;
        sum[m.b] = both;
    }
    for (Vertex3f& n : sum)
        n = NormalizedUnlessZeroOrUnit(n);
    for (size_t t = 0; t < triangles.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const Vertex3f& n = sum[triangles[t][k]];
            float* o = out + 3 * (3 * t + k);
            o[0] = n.x, o[1] = n.y, o[2] = n.z;
        }
}

namespace {

// A negative index means the layout lacks that attribute; callers use the null result to skip it.
float* attribute(BufferObject* buffer, void* data, int index)
{
    return index < 0 ? nullptr : static_cast<float*>(buffer->GetArrayPointer(index, data));
}

// Projects each triangle on its own plane, so neighbours with different normals need not agree
// along a shared edge. The optional transform affects only the projection, not the stored
// positions.
void projectPerTriangle(const float* positions, size_t triangleCount, const pilTransform3D<float>* extra, float scale,
                        float* out)
{
    for (size_t t = 0; t < triangleCount; ++t) {
        Vertex3f p[3];
        for (int k = 0; k < 3; ++k) {
            const float* q = positions + 9 * t + 3 * k;
            p[k] = {q[0], q[1], q[2]};
            if (extra)
                p[k] = extra->TransformPoint(p[k]);
        }
        const Vertex3f n = FaceNormal(p[0], p[1], p[2]);
        TexCoord2f uv[3];
        // The second argument is the plane's offset: for normal (0, 0, 1) and a first corner at z
        // = 5 it is -5.
        ProjectTriangleTexCoords(n, -n.Dot(p[0]), p[0], p[1], p[2], uv[0], uv[1], uv[2]);
        for (int k = 0; k < 3; ++k) {
            out[2 * (3 * t + k)] = uv[k].u * scale;
            out[2 * (3 * t + k) + 1] = uv[k].v * scale;
        }
    }
}

}  // namespace

bool MeshCreator::WriteToMeshResource(MeshNodeResource& resource, uint32_t flags)
{
    if (vertices.empty() || triangles.empty())
        return false;
    resource.SetRenderFlags(flags);
    RenderBufferDescriptor d;
    d.vertexCount = uint32_t(3 * triangles.size());
    d.flags = RenderBufferDescriptor::Vertices | RenderBufferDescriptor::Normals;
    if (!texCoords.empty() || (flags & MeshNodeResource::ProjectedTexCoords))
        d.flags |= RenderBufferDescriptor::DiffuseTexCoords;
    if (!detailCoords.empty())
        d.flags |= RenderBufferDescriptor::DetailTexCoords;
    const RenderBufferDescriptor& have = resource.GetDescriptor();
    // A buffer with the same vertex count and attributes is kept and overwritten in place.
    if (!(have.vertexCount == d.vertexCount && have.flags == d.flags && resource.GetRenderBuffer()))
        resource.SetRenderBuffer(LayoutRenderBuffer(d, resource.GetRenderBuffer(), resource.Descriptor(), false));
    // Fetched only after the layout step, which may have put another buffer in the resource.
    BufferObject* buffer = resource.GetRenderBuffer();
    const RenderBufferDescriptor& laid = resource.GetDescriptor();
    // Written under the write lock, so a renderer that already sees the resource waits.
    void* data = buffer->LockWrite();
    if (!data)
        return false;
    float* pos = attribute(buffer, data, laid.verticesIndex);
    flattenPositions(pos, nullptr);
    AABB box;
    // Here every stored vertex counts towards the bounds, even one that no triangle uses.
    for (const Vertex3f& v : vertices)
        box.Extend(v);
    resource.SetBounds(box);
    MeshNodeResource::SetTriangleOctreeMode(&resource, 1);
    if (laid.vertexCount == 0)
        fw::logf("%s - %@", "WriteToMeshResource", "resourceRenderBufferDescriptor.vertexCount == 0");
    resource.InvalidateTriangleOctree();
    if (float* tex = attribute(buffer, data, laid.diffuseTexCoordsIndex)) {
        if (!texCoords.empty())
            copyPerCorner(texCoords, tex);
        else if (flags & MeshNodeResource::ProjectedTexCoords)
            projectPerTriangle(pos, triangles.size(), identity ? nullptr : &current, 1.0f, tex);
    }
    if (float* det = attribute(buffer, data, laid.detailTexCoordsIndex))
        copyPerCorner(detailCoords, det);
    // Smoothing is off on this path, so merge pairs have no effect here.
    writeNormals(attribute(buffer, data, laid.normalsIndex), pos, false);
    buffer->UnlockWrite(true);
    return false;
}

bool MeshCreator::WriteToMeshNode(ObjectNode* node, uint32_t flags)
{
    if (!node || vertices.empty() || triangles.empty())
        return false;
    // The cast gives null both for a node without instance data and for data of another kind. Only
    // the second is reported, and both get new data below.
    auto* data = dynamic_cast<MeshNodeResourceInstanceData*>(node->GetInstanceData());
    if (node->GetInstanceData() && !data) {
        DebugBreak();
        fw::logf("%s - %@", "GetInstanceData", "INVALID TYPE CAST");
    }
    ISceneNodeKinds& kinds = fw::Seam<ISceneNodeKinds>::get();
    kinds.SetMeshRenderFlags(node, flags);
    const uint32_t count = uint32_t(3 * triangles.size());
    RenderBufferDescriptor rd = RenderBufferDescriptor::With(
        count, RenderBufferDescriptor::Vertices | RenderBufferDescriptor::Normals |
                   (texCoords.empty() ? 0u : uint32_t(RenderBufferDescriptor::DiffuseTexCoords)) |
                   (detailCoords.empty() ? 0u : uint32_t(RenderBufferDescriptor::DetailTexCoords)));
    RenderBufferDescriptor id = RenderBufferDescriptor::With(
        count, RenderBufferDescriptor::Normals |
                   ((flags & MeshNodeResource::ProjectedTexCoords) ? uint32_t(RenderBufferDescriptor::DiffuseTexCoords)
                                                                   : 0u));
    // Replaces the captured data pointer as well as the node's, so the resource has to be read
    // again from data after each call.
    auto makeNew = [&] {
        auto* resource = new MeshNodeResource(rd, 2, flags);
        data = resource->CreateInstanceData(node, id);
        node->SetInstanceData(data);
    };
    if (!data)
        makeNew();
    MeshNodeResource* resource = data->GetMeshResource();
    // Two quads need 12 entries, so a resource laid out for one quad, with 6, is not reused.
    if (!resource || resource->GetDescriptor().vertexCount != count) {
        makeNew();
        resource = data->GetMeshResource();
    }
    fillMeshNodeResource(node, resource, data, flags);
    node->InvalidateOwnAABB();
    node->InvalidateAABB();
    return true;
}

void MeshCreator::fillMeshNodeResource(ObjectNode*, MeshNodeResource* resource, MeshNodeResourceInstanceData* data,
                                       uint32_t flags)
{
    // Supplied texture coordinates take precedence over projection.
    const bool project = texCoords.empty() && (flags & MeshNodeResource::ProjectedTexCoords);
    RenderBufferDescriptor want = data->GetDescriptor();
    want.vertexCount = uint32_t(3 * triangles.size());
    if (project)
        want.flags |= RenderBufferDescriptor::DiffuseTexCoords;
    // Has to come before the locks, since it may replace the instance buffer.
    data->SetRenderBuffer(LayoutRenderBuffer(want, data->GetRenderBuffer(), data->Descriptor(), false));

    BufferObject* rb = resource->GetRenderBuffer();
    BufferObject* ib = data->GetRenderBuffer();
    void* rdata = rb->LockWrite();
    void* idata = ib->LockWrite();
    const RenderBufferDescriptor& rd = resource->GetDescriptor();
    const RenderBufferDescriptor& idd = data->GetDescriptor();
    float* pos = rdata ? attribute(rb, rdata, rd.verticesIndex) : nullptr;
    if (pos) {
        AABB box;
        flattenPositions(pos, &box);
        resource->SetBounds(box);
        MeshNodeResource::SetTriangleOctreeMode(resource, 1);
        if (!(flags & MeshNodeResource::NoTriangleOctree))
            resource->InvalidateTriangleOctree();
        if (!texCoords.empty()) {
            if (float* tex = attribute(rb, rdata, rd.diffuseTexCoordsIndex))
                copyPerCorner(texCoords, tex);
        } else if (project && idata) {
            // Projected coordinates go to the instance buffer, not the resource's, at a hundredth
            // of their size: 250 is stored as 2.5.
            if (float* tex = attribute(ib, idata, idd.diffuseTexCoordsIndex))
                projectPerTriangle(pos, triangles.size(), nullptr, 0.01f, tex);
        }
        if (float* det = attribute(rb, rdata, rd.detailTexCoordsIndex))
            copyPerCorner(detailCoords, det);
        if (float* nor = attribute(rb, rdata, rd.normalsIndex))
            writeNormals(nor, pos, (flags & MeshNodeResource::SmoothNormals) != 0);
    }
    // Each buffer is unlocked only if its lock succeeded, in the reverse order of locking.
    if (idata)
        ib->UnlockWrite(true);
    if (rdata)
        rb->UnlockWrite(true);
}
