#pragma once
// The one place that names the application's resource files (the model library, its definition
// files, the material table template, the developer switches) and the user's folders (the
// application-support folder and the thumbnail caches). The first request of the shared instance
// makes the folders and wipes the thumbnail caches when their version file is missing.

#include <QtCore/QString>

class PathFactory {
public:
    static PathFactory& shared();
    // Makes the folder with its missing parents unless a folder is already there; logs failures.
    static void ensureDirectoryExists(const QString& path);

    QString resourcePath() const;
    QString samplePath() const;
    QString modelPath() const;
    QString doorModelPath() const;
    QString windowModelPath() const;
    QString lightModelPath() const;
    QString texturePath() const;
    QString lmDependencyListPath() const;
    QString tooltipCachePath() const;
    QString importTemplateWithMaterialRootPath() const;
    QString importTemplateWithoutMaterialRootPath() const;
    QString extrTemplatePath() const;
    QString categoryDefinitionPath() const;
    QString compositeDefinitionPath() const;
    QString enumGroupPath() const;
    QString materialsTemplatePath() const;
    QString fieDependenciesPath() const;
    QString fieStairShapesPath() const;
    // Empty when the resources hold no "DevConfig.xml".
    QString devConfigPath() const;
    QString applicationSupportPath() const;
    QString rootThumbnailCachePath() const;
    QString rootThumbnailCachePathVersionFile() const;
    QString tmpDirPath() const;

    // The start-up work of the shared instance: the folders, then the thumbnail caches' version
    // rule. Public so tests can run it again against folders of their own.
    void init();

private:
    PathFactory() = default;
    QString xmlGlobal(const char* name) const;
};
