#pragma once
// The node stub of a room surface: a copy of one room node taken when the surface rebuilt
// its corners, which the triangulation uses as the polygon's points.

#include "Classes/Model/INodeStub.h"
#include "Platform/Core/Object.h"

class Node;

class VirtualNode : public fw::Object, public INodeStub {
    FW_OBJECT(VirtualNode, fw::Object)
public:
    static fw::Ref<VirtualNode> virtualNodeWithPoint(const fw::Point& point, float height, float offsetToFloor, const QString& unique,
                                                     Node* represented);

    void init();  // not meant to be used
    void initWithPoint(const fw::Point& point, float height, float offsetToFloor, const QString& unique, Node* represented);

    fw::Point origin() const override { return _pointValue; }
    fw::Point pointValue() const override { return _pointValue; }
    float height() const override { return _height; }
    float offsetToFloor() const override { return _offsetToFloor; }
    QString unique() const override { return _unique; }
    Node* represented() const { return _represented; }
    float angleIntoRoom() const { return _angleIntoRoom; }
    fw::Point normalIntoRoom() const { return _normalIntoRoom; }
    void setNormalIntoRoom(const fw::Point& vector);

private:
    fw::Point _pointValue;
    float _height = 0;
    float _offsetToFloor = 0;
    QString _unique;
    Node* _represented = nullptr;  // not retained
    float _angleIntoRoom = 0;
    fw::Point _normalIntoRoom;
};
