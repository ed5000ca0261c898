#pragma once
// Which material of an imported model became which final configuration of the document, under
// which ref: one entry per textured material, enumerated sorted by material name (equal names in
// the order they came). Lives for one import.

#include <QtCore/QString>

#include <vector>

class ImportMaterialMappings {
public:
    struct Entry {
        int ref = 0;
        QString materialName;
        QString configName;
    };

    // A ref of 0 or more is logged as invalid and added all the same.
    void AddImport(int ref, const QString& materialName, const QString& configName);
    // Null (logged) outside 0 … count − 1.
    const Entry* GetValueByIndex(int index) const;
    int Count() const { return int(byMaterialName.size()); }
    // The entries in the order of their configuration names.
    const std::vector<Entry>& ByConfigName() const { return byConfigName; }

private:
    static void insertSorted(std::vector<Entry>& table, const Entry& entry, const QString Entry::*key);

    std::vector<Entry> byMaterialName;
    std::vector<Entry> byConfigName;
};
