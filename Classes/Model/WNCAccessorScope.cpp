#include "Classes/Model/WNCAccessorScope.h"

#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/PlanItem.h"

WNCAccessorScope::WNCAccessorScope(Floor* floor, int reason, bool withUpdates)
{
    accessor_ = GetCurrentAccessor();
    if (accessor_)
        return;
    IModelDocument* document = floor ? floor->document() : nullptr;
    if (!document) {
        PlanItem::logAbsentOnce("WNCAccessorScope", "document");
        return;
    }
    own_ = std::make_unique<AccessorDoc>(document, reason, withUpdates);
    accessor_ = own_.get();
}

WNCAccessorScope::~WNCAccessorScope() = default;

AccessorDoc* WNCAccessorScope::docOf(AccessorServices* services)
{
    return services ? services->transaction() : nullptr;
}

AccessorFloor* WNCAccessorScope::floorOf(AccessorServices* services)
{
    AccessorDoc* a = docOf(services);
    return a && IsAccessorFloor(a) ? static_cast<AccessorFloor*>(a) : nullptr;
}
