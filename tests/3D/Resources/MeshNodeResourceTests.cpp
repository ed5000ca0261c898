#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Classes/3D/Scene/Ray.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the corners of one attribute block of a resource.
std::vector<float> block(MeshNodeResource& r, int index, int floatsPerVertex)
{
    BufferObject* b = r.GetRenderBuffer();
    void* d = b->LockRead();
    const float* p = static_cast<const float*>(b->GetArrayPointer(index, d));
    std::vector<float> out(p, p + floatsPerVertex * r.GetDescriptor().vertexCount);
    b->UnlockRead();
    return out;
}

MeshNodeResource* resourceOf(ObjectNode* node)
{
    return static_cast<MeshNodeResourceInstanceData*>(node->GetInstanceData())->GetMeshResource();
}

// Two triangles sharing the edge (0, 2), one facing +z, one +x.
void addFold(MeshCreator& m)
{
    m.AddVertex({0, 0, 0});
    m.AddVertex({1, 0, 0});
    m.AddVertex({0, 1, 0});
    m.AddVertex({0, 0, 1});
    m.AddTriangle(0, 1, 2);
    m.AddTriangle(0, 2, 3);
}

}  // namespace

TEST(MeshNodeResource, WriteToResourceFlattensAndBounds)
{
    MeshCreator m;
    addFold(m);
    m.AddVertex({5, 5, 5});  // used by no triangle, still in the box
    MeshNodeResource r(m, 3, MeshNodeResource::ProjectedTexCoords);
    EXPECT_EQ(r.GetDescriptor().vertexCount, 6u);
    EXPECT_TRUE(r.GetDescriptor().Has(RenderBufferDescriptor::DiffuseTexCoords));
    EXPECT_EQ(r.GetBounds(), (AABB{0, 0, 0, 5, 5, 5}));
    const std::vector<float> pos = block(r, r.GetDescriptor().verticesIndex, 3);
    EXPECT_EQ(pos[3], 1.0f);   // triangle 0, corner 1: vertex 1
    EXPECT_EQ(pos[13], 1.0f);  // triangle 1, corner 1: vertex 2
    ASSERT_NE(r.GetTriangleOctree(), nullptr);
    EXPECT_EQ(r.GetTriangleOctree()->GetTriangleCount(), 2);
    // Projected coordinates of a resource stay in scene units: triangle 0 lies in z = 0.
    const std::vector<float> uv = block(r, r.GetDescriptor().diffuseTexCoordsIndex, 2);
    EXPECT_FLOAT_EQ(uv[2], 1.0f);  // vertex (1, 0, 0): u = x
    // Face normals, one per corner.
    const std::vector<float> n = block(r, r.GetDescriptor().normalsIndex, 3);
    EXPECT_FLOAT_EQ(n[2], 1.0f);
    EXPECT_FLOAT_EQ(n[9], 1.0f);  // (0, 2, 3) faces +x
}

TEST(MeshNodeResource, WriteToNodeNormalsAndReuse)
{
    struct Case {
        const char* what;
        uint32_t flags;
        float sharedCornerX;  // x of the normal at vertex 0 in triangle 0
    } cases[] = {
        {"face normals", 0, 0.0f},
        {"smooth normals", MeshNodeResource::SmoothNormals, float(1 / std::sqrt(2.0))},
    };
    for (const Case& c : cases) {
        ObjectNode* node = ObjectNode::Create();
        MeshCreator m;
        addFold(m);
        ASSERT_TRUE(m.WriteToMeshNode(node, c.flags)) << c.what;
        MeshNodeResource* r = resourceOf(node);
        const std::vector<float> n = block(*r, r->GetDescriptor().normalsIndex, 3);
        EXPECT_NEAR(n[0], c.sharedCornerX, 1e-6f) << c.what;
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6f) << c.what;
        EXPECT_NEAR(n[3], 0.0f, 1e-6f) << c.what;  // vertex 1 is in one triangle only
        EXPECT_NEAR(n[5], 1.0f, 1e-6f) << c.what;
        // The same triangle count keeps the resource; another count replaces it.
        auto* data = node->GetInstanceData();
        ASSERT_TRUE(m.WriteToMeshNode(node, c.flags));
        EXPECT_EQ(node->GetInstanceData(), data) << c.what;
        m.AddTriangle(1, 3, 2);
        ASSERT_TRUE(m.WriteToMeshNode(node, c.flags));
        EXPECT_NE(resourceOf(node), r) << c.what;
        EXPECT_EQ(resourceOf(node)->GetDescriptor().vertexCount, 9u);
        node->Delete();
    }
}

TEST(MeshNodeResource, NodePathSpecialCases)
{
    // Vertices without triangles write nothing.
    ObjectNode* node = ObjectNode::Create();
    MeshCreator none;
    none.AddVertex({0, 0, 0});
    EXPECT_FALSE(none.WriteToMeshNode(node, 0));
    EXPECT_EQ(node->GetInstanceData(), nullptr);

    // Given normals (one per vertex) are copied as they are; projection goes to the instance in metres.
    MeshCreator m;
    addFold(m);
    for (int i = 0; i < 4; ++i)
        m.AddNormal({0, 2, 0});
    ASSERT_TRUE(m.WriteToMeshNode(node, MeshNodeResource::ProjectedTexCoords | MeshNodeResource::NoTriangleOctree));
    auto* data = static_cast<MeshNodeResourceInstanceData*>(node->GetInstanceData());
    MeshNodeResource* r = data->GetMeshResource();
    EXPECT_EQ(block(*r, r->GetDescriptor().normalsIndex, 3)[1], 2.0f);
    EXPECT_EQ(r->GetTriangleOctree()->GetTriangleCount(), 0);
    BufferObject* ib = data->GetRenderBuffer();
    void* d = ib->LockRead();
    const float* uv = static_cast<const float*>(ib->GetArrayPointer(data->GetDescriptor().diffuseTexCoordsIndex, d));
    EXPECT_FLOAT_EQ(uv[2], 0.01f);  // vertex (1, 0, 0) on z = 0: u = x / 100
    ib->UnlockRead();

    // Collinear points get the zero normal; a merge pair makes coincident vertices' normals equal.
    ObjectNode* flat = ObjectNode::Create();
    MeshCreator c;
    c.AddVertex({0, 0, 0});
    c.AddVertex({1, 0, 0});
    c.AddVertex({2, 0, 0});
    c.AddTriangle(0, 1, 2);
    ASSERT_TRUE(c.WriteToMeshNode(flat, MeshNodeResource::SmoothNormals));
    const std::vector<float> zero = block(*resourceOf(flat), resourceOf(flat)->GetDescriptor().normalsIndex, 3);
    EXPECT_EQ(zero, std::vector<float>(9, 0.0f));

    MeshCreator seam;
    seam.AddVertex({0, 0, 0});
    seam.AddVertex({1, 0, 0});
    seam.AddVertex({0, 1, 0});
    seam.AddVertex({0, 0, 0});  // coincides with 0
    seam.AddVertex({0, 0, 1});
    seam.AddTriangle(0, 1, 2);
    seam.AddTriangle(3, 2, 4);
    seam.AddNormalMerge(0, 3);
    ASSERT_TRUE(seam.WriteToMeshNode(flat, MeshNodeResource::SmoothNormals));
    const std::vector<float> n = block(*resourceOf(flat), resourceOf(flat)->GetDescriptor().normalsIndex, 3);
    EXPECT_FLOAT_EQ(n[0], n[9]);
    EXPECT_FLOAT_EQ(n[2], n[11]);
    node->Delete();
    flat->Delete();
}

TEST(MeshNodeResource, SmoothSphereNormalsPointOutwards)
{
    ObjectNode* node = ObjectNode::Create();
    MeshCreator m;
    m.AddSphere(40, 40, false, 50);
    ASSERT_TRUE(m.WriteToMeshNode(node, MeshNodeResource::SmoothNormals));
    MeshNodeResource* r = resourceOf(node);
    const std::vector<float> pos = block(*r, r->GetDescriptor().verticesIndex, 3);
    const std::vector<float> nor = block(*r, r->GetDescriptor().normalsIndex, 3);
    ASSERT_EQ(pos.size(), size_t(3 * 3 * 1520));
    float worst = 1;
    for (size_t i = 0; i < pos.size(); i += 3) {
        const Vertex3f p{pos[i], pos[i + 1], pos[i + 2]};
        const Vertex3f n{nor[i], nor[i + 1], nor[i + 2]};
        EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
        worst = std::min(worst, n.Dot(p.Normalized()));
    }
    // Within one facet of 9 degrees of the radial direction.
    EXPECT_GT(worst, std::cos(9 * M_PI / 180));
    // Box and ray-free queries of the node follow the resource.
    EXPECT_NEAR(node->GetAABB().maxY, 50, 1e-3f);
    node->Delete();
}

TEST(MeshNodeResource, PositionsOctreeModesAndStencils)
{
    MeshNodeResource r(RenderBufferDescriptor::With(0, RenderBufferDescriptor::Vertices | RenderBufferDescriptor::Normals),
                       2, 0);
    const float tri[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1};
    MeshNodeResource::SetTriangleOctreeMode(&r, 1);
    r.SetVertexPositions(6, tri, true);
    const std::vector<float> pos = block(r, r.GetDescriptor().verticesIndex, 3);
    EXPECT_EQ(pos[0], 0.0f);  // reversed: (0, 1, 0) first
    EXPECT_EQ(pos[1], 1.0f);
    EXPECT_FLOAT_EQ(block(r, r.GetDescriptor().normalsIndex, 3)[2], -1.0f);
    EXPECT_EQ(r.GetTriangleOctree()->GetTriangleCount(), 2);
    EXPECT_EQ(r.GetTriangleOctree()->GetBounds().minX, -0.2f);

    TriangleOctree* kept = r.GetTriangleOctree();
    MeshNodeResource::SetTriangleOctreeMode(&r, 1);
    EXPECT_EQ(r.GetTriangleOctree(), kept);
    MeshNodeResource::SetTriangleOctreeMode(&r, 0);
    EXPECT_EQ(r.GetTriangleOctree(), nullptr);
    const Ray ray({0.2f, 0.2f, 5}, {0, 0, -1});
    RayHitRecord hit = RayHitRecord::Unlimited();
    EXPECT_FALSE(r.TraceClosest(ray, 0, hit, nullptr, 100));

    // A stencil lying on the mesh's first triangle, moved into its plane, is referenced there.
    struct Collector : StencilTriangleCollector {
        std::mutex m;
        std::vector<int> hosts;
        std::mutex& Mutex() override { return m; }
        bool AddTriangle(int host, const Vertex3f&, const Vertex3f&, const Vertex3f&) override
        {
            hosts.push_back(host);
            return true;
        }
        const pilMutableArray<StencilTriangle>* StencilTrianglesOf(int) override { return nullptr; }
    } refs;
    MeshNodeResource plain(RenderBufferDescriptor::With(0, RenderBufferDescriptor::Vertices), 2, 0);
    const float wall[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    plain.SetVertexPositions(3, wall, false);
    MeshNodeResource stencil(RenderBufferDescriptor::With(0, RenderBufferDescriptor::Vertices), 2, 0);
    const float hole[18] = {1, 1, 5, 2, 1, 5, 1, 2, 5, 1, 1, 5, 1, 2, 5, 2, 1, 5};
    stencil.SetVertexPositions(6, hole, false);
    plain.UpdateStencilReferences(&stencil, pilTransform3D<float>::Translation({0, 0, -5}), &refs);
    EXPECT_EQ(refs.hosts, std::vector<int>{0});  // the second stencil triangle faces the other way
    refs.hosts.clear();
    plain.UpdateStencilReferences(&stencil, pilTransform3D<float>::Identity(), &refs);
    EXPECT_TRUE(refs.hosts.empty());  // not in the plane
}

TEST(MeshNodeResource, InstanceDataAndClone)
{
    MeshCreator m;
    addFold(m);
    auto* r = new MeshNodeResource(m, 2, MeshNodeResource::VertexLighting | MeshNodeResource::ProjectedTexCoords);
    ObjectNode* node = ObjectNode::Create(r);
    auto* data = static_cast<MeshNodeResourceInstanceData*>(node->GetInstanceData());
    EXPECT_EQ(r->GetRetainCount(), 1);
    EXPECT_TRUE(data->GetDescriptor().Has(RenderBufferDescriptor::Colors));
    EXPECT_EQ(data->GetDescriptor().colorsIndex, 1);
    data->DrawGroups()[nullptr] = {0, 1, 2};
    std::unique_ptr<ObjectNodeResourceInstanceData> copy(data->Clone());
    EXPECT_EQ(r->GetRetainCount(), 2);
    auto* c = static_cast<MeshNodeResourceInstanceData*>(copy.get());
    EXPECT_EQ(c->DrawGroups()[nullptr], (std::vector<int>{0, 1, 2}));
    EXPECT_NE(c->GetRenderBuffer(), data->GetRenderBuffer());
    void* d = c->GetRenderBuffer()->LockRead();
    EXPECT_EQ(static_cast<uint8_t*>(c->GetRenderBuffer()->GetArrayPointer(c->GetDescriptor().colorsIndex, d))[0], 255);
    c->GetRenderBuffer()->UnlockRead();
    copy.reset();
    EXPECT_EQ(r->GetRetainCount(), 1);
    node->Delete();  // the last holder deletes the resource
}

TEST(MeshNodeResource, InstancePositionsLogOnlyOverNormalsOfTheirOwn)
{
    // Six corners as 3D points, and the same as plan points with heights.
    const float corners[18] = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 5, 10, 0, 5, 0, 10, 5};
    const float plan[12] = {0, 0, 10, 0, 0, 10, 0, 5, 10, 5, 0, 15};
    const float heights[6] = {0, 0, 0, 1, 1, 1};
    struct Case {
        const char* name;
        uint32_t instanceFlags;
        uint32_t written;  // corners written over an instance laid out for 6
        bool planForm;
        int logged;
    };
    for (const Case& c : {Case{"no attributes, same count", RenderBufferDescriptor::DataPerTriangle, 6, false, 0},
                          Case{"no attributes, plan form", RenderBufferDescriptor::DataPerTriangle, 6, true, 0},
                          Case{"no attributes, new count", RenderBufferDescriptor::DataPerTriangle, 3, false, 0},
                          Case{"light-map coordinates kept", RenderBufferDescriptor::LightMapTexCoords, 6, false, 0},
                          // Normals of the instance's own no longer fit the new corners.
                          Case{"own normals, same count", RenderBufferDescriptor::Normals, 6, false, 1},
                          Case{"own normals, plan form", RenderBufferDescriptor::Normals, 6, true, 1},
                          // A new count lays the instance out again without them.
                          Case{"own normals, new count", RenderBufferDescriptor::Normals, 3, false, 0}}) {
        SCOPED_TRACE(c.name);
        auto* r = new MeshNodeResource(RenderBufferDescriptor::With(6, RenderBufferDescriptor::Vertices), 2, 0);
        std::unique_ptr<MeshNodeResourceInstanceData> data(
            r->CreateInstanceData(nullptr, RenderBufferDescriptor::With(6, c.instanceFlags)));
        fw::LogCapture log;
        if (c.planForm)
            data->SetVertexPositions(c.written, plan, heights, false);
        else
            data->SetVertexPositions(c.written, corners, false);
        EXPECT_EQ(log.count("SetVertexPositions - HIER"), c.logged);
        EXPECT_EQ(r->GetDescriptor().vertexCount, c.written);
        EXPECT_EQ(data->GetDescriptor().vertexCount, c.written);
        const uint32_t laidOut = c.written == 6 ? c.instanceFlags : uint32_t(RenderBufferDescriptor::DataPerTriangle);
        EXPECT_EQ(data->GetDescriptor().flags, laidOut);
        // An instance made without attributes of its own has no buffer for them, also after new corners.
        if (c.instanceFlags == RenderBufferDescriptor::DataPerTriangle)
            EXPECT_EQ(data->GetRenderBuffer(), nullptr);
        else
            EXPECT_NE(data->GetRenderBuffer(), nullptr);
    }
}
