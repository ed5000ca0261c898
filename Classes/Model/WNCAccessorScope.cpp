/*
 * Settles in the constructor which accessor the scope hands out: a borrowed current one is left
 * untouched at the end, while one made here is held by own_ and destroyed with the scope.
 */
#include "Classes/Model/WNCAccessorScope.h"

#include "Classes/Model/WNCFloorSeams.h"

WNCAccessorScope::WNCAccessorScope(Floor* floor, int reason, bool withUpdates)
{
    services_ = AccessorServices::GetCurrentAccessor();
    if (services_)
        return;
    IModelDocument* document = floor ? fw::Seam<IWNCFloors>::get().modelDocument(floor) : nullptr;
    if (!document) {
        fw::logAbsentOnce("WNCAccessorScope", "document");
        return;
    }
    own_ = AccessorServices::makeAccessorOnModelDocument(document, reason, withUpdates);
    services_ = own_.get();
}

WNCAccessorScope::~WNCAccessorScope() = default;
