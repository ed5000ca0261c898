#pragma once
// An occluder's outline as a light sees it: its box and a sort key. The scene containers make
// them for the light ray trees; a tree owns the silhouettes it was given.

#include "Classes/3D/Scene/AABB.h"

#include <vector>

class Silhouette {
public:
    Silhouette() = default;
    Silhouette(const AABB& b, int key) : box(b), sortKey(key) {}
    virtual ~Silhouette() = default;

    AABB box;
    int sortKey = 0;
};

using SilhouetteList = std::vector<Silhouette*>;
