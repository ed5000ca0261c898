#pragma once
// The accessor a wall or node operation without an accessor argument runs under: the live one,
// else one of its own on the floor's document (made for the operation and ended with it).

#include "Classes/Model/AccessorServices.h"

#include <memory>

class AccessorDoc;
class AccessorFloor;
class Floor;

class WNCAccessorScope {
public:
    explicit WNCAccessorScope(Floor* floor, int reason, bool withUpdates = true);
    ~WNCAccessorScope();
    WNCAccessorScope(const WNCAccessorScope&) = delete;
    WNCAccessorScope& operator=(const WNCAccessorScope&) = delete;

    // The accessor as the plan objects see it (null for none).
    AccessorServices* services() const { return services_; }
    // The transaction behind it.
    AccessorDoc* get() const { return docOf(services_); }

    // The accessor behind the plan objects' view of it (null for none).
    static AccessorDoc* docOf(AccessorServices* services) { return services ? services->transaction() : nullptr; }
    static AccessorFloor* floorOf(AccessorServices* services) { return services ? services->floorTransaction() : nullptr; }

private:
    std::unique_ptr<AccessorServices> own_;
    AccessorServices* services_ = nullptr;
};

// Whether the item leads the accessor's staged selection, and how many items it has.
inline bool firstSelectedIs(AccessorServices* accessor, fw::Object* item)
{
    return accessor && item && accessor->firstOfNewSelection() == item;
}
inline size_t selectionCount(AccessorServices* accessor) { return accessor ? accessor->newSelectionCount() : 0; }
