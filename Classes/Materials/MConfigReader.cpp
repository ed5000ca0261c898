/*
 * Turns the XML text of a material table into calls on a MaterialConfig. Each static entry point
 * makes a reader for one parse, hands it the table and document, and ends in _parseXMLData(),
 * which checks the encoding, parses the bytes and walks the tree from the root. _processTag()
 * sends known element names to their handlers and passes through the others, so wrapper elements
 * need no code of their own. Bad input is logged and replaced by a default where possible; a file
 * that cannot be read or parsed leaves the table as it was.
 */
#include "Classes/Materials/MConfigReader.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/PackageFiles.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <cstdlib>

FW_DEFINE_CLASS(MConfigReader, fw::Object, fw::NotArchivable)

namespace {
// Table files nest three levels; anything far deeper is not a table and is not walked.
constexpr int kMaximumDepth = 256;
}

void MConfigReader::parseXMLDocumentAtPath(const QString& path, MaterialConfig* materialConfig,
                                           IMaterialDocument* document, bool overwriteImportTextureCounter)
{
    auto reader = fw::make<MConfigReader>();
    reader->_initWithMaterialConfig(materialConfig, document, overwriteImportTextureCounter);
    reader->_parseXMLDocumentAtPath(path);
}

void MConfigReader::parseXMLData(const QByteArray& data, const QString& fileName, MaterialConfig* materialConfig,
                                 IMaterialDocument* document, bool overwriteImportTextureCounter)
{
    auto reader = fw::make<MConfigReader>();
    reader->_initWithMaterialConfig(materialConfig, document, overwriteImportTextureCounter);
    reader->_parseXMLData(data, fileName);
}

void MConfigReader::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MConfigReader init]", QString(objectClass().name()));
}

void MConfigReader::_initWithMaterialConfig(MaterialConfig* materialConfig, IMaterialDocument* document,
                                            bool overwriteImportTextureCounter)
{
    materialConfig_ = materialConfig;
    document_ = document;
    overwriteImportTextureCounter_ = overwriteImportTextureCounter;
    // Used only in log messages, to tell which file lacks an attribute; _parseXMLData() fills it
    // in once the document has parsed.
    fileName_ = QString("");
}

void MConfigReader::_parseXMLDocumentAtPath(const QString& path)
{
    // A material table is a few hundred kilobytes; a package's may be a link, pipe or device.
    constexpr qint64 maxBytes = qint64(64) << 20;
    QString why;
    const std::optional<QByteArray> data = PackageFiles::readFile(path, maxBytes, &why);
    if (!data) {
        fw::logf("%s - %@ : %@", "-[MConfigReader _parseXMLDocumentAtPath:]", QString("data == NULL"), why);
        return;
    }
    _parseXMLData(*data, QFileInfo(path).fileName());
}

void MConfigReader::_parseXMLData(const QByteArray& data, const QString& fileName)
{
    static const char* const op = "-[MConfigReader _parseXMLDocumentAtPath:]";
    // The decoded text is thrown away; only the error state counts. Bytes that are not valid UTF-8
    // are turned down here, before the XML parser gets the original data.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(data));
    if (decoder.hasError()) {
        fw::logf("%s - %@ == NULL", op, QString("str"));
        return;
    }
    QString error;
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(data, &error);
    if (!doc) {
        fw::logf("%s - %@ : %@", op, QString("error"), error);
        return;
    }
    fileName_ = fileName;
    if (fw::Ref<fw::XMLElement> root = doc->rootElement())
        _processTag(root.get());
}

void MConfigReader::_processTag(fw::XMLElement* element, int depth)
{
    // The root has depth 0, so elements down to depth 256 are handled and anything below is
    // dropped with its subtree. This bounds the recursion, whatever the file nests.
    if (!element || depth > kMaximumDepth)
        return;
    const QString name = element->name();
    // Names are compared with case. A material is a leaf for this walk: its handler reads
    // attributes only, and its children are not visited.
    if (name == QLatin1String("material")) {
        _processMaterial(element);
        return;
    }
    if (name == QLatin1String("category_localized"))
        _processCategory(element, true);
    else if (name == QLatin1String("import_texture_counter"))
        _processImportTextureCounter(element);
    for (const fw::Ref<fw::XMLElement>& child : element->childElements())
        _processTag(child.get(), depth + 1);
}

void MConfigReader::_processCategory(fw::XMLElement* element, bool)
{
    if (!element->hasAttribute("name")) {
        fw::logf("%s - %@ == NULL", "-[MConfigReader _processCategory:localized:]", QString("nameNode"));
        return;
    }
    if (materialConfig_)
        materialConfig_->addCategory(element->attributeForName("name"));
}

void MConfigReader::_processImportTextureCounter(fw::XMLElement* element)
{
    // Without the flag the table keeps the counter it has, for instance when a template is read
    // into a table already in use.
    if (!overwriteImportTextureCounter_)
        return;
    if (!element->hasAttribute("value")) {
        fw::logf("%s - %@ == NULL", "-[MConfigReader _processImportTextureCounter:]", QString("valueNode"));
        return;
    }
    if (materialConfig_)
        materialConfig_->setImportTextureCounter(leadingInt(element->attributeForName("value")));
}

float MConfigReader::leadingFloat(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    return std::strtof(bytes.constData(), nullptr);
}

int MConfigReader::leadingInt(const QString& text)
{
    // Characters outside Latin-1 become question marks, which end the number as other text does: "
    // 12px" gives 12.
    const QByteArray bytes = text.trimmed().toLatin1();
    const long long v = std::strtoll(bytes.constData(), nullptr, 10);
    // strtoll already clamps to the long long range; this clamps to int, so "99999999999" gives
    // 2147483647 instead of a wrapped value.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

void MConfigReader::_processMaterial(fw::XMLElement* element)
{
    static const char* const op = "-[MConfigReader _processMaterial:]";
    if (!materialConfig_)
        return;
    const bool hasRef = element->hasAttribute("ref");
    const QString ref = hasRef ? element->attributeForName("ref") : QString();
    // The entry already in the table wins: nothing of the file's material is merged into it. A
    // material without a ref skips this test.
    if (hasRef && materialConfig_->containsRef(ref))
        return;
    QString configID = element->hasAttribute("id") ? element->attributeForName("id") : QString();
    // Ids name thumbnail files and plan references: only decimal ids are taken from a file.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    if (!configID.isNull() && !decimal.match(configID).hasMatch()) {
        fw::logf("%s - %@ : %@", op, QString("invalid id"), configID);
        // A refused id does not lose the material. It goes on with a null id, just as if the
        // attribute were absent, so "12" is kept while "a12" is dropped.
        configID = QString();
    }
    if (!hasRef && configID.isNull())
        fw::logf("%s - %@", op, QString("neither 'ref'- nor 'id'-node"));
    // A null string means that the attribute is absent, and the callers below choose their
    // defaults by it. Passing nullptr as logWord marks an attribute whose absence is normal and
    // not logged.
    auto text = [&](const char* attribute, const char* logWord) -> QString {
        if (!element->hasAttribute(attribute)) {
            if (logWord)
                fw::logf("%s - %@ == NULL ( %@ )", op, QString(logWord), fileName_);
            return QString();
        }
        return element->attributeForName(attribute);
    };
    auto number = [&](const char* attribute, const char* logWord, float fallback) {
        const QString t = text(attribute, logWord);
        // The fallback stands in for an absent attribute only. Text that is present but holds no
        // number gives 0, so opacity="x" reads as 0 and a missing opacity as 1.
        return t.isNull() ? fallback : leadingFloat(t);
    };
    const QString nameText = text("name", nullptr);
    // A material without its own name gets one looked up by its ref.
    const QString name = nameText.isNull() ? MaterialStrings::materialName(ref) : nameText;
    const QString localizesText = text("localizesname", nullptr);
    // Absent counts as yes, and so does "1"; "0" or any other number means the name is taken
    // literally.
    const bool localizes = localizesText.isNull() || leadingInt(localizesText) == 1;
    QString tex = text("tex", "incompletePathNode");
    if (tex.isNull())
        tex = QString("");
    float rgb[3] = {1, 1, 1};
    const QString rgbText = text("rgb", "rgbNode");
    if (!rgbText.isNull()) {
        const QStringList parts = rgbText.split(QLatin1Char(','));
        // The colour is taken whole or not at all: "0.2,0.4,0.6" fills the three parts, while
        // "0.2,0.4" is logged and leaves white.
        if (parts.size() == 3) {
            for (int i = 0; i < 3; ++i)
                rgb[i] = leadingFloat(parts[i]);
        } else {
            fw::logf("%s - %@ : %@", op, QString("wrong rgb component count"), rgbText);
        }
    }
    // An absent hasrgb means the colour applies. The exact comparison works because 1 has an exact
    // float form, so "1" and "1.000000" both match.
    const bool hasColor = number("hasrgb", "hasRGBNode", 1) == 1.0f;
    const float scale = number("scale", "scaleNode", 1);
    const float rotation = number("rot", "rotationNode", 0);
    fw::Point translation(0, 0);
    const QString translationText = text("translation", "translationNode");
    if (!translationText.isNull()) {
        const QStringList parts = translationText.split(QLatin1Char(','));
        // As with the colour, a wrong number of parts leaves the default, here no shift.
        if (parts.size() == 2)
            translation = fw::Point(leadingFloat(parts[0]), leadingFloat(parts[1]));
        else
            fw::logf("%s - %@ : %@", op, QString("invalid translation str"), translationText);
    }
    const float reflectiveness = number("reflectiveness", "reflectivenessNode", 0);
    const float diffusion = number("diffusion", "diffusionNode", 0);
    const float opacity = number("opacity", "opacityNode", 1);
    const float specular = number("specular", "specularNode", 0);
    QStringList categories;
    const QString categoriesText = text("categories_localized", "categoriesNode");
    if (!categoriesText.isNull())
        categories = categoriesText.split(QLatin1Char(','));
    auto config = fw::make<MConfig>();
    // The configuration is filled in completely before the table receives it.
    config->initWithConfigID(configID, ref, name, localizes, tex, rgb[0], rgb[1], rgb[2], hasColor, scale, rotation,
                             translation, reflectiveness, diffusion, opacity, specular, categories, 0, document_);
    materialConfig_->addConfig(config);
}
