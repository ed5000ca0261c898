// Test entry: one Qt application for the whole run with the program's services connected, then GoogleTest.
#include "Platform/Core/Bundle.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"
#include "TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// The composition root (Classes/Application/Services.cpp) and the layers' parts of it. Weak: a test
// executable links only the layers its folder reaches, and connects what those layers provide, in
// the composition root's order; the seams of the layers it lacks keep their defaults.
[[gnu::weak]] void connectServices();
[[gnu::weak]] void connect3DServices();
[[gnu::weak]] void connectColladaServices();
[[gnu::weak]] void connect3DSServices();
[[gnu::weak]] void connectTransactionsServices();
[[gnu::weak]] void connectBuildingServices();
[[gnu::weak]] void connectContainersServices();
[[gnu::weak]] void connectFloorPlanServices();
[[gnu::weak]] void connectGUIUtilitiesServices();
[[gnu::weak]] void connectMaterialsServices();
[[gnu::weak]] void connectCameraServices();
[[gnu::weak]] void connectInspectorServices();
[[gnu::weak]] void connectBackgroundServices();

#if defined(__SANITIZE_THREAD__)
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK). ThreadSanitizer's clone runs its
// forked-child bookkeeping in that child, which shares our memory: from then on it takes this
// process for a forked child and tracks neither the accesses nor the locks of any thread started
// later, and a hand-off through such a thread to an older one (a scene's lighting thread to the
// work pool) is reported as a race. Such a start becomes the sanitizer's own fork here.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list more;
    va_start(more, arg);
    pid_t* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    pid_t* childTid = va_arg(more, pid_t*);
    va_end(more);
    constexpr int kPidfd = 0x1000;  // CLONE_PIDFD
    constexpr int kShared = CLONE_VM | CLONE_VFORK;
    constexpr int kThreadLike = CLONE_THREAD | CLONE_SETTLS | CLONE_PARENT_SETTID | CLONE_CHILD_SETTID | CLONE_CHILD_CLEARTID;
    if ((flags & kShared) == kShared && !(flags & kThreadLike)) {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(fn(arg));
        if (pid > 0 && (flags & kPidfd)) {
            const long fd = syscall(SYS_pidfd_open, pid, 0);
            if (fd < 0)
                return -1;
            *reinterpret_cast<int*>(parentTid) = int(fd);
        }
        return pid;
    }
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const Clone next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

namespace {
void connectLinkedServices()
{
    if (connectServices) {
        connectServices();
        return;
    }
    for (void (*connect)() : {connect3DServices, connectColladaServices, connect3DSServices, connectTransactionsServices, connectBuildingServices,
                              connectContainersServices, connectFloorPlanServices, connectGUIUtilitiesServices,
                              connectMaterialsServices, connectCameraServices, connectInspectorServices,
                              connectBackgroundServices})
        if (connect)
            connect();
}
}  // namespace

int main(int argc, char** argv)
{
    // Keep the user's own configuration and data out of every test run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("DOMOVIA_RESOURCES"))
        qputenv("DOMOVIA_RESOURCES", testResourcesDir().toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Domovia"));
    fw::RunLoop::attachToQtEventLoop();
    fw::UserDefaults::useIsolatedStore();
    connectLinkedServices();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
