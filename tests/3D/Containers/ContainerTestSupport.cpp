#include "ContainerTestSupport.h"

#include <new>

std::atomic<int> CountingUpdateData::deleted{0};

MemoryPool<TestLineContainer>& TestLineContainer::Pool()
{
    static auto* pool = new MemoryPool<TestLineContainer>;
    return *pool;
}

TestLineContainer* TestLineContainer::Create(fw::Object* wall) { return new (Pool().Alloc()) TestLineContainer(wall); }

void TestLineContainer::ChangeFloorOrder(const LineContainerUpdateData*) { ++floorOrders; }

void TestLineContainer::UpdateExteriorMaterials(fw::Object* modelObject) { exteriorArgument = modelObject; }
