/*
 * Draws the plan's dimensions and highlights into the current graphics context: arrows and lengths
 * along walls, items and gaps, and translucent fills over what is highlighted. The wall entry
 * point picks a virtual wall's label, rulers between gaps, or one arrow per side, and these all
 * end in one arrow routine that writes the length, chooses an arrow form that fits and draws in a
 * frame turned along the line. Arrow dimensions are divided by zoom, so they keep their size in
 * the view while the plan scales. Label texts, sizes and attributes are cached per thread, because
 * a drawing call may be handed to a pool thread while its caller waits.
 */
#include "Classes/FloorPlan/PlanRendering.h"

#include "Classes/Base/FontUtils.h"
#include "Classes/Base/LineGeometry.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Model/XMLSelectable.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Gradient.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/Shadow.h"

#include <QtCore/QHash>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>

FW_DEFINE_CLASS(GapStub, fw::Object, fw::NotArchivable)

namespace {
// A positive angle turns from +x towards +y: a point 50 left of c, turned by 90 degrees, lands at
// (c.x, c.y - 50).
fw::Point turnedAbout(fw::Point p, fw::Point c, double degrees)
{
    const double a = degrees * M_PI / 180.0, s = std::sin(a), k = std::cos(a);
    const double dx = p.x - c.x, dy = p.y - c.y;
    return fw::Point(c.x + dx * k - dy * s, c.y + dx * s + dy * k);
}

double inFullTurn(double a)
{
    // fmod keeps the sign of its input, so negative remainders need one more turn: -90 becomes
    // 270, and 450 becomes 90.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

float lineLength(const MLine& l)
{
    return float(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y));
}

// The foot of the perpendicular on the endless line through the section. t is not clamped, so the
// foot may lie beyond either end; RulerFitsLine checks for that.
fw::Point projected(fw::Point p, const MLine& line)
{
    const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
    const double len2 = dx * dx + dy * dy;
    // A line without length has no direction, and dividing by len2 would give NaN; its start
    // stands for every foot.
    if (len2 <= 0)
        return line.start;
    const double t = ((p.x - line.start.x) * dx + (p.y - line.start.y) * dy) / len2;
    return fw::Point(line.start.x + t * dx, line.start.y + t * dy);
}

void fillArrowOutline(const std::vector<fw::Point>& points)
{
    auto path = fw::BezierPath::bezierPathWithPolygon(points);
    path->fill();
}

// A half arrow's outline as a closed piece of the path; NO when it is too short to draw.
bool appendHalfArrow(fw::BezierPath& path, bool headAtEnd, double a, double b, float zoom)
{
    // Half the shaft's thickness, half the head's width and the head's length: 1, 3 and 6 units at
    // zoom 1, half of that at zoom 2.
    const double I = 1.0 / zoom, J = 3.0 / zoom, K = 6.0 / zoom;
    // The shortest piece is 8 / zoom. ResolveArrowKind keeps kind 1 only where each half has at
    // least this much, up to rounding.
    if (std::fabs(b - a) < 2 * I + K)
        return false;
    const std::array<fw::Point, 7> outline =
        headAtEnd ? std::array<fw::Point, 7>{{{a, I}, {b - K + I, I}, {b - K, J}, {b, 0}, {b - K, -J}, {b - K + I, -I}, {a, -I}}}
                  : std::array<fw::Point, 7>{{{b, I}, {a + K - I, I}, {a + K, J}, {a, 0}, {a + K, -J}, {a + K - I, -I}, {b, -I}}};
    path.moveToPoint(outline[0]);
    for (size_t i = 1; i < outline.size(); ++i)
        path.lineToPoint(outline[i]);
    path.closePath();
    return true;
}

// The sizes of labels as measured: a plan shows the same few lengths at one size over and over,
// and measuring shapes the text each time. Per thread: a plan may be drawn on a pool thread.
struct LabelKey {
    QString text, fontName;
    double pointSize = 0;
    bool operator==(const LabelKey& o) const
    {
        return pointSize == o.pointSize && text == o.text && fontName == o.fontName;
    }
};
// Hashes the same three fields that operator== compares; a field added to one must be added to the
// other, or equal keys could miss each other.
size_t qHash(const LabelKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.fontName, k.pointSize); }

fw::Size measuredLabelSize(const QString& text, const fw::TextAttributes& attributes)
{
    thread_local QHash<LabelKey, fw::Size> sizes;
    // These attributes are not part of the key, so text that uses them is measured directly and
    // never stored.
    if (attributes.expansion != 0 || attributes.kern != 0 || attributes.paragraphStyle)
        return fw::StringDrawing::sizeWithAttributes(text, attributes);
    const fw::Font* font = attributes.font.get();
    // Text without a font gets the size -1, which keeps it apart from entries measured with a real
    // font.
    LabelKey key{text, font ? font->fontName() : QString(), font ? font->pointSize() : -1};
    if (auto it = sizes.constFind(key); it != sizes.constEnd())
        return it.value();
    if (sizes.size() > 8192)  // each zoom makes new sizes: the old ones go
        sizes.clear();
    const fw::Size size = fw::StringDrawing::sizeWithAttributes(text, attributes);
    sizes.insert(std::move(key), size);
    return size;
}

// The text of a length: every frame shows the same lengths again. Kept for the unit and the
// decimal point they were written with (either may change in the preferences). Per thread.
QString measuredLengthLabel(float length)
{
    thread_local struct {
        const IMUnit* unit = nullptr;
        QString decimalPoint;
        QHash<float, QString> texts;
    } cache;
    // The unit is compared by address, not by content.
    const IMUnit* unit = Metrics::shared()->lengthUnit();
    const QString decimalPoint = QLocale().decimalPoint();
    // One test covers a new unit, a new decimal point and a full table. All texts go at once,
    // since none of them records which unit or decimal point it was written with.
    if (unit != cache.unit || decimalPoint != cache.decimalPoint || cache.texts.size() > 8192) {
        cache.texts.clear();
        cache.unit = unit;
        cache.decimalPoint = decimalPoint;
    }
    if (auto it = cache.texts.constFind(length); it != cache.texts.constEnd())
        return it.value();
    const QString text = Metrics::shared()->lineStringFromValue(length);
    cache.texts.insert(length, text);
    return text;
}
}  // namespace

fw::Size PlanLabelSize(const QString& text, const fw::TextAttributes& attributes)
{
    return measuredLabelSize(text, attributes);
}

QString PlanLengthLabel(float length)
{
    return measuredLengthLabel(length);
}

GapStub* GapStub::initGapStubWithOrigin(fw::Point origin, fw::Size size, fw::Point west, fw::Point east)
{
    _origin = origin;
    _size = size;
    _west = west;
    _east = east;
    return this;
}

fw::Ref<GapStub> GapStub::stubWithCenter(fw::Point c, double width, double angle)
{
    auto stub = fw::make<GapStub>();
    // The stub's origin is its centre and its height is 0. With width 80 and angle 90, west is
    // (c.x, c.y - 40) and east is (c.x, c.y + 40).
    stub->initGapStubWithOrigin(c, fw::Size(width, 0), turnedAbout(fw::Point(c.x - width / 2, c.y), c, angle),
                                turnedAbout(fw::Point(c.x + width / 2, c.y), c, angle));
    return stub;
}

GapRulerEntry GapRulerEntry::of(const IGapStub& stub)
{
    return {stub.origin(), stub.size(), stub.west(), stub.east()};
}

// Reads the same four values from a real gap or from a stub. A null or any other object gives a
// default entry.
GapRulerEntry GapRulerEntry::ofItem(fw::Object* item)
{
    if (auto* gap = dynamic_cast<Gap*>(item))
        return {gap->origin(), gap->size(), gap->west(), gap->east()};
    if (auto* stub = dynamic_cast<GapStub*>(item))
        return of(*stub);
    return {};
}

fw::Color MetricsColor(int colorMode, float opacity)
{
    // Mode 1 ignores the opacity and is always opaque; the grey of the other modes follows it.
    return colorMode == 1 ? fw::Color::calibratedRGB(0.5, 0.5, 1.0, 1) : fw::Color::deviceWhite(0.33, opacity);
}

fw::Color HighlightColor()
{
    // Halving and adding a quarter pulls each component into 0.25 to 0.75, so a pure 0 or 1 in the
    // system's selection colour is softened, and half the alpha lets the plan show through.
    const fw::Color c = fw::Color::selectedControlColor();
    return fw::Color::deviceRGB(c.redComponent() / 2 + 0.25, c.greenComponent() / 2 + 0.25, c.blueComponent() / 2 + 0.25,
                                0.5);
}

fw::TextAttributes LabelAttributes(int colorMode, float zoom, float textScale, float opacity)
{
    // A pass asks for the same attributes for every dimension: keep the last ones (per thread).
    thread_local struct {
        int mode = -1;
        float size = 0, opacity = 0;
        fw::TextAttributes attributes;
    } last;
    const float size = zoom * textScale;
    // The floats are compared exactly: any change of zoom, scale, opacity or mode builds the
    // attributes anew. Callers get a copy, so a later refill does not alter what they hold.
    if (last.mode != colorMode || last.size != size || last.opacity != opacity) {
        last.attributes = FontUtils::editorAttributesWithZoomFactor(size, MetricsColor(colorMode, opacity));
        last.mode = colorMode, last.size = size, last.opacity = opacity;
    }
    return last.attributes;
}

// Falls back step by step to a form that fits. At zoom 1 with a label 40 wide, a length of 62
// keeps kind 1, 50 becomes kind 2, and 15 passes through 2 to 5, the label alone. The 22 is twice
// the gap of 3 beside the label plus twice the shortest half arrow of 8. The order of the tests
// matters, as the second one must see the result of the first.
int ResolveArrowKind(int kind, double length, double labelWidth, float zoom)
{
    if (kind == 1 && labelWidth + 22.0 / zoom > length)
        kind = 2;
    if (kind == 2 && 16.0 / zoom > length)
        kind = 5;
    return kind;
}

double ArrowAngle(fw::Point p1, fw::Point p2)
{
    double dx = p2.x - p1.x;
    // An exactly vertical line gets a slightly negative dx, so its angle is just over 90 for
    // rising y and just under 270 for falling y. LabelIsTurned turns the second and not the first,
    // and the label reads the same way whichever end comes first. Two equal points give 180.
    if (std::fabs(dx) < 1e-5)
        dx = dx > 0 ? 1e-5 : -1e-5;
    return inFullTurn(std::atan2(p2.y - p1.y, dx) * 180.0 / M_PI);
}

bool LabelIsTurned(double angle, double extraAngle)
{
    // Truncating to whole degrees puts the limits at 91 and just below 270: 90.9 counts as 90 and
    // stays, 269.9 counts as 269 and is turned.
    const int whole = int(inFullTurn(angle + extraAngle));
    return whole >= 91 && whole <= 269;
}

void RenderHalfArrow(bool headAtEnd, double a, double b, float zoom)
{
    fw::Ref<fw::BezierPath> path = fw::BezierPath::bezierPath();
    if (appendHalfArrow(*path, headAtEnd, a, b, zoom))
        path->fill();
}

// Centres the text on the given point. angle is the rotation applied here; extraAngle is rotation
// the context already carries, and it only helps to decide whether the text would stand upside
// down.
void DrawRotatedLabel(const QString& text, int colorMode, double w, double h, float textScale, fw::Point at, float zoom,
                      float opacity, double extraAngle, double angle)
{
    const fw::TextAttributes attributes = LabelAttributes(colorMode, zoom, textScale, opacity);
    const fw::Point drawAt(float(at.x - w / 2), float(at.y - h / 2));
    auto rotatedAbout = [&](double degrees) {
        fw::GraphicsContext::saveGraphicsState();
        // Moving to the point, turning and moving back leaves the point itself fixed, so the label
        // spins about its own centre.
        fw::AffineTransform t = fw::AffineTransform::translation(at.x, at.y);
        t.rotateByDegrees(degrees);
        t.translateXBy(-at.x, -at.y);
        t.concat();
        fw::StringDrawing::drawAtPoint(text, drawAt, attributes);
        fw::GraphicsContext::restoreGraphicsState();
    };
    // Upside-down text gets a further half turn: 100 becomes 280. Otherwise an angle of less than
    // one degree is drawn straight, without touching the graphics state.
    if (LabelIsTurned(angle, extraAngle))
        rotatedAbout(angle + 180);
    else if (int(angle) == 0)
        fw::StringDrawing::drawAtPoint(text, drawAt, attributes);
    else
        rotatedAbout(angle);
}

void RenderLabelAtPoint(const QString& text, bool useAngle, int colorMode, fw::Point at, float zoom, float textScale,
                        float opacity, double angle)
{
    // Without useAngle the text stands a quarter turn off the given angle: 90 becomes 0, and 0
    // becomes 270.
    const fw::Size s = measuredLabelSize(text, LabelAttributes(colorMode, zoom, textScale, opacity));
    DrawRotatedLabel(text, colorMode, s.width, s.height, textScale, at, zoom, opacity, 0,
                     useAngle ? angle : inFullTurn(angle + 270));
}

// Draws the dimension from p1 to p2. Kind 1 puts the label between two half arrows, 2 sets it
// beside one double-headed arrow, 3 puts it between two plain strokes, and 4 and 5 show the label
// alone. Only the direction of n counts, not its length. extraAngle is the rotation already in the
// caller's context.
void _RenderArrows(int kind, int colorMode, fw::Point p1, fw::Point p2, fw::Point n, float zoom, float textScale,
                   float opacity, float extraAngle)
{
    // An unknown kind leaves before the graphics state is saved, so there is nothing to restore.
    if (kind < 1 || kind > 5) {
        for (int step = 0; step < 3; ++step)
            fw::logf("%s - unhandled case : %i", "_RenderArrows", kind);
        return;
    }
    const double L = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const QString label = measuredLengthLabel(float(L));
    const fw::Size ts = measuredLabelSize(label, LabelAttributes(colorMode, zoom, textScale, opacity));
    // The label must be measured first, since its width decides whether the arrows fit. From here
    // on kind may differ from what the caller asked for.
    kind = ResolveArrowKind(kind, L, ts.width, zoom);
    const double I = 1.0 / zoom, J = 3.0 / zoom, K = 6.0 / zoom;
    const double M = ArrowAngle(p1, p2);
    fw::Point offset;
    // Kind 3 stays on the line itself; the others move 7 / zoom along n to stand clear of it.
    if (kind != 3) {
        double nl = std::hypot(n.x, n.y);
        // A zero normal would make the offset NaN; dividing by 1 instead leaves the offset at
        // zero.
        if (nl == 0) {
            fw::logf("%s - %@", "scalePointToSize", "attempt to divide by zero!");
            nl = 1;
        }
        offset = fw::Point(n.x / nl * 7.0 / zoom, n.y / nl * 7.0 / zoom);
    }
    fw::GraphicsContext::saveGraphicsState();
    // From here the origin is the middle of the shifted line and x runs from p1 to p2, so the
    // shapes below span -h to h.
    fw::AffineTransform t = fw::AffineTransform::translation(float((p1.x + p2.x) / 2 + offset.x),
                                                             float((p1.y + p2.y) / 2 + offset.y));
    t.rotateByDegrees(M);
    t.concat();
    const fw::Point labelAt = (kind == 2 || kind == 5) ? fw::Point(0, 7.0 / zoom) : fw::Point();
    // The context is already turned by M, so M goes in as the extra angle and the label's own
    // angle is 0: it is drawn along the line or turned by half a circle.
    DrawRotatedLabel(label, colorMode, ts.width, ts.height, textScale, labelAt, zoom, opacity, M + extraAngle, 0);
    const fw::Color colour = MetricsColor(colorMode, opacity);
    colour.setFill();
    colour.setStroke();
    // S is where the arrows stop beside the label. With L = 100, a label 40 wide and zoom 1, h is
    // 50 and S is 23, which leaves 27 for each half.
    const double h = L / 2, S = ts.width / 2 + J;
    switch (kind) {
    case 1: {
        // Both halves in one fill (RenderHalfArrow's outlines).
        fw::Ref<fw::BezierPath> arrows = fw::BezierPath::bezierPath();
        const bool before = appendHalfArrow(*arrows, false, -h, -S, zoom);
        // The call stands before the ||, so the second half is appended even when the first one
        // was; the other way round it would be skipped.
        if (appendHalfArrow(*arrows, true, S, h, zoom) || before)
            arrows->fill();
        break;
    }
    case 2:
        // One outline for both heads: it runs round the right half, returns to the middle and then
        // goes round the left half.
        fillArrowOutline({{0, I}, {h - K + I, I}, {h - K, J}, {h, 0}, {h - K, -J}, {h - K + I, -I}, {0, -I},
                          {0, I}, {K - h - I, I}, {K - h, J}, {-h, 0}, {K - h, -J}, {K - h - I, -I}, {0, -I}});
        break;
    case 3:
        fw::BezierPath::setDefaultLineWidth(2.0 / zoom);
        fw::BezierPath::strokeLineFromPoint(fw::Point(-h, 0), fw::Point(-S, 0));
        // The default width goes back to 1 after each stroke, or later strokes that set no width
        // of their own would inherit this one.
        fw::BezierPath::setDefaultLineWidth(1);
        fw::BezierPath::setDefaultLineWidth(2.0 / zoom);
        fw::BezierPath::strokeLineFromPoint(fw::Point(S, 0), fw::Point(h, 0));
        fw::BezierPath::setDefaultLineWidth(1);
        break;
    default:
        break;  // the label alone
    }
    fw::GraphicsContext::restoreGraphicsState();
}

// Only the size of r is used: the caller's context must already have its origin at the rectangle's
// corner. The width goes along y = h and the height along x = 0, both pushed outwards.
void RenderRectSizeArrows(const fw::Rect& r, int colorMode, float zoom, float textScale, float opacity, double extraAngle)
{
    const double w = r.size.width, h = r.size.height;
    _RenderArrows(1, colorMode, {0, h}, {w, h}, {0, 1}, zoom, textScale, opacity, float(extraAngle));
    _RenderArrows(1, colorMode, {0, 0}, {0, h}, {-1, 0}, zoom, textScale, opacity, float(extraAngle));
}

void RenderRotatedRectSizeArrows(const fw::Rect& r, int colorMode, double extraAngle, float zoom, float textScale,
                                 float opacity)
{
    RenderRectSizeArrows(r, colorMode, zoom, textScale, opacity, extraAngle);
}

void RenderSizeArrowsForItem(GraphicsBaseObject* item, int colorMode, float zoom, float textScale, float opacity,
                             double extraAngle)
{
    const fw::Size s = item->size();
    const double w = s.width, h = s.height;
    auto* xml = dynamic_cast<XMLSelectable*>(item);
    // Items that are not selectable or show no knobs get their arrows right at their edges.
    if (!xml || !xml->xmlSelectableRefs() || !xml->xmlSelectableRefs()->hasKnobsVisibleInEditor) {
        _RenderArrows(1, colorMode, {0, h}, {w, h}, {0, 1}, zoom, textScale, opacity, float(extraAngle));
        _RenderArrows(1, colorMode, {0, 0}, {0, h}, {-1, 0}, zoom, textScale, opacity, float(extraAngle));
        return;
    }
    // Clear the knobs.
    const fw::Rect E = xml->doGetBoundsExcludingKnobs(), B = xml->doGetBoundsIncludingKnobs();
    // How far the knobs stick out past the high y edge and the low x edge. With E = (0, 0, 100,
    // 50) and B = (-6, -6, 112, 62), dy is 6 and dx is -6, so both arrows move outwards by 6.
    const double dy = (B.origin.y + B.size.height) - (E.origin.y + E.size.height), dx = B.origin.x - E.origin.x;
    _RenderArrows(1, colorMode, {0, h + dy}, {w, h + dy}, {0, 1}, zoom, textScale, opacity, float(extraAngle));
    _RenderArrows(1, colorMode, {dx, 0}, {dx, h}, {-1, 0}, zoom, textScale, opacity, float(extraAngle));
}

void RenderRotatedSizeArrowsForItem(GraphicsBaseObject* item, int colorMode, float zoom, float textScale, float opacity)
{
    RenderSizeArrowsForItem(item, colorMode, zoom, textScale, opacity, item->rotation());
}

void RenderWallMetrics(Wall* wall, bool rulersVisible, int colorMode, const IGapStub* stub, float zoom, float textScale,
                       float opacity)
{
    // Virtual walls are sorted out first, so they never get gap rulers, even while rulers are
    // visible. The stub counts only in the ruler case.
    if (wall->isVirtualWall())
        RenderVirtualWallMetrics(wall, colorMode, zoom, textScale, opacity);
    else if (rulersVisible)
        RenderGapRulersWithStub(wall, colorMode, stub, zoom, textScale, opacity);
    else
        RenderWallLineMetrics(wall, colorMode, zoom, textScale, opacity);
}

std::vector<WallSideDimension> WallSideDimensions(Wall* wall)
{
    const MLine left = wall->leftLine(), right = wall->rightLine();
    // A side with a room behind it shows its length only.
    const WallSideDimension l{left, wall->leftLineNormal(), wall->hasLeftSideCeiling() ? 4 : 1};
    const WallSideDimension r{right, wall->rightLineNormal(), wall->hasRightSideCeiling() ? 4 : 1};
    // Sides that differ by less than half a unit share one dimension, on the side with priority:
    // 400 and 400.3 give one, 400 and 400.6 give two.
    if (std::fabs(lineLength(left) - lineLength(right)) < 0.5f)
        return {wall->leftLineHasPriority() ? l : r};
    return {l, r};
}

void RenderWallLineMetrics(Wall* wall, int colorMode, float zoom, float textScale, float opacity)
{
    for (const WallSideDimension& d : WallSideDimensions(wall))
        _RenderArrows(d.kind, colorMode, d.line.start, d.line.end, d.normal, zoom, textScale, opacity, 0);
}

void RenderVirtualWallMetrics(Wall* wall, int colorMode, float zoom, float textScale, float opacity)
{
    const fw::Point a = wall->originNodeOrigin(), b = wall->destinationNodeOrigin();
    fw::Color::deviceWhite(0.2, opacity).setStroke();
    fw::BezierPath::setDefaultLineWidth(1.0 / zoom);
    fw::BezierPath::strokeLineFromPoint(a, b);
    fw::BezierPath::setDefaultLineWidth(1);
    const double phi = inFullTurn(ArrowAngle(a, b) + 90) * M_PI / 180.0;
    fw::Point n(std::cos(phi), std::sin(phi));
    // Keeps the label on the side of smaller y: a wall along +x has the perpendicular (0, 1),
    // which is flipped to (0, -1), and the same wall drawn backwards gives (0, -1) at once.
    if (n.y > 0)
        n = fw::Point(-n.x, -n.y);
    _RenderArrows(4, colorMode, a, b, n, zoom, textScale, opacity, 0);
}

void RenderGapRulersWithStub(Wall* wall, int colorMode, const IGapStub* stub, float zoom, float textScale, float opacity)
{
    std::vector<GapRulerEntry> entries;
    if (fw::Array* gaps = wall->gaps())
        for (const fw::Value& v : *gaps)
            if (fw::Object* o = v.toObject())
                entries.push_back(GapRulerEntry::ofItem(o));
    // A proposed gap joins the real ones at the end of the list; its place does not matter, as the
    // points are sorted along the wall later.
    if (stub)
        entries.push_back(GapRulerEntry::of(*stub));
    RenderGapRulersForWall(wall, entries, colorMode, zoom, textScale, opacity);
}

bool CompareDistanceToPoint(fw::Point a, fw::Point b, fw::Point r)
{
    // Squared distances order points just as the distances do, without a root. The comparison is
    // strict, as the sort requires.
    const float da = float((a.x - r.x) * (a.x - r.x) + (a.y - r.y) * (a.y - r.y));
    const float db = float((b.x - r.x) * (b.x - r.x) + (b.y - r.y) * (b.y - r.y));
    return da < db;
}

// Collects each side's ends and every gap's ends, then sorts them from that side's own start. On a
// side from 0 to 500 with gaps at 100-180 and 300-400, the pairs are 0-100, 180-300 and 400-500:
// the solid pieces, provided the gaps do not overlap. Sorting also makes it irrelevant whether
// west or east comes first on a side.
GapRulerPoints GapRulerPointsForLines(const MLine& left, const MLine& right, const std::vector<GapRulerEntry>& entries)
{
    GapRulerPoints p;
    p.left.push_back(left.start);
    p.right.push_back(right.start);
    for (const GapRulerEntry& e : entries) {
        for (auto* list : {&p.left, &p.right}) {
            list->push_back(e.west);
            list->push_back(e.east);
        }
    }
    p.left.push_back(left.end);
    p.right.push_back(right.end);
    std::stable_sort(p.left.begin(), p.left.end(),
                     [&](fw::Point a, fw::Point b) { return CompareDistanceToPoint(a, b, left.start); });
    std::stable_sort(p.right.begin(), p.right.end(),
                     [&](fw::Point a, fw::Point b) { return CompareDistanceToPoint(a, b, right.start); });
    return p;
}

GapRulerPoints GapRulerPointsForWall(Wall* wall, const std::vector<GapRulerEntry>& entries)
{
    return GapRulerPointsForLines(wall->leftLine(), wall->rightLine(), entries);
}

void RenderGapRulersForWall(Wall* wall, const std::vector<GapRulerEntry>& entries, int colorMode, float zoom,
                            float textScale, float opacity)
{
    const MLine left = wall->leftLine(), right = wall->rightLine();
    const fw::Point ln = wall->leftLineNormal(), rn = wall->rightLineNormal();
    const GapRulerPoints p = GapRulerPointsForLines(left, right, entries);
    if (!p.matches()) {
        fw::logf("%s - %@", "RenderGapRulersForWall", "leftPointCount != rightPointCount");
    } else {
        // Steps by two, as each pair bounds a solid piece and the space between one pair and the
        // next is a gap.
        for (size_t i = 0; i + 1 < p.left.size(); i += 2) {
            RenderRulerOnLine(left, colorMode, p.left[i], p.left[i + 1], ln, zoom, textScale, opacity);
            RenderRulerOnLine(right, colorMode, p.right[i], p.right[i + 1], rn, zoom, textScale, opacity);
        }
    }
    if (entries.empty())
        return;
    // The gaps' own widths are written once each, on the priority line rather than on both sides.
    // The number comes from the entry's width, not from the distance between its ends.
    const MLine priority = wall->priorityLineWithOutset();
    for (const GapRulerEntry& e : entries)
        RenderLabelAtPoint(measuredLengthLabel(float(e.size.width)), true, colorMode,
                           projected(e.origin, priority), zoom, textScale, opacity, wall->angle());
}

// Both feet are written even when the answer is false, and either output may be null.
bool RulerFitsLine(const MLine& line, fw::Point p, fw::Point q, fw::Point* outP, fw::Point* outQ)
{
    const fw::Point pp = projected(p, line), qq = projected(q, line);
    const fw::Point mid((line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2);
    const float reach = lineLength(line) / 2 + 1;
    auto within = [&](fw::Point x) {
        return float((x.x - mid.x) * (x.x - mid.x) + (x.y - mid.y) * (x.y - mid.y)) <= reach * reach;
    };
    if (outP)
        *outP = pp;
    if (outQ)
        *outQ = qq;
    return within(pp) && within(qq);
}

void RenderRulerOnLine(const MLine& line, int colorMode, fw::Point p, fw::Point q, fw::Point n, float zoom,
                       float textScale, float opacity)
{
    fw::Point pp, qq;
    // A piece that reaches past the side is left out whole, not shortened. The arrow runs between
    // the feet, because the gaps' ends need not lie on the side's line.
    if (RulerFitsLine(line, p, q, &pp, &qq))
        _RenderArrows(1, colorMode, pp, qq, n, zoom, textScale, opacity, 0);
}

void RenderGapRulersForProposedGap(Wall* wall, int colorMode, fw::Point center, double width, float zoom,
                                   float textScale, float opacity)
{
    const fw::Ref<GapStub> stub = GapStub::stubWithCenter(center, width, wall->angle());
    RenderGapRulersWithStub(wall, colorMode, stub.get(), zoom, textScale, opacity);
}

void FillHighlightPath(fw::BezierPath& path)
{
    HighlightColor().setFill();
    path.fill();
    fw::Color::blackColor().setStroke();
    path.stroke();
}

void RenderWall(Wall* wall, float)
{
    if (wall->isVirtualWall()) {
        fw::logf("%s - %@ == NULL", "RenderWall", "virtual walls not supported");
        return;
    }
    // A wall without an outline draws nothing.
    if (fw::BezierPath* outline = wall->intersectionPath())
        FillHighlightPath(*outline);
}

void RenderNodeHighlight(Node* node, float)
{
    const fw::Point o = node->virtualOrigin();
    const double r = node->highlightRadius();
    FillHighlightPath(*fw::BezierPath::bezierPathWithOvalInRect(fw::Rect(o.x - r, o.y - r, 2 * r, 2 * r)));
}

void RenderItemHighlight(XMLSelectable* item, float zoom)
{
    // Only gaps are highlighted here; any other item, or null, is passed over silently.
    auto* gap = dynamic_cast<Gap*>(item);
    if (!gap)
        return;
    fw::GraphicsContext::saveGraphicsState();
    // The gap's transform places it on the plan, so the rectangle is given in the gap's own
    // coordinates, from (0, 0).
    gap->affineTransform(zoom).concat();
    FillHighlightPath(*fw::BezierPath::bezierPathWithRect(fw::Rect(fw::Point(), gap->size())));
    fw::GraphicsContext::restoreGraphicsState();
}

// Maps an item's own coordinates, (0, 0) to its size, onto the plan, turned about its centre. A
// local point passes the steps in reverse order: centre to zero, turn, then move to the plan. An
// item of 100 by 60 at (200, 300) has its centre at (250, 330) for every angle.
fw::AffineTransform PlanFurnitureFrame(Furniture* item)
{
    const fw::Size s = item->size();
    const fw::Point o = item->origin();
    fw::AffineTransform t = fw::AffineTransform::translation(o.x + s.width / 2, o.y + s.height / 2);
    t.rotateByDegrees(item->rotationOrAngle());
    t.translateXBy(-s.width / 2, -s.height / 2);
    return t;
}

// Draws from (0, 0) in the item's own coordinates, so the caller must have applied its frame, such
// as PlanFurnitureFrame's, beforehand.
void RenderFurnitureHighlight(Furniture* item, fw::Image* sketch, float zoom)
{
    if (!item || !sketch)
        return;
    fw::GraphicsContext::saveGraphicsState();
    // The shadow must be set before the image is drawn, as the image casts it; restoring the state
    // ends it.
    fw::Shadow::shadowWithOffset(fw::Size(8.0 / zoom, 8.0 / zoom), 12.0 / zoom, HighlightColor())->set();
    const fw::Size s = item->size();
    sketch->drawInRect(fw::Rect(0, 0, s.width, s.height), fw::Rect(), fw::CompositingOperation::SourceOver, 1.0);
    fw::GraphicsContext::restoreGraphicsState();
}

void RenderRotatedRoundedRect(const QString& text, const fw::Color& strokeColor, const fw::Color& gradientStart,
                              const fw::Color& gradientEnd, int colorMode, float zoom, double angle, fw::Rect r)
{
    // Rounded before the centre is taken, so the box and its label share the same middle.
    r = fw::Rect(std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width), std::round(r.size.height));
    const fw::Point c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    if (angle != 0) {
        fw::GraphicsContext::saveGraphicsState();
        fw::AffineTransform t = fw::AffineTransform::translation(c.x, c.y);
        t.rotateByDegrees(angle);
        t.translateXBy(-c.x, -c.y);
        t.concat();
    }
    auto path = fw::BezierPath::bezierPathWithRoundedRect(r, 2.0 / zoom, 2.0 / zoom);
    path->setLineWidth(1.0 / zoom);
    fw::Gradient::gradientWithStartingColor(gradientStart, gradientEnd)->drawInBezierPath(*path, 90);
    strokeColor.setStroke();
    path->stroke();
    // The rotation ends before the label is drawn, because RenderLabelAtPoint turns the text by
    // the same angle itself and would otherwise turn it twice. The test must match the one that
    // saved the state.
    if (angle != 0)
        fw::GraphicsContext::restoreGraphicsState();
    RenderLabelAtPoint(text, true, colorMode, c, zoom, 1, 1, angle);
}

// Runs draw on a pool thread and blocks until it has finished, so whatever draw refers to on the
// caller's stack stays alive. An exception from draw reaches the caller as if it had been called
// directly.
void DrawOnPoolThread(const std::function<void()>& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // A pool thread draws by itself: if pool threads waited for other pool threads, they could all
    // end up waiting with none left to work.
    if (!pool || pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    // Taken on the calling thread and made current on the worker for the length of the draw.
    const fw::Ref<fw::GraphicsContext> context(fw::GraphicsContext::currentContext());
    // Handed over and back under a lock of our own, which race checkers follow (not Qt's).
    std::mutex handOver;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    std::unique_lock<std::mutex> waiting(handOver);
    // tryStart does not queue: without a free thread it returns false and the caller draws itself.
    // The lock is already held here, so the worker's first lock succeeds only once the caller
    // waits and has released it.
    const bool started = pool->tryStart([&] {
        { const std::lock_guard<std::mutex> begin(handOver); }
        // An exception that left the task would end the program, so it is carried over and thrown
        // again by the caller.
        try {
            if (context) {
                fw::GraphicsContextScope scope(context);
                draw();
            } else {
                draw();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // done and the notification happen under the lock, so the caller cannot wake, return and
        // destroy these locals while the worker still uses them.
        const std::lock_guard<std::mutex> end(handOver);
        done = true;
        finished.notify_one();
    });
    if (!started) {
        waiting.unlock();
        draw();
        return;
    }
    // The condition guards against waking without a notification.
    finished.wait(waiting, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}
