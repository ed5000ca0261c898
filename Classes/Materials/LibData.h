#pragma once
// The models of the furniture library, built-in and imported: one LibData per model (its path,
// categories and display name at once; its material mapping and footprint on first demand, from
// an instance of its template) and one LibDataFactory per document, which lists, groups, finds,
// searches, adds and removes them.

#include "Classes/Model/ILibDataFactory.h"
#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class CategoryDefinition;
class IMaterialDocument;
class TemplateInstanceAttributes;
class LibData;
class ObjectNode;
struct TemplateModelHandOver;

// The library thumbnail caches of the documents, as a library item reaches them.
class ILibraryThumbnails {
public:
    virtual ~ILibraryThumbnails() = default;
    // LibraryThumbnailCache::invalidateForLibData.
    virtual void invalidateForLibData(IMaterialDocument* document, LibData* libData) = 0;
    static ILibraryThumbnails& absent();
};

// Material node name → configuration id.
using MConfigIDMapping = QMap<QString, QString>;

struct LibSize {
    double width = 0, height = 0;  // the default width and depth, in centimetres
};

class LibData : public fw::Object {
    FW_OBJECT(LibData, fw::Object)
public:
    // The categories come from the definition given (the shared one when null).
    void initWithIncompletePath(const QString& path, IMaterialDocument* document,
                                const CategoryDefinition* definition = nullptr);

    IMaterialDocument* document() const { return _document; }
    const QString& incompletePath() const { return _incompletePath; }
    const QStringList& categories() const { return _categories; }
    const QString& localizedName() const { return _localizedName; }
    QString makeCompletePath() const;
    const MConfigIDMapping& mconfigIDMapping();
    LibSize sizeInEditor();
    bool representsImportedModel() const { return _categories.contains(QStringLiteral("Import")); }
    bool representsGapModel() const
    {
        return _categories.contains(QStringLiteral("Doors")) || _categories.contains(QStringLiteral("Windows"));
    }
    bool representsStairModel() const { return _sideViewType == 2; }
    bool usesConfigID(const QString& configID);
    QStringList allConfigIDs();
    QString lastPathComponent() const;

    static QString localizedNameFromIncompletePath(const QString& path, bool isImported);
    static QString localizedNameFromCompletePath(const QString& path, bool isImported);
    // The text before the last "[" of an imported model's name.
    static QString stringByRemovingHashcode(const QString& name);
    static MConfigIDMapping mconfigIDMappingForObjectNode(ObjectNode* node);
    // The attributes of the model's root as an instance of its template has them (defaults and
    // limits by name); empty when no instance can be made.
    static TemplateInstanceAttributes propertiesForLibData(LibData* libData, IMaterialDocument* document);

private:
    friend class LibDataFactory;  // an imported entry is initialized from the model it is given
    static QString _libDataLocalizedName(const QString& name, bool isImported);
    // From an instance of the template: of the model given, or read from its file.
    void _initializeLibData(const TemplateModelHandOver* given = nullptr);
    // An instance of the template as the library reads it: no arguments, root node type 4.
    ObjectNode* _makeInstance(IMaterialDocument* document, const TemplateModelHandOver* given = nullptr) const;

    IMaterialDocument* _document = nullptr;
    QString _incompletePath;
    QStringList _categories;
    QString _localizedName;
    MConfigIDMapping _mconfigIDMapping;
    LibSize _sizeInEditor;
    int _sideViewType = 0;
    bool _initialized = false;
};

// The models of one category, by sub-category.
class LibDataSet : public fw::Object {
    FW_OBJECT(LibDataSet, fw::Object)
public:
    void addLibDataList(const std::vector<fw::Ref<LibData>>& list, const QString& subcat);
    int count() const { return int(_subcats.size()); }
    QString subcatAtIndex(int i) const { return _subcats.value(i); }
    const std::vector<fw::Ref<LibData>>& libDataListAtIndex(int i) const { return _libDataLists.at(size_t(i)); }
    std::vector<fw::Ref<LibData>> allLibDataItems() const;

private:
    QStringList _subcats;
    std::vector<std::vector<fw::Ref<LibData>>> _libDataLists;
};

class LibDataFactory : public fw::Object, public ILibDataFactory {
    FW_OBJECT(LibDataFactory, fw::Object)
public:
    void init();  // refused
    void initWithDocument(IMaterialDocument* document, const CategoryDefinition* definition = nullptr);

    // The built-in models of the definition, then the imported models of the package.
    void documentDidLoad();
    QStringList categories() const;
    const std::vector<fw::Ref<LibData>>& libDataList() const { return _libDataList; }
    LibData* libDataForIncompletePath(const QString& path) const;
    fw::Object* libDataObjectForIncompletePath(const QString& path) override;
    LibData* libDataForLastPathComponent(const QString& name) const;
    fw::Ref<LibDataSet> libDataSetForCategory(const QString& category) const;
    std::vector<fw::Ref<LibData>> libDataListForSearchStrings(const QStringList& searchStrings) const;
    const QStringList& importedIncompletePathes() const { return _importedIncompletePathes; }
    // The entry of an imported model; one just imported gives the model its import read, which
    // the entry takes at once instead of reading the package's copy (null: read from the file).
    LibData* addImportWithIncompletePath(const QString& path, const TemplateModelHandOver* imported = nullptr);
    void removeImportPathInLibData(LibData* libData);

    // Lists the model files below the folder into output (prefix, separator, name).
    static void _filteredSubPathesForPath(const QString& folder, const QString& prefix, const QString& separator,
                                          QStringList& output, int depth = 0);
    static bool _acceptFileName(const QString& name);

private:
    const CategoryDefinition& definition() const;
    void enter(const fw::Ref<LibData>& libData);

    IMaterialDocument* _document = nullptr;
    const CategoryDefinition* _definition = nullptr;
    std::vector<fw::Ref<LibData>> _libDataList;
    QHash<QString, fw::Ref<LibData>> _libDataByIncompletePathMap;
    QHash<QString, fw::Ref<LibData>> _libDataByLastPathComponentMap;
    QStringList _importedIncompletePathes;
};

// The plan's view of the library models (ILibraryModels, Classes/Building), answered from these
// classes; installed at start-up.
class ILibraryModels;
ILibraryModels& libraryModelsOfMaterials();

class MConfigIDMappingUtils {
public:
    // "name = display name" lines of the mapping, ids replaced by their configuration's name.
    static QString description(const MConfigIDMapping& mapping, IMaterialDocument* document);
};
