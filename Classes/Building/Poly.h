#pragma once
// One triangle of a triangulation: three positions in its source's point list, so that the
// triangle follows the points when they move.

#include "Classes/Model/ITriangulationSource.h"
#include "Platform/Core/Object.h"
#include "Platform/Graphics/Geometry.h"

#include <cstdint>

class Poly : public fw::Object {
    FW_OBJECT(Poly, fw::Object)
public:
    static fw::Ref<Poly> polyWithTriangulationSource(ITriangulationSource* source, uint64_t index1, uint64_t index2, uint64_t index3);

    void init();  // not meant to be used
    void initWithTriangulationSource(ITriangulationSource* source, uint64_t index1, uint64_t index2, uint64_t index3);

    ITriangulationSource* triangulationSource() const { return _triangulationSource; }
    uint64_t index1() const { return _index1; }
    uint64_t index2() const { return _index2; }
    uint64_t index3() const { return _index3; }

    fw::Point pt1() const;
    fw::Point pt2() const;
    fw::Point pt3() const;
    QString unique1() const;
    QString unique2() const;
    QString unique3() const;
    NodeStubRef nodeStub1() const;
    NodeStubRef nodeStub2() const;
    NodeStubRef nodeStub3() const;

    bool containsNodeUnique(const QString& unique) const;
    // Half the cross product of two sides: exact for slivers, whatever the triangle's direction.
    float areaSQCM() const;
    double areaSQCMDouble() const;
    fw::Point center() const;
    fw::Rect rect() const;

private:
    const NodeStubRef* _stubAt(uint64_t index) const;
    NodeStubRef _nodeStub(uint64_t index, const char* name) const;

    ITriangulationSource* _triangulationSource = nullptr;  // not retained
    uint64_t _index1 = 0;
    uint64_t _index2 = 0;
    uint64_t _index3 = 0;
};
