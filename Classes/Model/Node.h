#pragma once
// A wall junction of one floor: the plan point where walls meet or a wall ends. It keeps the
// walls that end at it, answers its heights, its zoom-adaptive drawing radius and hit tests,
// hands out the outline corners of its walls, spreads wall/node/ceiling ("WNC") changes to
// its neighbours and feeds its column to the 3D scene.

#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/INodeStub.h"
#include "Classes/Model/ITriangulationSource.h"
#include "Classes/Model/RoomGraph.h"
#include "Classes/Model/IntersectionCache.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/StampedMemo.h"
#include "Platform/Graphics/BezierPath.h"

#include <optional>

class SFContext;
class SFMarker;

struct NodeRefs {
    void* nodeContainer = nullptr;  // owned by the scene
    fw::Ref<IntersectionCache> intersectionCache;
    std::optional<IntersectionList> intersections;
    NodeStubList innerPoints;  // the cached corners as node stubs
    fw::Ref<fw::BezierPath> intersectionPath;
    std::optional<WallGroups> wallGroups;
    std::optional<fw::Point> virtualOrigin;
    std::optional<fw::Rect> bounds;
    float clickRadius = -1;
    bool isCursorNode = false;
    qint32 lockCount = 0;
};

// The two opacities of a node's column; the caller sets the interior one.
struct NodeForcedOpacityDesc {
    float interior = 1;
    float exterior = 1;
};

class Node : public Selectable, public IRoomNode, public INodeStub, public ITriangulationSource, public ISFItem,
             public IRQItem, public IDisplayedNode {
    FW_OBJECT(Node, Selectable)
public:
    Node();
    ~Node() override;

    // Creation and archiving.
    Node* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin, float height,
                           const QString& unique);
protected:
    void _nodePreInit(Floor* floor, Building* building, DocumentHandle* document);
public:
    void addStandardProperties() override;
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor) override;
    void afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) override;
    void documentDidLoadFirstTime(AccessorServices*) override {}
    void documentDidLoadFromDisk(AccessorServices*) override {}
    void removeFromDocument(AccessorServices*) override {}
    void prepareDelete() override;

    // Identity.
    QString unique() override { return _unique; }
    QString unique() const override { return _unique; }
    void setUnique(const QString& unique, AccessorServices* accessor) override;
    void generateNewUnique(AccessorServices* accessor);
    NodeRefs* nodeRefs() const { return _nodeRefs.get(); }

    // Walls.
    const WallList& walls() const { return _walls; }
    // The same list as an array, for the callers that take it by name (kept in step).
    fw::Array* wallsArray() const { return _wallsArray.get(); }
    void addWall(Wall* wall);
    void removeWall(Wall* wall);
    // Puts one of the node's walls at that place in its list (the saved order of a re-made wall).
    void moveWall(Wall* wall, size_t index);
    WallList nonVirtualWalls() const;
    WallList nonVirtualWallsInRoom(fw::Object* room) const;
    std::vector<fw::Ref<Selectable>> influencedGaps() override;
    QString topConfigID();
    int configIDUseCount(const QString& configID) override;
    bool hasFractures();

    // Corners (the outline corners of the walls around the node).
    WallGroups wallsSplittedByGroups(IntersectionCache* tmpIntersectionCache);
    IntersectionList intersections(IntersectionCache* tmpIntersectionCache);
    IntersectionList intersectionsForWallUnique(const QString& wallUnique, IntersectionCache* tmpIntersectionCache);
    static IntersectionList calcIntersectionsForWallUnique(const QString& wallUnique, const IntersectionList& nodeIntersections);
    bool hasIntersectionPath();
    fw::BezierPath* intersectionPath();
    fw::Point centerOfIntersections();
    const NodeStubList& innerPoints() override;
    bool roomIsValid() override { return true; }
    void triangulationDidChange(Triangulation*) override {}
    void triangulationDidReload(Triangulation*) override {}

    // Geometry and height.
    fw::Point origin() const override;
    fw::Object* roomObject() override { return this; }
    fw::Point pointValue() const override { return origin(); }
    void setOrigin(fw::Point origin);
    void translateAbout(fw::Point vector) override;
    fw::Point virtualOrigin();
    float height() const override;
    float offsetToFloor() const override;
    void setHeight(float height);
    void setOffsetToFloor(float offset);
    float heightForKey(const QString& key) const;
    // The lowest and highest top of the node's walls at this end (0 for none).
    void wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor);
    // A square of 2 around the origin, from the lowest bottom to the highest top of the node's
    // walls at this end.
    AABB calculateAABB(AccessorServices* accessor) override;
    fw::Point blueLineOriginForWall(Wall* wall);
    fw::Rect closeBounds() override;

    // Drawing support and hit tests (plan units; the zoom is the document's).
    float zoomedNodeRadius(float zoom);
    float zoomedNodeRadius(float zoom, float extendRadius);
    float highlightRadius();
    float clickRadius();
    bool checkPointInObject(fw::Point point) override;
    bool checkObjectInRect(fw::Rect rect) override;
    fw::Rect bounds(float zoomFactor) override;
protected:
    void _rebuildBounds();
public:
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    fw::Rect highlightBounds(float zoomFactor) override;
    fw::Rect wncInvalRect_ExcludingNeighbours() override;
    fw::Rect wncInvalRect_IncludingNeighbours() override;
    void invalidateWNCInvalRect() override;

    // Flags and kinds.
    bool isCursorNode() const { return _nodeRefs->isCursorNode; }
    void setIsCursorNode(bool flag) { _nodeRefs->isCursorNode = flag; }
    bool isDockingNode();
    bool isWNCSelectable() override { return true; }
    bool canDisplayHeightInFieWNCHeight() { return true; }
    bool inWNCChangeProcess() { return isBeingDragged(); }
    bool hasIntersectionPathForMesh() { return hasIntersectionPath(); }
    void getForcedOpacityDesc(NodeForcedOpacityDesc* desc, fw::Object* assemblySelectionDelegate, AccessorServices* accessor);
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }

    // Merging and locking.
    bool canMerge(bool twoWallsSelected, AccessorServices* accessor);
    void merge();
    bool nodeLocked() const { return _nodeRefs->lockCount > 0; }
    qint32 lockCount() const { return _nodeRefs->lockCount; }
    void lockNode(AccessorServices* accessorFloor);
    void unlockNode(AccessorServices* accessorFloor);

    // Moving.
    bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor) override;
    void beginMoveObject(AccessorServices* accessor) override;
    void endMoveObject(AccessorServices* accessor) override;
    void finalizeNodeDragWithNodeMergeDragManager(fw::Object* manager, fw::Point localCor, AccessorServices* accessor);
    std::vector<fw::Ref<Selectable>> dependenciesForDragging() override;
    void beginResizeObject(AccessorServices* accessor) override;
    void endResizeObject(AccessorServices*) override {}

    // Key-path writes and WNC change.
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
protected:
    void _setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
public:
    void triggerWNCChange() override;
    void _handleWNCChange();
    void _handleWNCChangeWithoutSceneUpdates();
    void rq_invokeAllSceneUpdates(ISFQueue* marker) override;

    // 3D objects and scene feed.
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void* nodeContainer() const { return _nodeRefs->nodeContainer; }
    void* firstObject3D() override { return _nodeRefs->nodeContainer; }
    bool hasObjects3D() override { return _nodeRefs->nodeContainer != nullptr; }
    std::vector<void*> allObjects3D() override;
    bool selectableHasMeshes() override { return hasIntersectionPath(); }
    void sf_updateVertices(SFContext* context) override;
    void sf_floorStructureDidChange(SFContext* context) override;
    void sf_updateExtWallForcedOpacity(SFContext* context) override;
    void collectInspectorObjects(const fw::Value& objectNodeSet);

    // Inspector.
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    void showSCEditorPanel() override;
protected:
    void _showSCEditorPanel(AccessorServices* accessor);
public:

    // The room finder's view of the node.
    size_t roomWallCount() const override { return _walls.size(); }
    IRoomWall* roomWallAt(size_t index) const override;

    // IDisplayedNode: the junction on its own floor.
    fw::Object* displayedObject() override { return this; }
    QString displayedUnique() override { return unique(); }
    QString displayedFloorUnique() override { return floorUnique(); }
    fw::Point displayedOrigin() override { return origin(); }
    float displayedHeight() override { return height(); }
    float displayedOffsetToFloor() override { return offsetToFloor(); }
    bool displayedHasIntersectionPath() override { return hasIntersectionPath(); }
    ITriangulationSource* displayedTriangulationSource() override { return this; }
    void displayedForcedOpacity(NodeForcedOpacityDesc* desc, IAssemblySelectionDelegate*, AccessorServices* accessor) override
    {
        getForcedOpacityDesc(desc, nullptr, accessor);
    }

    QString description() const override;

private:
    void _releaseDerivedGeometry();
    // Drops what was worked out from this node's position: its own geometry, its walls' line caches,
    // the corners at their far ends and the walls there (which meet its walls); answers those far
    // nodes.
    std::vector<Node*> _dropGeometryAround();
    void _syncWallsArray();
    float _documentZoom() const;

    QString _unique;
    WallList _walls;
    fw::Ref<fw::Array> _wallsArray = fw::make<fw::Array>();
    std::unique_ptr<NodeRefs> _nodeRefs;
    // The stored origin, and the height and offset, with the stamp of the properties they were read from.
    mutable StampedMemo<1, 2> _originMemo;
    struct Heights {
        float height, offset;
    };
    Heights _heights() const;
    mutable StampedMemo<1, 2> _heightsMemo;
};
