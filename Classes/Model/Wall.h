/*
 * Declares a wall as an edge between two nodes that also holds gaps, can be selected and dragged,
 * and feeds 3D objects in a scene. The node positions, the signed delta and the line width give
 * lines relative to each node; these lead to the corners, the face lines and the outline used by
 * hit tests and rectangles. That geometry is kept in WallRefs, so it has to be dropped when a node
 * or neighbour changes. The interface overrides near the end mostly forward to the same methods,
 * so the room finder and the displayed view see the geometry the wall itself uses.
 */
#pragma once
// A straight wall between two nodes of one floor: a band of width "lineWidth" laid to one side
// of the node-to-node segment ("delta"), whose four corners are worked out at the two nodes with
// the neighbouring walls. Geometry is cached until the next wall/node/ceiling ("WNC") change.
// The operations are grouped by concern over Wall.cpp (record, lines), Wall+Groups.cpp,
// Wall+Outline.cpp, Wall+Sides.cpp and Wall+Lifecycle.cpp.

#include "Classes/Base/MLine.h"
#include "Classes/Model/DisplayedItems.h"
#include "Classes/Model/RoomGraph.h"
#include "Classes/Model/IntersectionCache.h"
#include "Classes/Model/LineWrap.h"
#include "Classes/Model/SFItem.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/WallSceneSeams.h"
#include "Platform/Graphics/BezierPath.h"

#include <optional>

class Node;
class SFContext;
class SFMarker;

// The flag starts true, so a default-built value reads as "no line" until a writer fills the line
// and clears the flag. A reader has to test isNull first, because the line member exists either
// way.
struct MLineNullable {
    MLine line;
    bool isNull = true;
};

// Forced opacities of a wall's parts; 1 is opaque.
struct WallForcedOpacityDesc {
    // With the defaults at 1, code that fills a fresh description needs to write only the parts
    // that are to be faded. A description that is reused keeps its earlier values unless they are
    // reset.
    float left = 1, right = 1, origin = 1, destination = 1, top = 1, bottom = 1, panel = 1;
};

// The wall's cached geometry and scene links (Classes/Model/WallRefs.h, read by the wall only).
struct WallRefs;

// With several bases, a pointer to one of the interfaces may hold a different address from the
// Wall pointer. Code holding only an interface gets back to the object through roomObject() or
// displayedObject(), which return this converted properly; a detour through void* would lose that
// adjustment.
class Wall : public Selectable, public IRoomWall, public ISFItem, public IRQItem, public IDisplayedWall {
    FW_OBJECT(Wall, Selectable)
public:
    // At 1 the limit equals its own square, so a comparison that mixes lengths with squared
    // lengths still gives the right answer. With another value it would not: a limit of 2 has to
    // be compared with a squared length of 4.
    static constexpr float WALL_MINIMUM_LENGTH = 1.0f;

    // Constructor and destructor are only declared here because WallRefs is an incomplete type in
    // this header. The unique_ptr that owns it needs the full type to delete it, so both bodies
    // belong where WallRefs.h is included; defaulting them inline here would not compile.
    Wall();
    ~Wall() override;

    // Creation and identity (Wall+Lifecycle.cpp).
    Wall* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, Node* originNode,
                           Node* destinationNode);
protected:
    void _wallPreInit(Floor* floor, Building* building, DocumentHandle* document, Node* originNode, Node* destinationNode);
public:
    void _buildUnique();
    void ensureUniqueExists() override { _buildUnique(); }
    QString unique() override;
    // The constness of the expression picks the overload: a call through a const Wall lands here,
    // where the non-const _buildUnique() cannot be called directly. Call ensureUniqueExists()
    // beforehand where the identity may not have been built yet.
    QString unique() const override;
    // The wall's two mesh pick ids, left side first.
    const WallMeshPIDSet& meshPIDSet() const;
    bool isWNCSelectable() override { return true; }
    bool selectableHasMeshes() override { return true; }
    // Does nothing, since the wall stores no coordinates of its own: its ends are the positions of
    // its two nodes. Moving a wall therefore means moving nodes.
    void translateAbout(fw::Point) override {}
    void calculateSortLevel(AccessorServices* accessor) override;
    SortLevelInputs sortLevelInputs() const override { return SortLevelInputs::Class; }
    void documentDidLoadFirstTime(AccessorServices* accessor) override;
    void documentDidLoadFromDisk(AccessorServices* accessor) override;
    void removeFromDocument(AccessorServices* accessor) override;
    void prepareDelete() override;
    void retainWallNodes();
    void releaseWallNodes();

    // Nodes.
    Node* originNode() const { return _originNode.get(); }
    Node* destinationNode() const { return _destinationNode.get(); }
    fw::Point originNodeOrigin() const;
    fw::Point destinationNodeOrigin() const;
    void setOrigin(fw::Point point);
    void setDestination(fw::Point point);
    Node* counterPart(const Node* node) const;
    QString counterPartUnique(const QString& nodeUnique) const;
    float originHeight() const;
    float destinationHeight() const;
    float originOffsetToFloor() const;
    float destinationOffsetToFloor() const;
    float originHeightForKey(const QString& key) const;
    float destinationHeightForKey(const QString& key) const;
    // The four corner heights (relative to the floor's base) as the wall's 3D geometry has them.
    WallCornerHeights cornerHeights(AccessorServices* accessor);
    // The lowest and the highest of the four corners' tops (the inspector's height range).
    virtual void wncGetMinHeight(float* minHeight, float* maxHeight, AccessorServices* accessor);
    // Over the outline (the zero rectangle without one), from the lowest corner bottom to the
    // highest corner top.
    AABB calculateAABB(AccessorServices* accessor) override;
    virtual int wallType();
    bool isVirtualWall() const override { return false; }
    bool isCursorWall() const override;
    fw::Object* roomObject() override { return this; }
    void setIsCursorWall(bool flag);
    bool isUnderCursor() const;
    float delta() const;
    void setDelta(float delta);
    // Virtual, while setLineWidth() is not, so a subclass may answer a width of its own. Geometry
    // code should ask here instead of assuming the value last set.
    virtual float lineWidth() const;
    void setLineWidth(float width);

    // Scalar geometry.
    float angle() const override;
    float wallLength() const;
    float lengthForOrigin(fw::Point point) const;
    float lengthForDestination(fw::Point point) const;
    fw::Point centralPoint() const;
    fw::Point centerPoint() override { return centralPoint(); }
    bool isHorizontal() const;
    bool longEnough() const;
    // Takes the squared length so that callers can skip the square root. For an offset of (3, 4)
    // pass 25, not 5.
    static bool length2LongEnough(float squaredLength);
    bool isDisplayable();
    // Gives the opposite of isDisplayable(), as a static function that can be handed over as a
    // plain predicate. The pointer is dereferenced without a test, so it must not be null.
    static bool wallIsIsolatedByLength(Wall* wall) { return !wall->isDisplayable(); }
    // The short overload below passes null for approx, so the definition has to accept null and
    // write the value only when a caller asked for it.
    bool isParallelToWall(Wall* wall, float* approx) const;
    bool isParallelToWall(Wall* wall) const { return isParallelToWall(wall, nullptr); }
    bool isInverseParallelToWall(Wall* wall, float* approx) const;
    bool isPerpendicularToWall(Wall* wall, float* approx) const;
    bool isParallelToLineFrom(fw::Point from, fw::Point to, float* approx) const;
    bool isPerpendicularToLineFrom(fw::Point from, fw::Point to, float* approx) const;
    bool isParallelTo(Wall* wall) const;
    static float directionAngle(fw::Point from, fw::Point to);

    // Lines relative to a node (start at (0, 0)).
    float deltaDirectionDependent(const Node* node) const;
    // Each result is relative to the node passed in, so lines taken from different nodes share no
    // common origin. Add the node's position before combining them: the point (2, 0) relative to a
    // node at (10, 5) lies at (12, 5) on the floor.
    MLine deltaLine(const Node* node) const;
    MLine cLine(const Node* node) const;
    MLine lLine(const Node* node) const;
    MLine rLine(const Node* node) const;
    // The width is an argument here, so a caller can try one that differs from the wall's own.
    // Inside the body the parameter hides the method lineWidth().
    MLine lLineFull(const Node* node, float lineWidth) const;
    MLine rLineFull(const Node* node, float lineWidth) const;
    MLine cLineFull(const Node* node, float lineWidth) const;
    // The end points come from the arguments instead of the nodes, and the method is const, so a
    // planned position can be examined without moving a node or disturbing its other walls.
    MLine hypotheticalLLineFullForOrigin(fw::Point origin, fw::Point destination) const;
    MLine hypotheticalRLineFullForOrigin(fw::Point origin, fw::Point destination) const;
    fw::Point blueOrigin() const;
    fw::Point blueDestination() const;

    // Corners and absolute lines.
    virtual IntersectionList intersections(const IntersectionCacheCombination* combination);
    // Both lists arrive by non-const reference and may be changed by the call. Don't pass a list
    // that others still rely on unless such changes are acceptable to them.
    static IntersectionList calcIntersectionsForWall(Wall* wall, IntersectionList& originIntersections,
                                                     IntersectionList& destinationIntersections);
    virtual MLine originLine();
    virtual MLine destinationLine();
    virtual MLine leftLine();
    virtual MLine rightLine();
    MLine leftLineForNode(const Node* node);
    MLine rightLineForNode(const Node* node);
    MLine verticalLineForNode(const Node* node);
    void getInnerLine(MLine* innerLine, MLine* outerLine, const Node* node, const fw::BezierPath* separationPath);
    virtual MLine centralLine();
    // While this answers the same number other than 0, unique(), leftLine(), rightLine() and
    // angle() answer what they did (their caches stood filled and were not dropped).
    virtual uint64_t faceLinesState() const;
    MLine leftLineWithInset();
    MLine rightLineWithInset();
    void getLeftLineWithOutset(MLine* left, MLine* right);
    fw::Point leftLineNormal();
    fw::Point rightLineNormal();
    bool leftLineHasPriority();
    MLine priorityLine();
    MLine priorityLineWithOutset();
    MLine lengthIncludingLine();
    // The 4 in the parameter is not enforced, because an array parameter is just a pointer in C++.
    // The caller must supply room for four points.
    void getLengthIncludingLineDebugPoints(fw::Point outPoints[4]);

    // Groups at a node and alignment (Wall+Groups.cpp).
    static void sortStarByAngle(WallList& walls, const Node* node);
    static WallGroups splitWallGroup(const WallList& walls, const Node* node, bool isolatedNonDisplayables);
    // Returns a pointer to a list, not a copy, so the groups must outlive its use. Keep the result
    // of splitWallGroup() in a variable first; passing it directly as a temporary would leave the
    // pointer dangling after the statement.
    static const WallList* largestOfGroups(const WallGroups& groups, const Node* node);
protected:
    static WallGroups _splitByDelta(const WallList& group, const Node* node);
    static WallGroups _splitByAngles(const WallList& group, const Node* node);
    // Judges one pair, the last wall and the next one, so the outcome depends on the order in
    // which the walls are walked. _doSplitGroupForNext() instead sees the next wall against a
    // whole list of earlier ones.
    static bool _doSplitForDeltaLast(Wall* last, Wall* next, const Node* node);
    static bool _doSplitForAngleLast(Wall* last, Wall* next, const Node* node);
    static bool _doSplitGroupForNext(Wall* next, const WallList& lastWalls, const Node* node);
    static bool _deltaGroupIsValid(const WallList& group, const Node* node);
public:
    static float turnFromWall(Wall* from, Wall* into, const Node* node);
    static bool tryToAutoAlignNewWall(Wall* wall, AccessorServices* accessor);
    static bool tryToAutoAlignNewOrderedWallLine(const WallList& line, AccessorServices* accessor);
    static bool tryToAutoAlignNewOrderedWallLine(const WallList& line, Node* withNode, AccessorServices* accessor);
    static void temporaryAlignNewOrderedWallLine(const WallList& line, AccessorServices* accessor);
    static bool getPairIntersectionsForLastWall(Wall* last, Wall* nextWall, fw::Point* left, fw::Point* right);
    void alignLeft();
    void alignRight();
    // Only the sign of delta counts: 1 is left, -1 is right, and 0 is neither, so "not left" does
    // not imply "right". The variants that take a node are for code that looks at the wall from
    // one particular end.
    bool isAlignedLeft() const { return delta() > 0; }
    bool isAlignedRight() const { return delta() < 0; }
    bool isAlignedLeftNodeDependent(const Node* node) const;
    bool isAlignedRightNodeDependent(const Node* node) const;
    void flipDelta();
protected:
    void _flipDelta(AccessorServices* accessor);
public:
    bool isolatedForNode(Node* node);
    bool isolatedForOrigin() { return isolatedForNode(originNode()); }
    bool isolatedForDestination() { return isolatedForNode(destinationNode()); }

    // Outline, hit tests, rectangles, invalidation (Wall+Outline.cpp).
    virtual fw::BezierPath* intersectionPath();
    // Hands out a counted reference, whereas intersectionPath() returns a raw pointer. The caller
    // may keep this path, but should fetch the other one again after a geometry change.
    fw::Ref<fw::BezierPath> checkPtPath(int hitMode);
protected:
    fw::Ref<fw::BezierPath> _expandedCheckPtPath(float margin);
public:
    virtual bool checkPointInObject(fw::Point point, int hitMode);
    // The plain hit test is the two-argument one with hitMode 0, so a subclass that overrides the
    // virtual version above changes both. Overriding just one of them hides the other name in that
    // subclass.
    bool checkPointInObject(fw::Point point) override { return checkPointInObject(point, 0); }
    bool checkObjectInRect(fw::Rect rect) override;
    bool checkPointInDockedGaps(fw::Point point);
    fw::BezierPath* gapDockBounds();
    bool pointInGapDockBounds(fw::Point point);
    virtual void updateIsUnderCursor(fw::Point point);
    fw::Rect closeBounds() override;
    fw::Rect bounds(float zoomFactor) override;
protected:
    virtual void _rebuildBounds();
public:
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    fw::Rect detailClipRect(float zoomFactor);
    fw::Rect highlightBounds(float zoomFactor) override;
    fw::Rect wncInvalRect_ExcludingNeighbours() override;
    // A wall's corners are worked out together with its neighbours, so changing one wall can also
    // reshape the walls that meet it. A rectangle without the neighbours would leave their old
    // outlines on screen.
    fw::Rect wncInvalRect_IncludingNeighbours() override;
    void invalidateWNCInvalRect() override;
    // Lines and outline are answered from the cache until a change is handled. Geometry read
    // between an alteration and that handling can therefore still be the old one.
    void triggerWNCChange() override;
    void _handleWNCChange();
    void _handleWNCChangeWithoutSceneUpdates();
    // True during a drag and also for a cursor wall that is not being dragged. An edit to a
    // resting wall does not make it true.
    bool inWNCChangeProcess() { return isBeingDragged() || isCursorWall(); }

    // Sides, materials, properties, inspector (Wall+Sides.cpp).
    QString leftSideCeilingUnique() const;
    QString rightSideCeilingUnique() const;
    // The test is for a null QString, not an empty one: an empty but non-null string would count
    // as a ceiling. The unique getters must therefore answer a null string for a side without one.
    bool hasLeftSideCeiling() const { return !leftSideCeilingUnique().isNull(); }
    bool hasRightSideCeiling() const { return !rightSideCeilingUnique().isNull(); }
    fw::Object* leftSideCeiling(AccessorServices* accessor);
    fw::Object* rightSideCeiling(AccessorServices* accessor);
    // A ceiling on one side is enough to make the wall not free; both sides have to be without
    // one.
    bool isFreeWall() const { return !hasLeftSideCeiling() && !hasRightSideCeiling(); }
    qint32 leftMeshNodeRoomId() const;
    qint32 rightMeshNodeRoomId() const;
    bool isBrickWall() const;
    bool hasLeftSideMConfigEditor() const;
    bool hasRightSideMConfigEditor() const;
    fw::Object* counterPartCeiling(fw::Object* ceiling, AccessorServices* accessor);
    QString counterPartCeilingUnique(const QString& ceilingUnique);
    fw::Object* counterPartCeilingGroup(fw::Object* ceilingGroup, AccessorServices* accessor);
    // Returns nothing, so the isNull flag in ceilingLine is the caller's only sign of whether a
    // line was found. Pass a fresh MLineNullable, since one left over from an earlier call may
    // already have the flag cleared.
    void getLineForCeiling(fw::Object* ceiling, MLineNullable* ceilingLine);
    int belongsToCeilingsSeparationPath(fw::Object* ceiling);
    virtual QString leftConfigID();
    virtual QString rightConfigID();
    virtual QString topConfigID();
    virtual QString bottomConfigID();
    int configIDUseCount(const QString& configID) override;
    void getForcedOpacityDesc(WallForcedOpacityDesc* desc, fw::Object* assemblySelectionDelegate, AccessorServices* accessor);
    void addStandardProperties() override;
    virtual void addStandardProperties(AccessorServices* accessor);
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key) override;
    QStringList uiPropertiesSortOrder() override;
    virtual void fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                             AccessorServices* accessor);
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
protected:
    void _setValue_forKeyPath_accessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
    // Only a delta of exactly 1 gives index 0; -1 and 0 both give 1. Index 1 is written back as
    // -1, so a delta of 0 does not survive a round trip through _setDeltaIndex().
    int _deltaIndex() const { return delta() == 1.0f ? 0 : 1; }
    void _setDeltaIndex(int index) { setDelta(index == 0 ? 1.0f : -1.0f); }
public:
    virtual bool canDisplayHeightInFieWNCHeight() { return true; }
    void showBrickMaterialPanel(fw::Object* sender);
    QString _leftMaterialName(AccessorServices* accessor);
    QString _rightMaterialName(AccessorServices* accessor);
    void fieldEditorsWillBeRebuilt(AccessorServices* accessor) override;
    void showSCEditorPanel() override;
protected:
    void _showSCEditorPanel(AccessorServices* accessor);
public:
    using Selectable::gboUndoSupportSetPropertyValue;
    // Declaring this override hides the base class's other overloads of the same name, which is
    // why the using line above brings them back into scope.
    void gboUndoSupportSetPropertyValue(const fw::Value& value, const QString& key, AccessorServices* accessor,
                                        bool force) override;

    // Gaps.
    fw::Array* gaps() const { return _gaps.get(); }
    fw::Ref<fw::Array> gapUniques() const;
    void addGap(fw::Object* gap);
    void removeGap(fw::Object* gap);
    float gapLengthSum() const;
    void undockGaps(AccessorServices* accessor);
    void cutDeltasAllowed(fw::Point point, const Node* fromNode, double* deltaX, double* deltaY);

    // Scene and scene feed (Wall+Lifecycle.cpp).
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void* lineContainer() const;
    // Tests stand a scene node in for the container.
    void setLineContainer(void* container);
    // The container doubles as the sign that scene objects exist, and firstObject3D() hands out
    // the same pointer. Tearing the objects down has to clear it too, or the wall would go on
    // reporting objects and return a stale pointer.
    bool hasObjects3D() override { return lineContainer() != nullptr; }
    void* firstObject3D() override { return lineContainer(); }
    // Whether the intersections with the other walls, and their outline, are cached.
    bool hasCachedIntersections() const;
    bool hasCachedIntersectionPath() const;
    std::vector<void*> allObjects3D() override;
    void rq_invokeAllSceneUpdates(ISFQueue* marker) override;
    // The sf_ updates work on what constructObjects3D() built. A request that comes before
    // construction or after deconstruction finds no container and has nothing to update.
    void sf_updateVertices(SFContext* context) override;
    void sf_floorStructureDidChange(SFContext* context) override;
    void sf_updateExtWallForcedOpacity(SFContext* context) override;
    void sf_changeCGIDsOnLeftSide(SFContext* context) override;
    void sf_changeCGIDsOnRightSide(SFContext* context) override;
    void sf_updateLeftMaterial(SFContext* context) override;
    void sf_updateRightMaterial(SFContext* context) override;
    // The inspector's highlight handles: all parts, or only the face towards a ceiling.
    virtual void collectInspectorObjects(const fw::Value& objectNodeSet);
    virtual void collectInspectorSubNodes(const fw::Value& objectNodeSet, fw::Object* ceiling);

    // Dragging.
    void beginMoveObject(AccessorServices* accessor) override;
    bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor) override;
    void endMoveObject(AccessorServices* accessor) override;
    std::vector<fw::Ref<Selectable>> dependenciesForDragging() override;
    std::vector<fw::Ref<Selectable>> influencedGaps() override;
    void beginResizeObject(AccessorServices* accessor) override;
    void endResizeObject(AccessorServices*) override {}
    // The list is empty at every zoom factor, so callers must cope with a selectable that offers
    // no resize handles.
    std::vector<fw::Point> resizeHandlePositions(float) override { return {}; }

    // Copy and archive.
    fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) override;
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    // Decoding runs in stages: initWithCoder() gets only the coder, this step supplies the
    // accessor for the document and building, and afterDecodingAddToScene() comes last with the
    // scene. Work that needs the document or the scene doesn't belong in initWithCoder().
    void afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor) override;
    void afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) override;

    // The room finder's view of the wall.
    IRoomNode* roomOriginNode() const override;
    IRoomNode* roomDestinationNode() const override;

    QString description() const override;

protected:
    void _insertInspectorHandle(const fw::Value& objectNodeSet, int partMask, const char* function, const char* handleClass);
    float _documentZoom() const;
    enum class FloorMap { WallToCeiling, ItemToCGID };
    fw::Object* _floorMap(FloorMap which) const;  // a room map of the floor's refs
    bool _getIsDisplayable();
    // Every scene-feed request needs the wall's container; logs its absence.
    bool _feedHasContainer(const char* function);

    // Sole ownership through unique_ptr also removes the implicit copy constructor and assignment,
    // so a wall cannot be duplicated by value. Members can be added to WallRefs without touching
    // this header.
    std::unique_ptr<WallRefs> _wallRefs;
    // These counted references keep both nodes alive while the wall holds them. originNode() and
    // destinationNode() return the bare pointers, so code that needs a node for longer must take
    // its own reference.
    fw::Ref<Node> _originNode;
    fw::Ref<Node> _destinationNode;
    fw::Ref<fw::Array> _gaps;


public:
    // IDisplayedWall: the wall on its own floor (DisplayedItems.cpp).
    fw::Object* displayedObject() override { return this; }
    QString displayedUnique() override { return unique(); }
    QString displayedFloorUnique() override { return floorUnique(); }
    // The displayed lines go through the virtual getters, so a subclass that overrides leftLine()
    // changes this view as well without overriding it separately.
    MLine displayedLeftLine() override { return leftLine(); }
    MLine displayedRightLine() override { return rightLine(); }
    MLine displayedOriginLine() override { return originLine(); }
    MLine displayedDestinationLine() override { return destinationLine(); }
    MLine displayedLeftLineWithInset() override { return leftLineWithInset(); }
    MLine displayedRightLineWithInset() override { return rightLineWithInset(); }
    fw::Point displayedSideNormal(bool left) override { return left ? leftLineNormal() : rightLineNormal(); }
    bool displayedIsVirtualWall() override { return isVirtualWall(); }
    bool displayedIsFreeWall() override { return isFreeWall(); }
    // Two neighbouring bool parameters are easy to swap without a compile error: (true, false)
    // asks about the origin end, (false, true) about the destination end.
    float displayedEndHeight(bool atOrigin, bool offset) override;
    fw::Point displayedEndOrigin(bool atOrigin) override { return atOrigin ? originNodeOrigin() : destinationNodeOrigin(); }
    IDisplayedNode* displayedEndNode(bool atOrigin) override;
    IDisplayedCeiling* displayedSideCeiling(bool left, AccessorServices* accessor) override;
    int32_t displayedPickId(bool left) override;
    void displayedForcedOpacity(WallForcedOpacityDesc* desc, IAssemblySelectionDelegate* delegate,
                                AccessorServices* accessor) override;
private:
    friend struct WallTestPeer;  // the tests sum a line's turns directly
    static float _angleSum(const WallList& line);
    // Private and not virtual, so it stays this class's own calculation whatever centralLine() a
    // subclass supplies, and a subclass cannot call it.
    MLine _centralLine();
};
