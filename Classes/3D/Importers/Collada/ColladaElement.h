#pragma once
// The element readers of a Collada document: one object per element that carries data, reading
// its own subtree as a delegate of the walk and keeping what it found until the document reader
// builds the model's resource tree from them.

#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <vector>

class ColladaElement_Source;
class ModelImporter_Collada;
struct ModelImporterColladaContext;

// Element names are compared exactly as the document writes them.
class ColladaElement : public XMLParserDelegate {
public:
    bool IsCaseSensitive() const override { return true; }

protected:
    // Reads the element's children with the child as reader (a sub-walk).
    static void ReadChild(XMLParserContext& context, const fw::XMLElement& element, XMLParserDelegate& child);
};

// A link to another element by URL ("#id" is local).
class ColladaElement_Reference {
public:
    ColladaElement_Reference() = default;
    ColladaElement_Reference(const QString& url, const QString& second);
    virtual ~ColladaElement_Reference() = default;
    bool operator==(const ColladaElement_Reference& o) const
    {
        return isLocal == o.isLocal && id == o.id && second == o.second;
    }
    bool IsLocal() const { return isLocal; }
    const QString& GetId() const { return id; }
    const QString& GetSecond() const { return second; }

private:
    bool isLocal = false;
    QString id;
    QString second;
};

class ColladaElement_NamedReference : public ColladaElement_Reference {
public:
    ColladaElement_NamedReference() = default;
    ColladaElement_NamedReference(const QString& url, const QString& second, const QString& name)
        : ColladaElement_Reference(url, second), name(name)
    {
    }
    bool operator==(const ColladaElement_NamedReference& o) const
    {
        return ColladaElement_Reference::operator==(o) && name == o.name;
    }
    const QString& GetName() const { return name; }

private:
    QString name;
};

// How one element of a data source is read from its array.
class ColladaElement_Accessor : public ColladaElement {
public:
    struct Param {
        QString name, sid, type, semantic;
    };
    ColladaElement_Accessor(ColladaElement_Source* source, const QString& sourceReference, int32_t count,
                            int32_t offset, int32_t stride);
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // One value per parameter into values, which holds capacity of them (element index out of
    // range: InvalidIndex; more parameters than the capacity: "Result buffer too small").
    void GetElement(uint32_t index, float* values, size_t capacity) const;
    void GetElement(uint32_t index, int32_t* values, size_t capacity) const;
    void GetElement(uint32_t index, const QString** names, size_t capacity) const;
    // The source's values when they are floats, else null; count is their number.
    const float* GetFloatArray(size_t& valueCount) const;
    int32_t GetCount() const { return count; }
    int32_t GetOffset() const { return offset; }
    int32_t GetStride() const { return stride; }
    const std::vector<Param>& GetParams() const { return params; }
    const QString& GetSourceReference() const { return sourceReference; }

private:
    template <typename T, typename Read>
    void readElement(uint32_t index, T* values, size_t capacity, Read read) const;

    ColladaElement_Source* source;
    QString sourceReference;
    int32_t count, offset, stride;
    std::vector<Param> params;
};

// One input of a primitive element.
class ColladaElement_SharedInput {
public:
    ColladaElement_SharedInput(const QString& semantic, const QString& source, int32_t offset, int32_t set)
        : semantic(semantic), source(source, QString(), QString()), offset(offset), set(set)
    {
    }
    virtual ~ColladaElement_SharedInput() = default;
    const QString& GetSemantic() const { return semantic; }
    const ColladaElement_NamedReference& GetSource() const { return source; }
    int32_t GetOffset() const { return offset; }
    int32_t GetSet() const { return set; }

private:
    QString semantic;
    ColladaElement_NamedReference source;
    int32_t offset;
    int32_t set;
};
