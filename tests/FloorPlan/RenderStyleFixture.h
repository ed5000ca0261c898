#pragma once
// A flat of named rooms on one floor, found by the room updater, and the plan styles drawn over
// it into off-screen images the way the floor view calls their layers.

#include "tests/Building/RoomPlanFixture.h"
#include "tests/Gaps/GapLibrary.h"
#include "tests/Materials/MaterialsFixture.h"

#include "Classes/FloorPlan/Perspective.h"
#include "Classes/FloorPlan/StandardStyle.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/Gap.h"

#include <QtGui/QImage>

#include <string>
#include <vector>

// A standard style that writes which items its layers hand to the drawing operations.
template <class Base>
struct RecordingStyle : Base {
    std::vector<std::string> calls;
    using Base::_rulersAreVisibleForWall;
    // Doors and windows by their centre: their boxes grow once their flaps are read.
    static std::string at(Gap* gap) { return fw::format("%.0f,%.0f", gap->origin().x, gap->origin().y).toStdString(); }
    static std::string at(GraphicsBaseObject* item)
    {
        if (auto* gap = dynamic_cast<Gap*>(item))
            return at(gap);
        const fw::Rect b = item->bounds(1);
        return fw::format("%.0f,%.0f", b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2).toStdString();
    }
    void _fillWallItem(Wall* wall, bool selected) override
    {
        calls.push_back("wall " + at(wall));
        Base::_fillWallItem(wall, selected);
    }
    void _fillNodeItem(Node* node) override
    {
        calls.push_back("node " + at(node));
        Base::_fillNodeItem(node);
    }
    void _fillCeiling(Ceiling* c, const QString& floorConfigID, bool tiles) override
    {
        calls.push_back("ceiling");
        Base::_fillCeiling(c, floorConfigID, tiles);
    }
    void _fillCeilingGroupItem(CeilingGroup* g, bool selected) override
    {
        calls.push_back("group");
        Base::_fillCeilingGroupItem(g, selected);
    }
    void _renderWallMetrics(Wall* wall) override
    {
        calls.push_back("metrics " + at(wall));
        Base::_renderWallMetrics(wall);
    }
    void _renderFlaps(Gap* gap) override
    {
        calls.push_back("flaps " + at(gap));
        Base::_renderFlaps(gap);
    }
    void _fillXMLSelectable(XMLSelectable* item) override
    {
        calls.push_back("symbol " + at(item));
        Base::_fillXMLSelectable(item);
    }
    void _renderFurnitureMetrics(Furniture* item, bool selected) override
    {
        calls.push_back(std::string(selected ? "size selected " : "size ") + at(item));
        Base::_renderFurnitureMetrics(item, selected);
    }
    void _fillCameraRepItem(CameraRep* camera) override
    {
        calls.push_back("camera");
        Base::_fillCameraRepItem(camera);
    }
    void _drawLabel(const QString& text, fw::TextAttributes* a, const MLine& line, fw::Point o, bool above) override
    {
        calls.push_back((above ? "name " : "area ") + text.toStdString());
        Base::_drawLabel(text, a, line, o, above);
    }
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }
};

// The plan's document with the materials of the application's template: the detail style tiles
// from its pattern cache.
struct PlanMaterialsDocument : TestMaterialDocument, TestDocument {
    using TestMaterialDocument::TestMaterialDocument;
    MaterialConfig* table() { return MaterialDocumentHolder::materialConfig(); }
};

struct RenderStyleFixture : RoomPlanFixture {
    void SetUp() override;
    void TearDown() override;

    // Three rooms in a row over a hall, the hall split by a virtual wall; groups named; a door
    // from the hall into each room, windows in the outer walls (two in one wall). The rooms have
    // floors of parquet, terracotta and white tiles, the hall none; the walls are plaster.
    void buildFlat();
    // A sofa and a coffee table in the living room, a dining table in the kitchen, a bathtub and a
    // washbasin in the bath: models of the application's library, copied into the test's own.
    void furnish();
    Furniture* place(const QString& model, fw::Point centre, float rotation = 0, Floor* on = nullptr);
    // The material id of a template reference ("-60" oak parquet).
    QString configIDForRef(const QString& ref) { return materials->table()->configIDForRef(ref); }
    // Every layer of one pass, in the floor view's order, over the rectangle r (plan units); with
    // a floor view the pass draws to screen.
    void drawLayers(IPerspective& style, fw::Rect r, float zoom = 1, float opacity = 1, FloorView* view = nullptr);
    // The floor drawn into an image of the plan rectangle at a zoom, flipped as the floor view is.
    QImage drawImage(IPerspective& style, fw::Rect plan, float zoom, FloorView* view = nullptr);
    void savePicture(const QImage& image, const QString& name);
    // The standard, CAD and detail styles, each under its name in the pictures.
    struct NamedStyle {
        const char* name;
        fw::Ref<StandardPerspective> style;
    };
    std::vector<NamedStyle> everyStyle();

    template <class S>
    fw::Ref<S> makeStyle(const QString& prefix, bool useInvalRects = true)
    {
        auto s = fw::make<S>();
        s->initWithDocument(materials.get(), prefix, useInvalRects);
        made.push_back(s);
        return s;
    }

    QTemporaryDir materialsFolder;
    fw::Ref<PlanMaterialsDocument> materials;
    gaps_test::Library library;
    Wall* virtualWall = nullptr;
    std::vector<Gap*> doors, windows;
    std::vector<Furniture*> furniture;
    // What the passes' accessors hold selected (the floor view's selection in the program).
    std::vector<GraphicsBaseObject*> selection;
    std::vector<fw::Ref<StandardPerspective>> made;
};
