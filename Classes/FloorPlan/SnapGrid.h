#pragma once
// Fixed and moving snap features (points and faced lines) and the queries that find where a
// moving feature, placed by a transform, lands on a fixed one. Furniture placement builds one
// grid of wall faces and one of the dragged item's corners and sides per drag.

#include "Classes/Base/MLine.h"

#include "Platform/Graphics/Geometry.h"

#include <memory>

struct SGPoint {
    fw::Point position;
    int tag = 0;
};

struct SGLine {
    MLine line;
    float normalAngle = 0;  // the direction the feature faces, degrees in [0, 360)
    int tag = 0;
};

// Places a grid-local feature in the plan: moved by origin, then turned about the centre of
// (origin, size) unless the rotation is exactly 0.
struct SnapTransform {
    fw::Point origin;
    fw::Size size;
    float rotation = 0;

    fw::Point apply(fw::Point p) const;
    MLine apply(const MLine& l) const;
};

struct SnapResult {
    fw::Point point;
    float normalAngle = 0;
    int tag = 0;
};

class SnapGrid {
public:
    SnapGrid(int pointCount, int lineCount);
    virtual ~SnapGrid();
    SnapGrid(const SnapGrid&) = delete;
    SnapGrid& operator=(const SnapGrid&) = delete;

    fw::Rect PointBounds() const;
    void UpdateCenter();

    fw::Point center;
    std::unique_ptr<SGPoint[]> points;  // absent without points
    int pointCount = 0;
    std::unique_ptr<SGLine[]> lines;  // absent without lines
    int lineCount = 0;
};

// Which fixed lines may take part in a snap.
class ISGLineSelector {
public:
    virtual ~ISGLineSelector() = default;
    virtual bool Accept(const MLine& line, float normalAngle) const = 0;
};

class SGLineSelector_AcceptEverything : public ISGLineSelector {
public:
    static SGLineSelector_AcceptEverything& shared();
    bool Accept(const MLine&, float) const override { return true; }
};

// Accepts a face only when the grid's centre lies on the side the face looks at.
class SGLineSelector_Orientation : public ISGLineSelector {
public:
    SGLineSelector_Orientation(const SnapGrid& grid, const SnapTransform& transform);
    bool Accept(const MLine& line, float normalAngle) const override;
    fw::Point reference;
};

class ISGRenderStyle {
public:
    virtual ~ISGRenderStyle() = default;
    virtual void DrawLine(const MLine& line, float normalAngle, float zoom) = 0;
    virtual void DrawPoint(fw::Point point, float angle, float zoom) = 0;
    virtual void BeginLines(float zoom) = 0;
    virtual void BeginPoints(float zoom) = 0;
    virtual bool LinesFlag() const = 0;
    virtual bool PointsFlag() const = 0;
};

class SGRenderStyle_Default : public ISGRenderStyle {
public:
    static SGRenderStyle_Default& shared();
    void DrawLine(const MLine& line, float normalAngle, float zoom) override;
    void DrawPoint(fw::Point point, float angle, float zoom) override;
    void BeginLines(float zoom) override;
    void BeginPoints(float zoom) override;
    bool LinesFlag() const override { return false; }
    bool PointsFlag() const override { return false; }

protected:
    virtual float pointStrokeWidth(float zoom) const { return 1.0f / zoom; }
};

class SGRenderStyle_Debug : public SGRenderStyle_Default {
public:
    static SGRenderStyle_Debug& shared();
    void BeginLines(float zoom) override;
    void BeginPoints(float zoom) override;
    bool LinesFlag() const override { return true; }
    bool PointsFlag() const override { return true; }

protected:
    float pointStrokeWidth(float zoom) const override { return 2.0f / zoom; }
};

// An angle brought into [0, 360); the distance of two angles in [0, 180] (both in double).
double SGNormalizeAngle(double degrees);
double SGAngleDistance(double a, double b);

bool SnapPointsToLineEnds(const SnapGrid& fixed, const SnapGrid& moving, const SnapTransform& transform,
                          const ISGLineSelector& selector, SnapResult* out);
bool SnapLinesToLines(const SnapGrid& fixed, const SnapGrid& moving, const SnapTransform& transform,
                      const ISGLineSelector& selector, SnapResult* out);
// The vector that moves the moving line onto the fixed one, and whether it is short enough.
bool LineDockingOffset(const MLine& fixed, const MLine& moving, fw::Point* out);

void DrawSnapGrid(const SnapGrid& grid, const SnapTransform& transform, const ISGLineSelector& selector,
                  ISGRenderStyle& style, float zoom);
void DrawSnapGrid(const SnapGrid& grid, const ISGLineSelector& selector, ISGRenderStyle& style, float zoom);
