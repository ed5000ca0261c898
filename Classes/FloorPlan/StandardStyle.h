#pragma once
// The standard 2D render style and the two that vary it (black-and-white CAD, material detail):
// the plan of one floor as a stack of layers, each walking the floor's items once, drawing only
// those near the rectangle being redrawn unless the owner draws everything (printing).

#include "Classes/FloorPlan/IPerspective.h"
#include "Classes/FloorPlan/PerspectiveSettings.h"
#include "Classes/FloorPlan/PlanBackground.h"
#include "Classes/FloorPlan/WallPatternCache.h"
#include "Platform/Core/Array.h"

#include "Platform/Graphics/StringDrawing.h"

#include <array>
#include <vector>

class CameraRep;
class CeilingGroup;
class Furniture;
class CSelectable;
class Ceiling;
class Gap;
class IGapStub;
class MatDragAndDropManager;
class XMLSelectable;
class GraphicsBaseObject;
class IModelDocument;
class Node;
class Wall;

// An item of a pass with its bounds at the pass's zoom grown by 10, worked out once when a layer
// first culls it.
// What a pass item is: its exact class for the classes a floor is made of, else its kind.
enum class PassKind : unsigned char { Other, Ceiling, Group, Node, Wall, VirtualWall, OtherWall, Gap, Furniture };

struct PassItem {
    GraphicsBaseObject* item = nullptr;
    PassKind kind = PassKind::Other;
    mutable fw::Rect grown;
    mutable bool known = false;
};

// The floor's items as the layers of one pass take them, each list in the floor's order: sorted
// once, so that no layer walks the whole floor again or asks an item's bounds twice.
struct PassItems {
    bool built = false;
    std::vector<PassItem> all;                 // kind GraphicsBaseObject (the highlight)
    std::vector<const PassItem*> ceilings;     // class Ceiling
    std::vector<const PassItem*> groups;       // class CeilingGroup
    std::vector<const PassItem*> wallsAndNodes;  // class Wall or Node, in one walk
    std::vector<const PassItem*> walls;        // kind Wall, virtual walls among them
    std::vector<const PassItem*> gaps;         // kind Gap
    std::vector<const PassItem*> furniture;    // kind Furniture
};

// One drawing pass.
struct PerspectiveRenderContext {
    AccessorDoc* accessor = nullptr;
    Floor* floor = nullptr;
    FloorView* view = nullptr;
    bool isDrawingToScreen = false;
    float zoomFactor = 1;
    float textScale = 1;
    float opacity = 1;
    // The floor view's transform the item layers were handed (the material tiles take it).
    fw::AffineTransform fvTransform;
    // The floor's items sorted for the layers (made by the first layer that walks them).
    mutable PassItems items;
    // The rectangle every layer of this pass is given, when the view said so: the items are then
    // those of the view's index there.
    bool hasPassRect = false;
    fw::Rect passRect;
    // The room labels the ceiling layers queued for the labels layer.
    std::vector<std::function<void()>> roomLabels;
};

class StandardPerspective : public fw::Object, public IPerspective {
    FW_OBJECT(StandardPerspective, fw::Object)
public:
    static QString factoryPrefix() { return QStringLiteral("standardPerspectiveConfig"); }
    static fw::Ref<fw::Dictionary> factorySettings() { return PerspectiveSettingsManager::factorySettings(); }

    StandardPerspective() = default;
    ~StandardPerspective() override;
    virtual StandardPerspective* initWithDocument(IModelDocument* document, const QString& prefix, bool useInvalRects);
    void documentWillClose();

    // The culling rule: the item's bounds at the pass's zoom, grown by 10, meet the rectangle.
    bool itemPassesCulling(GraphicsBaseObject* item, const fw::Rect& r, bool always) const;
    bool useInvalRects() const { return _useInvalRects; }
    WallPatternCache* wallPatternCache() const { return _wallPatternCache.get(); }
    bool typeSimpleFill() const { return _typeSimpleFill; }
    bool typeDrawsBricks() const { return _typeDrawsBricks; }
    bool typeFillsWNC() const { return _typeFillsWNC; }
    bool typeTilesWNC() const { return _typeTilesWNC; }

    void pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity) override;
    void popRenderContext() override;
    void setPassRect(const fw::Rect& r) override;
    bool showShadows() override { return _settings && _settings->showShadows == 0; }
    const PerspectiveRenderContext* currentRenderContext() const override { return _renderContext.get(); }
    QString perspectiveIdentifier() const override { return QStringLiteral("standard"); }
    QString prefix() const override { return _prefix; }
    const PerspectiveSettings* settings() const override { return _settings; }
    void flushWallCache() override { _wallPatternCache->flushCache(); }
    unsigned previewType() const override { return 1; }
    float bgItemMaxOpacity() const override { return 1.0f; }
    fw::TextAttributes* nameAttributesCeiling() override;
    fw::TextAttributes* areaAttributesCeiling() override;
    fw::TextAttributes* nameAttributesCeilingGroup() override;
    fw::TextAttributes* areaAttributesCeilingGroup() override;

    void renderBgLayerBeneathItems(fw::Rect r, fw::Object* l, bool e) override { _renderBgLayer(r, l, e); }
    void renderCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) override;
    void renderCeilingGroupItemsLayer(fw::Rect r, const fw::AffineTransform& t) override;
    void renderMDragCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t) override;
    void renderGapFlapsLayer(fw::Rect r) override;
    void renderFurnitureFlapsLayer(fw::Rect) override {}
    void renderWNCMetricsLayer(fw::Rect r) override;
    void renderWNCItemsLayer(fw::Rect r, const fw::AffineTransform& t) override;
    void renderUnselectedGapItemsLayer(fw::Rect r) override;
    void renderUnselectedFurnitureItemsLayer(fw::Rect r) override { _renderFurnitureSketches(r, false); }
    void renderSelectedGapItemsLayer(fw::Rect r) override;
    void renderSelectedFurnitureItemsLayer(fw::Rect r) override { _renderFurnitureSketches(r, true); }
    void renderCameraRepShadowLayer(fw::Rect r) override;
    void renderRoomLabelsLayer(fw::Rect r) override;
    void renderMultiSelectionRepMetricsLayer(fw::Rect r) override;
    void renderFurnitureMetricsLayer(fw::Rect r) override;
    void renderWNCMetricsUnderCursorLayer(fw::Rect r) override;
    void renderBgLayerOverItems(fw::Rect, fw::Object*, bool) override {}
    void renderSelectionLayer(fw::Rect r) override;
    void renderCameraRepLayer(fw::Rect r) override;
    void renderHighlightLayer(fw::Rect r) override;

    // Where a label's text goes: the frame that takes the text's own coordinates (its box from
    // the origin) into plan coordinates along the room's name line.
    static fw::AffineTransform labelFrame(const MLine& line, fw::Point origin, fw::Size textSize, float scale,
                                          bool above);
    static double labelAngle(const MLine& line);
    // The shared dashed outline of selected items.
    static void RenderSelectionOutline(const fw::BezierPath& path, float zoom);

protected:
    void _renderBgLayer(fw::Rect r, fw::Object* l, bool e)
    {
        if (_renderContext)
            RenderPlanBackground(r, l, _renderContext->view, _renderContext->isDrawingToScreen, bgItemMaxOpacity(), e);
    }
    virtual bool _labelsHaveHalo() const { return false; }
    virtual bool _getTypeDrawsShadows() const { return true; }
    virtual bool _getTypeSimpleFill() const { return true; }
    virtual bool _getTypeDrawsBricks() const { return true; }
    virtual bool _getTypeFillsWNC() const { return false; }
    virtual bool _getTypeTilesWNC() const { return false; }

    virtual void _fillWallItem(Wall* wall, bool isSelected);
    virtual void _fillNodeItem(Node* node);
    // The room's floor, tiled with the material of floorConfigID when tiles is set.
    virtual void _fillCeiling(Ceiling* ceiling, const QString& floorConfigID, bool tiles);
    virtual void _fillCeilingGroupItem(CeilingGroup* group, bool isSelected);
    virtual void _renderWallMetrics(Wall* wall);
    // Whether a wall shows its gap rulers; a gap being moved over it hands its stub out.
    virtual bool _rulersAreVisibleForWall(Wall* wall, fw::Ref<fw::Object>* outGapStub);
    virtual void _renderFlaps(Gap* gap);
    virtual void _fillXMLSelectable(XMLSelectable* item);
    // The camera symbol in the representation's own frame (the caller applies it).
    virtual void _fillCameraRepItem(CameraRep* camera);
    // A piece of furniture's width and depth arrows, in its own frame.
    virtual void _renderFurnitureMetrics(Furniture* item, bool isSelected);
    // The document's camera representation when a pass to screen shows it over the rectangle.
    CameraRep* _cameraRepInRect(const fw::Rect& r) const;
    void _renderCameraRep(const fw::Rect& r, bool withHandles);
    // Doors and windows fill with their kind's CAD colour in the CAD style.
    virtual bool _drawsCadGapColours() const { return false; }
    void _renderGapItems(const fw::Rect& r, bool selected);
    const PassItems& _passItems() const;
    bool _passesCulling(const PassItem& entry, const fw::Rect& r) const;
    void _showCeilingDetails(CSelectable* room, fw::TextAttributes* nameAttributes, fw::TextAttributes* areaAttributes,
                             bool skipEmptyName);
    virtual void _drawLabel(const QString& text, fw::TextAttributes* attributes, const MLine& line, fw::Point origin, bool above);
    void _renderSelection(const fw::Rect& r);
    void _renderGapSelection(Gap* gap, float zoom);
    fw::Array* _items() const;
    // The furniture's plan symbols, the selected ones tinted.
    void _renderFurnitureSketches(const fw::Rect& r, bool selected);
    fw::Ref<fw::Image> _furnitureSketch(Furniture* item, bool selected) const;
    // The floor view's material drag: what it previews itself is left out of the item layers.
    MatDragAndDropManager* _materialDrag() const;

    IModelDocument* _document = nullptr;
    QString _prefix;
    bool _useInvalRects = true;
    fw::Ref<WallPatternCache> _wallPatternCache;
    fw::Ref<PerspectiveSettingsManager> _settingsManager;
    const PerspectiveSettings* _settings = nullptr;
    std::unique_ptr<PerspectiveRenderContext> _renderContext;
    float _patternZoom = 0;  // the zoom the cached patterns were made at
    std::array<fw::TextAttributes, 4> _labelAttributes;  // room names and areas, of ceilings and groups
    bool _typeDrawsShadows = false;
    bool _typeSimpleFill = false;
    bool _typeDrawsBricks = false;
    bool _typeFillsWNC = false;
    bool _typeTilesWNC = false;
};

// Black and white: walls and nodes filled solid, no patterns.
class CADPerspective : public StandardPerspective {
    FW_OBJECT(CADPerspective, StandardPerspective)
public:
    static QString factoryPrefix() { return QStringLiteral("cadPerspectiveConfig"); }
    QString perspectiveIdentifier() const override { return QStringLiteral("cad"); }
    unsigned previewType() const override { return 2; }

protected:
    bool _drawsCadGapColours() const override { return true; }
    bool _getTypeDrawsShadows() const override { return false; }
    bool _getTypeSimpleFill() const override { return false; }
    bool _getTypeDrawsBricks() const override { return false; }
    bool _getTypeFillsWNC() const override { return true; }
    bool _getTypeTilesWNC() const override { return false; }
};

// Walls, nodes and room floors tiled with their materials' plan patterns.
class DetailPerspective : public StandardPerspective {
    FW_OBJECT(DetailPerspective, StandardPerspective)
public:
    static QString factoryPrefix() { return QStringLiteral("detailPerspectiveConfig"); }
    QString perspectiveIdentifier() const override { return QStringLiteral("detail"); }
    float bgItemMaxOpacity() const override { return 0.66f; }
    void renderBgLayerBeneathItems(fw::Rect, fw::Object*, bool) override {}
    void renderBgLayerOverItems(fw::Rect r, fw::Object* l, bool e) override { _renderBgLayer(r, l, e); }

protected:
    // Room labels with a soft white halo.
    bool _labelsHaveHalo() const override { return true; }
    bool _getTypeDrawsShadows() const override { return true; }
    bool _getTypeSimpleFill() const override { return false; }
    bool _getTypeDrawsBricks() const override { return false; }
    bool _getTypeFillsWNC() const override { return false; }
    bool _getTypeTilesWNC() const override { return true; }
};
