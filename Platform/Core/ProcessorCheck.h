#pragma once
// What this build asks of the processor. On x86-64 the program is built for VEX-encoded vector
// code (AVX), so that no maths call pays for the dirty vector state that Qt's string hashing
// leaves behind. On a processor without it, every executable that links the platform layer
// stops with a clear message before any of its other code runs (also before the static
// initialisers, which are built the same way); main checks again at its start.

namespace fw {

// Whether the processor and the operating system let AVX code run: the AVX and OSXSAVE bits of
// CPUID leaf 1 (ECX) and the SSE and AVX state bits of XCR0.
bool avxUsable(unsigned cpuidLeaf1Ecx, unsigned long long xcr0);

// The probe of this machine; true where the build asks nothing special.
bool processorSupportsBuild();

// Writes the message to the standard error and ends the process with status 1.
[[noreturn]] void refuseUnsupportedProcessor();

// Returns when the processor runs this build; otherwise refuses it.
void requireProcessorSupportsBuild();

}  // namespace fw
