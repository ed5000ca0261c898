/*
 * Draws the height editor's overlay in the GL view and handles the mouse on its marks. Each mark
 * belongs to a ConnectInfo, whose editorPt gives its place on screen. Drawing takes two passes:
 * doPrepareForDrawing prepares the handles and registers dots and label requests, and doDraw then
 * uses the label places that resulted. Focus changes pass through SCGLView to the matching row of
 * the field strip, and for corners also to the message manager. The connecting line, the messages
 * and the hint are separate controls that share the same renderer.
 */
#include "Classes/Panels/HeightEditor/SCMarks.h"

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

FW_DEFINE_CLASS(SCMark, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCCCInfoMark, SCMark, fw::NotArchivable)
FW_DEFINE_CLASS(SCFCInfoMark, SCMark, fw::NotArchivable)
FW_DEFINE_CLASS(SCHCInfoMark, SCMark, fw::NotArchivable)
FW_DEFINE_CLASS(SCNCInfoMark, SCMark, fw::NotArchivable)
FW_DEFINE_CLASS(SCMsgDisplay, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTextToMarkConnection, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriHint, GCControl, fw::NotArchivable)

// ---------------------------------------------------------------------------
// Marks

SCMark* SCMark::initWithCInfo(ConnectInfo* cinfo, const SCRenderer* renderer, NCInfo* counterCInfo)
{
    _cinfo = cinfo;
    _renderer = renderer;
    _counterCInfo = counterCInfo;
    return this;
}

// Takes the handle's own depth, or 0 when the mark has no handle.
float SCMark::doGetZOffset() { return _cinfo ? _cinfo->editorDepth() : 0; }

// The limits 225 and 3600 are the squares of 15 and 60, so a mark with subcontrols reaches much
// further than a bare one. A value exactly at the limit misses.
bool SCMark::pointIsCloseToCursorPos(fw::Point p) const
{
    if (!_cinfo)
        return false;
    return scDistance2(p, _cinfo->editorPt()) < (subcontrols().empty() ? 225.0f : 3600.0f);
}

bool SCMark::doGetHitByCursor(fw::Point p) { return pointIsCloseToCursorPos(p); }

void SCMark::forwardMouseMoved(fw::Point p, AccessorDoc&) { _cursorPos = p; }

// Sets the focus and links the mark to its row in the strip; doResignFocusedGCControl undoes both.
// In a view that is not an SCGLView only the focus state and redraw remain.
void SCMark::doBecomeFocusedGCControl(AccessorDoc& accessor)
{
    _hasFocus = true;
    setNeedsDisplay();
    if (auto* view = dynamic_cast<SCGLView*>(_glView); view && _cinfo)
        view->connectSCMarkToSCListItem(_cinfo, accessor);
}

void SCMark::doResignFocusedGCControl()
{
    _hasFocus = false;
    setNeedsDisplay();
    if (auto* view = dynamic_cast<SCGLView*>(_glView); view && _cinfo)
        view->disconnectSCMarkFromSCListItem(_cinfo);
}

// Focus outranks the kind of handle. Without it, an FCInfo counts as chosen and any other handle
// gets the plane's rank; corner marks override this.
int SCMark::labelRank() const
{
    if (_hasFocus)
        return SCLabelFocused;
    return dynamic_cast<FCInfo*>(_cinfo) ? SCLabelChosen : SCLabelPlane;
}

// Has to run before doDraw in a frame, which reads the handle's position and asks for the label
// place requested here. Both handles are prepared even when there is no label layout to fill.
void SCMark::doPrepareForDrawing(RenderContext& context)
{
    scPrepareCInfo(_cinfo, context, _glView);
    scPrepareCInfo(_counterCInfo, context, _glView);
    if (!_cinfo || !_renderer || !context.accessor || !_renderer->labels)
        return;
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    // A mark hidden by its slider registers no dot, but its label is still requested below.
    if (!doGetMarkIsHiddenBySlider())
        _renderer->labels->addDot(scMarkImageRect(float(p.x), float(p.y)));
    scRequestLabel(*_renderer, this, _cinfo, labelRank(), *context.accessor);
}

// Without a label layout one call draws the mark and its height together. With one, the image sits
// at the handle while the label goes wherever the layout placed it. Either way the height is read
// at drawing time, so it is current.
void SCMark::doDraw(RenderContext& context)
{
    if (!_cinfo || !_renderer || !context.accessor)
        return;
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    if (!_renderer->labels) {
        RenderCInfoMark(*_renderer, context, !doGetMarkIsHiddenBySlider(), _hasFocus, float(p.x), float(p.y),
                        _cinfo->height(*context.accessor));
        return;
    }
    if (!doGetMarkIsHiddenBySlider())
        RenderCInfoMarkImage(*_renderer, context, _hasFocus, float(p.x), float(p.y));
    // A label that found no free place beside its handle is left out.
    if (const std::optional<fw::Point> at = _renderer->labels->placeOf(this))
        RenderCInfoLabel(*_renderer, context, _cinfo->height(*context.accessor), float(at->x), float(at->y));
}

NCInfo* SCNCInfoMark::ncinfo() const { return dynamic_cast<NCInfo*>(_cinfo); }

// A focused corner comes first, then a corner already in the triangle, then the rest. A missing
// handle, stub or triangle counts as an ordinary corner.
int SCNCInfoMark::labelRank() const
{
    if (_hasFocus)
        return SCLabelFocused;
    NCInfo* n = ncinfo();
    EditingCeilingStub* stub = n ? n->ceilingStub() : nullptr;
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    return triangle && triangle->nodeUniques().contains(n->nodeUnique()) ? SCLabelChosen : SCLabelOtherCorner;
}

// Defers to the triangle, the same test that fills the strip's corner pop-up, so both ways of
// picking offer the same corners. Any missing link in the chain means no.
bool SCNCInfoMark::doGetSelectingAllowed() const
{
    NCInfo* n = ncinfo();
    EditingCeilingStub* stub = n ? n->ceilingStub() : nullptr;
    return stub && stub->triangleSelection() && stub->triangleSelection()->isValidToAddNodeUniqueToSelection(n->nodeUnique());
}

bool SCNCInfoMark::doGetHitByCursor(fw::Point p)
{
    NCInfo* n = ncinfo();
    EditingCeilingStub* stub = n ? n->ceilingStub() : nullptr;
    // While the triangle is complete its sliders take the mouse.
    if (stub && stub->triangleSelection() && stub->triangleSelection()->canEdit())
        return false;
    return pointIsCloseToCursorPos(p);
}

void SCNCInfoMark::mouseUp(fw::Point, AccessorDoc& accessor)
{
    // Adding a corner changes the selection and can lead to the marks being replaced, so the mark
    // keeps itself alive until the call returns.
    fw::Ref<SCMark> keep(this);
    NCInfo* n = ncinfo();
    if (!n || !doGetSelectingAllowed())
        return;
    // Works in the caller's accessor and opens none of its own. The chain of pointers needs no
    // checks here, as doGetSelectingAllowed has just tested each one.
    n->ceilingStub()->triangleSelection()->addNodeUniqueToSelection(n->nodeUnique(), accessor);
}

// Adds the message manager to the base behaviour. Each enterFocusForNCInfo needs its
// exitFocusForNCInfo on resigning, so the two overrides must stay in step.
void SCNCInfoMark::doBecomeFocusedGCControl(AccessorDoc& accessor)
{
    SCMark::doBecomeFocusedGCControl(accessor);
    if (NCInfo* n = ncinfo(); n && n->controller() && n->controller()->msgManager())
        n->controller()->msgManager()->enterFocusForNCInfo(n);
}

void SCNCInfoMark::doResignFocusedGCControl()
{
    SCMark::doResignFocusedGCControl();
    if (NCInfo* n = ncinfo(); n && n->controller() && n->controller()->msgManager())
        n->controller()->msgManager()->exitFocusForNCInfo(n);
}

// Draws the selection marking first and the ordinary mark and label after it. A focused corner
// that may be added previews the colour it would get as the next entry. A corner already chosen
// shows its own colour, and any other gets no marking.
void SCNCInfoMark::doDraw(RenderContext& context)
{
    NCInfo* n = ncinfo();
    EditingCeilingStub* stub = n ? n->ceilingStub() : nullptr;
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    if (triangle && _renderer) {
        const fw::Point p = n->editorPt();
        float rgb[3] = {1, 1, 1};
        if (_hasFocus && doGetSelectingAllowed()) {
            triangle->colorSet()->getRGB(rgb, triangle->colorSet()->rgbIndexForNextEntry());
            RenderTriSelection(*_renderer, context, rgb, 2, float(p.x), float(p.y));
        } else if (triangle->nodeUniques().contains(n->nodeUnique())) {
            n->getTriSliderRGB(rgb);
            RenderTriSelection(*_renderer, context, rgb, 1, float(p.x), float(p.y));
        }
    }
    SCMark::doDraw(context);
}

// ---------------------------------------------------------------------------
// The line from a row to its mark

SCTextToMarkConnection* SCTextToMarkConnection::initWithStartPt(fw::Point start, fw::View* row, ConnectInfo* cinfo,
                                                                const float rgb[3], const SCRenderer* renderer)
{
    // Rounded to whole units, so a start of (10.4, 20.6) becomes (10, 21).
    _startPt = fw::Point(std::round(start.x), std::round(start.y));
    _row = fw::Ref<fw::View>(row);
    _cinfo = cinfo;
    _renderer = renderer;
    // Copied, so the caller's array need not outlive this call.
    for (int i = 0; i < 3; ++i)
        _rgb[i] = rgb[i];
    _fraction = 0.001f;  // 0 would mean gone
    return this;
}

// Starts the line growing from the 0.001 set at creation towards its full length of 1, once the
// base class has taken the view.
void SCTextToMarkConnection::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    animateFractionTo(1.0f, 0.15f);
}

// The start stays fixed, but the end is read from the handle on each draw, so the line follows a
// handle that moves.
void SCTextToMarkConnection::doDraw(RenderContext& context)
{
    if (!_cinfo || !_renderer)
        return;
    scPrepareCInfo(_cinfo, context, _glView);
    RenderTextToMarkConnection(*_renderer, context, _rgb, scToBacking(*_renderer, _startPt),
                               scToBacking(*_renderer, _cinfo->editorPt()), _fraction);
}

// ---------------------------------------------------------------------------
// Messages and the hint

SCMsgDisplay* SCMsgDisplay::initWithSCEditorController(SCEditorController* controller, const SCRenderer* renderer)
{
    _scEditorController = controller;
    _renderer = renderer;
    return this;
}

// One control draws every visible message, each at its own handle. A message without a handle is
// logged and skipped, and the others still appear.
void SCMsgDisplay::doDraw(RenderContext& context)
{
    SCMsgManager* m = _scEditorController ? _scEditorController->msgManager() : nullptr;
    if (!m || !_renderer)
        return;
    for (SCMsg* msg : m->visibleMsgs()) {
        if (!msg->cinfo()) {
            fw::logf("%s - %@ == NULL", "-[SCMsgDisplay doDraw:]", "[msg cinfo]");
            continue;
        }
        // The handle is prepared before its position is read, so the message does not depend on a
        // mark having prepared it earlier.
        scPrepareCInfo(msg->cinfo(), context, _glView);
        const fw::Point p = scToBacking(*_renderer, msg->cinfo()->editorPt());
        RenderSCMsg(*_renderer, context, msg->text(), float(p.x), float(p.y));
    }
}

SCTriHint* SCTriHint::initWithSCEditorController(SCEditorController* controller, const SCRenderer* renderer)
{
    _scEditorController = controller;
    _renderer = renderer;
    return this;
}

// Chooses by priority: no level or no stubs at all, then a room whose triangle is not yet complete
// enough to edit. In every other case, a selected free-standing wall included, the result is empty
// and doDraw shows nothing.
QString SCTriHint::hintText() const
{
    SCLevel* level = _scEditorController ? _scEditorController->selectedLevel() : nullptr;
    const auto text = [](const char* key) { return fw::Bundle::mainBundle().localizedString(key, QString(""), QString()); };
    if (!level || level->allEditingStubs().empty())
        return text("STR_SC_EDITOR_NO_CEILINGS");
    // Uses the controller unchecked, because a level that is not null can only have come from it.
    auto* stub = dynamic_cast<EditingCeilingStub*>(_scEditorController->selectedSCEditingStub());
    if (stub && stub->triangleSelection() && !stub->triangleSelection()->canEdit())
        return text("STR_SC_EDITOR_NO_SELECTION");
    return QString();
}

void SCTriHint::doDraw(RenderContext& context)
{
    const QString text = hintText();
    if (text.isEmpty() || !_renderer || !_glView)
        return;
    const float s = float(scScale(*_renderer));
    const fw::Rect b = _glView->bounds();
    GLText* glText = _glView->glText();
    // Measured at size 32 and scaled afterwards, in step with the text drawn at 32 * s. A view 800
    // wide and a text 200 wide give a left edge of 300 * s. Without a GLText the width counts as 0
    // and the text starts at the middle.
    const float w = glText ? glText->GetStringWidth(text, 32) : 0;
    scNoTexture(context);
    scText(*_renderer, context, text, 32 * s, float((b.size.width - w) * 0.5 * s), float((b.size.height - 45) * s), 1, 1);
}
