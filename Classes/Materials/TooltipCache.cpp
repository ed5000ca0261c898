/*
 * Answers tooltip requests from a hash filled once from an XML file, and builds and measures the
 * model when its path is not listed. A listed element becomes a Tooltip in _processTag; a measured
 * model is first written as a "tooltip" element by _xmlElementForLibData and read back by
 * fromXMLElement, so the attribute names must agree in all three. The same element writer produces
 * the file's content in xmldocForLibDataList.
 */
#include "Classes/Materials/TooltipCache.h"

#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/MConfigReader.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/PathFactory.h"
#include "Classes/Materials/SideViewRenderer.h"
#include "Classes/Materials/XMLParseUtils.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/Metrics.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

namespace {
// Bounds the recursion of _processTag. The root has depth 0, so an element at depth 256 is still
// examined but its children are skipped without a log line.
constexpr int kTooltipMaxDepth = 256;
}

// ---------------------------------------------------------------------------
// Tooltip

void Tooltip::setIsImported(const QString& s) { _isImported = MConfigReader::leadingInt(s) != 0; }
// The setters take the attribute's text rather than a number, which lets _processTag call them all
// through one type of member pointer.
void Tooltip::setWidth(const QString& s) { _width = MConfigReader::leadingFloat(s); }
void Tooltip::setHeight(const QString& s) { _height = MConfigReader::leadingFloat(s); }
void Tooltip::setDepth(const QString& s) { _depth = MConfigReader::leadingFloat(s); }
void Tooltip::setPolyCount(const QString& s) { _polyCount = MConfigReader::leadingInt(s); }

// Does not check which attributes are present, unlike _processTag: its caller here passes an
// element from _xmlElementForLibData, which sets all six.
Tooltip Tooltip::fromXMLElement(const fw::XMLElement& e)
{
    Tooltip t(e.attributeForName(QStringLiteral("incompletePath")));
    t.setWidth(e.attributeForName(QStringLiteral("width")));
    t.setHeight(e.attributeForName(QStringLiteral("height")));
    t.setDepth(e.attributeForName(QStringLiteral("depth")));
    t.setPolyCount(e.attributeForName(QStringLiteral("polyCount")));
    t.setIsImported(e.attributeForName(QStringLiteral("isImported")));
    return t;
}

QString Tooltip::tooltipString() const
{
    const QString name = LibData::localizedNameFromIncompletePath(_incompletePath, _isImported);
    Metrics* metrics = Metrics::shared();
    // Without a Metrics object the bare number is shown, so sizes 80, 200 and 40 give the line "80
    // x 200 x 40".
    auto length = [metrics](float v) { return metrics ? metrics->lineStringFromValue(v) : QString::number(v); };
    const QString size = fw::format("%@ x %@ x %@", length(_width), length(_height), length(_depth));
    const QString polygons = fw::format(
        "%i %@", _polyCount, fw::Bundle::mainBundle().localizedString(QStringLiteral("STR_POLYGONS"), QString(), QString()));
    return fw::format("%@\r%@\r%@", name, size, polygons);
}

// ---------------------------------------------------------------------------
// TooltipCache

TooltipCache& TooltipCache::shared()
{
    // Allocated once and never deleted, so the reference stays valid even while other static
    // objects are being destroyed. The file is read only on the first call.
    static TooltipCache* cache = new TooltipCache(PathFactory::shared().tooltipCachePath());
    return *cache;
}

// A file that is missing or cannot be parsed leaves the store empty; every request is then
// answered by measuring.
TooltipCache::TooltipCache(const QString& path) { _addFromXML(path); }

void TooltipCache::_addFromXML(const QString& path)
{
    fw::Ref<fw::XMLDocument> doc = xmlDocForCompletePath(path);
    fw::Ref<fw::XMLElement> root = doc ? doc->rootElement() : nullptr;
    if (!root) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[TooltipCache _addFromXML]", QStringLiteral("xmldoc"), path);
        return;
    }
    _processTag(*root, 0);
}

void TooltipCache::_processTag(const fw::XMLElement& element, int depth)
{
    static const char* const fn = "-[TooltipCache _processTag:]";
    // Wrapping elements may have any name and are only walked through. The children of a "tooltip"
    // element are not visited.
    if (element.name() != QLatin1String("tooltip")) {
        if (depth < kTooltipMaxDepth)
            for (const fw::Ref<fw::XMLElement>& child : element.childElements())
                _processTag(*child, depth + 1);
        return;
    }
    if (!element.hasAttribute(QStringLiteral("incompletePath"))) {
        // Without its key an entry cannot be found: it is not stored.
        fw::logf("%s - %@ == NULL", fn, QStringLiteral("incompletePathNode"));
        return;
    }
    Tooltip t(element.attributeForName(QStringLiteral("incompletePath")));
    struct Setter {
        const char* attribute;
        const char* label;
        void (Tooltip::*set)(const QString&);
    };
    // The label serves only the log line for a missing attribute.
    static const Setter setters[] = {
        {"isImported", "isImportedNode", &Tooltip::setIsImported}, {"width", "widthNode", &Tooltip::setWidth},
        {"height", "heightNode", &Tooltip::setHeight},             {"depth", "depthNode", &Tooltip::setDepth},
        {"polyCount", "polyCountNode", &Tooltip::setPolyCount},
    };
    // A missing attribute is logged and leaves the default of 0 or false; the entry is stored all
    // the same.
    for (const Setter& s : setters) {
        const QString name = QString::fromLatin1(s.attribute);
        if (element.hasAttribute(name))
            (t.*s.set)(element.attributeForName(name));
        else
            fw::logf("%s - %@ == NULL", fn, QString::fromLatin1(s.label));
    }
    // A path listed twice keeps the later entry, since insert replaces the value.
    _tooltips.insert(t.incompletePath(), t);
}

// The pointer leads into the hash and is valid as long as the hash is unchanged; only the
// constructor fills it. Null means not listed, which is no error and not logged.
const Tooltip* TooltipCache::storedTooltip(const QString& incompletePath) const
{
    auto it = _tooltips.constFind(incompletePath);
    return it == _tooltips.constEnd() ? nullptr : &it.value();
}

QString TooltipCache::tooltipForIncompletePath(const QString& incompletePath, IMaterialDocument* document) const
{
    // A listed entry wins and needs no document, so the document may be null for such paths.
    if (const Tooltip* stored = storedTooltip(incompletePath))
        return stored->tooltipString();
    LibDataFactory* factory = document ? document->libDataFactory() : nullptr;
    LibData* libData = factory ? factory->libDataForIncompletePath(incompletePath) : nullptr;
    if (!libData) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[TooltipCache tooltipForIncompletePath:document:]",
                 QStringLiteral("libData"), QStringLiteral("tooltip ") + incompletePath);
        return {};
    }
    // Measured again every time: not in the file, so not stored.
    auto doc = fw::make<fw::XMLDocument>();
    doc->initWithRootElement(QStringLiteral("tooltips"));
    fw::Ref<fw::XMLElement> element = _xmlElementForLibData(libData, doc->rootElement().get());
    return element ? Tooltip::fromXMLElement(*element).tooltipString() : QString();
}

// Builds the model, reads its size and polygon count, and deletes it again before writing the
// element. Returns nothing only when an argument is null.
fw::Ref<fw::XMLElement> TooltipCache::_xmlElementForLibData(LibData* libData, fw::XMLElement* parent)
{
    if (!libData || !parent)
        return {};
    const QString path = libData->incompletePath();
    SideViewRenderer_Default* renderer =
        GetSideViewRenderer(CategoryDefinition::shared().sideViewTypeForIncompletePath(path));
    ObjectNode* node = renderer ? renderer->MakeObject3D(path, nullptr, libData->document() ? libData->document()->templateDocument() : nullptr, 0) : nullptr;
    // These zeros are written when there is no renderer or no model could be built, so the tooltip
    // then shows zero sizes and 0 polygons instead of failing.
    float width = 0, height = 0, depth = 0;
    unsigned polygons = 0;
    if (node) {
        ObjectNodeReadContext read(node->GetSceneNode());
        // Width and depth are the template's default values, while the height is computed by the
        // renderer from all the attributes. A non-null node implies a non-null renderer here.
        if (const TemplateInstanceAttributes* a = fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(node)) {
            if (const TemplateAttribute* w = a->Find(QStringLiteral("width")))
                width = w->defaultValue;
            if (const TemplateAttribute* d = a->Find(QStringLiteral("depth")))
                depth = d->defaultValue;
            height = renderer->ModelHeight(*a);
        }
        polygons = read.GetPolygonCount_Recursive(node);
        // The read context was opened on this node's scene node, so it is cleared, and its scope
        // ended, before the node is deleted.
        read.Clear();
    }
    // The node was made only for measuring and belongs to this method, so each path that built one
    // must reach this call.
    if (node)
        node->Delete();
    fw::Ref<fw::XMLElement> e = parent->addChildElement(QStringLiteral("tooltip"));
    e->setAttribute(QStringLiteral("incompletePath"), path);
    e->setAttribute(QStringLiteral("isImported"), libData->representsImportedModel() ? QStringLiteral("1") : QStringLiteral("0"));
    // The sizes pass through text even for a single tooltip: 80 is written as "80.000000" and
    // parsed again by setWidth.
    e->setAttribute(QStringLiteral("width"), fw::format("%f", width));
    e->setAttribute(QStringLiteral("height"), fw::format("%f", height));
    e->setAttribute(QStringLiteral("depth"), fw::format("%f", depth));
    e->setAttribute(QStringLiteral("polyCount"), fw::format("%i", int(polygons)));
    return e;
}

// Null entries are skipped by the element writer, and an empty list gives a document with a bare
// "tooltips" root. Each model is built in turn, so a long list takes time.
fw::Ref<fw::XMLDocument> TooltipCache::xmldocForLibDataList(const std::vector<LibData*>& list)
{
    auto doc = fw::make<fw::XMLDocument>();
    doc->initWithRootElement(QStringLiteral("tooltips"));
    for (LibData* libData : list)
        _xmlElementForLibData(libData, doc->rootElement().get());
    return doc;
}
