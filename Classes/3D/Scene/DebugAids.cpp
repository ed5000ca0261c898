#include "3D/Scene/DebugAids.h"

#include <thread>
#include <unistd.h>

void DebugBreak()
{
    // Kept out of line and observable so that the optimiser leaves a place to stop.
    asm volatile("" ::: "memory");
}

int GetProcessorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n <= 0)
        n = long(std::thread::hardware_concurrency());
    return n > 0 ? int(n) : 1;
}
