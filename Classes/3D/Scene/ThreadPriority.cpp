/*
 * Reads the thread's current policy, then sets a priority halfway through that policy's range.
 */
#include "Classes/3D/Scene/ThreadPriority.h"

#include "Platform/Core/Log.h"

#include <pthread.h>
#include <sched.h>

void SetMiddleThreadPriority(std::thread& thread, const char* threadName)
{
    pthread_t handle = thread.native_handle();
    int policy = SCHED_OTHER;
    sched_param param{};
    int rc = pthread_getschedparam(handle, &policy, &param);
    if (rc == 0) {
        const int lo = sched_get_priority_min(policy);
        const int hi = sched_get_priority_max(policy);
        // A range of 1 to 99 gives 1 + 98 / 2 = 50; a range of 0 to 0 stays at 0.
        param.sched_priority = lo + (hi - lo) / 2;
        rc = pthread_setschedparam(handle, policy, &param);
    }
    if (rc != 0)
        fw::logf("%s - %@ : %i", "SetMiddleThreadPriority", QString::fromUtf8(threadName), rc);
}
