// A long seeded sequence of plan edits through the editor's undo commands, undone to the start
// and redone to the end, gives back the document byte for byte at both ends, and at every step
// the plan the user sees (walls, nodes, openings, furniture, rooms with their areas and corners)
// and every item's stored properties and saved order. Besides moves, resizes and turns the edits split walls, join loose ends to nodes and to
// walls, draw walls, join two walls at a node, place new furniture and openings and delete
// selections of walls, nodes, furniture and openings with the editor's delete command, each
// registering its step as the editor does.
#include "EditorHistoryEdits.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>

using namespace editor_test;

namespace {
// Where two states differ: the lines of each that the other lacks, each with the item it belongs to.
::testing::AssertionResult sameState(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    auto lines = [](const std::string& text) {
        std::multiset<std::string> out;
        std::string item, line;
        std::istringstream in(text);
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != ' ' && line[0] != '}')
                item = line.substr(0, line.find(" {"));
            out.insert(line[0] == ' ' ? item + ":" + line : line);
        }
        return out;
    };
    const std::multiset<std::string> a = lines(expected), b = lines(actual);
    std::vector<std::string> lost, gained;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(gained));
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const std::string& l : lost)
        failure << "\n  expected: " << l;
    for (const std::string& l : gained)
        failure << "\n  found:    " << l;
    return failure;
}

}  // namespace

TEST_P(EditorHistory, AThousandPlanEditsUndoneAndRedoneGiveBackBothDocumentsByteForByte)
{
    plan();
    const QByteArray start = archive();
    const std::string startState = storedState();
    std::vector<std::string> seen{snapshot()};
    std::vector<std::string> states{storedState()};

    int steps = 0;
    while (steps < 1000)
        if (edit()) {
            ++steps;
            ASSERT_EQ(documentUndo->undoCount(), steps) << "an edit of kind " << kinds.back() << " registered no one step";
            seen.push_back(snapshot());
            states.push_back(storedState());
        } else {
            kinds.pop_back();
        }
    const QByteArray end = archive();
    const std::string endState = storedState();
    ASSERT_NE(start, end);
    ASSERT_EQ(documentUndo->undoCount(), 1000);

    int undone = 0;
    while (documentUndo->canUndo()) {
        undo();
        ++undone;
        ASSERT_TRUE(sameState(seen[size_t(1000 - undone)], snapshot())) << "after undoing " << undone << ", an edit of kind " << kinds[size_t(1000 - undone)];
        ASSERT_TRUE(sameState(states[size_t(1000 - undone)], storedState())) << "after undoing " << undone << ", an edit of kind " << kinds[size_t(1000 - undone)];
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_TRUE(sameState(startState, storedState()));
    EXPECT_EQ(archive(), start);

    int redone = 0;
    while (documentUndo->canRedo() && redone < 1000) {
        redo();
        ++redone;
        ASSERT_TRUE(sameState(seen[size_t(redone)], snapshot())) << "after redoing " << redone << ", an edit of kind " << kinds[size_t(redone - 1)];
        ASSERT_TRUE(sameState(states[size_t(redone)], storedState())) << "after redoing " << redone << ", an edit of kind " << kinds[size_t(redone - 1)];
    }
    EXPECT_EQ(redone, 1000);
    EXPECT_EQ(snapshot(), seen.back());
    EXPECT_TRUE(sameState(endState, storedState()));
    EXPECT_EQ(archive(), end);
}

// The seeds found these faults, mended now: an "angle" key a gap never stored (1, 2, 4, 6, 8,
// 10), a re-made wall left at the end of the floor's list (2, 3, 4), a free origin rewritten by a
// loose end's join (1, 3, 4, 7, 12), a join's or a cut's openings off in the last bit after a
// redo or an undo (1, 3, 8, 12, 17), a -0 written back as 0 (29), a re-made loose end at the end
// of the node list (31), a room whose corners cross over each other keeping the area of an older
// shape (22). Beyond this range, 99 found the rooms of before kept after a drag, whose update is
// minor here, moved a node off another wall's line (mended as well).
// HISTORY_SEEDS=N runs seeds 1 to N instead (a longer search than every run can afford).
INSTANTIATE_TEST_SUITE_P(Seeds, EditorHistory, ::testing::Range(1u, historyLastSeed(36) + 1));
