/*
 * Stands in for several selected furniture items as one box that can be turned, and keeps that box
 * in step with the selection. The rotate manager hears of a selection change and makes, keeps or
 * drops the representative, which it finds through the building's refs. On creation the boxes are
 * attached to the representative; they report their moves, turns and resizes back through the
 * small adapters at the end. In the other direction, a new rotation of the representative is
 * computed from the layout stored at its last reset and written to every graphics item. Two
 * guards, _inRotation and _suspend, keep those writes from coming back as reports.
 */
#include "Classes/FloorPlan/MultiSelectionRep.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/BuildingRefs.h"
#include "Classes/Building/Floor.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FurnitureRotateManager.h"
#include "Classes/FloorPlan/ModifierDragManager.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/FloorPlan/SnapGrid.h"
#include "Classes/Model/AccessorServices.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/SelectableBox.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Set.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

FW_DEFINE_CLASS(MultiSelectionRep, Selectable, fw::NotArchivable)

namespace {
FurnitureRotateManager* msrRotateManager(GraphicsView* floorView)
{
    FloorView* view = FloorView::of(floorView);
    return view ? view->furnitureRotateManager() : nullptr;
}

// Services without a running transaction yield no manager; the callers then turn the items without
// snapping.
FurnitureRotateManager* msrRotateManager(AccessorServices* services)
{
    AccessorDoc* accessor = services ? services->transaction() : nullptr;
    return accessor ? msrRotateManager(accessor->floorView) : nullptr;
}

// Entries that are not graphics objects are left out, so the list can be shorter than the array.
// The refs keep the objects alive as long as the list exists.
std::vector<fw::Ref<GraphicsBaseObject>> msrObjects(const fw::Array& items)
{
    std::vector<fw::Ref<GraphicsBaseObject>> list;
    for (const fw::Value& v : items.values())
        if (auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject()))
            list.emplace_back(item);
    return list;
}

const char* const kMSRForbidden = "%s - call forbidden! '%@'";
}  // namespace

// Wrong calls, during a rotation or with fewer than two items, are logged but still carried out.
// The array is copied, so later changes to the caller's array do not reach this object, and _items
// must be set before _resetGeometry, which measures it.
MultiSelectionRep* MultiSelectionRep::initWithAccessor(AccessorFloor& accessor, const fw::Array& items)
{
    static const char* const op = "-[MultiSelectionRep initWithAccessor:items:]";
    initWithGraphicsLayer(accessor.building);
    if (FurnitureRotateManager* rotate = msrRotateManager(accessor.floorView); rotate && rotate->inRotating())
        fw::logf("%s - %@", op, QStringLiteral("forbidden ([FurnitureRotateManager inRotating])"));
    if (items.count() < 2)
        fw::logf("%s - %@ : %i", op, QStringLiteral("invalid item count"), int(items.count()));
    // The first item leads: its reports alone move or turn the box, and it is recognised by
    // identity.
    _firstItem = items.firstObject().toObject();
    _items = items.copy();
    _resetGeometry();
    return this;
}

// Takes the items' present layout as the new rotation 0. Centres are stored relative to the corner
// of the common box, so they stay valid when the box moves: with the corner at (100, 50), a centre
// at (130, 90) is kept as (30, 40).
void MultiSelectionRep::_resetGeometry()
{
    _originalItemCentersRelativeToMSROrigin.clear();
    _originalItemRotations.clear();
    _initialCloseBounds = Floor::closeBoundsForItems(*_items);
    _initialRotation = 0;
    _inRotation = false;
    _suspend = 0;
    const fw::Point o = _initialCloseBounds.origin;
    for (const fw::Value& v : _items->values()) {
        if (!dynamic_cast<SelectableBox*>(v.toObject()))
            fw::logf("%s - %@", "-[MultiSelectionRep _resetGeometry]", QStringLiteral("invalid item in multi selection"));
        // An item of another type still gets an entry of zeros, because _setItemsRotationTo pairs
        // both lists with _items by index.
        auto* item = dynamic_cast<GraphicsBaseObject*>(v.toObject());
        const fw::Point c = item ? item->centerPoint() : fw::Point();
        _originalItemCentersRelativeToMSROrigin.emplace_back(c.x - o.x, c.y - o.y);
        _originalItemRotations.push_back(item ? item->rotation() : 0.0f);
    }
    _properties->setObject(fw::Value(_initialCloseBounds.origin), "origin");
    _properties->setObject(fw::Value(_initialCloseBounds.size), "size");
    _properties->setObject(fw::Value(_initialRotation), "rotation");
    _properties->setObject(fw::Value(0.0f), "minrotation");
    _properties->setObject(fw::Value(360.0f), "maxrotation");
    invalidateBounds();
}

// ---------------------------------------------------------------------------
// Following the first item

void MultiSelectionRep::didMoveAboutVector(fw::Point vector, SelectableBox* item)
{
    // When the whole selection moves, each attached box may report the same vector; counting the
    // first item alone shifts the box once instead of once per item. Reports that come from this
    // object's own turning are dropped too.
    if (_inRotation || _suspend > 0 || static_cast<fw::Object*>(item) != _firstItem)
        return;
    if (_items->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(item))) == fw::Array::NotFound) {
        fw::logf("%s - %@", "-[MultiSelectionRep didMoveAboutVector:selectableBox:]",
                 QStringLiteral("selectable box not contained in items"));
        return;
    }
    const fw::Point o = origin();
    ObjectExt::bcPutPoint(this, fw::Point(o.x + vector.x, o.y + vector.y), QStringLiteral("properties.origin"));
}

void MultiSelectionRep::didRotateAboutAngle(float angle, SelectableBox* item)
{
    if (_inRotation || _suspend > 0 || static_cast<fw::Object*>(item) != _firstItem)
        return;
    if (_items->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(item))) == fw::Array::NotFound) {
        fw::logf("%s - %@", "-[MultiSelectionRep didRotateAboutAngle:selectableBox:]",
                 QStringLiteral("selectable box not contained in items"));
        return;
    }
    // The angle is a step, not a target: 350 plus 20 is stored as 10.
    ObjectExt::bcPutFloat(this, float(SGNormalizeAngle(rotation() + angle)), QStringLiteral("properties.rotation"));
}

// Unlike moves and turns, a resize of any member counts, since each one can change the common box.
// The measuring starts afresh, so the rotation returns to 0.
void MultiSelectionRep::didResize(SelectableBox*)
{
    if (!_inRotation && _suspend <= 0)
        _resetGeometry();
}

// ---------------------------------------------------------------------------
// Turning the items

void MultiSelectionRep::_setItemsRotationTo(float r)
{
    // Writing to the items makes the attached boxes report back; while suspended, those reports
    // neither move the box nor reset the stored layout in the middle of the loop.
    beginSuspend();
    // The angle since the stored layout, kept from going negative: with a start of 0 it is r
    // itself, with a start of 350 and r of 10 it would be 20.
    const float delta = r >= _initialRotation ? r - _initialRotation : r + 360.0f - _initialRotation;
    const size_t n = size_t(_items->count());
    // Both lists are read by index below, so a length that differs from _items stops the turn.
    // This exit has to end the suspension as well, or later reports would stay ignored.
    if (n != _originalItemRotations.size() || n != _originalItemCentersRelativeToMSROrigin.size()) {
        fw::logf("%s - %@", "-[MultiSelectionRep _setItemsRotationTo:]",
                 QStringLiteral("allItemCount != [_originalRotations count]"));
        endSuspend();
        return;
    }
    const fw::Point o = origin();
    const fw::Size s = size();
    // The pivot is the centre of the unturned box at its current origin.
    const fw::Point p(o.x + s.width / 2, o.y + s.height / 2);
    for (size_t i = 0; i < n; ++i) {
        auto* item = dynamic_cast<GraphicsBaseObject*>(_items->objectAtIndex(qint64(i)).toObject());
        if (!item)
            continue;
        // Each call starts from the stored layout rather than from where the item is now, so
        // rounding errors do not add up over a long drag.
        const fw::Point c = _originalItemCentersRelativeToMSROrigin[i];
        const fw::Point v(c.x + o.x - p.x, c.y + o.y - p.y);
        // Worked case: a box at (0, 0) of 200 by 100 has its pivot at (100, 50). A stored centre
        // of (150, 50) gives v = (50, 0) and rho = 50; with delta 90 the new centre is (100, 100).
        const double w = SGNormalizeAngle(AngleFromPointToPoint(fw::Point(), v) + delta) * M_PI / 180.0;
        const double rho = std::hypot(v.x, v.y);
        // The item turns about its own centre by the same delta that carries the centre round the
        // pivot, so the group keeps its shape.
        ObjectExt::bcPutFloat(item, float(SGNormalizeAngle(_originalItemRotations[i] + delta)),
                              QStringLiteral("properties.rotation"));
        item->setCenter(fw::Point(p.x + rho * std::cos(w), p.y + rho * std::sin(w)));
    }
    endSuspend();
}

void MultiSelectionRep::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    // Setting the rotation by key path is what turns the items. The normalised value is stored in
    // place of the given one, and the same value goes to the items.
    if (keyPath == QLatin1String("properties.rotation")) {
        const float r = float(SGNormalizeAngle(value.toFloat()));
        Selectable::setValueForKeyPath(fw::Value(r), keyPath);
        _setItemsRotationTo(r);
        invalidateBounds();
        return;
    }
    Selectable::setValueForKeyPath(value, keyPath);
    // A new origin redraws the box but does not move the items; they are moved by others and this
    // object follows.
    if (keyPath == QLatin1String("properties.origin"))
        invalidateBounds();
}

// ---------------------------------------------------------------------------
// Geometry

fw::Point MultiSelectionRep::centerPoint()
{
    const fw::Point o = origin();
    const fw::Size s = size();
    return fw::Point(o.x + s.width / 2, o.y + s.height / 2);
}

fw::Rect MultiSelectionRep::bounds(float zoomFactor)
{
    // The last argument shrinks as the zoom grows, 44 at zoom 1 and 22 at zoom 2, so it stays the
    // same size on screen.
    return BoundsOfRotatedRect(fw::Rect(origin(), size()), rotation(), float(44.0 / zoomFactor));
}

fw::Rect MultiSelectionRep::closeBounds()
{
    if (_items->isEmpty()) {
        fw::logf("%s - %@", "-[MultiSelectionRep closeBounds]", QStringLiteral("no items"));
        return fw::Rect();
    }
    // Measured from the items as they lie now, whereas bounds() works from the stored origin, size
    // and rotation.
    return Floor::closeBoundsForItems(*_items);
}

// Maps box coordinates, with (0, 0) at the unturned corner, to the plan. A point is first shifted
// by o - c, then turned, then moved to the centre. With origin (100, 100), size 40 by 20 and
// rotation 90, the corner becomes (-20, -10), then (10, -20), and ends at (130, 90).
fw::AffineTransform MultiSelectionRep::affineTransform(float)
{
    const fw::Point c = centerPoint(), o = origin();
    fw::AffineTransform t = fw::AffineTransform::translation(c.x, c.y);
    t.rotateByDegrees(rotation());
    t.translateXBy(o.x - c.x, o.y - c.y);
    return t;
}

std::vector<fw::Point> MultiSelectionRep::rotateHandlePositions(float zoomFactor)
{
    return SelectableBox::rotateHandlePositions(zoomFactor, _initialCloseBounds.size);
}

fw::Rect MultiSelectionRep::doGetMoveHandleInvalRect(float zoomFactor)
{
    // The area is a square round the centre, so its place does not depend on the angle; only its
    // size does.
    const fw::Point c = centerPoint();
    const fw::Size maxSize = maximumFrameSize();
    const double m = std::max(maxSize.width, maxSize.height);
    const double r = SGNormalizeAngle(rotation());
    // The quarter turn belonging to the angle; the limits fall to the lower quarter, so 45 gives 0
    // and 135 gives 90.
    const double q = (r <= 45 || r >= 315) ? 0 : (r <= 135 ? 90 : (r <= 225 ? 180 : 270));
    float f = float(1.5 * m);
    // On a quarter turn the area is larger. With a maximum frame of 200 by 100, f is 300; at
    // rotation 90 it becomes 540, and at zoom 1 the square is 1090 wide.
    if (std::fabs(r - q) < 0.1)
        f *= 1.8f;
    const double grow = 5.0 / zoomFactor;
    return fw::Rect(c.x - f - grow, c.y - f - grow, 2.0 * f + 2 * grow, 2.0 * f + 2 * grow);
}

void MultiSelectionRep::calculateSortLevel(AccessorServices*) { setSortLevel(800000); }

// ---------------------------------------------------------------------------
// Handle rotation

float MultiSelectionRep::rotateHandleAtIndex(int, float byDegree, AccessorServices* accessor)
{
    // The old angle has to be read before the turn, because the result is the step really made:
    // from 40 by 3 with a snap to 45, it returns 5.
    const float old = rotation();
    float snapped = float(SGNormalizeAngle(old + byDegree));
    if (FurnitureRotateManager* rotate = msrRotateManager(accessor))
        snapped = rotate->snapRotation(snapped);
    // Despite its name, this call is given the snapped target angle, not the step.
    rotateObjectBy(snapped, accessor);
    return snapped - old;
}

void MultiSelectionRep::beginRotateObject(AccessorServices* accessor)
{
    static const char* const op = "-[MultiSelectionRep beginRotateObject:]";
    // From here until endRotateObject the reports of the attached boxes are ignored. Each begin
    // needs its end, also when the undo part below gives up early.
    _inRotation = true;
    if (accessor)
        accessor->BeginUpdateItems(msrObjects(*_items), QString::fromLatin1(op));
    if (FurnitureRotateManager* rotate = msrRotateManager(accessor)) {
        // The rotate manager is given this representative as the single turning object, not the
        // items inside it.
        auto alone = fw::make<fw::Array>();
        alone->addObject(fw::Value(static_cast<fw::Object*>(this)));
        rotate->beginRotateFurniture(this, *alone);
    }
    invalidateBounds();
    // Without a facade the rotation still goes on, just with no undo step prepared.
    IPlanItemUndo* facade = fw::Seam<IDocumentServices>::get().undoFacade(document());
    if (!facade) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("undoFacade"));
        return;
    }
    // The undo step records the rotation of the members rather than that of this object.
    std::vector<fw::Ref<Selectable>> items;
    for (const fw::Value& v : _items->values())
        if (auto* item = dynamic_cast<Selectable*>(v.toObject()))
            items.emplace_back(item);
    facade->prepareUndoChangeProperties(items, QStringLiteral("rotation"), getEditorTitleForKey(QStringLiteral("rotation")),
                                        doGetDesiredUndoCmdSelectionMode(), doGetDesiredACClass(), accessor);
}

void MultiSelectionRep::endRotateObject(AccessorServices* accessor)
{
    if (FurnitureRotateManager* rotate = msrRotateManager(accessor))
        rotate->endRotateFurniture(this);
    // The list is built from the same _items as in beginRotateObject, so the begin and end of the
    // update name the same objects.
    if (accessor)
        accessor->EndUpdateItems(msrObjects(*_items), QStringLiteral("-[MultiSelectionRep endRotateObject:]"));
    invalidateBounds();
    // Cleared last, so that reports set off by the calls above are still ignored.
    _inRotation = false;
}

// Rotation is the one property offered for editing; other keys answer null.
fw::Ref<fw::Dictionary> MultiSelectionRep::uiPropertiesForKey(const QString& key)
{
    if (key != QLatin1String("rotation"))
        return nullptr;
    auto d = fw::make<fw::Dictionary>();
    d->setObject(fw::Value(QStringLiteral("GeometryField")), "editorClass");
    d->setObject(fw::Value(fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_ITEM_ROTATION"), QString(""), QString())),
                 "editorTitle");
    d->setObject(fw::Value(true), "circular");
    d->setObject(fw::Value(QStringLiteral("proportional_modes")), "enumGroup");
    return d;
}

// ---------------------------------------------------------------------------
// Refused calls

void MultiSelectionRep::translateAbout(fw::Point) { _logUnimplemented("-[MultiSelectionRep translateAbout:]"); }

// A representative cannot be a member of another one, so the call is logged and changes nothing.
void MultiSelectionRep::setAttachedMultiSelectionRep(MultiSelectionRep*)
{
    fw::logf(kMSRForbidden, "-[MultiSelectionRep setAttachedMultiSelectionRep:]",
             QStringLiteral("MultiSelectionRep would become sub item of MultiSelectionRep"));
}

// The representative belongs to the current selection and is not meant for archives. Encoding and
// decoding log this but still run the base class, while the two after-decoding steps below do
// nothing beyond the log.
void MultiSelectionRep::encodeWithCoder(fw::KeyedArchiver& coder)
{
    fw::logf(kMSRForbidden, "-[MultiSelectionRep encodeWithCoder:]", QStringLiteral("INVALID TO EN- / DECODE"));
    Selectable::encodeWithCoder(coder);
}

bool MultiSelectionRep::initWithCoder(fw::KeyedUnarchiver& coder)
{
    fw::logf(kMSRForbidden, "-[MultiSelectionRep initWithCoder:]", QStringLiteral("INVALID TO EN- / DECODE"));
    return Selectable::initWithCoder(coder);
}

void MultiSelectionRep::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices*)
{
    fw::logf(kMSRForbidden, "-[MultiSelectionRep afterDecodingSetDocumentAndBuildingFromDocument:]",
             QStringLiteral("INVALID TO EN- / DECODE"));
}

void MultiSelectionRep::afterDecodingAddToScene(IDocumentScene*, AccessorServices*)
{
    fw::logf(kMSRForbidden, "-[MultiSelectionRep afterDecodingAddToScene:accessor:]", QStringLiteral("INVALID TO EN- / DECODE"));
}

// ---------------------------------------------------------------------------
// The rotate manager

static void setupMultiSelectionRotateManager(fw::Class& c)
{
    // The update graph's selection updater tells it by name.
    c.addMethod("selectionDidChange:", [](fw::Object* o, const fw::Arguments& a) {
        // A call without an argument, or with services that have no transaction, is dropped
        // silently. The cast below relies on the method being registered for this class.
        AccessorServices* services = a.empty() ? nullptr : AccessorServices::unwrap(a[0]);
        if (AccessorDoc* accessor = services ? services->transaction() : nullptr)
            static_cast<MultiSelectionRotateManager*>(o)->selectionDidChange(*accessor);
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(MultiSelectionRotateManager, PendingManager, fw::NotArchivable, setupMultiSelectionRotateManager)

MultiSelectionRotateManager::~MultiSelectionRotateManager() = default;

// The manager keeps no pointer of its own. Looking in the building's refs each time means that a
// representative removed elsewhere is not found any more; the answer is null without a view, a
// building or a representative.
MultiSelectionRep* MultiSelectionRotateManager::multiSelectionRep() const
{
    Building* building = _floorView ? _floorView->building() : nullptr;
    return building ? dynamic_cast<MultiSelectionRep*>(building->buildingRefs().multiSelectionRep.get()) : nullptr;
}

// Sources are tried in order: the given accessor if it is a floor accessor, the current one, then
// a new one for the selected floor. With no selected floor the work is not run at all.
void MultiSelectionRotateManager::_withFloorAccessor(AccessorDoc* given, const std::function<void(AccessorFloor&)>& work)
{
    if (auto* live = dynamic_cast<AccessorFloor*>(given)) {
        work(*live);
        return;
    }
    if (AccessorFloor* current = GetCurrentAccessorFloor()) {
        work(*current);
        return;
    }
    Building* building = _floorView ? _floorView->building() : nullptr;
    if (!building || !building->selectedFloor())
        return;
    // Lives until the end of this function, so the work must not keep the reference.
    AccessorFloor made(building->selectedFloor(), 37, true);
    work(made);
}

void MultiSelectionRotateManager::selectionDidChange(AccessorDoc& accessor)
{
    // While a rotation runs, the representative being turned must not be replaced; the change of
    // selection is passed over.
    FurnitureRotateManager* rotate = _floorView ? _floorView->furnitureRotateManager() : nullptr;
    if (rotate && rotate->inRotating())
        return;
    // A copy, so that changes to the staged list while the old representative is dropped cannot
    // alter what the new one is built from.
    const fw::Ref<fw::Array> selection = SnapStagedSelection(accessor).copy();
    // At least two items, and each of them furniture: two chairs qualify, two chairs and a wall do
    // not.
    bool allFurniture = selection->count() > 1;
    for (const fw::Value& v : selection->values())
        allFurniture = allFurniture && dynamic_cast<Furniture*>(v.toObject());
    // An accessor is made only when there is something to make or drop.
    MultiSelectionRep* rep = multiSelectionRep();
    if (!allFurniture && !rep)
        return;
    // The same members in another order keep the existing representative, and with it the rotation
    // reached so far; a rebuilt one would start at 0 again.
    if (allFurniture && rep) {
        fw::Set now, held;
        for (const fw::Value& v : selection->values())
            now.addObject(v);
        for (const fw::Value& v : rep->items().values())
            held.addObject(v);
        if (now.isSubsetOfSet(held) && held.isSubsetOfSet(now))
            return;
    }
    _withFloorAccessor(&accessor, [&](AccessorFloor& floorAccessor) {
        if (allFurniture)
            _setUp(*selection, floorAccessor);
        else
            _shutDown(floorAccessor);
    });
}

void MultiSelectionRotateManager::_setUp(const fw::Array& selection, AccessorFloor& accessor)
{
    // The refs have room for one representative, so the old one goes before the new one is made.
    _shutDown(accessor);
    FloorItemFactory::createMultiSelectionRep(selection, accessor);
}

void MultiSelectionRotateManager::_shutDown(AccessorFloor& accessor)
{
    // Without a representative this does nothing, so _setUp can call it unconditionally.
    if (MultiSelectionRep* rep = multiSelectionRep())
        FloorItemFactory::deleteMultiSelectionRep(rep, accessor);
}

void MultiSelectionRotateManager::removeFromDocument()
{
    // The document is going: without a live floor accessor the representative is only let go.
    if (MultiSelectionRep* rep = multiSelectionRep()) {
        if (AccessorFloor* current = GetCurrentAccessorFloor()) {
            _shutDown(*current);
        } else if (Building* building = _floorView ? _floorView->building() : nullptr) {
            // Detaching reads the representative's items, so it comes before the ref is cleared,
            // which may free the object. Without it the boxes would remain attached to a
            // representative that the building has let go.
            planMultiSelectionReps().detachRep(rep);
            building->buildingRefs().multiSelectionRep = nullptr;
        }
    }
    PendingManager::removeFromDocument();
}

// The given rectangle is not used; the whole box is drawn each time.
void MultiSelectionRotateManager::drawRect(fw::Rect, AccessorDoc& accessor)
{
    MultiSelectionRep* rep = multiSelectionRep();
    if (!rep)
        return;
    FurnitureRotateManager* rotate = _floorView ? _floorView->furnitureRotateManager() : nullptr;
    const bool highlightCentre = !(rotate && rotate->inRotating());
    // A zoom of 0 or less counts as 1, which keeps the divisions below valid.
    const double z = accessor.zoomFactor > 0 ? accessor.zoomFactor : 1;
    // The stored size is used rather than closeBounds(), whose extent would change while the items
    // turn.
    const fw::Rect r(rep->origin(), rep->initialCloseBounds().size);
    const fw::Point c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    const float rotation = rep->rotation();

    // The turn applies to the box and its centre dot alone. It is undone before the arrows are
    // drawn, since their points are already turned by the transform below.
    fw::GraphicsContext::saveGraphicsState();
    fw::AffineTransform turn = fw::AffineTransform::translation(c.x, c.y);
    turn.rotateByDegrees(rotation);
    turn.translateXBy(-c.x, -c.y);
    turn.concat();
    const fw::Color selected = fw::Color::selectedControlColor();
    auto box = fw::BezierPath::bezierPathWithRect(r);
    fw::Color::deviceRGB(selected.red, selected.green, selected.blue, 0.5).setFill();
    box->fill();
    selected.setStroke();
    // Lengths divided by z keep their size on screen: the line is 2 units wide at zoom 1 and 0.5
    // at zoom 4.
    box->setLineWidth(2.0 / z);
    box->stroke();
    if (highlightCentre) {
        const double d = 3.0 / z;
        selected.setFill();
        fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(c.x - d, c.y - d, 2 * d, 2 * d))->fill();
    }
    fw::GraphicsContext::restoreGraphicsState();

    // The rectangle's two sides with their lengths, along the turned edges.
    const fw::AffineTransform place = rep->affineTransform(float(z));
    auto at = [&](double x, double y) { return place.transformPoint(fw::Point(x, y)); };
    const double w = r.size.width, h = r.size.height, off = 20.0 / z;
    // Both lines lie outside the box by off, 10 plan units at zoom 2: one above the upper edge
    // from left to right, the other beside the left edge from y = h up to 0.
    const fw::Point up = at(0, -off), upEnd = at(w, -off), left = at(-off, h), leftEnd = at(-off, 0);
    // Subtracting the placed corner removes the shift and leaves the turned outward direction, of
    // length off.
    const fw::Point nUp = fw::Point(up.x - at(0, 0).x, up.y - at(0, 0).y);
    // Taken from leftEnd, which lies level with the corner; left is further along the edge by h
    // and would give a slanted direction.
    const fw::Point nLeft = fw::Point(leftEnd.x - at(0, 0).x, leftEnd.y - at(0, 0).y);
    _RenderArrows(1, 1, up, upEnd, nUp, float(z), 1, 1, 0);
    _RenderArrows(1, 1, left, leftEnd, nLeft, float(z), 1, 1, 0);
}

// ---------------------------------------------------------------------------
// The seams: the factory makes the representative, the attached boxes tell it of their changes.

namespace {
// Attaching comes after the init, so a box can report only to a representative whose layout is
// already measured. The returned ref hands the new object to the caller.
struct MSRFactory final : IMultiSelectionReps {
    fw::Ref<fw::Object> makeAttachedRep(const fw::Array& items, AccessorFloor& accessor) override
    {
        auto rep = fw::make<MultiSelectionRep>();
        rep->initWithAccessor(accessor, items);
        for (const fw::Value& v : items.values())
            if (auto* box = dynamic_cast<SelectableBox*>(v.toObject()))
                box->setAttachedMultiSelectionRep(rep.get());
        return rep;
    }
    void detachRep(fw::Object* object) override
    {
        auto* rep = dynamic_cast<MultiSelectionRep*>(object);
        if (!rep)
            return;
        // A box that is no longer part of a representative is left alone, and an object of another
        // type is ignored above.
        for (const fw::Value& v : rep->items().values())
            if (auto* box = dynamic_cast<SelectableBox*>(v.toObject()); box && box->isPartOfMultiSelectionRep())
                box->setAttachedMultiSelectionRep(nullptr);
    }
};

// Passes reports on to the representative; a null one is accepted and ignored, so a caller need
// not check.
struct MSRFollowing final : IMultiSelectionRep {
    void didMoveAboutVector(MultiSelectionRep* rep, fw::Point vector, SelectableBox* box) override
    {
        if (rep)
            rep->didMoveAboutVector(vector, box);
    }
    void didRotateAboutAngle(MultiSelectionRep* rep, float angle, SelectableBox* box) override
    {
        if (rep)
            rep->didRotateAboutAngle(angle, box);
    }
    void didResize(MultiSelectionRep* rep, SelectableBox* box) override
    {
        if (rep)
            rep->didResize(box);
    }
};
}  // namespace

IMultiSelectionReps& planMultiSelectionReps()
{
    // Made on the first call and kept until the program ends; it has no state of its own, so all
    // callers can share it.
    static MSRFactory shared;
    return shared;
}

IMultiSelectionRep& planMultiSelectionRepFollowing()
{
    static MSRFollowing shared;
    return shared;
}
