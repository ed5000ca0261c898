#include "BuildingFixture.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/RoomUpdater.h"

#include "Classes/Building/FloorItemFactory.h"

#include <map>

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
    flag("isDockedToWall", &TestItem::isDockedToWall);
    flag("isExteriorGap", &TestItem::isExteriorGap);
    // A deleted plan object is no longer valid.
    c.addMethod("prepareDelete", [self](fw::Object* o, const fw::Arguments&) {
        self(o)->isValid = false;
        return fw::Value();
    });
    c.addProperty("walls", [self](fw::Object* o) { return fw::Value(self(o)->walls); });
    c.addProperty("gaps", [self](fw::Object* o) { return fw::Value(self(o)->gaps); });
    c.addProperty("originNode", [self](fw::Object* o) { return fw::Value(self(o)->originNode); });
    c.addProperty("destinationNode", [self](fw::Object* o) { return fw::Value(self(o)->destinationNode); });
    c.addProperty("room", [self](fw::Object* o) { return fw::Value(self(o)->room); });
    c.addProperty("wallType", [self](fw::Object* o) { return fw::Value(self(o)->wallType); });
    c.addProperty("closeBounds", [self](fw::Object* o) { return fw::Value(self(o)->bounds); });
    c.addProperty("origin", [self](fw::Object* o) { return fw::Value(self(o)->bounds.origin); });
    c.addProperty("properties", [self](fw::Object* o) { return fw::Value(self(o)->properties); });
    c.addProperty("centerPoint", [self](fw::Object* o) {
        const fw::Rect& r = self(o)->bounds;
        return fw::Value(fw::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    });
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

namespace {
// Factories of creatable stand-ins: each makes a KindItem of the class in its slot.
fw::Class* creatableKinds[8] = {};
template <int I>
fw::Object* makeKindAt()
{
    auto* item = new KindItem;
    item->kind = creatableKinds[I];
    return item;
}
const fw::Class::Factory kindFactories[8] = {makeKindAt<0>, makeKindAt<1>, makeKindAt<2>, makeKindAt<3>,
                                             makeKindAt<4>, makeKindAt<5>, makeKindAt<6>, makeKindAt<7>};
}  // namespace

fw::Class* standInClass(const char* name, bool creatable, const fw::Class* superclass)
{
    static std::map<QString, fw::Class*> made;
    static int creatableCount = 0;
    const QString n = QString::fromLatin1(name);
    if (auto it = made.find(n); it != made.end())
        return it->second;
    if (fw::Class::classNamed(n) || (creatable && creatableCount == 8))
        return nullptr;
    const int slot = creatable ? creatableCount++ : -1;
    auto* c = new fw::Class(name, superclass ? superclass : &TestItem::staticClass(),
                            creatable ? kindFactories[slot] : nullptr, false);
    if (creatable)
        creatableKinds[slot] = c;
    made[n] = c;
    return c;
}

PlanKinds::PlanKinds()
    : gap(standInClass("Gap")),
      door(gap ? standInClass("Door", false, gap) : nullptr),
      furniture(standInClass("Furniture")),
      stair(furniture ? standInClass("Stair", false, furniture) : nullptr),
      camera(standInClass("CameraRep"))
{
}

bool PlanKinds::available() const { return gap && door && furniture && stair && camera; }

PlanGraph::PlanGraph(Floor* f, int nodeCount, std::initializer_list<std::pair<int, int>> connections) : floor(f)
{
    AccessorFloor a(f, AccessorReason::EditCommand, true);
    for (int i = 0; i < nodeCount; ++i)
        nodes.emplace_back(static_cast<Node*>(
            FloorItemFactory::createNode(fw::Point(100.0 * i, 100.0 * (i % 2)), nullptr, 250, false, a)));
    for (const auto& [from, to] : connections)
        walls.emplace_back(static_cast<Wall*>(
            FloorItemFactory::createWall(nodes.at(from).get(), nodes.at(to).get(), nullptr, false, a)));
}

std::vector<fw::Object*> buildRoomGrid(Floor* floor, int columns, int rows, double w, double h)
{
    AccessorFloor a(floor, AccessorReason::EditCommand, true);
    std::vector<Node*> grid;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            grid.push_back(static_cast<Node*>(FloorItemFactory::createNode(fw::Point(c * w, r * h), nullptr, 250, false, a)));
    auto at = [&](int r, int c) { return grid[size_t(r * (columns + 1) + c)]; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            if (c < columns)
                FloorItemFactory::createWall(at(r, c), at(r, c + 1), nullptr, false, a);
            if (r < rows)
                FloorItemFactory::createWall(at(r, c), at(r + 1, c), nullptr, false, a);
        }
    RoomUpdater::updateRooms(a);
    std::vector<fw::Object*> rooms;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            rooms.push_back(CeilingForPoint(a, floor, (c + 0.5) * w, (r + 0.5) * h));
    return rooms;
}

SideCeilings::SideCeilings(Floor* f) : floor(f), map(fw::make<WallToCeilingMap>())
{
    floor->floorRefs().wallToCeilingMap = map;
}

SideCeilings::~SideCeilings() { floor->floorRefs().wallToCeilingMap = fw::make<WallToCeilingMap>(); }

void SideCeilings::set(const Wall* wall, const QString& left, const QString& right)
{
    if (!left.isEmpty())
        map->setLeftSideCeilingUnique(left, wall->unique());
    if (!right.isEmpty())
        map->setRightSideCeilingUnique(right, wall->unique());
}
