/*
 * Routes the static lookups and factories to whichever IAccessorRegistry the seam holds, and gives
 * default readings of the staged selection built on newSelection. The fallback registry answers
 * each request with null, so callers have to test what they get. An accessor can also travel
 * through a boxed value and be unpacked on the other side.
 */
#include "Classes/Model/AccessorServices.h"

#include "Classes/Model/GraphicsBaseObject.h"

#include "Platform/Core/Value.h"

namespace {
// The two document factories log the same name, so a log line alone does not tell which one was
// called.
struct AbsentAccessorRegistry final : IAccessorRegistry {
    AccessorServices* currentAccessor() override { fw::logMissing("GetCurrentAccessor"); return nullptr; }
    AccessorServices* currentAccessorFloor() override { fw::logMissing("GetCurrentAccessorFloor"); return nullptr; }
    std::unique_ptr<AccessorServices> makeDocumentAccessor(DocumentHandle*, int, bool) override
    {
        fw::logMissing("AccessorDoc::AccessorDoc");
        return nullptr;
    }
    std::unique_ptr<AccessorServices> makeFloorAccessor(Floor*, int, bool) override
    {
        fw::logMissing("AccessorFloor::AccessorFloor");
        return nullptr;
    }
    std::unique_ptr<AccessorServices> makeAccessorOnModelDocument(IModelDocument*, int, bool) override
    {
        fw::logMissing("AccessorDoc::AccessorDoc");
        return nullptr;
    }
};
}  // namespace

IAccessorRegistry& IAccessorRegistry::absent()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static AbsentAccessorRegistry a;
    return a;
}
FW_SEAM_NAME(IAccessorRegistry);

// This default does build the whole vector just to count it; a subclass that holds the selection
// can override it and save the copy.
size_t AccessorServices::newSelectionCount() const { return newSelection().size(); }

fw::Object* AccessorServices::firstOfNewSelection() const
{
    // The staged selection keeps the item alive after the copy goes.
    const std::vector<fw::Ref<GraphicsBaseObject>> items = newSelection();
    return items.empty() ? nullptr : items.front().get();
}

fw::Value AccessorServices::wrapped()
{
    // Here the pointer already has the type that unwrap asks for, so the address matches even if
    // the accessor's class has several bases.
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

std::unique_ptr<AccessorServices> AccessorServices::makeDocumentAccessor(DocumentHandle* document, int reason,
                                                                        bool withUpdates)
{
    return fw::Seam<IAccessorRegistry>::get().makeDocumentAccessor(document, reason, withUpdates);
}

std::unique_ptr<AccessorServices> AccessorServices::makeFloorAccessor(Floor* floor, int reason, bool withUpdates)
{
    return fw::Seam<IAccessorRegistry>::get().makeFloorAccessor(floor, reason, withUpdates);
}

std::unique_ptr<AccessorServices> AccessorServices::makeAccessorOnModelDocument(IModelDocument* document, int reason,
                                                                                bool withUpdates)
{
    return fw::Seam<IAccessorRegistry>::get().makeAccessorOnModelDocument(document, reason, withUpdates);
}
