// The container bases: the selectable held for the container's life, the named functions of
// wall-like containers and who owns their argument, the floor heights at a plan point.
#include "Classes/3D/Containers/FloorHeightsAtPoint.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "ContainerTestSupport.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

TEST(SelectableContainer, HoldsItsObjectForItsLife)
{
    auto wall = fw::make<fw::Object>();
    // The local owner already holds a reference, so the test compares against this starting count
    // and not a fixed number.
    const int before = wall->retainCount();
    TestLineContainer* c = TestLineContainer::Create(wall.get());
    EXPECT_EQ(wall->retainCount(), before + 1);
    EXPECT_EQ(c->GetSelectable(), wall.get());
    EXPECT_EQ(c->GetType(), 4);
    // Gives back the container's reference. The local owner still keeps the object alive, which is
    // what allows its count to be read afterwards.
    c->Delete();
    EXPECT_EQ(wall->retainCount(), before);
}

TEST(LineContainer, NamedFunctionsApplyAndOwnTheirArguments)
{
    auto wall = fw::make<fw::Object>();
    auto model = fw::make<fw::Object>();
    TestLineContainer* c = TestLineContainer::Create(wall.get());
    // For each name: the expected return value, how often each counter rises, and whether the call
    // deletes the argument.
    struct Case {
        const char* name;
        bool relight;
        int applied, floorOrders;
        bool deletesData;
    } cases[] = {
        {"UpdateVertices", true, 1, 0, true},
        {"ChangeFloorOrder", true, 0, 1, true},
        {"updateVertices", false, 0, 0, false},  // names compare exactly
        {"Anything", false, 0, 0, false},
    };
    for (const Case& k : cases) {
        // One container serves all the rows, so its counters restart for each. The count of
        // deleted data is static and is compared as a difference instead.
        c->applied = 0;
        c->floorOrders = 0;
        const int deletedBefore = CountingUpdateData::deleted;
        // A raw pointer, because who frees it depends on the name: "UpdateVertices" deletes it
        // during the call, "updateVertices" leaves it to the caller.
        auto* data = new CountingUpdateData;
        fw::LogCapture log;
        EXPECT_EQ(c->InvokeFunction(QString::fromLatin1(k.name), data), k.relight) << k.name;
        EXPECT_EQ(c->applied.load(), k.applied) << k.name;
        EXPECT_EQ(c->floorOrders.load(), k.floorOrders) << k.name;
        EXPECT_EQ(CountingUpdateData::deleted - deletedBefore, k.deletesData ? 1 : 0) << k.name;
        // A name that is not handled logs a message and leaves the data alive, so the test frees
        // it here. Doing so for a handled name would delete it twice. The deletion comes after the
        // check above, and the next row takes a new starting count.
        if (!k.deletesData) {
            EXPECT_TRUE(log.contains("'InvokeFunction' has to be overwritten")) << k.name;
            delete data;
        }
    }
    // The exterior material's argument is the model object, held by the queued call: untouched.
    const int held = model->retainCount();
    // Returns false although the call does reach the container, as the recorded argument shows;
    // the return value alone does not tell a handled name from an unknown one.
    EXPECT_FALSE(c->InvokeFunction(QStringLiteral("UpdateExteriorMaterials"), model.get()));
    EXPECT_EQ(c->exteriorArgument.load(), model.get());
    EXPECT_EQ(model->retainCount(), held);
    c->Delete();
}

TEST(FloorHeightsAtPoint, WithoutAFloorBothHeightsAreZero)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
    const FloorHeightsAtPoint h(nullptr, accessor, nullptr);
    EXPECT_EQ(h.ceiling, nullptr);
    EXPECT_FLOAT_EQ(h.GetFloorHeight(), 0);
    EXPECT_FLOAT_EQ(h.GetCeilingHeight(), 0);
}

TEST(FloorHeightsAtPoint, OutsideEveryRoomTheFloorsStackGivesTheHeights)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    Floor* floor = doc->building()->selectedFloor();
    ASSERT_NE(floor, nullptr);
    AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
    const FloorHeightsAtPoint h(nullptr, accessor, floor);
    EXPECT_EQ(h.ceiling, nullptr);
    // A height above zero keeps the two expectations below distinct: with a start of 10 and a size
    // of 250, the floor is at 10 and the ceiling at 260.
    EXPECT_GT(floor->stackHeightSize(), 0);
    EXPECT_FLOAT_EQ(h.GetFloorHeight(), floor->stackHeightStart());
    EXPECT_FLOAT_EQ(h.GetCeilingHeight(), floor->stackHeightStart() + floor->stackHeightSize());
}
