/*
 * Paints a floor plan layer by layer. A pass opens with pushRenderContext, may be narrowed by
 * setPassRect, runs the layer methods and ends with popRenderContext; the context in between holds
 * the zoom, the opacity, the sorted items and the queued room labels. The first layer that needs
 * items sorts them by kind, and later layers of the pass walk the same lists. The ceiling layers
 * only queue their labels, so renderRoomLabelsLayer has to run after them. Flags read at
 * initialisation decide how walls, nodes and floors are filled, and the settings decide which
 * details are shown.
 */
#include "Classes/FloorPlan/StandardStyle.h"

#include "Classes/Base/GradientUtils.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/HighlightManagers.h"
#include "Classes/FloorPlan/MatDragAndDropManager.h"
#include "Classes/FloorPlan/MultiSelectionRep.h"
#include "Classes/FloorPlan/PendingManagers.h"
#include "Classes/FloorPlan/PerspectiveTiling.h"
#include "Classes/FloorPlan/PlacementHints.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/ToolManager.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/FlapUtils.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Shadow.h"
#include "Platform/UI/Window.h"

#include <array>
#include <cmath>
#include <typeinfo>

FW_DEFINE_CLASS(StandardPerspective, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(CADPerspective, StandardPerspective, fw::NotArchivable)
FW_DEFINE_CLASS(DetailPerspective, StandardPerspective, fw::NotArchivable)

namespace {
bool itemIsSelected(GraphicsBaseObject* item)
{
    // An item without references counts as unselected.
    return item->gboRefs() && item->gboRefs()->isSelected;
}

double nearestWhole(double x)
{
    return std::round(x);  // halves away from zero
}

}  // namespace

StandardPerspective::~StandardPerspective()
{
    // A context still present here means that a pushRenderContext was not matched by a pop.
    if (_renderContext)
        fw::logf("%s - %@", "-[StandardPerspective dealloc]", "render context should be null!");
    // The pointer is null if initWithDocument never ran. A manager with an empty prefix is not
    // told about the closing.
    if (_settingsManager && !_settingsManager->prefix().isEmpty())
        _settingsManager->documentWillClose();
}

StandardPerspective* StandardPerspective::initWithDocument(IModelDocument* document, const QString& prefix,
                                                           bool useInvalRects)
{
    _document = document;
    _prefix = prefix;
    _useInvalRects = useInvalRects;
    _wallPatternCache = fw::make<WallPatternCache>();
    _settingsManager = fw::make<PerspectiveSettingsManager>();
    _settingsManager->initWithPrefix(prefix);
    _settings = _settingsManager->settings();
    _renderContext.reset();
    // The style's answers are read once here; the layers then test plain flags for every item.
    _typeDrawsShadows = _getTypeDrawsShadows();
    _typeSimpleFill = _getTypeSimpleFill();
    _typeDrawsBricks = _getTypeDrawsBricks();
    _typeFillsWNC = _getTypeFillsWNC();
    _typeTilesWNC = _getTypeTilesWNC();
    // The room labels' attribute sets are this style object's: a pass sets their colour's alpha.
    _labelAttributes = {
        fw::TextAttributes::withFont(FontUtils::editorFont(), fw::Color::lightGrayColor()),
        fw::TextAttributes::withFont(FontUtils::editorFont(), fw::Color::lightGrayColor()),
        fw::TextAttributes::withFont(FontUtils::editorFontLarge(), fw::Color::darkGrayColor()),
        fw::TextAttributes::withFont(FontUtils::editorFont(), fw::Color::darkGrayColor()),
    };
    // This halo is a white shadow without offset, spreading equally to all sides of the glyphs.
    if (_labelsHaveHalo())
        for (fw::TextAttributes& t : _labelAttributes)
            t.shadow = fw::Shadow::shadowWithOffset(fw::Size(0, 0), 2, fw::Color::whiteColor());
    return this;
}

void StandardPerspective::documentWillClose()
{
    _settingsManager->documentWillClose();
}

// The positions match the order filled in initWithDocument: ceilings before groups, and name
// before area within each.
fw::TextAttributes* StandardPerspective::nameAttributesCeiling() { return &_labelAttributes[0]; }
fw::TextAttributes* StandardPerspective::areaAttributesCeiling() { return &_labelAttributes[1]; }
fw::TextAttributes* StandardPerspective::nameAttributesCeilingGroup() { return &_labelAttributes[2]; }
fw::TextAttributes* StandardPerspective::areaAttributesCeilingGroup() { return &_labelAttributes[3]; }

void StandardPerspective::pushRenderContext(AccessorDoc& accessor, Floor* floor, FloorView* view, float opacity)
{
    // One slot: a push while a pass is open replaces it.
    auto c = std::make_unique<PerspectiveRenderContext>();
    // The context keeps plain pointers, so accessor, floor and view must outlive the pass.
    c->accessor = &accessor;
    c->floor = floor;
    c->view = view;
    // The presence of a view is what makes a pass an on-screen one; handles, selection and the
    // camera depend on it.
    c->isDrawingToScreen = view != nullptr;
    c->zoomFactor = view ? view->zoomFactor() : accessor.zoomFactor;
    // Off screen is printing: its text follows the print text scale.
    c->textScale = view ? 1 : PrintTextScale();
    c->opacity = opacity;
    // The patterns are made at one zoom: a pass at another one would lay them too thin or thick.
    if (c->zoomFactor != _patternZoom) {
        _wallPatternCache->flushCache();
        _patternZoom = c->zoomFactor;
    }
    _renderContext = std::move(c);
}

// Must come after the push and before the first layer that asks for items: the lists are built
// once per pass, and a rectangle set later would no longer change them.
void StandardPerspective::setPassRect(const fw::Rect& r)
{
    if (!_renderContext)
        return;
    _renderContext->hasPassRect = true;
    _renderContext->passRect = r;
}

void StandardPerspective::popRenderContext()
{
    if (!_renderContext) {
        fw::logf("%s - %@ == NULL", "-[StandardPerspective popRenderContext]", "_renderContext");
        return;
    }
    // This also frees the item lists and drops any room labels that were queued but not drawn.
    _renderContext.reset();
}

fw::Array* StandardPerspective::_items() const
{
    // Each link of the chain may be missing, and the null result is treated by _passItems as a
    // floor without items.
    if (!_renderContext || !_renderContext->accessor || !_renderContext->accessor->behaviour || !_renderContext->floor)
        return nullptr;
    return _renderContext->accessor->behaviour->ItemsInFloor(_renderContext->floor);
}

fw::Ref<fw::Image> StandardPerspective::_furnitureSketch(Furniture* item, bool selected) const
{
    fw::Window* window = _renderContext->view ? _renderContext->view->window() : nullptr;
    // The backing scale gives the sketch enough pixels on dense screens; without a window, as when
    // printing, it is 1.
    const float scale = window ? float(window->backingScaleFactor()) : 1.0f;
    const fw::Size s = item->size();
    PlanSketchRequest request;
    request.incompletePath = item->incompletePath();
    request.properties = item->properties();
    request.width = s.width;
    request.height = s.height;
    request.zoomFactor = _renderContext->zoomFactor;
    request.backingScale = scale > 0 ? scale : 1;
    request.previewType = previewType();
    request.selected = selected;
    request.document = item->document();
    request.cacheKey = item->unique();
    return fw::Seam<IPlanSymbols>::get().furnitureSketch(request);
}

MatDragAndDropManager* StandardPerspective::_materialDrag() const
{
    // Off screen the answer is null, so a print made during a drag leaves out no item as being
    // previewed.
    FloorView* view = _renderContext && _renderContext->isDrawingToScreen ? _renderContext->view : nullptr;
    return view ? view->matDragAndDropManager() : nullptr;
}

void StandardPerspective::_renderFurnitureSketches(const fw::Rect& r, bool selected)
{
    MatDragAndDropManager* drag = _materialDrag();
    fw::Object* previewed = drag ? drag->furniture() : nullptr;
    for (const PassItem* e : _passItems().furniture) {
        auto* item = static_cast<Furniture*>(e->item);
        // Selected and unselected pieces are drawn by separate calls, so each call skips the other
        // kind. The piece a material is being dragged over is skipped in both.
        if (item == previewed || itemIsSelected(item) != selected || !_passesCulling(*e, r))
            continue;
        fw::Ref<fw::Image> sketch = _furnitureSketch(item, selected);
        if (!sketch)
            continue;
        const fw::Size s = item->size();
        fw::GraphicsContext::saveGraphicsState();
        // In this frame the piece's corner is at (0, 0) and the rotation is already applied, so
        // the sketch is drawn into a plain rectangle of the item's size.
        PlanFurnitureFrame(item).concat();
        sketch->drawInRect(fw::Rect(0, 0, s.width, s.height), fw::Rect(), fw::CompositingOperation::SourceOver,
                           _renderContext->opacity);
        fw::GraphicsContext::restoreGraphicsState();
    }
}

bool StandardPerspective::itemPassesCulling(GraphicsBaseObject* item, const fw::Rect& r, bool always) const
{
    // A style that does not cull draws everything, unless the caller insists with always.
    if (!_useInvalRects && !always)
        return true;
    // The negative inset grows the bounds by 10 on each side, so that parts drawn slightly outside
    // them are not cut off: bounds from 100 to 200 are tested as 90 to 210.
    return fw::intersectsRect(fw::insetRect(item->bounds(_renderContext->zoomFactor), -10, -10), r);
}

bool StandardPerspective::_passesCulling(const PassItem& entry, const fw::Rect& r) const
{
    if (!_useInvalRects)
        return true;
    // The grown bounds are worked out on first need and kept in the entry. That holds because the
    // zoom does not change within a pass, and several layers test the same item.
    if (!entry.known) {
        entry.grown = fw::insetRect(entry.item->bounds(_renderContext->zoomFactor), -10, -10);
        entry.known = true;
    }
    return fw::intersectsRect(entry.grown, r);
}

const PassItems& StandardPerspective::_passItems() const
{
    // Without an open pass the callers get empty lists. Their loops then do not run, and so never
    // reach the code that reads the context.
    static const PassItems none;
    if (!_renderContext)
        return none;
    PassItems& p = _renderContext->items;
    if (p.built)
        return p;
    // Set before the items are fetched, so that a floor without items is not asked again by each
    // layer.
    p.built = true;
    fw::Array* items = _items();
    if (!items)
        return p;
    // Culled to one rectangle on screen: only the items the view's index has there.
    std::vector<GraphicsBaseObject*> met;
    // The index is used only if the style culls, a rectangle was set and there is a view. The
    // lists then hold just the items meeting that rectangle, and a layer given a larger one would
    // miss the rest.
    const bool indexed = _useInvalRects && _renderContext->hasPassRect && _renderContext->view;
    if (indexed)
        met = _renderContext->view->planItemIndex(_renderContext->floor, *items, _renderContext->zoomFactor)
                  .itemsMeeting(_renderContext->passRect);
    // Reserved for every item: the lists point into it.
    p.all.reserve(indexed ? met.size() : size_t(items->count()));
    // A floor holds items of a few classes: each class is sorted once, by its type's identity
    // (comparing type names costs more than the rest of the sort).
    std::vector<std::pair<const std::type_info*, PassKind>> kinds;
    // The list of known types stays short, so a linear search is enough. typeid of the
    // dereferenced object gives its actual class, not the declared one.
    const auto kindOf = [&kinds](fw::Object* o) {
        const std::type_info* type = &typeid(*o);
        for (const auto& [t, k] : kinds)
            if (t == type)
                return k;
        // The first four tests want the exact class, while the later casts also accept derived
        // ones. A class derived from Wall becomes VirtualWall or OtherWall, but one derived from
        // Node stays Other. The layers' static casts rely on this sorting.
        PassKind k = PassKind::Other;
        if (*type == typeid(Ceiling))
            k = PassKind::Ceiling;
        else if (*type == typeid(CeilingGroup))
            k = PassKind::Group;
        else if (*type == typeid(Node))
            k = PassKind::Node;
        else if (*type == typeid(Wall))
            k = PassKind::Wall;
        else if (dynamic_cast<Wall*>(o))
            k = *type == typeid(VirtualWall) ? PassKind::VirtualWall : PassKind::OtherWall;
        else if (dynamic_cast<Gap*>(o))
            k = PassKind::Gap;
        else if (dynamic_cast<Furniture*>(o))
            k = PassKind::Furniture;
        else if (!dynamic_cast<GraphicsBaseObject*>(o))
            return PassKind::Other;  // no plan item: the cast below leaves it out
        kinds.emplace_back(type, k);
        return k;
    };
    const auto sort = [&](fw::Object* o) {
        const PassKind kind = kindOf(o);
        // The returned address stays valid only while the storage does not grow, so each item may
        // be added once at most and the reservation above must cover them all.
        const auto add = [&p, kind](GraphicsBaseObject* item) -> const PassItem* {
            PassItem& e = p.all.emplace_back();
            e.item = item;
            e.kind = kind;
            return &e;
        };
        switch (kind) {
        case PassKind::Ceiling: p.ceilings.push_back(add(static_cast<Ceiling*>(o))); break;
        case PassKind::Group: p.groups.push_back(add(static_cast<CeilingGroup*>(o))); break;
        case PassKind::Node: p.wallsAndNodes.push_back(add(static_cast<Node*>(o))); break;
        // A plain wall stands in two lists but has one entry, so its culling bounds are computed
        // once for both.
        case PassKind::Wall: {
            const PassItem* e = add(static_cast<Wall*>(o));
            p.wallsAndNodes.push_back(e);
            p.walls.push_back(e);
            break;
        }
        // These walls are left out of wallsAndNodes and are therefore never filled or outlined by
        // renderWNCItemsLayer.
        case PassKind::VirtualWall:
        case PassKind::OtherWall: p.walls.push_back(add(dynamic_cast<Wall*>(o))); break;
        case PassKind::Gap: p.gaps.push_back(add(dynamic_cast<Gap*>(o))); break;
        case PassKind::Furniture: p.furniture.push_back(add(dynamic_cast<Furniture*>(o))); break;
        // A plan item of another class enters only the full list, which the highlight layer walks.
        // An object that is no plan item is dropped.
        case PassKind::Other:
            if (auto* item = dynamic_cast<GraphicsBaseObject*>(o))
                add(item);
            break;
        }
    };
    if (indexed) {
        for (GraphicsBaseObject* item : met)
            sort(item);
    } else {
        // Values in the array that hold no object are passed over.
        for (const fw::Value& v : *items)
            if (fw::Object* o = v.toObject())
                sort(o);
    }
    return p;
}

void StandardPerspective::renderCeilingItemsLayer(fw::Rect r, const fw::AffineTransform& t)
{
    if (!_renderContext)
        return;
    // Kept in the context because the tiling calls, made further down, need the view's transform
    // along with the zoom.
    _renderContext->fvTransform = t;
    for (const PassItem* e : _passItems().ceilings)
        if (_passesCulling(*e, r)) {
            auto* ceiling = static_cast<Ceiling*>(e->item);
            // Only a tiling style fills the floor with its material.
            _fillCeiling(ceiling, _typeTilesWNC ? ceiling->floorConfigID() : QString(), _typeTilesWNC);
        }
}

void StandardPerspective::renderCeilingGroupItemsLayer(fw::Rect r, const fw::AffineTransform&)
{
    // A group has no fill of its own; this layer only queues the label of the room it forms.
    for (const PassItem* e : _passItems().groups)
        if (_passesCulling(*e, r))
            _fillCeilingGroupItem(static_cast<CeilingGroup*>(e->item), itemIsSelected(e->item));
}

void StandardPerspective::renderWNCMetricsLayer(fw::Rect r)
{
    for (const PassItem* e : _passItems().walls) {
        auto* wall = static_cast<Wall*>(e->item);
        // Walls of kind OtherWall are in this list too, but match neither branch and get no
        // metrics here.
        if (e->kind == PassKind::VirtualWall)
            _renderWallMetrics(wall);  // no culling, whatever the setting
        else if (e->kind == PassKind::Wall && _passesCulling(*e, r)
                 && PerspectiveSettings::shows(_settings->showWallDetails, itemIsSelected(wall)))
            _renderWallMetrics(wall);
    }
}

void StandardPerspective::renderWNCItemsLayer(fw::Rect r, const fw::AffineTransform& t)
{
    if (!_renderContext)
        return;
    _renderContext->fvTransform = t;
    // One walk: overlapping walls and nodes stack in the floor's order.
    for (const PassItem* e : _passItems().wallsAndNodes) {
        if (!_passesCulling(*e, r))
            continue;
        if (e->kind == PassKind::Node)
            _fillNodeItem(static_cast<Node*>(e->item));
        else
            _fillWallItem(static_cast<Wall*>(e->item), itemIsSelected(e->item));
    }
}

void StandardPerspective::renderWNCMetricsUnderCursorLayer(fw::Rect r)
{
    // Here the setting for wall details plays no part: the wall under the cursor shows its metrics
    // even where they are otherwise hidden, and any kind of wall qualifies.
    for (const PassItem* e : _passItems().walls)
        if (auto* wall = static_cast<Wall*>(e->item); _passesCulling(*e, r) && wall->isUnderCursor())
            _renderWallMetrics(wall);
}

CameraRep* StandardPerspective::_cameraRepInRect(const fw::Rect& r) const
{
    // The camera belongs to the building and not to a floor, so it is missing from the pass lists
    // and is culled here by itself, with the same margin of 10, whatever the style's culling
    // setting.
    Building* building = _document ? _document->building() : nullptr;
    auto* camera = building ? dynamic_cast<CameraRep*>(building->buildingRefs().cameraRep.get()) : nullptr;
    if (!camera || !_renderContext || !_renderContext->isDrawingToScreen)
        return nullptr;
    return fw::intersectsRect(r, fw::insetRect(camera->bounds(_renderContext->zoomFactor), -10, -10)) ? camera : nullptr;
}

void StandardPerspective::_fillCameraRepItem(CameraRep* camera)
{
    // The icon in its own box: a body with the lens towards -y, the way the eye looks at heading 0.
    const fw::Size s = camera->cameraSize();
    // All positions are fractions of the icon's box. In a box of 100 by 100 the body covers x 20
    // to 80 and y 35 to 90, and the lens widens from x 35 to 65 at y 38 to the full 10 to 90 at y
    // 0.
    const double w = s.width, h = s.height;
    const bool active = camera->isActive();
    fw::Color::calibratedRGB(active ? 0.15 : 0.6, active ? 0.35 : 0.6, active ? 0.75 : 0.6, 0.9).set();
    fw::BezierPath::bezierPathWithRoundedRect(fw::Rect(w * 0.2, h * 0.35, w * 0.6, h * 0.55), w * 0.08, h * 0.08)->fill();
    auto lens = fw::BezierPath::bezierPathWithPolygon(
        {fw::Point(w * 0.35, h * 0.38), fw::Point(w * 0.65, h * 0.38), fw::Point(w * 0.9, 0), fw::Point(w * 0.1, 0)});
    fw::Color::calibratedRGB(0.15, 0.35, 0.75, 0.45).set();
    lens->fill();
}

void StandardPerspective::_renderCameraRep(const fw::Rect& r, bool withHandles)
{
    CameraRep* camera = _cameraRepInRect(r);
    if (!camera)
        return;
    fw::GraphicsContext::saveGraphicsState();
    camera->affineTransform(_renderContext->zoomFactor).concat();
    _fillCameraRepItem(camera);
    // The handles are drawn before the state is restored, since they use the camera's own frame.
    if (withHandles && itemIsSelected(camera))
        camera->drawSelectionHandlesInView(_renderContext->view, false);
    fw::GraphicsContext::restoreGraphicsState();
}

// Inside the floor view's shadow group: the symbol casts the plan's shadow; it is drawn again,
// with its handles, over the selection.
void StandardPerspective::renderCameraRepShadowLayer(fw::Rect r) { _renderCameraRep(r, false); }
void StandardPerspective::renderCameraRepLayer(fw::Rect r)
{
    Building* building = _document ? _document->building() : nullptr;
    // A missing camera is worth a log line only on screen; when printing none is drawn anyway.
    if (_renderContext && _renderContext->isDrawingToScreen && !(building && building->buildingRefs().cameraRep)) {
        fw::logf("%s - %@ == NULL", "-[StandardPerspective renderCameraRepLayer:]", "cameraRep");
        return;
    }
    _renderCameraRep(r, true);
}

void StandardPerspective::renderMultiSelectionRepMetricsLayer(fw::Rect r)
{
    Building* building = _document ? _document->building() : nullptr;
    auto* rep = building ? dynamic_cast<GraphicsBaseObject*>(building->buildingRefs().multiSelectionRep.get()) : nullptr;
    // The order matters: itemPassesCulling reads the context, which is known to exist only after
    // the tests before it.
    if (!rep || !_renderContext || !_renderContext->isDrawingToScreen || !itemPassesCulling(rep, r, false))
        return;
    fw::GraphicsContext::saveGraphicsState();
    if (auto* multi = dynamic_cast<MultiSelectionRep*>(rep))
        multi->affineTransform(_renderContext->zoomFactor).concat();
    rep->drawSelectionHandlesInView(_renderContext->view, true);
    fw::GraphicsContext::restoreGraphicsState();
}

void StandardPerspective::renderFurnitureMetricsLayer(fw::Rect r)
{
    // Off screen no piece counts as selected, so handles never reach a printed plan.
    for (const PassItem* e : _passItems().furniture)
        if (_passesCulling(*e, r))
            _renderFurnitureMetrics(static_cast<Furniture*>(e->item), _renderContext->isDrawingToScreen && itemIsSelected(e->item));
}

void StandardPerspective::_renderFurnitureMetrics(Furniture* item, bool isSelected)
{
    // The size arrows are left out while the piece is dragged or belongs to a multiple selection,
    // even if the setting would show them.
    const bool size = !item->isBeingDragged() && !item->isPartOfMultiSelectionRep()
                      && PerspectiveSettings::shows(_settings->showXMLItemSize, isSelected);
    // A piece selected alone shows its resize and rotate handles.
    fw::Array* selection = _renderContext->accessor ? _renderContext->accessor->newSelection.get() : nullptr;
    const bool handles = isSelected && _renderContext->isDrawingToScreen && selection && selection->count() == 1
                         && selection->objectAtIndex(0).toObject() == item;
    // Leaves before the graphics state is saved when there is nothing to draw.
    if (!size && !handles)
        return;
    fw::GraphicsContext::saveGraphicsState();
    PlanFurnitureFrame(item).concat();
    if (size)
        RenderRotatedSizeArrowsForItem(item, 0, _renderContext->zoomFactor, _renderContext->textScale,
                                       _renderContext->opacity);
    if (handles)
        item->drawSelectionHandlesInView(_renderContext->view, true);
    fw::GraphicsContext::restoreGraphicsState();
}

void StandardPerspective::renderSelectionLayer(fw::Rect r)
{
    if (_renderContext && _renderContext->isDrawingToScreen)
        _renderSelection(r);
}

void StandardPerspective::_fillWallItem(Wall* wall, bool isSelected)
{
    // Both this test and the missing outline below return before the state is saved, so save and
    // restore stay paired.
    if (!wall->isDisplayable())
        return;
    fw::BezierPath* outline = wall->intersectionPath();
    if (!outline)
        return;
    const float opacity = _renderContext->opacity, zoom = _renderContext->zoomFactor;
    fw::GraphicsContext::saveGraphicsState();
    // The layers build up from below: grey, then bricks, then material tiles, and the black
    // outline last so that no fill covers it.
    if (_typeFillsWNC) {
        fw::Color::calibratedWhite(0.667, opacity).setFill();
        outline->fill();
    }
    if (_typeDrawsBricks && PerspectiveSettings::shows(_settings->showBricks, isSelected))
        DesignUtils::fillWallWithPattern(wall, zoom, _wallPatternCache.get(), opacity);
    if (_typeTilesWNC)
        fw::Seam<IPlanMaterialTiles>::get().tileWall(_document, wall, opacity, _renderContext->view, zoom,
                                                     _renderContext->fvTransform);
    fw::Color::calibratedWhite(0, opacity).setStroke();
    // One pixel at the current zoom. The width is stored in the path itself, so it is set on every
    // draw and not assumed from an earlier one.
    outline->setLineWidth(1.0 / zoom);
    outline->stroke();
    fw::GraphicsContext::restoreGraphicsState();
}

void StandardPerspective::_fillNodeItem(Node* node)
{
    fw::BezierPath* path = node->intersectionPath();
    if (!path)
        return;
    const float opacity = _renderContext->opacity;
    if (_typeFillsWNC) {
        fw::Color::calibratedWhite(0.667, opacity).setFill();
        path->fill();
    }
    // Applies to nodes only; where both flags are set, this grey is painted over the one above. As
    // with walls, the outline comes last.
    if (_typeSimpleFill) {
        fw::Color::calibratedRGB(0.6, 0.6, 0.6, opacity).setFill();
        path->fill();
    }
    if (_typeTilesWNC)
        fw::Seam<IPlanMaterialTiles>::get().tileNode(_document, node, opacity, _renderContext->view,
                                                     _renderContext->zoomFactor, _renderContext->fvTransform);
    fw::Color::calibratedWhite(0, opacity).setStroke();
    path->setLineWidth(1.0 / _renderContext->zoomFactor);
    path->stroke();
}

void StandardPerspective::_fillCeiling(Ceiling* ceiling, const QString& floorConfigID, bool tiles)
{
    const float opacity = _renderContext->opacity;
    if (tiles) {
        fw::Seam<IPlanMaterialTiles>::get().tileCeiling(_document, ceiling, opacity, floorConfigID, _renderContext->view,
                                                        _renderContext->zoomFactor, _renderContext->fvTransform);
    } else if (const PlanPolygon& inner = ceiling->innerPointPath(); !inner.isEmpty()) {
        auto path = fw::BezierPath::bezierPathWithPolygon(inner.points());
        // The floor stays translucent even in an opaque pass: opacity 1 gives alpha 0.4, and
        // opacity 0.5 gives 0.2.
        fw::Color::calibratedRGB(0.7, 0.7, 0.7, 0.4 * opacity).setFill();
        path->fill();
        fw::Color::calibratedWhite(0, opacity).setStroke();
        path->stroke();
    }
    // A room of one ceiling has its label drawn by its group.
    if (ceiling->isAloneInGroup())
        return;
    // An empty inner polygon only skips the fill; the label is still considered. The last argument
    // leaves out the name line of a ceiling without a name.
    if (PerspectiveSettings::shows(_settings->showCeilingName, itemIsSelected(ceiling)))
        _showCeilingDetails(ceiling, nameAttributesCeiling(), areaAttributesCeiling(), true);
}

void StandardPerspective::renderMDragCeilingItemsLayer(fw::Rect, const fw::AffineTransform& t)
{
    // A drag is found only in an open on-screen pass, so the context can be written below without
    // a test of its own.
    MatDragAndDropManager* drag = _materialDrag();
    auto* ceiling = drag ? dynamic_cast<Ceiling*>(drag->ceiling()) : nullptr;
    if (!ceiling || drag->draggedConfigID().isEmpty())
        return;
    _renderContext->fvTransform = t;
    // The hovered floor in the dragged material whatever the style (the pattern cache marks the
    // material in use while it makes its pattern), then a veil of the selection colour over it,
    // so that the room taking the drop stands out from the floors around it.
    _fillCeiling(ceiling, drag->draggedConfigID(), true);
    if (const PlanPolygon& inner = ceiling->innerPointPath(); !inner.isEmpty()) {
        fw::Color::selectedControlColor().colorWithAlphaComponent(0.25).setFill();
        fw::BezierPath::bezierPathWithPolygon(inner.points())->fill();
    }
}

void StandardPerspective::_fillCeilingGroupItem(CeilingGroup* group, bool isSelected)
{
    // Unlike a single ceiling, a group passes its name on even when it is empty.
    if (PerspectiveSettings::shows(_settings->showCeilingName, isSelected))
        _showCeilingDetails(group, nameAttributesCeilingGroup(), areaAttributesCeilingGroup(), false);
}

void StandardPerspective::_renderWallMetrics(Wall* wall)
{
    fw::Ref<fw::Object> stub;
    // The stub is filled in only when a gap is being moved over this wall, and its presence then
    // selects the other ruler style.
    const bool visible = _rulersAreVisibleForWall(wall, &stub);
    // The rulers of a wall that a door or window is moved over are drawn in blue.
    RenderWallMetrics(wall, visible, stub ? 1 : 0, dynamic_cast<GapStub*>(stub.get()), _renderContext->zoomFactor,
                      _renderContext->textScale, _renderContext->opacity);
}

bool StandardPerspective::_rulersAreVisibleForWall(Wall* wall, fw::Ref<fw::Object>* outGapStub)
{
    FloorView* view = _renderContext->view;
    // Comes before the settings, so that the rulers appear during the move even if the user has
    // switched them off.
    if (GapHintManager* hints = view ? view->gapHintManager() : nullptr; hints && hints->isMovingOverWall(wall)) {
        *outGapStub = hints->makeGapStub();
        return true;
    }
    // 0 shows the rulers on every wall and 2 only on a wall with a selected gap; any other value
    // hides them. A wall without gaps thus never shows them under 2.
    if (_settings->showGapRuler == 0)
        return true;
    if (_settings->showGapRuler != 2 || !wall->gaps())
        return false;
    for (const fw::Value& v : *wall->gaps())
        if (auto* gap = dynamic_cast<Gap*>(v.toObject()); gap && itemIsSelected(gap))
            return true;
    return false;
}

void StandardPerspective::renderGapFlapsLayer(fw::Rect r)
{
    for (const PassItem* e : _passItems().gaps) {
        auto* gap = static_cast<Gap*>(e->item);
        if (!_passesCulling(*e, r) || !PerspectiveSettings::shows(_settings->showFlaps, itemIsSelected(gap)))
            continue;
        fw::GraphicsContext::saveGraphicsState();
        // Moves into the gap's own frame, in which _renderFlaps can work from a rectangle that
        // starts at (0, 0).
        gap->affineTransform(_renderContext->zoomFactor).concat();
        _renderFlaps(gap);
        fw::GraphicsContext::restoreGraphicsState();
    }
}

void StandardPerspective::_renderFlaps(Gap* gap)
{
    const float zoom = _renderContext->zoomFactor, opacity = _renderContext->opacity;
    const fw::Rect frame(0, 0, gap->size().width, gap->size().height);
    for (const FlapNodeProperties& flap : gap->flapProperties()) {
        if (flap.direction == 0)
            continue;  // an empty entry
        // The wide faint path is drawn first so that the leaf's fill and black outline lie on top
        // of it. Either path may be null and is then left out.
        if (fw::Ref<fw::BezierPath> open = FlapUtils::createRelativePath_180(flap, frame)) {
            // The width is rounded to whole plan units: at zoom 0.5 this line is 4 wide and the
            // leaf's outline 2.
            open->setLineWidth(std::round(2.0 / zoom));
            fw::Color::calibratedWhite(0.33, 0.33 * opacity).setStroke();
            open->stroke();
        }
        if (fw::Ref<fw::BezierPath> leaf = FlapUtils::createRelativePath(flap, frame)) {
            leaf->setLineWidth(std::round(1.0 / zoom));
            fw::Color::calibratedWhite(0.33, 0.33 * opacity).setFill();
            leaf->fill();
            fw::Color::calibratedWhite(0, opacity).setStroke();
            leaf->stroke();
        }
    }
}

void StandardPerspective::_renderGapItems(const fw::Rect& r, bool selected)
{
    // The opening a material is dragged over is drawn in it by the drag's own preview.
    MatDragAndDropManager* drag = _materialDrag();
    fw::Object* previewed = drag ? drag->gap() : nullptr;
    // With no drag, previewed is null and excludes nothing. The selection test splits the gaps
    // between the two layers that call this method.
    for (const PassItem* e : _passItems().gaps)
        if (e->item != previewed && itemIsSelected(e->item) == selected && _passesCulling(*e, r))
            _fillXMLSelectable(static_cast<Gap*>(e->item));
}

void StandardPerspective::renderUnselectedGapItemsLayer(fw::Rect r) { _renderGapItems(r, false); }
void StandardPerspective::renderSelectedGapItemsLayer(fw::Rect r) { _renderGapItems(r, true); }

void StandardPerspective::_fillXMLSelectable(XMLSelectable* item)
{
    // Symbols off screen (printing) are drawn at their own scale.
    const float zoom = _renderContext->isDrawingToScreen ? _renderContext->zoomFactor : 1.0f;
    auto* gap = dynamic_cast<Gap*>(item);
    if (!gap)
        return;  // furniture symbols come with furniture
    // The gap is drawn in its own frame, and the same zoom goes to the transform and the drawing
    // so that the two agree.
    fw::GraphicsContext::saveGraphicsState();
    gap->affineTransform(zoom).concat();
    gap->renderGapWithOpacity(_renderContext->opacity, zoom, _drawsCadGapColours());
    fw::GraphicsContext::restoreGraphicsState();
}

void StandardPerspective::renderHighlightLayer(fw::Rect r)
{
    // Reads the context at once, so it needs an open pass. While the mouse button is down during a
    // tool's action, no highlight is drawn.
    FloorView* view = _renderContext->view;
    if (view && view->toolManager() && view->toolManager()->inMouseDown())
        return;
    if (!_renderContext->isDrawingToScreen)
        fw::logf("%s - %@", "-[StandardPerspective renderHighlightLayer:]", "!_renderContext->isDrawingToScreen");
    HighlightManager* highlights = view ? view->highlightManager() : nullptr;
    if (!highlights)
        return;
    const float zoom = _renderContext->zoomFactor;
    // At most one item is highlighted per pass.
    for (const PassItem& e : _passItems().all) {
        GraphicsBaseObject* item = e.item;
        if (item->isBeingDragged() || !highlights->highlightsItem(item) || !_passesCulling(e, r))
            continue;
        if (auto* gap = dynamic_cast<Gap*>(item)) {
            RenderItemHighlight(gap, zoom);
            return;
        }
        // Furniture whose values are being edited (a slider held in the inspector) is left alone.
        if (auto* piece = dynamic_cast<Furniture*>(item)) {
            if (!piece->isInReloadTriggeringEditing())
                continue;
            fw::GraphicsContext::saveGraphicsState();
            PlanFurnitureFrame(piece).concat();
            // Reuses the sketch of the piece in its present selection state, so the highlight
            // follows its real shape and not just its box.
            RenderFurnitureHighlight(piece, _furnitureSketch(piece, itemIsSelected(piece)).get(), zoom);
            fw::GraphicsContext::restoreGraphicsState();
            return;
        }
        // Exact classes again: a virtual wall or a derived node gets no highlight here, and the
        // search goes on with the next item.
        if (typeid(*item) == typeid(Node)) {
            RenderNodeHighlight(static_cast<Node*>(item), zoom);
            return;
        }
        if (typeid(*item) == typeid(Wall)) {
            RenderWall(static_cast<Wall*>(item), zoom);
            return;
        }
    }
}


double StandardPerspective::labelAngle(const MLine& line)
{
    double dx = line.end.x - line.start.x;
    // A nearly vertical line gets a tiny horizontal part, and an exactly vertical one a negative
    // part. A line from (0, 0) to (0, 10) thus reads about 90.00006 degrees, and a line of no
    // length reads 180.
    if (std::fabs(dx) < 1e-5)
        dx = dx > 0 ? 1e-5 : -1e-5;
    double a = std::atan2(line.end.y - line.start.y, dx) * 180.0 / M_PI;
    if (a < 0)
        a += 360;
    // A tiny negative angle plus 360 can round to exactly 360, which is brought back to 0 to keep
    // the result below 360.
    if (a >= 360)
        a -= 360;
    return a;
}

fw::AffineTransform StandardPerspective::labelFrame(const MLine& line, fw::Point origin, fw::Size textSize, float scale,
                                                    bool above)
{
    const fw::Point m((line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2);
    // A scale of zero or less would make the division meaningless and is taken as 1.
    const double s = scale > 0 ? scale : 1;
    // The steps apply in the order written: shrink the text, centre it on its width, turn it, then
    // move it to the line's middle. Turning after the move would swing the label away from the
    // line. A text of 60 by 12 at scale 2 above a line from (0, 0) to (100, 0), with origin (0,
    // 0), covers x 35 to 65 and y -6 to 0.
    fw::AffineTransform t = fw::AffineTransform::scaling(1 / s, 1 / s);
    t.appendTransform(fw::AffineTransform::translation(-textSize.width / s / 2, above ? -textSize.height / s : 0));
    t.appendTransform(fw::AffineTransform::rotationByDegrees(labelAngle(line)));
    t.appendTransform(fw::AffineTransform::translation(m.x, m.y));
    t.appendTransform(fw::AffineTransform::translation(-origin.x, -origin.y));
    return t;
}

void StandardPerspective::_drawLabel(const QString& text, fw::TextAttributes* attributes, const MLine& line,
                                     fw::Point origin, bool above)
{
    const fw::Color base = attributes->foregroundColor.value_or(fw::Color::calibratedWhite(0));
    // The colour is written back into the shared attribute set, so each label sets the alpha of
    // its own pass and does not rely on what the last one left.
    attributes->foregroundColor = base.colorWithAlphaComponent(_renderContext->opacity);
    const fw::Size size = PlanLabelSize(text, *attributes);
    // Dividing by the zoom keeps the label's size on screen constant: at zoom 2 and text scale 1,
    // a text 12 high takes 6 on the plan, which is 12 pixels again.
    const fw::AffineTransform frame =
        labelFrame(line, origin, size, _renderContext->textScale * _renderContext->zoomFactor, above);
    fw::GraphicsContext::saveGraphicsState();
    frame.concat();
    // A white halo round the glyphs: the label is drawn over the furniture and stays readable there.
    fw::TextAttributes halo = *attributes;
    halo.foregroundColor = fw::Color::calibratedWhite(1, 0.8 * _renderContext->opacity);
    // The eight copies lie about one text unit from the centre in all directions, since 0.7 on
    // both axes gives a distance of about 0.99. They go first so that the real text ends up on
    // top.
    for (const fw::Point offset : {fw::Point(-1, 0), fw::Point(1, 0), fw::Point(0, -1), fw::Point(0, 1),
                                   fw::Point(-0.7, -0.7), fw::Point(0.7, 0.7), fw::Point(-0.7, 0.7), fw::Point(0.7, -0.7)})
        fw::StringDrawing::drawAtPoint(text, offset, halo);
    fw::StringDrawing::drawAtPoint(text, fw::Point(), *attributes);
    fw::GraphicsContext::restoreGraphicsState();
}

void StandardPerspective::renderRoomLabelsLayer(fw::Rect)
{
    if (!_renderContext)
        return;
    // Queued while the ceilings were culled: drawn whatever this layer's rectangle.
    auto labels = std::move(_renderContext->roomLabels);
    _renderContext->roomLabels.clear();
    for (const auto& draw : labels)
        draw();
}

void StandardPerspective::_showCeilingDetails(CSelectable* room, fw::TextAttributes* nameAttributes,
                                              fw::TextAttributes* areaAttributes, bool skipEmptyName)
{
    const CeilingDetails& details = room->ceilingDetails();
    if (details.isEmpty())
        return;
    const MLine line = details.line();
    const QString name = room->name();
    const QString area = room->areaString();
    const fw::Point origin = room->origin();
    // Drawn in the labels layer, over the furniture: a label under a bed cannot be read.
    _renderContext->roomLabels.push_back([=, this] {
        // The area is drawn below the line even when the name above it is left out.
        if (!(skipEmptyName && name.isEmpty()))
            _drawLabel(name, nameAttributes, line, origin, true);
        _drawLabel(area, areaAttributes, line, origin, false);
    });
}

void StandardPerspective::RenderSelectionOutline(const fw::BezierPath& path, float zoom)
{
    // Width and dashes go on a copy, because the caller's path may be the item's own outline and
    // would keep them for its next drawing.
    fw::Ref<fw::BezierPath> copy = path.copy();
    copy->setLineWidth(2.0 / zoom);
    // Dashes of 4 pixels with gaps of 1, at any zoom.
    copy->setLineDash({4.0 / zoom, 1.0 / zoom}, 0);
    const fw::Color c = fw::Color::selectedControlColor();
    fw::Color::deviceRGB(c.redComponent(), c.greenComponent(), c.blueComponent(), 0.5).setFill();
    copy->fill();
    // A quarter of each component gives a dark shade of the same colour: 0.8 becomes 0.2.
    fw::Color::deviceRGB(c.redComponent() * 0.25, c.greenComponent() * 0.25, c.blueComponent() * 0.25, 1).setStroke();
    copy->stroke();
}

void StandardPerspective::_renderSelection(const fw::Rect& r)
{
    AccessorDoc* accessor = _renderContext->accessor;
    if (!accessor || !accessor->newSelection)
        return;
    const float zoom = _renderContext->zoomFactor;
    // Passing true culls the selection even in styles that otherwise draw every item.
    auto near = [&](GraphicsBaseObject* item) { return itemPassesCulling(item, r, true); };
    fw::Array& selection = *accessor->newSelection;
    // The selection is walked once per kind, in the order ceilings, walls, nodes, gaps. Small
    // items thus stay visible on top of the large ones, whatever order they were selected in.
    for (const fw::Value& v : selection)
        if (auto* ceiling = dynamic_cast<Ceiling*>(v.toObject())) {
            // An invalid ceiling is only logged; its outline is still drawn if it passes the
            // culling.
            if (!ceiling->isValid())
                fw::logf("%s - %@", "-[StandardPerspective _renderSelection:]",
                         "![(Ceiling*)item gboRefs].isMemberOfGraphicsLayer");
            if (!near(ceiling))
                continue;
            const PlanPolygon& inner = ceiling->innerPointPath();
            if (!inner.isEmpty())
                RenderSelectionOutline(*fw::BezierPath::bezierPathWithPolygon(inner.points()), zoom);
        }
    for (const fw::Value& v : selection)
        if (auto* wall = dynamic_cast<Wall*>(v.toObject()); wall && near(wall)) {
            // A virtual wall is outlined as the line between its nodes, so it is skipped if either
            // node is missing. Other walls use their outline, and show nothing without one.
            if (dynamic_cast<VirtualWall*>(wall)) {
                if (!wall->originNode() || !wall->destinationNode())
                    continue;
                auto line = fw::BezierPath::bezierPath();
                line->moveToPoint(wall->originNode()->origin());
                line->lineToPoint(wall->destinationNode()->origin());
                line->closePath();
                RenderSelectionOutline(*line, zoom);
            } else if (fw::BezierPath* outline = wall->intersectionPath()) {
                RenderSelectionOutline(*outline, zoom);
            }
        }
    for (const fw::Value& v : selection)
        if (auto* node = dynamic_cast<Node*>(v.toObject()); node && near(node)) {
            const double rad = node->zoomedNodeRadius(zoom);
            const fw::Point o = node->virtualOrigin();
            // The grey disc is aligned to the pixel grid. At zoom 2, with a centre of 10.3 and a
            // radius of 3, its left edge goes from 7.3 to 7.5 and its side is 6.
            const double side = nearestWhole(2 * rad * zoom) / zoom;
            const fw::Rect disc(nearestWhole((o.x - rad) * zoom) / zoom, nearestWhole((o.y - rad) * zoom) / zoom, side, side);
            fw::Color::lightGrayColor().setFill();
            fw::BezierPath::bezierPathWithOvalInRect(disc)->fill();
            // The dashed circle is centred on a whole plan unit plus a half instead: 10.3 becomes
            // 10.5.
            const fw::Point c(nearestWhole(o.x) + 0.5, nearestWhole(o.y) + 0.5);
            RenderSelectionOutline(*fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(c.x - rad, c.y - rad, 2 * rad, 2 * rad)),
                                   zoom);
        }
    for (const fw::Value& v : selection)
        if (auto* gap = dynamic_cast<Gap*>(v.toObject()); gap && near(gap))
            _renderGapSelection(gap, zoom);
}

void StandardPerspective::_renderGapSelection(Gap* gap, float zoom)
{
    const float w = float(gap->size().width), d = float(gap->size().height);
    // The corners lie around (0, 0), so that the rotation below turns the box about its own centre
    // before it is moved to the gap's origin.
    const std::vector<fw::Point> corners = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}};
    fw::Ref<fw::BezierPath> box = fw::BezierPath::bezierPath();
    // With a width or depth that is not a number, the corners are logged and box stays an empty
    // path, so the fill and stroke below paint nothing.
    if (std::isnan(w) || std::isnan(d)) {
        fw::logf("%s - %@ : %@, %@", "vbpAlloc", "invalid input!", "srRenderGap", "nan-values");
        for (const fw::Point& c : corners)
            fw::logf("%s - %@ : %f, %f", "vbpAlloc", "corner", c.x, c.y);
        fw::logf("");
    } else {
        box = fw::BezierPath::bezierPathWithPolygon(corners);
        fw::AffineTransform t = fw::AffineTransform::translation(gap->origin().x, gap->origin().y);
        t.rotateByDegrees(gap->rotationOrAngle());
        box->transformUsingAffineTransform(t);
    }
    const fw::Color c = fw::Color::selectedControlColor();
    fw::Color::deviceRGB(c.redComponent(), c.greenComponent(), c.blueComponent(), 0.5).setFill();
    box->fill();
    fw::Color::blackColor().setStroke();
    // Gaps get a thin solid black outline of one pixel, not the dashed one of the other selected
    // items.
    box->setLineWidth(1.0 / zoom);
    box->stroke();
}
