/*
 * Ties a list of convex pieces to its triangulation source; the first hand-over and later
 * invalidate() calls both run through _reprocess().
 */
#include "Classes/Building/ConvexListGrow.h"

#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(ConvexListGrow, fw::Object, fw::NotArchivable)

fw::Ref<ConvexListGrow> ConvexFacade::convexListForTriangulationSource(ITriangulationSource* source)
{
    auto list = fw::make<ConvexListGrow>();
    list->initWithTriangulationSource(source);
    return list;
}

void ConvexListGrow::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[ConvexListGrow init]", className());
}

void ConvexListGrow::initWithTriangulationSource(ITriangulationSource* source)
{
    // Set before _reprocess(), which takes no source of its own.
    _triangulationSource = source;
    _convexes.clear();
    _reprocess();
}

void ConvexListGrow::invalidate() { _reprocess(); }
