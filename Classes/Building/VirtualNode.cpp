/*
 * Fills a node stub with the values of one room node and keeps its inward normal and the matching
 * angle in step.
 */
#include "Classes/Building/VirtualNode.h"

#include "Classes/Base/GeometryFunctions.h"
#include "Platform/Core/Log.h"

FW_DEFINE_CLASS(VirtualNode, fw::Object, fw::NotArchivable)

fw::Ref<VirtualNode> VirtualNode::virtualNodeWithPoint(const fw::Point& point, float height, float offsetToFloor, const QString& unique,
                                                       Node* represented)
{
    auto n = fw::make<VirtualNode>();
    n->initWithPoint(point, height, offsetToFloor, unique, represented);
    return n;
}

// Only logs; the fields keep their defaults.
void VirtualNode::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[VirtualNode init]", className());
}

void VirtualNode::initWithPoint(const fw::Point& point, float height, float offsetToFloor, const QString& unique, Node* represented)
{
    _pointValue = point;
    _height = height;
    _offsetToFloor = offsetToFloor;
    _unique = unique;
    _represented = represented;
    _angleIntoRoom = 0;
    _normalIntoRoom = fw::Point();
}

// The angle is that of the vector seen from the zero point. Both are zero after initWithPoint, so
// this must follow it.
void VirtualNode::setNormalIntoRoom(const fw::Point& vector)
{
    _normalIntoRoom = vector;
    _angleIntoRoom = float(AngleFromPointToPoint(fw::Point(), vector));
}
