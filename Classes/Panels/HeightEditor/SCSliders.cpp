/*
 * Turns mouse drags on a handle into height changes, and draws the knob together with the track,
 * grid and snap marks of the drag. A press fixes the camera and base level and opens an edit;
 * cursor moves become heights by casting a ray onto an upright plane, and these pass through
 * snapping into the handle. Release or Escape closes the edit and clears the drag values. The
 * highlights are a subcontrol that reads the slider's drag flag and snap manager, so these must be
 * up to date before the highlights are told to refresh. Drawing has two passes: the first works
 * out positions and requests label places, the second draws with the places granted.
 */
#include "Classes/Panels/HeightEditor/SCSliders.h"

#include "Classes/3D/Resources/GLStateCache.h"
#include "Classes/3D/Resources/GLText.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Resources/OverlayDrawing.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/View/GCGLView.h"
#include "Classes/3D/View/GLPanelSky.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Panels/HeightEditor/SCConnectInfos.h"
#include "Classes/Panels/HeightEditor/SCEditingStubs.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Panels/HeightEditor/SCSnapping.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/GL/GL.h"
#include "Platform/UI/Event.h"

#include <cmath>

FW_DEFINE_CLASS(SCSnapHighlights, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriSlider, GCControl, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Snap highlights

SCSnapHighlights* SCSnapHighlights::initWithCInfo(ConnectInfo* cinfo, SCTriSlider* slider, const SCRenderer* renderer,
                                                  AccessorDoc& a)
{
    _cinfo = fw::Ref<ConnectInfo>(cinfo);
    _triSlider = slider;
    _renderer = renderer;
    _fraction = 0;
    // The track's ends are read once here, while the current height is read anew for each prepared
    // frame. Without a handle both ends stay 0.
    if (cinfo)
        _minHeight = cinfo->minHeightForCurrentKey(a), _maxHeight = cinfo->maxHeightForCurrentKey(a);
    return this;
}

void SCSnapHighlights::updateGridHighlightsVisible()
{
    // The target is 1 during a drag and 0 otherwise, so callers must change the slider's drag flag
    // before calling this. Without a view the value is set at once instead of being animated.
    const float target = _triSlider && _triSlider->inDragging() ? 1 : 0;
    if (_fraction != target) {
        if (_glView)
            animateFractionTo(target, 0.333f);
        else
            _fraction = target;
    }
}

void SCSnapHighlights::updateSnapHighlightsVisible()
{
    // Unlike the grid, the snap marks switch between 0 and 1 without animation. A slider with no
    // snap manager, as after Escape, counts as not snapping.
    SCConnectInfoSnapManager* m = _triSlider ? _triSlider->snapManager() : nullptr;
    const float target = m && m->inSnapping() ? 1 : 0;
    if (_fractionForSnapPts != target)
        _setFractionForSnapPts(target);
}

void SCSnapHighlights::_setFractionForSnapPts(float f)
{
    _fractionForSnapPts = f;
    setNeedsDisplay();
}

void SCSnapHighlights::doPrepareForDrawing(RenderContext& context)
{
    // Positions are worked out only during a drag. Once it ends, the drawing data keeps its last
    // values, which doDraw goes on using while the track fades out.
    if (!_triSlider || !_triSlider->inDragging() || !_cinfo || !context.accessor || !_glView)
        return;
    AccessorDoc& a = *context.accessor;
    const pilTransform3D<float> t = context.worldToScreenTransform;
    const fw::Rect b = _glView->bounds();
    const pilRectangle<int> vp(int(b.origin.x), int(b.origin.y), int(b.size.width), int(b.size.height));
    const fw::Point o = _cinfo->origin(a);
    const float base = _cinfo->ciBaseHeight();
    // Heights are relative to the handle's level, so the base is added before projecting: a height
    // of 250 on a base of 300 is projected at 550.
    const auto screen = [&](float h) {
        const pilVector3D<float> v = GCGLView::convert3DTo2D({float(o.x), h + base, float(o.y)}, t, vp);
        return fw::Point(v.x, v.y);
    };
    _drawing.lineStart = screen(_minHeight);
    _drawing.lineEnd = screen(_maxHeight);
    SCConnectInfoSnapManager* m = _triSlider->snapManager();
    _drawing.snapHeights = m ? m->snapHeights() : std::vector<float>();
    _drawing.gridHeights = m ? m->gridHeights() : std::vector<float>();
    _drawing.snapPts.clear(), _drawing.gridPts.clear();
    for (float h : _drawing.snapHeights)
        _drawing.snapPts.push_back(screen(h));
    for (float h : _drawing.gridHeights)
        _drawing.gridPts.push_back(screen(h));
    _drawing.current = _cinfo->height(a);
    _drawing.min = _minHeight, _drawing.max = _maxHeight;
    // The scale's labels take part in the frame's layout, each only at its own place: the first
    // place of a grid label, a snap label beside its box.
    if (!_renderer || !_renderer->labels)
        return;
    // The points are in view units and the label layout works in backing pixels. At a scale of 2,
    // a snap box at x 200 asks for its label at (200 + 110) * 2 = 620.
    const double s = _glView->viewBackingScale();
    // The layout identifies each label by the address of its point. All points are therefore
    // pushed before the first request, and the vectors must not change until doDraw has looked the
    // places up, since growing a vector can move its elements.
    for (size_t i = 0; i < _drawing.gridPts.size(); ++i) {
        const fw::Point p(_drawing.gridPts[i].x * s, _drawing.gridPts[i].y * s);
        const fw::Size size = scLabelSize(*_renderer, scHeightLabel(_renderer->metrics, _drawing.gridHeights[i]));
        _renderer->labels->request({&_drawing.gridPts[i], p, size.width, size.height, SCLabelChosen, true});
    }
    for (size_t i = 0; i < _drawing.snapPts.size(); ++i) {
        // Its label stands 110 points right of the box; the layout's first place is 10 right of the anchor.
        const fw::Point p((_drawing.snapPts[i].x + 110) * s, _drawing.snapPts[i].y * s);
        const fw::Size size = scLabelSize(*_renderer, scHeightLabel(_renderer->metrics, _drawing.snapHeights[i]));
        _renderer->labels->request({&_drawing.snapPts[i], p, size.width, size.height, SCLabelChosen, true});
    }
}

void SCSnapHighlights::doDraw(RenderContext& context)
{
    if (!(_fraction > 0) || !_renderer)
        return;
    _drawing.fraction = _fraction;
    _drawing.snapFraction = _fractionForSnapPts;
    // The places are looked up with the same point addresses that were used for the requests, and
    // are stored in the order of the points.
    _drawing.gridLabelsAt.clear(), _drawing.snapLabelsAt.clear();
    if (_renderer->labels) {
        for (const fw::Point& p : _drawing.gridPts)
            _drawing.gridLabelsAt.push_back(_renderer->labels->placeOf(&p));
        for (const fw::Point& p : _drawing.snapPts)
            _drawing.snapLabelsAt.push_back(_renderer->labels->placeOf(&p));
    }
    RenderSnapHighlights(*_renderer, context, _drawing);
}

// ---------------------------------------------------------------------------
// Sliders

SCTriSlider* SCTriSlider::initWithCInfo(ConnectInfo* cinfo, const SCRenderer* renderer, AccessorDoc& accessor)
{
    // The controller comes from the handle, so a null handle also ends up in the log below. A
    // slider without a controller can be drawn, but mouseDown ignores it.
    _scEditorController = cinfo ? cinfo->controller() : nullptr;
    if (!_scEditorController)
        fw::logf("%s - %@ == NULL", "-[SCTriSlider initWithCInfo:renderer:accessor:]", "_scEditorController");
    _renderer = renderer;
    _cinfo = fw::Ref<ConnectInfo>(cinfo);
    if (cinfo) {
        _min = cinfo->minHeightForCurrentKey(accessor);
        _max = cinfo->maxHeightForCurrentKey(accessor);
        const float h = cinfo->height(accessor);
        // The range is widened to include the present height. With limits 0 to 250 and a height of
        // 260 the maximum becomes 260, so a drag does not force the handle down to 250 at once. It
        // also guarantees that the minimum is not above the maximum, which std::clamp requires in
        // dragHeightForCursorPos.
        _min = std::min(_min, h), _max = std::max(_max, h);
    }
    return this;
}

void SCTriSlider::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    if (!accessor || !_cinfo)
        return;
    _snapManager = SCConnectInfoSnapManager::makeForCInfo(_cinfo.get(), *accessor);
    auto h = fw::make<SCSnapHighlights>();
    h->initWithCInfo(_cinfo.get(), this, _renderer, *accessor);
    // Only a plain pointer is kept, and the local reference ends with this method. The pointer is
    // therefore good only while the highlights remain a subcontrol, and unprepare removes them and
    // clears it together.
    _snapHighlights = h.get();
    addSubcontrol(h.get(), accessor);
}

void SCTriSlider::unprepare()
{
    if (_snapHighlights)
        removeSubcontrol(_snapHighlights);
    _snapHighlights = nullptr;
    _snapManager = nullptr;
    GCControl::unprepare();
}

float SCTriSlider::doGetZOffset() { return _cinfo ? _cinfo->editorDepth() : 0; }

// The comparison is with a squared distance, so the hit circle has a radius of 12 around the
// handle's point: an offset of 6 and 8 gives 100 and hits, while exactly 12 gives 144 and misses.
bool SCTriSlider::doGetHitByCursor(fw::Point p) { return _cinfo && scDistance2(p, _cinfo->editorPt()) < 144; }

void SCTriSlider::doPrepareForDrawing(RenderContext& context)
{
    if (!_cinfo || !_renderer || !context.accessor || !_renderer->labels)
        return;
    scPrepareCInfo(_cinfo.get(), context, _glView);
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    _renderer->labels->addDot(scSliderKnobRect(*_renderer, float(p.x), float(p.y)));
    // The slider's own address is the key of this request; doDraw uses it again to find the place.
    if (_hasFocus && dynamic_cast<LCInfo*>(_cinfo.get()))  // an edge has no mark of its own
        scRequestLabel(*_renderer, this, _cinfo.get(), SCLabelFocused, *context.accessor);
}

void SCTriSlider::doDraw(RenderContext& context)
{
    if (!_cinfo || !_renderer || !context.accessor)
        return;
    // Repeated here because doPrepareForDrawing returns before this step when the renderer has no
    // label layout.
    scPrepareCInfo(_cinfo.get(), context, _glView);
    float rgb[3] = {1, 1, 1};
    _cinfo->getTriSliderRGB(rgb);
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    if (_hasFocus && dynamic_cast<LCInfo*>(_cinfo.get())) {
        RenderCInfoMarkImage(*_renderer, context, true, float(p.x), float(p.y));
        // Without a layout the label stands at a fixed offset from the knob. With one, it is drawn
        // only if the layout has given it a place.
        if (!_renderer->labels)
            RenderCInfoLabel(*_renderer, context, _cinfo->height(*context.accessor), float(p.x + 10 * scScale(*_renderer)),
                             float(p.y - 15 * scScale(*_renderer)));
        else if (const std::optional<fw::Point> at = _renderer->labels->placeOf(this))
            RenderCInfoLabel(*_renderer, context, _cinfo->height(*context.accessor), float(at->x), float(at->y));
    }
    RenderTriSlider(*_renderer, context, rgb, float(p.x), float(p.y));
}

std::optional<float> SCTriSlider::dragHeightForCursorPos(fw::Point p, AccessorDoc& accessor)
{
    // mouseDown must have stored a camera first; outside a drag there is none and no height is
    // returned.
    if (!_dragCamera) {
        fw::logf("%s - %@ == NULL",
                 "-[SCTriSlider(DragHeight) _dragHeightExists:intersection:forCursorPos:accessor:]", "_planeIntersectInfo");
        return std::nullopt;
    }
    auto* camera = dynamic_cast<CameraNode*>(_dragCamera->camera);
    AccessorDoc* a = &accessor;
    if (!camera || !_glView)
        return std::nullopt;
    const double s = _glView->viewBackingScale();
    const Ray ray = CameraNode::CreatePickRay(*camera, float(p.x * s), float(p.y * s), _glView->viewport());
    const fw::Point o = _cinfo->origin(*a);
    const pilVector3D<float>& eye = _dragCamera->transform.translation;
    const std::optional<SCDragVec> x =
        scDragPlaneIntersection({o.x, double(_cinfo->height(*a)), o.y}, {eye.x, eye.y, eye.z},
                                {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z});
    if (!x)
        return std::nullopt;
    // The hit point is a world height, so the base level taken at mouse-down is subtracted, and a
    // base that changes during the drag does not shift the result. A hit at 560 over a base of 300
    // gives 260, which a range of 0 to 250 limits to 250.
    const float h = float(x->y) - _ciBaseHeightAtDragStart;
    return std::clamp(h, _min, _max);
}

void SCTriSlider::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    if (!_cinfo || !_scEditorController)
        return;
    // The animator is stopped before the start height is read below, because Escape returns to
    // that height.
    if (CInfoAnimator* animator = _scEditorController->cinfoAnimator())
        animator->stopAnimatorDontMove(_cinfo.get(), accessor);
    _dragCamera.reset();
    if (GLPanelScene* scene = _scEditorController->scene(); scene && scene->sceneNode()) {
        ObjectNodeReadContext read(scene->sceneNode());
        if (ObjectNode* camera = read.GetActiveCamera())
            _dragCamera = DragCamera{camera, read.GetWorldTransform(camera)};
        read.Clear();
    }
    _heightAtDragStart = _cinfo->height(accessor);
    // This must be set before the first call of dragHeightForCursorPos, which subtracts it.
    _ciBaseHeightAtDragStart = _cinfo->ciBaseHeight();
    const std::optional<float> h = _dragCamera ? dragHeightForCursorPos(p, accessor) : std::nullopt;
    // The flag is set before _doBegin, which refuses to start without it and whose highlights read
    // it.
    _inDragging = h.has_value();
    _startDragY = _currentDragY = h.value_or(0);
    if (_inDragging)
        _doBegin(accessor);
    else
        _dragCamera.reset();  // a ray that misses the plane starts nothing
    setNeedsDisplay();
}

void SCTriSlider::mouseDragged(fw::Point p, AccessorDoc& accessor)
{
    // A cursor whose ray misses the plane leaves the last height in place, and the drag goes on.
    if (_inDragging)
        if (const std::optional<float> h = dragHeightForCursorPos(p, accessor)) {
            _currentDragY = *h;
            _doDrag(accessor);
        }
    setNeedsDisplay();
}

void SCTriSlider::mouseUp(fw::Point, AccessorDoc& accessor)
{
    // After Escape, or a press that started nothing, there is no open edit, so only the values are
    // cleared and the edit is not ended twice.
    if (_inDragging)
        _doEnd(accessor);
    else
        _resignDragValues();
    setNeedsDisplay();
}

bool SCTriSlider::keyDown(unsigned short keyCode, AccessorDoc& accessor)
{
    // Escape is consumed only during a drag; otherwise false tells the caller that the key was not
    // used.
    if (keyCode != fw::KeyCode::Escape || !_inDragging)
        return false;
    _triSliderEsc(accessor);
    return true;
}

void SCTriSlider::flagsChanged(unsigned, AccessorDoc& accessor)
{
    // The last cursor height is applied again, so pressing or releasing Shift takes effect without
    // a mouse move.
    if (_inDragging)
        _doDrag(accessor);
    if (_snapHighlights)
        _snapHighlights->updateSnapHighlightsVisible();
}

void SCTriSlider::doBecomeFocusedGCControl(AccessorDoc& accessor)
{
    _hasFocus = true;
    setNeedsDisplay();
    // The link to the list item is made only in the height editor's own view, and
    // doResignFocusedGCControl undoes it.
    if (auto* view = dynamic_cast<SCGLView*>(_glView); view && _cinfo)
        view->connectSCMarkToSCListItem(_cinfo.get(), accessor);
}

void SCTriSlider::doResignFocusedGCControl()
{
    _hasFocus = false;
    setNeedsDisplay();
    if (auto* view = dynamic_cast<SCGLView*>(_glView); view && _cinfo)
        view->disconnectSCMarkFromSCListItem(_cinfo.get());
}

void SCTriSlider::_doBegin(AccessorDoc& accessor)
{
    if (!_inDragging)
        fw::logf("%s - %@", "-[SCTriSlider(DragHeight) _doBegin:]", "must only be called if '_inDragging'==YES");
    else {
        // Snapping begins before the highlights are refreshed below, since they ask the manager
        // whether it is snapping.
        if (_snapManager)
            _snapManager->beginSnap(accessor);
        // Planes record their own undo data here, other handles through their edit's begin. Both
        // kinds are closed by the same editDidEndForKey, so each branch must do what that end
        // relies on.
        if (dynamic_cast<PCInfo*>(_cinfo.get()))
            _recordPlanesForUndo(accessor);
        else
            _cinfo->editDidBeginForKey(_cinfo->key(), accessor);
    }
    if (_snapHighlights) {
        _snapHighlights->updateGridHighlightsVisible();
        _snapHighlights->updateSnapHighlightsVisible();
    }
    setNeedsDisplay();
}

// A plane's drag keeps the planes it moves, not their heights: lifting a tilted plane back by
// the height it rose gives it back only to rounding.
void SCTriSlider::_recordPlanesForUndo(AccessorDoc& accessor)
{
    auto* pc = dynamic_cast<PCInfo*>(_cinfo.get());
    EditingCeilingStub* stub = pc ? pc->ceilingStub() : nullptr;
    if (!_scEditorController || !stub)
        return;
    _scEditorController->beginBlockTextField();  // as an edit's begin does
    UndoFacade* facade = _scEditorController->undoFacade();
    if (!facade)
        return;
    // The list must cover every plane that _doDrag will move, so the condition for the shared
    // handles is the same there. It is recorded before the first height change; entries that are
    // not planes come out null and are skipped.
    std::vector<CCInfo*> planes{stub->ccinfoForKey(pc->key())};
    if (auto* cc = dynamic_cast<CCInfo*>(pc); cc && cc->key() == ConnectInfo::HeightKey)
        for (ISCHeightHandle* shared : cc->cinfosForSharedDrag())
            planes.push_back(dynamic_cast<CCInfo*>(shared));
    for (CCInfo* plane : planes)
        if (plane)
            facade->prepareUndoSCModifyPlane(plane, accessor);
}

void SCTriSlider::_doDrag(AccessorDoc& accessor)
{
    if (!_inDragging) {
        fw::logf("%s - %@", "-[SCTriSlider(DragHeight) _doDrag:]", "must only be called if '_inDragging'==YES");
        return;
    }
    // The old height is read before it is overwritten, because shared handles move by the
    // difference: a step from 250 to 260 lifts a shared handle at 30 to 40.
    const float old = _cinfo->height(accessor);
    float now = _currentDragY;
    // Only the local value is snapped. The stored cursor height stays as it was, so the handle
    // returns to it when snapping is switched off.
    if (_snapManager && _snapManager->inSnapping())
        now = _snapManager->snapHeight(now);
    if (now == old)
        return;
    // This call and endUpdateScreen enclose all the height changes of one step. The early return
    // above comes before the pair opens, so an unchanged height leaves nothing open.
    if (_scEditorController)
        _scEditorController->beginUpdateScreen(GLPanelController::UpdateVertices);
    _cinfo->setHeight(now, accessor);
    // A raised ceiling lifts the floors of the identical rooms above by as much.
    if (auto* cc = dynamic_cast<CCInfo*>(_cinfo.get()); cc && cc->key() == ConnectInfo::HeightKey)
        for (ISCHeightHandle* shared : cc->cinfosForSharedDrag())
            if (auto* c = dynamic_cast<ConnectInfo*>(shared))
                c->setHeight(c->height(accessor) + (now - old), accessor);
    if (_scEditorController)
        _scEditorController->endUpdateScreen(accessor, false);
    setNeedsDisplay();
}

void SCTriSlider::_doEnd(AccessorDoc& accessor)
{
    if (!_inDragging)
        fw::logf("%s - %@", "-[SCTriSlider(DragHeight) _doEnd:]", "must only be called if '_inDragging'==YES");
    else {
        _cinfo->editDidEndForKey(_cinfo->key(), accessor);
        if (_snapManager)
            _snapManager->endSnap();
        // Clearing the drag flag comes before the refresh below, which then fades the track out.
        _resignDragValues();
    }
    if (_snapHighlights)
        _snapHighlights->updateGridHighlightsVisible();
    setNeedsDisplay();
}

void SCTriSlider::_triSliderEsc(AccessorDoc& accessor)
{
    if (!_inDragging) {
        fw::logf("%s - %@", "-[SCTriSlider _triSliderEsc:]", "!_inDragging");
        return;
    }
    // The start height is sent through _doDrag like a cursor height, so shared handles go back by
    // the same difference: 260 to 250 takes a shared one from 40 to 30.
    _currentDragY = _heightAtDragStart;
    if (_snapManager)
        _snapManager->endSnap();
    // Dropping the manager also keeps _doDrag from snapping the restored height to a nearby value.
    _snapManager = nullptr;  // the next drags of this slider do not snap
    _doDrag(accessor);
    // The edit opened by _doBegin is closed here as well; the later mouseUp finds no drag and does
    // not close it again.
    _cinfo->editDidEndForKey(_cinfo->key(), accessor);
    _resignDragValues();
    if (_snapHighlights)
        _snapHighlights->updateGridHighlightsVisible();
}

void SCTriSlider::_resignDragValues()
{
    // Safe to repeat, since it only resets values; it neither ends the edit nor touches the snap
    // manager, which callers do beforehand.
    _inDragging = false;
    _startDragY = _currentDragY = _heightAtDragStart = _ciBaseHeightAtDragStart = 0;
    _dragCamera.reset();
    setNeedsDisplay();
}
