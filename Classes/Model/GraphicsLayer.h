#pragma once
// The base of the object containers that a graphics view shows (the building, the
// background container). It knows its view and moves several objects at once.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <vector>

class GraphicsBaseObject;
class GraphicsView;
class AccessorServices;

class GraphicsLayer : public fw::Object {
    FW_OBJECT(GraphicsLayer, fw::Object)
public:
    GraphicsLayer() = default;
    GraphicsLayer* init() { return this; }

    GraphicsView* graphicsView() const { return _graphicsView; }
    void setGraphicsView(GraphicsView* view) { _graphicsView = view; }

    // Hooks of the concrete layers, told which objects start and end a move.
    virtual void beginMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point atLocation,
                                  fw::Point drawOffset, AccessorServices* accessor);
    virtual void endMoveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point atLocation,
                                AccessorServices* accessor);
    // Moves every object by the pointer's travel since the mouse-down.
    virtual void moveObjects(const std::vector<fw::Ref<GraphicsBaseObject>>& objects, fw::Point draggingMouseStartPoint,
                             fw::Point newLocation, AccessorServices* accessor);

private:
    GraphicsView* _graphicsView = nullptr;  // not retained
};
