#include "Platform/Core/ProcessorCheck.h"

#include <unistd.h>

// Everything here runs before the processor is known to have AVX, so it is built for the plain
// x86-64 instruction set whatever the project's flags say, and without sanitizer
// instrumentation, since it also runs before the sanitizers' runtimes start.
#if defined(__x86_64__)
#define FW_BASELINE_CODE \
    __attribute__((target("arch=x86-64"), no_sanitize("address"), no_sanitize("undefined"), no_sanitize("thread")))
#else
#define FW_BASELINE_CODE
#endif

namespace fw {

namespace {

constexpr unsigned kOSXSAVE = 1u << 27;
constexpr unsigned kAVX = 1u << 28;
constexpr unsigned long long kSSEAndAVXState = 0x6;

const char kMessage[] =
    "Domovia: this build needs a 64-bit processor with AVX vector instructions, enabled by the "
    "operating system; this computer does not provide them. Use a build made without AVX.\n";

}  // namespace

FW_BASELINE_CODE bool avxUsable(unsigned cpuidLeaf1Ecx, unsigned long long xcr0)
{
    const unsigned both = kAVX | kOSXSAVE;
    return (cpuidLeaf1Ecx & both) == both && (xcr0 & kSSEAndAVXState) == kSSEAndAVXState;
}

FW_BASELINE_CODE bool processorSupportsBuild()
{
#if defined(__x86_64__) && defined(__AVX__)
    unsigned a = 1, b, c = 0, d;
    __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d));
    unsigned long long xcr0 = 0;
    if (c & kOSXSAVE) {
        unsigned lo, hi;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0u));
        xcr0 = (static_cast<unsigned long long>(hi) << 32) | lo;
    }
    return avxUsable(c, xcr0);
#else
    return true;
#endif
}

FW_BASELINE_CODE void refuseUnsupportedProcessor()
{
    const char* p = kMessage;
    long left = static_cast<long>(sizeof kMessage - 1);
    while (left > 0) {
        const long n = static_cast<long>(::write(2, p, static_cast<size_t>(left)));
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::_exit(1);
}

FW_BASELINE_CODE void requireProcessorSupportsBuild()
{
    if (!processorSupportsBuild())
        refuseUnsupportedProcessor();
}

namespace {

FW_BASELINE_CODE void checkBeforeInitialisers(int, char**, char**)
{
    requireProcessorSupportsBuild();
}

}  // namespace

}  // namespace fw

#if defined(__x86_64__) && defined(__AVX__)
// Run by the loader before the initialisers of every library and of the executable itself.
__attribute__((section(".preinit_array"), used)) static void (*const fwProcessorCheckAtLoad)(int, char**, char**) =
    &fw::checkBeforeInitialisers;
#endif
