#pragma once
// What the commands that delete and re-create walls and nodes share: uniques and copy
// descriptions of the items they name, the document's characteristic cache for re-creations,
// and re-creating descriptions on one floor with their uniques, connected to what exists.

#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CPDesc.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Model/IModelDocument.h"
#include "Classes/Transactions/UndoEditorSeams.h"

#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Selectable.h"
#include "Classes/Model/Wall.h"

#include <algorithm>
#include <vector>

namespace UndoGraphEditing {
using ::uniqueOf;
inline fw::Ref<CPDesc> descOf(fw::Object* item, AccessorDoc& accessor)
{
    auto* s = dynamic_cast<Selectable*>(item);
    return s ? fw::ref_cast<CPDesc>(s->cpdesc(accessor.services.get())) : fw::Ref<CPDesc>();
}
// The one floor unique a command asks to have selected.
inline fw::Ref<fw::Array> floorList(const QString& floorUnique)
{
    auto a = fw::make<fw::Array>();
    a->addObject(fw::Value(floorUnique));
    return a;
}
inline ICharacteristicCache* characteristicCache(AccessorDoc& accessor)
{
    return accessor.document ? accessor.document->characteristicCache() : nullptr;
}
// A floor accessor for the re-creations of one command, with the document's cache.
struct FloorEdit {
    FloorEdit(Floor* floor, AccessorDoc& document)
        : accessor(floor, AccessorReason::UndoRedo, true), cache(characteristicCache(document))
    {
        accessor.SetCharacteristicCache(cache);
    }
    fw::Ref<fw::Array> paste(const fw::Array* descs)
    {
        return CopyPasteManager::pasteItems(descs, true, true, cache, accessor);
    }
    AccessorFloor accessor;
    ICharacteristicCache* cache;
};
// Where a wall stands in the floor's list and in its two nodes' lists. The halves of a wall cut
// in two, or the wall the halves are joined into again, take over these places, so that undo
// and redo give back the saved order and not the re-made walls at the ends of the lists.
struct WallSlots {
    static qint64 indexIn(const WallList& walls, Wall* wall)
    {
        for (size_t i = 0; i < walls.size(); ++i)
            if (walls[i].get() == wall)
                return qint64(i);
        return -1;
    }
    static WallSlots of(Wall* wall, AccessorFloor& accessor)
    {
        WallSlots s;
        if (!wall || !wall->originNode() || !wall->destinationNode())
            return s;
        s.origin = fw::Ref<Node>(wall->originNode());
        s.destination = fw::Ref<Node>(wall->destinationNode());
        s.inFloor = accessor.newWalls->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(wall)));
        s.inOrigin = indexIn(s.origin->walls(), wall);
        s.inDestination = indexIn(s.destination->walls(), wall);
        return s;
    }
    // The two halves meeting at split, the one at origin first, before they are joined.
    static WallSlots ofHalves(Node* split, Node* origin, Node* destination, AccessorFloor& accessor)
    {
        WallSlots s;
        Wall *first = nullptr, *second = nullptr;
        for (const fw::Ref<Wall>& w : split ? split->walls() : WallList()) {
            if (w->counterPart(split) == origin)
                first = w.get();
            else if (w->counterPart(split) == destination)
                second = w.get();
        }
        if (!first || !second)
            return s;
        s.origin = fw::Ref<Node>(origin);
        s.destination = fw::Ref<Node>(destination);
        const qint64 a = accessor.newWalls->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(first)));
        const qint64 b = accessor.newWalls->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(second)));
        s.inFloor = a < 0 || b < 0 ? std::max(a, b) : std::min(a, b);
        s.inOrigin = indexIn(origin->walls(), first);
        s.inDestination = indexIn(destination->walls(), second);
        return s;
    }
    // atOrigin takes the origin's place and the floor's, atDestination the destination's and the
    // floor's next one (one wall may take both).
    void handOver(Wall* atOrigin, Wall* atDestination, AccessorFloor& accessor) const
    {
        if (!origin || !atOrigin || !atDestination)
            return;
        fw::Array& list = *accessor.newWalls;
        qint64 at = inFloor;
        std::vector<Wall*> moved{atOrigin};
        if (atDestination != atOrigin)
            moved.push_back(atDestination);
        for (Wall* w : moved) {
            const qint64 now = list.indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(w)));
            if (now < 0 || at < 0)
                continue;
            const fw::Ref<Wall> keep(w);
            list.removeObjectAtIndex(now);
            list.insertObject(fw::Value(static_cast<fw::Object*>(w)), std::min(at, qint64(list.count())));
            ++at;
        }
        accessor.StagedListsReordered();
        if (inOrigin >= 0)
            origin->moveWall(atOrigin, size_t(inOrigin));
        if (inDestination >= 0)
            destination->moveWall(atDestination, size_t(inDestination));
    }
    fw::Ref<Node> origin, destination;
    qint64 inFloor = -1, inOrigin = -1, inDestination = -1;
};
// Where a node and its walls stood, by unique: the node's place in the floor's list, the walls'
// places in the floor's list and in their nodes' lists, kept across steps (the items may be made
// again meanwhile). Items pasted again later take them back, each list in rising order, so that
// every item lands where it was.
struct WallPlaces {
    struct Place {
        QString wall;
        qint64 inFloor = -1, inOrigin = -1, inDestination = -1;
    };
    QString node;
    qint64 nodeInFloor = -1;
    std::vector<Place> places;
    // Only a floor accessor holds the lists being edited: under another one nothing is recorded.
    static WallPlaces of(Node* node, AccessorDoc& accessor)
    {
        auto* floorAccessor = dynamic_cast<AccessorFloor*>(&accessor);
        return floorAccessor ? of(node, *floorAccessor) : WallPlaces();
    }
    static WallPlaces of(Node* node, AccessorFloor& accessor)
    {
        WallPlaces p;
        if (!node)
            return p;
        p.node = node->unique();
        p.nodeInFloor = accessor.newNodes->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(node)));
        for (const fw::Ref<Wall>& w : node->walls())
            if (w->originNode() && w->destinationNode())
                p.places.push_back({w->unique(),
                                    accessor.newWalls->indexOfObjectIdenticalTo(fw::Value(static_cast<fw::Object*>(w.get()))),
                                    WallSlots::indexIn(w->originNode()->walls(), w.get()),
                                    WallSlots::indexIn(w->destinationNode()->walls(), w.get())});
        return p;
    }
    static void moveInList(fw::Array& list, fw::Object* item, qint64 at)
    {
        const qint64 now = list.indexOfObjectIdenticalTo(fw::Value(item));
        if (now < 0 || at < 0)
            return;
        const fw::Ref<fw::Object> keep(item);
        list.removeObjectAtIndex(now);
        list.insertObject(fw::Value(item), std::min(at, qint64(list.count())));
    }
    void restore(AccessorFloor& accessor, Floor* floor) const
    {
        auto& model = fw::Seam<IUndoEditorModel>::get();
        if (fw::Object* n = node.isEmpty() ? nullptr : model.nodeForUnique(node, accessor, floor))
            moveInList(*accessor.newNodes, n, nodeInFloor);
        struct Move {
            Wall* wall;
            Node* node;  // null: the floor's list
            qint64 at;
        };
        std::vector<Move> moves;
        for (const Place& p : places)
            if (auto* w = dynamic_cast<Wall*>(model.wallForUnique(p.wall, accessor, floor))) {
                moves.push_back({w, nullptr, p.inFloor});
                moves.push_back({w, w->originNode(), p.inOrigin});
                moves.push_back({w, w->destinationNode(), p.inDestination});
            }
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });
        accessor.StagedListsReordered();
        for (const Move& m : moves) {
            if (m.at < 0)
                continue;
            if (m.node)
                m.node->moveWall(m.wall, size_t(m.at));
            else
                moveInList(*accessor.newWalls, m.wall, m.at);
        }
    }
};
// Where the items a deletion takes stood, by unique: each node, wall, opening and piece of
// furniture in its floor's list, each wall in its two nodes' lists, and the whole placement of
// every opening that stood on a deleted wall or went itself. The paste that brings them back
// appends them and docks the openings afresh; put back in rising order, every item lands where
// it was and the saved document is the one of before.
struct ItemPlaces {
    enum class List { Nodes, Walls, Gaps, Furnitures, NodeWalls };
    struct Place {
        List list;
        QString unique, node;  // node: whose wall list, for NodeWalls
        qint64 at = -1;
    };
    struct OnFloor {
        QString floor;
        std::vector<Place> places;
        fw::Ref<fw::Dictionary> gaps = fw::make<fw::Dictionary>();
    };
    std::vector<OnFloor> floors;

    OnFloor& on(const QString& floor)
    {
        for (OnFloor& f : floors)
            if (f.floor == floor)
                return f;
        floors.push_back({floor, {}, fw::make<fw::Dictionary>()});
        return floors.back();
    }
    // The items the descriptions name, as they stand now (in the lists the accessor sees).
    static ItemPlaces of(const fw::Array& cpdescs, AccessorDoc& accessor)
    {
        ItemPlaces out;
        if (!accessor.behaviour)
            return out;
        auto& model = fw::Seam<IUndoEditorModel>::get();
        IACBehaviour& lists = *accessor.behaviour;
        auto index = [](fw::Array* list, fw::Object* item) {
            return list ? list->indexOfObjectIdenticalTo(fw::Value(item)) : qint64(-1);
        };
        for (const fw::Value& v : cpdescs) {
            const CPDesc* d = v.as<CPDesc>();
            Floor* floor = d ? model.floorForUnique(accessor, d->floorUnique()) : nullptr;
            fw::Object* item = floor ? model.selectableForUnique(d->unique(), d->srcClass(), accessor, floor) : nullptr;
            if (!item)
                continue;
            OnFloor& f = out.on(d->floorUnique());
            if (auto* n = dynamic_cast<Node*>(item)) {
                f.places.push_back({List::Nodes, n->unique(), {}, index(lists.NodesInFloor(floor), n)});
            } else if (auto* w = dynamic_cast<Wall*>(item)) {
                f.places.push_back({List::Walls, w->unique(), {}, index(lists.WallsInFloor(floor), w)});
                for (Node* n : {w->originNode(), w->destinationNode()})
                    if (n)
                        f.places.push_back({List::NodeWalls, w->unique(), n->unique(), WallSlots::indexIn(n->walls(), w)});
                f.gaps->addEntriesFromDictionary(*GapPlacement::placementsOfWallGaps(w));
            } else if (auto* g = dynamic_cast<Gap*>(item)) {
                f.places.push_back({List::Gaps, g->unique(), {}, index(lists.GapsInFloor(floor), g)});
                f.gaps->setObject(fw::Value(GapPlacement::placementOfGap(g)), g->unique());
            } else if (auto* fu = dynamic_cast<Furniture*>(item)) {
                f.places.push_back({List::Furnitures, fu->unique(), {}, index(lists.FurnituresInFloor(floor), fu)});
            }
        }
        return out;
    }
    // After the items were pasted again: each floor in a floor accessor of its own.
    void restore(AccessorDoc& accessor) const
    {
        auto& model = fw::Seam<IUndoEditorModel>::get();
        for (const OnFloor& f : floors) {
            Floor* floor = model.floorForUnique(accessor, f.floor);
            if (!floor)
                continue;
            AccessorFloor a(floor, AccessorReason::UndoRedo, true);
            std::vector<const Place*> sorted;
            for (const Place& p : f.places)
                if (p.at >= 0)
                    sorted.push_back(&p);
            std::stable_sort(sorted.begin(), sorted.end(), [](const Place* x, const Place* y) { return x->at < y->at; });
            a.StagedListsReordered();
            for (const Place* p : sorted) {
                switch (p->list) {
                case List::Nodes:
                    if (fw::Object* n = model.nodeForUnique(p->unique, a, floor))
                        WallPlaces::moveInList(*a.newNodes, n, p->at);
                    break;
                case List::Walls:
                    if (fw::Object* w = model.wallForUnique(p->unique, a, floor))
                        WallPlaces::moveInList(*a.newWalls, w, p->at);
                    break;
                case List::Gaps:
                    if (fw::Object* g = model.gapForUnique(p->unique, a, floor))
                        WallPlaces::moveInList(*a.newGaps, g, p->at);
                    break;
                case List::Furnitures:
                    if (fw::Object* fu = model.furnitureForUnique(p->unique, a, floor))
                        WallPlaces::moveInList(*a.newFurnitures, fu, p->at);
                    break;
                case List::NodeWalls: {
                    auto* n = dynamic_cast<Node*>(model.nodeForUnique(p->node, a, floor));
                    auto* w = dynamic_cast<Wall*>(model.wallForUnique(p->unique, a, floor));
                    if (n && w)
                        n->moveWall(w, size_t(p->at));
                    break;
                }
                }
            }
            if (!f.gaps->isEmpty())
                GapPlacement::restorePlacements(*f.gaps, a, floor);
        }
    }
};
// The halves re-made at split take over the places of the wall they replace.
inline void handOverToHalves(const WallSlots& places, fw::Object* split, AccessorFloor& accessor)
{
    auto* node = dynamic_cast<Node*>(split);
    if (!node || !places.origin)
        return;
    Wall *first = nullptr, *second = nullptr;
    for (const fw::Ref<Wall>& w : node->walls()) {
        if (w->counterPart(node) == places.origin.get())
            first = w.get();
        else if (w->counterPart(node) == places.destination.get())
            second = w.get();
    }
    places.handOver(first, second, accessor);
}
}  // namespace UndoGraphEditing
