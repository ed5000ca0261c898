/*
 * Builds meshes from formulas at each update: the extruder moves a profile along a path and can
 * cap the ends, the lathe turns a profile about a vertical axis, and the mesh list collects single
 * and repeated cubes. In each case UpdateInstance_Internal makes a fresh MeshCreator, fills it
 * with the help of the visitor's variables and writes it to the mesh node together with the render
 * flags. Concave caps rely on a triangulation supplied through a seam.
 */
#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Platform/Core/Log.h"

#include <cmath>

using TemplateValues::ToInt32;

namespace {

// Logs the call and gives no triangles, so with it a concave cap stays open while the extruder's
// walls are still built.
class AbsentPolygonTriangulation : public ITemplatePolygonTriangulation {
public:
    std::vector<std::array<int, 3>> Triangulate(const std::vector<std::pair<float, float>>&) override
    {
        fw::logMissing("TriangleFacade::trianglesForTriangulationSource");
        return {};
    }
};

}  // namespace

ITemplatePolygonTriangulation& ITemplatePolygonTriangulation::absent()
{
    static AbsentPolygonTriangulation a;
    return a;
}

FW_SEAM_NAME(ITemplatePolygonTriangulation);

ObjectNode* TemplateMeshBuilderNode::CreateObjectNodeInstance(TemplateVisitor&)
{
    return fw::Seam<ITemplateSceneNodes>::get().CreateMeshNode(GetMeshKind());
}

// ---- extruder entries

void TemplateExtruderNode::VertexEntry::AppendPoints(const fw::Dictionary* vars, std::vector<Vertex3f>& points,
                                                     TemplateInstancingLimits*) const
{
    points.push_back(pos.Evaluate(vars));
}

int32_t TemplateExtruderNode::VertexFunctionEntry::GetPointCount(const fw::Dictionary* vars) const
{
    return std::max(0, ToInt32(stepCount.Evaluate(vars)));
}

void TemplateExtruderNode::VertexFunctionEntry::AppendPoints(const fw::Dictionary* vars, std::vector<Vertex3f>& points,
                                                             TemplateInstancingLimits* limits) const
{
    const float first = start.Evaluate(vars);
    const float delta = step.Evaluate(vars);
    const int32_t n = GetPointCount(vars);
    // The whole count is charged before the first point, so a refusal adds none instead of a part.
    // Null limits mean no check.
    if (n <= 0 || (limits && !limits->Spend(n, "TemplateExtruderNode::VertexFunctionEntry")))
        return;
    // A copy, so that storing x doesn't overwrite a variable of that name in the caller's
    // dictionary. The start and step were evaluated before, without it. A start of 0, a step of
    // 0.5 and a count of 3 give x = 0, 0.5 and 1.
    fw::Ref<fw::Dictionary> local = vars ? vars->copy() : fw::Dictionary::create();
    float x = first;
    for (int32_t i = 0; i < n; ++i) {
        TemplateValues::StoreNumber(*local, QStringLiteral("x"), x);
        Vertex3f p = function.Evaluate(local.get());
        local->removeObjectForKey(QStringLiteral("x"));
        points.push_back(p);
        x += delta;
    }
}

// ---- extruder

void TemplateExtruderNode::SetMode(const QString& text)
{
    // The mode picks the list that later entries join, so it has to be set before they are added.
    // An unknown word is logged and leaves the mode unchanged.
    if (text == QLatin1String("vertices"))
        mode = 1;
    else if (text == QLatin1String("path"))
        mode = 2;
    else
        fw::logf("%s - %@ : %@", "SetMode", QStringLiteral("unknown mode"), text);
}

// In a mode other than 1 or 2 the entry is dropped and freed.
void TemplateExtruderNode::addEntry(std::unique_ptr<Entry> entry)
{
    if (mode == 1)
        vertexEntries.push_back(std::move(entry));
    else if (mode == 2)
        pathEntries.push_back(std::move(entry));
}

void TemplateExtruderNode::AddVertexEntry(const TemplateVector& pos) { addEntry(std::make_unique<VertexEntry>(pos)); }

void TemplateExtruderNode::AddVertexFunctionEntry(const TemplateVector& function, const pilFormula& start,
                                                  const pilFormula& step, const pilFormula& stepCount)
{
    auto e = std::make_unique<VertexFunctionEntry>();
    e->function = function;
    e->start = start;
    e->step = step;
    e->stepCount = stepCount;
    addEntry(std::move(e));
}

void TemplateExtruderNode::AddConvexCap(MeshCreator& b, const std::vector<uint32_t>& v, bool last) const
{
    const size_t n = v.size();
    if (n == 3) {
        if (last)
            b.AddTriangleWinding(v[2], v[1], v[0], invert);
        else
            b.AddTriangleWinding(v[0], v[1], v[2], invert);
        return;
    }
    if (n < 4)
        return;
    // Works inwards from both ends of the ring, two triangles at a time. For n = 6, i = 1 fills v0
    // v1 v4 v5 and i = 2 fills v1 v2 v3 v4. The strips cut straight across, which is why the
    // outline has to be convex.
    for (size_t i = 1; i < n / 2; ++i) {
        const uint32_t a0 = v[i - 1], a1 = v[i], b0 = v[n - i], b1 = v[n - 1 - i];
        if (!last) {
            b.AddTriangleWinding(a0, b0, b1, invert);
            b.AddTriangleWinding(a0, b1, a1, invert);
        } else {
            b.AddTriangleWinding(b0, a0, a1, invert);
            b.AddTriangleWinding(b0, a1, b1, invert);
        }
    }
    // An odd ring leaves its middle vertex outside the pairs: close the gap with one more triangle.
    if (n % 2 == 1) {
        // For n = 5 the loop covers v0 v1 v3 v4, and h = 2 gives the last triangle from v1, v2 and
        // v3.
        const size_t h = n / 2;
        const uint32_t a = v[h - 1], m = v[h], c = v[h + 1];
        if (!last)
            b.AddTriangleWinding(a, c, m, invert);
        else
            b.AddTriangleWinding(c, a, m, invert);
    }
}

void TemplateExtruderNode::AddConcaveCap(MeshCreator& b, const std::vector<uint32_t>& v, bool last) const
{
    // The outline is triangulated in x and z alone; y is dropped. The points keep the order of v,
    // so an index in the result can be looked up in v.
    std::vector<std::pair<float, float>> points;
    points.reserve(v.size());
    for (uint32_t i : v) {
        const Vertex3f& p = b.Vertices()[i];
        points.emplace_back(p.x, p.z);
    }
    const bool reverse = last ? invert : !invert;
    for (const auto& t : fw::Seam<ITemplatePolygonTriangulation>::get().Triangulate(points)) {
        // An index out of range drops that one triangle and not the whole cap.
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= v.size() || size_t(t[1]) >= v.size() ||
            size_t(t[2]) >= v.size())
            continue;
        b.AddTriangleWinding(v[size_t(t[0])], v[size_t(t[1])], v[size_t(t[2])], reverse);
    }
}

void TemplateExtruderNode::AddCap(MeshCreator& b, const std::vector<uint32_t>& ring, bool last) const
{
    if (!hasCap)
        return;
    if (supportConcavePolygons)
        AddConcaveCap(b, ring, last);
    else
        AddConvexCap(b, ring, last);
}

void TemplateExtruderNode::Build(MeshCreator& b, const fw::Dictionary* vars, TemplateInstancingLimits* limits) const
{
    std::vector<Vertex3f> profile;
    for (const auto& e : vertexEntries)
        e->AppendPoints(vars, profile, limits);
    std::vector<Vertex3f> path;
    for (const auto& e : pathEntries)
        e->AppendPoints(vars, path, limits);
    const size_t s = profile.size();
    if (s == 0 || path.empty())
        return;
    std::vector<uint32_t> previous, ring;
    // Each path point gets a copy of the profile that is moved but not turned. Four profile points
    // and three path points make 12 vertices and 2 * 4 * 2 = 16 wall triangles.
    for (size_t k = 0; k < path.size(); ++k) {
        ring.clear();
        for (const Vertex3f& q : profile)
            ring.push_back(b.AddVertex(q + path[k]));
        // Repeats the first index, not the vertex, so that i = s closes the wall. The cap below
        // takes only the first s entries, without the repeat.
        ring.push_back(ring.front());
        if (!previous.empty())
            for (size_t i = 1; i <= s; ++i) {
                b.AddTriangleWinding(previous[i - 1], previous[i], ring[i - 1], invert);
                b.AddTriangleWinding(previous[i], ring[i], ring[i - 1], invert);
            }
        const bool isLast = k + 1 == path.size();
        // A path of a single point is both first and last: it gets at most one cap, built as the
        // last, and no walls.
        if (isLast || k == 0)
            AddCap(b, std::vector<uint32_t>(ring.begin(), ring.begin() + long(s)), isLast);
        previous = ring;
    }
}

uint32_t TemplateExtruderNode::RenderFlags(const TemplateVisitor& visitor) const
{
    uint32_t f = RenderVisible | RenderProjectedTexCoords | RenderSmoothNormals;
    if (canCastShadows)
        f |= RenderCanCastShadows;
    if (canReflect)
        f |= RenderCanReflect;
    if (useMinLuminance)
        f |= RenderUseMinLuminance;
    if (visitor.instancingFlag)
        f |= RenderNoTriangleOctree;
    return f;
}

ObjectNode* TemplateExtruderNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    MeshCreator builder(visitor.instancingFlag);
    // Runs even without a node, so function entries are still charged to the limits.
    Build(builder, visitor.variables.get(), visitor.limits);
    if (node)
        builder.WriteToMeshNode(node, RenderFlags(visitor));
    return node;
}

// ---- lathe

void TemplateLatheNode::Revolve(MeshCreator& b, const fw::Dictionary* vars) const
{
    const Vertex3f S = size.Evaluate(vars);
    const Vertex3f C = rotCenter.Evaluate(vars);
    // INT32_MIN leaves the low end open: a count below 1 adds the bare profile vertices and stops
    // before any triangle.
    const int n = ClampTemplateResolution(ToInt32(res.Evaluate(vars)), INT32_MIN, "TemplateLatheNode::Revolve");
    std::vector<Vertex3f> points;
    points.reserve(profile.size());
    for (const TemplateVector& p : profile)
        points.push_back(p.Evaluate(vars));
    const size_t count = points.size();
    auto scaled = [&](float x, float y, float z) { return Vertex3f{x * S.x, y * S.y, z * S.z}; };
    // Column 0 is the profile itself, unturned. The index sums further down count from 0, so the
    // builder must be empty on entry.
    for (const Vertex3f& p : points) {
        b.AddVertex(scaled(p.x, p.y, p.z));
        b.AddTexCoord(0, p.y);
    }
    if (n < 1)
        return;
    const float delta = float(2.0 * M_PI / double(n));
    float theta = 0;
    for (int k = 1; k <= n; ++k) {
        theta += delta;
        const float c = std::cos(theta), s = std::sin(theta);
        const float u = k == n ? 1.0f : float(k) / float(n);
        for (size_t l = 0; l < count; ++l) {
            const Vertex3f& p = points[l];
            const float dx = p.x - C.x, dz = p.z - C.z;
            // Turned about the vertical line through C and scaled afterwards, so C is in unscaled
            // profile units and different x and z sizes give an oval.
            const uint32_t idx = b.AddVertex(scaled(C.x + dx * c - dz * s, p.y, C.z + dx * s + dz * c));
            b.AddTexCoord(u, p.y);
            // The last column lies where column 0 does but has u = 1 instead of 0, so it needs
            // vertices of its own. Merging the normals keeps the seam from showing in the shading.
            if (k == n)
                b.AddNormalMerge(idx, uint32_t(l));
        }
    }
    if (count < 2)
        return;
    for (int k = 1; k <= n; ++k)
        for (size_t l = 0; l + 1 < count; ++l) {
            const uint32_t I = uint32_t((k - 1) * int(count)), J = I + uint32_t(count);
            b.AddTriangle(I + uint32_t(l), J + uint32_t(l) + 1, J + uint32_t(l));
            b.AddTriangle(I + uint32_t(l), I + uint32_t(l) + 1, J + uint32_t(l) + 1);
        }
}

uint32_t TemplateLatheNode::RenderFlags(const TemplateVisitor& visitor) const
{
    // Revolve adds its own texture coordinates, and the projected bit is left out here, unlike in
    // the extruder and the mesh list.
    uint32_t f = RenderVisible | RenderVertexLighting | RenderSmoothNormals;
    if (canCastShadows)
        f |= RenderCanCastShadows;
    if (visitor.instancingFlag)
        f |= RenderNoTriangleOctree;
    return f;
}

ObjectNode* TemplateLatheNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    if (!node)
        return nullptr;
    MeshCreator builder(visitor.instancingFlag);
    Revolve(builder, visitor.variables.get());
    builder.WriteToMeshNode(node, RenderFlags(visitor));
    return node;
}

// ---- mesh list

void TMLEntry_Cube::AddToMesh(MeshCreator& b, const TemplateVisitor& visitor, const Vertex3f* offset) const
{
    const fw::Dictionary* vars = visitor.variables.get();
    Vertex3f p = pos.Evaluate(vars);
    const Vertex3f s = size.Evaluate(vars);
    if (offset)
        p += *offset;
    MeshCreator::FaceTexture textures[6], details[6];
    TemplateGeometryNode::ReadFaceTextures(texCoords.get(), textures, vars);
    TemplateGeometryNode::ReadFaceTextures(detailCoords.get(), details, vars);
    MeshCreator::SideRecord record;
    record.invert = invert;
    record.sides = uint32_t(sides);
    // The position is the low corner while AddCube is given the centre: position 2 and size 4 give
    // 4.
    const Vertex3f centre{float(double(p.x) + double(s.x) / 2), float(double(p.y) + double(s.y) / 2),
                          float(double(p.z) + double(s.z) / 2)};
    // A missing table is passed as null, not as the record array, which exists either way.
    b.AddCube(centre, s, texCoords ? textures : nullptr, detailCoords ? details : nullptr, &record);
}

void TMLEntry_Repeated::AddToMesh(MeshCreator& b, const TemplateVisitor& visitor, const Vertex3f* offset) const
{
    const Vertex3f st = step.Evaluate(visitor.variables.get());
    const int32_t n = ToInt32(count.Evaluate(visitor.variables.get()));
    if (n < 1 || !cube || !visitor.limits->Spend(n, "TMLEntry_Repeated::AddToMesh"))
        return;
    // The cube's formulas see the same variables each time, so copies differ only in their offset:
    // a step of 2 in x and a count of 3 give 0, 2 and 4.
    Vertex3f at = offset ? *offset : Vertex3f{0, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        cube->AddToMesh(b, visitor, &at);
        at += st;
    }
}

void TemplateMeshListNode::AddCubeEntry(const TemplateVector& pos, const TemplateVector& size, bool invert, int32_t sides,
                                        std::unique_ptr<FaceCoordTable> tex, std::unique_ptr<FaceCoordTable> detail)
{
    auto e = std::make_unique<TMLEntry_Cube>();
    e->pos = pos;
    e->size = size;
    e->invert = invert;
    e->sides = sides;
    e->texCoords = std::move(tex);
    e->detailCoords = std::move(detail);
    entries.push_back(std::move(e));
}

void TemplateMeshListNode::AddRepeatedCubeEntry(const TemplateVector& pos, const TemplateVector& size, bool invert,
                                                int32_t sides, std::unique_ptr<FaceCoordTable> tex,
                                                std::unique_ptr<FaceCoordTable> detail, const pilFormula& count,
                                                const TemplateVector& step)
{
    // The cube belongs to the repeated entry and isn't put in entries itself, which would add it
    // to the mesh once more.
    auto cube = std::make_unique<TMLEntry_Cube>();
    cube->pos = pos;
    cube->size = size;
    cube->invert = invert;
    cube->sides = sides;
    cube->texCoords = std::move(tex);
    cube->detailCoords = std::move(detail);
    auto e = std::make_unique<TMLEntry_Repeated>();
    e->cube = std::move(cube);
    e->count = count;
    e->step = step;
    entries.push_back(std::move(e));
}

uint32_t TemplateMeshListNode::RenderFlags(const TemplateVisitor& visitor) const
{
    uint32_t f = RenderVisible | RenderProjectedTexCoords | RenderSmoothNormals;
    if (canCastShadows)
        f |= RenderCanCastShadows;
    if (useMinLuminance)
        f |= RenderUseMinLuminance;
    if (visitor.instancingFlag)
        f |= RenderNoTriangleOctree;
    return f;
}

ObjectNode* TemplateMeshListNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    MeshCreator builder(visitor.instancingFlag);
    // The entries share one builder, so the whole list ends up as one mesh.
    for (const auto& e : entries)
        e->AddToMesh(builder, visitor, nullptr);
    if (node)
        builder.WriteToMeshNode(node, RenderFlags(visitor));
    return node;
}
