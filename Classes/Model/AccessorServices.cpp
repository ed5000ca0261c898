#include "Classes/Model/AccessorServices.h"

#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Value.h"

static AccessorServices::Registry& registry()
{
    static AccessorServices::Registry r;
    return r;
}

fw::Value AccessorServices::wrapped()
{
    return fw::Value::pointer(this);
}

AccessorServices* AccessorServices::unwrap(const fw::Value& wrappedAccessor)
{
    return static_cast<AccessorServices*>(wrappedAccessor.toPointer());
}

void AccessorServices::installRegistry(Registry r)
{
    registry() = std::move(r);
}

AccessorServices* AccessorServices::GetCurrentAccessor()
{
    if (!registry().currentAccessor) {
        ModelSeams::logMissing("GetCurrentAccessor");
        return nullptr;
    }
    return registry().currentAccessor();
}

AccessorServices* AccessorServices::GetCurrentAccessorFloor()
{
    if (!registry().currentAccessorFloor) {
        ModelSeams::logMissing("GetCurrentAccessorFloor");
        return nullptr;
    }
    return registry().currentAccessorFloor();
}

std::unique_ptr<AccessorServices> AccessorServices::makeDocumentAccessor(MyDocument* document, int reason, bool withUpdates)
{
    if (!registry().makeDocumentAccessor) {
        ModelSeams::logMissing("AccessorDoc::AccessorDoc");
        return nullptr;
    }
    return registry().makeDocumentAccessor(document, reason, withUpdates);
}

std::unique_ptr<AccessorServices> AccessorServices::makeFloorAccessor(Floor* floor, int reason, bool withUpdates)
{
    if (!registry().makeFloorAccessor) {
        ModelSeams::logMissing("AccessorFloor::AccessorFloor");
        return nullptr;
    }
    return registry().makeFloorAccessor(floor, reason, withUpdates);
}
