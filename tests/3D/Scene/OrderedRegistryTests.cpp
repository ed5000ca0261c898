// The registry of meshes keeps registration order through removals, duplicates and the closing
// up of cleared slots: the same items as a plain list that erases every copy.
#include "Classes/3D/Scene/OrderedRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

TEST(OrderedRegistry, KeepsTheOrderOfAPlainListThroughRemovals)
{
    int pool[64];
    OrderedRegistry<int> registry;
    std::vector<int*> plain;
    uint32_t state = 71;
    auto next = [&] {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return state;
    };
    for (int step = 0; step < 5000; ++step) {
        int* item = &pool[next() % 64];
        // More additions than removals early, the other way later, so that the list both grows
        // and is closed up many times.
        const bool add = next() % 100 < (step < 2500 ? 70u : 35u);
        if (add) {
            registry.Add(item);
            plain.push_back(item);
        } else {
            registry.Remove(item);
            plain.erase(std::remove(plain.begin(), plain.end(), item), plain.end());
        }
        ASSERT_EQ(registry.Count(), plain.size()) << "step " << step;
        if (step % 97 == 0) {
            ASSERT_EQ(registry.Items(), plain) << "step " << step;
        }
    }
    EXPECT_EQ(registry.Items(), plain);
    std::vector<int*> visited;
    registry.ForEach([&](int* item) { visited.push_back(item); });
    EXPECT_EQ(visited, plain);
    registry.Remove(&pool[0]);
    registry.Remove(&pool[0]);  // not there any more: nothing happens
    plain.erase(std::remove(plain.begin(), plain.end(), &pool[0]), plain.end());
    EXPECT_EQ(registry.Items(), plain);
}
