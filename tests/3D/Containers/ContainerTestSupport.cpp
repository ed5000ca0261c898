#include "ContainerTestSupport.h"

#include "Classes/3D/Scene/SceneNode.h"
#include "Platform/Core/RunLoop.h"

#include <mutex>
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

void settleGraph(SceneNode* graph)
{
    fw::RunLoop::main().runFor(5, [&] {
        MessageQueue<SceneMessage>& q = graph->GetModificationQueue();
        std::lock_guard<std::mutex> g(q.mutex);
        return q.messages.IsEmpty() && graph->GetLightingLockCount() == 0;
    });
    graph->GetLock().ReserveWriteLock();
    graph->GetLock().ReleaseWriteLockReservation();
    fw::RunLoop::main().runFor(0.01);
}
