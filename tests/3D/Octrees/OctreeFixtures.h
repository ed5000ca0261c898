#pragma once
// Scenes of seeded random triangles for the octree tests and the benchmark: mesh nodes whose
// triangles live in a mesh resource (so their ray tests go through the resource's triangle
// octree), and a brute-force scan over every triangle to compare against.

#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/Octrees/MeshOctree.h"
#include "Classes/3D/Scene/Octrees/TriangleOctreeVisitors.h"
#include "Classes/3D/Scene/Ray.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace octree_fixtures {

// A mesh node over its own resource; rays are tested in the resource's space.
class RayMeshNode : public ObjectNode {
public:
    explicit RayMeshNode(const std::vector<float>& corners)
        : resource(RenderBufferDescriptor::With(0, RenderBufferDescriptor::Vertices), 2, 0)
    {
        MeshNodeResource::SetTriangleOctreeMode(&resource, 1);
        resource.SetVertexPositions(uint32_t(corners.size() / 3), corners.data(), false);
    }
    void Delete() override { delete this; }
    void AddToAABB(AABB& box, const pilTransform3D<float>& t) override { resource.AddToAABB(box, t * GetTransform()); }

    ObjectNode* GetAnyRayIntersectedObjectNode(const RayQuery& query) override
    {
        RayQuery local = query;
        const Ray ray = localRay(*query.ray);
        return resource.TraceInverseRay(ray, query.meshTestMode ? 1 : 0, &local, nullptr, query.maxDistance) ? this
                                                                                                             : nullptr;
    }
    ObjectNode* GetFirstRayIntersectedObjectNode(const RayQuery& query, RayHitRecord& hit) override
    {
        const Ray ray = localRay(*query.ray);
        if (!resource.TraceClosest(ray, query.meshTestMode ? 1 : 0, hit, nullptr, query.maxDistance))
            return nullptr;
        hit.point = GetWorldTransform().TransformPoint(hit.point);
        return this;
    }
    MeshNodeResource& Resource() { return resource; }

private:
    Ray localRay(const Ray& r)
    {
        const pilTransform3D<float> inv = GetInverseWorldTransform();
        return Ray(inv.TransformPoint(r.origin), inv.TransformVector(r.direction));
    }
    MeshNodeResource resource;
};

struct WorldTriangle {
    pilVector3D<float> a, b, c;
    ObjectNode* mesh;
};

// Random triangles of about `size` in a cube of `extent` around the origin.
inline std::vector<float> randomCorners(std::mt19937& rng, int triangles, float extent, float size)
{
    std::uniform_real_distribution<float> at(-extent, extent), off(-size, size);
    std::vector<float> out;
    out.reserve(size_t(triangles) * 9);
    for (int t = 0; t < triangles; ++t) {
        const float cx = at(rng), cy = at(rng), cz = at(rng);
        for (int k = 0; k < 3; ++k)
            out.insert(out.end(), {cx + off(rng), cy + off(rng), cz + off(rng)});
    }
    return out;
}

// A scene root with meshes placed at random over a region; every triangle is kept in scene
// space for the scan.
struct RandomScene {
    ObjectNode* root = ObjectNode::Create();
    pilMutableArray<ObjectNode*> meshes;
    pilMutableArray<ObjectNode*> stencilMeshes;
    std::vector<WorldTriangle> triangles;
    float region;

    RandomScene(unsigned seed, int meshCount, int minTriangles, int maxTriangles, float regionHalf)
        : region(regionHalf)
    {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> count(minTriangles, maxTriangles);
        std::uniform_real_distribution<float> place(-regionHalf, regionHalf);
        for (int m = 0; m < meshCount; ++m) {
            const std::vector<float> corners = randomCorners(rng, count(rng), 2.0f, 0.8f);
            auto* node = new RayMeshNode(corners);
            const pilVector3D<float> offset{place(rng), place(rng), place(rng)};
            node->SetTransform(pilTransform3D<float>::Translation(offset));
            root->AddSubNode(node, false);
            meshes.Add(node);
            for (size_t i = 0; i + 8 < corners.size(); i += 9)
                triangles.push_back({pilVector3D<float>{corners[i], corners[i + 1], corners[i + 2]} + offset,
                                     pilVector3D<float>{corners[i + 3], corners[i + 4], corners[i + 5]} + offset,
                                     pilVector3D<float>{corners[i + 6], corners[i + 7], corners[i + 8]} + offset,
                                     node});
        }
    }
    ~RandomScene() { root->Delete(); }
    RandomScene(const RandomScene&) = delete;
    RandomScene& operator=(const RandomScene&) = delete;

    // A ray from somewhere around the region in a random direction.
    Ray randomRay(std::mt19937& rng) const
    {
        std::uniform_real_distribution<float> at(-1.3f * region, 1.3f * region);
        std::normal_distribution<float> dir(0, 1);
        pilVector3D<float> d{dir(rng), dir(rng), dir(rng)};
        return Ray({at(rng), at(rng), at(rng)}, d);
    }

    // The nearest front-facing hit over every triangle: its distance (infinity for none) and mesh.
    float nearestByScan(const Ray& ray, ObjectNode** mesh = nullptr, float limit = std::numeric_limits<float>::infinity()) const
    {
        float best = limit;
        ObjectNode* bestMesh = nullptr;
        for (const WorldTriangle& w : triangles) {
            const TriangleOctreeEntry e = TriangleOctreeEntry::Make(w.a, w.b, w.c, 0);
            pilVector3D<float> hit;
            float t;
            if (IntersectRayTriangle(ray, e, hit, t, best))
                best = t, bestMesh = w.mesh;
        }
        if (mesh)
            *mesh = bestMesh;
        return bestMesh ? best : std::numeric_limits<float>::infinity();
    }
};

}  // namespace octree_fixtures
