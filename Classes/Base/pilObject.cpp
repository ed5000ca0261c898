/*
 * Releases an object through the function it names itself: Release asks the virtual
 * GetReleaseFunction, whose default deletes the object. A null function makes Release answer
 * false.
 */
#include "Classes/Base/pilObject.h"

pilObject::~pilObject() = default;

pilObject::ReleaseFunction pilObject::GetReleaseFunction() const
{
    return &pilObject::DefaultRelease;
}

bool pilObject::DefaultRelease(pilObject* object)
{
    if (!object)
        return false;
    delete object;
    return true;
}

bool pilObject::Release(pilObject* object)
{
    if (!object)
        return false;
    ReleaseFunction fn = object->GetReleaseFunction();
    return fn ? fn(object) : false;
}
