/*
 * Does the arithmetic of a 2D affine transform: composing, inverting, applying it to points,
 * sizes, rects and paths, and exchanging it with Qt. Composition runs through multiply(), where
 * the order of the arguments decides which step points meet first. The translate, rotate and scale
 * calls put the new step in front, while appendTransform() puts it last.
 */
#include "Platform/Graphics/AffineTransform.h"

#include "Platform/Core/Log.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <QtGui/QTransform>
#include <cmath>

namespace fw {

namespace {
// a applied first, then b.
AffineTransform multiply(const AffineTransform& a, const AffineTransform& b)
{
    // Points are row vectors, so this is the matrix product a * b. With a = translation by (3, 0)
    // and b = scaling by 2, tX = 3 * 2 = 6: the point (1, 0) goes to (4, 0) and then to (8, 0).
    return {a.m11 * b.m11 + a.m12 * b.m21,     a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,     a.m21 * b.m12 + a.m22 * b.m22,
            a.tX * b.m11 + a.tY * b.m21 + b.tX, a.tX * b.m12 + a.tY * b.m22 + b.tY};
}
}  // namespace

AffineTransform AffineTransform::rotationByRadians(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::rotationByDegrees(double angle)
{
    // Exact quarter turns, so that plans rotated by 90 degrees keep whole coordinates.
    const double r = std::fmod(angle, 360.0);
    // fmod keeps the sign of the angle, hence the pairs tested below: 450 gives 90, while -90
    // stays -90 and is treated like 270. cos(M_PI / 2) is not quite zero, so going through radians
    // would leave tiny remainders.
    if (r == 0)
        return {};
    if (r == 90 || r == -270)
        return {0, 1, -1, 0, 0, 0};
    if (r == 180 || r == -180)
        return {-1, 0, 0, -1, 0, 0};
    if (r == 270 || r == -90)
        return {0, -1, 1, 0, 0, 0};
    return rotationByRadians(angle * M_PI / 180.0);
}

void AffineTransform::translateXBy(double x, double y) { *this = multiply(translation(x, y), *this); }
void AffineTransform::rotateByDegrees(double angle) { *this = multiply(rotationByDegrees(angle), *this); }
void AffineTransform::rotateByRadians(double angle) { *this = multiply(rotationByRadians(angle), *this); }
void AffineTransform::scaleXBy(double sx, double sy) { *this = multiply(scaling(sx, sy), *this); }
void AffineTransform::appendTransform(const AffineTransform& other) { *this = multiply(*this, other); }
void AffineTransform::prependTransform(const AffineTransform& other) { *this = multiply(other, *this); }

bool AffineTransform::isInvertible() const
{
    const double det = m11 * m22 - m12 * m21;
    return det != 0 && std::isfinite(det);
}

void AffineTransform::invert()
{
    const double det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log(QStringLiteral("AffineTransform::invert - singular transform left unchanged"));
        }
        return;
    }
    // Inverse of the linear part, then the offset sent back through it. A scaling by 2 with tX = 6
    // gives a = 0.5 and tx = -3, so x = 8 returns to 8 * 0.5 - 3 = 1.
    const double a = m22 / det, b = -m12 / det, c = -m21 / det, d = m11 / det;
    const double tx = -(tX * a + tY * c), ty = -(tX * b + tY * d);
    *this = {a, b, c, d, tx, ty};
}

Point AffineTransform::transformPoint(const Point& p) const
{
    return {m11 * p.x + m21 * p.y + tX, m12 * p.x + m22 * p.y + tY};
}

Size AffineTransform::transformSize(const Size& s) const
{
    return {m11 * s.width + m21 * s.height, m12 * s.width + m22 * s.height};
}

Rect AffineTransform::transformRect(const Rect& r) const
{
    const Point c[4] = {transformPoint({r.minX(), r.minY()}), transformPoint({r.maxX(), r.minY()}),
                        transformPoint({r.minX(), r.maxY()}), transformPoint({r.maxX(), r.maxY()})};
    // A rotation or a negative scale can make any corner the extreme one, so all four are
    // compared: {0, 0, 2, 1} scaled by -1 gives {-2, -1, 2, 1}.
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Point& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Ref<BezierPath> AffineTransform::transformBezierPath(const BezierPath& path) const
{
    // Works on a copy, so the given path keeps its points.
    Ref<BezierPath> p = path.copy();
    p->transformUsingAffineTransform(*this);
    return p;
}

void AffineTransform::concat() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("AffineTransform::concat"))
        c->concatCTM(*this);
}

void AffineTransform::set() const
{
    if (GraphicsContext* c = GraphicsContext::currentContextOrLog("AffineTransform::set"))
        c->setCTM(*this);
}

QTransform AffineTransform::toQTransform() const { return QTransform(m11, m12, m21, m22, tX, tY); }

AffineTransform AffineTransform::fromQTransform(const QTransform& t)
{
    // Takes the affine part only; a perspective part in t is dropped.
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

QString AffineTransform::description() const
{
    return QStringLiteral("[%1 %2 %3 %4 %5 %6]")
        .arg(numberText(m11), numberText(m12), numberText(m21), numberText(m22), numberText(tX), numberText(tY));
}

}  // namespace fw
