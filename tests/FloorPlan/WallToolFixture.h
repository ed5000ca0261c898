#pragma once
// A floor view with its standard managers over a document with an undo facade, whose wall tools
// are driven with synthesized mouse moves, clicks and keys; the wall split the tool asks for is
// made here as the split manager makes it (a node on the wall's line, both halves pasted from the
// wall's description, the wall deleted).

#include "FloorViewFixture.h"

#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Characteristic.h"
#include "Classes/FloorPlan/AlignManager.h"
#include "Classes/FloorPlan/WallTool.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

#include <string>
#include <vector>

class WTTestDocument : public FVTestDocument {
public:
    UndoFacade* undoFacade() override { return facade; }
    fw::UndoManager* undoManager() override { return undo; }
    ICharacteristicCache* characteristicCache() override { return cache; }
    UndoFacade* facade = nullptr;
    fw::UndoManager* undo = nullptr;
    ICharacteristicCache* cache = nullptr;
};

struct WTTestSplitting : IWallToolSplitting {
    Node* performSplitWall(Wall* wall, fw::Point point, AccessorFloor& accessor) override;
    int calls = 0;
};

struct WallToolFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;

    // A plan point at an offset from a corner of the visible part of the plan.
    fw::Point at(double x, double y) const { return fw::Point(corner.x + x, corner.y + y); }
    // Nodes and walls made outside the tool, without undo.
    Node* addNode(fw::Point p);
    Wall* addWall(Node* from, Node* to);

    fw::Point windowPoint(fw::Point model) const;
    void move(fw::Point p);
    void press(fw::Point p);
    void release(fw::Point p);
    void drag(fw::Point p);
    // A move to the point, then a press and a release there.
    void click(fw::Point p);
    void key(unsigned short keyCode);
    void selectTool(int index);
    int toolIndex() const;
    WallTool& wallTool();
    AlignManager& align() { return *view->alignManager(); }
    void undo() { facade->currentUndoManager()->undo(); }
    void redo() { facade->currentUndoManager()->redo(); }
    bool canUndo() { return facade->currentUndoManager()->canUndo(); }

    std::vector<Wall*> walls() const;
    std::vector<Node*> nodes() const;
    std::vector<Ceiling*> rooms() const;
    // The floor as the user sees it, sorted: what undo and redo must give back.
    std::string snapshot() const;

    fw::Point corner;
    WTTestDocument document;
    fw::Ref<fw::UndoManager> undoManager = fw::make<fw::UndoManager>();
    fw::Ref<UndoFacade> facade = fw::make<UndoFacade>();
    fw::Ref<CharacteristicCache> cache;
    fw::Ref<FloorViewDocument> fvDocument;
    fw::Ref<Building> building;
    Floor* floor = nullptr;
    fw::Ref<fw::Window> window;
    fw::Ref<fw::ScrollView> scrollView;
    fw::Ref<FloorView> view;
    WTTestSplitting splitting;
    std::unique_ptr<fw::Seam<IWallToolSplitting>::Scope> splittingScope;
    fw::LogCapture log;
};
