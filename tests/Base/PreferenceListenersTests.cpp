/*
 * Checks that listeners hear changes to the preferences they are listed for. A preference is a
 * type that names one or more defaults keys, and a listener is added and removed per type. Writing
 * one of those keys in the shared defaults calls the listener before the write returns, so the
 * tests read the counts straight after it.
 */
#include "Classes/Base/PreferenceListeners.h"
#include "Platform/Core/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

DOMOVIA_PREFERENCE(TestSinglePreference, "test_preferenceListeners_single");
// Any type with a static list of keys can serve as a preference, so one listener entry can cover
// several keys.
struct TestGroupPreferences {
    static QStringList keys() { return {QStringLiteral("test_preferenceListeners_a"), QStringLiteral("test_preferenceListeners_b")}; }
};

// Counts what it hears of each preference; may remove another listener while it hears.
struct Counter : IPreferenceListener<TestSinglePreference>, IPreferenceListener<TestGroupPreferences> {
    int single = 0;
    int group = 0;
    // Not owned. It is removed from the list during a notification, to test a list that changes
    // while it is being gone through.
    Counter* removesOnHearing = nullptr;
    void preferenceDidChange(TestSinglePreference) override
    {
        ++single;
        if (removesOnHearing)
            Preferences::removeListener<TestSinglePreference>(removesOnHearing);
    }
    void preferenceDidChange(TestGroupPreferences) override { ++group; }
};

class PreferenceListenersTest : public testing::Test {
protected:
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    void TearDown() override
    {
        // The keys are in the shared defaults and would otherwise outlast the test.
        for (const QString& key : TestSinglePreference::keys() + TestGroupPreferences::keys())
            defaults.removeObjectForKey(key);
    }
};

TEST_F(PreferenceListenersTest, AListenerHearsTheWritesOfItsPreferenceOnlyWhileListed)
{
    Counter c;
    Preferences::addListener<TestSinglePreference>(&c);
    // Adding twice has no further effect: one write is heard once, and a single removal is enough
    // to end it.
    Preferences::addListener<TestSinglePreference>(&c);  // listed once
    defaults.setInteger(1, TestSinglePreference::key());
    defaults.setInteger(2, QStringLiteral("test_preferenceListeners_unrelated"));
    EXPECT_EQ(c.single, 1);
    EXPECT_EQ(c.group, 0);
    Preferences::removeListener<TestSinglePreference>(&c);
    defaults.setInteger(3, TestSinglePreference::key());
    EXPECT_EQ(c.single, 1);
    // This key belongs to neither preference, so the fixture's clean-up does not cover it.
    defaults.removeObjectForKey(QStringLiteral("test_preferenceListeners_unrelated"));
}

TEST_F(PreferenceListenersTest, AGroupIsHeardForEachOfItsKeys)
{
    Counter c;
    Preferences::addListener<TestGroupPreferences>(&c);
    // Two keys are written and each is heard separately, so the group count is 2.
    defaults.setBool(true, QStringLiteral("test_preferenceListeners_a"));
    defaults.setBool(true, QStringLiteral("test_preferenceListeners_b"));
    EXPECT_EQ(c.group, 2);
    EXPECT_EQ(c.single, 0);
    Preferences::removeListener<TestGroupPreferences>(&c);
    defaults.setBool(false, QStringLiteral("test_preferenceListeners_b"));
    EXPECT_EQ(c.group, 2);
}

TEST_F(PreferenceListenersTest, AListenerThatGoesOrIsRemovedMeanwhileIsNotTold)
{
    auto gone = std::make_unique<Counter>();
    Preferences::addListener<TestSinglePreference>(gone.get());
    // Destroyed while still listed; the write below must pass it over.
    gone.reset();  // without removing itself
    Counter first, second;
    first.removesOnHearing = &second;
    // The first counter is added before the second and so hears first. It removes the second
    // before its turn comes, which is why that count stays 0.
    Preferences::addListener<TestSinglePreference>(&first);
    Preferences::addListener<TestSinglePreference>(&second);
    defaults.setInteger(1, TestSinglePreference::key());  // a gone listener would crash here
    EXPECT_EQ(first.single, 1);
    EXPECT_EQ(second.single, 0);
    // The counter is local to the test, so it leaves the list before it goes out of scope.
    Preferences::removeListener<TestSinglePreference>(&first);
}

}  // namespace
