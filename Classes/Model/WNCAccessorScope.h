#pragma once
// The accessor a wall or node operation without an accessor argument runs under: the live one,
// else one of its own on the floor's document (made for the operation and ended with it).

#include <memory>

class AccessorDoc;
class AccessorFloor;
class AccessorServices;
class Floor;

class WNCAccessorScope {
public:
    explicit WNCAccessorScope(Floor* floor, int reason, bool withUpdates = true);
    ~WNCAccessorScope();
    WNCAccessorScope(const WNCAccessorScope&) = delete;
    WNCAccessorScope& operator=(const WNCAccessorScope&) = delete;

    AccessorDoc* get() const { return accessor_; }

    // The accessor behind the plan objects' view of it (null for none).
    static AccessorDoc* docOf(AccessorServices* services);
    static AccessorFloor* floorOf(AccessorServices* services);

private:
    std::unique_ptr<AccessorDoc> own_;
    AccessorDoc* accessor_ = nullptr;
};
