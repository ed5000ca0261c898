#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/ModelQuery.h"
#include "Classes/Building/RoomUpdater.h"

#include "Classes/Building/FloorItemFactory.h"

#include <map>

FW_DEFINE_CLASS(TestItem, Selectable, fw::NotArchivable)

namespace {
// Factories of creatable stand-ins: each makes a KindItem of the class in its slot.
fw::Class* creatableKinds[8] = {};
template <int I>
fw::Object* makeKindAt()
{
    auto* item = new KindItem;
    item->initWithGraphicsLayer(nullptr);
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
