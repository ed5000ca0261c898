#pragma once
// A path of move, line, cubic curve and close elements with its stroke settings.
// Elements are kept as given (closes included), so iteration, reversal and length walks see
// exactly what was built; drawing goes through the current graphics context.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <atomic>
#include <memory>
#include <vector>

class QPainterPath;

namespace fw {

struct AffineTransform;
class Font;

enum class BezierPathElement { MoveTo, LineTo, CurveTo, ClosePath };
enum class WindingRule { NonZero, EvenOdd };
enum class LineCapStyle { Butt, Round, Square };
enum class LineJoinStyle { Miter, Round, Bevel };

class BezierPath : public Object {
    FW_OBJECT(BezierPath, Object)
public:
    struct Element {
        BezierPathElement type = BezierPathElement::MoveTo;
        // MoveTo, LineTo: points[0]. CurveTo: control 1, control 2, end point. ClosePath: the subpath's start.
        Point points[3];
    };

    static Ref<BezierPath> bezierPath();
    static Ref<BezierPath> bezierPathWithRect(const Rect& r);
    static Ref<BezierPath> bezierPathWithOvalInRect(const Rect& r);
    static Ref<BezierPath> bezierPathWithRoundedRect(const Rect& r, double xRadius, double yRadius);
    // A closed polygon (move to the first point, lines to the others, close); empty for no points.
    static Ref<BezierPath> bezierPathWithPolygon(const std::vector<Point>& points);

    // Immediate drawing with the default stroke settings and the context's current colours.
    static void fillRect(const Rect& r);
    static void strokeRect(const Rect& r);
    static void clipRect(const Rect& r);
    static void strokeLineFromPoint(const Point& from, const Point& to);

    // Settings new paths start with (and the immediate operations above use).
    static void setDefaultLineWidth(double w);
    static double defaultLineWidth();
    static void setDefaultLineCapStyle(LineCapStyle s);
    static LineCapStyle defaultLineCapStyle();
    static void setDefaultLineJoinStyle(LineJoinStyle s);
    static LineJoinStyle defaultLineJoinStyle();
    static void setDefaultMiterLimit(double m);
    static double defaultMiterLimit();
    static void setDefaultWindingRule(WindingRule r);
    static WindingRule defaultWindingRule();
    static void setDefaultFlatness(double f);
    static double defaultFlatness();

    BezierPath();
    Ref<BezierPath> copy() const;

    // Construction. A line or curve without a current point starts at (0, 0) after logging once.
    void moveToPoint(const Point& p);
    void lineToPoint(const Point& p);
    void curveToPoint(const Point& end, const Point& controlPoint1, const Point& controlPoint2);
    void relativeMoveToPoint(const Point& d);
    void relativeLineToPoint(const Point& d);
    void relativeCurveToPoint(const Point& end, const Point& controlPoint1, const Point& controlPoint2);
    void closePath();
    void removeAllPoints();

    void appendBezierPath(const BezierPath& other);
    void appendBezierPathWithRect(const Rect& r);
    void appendBezierPathWithPoints(const std::vector<Point>& points);  // move (when empty) or line to the first, lines to the rest
    void appendBezierPathWithOvalInRect(const Rect& r);
    void appendBezierPathWithRoundedRect(const Rect& r, double xRadius, double yRadius);
    // An arc about center from startAngle to endAngle (degrees), counter-clockwise (angles growing) unless
    // clockwise. The arc's points are center + radius * (cos t, sin t), so a negative radius puts them on
    // the opposite side of the centre. It starts with a move (empty path) or a line to its first point.
    void appendBezierPathWithArcWithCenter(const Point& center, double radius, double startAngle, double endAngle,
                                           bool clockwise = false);
    // The same with angles in radians.
    void appendBezierPathWithArcWithCenterRadians(const Point& center, double radius, double startAngle,
                                                  double endAngle, bool clockwise);
    // A rounded corner from the current point toward point1, tangent to the lines to point1 and point2.
    void appendBezierPathWithArcFromPoint(const Point& point1, const Point& point2, double radius);
    // The glyph outlines of text laid out in one line, its baseline starting at the current point
    // ((0, 0) when there is none). Glyphs stand upright in a y-up space.
    void appendBezierPathWithString(const QString& text, const Font& font);

    // Queries.
    bool isEmpty() const { return elements_.empty(); }
    int elementCount() const { return int(elements_.size()); }
    // Out of range: logs and answers ClosePath with no points written.
    BezierPathElement elementAtIndex(int index, Point* points = nullptr) const;
    const Element& element(int index) const { return elements_.at(size_t(index)); }
    const std::vector<Element>& elements() const { return elements_; }
    void setAssociatedPoints(const Point* points, int index);
    Point currentPoint() const;  // (0, 0) with a log line when the path is empty
    bool hasCurrentPoint() const { return !elements_.empty(); }
    Rect bounds() const;              // tight bounds of the drawn outline (curve extremes, not control points)
    Rect controlPointBounds() const;  // all points, control points included
    // Inside test with the path's winding rule; open subpaths count as closed. NaN points are outside.
    bool containsPoint(const Point& p) const;

    Ref<BezierPath> bezierPathByReversingPath() const;
    Ref<BezierPath> bezierPathByFlatteningPath() const;  // curves become lines within the flatness
    void transformUsingAffineTransform(const AffineTransform& t);

    // Stroke settings.
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { lineWidth_ = w; }
    LineCapStyle lineCapStyle() const { return cap_; }
    void setLineCapStyle(LineCapStyle s) { cap_ = s; }
    LineJoinStyle lineJoinStyle() const { return join_; }
    void setLineJoinStyle(LineJoinStyle s) { join_ = s; }
    double miterLimit() const { return miter_; }
    void setMiterLimit(double m) { miter_ = m; }
    double flatness() const { return flatness_; }
    void setFlatness(double f) { flatness_ = f; }
    WindingRule windingRule() const { return winding_; }
    void setWindingRule(WindingRule r);
    // Dash lengths in user space, alternating on and off, starting phase into the pattern. Empty: solid.
    void setLineDash(const std::vector<double>& pattern, double phase);
    const std::vector<double>& lineDash() const { return dash_; }
    double lineDashPhase() const { return dashPhase_; }

    // Drawing into the current graphics context.
    void fill() const;
    void stroke() const;
    void addClip() const;  // intersects the clip with the inside of the path
    void setClip() const;  // replaces the clip by the inside of the path

    // The outline as a Qt path (closes kept, the winding rule as fill rule).
    QPainterPath toQPainterPath() const;
    struct Drawn;
    // The outline as a Qt path for one drawing: kept with the path until it changes (a wall's outline
    // is drawn at every frame, and Qt keeps what it works out of a path with it), for one drawing at
    // a time; a drawing meanwhile on another thread gets a Qt path of its own.
    class Drawing {
    public:
        explicit Drawing(const BezierPath& path);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;
        const QPainterPath& path() const;
        // Whether it draws the path's own Qt path, and the path has not changed since.
        bool drawsOwnPathOf(const BezierPath& path) const;

    private:
        std::shared_ptr<Drawn> kept_;        // held for this drawing
        std::unique_ptr<QPainterPath> own_;  // when the kept one is being drawn elsewhere
    };
    void appendQPainterPath(const QPainterPath& p);
    QString description() const override;

private:
    void ensureCurrentPoint(const char* operation);
    void outlineChanged() { drawn_.store(nullptr, std::memory_order_release); }
    // Copies of a path start without one.
    struct DrawnSlot : std::atomic<std::shared_ptr<Drawn>> {
        DrawnSlot() = default;
        DrawnSlot(const DrawnSlot&) : std::atomic<std::shared_ptr<Drawn>>() {}
        DrawnSlot& operator=(const DrawnSlot&)
        {
            store(nullptr);
            return *this;
        }
    };
    mutable DrawnSlot drawn_;
    std::vector<Element> elements_;
    Point subpathStart_;
    double lineWidth_;
    double miter_;
    double flatness_;
    double dashPhase_ = 0;
    std::vector<double> dash_;
    LineCapStyle cap_;
    LineJoinStyle join_;
    WindingRule winding_;
};

}  // namespace fw
