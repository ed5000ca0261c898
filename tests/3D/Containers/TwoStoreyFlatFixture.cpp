/*
 * Builds a two-storey flat in a document's scene and offers helpers for inspecting the result.
 * SetUp lays the ground floor, lets the derived fixture furnish it, then adds a storey of four
 * walls; each editing accessor goes out of scope before the next step, and settle() follows the
 * furnishing and the upper walls. The free functions read back rooms, groups, meshes, material
 * names and pixels, so they give the built state only after settling.
 */
#include "TwoStoreyFlatFixture.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/Transactions/IACBehaviour.h"

LibraryColourTable::LibraryColourTable()
{
    const struct {
        int ref;
        float r, g, b;
    } refs[] = {{-80, 0.85f, 0.8f, 0.7f},  {-81, 0.3f, 0.2f, 0.1f},  {-82, 0.7f, 0.7f, 0.75f},
                {-83, 0.8f, 0.15f, 0.1f},  {-84, 0.1f, 0.3f, 0.8f},  {-85, 0.95f, 0.95f, 0.95f},
                {-86, 0.6f, 0.4f, 0.2f},   {-87, 0.2f, 0.6f, 0.2f},  {-88, 0.5f, 0.5f, 0.5f},
                {-89, 0.9f, 0.7f, 0.2f},   {-90, 0.6f, 0.8f, 0.95f}, {-91, 0.4f, 0.25f, 0.6f},
                {-92, 0.3f, 0.3f, 0.3f},   {-93, 0.95f, 0.9f, 0.8f}, {-94, 0.2f, 0.5f, 0.5f},
                {-95, 0.7f, 0.3f, 0.5f},   {-96, 0.5f, 0.35f, 0.2f}, {-97, 0.8f, 0.8f, 0.3f},
                {-98, 0.1f, 0.1f, 0.1f},   {-99, 0.6f, 0.6f, 0.2f}};
    // Keys are the decimal text of the number, so -80 is found as "-80". That row must stay:
    // ConfigForRef falls back to it for an empty reference.
    for (const auto& r : refs)
        define(QString::number(r.ref), r.r, r.g, r.b);
    define("oak", 0.75f, 0.5f, 0.25f);
}

void TwoStoreyFlatFixture::SetUp()
{
    WallSceneFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the building would go on with a half-made scene.
    if (HasFatalFailure())
        return;
    buildFlat();
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        furnish(a);
    }
    settle();
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        upper = doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), true, false);
    }
    ASSERT_NE(upper, nullptr);
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        const fw::Point c[4] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
        // The modulo closes the ring: for i = 3 the wall runs from c[3] to c[0], whose node
        // already exists. C++ leaves the order of the two upperNode calls open, so don't rely on
        // the order of upperNodes.
        for (int i = 0; i < 4; ++i)
            upperWalls.push_back(static_cast<Wall*>(FloorItemFactory::createWall(
                upperNode(a, c[i]), upperNode(a, c[(i + 1) % 4]), nullptr, false, a)));
    }
    settle();
}

Furniture* TwoStoreyFlatFixture::furniture(AccessorFloor& a, const char* path, fw::Point at, bool stair)
{
    return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
        path, nullptr, stair ? "Stair" : "Model", at, nullptr, false, stair, nullptr, nullptr, a));
}

Node* TwoStoreyFlatFixture::upperNode(AccessorFloor& a, fw::Point p)
{
    // Reusing the node at a corner makes neighbouring walls share it. The match is exact, without
    // tolerance, so callers must pass identical coordinates.
    for (auto& [at, n] : upperNodes)
        if (at == std::make_pair(p.x, p.y))
            return n;
    auto* n = static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
    upperNodes.push_back({{p.x, p.y}, n});
    return n;
}

std::vector<Ceiling*> ceilingsOf(Floor* f)
{
    AccessorFloor a(f, AccessorReason::AdHocChange, false);
    std::vector<Ceiling*> list;
    // A null array yields an empty list, and entries of another type are skipped.
    if (fw::Array* all = a.behaviour->CeilingsInFloor())
        for (const fw::Value& v : *all)
            if (auto* c = v.as<Ceiling>())
                list.push_back(c);
    return list;
}

std::vector<CeilingGroup*> groupsOf(Floor* f)
{
    AccessorFloor a(f, AccessorReason::AdHocChange, false);
    std::vector<CeilingGroup*> list;
    if (fw::Array* all = a.behaviour->CeilingGroupsInFloor())
        for (const fw::Value& v : *all)
            if (auto* g = v.as<CeilingGroup>())
                list.push_back(g);
    return list;
}

CeilingContainer_Floor* floorSide(Ceiling* c) { return static_cast<CeilingContainer_Floor*>(c->sceneRefs().floorContainer); }
CeilingContainer_Ceiling* ceilingSide(Ceiling* c)
{
    return static_cast<CeilingContainer_Ceiling*>(c->sceneRefs().ceilingContainer);
}

int meshCount(ObjectNode* node)
{
    pilMutableArray<ObjectNode*> meshes;
    node->CollectMeshNodes(meshes);
    int drawn = 0;
    for (ObjectNode* m : meshes)
        if (auto* mesh = dynamic_cast<MeshNode*>(m); mesh && mesh->GetVertexCount() > 0)
            ++drawn;
    return drawn;
}

int pixelsNear(const QImage& image, QColor colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The three channel differences are summed and alpha is ignored. With tolerance 40,
            // differences of 20, 10 and 9 count, but 20, 10 and 10 do not.
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) < tolerance)
                ++n;
        }
    return n;
}

QString firstMaterialName(ObjectNode* node)
{
    // Depth first, each child before its own subtree and then its next sibling; the starting
    // node's own name is not considered. A "." node is passed over, yet its children are still
    // searched.
    for (ObjectNode* n = node ? node->GetSubNodes().GetFirst() : nullptr; n; n = n->GetNext()) {
        if (auto* m = dynamic_cast<MaterialNode*>(n); m && !m->GetName().isEmpty() && !m->GetName().startsWith('.'))
            return m->GetName();
        if (QString below = firstMaterialName(n); !below.isEmpty())
            return below;
    }
    return QString();
}
