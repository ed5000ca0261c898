#pragma once
// A small lit flat for light-map bakes: rooms in a grid, each with a floor, a ceiling, four
// walls, furniture boxes and an omni light, all nodes carrying the room's id. Shared by the bake
// benchmark and the lighting tests.

#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"

#include <vector>

namespace lightflat {

// A mesh under a material of the colour under an object root with the room id.
inline ObjectRootNode* Wrap(MeshNode* mesh, float r, float g, float b, int room, MeshNode** meshOut = nullptr)
{
    auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, r, g, b)));
    material->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->SetProperty("roomId", room);
    root->AddSubNode(material, false);
    if (meshOut)
        *meshOut = mesh;
    return root;
}

// A horizontal quad at height y over [x0, x1] x [z0, z1], facing up or down.
inline MeshNode* Quad(float x0, float z0, float x1, float z1, float y, bool up)
{
    MeshCreator builder;
    const uint32_t a = builder.AddVertex3f(x0, y, z0), b = builder.AddVertex3f(x0, y, z1);
    const uint32_t c = builder.AddVertex3f(x1, y, z1), d = builder.AddVertex3f(x1, y, z0);
    if (up)
        builder.AddQuad(a, b, c, d);
    else
        builder.AddQuad(d, c, b, a);
    return MeshNode::Create(1, builder, 0);
}

inline MeshNode* Box(const pilVector3D<float>& centre, const pilVector3D<float>& size)
{
    MeshCreator builder;
    builder.AddCube(centre, size, nullptr, nullptr, nullptr);
    return MeshNode::Create(1, builder, 0);
}

// A chair: seat, back and four legs in one mesh, standing at base.
inline MeshNode* Chair(const pilVector3D<float>& base)
{
    MeshCreator builder;
    builder.AddCube(base + pilVector3D<float>{0, 45, 0}, {42, 4, 42}, nullptr, nullptr, nullptr);
    builder.AddCube(base + pilVector3D<float>{0, 70, 19}, {42, 50, 4}, nullptr, nullptr, nullptr);
    for (int leg = 0; leg < 4; ++leg)
        builder.AddCube(base + pilVector3D<float>{leg % 2 ? 18.0f : -18.0f, 21.5f, leg < 2 ? 18.0f : -18.0f},
                        {4, 43, 4}, nullptr, nullptr, nullptr);
    return MeshNode::Create(1, builder, 0);
}

// A shelf of five boards on two sides, standing at base.
inline MeshNode* Shelf(const pilVector3D<float>& base)
{
    MeshCreator builder;
    for (int board = 0; board < 5; ++board)
        builder.AddCube(base + pilVector3D<float>{0, 10.0f + 45.0f * float(board), 0}, {40, 3, 100}, nullptr, nullptr,
                        nullptr);
    for (float side : {-48.5f, 48.5f})
        builder.AddCube(base + pilVector3D<float>{0, 100, side}, {40, 200, 3}, nullptr, nullptr, nullptr);
    return MeshNode::Create(1, builder, 0);
}

struct Flat {
    std::vector<ObjectNode*> nodes;       // roots to insert under the scene
    std::vector<MeshNode*> meshes;        // every lit mesh
    std::vector<LightSourceNode*> lights;
};

// columns x rows rooms of width x depth centimetres, walls 250 high.
inline Flat Build(int columns = 5, int rows = 2, float width = 400, float depth = 350)
{
    Flat flat;
    int room = 1;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col, ++room) {
            const float x0 = col * width, z0 = row * depth, x1 = x0 + width, z1 = z0 + depth;
            const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
            auto add = [&](MeshNode* mesh, float r, float g, float b) {
                MeshNode* m = nullptr;
                flat.nodes.push_back(Wrap(mesh, r, g, b, room, &m));
                flat.meshes.push_back(m);
            };
            add(Quad(x0, z0, x1, z1, 0, true), 0.8f, 0.7f, 0.6f);
            add(Quad(x0, z0, x1, z1, 250, false), 0.95f, 0.95f, 0.95f);
            add(Box({cx, 125, z0 + 5}, {width, 250, 10}), 0.9f, 0.9f, 0.85f);
            add(Box({cx, 125, z1 - 5}, {width, 250, 10}), 0.9f, 0.9f, 0.85f);
            add(Box({x0 + 5, 125, cz}, {10, 250, depth}), 0.9f, 0.9f, 0.85f);
            add(Box({x1 - 5, 125, cz}, {10, 250, depth}), 0.9f, 0.9f, 0.85f);
            // A table with four chairs and a shelf throw shadows.
            add(Box({cx - 60, 37, cz + 30}, {120, 74, 80}), 0.5f, 0.35f, 0.2f);
            add(Box({x0 + 40, 100, z1 - 40}, {60, 200, 60}), 0.4f, 0.4f, 0.5f);
            for (int k = 0; k < 4; ++k) {
                const float sx = cx - 60 + (k % 2 ? 80.0f : -80.0f), sz = cz + 30 + (k < 2 ? -25.0f : 25.0f);
                add(Chair({sx, 0, sz}), 0.6f, 0.3f, 0.2f);
            }
            add(Shelf({x1 - 25, 0, z0 + 120}), 0.7f, 0.6f, 0.4f);
            OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 0.95f, 0.85f}, 1.0f);
            light->SetTransform(pilTransform3D<float>::Translation({cx, 220, cz}));
            light->SetProperty("roomId", room);
            flat.nodes.push_back(light);
            flat.lights.push_back(light);
        }
    }
    return flat;
}

}  // namespace lightflat
