/*
 * Proves that the array header compiles, links and holds two elements.
 */
#include "Platform/Core/Array.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_EQ(fw::Array::create({1, 2})->count(), 2); }
