#include "Classes/Panels/HeightEditor/SCOverlay.h"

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
FW_DEFINE_CLASS(SCSnapHighlights, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriSlider, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriangle, GCControl, fw::NotArchivable)
FW_DEFINE_CLASS(SCTriSelection, GCControl, fw::NotArchivable)

namespace {
enum SCImage { ImgUpDownL1 = 0, ImgUpDownL2, ImgWarning, ImgMark, ImgMarkHighlighted, ImgTriSelection, ImgSnapBox,
               ImgSnapBoxHighlighted, ImgTriHint };

SharedOverlayImage scImage(int index)
{
    SCMarkTextureContainer* c = SCMarkTextureContainer::Shared();
    return c ? c->images[index] : SharedOverlayImage();
}

double scScale(const SCRenderer& r) { return r.view ? r.view->viewBackingScale() : 1.0; }

void scColour(RenderContext&, float r, float g, float b, float a)
{
    GLPanelBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    OpenGL::Color4f(r, g, b, a);
}

void scBind(RenderContext& c, GLuint texture)
{
    GLStateAccess& state = c.StateCache();
    state.ActiveTexture(0);
    state.SetTexture2D(0, true);
    state.BindTexture2D(0, texture);
}

void scNoTexture(RenderContext& c) { c.StateCache().SetTexture2D(0, false); }

void scQuad(float x0, float y0, float x1, float y1, float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1)
{
    overlay::texturedQuad(x0, y0, x1, y1, s0, t0, s1, t1);
}

void scText(const SCRenderer& r, RenderContext& c, const QString& text, float size, float x, float y, float g, float a)
{
    if (GLText* t = r.view ? r.view->glText() : nullptr) {
        scColour(c, g, g, g, a);
        t->DrawStringWithColor(&c, text, unsigned(size), x, y, g, g, g, a);
    }
}

fw::Point scToBacking(const SCRenderer& r, fw::Point p)
{
    const double s = scScale(r);
    return fw::Point(p.x * s, p.y * s);
}

float scDistance2(fw::Point a, fw::Point b) { return float((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
}  // namespace

// ---------------------------------------------------------------------------
// Render functions

QString scHeightLabel(const Metrics* metrics, float height)
{
    if (height > -0.5f && height < 0)
        height = 0;
    return metrics ? metrics->lineStringFromValue(height) : QString::number(double(height), 'f', 0);
}

QString scMarkTextureFault(unsigned texture, bool namesTexture)
{
    if (texture == 0 || (texture == 1281 && !namesTexture))
        return QStringLiteral("no textureID");
    return namesTexture ? QString() : QStringLiteral("invalid texture");
}

void RenderCInfoMarkImage(const SCRenderer&, RenderContext& c, bool focused, float x, float y)
{
    const SharedOverlayImage img = scImage(focused ? ImgMarkHighlighted : ImgMark);
    scColour(c, 1, 1, 1, 1);
    const QString fault = scMarkTextureFault(img.texture, img.texture != 0 && glIsTexture(img.texture));
    if (!fault.isEmpty())
        fw::logf("%s - %@ : %i", "RenderCInfoMark", fault, int(img.texture));
    scBind(c, img.texture);
    const float w = float(img.size[0]), h = float(img.size[1]);
    scQuad(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
}

void RenderCInfoLabel(const SCRenderer& r, RenderContext& c, float height, float x, float y)
{
    scText(r, c, scHeightLabel(r.metrics, height), 22 * float(scScale(r)), x, y, 1, 1);
}

void RenderCInfoMark(const SCRenderer& r, RenderContext& c, bool visible, bool focused, float x, float y, float height)
{
    const float s = float(scScale(r));
    if (visible)
        RenderCInfoMarkImage(r, c, focused, x, y);
    RenderCInfoLabel(r, c, height, x + 10 * s, y - 15 * s);
}

fw::Size scLabelSize(const SCRenderer& r, const QString& text)
{
    const double s = scScale(r);
    GLText* glText = r.view ? r.view->glText() : nullptr;
    const double w = glText ? glText->GetStringWidth(text, unsigned(22 * s)) : double(text.size()) * 11 * s;
    return fw::Size(w, 22 * s);
}

void scRequestLabel(const SCRenderer& r, const void* owner, ConnectInfo* cinfo, int rank, AccessorDoc& a)
{
    if (!r.labels || !cinfo)
        return;
    const fw::Point p = scToBacking(r, cinfo->editorPt());
    const fw::Size size = scLabelSize(r, scHeightLabel(r.metrics, cinfo->height(a)));
    r.labels->setScale(scScale(r));
    r.labels->request({owner, p, size.width, size.height, rank});
}

fw::Rect scMarkImageRect(float x, float y)
{
    const SharedOverlayImage img = scImage(ImgMark);
    const float w = float(img.size[0] > 0 ? img.size[0] : 16), h = float(img.size[1] > 0 ? img.size[1] : 16);
    return fw::Rect(x - w / 2, y - h / 2, w, h);
}

fw::Rect scSliderKnobRect(const SCRenderer& r, float x, float y)
{
    const SharedOverlayImage img = scImage(ImgUpDownL1);
    const float e = float(scScale(r));
    const float w = float(img.size[0] > 0 ? img.size[0] : 16) * e, h = float(img.size[1] > 0 ? img.size[1] : 16) * e;
    return fw::Rect(x - w / 2, y - h / 2, w, h);
}

void RenderTriSlider(const SCRenderer& r, RenderContext& c, const float rgb[3], float x, float y)
{
    const float e = float(scScale(r));
    for (int i = 0; i < 2; ++i) {
        const SharedOverlayImage img = scImage(i == 0 ? ImgUpDownL1 : ImgUpDownL2);
        i == 0 ? scColour(c, 1, 1, 1, 1) : scColour(c, rgb[0], rgb[1], rgb[2], 1);
        scBind(c, img.texture);
        const float w = float(img.size[0]) * e, h = float(img.size[1]) * e;
        scQuad(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
    }
}

void RenderTriSelection(const SCRenderer& r, RenderContext& c, const float rgb[3], int kind, float x, float y)
{
    float alpha = 0.75f;
    if (kind == 1)
        alpha = 0.6f;
    else if (kind == 2)
        alpha = 0.3f;
    else if (kind != 3)
        fw::logf("%s - unhandled case : %i", "RenderTriSelection", kind);
    scColour(c, rgb[0], rgb[1], rgb[2], alpha);
    const SharedOverlayImage img = scImage(ImgTriSelection);
    scBind(c, img.texture);
    const float w = float(img.size[0]), h = float(img.size[1]);
    const fw::Point a = scToBacking(r, fw::Point(x - w / 2, y - h / 2)), b = scToBacking(r, fw::Point(x + w / 2, y + h / 2));
    scQuad(float(a.x), float(a.y), float(b.x), float(b.y));
}

bool RenderTriSelectionHitTest(fw::Point p, fw::Point c)
{
    const fw::Point path[6] = {{c.x + 5, c.y - 60}, {c.x + 18, c.y - 18}, {c.x + 18, c.y + 18},
                               {c.x - 18, c.y + 18}, {c.x - 18, c.y - 18}, {c.x - 5, c.y - 60}};
    bool inside = false;
    for (int i = 0, j = 5; i < 6; j = i++)
        if ((path[i].y > p.y) != (path[j].y > p.y) &&
            p.x < (path[j].x - path[i].x) * (p.y - path[i].y) / (path[j].y - path[i].y) + path[i].x)
            inside = !inside;
    return inside;
}

void RenderTriangle(const SCRenderer& r, RenderContext& c, const float rgb[3][3], const fw::Point p[3])
{
    const float s = float(scScale(r));
    scColour(c, rgb[0][0], rgb[0][1], rgb[0][2], 0.8f);
    scNoTexture(c);
    // The triangle both ways round, each corner in its colour, then again in white and thinner.
    const auto both = [&](bool white) {
        std::vector<overlay::Vertex> v;
        for (int order = 0; order < 2; ++order)
            for (int k = 0; k < 3; ++k) {
                const int i = order == 0 ? k : 2 - k;
                v.push_back(white ? overlay::Vertex{float(p[i].x), float(p[i].y), 1, 1, 1, 0.8f}
                                  : overlay::Vertex{float(p[i].x), float(p[i].y), rgb[i][0], rgb[i][1], rgb[i][2], 0.8f});
            }
        overlay::triangleOutlines(v);
    };
    overlay::setLineWidth(4 * s);
    both(false);
    overlay::setLineWidth(2 * s);
    both(true);
    overlay::setLineWidth(1);
}

void RenderSCMsg(const SCRenderer& r, RenderContext& c, const QString& text, float x, float y)
{
    const float s = float(scScale(r));
    const SharedOverlayImage img = scImage(ImgWarning);
    const float tw = float(img.size[0] > 0 ? img.size[0] : 100), th = float(img.size[1] > 0 ? img.size[1] : 32);
    GLText* glText = r.view ? r.view->glText() : nullptr;
    const float W = (glText ? glText->GetStringWidth(text, 22) : float(text.size()) * 11) * s;
    if (img.texture == 0 || img.texture == 1281 || img.size[0] < 80) {
        // Without a banner image wide enough for its two caps: a plain red banner of the same extent.
        scColour(c, 0.72f, 0.12f, 0.1f, 0.9f);
        scNoTexture(c);
        scQuad(x, y, x + 50 * s + W + 30 * s, y + 34 * s);  // the text's height with a margin
    } else {
        scColour(c, 1, 1, 1, 1);
        scBind(c, img.texture);
        scQuad(x, y, x + 50 * s, y + th * s, 0, 0, 50 / tw, 1);
        scQuad(x + 50 * s, y, x + 50 * s + W, y + th * s, 50 / tw, 0, (tw - 30) / tw, 1);
        scQuad(x + 50 * s + W, y, x + 50 * s + W + 30 * s, y + th * s, (tw - 30) / tw, 0, 1, 1);
    }
    scText(r, c, text, 22 * s, x + 46 * s, y + 7 * s, 1, 1);
}

void RenderTextToMarkConnection(const SCRenderer& r, RenderContext& c, const float rgb[3], fw::Point S, fw::Point E, float f)
{
    const float s = float(scScale(r));
    scColour(c, rgb[0], rgb[1], rgb[2], 1);
    scNoTexture(c);
    const float sx = float(S.x), sy = float(S.y + 4 * s), ex = float(E.x), ey = float(E.y);
    overlay::triangles({{sx + 20 * s, sy, rgb[0], rgb[1], rgb[2], 1},
                        {sx, sy, rgb[0], rgb[1], rgb[2], 1},
                        {ex, ey, rgb[0], rgb[1], rgb[2], 0.5f}});
    for (float g : {0.333f, 1.0f})
        overlay::lines({{sx, sy, g, g, g, f}, {ex, ey, g, g, g, 0.5f * f}, {ex, ey, g, g, g, 0.5f * f}, {sx + 20 * s, sy, g, g, g, f}});
}

namespace {
// The band and outline of a slider's track, across its direction.
void scTrackBand(RenderContext& c, float s, fw::Point a, fw::Point b, float g1, float g2, float f)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = len > 0.005 ? (b.x - a.x) / len : 0, uy = len > 0.005 ? (b.y - a.y) / len : 1;
    const double nx = -uy * 4 * s, ny = ux * 4 * s;
    const auto band = [&](fw::Point p0, fw::Point p1, float ga, float aa, float gb, float ab) {
        overlay::quads({{float(p0.x * s - nx), float(p0.y * s - ny), ga, ga, ga, aa},
                        {float(p0.x * s + nx), float(p0.y * s + ny), ga, ga, ga, aa},
                        {float(p1.x * s + nx), float(p1.y * s + ny), gb, gb, gb, ab},
                        {float(p1.x * s - nx), float(p1.y * s - ny), gb, gb, gb, ab}});
    };
    band(a, b, g1, 0.9f * f, g2, 0.9f * f);
    if (len > 0.005) {
        const fw::Point a0(a.x - ux * 120, a.y - uy * 120), b1(b.x + ux * 120, b.y + uy * 120);
        band(a0, a, 0, 0, g1, 0.9f * f);
        band(b, b1, g2, 0.9f * f, 0, 0);
    }
}
}  // namespace

void RenderSnapHighlights(const SCRenderer& r, RenderContext& c, const SCSnapDrawing& d)
{
    if (d.snapPts.size() != d.snapHeights.size() || d.gridPts.size() != d.gridHeights.size()) {
        fw::logf("%s - %@", "RenderSnapHighlights",
                 "!(snapDrawPtCount == [fpSnapHeights count] && gridDrawPtCount == [fpGridHeights count])");
        return;
    }
    const float s = float(scScale(r));
    const auto grey = [&](float h) { return d.max > d.min ? 0.7f + 0.3f * (h - d.min) / (d.max - d.min) : 0.7f; };
    scColour(c, grey(d.min), grey(d.min), grey(d.min), 0.9f * d.fraction);
    scNoTexture(c);
    scTrackBand(c, s, d.lineStart, d.lineEnd, grey(d.min), grey(d.max), d.fraction);
    // The grid ticks with their heights, the strong ones at the ends of the range.
    const double len = std::hypot(d.lineEnd.x - d.lineStart.x, d.lineEnd.y - d.lineStart.y);
    const double nx = len > 0.005 ? -(d.lineEnd.y - d.lineStart.y) / len : 1;
    const double ny = len > 0.005 ? (d.lineEnd.x - d.lineStart.x) / len : 0;
    for (size_t i = 0; i < d.gridPts.size(); ++i) {
        const bool strong = i == 0 || i + 1 == d.gridPts.size();
        const float g = strong ? 1.0f : 0.333f;
        const fw::Point p = d.gridPts[i];
        scNoTexture(c);
        overlay::setLineWidth(std::fabs(d.current - d.gridHeights[i]) < 0.005f ? 4 * s : 2 * s);
        overlay::lines({{float((p.x - nx * 8) * s), float((p.y - ny * 8) * s), g, g, g, d.fraction},
                        {float((p.x + nx * 8) * s), float((p.y + ny * 8) * s), g, g, g, d.fraction}});
        const std::optional<fw::Point> at = i < d.gridLabelsAt.size() ? d.gridLabelsAt[i]
                                                                       : std::optional<fw::Point>(fw::Point(p.x * s + 10 * s, p.y * s - 15 * s));
        if (at)
            scText(r, c, scHeightLabel(r.metrics, d.gridHeights[i]), 22 * s, float(at->x), float(at->y), g, d.fraction);
    }
    // The snap heights: a box each, lit where the height now stands.
    for (size_t i = 0; i < d.snapPts.size(); ++i) {
        const float a = d.snapFraction * d.fraction;
        const bool lit = std::fabs(d.current - d.snapHeights[i]) < 0.005f;
        const SharedOverlayImage img = scImage(lit ? ImgSnapBoxHighlighted : ImgSnapBox);
        scColour(c, 1, 1, 1, 0.8f * a);
        scBind(c, img.texture);
        const fw::Point p = d.snapPts[i];
        const fw::Point lo = scToBacking(r, fw::Point(p.x, p.y - 15));
        const fw::Point hi = scToBacking(r, fw::Point(p.x + img.size[0], p.y - 15 + img.size[1]));
        scQuad(float(lo.x), float(lo.y), float(hi.x), float(hi.y));
        const std::optional<fw::Point> at = i < d.snapLabelsAt.size()
                                                ? d.snapLabelsAt[i]
                                                : std::optional<fw::Point>(fw::Point((p.x + 110) * s + 10, (p.y - 15) * s));
        if (at)
            scText(r, c, scHeightLabel(r.metrics, d.snapHeights[i]), 22 * s, float(at->x), float(at->y), 0.85f, a);
    }
    overlay::setLineWidth(1);
}

pilVector3D<float> scProjectCInfo(ConnectInfo* cinfo, GCGLView* view, const pilTransform3D<float>& t, AccessorDoc& a)
{
    if (!cinfo || !view)
        return {0, 0, 0};
    const fw::Point o = cinfo->origin(a);
    const pilVector3D<float> p{float(o.x), cinfo->height(a) + cinfo->ciBaseHeight(), float(o.y)};
    const fw::Rect b = view->bounds();
    return GCGLView::convert3DTo2D(p, t, pilRectangle<int>(int(b.origin.x), int(b.origin.y), int(b.size.width), int(b.size.height)));
}

namespace {
// Every control prepares its handles with the pass's camera.
void scPrepareCInfo(ConnectInfo* cinfo, RenderContext& context, GCGLView* view)
{
    if (!cinfo || !context.accessor)
        return;
    const pilTransform3D<float> t = context.worldToScreenTransform;
    const pilVector3D<float> v = scProjectCInfo(cinfo, view, t, *context.accessor);
    cinfo->setEditorVector(v.x, v.y, v.z);
}
}  // namespace

// ---------------------------------------------------------------------------
// Marks

SCMark* SCMark::initWithCInfo(ConnectInfo* cinfo, const SCRenderer* renderer, NCInfo* counterCInfo)
{
    _cinfo = cinfo;
    _renderer = renderer;
    _counterCInfo = counterCInfo;
    return this;
}

float SCMark::doGetZOffset() { return _cinfo ? _cinfo->editorDepth() : 0; }

bool SCMark::pointIsCloseToCursorPos(fw::Point p) const
{
    if (!_cinfo)
        return false;
    return scDistance2(p, _cinfo->editorPt()) < (subcontrols().empty() ? 225.0f : 3600.0f);
}

bool SCMark::doGetHitByCursor(fw::Point p) { return pointIsCloseToCursorPos(p); }

void SCMark::forwardMouseMoved(fw::Point p, AccessorDoc&) { _cursorPos = p; }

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

int SCMark::labelRank() const
{
    if (_hasFocus)
        return SCLabelFocused;
    return dynamic_cast<FCInfo*>(_cinfo) ? SCLabelChosen : SCLabelPlane;
}

void SCMark::doPrepareForDrawing(RenderContext& context)
{
    scPrepareCInfo(_cinfo, context, _glView);
    scPrepareCInfo(_counterCInfo, context, _glView);
    if (!_cinfo || !_renderer || !context.accessor || !_renderer->labels)
        return;
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    if (!doGetMarkIsHiddenBySlider())
        _renderer->labels->addDot(scMarkImageRect(float(p.x), float(p.y)));
    scRequestLabel(*_renderer, this, _cinfo, labelRank(), *context.accessor);
}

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

int SCNCInfoMark::labelRank() const
{
    if (_hasFocus)
        return SCLabelFocused;
    NCInfo* n = ncinfo();
    EditingCeilingStub* stub = n ? n->ceilingStub() : nullptr;
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    return triangle && triangle->nodeUniques().contains(n->nodeUnique()) ? SCLabelChosen : SCLabelOtherCorner;
}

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
    fw::Ref<SCMark> keep(this);
    NCInfo* n = ncinfo();
    if (!n || !doGetSelectingAllowed())
        return;
    n->ceilingStub()->triangleSelection()->addNodeUniqueToSelection(n->nodeUnique(), accessor);
}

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
    _startPt = fw::Point(std::round(start.x), std::round(start.y));
    _row = fw::Ref<fw::View>(row);
    _cinfo = cinfo;
    _renderer = renderer;
    for (int i = 0; i < 3; ++i)
        _rgb[i] = rgb[i];
    _fraction = 0.001f;  // 0 would mean gone
    return this;
}

void SCTextToMarkConnection::prepareWithGLView(GCGLView* view, AccessorDoc* accessor)
{
    GCControl::prepareWithGLView(view, accessor);
    animateFractionTo(1.0f, 0.15f);
}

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

QString SCTriHint::hintText() const
{
    SCLevel* level = _scEditorController ? _scEditorController->selectedLevel() : nullptr;
    const auto text = [](const char* key) { return fw::Bundle::mainBundle().localizedString(key, QString(""), QString()); };
    if (!level || level->allEditingStubs().empty())
        return text("STR_SC_EDITOR_NO_CEILINGS");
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
    const float w = glText ? glText->GetStringWidth(text, 32) : 0;
    scNoTexture(context);
    scText(*_renderer, context, text, 32 * s, float((b.size.width - w) * 0.5 * s), float((b.size.height - 45) * s), 1, 1);
}

// ---------------------------------------------------------------------------
// Snap highlights

SCSnapHighlights* SCSnapHighlights::initWithCInfo(ConnectInfo* cinfo, SCTriSlider* slider, const SCRenderer* renderer,
                                                  AccessorDoc& a)
{
    _cinfo = fw::Ref<ConnectInfo>(cinfo);
    _triSlider = slider;
    _renderer = renderer;
    _fraction = 0;
    if (cinfo)
        _minHeight = cinfo->minHeightForCurrentKey(a), _maxHeight = cinfo->maxHeightForCurrentKey(a);
    return this;
}

void SCSnapHighlights::updateGridHighlightsVisible()
{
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
    if (!_triSlider || !_triSlider->inDragging() || !_cinfo || !context.accessor || !_glView)
        return;
    AccessorDoc& a = *context.accessor;
    const pilTransform3D<float> t = context.worldToScreenTransform;
    const fw::Rect b = _glView->bounds();
    const pilRectangle<int> vp(int(b.origin.x), int(b.origin.y), int(b.size.width), int(b.size.height));
    const fw::Point o = _cinfo->origin(a);
    const float base = _cinfo->ciBaseHeight();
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
    const double s = _glView->viewBackingScale();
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
    _scEditorController = cinfo ? cinfo->controller() : nullptr;
    if (!_scEditorController)
        fw::logf("%s - %@ == NULL", "-[SCTriSlider initWithCInfo:renderer:accessor:]", "_scEditorController");
    _renderer = renderer;
    _cinfo = fw::Ref<ConnectInfo>(cinfo);
    if (cinfo) {
        _min = cinfo->minHeightForCurrentKey(accessor);
        _max = cinfo->maxHeightForCurrentKey(accessor);
        const float h = cinfo->height(accessor);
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

bool SCTriSlider::doGetHitByCursor(fw::Point p) { return _cinfo && scDistance2(p, _cinfo->editorPt()) < 144; }

void SCTriSlider::doPrepareForDrawing(RenderContext& context)
{
    if (!_cinfo || !_renderer || !context.accessor || !_renderer->labels)
        return;
    scPrepareCInfo(_cinfo.get(), context, _glView);
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    _renderer->labels->addDot(scSliderKnobRect(*_renderer, float(p.x), float(p.y)));
    if (_hasFocus && dynamic_cast<LCInfo*>(_cinfo.get()))  // an edge has no mark of its own
        scRequestLabel(*_renderer, this, _cinfo.get(), SCLabelFocused, *context.accessor);
}

void SCTriSlider::doDraw(RenderContext& context)
{
    if (!_cinfo || !_renderer || !context.accessor)
        return;
    scPrepareCInfo(_cinfo.get(), context, _glView);
    float rgb[3] = {1, 1, 1};
    _cinfo->getTriSliderRGB(rgb);
    const fw::Point p = scToBacking(*_renderer, _cinfo->editorPt());
    if (_hasFocus && dynamic_cast<LCInfo*>(_cinfo.get())) {
        RenderCInfoMarkImage(*_renderer, context, true, float(p.x), float(p.y));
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
    const float h = float(x->y) - _ciBaseHeightAtDragStart;
    return std::clamp(h, _min, _max);
}

void SCTriSlider::mouseDown(fw::Point p, AccessorDoc& accessor)
{
    if (!_cinfo || !_scEditorController)
        return;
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
    _ciBaseHeightAtDragStart = _cinfo->ciBaseHeight();
    const std::optional<float> h = _dragCamera ? dragHeightForCursorPos(p, accessor) : std::nullopt;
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
    if (_inDragging)
        if (const std::optional<float> h = dragHeightForCursorPos(p, accessor)) {
            _currentDragY = *h;
            _doDrag(accessor);
        }
    setNeedsDisplay();
}

void SCTriSlider::mouseUp(fw::Point, AccessorDoc& accessor)
{
    if (_inDragging)
        _doEnd(accessor);
    else
        _resignDragValues();
    setNeedsDisplay();
}

bool SCTriSlider::keyDown(unsigned short keyCode, AccessorDoc& accessor)
{
    if (keyCode != fw::KeyCode::Escape || !_inDragging)
        return false;
    _triSliderEsc(accessor);
    return true;
}

void SCTriSlider::flagsChanged(unsigned, AccessorDoc& accessor)
{
    if (_inDragging)
        _doDrag(accessor);
    if (_snapHighlights)
        _snapHighlights->updateSnapHighlightsVisible();
}

void SCTriSlider::doBecomeFocusedGCControl(AccessorDoc& accessor)
{
    _hasFocus = true;
    setNeedsDisplay();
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
        if (_snapManager)
            _snapManager->beginSnap(accessor);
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
    const float old = _cinfo->height(accessor);
    float now = _currentDragY;
    if (_snapManager && _snapManager->inSnapping())
        now = _snapManager->snapHeight(now);
    if (now == old)
        return;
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
    _currentDragY = _heightAtDragStart;
    if (_snapManager)
        _snapManager->endSnap();
    _snapManager = nullptr;  // the next drags of this slider do not snap
    _doDrag(accessor);
    _cinfo->editDidEndForKey(_cinfo->key(), accessor);
    _resignDragValues();
    if (_snapHighlights)
        _snapHighlights->updateGridHighlightsVisible();
}

void SCTriSlider::_resignDragValues()
{
    _inDragging = false;
    _startDragY = _currentDragY = _heightAtDragStart = _ciBaseHeightAtDragStart = 0;
    _dragCamera.reset();
    setNeedsDisplay();
}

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
    _dragOffset = fw::Point(p.x - _dragStart.x, p.y - _dragStart.y);
    setNeedsDisplay();
}

void SCTriSelection::mouseUp(fw::Point p, AccessorDoc& accessor)
{
    fw::Ref<SCTriSelection> keep(this);
    if (!_inDrag)
        return;
    _inDrag = false;
    _dragOffset = fw::Point();
    setNeedsDisplay();
    auto* view = dynamic_cast<SCGLView*>(_glView);
    SCNCInfoMark* target = view ? view->ncinfoMarkForCursorPos(p) : nullptr;
    EditingCeilingStub* stub = _ncinfo ? _ncinfo->ceilingStub() : nullptr;
    SCTriangleSelection* triangle = stub ? stub->triangleSelection() : nullptr;
    if (!target || !target->ncinfo() || !triangle)
        return;
    const QString from = _ncinfo->nodeUnique(), to = target->ncinfo()->nodeUnique();
    if (from != to && triangle->isValidToReplaceOldNodeUniqueInSelection(from, to))
        triangle->replaceNodeUnique(from, to, accessor);  // the triangle's controls are made anew
}

bool SCTriSelection::keyDown(unsigned short keyCode, AccessorDoc&)
{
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
    if (accessor)
        _constructSubControls(*accessor);
}

void SCTriangle::unprepare()
{
    _deconstructSubControls();
    GCControl::unprepare();
}

void SCTriangle::_constructSubControls(AccessorDoc& accessor)
{
    if (!_ceilingStub)
        return;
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
        if (n[0] && n[1] && n[2]) {
            for (int i = 0; i < 3; ++i) {
                auto g = fw::make<SCTriSelection>();
                g->initWithNCInfo(n[i], _renderer);
                addSubcontrol(g.get(), &accessor);
                _grips[i] = g.get();
            }
            for (int i = 0; i < 3; ++i)
                _nodeSliders[i] = slider(n[i]);
            const int pairs[3][2] = {{0, 1}, {0, 2}, {2, 1}};
            for (int i = 0; i < 3; ++i) {
                LCInfo* l = _ceilingStub->makeLCInfo(n[pairs[i][0]], n[pairs[i][1]]);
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
    for (SCTriSlider* s : sliders())
        scPrepareCInfo(s->cinfo(), context, _glView);
}

void SCTriangle::doDraw(RenderContext& context)
{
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
