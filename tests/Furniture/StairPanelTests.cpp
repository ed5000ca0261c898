// A stair in a room of the ground floor under a room of the upper floor, in a document with
// undo: the span commands undo, the openings' material follows each floor's mode, and the
// inspector lists the materials of the floors the stair cuts.

#include "../Transactions/CopyPasteFixture.h"
#include "StairTestPeer.h"

#include "Classes/Model/Stair.h"
#include "Classes/Model/TemplateObjectSeams.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"

namespace {
// Each source answers its own id, so a test can tell from the result which one was used. A single
// reference resolves to panel-7 and all others to an empty string.
struct Materials final : ITemplateMaterials {
    QString configIDForRef(DocumentHandle*, const QString& ref) override { return ref == "-3246" ? "panel-7" : QString(); }
    std::optional<bool> isTransparent(DocumentHandle*, const QString&) override { return false; }
    QString brickConfigID(DocumentHandle*) override { return "brick"; }
};

// Two storeys with a room each and a stair on the lower one. The texture ids differ by floor and
// by side, so an id found later names the room surface it came from.
struct StairPanels : CopyPasteFixture {
    void SetUp() override
    {
        // The base fixture must be set up first, as the lines below use its ground floor and undo
        // manager.
        CopyPasteFixture::SetUp();
        upper = addFloor();
        room(ground);
        room(upper);
        for (auto [f, floorID, ceilingID] : {std::tuple{ground, "floor-A", "ceil-A"}, std::tuple{upper, "floor-B", "ceil-B"}})
            for (CSelectable* c : ceilingsOf(f)) {
                c->properties()->setObject(fw::Value(QString(floorID)), "mconfig_id_floorTexture");
                c->properties()->setObject(fw::Value(QString(ceilingID)), "mconfig_id_ceilingTexture");
            }
        act(ground, [&](AccessorFloor& a) {
            stair = static_cast<Stair*>(FloorItemFactory::createFurnitureWithIncompletePath(
                "Models:Stair.xml", nullptr, "Stair", fw::Point(150, 0), nullptr, false, true, nullptr, nullptr, a));
        });
        ASSERT_TRUE(stair);
        // Drops any steps left from building the scene, so that a test's undo reaches only its own
        // commands.
        undo->removeAllActions();
    }
    QString modeKey(Floor* f) { return Stair::stairPanelMaterialKeyForFloorUnique_Mode(f->unique()); }
    QString customKey(Floor* f) { return Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(f->unique()); }

    Materials materials;
    // Declared after materials because members are destroyed in reverse order: the scope is gone
    // before the object it points to.
    fw::Seam<ITemplateMaterials>::Scope scope{&materials};
    Floor* upper = nullptr;
    Stair* stair = nullptr;
    fw::LogCapture log;
};
}  // namespace

TEST_F(StairPanels, SpanCommandsAreOneUndoStepEach)
{
    act(ground, [&](AccessorFloor& a) { stair->doIncreaseFloorSpan(a.services.get()); });
    // The span counts the storeys above the stair's own, so a span of 1 gives two relevant floors.
    EXPECT_EQ(stair->unclippedFloorSpan(), 1u);
    EXPECT_EQ(stair->relevantFloors().size(), 2u);  // the top storey: no floor above
    const QString title = fw::Bundle::mainBundle().localizedString("STR_CONTAINED_IN_LEVELS", "");
    // The expected name is put together from the same localized strings, so the check holds in any
    // language.
    EXPECT_EQ(undo->undoActionName(), fw::format(fw::Bundle::mainBundle().localizedString("STR_UNDO_CHANGE_PROPERTY", ""), title));
    undo->undo();
    EXPECT_EQ(stair->unclippedFloorSpan(), 0u);
    undo->redo();
    EXPECT_EQ(stair->unclippedFloorSpan(), 1u);

    // At the top no step is made.
    undo->removeAllActions();
    // The stair already reaches the last storey, so the command logs its failed condition and
    // registers no undo step. The span stays 1, which the decrease below relies on.
    act(ground, [&](AccessorFloor& a) { stair->doIncreaseFloorSpan(a.services.get()); });
    EXPECT_TRUE(log.contains("![self canIncreaseFloorSpan]"));
    EXPECT_FALSE(undo->canUndo());
    act(ground, [&](AccessorFloor& a) { stair->doDecreaseFloorSpan(a.services.get()); });
    EXPECT_EQ(stair->unclippedFloorSpan(), 0u);
    undo->undo();
    EXPECT_EQ(stair->unclippedFloorSpan(), 1u);
}

// Mode 0 takes the ceiling of the room below, 1 the floor of the room above and 2 the custom id,
// each looked up for one floor the stair cuts.
TEST_F(StairPanels, TheMaterialInEffectFollowsEachFloorsMode)
{
    stair->properties()->setObject(fw::Value(1.0f), "floorSpan");
    StairTestPeer::ensureStairPanelMaterialsExist(stair);
    // Only the ground floor gets a chosen id. The upper floor keeps what was filled in before,
    // which is why mode 2 answers panel-7 there.
    stair->properties()->setObject(fw::Value(QString("oak")), customKey(ground));
    struct Row {
        bool top;         // the upper floor, else the ground floor
        fw::Value mode;
        QString id;       // empty: none
        const char* log;  // what a failure logs
    };
    // The mode is a float and is rounded, so 0.6 acts as 1. An unknown mode and an empty one both
    // answer an empty id, and each leaves its own log line.
    const Row rows[] = {
        {false, fw::Value(0.0f), "ceil-A", nullptr},  // the ceiling of the room below
        {false, fw::Value(1.0f), "floor-B", nullptr}, // the floor of the room above
        {false, fw::Value(0.6f), "floor-B", nullptr}, // rounded
        {false, fw::Value(2.0f), "oak", nullptr},     // the chosen one
        {true, fw::Value(1.0f), "brick", nullptr},    // nothing above the top storey
        {true, fw::Value(2.0f), "panel-7", nullptr},
        {false, fw::Value(7.0f), QString(), "unhandled case : 7"},
        {false, fw::Value(), QString(), "modeWrap"},
    };
    for (const Row& r : rows) {
        Floor* f = r.top ? upper : ground;
        stair->properties()->setObject(r.mode, modeKey(f));
        // Cleared for every row, so that a message from an earlier failure cannot satisfy this
        // row's check.
        log.clear();
        AccessorFloor a(ground, AccessorReason::AdHocRead, false);
        EXPECT_EQ(StairTestPeer::findMConfig(stair, f->unique(), a.services.get()), r.id) << r.id.toStdString() << " " << (r.log ? r.log : "");
        if (r.log) {
            EXPECT_TRUE(log.contains(r.log)) << r.log;
            EXPECT_TRUE(log.contains("no mat defined"));
        }
    }
    // A stair outside every room takes the brick.
    stair->properties()->setObject(fw::Value(0.0f), modeKey(ground));
    // With mode 0 the ground floor gave ceil-A above. Moving the origin away from both rooms
    // leaves no ceiling to take it from.
    stair->properties()->setObject(fw::Value(fw::Point(2000, 2000)), "origin");
    AccessorFloor a(ground, AccessorReason::AdHocRead, false);
    EXPECT_EQ(StairTestPeer::findMConfig(stair, ground->unique(), a.services.get()), "brick");
}

TEST_F(StairPanels, TheCustomKeysNameTheMaterialShown)
{
    act(ground, [&](AccessorFloor& a) {
        // The span is written before the materials are ensured, since it decides which floors the
        // stair cuts and so which keys are needed.
        stair->properties()->setObject(fw::Value(1.0f), "floorSpan");
        stair->ensureStairPanelMaterialsExist(a.services.get());
        stair->properties()->setObject(fw::Value(1.0f), modeKey(ground));
        // Without a mode no material can be worked out for the upper floor. The update logs this
        // and leaves the custom id alone, while the ground floor's is overwritten with floor-B.
        stair->properties()->removeObjectForKey(modeKey(upper));
        stair->_updateStairPanelMaterial(a.services.get());
    });
    EXPECT_EQ(stair->mconfigForCeilingPanel(ground->unique()), "floor-B");
    EXPECT_EQ(stair->mconfigForCeilingPanel(upper->unique()), "panel-7");  // kept: no mode to tell
    EXPECT_TRUE(log.contains("mconfig == NULL"));
}

TEST_F(StairPanels, TheInspectorListsTheMaterialsOfTheCutFloors)
{
    act(ground, [&](AccessorFloor& a) {
        stair->properties()->setObject(fw::Value(1.0f), "floorSpan");
        stair->ensureStairPanelMaterialsExist(a.services.get());
    });
    // The entry is filed under the custom key and names the mode key as well, so one editor row
    // serves both. That is also why the two keys share a title.
    fw::Dictionary* entry = stair->userInterfaceProperties()->objectForKey(customKey(ground)).toDictionary();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->objectForKey("editorClass").toString(), "StairPanelMConfigEditor");
    EXPECT_EQ(entry->objectForKey("materialNodeKey").toString(), customKey(ground));
    EXPECT_EQ(entry->objectForKey("keyForMode").toString(), modeKey(ground));
    EXPECT_TRUE(stair->userInterfaceProperties()->containsKey(customKey(upper)));
    EXPECT_EQ(stair->getEditorTitleForKey(modeKey(ground)), stair->getEditorTitleForKey(customKey(ground)));

    QStringList order = stair->uiPropertiesSortOrder();
    QStringList expectedTail = {"mconfig_id_frame", "mconfig_id_frame_rails", "mconfig_id_frame_element",
                                "mconfig_id_stairs_top", "mconfig_id_stairs_front"};
    QStringList customs = {customKey(ground), customKey(upper)};
    // The materials of the cut floors come last, in descending order of their keys. As the keys
    // hold the floors' uniques, the order is worked out here and not written down.
    std::sort(customs.begin(), customs.end(), std::greater<QString>());
    expectedTail += customs;
    // Stops the test if the list is too short, since the start position for mid would otherwise be
    // negative.
    ASSERT_GE(order.size(), expectedTail.size());
    EXPECT_EQ(order.mid(order.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(order.first(), "catalogTopic");

    // With one storey less the upper floor's entry goes; its keys stay.
    act(ground, [&](AccessorFloor& a) {
        // Only the inspector's entry follows the span. The stored custom id outlives it, so a
        // chosen material is not lost when the stair is shortened.
        stair->properties()->setObject(fw::Value(0.0f), "floorSpan");
        stair->ensureStairPanelMaterialsExist(a.services.get());
    });
    EXPECT_FALSE(stair->userInterfaceProperties()->containsKey(customKey(upper)));
    EXPECT_TRUE(stair->userInterfaceProperties()->containsKey(customKey(ground)));
    EXPECT_TRUE(stair->properties()->containsKey(customKey(upper)));
}
