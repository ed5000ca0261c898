/*
 * Reads one pointer property from the target and answers it, null included.
 */
#include "Classes/3D/Scene/GetObjectPropertyMessage.h"

#include "Classes/3D/Scene/ObjectNode.h"

void GetObjectPropertyMessage::Apply(SceneNode*)
{
    if (!delegate || !target)
        return;
    Answer(target->GetProperty(propertyName, static_cast<void*>(nullptr)));
}
