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
    _triangles.clear();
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
        const bool hadTriangles = !_triangles.empty();
        _triangles.clear();
        if (hadTriangles)
            _triangulationSource->triangulationDidReload(this);
    } else if (_triangles.empty() || _needsRebuildAfterGeometryChanged()) {
        _triangles.clear();
        _triangulate(true);
        _triangulationSource->triangulationDidReload(this);
    }
    _triangulationSource->triangulationDidChange(this);
}

void Triangulation::invalidateByFlushingTriangles()
{
    if (!_triangulationSource)
        return;
    _triangles.clear();
    _triangulate();
    _triangulationSource->triangulationDidReload(this);
    _triangulationSource->triangulationDidChange(this);
}

float Triangulation::areaSQCM() const
{
    // Added in double: thousands of triangles in single precision lose square centimetres.
    double sum = 0;
    for (const auto& t : _triangles)
        sum += t->areaSQCMDouble();
    return float(sum);
}

Poly* Triangulation::triangleForNodeUnique1(const QString& nodeUnique1, const QString& andNodeUnique2) const
{
    for (const auto& t : _triangles) {
        if (t->containsNodeUnique(nodeUnique1) && t->containsNodeUnique(andNodeUnique2))
            return t.get();
    }
    const char* name = "-[Triangulation triangleForNodeUnique1:andNodeUnique2:]";
    fw::logf("%s - %@", name, QStringLiteral("<<<"));
    for (const auto& t : _triangles)
        fw::logf("%s - %@ : %@, %@, %@", name, QStringLiteral("poly uniques"), t->unique1(), t->unique2(), t->unique3());
    fw::log(QStringLiteral(" "));
    fw::logf("%s - %@ == NULL", name, QStringLiteral("result"));
    fw::logf("%s - %@ : %i", name, QStringLiteral("triangleCount"), int(_triangles.size()));
    fw::logf("%s - %@ : %@", name, QStringLiteral("pNodeUnique1"), nodeUnique1);
    fw::logf("%s - %@ : %@", name, QStringLiteral("pNodeUnique2"), andNodeUnique2);
    fw::logf("%s - %@", name, QStringLiteral(">>>"));
    fw::log(QStringLiteral(" "));
    return nullptr;
}

Poly* Triangulation::triangleForNodeUnique(const QString& unique) const
{
    for (const auto& t : _triangles) {
        if (t->containsNodeUnique(unique))
            return t.get();
    }
    fw::logf("%s - %@ == NULL", "-[Triangulation triangleForNodeUnique:]", QStringLiteral("result"));
    return nullptr;
}
