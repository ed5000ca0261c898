#include "Classes/Model/AccessorServices.h"

#include "Platform/Core/Value.h"

namespace {
struct AbsentAccessorRegistry final : IAccessorRegistry {
    AccessorServices* currentAccessor() override { fw::logMissing("GetCurrentAccessor"); return nullptr; }
    AccessorServices* currentAccessorFloor() override { fw::logMissing("GetCurrentAccessorFloor"); return nullptr; }
    std::unique_ptr<AccessorServices> makeDocumentAccessor(MyDocument*, int, bool) override
    {
        fw::logMissing("AccessorDoc::AccessorDoc");
        return nullptr;
    }
    std::unique_ptr<AccessorServices> makeFloorAccessor(Floor*, int, bool) override
    {
        fw::logMissing("AccessorFloor::AccessorFloor");
        return nullptr;
    }
};
}  // namespace

IAccessorRegistry& IAccessorRegistry::absent()
{
    static AbsentAccessorRegistry a;
    return a;
}
FW_SEAM_NAME(IAccessorRegistry);

fw::Value AccessorServices::wrapped()
{
    return fw::Value::pointer(this);
}

AccessorServices* AccessorServices::unwrap(const fw::Value& wrappedAccessor)
{
    return wrappedAccessor.pointerAs<AccessorServices>();
}

AccessorServices* AccessorServices::GetCurrentAccessor() { return fw::Seam<IAccessorRegistry>::get().currentAccessor(); }

AccessorServices* AccessorServices::GetCurrentAccessorFloor()
{
    return fw::Seam<IAccessorRegistry>::get().currentAccessorFloor();
}

std::unique_ptr<AccessorServices> AccessorServices::makeDocumentAccessor(MyDocument* document, int reason, bool withUpdates)
{
    return fw::Seam<IAccessorRegistry>::get().makeDocumentAccessor(document, reason, withUpdates);
}

std::unique_ptr<AccessorServices> AccessorServices::makeFloorAccessor(Floor* floor, int reason, bool withUpdates)
{
    return fw::Seam<IAccessorRegistry>::get().makeFloorAccessor(floor, reason, withUpdates);
}
