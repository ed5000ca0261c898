/*
 * Holds the name pairs in a vector and scans them in order to look up imported names, while refs
 * sit in a map keyed by translated name. The two follow different rules for duplicates: the
 * earliest pair wins a lookup, but the latest ref or configuration id overwrites an earlier one.
 * Merging keeps both rules, so the order in which mappings are added together matters.
 */
#include "Classes/Materials/LibDataMaterialMappings.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

namespace {
std::optional<LibDataMaterialMappings::IDMapping> mappingOf(const fw::Dictionary* d)
{
    // No dictionary gives no mapping, while an empty dictionary gives an empty mapping;
    // HasMConfigIDMapping tells the two apart.
    if (!d)
        return std::nullopt;
    LibDataMaterialMappings::IDMapping m;
    for (const auto& [name, id] : *d)
        m.insert(name, id.toString());
    return m;
}
}  // namespace

LibDataMaterialMappings::LibDataMaterialMappings(const fw::Dictionary* mapping, const QString& label)
    : mconfigIDMapping(mappingOf(mapping)), allocationCall(label)
{
}

LibDataMaterialMappings::LibDataMaterialMappings(std::optional<IDMapping> mapping, const QString& label)
    : mconfigIDMapping(std::move(mapping)), allocationCall(label)
{
}

LibDataMaterialMappings& LibDataMaterialMappings::operator=(const LibDataMaterialMappings& o)
{
    if (this == &o)
        return *this;
    pairs = o.pairs;
    refTable = o.refTable;
    mconfigIDMapping = o.mconfigIDMapping;
    return *this;
}

LibDataMaterialMappings& LibDataMaterialMappings::operator+=(const LibDataMaterialMappings& o)
{
    const auto otherPairs = o.pairs;  // the other may be this one
    pairs.insert(pairs.end(), otherPairs.begin(), otherPairs.end());
    for (auto it = o.refTable.cbegin(); it != o.refTable.cend(); ++it)
        refTable.insert(it.key(), it.value());
    if (!o.mconfigIDMapping)
        return *this;
    if (!mconfigIDMapping) {
        mconfigIDMapping = o.mconfigIDMapping;
        return *this;
    }
    // A copy, so that the loop below never walks the map it inserts into when an object is added
    // to itself.
    const IDMapping other = *o.mconfigIDMapping;
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        mconfigIDMapping->insert(it.key(), it.value());
    return *this;
}

void LibDataMaterialMappings::AddEntry(const QString& importedName, const QString& translatedName, int ref)
{
    if (ref > 0)
        fw::logf("%s - %@", "AddEntry", QString("input is config id!"));
    // After ("a", "T", -1) and ("a", "U", -2), Translate("a") still gives "T", though both "T" and
    // "U" have refs.
    pairs.emplace_back(translatedName, importedName);
    refTable.insert(translatedName, ref);
}

bool LibDataMaterialMappings::Contains(const QString& importedName) const
{
    for (const auto& [translated, imported] : pairs)
        if (imported == importedName)
            return true;
    return false;
}

QString LibDataMaterialMappings::Translate(const QString& importedName) const
{
    for (const auto& [translated, imported] : pairs)
        if (imported == importedName)
            return translated;
    fw::logf("%s - %@ : %@", "Translate", QString("couldn't translate"), importedName);
    return QString();
}

int LibDataMaterialMappings::GetRefForTranslatedMNN(const QString& translatedName, NotFoundInfo* notFound) const
{
    const auto it = refTable.constFind(translatedName);
    if (it != refTable.cend())
        return it.value();
    // Written only on failure, so the caller must start with a cleared record; it also tells a
    // missing name from a stored ref of 0.
    if (notFound)
        *notFound = NotFoundInfo{1, this};
    fw::logf("%s - %@ : %@", "GetRefForTranslatedMNN", QString("can't find"), translatedName);
    return 0;
}

const LibDataMaterialMappings::IDMapping* LibDataMaterialMappings::GetMConfigIDMapping_() const
{
    if (!mconfigIDMapping) {
        fw::logf("%s - %@", "GetMConfigIDMapping_", QString("NO_LIB_DATA_MAPPINGS"));
        return nullptr;
    }
    return &*mconfigIDMapping;
}
