/*
 * Checks the debugging aids: descriptions of state as keys and values, tinted views, trackers for
 * updates and render times, recorded retain calls, and texts about drawing state. Descriptions can
 * be reduced to what differs from an earlier one, which keeps logged state short. Several aids are
 * switched off in this build, so their tests expect a log line and a harmless answer in place of
 * an effect. The detail tracker is shared by the whole process, which is why its counts are
 * compared with those taken before.
 */
#include "Classes/Base/AccessorTracker.h"
#include "Classes/Base/DebugDesc_Collection.h"
#include "Classes/Base/DebugGLText.h"
#include "Classes/Base/DebugViews.h"
#include "Classes/Base/DetailTracker.h"
#include "Classes/Base/LocalizationValidator.h"
#include "Classes/Base/RetainCallStack.h"
#include "Platform/Core/Log.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <cmath>
#include <utility>
#include <gtest/gtest.h>

TEST(DebugDesc, CollectionsReduceToWhatChanged)
{
    auto a = DebugDesc::desc();
    a->addKey_intValue("a", 1);
    a->addKey_intValue("b", 2);
    auto b = DebugDesc::desc();
    b->addKey_intValue("a", 1);
    b->addKey_intValue("b", 3);
    // The entry a=1 is equal on both sides and goes; b differs and stays with the receiver's own
    // value 2, not the 3 it was compared with. The receiver is changed in place and returned.
    EXPECT_EQ(a->reduceToDeltaWith(b.get()), a.get());
    EXPECT_EQ(a->keys(), QStringList{"b"});
    EXPECT_EQ(a->values(), QStringList{"2"});

    fw::LogCapture log;
    auto c = DebugDesc::desc();
    c->addKey_boolValue("b", true);
    c->addKey_floatValue("a", 0.5f);
    c->addKey_stringValue("c", "x");
    // Entries come out sorted by key and not in the order added, here b, a, c. Each one ends in a
    // carriage return, and floats have six decimals.
    EXPECT_EQ(c->asDebugString(), "a=0.500000\rb=YES\rc=x\r");
    auto tex = DebugDesc::desc();
    tex->addKey_intValue("id", 4);
    c->addKey_debugDesc("tex", tex.get());
    c->addKey_debugDesc("none", nullptr);
    // A nested description is flattened into the outer one, with its keys joined by a dot. A null
    // description still leaves a trace, the text NULL under its plain key.
    EXPECT_EQ(c->valueForDescKey("tex.id"), fw::Value("4"));
    EXPECT_EQ(c->valueForDescKey("none"), fw::Value("NULL"));
    c->addKey_debugDesc("bad", fw::Array::create().get());
    EXPECT_TRUE(log.contains("-[DebugDesc_Collection addKey:debugDesc:] - invalid class : Array"));
    c->reduceToDeltaWith(fw::Array::create().get());
    EXPECT_TRUE(log.contains("-[DebugDesc_Collection reduceToDeltaWith:] - invalid class : Array"));
    // The rejected array added no entry and removed none: a, b, c, tex.id and none make five.
    EXPECT_EQ(c->keys().size(), 5);
    // After its own reduction a holds b=2 alone, so the texts 2 and YES are compared. They differ,
    // and nothing is dropped.
    c->reduceToDeltaWith(a.get());  // a holds b=2, c holds b=YES and lacks nothing of a
    EXPECT_EQ(c->keys().size(), 5);
    auto d = DebugDesc::desc();
    d->addKey_intValue("zz", 1);
    // A key that only the other description has, zz here, is logged and does not appear in the
    // result.
    c->reduceToDeltaWith(d.get());
    EXPECT_TRUE(log.contains("-[DebugDesc_Collection _reduceAboutKey:value:] - v == NULL ( zz )"));
    c->addKey_pointerValue("p", nullptr);
    EXPECT_FALSE(c->valueForDescKey("p").toString().isEmpty());
}

// Callers describe their state through the interface alone.
TEST(DebugDesc, CollectionsServeThroughTheInterface)
{
    auto c = DebugDesc::desc();
    // The plain pointer does not own the object; c has to outlive it.
    IDebugDesc* desc = c.get();
    EXPECT_TRUE(desc->isEmpty());
    desc->addKey_intValue("b", 2);
    desc->addKey_stringValue("a", "x");
    EXPECT_FALSE(desc->isEmpty());
    EXPECT_EQ(desc->asDebugString(), "a=x\rb=2\r");
    auto earlier = DebugDesc::desc();
    earlier->addKey_intValue("b", 2);
    EXPECT_EQ(desc->reduceToDeltaWith(earlier.get()), desc);
    EXPECT_EQ(desc->keys(), QStringList{"a"});
    EXPECT_EQ(desc->values(), QStringList{"x"});
}

TEST(DebugViews, FillTheDirtyAreaWithATintAndFrameTheBounds)
{
    struct Case {
        const char* name;
        fw::Ref<fw::View> view;
        int tint[3];   // 0-255
        int frame[3];
    };
    const Case cases[] = {
        {"BlueView", fw::View::create<BlueView>(fw::Rect(0, 0, 40, 30)), {170, 170, 255}, {0, 0, 255}},
        {"RedView", fw::View::create<RedView>(fw::Rect(0, 0, 40, 30)), {255, 170, 170}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        auto image = fw::Image::imageWithSize(fw::Size(40, 30));
        // Clearing to 0 makes each pixel transparent, so an alpha of 0 later shows that nothing
        // was drawn there.
        image->mutableQImage().fill(0);
        image->lockFocus();
        // The dirty area covers x from 10 to 29 and y from 5 to 14. The frame follows the bounds
        // and not this area, so it is expected in full although the call names only the middle.
        c.view->drawRect(fw::Rect(10, 5, 20, 10));
        image->unlockFocus();
        // A view point (x, y) is the pixel (x, 29 - y): the image's rows run down.
        auto isColour = [&](int x, int y, const int (&rgb)[3]) {
            const fw::Color p = image->colorAtPixel(x, 29 - y);
            // One step of 255 is allowed for rounding between colour fractions and bytes; the
            // alpha has to be exact.
            return std::abs(p.red * 255 - rgb[0]) <= 1 && std::abs(p.green * 255 - rgb[1]) <= 1 &&
                   std::abs(p.blue * 255 - rgb[2]) <= 1 && p.alpha == 1.0;
        };
        auto isUntouched = [&](int x, int y) { return image->colorAtPixel(x, 29 - y).alpha == 0; };
        // The dirty area, to its edges, and nothing beside it.
        for (auto [x, y] : {std::pair{10, 5}, {29, 14}, {20, 10}})
            EXPECT_TRUE(isColour(x, y, c.tint)) << c.name << " tint at " << x << "," << y;
        // The first four points lie one pixel beyond each side of the dirty area, where an
        // off-by-one in the fill would show.
        for (auto [x, y] : {std::pair{9, 10}, {30, 10}, {20, 4}, {20, 15}, {5, 25}})
            EXPECT_TRUE(isUntouched(x, y)) << c.name << " outside the dirty area at " << x << "," << y;
        // The frame: the outermost pixels of the bounds on all four sides, one pixel wide.
        for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {0, 15}, {39, 15}, {20, 0}, {20, 29}})
            EXPECT_TRUE(isColour(x, y, c.frame)) << c.name << " frame at " << x << "," << y;
        for (auto [x, y] : {std::pair{1, 15}, {38, 15}, {20, 1}, {20, 28}})
            EXPECT_TRUE(isUntouched(x, y)) << c.name << " inside the frame at " << x << "," << y;
    }
}

namespace {
// A minimal updater for the accessor tracker: the key names the update in the log, and wants
// answers whether it should be tracked.
struct Updater : ITrackedUpdater {
    QString key;
    bool wants;
    Updater(const QString& k, bool w) : key(k), wants(w) {}
    QString trackingKey() const override { return key; }
    bool wantsTracking() const override { return wants; }
};
}  // namespace

TEST(DebugTrackers, AccessorAndDetailTracking)
{
    fw::LogCapture log;
    Updater u{"update walls", true};
    AccessorTracker::beginTrackUpater(u);
    // A second begin for a key whose first has not ended is reported. The same holds further down
    // for an end with no begin left open.
    AccessorTracker::beginTrackUpater(u);
    EXPECT_TRUE(log.contains("-[AccessorTracker _beginUpdateKey:] - [_data objectForKey:pKey] == NULL ( update walls )"));
    AccessorTracker::endTrackUpater(u);
    EXPECT_TRUE(log.contains("update walls ( "));
    AccessorTracker::endTrackUpater(u);
    EXPECT_TRUE(log.contains("-[AccessorTracker _endUpdateKey:] - [_data objectForKey:pKey] != NULL ( update walls )"));
    EXPECT_TRUE(log.contains("!LOG_ACCESSOR_EFFICIENCY"));

    // The tracker is shared by the process: what earlier runs of this test left in it stays.
    auto countOf = [](const QString& key) {
        for (const auto& e : DetailTracker::shared()->entries())
            if (e->key() == key)
                return e->durationCount();
        // A key not seen yet counts as 0, so the first run in a process works like later ones.
        return 0;
    };
    const int wallsBefore = countOf("wall rendering (det)");
    for (int i = 0; i < 3; ++i) {
        DetailTracker::beginRenderWall();
        DetailTracker::endRenderWall();
    }
    DetailTracker::beginRenderSkybox();
    DetailTracker::endRenderSkybox();
    const int walls = countOf("wall rendering (det)");
    // Three begin and end pairs add three durations. Comparing with the earlier count keeps the
    // test valid when it is repeated in one process.
    EXPECT_EQ(walls, wallsBefore + 3);
    auto entries = DetailTracker::shared()->entries();
    ASSERT_EQ(entries.size(), 2u);
    // Entries are ordered by average duration, longest first, and not by name or first use. Which
    // of the two leads depends on the timing, so only the order is checked.
    EXPECT_GE(entries[0]->durationAvg(), entries[1]->durationAvg());
    QTemporaryDir home;
    // The report is returned as text and also written below the given home directory. A temporary
    // one keeps the user's real desktop out of it, and being new it must hold exactly one file
    // afterwards.
    QString text = DetailTracker::logAverageDurations(home.path());
    EXPECT_TRUE(text.contains("'wall rendering (det)' :"));
    EXPECT_TRUE(text.contains(QString("%1 x\r").arg(walls)));
    EXPECT_EQ(QDir(home.filePath("Desktop/DetailTracker")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(log.contains("!LOG_DETAIL_EFFICIENCY"));
}

TEST(DebugRetainCall, SwitchedOffButLoggingCounts)
{
    fw::LogCapture log;
    auto o = fw::make<DebugRetainTemplate>();
    DebugRetainCall::pushRetainCall(o.get(), "x");
    EXPECT_TRUE(DebugRetainCall::popRetainCall(o.get()).isNull());
    EXPECT_TRUE(log.contains("call forbidden! 'ENABLE_DEBUG_RETAIN_CALLS == NO'"));
    DebugRetainCall::logRetainCount(o.get());
    EXPECT_TRUE(log.contains("DebugRetainTemplate - retainCount 1"));
    o->retainTraced();
    // The traced calls change the real reference count although recording is switched off, so each
    // retainTraced needs its releaseTraced.
    EXPECT_EQ(o->retainCount(), 2);
    o->releaseTraced();
    EXPECT_EQ(o->retainCount(), 1);
    EXPECT_TRUE(log.contains("-[DebugRetainTemplate retain] - call == NULL"));

    auto s = fw::make<RetainCallStack>();
    s->pushCall("a");
    s->pushCall("b");
    s->pushCall("a");
    // The summary lists each distinct call once, in order of first appearance: a, b, a gives a
    // count of 2. The stack itself keeps all three, as the pops below show.
    EXPECT_EQ(s->summary(), "SUMMARY count = 2; a; b; ");
    EXPECT_EQ(s->popCall(), "a");
    EXPECT_EQ(s->topCall(), "b");
    s->popCall();
    s->popCall();
    // Popping an empty stack answers a null string, so a surplus pop does no harm.
    EXPECT_TRUE(s->popCall().isNull());
}

TEST(DebugAids, SwitchedOffEntriesAndTexts)
{
    fw::LogCapture log;
    LocalizationValidator::lvCheckInitially();
    EXPECT_FALSE(LocalizationValidator::lvIsOnBlacklist("x"));
    EXPECT_TRUE(log.contains("lvCheckInitially - call forbidden! 'VALIDATE_LOCALIZATION == NO'"));
    EXPECT_EQ(DebugGLText::blendColor(1, 0.5f, 0, 1), "1.000,0.500,0.000,1.000");
    EXPECT_EQ(DebugGLText::blendFunc(false, 0, 0), "blend func - disabled");
    EXPECT_EQ(DebugGLText::blendFunc(true, 0x302, 0x303), "blend func - src=, dest=");
    // Both factors are turned into names by helpers that log and answer an empty text, hence the
    // two messages and the blanks after src= and dest=.
    EXPECT_EQ(log.count("ToString - unimplemented"), 2);
    EXPECT_EQ(DebugGLText::textureLayer(1, true, 12), "tl=1 : enabled=YES, texid=12");
    EXPECT_EQ(DebugGLText::activeTextureLayer(), "active texture layer : 7");
    int x = 0;
    EXPECT_TRUE(IsValidPoolObject(&x));
    EXPECT_EQ(LeakContainerTest(1000), size_t(24000));
    EXPECT_TRUE(log.contains("LeakContainer_realloc - 10000000*sizeof(pilFormula) : 24000000"));
}
