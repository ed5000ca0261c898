/*
 * Builds a convex piece from one triangle and lets it grow. Its outline and its triangles are fed
 * by separate calls, so whoever adds triangles must also set the matching outline. Area and centre
 * are worked out from the triangles at each call, with nothing cached.
 */
#include "Classes/Building/ConvexQueue.h"

#include "Classes/Building/ConvexUtils.h"
#include "Platform/Core/Log.h"

#include <cmath>

FW_DEFINE_CLASS(ConvexQueue, fw::Object, fw::NotArchivable)

fw::Ref<ConvexQueue> ConvexQueue::convexWithPoly(Poly* poly, ITriangulationSource* source)
{
    auto c = fw::make<ConvexQueue>();
    c->initWithPoly(poly, source);
    return c;
}

void ConvexQueue::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ConvexQueue init]", className());
}

void ConvexQueue::initWithPoly(Poly* poly, ITriangulationSource* source)
{
    _triangulationSource = source;
    _indices = {uint32_t(poly->index1()), uint32_t(poly->index2()), uint32_t(poly->index3())};
    _polys = {fw::Ref<Poly>(poly)};
}

void ConvexQueue::addPoly(Poly* poly) { _polys.push_back(fw::Ref<Poly>(poly)); }

void ConvexQueue::addPolys(const std::vector<fw::Ref<Poly>>& polys) { _polys.insert(_polys.end(), polys.begin(), polys.end()); }

float ConvexQueue::areaSQM() const { return ConvexUtils::areaOfConvexSQM(this); }

fw::Point ConvexQueue::center() const
{
    const fw::Point c = ConvexUtils::centerOfConvex(this);
    // NaN is only reported here; the caller still receives the point as computed.
    if (std::isnan(c.x) || std::isnan(c.y))
        fw::logf("%s - %@", "-[ConvexQueue center]", QStringLiteral("result contains nan-values"));
    return c;
}
