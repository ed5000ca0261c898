/*
 * Draws rooms and free walls into the document's storeys, opens the height editor on an object and
 * hands out its 3D view and rendered frames. Walls run between nodes looked up by plan point, so
 * walls that meet at a point share one node. The editor exists only after open(), which also ties
 * its animator to clockNow; frame() depends on that. TearDown ends the sheet before the base class
 * tears down.
 */
#pragma once
// The height editor opened in its sheet on a document with its window, as the Building menu opens
// it: its 3D view with the handles of the selected room, drawn offscreen.

#include "tests/3D/View/ViewFixture.h"

#include "Classes/Application/HeightEditorPanel.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Building/FloorRefs.h"
#include "Classes/Building/PlaneDesc.h"
#include "Classes/Model/Node.h"
#include "Classes/Model/Wall.h"
#include "Classes/Panels/HeightEditor/SCEditorController.h"
#include "Classes/Panels/HeightEditor/SCGLView.h"
#include "Classes/Panels/HeightEditor/SCSnapping.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Transactions/UndoFacade.h"

#include "Platform/UI/UndoManager.h"

#include <map>

namespace heightview {

class HeightViewTest : public viewtest::DocumentTest {
protected:
    void TearDown() override
    {
        // Null when the test never opened the editor or open() got no controller.
        if (editor)
            editor->doEndSheetCancel(nullptr);
        editor = nullptr;
        viewtest::settle(graph);
        DocumentTest::TearDown();
    }
    Node* node(AccessorFloor& a, fw::Point p)
    {
        // A reference into the map: the first lookup inserts a null slot, which the creation below
        // fills. Points match by exact doubles, and the selected storey picks the map, so keep the
        // selection unchanged while drawing.
        auto& n = (a.floor == doc->building()->selectedFloor() ? nodes : otherNodes[a.floor])[{p.x, p.y}];
        if (!n)
            n = static_cast<Node*>(FloorItemFactory::createNode(p, nullptr, 250, false, a));
        return n;
    }
    void room(double x, double y, double w, double h, Floor* on = nullptr)
    {
        Floor* f = on ? on : doc->building()->selectedFloor();
        AccessorFloor a(f, AccessorReason::EditCommand, true);
        // room(0, 0, 400, 300) gives (0,0), (400,0), (400,300), (0,300); the modulo below joins
        // the fourth corner back to the first and closes the outline.
        const fw::Point c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (int i = 0; i < 4; ++i)
            FloorItemFactory::createWall(node(a, c[i]), node(a, c[(i + 1) % 4]), nullptr, false, a);
    }
    Wall* freeWall(fw::Point from, fw::Point to)
    {
        AccessorFloor a(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
        return static_cast<Wall*>(FloorItemFactory::createWall(node(a, from), node(a, to), nullptr, false, a));
    }
    std::vector<Ceiling*> ceilings() const
    {
        std::vector<Ceiling*> list;
        for (const fw::Value& v : *doc->building()->selectedFloor()->floorRefs().ceilings)
            list.push_back(v.as<Ceiling>());
        return list;
    }
    // The editor on the room, its view drawn at the given size once the scene has settled.
    SCGLView* open(fw::Object* on)
    {
        {
            AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
            HeightEditorPanel::showSCEditorPanelWithFieSender(doc.get(), on, a);
        }
        editor = fw::Ref<SCEditorController>(HeightEditorPanel::scEditorControllerOf(doc.get()));
        if (!editor)
            return nullptr;
        // Glides follow clockNow, not real time, so they progress only as far as a test advances
        // it.
        editor->cinfoAnimator()->setClock([this] { return clockNow; });
        viewtest::settle(graph);
        if (SCGLView* v = editor->scGLView()) {
            v->setFrameSize(fw::Size(640, 480));
            // The member settle(), for the editor's own scene; the call above settled the
            // document's graph.
            settle();
        }
        return editor->scGLView();
    }
    void settle()
    {
        if (editor && editor->scene())
            viewtest::settle(editor->scene()->sceneNode());
    }
    QImage frame()
    {
        // Needs an open editor with a view.
        SCGLView* v = editor->scGLView();
        AccessorDoc a(doc.get(), AccessorReason::AdHocRead, false);
        v->drawFrame(a);
        return v->lastFrame();
    }
    template <class Work>
    auto with(Work work)
    {
        // The accessor lives until work has returned; the result is handed back by value.
        AccessorDoc a(doc.get(), AccessorReason::EditCommand, true);
        return work(a);
    }
    fw::UndoManager* undoManager() { return doc->undoFacadeObject()->currentUndoManager(); }

    fw::Ref<SCEditorController> editor;
    std::map<std::pair<double, double>, Node*> nodes;  // the selected storey's
    std::map<Floor*, std::map<std::pair<double, double>, Node*>> otherNodes;
    double clockNow = 1000;
};

}  // namespace heightview
