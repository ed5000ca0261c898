/*
 * Looks up a triangle's corners in its source's point list on each call and works out area, centre
 * and bounds from them. It keeps just the source pointer and three indices, so a result reflects
 * the list as it stands at that moment, and the source must outlive the triangle. The corner
 * getters share one lookup that logs a bad index and hands back an empty stub, which becomes a
 * default point or an empty string. The bounds use the silent lookup underneath, so that their log
 * line can name the failing index.
 */
#include "Classes/Building/Poly.h"

#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(Poly, fw::Object, fw::NotArchivable)

fw::Ref<Poly> Poly::polyWithTriangulationSource(ITriangulationSource* source, uint64_t index1, uint64_t index2, uint64_t index3)
{
    auto p = fw::make<Poly>();
    p->initWithTriangulationSource(source, index1, index2, index3);
    return p;
}

void Poly::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Poly init]", className());
}

void Poly::initWithTriangulationSource(ITriangulationSource* source, uint64_t index1, uint64_t index2, uint64_t index3)
{
    _triangulationSource = source;
    _index1 = index1;
    _index2 = index2;
    _index3 = index3;
}

// Gives a pointer into the source's own list, so use it at once and do not keep it across a change
// of that list. Null stands for a missing source as well as for an index past the end.
const NodeStubRef* Poly::_stubAt(uint64_t index) const
{
    if (!_triangulationSource)
        return nullptr;
    const NodeStubList& points = _triangulationSource->innerPoints();
    return index < points.size() ? &points[size_t(index)] : nullptr;
}

NodeStubRef Poly::_nodeStub(uint64_t index, const char* name) const
{
    const NodeStubRef* s = _stubAt(index);
    if (!s) {
        fw::logf("%s - %@", name, QStringLiteral("index out of bounds!"));
        return NodeStubRef();
    }
    return *s;
}

static fw::Point stubOrigin(const NodeStubRef& s) { return s ? s->origin() : fw::Point(); }
static QString stubUnique(const NodeStubRef& s) { return s ? s->unique() : QString(); }

fw::Point Poly::pt1() const { return stubOrigin(_nodeStub(_index1, "-[Poly pt1]")); }
fw::Point Poly::pt2() const { return stubOrigin(_nodeStub(_index2, "-[Poly pt2]")); }
fw::Point Poly::pt3() const { return stubOrigin(_nodeStub(_index3, "-[Poly pt3]")); }
QString Poly::unique1() const { return stubUnique(_nodeStub(_index1, "-[Poly unique1]")); }
QString Poly::unique2() const { return stubUnique(_nodeStub(_index2, "-[Poly unique2]")); }
QString Poly::unique3() const { return stubUnique(_nodeStub(_index3, "-[Poly unique3]")); }
NodeStubRef Poly::nodeStub1() const { return _nodeStub(_index1, "-[Poly nodeStub1]"); }
NodeStubRef Poly::nodeStub2() const { return _nodeStub(_index2, "-[Poly nodeStub2]"); }
NodeStubRef Poly::nodeStub3() const { return _nodeStub(_index3, "-[Poly nodeStub3]"); }

bool Poly::containsNodeUnique(const QString& unique) const
{
    // A corner that cannot be resolved is logged and compared as an empty string.
    return unique1() == unique || unique2() == unique || unique3() == unique;
}

double Poly::areaSQCMDouble() const
{
    const fw::Point a = pt1(), b = pt2(), c = pt3();
    // For (0,0), (4,0), (0,3) this is |4 * 3 - 0 * 0| / 2 = 6; the absolute value gives both
    // windings the same area.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

float Poly::areaSQCM() const { return float(areaSQCMDouble()); }

fw::Point Poly::center() const
{
    const fw::Point a = pt1(), b = pt2(), c = pt3();
    const fw::Point result((a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0);
    // A NaN is reported but still returned to the caller.
    if (std::isnan(result.x) || std::isnan(result.y))
        fw::logf("%s - %@", "-[Poly center]", QStringLiteral("result contains nan-values"));
    return result;
}

fw::Rect Poly::rect() const
{
    // A corner that is not found keeps its default point and still counts in the minimum and
    // maximum.
    fw::Point p[3];
    const uint64_t indices[3] = {_index1, _index2, _index3};
    static const char* const messages[3] = {"_index1 out of bounds!", "_index2 out of bounds!", "_index3 out of bounds!"};
    for (int i = 0; i < 3; ++i) {
        const NodeStubRef* s = _stubAt(indices[i]);
        if (s)
            p[i] = (*s)->origin();
        else
            fw::logf("%s - %@", "-[Poly rect]", QString::fromLatin1(messages[i]));
    }
    const double minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const double minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}
