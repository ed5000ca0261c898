#pragma once
// What an imported model's material names stand for: pairs of the template's (translated) name and
// the model file's (imported) name with the ref recorded for each translated name, and the placed
// object's own choice of configuration ids, if it has one. A value: copied into each load, merged by
// the template instancing, read by the material resolvers.

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

namespace fw {
class Dictionary;
}

class LibDataMaterialMappings {
public:
    struct NotFoundInfo {
        int code = 0;
        const LibDataMaterialMappings* mappings = nullptr;
    };
    using IDMapping = QMap<QString, QString>;

    // mapping: the object's material name → configuration id entries, or none.
    LibDataMaterialMappings(const fw::Dictionary* mapping, const QString& allocationCall);
    LibDataMaterialMappings(std::optional<IDMapping> mapping, const QString& allocationCall);
    LibDataMaterialMappings(const LibDataMaterialMappings&) = default;
    // The label stays.
    LibDataMaterialMappings& operator=(const LibDataMaterialMappings& other);
    LibDataMaterialMappings& operator+=(const LibDataMaterialMappings& other);

    // A ref above 0 is a configuration id given where a ref belongs: logged, stored all the same.
    void AddEntry(const QString& importedName, const QString& translatedName, int ref);
    bool Contains(const QString& importedName) const;
    // The first pair's translated name; null (logged) when there is none.
    QString Translate(const QString& importedName) const;
    // 0 (logged, and the record filled) when the name has no ref.
    int GetRefForTranslatedMNN(const QString& translatedName, NotFoundInfo* notFound = nullptr) const;
    // The object's mapping; none (logged) when it has none, which callers read as no entries.
    const IDMapping* GetMConfigIDMapping_() const;
    bool HasMConfigIDMapping() const { return mconfigIDMapping.has_value(); }

    const std::vector<std::pair<QString, QString>>& Pairs() const { return pairs; }
    const QString& AllocationCall() const { return allocationCall; }

private:
    std::vector<std::pair<QString, QString>> pairs;  // (translated, imported), in insertion order
    QMap<QString, int> refTable;
    std::optional<IDMapping> mconfigIDMapping;
    QString allocationCall;
};
