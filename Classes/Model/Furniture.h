#pragma once
// A library model placed on one floor: its box (origin, size) turns about its centre, knob
// extensions may grow it on each side, compass points place it, and a template gives its
// parameters. Stairs are furniture too (Stair.h). Furniture.cpp holds life, identity,
// geometry, edits, key-path effects, step counts, docking and the archive.

#include "Classes/Model/XMLSelectable.h"

#include "Platform/Core/Object.h"

#include <optional>
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Image.h"

class Wall;
class MutableComposite;

struct FurnitureRefs {
    fw::Ref<fw::Image> sketchImageGray;
    fw::Ref<fw::Image> sketchImageBlue;
    float sketchZoomFactor = 0;  // the zoom the images were made for
    // Whether each picture has any paint at all (a model without geometry draws none).
    // Found on the first click test of each picture; forgotten with the picture.
    std::optional<bool> sketchGrayHasPaint, sketchBlueHasPaint;
    fw::Ref<MutableComposite> composite;
    FurnitureRefs();
    ~FurnitureRefs();
};

// Margins the knob extensions add around the plain box, per side.
struct KnobMargins {
    float west = 0, east = 0, north = 0, south = 0;
};

class Furniture : public XMLSelectable {
    FW_OBJECT(Furniture, XMLSelectable)
public:
    Furniture();
    ~Furniture() override;

    // Creation and life.
    Furniture* initWithAccessor(AccessorServices* accessor, const fw::Dictionary* properties, fw::Point origin,
                                const QString& name, const QString& incompletePath,
                                const fw::Dictionary* mconfigIDMapping, bool isImported, fw::Object* sketchImageGray,
                                fw::Object* sketchImageBlue);
    void _xmlSelectablePreInit(Floor* floor, Building* building, DocumentHandle* document) override;
protected:
    virtual void _furniturePreInit();
public:
    virtual void furnitureWasCreated(AccessorServices*) {}
    void documentDidLoadFromDisk(AccessorServices* accessor) override;
    // The base at the item's centre on the floor, by its base-height properties.
    float makeNewBaseHeight(Floor* floor, AccessorServices* accessor) override;
    void removeFromDocument(AccessorServices* accessor) override;
    void addStandardProperties() override;
    // The item's descriptor in its room map (the floor's; a stair's is the building's).
    virtual void addToCGIDMap();
    virtual void removeFromCGIDMap();
    virtual void inCGIDMapChangeUniqueFrom(const QString& from, const QString& to);

    // The scene (Furniture+SF.cpp).
    void constructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void deconstructObjects3D(IDocumentScene* scene, AccessorServices* accessor) override;
    void* sf_updateObjects3D(SFContext* context, bool needsInspectorUpdate) override;
    Transform3D sf_makeTransform3D() override;
    // The model's centre on the box's centre, turned by the rotation, on the item's base.
    static Transform3D makeTransform3DWithFurniture(Furniture* furniture, float stackHeightStart);
    void sf_floorStructureDidChange(SFContext* context) override;
    void sf_changeCGIDs(SFContext* context) override;
    void sf_updateExtWallForcedOpacity(SFContext*) override {}
    FurnitureRefs* furnitureRefs() const { return _furnitureRefs.get(); }
    void sf_reload3DModel(SFContext* context) override;
    void mconfigIDMappingReload(const QString& keyPath, AccessorServices* accessor) override;

    // Plan symbols (Furniture+Sketch.cpp): the grey picture of the model from above, and the blue
    // one while selected, made on first use by the library (IPlanSymbols) and again after an
    // invalidation or at another zoom.
    fw::Image* sketchImage();
    fw::Image* sketchImageGray();
    fw::Image* sketchImageBlue();
    void invalidateSketchImages();
    bool useZoomRoundDrawing();
    // From the drawing coordinates (the box from (0, 0) to (width, depth)) to the plan.
    fw::AffineTransform affineTransform(float zoomFactor);
    void renderImage(fw::Image* image, float opacity, float zoomFactor);
    void doRenderRespectingKnobs(fw::Image* image, float opacity, float zoomFactor);
    void doRenderIgnoringKnobs(fw::Image* image, float opacity, float zoomFactor);

    // Identity.
    QString unique() override;
    // A new piece has none until its initialiser ends, after its container was built.
    bool hasUnique() const { return !_unique.isEmpty(); }
    void setUnique(const QString& unique, AccessorServices* accessor) override;
    fw::Ref<fw::Object> cpdesc(AccessorServices* accessor) override;
    virtual void generateNewUnique(AccessorServices* accessor);
    virtual bool isStair() const { return false; }
    bool emitsDayLight() override { return false; }
    bool isLightEmitter() override;
    float cost() { return floatForPropertyKey("cost"); }
    void setCost(float cost);

    // Rotation.
    float rotationOrAngle() override { return floatForPropertyKey("rotation"); }
    void setRotation(float degrees);
    bool angleIsHorizontal(float angle);
    float rotateHandleAtIndex(int index, float byDegree, AccessorServices* accessor) override;
    static double normalizedAngle(double degrees);

    // Compass points with the knob margins, turned by the rotation.
    KnobMargins knobMargins();
    fw::Point furnitureCenter();
    fw::Point north() override;
    fw::Point south() override;
    fw::Point west() override;
    fw::Point east() override;
    fw::Point northwest() override;
    fw::Point northeast() override;
    fw::Point southwest() override;
    fw::Point southeast() override;
    fw::Point northForOrigin(fw::Point o) override { return northForOrigin(o, size()); }
    fw::Point southForOrigin(fw::Point o) override { return southForOrigin(o, size()); }
    fw::Point westForOrigin(fw::Point o) override { return westForOrigin(o, size()); }
    fw::Point eastForOrigin(fw::Point o) override { return eastForOrigin(o, size()); }
    fw::Point northwestForOrigin(fw::Point o) override { return northwestForOrigin(o, size()); }
    fw::Point northeastForOrigin(fw::Point o) override { return northeastForOrigin(o, size()); }
    fw::Point southwestForOrigin(fw::Point o) override { return southwestForOrigin(o, size()); }
    fw::Point southeastForOrigin(fw::Point o) override { return southeastForOrigin(o, size()); }
    fw::Point northForOrigin(fw::Point o, fw::Size s) override;
    fw::Point southForOrigin(fw::Point o, fw::Size s) override;
    fw::Point westForOrigin(fw::Point o, fw::Size s) override;
    fw::Point eastForOrigin(fw::Point o, fw::Size s) override;
    fw::Point northwestForOrigin(fw::Point o, fw::Size s) override;
    fw::Point northeastForOrigin(fw::Point o, fw::Size s) override;
    fw::Point southwestForOrigin(fw::Point o, fw::Size s) override;
    fw::Point southeastForOrigin(fw::Point o, fw::Size s) override;
    void setNorth(fw::Point p) override { moveCompassPoint(north(), p); }
    void setSouth(fw::Point p) override { moveCompassPoint(south(), p); }
    void setWest(fw::Point p) override { moveCompassPoint(west(), p); }
    void setEast(fw::Point p) override { moveCompassPoint(east(), p); }
    void setNorthwest(fw::Point p) override { moveCompassPoint(northwest(), p); }
    void setNortheast(fw::Point p) override { moveCompassPoint(northeast(), p); }
    void setSouthwest(fw::Point p) override { moveCompassPoint(southwest(), p); }
    void setSoutheast(fw::Point p) override { moveCompassPoint(southeast(), p); }
    // The setter the furniture snapping uses for an edge angle (0, 45, … 315).
    void setCompassPointForSnapAngle(int edgeAngle, fw::Point p);
    std::array<fw::Point, 4> getRotatedFrame();

    // Bounds and hit tests.
    fw::Rect doGetBoundsExcludingKnobs() override { return fw::Rect(origin(), size()); }
    fw::Rect doGetBoundsIncludingKnobs() override;
    bool doGetHasKnobsVisibleInEditor(const fw::Dictionary& properties) override;
    bool doGetHasHandles() override { return true; }
protected:
    fw::Rect _contentBounds();
    fw::Rect _rebuildBounds() override;
public:
    fw::Rect checkPtRect() override;
    fw::Ref<fw::BezierPath> checkPtPath() override;
    bool checkPointInObject(fw::Point point) override;
    // Whether the plan symbol has paint at a plan point; small symbols are hit anywhere.
    bool ptInSketchMask(fw::Point p);
protected:
    bool _ptInSketchMask_NoKnobs(fw::Point p);
    bool _ptInSketchMask_Knobs(fw::Point p);
public:
    bool checkObjectInRect(fw::Rect rect) override;
    ViewRegion boundsForViewFrameCheck(float zoomFactor) override;
    fw::Rect highlightBounds(float zoomFactor) override { return bounds(zoomFactor); }
    fw::Ref<fw::BezierPath> simpleBounds();
    static fw::Ref<fw::BezierPath> simpleBoundsWithOrigin(fw::Point origin, fw::Size size, float angle);
    fw::Rect closeBounds() override;
    fw::Rect doGetMoveHandleInvalRect(float zoomFactor) override;
    std::vector<fw::Ref<Selectable>> dependenciesForDragging() override { return {fw::Ref<Selectable>(this)}; }
    std::vector<fw::Ref<Selectable>> influencedGaps() override { return {}; }

    // Interactive edits.
    void beginMoveObject(AccessorServices* accessor) override;
    void endMoveObject(AccessorServices* accessor) override;
    bool moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor) override;
    void beginResizeObject(AccessorServices* accessor) override;
    void endResizeObject(AccessorServices* accessor) override;
    void beginRotateObject(AccessorServices* accessor) override;
    void endRotateObject(AccessorServices* accessor) override;

protected:
    // Key paths.
    void _writeWithAccessor(const fw::Value& value, const QString& keyPath, AccessorServices* accessor) override
    {
        _furnitureSetValue(value, keyPath, accessor);
    }
    virtual void _furnitureSetValue(const fw::Value& value, const QString& keyPath, AccessorServices* accessor);
public:
    bool keyPathHasEffectOnTransform3D(const QString& keyPath) override;
    bool keyPathHasEffectOnModel3D(const QString& keyPath) override;

    // Step counts: the kind's rule (furniture: from its height; stairs: from the storey).
    bool hasAutomaticalStairCount();
    virtual int doCalculateAutomaticalStepCount(Floor* floor);
    int calculateCurrentStairCount(Floor* floor);
    virtual float doCalculateHeightPerStep();
    void slUpdateAutomaticalStairCount();
    void bcUpdateAutomaticalStairCount();

    // Base height.
    bool doGetCanBeStackUnderlay() override;
    bool showManualOffsetField();

    // Composite front.
    MutableComposite* getComposite() const;
    bool compositeMConfigMappingWasInitialized() { return boolForPropertyKey("compositeMConfigMappingWasInitialized"); }
    void setCompositeMConfigMappingWasInitialized();
    void ensureCompositePropertiesExist();

    // Docking to a slide wall. The wall is held weakly: a wall that goes is never reached.
    bool isDockedToWall() const { return slideWall() != nullptr; }
    Wall* slideWall() const;
    int cardinal() const { return _cardinal; }
    void dockToSlideWall(Wall* wall, int cardinal);
    void undockFromSlideWall();
    void wallWillBeDeleted(fw::Object* wall);

    // Over the turned plan box (its close bounds), from the base height up by the height.
    AABB calculateAABB(AccessorServices* accessor) override;

    // Archive.
    void encodeWithCoder(fw::KeyedArchiver& coder) override;
    bool initWithCoder(fw::KeyedUnarchiver& coder) override;
    void afterDecodingAddToScene(IDocumentScene*, AccessorServices*) override {}

protected:
    void moveCompassPoint(fw::Point current, fw::Point target);
    fw::Image* sketchImageOfType(bool blue);
    bool _ptInSketchMask(fw::Point p, const fw::Rect& box, bool hitWithoutImage);
    fw::Point turnedAboutCenter(fw::Point p, fw::Point centre);
    void _storeRotationBeforeDocking();
    void _unstoreRotationBeforeDocking();
    void _restoreRotationBeforeDocking();

    std::unique_ptr<FurnitureRefs> _furnitureRefs;
    QString _unique;
    fw::WeakRef<fw::Object> _slideWall;
    int _cardinal = 0;
    // The origin and rotation at the beginning of a single-item move, for its undo step.
    std::optional<std::pair<fw::Point, float>> _moveStart;
};

// Whether the object is a stair.
inline bool isStairItem(const fw::Object* object)
{
    const auto* furniture = dynamic_cast<const Furniture*>(object);
    return furniture && furniture->isStair();
}
