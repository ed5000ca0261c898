#pragma once
// What the plan objects and the 2D views need of higher subsystems, one typed interface per
// provider. Each is reached with fw::Seam<I>::get() and installed at the composition root
// (Classes/Application/Services.cpp); until then its absent() default does nothing visible and
// logs once, naming the operation that is not connected.

#include "Classes/Base/DocumentHandle.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Seam.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

class CompositeMConfigIDMappingCache;
class GraphicsBaseObject;
class GraphicsLayer;
class Node;
class Wall;
class Selectable;
class SelectableBox;
class MultiSelectionRep;
class Floor;
class IPlanItemUndo;
struct FloorRefs;
class AccessorServices;
namespace fw {
class Array;
class UndoManager;
}

// The floors and the building (provided by Classes/Building).
struct IPlanFloors {
    virtual ~IPlanFloors() = default;
    virtual QString floorUnique(Floor* floor) = 0;
    virtual FloorRefs* floorRefs(Floor* floor) = 0;
    // The selected floor of the building shown by the view's layer.
    virtual Floor* selectedFloor(GraphicsLayer* layer) = 0;
    // The centre of the items' close bounds (Floor::closeBoundsCenterForItems:).
    virtual fw::Point closeBoundsCenterForItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items) = 0;
    static IPlanFloors& absent();
};

// The document and its managers (the document shell).
struct IDocumentServices {
    virtual ~IDocumentServices() = default;
    // The undo facade as the plan items prepare their steps in it.
    virtual IPlanItemUndo* undoFacade(DocumentHandle* document) = 0;
    virtual fw::UndoManager* undoManager(DocumentHandle* document) = 0;
    virtual void beginDelayRelease(DocumentHandle* document) = 0;  // MaterialCache
    virtual void endDelayRelease(DocumentHandle* document) = 0;
    virtual void deleteSelection(DocumentHandle* document, AccessorServices* accessor) = 0;  // CopyPasteManager
    virtual void showInspectorContainer(DocumentHandle* document, Selectable* item) = 0;    // SwitchController
    // The document's material mappings of composite cells' templates.
    virtual CompositeMConfigIDMappingCache* compositeMConfigIDMappingCache(DocumentHandle* document) = 0;
    static IDocumentServices& absent();
};

// The menu controller's field-editor block.
struct IFieldEditorBlock {
    virtual ~IFieldEditorBlock() = default;
    virtual void beginBlockFieldEditor() = 0;
    virtual void endBlockFieldEditor() = 0;
    static IFieldEditorBlock& absent();
};

// The inspector's registry of field editors: the interface description of a template attribute
// (its "editor" type names the field editor), or null for an attribute shown by no field.
struct IFieldEditorDescriptions {
    virtual ~IFieldEditorDescriptions() = default;
    virtual fw::Ref<fw::Dictionary> uiProperties(const fw::Dictionary& attribute) = 0;
    static IFieldEditorDescriptions& absent();
};

// The undo commands' rollback record of one key of one object (SelectablePropertiesDesc).
struct IPropertyUndoRecords {
    virtual ~IPropertyUndoRecords() = default;
    virtual fw::Ref<fw::Object> makeSelectablePropertiesDesc(Selectable* item, const QString& key) = 0;
    static IPropertyUndoRecords& absent();
};

// The material editors: the ids of the wall materials around a ceiling's room, and the word that a
// wall side took another material (the ceilings' walls fields gather theirs again).
struct IWallConfigCollector {
    virtual ~IWallConfigCollector() = default;
    virtual QStringList collectWallConfigIDs(Selectable* item) = 0;
    virtual void wallMaterialDidChange(Selectable* wall) = 0;
    static IWallConfigCollector& absent();
};

// The plan editor's multi-selection representation, told of its boxes' changes.
struct IMultiSelectionRep {
    virtual ~IMultiSelectionRep() = default;
    virtual void didMoveAboutVector(MultiSelectionRep* rep, fw::Point vector, SelectableBox* box) = 0;
    virtual void didRotateAboutAngle(MultiSelectionRep* rep, float angle, SelectableBox* box) = 0;
    virtual void didResize(MultiSelectionRep* rep, SelectableBox* box) = 0;
    static IMultiSelectionRep& absent();
};

// The plan editor's snapping of a drag of several selected items, driven by the first of them.
struct ISelectionDragSnapping {
    virtual ~ISelectionDragSnapping() = default;
    virtual void beginDragOrigin(fw::Point origin, Selectable* sender, AccessorServices* accessor) = 0;
    // Where the first item goes instead of the proposed origin; nothing keeps the proposal.
    virtual std::optional<fw::Point> snapOrigin(fw::Point proposed, AccessorServices* accessor) = 0;
    virtual void endDragOrigin(fw::Point origin, Selectable* sender, AccessorServices* accessor) = 0;
    // The selected floor moves the selection's dependent objects (the other dragged items too).
    virtual void dragDependentObjectsAbout(fw::Point vector, AccessorServices* accessor) = 0;
    // The doors and windows that follow the dragged items (kept by the plan when the drag began).
    virtual std::vector<fw::Ref<fw::Object>> dependentGaps(AccessorServices* accessor) = 0;
    // The items a drag of these takes along, as the floor view's dependency manager finds them;
    // null while no floor view is there to ask.
    virtual fw::Ref<fw::Array> draggingDependencies(const fw::Array& items, AccessorServices* accessor) = 0;
    // What the current selection's drag takes along (kept by the dependency manager); null as above.
    virtual fw::Ref<fw::Array> selectionDraggingDependencies(AccessorServices* accessor) = 0;
    static ISelectionDragSnapping& absent();
};

// What a node asks of the plan editor and the undo framework, which stand above it.
struct INodeEditing {
    virtual ~INodeEditing() = default;
    // When the drag begins: the door and window positions the node influences, so that undo puts
    // them back exactly, whether the drop connects the node or not.
    virtual void keepInfluencedGapPositions(Node* node) = 0;
    virtual void unkeepInfluencedGapPositions(Node* node) = 0;
    // A drop that connected nothing: one step moving the node back by the vector.
    virtual void prepareUndoMoveNodeAndDontConnect(Node* node, fw::Point vector, AccessorServices* accessor) = 0;
    // The node's two walls joined into one, as one undo step (the merge manager's).
    virtual void mergeNode(Node* node) = 0;
    static INodeEditing& absent();
};

// What a dragged node or wall asks of the plan editor above it (the floor view of the accessor it
// is handed): the node and wall drag snapping, the modifier state, the angle highlight, the node
// merge at the drop and the undo step of a lone wall. Several dragged items go through
// ISelectionDragSnapping instead. Without a floor view nothing snaps and nothing is highlighted.
struct IPlanItemDragging {
    virtual ~IPlanItemDragging() = default;
    // Where a lone dragged node goes instead of the proposed origin.
    virtual std::optional<fw::Point> snapNodeOrigin(Node* node, fw::Point proposed, fw::Point localCor,
                                                    AccessorServices* accessor) = 0;
    // A lone dragged wall: the bracket of the wall drag snap manager and where the wall goes.
    virtual void beginWallDrag(Wall* wall, fw::Point origin, AccessorServices* accessor) = 0;
    virtual std::optional<fw::Point> snapWallOrigin(fw::Point proposed, AccessorServices* accessor) = 0;
    virtual void endWallDrag(Wall* wall, fw::Point origin, AccessorServices* accessor) = 0;
    // False while Shift is held (or without a floor view).
    virtual bool snappingIsActive(AccessorServices* accessor) = 0;
    // The drag highlight of a dragged node (second null) or of a wall's two nodes.
    virtual void beginDragHighlight(Node* first, Node* second, AccessorServices* accessor) = 0;
    virtual void endDragHighlight(Node* first, Node* second, AccessorServices* accessor) = 0;
    // The node whose angles the floor view shows (the floor's docking node), and the area they cover.
    virtual void setHighlightedNode(fw::Object* floorView, Node* node) = 0;
    virtual std::optional<fw::Rect> highlightRect(fw::Object* floorView) = 0;
    // At the drag's end: the node waits for the merge manager, which on mouse up hands it back to
    // be connected; true when it connected the node (and registered that undo step).
    virtual void requestDragFinalization(Node* node, AccessorServices* accessor) = 0;
    virtual bool tryToFinalizeDrag(fw::Object* mergeManager, Node* node, fw::Point localCor,
                                   AccessorServices* accessor) = 0;
    // A lone wall's undo: where its nodes and the doors and windows around them stood when the
    // drag began, and at its end one step putting them all back.
    virtual void keepWallDragStart(Wall* wall) = 0;
    virtual void prepareUndoMoveWall(Wall* wall, AccessorServices* accessor) = 0;
    static IPlanItemDragging& absent();
};

// The plan editor's label box: a rounded, gradient-filled box with a centred text.
struct ILabelBoxRenderer {
    virtual ~ILabelBoxRenderer() = default;
    virtual void renderRotatedRoundedRect(const QString& text, const fw::Color& border, const fw::Color& from,
                                          const fw::Color& to, float zoomFactor, float angle, const fw::Rect& rect) = 0;
    static ILabelBoxRenderer& absent();
};

// Makes the copy description of a plan item on its floor (CPDesc, made above the model).
struct ICPDescFactory {
    virtual ~ICPDescFactory() = default;
    virtual fw::Ref<fw::Object> cpdescWithSelectable(Selectable* item, Floor* floor) = 0;
    static ICPDescFactory& absent();
};

// The plan's messages about a wall (a crossing's bubble and the like) widen the wall's redraw
// area: the rectangle they take in the document's floor view; none without messages there.
struct IWallMessageRects {
    virtual ~IWallMessageRects() = default;
    virtual std::optional<fw::Rect> messagesRectForWall(fw::Object* floorView, Wall* wall) = 0;
    static IWallMessageRects& absent();
};

// The camera representation of the 3D view.
struct ICameraActions {
    virtual ~ICameraActions() = default;
    virtual void focusSelectable(Selectable* item, AccessorServices* accessor) = 0;
    virtual void flyAroundSelectable(Selectable* item, AccessorServices* accessor) = 0;
    static ICameraActions& absent();
};
