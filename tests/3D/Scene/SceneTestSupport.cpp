/*
 * Gives scene tests a node and a receiver that record what the scene does to them. Nodes come from
 * a shared pool through Create, and setters and calls leave their arguments in plain fields for a
 * test to read afterwards. The receiver logs callbacks and notes whether redraws, answers and
 * clicks arrived on the main thread. captureStdout redirects the process's descriptor 1, so output
 * from other threads during the call is captured too.
 */
#include "SceneTestSupport.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/Value.h"

#include <cstdio>
#include <unistd.h>

std::atomic<int> TestNode::alive{0};

MemoryPool<TestNode>& TestNode::Pool()
{
    // Allocated once and not deleted, so nodes released during static destruction still have their
    // pool.
    static MemoryPool<TestNode>* pool = new MemoryPool<TestNode>;
    return *pool;
}

TestNode* TestNode::Create(unsigned int polygons, int type)
{
    auto* n = new (Pool().Alloc()) TestNode;
    n->polygons = polygons;
    n->type = type;
    ++alive;
    return n;
}

bool TestNode::InvokeFunction(const QString& name, void*)
{
    // Logged before the name is judged, so refused functions appear in calls as well.
    calls.push_back(name.toStdString());
    return name == "relight";
}

bool TestNode::SetProperty(const QString& name, float value)
{
    if (name == "width") {
        width = value;
        return true;
    }
    return ObjectNode::SetProperty(name, value);
}

bool TestNode::SetProperty(const QString& name, const StairModelCGIDDesc& value)
{
    if (name != "stairModelRoomId")
        return ObjectNode::SetProperty(name, value);
    stair = value;
    return true;
}

bool TestNode::SetProperty(const QString& name, const pilColorRGB<float>& value)
{
    colour = value;
    return false;
}

bool TestNode::SetProperty(const QString& name, MConfig*)
{
    calls.push_back("set " + name.toStdString());
    return false;
}

bool TestNode::SetProperty(const QString& name, MaterialConfig*)
{
    calls.push_back("set " + name.toStdString());
    return false;
}

ObjectNode* TestNode::GetFirstRayIntersectedObjectNode(const RayQuery& query, RayHitRecord& hit)
{
    lastQuery = query;
    // A query without a ray gives -1, the same as the field's initial value.
    lastRayAzimuth = query.ray ? query.ray->azimuth : -1;
    if (rayHit)
        hit.distance = 1;
    return rayHit;
}

float TestNode::GetProperty(const QString& name, float defaultValue) const
{
    return name == "width" ? width : ObjectNode::GetProperty(name, defaultValue);
}

void SceneTestReceiver::onSceneNeedsRedraw()
{
    // The flag only ever drops to false here, so one call off the main thread stays visible after
    // later correct ones.
    if (!fw::RunLoop::isMainThread())
        onMainThread = false;
    ++redraws;
}

void SceneTestReceiver::answer(void* value)
{
    if (!fw::RunLoop::isMainThread())
        onMainThread = false;
    lastAnswer = value;
    answerLog.push_back(value);
    ++answers;
}

void SceneTestReceiver::onObjectRootNodeClicked(const fw::Array& details)
{
    if (!fw::RunLoop::isMainThread())
        onMainThread = false;
    lastClick.clear();
    for (qint64 i = 0; i < details.count() && i < 2; ++i)
        lastClick.push_back(details.objectAtIndex(i).toPointer());
    ++clicks;
}

static void setupSceneTestReceiver(fw::Class& c)
{
    c.addMethod("answer:", [](fw::Object* o, const fw::Arguments& a) {
        static_cast<SceneTestReceiver*>(o)->answer(a.empty() ? nullptr : a[0].toPointer());
        return fw::Value();
    });
}
FW_DEFINE_CLASS_WITH(SceneTestReceiver, fw::Object, fw::NotArchivable, setupSceneTestReceiver)

std::string captureStdout(const std::function<void()>& f)
{
    // Text buffered earlier must reach the real output first, or it would land in the capture.
    std::fflush(stdout);
    char path[] = "/tmp/sceneoutXXXXXX";
    int fd = mkstemp(path);
    int saved = dup(1);
    dup2(fd, 1);
    f();
    // Flush while descriptor 1 is still the file; after the restore, buffered text would go to the
    // real output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    // dup2 made both descriptors share one file offset, which now stands after the written text.
    lseek(fd, 0, SEEK_SET);
    char buf[512];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    close(fd);
    unlink(path);
    return out;
}
