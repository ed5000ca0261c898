#include "Classes/Base/pilHashtable.h"
#include "Classes/Base/pilIntegerComparer.h"
#include "Classes/Base/pilLinkedList.h"
#include "Classes/Base/pilRectangle.h"
#include "Classes/Base/pilStack.h"
#include "Classes/Base/pilTransform3D.h"
#include "Classes/Base/PointerComparer.h"
#include "Classes/Base/StringComparer.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

TEST(pilMutableArray, GrowsByExactlyOne)
{
    pilMutableArray<QString> a;
    for (int i = 0; i < 3; ++i) {
        a.Add(QString::number(i));
        EXPECT_EQ(a.GetCapacity(), i + 1);
    }
    a.InsertAt(1, "x");
    a.Add("x");
    EXPECT_EQ(a.GetCapacity(), 5);
    EXPECT_EQ(a[1], "x");
    EXPECT_EQ(a[2], "1");
    a.Remove("x");
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a[0] + a[1] + a[2], "012");
    pilMutableArray<QString> copy(a);
    a.Reallocate(1, 1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_EQ(copy.GetCount(), 3);
    a.Reallocate(5, 4);
    EXPECT_EQ(a.GetCapacity(), 8);
}

TEST(pilMutableArray, FailedAllocationLeavesTheArrayAsItWas)
{
    fw::LogCapture log;
    pilMutableArray<double> a;
    a.Add(1.0);
    EXPECT_FALSE(a.Reallocate(0x7fffffff, 16));
    EXPECT_TRUE(log.contains("Reallocate - pilMutableObjectBuffer::Reallocate() -> allocation failed!"));
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a[0], 1.0);
}

TEST(pilHashtable, SortedInsertionSearchAndErrors)
{
    fw::LogCapture log;
    pilHashtable<int, QString, pilIntegerComparer<int>> t;
    EXPECT_EQ(t.IndexOfKey(1), -1);
    t.Add(5, "five");
    t.Add(1, "one");
    t.Add(3, "three");
    EXPECT_EQ(t.GetKeyByIndex(0), 1);
    EXPECT_EQ(t.GetKeyByIndex(1), 3);
    EXPECT_EQ(t.GetKeyByIndex(2), 5);
    EXPECT_EQ(t.IndexOfKey(3), 1);
    EXPECT_EQ(t.IndexOfKey(4), -1);
    EXPECT_EQ(t.GetValue(5), "five");
    try {
        t.GetValue(4);
        FAIL();
    } catch (const pilException& e) {
        EXPECT_EQ(e.GetType(), 2);
        EXPECT_EQ(e.GetMessage(), "pilHashtable::GetValue(InvalidIndex)");
    }
    t.Add(3, "again");
    EXPECT_EQ(t.GetValueByIndex(1), "three");
    EXPECT_EQ(t.GetValueByIndex(2), "again");
    EXPECT_EQ(t.GetValueByIndex(7), "");
    EXPECT_TRUE(log.contains("GetValueByIndex - fpIndex out of bounds : 7, 4"));
    EXPECT_EQ(t.GetCount(), 4);

    pilHashtable<int, int, pilIntegerComparer<int>> appended(1);
    appended.Add(5, 0);
    appended.Add(1, 0);
    EXPECT_EQ(appended.GetKeyByIndex(0), 5);
}

TEST(pilHashtable, ComparersOrderTheirKinds)
{
    pilHashtable<QString, int, StringComparer> s;
    s.Add("b", 2);
    s.Add("B", 1);
    s.Add("a", 0);
    EXPECT_EQ(s.GetKeyByIndex(0), "B");
    EXPECT_EQ(s.GetValue("a"), 0);
    int xs[2];
    pilHashtable<int*, int, PointerComparer<int*>> p;
    p.Add(&xs[1], 1);
    p.Add(&xs[0], 0);
    EXPECT_EQ(p.GetKeyByIndex(0), &xs[0]);
    EXPECT_EQ(p.GetEntryComparer().Compare({&xs[1], 0}, {&xs[0], 0}), 1);
}

namespace {
struct Item : pilLinkedElement<Item> {
    int n;
    explicit Item(int v) : n(v) {}
};
}  // namespace

TEST(pilLinkedList, AppendRemoveAndForeignElements)
{
    pilLinkedList<Item> list, other;
    Item a(1), b(2), c(3);
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    EXPECT_EQ(list.GetCount(), 3);
    list.Remove(&b);
    EXPECT_EQ(a.GetNext(), &c);
    EXPECT_EQ(c.GetPrevious(), &a);
    EXPECT_EQ(b.GetList(), nullptr);
    other.Append(&b);
    testing::internal::CaptureStdout();
    EXPECT_THROW(list.Remove(&b), int);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("is not contained in pilLinkedList"), std::string::npos);
    EXPECT_EQ(list.GetCount(), 2);
    list.Remove(&a);
    EXPECT_EQ(list.GetFirst(), &c);
    list.Clear();
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(c.GetPrevious(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    other.Remove(&b);
}

TEST(pilStack, PopsBackToZero)
{
    pilStack<pilRectangle<float>> s;
    pilRectangle<float> A(1, 2, 3, 4), B(5, 6, 7, 8);
    s.Push(A);
    s.Push(B);
    EXPECT_EQ(s.GetCurrent(), B);
    s.Pop();
    EXPECT_EQ(s.GetCurrent(), A);
    s.Pop();
    EXPECT_EQ(s.GetCurrent(), pilRectangle<float>());
    EXPECT_EQ(s.GetCount(), 0u);
    s.Pop();
    EXPECT_EQ(s.GetCount(), 0u);
    s.Push(A);  // freed by the destructor
}

TEST(pilTransform3D, ColumnMajorLayout)
{
    auto t = pilTransform3D<float>::Translation({1, 2, 3});
    EXPECT_EQ(t.Data()[12], 1.f);
    EXPECT_EQ(t.Data()[15], 1.f);
    EXPECT_EQ(t.At(1, 3), 2.f);
    auto m = t * pilTransform3D<float>::Scale({2, 2, 2});
    EXPECT_EQ(m.TransformPoint({1, 1, 1}), pilVector3D<float>(3, 4, 5));
    EXPECT_EQ(m.TransformVector({1, 1, 1}), pilVector3D<float>(2, 2, 2));
}
