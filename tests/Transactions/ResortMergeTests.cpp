// The floor's resort at the end of a drag: the items whose levels changed, taken out of the list
// and merged back into the rest, stand as working out every level and a stable sort of the whole
// list place them; so does a list shuffled, which the resort sorts whole. Seeded random drags of the corners of a plan of rooms of unequal sizes (their
// ceilings' levels follow their areas), with cupboards of a few heights (equal levels, kept in
// the order they stood) raised, lowered and selected between the drags; the same with an object in
// the list that is not a plan item (it compares equal to everything before it), and with a
// cupboard listed twice.
#include "EditorFixture.h"

#include "Classes/Transactions/ACBehaviour_Doc.h"
#include "Classes/Transactions/IACBehaviour.h"

#include <random>

using namespace editor_test;

namespace {
struct ResortWorld : EditorWorld {
    // Rooms between these lines; corners inside are dragged.
    const std::vector<double> xs{0, 300, 520, 900, 1130, 1400}, ys{0, 250, 430, 700, 860};

    void plan()
    {
        build([&](AccessorFloor& a) {
            std::map<std::pair<size_t, size_t>, Node*> at;
            for (size_t i = 0; i < xs.size(); ++i)
                for (size_t j = 0; j < ys.size(); ++j)
                    at[{i, j}] = node(a, xs[i], ys[j]);
            for (size_t i = 0; i < xs.size(); ++i)
                for (size_t j = 0; j < ys.size(); ++j) {
                    if (i + 1 < xs.size())
                        wall(a, at[{i, j}], at[{i + 1, j}]);
                    if (j + 1 < ys.size())
                        wall(a, at[{i, j}], at[{i, j + 1}]);
                }
            for (size_t i = 0; i + 1 < xs.size(); ++i)
                for (size_t j = 0; j + 1 < ys.size(); j += 2)
                    cupboard(a, {xs[i] + 60, ys[j] + 60});
        });
        for (Node* n : nodes()) {
            const fw::Point p = n->origin();
            if (p.x > xs.front() && p.x < xs.back() && p.y > ys.front() && p.y < ys.back())
                inner.push_back(n);
        }
    }
    fw::Array& items() const { return *floor->floorRefs().items; }
    // The corner dragged in steps, each event under its own accessor; gives the list as it stood
    // before the release, whose update resorts it.
    std::vector<fw::Value> drag(Node* n, fw::Point by, int steps)
    {
        const fw::Point from = n->origin();
        for (int i = 1; i <= steps; ++i) {
            AccessorFloor a(floor, AccessorReason::MouseDragged, true);
            n->setValueForKeyPath(fw::Value(fw::Point(from.x + by.x * i / steps, from.y + by.y * i / steps)), "properties.origin");
            n->triggerWNCChange();
        }
        std::vector<fw::Value> before = items().values();
        AccessorFloor a(floor, AccessorReason::MouseUp, true);
        n->triggerWNCChange();
        return before;
    }
    // Every level worked out and the whole list, unless in order, sorted by a stable sort comparing
    // as the items do.
    std::vector<fw::Object*> wholeSort(std::vector<fw::Value> values)
    {
        AccessorFloor a(floor, AccessorReason::AdHocRead, false);
        for (const fw::Value& v : values)
            if (Selectable* s = v.as<Selectable>())
                s->calculateSortLevel(a.services.get());
        const auto less = [](const fw::Value& l, const fw::Value& r) {
            const Selectable* left = l.as<Selectable>();
            return left && left->compare(r.as<Selectable>()) < 0;
        };
        if (!std::is_sorted(values.begin(), values.end(), less))
            std::stable_sort(values.begin(), values.end(), less);
        return objects(values);
    }
    static std::vector<fw::Object*> objects(const std::vector<fw::Value>& values)
    {
        std::vector<fw::Object*> out;
        for (const fw::Value& v : values)
            out.push_back(v.toObject());
        return out;
    }
    static std::vector<float> levels(const std::vector<fw::Value>& values)
    {
        std::vector<float> out;
        for (const fw::Value& v : values)
            out.push_back(v.as<Selectable>() ? v.as<Selectable>()->sortLevel() : -1.0f);
        return out;
    }

    std::vector<Node*> inner;
};

struct ResortCase {
    const char* name;
    std::function<void(ResortWorld&, std::mt19937&)> list;  // added to what the list holds
    bool merges;                                              // a resort may merge
};

const ResortCase kResortCases[] = {
    {"plan items only", [](ResortWorld&, std::mt19937&) {}, true},
    {"a cupboard listed twice", [](ResortWorld& w, std::mt19937&) { w.items().addObject(fw::Value(w.furnitures()[1])); }, true},
    {"an object that is not a plan item",
     [](ResortWorld& w, std::mt19937& random) {
         static const fw::Ref<fw::Object> other = fw::make<fw::Dictionary>();
         w.items().insertObject(fw::Value(other.get()),
                                std::uniform_int_distribution<qint64>(0, w.items().count())(random));
     },
     false},
};
}  // namespace

TEST_F(ResortWorld, ADragsResortMergesTheMovedItemsBackWhereSortingTheWholeListPutsThem)
{
    fw::LogCapture quiet;  // the object that is not a plan item is named by the queries passing it
    plan();
    ASSERT_GE(inner.size(), 12u);
    const std::vector<Furniture*> cupboards = furnitures();
    ASSERT_GE(cupboards.size(), 10u);
    const std::vector<float> heights{80, 100, 120};
    std::vector<fw::Point> home;
    for (Node* n : inner)
        home.push_back(n->origin());
    // Each case adds to what the one before listed.
    for (const ResortCase& c : kResortCases) {
        std::mt19937 listing(11);
        c.list(*this, listing);
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            // The list shuffled: the first drag's resort sorts all of it.
            std::vector<fw::Value> shuffled = items().values();
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            items().setArray(fw::Array(shuffled));
            std::uniform_int_distribution<size_t> corner(0, inner.size() - 1), cupboard(0, cupboards.size() - 1);
            std::uniform_int_distribution<int> dx(-70, 70), dy(-50, 50), steps(1, 3), edits(0, 3);
            size_t merged = 0;
            for (int round = 0; round < 16; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                // Cupboards raised, lowered, selected or let go before the drag.
                for (int e = edits(random); e > 0; --e) {
                    Furniture* f = cupboards[cupboard(random)];
                    if (random() % 3)
                        f->properties()->setObject(fw::Value(heights[random() % heights.size()]), "height");
                    else if (f->isSelected())
                        f->markAsDeselected();
                    else
                        f->markAsSelected();
                }
                // To a place near where the corner was built, so that no room's walls cross.
                const size_t k = corner(random);
                const fw::Point to(home[k].x + dx(random), home[k].y + dy(random));
                const fw::Point from = inner[k]->origin();
                const std::vector<fw::Value> before = drag(inner[k], fw::Point(to.x - from.x, to.y - from.y), steps(random));
                const std::vector<fw::Value> after = items().values();
                const size_t written = ACBehaviour_Lists::placesWrittenByLastResort();
                std::vector<fw::Object*> had = objects(before), has = objects(after);
                ASSERT_TRUE(std::is_permutation(has.begin(), has.end(), had.begin(), had.end()))
                    << "the drag made or took items";
                const std::vector<float> held = levels(after);
                EXPECT_EQ(has, wholeSort(before));
                EXPECT_EQ(held, levels(after));  // the resort left every level as working it out gives
                if (written > 0 && written < after.size())
                    ++merged;
                if (!c.merges) {
                    EXPECT_TRUE(written == 0 || written == after.size()) << written << " of " << after.size();
                }
            }
            if (c.merges) {
                EXPECT_GT(merged, 0u);  // some resorts did merge
            }
        }
    }
}
