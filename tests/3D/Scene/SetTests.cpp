/*
 * Checks the sorted set with ints: order and use counts, how capacity follows the member count,
 * and that a copy can change without its source. The comparator's sign alone decides order and
 * equality.
 */
#include "Classes/3D/Scene/Set.h"

#include <gtest/gtest.h>

namespace {
struct AscendingInts {
    int Compare(int a, int b) const { return a > b ? 1 : (a < b ? -1 : 0); }
};
using IntSet = Set<int, AscendingInts>;
}  // namespace

TEST(SmallSortedSet, KeepsMembersSortedWithUseCounts)
{
    IntSet s;
    EXPECT_EQ(s.IndexOf(3), -1);
    for (int v : {5, 1, 3, 5})
        s.Add(v);
    ASSERT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.GetAt(0), 1);
    EXPECT_EQ(s.GetAt(1), 3);
    EXPECT_EQ(s.GetAt(2), 5);
    // Index 2 holds 5, which was added twice: the duplicate raised its use count instead of taking
    // a fourth place.
    EXPECT_EQ(s.GetUseCount(2), 2);
    EXPECT_EQ(s.IndexOf(3), 1);
    EXPECT_EQ(s.IndexOf(4), -1);
    s.Remove(5, false);  // whatever its use count
    EXPECT_EQ(s.IndexOf(5), -1);
    EXPECT_EQ(s.GetCount(), 2);
}

TEST(SmallSortedSet, CapacityDoublesAndHalves)
{
    IntSet s;
    s.Add(1);
    EXPECT_EQ(s.GetCapacity(), 1);
    s.Add(2);
    EXPECT_EQ(s.GetCapacity(), 2);
    s.Add(3);
    EXPECT_EQ(s.GetCapacity(), 4);
    // Going from 3 to 12 members, the fifth doubles capacity 4 to 8 and the ninth doubles 8 to 16.
    for (int v = 4; v <= 12; ++v)
        s.Add(v);
    EXPECT_EQ(s.GetCapacity(), 16);
    for (int v = 5; v <= 12; ++v)
        s.Remove(v, false);
    EXPECT_EQ(s.GetCount(), 4);
    s.Remove(4, true);  // 3 left, below a third of 16
    EXPECT_EQ(s.GetCapacity(), 8);
    s.Remove(3, true);  // 2 left, below a third of 8
    EXPECT_EQ(s.GetCapacity(), 4);
    s.Clear(true);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.IndexOf(1), -1);
}

TEST(SmallSortedSet, CopiesAreIndependent)
{
    IntSet a;
    a.Add(7);
    IntSet b = a;
    b.Add(8);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(b.GetCount(), 2);
}
