/*
 * Keeps the document's camera as a selectable box on the plan, with its place, height and angles
 * stored as properties under key paths. A write that arrives in setValueForKeyPath redraws the
 * plan where it shows and then informs the target manager, which carries the pose to the 3D view.
 * Motions and animations are passed to managers made on the first load; until then such calls do
 * nothing. Questions about the plan view, such as its zoom, go to ICameraServices.
 */
#include "Classes/Model/CameraRep.h"

#include "Classes/Model/GraphicsUtilities.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Base/RectUtils.h"
#include "Classes/Model/AccessorServices.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

FW_DEFINE_CLASS(ICameraMoveManager, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(ICameraAnimationManager, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(ICameraTargetManager, fw::Object, fw::Abstract)
// The context menu's camera animations (target-action).
static void setupCameraRep(fw::Class& c)
{
    // The member pointer is captured by value because the registered lambda outlives this
    // function. The cast of the receiver is unchecked and relies on the methods being registered
    // on this class alone.
    auto animation = [&c](const char* action, void (CameraRep::*member)()) {
        c.addMethod(action, [member](fw::Object* o, const fw::Arguments&) {
            (static_cast<CameraRep*>(o)->*member)();
            return fw::Value();
        });
    };
    animation("animateToCenterOnScreen", &CameraRep::animateToCenterOnScreen);
    animation("animateToBirdPerspective", &CameraRep::animateToBirdPerspective);
    animation("animateToHumanPerspective", &CameraRep::animateToHumanPerspective);
}
FW_DEFINE_CLASS_WITH(CameraRep, SelectableBox, fw::Archivable, setupCameraRep)

namespace {
// Full key paths, as valueForKeyPath and setValueForKeyPath compare them; _properties itself is
// addressed with the bare key, such as "size".
const QString kCamOrigin = QStringLiteral("properties.origin");
const QString kCamSize = QStringLiteral("properties.size");
const QString kCamHeight = QStringLiteral("properties.height");
const QString kCamRotation = QStringLiteral("properties.rotation");
const QString kCamRotationX = QStringLiteral("properties.rotationX");
constexpr double kCamDegToRad = M_PI / 180.0;

// Keeps the camera usable on the plan without a 3D view. Null managers turn motions and animations
// into no-ops, while a zoom of 1 and an active camera let hit tests and dragging go on as usual.
struct AbsentCameraServices final : ICameraServices {
    fw::Ref<ICameraMoveManager> makeMoveManager(CameraRep*, AccessorServices*) override
    {
        fw::logMissing("-[CameraMoveManager initWithCameraRep:document:]");
        return {};
    }
    fw::Ref<ICameraAnimationManager> makeAnimationManager(CameraRep*, AccessorServices*) override
    {
        fw::logMissing("-[CameraAnimationManager initWithCameraRep:document:]");
        return {};
    }
    fw::Ref<ICameraTargetManager> makeTargetManager(CameraRep*, AccessorServices*) override
    {
        fw::logMissing("-[CameraTargetManager initWithCameraRep:document:]");
        return {};
    }
    float planZoomFactor(CameraRep*) override { return 1.0f; }
    void invalidatePlanRect(CameraRep*, fw::Rect) override {}
    int planDragModifier(CameraRep*) override { return 0; }
    void selectFloorForCameraHeight(CameraRep*, float) override
    {
        fw::logMissing("-[Building floorForCameraHeight:allowZeroResultsForBirdPerspective:] (camera)");
    }
    void cameraGeometryDidChange(CameraRep*) override {}
    bool cameraIsActive(CameraRep*) override { return true; }
    void stopKeyMovingCamera(CameraRep*, AccessorServices*) override {}
    void markDocumentChanged(CameraRep*) override {}
};
}  // namespace

ICameraServices& ICameraServices::absent()
{
    static AbsentCameraServices a;
    return a;
}
FW_SEAM_NAME(ICameraServices);

CameraRep::CameraRep() = default;
CameraRep::~CameraRep() = default;

// The icon's own size, or 40 by 40 when the image is missing or has an empty side, so that the box
// keeps an area that can be hit.
fw::Size CameraRep::cameraImageSize()
{
    if (fw::Ref<fw::Image> image = fw::Image::imageNamed(QStringLiteral("Camera")))
        if (image->size().width > 0 && image->size().height > 0)
            return image->size();
    return fw::Size(40, 40);
}

void CameraRep::addStandardProperties()
{
    SelectableBox::addStandardProperties();
    setFloatPropertyForKey(QStringLiteral("height"), 0, kMinHeight, kMaxHeight);
    setFloatPropertyForKey(QStringLiteral("rotationX"), 0, kMinRotationX, kMaxRotationX);
    setFloatPropertyForKey(QStringLiteral("rotation"), 0, 0, 360);
    for (const char* key : {"className", "geometryTopic", "height", "rotationX", "rotation"})
        setUIPropertiesForKey(QString::fromLatin1(key));
    // Sorting comes last because it orders the entries the loop has just added.
    resortUIProperties(this);
}

// Both ways of creating a camera come through here before any value is set: the managers need the
// refs block to be stored in, and decoding and the setters need the properties to exist.
void CameraRep::_cameraPreInit()
{
    _cameraRepRefs = std::make_unique<CameraRepRefs>();
    addStandardProperties();
}

CameraRep* CameraRep::initWithAccessor(AccessorServices* accessor)
{
    initWithGraphicsLayer(accessor ? accessor->buildingLayer() : nullptr);
    _cameraPreInit();
    // The hand-over also brings on the first load, so _cameraPreInit has to be done by now:
    // without _cameraRepRefs the load would return at once and no managers would be made. With a
    // null accessor the camera gets neither a layer nor a hand-over.
    if (accessor)
        accessor->CameraRepWasRecreated(this);
    // Size before center, since the center is the origin plus half the size: with a 40 by 40 icon
    // at zoom 1, a center of (0, 0) means an origin of (-20, -20).
    setSize(cameraImageSize());
    setCenter(fw::Point(0, 0));
    setHeight(150);
    setRotation(0);
    setRotationX(-8);
    return this;
}

bool CameraRep::initWithCoder(fw::KeyedUnarchiver& coder)
{
    if (!SelectableBox::initWithCoder(coder))
        return false;
    _cameraPreInit();
    // Stored as the size at zoom 1, because reading divides by the zoom. Whatever size decoding
    // leaves behind, the first load writes the icon's size again.
    _properties->setObject(cameraImageSize(), "size");
    setPropertiesFromDecoder(coder);
    return true;
}

// ---------------------------------------------------------------------------
// Life cycle

void CameraRep::documentDidLoadFirstTime_AccessorDoc(AccessorServices* accessor)
{
    const char* name = "-[CameraRep documentDidLoadFirstTime_AccessorDoc:]";
    // Both load notifications end up here, and the flag lets only the first of them make the
    // managers.
    if (!_cameraRepRefs || _cameraRepRefs->didLoadFirstTime)
        return;
    if (accessor && accessor->document()) {
        _properties->setObject(cameraImageSize(), "size");
        // The references are set before the managers are made, so a manager that asks the camera
        // for its document or building while starting up finds them.
        resetSelectableRefsWithDocument(accessor->document(), accessor->building(), floor(),
                                        accessor->buildingLayer());
        ICameraServices& services = fw::Seam<ICameraServices>::get();
        // A manager that is already present is logged and then replaced, not kept.
        if (_cameraRepRefs->moveManager)
            fw::logf("%s - %@ != NULL", name, "_cameraRepRefs->moveManager");
        _cameraRepRefs->moveManager = services.makeMoveManager(this, accessor);
        if (_cameraRepRefs->animationManager)
            fw::logf("%s - %@ != NULL", name, "_cameraRepRefs->animationManager");
        _cameraRepRefs->animationManager = services.makeAnimationManager(this, accessor);
        if (_cameraRepRefs->targetManager)
            fw::logf("%s - %@ != NULL", name, "_cameraRepRefs->targetManager");
        _cameraRepRefs->targetManager = services.makeTargetManager(this, accessor);
        // This key path leads to the branch that builds the height and rotation editors anew; that
        // branch does not look at the empty value.
        fieAdjustToChangeForKeyPath(QStringLiteral("properties.navMode"), fw::Value(), nullptr, accessor);
        // Has to follow the creation of the target manager, through which the pose is applied.
        applyCameraRepToScene();
    } else {
        fw::logf("%s - %@ == NULL", name, "pAccessor.document");
    }
    // Set after a failed attempt too: a first call without a document uses up the one load, and
    // later calls return at the top.
    _cameraRepRefs->didLoadFirstTime = true;
}

void CameraRep::documentDidLoadFirstTime(AccessorServices* accessor) { documentDidLoadFirstTime_AccessorDoc(accessor); }
void CameraRep::documentDidLoadFromDisk(AccessorServices* accessor) { documentDidLoadFirstTime_AccessorDoc(accessor); }

void CameraRep::afterDecodingSetDocumentAndBuildingFromDocument(AccessorServices* accessor)
{
    if (!accessor)
        return;
    // Sets the references only. The managers wait for the first load, which sets these references
    // once more.
    resetSelectableRefsWithDocument(accessor->document(), accessor->building(), floor(),
                                    accessor->buildingLayer());
}

void CameraRep::documentWillClose(AccessorServices* accessor)
{
    if (!_cameraRepRefs)
        return;
    if (auto* m = moveManager())
        m->documentWillClose(accessor);
    if (auto* m = animationManager())
        m->documentWillClose(accessor);
    if (auto* m = targetManager())
        m->documentWillClose(accessor);
}

void CameraRep::appWillResignActive(AccessorServices* accessor)
{
    if (auto* m = moveManager())
        m->appWillResignActive(accessor);
}

// Runs before the user drags, turns or edits the camera, so that an animation or a key-driven move
// does not go on writing the same values.
void CameraRep::stopMovingCamera(AccessorServices* accessor)
{
    cancelActiveAnimations_endSuspend(accessor, false);
    fw::Seam<ICameraServices>::get().stopKeyMovingCamera(this, accessor);
}

void CameraRep::applyCameraRepToScene()
{
    if (auto* t = targetManager())
        t->applyAndRefreshGLView(true);
}

// Until the matching end call, each write through setValueForKeyPath brings the target into line
// at once instead of just notifying it. The flag is no counter, so pairs do not nest: the first
// end switches it off for all.
void CameraRep::beginSyncWithTargetImmediately()
{
    if (_cameraRepRefs)
        _cameraRepRefs->syncWithTargetImmediately = true;
}

void CameraRep::endSyncWithTargetImmediately()
{
    if (_cameraRepRefs)
        _cameraRepRefs->syncWithTargetImmediately = false;
}

bool CameraRep::isActive() { return fw::Seam<ICameraServices>::get().cameraIsActive(this); }

// ---------------------------------------------------------------------------
// Camera values

fw::Size CameraRep::cameraSize() { return valueForKeyPath(kCamSize).toSize(); }

// Expects the size at zoom 1. cameraSize returns it divided by the zoom, so feeding that result
// back in here would change the stored size at any zoom but 1.
void CameraRep::setSize(fw::Size size) { ObjectExt::bcPutSize(this, size, kCamSize); }

void CameraRep::_putFloat(const QString& keyPath, float value) { ObjectExt::bcPutFloat(this, value, keyPath); }

void CameraRep::_putPoint(fw::Point value) { ObjectExt::bcPutPoint(this, value, kCamOrigin); }

void CameraRep::setRotation(float degrees)
{
    // A NaN heading would make the sine and cosine of the next strave NaN and through them the
    // origin, so the old value is kept.
    if (std::isnan(degrees)) {
        fw::logf("%s - %@", "-[CameraRep setRotation:]", "nan-value");
        return;
    }
    _putFloat(kCamRotation, degrees);
}

void CameraRep::setRotationX(float degrees)
{
    // The test has to come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand it through unchanged.
    if (std::isnan(degrees)) {
        fw::logf("%s - %@", "-[CameraRep setRotationX:]", "nan-value");
        return;
    }
    _putFloat(kCamRotationX, std::clamp(degrees, kMinRotationX, kMaxRotationX));
}

void CameraRep::setHeight(float height) { _putFloat(kCamHeight, std::clamp(height, kMinHeight, kMaxHeight)); }

fw::Value CameraRep::valueForKeyPath(const QString& keyPath)
{
    if (keyPath == kCamSize) {
        const fw::Size s = _properties ? _properties->objectForKey("size").toSize() : fw::Size();
        float zoom = fw::Seam<ICameraServices>::get().planZoomFactor(this);
        // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
        // zooms.
        if (!(zoom > 0))
            zoom = 1;
        // Dividing by the zoom keeps the icon equally large on screen: 40 wide at zoom 2 reads as
        // 20 plan units.
        return fw::Value(fw::Size(s.width / zoom, s.height / zoom));
    }
    return SelectableBox::valueForKeyPath(keyPath);
}

void CameraRep::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    ICameraServices& services = fw::Seam<ICameraServices>::get();
    // Runs before the height is stored, so the service has to use the height it is given; the
    // camera itself still answers with the old one.
    if (keyPath == kCamHeight && fw::UserDefaults::standardUserDefaults().integerForKey("autoFloorChangeAfterNavigation") != 0)
        services.selectFloorForCameraHeight(this, value.toFloat());
    // Height and tilt do not show on the plan and skip the redraw; a write to any other key path
    // gets it.
    const bool redraw = keyPath != kCamRotationX && keyPath != kCamHeight;
    if (keyPath == kCamOrigin)
        services.cameraGeometryDidChange(this);
    if (redraw) {
        const float zoom = services.planZoomFactor(this);
        // The area is marked twice, with bounds worked out anew each time: before the write for
        // the place the icon leaves, after it for the place it takes. Without the first call the
        // old drawing could stay behind.
        services.invalidatePlanRect(this, bounds(zoom));
        SelectableBox::setValueForKeyPath(value, keyPath);
        services.invalidatePlanRect(this, bounds(zoom));
    } else {
        SelectableBox::setValueForKeyPath(value, keyPath);
    }
    // Comes after the write so that the target manager reads the new values, and outside the
    // branches above so that height and tilt reach it too.
    if (auto* t = targetManager()) {
        if (syncWithTargetImmediately())
            t->syncWithCameraRepImmediately();
        else
            t->cameraRepDidChange();
    }
}

// ---------------------------------------------------------------------------
// Motion primitives

void CameraRep::straveX(float d)
{
    // Sideways along the camera's own axis: a step of 10 adds 10 to x at rotation 0 and 10 to y at
    // rotation 90.
    const double r = cameraRotation() * kCamDegToRad;
    const fw::Point o = origin();
    _putPoint(fw::Point(o.x + d * std::cos(r), o.y + d * std::sin(r)));
}

void CameraRep::straveY(float d) { setHeight(height() + d); }

void CameraRep::straveZ(float d)
{
    // The extra 90 degrees make this square to straveX: a step of 10 adds 10 to y at rotation 0
    // and takes 10 from x at rotation 90.
    const double r = (cameraRotation() + 90) * kCamDegToRad;
    const fw::Point o = origin();
    _putPoint(fw::Point(o.x + d * std::cos(r), o.y + d * std::sin(r)));
}

// Follows the plan's fixed axis, whatever the heading, unlike straveX.
void CameraRep::moveAlongXAxis(float d)
{
    const fw::Point o = origin();
    _putPoint(fw::Point(o.x + d, o.y));
}

void CameraRep::moveAlongZAxis(float d)
{
    const fw::Point o = origin();
    _putPoint(fw::Point(o.x, o.y + d));
}

// Adds without wrapping at the full circle: 350 and a step of 20 are handed on as 370.
void CameraRep::rotateY(float d) { _putFloat(kCamRotation, cameraRotation() + d); }

// Going through the setter makes the tilt stop at its limits, as straveY does for the height.
void CameraRep::rotateX(float d) { setRotationX(rotationX() + d); }

void CameraRep::applyMotion(CameraMotion motion, float d)
{
    // Both slots of an axis share a case and the sign is not added here, so a move the other way
    // needs a negative d from the caller.
    switch (motion) {
    case CameraMotion::StraveX_pos: case CameraMotion::StraveX_neg: straveX(d); break;
    case CameraMotion::StraveY_pos: case CameraMotion::StraveY_neg: straveY(d); break;
    case CameraMotion::StraveZ_pos: case CameraMotion::StraveZ_neg: straveZ(d); break;
    case CameraMotion::RotateX_pos: case CameraMotion::RotateX_neg: rotateX(d); break;
    case CameraMotion::RotateY_pos: case CameraMotion::RotateY_neg: rotateY(d); break;
    case CameraMotion::MoveAlongXAxis_pos: case CameraMotion::MoveAlongXAxis_neg: moveAlongXAxis(d); break;
    case CameraMotion::MoveAlongZAxis_pos: case CameraMotion::MoveAlongZAxis_neg: moveAlongZAxis(d); break;
    }
}

void CameraRep::beginMotion(CameraMotion motion, float intensity, fw::Object* owner, AccessorServices* accessor)
{
    if (auto* m = moveManager())
        m->beginMotion(motion, intensity, owner, accessor);
}

void CameraRep::endMotion(CameraMotion motion, fw::Object* owner, AccessorServices* accessor)
{
    if (auto* m = moveManager())
        m->endMotion(motion, owner, accessor);
}

// ---------------------------------------------------------------------------
// Animations

bool CameraRep::isAnimating()
{
    auto* m = animationManager();
    return m && m->isAnimating();
}

// Drops the call when there is no animation manager yet. The macro expands to a bare if with its
// own semicolon, so it suits only bodies like those below: an else written after it would not
// compile.
#define CAMERA_REP_ANIMATION(call) \
    if (auto* m = animationManager()) \
        m->call;

void CameraRep::animateTo_rotateTo(CameraVector p, CameraVector r) { CAMERA_REP_ANIMATION(animateTo_rotateTo(p, r)) }
void CameraRep::animateToHeight_angle(float h, float a) { CAMERA_REP_ANIMATION(animateToHeight_angle(h, a)) }
void CameraRep::animateToBirdPerspective() { CAMERA_REP_ANIMATION(animateToBirdPerspective()) }
void CameraRep::animateToHumanPerspective() { CAMERA_REP_ANIMATION(animateToHumanPerspective()) }
void CameraRep::animateToHumanPerspective_HeightOnly() { CAMERA_REP_ANIMATION(animateToHumanPerspective_HeightOnly()) }
void CameraRep::animateToCenterOnScreen() { CAMERA_REP_ANIMATION(animateToCenterOnScreen()) }
void CameraRep::focusSingleSelection(AccessorServices* a) { CAMERA_REP_ANIMATION(focusSingleSelection(a)) }
void CameraRep::focusSelectable(Selectable* i, AccessorServices* a) { CAMERA_REP_ANIMATION(focusSelectable(i, a)) }
void CameraRep::focusSelectedItems(const std::vector<fw::Ref<GraphicsBaseObject>>& items, AccessorServices* a)
{
    CAMERA_REP_ANIMATION(focusSelectedItems(items, a))
}
void CameraRep::focusPoint_rotation_rotationX(CameraVector p, float h, float t)
{
    CAMERA_REP_ANIMATION(focusPoint_rotation_rotationX(p, h, t))
}
void CameraRep::flyAroundSelection(AccessorServices* a) { CAMERA_REP_ANIMATION(flyAroundSelection(a)) }
void CameraRep::flyAroundSelectable(Selectable* i, AccessorServices* a) { CAMERA_REP_ANIMATION(flyAroundSelectable(i, a)) }
void CameraRep::cancelActiveAnimations_endSuspend(AccessorServices* a, bool e)
{
    CAMERA_REP_ANIMATION(cancelActiveAnimations_endSuspend(a, e))
}
#undef CAMERA_REP_ANIMATION

// ---------------------------------------------------------------------------
// Plan geometry and editing

fw::Point CameraRep::centerPoint()
{
    // The origin stays put while the size follows the zoom, so the center moves with it: for
    // origin x 100 and an icon 40 wide it is 120 at zoom 1 and 110 at zoom 2.
    const fw::Point o = origin();
    const fw::Size s = cameraSize();
    return fw::Point(o.x + s.width / 2, o.y + s.height / 2);
}

fw::AffineTransform CameraRep::affineTransform(float)
{
    const fw::Point c = centerPoint();
    const fw::Point o = origin();
    // Maps box coordinates to the plan, turned about the center. The steps act on a point in
    // reverse: for origin (100, 100), size 40 by 40 and 90 degrees, the corner (0, 0) first goes
    // to (-20, -20), then turns to (20, -20) and lands on (140, 100). The zoom argument is unused
    // because cameraSize already accounts for it.
    fw::AffineTransform t = fw::AffineTransform::translation(float(c.x), float(c.y));
    t.rotateByDegrees(cameraRotation());
    t.translateXBy(o.x - c.x, o.y - c.y);
    return t;
}

float CameraRep::_planMargin()
{
    const int modifier = fw::Seam<ICameraServices>::get().planDragModifier(this);
    return modifier == 1 || modifier == 2 ? 48.0f : 24.0f;
}

fw::Rect CameraRep::bounds(float zoomFactor)
{
    if (!(zoomFactor > 0))
        zoomFactor = 1;
    const fw::Point c = centerPoint();
    const fw::Size s = cameraSize();
    // The margin is a screen distance, hence the division: twice 24 comes to 48 plan units at zoom
    // 1 and 24 at zoom 2.
    const fw::Rect r = BoundsOfRotatedRect(c.x, c.y, s.width, s.height, cameraRotation(), 2 * _planMargin() / zoomFactor);
    const double x = std::round(r.origin.x), y = std::round(r.origin.y);
    return fw::Rect(x, y, std::ceil(r.size.width), std::ceil(r.size.height));
}

// The base class is named on purpose: a plain call would reach the override above, with its redraw
// margin.
fw::Rect CameraRep::closeBounds() { return SelectableBox::bounds(fw::Seam<ICameraServices>::get().planZoomFactor(this)); }

fw::Rect CameraRep::highlightBounds(float zoomFactor)
{
    const fw::Rect r = bounds(zoomFactor);
    // 50 plan units more on each side, not scaled by the zoom.
    return fw::Rect(r.origin.x - 50, r.origin.y - 50, r.size.width + 100, r.size.height + 100);
}

ViewRegion CameraRep::boundsForViewFrameCheck(float zoomFactor)
{
    ViewRegion region;
    region.isEmpty = false;
    region.rect = sbo_boundsIncludingHandles(true, origin(), cameraSize(), cameraRotation(), zoomFactor);
    return region;
}

bool CameraRep::checkPointInObject(fw::Point point)
{
    if (!isActive())
        return false;
    // Turning the point back about the center allows a plain rectangle test. For a 40 by 20 box at
    // (0, 0) turned by 90 degrees, the point (20, 25) becomes (35, 10) and hits, though it lies
    // outside the unturned box.
    const fw::Point p = GraphicsUtilities::rotatePoint(point, centerPoint(), -cameraRotation());
    return fw::pointInRect(p, fw::Rect(origin(), cameraSize()));
}

std::vector<fw::Point> CameraRep::rotateHandlePositions(float zoomFactor)
{
    // One handle beyond the middle of each side, in box coordinates. The gap is divided by the
    // zoom as the size already is: at zoom 2 a 40 wide icon gives (10, -5) for the first handle.
    const double r = 10.0 / (zoomFactor > 0 ? zoomFactor : 1);
    const fw::Size s = cameraSize();
    return {fw::Point(s.width / 2, -r), fw::Point(s.width / 2, s.height + r), fw::Point(-r, s.height / 2),
            fw::Point(s.width + r, s.height / 2)};
}

SBRatio CameraRep::doGetDesiredRatio(int)
{
    fw::logf("%s - call forbidden! '%@'", "-[CameraRep(ScaleProportional) doGetDesiredRatio:]", "not defined for camera rep");
    return SBRatio{};
}

void CameraRep::translateAbout(fw::Point vector)
{
    const fw::Point o = origin();
    _putPoint(fw::Point(o.x + vector.x, o.y + vector.y));
}

void CameraRep::calculateSortLevel(AccessorServices*) { setSortLevel(1000000); }

void CameraRep::beginMoveObject(AccessorServices* accessor)
{
    if (!isActive())
        return;
    stopMovingCamera(accessor);
}

bool CameraRep::moveObjectTo(fw::Point newOrigin, fw::Point localCor, AccessorServices* accessor)
{
    size_t count = 0;
    // The call also fills count, which the test below relies on. In a selection of several items
    // only the first one gets past this line.
    if (!isActive() || !isFirstOfNewSelection(accessor, &count))
        return false;
    bool moved = false;
    // With more than one item staged the camera stays where it is and false is returned, yet the
    // document is still marked as changed.
    if (count == 1)
        moved = SelectableBox::moveObjectTo(newOrigin, localCor, accessor);
    fw::Seam<ICameraServices>::get().markDocumentChanged(this);
    return moved;
}

void CameraRep::endMoveObject(AccessorServices* accessor)
{
    (void)accessor;
}

void CameraRep::beginRotateObject(AccessorServices* accessor)
{
    if (isActive())
        stopMovingCamera(accessor);
}

void CameraRep::editDidBeginForKey(const QString& key, AccessorServices* accessor)
{
    // Edits of other keys leave a running move alone.
    if (key == "origin" || key == "height" || key == "rotation" || key == "rotationX")
        stopMovingCamera(accessor);
    SelectableBox::editDidBeginForKey(key, accessor);
}

// Names only itself, so dragging the camera takes no other item along.
std::vector<fw::Ref<Selectable>> CameraRep::dependenciesForDragging() { return {fw::Ref<Selectable>(this)}; }

// An empty list for any key: the camera names no properties to undo.
fw::Ref<fw::Array> CameraRep::undoPropertiesDescsForKey(const QString&, AccessorServices*) { return fw::Array::create(); }

// ---------------------------------------------------------------------------
// Inspector

QStringList CameraRep::uiPropertiesSortOrder()
{
    return {QStringLiteral("className"), QStringLiteral("geometryTopic"), QStringLiteral("height"),
            QStringLiteral("rotationX"), QStringLiteral("rotation")};
}

fw::Ref<fw::Dictionary> CameraRep::uiPropertiesForKey(const QString& key)
{
    auto editor = [](const char* editorClass, const char* title) {
        // The navigation modes that lock a field come with the navigation controller; until then
        // every field can be edited.
        return fw::Dictionary::create({{"editorClass", QString::fromLatin1(editorClass)},
                                       {"enabled", true},
                                       {"editorTitle", fw::Bundle::mainBundle().localizedString(QString::fromLatin1(title), QString())}});
    };
    if (key == "height")
        return editor("ExactSlider", "STR_CAMERA_HEIGHT");
    if (key == "rotationX")
        return editor("ExactLookUpDownSlider", "STR_ITEM_ROTATION_X");
    if (key == "rotation") {
        // The lambda creates a new dictionary per call, so the added entry affects the rotation
        // editor alone.
        auto d = editor("ExactRotationSlider", "STR_ITEM_ROTATION");
        d->setObject(true, "circular");
        return d;
    }
    // Keys the camera lists but does not describe itself, className and geometryTopic, are left to
    // the base class.
    if (fw::Ref<fw::Dictionary> inherited = SelectableBox::uiPropertiesForKey(key))
        return inherited;
    fw::logf("%s - %@ : %@", "-[CameraRep(UIProperties) uiPropertiesForKey:]", "no ui properties defined for key", key);
    // Empty rather than null, so the caller can read from the result without a test.
    return fw::Dictionary::create();
}

void CameraRep::fieAdjustToChangeForKeyPath(const QString& keyPath, const fw::Value& value, fw::Object* target,
                                            AccessorServices* accessor)
{
    if (keyPath == "properties.navMode") {
        for (const char* key : {"height", "rotation", "rotationX"})
            setUIPropertiesForKey(QString::fromLatin1(key));
    } else {
        fw::logf("%s - %@ : %@", "-[CameraRep(FieUpdate) fieAdjustToChangeForKeyPath:value:target:accessor:]",
                 "key path not supported", keyPath);
    }
    // Reached from both branches, so a path logged as unsupported is still passed on. Naming
    // Selectable goes past any override in SelectableBox.
    Selectable::fieAdjustToChangeForKeyPath(keyPath, value, target, accessor);
}
