/*
 * Stores every entry twice, in one vector sorted by material name and in one sorted by
 * configuration name, so that both orders can be read without sorting.
 */
#include "Classes/Panels/Import/ImportMaterialMappings.h"

#include "Platform/Core/Log.h"

void ImportMaterialMappings::insertSorted(std::vector<Entry>& table, const Entry& entry, const QString Entry::*key)
{
    // Before the first greater key, so that equal keys keep the order they were added in.
    auto at = table.begin();
    // Adding a second "b" to a, b, c passes the first "b", stops at c and lands at index 2.
    while (at != table.end() && QString::compare(entry.*key, (*at).*key, Qt::CaseSensitive) >= 0)
        ++at;
    table.insert(at, entry);
}

void ImportMaterialMappings::AddImport(int ref, const QString& materialName, const QString& configName)
{
    if (ref >= 0)
        fw::logf("%s - %@ : %@, %i", "AddImport", "invalid ref", materialName, ref);
    const Entry entry{ref, materialName, configName};
    insertSorted(byMaterialName, entry, &Entry::materialName);
    insertSorted(byConfigName, entry, &Entry::configName);
}

const ImportMaterialMappings::Entry* ImportMaterialMappings::GetValueByIndex(int index) const
{
    if (index < 0 || index >= Count()) {
        fw::logf("%s - %@ : %i, %i", "GetValueByIndex", "fpIndex out of bounds", index, Count());
        return nullptr;
    }
    // Points into the vector, so the pointer must not be kept across a later AddImport.
    return &byMaterialName[size_t(index)];
}
