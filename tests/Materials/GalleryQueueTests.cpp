// The thumbnail queue: the request nearest the visible centre first, nothing for a withdrawn or
// dead cell, and a worker that ends when nothing servable is left and starts again when asked.

#include "Classes/Materials/GalleryQueue.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace {

std::vector<QString>* g_processed = nullptr;
std::function<void()> g_duringProcess;

// Makes a one-pixel picture and notes whose input it was.
class QueueTestRequest : public GalleryQueueRequest {
    FW_OBJECT(QueueTestRequest, GalleryQueueRequest)
public:
    fw::Ref<fw::Image> doProcess(fw::Object* input) override
    {
        EXPECT_TRUE(fw::RunLoop::isMainThread());
        if (g_processed)
            g_processed->push_back(input ? input->description() : QStringLiteral("?"));
        if (g_duringProcess)
            g_duringProcess();
        return fw::Image::imageWithSize(fw::Size(1, 1));
    }
};

// What a picture is made of: the cell's model (not the cell, which the request must not keep alive).
class QueueTestInput : public fw::Object {
    FW_OBJECT(QueueTestInput, fw::Object)
public:
    QueueTestInput() = default;
    QString name;
    QString description() const override { return name; }
};

class FakeCell : public fw::Object, public IReqTarget {
    FW_OBJECT(FakeCell, fw::Object)
public:
    FakeCell() = default;
    QString name;
    float distance = 0;
    std::vector<QString>* received = nullptr;
    std::function<void()> onResult;

    IMaterialDocument* document() const override { return nullptr; }
    float priority() override
    {
        EXPECT_TRUE(fw::RunLoop::isMainThread()) << "priorities are read where the views live";
        return distance;
    }
    void receiveResult(fw::Image* image) override
    {
        EXPECT_TRUE(fw::RunLoop::isMainThread());
        EXPECT_NE(image, nullptr);
        if (received)
            received->push_back(name);
        if (onResult)
            onResult();
    }
    void reloadThumbnail() override {}
    fw::Object* reqTargetObject() override { return this; }
    QString description() const override { return name; }
};

class GalleryQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_processed = &processed;
        waitIdle();
    }
    void TearDown() override
    {
        for (auto& c : cells)
            GalleryQueue::shared().targetWillBeDeleted(c.get());
        waitIdle();
        g_processed = nullptr;
        g_duringProcess = nullptr;
    }
    static bool waitIdle()
    {
        return fw::RunLoop::main().runFor(10, [] { return GalleryQueue::shared().isIdle(); }) ||
               GalleryQueue::shared().isIdle();
    }
    FakeCell* cell(const QString& name, float distance)
    {
        auto c = fw::make<FakeCell>();
        c->name = name;
        c->distance = distance;
        c->received = &received;
        cells.push_back(c);
        return c.get();
    }
    void request(FakeCell* c)
    {
        auto input = fw::make<QueueTestInput>();
        input->name = c->name;
        GalleryQueue::shared().startRequestForTarget<QueueTestRequest>(c, input.get());
    }

    std::vector<fw::Ref<FakeCell>> cells;
    std::vector<QString> received, processed;
    fw::LogCapture log;
};

}  // namespace

FW_DEFINE_CLASS(QueueTestRequest, GalleryQueueRequest, fw::NotArchivable)
FW_DEFINE_CLASS(FakeCell, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(QueueTestInput, fw::Object, fw::NotArchivable)

TEST_F(GalleryQueueTest, ServesTheCellNearestTheVisibleCentreFirstTiesInArrivalOrder)
{
    // All arrive before the worker's first choice, which waits for the main thread.
    for (auto [name, distance] : std::vector<std::pair<QString, float>>{
             {"far", 300}, {"middle", 5}, {"near-ish", 40}, {"also-middle", 5}, {"edge", 120}})
        request(cell(name, distance));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(received, (std::vector<QString>{"middle", "also-middle", "near-ish", "edge", "far"}));
    EXPECT_EQ(processed, received) << "each picture is made once, in the same order";
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 0u);
}

TEST_F(GalleryQueueTest, ScrollingChangesTheOrderOfWhatIsStillPending)
{
    FakeCell* a = cell("a", 10);
    FakeCell* b = cell("b", 20);
    FakeCell* c = cell("c", 30);
    // After the first picture the view scrolls: c is now in the middle.
    a->onResult = [&] {
        b->distance = 90;
        c->distance = 1;
    };
    for (FakeCell* x : {a, b, c})
        request(x);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(received, (std::vector<QString>{"a", "c", "b"}));
}

TEST_F(GalleryQueueTest, WithdrawnAndDeadCellsGetNothingAndLeaveTheQueue)
{
    FakeCell* kept = cell("kept", 50);
    FakeCell* closed = cell("closed", 1);
    request(kept);
    request(closed);
    {
        auto dying = fw::make<FakeCell>();
        dying->name = "dying";
        dying->received = &received;
        request(dying.get());
        dying->name = "dying";
        // The cell goes away without withdrawing (a gallery reload dropped it).
    }
    // The gallery closes: its cell withdraws before its turn.
    GalleryQueue::shared().targetWillBeDeleted(closed);
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 2u);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(received, (std::vector<QString>{"kept"}));
    EXPECT_EQ(processed, (std::vector<QString>{"kept"})) << "no picture is made for a cell that is gone";
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 0u) << "the dead cell's request does not stay behind";
    EXPECT_FALSE(log.contains("skip")) << "a cell gone before its turn is normal use, not a fault";
}

TEST_F(GalleryQueueTest, ACellWithdrawnWhileItsPictureIsMadeReceivesNothing)
{
    FakeCell* c = cell("closing", 3);
    g_duringProcess = [c] { GalleryQueue::shared().targetWillBeDeleted(c); };
    request(c);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(processed.size(), 1u);
    EXPECT_TRUE(received.empty());
}

TEST_F(GalleryQueueTest, CellsOutsideAnyGalleryWaitWithoutKeepingTheWorkerAlive)
{
    FakeCell* outside = cell("outside", FLT_MAX);
    request(outside);
    ASSERT_TRUE(waitIdle()) << "the worker ends when only unservable requests are left";
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(GalleryQueue::shared().pendingCount(), 1u);
    // Laid out into a gallery later: waking the queue serves it.
    outside->distance = 7;
    GalleryQueue::shared().wake();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(received, (std::vector<QString>{"outside"}));
}

TEST_F(GalleryQueueTest, ARequestAddedWhileTheWorkerFinishesIsServed)
{
    FakeCell* first = cell("first", 1);
    FakeCell* late = cell("late", 1);
    // Added from the last main-thread step of the only request, just before the worker decides to stop.
    first->onResult = [&] { request(late); };
    request(first);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(received, (std::vector<QString>{"first", "late"}));
}
