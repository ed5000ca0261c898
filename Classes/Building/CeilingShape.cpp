/*
 * Turns a ceiling's triangulation into integer rectangles, one from the bounds of each triangle,
 * and compares two ceilings through them. Since bounds stand in for triangles, the answers are
 * approximate: two rectangles can meet where the triangles do not.
 */
#include "Classes/Building/CeilingShape.h"

#include "Classes/Building/Triangulation.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(CeilingShape, fw::Object, fw::NotArchivable)

bool CeilingShape::Contains(const IntRect& container, const IntRect& rect)
{
    // Added in 64 bits, because the sum of position and size could overflow an int.
    return rect.x >= container.x && rect.y >= container.y && int64_t(rect.x) + rect.width <= int64_t(container.x) + container.width
        && int64_t(rect.y) + rect.height <= int64_t(container.y) + container.height;
}

static int32_t roundedInt(double v)
{
    const float f = float(v);
    // Outside what a rectangle of the plan can be; keeps the conversion defined.
    if (!std::isfinite(f) || std::fabs(f) > 1.0e9f)
        return 0;
    return int32_t(std::lround(f));
}

// An origin of 10.4 with a width of 100 gives x 11 and width 98. A width of 1 becomes -1, so sizes
// can be negative.
CeilingShape::IntRect CeilingShape::insetRectFromTriangleBounds(const fw::Rect& bounds)
{
    IntRect r;
    r.x = roundedInt(bounds.origin.x) + 1;
    r.y = roundedInt(bounds.origin.y) + 1;
    r.width = roundedInt(bounds.size.width) - 2;
    r.height = roundedInt(bounds.size.height) - 2;
    return r;
}

fw::Ref<CeilingShape> CeilingShape::shapeWithCeiling(ITriangulationSource* ceiling)
{
    auto s = fw::make<CeilingShape>();
    s->initWithCeiling(ceiling);
    return s;
}

void CeilingShape::initWithCeiling(ITriangulationSource* ceiling)
{
    _rects.clear();
    Triangulation* t = ceiling ? ceiling->triangulation() : nullptr;
    if (t) {
        for (const auto& triangle : t->triangles())
            _rects.push_back(insetRectFromTriangleBounds(triangle->rect()));
    }
    _rectCount = int32_t(_rects.size());
}

static bool overlapsOnAxis(int64_t aStart, int64_t aSize, int64_t bStart, int64_t bSize)
{
    // The span that starts first must reach the start of the other. Touching is enough: 0 to 98
    // meets 98 to 150.
    return aStart < bStart ? aStart + aSize >= bStart : bStart + bSize >= aStart;
}

bool CeilingShape::intersectsShape(const CeilingShape* shape) const
{
    if (!shape)
        return false;
    for (const IntRect& a : _rects) {
        for (const IntRect& b : shape->_rects) {
            if (overlapsOnAxis(a.x, a.width, b.x, b.width) && overlapsOnAxis(a.y, a.height, b.y, b.height))
                return true;
        }
    }
    return false;
}

static bool eachLiesInSome(const std::vector<CeilingShape::IntRect>& rects, const std::vector<CeilingShape::IntRect>& containers)
{
    for (const auto& r : rects) {
        bool found = false;
        for (const auto& c : containers) {
            if (CeilingShape::Contains(c, r)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Tests containment both ways instead of equal lists, so the order of the triangles does not
// matter. Two empty shapes are identical; an empty and a filled one are not.
bool CeilingShape::isIdenticalToShape(const CeilingShape* shape) const
{
    if (!shape)
        return false;
    return eachLiesInSome(_rects, shape->_rects) && eachLiesInSome(shape->_rects, _rects);
}

fw::Ref<CeilingShape> CeilingShape::_shapeForCovering(ITriangulationSource* ceiling, const char* operation)
{
    // Null is logged but still gives an empty shape, so _filter can call the relation without a
    // null test.
    if (!ceiling)
        fw::logf("%s - %@ == NULL", operation, QStringLiteral("pCoveringCeiling"));
    return shapeWithCeiling(ceiling);
}
