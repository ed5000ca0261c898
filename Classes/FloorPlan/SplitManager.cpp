/*
 * Replaces one wall by two that meet at a new node. The menu path checks the selection, picks the
 * middle of the wall, lets performSplitWall change the floor, then selects the new node and
 * registers the undo step; the wall tool enters at performSplitWall directly and gets neither
 * selection nor undo from here. Whatever the halves inherit, such as description, gaps, ceilings
 * and list places, is collected while the old wall still exists, and handed on once it has been
 * deleted.
 */
#include "Classes/FloorPlan/SplitManager.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/MLine.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/GapSplit.h"
#include "Classes/Transactions/UndoGraphEditing.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/SFMarker.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Log.h"

#include <cmath>

// The context menus send "split" to this manager (target-action).
static void setupSplitManager(fw::Class& c)
{
    c.addMethod("split", [](fw::Object* o, const fw::Arguments&) { static_cast<SplitManager*>(o)->split(); return fw::Value(); });
}
FW_DEFINE_CLASS_WITH(SplitManager, PendingManager, fw::NotArchivable, setupSplitManager)

Wall* SplitManager::splittableWall(AccessorDoc& accessor)
{
    fw::Array* staged = accessor.newSelection.get();
    // With two or more items staged, or one that is no wall, there is nothing to split. The length
    // must exceed 5, so a wall of exactly 5 is refused.
    auto* wall = staged && staged->count() == 1 ? dynamic_cast<Wall*>(staged->firstObject().toObject()) : nullptr;
    return wall && wall->wallLength() > kMinSplittableLength ? wall : nullptr;
}

bool SplitManager::canSplit(AccessorDoc& accessor) { return splittableWall(accessor) != nullptr; }

void SplitManager::split()
{
    // A live accessor is reused so that the split becomes part of the transaction already open.
    // Only without one is a separate accessor opened on the selected floor, and it lives until
    // this method returns.
    if (AccessorFloor* live = GetCurrentAccessorFloor()) {
        split(*live);
        return;
    }
    Floor* floor = _floorView ? _floorView->selectedFloor() : nullptr;
    if (!floor)
        return;
    AccessorFloor accessor(floor, AccessorReason::Miscellaneous, true);
    split(accessor);
}

void SplitManager::split(AccessorFloor& accessor)
{
    if (Wall* wall = splittableWall(accessor)) {
        const fw::Point o = wall->originNodeOrigin(), d = wall->destinationNodeOrigin();
        splitAtPoint(fw::Point((o.x + d.x) / 2, (o.y + d.y) / 2), accessor);
    }
}

void SplitManager::splitAtPoint(fw::Point point, AccessorFloor& accessor)
{
    Wall* wall = splittableWall(accessor);
    if (!wall)
        return;
    // The nodes, description and gap placements are taken before the split, because the wall is
    // deleted in it and the undo step needs its former state.
    const fw::Ref<Node> origin(wall->originNode()), destination(wall->destinationNode());
    const fw::Ref<fw::Object> desc = wall->cpdesc(accessor.services.get());
    const fw::Ref<fw::Dictionary> placements = GapPlacement::placementsOfWallGaps(wall);
    Node* split = performSplitWall(wall, point, accessor);
    if (!split)
        return;
    accessor.SetSelection(split);
    if (auto* facade = accessor.document ? dynamic_cast<UndoFacade*>(accessor.document->undoFacade()) : nullptr)
        facade->prepareUndoSplitWall(desc.get(), origin.get(), destination.get(), split, accessor, placements);
}

Node* SplitManager::performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor)
{
    const QString unique = accessor.document ? accessor.document->nextNodeUnique() : QString();
    return performSplitWall(wall, point, unique, accessor);
}

Node* SplitManager::performSplitWall(Wall* wall, fw::Point point, const QString& nodeUnique, AccessorFloor& accessor)
{
    static const char* const op = "+[SplitManager performSplitWall:atPoint:nodeUnique:accessor:]";
    Floor* floor = accessor.floor;
    // These two checks only write to the log. The test further down is the one that ends the
    // split, when the wall, a node or the floor is missing.
    if (!wall)
        fw::logf("%s - %@ == NULL", op, "pWall");
    else if (!floor || floor->floorInternals().walls->indexOfObjectIdenticalTo(fw::Value(wall)) == fw::Array::NotFound)
        fw::logf("%s - %@ == NULL", op, "[_walls containsObject:pWall]");
    const fw::Ref<Node> o(wall ? wall->originNode() : nullptr), d(wall ? wall->destinationNode() : nullptr);
    if (!wall || !o || !d || !floor) {
        fw::logf("%s - %@", op, "invalid parameters!");
        return nullptr;
    }
    const fw::Point op0 = o->origin(), dp0 = d->origin();
    fw::Point s = PointProjectedOntoLine(point, MLine(op0, dp0));
    const double length = std::hypot(dp0.x - op0.x, dp0.y - op0.y);
    // The cut keeps at least the margin from both ends. On a wall from (0, 0) to (10, 0) the point
    // (1, 3) projects to (1, 0), lies within 2 of the origin and is moved to (2, 0). A wall
    // shorter than 4 has no room for both margins, so the projection is used as it is and a line
    // is logged.
    if (length >= 2 * kSplitMargin) {
        const double ux = (dp0.x - op0.x) / length, uy = (dp0.y - op0.y) / length;
        auto near = [&](fw::Point a) {
            const float dx = float(s.x - a.x), dy = float(s.y - a.y);
            return dx * dx + dy * dy < kSplitMargin * kSplitMargin;
        };
        if (near(op0))
            s = fw::Point(op0.x + kSplitMargin * ux, op0.y + kSplitMargin * uy);
        if (near(dp0))
            s = fw::Point(dp0.x - kSplitMargin * ux, dp0.y - kSplitMargin * uy);
    } else {
        fw::logf("%s - %@", op, "wall is too short to be splitted!");
    }
    const fw::Ref<CPDesc> desc = fw::ref_cast<CPDesc>(wall->cpdesc(accessor.services.get()));
    const fw::Ref<GapSplit> gapSplit = GapSplit::gapSplitWithWall(wall, s);
    const float a = std::hypot(float(op0.x - s.x), float(op0.y - s.y));
    const float b = std::hypot(float(dp0.x - s.x), float(dp0.y - s.y));
    // The new node's height is interpolated, each end weighted by the distance to the other one.
    // With heights 200 and 300, a = 2 and b = 8, it is 160 + 60 = 220. Coinciding points would
    // divide by zero, so they take the origin's height.
    const float height = a + b > 0 ? o->height() * b / (a + b) + d->height() * a / (a + b) : o->height();
    const fw::Ref<fw::Array> ceilings = CeilingsForWall(wall, accessor, floor);
    const fw::Ref<fw::Array> groups = CeilingGroupsForWall(wall, accessor, floor);
    auto* t = dynamic_cast<Node*>(FloorItemFactory::createNode(s, nullptr, height, true, accessor, nodeUnique));
    if (!t) {
        fw::logf("%s - %@ == NULL", op, "splitNode");
        return nullptr;
    }
    ICharacteristicCache* cache = accessor.document ? accessor.document->characteristicCache() : nullptr;
    // Each half is pasted from its own copy of the description. The halves run from origin to new
    // node and from new node to destination, which keeps the old wall's direction and so its left
    // and right sides.
    auto* first = dynamic_cast<Wall*>(CopyPasteManager::pasteSingleWall(CPDesc::cpdescWithTemplate(desc.get()).get(),
                                                                         o.get(), t, false, true, cache, accessor));
    auto* second = dynamic_cast<Wall*>(CopyPasteManager::pasteSingleWall(CPDesc::cpdescWithTemplate(desc.get()).get(),
                                                                          t, d.get(), false, true, cache, accessor));
    // The old wall's places can only be read before the deletion; the halves take them over after
    // it.
    const UndoGraphEditing::WallSlots places = UndoGraphEditing::WallSlots::of(wall, accessor);
    FloorItemFactory::deleteWall(wall, accessor);
    places.handOver(first, second, accessor);
    for (Node* end : {o.get(), d.get()})
        for (const fw::Ref<Wall>& w : end->walls())
            if (w.get() == wall)
                fw::logf("%s - %@", op, "deleted wall not removed from node!!!");
    if (t->walls().empty())
        fw::logf("%s - %@", op, "new wall not added to node!!!");
    // The gaps were divided at the cut while the wall was whole, and can dock again only now that
    // the halves exist.
    gapSplit->redock(accessor);
    floor->setDockingNode(nullptr);
    floor->addNode(t, *ceilings, *groups, o.get(), d.get());
    // A half can be null if its paste gave no wall, so each is tested before its materials are
    // marked for update.
    if (SFMarker* marker = accessor.GetSFMarker())
        for (Wall* half : {first, second})
            if (half) {
                marker->AddToList(SFMarker::cmdsUpdateLeftMaterial, half);
                marker->AddToList(SFMarker::cmdsUpdateRightMaterial, half);
            }
    return t;
}

namespace {
struct SplitManagerWallToolSplitting : IWallToolSplitting {
    Node* performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor) override
    {
        return SplitManager::performSplitWall(wall, point, accessor);
    }
};
}  // namespace

IWallToolSplitting& SplitManager::wallToolSplitting()
{
    // The adapter has no state, so one instance, made on first use, serves every caller.
    static SplitManagerWallToolSplitting splitting;
    return splitting;
}
