/*
 * Test input and measurement meet in the resource tree. readText parses bytes and lends the
 * document to readDocument, which runs the importer and turns a thrown pilException into the
 * fields of a ReadResult. factsOf then walks the tree through collect and copies numbers and names
 * into plain vectors, so Facts stay good after the tree is gone. meshDocument and positions build
 * matching text that is tied together by fixed ids: positions ends with vertices "v", which the
 * primitives in the body name as their source. A failed read has a null tree, for which factsOf
 * gives empty Facts, so look at failed before trusting a count of zero.
 */
#pragma once
// Reads Collada text or files for the tests and measures what the resource tree holds: triangles
// and world box of every mesh with its transforms applied, the material names, the meshes.

#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLDocument.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <set>
#include <vector>

namespace ColladaTest {

// Deletes through ObjectNodeResource, so the same deleter fits a root and a plain node.
struct ResourceDelete {
    void operator()(ObjectNodeResource* r) const { delete r; }
};
using Tree = std::unique_ptr<ObjectRootResource, ResourceDelete>;

// The outcome of one read: the tree, or the failure's type and message.
struct ReadResult {
    Tree tree;
    bool failed = false;
    // Stays -1 after a success and also for text that is not XML, where no exception was thrown.
    int type = -1;
    QString message;
};

// Catches pilException only; other exceptions pass on to the test. The document is borrowed for
// the call and may be released once the result is back.
inline ReadResult readDocument(const fw::XMLDocument* document, const QString& path = QStringLiteral("/tmp/model.dae"))
{
    ReadResult r;
    std::map<QString, MConfig*> configs;
    try {
        // If Read throws, reset is never reached and the tree stays null.
        r.tree.reset(ModelImporter_Collada::Read(document, path, nullptr, configs));
    } catch (const pilException& e) {
        r.failed = true;
        r.type = e.GetType();
        r.message = e.GetMessage();
    }
    return r;
}

inline ReadResult readText(const QByteArray& xml)
{
    fw::Ref<fw::XMLDocument> document = fw::XMLDocument::documentWithData(xml);
    if (!document) {
        ReadResult r;
        r.failed = true;
        r.message = QStringLiteral("not XML");
        return r;
    }
    return readDocument(document.get());
}

// A document of one geometry placed by one node; body goes inside <mesh>.
inline QByteArray meshDocument(const QByteArray& body, const QByteArray& asset = "", const QByteArray& extraLibraries = "",
                               const QByteArray& instanceExtra = "")
{
    return "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset>" + asset +
           "</asset><library_geometries><geometry id=\"g\"><mesh>" + body +
           "</mesh></geometry></library_geometries>" + extraLibraries +
           "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\">" + instanceExtra +
           "</instance_geometry></node></visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
}

// A position source "pos" of these values and its vertices "v".
inline QByteArray positions(const QByteArray& values, int count)
{
    // count is the number of points, not of floats: 3 points give a float_array of 9 and an
    // accessor of 3 with stride 3. values must therefore hold three numbers per point.
    const QByteArray n = QByteArray::number(count);
    return "<source id=\"pos\"><float_array id=\"pa\" count=\"" + QByteArray::number(count * 3) + "\">" + values +
           "</float_array><technique_common><accessor source=\"#pa\" count=\"" + n +
           "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" "
           "type=\"float\"/></accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" "
           "source=\"#pos\"/></vertices>";
}

struct Mesh {
    std::vector<Vertex3f> corners;  // three per triangle, world space
    // Unlike the corners, these do not have the node transforms applied.
    std::vector<Vertex3f> normals;  // as the buffer holds them
    std::vector<TexCoord2f> texCoords;
    QString material;               // of the nearest material node above, or empty
    uint32_t renderFlags = 0;
};

struct Facts {
    std::vector<Mesh> meshes;
    std::set<QString> materials;
    size_t Triangles() const
    {
        size_t n = 0;
        for (const Mesh& m : meshes)
            n += m.corners.size() / 3;
        return n;
    }
    // Starts from the largest float so that the first corner always replaces it. Without any
    // corners Min stays at FLT_MAX and Max at -FLT_MAX, an inside-out box.
    Vertex3f Min() const
    {
        Vertex3f v{FLT_MAX, FLT_MAX, FLT_MAX};
        for (const Mesh& m : meshes)
            for (const Vertex3f& c : m.corners)
                v = {std::min(v.x, c.x), std::min(v.y, c.y), std::min(v.z, c.z)};
        return v;
    }
    Vertex3f Max() const
    {
        Vertex3f v{-FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (const Mesh& m : meshes)
            for (const Vertex3f& c : m.corners)
                v = {std::max(v.x, c.x), std::max(v.y, c.y), std::max(v.z, c.z)};
        return v;
    }
};

// Visits a node before its children and hands its world transform and material down by value, so
// siblings do not affect each other. A resource that is not an ObjectNodeResource ends the branch.
inline void collect(const Resource* r, const pilTransform3D<float>& parent, const QString& material, Facts& facts)
{
    const auto* node = dynamic_cast<const ObjectNodeResource*>(r);
    if (!node)
        return;
    // The parent stands on the left, so a point takes the node's own transform first and the
    // ancestors' after it.
    const pilTransform3D<float> world = parent * node->GetTransform();
    QString inner = material;
    if (const auto* m = dynamic_cast<const MaterialNodeResource*>(node)) {
        // Replaces the inherited name for this node and everything below it, until a deeper
        // material node replaces it again.
        inner = m->GetMaterialName();
        facts.materials.insert(inner);
    }
    if (const auto* mesh = dynamic_cast<const MeshNodeResource*>(node)) {
        Mesh out;
        out.material = inner;
        out.renderFlags = mesh->GetRenderFlags();
        const RenderBufferDescriptor& d = mesh->GetDescriptor();
        BufferObject* buffer = mesh->GetRenderBuffer();
        // A mesh without a buffer, or whose buffer does not lock, is still recorded below, with
        // its material and flags but no corners. It shows in meshes.size() and adds nothing to
        // Triangles().
        if (void* data = buffer ? buffer->LockRead() : nullptr) {
            const auto* p = static_cast<const float*>(buffer->GetArrayPointer(d.verticesIndex, data));
            // A negative index means the buffer has no such array; the vector then stays empty.
            const auto* n = d.normalsIndex >= 0 ? static_cast<const float*>(buffer->GetArrayPointer(d.normalsIndex, data)) : nullptr;
            const auto* t = d.diffuseTexCoordsIndex >= 0
                                ? static_cast<const float*>(buffer->GetArrayPointer(d.diffuseTexCoordsIndex, data))
                                : nullptr;
            // Vertices are read in buffer order without an index list, three floats per position
            // and normal and two per texture coordinate, so each run of three vertices is one
            // triangle.
            for (uint32_t i = 0; i < d.vertexCount; ++i) {
                out.corners.push_back(world.TransformPoint({p[3 * i], p[3 * i + 1], p[3 * i + 2]}));
                if (n)
                    out.normals.push_back({n[3 * i], n[3 * i + 1], n[3 * i + 2]});
                if (t)
                    out.texCoords.push_back({t[2 * i], t[2 * i + 1]});
            }
            // Belongs inside the branch: only a lock that was obtained is released, and p, n and t
            // must not be used after it.
            buffer->UnlockRead();
        }
        facts.meshes.push_back(out);
    }
    for (const Resource* child : node->GetChildren())
        collect(child, world, inner, facts);
}

inline Facts factsOf(const ObjectNodeResource* root)
{
    Facts f;
    if (root)
        collect(root, pilTransform3D<float>::Identity(), QString(), f);
    return f;
}

}  // namespace ColladaTest
