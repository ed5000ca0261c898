/*
 * Entries are kept as formulas and evaluated only when a template is instanced, so one parsed node
 * can yield different meshes for different variables. The shared base gives each entry hook an
 * empty body, and a kind overrides just the hooks it understands. UpdateInstance_Internal receives
 * the scene node to fill, while Build, Revolve and AddToMesh take the MeshCreator that collects
 * the geometry. Entry objects belong to their node through unique_ptr and are evaluated through
 * const methods.
 */
#pragma once
// The template nodes that build free-form meshes from point and box entries: the extruder
// (a closed profile swept along a path), the lathe (an open profile revolved about the
// vertical axis) and the mesh list (many boxes in one mesh).

#include "Classes/3D/Templates/TemplateGeometryNodes.h"
#include "Platform/Core/Seam.h"

#include <array>
#include <memory>

// Triangulation of a simple (possibly concave) polygon, for the extruder's concave caps;
// the plan's triangulation lives above the 3D layer.
class ITemplatePolygonTriangulation {
public:
    virtual ~ITemplatePolygonTriangulation() = default;
    // Index triples into the points (x, z), in the triangulation's winding.
    virtual std::vector<std::array<int, 3>> Triangulate(const std::vector<std::pair<float, float>>& points) = 0;
    static ITemplatePolygonTriangulation& absent();
};

class TemplateMeshBuilderNode : public TemplateObjectNode {
public:
    // The three mesh builders share scene node type 5, so TemplateObjectNode::Instantiate accepts
    // an existing node of that type for any of them; GetMeshKind tells them apart.
    int GetObjectNodeType(const TemplateVisitor&) const override { return 5; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    virtual int GetMeshKind() const = 0;

    // A hook that a kind does not override drops its input silently: a cube entry given to a
    // lathe, for instance, leaves the lathe unchanged.
    virtual void SetMode(const QString&) {}
    virtual void AddVertexEntry(const TemplateVector&) {}
    virtual void AddVertexFunctionEntry(const TemplateVector&, const pilFormula&, const pilFormula&, const pilFormula&) {}
    // The tables come as unique_ptr by value, so the callee owns them; with this empty body they
    // are destroyed when the call ends.
    virtual void AddCubeEntry(const TemplateVector&, const TemplateVector&, bool, int32_t, std::unique_ptr<FaceCoordTable>,
                              std::unique_ptr<FaceCoordTable>)
    {
    }
    virtual void AddRepeatedCubeEntry(const TemplateVector&, const TemplateVector&, bool, int32_t,
                                      std::unique_ptr<FaceCoordTable>, std::unique_ptr<FaceCoordTable>,
                                      const pilFormula&, const TemplateVector&)
    {
    }
};

class TemplateExtruderNode : public TemplateMeshBuilderNode {
public:
    class Entry {
    public:
        // Entries are deleted through unique_ptr<Entry>, so the destructor has to be virtual for
        // the formulas of the derived entries to be released.
        virtual ~Entry() = default;
        // The count depends on the variables, so a value obtained for one instancing must not be
        // kept for the next.
        virtual int32_t GetPointCount(const fw::Dictionary* variables) const = 0;
        // Takes the shared limits because a single entry may stand for many points, and those
        // count against the repeat budget of the whole instancing.
        virtual void AppendPoints(const fw::Dictionary* variables, std::vector<Vertex3f>& points,
                                  TemplateInstancingLimits* limits) const = 0;
    };
    class VertexEntry : public Entry {
    public:
        // A fixed vertex is one point whatever the variables are, which is why its count ignores
        // them; its coordinates are still formulas.
        explicit VertexEntry(const TemplateVector& p) : pos(p) {}
        int32_t GetPointCount(const fw::Dictionary*) const override { return 1; }
        void AppendPoints(const fw::Dictionary* variables, std::vector<Vertex3f>& points,
                          TemplateInstancingLimits*) const override;
        TemplateVector pos;
    };
    class VertexFunctionEntry : public Entry {
    public:
        int32_t GetPointCount(const fw::Dictionary* variables) const override;
        void AppendPoints(const fw::Dictionary* variables, std::vector<Vertex3f>& points,
                          TemplateInstancingLimits* limits) const override;
        TemplateVector function;
        // These are formulas too, so the number of points can follow a template variable and has
        // to be evaluated again for each dictionary.
        pilFormula start, step, stepCount;
    };

    QString GetTypeName() const override { return QStringLiteral("ExtruderNode"); }
    int GetTemplateType() const override { return 17; }
    int GetMeshKind() const override { return 17; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    void SetMode(const QString& mode) override;
    void AddVertexEntry(const TemplateVector& pos) override;
    void AddVertexFunctionEntry(const TemplateVector& function, const pilFormula& start, const pilFormula& step,
                                const pilFormula& stepCount) override;
    // Builds the mesh of the entries into the builder (what instancing writes into the node).
    void Build(MeshCreator& builder, const fw::Dictionary* variables, TemplateInstancingLimits* limits) const;
    uint32_t RenderFlags(const TemplateVisitor& visitor) const;

    bool invert = false;
    bool canCastShadows = true;
    bool canReflect = false;
    bool useMinLuminance = false;
    bool hasCap = true;
    bool supportConcavePolygons = false;
    int32_t mode = 0;
    // Profile and path use the same Entry type, so both lists may mix single vertices with vertex
    // functions.
    std::vector<std::unique_ptr<Entry>> vertexEntries;
    std::vector<std::unique_ptr<Entry>> pathEntries;

private:
    void addEntry(std::unique_ptr<Entry> entry);
    void AddCap(MeshCreator& builder, const std::vector<uint32_t>& ring, bool last) const;
    void AddConvexCap(MeshCreator& builder, const std::vector<uint32_t>& ring, bool last) const;
    void AddConcaveCap(MeshCreator& builder, const std::vector<uint32_t>& ring, bool last) const;
};

// Of the base's entry hooks only AddVertexEntry is overridden, so modes, vertex functions and
// boxes have no effect on a lathe.
class TemplateLatheNode : public TemplateMeshBuilderNode {
public:
    QString GetTypeName() const override { return QStringLiteral("LatheNode"); }
    int GetTemplateType() const override { return 16; }
    int GetMeshKind() const override { return 16; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    // Points keep the order of the calls, and duplicates are kept as well; they stay formulas
    // until variables are supplied.
    void AddVertexEntry(const TemplateVector& pos) override { profile.push_back(pos); }
    void Revolve(MeshCreator& builder, const fw::Dictionary* variables) const;
    uint32_t RenderFlags(const TemplateVisitor& visitor) const;

    bool canCastShadows = true;
    std::vector<TemplateVector> profile;
    TemplateVector size{0, 0, 0};
    TemplateVector rotCenter{0, 0, 0};
    // A formula rather than a number, so a template can compute it from variables; it evaluates to
    // 12 unless it is replaced.
    pilFormula res = TemplateValues::Constant(12);
};

class TMLEntry {
public:
    virtual ~TMLEntry() = default;
    virtual void AddToMesh(MeshCreator& builder, const TemplateVisitor& visitor, const Vertex3f* offset) const = 0;
};

// Still abstract: it adds the two owned face tables but leaves AddToMesh to the concrete shape.
class TMLEntry_Geometry : public TMLEntry {
public:
    std::unique_ptr<FaceCoordTable> texCoords, detailCoords;
};

class TMLEntry_Cube : public TMLEntry_Geometry {
public:
    void AddToMesh(MeshCreator& builder, const TemplateVisitor& visitor, const Vertex3f* offset) const override;
    bool invert = false;
    int32_t sides = -1;
    TemplateVector pos, size;
};

class TMLEntry_Repeated : public TMLEntry {
public:
    void AddToMesh(MeshCreator& builder, const TemplateVisitor& visitor, const Vertex3f* offset) const override;
    // Held as the concrete cube type, so a repeated entry cannot contain another repeated entry.
    std::unique_ptr<TMLEntry_Cube> cube;
    pilFormula count;
    TemplateVector step;
};

class TemplateMeshListNode : public TemplateMeshBuilderNode {
public:
    QString GetTypeName() const override { return QStringLiteral("MeshListNode"); }
    int GetTemplateType() const override { return 14; }
    // Mesh kind 5 differs from template type 14 here, whereas the extruder and the lathe use one
    // number for both, so the two getters are not interchangeable.
    int GetMeshKind() const override { return 5; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    void AddCubeEntry(const TemplateVector& pos, const TemplateVector& size, bool invert, int32_t sides,
                      std::unique_ptr<FaceCoordTable> tex, std::unique_ptr<FaceCoordTable> detail) override;
    void AddRepeatedCubeEntry(const TemplateVector& pos, const TemplateVector& size, bool invert, int32_t sides,
                              std::unique_ptr<FaceCoordTable> tex, std::unique_ptr<FaceCoordTable> detail,
                              const pilFormula& count, const TemplateVector& step) override;
    uint32_t RenderFlags(const TemplateVisitor& visitor) const;

    bool canCastShadows = true;
    bool canReflect = false;
    bool useMinLuminance = false;
    int32_t lightingType = 1;
    // Single and repeated boxes sit in one list behind the common AddToMesh, so a new sort of
    // entry needs only another TMLEntry subclass.
    std::vector<std::unique_ptr<TMLEntry>> entries;
};
