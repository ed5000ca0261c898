/*
 * Checks the object base: counted and weak references, the class registry, and operations called
 * by selector name. Shape counts its living instances in g_alive, so the lifetime tests can tell a
 * real end from a mere drop in the count. Square derives from Shape and replaces one of its
 * selectors, and AbstractThing is a class that must refuse to create instances. The setup
 * functions give the classes the properties and methods that the selector test then calls by name.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// A Square counts too, through the Shape constructor. The counter is a plain int, so Shapes must
// not be made or destroyed on two threads at once.
int g_alive = 0;

class Shape : public fw::Object {
    FW_OBJECT(Shape, fw::Object)
public:
    Shape() { ++g_alive; }
    ~Shape() override { --g_alive; }
    int sides = 0;
    // Not virtual: a direct call on a Square gives 4 * 1.5 = 6, while the selector area gives the
    // 16.0 registered in setupSquare.
    double area() const { return sides * 1.5; }
};

class Square : public Shape {
    FW_OBJECT(Square, Shape)
public:
    Square() { sides = 4; }
};

class AbstractThing : public fw::Object {
    FW_OBJECT(AbstractThing, fw::Object)
};

void setupShape(fw::Class& c)
{
    c.addProperty("sides", [](fw::Object* o) { return fw::Value(static_cast<Shape*>(o)->sides); },
                  [](fw::Object* o, const fw::Value& v) { static_cast<Shape*>(o)->sides = int(v.toInt()); });
    c.addMethod("area", [](fw::Object* o, const fw::Arguments&) { return fw::Value(static_cast<Shape*>(o)->area()); });
    // The two colons in the name stand for two arguments, read by position. With 3 sides and the
    // arguments 2 and 1 the result is 3 * 2 + 1 = 7, which is also stored in the object.
    c.addMethod("scaleSides:by:", [](fw::Object* o, const fw::Arguments& a) {
        auto* s = static_cast<Shape*>(o);
        s->sides = int(s->sides * a.at(0).toInt() + a.at(1).toInt());
        return fw::Value(s->sides);
    });
    // Ignores its receiver, so it can be performed on the class without an instance.
    c.addMethod("unitShape", [](fw::Object*, const fw::Arguments&) { return fw::Value(fw::make<Shape>()); });
}
void setupSquare(fw::Class& c)
{
    // Overrides the inherited operation.
    c.addMethod("area", [](fw::Object*, const fw::Arguments&) { return fw::Value(16.0); });
}

}  // namespace

FW_DEFINE_CLASS_WITH(Shape, fw::Object, fw::Archivable, setupShape)
FW_DEFINE_CLASS_WITH(Square, Shape, fw::Archivable, setupSquare)
FW_DEFINE_CLASS(AbstractThing, fw::Object, fw::Abstract)

TEST(Object, RefCountsOwnershipAndDeath)
{
    g_alive = 0;
    {
        fw::Ref<Shape> a = fw::make<Shape>();
        EXPECT_EQ(a->retainCount(), 1);
        fw::Ref<Shape> b = a;
        EXPECT_EQ(a->retainCount(), 2);
        // A reference of the base type shares the same count as the typed ones.
        fw::Ref<fw::Object> base = b;
        EXPECT_EQ(a->retainCount(), 3);
        b = nullptr;
        EXPECT_EQ(a->retainCount(), 2);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(Object, WeakRefClearsWhenObjectDies)
{
    fw::WeakRef<Shape> weak;
    {
        auto s = fw::make<Shape>();
        weak = fw::WeakRef<Shape>(s);
        // The locked reference is a strong one. It has to end together with s inside this block,
        // or the object would still be alive at the checks below.
        auto locked = weak.lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked.get(), s.get());
    }
    EXPECT_FALSE(weak.lock());
    EXPECT_TRUE(weak.expired());
}

// An object that ends without its last release (on the stack, or a member of another) clears its weak
// references too, and gives their record back (LeakSanitizer sees it otherwise).
TEST(Object, WeakRefClearsWhenAnObjectOnTheStackEnds)
{
    fw::WeakRef<Shape> weak;
    fw::WeakRef<Shape> second;
    {
        Shape s;
        weak = fw::WeakRef<Shape>(&s);
        second = weak;
        // The strong reference made by lock ends with this statement, and its release must not
        // delete an object that lives on the stack.
        ASSERT_TRUE(weak.lock());
    }
    EXPECT_FALSE(weak.lock());
    EXPECT_TRUE(second.expired());
    {
        Shape unwatched;  // never watched: nothing to give back
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(Object, CountsAndWeakLocksAreSafeAcrossThreads)
{
    g_alive = 0;
    for (int round = 0; round < 50; ++round) {
        // One Shape lives per round and the threads are joined before the next is made, so the
        // plain counter is never changed by two threads at once, whichever of them drops the last
        // reference.
        auto shared = fw::make<Shape>();
        fw::WeakRef<Shape> weak(shared);
        std::vector<std::thread> threads;
        std::atomic<int> locked{0};
        for (int t = 0; t < 4; ++t) {
            // The copy is made on the main thread while shared still holds the object, so these
            // four threads keep it alive for their whole run. Their 4 * 2000 locks therefore
            // succeed.
            threads.emplace_back([&, copy = shared] {
                for (int i = 0; i < 2000; ++i) {
                    fw::Ref<Shape> extra = copy;
                    if (weak.lock())
                        locked.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
        // Holds no strong reference of its own, so its locks may fail once the other threads are
        // done.
        threads.emplace_back([&] {
            // Races the last release against the lockers.
            for (int i = 0; i < 2000; ++i)
                if (auto l = weak.lock())
                    locked.fetch_add(1, std::memory_order_relaxed);
        });
        shared = nullptr;
        for (auto& t : threads)
            t.join();
        EXPECT_FALSE(weak.lock());
        EXPECT_GT(locked.load(), 0);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(Class, RegistryChainsAndFactories)
{
    const fw::Class* sq = fw::Class::classNamed("Square");
    ASSERT_NE(sq, nullptr);
    // The registry hands out the same class object as staticClass, so classes can be compared by
    // address.
    EXPECT_EQ(sq, &Square::staticClass());
    EXPECT_EQ(sq->superclass(), &Shape::staticClass());
    EXPECT_TRUE(sq->isSubclassOfClass(fw::Object::staticClass()));
    EXPECT_FALSE(Shape::staticClass().isSubclassOfClass(Square::staticClass()));
    EXPECT_EQ(fw::Class::classNamed("NoSuchClass"), nullptr);

    fw::Ref<fw::Object> made = sq->createInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "Square");
    EXPECT_TRUE(made->isKindOfClass(Shape::staticClass()));
    EXPECT_TRUE(made->isMemberOfClass(Square::staticClass()));
    EXPECT_FALSE(made->isMemberOfClass(Shape::staticClass()));
    // The cast relies on the exact class checked above. The 4 shows that creating by name ran
    // Square's own constructor.
    EXPECT_EQ(static_cast<Square*>(made.get())->sides, 4);

    EXPECT_FALSE(AbstractThing::staticClass().canCreate());
    // Creating an instance of an abstract class gives an empty reference.
    EXPECT_FALSE(AbstractThing::staticClass().createInstance());
    EXPECT_TRUE(Shape::staticClass().isArchivable());
    EXPECT_FALSE(AbstractThing::staticClass().isArchivable());
}

TEST(Selector, PerformRespondsAndOverrides)
{
    auto s = fw::make<Shape>();
    s->sides = 3;
    auto q = fw::make<Square>();
    EXPECT_EQ(fw::Selector("area"), fw::Selector(QStringLiteral("area")));
    EXPECT_EQ(fw::Selector("area").name(), "area");
    EXPECT_TRUE(s->respondsToSelector("area"));
    EXPECT_TRUE(q->respondsToSelector("scaleSides:by:"));  // inherited
    EXPECT_FALSE(s->respondsToSelector("fly"));
    EXPECT_DOUBLE_EQ(s->performSelector("area").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(q->performSelector("area").toDouble(), 16.0);
    // Changes the object as well: s has 7 sides from here on, so the area check has to come
    // earlier.
    EXPECT_EQ(s->performSelector("scaleSides:by:", 2, 1).toInt(), 7);
    EXPECT_TRUE(Shape::staticClass().performClassSelector("unitShape").as<Shape>());

    fw::LogCapture log;
    // An unknown selector answers a null value and leaves a log message, so a caller that must
    // know beforehand asks respondsToSelector.
    EXPECT_TRUE(s->performSelector("fly").isNull());
    EXPECT_TRUE(log.contains("unrecognized selector"));
}
