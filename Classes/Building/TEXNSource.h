#pragma once
// The plan's triangulation offered to the 3D layer: an extruder's concave caps are triangulated
// as room outlines are.

#include "Classes/3D/Templates/TemplateMeshBuilderNodes.h"
#include "Classes/Model/INodeStub.h"
#include "Classes/Model/ITriangulationSource.h"

// One cap corner at (x, z) of its ring vertex.
class TEXNSourcePt : public fw::Object, public INodeStub {
    FW_OBJECT(TEXNSourcePt, fw::Object)
public:
    static fw::Ref<TEXNSourcePt> pointWithValue(const fw::Point& p);
    fw::Point origin() const override { return _point; }
    fw::Point pointValue() const override { return _point; }
    float height() const override { return 0; }
    float offsetToFloor() const override { return 0; }
    QString unique() const override { return {}; }

private:
    fw::Point _point;
};

// A ring in ring order, always valid; it keeps no triangulation.
class TEXNSource : public ITriangulationSource {
public:
    TEXNSource(const fw::Point* points, size_t n);
    const NodeStubList& innerPoints() override { return _points; }
    bool roomIsValid() override { return true; }
    void triangulationDidChange(Triangulation*) override {}
    void triangulationDidReload(Triangulation*) override {}

private:
    NodeStubList _points;
};

ITemplatePolygonTriangulation& templatePolygonTriangulation();
