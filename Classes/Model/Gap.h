#pragma once
// An opening in a wall: the template object that doors and windows share. Docked, it sits on
// its wall's line, takes the wall's direction as its angle and the wall's thickness as its
// depth, follows the wall and its nodes keeping its order among the wall's other gaps, and cuts
// the wall in 3D; free, it keeps its own depth, has angle 0 and shows an undocked warning.
// Gap.cpp (life, identity, moves, key paths, archive), Gap+Dock.cpp (docking and following the
// wall), Gap+Geometry.cpp (plan geometry, hit tests, bounds, fill), Gap+SF.cpp (scene feed).

#include "Classes/Base/FlapNodeProperties.h"
#include "Classes/Model/XMLSelectable.h"

#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Color.h"

#include <memory>
#include <optional>
#include <vector>

class Wall;
class Node;

struct GapRefs {
    GapRefs() = default;
    ~GapRefs();
    GapRefs(const GapRefs&) = delete;
    GapRefs& operator=(const GapRefs&) = delete;

    Wall* wallToDockAfterDecoding = nullptr;  // not retained
    void* lightSourceNode = nullptr;          // the window light, owned by the scene once inserted
    bool lightSourceNodeInScene = false;
    fw::Ref<fw::Object> lightConfigWrap;
    Wall* wallSetBySF = nullptr;  // not retained
    int cachedIsPortal = -1;
    bool canCreateWarnings = true;
    bool searchingWallToDock = false;  // the repair search of a failed docking is under way
    std::unique_ptr<std::vector<FlapNodeProperties>> flapProperties;
};

class Gap : public XMLSelectable, public ISFItem_Gap {
    FW_OBJECT(Gap, XMLSelectable)
public:
    Gap();
    ~Gap() override;

    // Creation and life.
    Gap* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                          const QString& name, const QString& incompletePath, const fw::Dictionary* mconfigIDMapping);
    void _xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document) override;
protected:
    void _gapPreInit();
public:
    void addStandardProperties() override;
    void documentDidLoadFromDisk(AccessorServices* accessor) override;
    void removeFromDocument(AccessorServices* accessor) override;
    void prepareDelete() override;
protected:
    void _initXMLAttributesFromNewInstance(const XMLTemplateDesc* instance) override;
public:
    // Identity.
    QString unique() override { return _unique; }
    void setUnique(const QString& unique, AccessorServices* accessor) override;
    fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) override;
    void generateNewUnique(AccessorServices* accessor);
    GapRefs* gapRefs() const { return _gapRefs.get(); }
    void* lightSourceNode() const { return _gapRefs->lightSourceNode; }
    fw::Object* lightConfigWrap() const { return _gapRefs->lightConfigWrap.get(); }
    void setLightConfigWrap(fw::Object* wrap) { _gapRefs->lightConfigWrap = fw::Ref<fw::Object>(wrap); }
    Wall* wallSetBySF() const { return _gapRefs->wallSetBySF; }
    bool canCreateWarnings() const { return _gapRefs->canCreateWarnings; }
    void stopCreatingWarnings() { _gapRefs->canCreateWarnings = false; }
    bool isPartOfRoomStructure() const override { return true; }
    bool isDockedToWall() const { return _wall != nullptr; }
    Wall* wall() const { return _wall; }
    bool isExteriorGap() const;
    float angle() { return floatForPropertyKey("angle"); }
    float rotationOrAngle() override { return angle(); }
    void setAngle(float angle);
    fw::Point independentOrigin() { return pointForPropertyKey("independentOrigin"); }
    fw::Size independentSize() { return sizeForPropertyKey("independentSize"); }
    void setIndependentSize(fw::Size size);
    void _setIndependentOrigin(fw::Point origin) { _properties->setObject(origin, "independentOrigin"); }
protected:
    void _setIndependentSize(fw::Size size) { _properties->setObject(size, "independentSize"); }
public:
    std::vector<fw::Ref<Selectable>> dependenciesForDragging() override { return {fw::Ref<Selectable>(this)}; }
    std::vector<fw::Ref<Selectable>> influencedGaps() override { return {}; }

    // Undocked warnings, supplied by the kinds.
    virtual void createUndockedWarning(AccessorServices* accessor);
    virtual void deleteUndockedWarning(AccessorServices* accessor);

    // Kind operations.
    virtual bool doGetIsPortal();
    virtual bool doGetEmitsDaylight(int style, float openingAngle);
    virtual QString doGetMainStyle();
    // The plan fill colours of the kind (opacity 0 to 1).
    virtual fw::Color doGetBackgroundColor_Std(float opacity);
    virtual fw::Color doGetBackgroundColor_CAD(float opacity);
    bool emitsDayLight() override;
    bool isLightEmitter() override;
    bool doGetCanBeStackUnderlay() override { return false; }
    // The gap's daylight direction in its floor's map; nothing without an entry.
    std::optional<int> daylightDirection() const;

    // Docking (Gap+Dock.cpp).
    void dockToWall(Wall* wall, bool resetFlipped_, AccessorServices* accessor);
    void undockFromWall(AccessorServices* accessor);
    void redock(AccessorServices* accessor, bool resetFlipped_);
    void repositionAfterWallChange(AccessorServices* accessor);
    void dragToWall(AccessorServices* accessor);
protected:
    void _handleChangedNode(Node* changed, Node* fixed, AccessorServices* accessor);
    friend struct GapDockTestPeer;  // the dock tests ask a gap's free range directly
    void _outMinDist(float* lo, float* hi, fw::Point fixPoint);
    void _adjustNeighbours();
public:
    float doGetDesiredGDAngleForWall(Wall* wall, fw::Point gapOrigin, AccessorServices* accessor);
    float doGetCurrentGDAngleForWall(Wall* wall, fw::Point gapOrigin, AccessorServices* accessor);
    // Where a docked gap belongs on its wall: the origin moved onto the wall's central line.
    fw::Point originSuggestionOnWall(fw::Point origin);
    void logDockingSucceeded(const QString& message, AccessorServices* accessor);
protected:
    void _addDaylightUpdate(AccessorServices* accessor);

    // Wall observation.
    void _registerConnectedWallKVO(const char* message);
    void _unregisterConnectedWallKVO(const char* message);
    void _registerWall(Wall* wall, const char* message);
    void _unregisterWall(Wall* wall, const char* message);
public:
    void observeValueForKeyPath(const QString& keyPath, fw::Object* of, const fw::Dictionary& change, void* context) override;
protected:
    void _observeValueForKeyPath(const QString& keyPath, fw::Object* of, AccessorServices* accessor);
public:
    // Plan geometry (Gap+Geometry.cpp).
    fw::Point centerPoint() override { return origin(); }
    fw::Point north() override;
    fw::Point south() override;
    fw::Point west() override;
    fw::Point east() override;
    fw::Point northwest() override;
    fw::Point southwest() override;
    fw::Point northForOrigin(fw::Point origin) override;
    fw::Point southForOrigin(fw::Point origin) override;
    static fw::Point northForOrigin(fw::Point origin, fw::Size size, float angle);
    static fw::Point southForOrigin(fw::Point origin, fw::Size size, float angle);
    fw::Ref<fw::BezierPath> simpleBounds();
    static fw::Ref<fw::BezierPath> simpleBoundsWithOrigin(fw::Point ignored, float length, float width, float angle);
    fw::Rect closeBounds() override;
    fw::Rect closeBoundsForPrinting() override;
    // Over the turned opening (its close bounds, centred on the origin), from the new base
    // height up by the height.
    AABB calculateAABB(AccessorServices* accessor) override;
    fw::AffineTransform affineTransform(float zoomFactor);
    fw::Rect checkPtRect() override;
    fw::Ref<fw::BezierPath> checkPtPath() override;
    bool checkPointInObject(fw::Point point) override;
    bool checkObjectInRect(fw::Rect rect) override;
protected:
    fw::Rect _rebuildBounds() override;
public:
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    fw::Rect highlightBounds(float zoomFactor) override { return bounds(zoomFactor); }
    fw::Rect doGetBoundsExcludingKnobs() override;
    fw::Rect doGetBoundsIncludingKnobs() override;
    bool doGetHasKnobsVisibleInEditor(const fw::Dictionary&) override { return false; }
    bool doGetHasHandles() override { return false; }
    std::vector<fw::Point> resizeHandlePositions(float) override { return {}; }
    std::vector<fw::Point> rotateHandlePositions(float) override { return {}; }
    const std::vector<FlapNodeProperties>& flapProperties();
    bool hasLoadedFlapProperties() const { return _gapRefs->flapProperties != nullptr; }
    void invalidateFlapProperties() { _gapRefs->flapProperties.reset(); }
    // The plan fill of a gap of the kind in its local frame (origin at the model's corner).
    static void renderGapOfType(Gap* kind, float opacity, float width, float height, float angle,
                                const QString& overrideConfigID, bool cadStyle, float zoomFactor);
    void renderGapWithOpacity(float opacity, float zoomFactor, bool cadStyle);

    // Editing.
    bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor) override;
    void beginMoveObject(AccessorServices* accessor) override;
    void endMoveObject(AccessorServices* accessor) override;
    void beginResizeObject(AccessorServices* accessor) override;
    void endResizeObject(AccessorServices* accessor) override;
protected:
    void _writeWithAccessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor) override
    {
        _gapSetValue(value, keyPath, accessor);
    }
    virtual void _gapSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
public:
    // Scene feed (Gap+SF.cpp).
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void* sf_updateObjects3D(SFContext* context, bool needsInspectorUpdate) override;
    Transform3D sf_makeTransform3D() override;
    static Transform3D makeTransform3DWithGap(Gap* gap, float stackHeightStart);
    void sf_reload3DModel(SFContext* context) override;
    void sf_floorStructureDidChange(SFContext*) override {}
    void sf_updateExtWallForcedOpacity(SFContext*) override {}
    void sf_changeCGIDs(SFContext* context) override;
    void sf_updateWallMaterials(SFContext* context) override;
    void sf_updateWindowLight(SFContext* context) override;
    void sf_removeWindowLightSourceNode(SFContext* context) override;
    void sf_rebuildWindowLightSourceNode(SFContext* context) override;
    void sf_dockModelToWall(fw::Object* wall, ISFQueue* marker) override;
    void sf_undockModelFromWall(fw::Object* wall, ISFQueue* marker) override;
    // The sunlight mode of the document on the window light (the marker's sunlight step).
    void sf_updateSunlightMode(ISFQueue* marker);
    // The sill height the reveal's bottom faces start at (doors: 0).
    virtual float sillHeightForReveal() { return 0; }

    // Archive.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void afterDecodingAddToScene(IDocumentScene* scene, AccessorServices* accessor) override;

protected:
    QString _unique;
    std::unique_ptr<GapRefs> _gapRefs;
    Wall* _wall = nullptr;  // not retained: the wall keeps the gap while it is docked
};
