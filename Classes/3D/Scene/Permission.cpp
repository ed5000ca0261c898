/*
 * Counts the holders of a permission with an atomic counter: Make hands its caller the first
 * reference, and the Release that reaches zero deletes the object.
 */
#include "Classes/3D/Scene/Permission.h"

#include "Platform/Core/Log.h"

Permission* Permission::Make()
{
    auto* p = new Permission;
    const int c = ++p->retainCount;
    if (c != 1)
        fw::logf("%s - %@ : %i", "Alloc", QString("invalid retain count"), c);
    return p;
}

void Permission::Retain() { ++retainCount; }

void Permission::Release()
{
    // Deciding on the returned value lets exactly one of several concurrent releases see zero.
    const int c = --retainCount;
    if (c < 0)
        fw::logf("%s - %@ : %i", "Release", QString("invalid retain count"), c);
    else if (c == 0)
        delete this;
}
