/*
 * Reads accessors and the links between elements of a Collada document. An accessor gathers its
 * params while its element is walked, and their number then fixes how many values one element has.
 * Later reads turn an element index into a position in the source's array through offset and
 * stride; the float, integer and name reads share one template that holds the checks. The data is
 * looked up through the source at each read.
 */
#include "Classes/3D/Importers/Collada/ColladaElement.h"

#include "Classes/3D/Importers/Collada/ColladaMesh.h"
#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"

#include <cstring>
#include <type_traits>

void ColladaElement::ReadChild(XMLParserContext& context, const fw::XMLElement& element, XMLParserDelegate& child)
{
    context.walker->WalkChildren(element, context, child);
}

// "#box" gives a local link with id "box"; "other.dae#box" has no leading '#', so it is not local
// and keeps the whole text as id. id is computed from isLocal, so isLocal must stay declared
// before it.
ColladaElement_Reference::ColladaElement_Reference(const QString& url, const QString& second)
    : isLocal(url.startsWith(QLatin1Char('#'))), id(isLocal ? url.mid(1) : url), second(second)
{
}

ColladaElement_Accessor::ColladaElement_Accessor(ColladaElement_Source* source, const QString& sourceReference,
                                                 int32_t count, int32_t offset, int32_t stride)
    : source(source), sourceReference(sourceReference), count(count), offset(offset), stride(stride)
{
}

bool ColladaElement_Accessor::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                           const XMLAttributes& attributes, bool& handled)
{
    if (context.ElementName() == QLatin1String("param")) {
        params.push_back({attributes.Value("name"), attributes.Value("sid"),
                          ColladaText::GetRequiredAttribute(context, "type"), attributes.Value("semantic")});
        handled = true;
    }
    return true;
}

const float* ColladaElement_Accessor::GetFloatArray(size_t& valueCount) const
{
    const ColladaElement_SourceData* data = source ? source->GetData() : nullptr;
    const float* floats = data ? data->Floats() : nullptr;
    valueCount = floats ? data->GetValueCount() : 0;
    return floats;
}

template <typename T, typename Read>
void ColladaElement_Accessor::readElement(uint32_t index, T* values, size_t capacity, Read read) const
{
    // The sign is tested first: a count of -1 cast to uint32_t would be 4294967295 and let index 5
    // pass.
    if (count < 0 || index >= uint32_t(count))
        throw pilException(pilException::InvalidIndex, QStringLiteral("ColladaElement_Accessor::GetElement"));
    const ColladaElement_SourceData* data = source ? source->GetData() : nullptr;
    // An accessor without params leaves values untouched; as this comes before the data test, it
    // needs no data.
    if (params.empty())
        return;
    if (!data)
        throw pilException(pilException::InvalidIndex, QStringLiteral("accessor without data"));
    // Offsets from the file: in 64 bits, so that no product wraps around into the array.
    const int64_t first = int64_t(offset) + int64_t(index) * int64_t(stride);
    // With offset 1, stride 3 and index 2 the element starts at 7, and three params take the
    // values 7, 8 and 9. When the run does not fit the array or the buffer, the loop below goes
    // value by value and meets the fault at its place.
    if constexpr (std::is_same_v<T, float>) {
        if (const float* floats = data->Floats()) {
            // One check for the element's whole run of values.
            if (first >= 0 && uint64_t(first) + params.size() <= data->GetValueCount() && capacity >= params.size()) {
                memcpy(values, floats + first, sizeof(float) * params.size());
                return;
            }
        }
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const int64_t at = first + int64_t(i);
        if (at < 0)
            throw pilException(pilException::InvalidIndex, QStringLiteral("ColladaElement_SourceData::GetValue"));
        const T value = read(*data, uint64_t(at));
        if (i >= capacity)
            throw pilException(pilException::InvalidArgument, QStringLiteral("Result buffer too small"));
        values[i] = value;
    }
}

void ColladaElement_Accessor::GetElement(uint32_t index, float* values, size_t capacity) const
{
    readElement(index, values, capacity, [](const ColladaElement_SourceData& d, uint64_t at) { return d.GetFloat(at); });
}

void ColladaElement_Accessor::GetElement(uint32_t index, int32_t* values, size_t capacity) const
{
    readElement(index, values, capacity,
                [](const ColladaElement_SourceData& d, uint64_t at) { return d.GetInteger(at); });
}

void ColladaElement_Accessor::GetElement(uint32_t index, const QString** names, size_t capacity) const
{
    readElement(index, names, capacity, [](const ColladaElement_SourceData& d, uint64_t at) { return d.GetName(at); });
}
