// The updater: changes collected while an edit is open, one refresh at the outermost end.

#include "MaterialsFixture.h"

using MConfigUpdaterTest = MaterialsFixture;

namespace {
// Counts the updater's notifications, so a test can tell one combined refresh from several.
struct DidUpdateListener : IMConfigUpdaterListener {
    void mconfigUpdaterDidUpdate(MConfigUpdater*) override { ++count; }
    int count = 0;
};
}  // namespace

// Two begins raise the suspend counter to 2. The first end only lowers it to 1, so no service may
// be called yet; the second reaches 0 and refreshes everything collected in between.
TEST_F(MConfigUpdaterTest, NestedEditsRefreshOnceAtTheOuterEnd)
{
    services.galleryOpen = true;
    MConfig* a = addConfig("A", kNoMConfigIncompletePath);
    MConfig* b = addConfig("B", kNoMConfigIncompletePath);
    MConfigUpdater* updater = document->mconfigUpdater();
    DidUpdateListener listener;
    updater->addListener(&listener);
    updater->beginSuspend();
    updater->beginSuspend();
    // Both changes to A must merge into a single thumbnail and a single forget. B only gets a new
    // name, so its id must not turn up in the calls at all.
    a->setValueForKeyPath(MConfig::archivedColor(0.5f, 0.5f, 0.5f), "properties.color");
    a->setValueForKeyPath(fw::Value(2.0f), "properties.scale");
    b->setValueForKeyPath(QString("Renamed"), "properties.name");
    updater->endSuspend();
    EXPECT_TRUE(services.calls.isEmpty());
    updater->endSuspend();
    // Comparing the whole list also fixes the order: the steps for the one changed configuration
    // come first, then the document-wide redraws, once each however many properties changed.
    EXPECT_EQ(services.calls,
              (QStringList{"thumbnail " + a->configID(), "forget " + a->configID(), "sceneRedraw", "reloadModels",
                           "planNeedsDisplay", "libraryThumbnails", "galleryNeedsDisplay"}));
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(updater->invalidMConfigIDs().isEmpty());
    // The listener is a local of this test, while the updater belongs to the fixture's document,
    // so it is taken off before it goes out of scope.
    updater->removeListener(&listener);
}

TEST_F(MConfigUpdaterTest, NameChangesAndDeletedConfigurations)
{
    MConfig* a = addConfig("A", kNoMConfigIncompletePath);
    MConfig* gone = addConfig("Gone", kNoMConfigIncompletePath);
    MConfigUpdater* updater = document->mconfigUpdater();
    updater->beginSuspend();
    a->setValueForKeyPath(QString("Other"), "properties.name");
    a->setValueForKeyPath(fw::Value(true), "properties.localizesName");
    updater->endSuspend();
    EXPECT_TRUE(services.calls.isEmpty()) << "names refresh nothing";

    updater->beginSuspend();
    a->setValueForKeyPath(fw::Value(0.5f), "properties.opacity");
    gone->setValueForKeyPath(fw::Value(0.5f), "properties.opacity");
    // Copied before the removal, because gone is a plain pointer and may dangle once the table has
    // let go of the configuration.
    const QString goneID = gone->configID();
    // The id is still waiting in the updater when its configuration disappears. The outer end must
    // log that and carry on, so that A is refreshed all the same.
    table()->removeConfig(gone);
    updater->endSuspend();
    EXPECT_TRUE(log.contains("config == NULL"));
    EXPECT_TRUE(services.calls.contains("forget " + a->configID()));
    EXPECT_FALSE(services.calls.contains("forget " + goneID));
}

TEST_F(MConfigUpdaterTest, ChangesOutsideAnEditWaitAndUnbalancedEndsStayHarmless)
{
    MConfig* a = addConfig("A", kNoMConfigIncompletePath);
    MConfigUpdater* updater = document->mconfigUpdater();
    a->setValueForKeyPath(fw::Value(0.3f), "properties.specular");
    EXPECT_TRUE(log.contains("_suspendCounter : 0"));
    EXPECT_TRUE(services.calls.isEmpty());
    updater->endSuspend();  // unbalanced
    // The counter stops at 0 instead of going to -1; otherwise the next begin would only bring it
    // back to 0 and the pair below would be out of step.
    EXPECT_EQ(updater->suspendCounter(), 0);
    updater->beginSuspend();
    updater->endSuspend();
    EXPECT_TRUE(services.calls.contains("forget " + a->configID())) << "the waiting change is refreshed at the next end";

    services.calls.clear();
    DidUpdateListener listener;
    updater->addListener(&listener);
    updater->updateFieMConfigEditors();
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(services.calls.isEmpty());
    updater->removeListener(&listener);

    // A listener that lets go of itself and of a later one while it hears: the later one is not called.
    struct Remover : IMConfigUpdaterListener {
        void mconfigUpdaterDidUpdate(MConfigUpdater* u) override
        {
            // Both removals happen while the updater is still calling its listeners, so the
            // listener list changes during the walk.
            ++count;
            u->removeListener(this);
            u->removeListener(other);
        }
        IMConfigUpdaterListener* other = nullptr;
        int count = 0;
    } remover;
    remover.other = &listener;
    // The order matters: remover is called first, when listener is still due in the same round.
    // Its count therefore stays at the 1 from the earlier update, and the second update finds
    // neither of them.
    updater->addListener(&remover);
    updater->addListener(&listener);
    updater->updateFieMConfigEditors();
    updater->updateFieMConfigEditors();
    EXPECT_EQ(remover.count, 1);
    EXPECT_EQ(listener.count, 1);

    // A temporary configuration's changes never reach the updater.
    MConfig* temporary = table()->addColladaTemporaryConfigWithRelativeTexturePath("", "/m.dae", "T", {}, {}, {}, 0, 1, 0, 0);
    updater->beginSuspend();
    temporary->setValueForKeyPath(fw::Value(0.5f), "properties.opacity");
    EXPECT_TRUE(updater->invalidMConfigIDs().isEmpty());
    updater->endSuspend();
}
