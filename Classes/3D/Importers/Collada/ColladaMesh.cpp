/*
 * Reads a Collada mesh into sources, vertex inputs and primitive sets, and builds a scene node
 * from them. Reading follows the document: BeginElement picks the object for a tag and hands it
 * the subtree through ReadChild, so a mesh fills its sources and a source fills its array and
 * accessor. References between these parts are kept by id and looked up on request by FindSource
 * and PositionAccessor, so the sources must have been read by then. CreateResource comes last and
 * gathers what the primitive sets build.
 */
#include "Classes/3D/Importers/Collada/ColladaMesh.h"

#include "Classes/3D/Importers/Collada/ColladaGeometry.h"
#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/3D/Scene/ObjectNodeResource.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// ---- data arrays

void ColladaElement_SourceData::checkIndex(uint64_t index, size_t count)
{
    // A negative index widened to uint64_t becomes huge, so this one test covers both ends of the
    // range. An empty array rejects every index.
    if (index >= count)
        throw pilException(pilException::InvalidIndex, QStringLiteral("ColladaElement_SourceData::GetValue"));
}

namespace {
[[noreturn]] void colladaOtherKindOfValue()
{
    throw pilException(pilException::InvalidArgument, QStringLiteral("Source holds another kind of value"));
}
}  // namespace

// Defaults for the kinds a subclass does not hold: the number arrays override the two number
// getters and inherit the failing GetName, the name array does the reverse. The index is not
// looked at here.
float ColladaElement_SourceData::GetFloat(uint64_t) const { colladaOtherKindOfValue(); }
int32_t ColladaElement_SourceData::GetInteger(uint64_t) const { colladaOtherKindOfValue(); }
const QString* ColladaElement_SourceData::GetName(uint64_t) const { colladaOtherKindOfValue(); }

float ColladaElement_SourceData_Float::GetFloat(uint64_t index) const
{
    // The bound is the number of values read, not the declared count, which may differ.
    checkIndex(index, values.size());
    return values[size_t(index)];
}

int32_t ColladaElement_SourceData_Float::GetInteger(uint64_t index) const
{
    // GetFloat does the bounds check. 2147483520 is the largest float below 2^31, and the test
    // must come before the cast because converting a float that does not fit is undefined in C++.
    // So 2.9 gives 2, -2.9 gives -2 and infinity gives INT32_MIN.
    const float v = GetFloat(index);
    // Out of range (or not a number) as an index: one that no array holds.
    return std::isfinite(v) && std::fabs(v) < 2147483520.0f ? int32_t(v) : INT32_MIN;
}

// A float is exact for integers up to 2^24; beyond that the result may be rounded, as 16777217 to
// 16777216.
float ColladaElement_SourceData_Integer::GetFloat(uint64_t index) const { return float(GetInteger(index)); }

int32_t ColladaElement_SourceData_Integer::GetInteger(uint64_t index) const
{
    checkIndex(index, values.size());
    return values[size_t(index)];
}

const QString* ColladaElement_SourceData_String::GetName(uint64_t index) const
{
    checkIndex(index, values.size());
    // Points into the vector: valid while this array lives and its values are not changed.
    return &values[size_t(index)];
}

// ---- source

bool ColladaElement_Source::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                         const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    // Within technique_common the accessor is the one tag acted on. The flag is set below when
    // that tag opens and cleared by EndElement, so an accessor elsewhere in the source has no
    // effect.
    if (inTechniqueCommon) {
        if (name != QLatin1String("accessor"))
            return true;
        if (accessor)
            throw pilException(pilException::MalformedData, QStringLiteral("Multiple accessor nodes found in source node"));
        const QString reference = ColladaText::GetRequiredAttribute(context, "source");
        const int32_t count = ColladaText::GetRequiredIntAttribute(context, "count");
        accessor = std::make_unique<ColladaElement_Accessor>(this, reference, count,
                                                             ColladaText::IntAttribute(context, "offset", 0),
                                                             ColladaText::IntAttribute(context, "stride", 1));
        ReadChild(context, *element, *accessor);
        handled = true;
        return false;
    }
    if (name == QLatin1String("float_array") || name == QLatin1String("int_array") || name == QLatin1String("Name_array")) {
        // The three kinds share one slot, so an int_array after a float_array is refused like a
        // second float_array.
        if (data)
            throw pilException(pilException::MalformedData, QStringLiteral("Multiple source data nodes found in source node"));
        readArray(context, *element, name);
        handled = true;
        return false;
    }
    // These kinds are passed over and leave data as it was, so GetData can return null.
    if (name == QLatin1String("bool_array") || name == QLatin1String("SIDREF_array") || name == QLatin1String("token_array"))
        return false;
    if (name == QLatin1String("technique_common"))
        inTechniqueCommon = true;
    return true;
}

bool ColladaElement_Source::EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*, const XMLAttributes&)
{
    if (element && context.ElementName() == QLatin1String("technique_common"))
        inTechniqueCommon = false;
    return true;
}

void ColladaElement_Source::readArray(XMLParserContext& context, const fw::XMLElement& element, const QString& kind)
{
    const QString arrayId = context.currentAttributes->Value("id");
    const QString arrayName = context.currentAttributes->Value("name");
    const int32_t count = ColladaText::GetRequiredIntAttribute(context, "count");
    const QByteArray text = ColladaText::ContentUtf8(element);
    // Room for the declared count, but never more than the text can hold.
    const size_t reserve = ColladaText::ReserveFor(count, text.size());
    if (kind == QLatin1String("float_array")) {
        auto array = std::make_unique<ColladaElement_SourceData_Float>(mesh, arrayId, arrayName, count);
        std::vector<float>& values = array->Values();
        values.reserve(reserve);
        ColladaText::ParseFloats(text, values);
        // Both sides are widened so that a negative count does not turn into a huge unsigned
        // number. A difference is only logged, because reads are bounded by the values found: a
        // count of 12 over 9 values leaves indices 0 to 8 usable.
        if (int64_t(values.size()) != int64_t(count))
            fw::logf("%s - %@ : %@", "BeginElement", "float_array count differs from its values", arrayId);
        data = std::move(array);
    } else if (kind == QLatin1String("int_array")) {
        auto array = std::make_unique<ColladaElement_SourceData_Integer>(mesh, arrayId, arrayName, count);
        std::vector<int32_t>& values = array->Values();
        values.reserve(reserve);
        ColladaText::ForEachPiece(text, [&](const char* b, const char* e) {
            // NaN is tested first, since its comparisons are false and it would reach the cast. As
            // a float, 2147483647 rounds up to 2147483648, so the upper test catches just what no
            // longer fits: 3e9 becomes INT32_MAX, -7.9 becomes -7.
            const float f = ColladaText::ToFloat(b, e);
            // Truncated toward zero; beyond 32 bits (or not a number) it saturates.
            values.push_back(std::isnan(f) ? 0 : f >= 2147483647.0f ? INT32_MAX : f <= -2147483648.0f ? INT32_MIN : int32_t(f));
        });
        data = std::move(array);
    } else {
        auto array = std::make_unique<ColladaElement_SourceData_String>(mesh, arrayId, arrayName, count);
        std::vector<QString>& values = array->Values();
        values.reserve(reserve);
        ColladaText::ForEachPiece(text, [&](const char* b, const char* e) { values.push_back(QString::fromUtf8(b, e - b)); });
        data = std::move(array);
    }
}

// ---- vertices

bool ColladaElement_MeshVertices::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                               const XMLAttributes&, bool& handled)
{
    if (context.ElementName() == QLatin1String("input")) {
        inputs.emplace_back(ColladaText::GetRequiredAttribute(context, "semantic"),
                            ColladaText::GetRequiredAttribute(context, "source"));
        handled = true;
    }
    return true;
}

// Returns the first input with this semantic, compared with case, or null. The pointer refers into
// the vector, so it must not be kept while further inputs are read.
const ColladaElement_UnsharedInput* ColladaElement_MeshVertices::FindInput(const QString& semantic) const
{
    for (const auto& input : inputs)
        if (input.GetSemantic() == semantic)
            return &input;
    return nullptr;
}

// ---- mesh

ColladaElement_Mesh::ColladaElement_Mesh(bool convex) : convex(convex) {}

// Defined here because destroying the primitives needs their full type, which the header only
// declares.
ColladaElement_Mesh::~ColladaElement_Mesh() = default;

bool ColladaElement_Mesh::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                       const XMLAttributes& attributes, bool& handled)
{
    const QString name = context.ElementName();
    if (name == QLatin1String("source")) {
        // The source joins the list after its subtree was read, so a throw inside it leaves no
        // half-read entry.
        auto source = std::make_unique<ColladaElement_Source>(this, attributes.Value("id"), QString());
        ReadChild(context, *element, *source);
        sources.push_back(std::move(source));
        handled = true;
        return false;
    }
    if (name == QLatin1String("vertices")) {
        if (vertices)
            throw pilException(pilException::MalformedData, QStringLiteral("Mesh contains multiple 'vertices'-tags"));
        vertices = std::make_unique<ColladaElement_MeshVertices>(this, ColladaText::GetRequiredAttribute(context, "id"),
                                                                 attributes.Value("name"));
        ReadChild(context, *element, *vertices);
        handled = true;
        return false;
    }
    std::unique_ptr<ColladaElement_GeometryPrimitives> primitive;
    // Reads the attributes common to the primitive tags and wraps the raw pointer from kind at
    // once. Being called per branch, it does not demand a count from tags that match none of the
    // names below.
    auto make = [&](auto kind) {
        const int32_t count = ColladaText::GetRequiredIntAttribute(context, "count");
        return std::unique_ptr<ColladaElement_GeometryPrimitives>(kind(count, attributes.Value("material")));
    };
    if (name == QLatin1String("triangles"))
        primitive = make([&](int32_t c, const QString& m) { return new ColladaElement_GeometryPrimitives_Triangle(this, c, m); });
    else if (name == QLatin1String("tristrips") || name == QLatin1String("trifans")) {
        const bool fans = name == QLatin1String("trifans");
        primitive = make([&](int32_t c, const QString& m) {
            return new ColladaElement_GeometryPrimitives_StripsOrFans(this, c, m, fans);
        });
    } else if (name == QLatin1String("polylist"))
        primitive = make([&](int32_t c, const QString& m) { return new ColladaElement_GeometryPrimitives_Polylist(this, c, m); });
    else if (name == QLatin1String("polygons"))
        primitive = make([&](int32_t c, const QString& m) { return new ColladaElement_GeometryPrimitives_Polygons(this, c, m); });
    if (primitive) {
        ReadChild(context, *element, *primitive);
        primitives.push_back(std::move(primitive));
        handled = true;
        return false;
    }
    // Lines are not imported; their children are entered without effect.
    return true;
}

// The first source wins if two share an id. An external reference throws, so null means a local id
// that this mesh does not hold.
const ColladaElement_Source* ColladaElement_Mesh::FindSource(const ColladaElement_NamedReference& reference) const
{
    if (!reference.IsLocal())
        throw pilException(pilException::MethodNotImplemented,
                           QStringLiteral("Loading of external data from collada is not yet supported!"));
    for (const auto& source : sources)
        if (source->GetId() == reference.GetId())
            return source.get();
    return nullptr;
}

// Goes from the vertices to their POSITION input, to the source named there, to its accessor. Any
// of these may be absent, so callers must handle null; an external source reference throws in
// FindSource.
const ColladaElement_Accessor* ColladaElement_Mesh::PositionAccessor() const
{
    if (!vertices)
        return nullptr;
    const ColladaElement_UnsharedInput* input = vertices->FindInput("POSITION");
    if (!input)
        return nullptr;
    const ColladaElement_Source* source = FindSource(input->GetSource());
    return source ? source->GetAccessor() : nullptr;
}

ObjectNodeResource* ColladaElement_Mesh::CreateResource(ColladaBuildFrame& frame, ColladaElement_GeometryInstance* instance)
{
    // The unique_ptr frees the node if a primitive throws; release then hands it to the caller. A
    // mesh without primitives gives a node without children.
    std::unique_ptr<ObjectNodeResource> node(new ObjectNodeResource);
    for (const auto& primitive : primitives)
        node->AddChild(primitive->CreateResource(frame, instance));
    return node.release();
}
