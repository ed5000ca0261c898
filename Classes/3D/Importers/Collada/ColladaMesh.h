#pragma once
// A Collada mesh with its data sources, their arrays, its vertices and its primitive sets.

#include "Classes/3D/Importers/Collada/ColladaElement.h"

class ColladaElement_Mesh;
class ColladaElement_GeometryInstance;
class ColladaElement_GeometryPrimitives;
class ObjectNodeResource;
struct ColladaBuildFrame;

// The number array of a source.
class ColladaElement_SourceData {
public:
    ColladaElement_SourceData(ColladaElement_Mesh* mesh, const QString& id, const QString& name, int32_t count)
        : mesh(mesh), id(id), name(name), declaredCount(count)
    {
    }
    virtual ~ColladaElement_SourceData() = default;
    // One value: an index beyond the values read fails with InvalidIndex. Numbers read as the other
    // kind of number are converted; a name asked of numbers (or a number of names) fails with
    // InvalidArgument.
    virtual float GetFloat(uint64_t index) const;
    virtual int32_t GetInteger(uint64_t index) const;
    virtual const QString* GetName(uint64_t index) const;
    virtual size_t GetValueCount() const = 0;
    // The values as one array of floats, or null for another kind.
    virtual const float* Floats() const { return nullptr; }
    int32_t GetDeclaredCount() const { return declaredCount; }
    const QString& GetId() const { return id; }

protected:
    static void checkIndex(uint64_t index, size_t count);

private:
    ColladaElement_Mesh* mesh;
    QString id, name;
    int32_t declaredCount;
};

class ColladaElement_SourceData_Float : public ColladaElement_SourceData {
public:
    using ColladaElement_SourceData::ColladaElement_SourceData;
    float GetFloat(uint64_t index) const override;
    int32_t GetInteger(uint64_t index) const override;
    size_t GetValueCount() const override { return values.size(); }
    const float* Floats() const override { return values.data(); }
    std::vector<float>& Values() { return values; }
    const std::vector<float>& Values() const { return values; }

private:
    std::vector<float> values;
};

class ColladaElement_SourceData_Integer : public ColladaElement_SourceData {
public:
    using ColladaElement_SourceData::ColladaElement_SourceData;
    float GetFloat(uint64_t index) const override;
    int32_t GetInteger(uint64_t index) const override;
    size_t GetValueCount() const override { return values.size(); }
    std::vector<int32_t>& Values() { return values; }

private:
    std::vector<int32_t> values;
};

// Names.
class ColladaElement_SourceData_String : public ColladaElement_SourceData {
public:
    using ColladaElement_SourceData::ColladaElement_SourceData;
    const QString* GetName(uint64_t index) const override;
    size_t GetValueCount() const override { return values.size(); }
    std::vector<QString>& Values() { return values; }

private:
    std::vector<QString> values;
};

class ColladaElement_Source : public ColladaElement {
public:
    // mesh is null for a skin's source.
    ColladaElement_Source(ColladaElement_Mesh* mesh, const QString& id, const QString& name)
        : mesh(mesh), id(id), name(name)
    {
    }
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes& attributes) override;
    const QString& GetId() const { return id; }
    const ColladaElement_SourceData* GetData() const { return data.get(); }
    const ColladaElement_Accessor* GetAccessor() const { return accessor.get(); }

private:
    void readArray(XMLParserContext& context, const fw::XMLElement& element, const QString& kind);
    ColladaElement_Mesh* mesh;
    QString id, name;
    std::unique_ptr<ColladaElement_SourceData> data;
    std::unique_ptr<ColladaElement_Accessor> accessor;
    bool inTechniqueCommon = false;
};

// An input without offset (of "vertices").
class ColladaElement_UnsharedInput {
public:
    ColladaElement_UnsharedInput(const QString& semantic, const QString& source)
        : semantic(semantic), source(source, QString(), QString())
    {
    }
    const QString& GetSemantic() const { return semantic; }
    const ColladaElement_NamedReference& GetSource() const { return source; }

private:
    QString semantic;
    ColladaElement_NamedReference source;
};

class ColladaElement_MeshVertices : public ColladaElement {
public:
    ColladaElement_MeshVertices(ColladaElement_Mesh* mesh, const QString& id, const QString& name)
        : mesh(mesh), id(id), name(name)
    {
    }
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const ColladaElement_UnsharedInput* FindInput(const QString& semantic) const;

private:
    ColladaElement_Mesh* mesh;
    QString id, name;
    std::vector<ColladaElement_UnsharedInput> inputs;
};

class ColladaElement_Mesh : public ColladaElement {
public:
    explicit ColladaElement_Mesh(bool convex);
    ~ColladaElement_Mesh() override;
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // The source of a local reference, or null; another reference fails with 6.
    const ColladaElement_Source* FindSource(const ColladaElement_NamedReference& reference) const;
    // The accessor of the "POSITION" source of the vertices, or null.
    const ColladaElement_Accessor* PositionAccessor() const;
    // One child per primitive set that builds a resource.
    ObjectNodeResource* CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance);
    const std::vector<std::unique_ptr<ColladaElement_GeometryPrimitives>>& GetPrimitives() const { return primitives; }
    bool IsConvex() const { return convex; }

private:
    bool convex;
    std::vector<std::unique_ptr<ColladaElement_Source>> sources;
    std::unique_ptr<ColladaElement_MeshVertices> vertices;
    std::vector<std::unique_ptr<ColladaElement_GeometryPrimitives>> primitives;
};
