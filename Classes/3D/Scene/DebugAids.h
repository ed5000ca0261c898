#pragma once
// Small aids shared by the scene graph: the debugger hook, prints of vectors, transforms and
// boxes, the processor count, and box drawing for the views.

#include "Classes/3D/Scene/AABB.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Base/pilVector3D.h"

#include <vector>

// Does nothing; called right after error lines so that a debugger can stop there.
void DebugBreak();

// Number of processors this process may run on (at least 1).
int GetProcessorCount();

// Standard output.
void PrintVector(const char* label, const pilVector3D<float>& point);
void PrintTransform(const char* label, const pilTransform3D<float>& transform);
void PrintAABB(const char* label, const AABB& box);

// The 48 line ends of the corner marks around a box grown by the margin: three segments of the
// given length at each corner, pointing into the box.
std::vector<pilVector3D<float>> AABBCornerSegments(const AABB& box, float margin, float length);

// Drawn into the current GL context; without one nothing is drawn (logged once).
void DrawAABBCorners(const AABB& box, float margin, float length);
// The box's faces in a colour given as 0-255 integers; the current colour is restored.
void DrawAABBQuads(const AABB& box, int red, int green, int blue);
