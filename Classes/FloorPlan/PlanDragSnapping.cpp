/*
 * Two stateless objects, handed out by four functions, pass drag, snap and rotate calls on to the
 * managers of a floor view. Typically a call goes from services to the accessor, from there to the
 * floor view and then to one manager, and a missing link yields a default such as false, nullopt
 * or no action. A drag is a bracket: begin names the sender, snap turns a proposed point into a
 * suggested one, end closes it. A lone wall's undo has its own pair: keepWallDragStart before the
 * move, prepareUndoMoveWall after it.
 */
#include "Classes/FloorPlan/PlanDragSnapping.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/FurnitureSnapManager.h"
#include "Classes/FloorPlan/GapSnapManager.h"
#include "Classes/FloorPlan/ModifierManager.h"
#include "Classes/FloorPlan/MultiSelectionSnapManager.h"
#include "Classes/FloorPlan/NodeConnectors.h"
#include "Classes/FloorPlan/NodeSnapManager.h"
#include "Classes/FloorPlan/PlanHintManagers.h"
#include "Classes/FloorPlan/SelectionManagers.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "Classes/FloorPlan/WallDragSnapManager.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"

namespace {
// A null services gives a null accessor, which pdsFloorView accepts in turn, so the two calls can
// be chained without a test in between.
AccessorDoc* pdsAccessor(AccessorServices* services) { return services ? services->transaction() : nullptr; }

// A non-null view proves that the accessor was non-null as well. The methods below depend on this:
// they test the view or its manager and then dereference accessor without a test of its own.
FloorView* pdsFloorView(AccessorDoc* accessor)
{
    return accessor ? FloorView::of(accessor->floorView) : nullptr;
}

// The begin/snap/end bracket of one of the view's drag snap managers.
template <class M>
void pdsBeginDrag(M* (FloorView::*manager)() const, fw::Point origin, fw::Object* sender, AccessorServices* services)
{
    AccessorDoc* accessor = pdsAccessor(services);
    FloorView* view = pdsFloorView(accessor);
    // The manager arrives as a pointer to a FloorView getter, so one template serves both the
    // multi-selection and the wall drag managers. The getter runs once, and its result is used for
    // the null test and the call.
    if (M* m = view ? (view->*manager)() : nullptr)
        m->beginDragOrigin(origin, sender, *accessor);
}
template <class M>
fw::Ref<ISnapSuggestion> pdsSnap(M* (FloorView::*manager)() const, fw::Point proposed, AccessorServices* services)
{
    AccessorDoc* accessor = pdsAccessor(services);
    FloorView* view = pdsFloorView(accessor);
    M* m = view ? (view->*manager)() : nullptr;
    // Null can mean that there is no manager or that the manager had nothing to suggest. The
    // callers turn both into nullopt.
    return m ? m->snapOrigin(proposed, *accessor) : nullptr;
}
template <class M>
void pdsEndDrag(M* (FloorView::*manager)() const, fw::Point origin, fw::Object* sender, AccessorServices* services)
{
    FloorView* view = pdsFloorView(pdsAccessor(services));
    if (M* m = view ? (view->*manager)() : nullptr)
        m->endDragOrigin(origin, sender);
}

// One object answers three interfaces whose method names overlap. The sender's type (Furniture,
// Gap or Selectable) picks the beginDragOrigin and endDragOrigin overloads, and the two snapOrigin
// methods differ in their parameters. Keep the parameter lists distinct when a method is added.
struct PlanDragSnapping final : IFurnitureSnapping, IGapSnapping, ISelectionDragSnapping {
    // Furniture.
    float snapRotation(float degrees, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        FurnitureRotateManager* rotate = view ? view->furnitureRotateManager() : nullptr;
        // Without a rotate manager the angle still goes through SGNormalizeAngle, so the caller
        // gets a normalized but unsnapped angle instead of its raw input.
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
        // SnapStagedSelection dereferences the accessor, so it must stay inside this test, which
        // has already shown that the view and with it the accessor exist.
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
        // The furniture argument is ignored: the manager gets just the point, and the dragged item
        // was named earlier in beginDragOrigin. False also covers a missing view or manager.
        return view && view->furnitureSnapManager() && view->furnitureSnapManager()->snapOrigin(to, *accessor);
    }

    // Gaps.
    void tryMoveGap(Gap* gap, fw::Point to, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        // Unlike furniture, a gap can still move when there is no manager: its origin is set
        // directly to the target, unless GapSnapRefusesTarget turns that point down.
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
        pdsBeginDrag(&FloorView::multiSelectionSnapManager, origin, sender, services);
    }
    std::optional<fw::Point> snapOrigin(fw::Point proposed, AccessorServices* services) override
    {
        // s holds the reference that keeps the suggestion alive, while multi is a plain pointer to
        // the same object, so s has to stay in scope for the checks below.
        fw::Ref<ISnapSuggestion> s = pdsSnap(&FloorView::multiSelectionSnapManager, proposed, services);
        auto* multi = dynamic_cast<MultiSelectionSnapSuggestion*>(s.get());
        // A multi-selection suggestion can exist without an origin, and its origin() must not be
        // passed on as a snapped point then. A null s makes the cast null too and falls through to
        // the nullopt below.
        if (multi && !multi->hasOrigin())
            return std::nullopt;
        return s ? std::optional<fw::Point>(s->origin()) : std::nullopt;
    }
    void endDragOrigin(fw::Point origin, Selectable* sender, AccessorServices* services) override
    {
        pdsEndDrag(&FloorView::multiSelectionSnapManager, origin, sender, services);
    }
    void dragDependentObjectsAbout(fw::Point vector, AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        // This path does not use the floor view; the building's selected floor does the moving.
        // The condition of the ternary is the whole && expression, so building is read only
        // through a non-null accessor.
        if (Floor* floor = accessor && accessor->building ? accessor->building->selectedFloor() : nullptr)
            floor->dragSelectionDependentObjectsAbout(vector, *accessor);
    }
    std::vector<fw::Ref<fw::Object>> dependentGaps(AccessorServices* services) override
    {
        // The caller gets its own list of references, apart from the manager's collection. Values
        // that hold no object are left out, and a missing manager gives an empty vector, where the
        // two methods below return null.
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
        // The manager is tested only for presence, since a static function computes the set from
        // the given items. Null therefore means no dependency manager, and an empty array means no
        // dependencies.
        if (!view || !view->dependencyManager())
            return nullptr;
        const fw::Ref<fw::Set> set = DependencyManager::draggingDependenciesForSelectables(items, *accessor);
        return fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end()));
    }
    fw::Ref<fw::Array> selectionDraggingDependencies(AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        DependencyManager* manager = view ? view->dependencyManager() : nullptr;
        if (!manager)
            return nullptr;
        // This reads the set the manager already holds instead of computing one for given items.
        // The array is a copy, so later changes to the set do not reach the caller.
        const fw::Set* set = manager->dependenciesForDragging();
        return fw::make<fw::Array>(std::vector<fw::Value>(set->begin(), set->end()));
    }
};

// A dragged node or wall calls the floor view's managers by type.
struct PlanItemDragging final : IPlanItemDragging {
    std::optional<fw::Point> snapNodeOrigin(Node* node, fw::Point proposed, fw::Point localCor,
                                            AccessorServices* services) override
    {
        AccessorDoc* accessor = pdsAccessor(services);
        FloorView* view = pdsFloorView(accessor);
        // A node snap passes its node and localCor with each call, whereas the wall and
        // multi-selection snaps name their item once, at the start of the drag. A null node
        // therefore ends here without a suggestion.
        if (!node || !view || !view->nodeSnapManager())
            return std::nullopt;
        const fw::Ref<NodeSnapSuggestion> s = view->nodeSnapManager()->snapDragOrigin(proposed, localCor, node, *accessor);
        return s ? std::optional<fw::Point>(s->origin()) : std::nullopt;
    }
    void beginWallDrag(Wall* wall, fw::Point origin, AccessorServices* services) override
    {
        pdsBeginDrag(&FloorView::wallDragSnapManager, origin, wall, services);
    }
    std::optional<fw::Point> snapWallOrigin(fw::Point proposed, AccessorServices* services) override
    {
        // A wall suggestion is used through origin() alone, without the hasOrigin() test that the
        // multi-selection snap needs.
        const fw::Ref<ISnapSuggestion> s = pdsSnap(&FloorView::wallDragSnapManager, proposed, services);
        return s ? std::optional<fw::Point>(s->origin()) : std::nullopt;
    }
    void endWallDrag(Wall* wall, fw::Point origin, AccessorServices* services) override
    {
        pdsEndDrag(&FloorView::wallDragSnapManager, origin, wall, services);
    }
    bool snappingIsActive(AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        return view && view->modifierManager() && view->modifierManager()->snappingIsActive();
    }
    void beginDragHighlight(Node* first, Node* second, AccessorServices* services) override
    {
        // Either node may be null and is then skipped, so a caller with one node can pass nullptr
        // for the other.
        if (NodeDragHighlightManager* m = highlightOf(pdsFloorView(pdsAccessor(services))))
            for (Node* n : {first, second})
                if (n)
                    m->beginDragNode(n);
    }
    void endDragHighlight(Node* first, Node* second, AccessorServices* services) override
    {
        if (NodeDragHighlightManager* m = highlightOf(pdsFloorView(pdsAccessor(services))))
            for (Node* n : {first, second})
                if (n)
                    m->endDragNode(n);
    }
    void setHighlightedNode(fw::Object* floorView, Node* node) override
    {
        // The view comes in as a plain object and the cast decides: null or another type changes
        // nothing. A null node, in contrast, is passed on to setDragNode.
        if (NodeDragHighlightManager* m = highlightOf(dynamic_cast<FloorView*>(floorView)))
            m->setDragNode(node);
    }
    std::optional<fw::Rect> highlightRect(fw::Object* floorView) override
    {
        // invalRect fills r only when it returns true, so r is copied into the result in that case
        // alone.
        fw::Rect r;
        NodeDragHighlightManager* m = highlightOf(dynamic_cast<FloorView*>(floorView));
        return m && m->invalRect(&r) ? std::optional<fw::Rect>(r) : std::nullopt;
    }
    void requestDragFinalization(Node* node, AccessorServices* services) override
    {
        FloorView* view = pdsFloorView(pdsAccessor(services));
        if (node && view && view->nodeMergeDragManager())
            view->nodeMergeDragManager()->requestDragFinalization(node);
    }
    bool tryToFinalizeDrag(fw::Object* mergeManager, Node* node, fw::Point localCor, AccessorServices* services) override
    {
        // The merge manager is supplied by the caller, not looked up through the floor view as in
        // requestDragFinalization. False covers a missing argument, an object of another type and
        // a refusal by the manager itself.
        auto* manager = dynamic_cast<NodeMergeDragManager*>(mergeManager);
        AccessorDoc* accessor = pdsAccessor(services);
        AccessorFloor* floorAccessor = accessor ? ManagerAccessorFloor(*accessor) : nullptr;
        return manager && node && floorAccessor && manager->tryToFinalizeDrag(node, localCor, *floorAccessor);
    }
    // A wall stands where its origin node stands; what its own properties say is only the drag's
    // running reference, so the start is taken from the node.
    void keepWallDragStart(Wall* wall) override
    {
        // Call this before the wall moves: the start origin and the positions of the influenced
        // gaps are both taken from the current state, and that is the state an undo has to return
        // to.
        if (!wall)
            return;
        UndoMoveUtils::storeOriginAtBeginMoveObject(wall);
        UndoGapUtils::keepInfluencedGapPositions(wall);
    }
    void prepareUndoMoveWall(Wall* wall, AccessorServices* services) override
    {
        // A null kept origin means that no drag start was stored, so there is nothing to register
        // and the call ends.
        if (!wall || wall->originAtBeginMoveObject().isNull())
            return;
        AccessorDoc* accessor = pdsAccessor(services);
        auto* facade =
            accessor && accessor->document ? dynamic_cast<UndoFacade*>(accessor->document->undoFacade()) : nullptr;
        // The facade must run before the clean-up below, because its argument is read from the
        // kept gap positions that are dropped there.
        if (facade)
            facade->prepareUndoMoveSelectable(wall, UndoGapUtils::keptInfluencedGapPositions(wall), *accessor);
        // The kept start never reaches an archive or a copy description.
        UndoGapUtils::unkeepInfluencedGapPositions(wall);
        // Both removals happen with or without a facade, so a kept start does not linger after the
        // drag. This one clears the value the guard at the top tests, which ties an undo step to
        // one keepWallDragStart.
        UndoMoveUtils::removeOriginAtBeginMoveObject(wall);
    }

private:
    static NodeDragHighlightManager* highlightOf(FloorView* view) { return view ? view->nodeDragHighlightManager() : nullptr; }
};

PlanDragSnapping& pdsShared()
{
    // Built on first use and then shared by the furniture, gap and selection interfaces. It has no
    // fields, so the state of a running drag has to live in the managers or on the dragged items.
    static PlanDragSnapping shared;
    return shared;
}
}  // namespace

IFurnitureSnapping& planFurnitureSnapping() { return pdsShared(); }
IGapSnapping& planGapSnapping() { return pdsShared(); }
ISelectionDragSnapping& planSelectionDragSnapping() { return pdsShared(); }
IPlanItemDragging& planItemDragging()
{
    static PlanItemDragging shared;
    return shared;
}
