#include "Classes/3D/Scene/Octrees/TriangleOctree.h"

#include "Platform/Core/Log.h"

TriangleOctree::~TriangleOctree() { ClearTriangles(); }

void TriangleOctree::Describe(int depth) const
{
    const QString line = QString("    ") + QString("   ").repeated(depth) + fw::format("%i triangles", GetTriangleCount());
    fw::logf("%@", line);
}

void TriangleOctree::ClearTriangles() { triangles = pilMutableArray<TriangleOctreeEntry>(); }
