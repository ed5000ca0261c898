/*
 * Passes the plan editor's requests for texture fills on to the pattern cache of the document
 * concerned. Each call looks the cache up from the document, turns the view and zoom into a
 * PatternView and forwards the rest; a document without a pattern cache draws nothing. No state is
 * kept here, so one shared object serves all documents.
 */
#include "Classes/Materials/PlanMaterialTiles.h"

#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/PatternCache.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Model/IModelDocument.h"

#include "Platform/Graphics/BezierPath.h"

namespace {
// A pass without a view (printing, pictures) still draws at its own zoom.
PatternView patternViewFor(fw::View* view, float zoomFactor)
{
    PatternView v = PatternView::forView(view);
    // With a view the zoom argument is ignored: a GraphicsView supplies its own zoom and another
    // view leaves it at 1.
    if (!view)
        v.zoomFactor = zoomFactor;
    return v;
}

// The room's floor as the plan draws it, in plan coordinates.
struct CeilingOutline final : ICeilingOutline {
    explicit CeilingOutline(Ceiling* c) : ceiling(c) {}
    fw::Ref<fw::BezierPath> innerPointPathWithZeroOrigin() override
    {
        const PlanPolygon& inner = ceiling->innerPointPath();
        // An empty outline becomes a null path, which PatternCache takes as nothing to fill.
        return inner.isEmpty() ? nullptr : fw::BezierPath::bezierPathWithPolygon(inner.points());
    }
    Ceiling* ceiling;
};
}  // namespace

PatternCache* PlanMaterialTiles::patternCacheOf(IModelDocument* document)
{
    // The document class is the model's and the materials' document at once.
    auto* materials = dynamic_cast<IMaterialDocument*>(document);
    // The cast yields null for a null document too, so the callers need just one test.
    return materials ? materials->patternCache() : nullptr;
}

void PlanMaterialTiles::tileWall(IModelDocument* document, Wall* wall, float opacity, fw::View* view, float zoomFactor,
                                 const fw::AffineTransform& fvTransform)
{
    if (PatternCache* patterns = patternCacheOf(document))
        patterns->tileWall(wall, opacity, patternViewFor(view, zoomFactor), fvTransform);
}

void PlanMaterialTiles::tileNode(IModelDocument* document, Node* node, float opacity, fw::View* view, float zoomFactor,
                                 const fw::AffineTransform& fvTransform)
{
    if (PatternCache* patterns = patternCacheOf(document))
        patterns->tileNode(node, opacity, patternViewFor(view, zoomFactor), fvTransform);
}

void PlanMaterialTiles::tileCeiling(IModelDocument* document, Ceiling* ceiling, float opacity,
                                    const QString& floorConfigID, fw::View* view, float zoomFactor,
                                    const fw::AffineTransform& fvTransform)
{
    PatternCache* patterns = patternCacheOf(document);
    // The ceiling is tested here because the wrapper's address is never null, so the null test in
    // PatternCache::tileCeiling() could not catch it.
    if (!patterns || !ceiling)
        return;
    // The wrapper may live on the stack, as the pattern cache uses it only during the call.
    CeilingOutline outline(ceiling);
    patterns->tileCeiling(&outline, opacity, floorConfigID, patternViewFor(view, zoomFactor), fvTransform);
}

void PlanMaterialTiles::invalidateConfigID(IModelDocument* document, const QString& configID)
{
    if (PatternCache* patterns = patternCacheOf(document))
        patterns->invalidateConfigID(configID);
}

PlanMaterialTiles& planMaterialTilesOfPatternCache()
{
    static PlanMaterialTiles tiles;
    return tiles;
}
