#pragma once
// Refuses polygons on which ear clipping is known to go wrong.

#include "Classes/Model/INodeStub.h"

class TrianglePreValidate {
public:
    // YES for an edge shorter than the shortest wall or a spike (the outline doubles back).
    static bool triangulationMightFail(const NodeStubList& stubs);
};
