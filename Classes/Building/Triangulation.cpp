/*
 * Keeps a source's polygon cut into triangles, held as corner positions in the source's point
 * list, and calls the source back after a run. invalidate clips only when there are no triangles
 * or the geometry has changed, while invalidateByFlushingTriangles clips anew; both first refuse
 * points that are not finite. Poly objects are built from the positions once triangles() is asked
 * for, which the area and node lookups do. trianglesOfRing serves callers without an object,
 * trying the arrays first and a temporary triangulation second.
 */
#include "Classes/Building/Triangulation.h"

#include "Classes/Building/TEXNSource.h"
#include "Classes/Building/TrianglePreValidate.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(Triangulation, fw::Object, fw::NotArchivable)

void Triangulation::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Triangulation init]", className());
}

// Clips at once, so the source's callbacks run before this returns and anything that steers the
// clipping must be set earlier. Clearing first makes invalidate find no triangles and clip even if
// the object held some from another source.
void Triangulation::initWithTriangulationSource(ITriangulationSource* source, bool validates)
{
    _triangulationSource = source;
    _doValidate = validates;
    _clearTriangles();
    invalidate();
}

namespace {

// The thread's buffer for a source's points, taken for one clipping: a clipping started while
// another runs (a source's callback) finds it taken and uses one of its own.
class PointScratch {
public:
    PointScratch() : points(std::move(spare())) {}
    // Hands the buffer back with its capacity for the next clipping. After a nested run the outer
    // one finishes last, and its buffer replaces the nested one.
    ~PointScratch() { spare() = std::move(points); }
    PointScratch(const PointScratch&) = delete;
    PointScratch& operator=(const PointScratch&) = delete;
    std::vector<fw::Point> points;

private:
    static std::vector<fw::Point>& spare()
    {
        thread_local std::vector<fw::Point> s;
        return s;
    }
};

// Zero for a finite point, not a number otherwise: summed over a ring without a branch a corner.
double finiteness(const fw::Point& p) { return (p.x - p.x) + (p.y - p.y); }

}  // namespace

bool Triangulation::_readPoints(const NodeStubList& stubs, std::vector<fw::Point>& origins)
{
    origins.resize(stubs.size());
    double sum = 0;
    for (size_t i = 0; i < stubs.size(); ++i) {
        const INodeStub* s = stubs[i].get();
        origins[i] = s->origin();
        sum += finiteness(origins[i]) + finiteness(s->pointValue());
    }
    // One bad coordinate turns the whole sum into not a number, which compares unequal to 0. Point
    // values count here although only origins are handed out.
    return sum == 0;
}

// Shared points, a crossing or points not all finite: what a triangulation of its own does.
// Out of line, so that the arrays' callers do not set up its frame.
[[gnu::noinline]] static void trianglesOfRingInGeneral(const fw::Point* points, size_t n, bool finite, std::vector<Triangulation::Corners>& triangles)
{
    TEXNSource source(points, n);
    // Holds a bare pointer to the source on this stack frame, so it must not outlive the call; the
    // corners are copied out before both go.
    const fw::Ref<Triangulation> t = fw::make<Triangulation>();
    t->setUsesGeneralClippingOnly(finite);  // the arrays have refused it already
    t->initWithTriangulationSource(&source, false);
    triangles = t->triangleCorners();
}

void Triangulation::trianglesOfRing(const fw::Point* points, size_t n, std::vector<Corners>& triangles)
{
    triangles.clear();
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += finiteness(points[i]);
    const bool finite = sum == 0;
    // Two finite points leave the result empty without a log, whereas points that are not finite
    // go on to the general path, which logs them and gives none.
    if (finite && n < 3)
        return;
    if (finite && n <= kSmallRing && _triangulateSmallRing(points, n, triangles))
        return;
    trianglesOfRingInGeneral(points, n, finite, triangles);
}

void Triangulation::invalidate()
{
    if (!_triangulationSource)
        return;
    const NodeStubList& points = _triangulationSource->innerPoints();
    PointScratch origins;
    bool usable;
    if (!_readPoints(points, origins.points)) {
        // Not a number anywhere would make every ear test fail until the step budget ends.
        fw::logf("%s - %@", "-[Triangulation invalidate]", QStringLiteral("innerPoints contain nan-values"));
        usable = false;
    } else {
        // Without validation finite points are enough; with it the checks stop at the first that
        // fails.
        usable = !_doValidate
            || (_triangulationSource->roomIsValid() && !TrianglePreValidate::triangulationMightFail(_triangulationSource->innerPoints())
                && !_triangulationSource->innerPointsEncloseNothing());
    }
    if (!usable) {
        // Read before clearing: the source hears of a reload only if triangles were actually lost,
        // but of a change either way.
        const bool hadTriangles = !_corners.empty();
        _clearTriangles();
        if (hadTriangles)
            _triangulationSource->triangulationDidReload(this);
    } else if (_corners.empty() || _needsRebuildAfterGeometryChanged()) {
        _clearTriangles();
        _triangulate(origins.points);
        _triangulationSource->triangulationDidReload(this);
    }
    _triangulationSource->triangulationDidChange(this);
}

void Triangulation::invalidateByFlushingTriangles()
{
    if (!_triangulationSource)
        return;
    _clearTriangles();
    PointScratch origins;
    if (_readPoints(_triangulationSource->innerPoints(), origins.points))
        _triangulate(origins.points);
    else {
        // _triangulate does not run on this path, so the point count is noted here.
        _pointCountAtClipping = origins.points.size();
        fw::logf("%s - %@", "-[Triangulation(Privates) _triangulate]", QStringLiteral("innerPoints contain nan-values"));
    }
    _triangulationSource->triangulationDidReload(this);
    _triangulationSource->triangulationDidChange(this);
}

// Takes no lock, so no other thread may be inside triangles() or using its result meanwhile.
void Triangulation::_clearTriangles()
{
    _corners.clear();
    _polys.clear();
    _polysMade.store(false, std::memory_order_relaxed);
}

const std::vector<fw::Ref<Poly>>& Triangulation::triangles() const
{
    // Acquire pairs with the release store below: a thread that sees true also sees the finished
    // list. Under the lock a relaxed check suffices, as the mutex already orders the threads.
    if (_polysMade.load(std::memory_order_acquire))
        return _polys;
    std::lock_guard<std::mutex> lock(_polysMutex);
    if (!_polysMade.load(std::memory_order_relaxed)) {
        _polys.reserve(_corners.size());
        for (const Corners& t : _corners)
            _polys.push_back(Poly::polyWithTriangulationSource(_triangulationSource, t.a, t.b, t.c));
        _polysMade.store(true, std::memory_order_release);
    }
    return _polys;
}

float Triangulation::areaSQCM() const
{
    // Added in double: thousands of triangles in single precision lose square centimetres.
    double sum = 0;
    for (const auto& t : triangles())
        sum += t->areaSQCMDouble();
    return float(sum);
}

// Two triangles can share a side; the earlier in clipping order wins. The pointer is borrowed from
// _polys and lasts only until the triangles are next cleared.
Poly* Triangulation::triangleForNodeUnique1(const QString& nodeUnique1, const QString& andNodeUnique2) const
{
    const std::vector<fw::Ref<Poly>>& all = triangles();
    for (const auto& t : all) {
        if (t->containsNodeUnique(nodeUnique1) && t->containsNodeUnique(andNodeUnique2))
            return t.get();
    }
    const char* name = "-[Triangulation triangleForNodeUnique1:andNodeUnique2:]";
    fw::logf("%s - %@", name, QStringLiteral("<<<"));
    for (const auto& t : all)
        fw::logf("%s - %@ : %@, %@, %@", name, QStringLiteral("poly uniques"), t->unique1(), t->unique2(), t->unique3());
    fw::log(QStringLiteral(" "));
    fw::logf("%s - %@ == NULL", name, QStringLiteral("result"));
    fw::logf("%s - %@ : %i", name, QStringLiteral("triangleCount"), int(all.size()));
    fw::logf("%s - %@ : %@", name, QStringLiteral("pNodeUnique1"), nodeUnique1);
    fw::logf("%s - %@ : %@", name, QStringLiteral("pNodeUnique2"), andNodeUnique2);
    fw::logf("%s - %@", name, QStringLiteral(">>>"));
    fw::log(QStringLiteral(" "));
    return nullptr;
}

Poly* Triangulation::triangleForNodeUnique(const QString& unique) const
{
    for (const auto& t : triangles()) {
        if (t->containsNodeUnique(unique))
            return t.get();
    }
    fw::logf("%s - %@ == NULL", "-[Triangulation triangleForNodeUnique:]", QStringLiteral("result"));
    return nullptr;
}
