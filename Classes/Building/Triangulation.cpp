#include "Classes/Building/Triangulation.h"

#include "Classes/Building/TrianglePreValidate.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(Triangulation, fw::Object, fw::NotArchivable)

void Triangulation::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[Triangulation init]", className());
}

void Triangulation::initWithTriangulationSource(ITriangulationSource* source, bool validates)
{
    _triangulationSource = source;
    _doValidate = validates;
    _clearTriangles();
    invalidate();
}

bool Triangulation::_pointsAreFinite(const NodeStubList& stubs)
{
    for (const NodeStubRef& s : stubs) {
        const fw::Point p = s->origin();
        const fw::Point v = s->pointValue();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
    }
    return true;
}

void Triangulation::invalidate()
{
    if (!_triangulationSource)
        return;
    const NodeStubList& points = _triangulationSource->innerPoints();
    bool usable;
    if (!_pointsAreFinite(points)) {
        // Not a number anywhere would make every ear test fail until the step budget ends.
        fw::logf("%s - %@", "-[Triangulation invalidate]", QStringLiteral("innerPoints contain nan-values"));
        usable = false;
    } else {
        usable = !_doValidate
            || (_triangulationSource->roomIsValid() && !TrianglePreValidate::triangulationMightFail(_triangulationSource->innerPoints())
                && !_triangulationSource->innerPointsEncloseNothing());
    }
    if (!usable) {
        const bool hadTriangles = !_corners.empty();
        _clearTriangles();
        if (hadTriangles)
            _triangulationSource->triangulationDidReload(this);
    } else if (_corners.empty() || _needsRebuildAfterGeometryChanged()) {
        _clearTriangles();
        _triangulate(true);
        _triangulationSource->triangulationDidReload(this);
    }
    _triangulationSource->triangulationDidChange(this);
}

void Triangulation::invalidateByFlushingTriangles()
{
    if (!_triangulationSource)
        return;
    _clearTriangles();
    _triangulate();
    _triangulationSource->triangulationDidReload(this);
    _triangulationSource->triangulationDidChange(this);
}

void Triangulation::_clearTriangles()
{
    _corners.clear();
    _polys.clear();
    _polysMade.store(false, std::memory_order_relaxed);
}

const std::vector<fw::Ref<Poly>>& Triangulation::triangles() const
{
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
