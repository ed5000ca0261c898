#pragma once
// Reads a material table file ("Materials.xml" of a package, or the application's template) into a
// material table: its categories, its import-texture counter (only when asked to) and each material
// as a new configuration, unless the table holds the material's ref already.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class MaterialConfig;
class IMaterialDocument;
namespace fw {
class XMLElement;
}

class MConfigReader : public fw::Object {
    FW_OBJECT(MConfigReader, fw::Object)
public:
    static void parseXMLDocumentAtPath(const QString& path, MaterialConfig* materialConfig, IMaterialDocument* document,
                                       bool overwriteImportTextureCounter);
    // The same for the bytes of a file (the fuzz target reads tables this way).
    static void parseXMLData(const QByteArray& data, const QString& fileName, MaterialConfig* materialConfig,
                             IMaterialDocument* document, bool overwriteImportTextureCounter);

    void _initWithMaterialConfig(MaterialConfig* materialConfig, IMaterialDocument* document,
                                 bool overwriteImportTextureCounter);
    void init();  // refused
    void _processTag(fw::XMLElement* element, int depth = 0);

    // The leading number of a decimal text; 0 for text that is no number.
    static float leadingFloat(const QString& text);
    static int leadingInt(const QString& text);

private:
    void _parseXMLDocumentAtPath(const QString& path);
    void _parseXMLData(const QByteArray& data, const QString& fileName);
    void _processCategory(fw::XMLElement* element, bool localized);
    void _processMaterial(fw::XMLElement* element);
    void _processImportTextureCounter(fw::XMLElement* element);
    MaterialConfig* materialConfig_ = nullptr;
    IMaterialDocument* document_ = nullptr;
    QString fileName_;
    bool overwriteImportTextureCounter_ = false;
};
