#pragma once
// The lists the wall and node code hand around: walls of a node, groups of them, corners.

#include "Platform/Core/Object.h"

#include <vector>

class Wall;
class Intersection;

using WallList = std::vector<fw::Ref<Wall>>;
using WallGroups = std::vector<WallList>;
using IntersectionList = std::vector<fw::Ref<Intersection>>;
