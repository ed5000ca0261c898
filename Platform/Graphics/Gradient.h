#pragma once
// A colour gradient of two or more colours at locations 0..1, drawn linear or radial.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <functional>
#include <vector>

class QGradient;
class QPainterPath;

namespace fw {

class BezierPath;

enum GradientDrawingOptions : int {
    GradientDrawsBeforeStartingLocation = 1,
    GradientDrawsAfterEndingLocation = 2,
};

class Gradient : public Object {
    FW_OBJECT(Gradient, Object)
public:
    static Ref<Gradient> gradientWithStartingColor(const Color& start, const Color& end);
    // Locations empty: spread evenly. Fewer than two colours answers null after a log line.
    static Ref<Gradient> gradientWithColors(const std::vector<Color>& colors, const std::vector<double>& locations = {});

    bool initWithStartingColor(const Color& start, const Color& end);
    bool initWithColors(const std::vector<Color>& colors, const std::vector<double>& locations);

    int numberOfColorStops() const { return int(colors_.size()); }
    void getColor(Color* color, double* location, int index) const;
    Color interpolatedColorAtLocation(double location) const;

    // Linear along the angle (degrees, 0 = left to right, 90 = bottom to top in y-up space), spanning the
    // rect (or the path's bounds) and filling it.
    void drawInRect(const Rect& rect, double angle) const;
    void drawInBezierPath(const BezierPath& path, double angle) const;
    // Linear from start to end; beyond the ends only with the matching option. Fills the clip.
    void drawFromPoint(const Point& start, const Point& end, int options) const;
    // Radial between two circles; beyond them only with the matching option.
    void drawFromCenter(const Point& startCenter, double startRadius, const Point& endCenter, double endRadius,
                        int options) const;
    // Radial in a rect: centre at the rect's middle moved by relativeCenter (-1..1 of half the size),
    // reaching the farthest corner.
    void drawInRectRelativeCenterPosition(const Rect& rect, const Point& relativeCenter) const;

    // An axial shading whose colour a function gives for t in 0..1, between two points, with or without
    // extension beyond them; drawn into the current clip.
    static void drawAxialShading(const Point& start, const Point& end, const std::function<Color(double)>& colorAt,
                                 bool extendStart, bool extendEnd);

private:
    void fillLinear(const QPainterPath& area, const Point& a, const Point& b, bool before, bool after) const;
    void setStops(QGradient& g) const;
    std::vector<Color> colors_;
    std::vector<double> locations_;
};

}  // namespace fw
