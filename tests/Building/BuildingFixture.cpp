#include "BuildingFixture.h"

static void setupTestItem(fw::Class& c)
{
    auto self = [](fw::Object* o) { return static_cast<TestItem*>(o); };
    auto flag = [&c, self](const char* key, bool TestItem::*member) {
        c.addProperty(key, [self, member](fw::Object* o) { return fw::Value(self(o)->*member); });
    };
    c.addProperty("unique", [self](fw::Object* o) { return fw::Value(self(o)->unique); });
    c.addProperty("floor", [self](fw::Object* o) { return fw::Value(static_cast<fw::Object*>(self(o)->floor)); });
    flag("isFreeWall", &TestItem::isFreeWall);
    flag("isVirtualWall", &TestItem::isVirtualWall);
    flag("isStair", &TestItem::isStair);
    flag("emitsDayLight", &TestItem::emitsDayLight);
    flag("isPartOfRoomStructure", &TestItem::isPartOfRoomStructure);
    flag("isCursorNode", &TestItem::isCursor);
    flag("isCursorWall", &TestItem::isCursor);
    flag("isValid", &TestItem::isValid);
    flag("nodeLocked", &TestItem::nodeLocked);
    flag("isWNCSelectable", &TestItem::isWNC);
    flag("isXMLSelectable", &TestItem::isXML);
    flag("isConnectedToGraphicsLayer", &TestItem::connected);
    c.addProperty("relevantFloors", [self](fw::Object* o) { return fw::Value(self(o)->relevantFloors); });
    c.addProperty("walls", [self](fw::Object* o) { return fw::Value(self(o)->walls); });
    c.addProperty("gaps", [self](fw::Object* o) { return fw::Value(self(o)->gaps); });
    c.addProperty("originNode", [self](fw::Object* o) { return fw::Value(self(o)->originNode); });
    c.addProperty("destinationNode", [self](fw::Object* o) { return fw::Value(self(o)->destinationNode); });
    c.addProperty("room", [self](fw::Object* o) { return fw::Value(self(o)->room); });
    c.addProperty("wallType", [self](fw::Object* o) { return fw::Value(self(o)->wallType); });
    c.addProperty("closeBounds", [self](fw::Object* o) { return fw::Value(self(o)->bounds); });
    c.addProperty("origin", [self](fw::Object* o) { return fw::Value(self(o)->bounds.origin); });
    c.addMethod("invalidateBounds", [self](fw::Object* o, const fw::Arguments&) {
        ++self(o)->invalidations;
        return fw::Value();
    });
    c.addMethod("markAsSelected", [self](fw::Object* o, const fw::Arguments&) {
        self(o)->selected = true;
        return fw::Value();
    });
    c.addMethod("markAsDeselected", [self](fw::Object* o, const fw::Arguments&) {
        self(o)->selected = false;
        return fw::Value();
    });
    c.addMethod("disconnectFromGraphicsLayer", [self](fw::Object* o, const fw::Arguments&) {
        self(o)->connected = false;
        return fw::Value();
    });
    c.addMethod("calculateSortLevel:", [](fw::Object*, const fw::Arguments&) { return fw::Value(); });
    c.addMethod("compare:", [self](fw::Object* o, const fw::Arguments& a) {
        const TestItem* other = a.at(0).as<TestItem>();
        const int l = self(o)->sortLevel, r = other ? other->sortLevel : 0;
        return fw::Value(l < r ? -1 : (l > r ? 1 : 0));
    });
    c.addMethod("checkPointInObject:", [self](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(self(o)->hit(a.at(0).toPoint()));
    });
    c.addMethod("checkPointInObject:hitMode:", [self](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(self(o)->hit(a.at(0).toPoint()));
    });
    c.addMethod("containsPoint:", [self](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(self(o)->hit(a.at(0).toPoint()));
    });
    c.addMethod("removeWall:", [self](fw::Object* o, const fw::Arguments& a) {
        self(o)->walls->removeObjectIdenticalTo(a.at(0));
        return fw::Value();
    });
    c.addMethod("addWall:", [self](fw::Object* o, const fw::Arguments& a) {
        self(o)->walls->addObject(a.at(0));
        return fw::Value();
    });
    c.addMethod("containsNodeUnique:", [self](fw::Object* o, const fw::Arguments& a) {
        for (const fw::Value& n : *self(o)->roomNodes)
            if (n.as<TestItem>()->unique == a.at(0).toString())
                return fw::Value(true);
        return fw::Value(false);
    });
    c.addMethod("containsWall:", [self](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(self(o)->walls->indexOfObjectIdenticalTo(a.at(0)) != fw::Array::NotFound);
    });
    c.addMethod("containsNode:", [self](fw::Object* o, const fw::Arguments& a) {
        return fw::Value(self(o)->roomNodes->indexOfObjectIdenticalTo(a.at(0)) != fw::Array::NotFound);
    });
    c.addProperty("nodes", [self](fw::Object* o) { return fw::Value(self(o)->roomNodes); });
}
FW_DEFINE_CLASS_WITH(TestItem, fw::Object, fw::NotArchivable, setupTestItem)
