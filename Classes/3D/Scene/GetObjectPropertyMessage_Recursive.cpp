/*
 * Gathers the matching values into a fresh array, which is answered even when nothing was
 * collected.
 */
#include "Classes/3D/Scene/GetObjectPropertyMessage_Recursive.h"

#include "Classes/3D/Scene/ObjectNode.h"

void GetObjectPropertyMessage_Recursive::Apply(SceneNode*)
{
    if (!delegate || !target)
        return;
    auto* values = new pilMutableArray<void*>;
    target->CollectPointerProperty_Recursive(int(nodeType), propertyName, *values);
    Answer(values);
}
