/*
 * Checks reading, writing and observing object values by key and key path, using a small Item
 * class whose fields, a properties dictionary and a child are registered as properties. A Recorder
 * stores the change notices it gets, so a test can make a write and then look at how many notices
 * came and what they carried. Reads and writes go through accessors registered by setupItem,
 * through the nested dictionary, or through Item's own overrides for a derived path and an unknown
 * key. The later tests turn to registration: an observer that leaves while being told, the shared
 * user defaults, and many observers leaving in either order.
 */
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// A plan-object-like class: fields, a properties dictionary and a key-path override.
class Item : public fw::Object {
    FW_OBJECT(Item, fw::Object)
public:
    Item() : properties(fw::make<fw::Dictionary>()) {}
    QString name;
    fw::Ref<fw::Dictionary> properties;
    fw::Ref<Item> child;
    QStringList undefinedSets;

    // Answers one derived path itself and hands the rest to the base class, which walks the path.
    // With width 4 in the dictionary, virtualWidth reads 8.0.
    fw::Value valueForKeyPath(const QString& keyPath) override
    {
        if (keyPath == QLatin1String("virtualWidth"))  // derived from another path
            return properties->objectForKey("width").toDouble() * 2;
        return Object::valueForKeyPath(keyPath);
    }
    // Records the attempt as key=value text, so writing 1 to the key nothing leaves "nothing=1"
    // for a test to compare.
    void setValueForUndefinedKey(const fw::Value& v, const QString& key) override
    {
        undefinedSets << key + QLatin1Char('=') + v.description();
    }
};

// The accessors cast without a check, so they must be registered for Item or a class derived from
// it. virtualWidth has no accessor here: it exists solely as a path that valueForKeyPath answers.
void setupItem(fw::Class& c)
{
    c.addProperty("name", [](fw::Object* o) { return fw::Value(static_cast<Item*>(o)->name); },
                  [](fw::Object* o, const fw::Value& v) { static_cast<Item*>(o)->name = v.toString(); });
    c.addProperty("properties", [](fw::Object* o) { return fw::Value(static_cast<Item*>(o)->properties); },
                  [](fw::Object* o, const fw::Value& v) { static_cast<Item*>(o)->properties = v.asRef<fw::Dictionary>(); });
    c.addProperty("child", [](fw::Object* o) { return fw::Value(static_cast<Item*>(o)->child); },
                  [](fw::Object* o, const fw::Value& v) { static_cast<Item*>(o)->child = v.asRef<Item>(); });
}

struct Notice {
    QString keyPath;
    fw::Value oldValue, newValue;
    // True for the notice sent before the change, which an observer gets when it asks for
    // KVOPrior.
    bool prior = false;
    void* context = nullptr;
};

class Recorder : public fw::Object {
public:
    std::vector<Notice> notices;
    // Copies what it needs out of the change dictionary, in order of arrival. The observed object
    // is not kept, so a recorder watching two objects could not tell their notices apart.
    void observeValueForKeyPath(const QString& keyPath, fw::Object*, const fw::Dictionary& change, void* context) override
    {
        notices.push_back({keyPath, change.objectForKey(fw::KVOChangeOldKey), change.objectForKey(fw::KVOChangeNewKey),
                           change.objectForKey(fw::KVOChangeNotificationIsPriorKey).toBool(), context});
    }
};

}  // namespace

FW_DEFINE_CLASS_WITH(Item, fw::Object, fw::Archivable, setupItem)

TEST(KeyValueCoding, KeysAndKeyPathsIntoDictionaries)
{
    auto item = fw::make<Item>();
    item->setValueForKey("wall", "name");
    EXPECT_EQ(item->name, "wall");
    // The first step of the path is a registered property, the last a free key of the dictionary
    // it yields, so no accessor for lineWidth is needed.
    item->setValueForKeyPath(12.5, "properties.lineWidth");
    EXPECT_DOUBLE_EQ(item->properties->objectForKey("lineWidth").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(item->valueForKeyPath("properties.lineWidth").toDouble(), 12.5);

    item->child = fw::make<Item>();
    item->setValueForKeyPath(3, "child.properties.height");
    EXPECT_EQ(item->valueForKeyPath("child.properties.height").toInt(), 3);
    EXPECT_TRUE(item->valueForKeyPath("child.child.name").isNull());  // through a null object

    item->properties->setObject(4, "width");
    EXPECT_DOUBLE_EQ(item->valueForKeyPath("virtualWidth").toDouble(), 8.0);

    auto list = fw::Array::create({item, item->child});
    // An array passes the key on to its elements and collects the answers. The child was never
    // given a name but still takes a place, hence a count of 2.
    auto names = list->valueForKey("name");
    ASSERT_TRUE(names.toArray());
    EXPECT_EQ(names.toArray()->count(), 2);
    EXPECT_EQ(list->valueForKey("@count").toInt(), 2);
}

TEST(KeyValueCoding, UndefinedKeys)
{
    auto item = fw::make<Item>();
    // The capture has to exist before the failing read, or the message would be logged unseen.
    fw::LogCapture log;
    EXPECT_TRUE(item->valueForKey("nothing").isNull());
    EXPECT_TRUE(log.contains("not key value coding-compliant for the key nothing"));
    item->setValueForKey(1, "nothing");
    EXPECT_EQ(item->undefinedSets, QStringList{"nothing=1"});
}

TEST(KeyValueObserving, OldAndNewValuesThroughKeyPaths)
{
    auto item = fw::make<Item>();
    Recorder rec;
    int ctx = 0;
    // The address of ctx serves purely as a tag that must come back unchanged with the notices.
    item->addObserver(&rec, "properties.lineWidth", fw::KVOOld | fw::KVONew, &ctx);
    item->addObserver(&rec, "name", fw::KVONew);

    item->setValueForKeyPath(2, "properties.lineWidth");
    item->setValueForKeyPath(3, "properties.lineWidth");
    item->setValueForKeyPath(9, "properties.other");  // not observed
    item->setValueForKey("n", "name");
    // Four writes, three notices: two for lineWidth and one for name. The write to
    // properties.other touches the same dictionary but another key.
    ASSERT_EQ(rec.notices.size(), 3u);
    EXPECT_EQ(rec.notices[0].keyPath, "properties.lineWidth");
    EXPECT_TRUE(rec.notices[0].oldValue.isNull());
    EXPECT_EQ(rec.notices[1].oldValue.toInt(), 2);
    EXPECT_EQ(rec.notices[1].newValue.toInt(), 3);
    EXPECT_EQ(rec.notices[1].context, &ctx);
    EXPECT_EQ(rec.notices[2].newValue.toString(), "n");

    // Replacing the dictionary itself is a change of the path, and the new one is observed.
    auto fresh = fw::Dictionary::create({{"lineWidth", 7}});
    // The old value is read through the old dictionary and the new one through its replacement, so
    // the notice carries 3 and 7 although no lineWidth key was written.
    item->setValueForKey(fresh, "properties");
    ASSERT_EQ(rec.notices.size(), 4u);
    EXPECT_EQ(rec.notices[3].oldValue.toInt(), 3);
    EXPECT_EQ(rec.notices[3].newValue.toInt(), 7);
    fresh->setValueForKey(8, "lineWidth");
    ASSERT_EQ(rec.notices.size(), 5u);
    EXPECT_EQ(rec.notices[4].newValue.toInt(), 8);

    item->removeObserver(&rec, "properties.lineWidth");
    fresh->setValueForKey(9, "lineWidth");
    EXPECT_EQ(rec.notices.size(), 5u);
    EXPECT_FALSE(fresh->hasObservers());  // the inner registration went too
}

TEST(KeyValueObserving, ManualNoticesPriorAndChangeOnlyWriters)
{
    auto item = fw::make<Item>();
    Recorder rec;
    item->addObserver(&rec, "virtualWidth", fw::KVOOld | fw::KVONew | fw::KVOPrior);
    item->properties->setObject(1, "width");
    // The will call must come before the write and the did call after it, since the old value is
    // taken at the first and the new one at the second. Width goes from 1 to 5, so the derived
    // value goes from 2.0 to 10.0. KVOPrior makes two notices of this one change.
    item->willChangeValueForKey("virtualWidth");
    item->properties->setObject(5, "width");  // plain write: no notice of its own
    item->didChangeValueForKey("virtualWidth");
    ASSERT_EQ(rec.notices.size(), 2u);
    EXPECT_TRUE(rec.notices[0].prior);
    EXPECT_DOUBLE_EQ(rec.notices[1].oldValue.toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(rec.notices[1].newValue.toDouble(), 10.0);

    // Every plain write notifies, equal or not; a change-only writer compares first.
    Recorder plain;
    item->addObserver(&plain, "properties.width");
    item->setValueForKeyPath(5, "properties.width");
    EXPECT_EQ(plain.notices.size(), 1u);
    // Skips the write when the stored value already equals the new one. The stored 5 equals 5.0
    // despite the different number type, so no notice follows; 6 differs and is written.
    auto changeOnly = [&](const fw::Value& v, const QString& path) {
        if (!(item->valueForKeyPath(path) == v))
            item->setValueForKeyPath(v, path);
    };
    changeOnly(5.0, "properties.width");
    EXPECT_EQ(plain.notices.size(), 1u);
    changeOnly(6, "properties.width");
    EXPECT_EQ(plain.notices.size(), 2u);
    item->removeObserver(&plain, "properties.width");
    item->removeObserver(&rec, "virtualWidth");
}

TEST(KeyValueObserving, ObserverRemovingItselfDuringNotice)
{
    auto item = fw::make<Item>();
    // Removes its own registration from inside the notice, so the list of observers changes while
    // it is being worked through. The first write must still reach both observers, and the second
    // neither.
    struct SelfRemover : fw::Object {
        Item* target = nullptr;
        int calls = 0;
        void observeValueForKeyPath(const QString& kp, fw::Object*, const fw::Dictionary&, void*) override
        {
            ++calls;
            target->removeObserver(this, kp);
        }
    } a, b;
    a.target = b.target = item.get();
    item->addObserver(&a, "name");
    item->addObserver(&b, "name");
    item->setValueForKey("x", "name");
    item->setValueForKey("y", "name");
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_FALSE(item->hasObservers());
}

TEST(KeyValueObserving, UserDefaultsKeys)
{
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    Recorder rec;
    defaults.addObserver(&rec, "squareMetricsIndex", fw::KVONew | fw::KVOOld);
    // The defaults may already hold a value from elsewhere, so the old value of this first write
    // is not checked. The second write has a known old value, 2.
    defaults.setInteger(2, "squareMetricsIndex");
    defaults.setInteger(3, "squareMetricsIndex");
    defaults.setInteger(1, "metricsIndex");
    ASSERT_EQ(rec.notices.size(), 2u);
    EXPECT_EQ(rec.notices[1].oldValue.toInt(), 2);
    EXPECT_EQ(rec.notices[1].newValue.toInt(), 3);
    // The defaults object outlives this test while the recorder is a local, so the registration
    // must not be left behind.
    defaults.removeObserver(&rec, "squareMetricsIndex");
}

// Many observers of one object leaving one by one, in either order and with one registered twice:
// those that left hear nothing, those left hear once per change, each registration removed once.
TEST(KeyValueObserving, ManyObserversLeavingOneByOneHearOnlyWhileRegistered)
{
    for (const bool lastFirst : {false, true}) {
        SCOPED_TRACE(lastFirst ? "last registered leaves first" : "first registered leaves first");
        auto item = fw::make<Item>();
        // Sized once and never grown: the observers are registered by address, and a reallocation
        // would move them.
        std::vector<Recorder> observers(200);
        for (Recorder& r : observers)
            item->addObserver(&r, "name");
        item->addObserver(&observers[150], "name");  // twice: two notices, two removals
        // Removes 150 of the 201 registrations. Going forward takes observers 0 to 149; going
        // backward takes 199 down to 50, which includes one of the two held by 150.
        for (int i = 0; i < 150; ++i)
            item->removeObserver(&observers[size_t(lastFirst ? 199 - i : i)], "name");
        item->setValueForKey("x", "name");
        int heard = 0;
        for (int i = 0; i < 200; ++i) {
            // The most recent registration goes first, so 150 keeps one either way.
            const bool registered = (lastFirst ? i < 50 : i >= 150) || i == 150;
            const size_t expected = !registered ? 0 : (i == 150 && !lastFirst ? 2 : 1);
            EXPECT_EQ(observers[size_t(i)].notices.size(), expected) << i;
            heard += int(observers[size_t(i)].notices.size());
        }
        // Forward leaves 150 to 199 plus the second registration of 150; backward leaves 0 to 49
        // plus one of 150. Both make 51.
        EXPECT_EQ(heard, 51);
        // Covers all 200, including those that have already left, so removing an observer that is
        // no longer registered must do no harm.
        for (int i = 0; i < 200; ++i)
            item->removeObserver(&observers[size_t(i)], "name");
        EXPECT_EQ(item->hasObservers(), !lastFirst);  // 150 had two left only when the first went first
        item->removeObserver(&observers[150], "name");
        EXPECT_FALSE(item->hasObservers());
    }
}
