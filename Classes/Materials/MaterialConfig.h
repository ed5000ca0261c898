#pragma once
// The material table of one document: every material configuration by its configID, the list of
// material categories and the counted set of the configurations' refs. It fills itself once from
// the document's "Materials.xml" and then the application's template, answers lookups by id, ref,
// name, category, search words and ref range, adds, duplicates and deletes configurations, hands out
// the refs of imported textures and keeps the temporary configurations of a model being imported.
// The document owns it; it keeps the document unretained.

#include "Classes/Building/IMaterialRefs.h"
#include "Classes/Materials/MConfig.h"

#include "Platform/Core/Object.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <mutex>
#include <vector>

class IMaterialDocument;
class AccessorDoc;

using MConfigList = std::vector<fw::Ref<MConfig>>;

class MaterialConfig : public fw::Object, public IMaterialRefs {
    FW_OBJECT(MaterialConfig, fw::Object)
public:
    ~MaterialConfig() override;

    void initWithDocument(IMaterialDocument* document);
    void init();  // refused

    IMaterialDocument* document() const { return document_; }
    void documentWillClose();
    void initiallySyncWithFile();
    void revertMaterialConfig();
    bool initiallySyncedWithFile() const { return initiallySyncedWithFile_; }
    QString configFilePathInAppBundle() const;
    QString configFilePathInDocBundle() const;
    int importTextureCounter() const { return importTextureCounter_; }
    void setImportTextureCounter(int counter) { importTextureCounter_ = counter; }

    const QStringList& categories() const { return categories_; }
    void addCategory(const QString& category);

    // Adding and removing.
    MConfig* addConfig(const fw::Ref<MConfig>& config);
    MConfig* addImportedTextureMConfig(const QString& incompletePath);
    MConfig* addDefaultMConfigSettingUpUndo(AccessorDoc* accessor);
    void removeConfig(MConfig* config);
    void removeConfigs(const MConfigList& configs);
    MConfig* duplicateMConfigIgnoringUndo(const QString& configID, AccessorDoc* accessor);
    MConfig* duplicateMConfigSettingUpUndo(const QString& configID, AccessorDoc* accessor);
    // True when it deleted.
    bool deleteMConfigIgnoringUndo(const QString& configID, bool doReloadGallery);
    void deleteMConfigsIgnoringUndo(const QStringList& configIDs);
    bool deleteMConfigSettingUpUndo(const QString& configID, AccessorDoc* accessor);

    // Lookups (the configurations stay owned by the table).
    MConfig* configForID(const QString& configID);
    MConfig* configForRef(const QString& ref);
    QString configIDForRef(const QString& ref) override;
    MConfig* configForMaterialName(const QString& name);
    MConfig* configForIDOrRef(const fw::Value& idOrRef);
    MConfigList configs();
    MConfigList configsForCategory(const QString& category);
    MConfigList configsForSearchStrings(const QStringList& words);
    MConfigList configsForPosterMaterials();
    MConfigList configsForExplicitlyImportedTextureMaterials();
    MConfigList configsForImplicitlyImportedTextureMaterials();
    MConfigList configsForIDs(const QStringList& configIDs);
    bool containsRef(const QString& ref) const { return refs_.value(ref) > 0; }
    bool containsConfigID(const QString& configID) const { return configsForIDs_.contains(configID); }
    bool containsTextureIncompletePath(const QString& incompletePath) const;
    bool containsTextureWithPathRelativeToImportTextureFolder(const QString& relativePath) const;
    int useCount3DSum() const;
    int count() const { return int(order_.size()); }
    MConfig* fallbackConfig() const { return fallbackConfig_; }

    // Model import: temporary configurations and their final copies.
    struct RGBA {
        float r = 1, g = 1, b = 1, a = 1;
    };
    MConfig* addColladaTemporaryConfigWithRelativeTexturePath(const QString& relativeTexturePath,
                                                              const QString& modelPath, const QString& materialName,
                                                              const RGBA& diffuse, const RGBA& ambient,
                                                              const RGBA& specular, float shininess, float opacity,
                                                              float diffusion, int colorMode);
    MConfig* finalizeColladaTemporaryConfigWithFinalConfig(MConfig* temporary, const QString& incompleteModelPath,
                                                           QHash<QString, QString>& replaceMap, AccessorDoc* accessor);
    void flushColladaTemporaryConfigs(const MConfigList& temporaries);
    bool containsTemporaryConfigs() const { return temporaryConfigCount() > 0; }
    int temporaryConfigCount() const;

    void _popFromTempPool(MConfig* config);
    int _tempPoolSize() const;

    // Orders.
    static int numericCompare(const QString& a, const QString& b);
    static void sortStringsAlphabetically(QStringList& strings);

private:
    // The temporary pool (a temporary configuration's last 3D release may come from a scene thread).
    void _pushToTempPool(MConfig* config);
    bool _tempPoolContainsConfigID(const QString& configID) const;
    static void _sortMConfigsAlphabetically(MConfigList& configs);
    static void _sortCategoriesAlphabetically(QStringList& categories);
    static void _sortMConfigsByRef(MConfigList& configs);
    MConfigList _configsInRefRange(int highest, int lowest);
    MConfig* _firstConfig() const { return order_.empty() ? nullptr : order_.front().get(); }
    bool _galleryIsOpen();

    IMaterialDocument* document_ = nullptr;
    QStringList categories_;
    QHash<QString, fw::Ref<MConfig>> configsForIDs_;
    MConfigList order_;  // the table's enumeration order: the order configurations were stored
    QHash<QString, int> refs_;
    mutable std::mutex tempPoolLock_;
    MConfigList tempPool_;
    int importTextureCounter_ = 0;
    MConfig* fallbackConfig_ = nullptr;
    bool initiallySyncedWithFile_ = false;
};
