#pragma once
// A corner-like point of a plan polygon: room nodes, their virtual copies, wall junctions.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QString>
#include <type_traits>
#include <vector>

class INodeStub {
public:
    virtual fw::Point origin() const = 0;
    virtual fw::Point pointValue() const = 0;
    virtual float height() const = 0;
    virtual float offsetToFloor() const = 0;
    virtual QString unique() const = 0;

protected:
    ~INodeStub() = default;
};

// An owning reference to an object that is a node stub. Identity is the object's.
class NodeStubRef {
public:
    NodeStubRef() = default;
    template <class T>
    NodeStubRef(const fw::Ref<T>& r) : object_(r), stub_(r.get())
    {
        static_assert(std::is_base_of_v<fw::Object, T> && std::is_base_of_v<INodeStub, T>);
    }

    fw::Object* object() const { return object_.get(); }
    INodeStub* get() const { return stub_; }
    INodeStub* operator->() const { return stub_; }
    explicit operator bool() const { return stub_ != nullptr; }
    bool operator==(const NodeStubRef& o) const { return object_.get() == o.object_.get(); }

private:
    fw::Ref<fw::Object> object_;
    INodeStub* stub_ = nullptr;
};

using NodeStubList = std::vector<NodeStubRef>;
