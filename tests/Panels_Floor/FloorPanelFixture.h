/*
 * Sets up a small building and drives the floor sheet over it. SetUp draws walls through an
 * accessor and lets the graph settle, addStorey stacks further floors, and open stores the sheet
 * in panel. After that, level and activeUniques read the sheet's stubs, while floorUniques and
 * archives read the building itself, so a test can compare the two sides before and after an edit,
 * an undo or a cancel. The helpers that read panel need open to have succeeded first.
 */
#pragma once
// A document with its window and a storey of two rooms, more storeys copied from it, and the floor
// properties sheet opened on it as the Building menu opens it.

#include "tests/3D/View/ViewFixture.h"

#include "Classes/Application/FloorPropertiesPanelSupport.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/Floor/EditingFloorStub.h"
#include "Classes/Panels/Floor/FPLevelDisplay.h"
#include "Classes/Panels/Floor/FPLevelRow.h"
#include "Classes/Panels/Floor/FloorPropertiesController.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Classes/Transactions/UndoFloorCommands.h"

#include "Platform/Archive/KeyedArchiver.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/UndoManager.h"

#include <map>

class FloorPanelTest : public viewtest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before doc is used.
        if (HasFatalFailure())
            return;
        building = doc->building();
        ground = building->selectedFloor();
        ASSERT_NE(ground, nullptr);
        {
            // The inner block ends the accessor's life before the graph settles.
            AccessorFloor a(ground, AccessorReason::EditCommand, true);
            const fw::Point c[6] = {{0, 0}, {300, 0}, {600, 0}, {600, 400}, {300, 400}, {0, 400}};
            // The modulo closes the outline: at i = 5 the wall runs from (0, 400) back to (0, 0).
            for (int i = 0; i < 6; ++i)
                wall(a, c[i], c[(i + 1) % 6]);
            // Both ends are already corners of the outline, so this wall joins it there and splits
            // 600 by 400 into two rooms of 300 by 400.
            wall(a, {300, 0}, {300, 400});
        }
        viewtest::settle(graph);
    }
    void TearDown() override
    {
        // The sheet is cancelled and released before the base class tears down; one that a test
        // has already closed has no snapshots and is not cancelled twice.
        if (panel && panel->snapshotCount() > 0)  // still open
            panel->doEndSheetCancel(nullptr);
        panel = nullptr;
        viewtest::settle(graph);
        DocumentTest::TearDown();
    }

    Wall* wall(AccessorFloor& a, fw::Point from, fw::Point to)
    {
        auto node = [&](fw::Point p) {
            // Looking up a new point inserts null, and the reference lets the created node fill
            // that entry. Walls meeting at a point thus share one node: (300, 0) is created once
            // and used by three walls.
            auto& n = nodes[{p.x, p.y}];
            if (!n)
                n = static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
            return n;
        };
        return static_cast<Wall*>(FloorItemFactory::createWall(node(from), node(to), nullptr, false, a));
    }
    // A storey on top with the items of the template that a duplicate keeps.
    Floor* addStorey(Floor* templateFloor)
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        Floor* f = building->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
        f->copyItemsFromTemplateFloor(templateFloor, a);
        // Announced only after the copy, so that whatever reacts finds the storey with its items.
        FloorStackDidChange(a, true);
        return f;
    }
    void open()
    {
        panel = fw::Ref<FloorPropertiesController>(FloorPropertiesController::openPanel(floorPanelDocumentOf(doc.get())));
        ASSERT_NE(panel, nullptr);
        viewtest::settle(graph);
    }
    EditingFloorStub* level(const QString& unique) const
    {
        // Null means either that no level has this unique or that it is not an FPLevelDisplay.
        auto* shown = dynamic_cast<FPLevelDisplay*>(panel->levelForUnique(unique));
        return shown ? shown->level() : nullptr;
    }
    QStringList activeUniques() const
    {
        QStringList out;
        for (EditingFloorStub* s : panel->floorStubs())
            out.append(s->unique());
        return out;
    }
    QStringList floorUniques() const
    {
        QStringList out;
        for (const fw::Value& v : *building->floors())
            out.append(v.as<Floor>()->unique());
        return out;
    }
    static QByteArray archiveOf(Floor* f) { return fw::KeyedArchiver::archivedDataWithRootObject(fw::Value(static_cast<fw::Object*>(f))); }
    std::map<QString, QByteArray> archives() const
    {
        std::map<QString, QByteArray> out;
        // Keyed by unique, so two results can be compared whatever the order of the storeys.
        for (const fw::Value& v : *building->floors())
            out[v.as<Floor>()->unique()] = archiveOf(v.as<Floor>());
        return out;
    }
    // Each user action is an event of its own, and so an undo group of its own.
    static void endEvent() { fw::Application::sharedApplication()->endOfEvent(); }
    UndoFacade* facade() const { return doc->undoFacadeObject(); }
    // The undo manager is asked for on each call, never kept, so the one current at that moment is
    // used.
    void undoInPanel() { facade()->currentUndoManager()->undo(); }
    void redoInPanel() { facade()->currentUndoManager()->redo(); }
    // An edit of a level's property as its field makes it: inside the edit bracket, undoable in the sheet.
    void edit(EditingFloorStub* s, const char* key, const fw::Value& value)
    {
        AccessorDoc a(doc.get(), AccessorReason::InspectorEditing, true);
        s->editDidBeginForKey(QString::fromLatin1(key), a.services.get());
        // The value goes through a key path, such as properties.defaultWallHeight, while the begin
        // and end calls take the bare key.
        s->setValueForKeyPath(value, QStringLiteral("properties.%1").arg(QString::fromLatin1(key)));
        s->editDidEndForKey(QString::fromLatin1(key), a.services.get());
    }

    Building* building = nullptr;
    Floor* ground = nullptr;
    // One node for each exact coordinate pair, shared by all calls of wall in a test.
    std::map<std::pair<double, double>, Node*> nodes;
    fw::Ref<FloorPropertiesController> panel;
};
