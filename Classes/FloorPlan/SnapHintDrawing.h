#pragma once
// The common look of every snap hint on the plan: a light blue drawn in plan coordinates into the
// current drawing, with sizes given in screen pixels (a size of n pixels is n / zoom on the plan)
// and edges aligned to whole pixels.

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <array>

class AccessorDoc;
class Node;
class Wall;

// The hint blue at one of its alphas (0.18, 0.36, 0.9, 1.0).
fw::Color suHintBlue(double alpha);
// A plan value on the pixel grid at zoom z: round(v × z) / z.
double suPixelAligned(double v, double z);
// The direction of a vector in degrees in [0, 360), measured from +x towards +y.
double suDirectionAngle(fw::Point v);

void _suRenderWallHighlight(Wall* wall, AccessorDoc& accessor);
// A circle of the node's drawn size enlarged by extraPixels; a nil node draws nothing visible.
void _suRenderNodeCircle(Node* node, fw::Point center, AccessorDoc& accessor, float extraPixels);
// The wall outlined with four arrows along its normal (a wall that may only move along it).
void _suRenderWallMoveArrows(Wall* wall, AccessorDoc& accessor);
void _suRenderAxisLockHint(fw::Rect rect, bool horizontal, bool vertical, AccessorDoc& accessor);
void _suRenderAlignmentLine(fw::Point p, fw::Point q, AccessorDoc& accessor);
void _suRenderIntersection(fw::Point center, AccessorDoc& accessor, double diameter);
// One arrow whose base sits at point and whose tip lies 40 pixels from it towards −direction.
void _suRenderArrowAt(fw::Point point, fw::Point direction, float z);
void _suStrokePixelLine(fw::Point p, fw::Point q, float z);

// The seven corners of the arrow of _suRenderArrowAt, placed and turned as it draws them.
std::array<fw::Point, 7> suArrowPoints(fw::Point point, fw::Point direction, float z);
