#pragma once
// Real plans of rooms built through a floor accessor and the item factory, with the document's
// characteristic cache, and the room updater run over them by hand (the update graph's room work
// is held off, so that each test sees what one run changes).

#include "BuildingFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/CeilingGroup.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Building/RoomUpdater.h"
#include "Classes/Transactions/UpdateGraphSeams.h"

#include "Platform/Core/Seam.h"

#include <map>

struct RoomPlanFixture : BuildingFixture {
    fw::Seam<IRoomUpdaters>::Scope roomsByHand{&IRoomUpdaters::absent()};
    void SetUp() override
    {
        BuildingFixture::SetUp();
        cache = fw::make<CharacteristicCache>();
        cache->setBuilding(building.get());
        document.characteristicCache_ = cache.get();
        floor = addFloor(true);
    }

    // A node at the point, made once per point.
    Node* node(AccessorFloor& a, double x, double y)
    {
        const auto key = std::make_pair(x, y);
        if (auto it = nodes.find(key); it != nodes.end())
            return it->second;
        auto* n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
        nodes[key] = n;
        return n;
    }
    Wall* wall(AccessorFloor& a, fw::Point from, fw::Point to, bool isVirtual = false)
    {
        return static_cast<Wall*>(FloorItemFactory::createWall(node(a, from.x, from.y), node(a, to.x, to.y), nullptr, isVirtual, a));
    }
    // Four walls round the rectangle between two corners.
    void box(AccessorFloor& a, fw::Point from, fw::Point to)
    {
        wall(a, from, {to.x, from.y});
        wall(a, {to.x, from.y}, to);
        wall(a, to, {from.x, to.y});
        wall(a, {from.x, to.y}, from);
    }
    // Columns x rows rooms of w x h, walls along the grid lines.
    void grid(AccessorFloor& a, int columns, int rows, double w = 300, double h = 400)
    {
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < columns; ++c)
                wall(a, {c * w, r * h}, {(c + 1) * w, r * h});
        for (int c = 0; c <= columns; ++c)
            for (int r = 0; r < rows; ++r)
                wall(a, {c * w, r * h}, {c * w, (r + 1) * h});
    }
    RoomUpdateCounts update()
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        return RoomUpdater::updateRooms(a);
    }
    std::vector<Ceiling*> ceilings() const
    {
        std::vector<Ceiling*> list;
        for (const fw::Value& v : *floor->floorRefs().ceilings)
            list.push_back(v.as<Ceiling>());
        return list;
    }
    std::vector<CeilingGroup*> groups() const
    {
        std::vector<CeilingGroup*> list;
        for (const fw::Value& v : *floor->floorRefs().ceilingGroups)
            list.push_back(v.as<CeilingGroup>());
        return list;
    }
    template <class S>
    static S* at(const std::vector<S*>& list, fw::Point p)
    {
        for (S* s : list)
            if (s->containsPoint(p))
                return s;
        return nullptr;
    }
    // The rooms a finding over the floor's nodes and walls as they stand gives.
    RoomDictionary roomsFromNothing() const
    {
        std::vector<IRoomNode*> all;
        std::vector<IRoomWall*> walls;
        for (const fw::Value& v : *floor->floorInternals().nodes)
            all.push_back(v.as<Node>());
        for (const fw::Value& v : *floor->floorInternals().walls)
            walls.push_back(v.as<Wall>());
        return RoomFacade::roomsForNodes(all, walls);
    }
    ItemToCGIDMap_Floor* ids() const { return dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get()); }
    CToCGMap* cToCG() const { return dynamic_cast<CToCGMap*>(floor->floorRefs().cToCGMap.get()); }

    fw::Ref<CharacteristicCache> cache;
    Floor* floor = nullptr;
    std::map<std::pair<double, double>, Node*> nodes;
};
