/*
 * Lays out walls and nodes in a document's floor, waits for the 3D scene to follow, then gives
 * tests the containers, rendered frames and raw mesh data to check. The builders go through wall()
 * and node(), which record what they make in made and nodeAt; the lookups read from those records.
 * Edits sit in an inner block, so the accessor is gone before settle() runs, and containers are
 * looked up after that.
 */
#include "WallSceneFixture.h"

#include "Classes/Model/CameraRep.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Building/FloorRefs.h"

#include "ContainerTestSupport.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "tests/support/LookAt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Transactions/SFMarker.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>


ColourMaterialTable::ColourMaterialTable() = default;

// Defining an id again destroys its old entry, so a config pointer handed out for it before must
// no longer be used.
void ColourMaterialTable::define(const QString& id, float r, float g, float b)
{
    auto e = std::make_unique<Entry>();
    e->id = id;
    e->material = SmartPointer<Material>(new Material(nullptr, r, g, b));
    entries[id] = std::move(e);
}

// The result is an Entry's address under another type. ConfigID and MaterialOf cast it back
// unchecked, so they may be given only null or pointers from this table.
MConfig* ColourMaterialTable::config(const QString& id) const
{
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : reinterpret_cast<MConfig*>(it->second.get());
}

QString ColourMaterialTable::ConfigID(MConfig* config)
{
    return config ? reinterpret_cast<Entry*>(config)->id : QString();
}

SmartPointer<Material> ColourMaterialTable::MaterialOf(MConfig* config)
{
    return config ? reinterpret_cast<Entry*>(config)->material : SmartPointer<Material>();
}

void WallSceneFixture::SetUp()
{
    DocumentSceneTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // doc would be used after a failed start.
    if (HasFatalFailure())
        return;
    floor = doc->building()->selectedFloor();
    ASSERT_NE(floor, nullptr);
    settle();
}

// The key is the exact pair of doubles, so walls share a corner only when their coordinates are
// equal to the last bit. In buildFlat three walls ask for (300, 0) and get one node.
Node* WallSceneFixture::node(AccessorFloor& a, double x, double y)
{
    const auto key = std::make_pair(x, y);
    if (auto it = nodeAt.find(key); it != nodeAt.end())
        return it->second;
    auto* n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
    nodeAt[key] = n;
    return n;
}

Wall* WallSceneFixture::wall(AccessorFloor& a, fw::Point from, fw::Point to, bool isVirtual)
{
    auto* w = static_cast<Wall*>(
        FloorItemFactory::createWall(node(a, from.x, from.y), node(a, to.x, to.y), nullptr, isVirtual, a));
    // Creation order matters: tests take the dividing wall as walls().back().
    made.push_back(w);
    return w;
}

void WallSceneFixture::buildFlat()
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const fw::Point c[6] = {{0, 0}, {300, 0}, {600, 0}, {600, 400}, {300, 400}, {0, 400}};
        // The modulo closes the ring: at i = 5 the wall runs from c[5] back to c[0]. The long
        // sides are split at x = 300 so that the dividing wall finds its end nodes already there.
        for (int i = 0; i < 6; ++i)
            wall(a, c[i], c[(i + 1) % 6]);
        wall(a, {300, 0}, {300, 400});
    }
    settle();
}

// Neither nodeAt nor made is cleared, so a second build in the same test would reuse the corners
// but add another set of walls.
void WallSceneFixture::buildHallWithVirtualDivider()
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The outer walls meet the divider's ends, so that it parts the hall into two rooms.
        const fw::Point c[6] = {{0, 0}, {300, 0}, {600, 0}, {600, 400}, {300, 400}, {0, 400}};
        for (int i = 0; i < 6; ++i)
            wall(a, c[i], c[(i + 1) % 6]);
        wall(a, {300, 0}, {300, 400}, true);
    }
    settle();
}

Ceiling* WallSceneFixture::ceilingAt(fw::Point p) const
{
    for (const fw::Value& v : *floor->floorRefs().ceilings)
        if (auto* c = v.as<Ceiling>(); c && c->checkPointInObject(p))
            return c;
    return nullptr;
}

float WallSceneFixture::slopeWestCeiling(Ceiling* west)
{
    // Read before the edit, since the new plane is built from it and the caller compares against
    // it.
    const float flat = west->ceilingHeightAt(fw::Point(150, 200));
    {
        // Points on the plane satisfy x - 3h = -3 * flat, so h = flat + x / 3. With flat = 250, d
        // is -750 and x = 300 gives h = 350.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // n = (1, -3, 0), d = -3 * flat.
        west->setValueForKeyPath(fw::Value(QString("1;-3;0;%1").arg(-3.0 * flat)), "properties.ceilingPlaneDescStr");
        a.GetSFMarker()->UpdateAllGeometry();
    }
    settle();
    return flat;
}

void WallSceneFixture::settle() { settleGraph(graph); }

std::vector<Wall*> WallSceneFixture::walls() const { return made; }

std::vector<Node*> WallSceneFixture::nodes() const
{
    // Follows the map's order, by x and then y, not the order of creation.
    std::vector<Node*> list;
    for (const auto& [key, n] : nodeAt)
        list.push_back(n);
    return list;
}

WallContainer* WallSceneFixture::containerOf(Wall* w) const
{
    return dynamic_cast<WallContainer*>(static_cast<ObjectNode*>(w->lineContainer()));
}

NodeContainer* WallSceneFixture::containerOf(Node* n) const
{
    return dynamic_cast<NodeContainer*>(static_cast<ObjectNode*>(n->nodeContainer()));
}


QImage WallSceneFixture::render(const pilVector3D<float>& eye, const pilVector3D<float>& target, bool cull,
                                int* culled, bool roomsFromPlanCamera, int* drawn)
{
    // The camera moves before settle(), so the frame is drawn from the new view with pending
    // changes applied.
    graph->SetNodeTransform(graph->GetActiveCamera(), lookAtTransform(eye, target));
    settle();
    return renderFrame("WallSceneFixture", cull, culled, roomsFromPlanCamera, drawn);
}

void WallSceneFixture::placePlanCamera(fw::Point at, float height)
{
    {
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        auto* camera = dynamic_cast<CameraRep*>(a.newCameraRep);
        // On failure this leaves only this function, before settle(); the calling test carries on
        // unless it checks for it.
        ASSERT_TRUE(camera);
        camera->beginSyncWithTargetImmediately();
        camera->setCenter(at);
        camera->setHeight(height);
        camera->endSyncWithTargetImmediately();
    }
    settle();
}

void WallSceneFixture::save(const QImage& image, const char* name)
{
    // The image format follows from the suffix of the name.
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
}

// Empty when the node is no mesh, has no resource or buffer, or the buffer can't be locked.
std::vector<float> meshPositions(ObjectNode* mesh)
{
    auto* m = dynamic_cast<MeshNode*>(mesh);
    MeshNodeResourceInstanceData* data = m ? m->GetMeshInstanceData() : nullptr;
    MeshNodeResource* r = data ? data->GetMeshResource() : nullptr;
    if (!r || !r->GetRenderBuffer())
        return {};
    const RenderBufferDescriptor& d = r->GetDescriptor();
    BufferObject* buffer = r->GetRenderBuffer();
    std::vector<float> out;
    if (void* block = buffer->LockRead()) {
        const auto* p = static_cast<const float*>(buffer->GetArrayPointer(d.verticesIndex, block));
        // Copied while the lock is held, because p points into the locked block. Four vertices
        // give 12 floats.
        if (p)
            out.assign(p, p + 3 * d.vertexCount);
        buffer->UnlockRead();
    }
    return out;
}

// Takes each nine floats as one triangle, without indices: t = 2 reads p[18] to p[26]. The caller
// must keep t below p.size() / 9. Swapping two corners flips the sign, so the result also tells
// the winding.
pilVector3D<float> triangleNormal(const std::vector<float>& p, size_t t)
{
    const pilVector3D<float> a(p[9 * t], p[9 * t + 1], p[9 * t + 2]);
    const pilVector3D<float> b(p[9 * t + 3], p[9 * t + 4], p[9 * t + 5]);
    const pilVector3D<float> c(p[9 * t + 6], p[9 * t + 7], p[9 * t + 8]);
    return (b - a).Cross(c - a);
}
