#pragma once
// The detail style's material tiles: walls, nodes and room floors filled with their materials'
// plan patterns. The document's pattern cache makes them; it belongs to the materials, which sit
// beside the plan editor, so the style reaches it through this interface.

#include "Platform/Core/Seam.h"
#include "Platform/Graphics/AffineTransform.h"

#include <QtCore/QString>

class Ceiling;
class IModelDocument;
class Node;
class Wall;
namespace fw {
class View;
}

struct IPlanMaterialTiles {
    virtual ~IPlanMaterialTiles() = default;
    // The view is the pass's view (null off screen); the zoom is the pass's, which an off-screen
    // pass has no view to answer.
    virtual void tileWall(IModelDocument* document, Wall* wall, float opacity, fw::View* view, float zoomFactor,
                          const fw::AffineTransform& fvTransform) = 0;
    virtual void tileNode(IModelDocument* document, Node* node, float opacity, fw::View* view, float zoomFactor,
                          const fw::AffineTransform& fvTransform) = 0;
    virtual void tileCeiling(IModelDocument* document, Ceiling* ceiling, float opacity, const QString& floorConfigID,
                             fw::View* view, float zoomFactor, const fw::AffineTransform& fvTransform) = 0;
    // Drops the patterns made for a material (a drag over the plan previewed it).
    virtual void invalidateConfigID(IModelDocument* document, const QString& configID) = 0;
    static IPlanMaterialTiles& absent();
};

// The interface over a provider with the same four operations that cannot include this header
// (the materials); the program installs one at start-up.
template <class Provider>
struct PlanMaterialTilesOf final : IPlanMaterialTiles {
    explicit PlanMaterialTilesOf(Provider& provider) : provider_(provider) {}
    void tileWall(IModelDocument* d, Wall* w, float o, fw::View* v, float z, const fw::AffineTransform& t) override
    {
        provider_.tileWall(d, w, o, v, z, t);
    }
    void tileNode(IModelDocument* d, Node* n, float o, fw::View* v, float z, const fw::AffineTransform& t) override
    {
        provider_.tileNode(d, n, o, v, z, t);
    }
    void tileCeiling(IModelDocument* d, Ceiling* c, float o, const QString& id, fw::View* v, float z,
                     const fw::AffineTransform& t) override
    {
        provider_.tileCeiling(d, c, o, id, v, z, t);
    }
    void invalidateConfigID(IModelDocument* d, const QString& id) override { provider_.invalidateConfigID(d, id); }

private:
    Provider& provider_;
};
