#pragma once
// The arithmetic of the formula language, shared by the tree's nodes, the folding of constant
// subtrees and the evaluation loop, so that all three round alike.

#include <cmath>
#include <cstdint>

namespace pilFormulaOps {

inline float power(float l, float r)
{
    return std::pow(l, r);
}

// Direction angle of the vector (x, y) in degrees, in [0, 360).
float angleOfVector(float x, float y);

// Truncation toward zero into 32 bits; values outside the range give the integer indefinite
// value, as the processor's conversion does.
inline std::int32_t truncateToInt(float v)
{
    if (!(v > -2147483649.0f && v < 2147483648.0f))
        return INT32_MIN;
    return std::int32_t(v);
}

// The seed term of the noise: 3827 × 57 without a seed, else the seed's value truncated, × 57.
inline std::uint32_t noiseSeed(bool hasSeed, float seed)
{
    return hasSeed ? std::uint32_t(truncateToInt(seed)) * 57u : 218139u;
}

// Integer hash noise in [-1, 1], in wrapping 32-bit arithmetic.
inline float perlinNoise(float x, std::uint32_t seed)
{
    std::uint32_t n = std::uint32_t(truncateToInt(x)) + seed;
    n = (n << 13) ^ n;
    std::uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - float(m) * (1.0f / 1073741824.0f);
}

}  // namespace pilFormulaOps
