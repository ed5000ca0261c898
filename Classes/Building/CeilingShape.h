#pragma once
// A ceiling's area as integer rectangles (one per triangle, inset by about 1 cm), so that
// ceilings of different floors can be compared for identical or overlapping outlines.

#include "Classes/Base/pilRectangle.h"
#include "Classes/Model/ITriangulationSource.h"
#include "Platform/Core/Object.h"

#include <cstdint>
#include <vector>

class CeilingShape : public fw::Object {
    FW_OBJECT(CeilingShape, fw::Object)
public:
    using IntRect = pilRectangle<int>;
    // Whether the rectangle lies in the container; edges may touch.
    static bool Contains(const IntRect& container, const IntRect& rect);

    // A ceiling is any triangulation source that answers its triangulation; null gives the empty shape.
    static fw::Ref<CeilingShape> shapeWithCeiling(ITriangulationSource* ceiling);
    void initWithCeiling(ITriangulationSource* ceiling);

    const IntRect* rects() const { return _rects.data(); }
    int32_t rectCount() const { return _rectCount; }
    bool intersectsShape(const CeilingShape* shape) const;
    bool isIdenticalToShape(const CeilingShape* shape) const;

    // The ceilings of the array, in order, whose shape is identical to (or intersects) the given one's.
    template <class C>
    static std::vector<fw::Ref<C>> ceilingsWithIdenticalShapes(C* ceiling, const std::vector<fw::Ref<C>>& ceilings)
    {
        return _filter(ceiling, ceilings, "+[CeilingShape ceilingsWithIdenticalShapes:ceilings:]", &CeilingShape::isIdenticalToShape);
    }
    template <class C>
    static std::vector<fw::Ref<C>> ceilingsWithIntersectingShapes(C* ceiling, const std::vector<fw::Ref<C>>& ceilings)
    {
        return _filter(ceiling, ceilings, "+[CeilingShape ceilingsWithIntersectingShapes:ceilings:]", &CeilingShape::intersectsShape);
    }

    // Rounds half away from zero, then insets by one unit on every side.
    static IntRect insetRectFromTriangleBounds(const fw::Rect& bounds);

private:
    using Relation = bool (CeilingShape::*)(const CeilingShape*) const;
    static fw::Ref<CeilingShape> _shapeForCovering(ITriangulationSource* ceiling, const char* operation);
    template <class C>
    static std::vector<fw::Ref<C>> _filter(C* ceiling, const std::vector<fw::Ref<C>>& ceilings, const char* operation, Relation relation)
    {
        const fw::Ref<CeilingShape> shape = _shapeForCovering(ceiling, operation);
        std::vector<fw::Ref<C>> result;
        for (const fw::Ref<C>& c : ceilings) {
            if ((shape.get()->*relation)(shapeWithCeiling(c.get()).get()))
                result.push_back(c);
        }
        return result;
    }

    std::vector<IntRect> _rects;
    int32_t _rectCount = 0;
};
