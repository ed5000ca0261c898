/*
 * Represents a wall opening in the scene: decides whether it is drawn for the accepted rooms,
 * switches its glass to the substitute texture, forwards frame opacities to materials and supplies
 * shadow silhouettes. Drawing reads the copied gapUnique and isDockedToWall instead of the model
 * object, so SetDrawingState must be called again when either changes. As with furniture,
 * ReleaseSelectable comes before Delete.
 */
#include "Classes/3D/Containers/GapContainer.h"

#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Model/Selectable.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"

// Each entry is both the property name that SetProperty accepts and the material name it searches
// for, so the two uses change together.
const char* const GapContainer::kInnerFrameNames[6] = {
    "*innerframe_front_sides", "*innerframe_front_top", "*innerframe_front_bottom",
    "*innerframe_back_sides",  "*innerframe_back_top",  "*innerframe_back_bottom"};

MemoryPool<GapContainer>& GapContainer::Pool()
{
    static auto* pool = new MemoryPool<GapContainer>;
    return *pool;
}

GapContainer* GapContainer::Create(fw::Object* gap)
{
    void* slot = Pool().Alloc();
    return slot ? new (slot) GapContainer(gap) : nullptr;
}

// The unique is copied at once, so drawing has it before the first SetDrawingState; the docked
// flag stays false until then.
GapContainer::GapContainer(fw::Object* g) : gap(g)
{
    if (auto* s = dynamic_cast<Selectable*>(g))
        gapUnique = s->unique();
}

GapContainer::~GapContainer()
{
    if (gap) {
        fw::logf("%s - %@", "~GapContainer", "still retaining selectable");
        gap = nullptr;
    }
}

void GapContainer::Delete() { DeleteInto(this, Pool()); }

QString GapContainer::AssureType()
{
    fw::logf("%s - %@", "AssureType", "GapContainer");
    return QStringLiteral("GapContainer");
}

void GapContainer::ReleaseSelectable() { gap = nullptr; }

void GapContainer::SetDrawingState(const QString& unique, bool docked)
{
    gapUnique = unique;
    isDockedToWall = docked;
}

// With rooms 4 and 7 accepted, a gap between 3 and 7 is drawn through its second room, and one
// between 3 and -4 is not. An empty set accepts every gap.
bool GapContainer::IsInAcceptedRooms(const RoomIdSet& accepted) const
{
    const int first = GetRoomIdForRendering1();
    if (first == -2 || accepted.GetCount() == 0 || accepted.IndexOf(first) >= 0)
        return true;
    const int second = GetRoomIdForRendering2();
    return second != -4 && accepted.IndexOf(second) >= 0;
}

void GapContainer::Render(RenderContext& context)
{
    // The previous value is put back after drawing, so the setting reaches this subtree and not
    // the nodes drawn after it.
    const bool saved = context.substituteGlassTexture;
    const ARSState* state = context.acceptedRoomSet.Top();
    const bool outside = state && state->gapUniques && state->gapUniques->containsObject(fw::Value(gapUnique));
    // Openings of rooms that are not shown show no view into them.
    context.substituteGlassTexture = outside && isDockedToWall;
    RoomConnectorNode::Render(context);
    context.substituteGlassTexture = saved;
}

bool GapContainer::SetProperty(const QString& name, float value)
{
    // Setting "*innerframe_back_top" to 0.3 writes forcedOpacity 0.3 to each material node of that
    // name. The base class is not asked for these names, and the result is false even though the
    // nodes were written.
    for (const char* frame : kInnerFrameNames) {
        if (name != QLatin1String(frame))
            continue;
        pilMutableArray<ObjectNode*> nodes;
        GetMaterialNodesByName(name, nodes);
        ObjectNodeWriteContext context(nullptr);
        for (ObjectNode* n : nodes)
            context.SetProperty(n, QStringLiteral("forcedOpacity"), value);
        return false;
    }
    return RoomConnectorNode::SetProperty(name, value);
}

// Logs the gap only when its floor differs from the one given.
void GapContainer::DescribeItem_Internal(const QString& floorUnique)
{
    auto* s = dynamic_cast<Selectable*>(gap.get());
    if (!s || s->floorUnique() == floorUnique)
        return;
    fw::logf("%s - %@ : %@, %@", "DescribeItem_Internal", "GAP", s->unique(), s->floorUnique());
}

// The room id is ignored, as an opening belongs to two rooms. The leaf points at the container
// without owning it, so it must not be tested after the container is gone.
void GapContainer::BuildSilhouettes_Omni(SilhouetteList& list, int)
{
    list.push_back(new SilhouetteLeaf_GapContainer(GetAABB_Recursive(), this));
}

void GapContainer::BuildSilhouettes_Directional(SilhouetteList& list, int)
{
    list.push_back(BuildMeshSilhouetteTree(this, SilhouetteLeaf_GapContainer::kKind));
}

bool SilhouetteLeaf_GapContainer::RayTest(const RayQuery& query) const
{
    RayQuery q = query;
    return container && container->GetAnyRayIntersectedObjectNode(q);
}
