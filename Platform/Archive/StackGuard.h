#pragma once
// How much of the calling thread's stack is left. Decoders of nested input stop with an
// error before the stack runs out, whatever the nesting of the data.

#include <cstddef>

namespace fw {

class StackGuard {
public:
    // Bytes between the current frame and the end of this thread's stack (a large value
    // when the stack bounds cannot be found).
    static size_t remainingStack();
    // True when less than the reserve that decoding keeps for itself is left.
    static bool isNearlyExhausted() { return remainingStack() < Reserve; }
    static constexpr size_t Reserve = 256 * 1024;
};

}  // namespace fw
