/*
 * Measures the distance from the current frame down to the thread's lowest stack address, which is
 * looked up once per thread and cached.
 */
#include "Platform/Archive/StackGuard.h"

#include <pthread.h>
#include <cstdint>

namespace fw {

size_t StackGuard::remainingStack()
{
    thread_local uintptr_t low = [] {
        pthread_attr_t attr;
        void* addr = nullptr;
        size_t size = 0;
        uintptr_t result = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            if (pthread_attr_getstack(&attr, &addr, &size) == 0)
                result = uintptr_t(addr);
            pthread_attr_destroy(&attr);
        }
        return result;
    }();
    const uintptr_t here = uintptr_t(__builtin_frame_address(0));
    // Zero means the lookup failed; SIZE_MAX then keeps isNearlyExhausted false.
    if (low == 0 || here <= low)
        return SIZE_MAX;
    return size_t(here - low);
}

}  // namespace fw
