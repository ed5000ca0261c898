#include "Classes/FloorPlan/PlanDragSnapping.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Transactions/AccessorDoc.h"

namespace {
AccessorDoc* pdsAccessor(AccessorServices* services) { return services ? services->transaction() : nullptr; }

FloorView* pdsFloorView(AccessorDoc* accessor)
{
    return accessor ? dynamic_cast<FloorView*>(accessor->floorView) : nullptr;
}

struct PlanDragSnapping final : IFurnitureSnapping, IGapSnapping, ISelectionDragSnapping {
    // Furniture.
    float snapRotation(float degrees, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        FurnitureRotateManager* rotate = view ? view->furnitureRotateManager() : nullptr;
        return rotate ? rotate->snapRotation(degrees) : float(SGNormalizeAngle(degrees));
    }
    bool isRotating(Furniture* furniture, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        return view && view->furnitureRotateManager() && view->furnitureRotateManager()->inRotatingItem(furniture);
    }
    void beginRotate(Furniture* furniture, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (view && view->furnitureRotateManager())
            view->furnitureRotateManager()->beginRotateFurniture(furniture, SnapStagedSelection(*accessor));
    }
    void endRotate(Furniture* furniture, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (view && view->furnitureRotateManager())
            view->furnitureRotateManager()->endRotateFurniture(furniture);
    }
    void beginDragOrigin(fw::Point origin, Furniture* sender, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (view && view->furnitureSnapManager())
            view->furnitureSnapManager()->beginDragOrigin(origin, sender, *accessor);
    }
    void endDragOrigin(fw::Point origin, Furniture* sender, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (view && view->furnitureSnapManager())
            view->furnitureSnapManager()->endDragOrigin(origin, sender);
    }
    bool snapOrigin(Furniture*, fw::Point to, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        return view && view->furnitureSnapManager() && view->furnitureSnapManager()->snapOrigin(to, *accessor);
    }

    // Gaps.
    void tryMoveGap(Gap* gap, fw::Point to, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (view && view->gapSnapManager())
            view->gapSnapManager()->tryMoveGap(gap, to, *accessor);
        else if (gap && !GapSnapRefusesTarget("-[GapSnapManager tryMoveGap:to:accessor:]", to))
            gap->setOrigin(to);
    }
    void beginDragOrigin(fw::Point origin, Gap* sender, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (view && view->gapSnapManager())
            view->gapSnapManager()->beginDragOrigin(origin, sender, *accessor);
    }
    void endDragOrigin(fw::Point origin, Gap* sender, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (view && view->gapSnapManager())
            view->gapSnapManager()->endDragOrigin(origin, sender);
    }

    // Several items.
    void beginDragOrigin(fw::Point origin, Selectable* sender, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (view && view->multiSelectionSnapManager())
            view->multiSelectionSnapManager()->beginDragOrigin(origin, sender, *accessor);
    }
    std::optional<fw::Point> snapOrigin(fw::Point proposed, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (!view || !view->multiSelectionSnapManager())
            return std::nullopt;
        fw::Ref<ISnapSuggestion> s = view->multiSelectionSnapManager()->snapOrigin(proposed, *accessor);
        auto* multi = dynamic_cast<MultiSelectionSnapSuggestion*>(s.get());
        if (multi && !multi->hasOrigin())
            return std::nullopt;
        return s ? std::optional<fw::Point>(s->origin()) : std::nullopt;
    }
    void endDragOrigin(fw::Point origin, Selectable* sender, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (view && view->multiSelectionSnapManager())
            view->multiSelectionSnapManager()->endDragOrigin(origin, sender);
    }
    void dragDependentObjectsAbout(fw::Point vector, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        if (Floor* floor = accessor && accessor->building ? accessor->building->selectedFloor() : nullptr)
            floor->dragSelectionDependentObjectsAbout(vector, *accessor);
    }
    std::vector<fw::Ref<fw::Object>> dependentGaps(AccessorServices* services) override
    {
        std::vector<fw::Ref<fw::Object>> gaps;
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (DependencyManager* manager = view ? view->dependencyManager() : nullptr)
            for (const fw::Value& g : manager->dependentGaps()->values())
                if (fw::Object* gap = g.toObject())
                    gaps.emplace_back(gap);
        return gaps;
    }
    fw::Ref<fw::Array> draggingDependencies(const fw::Array& items, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        if (!view || !view->dependencyManager())
            return nullptr;
        const fw::Ref<fw::Set> set = DependencyManager::draggingDependenciesForSelectables(items, *accessor);
        return fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end()));
    }
};

PlanDragSnapping& pdsShared()
{
    static PlanDragSnapping shared;
    return shared;
}
}  // namespace

IFurnitureSnapping& planFurnitureSnapping() { return pdsShared(); }
IGapSnapping& planGapSnapping() { return pdsShared(); }
ISelectionDragSnapping& planSelectionDragSnapping() { return pdsShared(); }
