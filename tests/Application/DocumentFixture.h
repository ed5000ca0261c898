/*
 * Builds plans in code, reduces a document to comparable text lines, and gives every test its own
 * folder, preferences store and log capture. makePlannedDocument starts from makeNewDocument, then
 * draws one flat on each of two floors through drawFlat. snapshot walks the properties, the
 * building and its floors, and adds the rooms that roomsOf derives from nodes and walls, so a plan
 * can be compared before and after a save. Tests derive from DocumentTest, whose SetUp must run
 * before a document is made.
 */
#pragma once
// Documents with a plan built in code (two floors of walls that bound rooms, a virtual wall), saved
// into a temporary folder and read back.

#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorInternals.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/RoomFacade.h"
#include "Classes/Model/Intersection.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/AccessorFloor.h"

#include "GridPlan.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

// Runs init and then documentDidLoad. Tests that open a package don't use this helper, because
// their readFromURL call goes between those two steps.
inline fw::Ref<MyDocument> makeNewDocument()
{
    auto d = fw::make<MyDocument>();
    d->init();
    d->documentDidLoad();
    return d;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that can't be opened gives the same empty array as an empty file, so a caller that
    // compares two results also has to check that they hold something.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under the folder with its size: what a test compares to see that nothing changed.
inline QStringList treeListing(const QString& root)
{
    QStringList lines;
    // Hidden entries count as changes too, while the "." and ".." entries are left out.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        lines << entry + " " + QString::number(QFileInfo(entry).size());
    }
    // QDirIterator promises no order, so without the sort two listings of the same tree could
    // differ.
    lines.sort();
    return lines;
}

// A rectangle w × h at (x, y) split by an inner wall at x + split; a virtual wall across the right part.
inline void drawFlat(MyDocument& doc, Floor* floor, double x, double y, double w, double h, double split)
{
    // One accessor serves every factory call of the flat and ends with the function, so the next
    // flat opens its own.
    AccessorFloor accessor(floor, AccessorReason::EditCommand, true);
    const auto node = [&](double px, double py) {
        return static_cast<Node*>(FloorItemFactory::createNode(fw::Point(px, py), nullptr, 250, false, accessor));
    };
    const auto wall = [&](Node* a, Node* b, float width, bool isVirtual = false) {
        auto* wl = static_cast<Wall*>(FloorItemFactory::createWall(a, b, nullptr, isVirtual, accessor));
        // The factory's result is tested for null before it is used. A virtual wall keeps the
        // width it was created with, which leaves the 0 passed for g to k unused.
        if (wl && !isVirtual)
            wl->setLineWidth(width);
        return wl;
    };
    Node* a = node(x, y);
    Node* b = node(x + split, y);
    Node* c = node(x + w, y);
    Node* d = node(x + w, y + h);
    Node* e = node(x + split, y + h);
    Node* f = node(x, y + h);
    // g and k halve the inner wall and the right side. For the ground floor (900 × 600, split 400)
    // they lie at (400, 300) and (900, 300), and the walls through them are drawn in two pieces so
    // that each junction has a node.
    Node* g = node(x + split, y + h / 2);
    Node* k = node(x + w, y + h / 2);
    wall(a, b, 30);
    wall(b, c, 30);
    wall(c, k, 30);
    wall(k, d, 30);
    wall(d, e, 30);
    wall(e, f, 30);
    wall(f, a, 30);
    wall(b, g, 12);
    wall(g, e, 12);
    // On the ground floor this cuts the 500 × 600 right part into two halves, each 300 high.
    wall(g, k, 0, true);
    a->setValueForKeyPath(fw::Value(12.0f), "properties.offsetToFloor");
    (void)doc;
}

// A document with two floors, each with a flat.
inline fw::Ref<MyDocument> makePlannedDocument()
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    Floor* ground = doc->building()->selectedFloor();
    drawFlat(*doc, ground, 0, 0, 900, 600, 400);
    Floor* upper = nullptr;
    {
        // The block ends the document accessor before drawFlat opens a floor accessor on the new
        // floor.
        AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
        upper = doc->building()->createFloorAndDontSetupUndo(accessor, nullptr, nullptr, QString(), false, true);
    }
    drawFlat(*doc, upper, 100, 50, 700, 500, 300);
    // The two results are dropped; the calls matter because each moves its counter on.
    doc->nextRoomUniqueForGUI();
    doc->nextMConfigImporterRefUnique();
    doc->updateChangeCount(0);  // what the editing commands do
    return doc;
}

// Everything a floor's plan has, written down so that two plans can be compared.
struct PlanSnapshot {
    // Equality compares line by line, so the order and the number of lines count as well as their
    // text.
    std::vector<std::string> lines;
    bool operator==(const PlanSnapshot&) const = default;
};

inline std::string pointText(fw::Point p)
{
    char buf[64];
    // Three decimals hide tiny rounding differences: 400.0001 and 400 both print as 400.000.
    std::snprintf(buf, sizeof buf, "(%.3f,%.3f)", p.x, p.y);
    return buf;
}

// The rooms the room finder sees in the floor's nodes and walls, as sorted lists of node uniques.
inline std::vector<std::string> roomsOf(Floor* floor)
{
    std::vector<IRoomNode*> nodes;
    for (const fw::Value& v : *floor->floorInternals().nodes)
        nodes.push_back(v.as<Node>());
    std::vector<IRoomWall*> walls;
    for (const fw::Value& v : *floor->floorInternals().walls)
        walls.push_back(v.as<Wall>());
    std::vector<std::string> rooms;
    for (const auto& [key, room] : RoomFacade::roomsForNodes(nodes, walls)) {
        std::vector<std::string> uniques;
        for (const auto& n : room->nodes())
            uniques.push_back(dynamic_cast<Node*>(n.get())->unique().toStdString());
        // Sorting the uniques here and the rooms below makes the text independent of the order in
        // which the finder returns them: nodes 103, 101, 102 give "101 102 103 ". The order is
        // that of strings, not numbers, which is enough for comparing.
        std::sort(uniques.begin(), uniques.end());
        std::string text;
        for (const auto& u : uniques)
            text += u + " ";
        rooms.push_back(text);
    }
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

// Floors, nodes and walls are written in list order, so a reordered list shows up as a difference;
// only the rooms are sorted.
inline PlanSnapshot snapshot(MyDocument& doc)
{
    PlanSnapshot s;
    const auto add = [&](const std::string& line) { s.lines.push_back(line); };
    for (const QString& key : doc.properties()->allKeys())
        add("property " + key.toStdString() + "=" + doc.properties()->objectForKey(key).description().toStdString());
    Building* b = doc.building();
    add("building " + b->properties()->description().toStdString());
    add("selected " + b->selectedFloor()->unique().toStdString());
    for (const fw::Value& fv : *b->floors()) {
        Floor* f = fv.as<Floor>();
        add("floor " + f->unique().toStdString() + " " + f->properties()->description().toStdString());
        for (const fw::Value& v : *f->floorInternals().nodes) {
            auto* n = v.as<Node>();
            add("node " + n->unique().toStdString() + " " + pointText(n->origin()) + " " +
                n->properties()->description().toStdString());
        }
        for (const fw::Value& v : *f->floorInternals().walls) {
            auto* w = v.as<Wall>();
            std::string corners;
            // The corner points add the wall's computed geometry, so a wall with equal properties
            // but different joints still differs.
            for (const auto& c : w->intersections(nullptr))
                corners += pointText(c->origin());
            add(std::string(w->isVirtualWall() ? "virtual " : "wall ") + w->unique().toStdString() + " " +
                w->originNode()->unique().toStdString() + "-" + w->destinationNode()->unique().toStdString() + " " +
                w->properties()->description().toStdString() + " " + corners);
        }
        // Gaps and furniture are only counted; a change inside one of them doesn't show here.
        add("gaps " + std::to_string(f->floorInternals().gaps->count()) + " furniture " +
            std::to_string(f->floorInternals().furnitures->count()));
        for (const std::string& room : roomsOf(f))
            add("room " + room);
    }
    return s;
}

struct DocumentTest : ::testing::Test {
    void SetUp() override
    {
        // Comes before any document is made, because a new document takes remembered values such
        // as navMode from the user defaults.
        fw::UserDefaults::useIsolatedStore();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // A developer's look at what a test wrote: DOMOVIA_KEEP_TEST_PACKAGES names where it goes.
        const QString keep = qEnvironmentVariable("DOMOVIA_KEEP_TEST_PACKAGES");
        // The copy has to happen here, while the folder still exists: the members are destroyed
        // after TearDown. Each test gets a subfolder under its own name, and an unset or empty
        // variable copies nothing.
        if (!keep.isEmpty())
            TmpDirAccess::copyTree(folder.path(),
                                   keep + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir folder;
    // Captures from before SetUp until the fixture is destroyed, so a test can ask about lines
    // logged at any point in it.
    fw::LogCapture quiet;
};
