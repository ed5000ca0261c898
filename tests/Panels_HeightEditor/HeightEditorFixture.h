#pragma once
// A document whose plan is drawn in code (rooms of four walls, free-standing walls), and the height
// editor made on it as the document makes it, without its sheet: its levels, stubs and handles.

#include "tests/Application/DocumentFixture.h"

#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Base/Metrics.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Building/StackDesc.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/Core/RunLoop.h"
#include "Platform/UI/UndoManager.h"

#include <cmath>

namespace heighteditor {

struct PanelDocument final : IGLPanelDocument {
    MyDocument* doc = nullptr;
    MyDocument* myDocument() override { return doc; }
    IModelDocument* modelDocument() override { return doc; }
    UndoFacade* undoFacade() override { return doc->undoFacadeObject(); }
    fw::Window* mainWindow() override { return nullptr; }
};

// The height over (x, y) of the plane through three points (x, y, h), solved in double.
inline double planeThrough(const fw::Point p[3], const double h[3], double x, double y)
{
    const double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    const double a = ((h[1] - h[0]) * (p[2].y - p[0].y) - (h[2] - h[0]) * (p[1].y - p[0].y)) / det;
    const double b = ((p[1].x - p[0].x) * (h[2] - h[0]) - (p[2].x - p[0].x) * (h[1] - h[0])) / det;
    return h[0] + a * (x - p[0].x) + b * (y - p[0].y);
}

// A case's name as a test name: its spaces as underscores.
inline std::string caseName(const char* name)
{
    std::string s = name;
    for (char& ch : s)
        if (ch == ' ')
            ch = '_';
    return s;
}

inline float heightOn(const PlaneDesc* plane, const fw::Point& p) { return PlaneHeightAt(plane->plane(), p.x, p.y); }

struct HeightEditorTest : DocumentTest {
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc = makeNewDocument();
        panelDoc.doc = doc.get();
        floor = doc->building()->selectedFloor();
    }
    void TearDown() override
    {
        // The panel's copy of the building gives its materials back while the document is there.
        if (editor) {
            AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
            editor->removeFromDocument(a);
        }
        editor = nullptr;
        fw::RunLoop::main().runFor(0.01);
        doc->undoFacadeObject()->currentUndoManager()->removeAllActions();
        doc = nullptr;
        DocumentTest::TearDown();
    }

    Node* node(Floor* f, AccessorFloor& a, double x, double y)
    {
        const auto key = std::make_tuple(f, x, y);
        if (auto it = nodes.find(key); it != nodes.end())
            return it->second;
        auto* n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
        nodes[key] = n;
        return n;
    }
    // A closed outline of walls through the points, on the floor.
    void outline(Floor* f, std::initializer_list<fw::Point> points)
    {
        AccessorFloor a(f, AccessorReason::EditCommand, true);
        const std::vector<fw::Point> p(points);
        for (size_t i = 0; i < p.size(); ++i) {
            const fw::Point q = p[(i + 1) % p.size()];
            FloorItemFactory::createWall(node(f, a, p[i].x, p[i].y), node(f, a, q.x, q.y), nullptr, false, a);
        }
    }
    void room(Floor* f, double x, double y, double w, double h)
    {
        outline(f, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    }
    Wall* freeWall(Floor* f, fw::Point from, fw::Point to)
    {
        AccessorFloor a(f, AccessorReason::EditCommand, true);
        return static_cast<Wall*>(FloorItemFactory::createWall(node(f, a, from.x, from.y), node(f, a, to.x, to.y), nullptr, false, a));
    }
    Floor* addFloor()
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        return doc->building()->createFloorAndDontSetupUndo(a, nullptr, nullptr, QString(), false, false);
    }
    std::vector<Ceiling*> ceilingsOf(Floor* f) const
    {
        std::vector<Ceiling*> list;
        for (const fw::Value& v : *f->floorRefs().ceilings)
            list.push_back(v.as<Ceiling>());
        return list;
    }

    SCEditorController* open(fw::Object* sender = nullptr)
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        editor = fw::make<SCEditorController>();
        editor->initWithDocument(&panelDoc, sender, a);
        editor->cinfoAnimator()->setClock([this] { return clockNow; });
        return editor.get();
    }
    // The glides of typed values move on by so many seconds of the editor's clock (one tick).
    void glideFor(double seconds)
    {
        clockNow += seconds;
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        editor->cinfoAnimator()->tick(a);
    }
    SCLevel* level(Floor* f) const { return editor->levelForFloorUnique(f->unique()); }
    EditingCeilingStub* ceilingStub(Floor* f, size_t i = 0) const { return level(f)->editingCeilingStubs().at(i).get(); }
    // The room's corners by their plan point (the room's own order otherwise).
    QString cornerAt(EditingCeilingStub* stub, fw::Point p) const
    {
        for (const auto& [key, n] : nodes)
            if (std::get<1>(key) == p.x && std::get<2>(key) == p.y && stub->usesNodeUnique(n->unique()))
                return n->unique();
        return QString();
    }
    void choose(EditingCeilingStub* stub, std::initializer_list<fw::Point> corners)
    {
        QStringList list;
        for (fw::Point p : corners)
            list.append(cornerAt(stub, p));
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        stub->triangleSelection()->setNodeUniquesAndDontSetupUndo(list, a);
    }
    template <class Work>
    auto with(Work work)
    {
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        return work(a);
    }

    fw::Ref<MyDocument> doc;
    PanelDocument panelDoc;
    Floor* floor = nullptr;
    fw::Ref<SCEditorController> editor;
    double clockNow = 1000;
    std::map<std::tuple<Floor*, double, double>, Node*> nodes;
};

}  // namespace heighteditor
