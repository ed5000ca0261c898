/*
 * Creates the mirror behaviour for a type number as a new object left to the caller, and finds a
 * furniture plane's container on demand.
 */
#include "Classes/3D/Resources/ReflectionBehaviour.h"

#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Platform/Core/Log.h"

ReflectionBehaviour* ReflectionBehaviour::CreateBehaviour(int type, ObjectNode* planeNode, fw::Object* object)
{
    switch (type) {
    case 0: return new ReflectionBehaviour_Floor(planeNode, object);
    case 1: return new ReflectionBehaviour_Furniture(planeNode);
    default: fw::logf("%s - unhandled case", "CreateBehaviour"); return nullptr;
    }
}

ObjectNode* ReflectionBehaviour_Furniture::GetFurnitureContainer(const ObjectNodeReadContext& context)
{
    // Only a found container is kept; after a null result the next call searches again.
    if (!furnitureContainer)
        furnitureContainer = context.GetAncestorOfType(planeNode, kFurnitureContainerType);
    return furnitureContainer;
}
