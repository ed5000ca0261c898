/*
 * Fills one of two XML templates with the data of an imported model and returns the finished
 * document. createFinalXMLDocWithName composes the model's path, has a private step parse the
 * template and set the model and size attributes, then appends an element for each material
 * mapping. The templates are held as text and parsed anew for each document, so filling one leaves
 * the next unaffected. An empty template text ends in a null result.
 */
#include "Classes/Panels/Import/ImportXMLBuilder.h"

#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/XMLParseUtils.h"
#include "Classes/Panels/Import/ImportMaterialMappings.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {
// Returns the raw bytes; the parsed document serves just as a check. Empty when the file does not
// parse or open.
QByteArray templateText(const QString& path)
{
    // Read through the library's reader, so a broken template is logged as every library file is.
    if (!xmlDocForCompletePath(path))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void setSize(fw::XMLNode* root, const char* word, double centimetres)
{
    const fw::Ref<fw::XMLElement> attribute = XMLParseUtils::findAttributeIn(root, QString::fromLatin1(word));
    // A template without this attribute is left as it is.
    if (!attribute)
        return;
    const ImportXMLBuilder::SizeBounds b = ImportXMLBuilder::BoundsForSize(centimetres);
    XMLParseUtils::setAttributeInXMLNode(attribute.get(), QStringLiteral("defaultvalue"), fw::format("%f", b.defaultValue));
    XMLParseUtils::setAttributeInXMLNode(attribute.get(), QStringLiteral("min"), fw::format("%f", b.minimum));
    XMLParseUtils::setAttributeInXMLNode(attribute.get(), QStringLiteral("max"), fw::format("%f", b.maximum));
}
}  // namespace

ImportXMLBuilder& ImportXMLBuilder::shared()
{
    // Built at the first call and never deleted, so it outlasts static destruction. Changes to the
    // template files after that call are not picked up.
    static ImportXMLBuilder* builder = new ImportXMLBuilder(templateText(PathFactory::shared().importTemplateWithMaterialRootPath()),
                                                            templateText(PathFactory::shared().importTemplateWithoutMaterialRootPath()));
    return *builder;
}

ImportXMLBuilder::ImportXMLBuilder(QByteArray withRoot, QByteArray withoutRoot)
    : _templateWithRootMaterial(std::move(withRoot)), _templateWithoutRootMaterial(std::move(withoutRoot))
{
}

ImportXMLBuilder::SizeBounds ImportXMLBuilder::BoundsForSize(double size)
{
    // The minimum is an eighth of the size and the maximum 5.5 times it. A size of 80 gives 80, 10
    // and 440; a size of 0.5 gives 1, 1 and 2.75. The maximum has a floor but no ceiling, so
    // 100000 gives 550000.
    return {std::clamp(size, 1.0, 100000.0), std::clamp(size * 0.25 * 0.5, 1.0, 100000.0), std::max(size * 2.75 * 2, 1.0)};
}

fw::Ref<fw::XMLDocument> ImportXMLBuilder::_createXMLDocWithModel3DIncompletePath(const QString& path,
                                                                                 const ImportContext& c) const
{
    // Logged only; the document is still built with this path.
    if (QFileInfo(path).suffix().isEmpty())
        fw::logf("%s - %@ : %@", "-[ImportXMLBuilder(Build) _createXMLDocWithModel3DIncompletePath:importContext:]",
                 "no file extension", path);
    const QByteArray& text = c.needsRootMaterial ? _templateWithRootMaterial : _templateWithoutRootMaterial;
    fw::Ref<fw::XMLDocument> doc = text.isEmpty() ? fw::Ref<fw::XMLDocument>() : fw::XMLDocument::documentWithData(text);
    if (!doc)
        return {};
    const fw::Ref<fw::XMLElement> root = doc->rootElement();
    // A missing element is passed over here; the caller looks for it again and refuses the
    // document.
    if (const fw::Ref<fw::XMLElement> collada = XMLParseUtils::findNodeIn(root.get(), QStringLiteral("collada"))) {
        XMLParseUtils::setAttributeInXMLNode(collada.get(), QStringLiteral("path"), path);
        XMLParseUtils::setAttributeInXMLNode(collada.get(), QStringLiteral("rot"),
                                             fw::format("%f;%f;%f", double(c.rotX), double(c.rotY), double(c.rotZ)));
        // A mirror is a scale of -1 on its axis: mirrorX alone gives -1;1;1.
        XMLParseUtils::setAttributeInXMLNode(collada.get(), QStringLiteral("scaleVector"),
                                             fw::format("%i;%i;%i", c.mirrorX ? -1 : 1, c.mirrorY ? -1 : 1, c.mirrorZ ? -1 : 1));
        XMLParseUtils::setAttributeInXMLNode(collada.get(), QStringLiteral("transformFix"),
                                             c.transformFix ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Also just logged, as the sizes below are searched from the root element.
    if (!XMLParseUtils::findNodeIn(root.get(), QStringLiteral("attributes")))
        fw::logf("%s - %@ == NULL ( %@ )", "_createXMLDocWithModel3DIncompletePath", "attributesNode", "width");
    setSize(root.get(), "width", c.width);
    setSize(root.get(), "depth", c.depth);
    setSize(root.get(), "height", c.height);
    return doc;
}

fw::Ref<fw::XMLDocument> ImportXMLBuilder::createFinalXMLDocWithName(const QString& name, const QString& nameModel3D,
                                                                    const ImportMaterialMappings& mappings,
                                                                    const ImportContext& context) const
{
    // The name Chair with the model chair.dae gives DocImportModels:Chair/chair.dae.
    const QString path = QStringLiteral("DocImportModels:") + name + QLatin1Char('/') + nameModel3D;
    fw::Ref<fw::XMLDocument> doc = _createXMLDocWithModel3DIncompletePath(path, context);
    const fw::Ref<fw::XMLElement> collada =
        doc ? XMLParseUtils::findNodeIn(doc->rootElement().get(), QStringLiteral("collada")) : fw::Ref<fw::XMLElement>();
    // Catches both a template that gave no document and one without the element.
    if (!collada) {
        fw::logf("%s - %@ == NULL", "createFinalXMLDocWithName", "colladaXMLNode");
        return {};
    }
    for (int i = 0; i < mappings.Count(); ++i) {
        const ImportMaterialMappings::Entry* e = mappings.GetValueByIndex(i);
        if (!e)
            continue;
        // The element is written even with an empty name.
        if (e->materialName.isEmpty())
            fw::logf("%s - %@ == NULL", "createFinalXMLDocWithName", "materialNodeName");
        const fw::Ref<fw::XMLElement> map = collada->addChildElement(QStringLiteral("mapmaterial"));
        map->setAttribute(QStringLiteral("originalID"), e->configName);
        map->setAttribute(QStringLiteral("mappedID"), fw::format("%i", e->ref));
        map->setAttribute(QStringLiteral("name"), e->materialName);
    }
    return doc;
}
