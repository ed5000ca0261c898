#pragma once
// The plan's material tiles from the document's pattern cache: what the plan editor's detail
// style asks to have filled, by wall, node or room floor. The program hands it to the plan editor.

#include "Platform/Graphics/AffineTransform.h"

#include <QtCore/QString>

class Ceiling;
class IModelDocument;
class Node;
class PatternCache;
class Wall;
namespace fw {
class View;
}

class PlanMaterialTiles {
public:
    void tileWall(IModelDocument* document, Wall* wall, float opacity, fw::View* view, float zoomFactor,
                  const fw::AffineTransform& fvTransform);
    void tileNode(IModelDocument* document, Node* node, float opacity, fw::View* view, float zoomFactor,
                  const fw::AffineTransform& fvTransform);
    void tileCeiling(IModelDocument* document, Ceiling* ceiling, float opacity, const QString& floorConfigID,
                     fw::View* view, float zoomFactor, const fw::AffineTransform& fvTransform);
    void invalidateConfigID(IModelDocument* document, const QString& configID);

    // The pattern cache of a document that has materials; null for one without.
    static PatternCache* patternCacheOf(IModelDocument* document);
};

PlanMaterialTiles& planMaterialTilesOfPatternCache();
