#pragma once
// Where the material files lie: the application's template and the built-in dependency list in the
// model library, the document's files in its package, and the completion of incomplete paths.
// Every path a document names completes inside the package or the library (FilePath refuses the rest).

#include <QtCore/QString>

class IMaterialDocument;

namespace MaterialPaths {
// PathFactory::materialsTemplatePath: the model path, "XMLGlobal", "MaterialsTemplate.xml".
QString materialsTemplatePath();
// PathFactory::lmDependencyListPath: the model path and "LMDependencyListGlobal.plist".
QString lmDependencyListPath();
// BundleAccess: "Contents/Materials.xml", "Contents/ModelIDMap", "Contents/LMDependencyListImported.plist",
// "Contents/ImportModels", "Contents/ImportTextures" of the package.
QString materialConfigPathFromBundlePath(const QString& bundlePath);
QString modelIDMapPathFromBundlePath(const QString& bundlePath);
QString lmDependencyListImportedFromBundlePath(const QString& bundlePath);
QString importModelsPathFromBundlePath(const QString& bundlePath);
QString importTexturesPathFromBundlePath(const QString& bundlePath);
// The document's path completer: the complete path, empty when the path names nothing allowed.
QString completePath(IMaterialDocument* document, const QString& incompletePath);
// PathCompleterUtils::pathIsValid: the path has its prefix separator; logs for the operation when not.
bool pathIsValid(const QString& incompletePath, const char* operation);
// PathCompleterUtils: "prefix:suffix" split in two; empty parts when there is no ":".
QString prefixOf(const QString& incompletePath);
QString suffixOf(const QString& incompletePath);
}  // namespace MaterialPaths
