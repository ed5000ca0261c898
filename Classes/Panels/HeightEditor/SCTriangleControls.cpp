/*
 * Builds and draws the triangle between a room's three chosen corners, with the grips and sliders
 * that edit it. SCTriangle makes its sub-controls when it is prepared with an accessor and drops
 * them in unprepare; grips and corner sliders share the same NCInfo objects, while edge handles
 * are made by the stub and go back to it. A grip follows the cursor only by an offset, and the
 * triangle changes only when mouseUp finds another corner's mark. That change makes the controls
 * anew, the grip that caused it included.
 */
#include "Classes/Panels/HeightEditor/SCTriangleControls.h"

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

FW_DEFINE_CLASS(SCTriangle, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriSelection, GCControl, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Corner grips

SCTriSelection* SCTriSelection::initWithNCInfo(NCInfo* ncinfo, const SCRenderer* renderer)
{
    _ncinfo = ncinfo;
    _renderer = renderer;
    if (ncinfo)
        ncinfo->getTriSliderRGB(_rgb);
    return this;
}

float SCTriSelection::doGetZOffset() { return _ncinfo ? _ncinfo->editorDepth() : 0; }

bool SCTriSelection::doGetHitByCursor(fw::Point p)
{
    if (!_ncinfo)
        return false;
    const fw::Point c = _ncinfo->editorPt();
    // The tested place moves with the drag offset, just as doDraw does, so the grip is hit where
    // it is seen.
    return RenderTriSelectionHitTest(p, fw::Point(c.x + _dragOffset.x, c.y + _dragOffset.y));
}

void SCTriSelection::doDraw(RenderContext& context)
{
    if (!_ncinfo || !_renderer)
        return;
    const fw::Point c = _ncinfo->editorPt();
    RenderTriSelection(*_renderer, context, _rgb, _inDrag ? 3 : 1, float(c.x + _dragOffset.x), float(c.y + _dragOffset.y));
}

void SCTriSelection::mouseDown(fw::Point p, AccessorDoc&)
{
    _inDrag = true;
    _dragStart = p;
    _dragOffset = fw::Point();
    setNeedsDisplay();
}

void SCTriSelection::mouseDragged(fw::Point p, AccessorDoc&)
{
    if (!_inDrag)
        return;
    // The offset is measured from the point of the press, not from the grip's centre, so the grip
    // does not jump when it is caught off centre. Pressed at (12, 10) and dragged to (20, 15), it
    // moves by (8, 5).
    _dragOffset = fw::Point(p.x - _dragStart.x, p.y - _dragStart.y);
    setNeedsDisplay();
}

void SCTriSelection::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    // replaceNodeUnique below leads to the controls being made anew, which can drop the last other
    // reference to this grip while its method still runs.
    fw::Ref<SCTriSelection> keep(this);
    if (!_inDrag)
        return;
    // The drag is ended before anything else, so each return below leaves the grip back on its
    // corner.
    _inDrag = false;
    _dragOffset = fw::Point();
    setNeedsDisplay();
    auto* view = dynamic_cast<SCGLView*>(_glView);
    SCNCInfoMark* target = view ? view->ncinfoMarkForCursorPos(p) : nullptr;
    EditingCeilingStub* stub = _ncinfo ? _ncinfo->ceilingStub() : nullptr;
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    if (!target || !target->ncinfo() || !triangle)
        return;
    // A drop on the grip's own mark changes nothing, and the selection itself decides whether the
    // swap is valid. Both ids are copied into locals, so they do not depend on the handles during
    // the swap.
    const QString from = _ncinfo->nodeUnique(), to = target->ncinfo()->nodeUnique();
    if (from != to && triangle->isValidToReplaceOldNodeUniqueInSelection(from, to))
        triangle->replaceNodeUnique(from, to, accessor);  // the triangle's controls are made anew
}

bool SCTriSelection::keyDown(unsigned short keyCode, AccessorDoc&)
{
    // Escape counts only during a drag; otherwise false reports the key as unused. Once _inDrag is
    // cleared, the mouseDragged and mouseUp that still follow return at once.
    if (keyCode != fw::KeyCode::Escape || !_inDrag)
        return false;
    _inDrag = false;
    _dragOffset = fw::Point();
    setNeedsDisplay();
    return true;
}

// ---------------------------------------------------------------------------
// The triangle

SCTriangle* SCTriangle::initWithCeilingStub(EditingCeilingStub* stub, const SCRenderer* renderer)
{
    _ceilingStub = stub;
    _renderer = renderer;
    return this;
}

void SCTriangle::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    // Handles are looked up and sliders set up through the accessor, so without one the triangle
    // has no sub-controls.
    if (accessor)
        _constructSubControls(*accessor);
}

void SCTriangle::unprepare()
{
    // The reverse of prepareWithGLView: the sub-controls go first, then the base's own state.
    _deconstructSubControls();
    GCControl::unprepare();
}

void SCTriangle::_constructSubControls(AccessorDoc& accessor)
{
    if (!_ceilingStub)
        return;
    // The local reference ends with the lambda, so the returned plain pointer is good only while
    // the control stays in the subcontrol list.
    const auto slider = [&](ConnectInfo* c) {
        auto s = fw::make<SCTriSlider>();
        s->initWithCInfo(c, _renderer, accessor);
        addSubcontrol(s.get(), &accessor);
        return s.get();
    };
    SCTriangleSelection* triangle = _ceilingStub->triangleSelection();
    if (triangle && triangle->canEdit()) {
        NCInfo* n[3] = {};
        const QStringList corners = triangle->nodeUniques();
        for (int i = 0; i < 3; ++i)
            n[i] = _ceilingStub->ncinfoForCurrentKeyAndNodeUnique(corners[i]);
        // The corners work only as a set: if one has no handle for the current key, no grip,
        // corner slider or edge slider is made. The plane's slider further down does not depend on
        // them.
        if (n[0] && n[1] && n[2]) {
            for (int i = 0; i < 3; ++i) {
                auto g = fw::make<SCTriSelection>();
                g->initWithNCInfo(n[i], _renderer);
                addSubcontrol(g.get(), &accessor);
                _grips[i] = g.get();
            }
            for (int i = 0; i < 3; ++i)
                _nodeSliders[i] = slider(n[i]);
            // Each pair names the two corners of an edge by their index in n, so _lineSliders[1]
            // belongs to the edge from corner 0 to corner 2.
            const int pairs[3][2] = {{0, 1}, {0, 2}, {2, 1}};
            for (int i = 0; i < 3; ++i) {
                LCInfo* l = _ceilingStub->makeLCInfo(n[pairs[i][0]], n[pairs[i][1]]);
                // A null edge is stored too; _deconstructSubControls skips it.
                _lcinfos.push_back(l);
                _lineSliders[i] = l ? slider(l) : nullptr;
            }
        } else
            fw::logf("%s - %@ : %i", "-[SCTriangle(SubControls) _constructSubControls:accessor:level:]", "invalid cinfo count",
                     int(corners.size()));
    }
    if (CCInfo* cc = _ceilingStub->ccinfoForCurrentKey())
        _ceilingSlider = slider(cc);
    else
        fw::logf("%s - %@ == NULL", "-[SCTriangle(SubControls) _constructSubControls:accessor:level:]", "ccinfo");
}

void SCTriangle::_deconstructSubControls()
{
    // The sliders go before the edge handles they were given, so no slider is left holding a
    // destroyed LCInfo. The stub must still exist here, because it takes those handles back.
    flushSubcontrols();
    for (SCTriSelection*& g : _grips)
        g = nullptr;
    for (SCTriSlider*& s : _nodeSliders)
        s = nullptr;
    for (SCTriSlider*& s : _lineSliders)
        s = nullptr;
    _ceilingSlider = nullptr;
    if (_ceilingStub)
        for (LCInfo* l : _lcinfos)
            if (l)
                _ceilingStub->destroyLCInfo(l);
    _lcinfos.clear();
}

std::vector<SCTriSlider*> SCTriangle::sliders() const
{
    // The order is corners, edges, plane. Empty places are skipped, so an index in this list is
    // not an index into the member arrays.
    std::vector<SCTriSlider*> list;
    for (SCTriSlider* s : _nodeSliders)
        if (s)
            list.push_back(s);
    for (SCTriSlider* s : _lineSliders)
        if (s)
            list.push_back(s);
    if (_ceilingSlider)
        list.push_back(_ceilingSlider);
    return list;
}

std::vector<SCTriSelection*> SCTriangle::grips() const
{
    std::vector<SCTriSelection*> list;
    for (SCTriSelection* g : _grips)
        if (g)
            list.push_back(g);
    return list;
}

void SCTriangle::doPrepareForDrawing(RenderContext& context)
{
    // The grips need no pass of their own, as their handles are those of the corner sliders.
    for (SCTriSlider* s : sliders())
        scPrepareCInfo(s->cinfo(), context, _glView);
}

void SCTriangle::doDraw(RenderContext& context)
{
    // The corner sliders are set together or not at all, and without them there are no corners to
    // draw between.
    if (!_nodeSliders[0] || !_nodeSliders[1] || !_nodeSliders[2] || !_renderer)
        return;
    float rgb[3][3];
    fw::Point p[3];
    for (int i = 0; i < 3; ++i) {
        _nodeSliders[i]->cinfo()->getTriSliderRGB(rgb[i]);
        p[i] = scToBacking(*_renderer, _nodeSliders[i]->cinfo()->editorPt());
    }
    RenderTriangle(*_renderer, context, rgb, p);
}
