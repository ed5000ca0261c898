#pragma once
// The folders that incomplete paths complete against belong to higher subsystems: the model
// and texture libraries to the library's path factory, the package folders to the document.
// Those subsystems supply them here at start-up; until one is supplied its folder is absent
// (nil), which the completion treats as a base folder that cannot be found, and one line is
// logged the first time.

#include <QtCore/QString>
#include <functional>

namespace fw {
class Object;
}

class FilePathFolders {
public:
    using LibraryFolder = std::function<QString()>;
    using DocumentFolder = std::function<QString(fw::Object* document)>;

    // PathFactory::modelPath and PathFactory::texturePath.
    static void setModelPath(LibraryFolder fn);
    static void setTexturePath(LibraryFolder fn);
    // The document's package folder and its folders of imported models and textures.
    static void setCurrentBundlePath(DocumentFolder fn);
    static void setImportModelsPath(DocumentFolder fn);
    static void setImportTexturesPath(DocumentFolder fn);
    // Tests: forget every supplier.
    static void reset();

    static QString modelPath();
    static QString texturePath();
    static QString currentBundlePath(fw::Object* document);
    static QString importModelsPath(fw::Object* document);
    static QString importTexturesPath(fw::Object* document);
};
