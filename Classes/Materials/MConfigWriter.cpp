/*
 * Produces the XML of a material table and saves it in a document bundle. _XMLData() starts from
 * an existing XML file where it can, finds or adds the three data elements, and replaces their
 * content with the table's present state, leaving the rest of the base alone. Filler lays out the
 * new children so that the file stays readable. The attribute names and number forms match what
 * MConfigReader takes, so a change to one side needs the same change on the other.
 */
#include "Classes/Materials/MConfigWriter.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

FW_DEFINE_CLASS(MConfigWriter, fw::Object, fw::NotArchivable)

namespace {
// Entries of the table's category list that are not written to the file. The match is exact and
// minds case.
const char* const kPseudoCategories[] = {"$SEPARATOR$", "Import", "$SEARCH$", "."};

// XMLParseUtils::findNodeIn:name: depth first from the node itself, names compared ignoring case.
fw::Ref<fw::XMLElement> findNodeIn(const fw::Ref<fw::XMLElement>& node, const QString& name, int depth = 0)
{
    // The depth limit bounds the recursion on a deeply nested base file.
    if (!node || depth > 256)
        return {};
    if (node->name().compare(name, Qt::CaseInsensitive) == 0)
        return node;
    for (const fw::Ref<fw::XMLElement>& child : node->childElements())
        if (fw::Ref<fw::XMLElement> found = findNodeIn(child, name, depth + 1))
            return found;
    return {};
}

// The white space before the element on its own line ("" when it shares its line).
QString indentOf(const fw::Ref<fw::XMLElement>& element)
{
    const qint64 i = element->index();
    fw::Ref<fw::XMLNode> parent = element->parent();
    // A first child has no text before it to measure, and a root has no parent element around it.
    if (!parent || i <= 0)
        return QString();
    fw::Ref<fw::XMLNode> before = parent->childAtIndex(i - 1);
    if (!before || before->kind() != fw::XMLNode::Kind::Text)
        return QString();
    const QString text = before->stringValue();
    const qsizetype nl = text.lastIndexOf(QLatin1Char('\n'));
    // Only what follows the last line break counts: a blank line and then four spaces gives four
    // spaces.
    return nl < 0 ? QString() : text.mid(nl + 1);
}

// Children laid out one per line, one step deeper than their container.
class Filler {
public:
    // The indent is read from the text in front of the container, which lies outside it and so
    // survives the clearing below. An outer indent of four spaces gives eight inside; one tab
    // gives two.
    explicit Filler(const fw::Ref<fw::XMLElement>& container)
        : container_(container), outer_(indentOf(container)),
          inner_(outer_ + (outer_.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral("    ")))
    {
        // Old entries go first, so the base's own materials and categories are replaced, not
        // merged.
        container_->removeAllChildren();
    }
    fw::Ref<fw::XMLElement> add(const QString& name)
    {
        container_->addText(QLatin1Char('\n') + inner_);
        ++count_;
        return container_->addChildElement(name);
    }
    // Puts the closing tag on its own line. An empty container gets no text at all.
    ~Filler()
    {
        if (count_ > 0)
            container_->addText(QLatin1Char('\n') + outer_);
    }

private:
    fw::Ref<fw::XMLElement> container_;
    // The order matters: members are initialised as declared, and inner_ is built from outer_.
    QString outer_, inner_;
    int count_ = 0;
};

fw::Ref<fw::XMLDocument> readBase(const QString& path, const char* op)
{
    // An empty path means there is no file to try and is not logged; the other failures are. All
    // give null, which lets the caller move on to its next base.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fw::logf("%s - %@ == NULL", op, QString("inputData"));
        return {};
    }
    QString error;
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(file.readAll(), &error);
    if (!doc)
        fw::logf("%s - %@ : %@", op, QString("error"), error);
    return doc;
}
}  // namespace

void MConfigWriter::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MConfigWriter init]", QString(objectClass().name()));
}

void MConfigWriter::_initWithMaterialConfig(MaterialConfig* materialConfig) { materialConfig_ = materialConfig; }

bool MConfigWriter::writeXMLDocumentToDocumentBundle(IMaterialDocument* document)
{
    if (!document)
        return false;
    return writeXMLDocumentToDocumentBundle(
        document, document->materialConfig(),
        MaterialPaths::materialConfigPathFromBundlePath(document->currentBundlePath()));
}

bool MConfigWriter::writeXMLDocumentToDocumentBundle(IMaterialDocument* document, MaterialConfig* materialConfig,
                                                     const QString& outputPath)
{
    auto writer = fw::make<MConfigWriter>();
    writer->_initWithMaterialConfig(materialConfig);
    return writer->_writeXMLDocumentToDocumentBundle(document, outputPath);
}

QByteArray MConfigWriter::XMLDataForMaterialConfig(MaterialConfig* materialConfig, const QString& previousOutputPath)
{
    auto writer = fw::make<MConfigWriter>();
    writer->_initWithMaterialConfig(materialConfig);
    return writer->_XMLData(previousOutputPath);
}

QString MConfigWriter::_rgbStrFromMConfig(MConfig* c)
{
    const fw::Color color = c->color();
    // Commas separate the parts because the reader splits on them and wants exactly three, as in
    // "1.000000,0.500000,0.000000".
    return fw::format("%f,%f,%f", float(color.red), float(color.green), float(color.blue));
}

QString MConfigWriter::_translationStrFromMConfig(MConfig* c)
{
    return fw::format("%f,%f", c->translationX(), c->translationY());
}

QString MConfigWriter::_categoriesStrFromMConfig(MConfig* c)
{
    const QStringList cats = c->categories();
    if (cats.size() != 1) {
        fw::logf("%s - %@", "-[MConfigWriter _categoriesStrFromMConfig:]",
                 QString("supports only one category yet! (unimplemented)"));
        return QString("");
    }
    return cats.front();
}

QByteArray MConfigWriter::_XMLData(const QString& previousOutputPath)
{
    static const char* const op = "-[MConfigWriter _writeXMLDocumentToDocumentBundle:outputPath:]";
    if (!materialConfig_)
        return {};
    fw::Ref<fw::XMLDocument> doc = readBase(MaterialPaths::materialsTemplatePath(), op);
    // Without a readable template the document's own previous file is the base, so a save never
    // loses what the file had around the data.
    if (!doc)
        doc = readBase(previousOutputPath, op);
    // Last choice, when neither file could be read: a bare root, to which the lookup below adds
    // the data elements.
    if (!doc) {
        doc = fw::make<fw::XMLDocument>();
        doc->initWithRootElement("materialconfig");
    }
    fw::Ref<fw::XMLElement> root = doc->rootElement();
    if (!root)
        return {};
    // A base without one of the data elements gets it, so no part of the table is lost.
    auto element = [&](const char* name) {
        // The search covers the whole tree, so an element nested deeper is found too; a missing
        // one is added directly under the root.
        fw::Ref<fw::XMLElement> e = findNodeIn(root, name);
        if (!e) {
            fw::logf("%s - %@ == NULL", op, QString(name));
            e = root->addChildElement(name);
        }
        return e;
    };
    // In a new document this order is also the file's order, so the reader meets the categories
    // before the materials.
    fw::Ref<fw::XMLElement> counter = element("import_texture_counter");
    fw::Ref<fw::XMLElement> categories = element("categories");
    fw::Ref<fw::XMLElement> materials = element("materials");
    counter->setAttribute("value", fw::format("%i", materialConfig_->importTextureCounter()));
    {
        // The inner block ends the Filler's life here, since its destructor adds the last line
        // break; that must happen before XMLData() is taken.
        Filler fill(categories);
        for (const QString& category : materialConfig_->categories()) {
            if (std::any_of(std::begin(kPseudoCategories), std::end(kPseudoCategories),
                            [&](const char* p) { return category == QLatin1String(p); }))
                continue;
            fill.add("category_localized")->setAttribute("name", category);
        }
    }
    {
        Filler fill(materials);
        for (const fw::Ref<MConfig>& c : materialConfig_->configs()) {
            fw::Ref<fw::XMLElement> m = fill.add("material");
            const QString id = c->configID();
            // A material without an id is still written, only without the attribute.
            if (id.isEmpty())
                fw::logf("%s - %@ == NULL", op, QString("configID"));
            else
                m->setAttribute("id", id);
            // The ref is what lets the reader recognise a material that its table already holds.
            if (c->hasRef())
                m->setAttribute("ref", c->ref());
            m->setAttribute("name", c->name());
            m->setAttribute("localizesname", c->localizesName() ? "1" : "0");
            const fw::Value tex = c->properties()->objectForKey("incompletePath");
            // Left out, not written empty; the reader then falls back to an empty path.
            if (tex.isNull())
                fw::logf("%s - %@ == NULL", op, QString("incompletePath"));
            else
                m->setAttribute("tex", tex.toString());
            // Written whatever hasColor() says, so a colour that is switched off survives saving
            // and loading. Without the attribute the reader takes white.
            if (c->properties()->objectForKey("color").isNull())
                fw::logf("%s - %@ == NULL", op, QString("rgb"));
            else
                m->setAttribute("rgb", _rgbStrFromMConfig(c.get()));
            m->setAttribute("hasrgb", c->hasColor() ? "1" : "0");
            m->setAttribute("scale", fw::format("%f", c->scale()));
            m->setAttribute("rot", fw::format("%f", c->rotation()));
            m->setAttribute("translation", _translationStrFromMConfig(c.get()));
            m->setAttribute("reflectiveness", fw::format("%f", c->reflectiveness()));
            m->setAttribute("diffusion", fw::format("%f", c->diffusion()));
            m->setAttribute("opacity", fw::format("%f", c->opacity()));
            m->setAttribute("specular", fw::format("%f", c->specular()));
            m->setAttribute("categories_localized", _categoriesStrFromMConfig(c.get()));
        }
    }
    return doc->XMLData();
}

bool MConfigWriter::_writeXMLDocumentToDocumentBundle(IMaterialDocument*, const QString& outputPath)
{
    static const char* const op = "-[MConfigWriter _writeXMLDocumentToDocumentBundle:outputPath:]";
    // The output path doubles as the previous file, so this read has to be over before the file is
    // replaced below.
    const QByteArray data = _XMLData(outputPath);
    // Empty data means there was no table or no root; the existing file is then left untouched.
    if (data.isEmpty() || outputPath.isEmpty())
        return false;
    QSaveFile file(outputPath);
    // QSaveFile writes to a temporary file and puts it in place only on commit(). The tests run in
    // this order, so a failed open or a short write never reaches commit() and the old file stays
    // whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        fw::logf("%s - %@ : %@", op, QString("error"), file.errorString());
        return false;
    }
    return true;
}
