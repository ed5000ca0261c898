#pragma once
// Measurements and highlights on the plan: dimension lines with arrow heads and a length label,
// size dimensions of plan items, the dimensions of a wall's sides, the rulers between a wall's
// doors and windows, highlight shapes and a labelled tag. All draw in plan units into the current
// context; lengths of k/zoom keep k points on screen, and every transform they apply is undone.

#include "Classes/Base/MLine.h"

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/StringDrawing.h"

#include <functional>
#include <vector>

namespace fw {
class AffineTransform;
class Array;
class BezierPath;
class Image;
}  // namespace fw
class GraphicsBaseObject;
class Furniture;
class Node;
class Wall;
class XMLSelectable;

// Where a door or window lies along a wall: the rulers take gaps and stubs alike.
class IGapStub {
public:
    virtual ~IGapStub() = default;
    virtual fw::Point origin() const = 0;
    virtual fw::Size size() const = 0;
    virtual fw::Point west() const = 0;
    virtual fw::Point east() const = 0;
};

// A gap that is being placed and is not on the wall yet.
class GapStub : public fw::Object, public IGapStub {
    FW_OBJECT(GapStub, fw::Object)
public:
    GapStub() = default;
    GapStub* initGapStubWithOrigin(fw::Point origin, fw::Size size, fw::Point west, fw::Point east);
    // A stub centred on c with width w along a wall at angle (degrees).
    static fw::Ref<GapStub> stubWithCenter(fw::Point c, double width, double angle);
    fw::Point origin() const override { return _origin; }
    fw::Size size() const override { return _size; }
    fw::Point west() const override { return _west; }
    fw::Point east() const override { return _east; }

private:
    fw::Point _origin;
    fw::Size _size;
    fw::Point _west, _east;
};

// One entry of a ruler list, read from a gap of the model or a stub.
struct GapRulerEntry {
    fw::Point origin;
    fw::Size size;
    fw::Point west, east;
    static GapRulerEntry of(const IGapStub& stub);
    static GapRulerEntry ofItem(fw::Object* gapOrStub);  // a Gap or a GapStub; nothing else
};

// The points of a wall's rulers: each list from the side's start through the gaps' ends to the
// side's end, sorted by distance from the start; consecutive pairs are the solid stretches.
struct GapRulerPoints {
    std::vector<fw::Point> left, right;
    bool matches() const { return left.size() == right.size(); }
};
GapRulerPoints GapRulerPointsForWall(Wall* wall, const std::vector<GapRulerEntry>& entries);
GapRulerPoints GapRulerPointsForLines(const MLine& leftLine, const MLine& rightLine,
                                      const std::vector<GapRulerEntry>& entries);

// The dimensions of a wall's long sides: both, or only the priority side when they are equally long.
struct WallSideDimension {
    MLine line;
    fw::Point normal;
    int kind;
};
std::vector<WallSideDimension> WallSideDimensions(Wall* wall);

// Dimension kinds: 1 automatic, 2 one double arrow, 3 plain strokes, 4 and 5 the label alone.
int ResolveArrowKind(int kind, double length, double labelWidth, float zoom);
// The direction from p1 to p2 in degrees in [0, 360), steep lines kept off a zero divisor.
double ArrowAngle(fw::Point p1, fw::Point p2);
// Whether a label at this angle is turned a half turn so that it never reads upside down.
bool LabelIsTurned(double angle, double extraAngle);
// Whether both points' projections onto the line lie on it (within one unit past its ends).
bool RulerFitsLine(const MLine& line, fw::Point p, fw::Point q, fw::Point* outP = nullptr, fw::Point* outQ = nullptr);
// The colour of a dimension: mode 1 blue, whatever the opacity; else dark grey at the opacity.
fw::Color MetricsColor(int colorMode, float opacity);
// The highlight colour: the selected-control colour halved and raised by a quarter, half opaque.
fw::Color HighlightColor();

fw::TextAttributes LabelAttributes(int colorMode, float zoom, float textScale, float opacity);
// A label's size under the attributes, measured once per text and font.
fw::Size PlanLabelSize(const QString& text, const fw::TextAttributes& attributes);
// The text of a length in the user's unit, written once per length until the unit or the
// decimal point changes.
QString PlanLengthLabel(float length);
void _RenderArrows(int kind, int colorMode, fw::Point p1, fw::Point p2, fw::Point normal, float zoom, float textScale,
                   float opacity, float extraAngle);
void RenderHalfArrow(bool headAtEnd, double a, double b, float zoom);
void DrawRotatedLabel(const QString& text, int colorMode, double width, double height, float textScale, fw::Point at,
                      float zoom, float opacity, double extraAngle, double angle);
void RenderLabelAtPoint(const QString& text, bool useAngle, int colorMode, fw::Point at, float zoom, float textScale,
                        float opacity, double angle);
void RenderRectSizeArrows(const fw::Rect& r, int colorMode, float zoom, float textScale, float opacity, double extraAngle);
void RenderRotatedRectSizeArrows(const fw::Rect& r, int colorMode, double extraAngle, float zoom, float textScale,
                                 float opacity);
void RenderSizeArrowsForItem(GraphicsBaseObject* item, int colorMode, float zoom, float textScale, float opacity,
                             double extraAngle);
void RenderRotatedSizeArrowsForItem(GraphicsBaseObject* item, int colorMode, float zoom, float textScale, float opacity);
void RenderWallMetrics(Wall* wall, bool rulersVisible, int colorMode, const IGapStub* stub, float zoom, float textScale,
                       float opacity);
void RenderWallLineMetrics(Wall* wall, int colorMode, float zoom, float textScale, float opacity);
void RenderVirtualWallMetrics(Wall* wall, int colorMode, float zoom, float textScale, float opacity);
void RenderGapRulersWithStub(Wall* wall, int colorMode, const IGapStub* stub, float zoom, float textScale, float opacity);
void RenderGapRulersForWall(Wall* wall, const std::vector<GapRulerEntry>& entries, int colorMode, float zoom,
                            float textScale, float opacity);
void RenderRulerOnLine(const MLine& line, int colorMode, fw::Point p, fw::Point q, fw::Point normal, float zoom,
                       float textScale, float opacity);
void RenderGapRulersForProposedGap(Wall* wall, int colorMode, fw::Point center, double width, float zoom,
                                   float textScale, float opacity);
bool CompareDistanceToPoint(fw::Point a, fw::Point b, fw::Point reference);  // a nearer first

void FillHighlightPath(fw::BezierPath& path);
void RenderWall(Wall* wall, float zoom);
void RenderNodeHighlight(Node* node, float zoom);
// A door's or window's box in the gap's frame (furniture: RenderFurnitureHighlight).
void RenderItemHighlight(XMLSelectable* item, float zoom);
// A piece of furniture's own frame: its box from (0, 0), turned about its centre.
fw::AffineTransform PlanFurnitureFrame(Furniture* item);
// In the piece's frame (the caller applies it): its sketch drawn again, opaque, casting a glow of
// the highlight colour. Nothing without a sketch.
void RenderFurnitureHighlight(Furniture* item, fw::Image* sketch, float zoom);
void RenderRotatedRoundedRect(const QString& text, const fw::Color& strokeColor, const fw::Color& gradientStart,
                              const fw::Color& gradientEnd, int colorMode, float zoom, double angle, fw::Rect r);

// Runs draw on a thread of Qt's global pool, in the current graphics context, and waits for it.
// Qt's raster engine hands each large blend of a translucent fill to that pool and waits, unless
// the drawing thread is one of the pool's: there it blends in place, the same pixels without the
// hand-offs, which on a busy machine cost more than the fills. For drawing into an image: drawing
// that needs the main thread while it waits (material pictures are made there) must not come here.
// Draws on the calling thread when it is a pool thread already or the pool has no thread free.
// (The floor view's frame is drawn through fw::GraphicsContext::drawInBands instead.)
void DrawOnPoolThread(const std::function<void()>& draw);
