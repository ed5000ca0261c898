// References, invalidation, inspector descriptions, edit brackets and undoable writes of selectables.
#include "ModelFixtures.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Model/ModelSeams.h"
#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

using fw::Point;
using fw::Rect;
using fw::Size;

struct SelectableTestPeer {
    static QString editorTitleForKeys(Selectable* s, const QStringList& keys) { return s->_editorTitleForKeys(keys); }
};

namespace {
class Counter : public fw::Object {
public:
    int changes = 0;
    void observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) override { ++changes; }
};

// Records the keys of the rollback records the objects make.
struct DescRecorder final : IPropertyUndoRecords {
    QStringList keys;
    fw::Ref<fw::Object> makeSelectablePropertiesDesc(Selectable* s, const QString& key) override
    {
        keys << key;
        return fw::Ref<fw::Object>(fw::Dictionary::create({{"key", key}, {"value", s->valueForKeyPath("properties." + key)}}));
    }
    fw::Seam<IPropertyUndoRecords>::Scope installed{this};
};
}  // namespace

TEST(Selectable, InvalidationNeedsLayerMembershipAndAView)
{
    Plan plan;
    plan.view->setNeedsDisplay(false);
    plan.a->invalidateBounds();
    EXPECT_EQ(plan.view->dirtyRectForTesting(), Rect(76, 76, 148, 98));  // bounds grown by 24 plan units
    plan.view->setNeedsDisplay(false);

    plan.a->disconnectFromGraphicsLayer();
    fw::LogCapture log;
    plan.a->invalidateBounds();
    EXPECT_EQ(log.count("-[Selectable invalidateBounds] - !_gboRefs->isMemberOfGraphicsLayer : TestBox"), 1);
    EXPECT_FALSE(plan.view->needsDisplay());

    plan.a->setHostGraphicsLayer(plan.layer.get());
    // A layer whose document has no window yet: nothing to redraw, and no line about it.
    plan.layer->setGraphicsView(nullptr);
    const int before = log.lines().size();
    plan.a->invalidateBounds();
    EXPECT_EQ(log.lines().size(), before) << log.lines().join('\n').toStdString();
}

TEST(Selectable, ReferencesSortLevelsAndTheObjects3DStack)
{
    Plan plan;
    EXPECT_EQ(plan.a->floor(), nullptr);
    {
        fw::LogCapture log;
        plan.a->resetSelectableRefsWithDocument(nullptr, nullptr, nullptr, plan.layer.get());
        EXPECT_TRUE(log.contains("pDocument == NULL"));
        EXPECT_TRUE(log.contains("Reset - this->building == NULL"));
        EXPECT_TRUE(log.contains("Reset - this->document == NULL"));
    }
    EXPECT_TRUE(plan.a->isValid());
    EXPECT_FALSE(plan.a->isSelected());
    EXPECT_EQ(plan.a->representedSelectable(), plan.a.get());

    plan.a->setSortLevel(5);
    plan.b->setSortLevel(5);
    EXPECT_EQ(plan.a->compare(plan.b.get()), 0);
    plan.b->setSortLevel(7);
    EXPECT_EQ(plan.a->compare(plan.b.get()), -1);
    EXPECT_EQ(plan.b->compare(plan.a.get()), 1);

    EXPECT_TRUE(plan.a->popHasObjects3D());  // empty stack
    fw::LogCapture quiet;
    EXPECT_FALSE(plan.a->pushHasObjects3D());
    EXPECT_FALSE(plan.a->popHasObjects3D());
    EXPECT_TRUE(plan.a->popHasObjects3D());
}

TEST(Selectable, FloorRefsComeFromTheFloorOnlyWhenConnected)
{
    Plan plan;
    auto* floor = reinterpret_cast<Floor*>(0x10);  // only compared, never used
    auto* refs = reinterpret_cast<FloorRefs*>(0x20);
    {
        fw::Seam<IPlanFloors>::Scope none(nullptr);
        fw::resetLogOnce();
        fw::LogCapture log;
        EXPECT_EQ(plan.a->floorRefs(), nullptr);
        plan.a->floorRefs();
        EXPECT_EQ(log.count("-[Floor floorRefs] - not connected"), 1);
    }
    struct Floors final : IPlanFloors {
        FloorRefs* refs = nullptr;
        std::vector<Floor*> asked;
        QString floorUnique(Floor* f) override { return absent().floorUnique(f); }
        FloorRefs* floorRefs(Floor* f) override
        {
            asked.push_back(f);
            return refs;
        }
        Floor* selectedFloor(GraphicsLayer* l) override { return absent().selectedFloor(l); }
        fw::Point closeBoundsCenterForItems(const std::vector<fw::Ref<GraphicsBaseObject>>& i) override
        {
            return absent().closeBoundsCenterForItems(i);
        }
    } floors;
    floors.refs = refs;
    fw::Seam<IPlanFloors>::Scope installed(&floors);
    const std::vector<Floor*>& asked = floors.asked;
    EXPECT_EQ(plan.a->floorRefs(), nullptr);  // no floor: the floor is not asked
    fw::LogCapture quiet;
    plan.a->resetSelectableRefsWithDocument(nullptr, nullptr, floor, plan.layer.get());
    EXPECT_EQ(plan.a->floorRefs(), refs);
    EXPECT_EQ(asked, std::vector<Floor*>{floor});
}

TEST(Selectable, InspectorDescriptionsAndTheirOrder)
{
    Plan plan;
    auto rotation = plan.a->uiPropertiesForKey("rotation");
    ASSERT_TRUE(rotation);
    EXPECT_EQ(rotation->objectForKey("editorClass").toString(), QString("GeometryField"));
    EXPECT_TRUE(rotation->objectForKey("circular").toBool());
    EXPECT_EQ(rotation->objectForKey("enumGroup").toString(), QString("proportional_modes"));
    EXPECT_EQ(plan.a->uiPropertiesForKey("height")->objectForKey("editorTitle").toString(), QString("HEIGHT"));
    EXPECT_EQ(plan.a->uiPropertiesForKey("geometryTopic")->objectForKey("editorClass").toString(), QString("Topic"));
    EXPECT_FALSE(plan.a->uiPropertiesForKey("nothing"));

    fw::LogCapture log;
    EXPECT_FALSE(plan.a->uiPropertiesForKey("showSCEditorPanel"));
    EXPECT_TRUE(log.contains("doesn't respond to selector : showSCEditorPanel"));
    plan.a->setUIPropertiesForKey("nothing");
    EXPECT_TRUE(log.contains("no ui properties defined for key : nothing"));

    plan.a->setUIPropertiesForKey("geometryTopic");
    plan.a->setUIPropertiesForKey("rotation");
    plan.a->setUIPropertiesForKey("height");
    Selectable::resortUIProperties(plan.a.get());
    auto order = [&](const char* key) {
        return plan.a->userInterfaceProperties()->objectForKey(key).toDictionary()->objectForKey("order");
    };
    EXPECT_EQ(order("rotation").toInt(), 0);
    EXPECT_EQ(order("geometryTopic").toInt(), 1);
    EXPECT_TRUE(order("height").isNull());  // not in the sort order
    EXPECT_EQ(plan.a->getEditorTitleForKey("height"), QString("HEIGHT"));
    EXPECT_TRUE(plan.a->getEditorTitleForKey("geometryTopic").isNull());
    EXPECT_TRUE(log.contains("editorTitle == NULL ( geometryTopic )"));
    EXPECT_EQ(SelectableTestPeer::editorTitleForKeys(plan.a.get(), {"height", "rotation"}), QString("HEIGHT"));
    EXPECT_TRUE(SelectableTestPeer::editorTitleForKeys(plan.a.get(), {}).isNull());
    EXPECT_TRUE(log.contains("key count == 0"));
}

// A resort writes the places that are wrong, an equal number of another type included, and
// leaves the fields already in place untouched.
TEST(Selectable, ResortWritesOnlyThePlacesThatMoved)
{
    Plan plan;
    for (const char* key : {"rotation", "geometryTopic"})
        plan.a->setUIPropertiesForKey(key);
    Selectable::resortUIProperties(plan.a.get());
    auto field = [&](const char* key) { return plan.a->userInterfaceProperties()->objectForKey(key).toDictionary(); };
    const quint64 kept = field("rotation")->stamp();
    for (const fw::Value& wrong : {fw::Value(7), fw::Value(1.0)}) {
        field("geometryTopic")->setObject(wrong, "order");
        Selectable::resortUIProperties(plan.a.get());
        const fw::Value order = field("geometryTopic")->objectForKey("order");
        EXPECT_EQ(order.type(), fw::Value::Type::Integer);
        EXPECT_EQ(order.toInt(), 1);
    }
    EXPECT_EQ(field("rotation")->stamp(), kept);
    EXPECT_EQ(field("rotation")->objectForKey("order"), fw::Value(0));
}

TEST(Selectable, UndoRecordsOfAnEditCoverTheKeysItChanges)
{
    Plan plan;
    DescRecorder recorder;
    EXPECT_EQ(plan.a->undoPropertiesDescsForKey("rotation", &plan.accessor)->count(), 2);
    EXPECT_EQ(recorder.keys, QStringList({"rotation", "origin"}));
    recorder.keys.clear();
    plan.a->undoPropertiesDescsForKey("height", &plan.accessor);
    EXPECT_EQ(recorder.keys, QStringList({"$proportionalMode", "width", "height", "depth", "origin"}));
    recorder.keys.clear();
    plan.a->undoPropertiesDescsForKey("name", &plan.accessor);
    EXPECT_EQ(recorder.keys, QStringList({"name"}));
}

TEST(Selectable, EditBracketsOpenAndCloseTheSceneUpdate)
{
    Plan plan;
    plan.accessor.SetSelection(plan.a.get());
    fw::LogCapture log;
    plan.a->editDidBeginForKey("rotation", &plan.accessor);
    EXPECT_TRUE(log.contains("-[Selectable editDidBeginForKey:accessor:] - no editor title found! key : rotation"));
    plan.a->editDidEndForKey("rotation", &plan.accessor);
    EXPECT_EQ(plan.accessor.updateLabels, QStringList({"begin -[Selectable editDidBeginForKey:accessor:]",
                                                       "end -[Selectable editDidEndForKey:accessor:]"}));
    EXPECT_TRUE(plan.accessor.triggers.contains("XML 3D GEOMETRY"));
}

TEST(Selectable, UndoableWritesWriteOnceForcedOrOnlyOnChange)
{
    Plan plan;
    plan.a->setUIPropertiesForKey("name");
    plan.a->properties()->setObject(QString("old"), "name");
    Counter counter;
    plan.a->addObserver(&counter, "properties.name");
    fw::LogCapture log;
    plan.a->gboUndoSupportSetPropertyValue(QString("old"), "name", &plan.accessor, false);
    EXPECT_EQ(counter.changes, 0);
    plan.a->gboUndoSupportSetPropertyValue(QString("old"), "name", &plan.accessor, true);
    EXPECT_EQ(counter.changes, 1);  // forced: observers hear of the equal value
    plan.a->gboUndoSupportSetPropertyValue(QString("new"), "name", &plan.accessor, true);
    EXPECT_EQ(counter.changes, 2);  // one notice per write
    EXPECT_EQ(plan.a->stringForPropertyKey("name"), QString("new"));

    plan.a->gboUndoSupportSetPropertyValue(5, "untitled", &plan.accessor, false);
    EXPECT_TRUE(log.contains("gboUndoSupportSetPropertyValue:forKey:accessor:force:] - no editor title found : untitled"));
    EXPECT_EQ(plan.a->intForPropertyKey("untitled"), 5);
    plan.a->removeObserver(&counter, "properties.name");

    // The material of the default key: nothing while "mconfigEditorKey" is empty.
    plan.a->applyConfigIDUsingDefaultMConfigEditorKey("42", &plan.accessor);
    EXPECT_FALSE(plan.a->properties()->containsKey("mconfig_id_floor"));
    plan.a->properties()->setObject(QString("mconfig_id_floor"), "mconfigEditorKey");
    plan.a->properties()->setObject(QString("41"), "mconfig_id_floor");
    plan.a->applyConfigIDUsingDefaultMConfigEditorKey("42", &plan.accessor);
    EXPECT_EQ(plan.a->stringForPropertyKey("mconfig_id_floor"), QString("42"));
}

TEST(Selectable, LimitSettersStoreTheLimitKeys)
{
    Plan plan;
    plan.a->setFloatPropertyForKey("lineWidth", 12, 1, 99);
    EXPECT_FLOAT_EQ(plan.a->floatForPropertyKey("lineWidth"), 12);
    EXPECT_FLOAT_EQ(plan.a->floatForPropertyKey("minlineWidth"), 1);
    EXPECT_FLOAT_EQ(plan.a->floatForPropertyKey("maxlineWidth"), 99);
    plan.a->setVirtualFloatPropertyForKey("slope", -5, 5);
    EXPECT_FALSE(plan.a->properties()->containsKey("slope"));
    EXPECT_FLOAT_EQ(plan.a->floatForPropertyKey("minslope"), -5);
}
