#pragma once
// Which library models use which material configurations: the built-in library's list, shipped by
// material ref ("LMDependencyListGlobal.plist", worked out from the library when it is missing) and
// translated to the document's configIDs, and the document's imported models by configID, saved in
// the package ("LMDependencyListImported.plist"). A configuration a library model uses is in use.

#include "Classes/Materials/MaterialSeams.h"

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <optional>

class IMaterialDocument;
class MaterialConfig;

using DependencyTable = QHash<QString, QStringList>;  // key (ref or configID) to model file names

class GlobalLMDependencyList {
public:
    enum class Key { Ref, ConfigID };
    static DependencyTable getLMDependencyListWithDocument(IMaterialDocument* document);
    static void addLibData(const LibModelMaterials& model, DependencyTable& dependencies, Key key,
                           MaterialConfig* materialConfig);
    static void removeLibData(const LibModelMaterials& model, DependencyTable& dependencies);
    static void writeLMDependencyListToDocumentBundle(IMaterialDocument* document);
    // A property-list dictionary of string arrays; null when the value is not one.
    static std::optional<DependencyTable> tableFromPropertyList(const fw::Value& plist);
    static fw::Value propertyListFromTable(const DependencyTable& table);

private:
    static DependencyTable _generateLMDependencyWithDocument(IMaterialDocument* document);
};

class LMDependencyList : public fw::Object {
    FW_OBJECT(LMDependencyList, fw::Object)
public:
    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    void documentDidLoad();
    bool saveToDisk();
    bool configIDIsUsedByLib(const QString& configID) const;
    int configIDLibUseCount(const QString& configID) const;
    QStringList configIDLastPathComponents(const QString& configID) const;
    void addImportFurniture(const LibModelMaterials& model);
    void removeImportFurniture(const LibModelMaterials& model);
    void deleteMaterial(const QString& configID);
    static DependencyTable convertAppDependencies(const DependencyTable& byRef, IMaterialDocument* document);

    const std::optional<DependencyTable>& builtInDependencies() const { return builtInDependencies_; }
    const std::optional<DependencyTable>& importDependencies() const { return importDependencies_; }

private:
    QStringList _builtIn(const QString& configID, const char* operation) const;
    QStringList _imported(const QString& configID, const char* operation) const;

    IMaterialDocument* document_ = nullptr;
    std::optional<DependencyTable> builtInDependencies_;
    std::optional<DependencyTable> importDependencies_;
};
