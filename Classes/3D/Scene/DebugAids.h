#pragma once
// Small aids shared by the scene graph: the debugger hook, prints of vectors, transforms and
// boxes, the processor count, and box drawing for the views.

#include <QtCore/QString>

struct AABB;
template <class T> struct pilVector3D;
template <class T> struct pilTransform3D;

// Does nothing; called right after error lines so that a debugger can stop there.
void DebugBreak();

// Number of processors the system reports (at least 1).
int GetProcessorCount();
