/*
 * Puts camera controls over a 3D view and turns mouse drags on them into camera motions. A panel,
 * once prepared with a view, makes its picture areas, connects them to a controller, places them
 * as a group and fades them by asking its visibility object about the cursor. A sliding area
 * scales the pointer to its own frame, and the result sets both the strength of the camera motion
 * and the brightness of the direction highlights. A press opens a navigation bracket that doResign
 * must close again. Areas and panels are set up by their init methods first and prepared
 * afterwards, since preparing already reads frames and tooltip texts.
 */
#include "Classes/3D/View/NavigationPanel.h"

#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/View/FlyPanelAreas.h"
#include "Classes/3D/View/FocusPanelAreas.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/INavPanelControllers.h"
#include "Classes/3D/View/WalkPanelAreas.h"
#include "Classes/Model/CameraRep.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/GL/GL.h"
#include "Platform/UI/Application.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

FW_DEFINE_CLASS(INavVis, fw::Object, fw::Abstract)
FW_DEFINE_CLASS(SimpleNavVis, INavVis, fw::NotArchivable)
FW_DEFINE_CLASS(InspectorNavVis, INavVis, fw::NotArchivable)
FW_DEFINE_CLASS(BuildingNavVis, INavVis, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavArea, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavSlidingArea, GCNavArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavCircleArea, GCNavSlidingArea, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavPanel, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavPanelWalk, GCNavPanel, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavPanelFly, GCNavPanel, fw::NotArchivable)
FW_DEFINE_CLASS(GCNavPanelFocus, GCNavPanel, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Pictures and texts

SharedOverlayImage navImage(const char* name)
{
    // The panels count as one user of the shared container for the life of the process.
    static SharedTextureContainer* container = SharedTextureContainer::Retain();
    // Names are compared exactly, one after the other, and the first match is returned by value.
    // An unknown name is logged and gives a value-initialised image, so callers get no error
    // beyond the log line.
    for (int i = 0; i < SharedTextureContainer::kOverlayCount; ++i)
        if (std::strcmp(SharedTextureContainer::kOverlayNames[i], name) == 0)
            return container->overlays[i];
    fw::logf("%s - %@ : %@", "navImage", "unknown picture", QString::fromLatin1(name));
    return {};
}

QString navHint(const char* key)
{
    return fw::Bundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), QString());
}

// ---------------------------------------------------------------------------
// Visibility

namespace {
void logInvalidInitializer(const char* operation, const fw::Object* o)
{
    fw::logf("%s - invalid initializer! ('%@')", operation, o->className());
}
}  // namespace

// Logs the call but still returns the object, so a chained call keeps its receiver.
INavVis* INavVis::init()
{
    logInvalidInitializer("-[INavVis init]", this);
    return this;
}

// The result holds the view as a plain pointer, so the view must outlive it or the next position
// test reads a dangling pointer.
fw::Ref<SimpleNavVis> SimpleNavVis::navVis(GCGLView* glView)
{
    auto v = fw::make<SimpleNavVis>();
    v->initWithGLView(glView);
    return v;
}

SimpleNavVis* SimpleNavVis::initWithGLView(GCGLView* glView)
{
    _glView = glView;
    return this;
}

bool SimpleNavVis::visibleForViewPos(fw::Point p)
{
    // Without a view nothing is visible. With a view 800 wide starting at 0, x = 0 counts as
    // inside and x = 800 as outside.
    return _glView && fw::pointInRect(p, _glView->bounds());
}

fw::Ref<InspectorNavVis> InspectorNavVis::navVis_document(GCGLView* glView, IModelDocument* document)
{
    auto v = fw::make<InspectorNavVis>();
    v->_glView = glView;
    v->_document = document;
    return v;
}

bool InspectorNavVis::visibleForViewPos(fw::Point p)
{
    // The selection is examined last because that may open an accessor, which a pointer outside
    // the view does not need.
    return _glView && fw::pointInRect(p, _glView->bounds()) && _selectionIsValid();
}

// Uses the accessor that is already current if there is one, and so sees that accessor's
// selection. Otherwise it opens a read accessor of its own, which lasts until this method returns.
// No document, or a document without a building, counts as no valid selection.
bool InspectorNavVis::_selectionIsValid()
{
    if (AccessorDoc* live = GetCurrentAccessor())
        return _selectionIsValid(*live);
    if (!_document || !_document->building())
        return false;
    AccessorDoc own(_document, AccessorReason::AdHocRead, false);
    return _selectionIsValid(own);
}

// One selected object with meshes is enough. Objects that are not Selectable are skipped, and a
// null or empty selection gives false.
bool InspectorNavVis::_selectionIsValid(AccessorDoc& accessor)
{
    if (!accessor.newSelection || accessor.newSelection->count() == 0)
        return false;
    for (qint64 i = 0; i < accessor.newSelection->count(); ++i)
        if (auto* item = dynamic_cast<Selectable*>(accessor.newSelection->objectAtIndex(i).toObject()))
            if (item->selectableHasMeshes())
                return true;
    return false;
}

// Makes the object even when something is missing and logs the first gap found, in the order
// document, view, bar. visibleForViewPos checks the same three pointers again on each call, so a
// null here does not stop it.
fw::Ref<BuildingNavVis> BuildingNavVis::navVis(INavVisDocument* document)
{
    auto v = fw::make<BuildingNavVis>();
    v->_document = document;
    if (!document)
        fw::logf("%s - %@ == NULL", "+[BuildingNavVis navVis:]", "_document");
    else if (!document->mainGLView())
        fw::logf("%s - %@ == NULL", "+[BuildingNavVis navVis:]", "_glView");
    else if (!document->barContainer())
        fw::logf("%s - %@ == NULL", "+[BuildingNavVis navVis:]", "_barContainer");
    return v;
}

FW_SEAM_NAME(INavVisDocuments);

// The fallback provider: it logs the request and answers null, which makes navVisForDocument build
// an object that is never visible. The static instance is created at the first call and shared
// from then on.
INavVisDocuments& INavVisDocuments::absent()
{
    struct Absent final : INavVisDocuments {
        std::unique_ptr<INavVisDocument> navVisDocument(IModelDocument*) override
        {
            fw::logMissing("INavVisDocuments::navVisDocument");
            return nullptr;
        }
    };
    static Absent instance;
    return instance;
}

fw::Ref<BuildingNavVis> BuildingNavVis::navVisForDocument(IModelDocument* document)
{
    std::unique_ptr<INavVisDocument> own = fw::Seam<INavVisDocuments>::get().navVisDocument(document);
    fw::Ref<BuildingNavVis> v = navVis(own.get());
    // navVis stored a plain pointer to this object. Moving the unique_ptr changes the owner but
    // not the address, so that pointer stays valid for as long as the visibility object lives.
    // Without the move it would dangle on return.
    v->_ownDocument = std::move(own);
    return v;
}

namespace {
// Edges count as inside.
bool inClosedRect(fw::Point p, const fw::Rect& r)
{
    // Differs from the half-open fw::pointInRect of the other visibility classes: with a rectangle
    // from 0 to 800, x = 800 still counts here.
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}
}  // namespace

// The position test comes first, and a running camera drag can replace it, so the panel stays
// while the pointer is dragged out of the view. The checks after it are vetoes that hold during a
// camera drag too: plan shown alone, gallery drag, live resize.
bool BuildingNavVis::visibleForViewPos(fw::Point p)
{
    if (!_document)
        return false;
    fw::View* view = _document->mainGLView();
    fw::View* bar = _document->barContainer();
    const fw::Rect viewRect = view ? view->bounds() : fw::Rect();
    // The point is in the view's coordinates, so the bar's bounds are converted into them before
    // the comparison.
    const fw::Rect barRect = view && bar ? view->convertRectFromView(bar->bounds(), bar) : fw::Rect();
    if (!inClosedRect(p, viewRect) && !inClosedRect(p, barRect) && !_document->inGLNavigationDragging())
        return false;
    if (_document->toggleState2D3D() == 1)
        return false;
    if (_document->materialGalleryIsInDragSession() || _document->libraryGalleryIsInDragSession())
        return false;
    if (view && view->inLiveResize())
        return false;
    return true;
}

// ---------------------------------------------------------------------------
// GCNavArea

GCNavArea* GCNavArea::init()
{
    logInvalidInitializer("-[GCNavArea init]", this);
    return this;
}

// Asks the subclass for its frame while the base part is still being set up. An override of
// doGetDesiredFrame therefore cannot use what later init steps store, such as the mode controller,
// the motions or the tooltip text.
GCNavArea* GCNavArea::initWithTextureId_size(GLuint textureId, fw::Size size)
{
    GCControl::init();
    _bounds = doGetDesiredFrame();
    _bgTextureID = textureId;
    _bgImageSize = size;
    _active = false;
    return this;
}

// The offset is added to the desired frame, not to the current one, so repeated calls do not add
// up: with a desired x of 10, an offset of 300 gives 310 and a later offset of 250 gives 260.
// Tooltip rectangles are registered in view coordinates and have to follow the move. The old ones
// go first because the new tags overwrite the stored ones.
void GCNavArea::updateOffset(fw::Point offset)
{
    const fw::Rect desired = doGetDesiredFrame();
    _bounds = fw::Rect(desired.origin.x + offset.x, desired.origin.y + offset.y, desired.size.width, desired.size.height);
    doDestructTooltips();
    doConstructTooltips();
}

fw::Rect GCNavArea::doGetDesiredFrame()
{
    logMustOverride("-[GCNavArea doGetDesiredFrame]");
    return fw::Rect();
}

void GCNavArea::doDrawNavAreaImages(RenderContext&)
{
    logMustOverride("-[GCNavArea doDrawNavAreaImages:]");
}

// The base accepts any point, so without an override the whole frame reacts to the cursor.
bool GCNavArea::doGetPtInShape(fw::Point)
{
    logMustOverride("-[GCNavArea doGetPtInShape:]");
    return true;
}

void GCNavArea::doConstructTooltips()
{
    logMustOverride("-[GCNavArea doConstructTooltips]");
}

void GCNavArea::doDestructTooltips()
{
    logMustOverride("-[GCNavArea doDestructTooltips]");
}

// Tooltips are registered after the base class has prepared and removed before it is undone,
// because both steps go through _glView.
void GCNavArea::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    doConstructTooltips();
}

void GCNavArea::unprepare()
{
    doDestructTooltips();
    GCControl::unprepare();
}

bool GCNavArea::doGetHitByCursor(fw::Point p)
{
    // The cheap frame test runs first, so an override of doGetPtInShape is asked here just about
    // points inside the frame.
    return fw::pointInRect(p, _bounds) && doGetPtInShape(p);
}

// Gives null both when the accessor has no camera and when its camera is of another class, so
// callers must test the result.
CameraRep* GCNavArea::cameraOf(AccessorDoc& accessor)
{
    return dynamic_cast<CameraRep*>(accessor.newCameraRep);
}

// Comparing squares avoids the root, and a point exactly on the circle counts as inside. For a
// radius of 44 (1936 squared), an offset of (30, 30) gives 1800 and hits, while (32, 32) gives
// 2048 and misses.
bool GCNavArea::withinRadius(fw::Point p, double cx, double cy, float radius) const
{
    const float dx = float(p.x - (_bounds.origin.x + cx)), dy = float(p.y - (_bounds.origin.y + cy));
    return dx * dx + dy * dy <= radius * radius;
}

bool GCNavArea::tooltipHostOrLog(const char* operation) const
{
    if (_glView)
        return true;
    fw::logf("%s - %@ == NULL", operation, "_glView");
    return false;
}

// Overwrites the tag without removing an earlier tooltip, so removeTooltip has to run first when
// one is registered. Without a view the tag keeps its value.
void GCNavArea::addTooltip(const fw::Rect& r, const QString& text, qint64& tag)
{
    if (!_glView)
        return;
    tag = _glView->addControlToolTipRect(
        fw::Rect(_bounds.origin.x + r.origin.x, _bounds.origin.y + r.origin.y, r.size.width, r.size.height), text);
}

// A tag of -1 means that nothing is registered. Resetting it makes a second call do nothing, and
// the tag is dropped even when the view is already gone.
void GCNavArea::removeTooltip(qint64& tag)
{
    if (_glView && tag != -1)
        _glView->removeToolTip(tag);
    tag = -1;
}

// Goes through the state cache instead of calling GL directly, because a direct bind would leave
// the cache with an outdated record of the bound texture.
void GCNavArea::bindTexture(RenderContext& context, GLuint texture)
{
    GLStateAccess& state = context.StateCache();
    state.ActiveTexture(0);
    state.SetTexture2D(0, true);
    state.BindTexture2D(0, texture);
}

namespace {
// The corners run counter-clockwise with y pointing up, starting at the lower right; another order
// could turn the quad's face away or twist it. Each texture coordinate precedes its vertex because
// glVertex takes the coordinate that is current at that moment.
void texturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glEnd();
}
}  // namespace

// Sets no material, so the caller chooses the opacity beforehand. At a scale of 2, an origin x of
// 10 and a width of 90 cover backing pixels 20 to 200.
void GCNavArea::drawPicture(RenderContext& context, GLuint texture, fw::Point origin, fw::Size pictureSize)
{
    const double s = _backingScaleFactor;
    bindTexture(context, texture);
    texturedQuad(float(origin.x * s), float(origin.y * s), float((origin.x + pictureSize.width) * s),
                 float((origin.y + pictureSize.height) * s), 0, 0, 1, 1);
}

// The same rectangle selects the part of the picture and its place in the area, so the highlight
// lies exactly over the matching part of the background. In a picture 100 wide, a part from x 20
// with width 30 takes texture coordinates 0.2 to 0.5 and is drawn 20 to 50 points from the area's
// left edge. A picture without size is skipped, which avoids dividing by zero.
void GCNavArea::drawSubRect(RenderContext& context, const SharedOverlayImage& image, const fw::Rect& sub, float alpha)
{
    const double W = image.size[0], H = image.size[1];
    if (W <= 0 || H <= 0)
        return;
    context.PushAlphaWhiteMaterial(alpha);
    bindTexture(context, image.texture);
    const double s = _backingScaleFactor;
    const double x = _bounds.origin.x + sub.origin.x, y = _bounds.origin.y + sub.origin.y;
    texturedQuad(float(x * s), float(y * s), float((x + sub.size.width) * s), float((y + sub.size.height) * s),
                 float(sub.origin.x / W), float(sub.origin.y / H), float((sub.origin.x + sub.size.width) / W),
                 float((sub.origin.y + sub.size.height) / H));
}

void GCNavArea::doDraw(RenderContext& context)
{
    // Written as a negated comparison so that a NaN fraction draws nothing either.
    if (!(_fraction > 0))
        return;
    // The material has to be set before the background, which sets none itself. The subclass
    // images come last so that they lie on top.
    context.PushAlphaWhiteMaterial(_fraction);
    drawPicture(context, _bgTextureID, _bounds.origin, _bgImageSize);
    doDrawNavAreaImages(context);
}

// ---------------------------------------------------------------------------
// GCNavSlidingArea

GCNavSlidingArea* GCNavSlidingArea::initWithModeController_textureId_size(INavPanelModeController* controller,
                                                                          GLuint textureId, fw::Size size)
{
    initWithTextureId_size(textureId, size);
    _modeController = controller;
    resetSlidingParameters();
    return this;
}

// The picture's pixel size is used as a size in points, so at a backing scale of 2 a picture 90
// pixels wide covers 180 backing pixels.
GCNavSlidingArea* GCNavSlidingArea::initWithModeController_picture(INavPanelModeController* controller, const char* picture)
{
    const SharedOverlayImage image = navImage(picture);
    return initWithModeController_textureId_size(controller, image.texture, fw::Size(image.size[0], image.size[1]));
}

// Callers always get an object to call: without a controller it is the fallback one, so they need
// no null test.
INavPanelModeController& GCNavSlidingArea::modeController() const
{
    return _modeController ? *_modeController : INavPanelModeController::absent();
}

// Clears just the area's own state. Camera motions and the navigation bracket stay as they are;
// ending them is the job of doResign.
void GCNavSlidingArea::resetSlidingParameters()
{
    _areaPos = fw::Point(0, 0);
    _highlightedPart = 0;
    _intensity = DirectionIntensity();
    _sliding = false;
}

void GCNavSlidingArea::doResign(AccessorDoc&)
{
    logMustOverride("-[GCNavSlidingArea doResign:]");
}

// The area passes itself as the owner of the motion, and endMotion passes the same owner. Without
// a camera nothing moves, but a redraw is still requested so that the highlights follow the
// pointer.
void GCNavSlidingArea::beginMotion(CameraMotion motion, float intensity, AccessorDoc& accessor)
{
    if (CameraRep* camera = cameraOf(accessor))
        camera->beginMotion(motion, intensity, this, accessor.services.get());
    setNeedsDisplay();
}

void GCNavSlidingArea::endMotion(CameraMotion motion, AccessorDoc& accessor)
{
    if (CameraRep* camera = cameraOf(accessor))
        camera->endMotion(motion, this, accessor.services.get());
    setNeedsDisplay();
}

void GCNavSlidingArea::beginSliding(fw::Point p, AccessorDoc& accessor)
{
    modeController().beginGLNavigationDragging(accessor);
    // Must be set before the first drag, because fourWayDrag ignores the pointer while the area is
    // not sliding and the press itself would have no effect.
    _sliding = true;
    mouseDragged(p, accessor);
}

// For a frame at (100, 10) of 90 by 90, the point (167.5, 55) becomes (0.5, 0). The result is not
// limited: a pointer dragged outside the frame gives values beyond -1 and +1. The frame needs a
// width and a height above zero, since half of each is a divisor. The result is also kept in
// _areaPos.
fw::Point GCNavSlidingArea::normalise(fw::Point p)
{
    const double hw = _bounds.size.width / 2, hh = _bounds.size.height / 2;
    _areaPos = fw::Point((p.x - _bounds.origin.x - hw) / hw, (p.y - _bounds.origin.y - hh) / hh);
    return _areaPos;
}

namespace {
// Negative values become 0 and values above 1 become 1, so -0.4 gives 0 and 1.7 gives 1. A
// highlight thus lights for its own direction and not for the opposite one.
float capped(double v)
{
    return std::min(1.0f, float(std::max(0.0, v)));
}
}  // namespace

// The result is at least 0 and below 360. For (1, 0) the arc tangent is 0 and the final turn makes
// it 90, right. For (0, 1) the second branch gives about -90 + 180 = 90, which becomes 180, up.
// For (0, -1) the result is just under 360, not 0, so a test for "down" has to cover both ends of
// the range. The centre (0, 0) gives 270.
float GCNavSlidingArea::directionDegrees(double ax, double ay)
{
    const double pi = std::numbers::pi;
    double a;
    if (ax > 0)
        a = std::atan(ay / std::max(ax, 0.00001));
    else
        a = std::atan(ay / std::min(ax, -0.00001)) + (ay < 0 ? -pi : pi);
    float h = float(a / (2 * pi) * 360);
    if (h < 0)
        h += 360;
    if (h >= 360)
        h -= 360;
    // Turns the zero direction from right to straight down, then wraps around once more.
    h += 90;
    if (h >= 360)
        h -= 360;
    return h;
}

// Within 10 degrees of an axis the other component is dropped, which lets the user move straight
// without a steady hand. (0.1, 0.8) has direction 173, so ax becomes 0 and just the vertical
// motion has strength; (0.5, 0.5) has direction 135 and drives both. Both motions are begun again
// with their new strength at every drag, a snapped one with 0.
void GCNavSlidingArea::fourWayDrag(fw::Point p, AccessorDoc& accessor, CameraMotion horizontal, CameraMotion vertical,
                                   float verticalSign)
{
    if (!_sliding)
        return;
    const fw::Point n = normalise(p);
    double ax = n.x, ay = n.y;
    const float h = directionDegrees(ax, ay);
    if (h > 350 || h < 10 || (h > 170 && h < 190)) {
        ax = 0;
        endMotion(horizontal, accessor);
    }
    if ((h > 80 && h < 100) || (h > 260 && h < 280)) {
        ay = 0;
        endMotion(vertical, accessor);
    }
    // One bit per direction: 1 up, 2 down, 4 left, 8 right. Dragging right and down gives 8 + 2 =
    // 10.
    _highlightedPart = (ax < 0 ? 4 : 0) | (ax > 0 ? 8 : 0) | (ay < 0 ? 2 : 0) | (ay > 0 ? 1 : 0);
    _intensity.left = capped(-ax);
    _intensity.right = capped(ax);
    _intensity.up = capped(ay);
    _intensity.down = capped(-ay);
    // The camera gets the component as it is, beyond 1 when the pointer is outside the frame; the
    // cap applies to the highlights alone. With a sign of -1, ay = 0.8 is sent as -0.8.
    beginMotion(vertical, float(verticalSign * ay), accessor);
    beginMotion(horizontal, float(ax), accessor);
}

// Updates the highlight state but moves no camera and does not check whether the area is sliding;
// both are left to the caller. The x part of _areaPos is cleared after normalise, which has just
// set both parts.
double GCNavSlidingArea::verticalSlide(fw::Point p)
{
    const double ay = normalise(p).y;
    _areaPos.x = 0;
    _highlightedPart = (ay < 0 ? 2 : 0) | (ay > 0 ? 1 : 0);
    _intensity.up = capped(ay);
    _intensity.down = capped(-ay);
    return ay;
}

// The horizontal counterpart. A pointer at -1.5 sets bit 4 and a left intensity of 1, while the
// value returned stays -1.5.
double GCNavSlidingArea::horizontalSlide(fw::Point p)
{
    const double ax = normalise(p).x;
    _areaPos.y = 0;
    _highlightedPart = (ax < 0 ? 4 : 0) | (ax > 0 ? 8 : 0);
    _intensity.left = capped(-ax);
    _intensity.right = capped(ax);
    return ax;
}

void GCNavSlidingArea::drawDirectionHighlights(RenderContext& context, const SharedOverlayImage& image, const fw::Rect& up,
                                               const fw::Rect& down, const fw::Rect& left, const fw::Rect& right)
{
    const std::pair<float, const fw::Rect*> parts[4] = {
        {_intensity.up, &up}, {_intensity.down, &down}, {_intensity.left, &left}, {_intensity.right, &right}};
    // The strength is multiplied by the panel's fraction so that the highlights fade together with
    // the background: 0.5 at a fraction of 0.4 is drawn with an opacity of 0.2.
    for (const auto& [strength, rect] : parts)
        if (strength > 0)
            drawSubRect(context, image, *rect, strength * _fraction);
}

// ---------------------------------------------------------------------------
// GCNavCircleArea

GCNavCircleArea* GCNavCircleArea::initWithModeController_picture_highlight_tooltip_motions(
    INavPanelModeController* controller, const char* picture, const char* highlight, const char* tooltipKey, Motions motions)
{
    const SharedOverlayImage image = navImage(picture);
    initWithModeController_textureId_size(controller, image.texture, fw::Size(image.size[0], image.size[1]));
    // The pointer is kept, not the text, and the picture is looked up by this name at each
    // drawing. The string must therefore outlive the area, as a literal does.
    _highlightPicture = highlight;
    _motions = motions;
    _tooltipString = navHint(tooltipKey);
    return this;
}

bool GCNavCircleArea::doGetPtInShape(fw::Point p)
{
    // The centre of the circle lies one point left of the middle of the frame.
    return withinRadius(p, _bounds.size.width / 2 - 1, _bounds.size.height / 2, 44);
}

// A press in a corner of the frame, outside the circle, does not start sliding, so the drags after
// it are ignored as well.
void GCNavCircleArea::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    if (doGetPtInShape(p))
        beginSliding(p, accessor);
}

void GCNavCircleArea::mouseDragged(fw::Point p, AccessorDoc& accessor)
{
    fourWayDrag(p, accessor, _motions.horizontal, _motions.vertical, _motions.verticalSign);
}

// May be called by the mouse-up and again by the controller: the first call clears _sliding and
// the second returns at once, so each opened bracket is closed once. Unlike resetSlidingParameters
// alone, it also ends both camera motions.
void GCNavCircleArea::doResign(AccessorDoc& accessor)
{
    if (!_sliding)
        return;
    modeController().endGLNavigationDragging(accessor);
    resetSlidingParameters();
    endMotion(_motions.vertical, accessor);
    endMotion(_motions.horizontal, accessor);
}

void GCNavCircleArea::doDrawNavAreaImages(RenderContext& context)
{
    // The four parts are up, down, left and right, measured from the bottom left, which is why up
    // (y 57 to 83) has larger values than down (y 6 to 32).
    drawDirectionHighlights(context, navImage(_highlightPicture), fw::Rect(32, 57, 26, 26), fw::Rect(30, 6, 28, 26),
                            fw::Rect(5, 34, 30, 24), fw::Rect(58, 34, 30, 24));
}

void GCNavCircleArea::doConstructTooltips()
{
    if (tooltipHostOrLog("-[GCNavCircleArea doConstructTooltips]"))
        addTooltip(fw::Rect(fw::Point(), _bounds.size), _tooltipString, _tooltipTag);
}

void GCNavCircleArea::doDestructTooltips()
{
    if (tooltipHostOrLog("-[GCNavCircleArea doDestructTooltips]"))
        removeTooltip(_tooltipTag);
}

// ---------------------------------------------------------------------------
// GCNavPanel

GCNavPanel* GCNavPanel::init()
{
    logInvalidInitializer("-[GCNavPanel init]", this);
    return this;
}

// The panel holds a reference to the visibility object, so the caller may release its own. A null
// one is logged here, and the panel then never changes its fraction by cursor position.
GCNavPanel* GCNavPanel::initWithPositionMode_navVis(int positionMode, INavVis* navVis)
{
    GCControl::init();
    _positionMode = positionMode;
    _navVis = fw::Ref<INavVis>(navVis);
    if (!navVis)
        fw::logf("%s - %@ == NULL", "-[GCNavPanel initWithPositionMode:navVis:]", "pNavVis");
    return this;
}

void GCNavPanel::constructSubControls(AccessorDoc*)
{
    logMustOverride("-[GCNavPanel constructSubControls:]");
}

void GCNavPanel::deconstructSubControls()
{
    logMustOverride("-[GCNavPanel deconstructSubControls]");
}

// Subcontrols of other classes are left out. The pointers carry no reference, so use them while
// the panel still holds its subcontrols.
std::vector<GCNavArea*> GCNavPanel::areas() const
{
    std::vector<GCNavArea*> result;
    for (const fw::Ref<GCControl>& c : subcontrols())
        if (auto* area = dynamic_cast<GCNavArea*>(c.get()))
            result.push_back(area);
    return result;
}

void GCNavPanel::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    // The areas must exist before the layout below, which measures their frames and moves them.
    // The first fraction is then set directly, without an animation.
    constructSubControls(accessor);
    doViewSizeDidChange(view ? view->bounds().size : fw::Size());
    // No global pointer position on every platform: the view's last known one.
    if (view && _navVis)
        setFractionRecursively(_navVis->visibleForViewPos(view->cursorPos()) ? 1.0f : 0.0f);
    // The application becoming or stopping being active decides anew at the last pointer position.
    fw::NotificationCenter& center = fw::NotificationCenter::defaultCenter();
    // The handlers capture the panel as a plain pointer, so unprepare has to remove them before
    // the panel goes away.
    for (const QString& name : {fw::ApplicationDidBecomeActiveNotification, fw::ApplicationDidResignActiveNotification})
        center.addObserver(this, name, nullptr, [this](const fw::Notification&) {
            if (_glView)
                updateVisibilityWithCursorPosInView(_glView->cursorPos());
        });
}

void GCNavPanel::unprepare()
{
    // Keeps the panel alive to the end of this method, even if the base class drops the last other
    // reference to it. The observers go first so that no notification reaches a panel that is
    // partly taken down.
    fw::Ref<GCNavPanel> keep(this);
    fw::NotificationCenter::defaultCenter().removeObserver(this);
    GCControl::unprepare();
    deconstructSubControls();
}

// The box around the areas' current frames: areas from x 0 to 90 and from 100 to 190 give a width
// of 190. The start values lie beyond any real frame, so the first area replaces them; the result
// has a meaning only with at least one area. Moving the whole group by one offset leaves it
// unchanged.
fw::Size GCNavPanel::calculateSize()
{
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (GCNavArea* area : areas()) {
        const fw::Rect b = area->bounds();
        minX = std::min(minX, b.origin.x);
        minY = std::min(minY, b.origin.y);
        maxX = std::max(maxX, b.origin.x + b.size.width);
        maxY = std::max(maxY, b.origin.y + b.size.height);
    }
    return fw::Size(std::fabs(maxX - minX), std::fabs(maxY - minY));
}

// Mode 1 centres the group and mode 2 puts it 10 points from the right edge. In a view 800 wide, a
// group of 300 starts at x = 250 or x = 490. An unknown mode is logged and gives (0, 0). Rounding
// puts the pictures on whole points.
fw::Point GCNavPanel::calculateOffset()
{
    const fw::Rect b = _glView ? _glView->bounds() : fw::Rect();
    const fw::Size size = calculateSize();
    double x = 0, y = 0;
    switch (_positionMode) {
    case 2:
        x = b.origin.x + b.size.width - size.width - 10;
        y = b.origin.y + 10;
        break;
    case 1:
        x = b.origin.x + (b.size.width - size.width) * 0.5;
        y = b.origin.y + 10;
        break;
    default:
        fw::logf("%s - %@ : %i", "-[GCNavPanel calculateOffset]", "unhandled position mode", _positionMode);
        break;
    }
    return fw::Point(std::round(float(x)), std::round(float(y)));
}

// Ignores the size passed in and reads the view's bounds instead. The offset is computed once
// before the loop, because it depends on the areas' frames, which the loop changes one by one.
void GCNavPanel::doViewSizeDidChange(fw::Size)
{
    const fw::Point offset = calculateOffset();
    for (GCNavArea* area : areas())
        area->updateOffset(offset);
}

void GCNavPanel::updateVisibilityWithCursorPosInView(fw::Point p)
{
    if (!_navVis) {
        fw::logf("%s - %@ == NULL", "-[GCNavPanel updateVisibilityWithCursorPosInView:]", "_navVis");
        return;
    }
    const bool visible = _navVis->visibleForViewPos(p);
    // Mouse moves arrive in quick succession; without this test each one would start the fade
    // again.
    if (visible == _underCursor)
        return;
    _underCursor = visible;
    animateFractionTo(visible ? 1.0f : 0.0f, 1.0f);
}

GCNavPanelWalk* GCNavPanelWalk::initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis,
                                                                       INavPanelModeController* controller)
{
    initWithPositionMode_navVis(positionMode, navVis);
    _modeController = controller;
    return this;
}

namespace {
// Makes the area, adds it to the panel (which prepares it) and answers it.
template <class Area, class Init>
fw::Ref<Area> makeArea(GCControl* panel, AccessorDoc* accessor, Init init)
{
    auto area = fw::make<Area>();
    // Must run before addSubcontrol, which prepares the area and so already needs its frame and
    // tooltip text.
    init(area.get());
    panel->addSubcontrol(area.get(), accessor);
    return area;
}

INavPanelModeController& orAbsent(INavPanelModeController* c)
{
    return c ? *c : INavPanelModeController::absent();
}
}  // namespace

// The controller receives the areas after they have been added, then the message that the
// connection is complete. It gets plain pointers; the panel's subcontrol list is what keeps the
// areas once the local references end.
void GCNavPanelWalk::constructSubControls(AccessorDoc* accessor)
{
    auto eye = makeArea<GCWalkEyeArea>(this, accessor, [&](GCWalkEyeArea* a) { a->initWithModeController(_modeController); });
    auto move = makeArea<GCWalkMoveArea>(this, accessor, [&](GCWalkMoveArea* a) { a->initWithModeController(_modeController); });
    auto strave = makeArea<GCWalkStraveArea>(this, accessor, [&](GCWalkStraveArea* a) { a->initWithModeController(_modeController); });
    auto buttons = makeArea<GCWalkButtons>(this, accessor, [&](GCWalkButtons* a) { a->initWithModeController(_modeController); });
    orAbsent(_modeController).connectWithEyeArea_moveArea_straveArea_buttons(eye.get(), move.get(), strave.get(), buttons.get());
    orAbsent(_modeController).didConnectToControls();
}

// Tells the controller to let go of the areas but removes none of them here. GCNavPanel::unprepare
// calls it as its last step.
void GCNavPanelWalk::deconstructSubControls()
{
    orAbsent(_modeController).willDisconnectFromControls();
}

GCNavPanelFly* GCNavPanelFly::initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis,
                                                                     INavPanelModeController* controller)
{
    initWithPositionMode_navVis(positionMode, navVis);
    _modeController = controller;
    return this;
}

// Works like the walking panel, with a height area in place of the sideways one and the same
// button class.
void GCNavPanelFly::constructSubControls(AccessorDoc* accessor)
{
    auto eye = makeArea<GCFlyEyeArea>(this, accessor, [&](GCFlyEyeArea* a) { a->initWithModeController(_modeController); });
    auto move = makeArea<GCFlyMoveArea>(this, accessor, [&](GCFlyMoveArea* a) { a->initWithModeController(_modeController); });
    auto height = makeArea<GCFlyHeightArea>(this, accessor, [&](GCFlyHeightArea* a) { a->initWithModeController(_modeController); });
    auto buttons = makeArea<GCWalkButtons>(this, accessor, [&](GCWalkButtons* a) { a->initWithModeController(_modeController); });
    orAbsent(_modeController).connectWithEyeArea_moveArea_heightArea_buttons(eye.get(), move.get(), height.get(), buttons.get());
    orAbsent(_modeController).didConnectToControls();
}

void GCNavPanelFly::deconstructSubControls()
{
    orAbsent(_modeController).willDisconnectFromControls();
}

GCNavPanelFocus* GCNavPanelFocus::initWithPositionMode_navVis_controller(int positionMode, INavVis* navVis,
                                                                         INavPanelFocusController* controller)
{
    initWithPositionMode_navVis(positionMode, navVis);
    _focusController = controller;
    return this;
}

void GCNavPanelFocus::constructSubControls(AccessorDoc* accessor)
{
    // The fallback is chosen before the areas are made, so they are handed a usable controller,
    // whereas the walking and flying panels pass on their pointer even when it is null.
    INavPanelFocusController& controller = _focusController ? *_focusController : INavPanelFocusController::absent();
    auto move = makeArea<GCFocusMove>(this, accessor, [&](GCFocusMove* a) { a->initWithFocusController(&controller); });
    auto autoRotate = makeArea<GCFocusAutoRotate>(this, accessor, [&](GCFocusAutoRotate* a) { a->initWithFocusController(&controller); });
    controller.connectWithMoveControl_autoRotateControl(move.get(), autoRotate.get());
    controller.didConnectToControls();
}

// Makes the same choice of controller as constructSubControls, so the message goes to the object
// that was connected there.
void GCNavPanelFocus::deconstructSubControls()
{
    (_focusController ? *_focusController : INavPanelFocusController::absent()).willDisconnectFromControls();
}
