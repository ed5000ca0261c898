#pragma once
// What the height editor's overlay controls draw with: the shared renderer record, the render
// functions (marks, sliders, grips, the triangle, banners, the row-to-mark wedge, a dragged slider's
// scale) in backing pixels of the view's orthographic overlay pass, and the helpers the controls
// share (scale, projection of a handle, labels).

#include "Classes/3D/View/GCControl.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Panels/HeightEditor/SCLabels.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

class CCInfo;
class ConnectInfo;
class EditingCeilingStub;
class GCGLView;
class LCInfo;
class Metrics;
class NCInfo;
class SCConnectInfoSnapManager;
class SCEditorController;
class SCTriSlider;

// What every render function of the editor shares: the view (its scale and text) and the lengths'
// format.
struct SCRenderer {
    GCGLView* view = nullptr;  // not retained
    const Metrics* metrics = nullptr;
    SCLabelLayout* labels = nullptr;  // the view's; none draws every label at its first place
};

// The render functions. Points are in backing pixels unless said otherwise.
void RenderCInfoMark(const SCRenderer& r, RenderContext& c, bool visible, bool focused, float x, float y, float height);
// The mark's image alone, and a height's label with its lower-left corner at (x, y).
void RenderCInfoMarkImage(const SCRenderer& r, RenderContext& c, bool focused, float x, float y);
void RenderCInfoLabel(const SCRenderer& r, RenderContext& c, float height, float x, float y);
// A label's size in backing pixels, and the handle's label asked for in this frame's layout.
fw::Size scLabelSize(const SCRenderer& r, const QString& text);
void scRequestLabel(const SCRenderer& r, const void* owner, ConnectInfo* cinfo, int rank, AccessorDoc& a);
// The mark's or knob's image at a handle (backing pixels), kept clear of labels.
fw::Rect scMarkImageRect(float x, float y);
fw::Rect scSliderKnobRect(const SCRenderer& r, float x, float y);
void RenderTriSlider(const SCRenderer& r, RenderContext& c, const float rgb[3], float x, float y);
// kind 1 a chosen corner, 2 a corner the cursor may add, 3 a dragged grip; x, y in view points.
void RenderTriSelection(const SCRenderer& r, RenderContext& c, const float rgb[3], int kind, float x, float y);
bool RenderTriSelectionHitTest(fw::Point p, fw::Point handle);
void RenderTriangle(const SCRenderer& r, RenderContext& c, const float rgb[3][3], const fw::Point p[3]);
void RenderSCMsg(const SCRenderer& r, RenderContext& c, const QString& text, float x, float y);
// A wedge from a strip row's end (s) to its mark (e), both in backing pixels.
void RenderTextToMarkConnection(const SCRenderer& r, RenderContext& c, const float rgb[3], fw::Point s, fw::Point e, float f);
struct SCSnapDrawing {
    fw::Point lineStart, lineEnd;  // the track, view points
    std::vector<fw::Point> snapPts, gridPts;
    std::vector<float> snapHeights, gridHeights;
    float current = 0, min = 0, max = 0, fraction = 0, snapFraction = 0;
    // Where the frame's label layout put each grid and snap label (lower-left, backing pixels),
    // none where it hid one; empty: every label at its own place.
    std::vector<std::optional<fw::Point>> gridLabelsAt, snapLabelsAt;
};
void RenderSnapHighlights(const SCRenderer& r, RenderContext& c, const SCSnapDrawing& d);
// "-0" is never shown: heights just below zero read as 0.
QString scHeightLabel(const Metrics* metrics, float height);
// What a mark's texture id lacks: "no textureID" for 0, or for 1281 (the value an error gives)
// when it names no texture; "invalid texture" for any other id that names none; empty when fine.
// 1281 alone proves nothing: the driver hands it out as an ordinary name once enough textures exist.
QString scMarkTextureFault(unsigned texture, bool namesTexture);
// The handle's screen point (view points) and depth for the pass's camera; zero without a view.
pilVector3D<float> scProjectCInfo(ConnectInfo* cinfo, GCGLView* view, const pilTransform3D<float>& t, AccessorDoc& a);

// The helpers the controls share: the view's backing scale, a view point in backing pixels, the
// squared distance of two points, a handle's screen point and depth set for the pass's camera, 2D
// texturing off, and a text in grey g at alpha a.
double scScale(const SCRenderer& r);
fw::Point scToBacking(const SCRenderer& r, fw::Point p);
float scDistance2(fw::Point a, fw::Point b);
void scPrepareCInfo(ConnectInfo* cinfo, RenderContext& context, GCGLView* view);
void scNoTexture(RenderContext& c);
void scText(const SCRenderer& r, RenderContext& c, const QString& text, float size, float x, float y, float g, float a);
