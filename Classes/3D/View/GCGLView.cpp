/*
 * Hosts overlay controls on top of a rendered 3D scene. The view owns the top-level controls in
 * _controls, while _controlsFlatInDrawOrder and _mouseMovedListeners hold plain pointers that also
 * cover nested ones, so controls have to enter and leave through the add and remove methods. Mouse
 * moves choose the focused control; presses, drags and releases then go to it and its parents, or
 * to the base view if there is none. Keys reach the controls and the base view alike. Each frame
 * prepares, sorts and draws the flat list, whose order hit-testing reads backwards.
 */
#include "Classes/3D/View/GCGLView.h"

#include "Classes/3D/Containers/Scene.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GCAnimator.h"
#include "Classes/3D/View/NavigationPanel.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Model/IModelDocument.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>

FW_DEFINE_CLASS(GCGLView, GLView, fw::NotArchivable)

GCGLView::GCGLView() = default;

GCGLView::~GCGLView()
{
    if (!_controls.empty())
        fw::logf("%s - %@", "-[GCGLView dealloc]", "has still controls, was 'documentWillClose' called?");
}

GCGLView* GCGLView::initWithFrame_navController_glText(const fw::Rect& frame, INavController* navController, GLText* glText)
{
    initWithFrame_navController(frame, navController);
    _glText = glText;
    _cursorPos = fw::Point();
    _inMouseDown = false;
    return this;
}

void GCGLView::documentDidLoad(AccessorDoc& accessor)
{
    // An accessor without a document leaves the earlier _document in place.
    if (accessor.document)
        _document = accessor.document;
}

void GCGLView::documentWillClose()
{
    GLView::documentWillClose();
    _navPanel = nullptr;
    // Passes a copy because removeControl erases from _controls during the walk. The animator is
    // shut down only afterwards, since every base unprepare still reports to it.
    removeControls(std::vector<fw::Ref<GCControl>>(_controls));
    if (_gcAnimator)
        _gcAnimator->shutDownAnimator();
}

GCAnimator* GCGLView::gcAnimator()
{
    // Made on first use, which can be as late as the unprepare of a control that was never
    // animated.
    if (!_gcAnimator)
        _gcAnimator = fw::make<GCAnimator>();
    return _gcAnimator.get();
}

void GCGLView::setFrame(const fw::Rect& frame)
{
    GLView::setFrame(frame);
    // bounds() is read after the base class has taken the new frame, and the copy lets a size hook
    // add or remove controls.
    for (const auto& c : std::vector<fw::Ref<GCControl>>(_controls))
        c->recursiveCallViewSizeDidChange(bounds().size);
}

qint64 GCGLView::addControlToolTipRect(const fw::Rect& rect, const QString& text)
{
    return addToolTipRect(rect, [](fw::View*, qint64, const fw::Point&, const fw::Value& userData) { return userData.toString(); },
                          fw::Value(text));
}

namespace {
// Replaces the current panel: the old one and all tooltips go first, then slot, a reference to
// _navPanel, is set before the panel is added. The slot does not own the panel; the local
// reference keeps it alive until addControl stores it in _controls.
template <class Panel, class Controller>
GCNavPanel* addPanel(GCGLView* view, GCNavPanel*& slot, Controller* controller, int positionMode, INavVis* navVis,
                     AccessorDoc* accessor)
{
    view->flushNavPanel();
    auto panel = fw::make<Panel>();
    panel->initWithPositionMode_navVis_controller(positionMode, navVis, controller);
    slot = panel.get();
    view->addControl(panel.get(), accessor);
    return slot;
}
}  // namespace

GCNavPanel* GCGLView::addNavPanelWalk(INavPanelModeController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor)
{
    return addPanel<GCNavPanelWalk>(this, _navPanel, controller, positionMode, navVis, accessor);
}

GCNavPanel* GCGLView::addNavPanelFly(INavPanelModeController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor)
{
    return addPanel<GCNavPanelFly>(this, _navPanel, controller, positionMode, navVis, accessor);
}

GCNavPanel* GCGLView::addNavPanelFocus(INavPanelFocusController* controller, int positionMode, INavVis* navVis, AccessorDoc* accessor)
{
    return addPanel<GCNavPanelFocus>(this, _navPanel, controller, positionMode, navVis, accessor);
}

void GCGLView::flushNavPanel()
{
    if (GCNavPanel* panel = _navPanel) {
        // Cleared before the removal, so navPanel() already returns null while the old panel is
        // being torn down.
        _navPanel = nullptr;
        removeControl(panel);
    }
    // Runs even when there was no panel, so tooltips added by other controls disappear as well.
    removeAllToolTips();
}

void GCGLView::addControl(GCControl* control, AccessorDoc* accessor)
{
    if (!control) {
        fw::logf("%s - %@ == NULL", "-[GCGLView addControl:accessor:]", "pControl");
        return;
    }
    if (std::any_of(_controls.begin(), _controls.end(), [&](const auto& c) { return c.get() == control; })) {
        fw::logf("%s - %@ : %@", "-[GCGLView addControl:accessor:]", "control already added", control->className());
    } else {
        // Subcontrols that a control adds while being prepared enter the flat list ahead of it.
        // The stable sort keeps that order when sort and z offsets are equal, so they are then
        // drawn beneath their parent.
        control->prepareWithGLView(this, accessor);
        _controls.emplace_back(control);
        _controlsFlatInDrawOrder.push_back(control);
        // Asked once, at this point; a control that changes its answer later is neither added to
        // the listeners nor dropped from them.
        if (control->doGetWantsMouseMovedEvents())
            _mouseMovedListeners.push_back(control);
    }
    setNeedsDisplay(true);
}

void GCGLView::removeControl(GCControl* control)
{
    if (!control) {
        fw::logf("%s - %@ == NULL", "-[GCGLView removeControl:]", "pControl");
        return;
    }
    if (_focus == control) {
        control->doResignFocusedGCControl();
        _focus = nullptr;
    }
    if (control == _navPanel)
        _navPanel = nullptr;
    const auto it = std::find_if(_controls.begin(), _controls.end(), [&](const auto& c) { return c.get() == control; });
    if (it == _controls.end()) {
        fw::logf("%s - %@ : %@", "-[GCGLView removeControl:]", "control already removed", control->className());
    } else {
        // Keeps the control alive until its plain pointers are out of the other lists too.
        fw::Ref<GCControl> keep = *it;
        // The base unprepare flushes the subcontrols, which come back through
        // subControlWillBeRemoved, so the whole subtree leaves the flat list and the listeners.
        control->unprepare();
        _controls.erase(it);
        std::erase(_controlsFlatInDrawOrder, control);
        std::erase(_mouseMovedListeners, control);
    }
    setNeedsDisplay(true);
}

void GCGLView::removeControls(const std::vector<fw::Ref<GCControl>>& controls)
{
    // Goes backwards, so the control added last is removed first.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        removeControl(it->get());
}

void GCGLView::subControlWillBeAdded(GCControl* control, AccessorDoc* accessor)
{
    if (!control)
        return;
    control->prepareWithGLView(this, accessor);
    // Nested controls are listed here but not in _controls: their parent holds the reference, and
    // key events reach them through it.
    _controlsFlatInDrawOrder.push_back(control);
    if (control->doGetWantsMouseMovedEvents())
        _mouseMovedListeners.push_back(control);
}

void GCGLView::subControlWillBeRemoved(GCControl* control)
{
    if (!control)
        return;
    if (hasFocus(control)) {
        control->doResignFocusedGCControl();
        _focus = control->parent();
    }
    std::erase(_controlsFlatInDrawOrder, control);
    control->unprepare();
    std::erase(_mouseMovedListeners, control);
}

bool GCGLView::hasFocus(GCControl* control) const
{
    // Climbs from the focused control, so a parent counts as focused whenever one of its
    // descendants is.
    for (GCControl* c = _focus; c; c = c->parent())
        if (c == control)
            return true;
    return false;
}

pilTransform3D<float> GCGLView::get3DTo2DTransform(SceneNode* graph)
{
    pilTransform3D<float> view;
    if (graph) {
        ObjectNodeReadContext read(graph);
        if (ObjectNode* camera = graph->GetActiveCamera()) {
            const pilTransform3D<float> c = camera->GetTransform();
            // The inverse of a rigid transform: rotation transposed, translation rotated back.
            view.xAxis = {c.xAxis.x, c.yAxis.x, c.zAxis.x};
            view.yAxis = {c.xAxis.y, c.yAxis.y, c.zAxis.y};
            view.zAxis = {c.xAxis.z, c.yAxis.z, c.zAxis.z};
            // The transposed rotation is the inverse only while the camera's axes are
            // perpendicular and of unit length. With unrotated axes and a camera at (0, 0, 10) the
            // result is (0, 0, -10), which puts the world origin 10 units in front of the camera.
            const pilVector3D<float>& t = c.translation;
            view.translation = {-(c.xAxis.x * t.x + c.xAxis.y * t.y + c.xAxis.z * t.z),
                                -(c.yAxis.x * t.x + c.yAxis.y * t.y + c.yAxis.z * t.z),
                                -(c.zAxis.x * t.x + c.zAxis.y * t.y + c.zAxis.z * t.z)};
        }
        read.Clear();
    }
    pilTransform3D<float> projection;
    // Reads whatever projection the current GL context holds, so the scene's own must be loaded.
    // From within a doDraw hook this would be the overlay's orthographic matrix.
    glGetFloatv(GL_PROJECTION_MATRIX, projection.Data());
    return projection * view;
}

pilVector3D<float> GCGLView::convert3DTo2D(const pilVector3D<float>& p, const pilTransform3D<float>& t,
                                           const pilRectangle<int>& viewport)
{
    // The matrix is stored by columns: m[12] to m[14] hold the translation, and m[3], m[7], m[11]
    // and m[15] form the row that gives w.
    const float* m = t.Data();
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // The perspective divide needs a w other than 0. Under a perspective projection, points in the
    // plane of the camera have w = 0 and get no finite position.
    const float cx = x / w, cy = y / w, cz = z / w;
    // Maps -1..1 onto the viewport: cx = 0.5 with width 800 and x 10 gives 200 + 400 + 10 = 610.
    // The z value is left as it comes from the divide, not turned into a 0..1 depth.
    return {cx * float(viewport.width) / 2 + float(viewport.width) / 2 + float(viewport.x),
            cy * float(viewport.height) / 2 + float(viewport.height) / 2 + float(viewport.y), cz};
}

// ---------------------------------------------------------------------------
// Events

namespace {
// Runs f once, with the current accessor if useLive is set and there is one, otherwise with an
// accessor opened here. That one ends with this call, so f must not keep the reference.
template <class F>
void withGCAccessor(IModelDocument* document, int reason, bool useLive, F&& f)
{
    if (useLive)
        if (AccessorDoc* live = GetCurrentAccessor()) {
            f(*live);
            return;
        }
    AccessorDoc own(document, reason, true);
    f(own);
}
}  // namespace

void GCGLView::mouseDown(fw::Event* e)
{
    withGCAccessor(_document, AccessorReason::MouseDown, true, [&](AccessorDoc& a) { mouseDown_accessor(e, a); });
}
void GCGLView::mouseDragged(fw::Event* e)
{
    withGCAccessor(_document, AccessorReason::MouseDragged, true, [&](AccessorDoc& a) { mouseDragged_accessor(e, a); });
}
void GCGLView::mouseUp(fw::Event* e)
{
    withGCAccessor(_document, AccessorReason::MouseUp, true, [&](AccessorDoc& a) { mouseUp_accessor(e, a); });
}
void GCGLView::keyDown(fw::Event* e)
{
    // Key handlers pass false and thus open their own accessor even while another is current; the
    // mouse handlers share the current one.
    withGCAccessor(_document, AccessorReason::KeyDown, false, [&](AccessorDoc& a) { keyDown_accessor(e, a); });
}
void GCGLView::keyUp(fw::Event* e)
{
    withGCAccessor(_document, AccessorReason::KeyUp, false, [&](AccessorDoc& a) { keyUp_accessor(e, a); });
}
void GCGLView::flagsChanged(fw::Event* e)
{
    withGCAccessor(_document, AccessorReason::FlagsChanged, false, [&](AccessorDoc& a) { flagsChanged_accessor(e, a); });
}

void GCGLView::mouseDown_accessor(fw::Event* e, AccessorDoc& accessor)
{
    // Without an event the last known position stays in use.
    _cursorPos = e ? convertPointFromView(e->locationInWindow(), nullptr) : _cursorPos;
    _inMouseDown = true;
    if (_focus) {
        // Each control in the chain gets the press, the focused one first and its outermost parent
        // last. The base view, and with it scene navigation, does not see it.
        for (GCControl* c : _focus->parentsIncludingSelf())
            c->mouseDown(_cursorPos, accessor);
        return;
    }
    GLView::mouseDown_accessor(e, accessor);
}

void GCGLView::mouseDragged_accessor(fw::Event* e, AccessorDoc& accessor)
{
    _cursorPos = e ? convertPointFromView(e->locationInWindow(), nullptr) : _cursorPos;
    if (_focus) {
        for (GCControl* c : _focus->parentsIncludingSelf())
            c->mouseDragged(_cursorPos, accessor);
        return;
    }
    GLView::mouseDragged_accessor(e, accessor);
}

void GCGLView::mouseUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    if (e)
        _cursorPos = convertPointFromView(e->locationInWindow(), nullptr);
    _inMouseDown = false;
    if (_focus) {
        for (GCControl* c : _focus->parentsIncludingSelf())
            c->mouseUp(_cursorPos, accessor);
        return;
    }
    // viewDidMoveToWindow calls this with a null event; the focused controls still get their
    // mouseUp, but the base handler is left out.
    if (e)
        GLView::mouseUp_accessor(e, accessor);
}

void GCGLView::keyDown_accessor(fw::Event* e, AccessorDoc& accessor)
{
    // The result of outerKeyDown is not used: the base view gets the key even if a control has
    // handled it. The copy keeps the loop valid if a key adds or removes controls.
    for (const auto& c : std::vector<fw::Ref<GCControl>>(_controls))
        c->outerKeyDown(e ? e->keyCode() : 0, accessor);
    GLView::keyDown_accessor(e, accessor);
    setNeedsDisplay(true);
}

void GCGLView::keyUp_accessor(fw::Event* e, AccessorDoc& accessor)
{
    for (const auto& c : std::vector<fw::Ref<GCControl>>(_controls))
        c->outerKeyUp(e ? e->keyCode() : 0, accessor);
    GLView::keyUp_accessor(e, accessor);
    setNeedsDisplay(true);
}

void GCGLView::flagsChanged_accessor(fw::Event* e, AccessorDoc& accessor)
{
    for (const auto& c : std::vector<fw::Ref<GCControl>>(_controls))
        c->outerFlagsChanged(e ? e->modifierFlagsOfEvent() : 0, accessor);
    GLView::flagsChanged_accessor(e, accessor);
    setNeedsDisplay(true);
}

void GCGLView::forwardMouseMovedInWindow(fw::Event* e, AccessorDoc& accessor)
{
    if (e)
        _cursorPos = convertPointFromView(e->locationInWindow(), nullptr);
    // Focus is settled first, so listeners that ask hasFocus get the answer for the new position.
    // They hear of the move whether focused or not.
    _updateFocus(accessor);
    for (GCControl* c : std::vector<GCControl*>(_mouseMovedListeners))
        c->forwardMouseMoved(_cursorPos, accessor);
}

void GCGLView::_updateFocus(AccessorDoc& accessor)
{
    GCControl* hit = nullptr;
    // Starts with the control drawn last, which is the topmost. The order is that of the last
    // overlay pass; controls added since then sit at the end and are tested first until the next
    // sort.
    for (auto it = _controlsFlatInDrawOrder.rbegin(); it != _controlsFlatInDrawOrder.rend(); ++it)
        if ((*it)->doGetHitByCursor(_cursorPos)) {
            hit = *it;
            break;
        }
    if (hit == _focus)
        return;
    const std::vector<GCControl*> oldChain = _focus ? _focus->parentsIncludingSelf() : std::vector<GCControl*>();
    const std::vector<GCControl*> newChain = hit ? hit->parentsIncludingSelf() : std::vector<GCControl*>();
    auto in = [](const std::vector<GCControl*>& v, GCControl* c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    // Set before the hooks run, so hasFocus already tells the new state inside them. Only the
    // difference between the chains is notified: when focus goes from A to B, both inside P, A
    // resigns, B becomes focused and P hears nothing.
    _focus = hit;
    for (GCControl* c : oldChain)
        if (!in(newChain, c))
            c->doResignFocusedGCControl();
    for (GCControl* c : newChain)
        if (!in(oldChain, c))
            c->doBecomeFocusedGCControl(accessor);
    setNeedsDisplay(true);
}

void GCGLView::viewDidMoveToWindow()
{
    GLView::viewDidMoveToWindow();
    // A press still in progress when the view changes windows is ended here at the last cursor
    // position, which also resets _inMouseDown.
    if (_inMouseDown)
        withGCAccessor(_document, AccessorReason::AdHocChange, true, [&](AccessorDoc& a) { mouseUp_accessor(nullptr, a); });
}

void GCGLView::viewDidChangeBackingProperties()
{
    GLView::viewDidChangeBackingProperties();
    sizeDidChange();
    const double scale = viewBackingScale();
    // backingScaleFactorDidChange does not pass the scale on to subcontrols, so the flat list is
    // used to reach nested ones too.
    for (GCControl* c : std::vector<GCControl*>(_controlsFlatInDrawOrder))
        c->backingScaleFactorDidChange(scale);
}

// ---------------------------------------------------------------------------
// Drawing

void GCGLView::drawRect(const fw::Rect&)
{
    if (!_document || !openGLContext())
        return;
    if (AccessorDoc* live = GetCurrentAccessor())
        drawFrame(*live);
    else {
        AccessorDoc own(_document, AccessorReason::AdHocRead, false);
        drawFrame(own);
    }
    // The view paints the image in lastFrame(), fitted to its bounds, and paints nothing if that
    // is null.
    if (!lastFrame().isNull())
        if (fw::Ref<fw::Image> picture = fw::Image::imageWithQImage(opaqueFrame(lastFrame()), bounds().size))
            picture->drawInRect(bounds());
}

void GCGLView::drawFrame(AccessorDoc& accessor)
{
    std::unique_ptr<RenderContext> context = beginDraw(&accessor);
    drawRect_internal(*context);
    // The overlay has to be drawn between the scene and endDraw, as it shares the frame's context.
    if (!_controlsFlatInDrawOrder.empty())
        _overlayPass(*context);
    endDraw(std::move(context));
}

void GCGLView::_overlayPass(RenderContext& context)
{
    setupGLView();
    // This loop and the drawing loop below walk the live list, so doPrepareForDrawing and doDraw
    // must not add or remove controls.
    for (GCControl* c : _controlsFlatInDrawOrder)
        c->doPrepareForDrawing(context);
    // Sorting follows the prepare hooks, so offsets they change count in this same frame. Being
    // stable, it keeps controls that compare equal from swapping places between frames.
    std::stable_sort(_controlsFlatInDrawOrder.begin(), _controlsFlatInDrawOrder.end(), GCControl::drawsBefore);
    const fw::Rect b = bounds();
    const double scale = viewBackingScale();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one backing pixel: bounds of 400 x 300 at scale 2 span 800 x 600. Controls
    // therefore draw in pixels, while cursor positions are in view units and need the scale factor
    // to match.
    glOrtho(b.origin.x * scale, (b.origin.x + b.size.width) * scale, b.origin.y * scale,
            (b.origin.y + b.size.height) * scale, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the depth range of -1 to 1, this shift leaves z values from -1.5 to 0.5 visible to the
    // controls.
    glTranslatef(0, 0, 0.5f);
    const GLboolean blend = glIsEnabled(GL_BLEND), lighting = glIsEnabled(GL_LIGHTING);
    GLint src = GL_ONE, dst = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    // With depth testing off, the list order alone decides what covers what, and the scene's depth
    // values cannot hide a control.
    glDisable(GL_DEPTH_TEST);
    for (GCControl* c : _controlsFlatInDrawOrder)
        c->doDraw(context);
    glBlendFunc(GLenum(src), GLenum(dst));
    if (lighting)
        glEnable(GL_LIGHTING);
    if (!blend)
        glDisable(GL_BLEND);
    // Blending and lighting go back to their saved state, but depth testing is switched on
    // whatever it was before, and the overlay's matrices stay loaded.
    glEnable(GL_DEPTH_TEST);
}
