#pragma once
// Collada geometries, their instances in the scene, and the primitive sets of a mesh: triangles,
// strips, fans, polygon lists and polygons (with holes), each turned into a mesh resource.

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ColladaMesh.h"
#include "Classes/3D/Importers/Collada/ColladaTriangulation.h"

#include <map>

class MeshCreator;
class Resource;
class ColladaElement_MaterialInstance;

class ColladaElement_Geometry : public ColladaElement {
public:
    ColladaElement_Geometry(const QString& id, const QString& name) : id(id), name(name) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // A node with one child per mesh.
    ObjectNodeResource* CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance);
    const QString& GetId() const { return id; }
    const QString& GetName() const { return name; }
    const std::vector<std::unique_ptr<ColladaElement_Mesh>>& GetMeshes() const { return meshes; }

private:
    QString id, name;
    std::vector<std::unique_ptr<ColladaElement_Mesh>> meshes;
};

class ColladaElement_GeometryInstance : public ColladaElement {
public:
    ColladaElement_GeometryInstance(const QString& url, const QString& name, const QString& sid)
        : reference(url, name, sid)
    {
    }
    ~ColladaElement_GeometryInstance() override;
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes& attributes) override;
    const ColladaElement_NamedReference& GetReference() const { return reference; }
    ColladaElement_MaterialInstance* FindMaterialInstance(const QString& symbol) const;

private:
    ColladaElement_NamedReference reference;
    bool binding = false;
    std::map<QString, std::unique_ptr<ColladaElement_MaterialInstance>> materialInstances;
};

class ColladaElement_GeometryPrimitives : public ColladaElement {
public:
    ColladaElement_GeometryPrimitives(ColladaElement_Mesh* mesh, int32_t count, const QString& material)
        : mesh(mesh), declaredCount(count), materialSymbol(material)
    {
    }
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // The mesh resource, wrapped in the material node its symbol is bound to.
    Resource* CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance);
    // 1 + the largest offset of the inputs.
    uint32_t Stride() const;
    const std::vector<uint32_t>& GetIndices() const { return indices; }
    const std::vector<std::unique_ptr<ColladaElement_SharedInput>>& GetInputs() const { return inputs; }
    int32_t GetDeclaredCount() const { return declaredCount; }

protected:
    // A "p" element: the kind reads its indices.
    virtual void ReadIndexList(const fw::XMLElement& element) = 0;
    // Other child elements the kind reads; false when it does not know them.
    virtual bool ReadOther(const fw::XMLElement&) { return false; }
    virtual uint64_t ExpectedTriangles() const = 0;
    // Fills the builder; answers the render flags.
    virtual uint32_t Fill(MeshCreator& builder) = 0;
    uint32_t IndexAt(uint64_t position) const;
    // Reserves room in the builder and calls f(semantic, offset) for each input of the first set.
    template <class F>
    void ForEachInput(MeshCreator& builder, uint64_t vertices, uint64_t triangles, F f) const;

    ColladaElement_Mesh* mesh;
    int32_t declaredCount;
    QString materialSymbol;
    std::vector<std::unique_ptr<ColladaElement_SharedInput>> inputs;
    std::vector<uint32_t> indices;
};

class ColladaElement_GeometryPrimitives_Triangle : public ColladaElement_GeometryPrimitives {
public:
    using ColladaElement_GeometryPrimitives::ColladaElement_GeometryPrimitives;

protected:
    void ReadIndexList(const fw::XMLElement& element) override;
    uint64_t ExpectedTriangles() const override;
    uint32_t Fill(MeshCreator& builder) override;

private:
    bool hasIndexList = false;
};

// Strips and fans: each "p" is one; ends are the index counts after each.
class ColladaElement_GeometryPrimitives_StripsOrFans : public ColladaElement_GeometryPrimitives {
public:
    ColladaElement_GeometryPrimitives_StripsOrFans(ColladaElement_Mesh* mesh, int32_t count, const QString& material,
                                                   bool fans)
        : ColladaElement_GeometryPrimitives(mesh, count, material), fans(fans)
    {
    }
    const std::vector<uint64_t>& GetEnds() const { return ends; }

protected:
    void ReadIndexList(const fw::XMLElement& element) override;
    uint64_t ExpectedTriangles() const override;
    uint32_t Fill(MeshCreator& builder) override;

private:
    bool fans;
    std::vector<uint64_t> ends;
};

// Polygon lists and polygons: polygons cut into triangles.
class ColladaElement_GeometryPrimitives_PolygonSets : public ColladaElement_GeometryPrimitives {
public:
    using ColladaElement_GeometryPrimitives::ColladaElement_GeometryPrimitives;
protected:
    uint64_t ExpectedTriangles() const override { return 0; }
    // Cuts every polygon into triangles, each polygon's handed to the mesh as it is cut (an index
    // list shorter than its polygons: InvalidIndex).
    uint32_t Fill(MeshCreator& builder) override;
    // Each polygon as its first index position and vertex count.
    virtual std::vector<std::pair<uint64_t, uint64_t>> Polygons() const = 0;
    // Positions at offset 0 without a VERTEX input (lists); from the input alone (polygons).
    virtual bool PositionsWithoutVertexInput() const = 0;
};

class ColladaElement_GeometryPrimitives_Polylist : public ColladaElement_GeometryPrimitives_PolygonSets {
public:
    using ColladaElement_GeometryPrimitives_PolygonSets::ColladaElement_GeometryPrimitives_PolygonSets;

protected:
    void ReadIndexList(const fw::XMLElement& element) override;
    bool ReadOther(const fw::XMLElement& element) override;
    std::vector<std::pair<uint64_t, uint64_t>> Polygons() const override;
    bool PositionsWithoutVertexInput() const override { return true; }

private:
    std::vector<uint32_t> vertexCounts;
};

class ColladaElement_GeometryPrimitives_Polygons : public ColladaElement_GeometryPrimitives_PolygonSets {
public:
    using ColladaElement_GeometryPrimitives_PolygonSets::ColladaElement_GeometryPrimitives_PolygonSets;

protected:
    void ReadIndexList(const fw::XMLElement& element) override;
    std::vector<std::pair<uint64_t, uint64_t>> Polygons() const override;
    bool PositionsWithoutVertexInput() const override { return false; }

private:
    std::vector<uint64_t> ends;
};
