#pragma once
// What a stair needs of the scene side beyond a piece of furniture: its container (a room
// connector holding the stair's own model), one flight per storey it climbs under that model's
// frame, and the openings it cuts into the ceilings and floors it passes, which hang in the
// rooms' group nodes. Provided by the building scene's containers; the default logs once.

#include "Platform/Core/Seam.h"

#include <QtCore/QString>

class AccessorServices;
class Stair;

struct IStairScene {
    virtual ~IStairScene() = default;
    // Makes (when none is given) or updates the stair's container from its own template and sets
    // its forecast room id; null when the template gives no instance.
    virtual void* updateStairContainer(void* container, Stair* stair, AccessorServices* accessor) = 0;
    // Drops the openings, then builds a flight for every storey and the openings of every pair.
    virtual void updateStencils(void* container, Stair* stair, AccessorServices* accessor) = 0;
    // Places the openings under the stair after it moved or turned.
    virtual void updatePanelTransforms(void* container, Stair* stair, AccessorServices* accessor) = 0;
    // Every flight's room id from the building's room map.
    virtual void changeRoomIds(void* container, Stair* stair, AccessorServices* accessor) = 0;
    // The openings of one floor take the material that its custom-material key now names.
    virtual void setPanelMaterial(void* container, Stair* stair, const QString& materialKey,
                                  AccessorServices* accessor) = 0;
    // The container lets go of its stair, its openings and its room ids before it is deleted.
    virtual void releaseStair(void* container, AccessorServices* accessor) = 0;
    // Whether the node is the container or lies below it.
    virtual bool containsNode(void* container, void* node) = 0;
    static IStairScene& absent();
};
