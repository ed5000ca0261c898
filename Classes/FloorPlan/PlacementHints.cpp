/*
 * Draws the translucent picture that follows the mouse while a placing tool is active. The picture
 * is built lazily by whichever call first needs it and is dropped when the zoom, the render style,
 * the door or window mode or the wall under the mouse changes, so the next use builds it afresh.
 * The base class handles the cursor, the repaint areas and the drawing; GapHintManager overrides
 * the cursor update to snap onto a wall, and the build to match that wall's thickness. Observation
 * starts in documentDidLoad and has to be undone in documentWillClose or the destructor.
 */
#include "Classes/FloorPlan/PlacementHints.h"

#include "Classes/Base/LineGeometry.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/FloorPlan/FloorView.h"
#include "Classes/FloorPlan/FloorViewDocument.h"
#include "Classes/FloorPlan/GapTools.h"
#include "Classes/FloorPlan/PlanRendering.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/PlanSymbolSeams.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Model/ILibDataFactory.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

FW_DEFINE_CLASS(XMLSelectableHintManager, PendingMouseManager, fw::NotArchivable)
FW_DEFINE_CLASS(GapHintManager, XMLSelectableHintManager, fw::NotArchivable)

namespace {
const QString kHintZoomKeyPath = QStringLiteral("properties.zoomIndex");
const double kHintOpacity = 0.66;

// The model's default width and depth in the editor, empty when the library has no such model.
fw::Size hintModelSize(IFloorViewDocument* document, const QString& incompletePath)
{
    // A missing document, model, factory or library entry ends in an empty size, which both
    // _buildImage versions take as a reason to build nothing.
    IModelDocument* model = document ? document->modelDocument() : nullptr;
    ILibDataFactory* factory = model ? model->libDataFactory() : nullptr;
    ILibraryModels& models = fw::Seam<ILibraryModels>::get();
    fw::Object* libData = factory ? factory->libDataObjectForIncompletePath(incompletePath) : nullptr;
    return libData ? models.sizeInEditorOf(libData) : fw::Size();
}

// One pixel at least along each side, logged when the model is smaller than that.
double hintPixels(double value, const char* what)
{
    // Keeps a tiny model or a far zoomed-out plan from asking for an empty image: a width of 30 at
    // zoom 0.01 gives 0.3 pixels and is raised to 1.
    if (value >= 1.0)
        return value;
    fw::logf("%s - %@", "-[GapHintManager _buildImage]", QString::fromLatin1(what));
    return 1.0;
}
}  // namespace

// ---------------------------------------------------------------------------
// XMLSelectableHintManager

XMLSelectableHintManager* XMLSelectableHintManager::initWithAccessor(AccessorDoc& accessor)
{
    PendingMouseManager::initWithAccessor(accessor);
    _cursor = fw::Point(-1, -1);
    _itemSize = fw::Size();
    _active = false;
    return this;
}

XMLSelectableHintManager::~XMLSelectableHintManager()
{
    // Covers a manager destroyed without documentWillClose. The owner is a plain pointer, so it
    // must still be alive here.
    if (_observing) {
        if (_observedOwner)
            _observedOwner->removeObserver(this, kHintZoomKeyPath);
        Preferences::removeListener<PerspectiveIndexPreference>(this);
    }
}

void XMLSelectableHintManager::documentDidLoad(AccessorDoc&)
{
    fw::Object* owner = _document ? _document->propertiesOwner() : nullptr;
    if (!owner) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectableHintManager documentDidLoad:]", QStringLiteral("_document"));
        return;
    }
    // A repeated load must not register twice, since documentWillClose removes each registration
    // just once.
    if (_observing)
        return;
    _observing = true;
    // The owner is remembered so that the removal goes to the very object that was observed,
    // without asking the document again.
    _observedOwner = owner;
    owner->addObserver(this, kHintZoomKeyPath, 0);
    Preferences::addListener<PerspectiveIndexPreference>(this);
}

void XMLSelectableHintManager::documentWillClose(AccessorDoc&)
{
    if (!_document) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectableHintManager documentWillClose:]", QStringLiteral("_document"));
        return;
    }
    if (!_observing)
        return;
    _observing = false;
    if (_observedOwner)
        _observedOwner->removeObserver(this, kHintZoomKeyPath);
    _observedOwner = nullptr;
    Preferences::removeListener<PerspectiveIndexPreference>(this);
}

void XMLSelectableHintManager::observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*)
{
    // The picture's pixel size depends on the zoom, so it is dropped here and rebuilt by the next
    // draw or size query.
    _releaseImage();
}

void XMLSelectableHintManager::preferenceDidChange(PerspectiveIndexPreference) { _releaseImage(); }

void XMLSelectableHintManager::setActive(bool active)
{
    _active = active;
    // Repaints the whole view, so switching off also wipes the last picture wherever it was drawn.
    if (_floorView)
        _floorView->setNeedsDisplay(true);
}

float XMLSelectableHintManager::_zoom() const
{
    // The zoom is used as a divisor throughout, hence the lower bound of 0.01. Without a view the
    // scale is one pixel per plan unit.
    return _floorView ? std::max(0.01f, _floorView->zoomFactor()) : 1.0f;
}

fw::Size XMLSelectableHintManager::imageSize()
{
    if (!_image)
        _buildImage();
    return _image ? fw::Size(_image->pixelsWide(), _image->pixelsHigh()) : fw::Size();
}

fw::Size XMLSelectableHintManager::itemSize()
{
    if (!_image)
        _buildImage();
    return _itemSize;
}

double XMLSelectableHintManager::doGetAngle()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[XMLSelectableHintManager doGetAngle]", className());
    return 0;
}

QString XMLSelectableHintManager::doGetIncompletePath()
{
    fw::logf("%s - has to be overwritten by subclasses! ('%@')", "-[XMLSelectableHintManager doGetIncompletePath]",
             className());
    return QString();
}

void XMLSelectableHintManager::_buildImage()
{
    const QString path = doGetIncompletePath();
    // The base class's own doGetIncompletePath returns an empty path, so a subclass that does not
    // override it gets a log line and no picture.
    if (path.isEmpty())
        return;
    const fw::Size size = hintModelSize(_document, path);
    if (size.width <= 0 || size.height <= 0)
        return;
    IModelDocument* model = _document ? _document->modelDocument() : nullptr;
    PlanSketchRequest request;
    request.incompletePath = path;
    request.width = size.width;
    request.height = size.height;
    request.zoomFactor = _zoom();
    request.document = model ? model->myDocument() : nullptr;
    request.cacheKey = QStringLiteral("placement hint ") + path;
    _image = fw::Seam<IPlanSymbols>::get().furnitureSketch(request);
    if (!_image)
        return;
    const float z = _zoom();
    // Turns pixels back into plan units: a picture 120 pixels wide at zoom 2 covers 60 units.
    _itemSize = fw::Size(_image->pixelsWide() / z, _image->pixelsHigh() / z);
}

void XMLSelectableHintManager::_releaseImage()
{
    _image = nullptr;
    _itemSize = fw::Size();
}

fw::Rect XMLSelectableHintManager::_pictureRectAt(fw::Point c) const
{
    if (!_image)
        return fw::Rect();
    const float z = _zoom();
    // A picture of 120 by 40 pixels at zoom 2, centred on (100, 100), gives the rectangle with
    // origin (70, 90) and size 60 by 20.
    const double w = _image->pixelsWide() / z, h = _image->pixelsHigh() / z;
    return fw::Rect(c.x - w / 2, c.y - h / 2, w, h);
}

fw::Rect XMLSelectableHintManager::bounds()
{
    // Does not build the picture, so the result is also empty between a release and the next draw.
    if (!_active || !_image)
        return fw::Rect();
    // The margin is 20 pixels on screen whatever the zoom, which is 10 plan units at zoom 2. The
    // negative inset below grows the rectangle.
    const double grow = 20.0 / _zoom();
    return fw::insetRect(_pictureRectAt(_cursor), -grow, -grow);
}

void XMLSelectableHintManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    if (!_active)
        return;
    // Saved before setCursor overwrites it, because the repaint has to cover the place the picture
    // leaves as well as the one it enters.
    const fw::Point old = _cursor;
    setCursor(p);
    setInvalRectForLastCursor(old, accessor);
}

void XMLSelectableHintManager::setInvalRectForLastCursor(fw::Point oldCursor, AccessorDoc&)
{
    if (!_active)
        return;
    if (!_image)
        _buildImage();
    if (!_image) {
        fw::logf("%s - %@ == NULL", "-[XMLSelectableHintManager setInvalRectForLastCursor:accessor:]",
                 QStringLiteral("_image"));
        return;
    }
    const double grow = 20.0 / _zoom();
    const fw::Rect area = fw::insetRect(fw::unionRect(_pictureRectAt(oldCursor), _pictureRectAt(_cursor)), -grow, -grow);
    if (_floorView)
        _floorView->invalidateModelBounds(area);
}

void XMLSelectableHintManager::drawRect(fw::Rect, AccessorDoc&)
{
    if (!_active)
        return;
    if (!_image)
        _buildImage();
    if (!_image)
        return;
    const float z = _zoom();
    const double w = _image->pixelsWide() / z, h = _image->pixelsHigh() / z;
    // The origin moves to the cursor before the turn, so the picture, drawn around (0, 0) below,
    // rotates about its own centre.
    fw::AffineTransform t = fw::AffineTransform::translation(_cursor.x, _cursor.y);
    t.rotateByDegrees(doGetAngle());
    fw::GraphicsContext::saveGraphicsState();
    t.concat();
    _image->drawInRect(fw::Rect(-w / 2, -h / 2, w, h), fw::Rect(), fw::CompositingOperation::SourceOver, kHintOpacity);
    fw::GraphicsContext::restoreGraphicsState();
}

void XMLSelectableHintManager::_updateCursorFromGlobalPos(AccessorDoc& accessor)
{
    // The view's last pointer position stands in for the screen's mouse position.
    _updateCursorFromLocationInWindow(_floorView ? _floorView->pointerLocationInWindow() : fw::Point(), accessor);
}

void XMLSelectableHintManager::_updateCursorFromLocationInWindow(fw::Point windowPoint, AccessorDoc& accessor)
{
    if (!_floorView)
        return;
    // A virtual call, so in GapHintManager a position taken from the window is snapped to a wall
    // just like a mouse move.
    _updateCursorFromLocalCor(_floorView->localCor(windowPoint), accessor);
}

void XMLSelectableHintManager::_updateCursorFromLocalCor(fw::Point p, AccessorDoc&)
{
    setCursor(p);
}

// ---------------------------------------------------------------------------
// GapHintManager

void GapHintManager::_toolWillSelect(bool doorMode, AccessorDoc& accessor)
{
    // Compared before _inDoorMode is overwritten below: doors and windows use different models,
    // while choosing the same tool again can reuse the picture.
    if (_inDoorMode != doorMode)
        _releaseImage();
    setActive(true);
    _inDoorMode = doorMode;
    // Places the hint at the last known pointer position, so it does not wait at its old place for
    // the next mouse move.
    _updateCursorFromGlobalPos(accessor);
}

void GapHintManager::doorToolWillSelect(AccessorDoc& accessor) { _toolWillSelect(true, accessor); }
void GapHintManager::windowToolWillSelect(AccessorDoc& accessor) { _toolWillSelect(false, accessor); }
void GapHintManager::doorToolWillDeselect(AccessorDoc&) { setActive(false); }
void GapHintManager::windowToolWillDeselect(AccessorDoc&) { setActive(false); }

// The null test matters because _wall is null away from walls, and a null argument would otherwise
// count as a match.
bool GapHintManager::isMovingOverWall(fw::Object* wall) const { return _active && wall && wall == _wall; }

fw::Ref<fw::Object> GapHintManager::makeGapStub()
{
    if (!_active)
        return nullptr;
    // Builds the picture if needed, since the size is only known afterwards.
    const fw::Size size = itemSize();
    const double angle = _wall ? _wall->angle() : 0.0;
    // Turns about the cursor by moving it to the origin, rotating and moving back. With the cursor
    // at (100, 50) and a width of 80, the ends are (60, 50) and (140, 50) at 0 degrees, and (100,
    // 10) and (100, 90) at 90 degrees.
    fw::AffineTransform turn = fw::AffineTransform::translation(_cursor.x, _cursor.y);
    turn.rotateByDegrees(angle);
    turn.translateXBy(-_cursor.x, -_cursor.y);
    const fw::Point west = turn.transformPoint(fw::Point(_cursor.x - size.width / 2, _cursor.y));
    const fw::Point east = turn.transformPoint(fw::Point(_cursor.x + size.width / 2, _cursor.y));
    auto stub = fw::make<GapStub>();
    stub->initGapStubWithOrigin(_cursor, size, west, east);
    return stub;
}

fw::Point GapHintManager::offsetToWall(Wall* wall, fw::Point p)
{
    return vectorFromPointToLine(p, wall ? wall->centralLine() : MLine());
}

double GapHintManager::doGetAngle() { return _wall ? _wall->angle() : 0.0; }

QString GapHintManager::doGetIncompletePath()
{
    return _inDoorMode ? GapTool::defaultDoorModelIncompletePath() : GapTool::defaultWindowModelIncompletePath();
}

void GapHintManager::_updateCursorFromLocalCor(fw::Point q, AccessorDoc& accessor)
{
    // Without a building or a selected floor there is no wall to dock to, and the hint follows the
    // mouse freely.
    Floor* floor = accessor.building ? accessor.building->selectedFloor() : nullptr;
    auto* wall = floor ? dynamic_cast<Wall*>(GapDockableWallForPoint(accessor, floor, nullptr, nullptr, q.x, q.y))
                       : nullptr;
    if (wall != _wall) {
        // The picture's depth and turn are the wall's.
        _wall = wall;
        _releaseImage();
    }
    if (_wall) {
        // The offset leads from the point to the wall's central line: over a horizontal wall
        // centred on y = 50, the point (100, 57) gets the offset (0, -7) and lands on (100, 50).
        const fw::Point v = offsetToWall(_wall, q);
        q = fw::Point(q.x + v.x, q.y + v.y);
    }
    setCursor(q);
}

void GapHintManager::mouseMovedWithLocalCor(fw::Point p, AccessorDoc& accessor)
{
    if (!_active)
        return;
    // Cursor and wall are kept from before the move, as the two calls below replace them.
    const fw::Point oldCursor = _cursor;
    Wall* oldWall = _wall;
    // The base call puts the cursor at the raw mouse point and marks that area for repainting; the
    // next call then moves it onto the wall, so the order must stay.
    XMLSelectableHintManager::mouseMovedWithLocalCor(p, accessor);
    _updateCursorFromLocalCor(p, accessor);
    // Over a wall the wall's whole bounds are repainted rather than the picture's area. When the
    // mouse passes from one wall to another both are marked, so the one left behind is redrawn
    // without the hint.
    if (oldWall && _wall) {
        _setInvalRectForWall(_wall, accessor);
        if (oldWall != _wall)
            _setInvalRectForWall(oldWall, accessor);
    } else if (oldWall) {
        _setInvalRectForWall(oldWall, accessor);
    } else if (_wall) {
        _setInvalRectForWall(_wall, accessor);
    } else {
        setInvalRectForLastCursor(oldCursor, accessor);
    }
}

void GapHintManager::_setInvalRectForWall(Wall* wall, AccessorDoc&)
{
    if (!_active)
        return;
    if (!wall) {
        fw::logf("%s - %@ == NULL", "-[GapHintManager _setInvalRectForWall:accessor:]", QStringLiteral("pWall"));
        return;
    }
    if (_floorView)
        _floorView->invalidateModelBounds(wall->bounds(_zoom()));
}

void GapHintManager::itemWillBeDeleted(fw::Object* item, AccessorDoc& accessor)
{
    if (!item || item != _wall)
        return;
    // The repaint needs the wall's bounds, so it comes before the pointer is cleared. Clearing it
    // here is what keeps _wall from pointing at a deleted wall.
    _setInvalRectForWall(_wall, accessor);
    _releaseImage();
    _wall = nullptr;
}

void GapHintManager::_buildImage()
{
    const fw::Size model = hintModelSize(_document, doGetIncompletePath());
    if (model.width <= 0 || model.height <= 0)
        return;
    const float z = _zoom();
    // Over a wall the opening takes the wall's thickness instead of the model's depth: a model 80
    // wide over a wall 24 thick at zoom 0.5 makes a picture of 40 by 12 pixels.
    const double depth = _wall ? _wall->lineWidth() : model.height;
    const double pw = hintPixels(model.width * z, "size.width < 1.0");
    const double ph = hintPixels(depth * z, "size.height < 1.0");
    // The image is rounded up to whole pixels so that nothing is cut off, 40.3 becoming 41, while
    // _itemSize below keeps the unrounded 40.3 divided by the zoom.
    const int wide = std::max(1, int(std::ceil(pw))), high = std::max(1, int(std::ceil(ph)));
    fw::Ref<fw::Image> image = fw::Image::imageWithPixelSize(wide, high, fw::Size(wide, high));
    // The plan fill of the opening's class, drawn as a door or window of that size draws it.
    static const fw::Ref<Gap> door = fw::make<Door>();
    static const fw::Ref<Gap> window = fw::make<Window>();
    image->lockFocus();
    Gap::renderGapOfType(_inDoorMode ? door.get() : window.get(), 1.0f, float(pw), float(ph),
                         float(_wall ? _wall->angle() : 0.0), QString(), false, z);
    image->unlockFocus();
    _image = image;
    _itemSize = fw::Size(pw / z, ph / z);
}
