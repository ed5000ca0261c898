/*
 * Turns the geometry part of a Collada document into mesh resources. While the document is walked,
 * these delegates store inputs, raw index lists and material bindings. CreateResource later calls
 * the kind's Fill, which finds the accessors through the mesh, steps through the indices by
 * Stride() and adds vertices, normals and texture coordinates to a MeshCreator as lists matched by
 * position. The result is a mesh node, placed under a material node when the geometry instance has
 * bound the set's symbol. All inputs must be read before Fill, as they set the stride.
 */
#include "Classes/3D/Importers/Collada/ColladaGeometry.h"

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <optional>

// ---- geometry

bool ColladaElement_Geometry::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                           const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    if (name == QLatin1String("mesh") || name == QLatin1String("convex_mesh")) {
        // The mesh joins the list only once its children are read, so an exception in ReadChild
        // leaves no half-read mesh behind.
        auto mesh = std::make_unique<ColladaElement_Mesh>(name == QLatin1String("convex_mesh"));
        ReadChild(context, *element, *mesh);
        meshes.push_back(std::move(mesh));
        handled = true;
        return false;
    }
    // Splines and breps are only logged; no resource is made from them.
    if (name == QLatin1String("spline") || name == QLatin1String("brep"))
        fw::logf("%s - %@ : %@", "BeginElement", "<GEOMETRIES>", name);
    return true;
}

// The caller owns the returned node; until then the unique_ptr frees it if a mesh's CreateResource
// throws. A geometry without meshes gives a node without children, not null.
ObjectNodeResource* ColladaElement_Geometry::CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance)
{
    std::unique_ptr<ObjectNodeResource> node(new ObjectNodeResource);
    for (const auto& mesh : meshes)
        node->AddChild(mesh->CreateResource(frame, instance));
    return node.release();
}

// ---- geometry instance

ColladaElement_GeometryInstance::~ColladaElement_GeometryInstance() = default;

bool ColladaElement_GeometryInstance::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                   const XMLAttributes&, bool& handled)
{
    if (context.ElementName() == QLatin1String("bind_material")) {
        // Stays true until the end of bind_material; EndElement takes an instance_material only
        // while it is set.
        binding = true;
        handled = true;
    }
    return true;
}

bool ColladaElement_GeometryInstance::EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                 const XMLAttributes& attributes)
{
    // A call without an element is passed over too, since ReadChild below dereferences it.
    if (!binding || !element)
        return true;
    const QString name = context.ElementName();
    if (name == QLatin1String("bind_material")) {
        binding = false;
        return true;
    }
    if (name != QLatin1String("instance_material"))
        return true;
    const QString target = ColladaText::GetRequiredAttribute(context, "target");
    const QString symbol = ColladaText::GetRequiredAttribute(context, "symbol");
    // Without a name attribute, symbol "wood" and target "#oak" give the name "wood#oak".
    const QString materialName = attributes.Contains("name") ? attributes.Value("name") : symbol + target;
    auto instance = std::make_unique<ColladaElement_MaterialInstance>(this, target, attributes.Value("sid"), materialName);
    ReadChild(context, *element, *instance);
    // A second instance_material with the same symbol replaces and frees the first.
    materialInstances[symbol] = std::move(instance);
    return false;
}

// The map keeps ownership. Null means that the symbol is unbound, and the primitives then come out
// without a material node.
ColladaElement_MaterialInstance* ColladaElement_GeometryInstance::FindMaterialInstance(const QString& symbol) const
{
    auto it = materialInstances.find(symbol);
    return it == materialInstances.end() ? nullptr : it->second.get();
}

// ---- primitives

bool ColladaElement_GeometryPrimitives::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                     const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    if (name == QLatin1String("input")) {
        const QString semantic = ColladaText::GetRequiredAttribute(context, "semantic");
        const QString source = ColladaText::GetRequiredAttribute(context, "source");
        const int32_t offset = ColladaText::GetRequiredIntAttribute(context, "offset");
        // The fills cast the offset to uint64_t, and the polygon fill uses it as an array position
        // with no further test, so it must not be negative.
        if (offset < 0)
            throw pilException(pilException::InvalidIndex, QStringLiteral("Negative input offset"));
        // An input without a set attribute counts as set 0, the one set that the fills use.
        inputs.push_back(std::make_unique<ColladaElement_SharedInput>(semantic, source, offset,
                                                                      ColladaText::IntAttribute(context, "set", 0)));
        handled = true;
        return false;
    }
    if (name == QLatin1String("p")) {
        // The indices are kept as one flat list; splitting them into vertices waits until the
        // build, so an input that follows the list still counts in the stride.
        ReadIndexList(*element);
        return false;
    }
    return !ReadOther(*element);
}

// Number of indices that make up one vertex: offsets 0, 1 and 2 give 3, and two inputs sharing
// offset 0 give 1. Without inputs it is 1, so the divisions by the stride never meet zero. Inputs
// of every set count, as their indices lie in the same list.
uint32_t ColladaElement_GeometryPrimitives::Stride() const
{
    int32_t largest = 0;
    for (const auto& input : inputs)
        largest = std::max(largest, input->GetOffset());
    return uint32_t(largest) + 1;
}

// The position stays in 64 bits until it is tested, so that the cast to size_t cannot cut a large
// one down to a valid one.
uint32_t ColladaElement_GeometryPrimitives::IndexAt(uint64_t position) const
{
    if (position >= indices.size())
        throw pilException(pilException::InvalidIndex, QStringLiteral("Index list too short for its primitives"));
    return indices[size_t(position)];
}


namespace {
// Reads many elements of one accessor: a float array is looked up once and read in place; every
// other case (and every fault) goes through the accessor's own checked read.
class ColladaElementReader {
public:
    // A negative count becomes 0, so that every index fails the fast test in Read and reaches
    // GetElement, which throws.
    explicit ColladaElementReader(const ColladaElement_Accessor& accessor)
        : accessor(accessor), floats(accessor.GetFloatArray(floatCount)), width(accessor.GetParams().size()),
          count(uint64_t(std::max(accessor.GetCount(), 0))), offset(accessor.GetOffset()), stride(accessor.GetStride())
    {
    }
    // out must hold three floats even when capacity is 2, because the unused ones are set to 0.
    // capacity limits only the params of the accessor: three params read with a capacity of 2 end
    // in "Result buffer too small".
    void Read(uint64_t index, float* out, size_t capacity) const
    {
        if (floats && index < count && width <= capacity) {
            // With offset 0, stride 3, width 3 and 12 floats, index 3 starts at 9 and ends at 12,
            // which still fits. The 64-bit members keep the product from wrapping.
            const int64_t first = offset + int64_t(index) * stride;
            if (first >= 0 && uint64_t(first) + width <= floatCount) {
                // The usual widths written out, so that a caller's three floats can stay in registers.
                const float* from = floats + size_t(first);
                if (width == 3) {
                    out[0] = from[0], out[1] = from[1], out[2] = from[2];
                } else if (width == 2) {
                    out[0] = from[0], out[1] = from[1], out[2] = 0;
                } else {
                    // One param gives x, 0, 0, and an accessor without params gives three zeros.
                    out[0] = out[1] = out[2] = 0;
                    for (size_t k = 0; k < width; ++k)
                        out[k] = from[k];
                }
                return;
            }
        }
        // GetElement writes one value per param, so the floats beyond them must be zeroed
        // beforehand.
        out[0] = out[1] = out[2] = 0;
        accessor.GetElement(uint32_t(index), out, capacity);
    }

private:
    // Held by reference: the accessor must outlive the reader.
    const ColladaElement_Accessor& accessor;
    // Must stay declared before floats, whose initializer fills it through GetFloatArray. Declared
    // after it, the count would be reset to 0 and the fast path lost.
    size_t floatCount = 0;
    const float* floats;
    size_t width;
    uint64_t count;
    int64_t offset, stride;
};
}  // namespace

namespace {
// The accessor of an input's own source, or null when it has none.
const ColladaElement_Accessor* inputAccessor(const ColladaElement_Mesh& mesh, const ColladaElement_SharedInput& input)
{
    // Used for normals and texture coordinates; positions come from the mesh's PositionAccessor()
    // instead.
    const ColladaElement_Source* source = mesh.FindSource(input.GetSource());
    return source ? source->GetAccessor() : nullptr;
}

// Texture coordinates for every vertex or none, so that the builder never reads past them.
void padTexCoords(MeshCreator& builder)
{
    // An empty list stays empty, as the set then has no texture coordinates at all. Otherwise 6
    // vertices with 4 coordinates get two more of (0, 0).
    if (builder.TexCoords().empty())
        return;
    while (builder.TexCoords().size() < builder.Vertices().size())
        builder.AddTexCoord(0, 0);
}
}  // namespace

// f runs once per input of set 0, in document order, and each call goes through all corners for
// its own semantic. The sizes only reserve room; they do not limit what f adds.
template <class F>
void ColladaElement_GeometryPrimitives::ForEachInput(MeshCreator& builder, uint64_t vertices, uint64_t triangles, F f) const
{
    builder.ReserveVertices(uint32_t(vertices));
    builder.ReserveNormals(uint32_t(vertices));
    builder.ReserveTexCoords(uint32_t(vertices));
    builder.ReserveTriangles(uint32_t(triangles));
    for (const auto& input : inputs)
        if (input->GetSet() == 0)
            f(*input, uint64_t(input->GetOffset()));
}

// Answers null when Fill yields no triangle; otherwise the caller owns the result. The frame is
// told the counts in either case, and the padding has to come before MeshNodeResource takes the
// builder.
Resource* ColladaElement_GeometryPrimitives::CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance)
{
    MeshCreator builder(false);
    const uint32_t flags = Fill(builder);
    frame.Built(builder.Vertices().size(), builder.Triangles().size());
    padTexCoords(builder);
    if (builder.Triangles().empty())
        return nullptr;
    std::unique_ptr<MeshNodeResource> meshResource(new MeshNodeResource(builder, 4, flags));
    ColladaElement_MaterialInstance* material =
        !materialSymbol.isEmpty() && instance ? instance->FindMaterialInstance(materialSymbol) : nullptr;
    // An empty symbol, a missing instance and an unbound symbol all end here with the bare mesh
    // node.
    if (!material)
        return meshResource.release();
    std::unique_ptr<MaterialNodeResource> node(material->CreateMaterialNode(frame));
    // release() hands the mesh over to the material node, which becomes the root of the result.
    node->AddChild(meshResource.release());
    return node.release();
}

// Triangles

void ColladaElement_GeometryPrimitives_Triangle::ReadIndexList(const fw::XMLElement& element)
{
    // A flag rather than a test for empty indices, so that a second list is refused even when the
    // first held nothing.
    if (hasIndexList)
        throw pilException(pilException::MalformedData, QStringLiteral("'triangles'-tag contains multiple index lists"));
    hasIndexList = true;
    ColladaText::ParseIndexList(element, 0, indices);
}

// A negative declared count becomes 0 instead of a huge unsigned number.
uint64_t ColladaElement_GeometryPrimitives_Triangle::ExpectedTriangles() const { return uint64_t(std::max(declaredCount, 0)); }

// Every triangle gets three vertices of its own, so that normals and texture coordinates, which
// have their own indices, can be added corner by corner. At stride 2, 20 indices are 10 vertices
// and make 3 triangles; the last vertex is left out.
uint32_t ColladaElement_GeometryPrimitives_Triangle::Fill(MeshCreator& builder)
{
    const uint64_t stride = Stride();
    const uint64_t vertexCount = indices.size() / stride;
    const uint64_t triangles = vertexCount / 3;
    // The declared count is only compared; the index list decides how much is built. A negative
    // count turns into a huge number here and is logged as a mismatch too.
    if (triangles != uint64_t(int64_t(declaredCount)))
        fw::logf("%s - %@", "WARNING... actual element count doesn't match specified element count!", QString::number(triangles));
    const ColladaElement_Accessor* positions = mesh->PositionAccessor();
    if (!positions || vertexCount < 3)
        return 25;
    float v[3];
    ForEachInput(builder, 3 * triangles, triangles, [&](const ColladaElement_SharedInput& input, uint64_t offset) {
        const QString& semantic = input.GetSemantic();
        if (semantic == QLatin1String("VERTEX")) {
            const ColladaElementReader reader(*positions);
            for (uint64_t t = 0; t < triangles; ++t) {
                uint32_t corner[3];
                for (uint64_t j = 0; j < 3; ++j) {
                    // With stride 2 and offset 0, corner 1 of triangle 1 takes its index from
                    // position (3 * 1 + 1) * 2 = 8.
                    reader.Read(IndexAt((3 * t + j) * stride + offset), v, 3);
                    corner[j] = builder.AddVertex({v[0], v[1], v[2]});
                }
                builder.AddTriangle(corner[0], corner[1], corner[2]);
            }
        } else if (semantic == QLatin1String("NORMAL") || semantic == QLatin1String("TEXCOORD")) {
            const ColladaElement_Accessor* accessor = inputAccessor(*mesh, input);
            // An input without an accessor is left out alone; the other inputs are still read.
            if (!accessor)
                return;
            const bool normal = semantic == QLatin1String("NORMAL");
            const ColladaElementReader reader(*accessor);
            // Runs in the same corner order as the vertex loop, which is what pairs normal c with
            // vertex c.
            for (uint64_t c = 0; c < 3 * triangles; ++c) {
                reader.Read(IndexAt(c * stride + offset), v, normal ? 3 : 2);
                if (normal)
                    builder.AddNormal({v[0], v[1], v[2]});
                else
                    builder.AddTexCoord(v[0], v[1]);
            }
        }
    });
    return 25;
}

// Strips and fans

void ColladaElement_GeometryPrimitives_StripsOrFans::ReadIndexList(const fw::XMLElement& element)
{
    ColladaText::ParseIndexList(element, 0, indices);
    // Marks the end of this strip or fan in raw indices, not vertices, because the stride is only
    // settled once all inputs are read.
    ends.push_back(indices.size());
}

// A strip or fan of n vertices makes n - 2 triangles, so the sum is all vertices less two for
// each: 10 vertices in 2 strips give 6. Used only to reserve room.
uint64_t ColladaElement_GeometryPrimitives_StripsOrFans::ExpectedTriangles() const
{
    // A declared count larger than the vertices allow reserves nothing rather than a negative number.
    const int64_t t = int64_t(indices.size() / Stride()) - 2 * int64_t(declaredCount);
    return uint64_t(std::max<int64_t>(t, 0));
}

uint32_t ColladaElement_GeometryPrimitives_StripsOrFans::Fill(MeshCreator& builder)
{
    const uint64_t stride = Stride();
    const uint64_t vertexCount = indices.size() / stride;
    const ColladaElement_Accessor* positions = mesh->PositionAccessor();
    if (!positions)
        return 25;
    float v[3];
    ForEachInput(builder, vertexCount, ExpectedTriangles(), [&](const ColladaElement_SharedInput& input, uint64_t offset) {
        const QString& semantic = input.GetSemantic();
        const bool vertex = semantic == QLatin1String("VERTEX");
        const bool normal = semantic == QLatin1String("NORMAL");
        if (!vertex && !normal && semantic != QLatin1String("TEXCOORD"))
            return;
        const ColladaElement_Accessor* accessor = vertex ? positions : inputAccessor(*mesh, input);
        if (!accessor)
            return;
        const ColladaElementReader reader(*accessor);
        uint64_t start = 0;
        for (uint64_t end : ends) {
            // Indices that do not fill a whole vertex are dropped without shifting the next strip:
            // 7 indices at stride 2 give 3 vertices, and the next strip starts at 7.
            const uint64_t n = (end - start) / stride;
            // Strips of fewer than 3 vertices are skipped for each input alike, which keeps
            // normals and texture coordinates in line with the vertices.
            if (n >= 3) {
                uint32_t first = 0;
                for (uint64_t k = 0; k < n; ++k) {
                    // The capacity is 3 for texture coordinates too, so an accessor with three
                    // params passes and its third value is not used.
                    reader.Read(IndexAt(start + k * stride + offset), v, 3);
                    if (vertex) {
                        // The triangles below address vertex k of the strip as first + k, so they
                        // rely on AddVertex numbering vertices one after another.
                        const uint32_t added = builder.AddVertex({v[0], v[1], v[2]});
                        if (k == 0)
                            first = added;
                    } else if (normal) {
                        builder.AddNormal({v[0], v[1], v[2]});
                    } else {
                        builder.AddTexCoord(v[0], v[1]);
                    }
                }
                // Odd triangles of a strip are reversed to keep one winding: vertices 0 to 3 give
                // (0, 1, 2) and (3, 2, 1). A fan keeps its first vertex: (0, 1, 2) and (0, 2, 3).
                // Writing k + 2 < n avoids a subtraction on unsigned numbers.
                if (vertex)
                    for (uint32_t k = 0; k + 2 < n; ++k) {
                        if (fans)
                            builder.AddTriangle(first, first + k + 1, first + k + 2);
                        else if (k % 2 == 0)
                            builder.AddTriangle(first + k, first + k + 1, first + k + 2);
                        else
                            builder.AddTriangle(first + k + 2, first + k + 1, first + k);
                    }
            }
            start = end;
        }
    });
    return 25;
}

// Polygon lists and polygons

uint32_t ColladaElement_GeometryPrimitives_PolygonSets::Fill(MeshCreator& builder)
{
    const ColladaElement_Accessor* positions = mesh->PositionAccessor();
    if (!positions)
        return 25 + 4 + 256;
    const ColladaElement_SharedInput *vertexInput = nullptr, *normalInput = nullptr, *texInput = nullptr;
    const ColladaElement_Accessor *normals = nullptr, *texCoords = nullptr;
    // Picks one input per semantic, the last one winning. A normal or texture input counts only if
    // it has an accessor, and both are set together, so that the offset used later belongs to the
    // accessor being read.
    for (const auto& input : inputs) {
        if (input->GetSet() != 0)
            continue;
        const QString& semantic = input->GetSemantic();
        if (semantic == QLatin1String("VERTEX")) {
            vertexInput = input.get();
        } else if (semantic == QLatin1String("NORMAL")) {
            if (const ColladaElement_Accessor* a = inputAccessor(*mesh, *input)) {
                normals = a;
                normalInput = input.get();
            }
        } else if (semantic == QLatin1String("TEXCOORD")) {
            if (const ColladaElement_Accessor* a = inputAccessor(*mesh, *input)) {
                texCoords = a;
                texInput = input.get();
            }
        }
    }
    // A polygon list without a VERTEX input goes on with positions at offset 0, while a polygons
    // element without one gives no triangles.
    if (!vertexInput && !PositionsWithoutVertexInput())
        return 25 + 4 + 256;
    // Without normals or texture coordinates in the file the mesh computes or projects them.
    const bool hasNormals = normals != nullptr, hasTexCoords = texCoords != nullptr;
    const uint64_t stride = Stride();
    const uint64_t positionOffset = vertexInput ? uint64_t(vertexInput->GetOffset()) : 0;
    const uint64_t normalOffset = normalInput ? uint64_t(normalInput->GetOffset()) : 0;
    const uint64_t texOffset = texInput ? uint64_t(texInput->GetOffset()) : 0;
    const ColladaElementReader positionReader(*positions);
    const std::optional<ColladaElementReader> normalReader =
        normals ? std::optional<ColladaElementReader>(std::in_place, *normals) : std::nullopt;
    const std::optional<ColladaElementReader> texCoordReader =
        texCoords ? std::optional<ColladaElementReader>(std::in_place, *texCoords) : std::nullopt;
    const std::vector<std::pair<uint64_t, uint64_t>> polygons = Polygons();
    uint64_t expected = 0;
    // A polygon of n vertices is cut into at most n - 2 triangles, so smaller ones must not enter
    // the unsigned subtraction.
    for (const auto& polygon : polygons)
        if (polygon.second >= 3)
            expected += polygon.second - 2;
    if (expected > 0) {
        // The polygons' count bounds the triangles, but never beyond what the index list can hold;
        // a polygon cut short only leaves room unused.
        const uint32_t most = uint32_t(std::min<uint64_t>(std::min<uint64_t>(expected, indices.size() / stride), UINT32_MAX / 3));
        // The limit of UINT32_MAX / 3 keeps 3 * most within 32 bits. A quad and a pentagon give 2
        // + 3 = 5 triangles and room for 15 vertices.
        builder.ReserveVertices(3 * most);
        builder.ReserveTriangles(most);
        if (hasNormals)
            builder.ReserveNormals(3 * most);
        if (hasTexCoords)
            builder.ReserveTexCoords(3 * most);
    }
    // One polygon at a time: every corner read (a bad index fails even where the cut drops the
    // corner), cut on its positions, its triangles handed to the mesh.
    std::vector<Vertex3f> p, n;
    std::vector<TexCoord2f> t;
    ColladaTriangulation::CornerTriangles triangles;
    float v[3];
    for (const auto& [first, count] : polygons) {
        // Skipped without reading its indices. The polygons after it are not affected, as each
        // carries its own first position.
        if (count < 3)
            continue;
        // This one test covers the unchecked corner[] reads below. A polygon of 4 vertices at
        // stride 3 that starts at 9 needs 21 indices in the list.
        if (first + count * stride > indices.size())
            throw pilException(pilException::InvalidIndex, QStringLiteral("Polygon runs past its index list"));
        // The buffers are reused from polygon to polygon and sized exactly to the corner count,
        // since the loop assigns by position.
        p.resize(count);
        n.resize(hasNormals ? count : 0);
        t.resize(hasTexCoords ? count : 0);
        const uint32_t* corner = indices.data() + first;  // each offset below the stride: within the polygon's run
        for (uint64_t k = 0; k < count; ++k, corner += stride) {
            positionReader.Read(corner[positionOffset], v, 3);
            p[k] = {v[0], v[1], v[2]};
            if (hasNormals) {
                normalReader->Read(corner[normalOffset], v, 3);
                n[k] = {v[0], v[1], v[2]};
            }
            if (hasTexCoords) {
                texCoordReader->Read(corner[texOffset], v, 2);
                t[k] = {v[0], v[1]};
            }
        }
        triangles.clear();
        // The triangles name corners by their number within this polygon, so the same numbers pick
        // from p, n and t.
        ColladaTriangulation::TriangulatePolygon(p.data(), count, triangles);
        for (const auto& c : triangles) {
            // Triangles share no vertices: a quad cut in two adds 6. Normals and texture
            // coordinates are then added in the same corner order, which keeps the three lists
            // matched by position.
            uint32_t made[3];
            for (int j = 0; j < 3; ++j)
                made[j] = builder.AddVertex(p[c[j]]);
            builder.AddTriangle(made[0], made[1], made[2]);
            if (hasNormals)
                for (uint32_t j : c)
                    builder.AddNormal(n[j]);
            if (hasTexCoords)
                for (uint32_t j : c)
                    builder.AddTexCoord(t[j].u, t[j].v);
        }
    }
    // 4 is added without texture coordinates and 256 without normals: 29 when only the former are
    // missing, 281 when only the latter are, 285 when both are. The early returns above give the
    // same 285.
    return 25 + (hasTexCoords ? 0 : 4) + (hasNormals ? 0 : 256);
}

void ColladaElement_GeometryPrimitives_Polylist::ReadIndexList(const fw::XMLElement& element)
{
    ColladaText::ParseIndexList(element, 0, indices);
}

// The vertex counts and the indices come from separate elements and are joined only in Polygons(),
// so either may come first in the document.
bool ColladaElement_GeometryPrimitives_Polylist::ReadOther(const fw::XMLElement& element)
{
    if (element.name() != QLatin1String("vcount"))
        return false;
    ColladaText::ParseIndexList(element, 0, vertexCounts);
    return true;
}

// Counts of 3 and 4 at stride 2 give (0, 3) and (6, 4). The positions are not compared with the
// index list here; Fill does that for each polygon it cuts.
std::vector<std::pair<uint64_t, uint64_t>> ColladaElement_GeometryPrimitives_Polylist::Polygons() const
{
    std::vector<std::pair<uint64_t, uint64_t>> out;
    out.reserve(vertexCounts.size());
    const uint64_t stride = Stride();
    uint64_t at = 0;
    for (uint32_t count : vertexCounts) {
        out.push_back({at, count});
        at += uint64_t(count) * stride;
    }
    return out;
}

void ColladaElement_GeometryPrimitives_Polygons::ReadIndexList(const fw::XMLElement& element)
{
    ColladaText::ParseIndexList(element, 0, indices);
    ends.push_back(indices.size());
}

// Each index list is one polygon. At stride 3, ends of 9 and 21 give (0, 3) and (9, 4); indices
// left over from a whole vertex are dropped, and an empty list gives a count of 0, which Fill
// skips.
std::vector<std::pair<uint64_t, uint64_t>> ColladaElement_GeometryPrimitives_Polygons::Polygons() const
{
    std::vector<std::pair<uint64_t, uint64_t>> out;
    const uint64_t stride = Stride();
    uint64_t start = 0;
    for (uint64_t end : ends) {
        out.push_back({start, (end - start) / stride});
        start = end;
    }
    return out;
}
