#pragma once
// A document with an undo facade and a floor of real walls, nodes, doors, windows and furniture
// made through floor accessors and the item factory, with its rooms found at each commit, for
// the editor's undo commands. Every edit runs as one event under its own accessor; a snapshot
// of the floor (walls, nodes, openings, furniture, rooms with their areas and corners) compares
// states across undo and redo.

#include "../Furniture/FurnitureFixture.h"
#include "../Walls/WallTestDocument.h"

#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/Room.h"
#include "Classes/Model/DoorWindow.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Node.h"
#include "Classes/FloorPlan/MergeManager.h"
#include "Classes/FloorPlan/SplitManager.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/CopyPasteManager.h"
#include "Classes/Transactions/GapGeometrics.h"
#include "Classes/Transactions/UndoEditorSeams.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoGapUtils.h"
#include "Classes/Transactions/UndoMoveUtils.h"
#include "Classes/Transactions/UndoNodeCommands.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor_test {

class EditorDocument : public WallTestDocument {
public:
    UndoFacade* undoFacade() override { return facade; }
    fw::UndoManager* undoManager() override { return documentUndo; }
    ICharacteristicCache* characteristicCache() override { return cache; }
    CopyPasteManager* copyPasteManager() override { return manager; }
    UndoFacade* facade = nullptr;
    fw::UndoManager* documentUndo = nullptr;
    ICharacteristicCache* cache = nullptr;
    CopyPasteManager* manager = nullptr;  // the delete command's, where a test gives one
};

// Counts the change notices of the key paths it watches on one object while it lives.
struct WriteCounter : fw::Object {
    WriteCounter() = default;
    static fw::Ref<WriteCounter> watch(fw::Object* object, std::initializer_list<const char*> keyPaths)
    {
        auto c = fw::make<WriteCounter>();
        c->object = object;
        for (const char* k : keyPaths) {
            c->keyPaths.push_back(k);
            object->addObserver(c.get(), k, 0, nullptr);
        }
        return c;
    }
    void stop()
    {
        for (const QString& k : keyPaths)
            object->removeObserver(this, k);
        keyPaths.clear();
    }
    void observeValueForKeyPath(const QString&, fw::Object*, const fw::Dictionary&, void*) override { ++count; }
    fw::Object* object = nullptr;
    std::vector<QString> keyPaths;
    int count = 0;
};

struct EditorWorld : ::testing::Test {
    void SetUp() override
    {
        fw::UserDefaults::useIsolatedStore();
        facade->initWithUndoManager(documentUndo.get());
        document.facade = facade.get();
        document.documentUndo = documentUndo.get();
        {
            AccessorDoc accessor(&document, AccessorReason::DocumentInit, true);
            building = Building::buildingWithAccessor(accessor);
        }
        cache = fw::make<CharacteristicCache>();
        cache->setBuilding(building.get());
        document.cache = cache.get();
        {
            AccessorDoc accessor(&document, AccessorReason::EditCommand, true);
            floor = building->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
        }
    }
    void TearDown() override
    {
        documentUndo->removeAllActions();
        for (const fw::Value& f : *building->floors())
            for (fw::Array* list :
                 {f.as<Floor>()->floorRefs().ceilings.get(), f.as<Floor>()->floorRefs().ceilingGroups.get()})
                for (const fw::Value& s : *list)
                    if (auto* surface = s.as<CSelectable>())
                        surface->unregisterItemKVO();
        document.manager = nullptr;
        deleter = nullptr;
        document.building_ = nullptr;
        building = nullptr;
    }

    // One user action on the floor: its own floor accessor, then the end of its event.
    template <class Edit>
    void act(Edit edit)
    {
        {
            AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
            edit(accessor);
        }
        facade->currentUndoManager()->endEventGroup();
    }
    // Building the plan, without undo.
    template <class Edit>
    void build(Edit edit)
    {
        AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
        edit(accessor);
    }
    void undo() { facade->currentUndoManager()->undo(); }
    void redo() { facade->currentUndoManager()->redo(); }

    Node* node(AccessorFloor& a, double x, double y)
    {
        return static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
    }
    Wall* wall(AccessorFloor& a, Node* from, Node* to)
    {
        return static_cast<Wall*>(FloorItemFactory::createWall(from, to, nullptr, false, a));
    }
    Window* window(AccessorFloor& a, Wall* w, fw::Point at)
    {
        return static_cast<Window*>(FloorItemFactory::createWindow(at, true, nullptr, "Window", "Models:TestWindow.xml",
                                                                   nullptr, w, a));
    }
    Door* door(AccessorFloor& a, Wall* w, fw::Point at)
    {
        return static_cast<Door*>(
            FloorItemFactory::createDoor(at, true, nullptr, "Door", "Models:TestDoor.xml", nullptr, w, a));
    }
    Furniture* cupboard(AccessorFloor& a, fw::Point at)
    {
        return static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", nullptr, "Cupboard", at, nullptr, false, false, nullptr, nullptr, a));
    }
    // A closed room of four walls from (x, y), w by h; the walls in order: top, right, bottom, left.
    std::vector<Wall*> room(AccessorFloor& a, double x, double y, double w, double h)
    {
        Node* p = node(a, x, y);
        Node* q = node(a, x + w, y);
        Node* r = node(a, x + w, y + h);
        Node* s = node(a, x, y + h);
        return {wall(a, p, q), wall(a, q, r), wall(a, r, s), wall(a, s, p)};
    }

    template <class T>
    std::vector<T*> itemsOf(fw::Array* list) const
    {
        std::vector<T*> out;
        for (const fw::Value& v : *list)
            if (T* t = v.as<T>())
                out.push_back(t);
        return out;
    }
    std::vector<Wall*> walls() const { return itemsOf<Wall>(floor->floorInternals().walls.get()); }
    std::vector<Node*> nodes() const { return itemsOf<Node>(floor->floorInternals().nodes.get()); }
    std::vector<Gap*> gaps() const { return itemsOf<Gap>(floor->floorInternals().gaps.get()); }
    std::vector<Furniture*> furnitures() const { return itemsOf<Furniture>(floor->floorInternals().furnitures.get()); }
    std::vector<Ceiling*> ceilings() const { return itemsOf<Ceiling>(floor->floorRefs().ceilings.get()); }

    // Thousands of snapshots a history: each is written into one buffer, its lines sorted as
    // views of it, with no text formatted through printf or a QString on the way.
    static void appendNum(std::string& out, double v)
    {
        char text[64];
        // Fixed with three decimals reads as printf's "%.3f".
        const auto r = std::to_chars(text, text + sizeof text, std::fabs(v) < 5e-4 ? 0.0 : v, std::chars_format::fixed, 3);
        out.append(text, r.ec == std::errc() ? r.ptr : text);
    }
    // As toStdString() writes it; uniques and class names are ASCII, which needs no conversion.
    static void appendText(std::string& out, const QString& s)
    {
        const qsizetype start = qsizetype(out.size());
        for (const QChar c : s) {
            if (c.unicode() >= 0x80) {
                out.resize(size_t(start));
                out += s.toStdString();
                return;
            }
            out += char(c.unicode());
        }
    }
    static void appendPt(std::string& out, fw::Point p)
    {
        out += '(';
        appendNum(out, p.x);
        out += ',';
        appendNum(out, p.y);
        out += ')';
    }
    static std::string num(double v)
    {
        std::string out;
        appendNum(out, v);
        return out;
    }
    static std::string pt(fw::Point p)
    {
        std::string out;
        appendPt(out, p);
        return out;
    }
    // Entries written one after another into one text, then given out sorted, each followed by a
    // line break.
    struct SortedLines {
        std::string text;
        std::vector<std::pair<size_t, size_t>> spans;
        size_t from = 0;
        SortedLines() { text.reserve(16384); }
        std::string& startLine()
        {
            from = text.size();
            return text;
        }
        void endLine() { spans.emplace_back(from, text.size() - from); }
        void appendTo(std::string& out) const
        {
            std::vector<std::string_view> lines;
            lines.reserve(spans.size());
            for (const auto& [at, length] : spans)
                lines.emplace_back(text.data() + at, length);
            std::sort(lines.begin(), lines.end());
            out.reserve(out.size() + text.size() + lines.size());
            for (const std::string_view l : lines) {
                out += l;
                out += '\n';
            }
        }
    };

    // The floor as the user sees it, each kind sorted by unique: what undo must give back.
    std::string snapshot() const
    {
        SortedLines lines;
        for (Node* n : nodes()) {
            std::string& l = lines.startLine();
            l += "node ";
            appendText(l, n->unique());
            l += ' ';
            appendPt(l, n->origin());
            l += " walls ";
            l += std::to_string(n->walls().size());
            lines.endLine();
        }
        for (Wall* w : walls()) {
            std::string& l = lines.startLine();
            l += "wall ";
            appendText(l, w->unique());
            l += ' ';
            appendText(l, w->originNode()->unique());
            l += "->";
            appendText(l, w->destinationNode()->unique());
            l += " width ";
            appendNum(l, w->lineWidth());
            l += " delta ";
            appendNum(l, w->delta());
            l += " gaps";
            for (const fw::Value& g : *w->gaps()) {
                l += ' ';
                appendText(l, g.as<Gap>()->unique());
            }
            lines.endLine();
        }
        for (Gap* g : gaps()) {
            std::string& l = lines.startLine();
            l += "gap ";
            appendText(l, g->unique());
            l += ' ';
            appendText(l, g->className());
            l += ' ';
            appendPt(l, g->origin());
            l += ' ';
            appendNum(l, g->angle());
            l += " on ";
            if (g->isDockedToWall())
                appendText(l, g->wall()->unique());
            else
                l += '-';
            l += " size ";
            appendNum(l, g->size().width);
            lines.endLine();
        }
        for (Furniture* f : furnitures()) {
            std::string& l = lines.startLine();
            l += "furniture ";
            appendText(l, f->unique());
            l += ' ';
            appendPt(l, f->origin());
            l += ' ';
            appendNum(l, f->rotation());
            l += " size ";
            appendNum(l, f->size().width);
            l += 'x';
            appendNum(l, f->size().height);
            l += " h ";
            appendNum(l, f->floatForPropertyKey("height"));
            lines.endLine();
        }
        for (Ceiling* c : ceilings()) {
            std::string& l = lines.startLine();
            l += "room ";
            appendText(l, c->room()->unique());
            l += " area ";
            appendNum(l, c->area());
            l += " nodes ";
            l += cycle(*c->room());
            lines.endLine();
        }
        std::string out;
        lines.appendTo(out);
        return out;
    }
    // A room's nodes in their order round it, from the smallest unique on and towards its
    // smaller neighbour: the same cycle reads the same whichever node the room was found from.
    static std::string cycle(const Room& room)
    {
        std::vector<std::string> names;
        for (const RoomNodeRef& n : room.nodes())
            names.push_back(n->unique().toStdString());
        if (names.empty())
            return "-";
        const size_t count = names.size();
        const size_t first = size_t(std::min_element(names.begin(), names.end()) - names.begin());
        const bool forward = names[(first + 1) % count] <= names[(first + count - 1) % count];
        std::string out;
        for (size_t i = 0; i < count; ++i)
            out += (i ? "," : "") + names[forward ? (first + i) % count : (first + count - i) % count];
        return out;
    }
    // Every plan item's stored properties and links, each kind sorted by unique: where two
    // archives differ, this says which item and key.
    std::string storedState() const
    {
        SortedLines lines;
        auto add = [&](const char* kind, Selectable* s, auto links) {
            std::string& l = lines.startLine();
            l += kind;
            l += ' ';
            appendText(l, s->unique());
            links(l);
            l += ' ';
            appendText(l, s->properties()->description());
            lines.endLine();
        };
        const std::vector<Node*> nodeList = nodes();
        const std::vector<Wall*> wallList = walls();
        const std::vector<Gap*> gapList = gaps();
        const std::vector<Furniture*> furnitureList = furnitures();
        for (Node* n : nodeList)
            add("node", n, [](std::string&) {});
        for (Wall* w : wallList)
            add("wall", w, [&](std::string& l) {
                l += " gaps";
                for (const fw::Value& g : *w->gaps()) {
                    l += ' ';
                    appendText(l, g.as<Gap>()->unique());
                }
            });
        for (Gap* g : gapList)
            add("gap", g, [&](std::string& l) {
                if (g->isDockedToWall()) {
                    l += " on ";
                    appendText(l, g->wall()->unique());
                } else {
                    l += " free";
                }
            });
        for (Furniture* f : furnitureList)
            add("furniture", f, [](std::string&) {});
        std::string out;
        lines.appendTo(out);
        appendSavedOrder(out, nodeList, wallList, gapList, furnitureList);
        return out;
    }
    // The order the floor's lists and each node's walls are saved in, which the archive keeps.
    std::string savedOrder() const
    {
        std::string out;
        appendSavedOrder(out, nodes(), walls(), gaps(), furnitures());
        return out;
    }
    static void appendSavedOrder(std::string& out, const std::vector<Node*>& nodeList, const std::vector<Wall*>& wallList,
                                 const std::vector<Gap*>& gapList, const std::vector<Furniture*>& furnitureList)
    {
        auto names = [](std::string& to, const auto& items) {
            for (const auto& i : items) {
                to += ' ';
                appendText(to, i->unique());
            }
        };
        out += "order nodes";
        names(out, nodeList);
        out += "\norder walls";
        names(out, wallList);
        out += "\norder gaps";
        names(out, gapList);
        out += "\norder furniture";
        names(out, furnitureList);
        out += '\n';
        SortedLines lines;
        for (Node* n : nodeList) {
            std::string& l = lines.startLine();
            l += "order node ";
            appendText(l, n->unique());
            l += " walls";
            names(l, n->walls());
            lines.endLine();
        }
        lines.appendTo(out);
    }
    // What the drag code does while the mouse moves: the gaps of the moved walls follow them.
    void followingGaps(std::initializer_list<fw::Object*> items, AccessorFloor& a)
    {
        auto list = fw::make<fw::Array>();
        for (fw::Object* i : items)
            list->addObject(fw::Value(i));
        UndoMoveUtils::updateGapsForDraggingDependencies(*fw::Seam<IUndoEditorModel>::get().draggingDependencies(*list, a), a);
    }
    // The drag code's part: the begin values at mouse-down, the move, the command at mouse-up,
    // the begin values removed.
    void dragFurniture(Furniture* f, fw::Point by, float rotation)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(f);
            UndoMoveUtils::storeRotationAtBeginMoveObject(f);
            const fw::Point o = f->origin();
            f->setOrigin(fw::Point(o.x + by.x, o.y + by.y));
            f->setValueForKeyPath(fw::Value(rotation), "properties.rotation");
            facade->prepareUndoMoveFurniture(f, a);
            UndoMoveUtils::removeOriginAtBeginMoveObject(f);
            UndoMoveUtils::removeRotationAtBeginMoveObject(f);
        });
    }
    // A gap dragged to a point, into the wall given (null: left free).
    void dragGap(Gap* g, fw::Point to, Wall* into)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(g);
            UndoMoveUtils::storeWallUniqueAtBeginMoveGap(g);
            if (g->isDockedToWall() && g->wall() != into)
                g->undockFromWall(a.services.get());
            g->setOrigin(to);
            if (into && g->wall() != into)
                g->dockToWall(into, false, a.services.get());
            facade->prepareUndoMoveGap(g, a);
            UndoMoveUtils::removeOriginAtBeginMoveObject(g);
            UndoMoveUtils::removeWallUniqueAtBeginMoveGap(g);
        });
    }
    void dragWall(Wall* w, fw::Point by)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(w);
            UndoGapUtils::keepInfluencedGapPositions(w);
            for (Node* n : {w->originNode(), w->destinationNode()}) {
                n->translateAbout(by);
                n->triggerWNCChange();
            }
            followingGaps({w}, a);
            facade->prepareUndoMoveSelectable(w, UndoGapUtils::keptInfluencedGapPositions(w), a);
            UndoMoveUtils::removeOriginAtBeginMoveObject(w);
            UndoGapUtils::unkeepInfluencedGapPositions(w);
        });
    }
    // A node moved as the drag moves it: its rooms take the new corner, its walls' gaps follow.
    void moveDragged(Node* n, fw::Point by, AccessorFloor& a)
    {
        n->translateAbout(by);
        n->triggerWNCChange();
        followingGaps({n}, a);
    }
    void dragNode(Node* n, fw::Point by)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(n);
            UndoGapUtils::keepInfluencedGapPositions(n);
            moveDragged(n, by, a);
            facade->prepareUndoMoveNodeAndDontConnect(n, UndoMoveUtils::vectorForSelectable(n),
                                                      UndoGapUtils::keptInfluencedGapPositions(n), a);
            UndoMoveUtils::removeOriginAtBeginMoveObject(n);
            UndoGapUtils::unkeepInfluencedGapPositions(n);
        });
    }
    void dragSelection(const std::vector<fw::Object*>& items, fw::Point by)
    {
        act([&](AccessorFloor& a) {
            auto selection = fw::make<fw::Array>();
            for (fw::Object* i : items)
                selection->addObject(fw::Value(i));
            auto* first = static_cast<GraphicsBaseObject*>(items.front());
            const fw::Point begin = first->origin();
            UndoGapUtils::keepInfluencedGapPositionsForNSelectables(*selection, building.get());
            auto& model = fw::Seam<IUndoEditorModel>::get();
            const fw::Ref<fw::Dictionary> planes = model.keptRoomPlaneDescs(*selection, a);
            model.dragObjects(floor, *selection, by, a);
            const fw::Ref<fw::Array> dragged = model.draggingDependencies(*selection, a);
            for (const fw::Value& v : *dragged)
                v.as<Selectable>()->triggerWNCChange();
            UndoMoveUtils::updateGapsForDraggingDependencies(*dragged, a);
            facade->prepareUndoMoveSelectedItems(*selection, first, begin,
                                                 UndoGapUtils::keptInfluencedGapPositions(building.get()), planes.get(), a);
            UndoGapUtils::unkeepInfluencedGapPositions(building.get());
        });
    }
    // The editor's delete command on a selection: its undo step, then the deletion.
    void deleteSelected(const fw::Array& selection)
    {
        if (!deleter) {
            deleter = fw::make<CopyPasteManager>();
            deleter->initWithDocument(&document);
            document.manager = deleter.get();
        }
        act([&](AccessorFloor& a) {
            a.SetSelection(&selection);
            deleter->deleteSelection(a);
        });
    }
    // The split manager on the selected wall, one step; the new node.
    Node* splitSelected(Wall* w, fw::Point at)
    {
        Node* made = nullptr;
        act([&](AccessorFloor& a) {
            a.SetSelection(w);
            SplitManager splitter;
            splitter.splitAtPoint(at, a);
            made = a.newSelection && a.newSelection->count() == 1 ? a.newSelection->firstObject().as<Node>() : nullptr;
        });
        return made;
    }
    // The node connectors' part at a mouse-up (their setupUndo, then tryToConnectDraggedItems):
    // the undo step with the positions of the openings kept, then the connection.
    void connectToNode(Node* dragged, Node* anchor, const fw::Ref<fw::Dictionary>& positions, AccessorFloor& a)
    {
        Node* farEnd = dragged->walls().front()->counterPart(dragged);
        facade->prepareUndoMoveNodeAndConnectToNode(dragged, UndoMoveUtils::vectorForSelectable(dragged), anchor,
                                                    farEnd->unique(), positions, a);
        ASSERT_TRUE(MergeManager::performMergeFromMergable(dragged, anchor, false, a));
    }
    void connectToWall(Node* dragged, Wall* anchor, fw::Point begin, fw::Point at,
                       const fw::Ref<fw::Dictionary>& positions, AccessorFloor& a)
    {
        Wall* own = dragged->walls().front().get();
        Node* farEnd = own->counterPart(dragged);
        facade->prepareUndoMoveNodeAndConnectToWall(dragged, begin, anchor->cpdesc(a.services.get()).get(), own->unique(),
                                                    farEnd->unique(), positions, a);
        EXPECT_EQ(UndoMoveNodeAndConnectToWallBase::connectNodeToWall(dragged, anchor, at, true, a).size(), 2u);
    }
    // A free end already standing on its anchor, dropped: the begin origin the drag kept is given.
    void dropOnNode(Node* dragged, Node* anchor, fw::Point begin)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(dragged, begin);
            Node* farEnd = dragged->walls().front()->counterPart(dragged);
            connectToNode(dragged, anchor, UndoGapUtils::unkeptInfluencedGapPositions(farEnd), a);
        });
    }
    void dropOnWall(Node* dragged, Wall* anchor, fw::Point begin, fw::Point at)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(dragged, begin);
            Node* farEnd = dragged->walls().front()->counterPart(dragged);
            connectToWall(dragged, anchor, begin, at, UndoGapUtils::unkeptInfluencedGapPositions(farEnd), a);
            UndoMoveUtils::removeOriginAtBeginMoveObject(dragged);
        });
    }
    // A free end dragged the whole way as the drag tool does it: at mouse-down the begin origin and
    // the positions of the openings the end influences are kept (Node::beginMoveObject), the end
    // moves with its wall's openings following, and the drop connects it; the kept values go at
    // the drag's end (Node::finalizeNodeDragWithNodeMergeDragManager).
    void dragOntoNode(Node* dragged, Node* anchor)
    {
        act([&](AccessorFloor& a) {
            UndoMoveUtils::storeOriginAtBeginMoveObject(dragged);
            UndoGapUtils::keepInfluencedGapPositions(dragged);
            const fw::Point from = dragged->origin(), to = anchor->origin();
            moveDragged(dragged, fw::Point(to.x - from.x, to.y - from.y), a);
            connectToNode(dragged, anchor, UndoGapUtils::keptInfluencedGapPositions(dragged), a);
        });
    }
    void dragOntoWall(Node* dragged, Wall* anchor, fw::Point at)
    {
        act([&](AccessorFloor& a) {
            const fw::Point from = dragged->origin();
            UndoMoveUtils::storeOriginAtBeginMoveObject(dragged);
            UndoGapUtils::keepInfluencedGapPositions(dragged);
            moveDragged(dragged, fw::Point(at.x - from.x, at.y - from.y), a);
            connectToWall(dragged, anchor, from, at, UndoGapUtils::keptInfluencedGapPositions(dragged), a);
            UndoGapUtils::unkeepInfluencedGapPositions(dragged);
            UndoMoveUtils::removeOriginAtBeginMoveObject(dragged);
        });
    }
    // Where a drawn wall ends: on a node, inside a wall (split there), or free at a point.
    struct End {
        Node* node = nullptr;
        Wall* split = nullptr;
        fw::Point at;
    };
    // The wall tool's part: each end made or found (the openings of a wall it splits recorded
    // first), the wall, then its one undo step.
    Wall* draw(End from, End to)
    {
        Wall* made = nullptr;
        act([&](AccessorFloor& a) {
            fw::Ref<fw::Object> descs[2];
            Node* ends[2] = {};
            End* both[2] = {&from, &to};
            auto placements = fw::make<fw::Dictionary>();
            for (int i = 0; i < 2; ++i) {
                End& e = *both[i];
                if (e.split) {
                    descs[i] = e.split->cpdesc(a.services.get());
                    placements->addEntriesFromDictionary(*GapPlacement::placementsOfWallGaps(e.split));
                    ends[i] = SplitManager::performSplitWall(e.split, e.at, a);
                } else {
                    ends[i] = e.node ? e.node : node(a, e.at.x, e.at.y);
                }
            }
            made = wall(a, ends[0], ends[1]);
            facade->prepareUndoWTNewWall(made, from.split, to.split, descs[0].get(), descs[1].get(), a, placements);
        });
        return made;
    }
    // Undo gives back the state of before, redo that of after, twice over.
    void expectRoundTrip(const std::string& before, const std::string& after)
    {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            undo();
            EXPECT_EQ(snapshot(), before);
            redo();
            EXPECT_EQ(snapshot(), after);
        }
    }
    // The plan, every item's stored state and the saved document, as one step must give them back.
    struct Saved {
        std::string plan, state;
        QByteArray document;
    };
    Saved saved() const { return {snapshot(), storedState(), archive()}; }
    void expectSavedRoundTrip(const Saved& before, const Saved& after)
    {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (const Saved* expected : {&before, &after}) {
                expected == &before ? undo() : redo();
                EXPECT_EQ(snapshot(), expected->plan);
                EXPECT_EQ(storedState(), expected->state);
                EXPECT_EQ(archive(), expected->document);
            }
        }
    }
    // The document as it would be saved.
    QByteArray archive() const
    {
        QString error;
        QByteArray bytes =
            fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(building.get())), &error);
        EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
        return bytes;
    }

    furniture_test::Library library;
    EditorDocument document;
    fw::Ref<Building> building;
    fw::Ref<CharacteristicCache> cache;
    fw::Ref<CopyPasteManager> deleter;  // made by the first delete
    Floor* floor = nullptr;
    fw::Ref<fw::UndoManager> documentUndo = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
    fw::LogCapture quiet;
};

}  // namespace editor_test
