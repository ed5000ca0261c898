#pragma once
// The corners of a wall end that no other wall joins: cut square across the wall.

#include "Platform/Core/Object.h"

class Wall;
class Node;
class IntersectionCache;

class BaseRenderer : public fw::Object {
    FW_OBJECT(BaseRenderer, fw::Object)
protected:
    void _collectMarkPointsForWall(Wall* wall, Node* node, IntersectionCache* cache);
};
