/*
 * Draws the height editor's overlay, such as marks with height labels, sliders, the triangle,
 * message banners and the scale of a dragged slider. A draw function sets colour and blending,
 * then binds an image or switches texturing off, and then hands over geometry in backing pixels.
 * That GL state is shared and carries over to whatever is drawn next, so each shape sets up what
 * it needs. Handles must be projected with the pass's camera before their labels are requested,
 * because a request reads the screen point stored in the handle. The rect functions repeat the
 * geometry of the drawing functions, so the two have to change together.
 */
#include "Classes/Panels/HeightEditor/SCRender.h"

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

namespace {
// The values index the container's images directly, so this order has to match the order there. An
// entry inserted in the middle shifts every later one to a different picture.
enum SCImage { ImgUpDownL1 = 0, ImgUpDownL2, ImgWarning, ImgMark, ImgMarkHighlighted, ImgTriSelection, ImgSnapBox,
               ImgSnapBoxHighlighted, ImgTriHint };

SharedOverlayImage scImage(int index)
{
    // Without a container the result is a default image. Code that needs an extent in that case
    // brings its own fallback, as the rect functions do with 16.
    SCMarkTextureContainer* c = SCMarkTextureContainer::Shared();
    return c ? c->images[index] : SharedOverlayImage();
}

void scColour(RenderContext&, float r, float g, float b, float a)
{
    // Blending is set together with the colour, so a shape that starts here does not depend on the
    // blend mode left by the previous one.
    GLPanelBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    OpenGL::Color4f(r, g, b, a);
}

void scBind(RenderContext& c, GLuint texture)
{
    // Unit 0 is made active first because enabling and binding apply to the active unit. Texturing
    // stays on afterwards, so untextured shapes have to call scNoTexture before they draw.
    GLStateAccess& state = c.StateCache();
    state.ActiveTexture(0);
    state.SetTexture2D(0, true);
    state.BindTexture2D(0, texture);
}

void scQuad(float x0, float y0, float x1, float y1, float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1)
{
    overlay::texturedQuad(x0, y0, x1, y1, s0, t0, s1, t1);
}
}  // namespace

// Without a view, points and backing pixels coincide.
double scScale(const SCRenderer& r) { return r.view ? r.view->viewBackingScale() : 1.0; }

void scNoTexture(RenderContext& c) { c.StateCache().SetTexture2D(0, false); }

void scText(const SCRenderer& r, RenderContext& c, const QString& text, float size, float x, float y, float g, float a)
{
    // Text is dropped silently when there is no view or the view has no text renderer. The size
    // loses its fraction in the cast, so callers pass it already multiplied by the backing scale.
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

// Compare the result with a squared radius: (0, 0) and (3, 4) give 25, which is a distance of 5.
float scDistance2(fw::Point a, fw::Point b) { return float((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// ---------------------------------------------------------------------------
// Render functions

QString scHeightLabel(const Metrics* metrics, float height)
{
    // Without decimals -0.3 would print as "-0". The value is cleared before either formatter sees
    // it, so labels with and without metrics agree. Both bounds are exclusive, so -0.5 itself is
    // passed on unchanged.
    if (height > -0.5f && height < 0)
        height = 0;
    return metrics ? metrics->lineStringFromValue(height) : QString::number(double(height), 'f', 0);
}

QString scMarkTextureFault(unsigned texture, bool namesTexture)
{
    // The missing id is tested first, so 1281 without a texture reads as "no textureID" and not as
    // "invalid texture". For example (7, false) gives "invalid texture", while (1281, true) gives
    // an empty string.
    if (texture == 0 || (texture == 1281 && !namesTexture))
        return QStringLiteral("no textureID");
    return namesTexture ? QString() : QStringLiteral("invalid texture");
}

void RenderCInfoMarkImage(const SCRenderer&, RenderContext& c, bool focused, float x, float y)
{
    const SharedOverlayImage img = scImage(focused ? ImgMarkHighlighted : ImgMark);
    scColour(c, 1, 1, 1, 1);
    // glIsTexture needs the GL context to be current. Id 0 is sorted out before the query, and a
    // fault is only logged: drawing goes on with the same id.
    const QString fault = scMarkTextureFault(img.texture, img.texture != 0 && glIsTexture(img.texture));
    if (!fault.isEmpty())
        fw::logf("%s - %@ : %i", "RenderCInfoMark", fault, int(img.texture));
    scBind(c, img.texture);
    // The image's own pixels are used as backing pixels here, without the scale that
    // RenderTriSlider applies. scMarkImageRect relies on the same extent.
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
    // A hidden mark still gets its height label. At scale 2 a handle at (100, 100) has its label
    // at (120, 70).
    if (visible)
        RenderCInfoMarkImage(r, c, focused, x, y);
    RenderCInfoLabel(r, c, height, x + 10 * s, y - 15 * s);
}

fw::Size scLabelSize(const SCRenderer& r, const QString& text)
{
    const double s = scScale(r);
    GLText* glText = r.view ? r.view->glText() : nullptr;
    // Without a text renderer the width is estimated at 11 points a character, so five characters
    // at scale 2 take 110 backing pixels. The size of 22 has to match the one in RenderCInfoLabel,
    // or the layout reserves the wrong room.
    const double w = glText ? glText->GetStringWidth(text, unsigned(22 * s)) : double(text.size()) * 11 * s;
    return fw::Size(w, 22 * s);
}

void scRequestLabel(const SCRenderer& r, const void* owner, ConnectInfo* cinfo, int rank, AccessorDoc& a)
{
    // Labels are optional. Without a layout nothing is requested, and drawing falls back to the
    // default places.
    if (!r.labels || !cinfo)
        return;
    // This reads the handle's stored screen point, so scPrepareCInfo has to run first in the pass.
    // The point passed on is the handle itself, not the shifted corner at which RenderCInfoMark
    // writes.
    const fw::Point p = scToBacking(r, cinfo->editorPt());
    const fw::Size size = scLabelSize(r, scHeightLabel(r.metrics, cinfo->height(a)));
    r.labels->setScale(scScale(r));
    r.labels->request({owner, p, size.width, size.height, rank});
}

fw::Rect scMarkImageRect(float x, float y)
{
    const SharedOverlayImage img = scImage(ImgMark);
    // Same extent as the quad in RenderCInfoMarkImage. An image without a size still keeps 16 by
    // 16 pixels free.
    const float w = float(img.size[0] > 0 ? img.size[0] : 16), h = float(img.size[1] > 0 ? img.size[1] : 16);
    return fw::Rect(x - w / 2, y - h / 2, w, h);
}

fw::Rect scSliderKnobRect(const SCRenderer& r, float x, float y)
{
    // Only the first knob layer is measured. Unlike the mark, the knob grows with the backing
    // scale: the fallback of 16 becomes 32 pixels at scale 2, so a knob at x = 100 spans 84 to
    // 116.
    const SharedOverlayImage img = scImage(ImgUpDownL1);
    const float e = float(scScale(r));
    const float w = float(img.size[0] > 0 ? img.size[0] : 16) * e, h = float(img.size[1] > 0 ? img.size[1] : 16) * e;
    return fw::Rect(x - w / 2, y - h / 2, w, h);
}

void RenderTriSlider(const SCRenderer& r, RenderContext& c, const float rgb[3], float x, float y)
{
    const float e = float(scScale(r));
    // Two layers on the same centre: the first in its own colours, the second tinted with rgb. The
    // order matters because the second is blended over the first.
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
    // Kind 3 keeps this value. An unknown kind is logged and drawn with it too, so the grip does
    // not vanish.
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
    // The image's size counts as view points here, and the corners are scaled only afterwards. A
    // 40 wide image at x = 100 and scale 2 runs from 80 to 120 in points and from 160 to 240 in
    // backing pixels.
    const fw::Point a = scToBacking(r, fw::Point(x - w / 2, y - h / 2)), b = scToBacking(r, fw::Point(x + w / 2, y + h / 2));
    scQuad(float(a.x), float(a.y), float(b.x), float(b.y));
}

bool RenderTriSelectionHitTest(fw::Point p, fw::Point c)
{
    // The grip's outline around c: a body 36 wide and 36 high, with a neck that narrows to 10 wide
    // at 60 below c in y. The numbers are unscaled, so p and c must both be in view points.
    const fw::Point path[6] = {{c.x + 5, c.y - 60}, {c.x + 18, c.y - 18}, {c.x + 18, c.y + 18},
                               {c.x - 18, c.y + 18}, {c.x - 18, c.y - 18}, {c.x - 5, c.y - 60}};
    // Even-odd rule: each edge that crosses p's height to the right of p flips the result. With c
    // at (0, 0), the point (0, -40) lies left of the right neck edge at x = 11.2 but not left of
    // the other at -11.2, so one flip makes it inside. The point (15, -40) gets no flip.
    // Horizontal edges fail the first test, which also keeps the divisor from being zero.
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
                // The first round visits the corners 0, 1, 2 and the second 2, 1, 0, so six
                // vertices go out in one call.
                const int i = order == 0 ? k : 2 - k;
                v.push_back(white ? overlay::Vertex{float(p[i].x), float(p[i].y), 1, 1, 1, 0.8f}
                                  : overlay::Vertex{float(p[i].x), float(p[i].y), rgb[i][0], rgb[i][1], rgb[i][2], 0.8f});
            }
        overlay::triangleOutlines(v);
    };
    // The wide coloured outline goes first and the white one of half the width on top, which
    // leaves a coloured rim on both sides. Swapped, the colour would cover the white.
    overlay::setLineWidth(4 * s);
    both(false);
    overlay::setLineWidth(2 * s);
    both(true);
    // The line width outlasts this call, so it is put back to 1 for whatever draws lines next.
    overlay::setLineWidth(1);
}

void RenderSCMsg(const SCRenderer& r, RenderContext& c, const QString& text, float x, float y)
{
    const float s = float(scScale(r));
    const SharedOverlayImage img = scImage(ImgWarning);
    const float tw = float(img.size[0] > 0 ? img.size[0] : 100), th = float(img.size[1] > 0 ? img.size[1] : 32);
    GLText* glText = r.view ? r.view->glText() : nullptr;
    // The width is measured at the unscaled size and multiplied by the scale afterwards, so W is
    // in backing pixels like the caps beside it.
    const float W = (glText ? glText->GetStringWidth(text, 22) : float(text.size()) * 11) * s;
    if (img.texture == 0 || img.texture == 1281 || img.size[0] < 80) {
        // Without a banner image wide enough for its two caps: a plain red banner of the same extent.
        scColour(c, 0.72f, 0.12f, 0.1f, 0.9f);
        scNoTexture(c);
        scQuad(x, y, x + 50 * s + W + 30 * s, y + 34 * s);  // the text's height with a margin
    } else {
        scColour(c, 1, 1, 1, 1);
        scBind(c, img.texture);
        // The caps keep their proportions and only the middle piece stretches with the text. An
        // image 200 wide is cut at 0.25 and 0.85. At scale 2 with W = 300 the pieces end at x +
        // 100, x + 400 and x + 460. The caps use 50 and 30 image pixels, hence the minimum width
        // of 80 above.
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
    // The wedge starts 4 points above S and is 20 points wide there, and it narrows to the single
    // point E. Its fill drops to half alpha on the way.
    const float sx = float(S.x), sy = float(S.y + 4 * s), ex = float(E.x), ey = float(E.y);
    overlay::triangles({{sx + 20 * s, sy, rgb[0], rgb[1], rgb[2], 1},
                        {sx, sy, rgb[0], rgb[1], rgb[2], 1},
                        {ex, ey, rgb[0], rgb[1], rgb[2], 0.5f}});
    // Four vertices make two separate segments, one for each long side, drawn in dark grey and
    // then in white at the same place. The factor f fades only these edges: at 0 the filled wedge
    // is still there.
    for (float g : {0.333f, 1.0f})
        overlay::lines({{sx, sy, g, g, g, f}, {ex, ey, g, g, g, 0.5f * f}, {ex, ey, g, g, g, 0.5f * f}, {sx + 20 * s, sy, g, g, g, f}});
}

namespace {
// The band and outline of a slider's track, across its direction.
void scTrackBand(RenderContext& c, float s, fw::Point a, fw::Point b, float g1, float g2, float f)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // A track shorter than 0.005 has no usable direction, so (0, 1) stands in and the division is
    // avoided.
    const double ux = len > 0.005 ? (b.x - a.x) / len : 0, uy = len > 0.005 ? (b.y - a.y) / len : 1;
    // The normal is already in backing pixels, while the end points are in view points and are
    // scaled inside band. The band is therefore 8 points wide at any scale.
    const double nx = -uy * 4 * s, ny = ux * 4 * s;
    const auto band = [&](fw::Point p0, fw::Point p1, float ga, float aa, float gb, float ab) {
        overlay::quads({{float(p0.x * s - nx), float(p0.y * s - ny), ga, ga, ga, aa},
                        {float(p0.x * s + nx), float(p0.y * s + ny), ga, ga, ga, aa},
                        {float(p1.x * s + nx), float(p1.y * s + ny), gb, gb, gb, ab},
                        {float(p1.x * s - nx), float(p1.y * s - ny), gb, gb, gb, ab}});
    };
    band(a, b, g1, 0.9f * f, g2, 0.9f * f);
    // Beyond each end the band runs on for 120 points and fades to nothing. A track from y = 0 to
    // 100 fades out at -120 and 220. Without a direction there is nowhere to extend it, so the
    // fades are left out.
    if (len > 0.005) {
        const fw::Point a0(a.x - ux * 120, a.y - uy * 120), b1(b.x + ux * 120, b.y + uy * 120);
        band(a0, a, 0, 0, g1, 0.9f * f);
        band(b, b1, g2, 0.9f * f, 0, 0);
    }
}
}  // namespace

void RenderSnapHighlights(const SCRenderer& r, RenderContext& c, const SCSnapDrawing& d)
{
    // Points and heights are parallel lists read with one index. If their lengths differ nothing
    // is drawn, since the loops below would read past the shorter one.
    if (d.snapPts.size() != d.snapHeights.size() || d.gridPts.size() != d.gridHeights.size()) {
        fw::logf("%s - %@", "RenderSnapHighlights",
                 "!(snapDrawPtCount == [fpSnapHeights count] && gridDrawPtCount == [fpGridHeights count])");
        return;
    }
    const float s = float(scScale(r));
    // Maps the range to greys from 0.7 at min to 1.0 at max: with 0 to 400, a height of 200 gives
    // 0.85. An empty range gives 0.7 without dividing by zero.
    const auto grey = [&](float h) { return d.max > d.min ? 0.7f + 0.3f * (h - d.min) / (d.max - d.min) : 0.7f; };
    scColour(c, grey(d.min), grey(d.min), grey(d.min), 0.9f * d.fraction);
    scNoTexture(c);
    scTrackBand(c, s, d.lineStart, d.lineEnd, grey(d.min), grey(d.max), d.fraction);
    // The grid ticks with their heights, the strong ones at the ends of the range.
    const double len = std::hypot(d.lineEnd.x - d.lineStart.x, d.lineEnd.y - d.lineStart.y);
    // Unit normal of the track, along which the ticks reach 8 points to either side. A track
    // without length gets horizontal ticks, as a vertical one does.
    const double nx = len > 0.005 ? -(d.lineEnd.y - d.lineStart.y) / len : 1;
    const double ny = len > 0.005 ? (d.lineEnd.x - d.lineStart.x) / len : 0;
    for (size_t i = 0; i < d.gridPts.size(); ++i) {
        // First and last count as the ends of the range, so the grid points have to arrive in
        // order along the track.
        const bool strong = i == 0 || i + 1 == d.gridPts.size();
        const float g = strong ? 1.0f : 0.333f;
        const fw::Point p = d.gridPts[i];
        // Repeated for each tick because the label of the previous one was drawn in between.
        scNoTexture(c);
        overlay::setLineWidth(std::fabs(d.current - d.gridHeights[i]) < 0.005f ? 4 * s : 2 * s);
        overlay::lines({{float((p.x - nx * 8) * s), float((p.y - ny * 8) * s), g, g, g, d.fraction},
                        {float((p.x + nx * 8) * s), float((p.y + ny * 8) * s), g, g, g, d.fraction}});
        // An index past the list means no layout was made and gives the default place, while an
        // empty entry inside the list means the label is hidden. At scale 2 a tick at (50, 100)
        // has its default label at (120, 170).
        const std::optional<fw::Point> at = i < d.gridLabelsAt.size() ? d.gridLabelsAt[i]
                                                                       : std::optional<fw::Point>(fw::Point(p.x * s + 10 * s, p.y * s - 15 * s));
        if (at)
            scText(r, c, scHeightLabel(r.metrics, d.gridHeights[i]), 22 * s, float(at->x), float(at->y), g, d.fraction);
    }
    // The snap heights: a box each, lit where the height now stands.
    for (size_t i = 0; i < d.snapPts.size(); ++i) {
        // Both fades multiply: at 0.5 each the label has alpha 0.25 and the box 0.2.
        const float a = d.snapFraction * d.fraction;
        const bool lit = std::fabs(d.current - d.snapHeights[i]) < 0.005f;
        const SharedOverlayImage img = scImage(lit ? ImgSnapBoxHighlighted : ImgSnapBox);
        scColour(c, 1, 1, 1, 0.8f * a);
        scBind(c, img.texture);
        const fw::Point p = d.snapPts[i];
        // The box begins at the snap point in x and is not centred on it, with its image size
        // taken in view points.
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
    // A zero vector stands for "not projected", and callers cannot tell it from a real result of
    // zero.
    if (!cinfo || !view)
        return {0, 0, 0};
    const fw::Point o = cinfo->origin(a);
    // The handle's plan point supplies world x and z, and y is the height above its base. Origin
    // (3, 5), height 2 and base 1 give (3, 3, 5).
    const pilVector3D<float> p{float(o.x), cinfo->height(a) + cinfo->ciBaseHeight(), float(o.y)};
    const fw::Rect b = view->bounds();
    return GCGLView::convert3DTo2D(p, t, pilRectangle<int>(int(b.origin.x), int(b.origin.y), int(b.size.width), int(b.size.height)));
}

// Every control prepares its handles with the pass's camera.
void scPrepareCInfo(ConnectInfo* cinfo, RenderContext& context, GCGLView* view)
{
    // Without an accessor the height can't be read, so the handle keeps the screen point of an
    // earlier pass.
    if (!cinfo || !context.accessor)
        return;
    const pilTransform3D<float> t = context.worldToScreenTransform;
    const pilVector3D<float> v = scProjectCInfo(cinfo, view, t, *context.accessor);
    cinfo->setEditorVector(v.x, v.y, v.z);
}
