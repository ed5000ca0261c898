// The two kinds of opening: whether a door lets one see from room to room, which openings let
// daylight in, the fields a breakthrough keeps active, the plan colours, the window's base
// height, and the archive name the window claims.
#include "GapFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/PlaneDesc.h"

#include "Platform/UI/Window.h"

using namespace gaps_test;
using DoorWindowTest = GapFixture;

// Doors and windows are docked to a 24 deep wall, their properties changed, and the answers
// derived from those properties compared with worked values. The peer forwards to the underscore
// members, so a computed result can be checked beside the public answer that may be a kept one.
// Property writes go mostly through one key-path helper, which matters because a door renews its
// kept portal answer on such a write. The last test builds whole rooms instead, as a door's base
// height there comes from the floors on both sides of its wall.
struct DoorWindowTestPeer {
    static int calculateIsPortal(Door* d) { return d->_calculateIsPortal(); }
    static bool isLegacy(Door* d) { return d->_isLegacy(); }
    static bool isBreakthrough(Door* d) { return d->_isBreakthrough(); }
    static bool isBreakthrough(Window* w) { return w->_isBreakthrough(); }
};

namespace {
// Writes through the key path on purpose: a value put straight into the properties object leaves a
// door's kept portal answer as it was.
void set(Gap* g, const char* key, float v) { g->setValueForKeyPath(fw::Value(v), QString("properties.") + key); }
}  // namespace

TEST_F(DoorWindowTest, ADoorIsAPortalWhenItsLeafOpensFarEnoughToSeePastIt)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0});
    ASSERT_TRUE(d);
    // Style 3, width 90, frame 5, depth 24: l = 80, h = 12, a = asin(12 / √6544) ≈ 8.53°.
    EXPECT_EQ(d->floatForPropertyKey("door_style"), 3);
    EXPECT_EQ(d->floatForPropertyKey("depth"), 24);
    struct Case {
        float maxangle, width;
        bool twoLeaves;
        bool portal;
    };
    // The leaf length l is the width less both frame sides, shared between the leaves: 90 - 2 * 5
    // = 80, or (160 - 10) / 2 = 75 for two. h is half the depth, and a = asin(h / √(l² + h²)). The
    // door is a portal once its maximum angle exceeds a, so 8° and 9° lie on either side of 8.53°.
    const Case cases[] = {
        {90, 90, false, true}, {8, 90, false, false}, {9, 90, false, true},
        // Two leaves of 160: l = 75, a = asin(12 / √5769) ≈ 9.09°.
        {9, 160, true, false}, {9.5f, 160, true, true},
        // Two leaves of 90: l = 40, a ≈ 16.70°.
        {16, 90, true, false}, {17, 90, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxangle << "° " << c.width << (c.twoLeaves ? " double" : ""));
        set(d, "width", c.width);
        set(d, "door_double", c.twoLeaves ? 1 : 0);
        set(d, "flap_maxangle", c.maxangle);
        EXPECT_EQ(DoorWindowTestPeer::calculateIsPortal(d), c.portal ? 1 : 0);
        // The same door serves every case, so this also shows that the writes above renew the kept
        // answer.
        EXPECT_EQ(d->doGetIsPortal(), c.portal);
    }
    // The styles that always connect the rooms.
    set(d, "flap_maxangle", 0);
    for (int style : {0, 4, 5}) {
        set(d, "door_style", float(style));
        EXPECT_TRUE(d->doGetIsPortal()) << style;
    }
    // At a maximum angle of 0 these styles fail, -1 included, because their answer depends on the
    // angle.
    for (int style : {1, 2, 3, -1}) {
        set(d, "door_style", float(style));
        EXPECT_FALSE(d->doGetIsPortal()) << style;
    }
}

TEST_F(DoorWindowTest, TheDoorsAnswerIsKeptUntilOneOfItsMeasuresChanges)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0});
    set(d, "flap_maxangle", 9);
    // 9° is just above the 8.53° limit, so a thicker frame, which shortens the leaf and raises the
    // limit, is enough to turn the answer.
    EXPECT_TRUE(d->doGetIsPortal());
    // Written around the key-path write the answer stays.
    d->properties()->setObject(fw::Value(20.0f), "frame_thickness");
    EXPECT_TRUE(d->doGetIsPortal());
    // Written through it (l = 50, a ≈ 13.5°) it is computed again.
    set(d, "frame_thickness", 20);
    EXPECT_FALSE(d->doGetIsPortal());
    set(d, "frame_thickness", 5);
    EXPECT_TRUE(d->doGetIsPortal());
}

TEST_F(DoorWindowTest, DoorsOfTheOldLibraryFolderAreAlwaysPortals)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0}, true, "Models:Doors/OldDoor.xml");
    ASSERT_TRUE(d);
    EXPECT_TRUE(DoorWindowTestPeer::isLegacy(d));
    set(d, "flap_maxangle", 0);
    set(d, "door_style", 3);
    // Style 3 at 0° would otherwise not be a portal; the model's folder overrides the measures.
    EXPECT_TRUE(d->doGetIsPortal());
    EXPECT_FALSE(DoorWindowTestPeer::isLegacy(door(w, {400, 0})));
}

TEST_F(DoorWindowTest, WindowsAreAlwaysPortalsAndLetDaylightIn)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Window* g = window(w, {300, 0});
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->doGetIsPortal());
    EXPECT_TRUE(g->emitsDayLight());  // "yes" in any case declares daylight
    // The style and angle arguments make no difference for a window, unlike for a door.
    for (int style : {-1, 0, 1, 4})
        EXPECT_TRUE(g->doGetEmitsDaylight(style, 0));
}

TEST_F(DoorWindowTest, ADoorLetsDaylightInForItsOpenStylesOrWhenItOpens)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0});
    struct Case {
        int style;
        float angle;
        bool daylight;
    };
    // Styles 0, 4 and 5 let daylight in even when shut. The others need at least 1°: 0.99 is too
    // little, 1 is enough.
    const Case cases[] = {{0, 0, true},  {4, 0, true},    {5, 0, true},   {3, 0, false}, {3, 0.99f, false},
                          {3, 1, true},  {-1, 0.5f, false}, {-1, 1, true}, {1, 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << c.angle << "°");
        EXPECT_EQ(d->doGetEmitsDaylight(c.style, c.angle), c.daylight);
        set(d, "door_style", float(c.style));
        set(d, "flap_maxangle", c.angle);
        EXPECT_EQ(d->emitsDayLight(), c.daylight);
    }
    // Without a daylight entry in its template a door never lets daylight in.
    fw::LogCapture log;
    // The capture is already running when the door is made, so a message about the absent entry
    // would be caught. Style 0 alone would let daylight in, which leaves the template as the
    // reason for the refusal.
    Door* passage = door(w, {450, 0}, true, "Models:TestPassage.xml");
    ASSERT_TRUE(passage);
    EXPECT_FALSE(log.contains("daylightDictionary"));
    EXPECT_EQ(passage->floatForPropertyKey("door_style"), 0);
    EXPECT_FALSE(passage->emitsDayLight());
    EXPECT_FALSE(passage->isLightEmitter());
}

TEST_F(DoorWindowTest, ABreakthroughKeepsOnlyItsShapeFieldsActive)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0});
    Window* g = window(w, {400, 0});
    // The style decides whether the opening is a breakthrough, so it is the key on which the
    // fields' active state depends.
    EXPECT_EQ(d->keysForFieActiveUpdate()->count(), 1u);
    EXPECT_EQ(d->keysForFieActiveUpdate()->objectAtIndex(0).toString(), "door_style");
    EXPECT_EQ(g->keysForFieActiveUpdate()->objectAtIndex(0).toString(), "window_style");
    const QStringList doorKept{"name", "door_double", "door_style", "virtualWidthForWidthSlider", "height",
                               "mconfig_id_frame"};
    const QStringList windowKept{"name", "offset_unten", "virtualWidthForWidthSlider", "height", "window_style",
                                 "shape", "mconfig_id_frame"};
    const QStringList others{"width", "depth", "flap_maxangle", "mconfig_id_leaf", "frame_thickness"};
    // Not breakthroughs: everything is active.
    for (const QString& k : doorKept + windowKept + others) {
        EXPECT_TRUE(d->fieldEditorIsActive(k)) << qPrintable(k);
        EXPECT_TRUE(g->fieldEditorIsActive(k)) << qPrintable(k);
    }
    set(d, "door_style", 0);
    set(g, "window_style", 0.5f);  // truncated: 0
    EXPECT_TRUE(DoorWindowTestPeer::isBreakthrough(d));
    EXPECT_TRUE(DoorWindowTestPeer::isBreakthrough(g));
    for (const QString& k : doorKept)
        EXPECT_TRUE(d->fieldEditorIsActive(k)) << qPrintable(k);
    for (const QString& k : windowKept)
        EXPECT_TRUE(g->fieldEditorIsActive(k)) << qPrintable(k);
    for (const QString& k : others) {
        EXPECT_FALSE(d->fieldEditorIsActive(k)) << qPrintable(k);
        EXPECT_FALSE(g->fieldEditorIsActive(k)) << qPrintable(k);
    }
    // Each kind has its own list of kept fields, so a key kept for windows is inactive on a door
    // breakthrough, and the reverse.
    EXPECT_FALSE(d->fieldEditorIsActive("offset_unten"));
    EXPECT_FALSE(d->fieldEditorIsActive("shape"));
    EXPECT_FALSE(g->fieldEditorIsActive("door_double"));
}

TEST_F(DoorWindowTest, PlanColoursStylesAndTheWindowsBaseHeight)
{
    Wall* w = wall(node(0, 0), node(600, 0), 24);
    Door* d = door(w, {200, 0});
    Window* g = window(w, {400, 0});
    EXPECT_EQ(d->doGetMainStyle(), "door_style");
    EXPECT_EQ(g->doGetMainStyle(), "window_style");
    // The window's colours start from a float 0.4, which widened to double differs from the
    // literal 0.4. The expected values need the same widening to compare equal.
    const double f = double(0.4f);
    EXPECT_EQ(d->doGetBackgroundColor_Std(0.5f), fw::Color::calibratedRGB(0.75, 0.75, 0.75, 0.5));
    EXPECT_EQ(d->doGetBackgroundColor_CAD(1), fw::Color::calibratedRGB(0.75, 0.75, 0.75, 1));
    EXPECT_EQ(g->doGetBackgroundColor_Std(0.25f), fw::Color::calibratedRGB(f, f, 0.5, 0.25));
    EXPECT_EQ(g->doGetBackgroundColor_CAD(1), fw::Color::calibratedRGB(f, f, f, 1));
    EXPECT_NE(f, 0.4);
    EXPECT_FALSE(d->doGetCanBeStackUnderlay());
    EXPECT_FALSE(g->doGetCanBeStackUnderlay());
    set(g, "$baseheightoffset", 35);
    // The window takes its base height from the offset property here and needs no floor for it;
    // the sill height below is unaffected by the 35.
    EXPECT_FLOAT_EQ(g->makeNewBaseHeight(nullptr, services()), 35);
    EXPECT_FLOAT_EQ(g->sillHeightForReveal(), 90);
    EXPECT_FLOAT_EQ(d->sillHeightForReveal(), 0);
}

TEST_F(DoorWindowTest, TheArchiveNameWindowIsTheModelsWindow)
{
    EXPECT_EQ(fw::Class::classNamed("Window"), &Window::staticClass());
    // Both the model's window and the UI's are registered by name in one class table, so the UI
    // class goes by UIWindow and archives naming Window create the model's.
    EXPECT_EQ(fw::Class::classNamed("Door"), &Door::staticClass());
    EXPECT_TRUE(Window::staticClass().isArchivable());
    EXPECT_EQ(fw::Window::staticClass().name(), "UIWindow");
    EXPECT_EQ(fw::Class::classNamed("UIWindow"), &fw::Window::staticClass());
    fw::Ref<fw::Object> made = fw::Class::classNamed("Window")->createInstance();
    EXPECT_TRUE(dynamic_cast<Window*>(made.get()));
}

TEST_F(DoorWindowTest, ADoorStandsOnTheHigherOfTheRoomFloorsBesideIt)
{
    // Two rooms side by side sharing the wall from (300, 0) to (300, 250).
    Node* a = node(0, 0);
    Node* b = node(300, 0);
    Node* c = node(600, 0);
    Node* d = node(0, 250);
    Node* e = node(300, 250);
    Node* f = node(600, 250);
    wall(a, b);
    wall(b, c);
    wall(c, f);
    wall(f, e);
    wall(e, d);
    wall(d, a);
    Wall* between = wall(b, e);
    // The rooms' ceilings must exist before the wall can report one on each side, and the base
    // height is read from their floor planes.
    commit();
    ASSERT_TRUE(between->hasLeftSideCeiling() && between->hasRightSideCeiling());
    Door* door1 = door(between, {300, 125});
    ASSERT_TRUE(door1 && door1->isDockedToWall());
    EXPECT_FLOAT_EQ(door1->makeNewBaseHeight(floor, services()), 0);
    auto* right = dynamic_cast<Ceiling*>(between->rightSideCeiling(services()));
    ASSERT_TRUE(right && right->floorPlaneDesc());
    right->floorPlaneDesc()->moveHeightAboutDelta(10);
    // The floors are now 0 on the left and 10 on the right, so the higher one gives 10.
    EXPECT_FLOAT_EQ(door1->makeNewBaseHeight(floor, services()), 10);
    auto* left = dynamic_cast<Ceiling*>(between->leftSideCeiling(services()));
    ASSERT_TRUE(left);
    left->floorPlaneDesc()->moveHeightAboutDelta(25);
    // Raising the left floor to 25 passes the right one's 10. The result is the maximum, 25, not
    // the sum, and either side can supply it.
    EXPECT_FLOAT_EQ(door1->makeNewBaseHeight(floor, services()), 25);
}
