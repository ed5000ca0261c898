/*
 * Checks the geometry, hit testing, derived properties, wall docking, archiving and room map
 * entries of furniture items against worked values. The items come from the fixture's cupboard and
 * stair helpers, and box then gives a cupboard a known origin, size and rotation. Properties
 * written straight into the dictionary set up a state, while setValueForKeyPath is used where the
 * reaction to the write is itself under test. Plan coordinates have y growing to the south, and
 * rotations are in degrees about the centre of the box.
 */
#include "FurnitureFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/Building/FloorRefs.h"
#include "Classes/Model/Composite.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Model/Wall.h"
#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Archive/KeyedUnarchiver.h"

#include <cmath>

using namespace furniture_test;

namespace {
// Compares each axis by itself, with the tolerance included. A NaN coordinate makes the comparison
// false, so it never counts as near.
bool near(fw::Point a, fw::Point b, double tolerance = 1e-3)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

struct FurnitureTests : FurnitureFixture {
    // Origin and size describe the unturned box, and the rotation then turns it about its centre:
    // box(0, 0, 100, 40, 90) keeps the centre (50, 20) but covers x 30 to 70 and y -30 to 70.
    Furniture* box(double x, double y, double w, double h, float rotation = 0)
    {
        Furniture* f = cupboard({x, y});
        f->setOrigin({x, y});
        f->setSize({w, h});
        f->setRotation(rotation);
        return f;
    }
};
}  // namespace

// Stairs and other furniture draw on one counter, so the stair made third gets 103 behind its
// prefix. The expected numbers depend on the order of creation.
TEST_F(FurnitureTests, UniquesComeFromTheDocumentsCounterAndStairsAreMarked)
{
    Furniture* a = cupboard();
    Furniture* b = cupboard();
    Stair* s = stair();
    ASSERT_TRUE(a && b && s);
    EXPECT_EQ(a->unique(), "101");
    EXPECT_EQ(b->unique(), "102");
    EXPECT_EQ(s->unique(), "Stair#103");
    EXPECT_FALSE(a->isStair());
    EXPECT_TRUE(s->isStair());
    EXPECT_TRUE(Stair::isStairUnique(s->unique()));
    EXPECT_FALSE(Stair::isStairUnique(a->unique()));
    // Containing a # is not enough to be a stair's unique: two of them are refused.
    EXPECT_FALSE(Stair::isStairUnique("a#b#c"));
}

TEST_F(FurnitureTests, CompassPointsWithoutKnobsAndUnrotated)
{
    Furniture* f = box(100, 200, 80, 60);
    struct Case {
        fw::Point (Furniture::*get)();
        fw::Point expected;
    };
    // Edge points lie at the middle of their side: north is (100 + 80 / 2, 200), south is 60
    // further down.
    const Case cases[] = {
        {&Furniture::north, {140, 200}},     {&Furniture::south, {140, 260}},     {&Furniture::west, {100, 230}},
        {&Furniture::east, {180, 230}},      {&Furniture::northwest, {100, 200}}, {&Furniture::northeast, {180, 200}},
        {&Furniture::southwest, {100, 260}}, {&Furniture::southeast, {180, 260}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near((f->*c.get)(), c.expected)) << (f->*c.get)().x << ", " << (f->*c.get)().y;
}

// A setter moves the whole item so that the getter of the same name answers the target, whatever
// the rotation and the knob margins.
TEST_F(FurnitureTests, EverySetterPutsItsPointOnTheTargetAtAnyRotationWithKnobs)
{
    struct Setter {
        fw::Point (Furniture::*get)();
        void (Furniture::*set)(fw::Point);
    };
    const Setter setters[] = {{&Furniture::north, &Furniture::setNorth},         {&Furniture::south, &Furniture::setSouth},
                              {&Furniture::west, &Furniture::setWest},           {&Furniture::east, &Furniture::setEast},
                              {&Furniture::northwest, &Furniture::setNorthwest}, {&Furniture::northeast, &Furniture::setNortheast},
                              {&Furniture::southwest, &Furniture::setSouthwest}, {&Furniture::southeast, &Furniture::setSoutheast}};
    for (float rotation : {0.0f, 30.0f, 90.0f, 215.0f}) {
        Furniture* f = box(10, 20, 80, 60, rotation);
        // Extending only one side of each axis makes the margins lopsided, so a setter that left
        // them out, or applied them without the rotation, would miss the target.
        f->properties()->setObject(fw::Value(12.0f), "w_extend_neg");
        f->properties()->setObject(fw::Value(1.0f), "w_has_extend_neg");
        f->properties()->setObject(fw::Value(7.0f), "d_extend_pos");
        f->properties()->setObject(fw::Value(1.0f), "d_has_extend_pos");
        // The same item goes through all eight setters, so each one starts from where the previous
        // one left it.
        for (const Setter& s : setters) {
            const fw::Point target(333, -44);
            (f->*s.set)(target);
            EXPECT_TRUE(near((f->*s.get)(), target)) << "rotation " << rotation;
            EXPECT_NEAR(f->size().width, 80, 1e-9);  // a move, never a resize
        }
    }
}

TEST_F(FurnitureTests, KnobMarginsComeFromTheFlaggedExtensions)
{
    Furniture* f = box(0, 0, 80, 60);
    f->properties()->setObject(fw::Value(10.0f), "w_extend_neg");
    f->properties()->setObject(fw::Value(1.0f), "w_has_extend_neg");
    f->properties()->setObject(fw::Value(20.0f), "w_extend_pos");
    f->properties()->setObject(fw::Value(0.5f), "w_has_extend_pos");  // counts half
    f->properties()->setObject(fw::Value(30.0f), "d_extend_neg");      // not switched on
    // A margin is the extension times its flag: east is 20 x 0.5 = 10, and the depth extension of
    // 30 counts as 0 because it has no flag.
    const KnobMargins m = f->knobMargins();
    EXPECT_FLOAT_EQ(m.west, 10);
    EXPECT_FLOAT_EQ(m.east, 10);
    EXPECT_FLOAT_EQ(m.north, 0);
    EXPECT_FLOAT_EQ(m.south, 0);
    // The knobs widen the box to x -10 to 90. Equal margins leave the middle at 40, while west
    // moves out to -10.
    EXPECT_TRUE(near(f->north(), {40, 0}));
    EXPECT_TRUE(near(f->west(), {-10, 30}));
    EXPECT_TRUE(f->doGetHasKnobsVisibleInEditor(*f->properties()));
    // The answer comes from the dictionary passed in, not from the item's own properties: the same
    // item has no visible knobs for an empty one.
    EXPECT_FALSE(f->doGetHasKnobsVisibleInEditor(fw::Dictionary()));
}

TEST_F(FurnitureTests, TurnedCornerLandsOnTheTarget)
{
    Furniture* f = box(0, 0, 100, 40, 90);
    f->setNorthwest({0, 0});
    // Turned by 90 degrees about the centre, the north-west corner is (20, -50) from it.
    const fw::Point c = f->furnitureCenter();
    // The unturned corner is (-50, -20) from the centre, and 90 degrees takes (x, y) to (-y, x),
    // which is (20, -50). The centre is therefore (0, 0) minus that, (-20, 50).
    EXPECT_NEAR(c.x, -20, 1e-3);
    EXPECT_NEAR(c.y, 50, 1e-3);
    EXPECT_TRUE(near(f->northwest(), {0, 0}));
}

TEST_F(FurnitureTests, AngleIsHorizontalTable)
{
    Furniture* f = box(0, 0, 10, 10, 30);
    // What counts is the angle minus the item's rotation of 30. 120 and 300 leave 90 and 270,
    // which are vertical, and 75, 165, 255 and 345 leave the exact diagonals, which count as
    // horizontal. -60 leaves -90 and is vertical too.
    const std::pair<float, bool> cases[] = {{30, true},  {120, false}, {300, false}, {75, true},
                                            {165, true}, {255, true},  {345, true},  {-60, false}};
    for (const auto& [angle, horizontal] : cases)
        EXPECT_EQ(f->angleIsHorizontal(angle), horizontal) << angle;
}

TEST_F(FurnitureTests, RotateHandleWrapsAndAnswersTheDelta)
{
    Furniture* f = box(0, 0, 10, 10, 350);
    // 350 + 20 = 370 wraps to 10, and the answer is the new rotation minus the old one, 10 - 350 =
    // -340, not the 20 that was asked for.
    EXPECT_FLOAT_EQ(f->rotateHandleAtIndex(0, 20, services()), -340);
    EXPECT_FLOAT_EQ(f->rotationOrAngle(), 10);
}

TEST_F(FurnitureTests, HitBoxGrowsSmallBoxesByZoom)
{
    Furniture* f = box(50, 0, 10, 40);
    const fw::Rect r = f->checkPtRect();
    const float z = f->documentZoomFactor();
    // A side shorter than 25 screen pixels grows to 25 / zoom, evenly on both sides. At zoom 1 the
    // width of 10 becomes 25 and x moves from 50 to 42.5, while the height of 40 stays as it is.
    EXPECT_NEAR(r.size.width, std::max(10.0, 25.0 / z), 1e-4);
    EXPECT_NEAR(r.origin.x, 50 - std::max(0.0, 25.0 / z - 10) / 2, 1e-4);
    EXPECT_NEAR(r.size.height, std::max(40.0, 25.0 / z), 1e-4);
}

TEST_F(FurnitureTests, PointAndRectangleHitsFollowTheRotation)
{
    Furniture* f = box(0, 0, 100, 20, 90);  // turned upright about (50, 10)
    // Upright, the box covers x 40 to 60 and y -40 to 60. So (50, 50) hits, while (5, 10) lies
    // only in the unturned box, as does the rectangle from (0, 0) to (20, 20) below.
    EXPECT_TRUE(f->checkPointInObject({50, 50}));
    EXPECT_FALSE(f->checkPointInObject({5, 10}));
    EXPECT_FALSE(f->checkPointInObject({NAN, 10}));
    EXPECT_TRUE(f->checkObjectInRect(fw::Rect(45, 30, 10, 10)));  // inside the turned box
    EXPECT_FALSE(f->checkObjectInRect(fw::Rect(0, 0, 20, 20)));
    EXPECT_TRUE(f->checkObjectInRect(fw::Rect(40, 5, 20, 10)));  // holds the centre
}

TEST_F(FurnitureTests, CloseBoundsOfATurnedBoxAndEmptyPathForNaN)
{
    Furniture* f = box(0, 0, 100, 20, 90);
    // The upright rectangle around the turned corners: the centre (50, 10) less half of 20 x 100
    // gives the origin (40, -40).
    const fw::Rect r = f->closeBounds();
    EXPECT_NEAR(r.origin.x, 40, 1e-3);
    EXPECT_NEAR(r.origin.y, -40, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    const fw::Ref<fw::BezierPath> p = Furniture::simpleBoundsWithOrigin({NAN, 0}, {10, 10}, 0);
    // A NaN origin may answer either no path or an empty one, so callers have to be ready for
    // both.
    EXPECT_TRUE(!p || p->isEmpty());
}

TEST_F(FurnitureTests, StepCountsFromHeightAndManualCount)
{
    // The counts fit a step of 17.5 rounded to the nearest whole number: 35 gives 2, 26 gives
    // about 1.49 and so 1, and 175 gives 10.
    const std::pair<float, int> cases[] = {{35, 2}, {26, 1}, {175, 10}};
    for (const auto& [height, steps] : cases) {
        Furniture* f = cupboard();
        f->properties()->setObject(fw::Value(height), "height");
        EXPECT_EQ(f->calculateCurrentStairCount(nullptr), steps) << height;
        // With the manual flag on, the stored count wins over the one worked out from the height,
        // whatever the height is.
        f->properties()->setObject(fw::Value(1.0f), "hasManualStairCount");
        f->properties()->setObject(fw::Value(7.0f), "stairCount");
        EXPECT_EQ(f->calculateCurrentStairCount(nullptr), 7);
    }
}

TEST_F(FurnitureTests, HeightWriteUpdatesTheStoredStepCountOnlyWhenOneIsKept)
{
    Furniture* f = cupboard();
    ASSERT_TRUE(f->properties()->containsKey("stairCount"));  // stored at creation
    // The write goes through the key path because the count has to follow as a side effect:
    // doubling the height from 35 to 70 takes it from 2 to 4.
    f->setValueForKeyPath(fw::Value(35.0f), "properties.height");
    EXPECT_FLOAT_EQ(f->floatForPropertyKey("stairCount"), 2);
    f->setValueForKeyPath(fw::Value(70.0f), "properties.height");
    EXPECT_FLOAT_EQ(f->floatForPropertyKey("stairCount"), 4);
    // Once the key is gone a height write must not bring it back, so its absence is a state of its
    // own.
    f->properties()->removeObjectForKey("stairCount");
    f->setValueForKeyPath(fw::Value(140.0f), "properties.height");
    EXPECT_FALSE(f->properties()->containsKey("stairCount"));
}

TEST_F(FurnitureTests, ManualBaseHeightKeepsTheCurrentHeight)
{
    for (float mode : {3.0f, 2.6f}) {
        Furniture* f = cupboard();
        // The base height must stand before the mode is written, since the switch to manual copies
        // it into the offset at that moment.
        f->properties()->setObject(fw::Value(42.0f), "$baseheight");
        f->setValueForKeyPath(fw::Value(mode), "properties.$baseheightmode");
        EXPECT_FLOAT_EQ(f->floatForPropertyKey("$baseheightoffset"), 42) << mode;
        // The write takes 2.6 as mode 3 and copies the height, but the manual field is not shown
        // for the unrounded 2.6 that stays stored.
        EXPECT_EQ(f->showManualOffsetField(), mode == 3.0f);
    }
    Furniture* plain = cupboard();
    // An item without a mode can still have others stacked on it, and it shows no offset field.
    plain->properties()->removeObjectForKey("$baseheightmode");
    EXPECT_TRUE(plain->doGetCanBeStackUnderlay());
    EXPECT_FALSE(plain->showManualOffsetField());
}

TEST_F(FurnitureTests, SlideWallIsForgottenWhenTheWallGoes)
{
    Furniture* f = box(0, 0, 50, 50, 30);
    {
        auto wall = fw::make<Wall>();
        f->dockToSlideWall(wall.get(), 4);
        EXPECT_TRUE(f->isDockedToWall());
        f->setRotation(90);
    }
    // The wall was released without a deletion notice: it is never reached again.
    EXPECT_FALSE(f->isDockedToWall());
    EXPECT_EQ(f->slideWall(), nullptr);

    // The other way out: the wall is still alive and announces its deletion. Docking remembered
    // the rotation of 90, so the later change to 10 is undone, and the remembered value is removed
    // along with the cardinal.
    f = box(0, 0, 50, 50, 90);
    auto wall = fw::make<Wall>();
    f->dockToSlideWall(wall.get(), 2);
    EXPECT_EQ(f->cardinal(), 2);
    f->setRotation(10);
    f->wallWillBeDeleted(wall.get());
    EXPECT_FALSE(f->isDockedToWall());
    EXPECT_EQ(f->cardinal(), 0);
    EXPECT_FLOAT_EQ(f->rotationOrAngle(), 90);  // the rotation of the moment of docking
    EXPECT_FALSE(f->properties()->containsKey("rotationBeforeDocking"));
}

TEST_F(FurnitureTests, ArchiveKeepsUniqueKindAndProperties)
{
    Furniture* f = box(12, 34, 80, 60, 45);
    f->properties()->setObject(fw::Value(99.5f), "cost");
    // A front of a door beside two drawers, one with a path holding separators.
    const QString front =
        "type=front * unique=1+splitMode=1+pos={0, 0}+size={1, 1} # unique=2+incompletePath=Models:A%2BB.xml+pos={0, 0}+size={0.25, 1}"
        " # unique=3+splitMode=2+pos={0.25, 0}+size={0.75, 1} # unique=4+depth_mm=0.5+pos={0.25, 0}+size={0.75, 0.5}"
        " # unique=5+pos={0.25, 0.5}+size={0.75, 0.5} * 4 * 1#2,3;3#4,5";
    f->properties()->setObject(fw::Value(front), "compositeString");
    f->ensureCompositePropertiesExist();
    ASSERT_TRUE(f->getComposite());
    Stair* s = stair({5, 5});
    s->properties()->setObject(fw::Value(2.0f), "floorSpan");
    s->properties()->setObject(fw::Value(1.0f), Stair::stairPanelMaterialKeyForFloorUnique_Mode(floor->unique()));
    s->properties()->setObject(fw::Value(QString("oak")), Stair::stairPanelMaterialKeyForFloorUnique_CustomMat(floor->unique()));
    commit();
    QString error;
    const QByteArray data =
        fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(building.get())), &error);
    fw::Ref<Building> read =
        fw::ref_cast<Building>(fw::KeyedUnarchiver::unarchivedObjectOfClass(Building::staticClass(), data, &error));
    ASSERT_TRUE(read) << error.toStdString();
    std::map<QString, Furniture*> byUnique;
    // Indexed by unique, because the order of the items read is not relied on. Entries that are
    // not Furniture are passed over.
    for (const fw::Value& v : *read->selectedFloor()->floorInternals().furnitures)
        if (auto* item = v.as<Furniture>())
            byUnique[item->unique()] = item;
    ASSERT_EQ(byUnique.size(), 2u);
    for (Furniture* item : {f, static_cast<Furniture*>(s)}) {
        Furniture* copy = byUnique[item->unique()];
        ASSERT_NE(copy, nullptr) << item->unique().toStdString();
        EXPECT_EQ(copy->className(), item->className());
        EXPECT_EQ(copy->isStair(), item->isStair());
        EXPECT_EQ(copy->cardinal(), 0);
        EXPECT_FALSE(copy->isDockedToWall());
        EXPECT_TRUE(near(copy->origin(), item->origin()));
        EXPECT_FLOAT_EQ(copy->rotationOrAngle(), item->rotationOrAngle());
        // The original's keys drive the loop, so a key found only in the copy goes unnoticed. Keys
        // starting with min or max are not compared.
        for (const QString& key : item->properties()->allKeys())
            if (!key.startsWith("min") && !key.startsWith("max")) {
                EXPECT_TRUE(copy->properties()->objectForKey(key) == item->properties()->objectForKey(key)) << key.toStdString();
            }
    }
    // The read front is the same tree, down to the escaped path.
    Furniture* copy = byUnique[f->unique()];
    // The tree is built from the compositeString property, so this call has to come before
    // getComposite on the read item.
    copy->ensureCompositePropertiesExist();
    ASSERT_TRUE(copy->getComposite());
    EXPECT_EQ(copy->getComposite()->compositeString(), f->getComposite()->compositeString());
    EXPECT_EQ(copy->getComposite()->leafByUnique("2")->incompletePath(), "Models:A+B.xml");
    EXPECT_EQ(copy->getComposite()->selectedElementUniques(), QStringList({"4"}));
    document.building_ = nullptr;
}

TEST_F(FurnitureTests, SceneBoxStandsOnTheBaseHeightAndHoldsTheTurnedBox)
{
    Furniture* f = box(10, 20, 80, 60);
    f->properties()->setObject(fw::Value(15.0f), "$baseheight");
    f->properties()->setObject(fw::Value(90.0f), "height");
    const float base = floor->stackHeightStart() + 15;
    // The box 80 x 60 turns about its centre (50, 50).
    const float h45 = float(70 * std::sqrt(0.5));
    struct Case {
        float rotation;
        std::vector<float> expected;
    };
    // The order is minX, minY, minZ, maxX, maxY, maxZ. Plan y becomes z, and y is the height above
    // the base. At 90 degrees the half sides swap, so x runs 20 to 80 and z 10 to 90.
    const std::vector<Case> cases = {
        {0, {10, base, 20, 90, base + 90, 80}},
        {90, {20, base, 10, 80, base + 90, 90}},
        {180, {10, base, 20, 90, base + 90, 80}},
        {45, {50 - h45, base, 50 - h45, 50 + h45, base + 90, 50 + h45}},
    };
    for (const Case& c : cases) {
        f->setRotation(c.rotation);
        const AABB a = f->calculateAABB(services());
        const float actual[6] = {a.minX, a.minY, a.minZ, a.maxX, a.maxY, a.maxZ};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(actual[i], c.expected[size_t(i)], 1e-3) << c.rotation << " [" << i << "]";
        // Every turned corner lies inside.
        for (const fw::Point& p : f->getRotatedFrame()) {
            EXPECT_GE(p.x, a.minX - 1e-3) << c.rotation;
            EXPECT_LE(p.x, a.maxX + 1e-3) << c.rotation;
            EXPECT_GE(p.y, a.minZ - 1e-3) << c.rotation;
            EXPECT_LE(p.y, a.maxZ + 1e-3) << c.rotation;
        }
    }
}

TEST_F(FurnitureTests, TheFloorsRoomMapKeepsADescriptorPerFurnitureUnique)
{
    // The map is reached through a more general pointer. If the floor held another kind, the cast
    // would give null and the test would stop here.
    auto* map = dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get());
    ASSERT_TRUE(map);
    Furniture* f = cupboard();
    const QString first = f->unique();
    EXPECT_TRUE(map->hasFurnitureUnique(first));  // with its first unique
    // Renaming moves the entry: the old unique must go as the new one comes, or the map would keep
    // a descriptor nobody removes.
    f->setUnique("renamed", services());
    EXPECT_FALSE(map->hasFurnitureUnique(first));
    EXPECT_TRUE(map->hasFurnitureUnique("renamed"));
    f->removeFromDocument(services());
    EXPECT_FALSE(map->hasFurnitureUnique("renamed"));
    // A read document enters its furniture again, once.
    quiet.clear();
    f->documentDidLoadFromDisk(services());
    f->documentDidLoadFromDisk(services());
    EXPECT_TRUE(map->hasFurnitureUnique("renamed"));
    EXPECT_FALSE(quiet.contains("!= NULL"));
    // A stair's descriptors are the building's, not the floor's.
    Stair* s = stair();
    EXPECT_FALSE(map->hasFurnitureUnique(s->unique()));
}
