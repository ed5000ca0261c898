#include "Classes/Model/WNCAccessorScope.h"

#include "Classes/Building/Floor.h"
#include "Classes/Transactions/PlanItem.h"

WNCAccessorScope::WNCAccessorScope(Floor* floor, int reason, bool withUpdates)
{
    services_ = AccessorServices::GetCurrentAccessor();
    if (services_)
        return;
    IModelDocument* document = floor ? floor->document() : nullptr;
    if (!document) {
        PlanItem::logAbsentOnce("WNCAccessorScope", "document");
        return;
    }
    own_ = AccessorServices::makeAccessorOnModelDocument(document, reason, withUpdates);
    services_ = own_.get();
}

WNCAccessorScope::~WNCAccessorScope() = default;
