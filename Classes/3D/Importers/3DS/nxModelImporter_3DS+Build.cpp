// The second half of the 3DS reader: the records become mesh builders (normals from the faces,
// triangles reversed against the mirror of the importer matrix) and then the resource tree.

#include "Classes/3D/Importers/3DS/nxModelImporter_3DS.h"

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace nxFileFormat_3DS;

namespace {
constexpr int kMeshKind3DS = 3;
constexpr uint32_t kFlagsFileTexCoords = 25;
constexpr uint32_t kFlagsGeneratedTexCoords = 29;
// Marks a file vertex the current group has not used yet. It cannot meet a real index, since
// vertex counts come from 16-bit fields.
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// The cross product (b - c) x (a - c) points along the normal of the reversed triangle c, b, a,
// which is the order the builder receives, so normals and winding agree. For a = (0,0,0), b =
// (1,0,0), c = (0,1,0) it gives u = (1,-1,0), v = (0,-1,0) and the normal (0,0,-1). The operand
// order and the reversed AddTriangle calls have to change together.
Vertex3f faceNormal(const Vertex3f& a, const Vertex3f& b, const Vertex3f& c)
{
    const Vertex3f u = b - c;
    const Vertex3f v = a - c;
    return NormalizedUnlessZeroOrUnit({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
}

// Must hold before a face's corners are used as indices; the reader stores them unchecked. With 4
// vertices the corners 0 to 3 pass, and with none every face fails.
bool faceInRange(const Face& f, size_t vertexCount)
{
    return f.a < vertexCount && f.b < vertexCount && f.c < vertexCount;
}

// A corner's file coordinate; a list shorter than the vertices gives (0, 0) for the rest.
TexCoord2f texCoordOf(const Mesh& mesh, uint32_t vertex)
{
    return vertex < mesh.texCoords.size() ? mesh.texCoords[vertex] : TexCoord2f{};
}

// Returns the position in file order, which BuildResources later uses as an index into the same
// scene. The comparison is case-sensitive, the first of several equal names wins, and -1 sends the
// mesh directly under the root.
int findMaterial(const Scene& scene, const QString& name)
{
    int i = 0;
    for (const Material3DS& m : scene.materials) {
        if (m.name == name)
            return i;
        ++i;
    }
    return -1;
}

// Adds one normal per entry, in the order of the vertices, so sums must have exactly as many
// entries as the builder has vertices. A vertex that no face touched has a zero sum.
void addNormals(MeshCreator& builder, const std::vector<Vertex3f>& sums)
{
    for (const Vertex3f& n : sums)
        builder.AddNormal(NormalizedUnlessZeroOrUnit(n));
}

// The files of the model's folder, listed once for all its materials and only when a name is not
// found as written.
class ModelFolder {
public:
    explicit ModelFolder(QString path) : path(std::move(path)) {}
    const QString& Path() const { return path; }
    const QStringList& Entries()
    {
        // A separate flag rather than a test for an empty list, so that a folder without files is
        // not listed again for each texture.
        if (!listed) {
            entries = QDir(path).entryList(QDir::Files);
            listed = true;
        }
        return entries;
    }

private:
    QString path;
    QStringList entries;
    bool listed = false;
};

// A texture named by its bare file name lies beside the model (3DS files write names in capitals,
// so the name is matched without regard to case); any other name is kept as it is, unresolved.
FilePath texturePath(const QString& name, ModelFolder& modelFolder)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\:]"));
    // Only a plain file name is joined to the folder: "BRICK.JPG" may find "brick.jpg" beside the
    // model, while "maps\wood.tga" fails the separator test and is returned as written. An empty
    // folder path, as for data without a file, turns the search off. If several entries differ
    // only in case, the first one listed is taken.
    if (!modelFolder.Path().isEmpty() && !name.contains(separators) && name != QLatin1String("..") &&
        name != QLatin1String(".") && !name.isEmpty()) {
        const QDir folder(modelFolder.Path());
        if (const QFileInfo exact(folder.filePath(name)); exact.isFile())
            return FilePath::userChosenPath(exact.filePath());
        for (const QString& entry : modelFolder.Entries())
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return FilePath::userChosenPath(folder.filePath(entry));
    }
    return FilePath(name);
}

SmartPointer<Material> makeMaterial(const Material3DS& m, ModelFolder& modelFolder)
{
    SmartPointer<Material> material(new Material(nullptr));
    material->name = m.name;
    material->SetDiffuseColor(m.diffuse[0], m.diffuse[1], m.diffuse[2]);
    material->SetAmbientColor(m.ambient[0], m.ambient[1], m.ambient[2]);
    material->SetSpecularColor(m.specular[0], m.specular[1], m.specular[2]);
    material->reflectiveness = m.shininess;
    // The file gives transparency and the material wants its opposite: 0.25 becomes 0.75. The
    // clamp matters because percentages are read as signed numbers, so a transparency of -1 would
    // otherwise give an opacity of 2.
    material->opacity = std::clamp(1.0f - m.transparency, 0.0f, 1.0f);
    material->diffusion = m.reflectionBlur;
    material->colorMode = 1;
    if (!m.textureFileName.isEmpty())
        material->texture.path = texturePath(m.textureFileName, modelFolder);
    return material;
}
}  // namespace

// Makes one builder for a mesh without material groups, and otherwise one for each group, in file
// order. Faces with bad indices are left out and counted, not treated as failure. The material
// numbers in the report index scene.materials, so the report is only meaningful together with this
// scene.
nxModelImporter_3DS::BuildReport nxModelImporter_3DS::BuildMeshes(const Scene& scene, int mode,
                                                                  const pilTransform3D<float>& importerMatrix)
{
    BuildReport report;
    std::vector<uint32_t> newIndex;
    std::vector<Vertex3f> sums;
    for (const Object& object : scene.objects)
        for (const Mesh& mesh : object.meshes) {
            const size_t vertexCount = mesh.vertices.size();
            // A mesh without vertices leaves no entry in the report, and its faces are not counted
            // as dropped.
            if (vertexCount == 0)
                continue;
            // Without groups every vertex goes into the builder under its file index, so faces
            // need no renumbering and sums can be indexed by file corners. The texture-coordinate
            // mode has no influence on this branch.
            if (mesh.materialGroups.empty()) {
                auto builder = std::make_unique<MeshCreator>();
                builder->ReserveVertices(uint32_t(vertexCount));
                builder->ReserveNormals(uint32_t(vertexCount));
                builder->ReserveTriangles(uint32_t(mesh.faces.size()));
                for (const Vertex3f& v : mesh.vertices)
                    builder->AddVertex(v);
                sums.assign(vertexCount, Vertex3f{});
                for (const Face& f : mesh.faces) {
                    if (!faceInRange(f, vertexCount)) {
                        ++report.droppedFaces;
                        continue;
                    }
                    const Vertex3f n = faceNormal(mesh.vertices[f.a], mesh.vertices[f.b], mesh.vertices[f.c]);
                    sums[f.a] += n;
                    sums[f.b] += n;
                    sums[f.c] += n;
                    builder->AddTriangle(f.c, f.b, f.a);
                }
                addNormals(*builder, sums);
                if (mesh.hasTexCoords && !mesh.texCoords.empty())
                    for (uint32_t i = 0; i < vertexCount; ++i) {
                        const TexCoord2f t = texCoordOf(mesh, i);
                        builder->AddTexCoord(t.u, t.v);
                    }
                builder->SetTransform(importerMatrix);
                report.meshes.push_back({std::move(builder), mesh.hasTexCoords ? kFlagsFileTexCoords
                                                                               : kFlagsGeneratedTexCoords, -1});
                continue;
            }
            // Kept for the whole mesh, not for each group: once one group has added a vertex, the
            // later groups count as having one too.
            bool meshAddedVertex = false;
            for (const Mesh::MaterialGroup& group : mesh.materialGroups) {
                auto builder = std::make_unique<MeshCreator>();
                // Each group numbers its vertices afresh in order of first use. Faces (7,2,9) and
                // (9,2,4) become (0,1,2) and (2,1,3), and go out reversed as (2,1,0) and (3,1,2).
                // A vertex shared by two groups is added to both builders, so its normal is
                // averaged only over the faces of the one group.
                newIndex.assign(vertexCount, kNoIndex);
                sums.clear();
                const int material = findMaterial(scene, group.materialName);
                const bool twoSided = material >= 0 && scene.materials[size_t(material)].twoSided;
                // A two-sided material gives two triangles per face, so 10 faces reserve room for
                // 20.
                builder->ReserveTriangles(uint32_t(group.faces.size() * (twoSided ? 2 : 1)));
                for (uint16_t faceIndex : group.faces) {
                    // The face number is tested first, because the second test reads the face
                    // through it.
                    if (faceIndex >= mesh.faces.size() || !faceInRange(mesh.faces[faceIndex], vertexCount)) {
                        ++report.droppedFaces;
                        continue;
                    }
                    const Face& f = mesh.faces[faceIndex];
                    uint32_t corner[3];
                    const uint16_t fileCorner[3] = {f.a, f.b, f.c};
                    for (int k = 0; k < 3; ++k) {
                        uint32_t& index = newIndex[fileCorner[k]];
                        if (index == kNoIndex) {
                            index = builder->AddVertex(mesh.vertices[fileCorner[k]]);
                            // Grows together with the builder's vertices, so that the index
                            // AddVertex returned also finds the vertex's sum. Texture coordinates
                            // are added in the same step to stay parallel.
                            sums.emplace_back();
                            meshAddedVertex = true;
                            if (mesh.hasTexCoords) {
                                const TexCoord2f t = texCoordOf(mesh, fileCorner[k]);
                                if (mode == TexCoords || mode == BothTexCoords)
                                    builder->AddTexCoord(t.u, t.v);
                                if (mode == DetailTexCoords || mode == BothTexCoords)
                                    builder->AddDetailTexCoord(t.u, t.v);
                            }
                        }
                        corner[k] = index;
                    }
                    const Vertex3f n = faceNormal(mesh.vertices[f.a], mesh.vertices[f.b], mesh.vertices[f.c]);
                    for (uint32_t c : corner)
                        sums[c] += n;
                    // The face in file order is the back side of the reversed one below. Both use
                    // the same vertices, and the face normal has been summed only once, for the
                    // reversed side.
                    if (twoSided)
                        builder->AddTriangle(corner[0], corner[1], corner[2]);
                    builder->AddTriangle(corner[2], corner[1], corner[0]);
                }
                addNormals(*builder, sums);
                builder->SetTransform(importerMatrix * mesh.matrix);
                const bool generated = mode == GeneratedTexCoords || !mesh.hasTexCoords || !meshAddedVertex;
                report.meshes.push_back(
                    {std::move(builder), generated ? kFlagsGeneratedTexCoords : kFlagsFileTexCoords, material});
            }
        }
    return report;
}

// Runs BuildMeshes and hangs the results under a new root, which is returned even when no mesh is
// left. Material nodes are made when their first mesh arrives, so they stand in order of first
// use, and a material without a drawable mesh gets no node.
ObjectRootResource* nxModelImporter_3DS::BuildResources(const Scene& scene, int mode, const nxModelImporter_3DS& importer)
{
    BuildReport report = BuildMeshes(scene, mode, importer.GetImporterMatrix());
    if (report.droppedFaces)
        fw::logf("%s - %@ : %i", "BuildResources", "faces with indices out of range dropped", report.droppedFaces);
    auto* root = new ObjectRootResource;
    QHash<int, MaterialNodeResource*> materialNodes;
    // Without a path the folder stays empty, and texturePath then keeps texture names as written.
    ModelFolder folder(importer.GetPath().isEmpty() ? QString() : QFileInfo(importer.GetPath()).absolutePath());
    for (BuiltMesh& built : report.meshes) {
        // A group without faces would be a mesh node without a buffer: nothing to draw.
        if (built.builder->Triangles().empty())
            continue;
        auto* mesh = new MeshNodeResource(*built.builder, kMeshKind3DS, built.renderFlags);
        // Frees each builder as soon as its node exists instead of holding all of them until the
        // loop ends.
        built.builder.reset();
        if (built.material < 0) {
            root->AddChild(mesh);
            continue;
        }
        // A new key starts as a null pointer, which marks a material seen for the first time. The
        // reference points into the hash, so nothing may be inserted between here and its last
        // use.
        MaterialNodeResource*& node = materialNodes[built.material];
        if (!node) {
            const Material3DS& m = scene.materials[size_t(built.material)];
            const SmartPointer<Material> material = makeMaterial(m, folder);
            node = new MaterialNodeResource(MaterialNodeResource::ThreeDS, m.name, &material);
            root->AddChild(node);
        }
        node->AddChild(mesh);
    }
    return root;
}
