/*
 * Gives each interface here a fallback object whose methods do no work: they report the call
 * through fw::logMissing, with one silent exception, and return null, empty, false or a default
 * value. The structs hold no state and are private to this unit; they are reached as references to
 * their interface, through the absent() functions generated at the end. Nothing is remembered
 * between calls, so the fallbacks need no order of calls.
 */
#include "Classes/Model/ModelSeams.h"

namespace {
// The logged texts name methods in a bracketed form that differs from the C++ names, so a log line
// is traced back by searching for its text.
struct AbsentPlanFloors final : IPlanFloors {
    QString floorUnique(Floor*) override { fw::logMissing("-[Floor unique]"); return {}; }
    FloorRefs* floorRefs(Floor*) override { fw::logMissing("-[Floor floorRefs]"); return nullptr; }
    Floor* selectedFloor(GraphicsLayer*) override { fw::logMissing("-[Building selectedFloor]"); return nullptr; }
    // The default point is a plain value: unlike the null results above, it cannot be told from a
    // computed centre.
    fw::Point closeBoundsCenterForItems(const std::vector<fw::Ref<GraphicsBaseObject>>&) override
    {
        fw::logMissing("+[Floor closeBoundsCenterForItems:]");
        return {};
    }
};
// The three getters give null, so their results must be tested before use; the other methods
// return with nothing done.
struct AbsentDocumentServices final : IDocumentServices {
    IPlanItemUndo* undoFacade(DocumentHandle*) override { fw::logMissing("-[Document undoFacade]"); return nullptr; }
    fw::UndoManager* undoManager(DocumentHandle*) override { fw::logMissing("-[Document undoManager]"); return nullptr; }
    // No depth is counted here, so a begin without its end, or the reverse, leaves nothing behind.
    void beginDelayRelease(DocumentHandle*) override { fw::logMissing("-[MaterialCache beginDelayRelease]"); }
    void endDelayRelease(DocumentHandle*) override { fw::logMissing("-[MaterialCache endDelayRelease]"); }
    void deleteSelection(DocumentHandle*, AccessorServices*) override
    {
        fw::logMissing("-[CopyPasteManager deleteSelection:]");
    }
    void showInspectorContainer(DocumentHandle*, Selectable*) override
    {
        fw::logMissing("-[SwitchController showInspectorContainer:]");
    }
    CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache(DocumentHandle*) override
    {
        fw::logMissing("-[Document compositeMConfigIDMappingCache]");
        return nullptr;
    }
};
// Begin and end are independent: nothing is blocked and no nesting is tracked.
struct AbsentFieldEditorBlock final : IFieldEditorBlock {
    void beginBlockFieldEditor() override { fw::logMissing("-[MenuController beginBlockFieldEditor]"); }
    void endBlockFieldEditor() override { fw::logMissing("-[MenuController endBlockFieldEditor]"); }
};
// The result is a null reference, not an empty dictionary, so it needs a test before a key is
// read.
struct AbsentFieldEditorDescriptions final : IFieldEditorDescriptions {
    fw::Ref<fw::Dictionary> uiProperties(const fw::Dictionary&) override
    {
        fw::logMissing("-[FieEditorDefinition uiProperties:]");
        return {};
    }
};
// The null reference says that no record of the property was made; test it before using it as one.
struct AbsentPropertyUndoRecords final : IPropertyUndoRecords {
    fw::Ref<fw::Object> makeSelectablePropertiesDesc(Selectable*, const QString&) override
    {
        fw::logMissing("-[SelectablePropertiesDesc initWithSelectable:key:]");
        return {};
    }
};
// The list is empty, so a loop over it runs zero times. The two methods log different class names
// although they belong to one interface.
struct AbsentWallConfigCollector final : IWallConfigCollector {
    QStringList collectWallConfigIDs(Selectable*) override
    {
        fw::logMissing("+[FieMultiMConfigEditor collectWallConfigIDs:]");
        return {};
    }
    void wallMaterialDidChange(Selectable*) override { fw::logMissing("-[MConfigUpdater updateFieMConfigEditors]"); }
};
// The move, rotation or resize is dropped: neither the representation nor the box passed in is
// touched.
struct AbsentMultiSelectionRep final : IMultiSelectionRep {
    void didMoveAboutVector(MultiSelectionRep*, fw::Point, SelectableBox*) override
    {
        fw::logMissing("-[MultiSelectionRep didMoveAboutVector:selectableBox:]");
    }
    void didRotateAboutAngle(MultiSelectionRep*, float, SelectableBox*) override
    {
        fw::logMissing("-[MultiSelectionRep didRotateAboutAngle:selectableBox:]");
    }
    void didResize(MultiSelectionRep*, SelectableBox*) override { fw::logMissing("-[MultiSelectionRep didResize:]"); }
};
struct AbsentNodeEditing final : INodeEditing {
    void keepInfluencedGapPositions(Node*) override { fw::logMissing("+[UndoGapUtils keepInfluencedGapPositions:]"); }
    // The one silent method: its counterpart above only logs and keeps no positions, so there is
    // nothing to release.
    void unkeepInfluencedGapPositions(Node*) override {}
    // The logged text has an influencedGapPositions part that this signature lacks. The node is
    // not moved and no undo step is recorded.
    void prepareUndoMoveNodeAndDontConnect(Node*, fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoMoveNodeAndDontConnect:vector:influencedGapPositions:accessor:]");
    }
    void mergeNode(Node*) override { fw::logMissing("+[MergeManager performMergeNode:accessor:]"); }
};
struct AbsentSelectionDragSnapping final : ISelectionDragSnapping {
    void beginDragOrigin(fw::Point, Selectable*, AccessorServices*) override
    {
        fw::logMissing("-[MultiSelectionSnapManager beginDragOrigin:sender:accessor:]");
    }
    // No value differs from a snap to (0, 0): it says that there is no snapped point, so the
    // caller has to go on with its own.
    std::optional<fw::Point> snapOrigin(fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[MultiSelectionSnapManager snapOrigin:accessor:]");
        return std::nullopt;
    }
    void endDragOrigin(fw::Point, Selectable*, AccessorServices*) override
    {
        fw::logMissing("-[MultiSelectionSnapManager endDragOrigin:sender:]");
    }
    void dragDependentObjectsAbout(fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[Floor(Drag) dragSelectionDependentObjectsAbout:accessor:]");
    }
    std::vector<fw::Ref<fw::Object>> dependentGaps(AccessorServices*) override
    {
        fw::logMissing("-[DependencyManager dependentGaps]");
        return {};
    }
    // This and the next method give a null array, whereas dependentGaps gives an empty vector. The
    // vector can be walked as it is; the arrays need a test first.
    fw::Ref<fw::Array> draggingDependencies(const fw::Array&, AccessorServices*) override
    {
        fw::logMissing("-[DependencyManager draggingDependenciesForSelectables:accessor:]");
        return nullptr;
    }
    fw::Ref<fw::Array> selectionDraggingDependencies(AccessorServices*) override
    {
        fw::logMissing("-[DependencyManager dependenciesForDragging]");
        return nullptr;
    }
};
// The answers are the neutral ones: no snapped point, snapping inactive, no rectangle, drag not
// finalized. Nothing is kept from a begin call, so the matching end has no state to clear.
struct AbsentPlanItemDragging final : IPlanItemDragging {
    std::optional<fw::Point> snapNodeOrigin(Node*, fw::Point, fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[NodeSnapManager snapDragOrigin:localCor:node:accessor:]");
        return std::nullopt;
    }
    void beginWallDrag(Wall*, fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[WallDragSnapManager beginDragOrigin:sender:accessor:]");
    }
    std::optional<fw::Point> snapWallOrigin(fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[WallDragSnapManager snapOrigin:accessor:]");
        return std::nullopt;
    }
    void endWallDrag(Wall*, fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[WallDragSnapManager endDragOrigin:sender:]");
    }
    bool snappingIsActive(AccessorServices*) override
    {
        fw::logMissing("-[ModifierManager snappingIsActive]");
        return false;
    }
    void beginDragHighlight(Node*, Node*, AccessorServices*) override
    {
        fw::logMissing("-[NodeDragHighlightManager beginDragNode:]");
    }
    void endDragHighlight(Node*, Node*, AccessorServices*) override
    {
        fw::logMissing("-[NodeDragHighlightManager endDragNode:]");
    }
    void setHighlightedNode(fw::Object*, Node*) override { fw::logMissing("-[NodeDragHighlightManager setDragNode:]"); }
    std::optional<fw::Rect> highlightRect(fw::Object*) override
    {
        fw::logMissing("-[NodeDragHighlightManager invalRect]");
        return std::nullopt;
    }
    void requestDragFinalization(Node*, AccessorServices*) override
    {
        fw::logMissing("-[NodeMergeDragManager requestDragFinalization:]");
    }
    // False reports the drag as not finalized; the node is neither merged nor moved here.
    bool tryToFinalizeDrag(fw::Object*, Node*, fw::Point, AccessorServices*) override
    {
        fw::logMissing("-[NodeMergeDragManager tryToFinalizeDrag:localCor:accessor:]");
        return false;
    }
    // Logs the same text as keepInfluencedGapPositions in AbsentNodeEditing, so that text in a log
    // may stem from a node or from a wall.
    void keepWallDragStart(Wall*) override { fw::logMissing("+[UndoGapUtils keepInfluencedGapPositions:]"); }
    void prepareUndoMoveWall(Wall*, AccessorServices*) override
    {
        fw::logMissing("-[UndoFacade prepareUndoMoveSelectable:influencedGapPositions:accessor:]");
    }
};
// Draws nothing; the text, colours, sizes and rectangle are ignored.
struct AbsentLabelBoxRenderer final : ILabelBoxRenderer {
    void renderRotatedRoundedRect(const QString&, const fw::Color&, const fw::Color&, const fw::Color&, float, float,
                                  const fw::Rect&) override
    {
        fw::logMissing("RenderRotatedRoundedRect");
    }
};
// The null reference is the answer for every selectable and floor, so it must be tested before it
// is used.
struct AbsentCPDescFactory final : ICPDescFactory {
    fw::Ref<fw::Object> cpdescWithSelectable(Selectable*, Floor*) override
    {
        fw::logMissing("+[CPDesc cpdescWithSelectable:floor:]");
        return {};
    }
};
// No value is not the same as an empty rectangle: code that unites rectangles has to skip it.
struct AbsentWallMessageRects final : IWallMessageRects {
    std::optional<fw::Rect> messagesRectForWall(fw::Object*, Wall*) override
    {
        fw::logMissing("-[MessageManager invalRectForWall:]");
        return std::nullopt;
    }
};
// The camera is left as it is; both calls only log.
struct AbsentCameraActions final : ICameraActions {
    void focusSelectable(Selectable*, AccessorServices*) override { fw::logMissing("-[CameraRep focusSelectable:accessor:]"); }
    void flyAroundSelectable(Selectable*, AccessorServices*) override
    {
        fw::logMissing("-[CameraRep flyAroundSelectable:accessor:]");
    }
};
}  // namespace

// Defines I::absent() around a function-local static: the object is built on the first call,
// exactly once even with several threads, and each later call returns the same one.
// ABSENT(IPlanFloors, AbsentPlanFloors) thus defines IPlanFloors::absent(). If an interface gains
// a pure virtual method that its struct does not override, the static fails to compile, as the
// struct is then abstract.
#define ABSENT(I, Impl)       \
    I& I::absent()            \
    {                         \
        static Impl a;        \
        return a;             \
    }

// Each interface takes a pair of lines, and the pairs do not depend on one another's order. A new
// interface needs its struct above, since the macro creates an object of it, and then its own pair
// here.
ABSENT(IPlanFloors, AbsentPlanFloors)
FW_SEAM_NAME(IPlanFloors);
ABSENT(IDocumentServices, AbsentDocumentServices)
FW_SEAM_NAME(IDocumentServices);
ABSENT(IFieldEditorBlock, AbsentFieldEditorBlock)
FW_SEAM_NAME(IFieldEditorBlock);
ABSENT(IPropertyUndoRecords, AbsentPropertyUndoRecords)
FW_SEAM_NAME(IPropertyUndoRecords);
ABSENT(IFieldEditorDescriptions, AbsentFieldEditorDescriptions)
FW_SEAM_NAME(IFieldEditorDescriptions);
ABSENT(IWallConfigCollector, AbsentWallConfigCollector)
FW_SEAM_NAME(IWallConfigCollector);
ABSENT(IMultiSelectionRep, AbsentMultiSelectionRep)
FW_SEAM_NAME(IMultiSelectionRep);
ABSENT(ISelectionDragSnapping, AbsentSelectionDragSnapping)
FW_SEAM_NAME(ISelectionDragSnapping);
ABSENT(INodeEditing, AbsentNodeEditing)
FW_SEAM_NAME(INodeEditing);
ABSENT(IPlanItemDragging, AbsentPlanItemDragging)
FW_SEAM_NAME(IPlanItemDragging);
ABSENT(ILabelBoxRenderer, AbsentLabelBoxRenderer)
FW_SEAM_NAME(ILabelBoxRenderer);
ABSENT(IWallMessageRects, AbsentWallMessageRects)
FW_SEAM_NAME(IWallMessageRects);
ABSENT(ICameraActions, AbsentCameraActions)
FW_SEAM_NAME(ICameraActions);
ABSENT(ICPDescFactory, AbsentCPDescFactory)
FW_SEAM_NAME(ICPDescFactory);
