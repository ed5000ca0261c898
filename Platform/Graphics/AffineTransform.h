#pragma once
// A 2D affine transform: x' = m11 x + m21 y + tX, y' = m12 x + m22 y + tY.
// translate/rotate/scale act before the transform already held (the new step is applied to points first).

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

class QTransform;

namespace fw {

class BezierPath;

struct AffineTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(double a, double b, double c, double d, double tx, double ty)
        : m11(a), m12(b), m21(c), m22(d), tX(tx), tY(ty) {}

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform rotationByDegrees(double angle);
    static AffineTransform rotationByRadians(double angle);
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    void translateXBy(double x, double y);
    void rotateByDegrees(double angle);
    void rotateByRadians(double angle);
    void scaleBy(double s) { scaleXBy(s, s); }
    void scaleXBy(double sx, double sy);
    // this, then other.
    void appendTransform(const AffineTransform& other);
    // other, then this.
    void prependTransform(const AffineTransform& other);
    // A singular transform stays as it is (and logs once), since no inverse exists.
    void invert();
    bool isInvertible() const;
    bool isIdentity() const { return *this == AffineTransform(); }

    Point transformPoint(const Point& p) const;
    Size transformSize(const Size& s) const;  // no translation
    Rect transformRect(const Rect& r) const;  // bounding box of the transformed corners
    Ref<BezierPath> transformBezierPath(const BezierPath& path) const;

    // Into the current graphics context: concat multiplies its transform (this applied first),
    // set replaces its user transform.
    void concat() const;
    void set() const;

    QTransform toQTransform() const;
    static AffineTransform fromQTransform(const QTransform& t);

    bool operator==(const AffineTransform& o) const
    {
        return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && tX == o.tX && tY == o.tY;
    }
    bool operator!=(const AffineTransform& o) const { return !(*this == o); }
    QString description() const;
};

}  // namespace fw
