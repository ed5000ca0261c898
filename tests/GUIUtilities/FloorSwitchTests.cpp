// The floor switch against a small building that tells of its selected floor as the real one does.
#include "GUIFixtures.h"

#include "Classes/GUIUtilities/FloorSwitchControl.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/MenuItem.h"

#include <gtest/gtest.h>

namespace {

class SmallBuilding : public fw::Object {
    FW_OBJECT(SmallBuilding, fw::Object)
public:
    QStringList uniques{"A", "B", "C"};
    QString selected = QStringLiteral("B");
    QString prefix = QStringLiteral("Level");
    void select(const QString& unique)
    {
        willChangeValueForKey(QStringLiteral("_selectedFloor"));
        selected = unique;
        didChangeValueForKey(QStringLiteral("_selectedFloor"));
    }
};

class Document : public IFloorSwitchDocument {
public:
    fw::Ref<SmallBuilding> building_ = fw::make<SmallBuilding>();
    std::vector<AccessorServices*> accessors;
    bool hasBuilding = true;

    DocumentHandle* myDocument() override { return fakeDocument(); }
    fw::Object* building() override { return hasBuilding ? building_.get() : nullptr; }
    std::vector<FloorSwitchEntry> floors() override
    {
        std::vector<FloorSwitchEntry> list;
        for (int i = 0; i < building_->uniques.size(); ++i)
            list.push_back({building_->uniques[i], QStringLiteral("%1 %2 %3").arg(building_->prefix).arg(i).arg(building_->uniques[i])});
        return list;
    }
    QString selectedFloorUnique() override { return building_->selected; }
    void selectFloorWithUnique(const QString& unique, AccessorServices* accessor) override
    {
        accessors.push_back(accessor);
        building_->select(unique);
    }
};

QStringList titles(FloorSwitchControl& c)
{
    QStringList t;
    for (qint64 i = 0; i < c.numberOfItems(); ++i)
        t << c.itemAtIndex(i)->title();
    return t;
}

}  // namespace

FW_DEFINE_CLASS(SmallBuilding, fw::Object, fw::NotArchivable)

TEST(FloorSwitch, ListsFloorsTopFirstAndFollowsTheSelectionBothWays)
{
    AccessorRegistryScope registry;
    Document doc;
    auto control = FloorSwitchControl::floorSwitchControl(fw::Rect(10, 5, 90, 22));
    EXPECT_EQ(control->frame(), fw::Rect(10, 5, 160, 22));
    control->setupFloorSwitchControl(&doc);
    EXPECT_TRUE(control->didInit());
    EXPECT_EQ(titles(*control), (QStringList{"Level 2 C", "Level 1 B", "Level 0 A"}));
    EXPECT_EQ(control->itemAtIndex(0)->representedObject(), fw::Value(QStringLiteral("C")));
    EXPECT_EQ(control->indexOfSelectedItem(), 1);

    // Choosing A selects it in the building inside an accessor of its own, and the list follows.
    control->userSelectedItemAtIndex(2);
    EXPECT_EQ(doc.building_->selected, QStringLiteral("A"));
    ASSERT_EQ(doc.accessors.size(), 1u);
    EXPECT_NE(doc.accessors[0], nullptr);
    EXPECT_EQ(registry.events, (QStringList{"open 21", "commit 21"}));
    EXPECT_EQ(control->indexOfSelectedItem(), 2);

    // A change made elsewhere moves the selection.
    doc.building_->select(QStringLiteral("C"));
    EXPECT_EQ(control->indexOfSelectedItem(), 0);

    // Under an accessor in effect, that one is used.
    RecordingAccessor live(nullptr, 23, &registry.events);
    registry.current = &live;
    registry.events.clear();
    control->userSelectedItemAtIndex(1);
    EXPECT_EQ(doc.accessors.back(), &live);
    EXPECT_TRUE(registry.events.isEmpty());
    registry.current = nullptr;

    control->shutdownFloorSwitchControl();
    doc.building_->select(QStringLiteral("A"));
    EXPECT_EQ(control->indexOfSelectedItem(), 1);  // no longer following
}

TEST(FloorSwitch, TheStoreyNamingSchemeRebuildsTheListKeepingTheSelection)
{
    Document doc;
    auto control = FloorSwitchControl::floorSwitchControl(fw::Rect(0, 0, 160, 22));
    control->setupFloorSwitchControl(&doc);
    doc.building_->prefix = QStringLiteral("Floor");
    auto& defaults = fw::UserDefaults::standardUserDefaults();
    const fw::Value saved = defaults.objectForKey(FloorSwitchControl::StoreyListIndexKey);
    defaults.setInteger(1, FloorSwitchControl::StoreyListIndexKey);
    EXPECT_EQ(titles(*control), (QStringList{"Floor 2 C", "Floor 1 B", "Floor 0 A"}));
    EXPECT_EQ(control->indexOfSelectedItem(), 1);
    EXPECT_TRUE(control->didInit());
    // Still following after the rebuild.
    doc.building_->select(QStringLiteral("A"));
    EXPECT_EQ(control->indexOfSelectedItem(), 2);
    control->shutdownFloorSwitchControl();
    defaults.setObject(saved, FloorSwitchControl::StoreyListIndexKey);
}

TEST(FloorSwitch, MissingStepsAreLogged)
{
    fw::LogCapture log;
    {
        auto control = FloorSwitchControl::floorSwitchControl(fw::Rect(0, 0, 160, 22));
        control->setupFloorSwitchControl(nullptr);
        EXPECT_TRUE(log.contains("setupFloorSwitchControl - pDocument == NULL"));
        control->shutdownFloorSwitchControl();
        EXPECT_TRUE(log.contains("shutdownFloorSwitchControl - !_didInit"));
        auto item = fw::MenuItem::itemWithTitle(QStringLiteral("x"));
        control->doSelectFloor(item.get());
        EXPECT_TRUE(log.contains("doSelectFloor - _document == NULL"));
    }
    EXPECT_TRUE(log.contains("!_didInit; was 'setupFloorSwitchControl' called?"));
    {
        Document doc;
        doc.building_->selected = QStringLiteral("Z");
        doc.hasBuilding = false;
        auto control = FloorSwitchControl::floorSwitchControl(fw::Rect(0, 0, 160, 22));
        control->setupFloorSwitchControl(&doc);
        EXPECT_TRUE(log.contains("selectedIndex == NSNotFound"));
        EXPECT_TRUE(log.contains("_registerKVO - building == NULL"));
        EXPECT_EQ(FloorSwitchControl::getSelectedIndex(control->menu(), &doc), fw::Range::NotFound);
    }
    EXPECT_TRUE(log.contains("!_didShutdown; was 'shutdownFloorSwitchControl' called?"));
}
