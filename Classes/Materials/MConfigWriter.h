#pragma once
// Writes a document's material table into its package's "Materials.xml". The file is never written
// from scratch: the application's template is parsed again, the contents of its three data elements
// ("import_texture_counter", "categories", "materials") are replaced and everything else is kept as
// the template has it, byte for byte.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class MaterialConfig;
class MConfig;
class IMaterialDocument;

class MConfigWriter : public fw::Object {
    FW_OBJECT(MConfigWriter, fw::Object)
public:
    // True when the file was written.
    static bool writeXMLDocumentToDocumentBundle(IMaterialDocument* document);
    static bool writeXMLDocumentToDocumentBundle(IMaterialDocument* document, MaterialConfig* materialConfig,
                                                 const QString& outputPath);
    // The bytes the writer would write (empty when it has nothing to fill in).
    static QByteArray XMLDataForMaterialConfig(MaterialConfig* materialConfig, const QString& previousOutputPath);

    void _initWithMaterialConfig(MaterialConfig* materialConfig);
    void init();  // refused


private:
    bool _writeXMLDocumentToDocumentBundle(IMaterialDocument* document, const QString& outputPath);
    QByteArray _XMLData(const QString& previousOutputPath);
    static QString _rgbStrFromMConfig(MConfig* config);
    static QString _translationStrFromMConfig(MConfig* config);
    static QString _categoriesStrFromMConfig(MConfig* config);
    MaterialConfig* materialConfig_ = nullptr;
};
