#pragma once
// What the room finder needs of the plan's nodes and walls. The model's Node and Wall
// answer these from their own state; the room code sees nothing else of them.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <cstddef>

class IRoomWall;

class IRoomNode {
public:
    // The node's own ordered list of every wall that ends at it, virtual walls included.
    virtual size_t roomWallCount() const = 0;
    virtual IRoomWall* roomWallAt(size_t index) const = 0;
    virtual QString unique() const = 0;
    virtual fw::Point origin() const = 0;
    // The object a reference keeps alive. The model's items answer it directly: a cast across
    // their hierarchy cost more than the room finding's own work on a wall.
    virtual fw::Object* roomObject() { return dynamic_cast<fw::Object*>(this); }

protected:
    ~IRoomNode() = default;
};

class IRoomWall {
public:
    virtual IRoomNode* roomOriginNode() const = 0;
    virtual IRoomNode* roomDestinationNode() const = 0;
    // Direction from origin to destination in degrees in [0, 360), single precision.
    virtual float angle() const = 0;
    virtual QString unique() const = 0;
    virtual bool isVirtualWall() const = 0;
    virtual bool isCursorWall() const = 0;
    virtual fw::Object* roomObject() { return dynamic_cast<fw::Object*>(this); }  // as IRoomNode's
    // The other end seen from one end; null for a node that is neither.
    IRoomNode* roomCounterPart(const IRoomNode* node) const
    {
        if (node == roomOriginNode())
            return roomDestinationNode();
        if (node == roomDestinationNode())
            return roomOriginNode();
        return nullptr;
    }

protected:
    ~IRoomWall() = default;
};

// An owning reference to a node or wall object seen through its room interface.
template <class I>
class RoomGraphRef {
public:
    RoomGraphRef() = default;
    RoomGraphRef(I* item) : object_(item ? item->roomObject() : nullptr), item_(item) {}
    I* get() const { return item_; }
    I* operator->() const { return item_; }
    explicit operator bool() const { return item_ != nullptr; }
    bool operator==(const RoomGraphRef& o) const { return item_ == o.item_; }
    bool operator==(const I* o) const { return item_ == o; }

private:
    fw::Ref<fw::Object> object_;  // keeps the item alive
    I* item_ = nullptr;
};

using RoomNodeRef = RoomGraphRef<IRoomNode>;
using RoomWallRef = RoomGraphRef<IRoomWall>;
