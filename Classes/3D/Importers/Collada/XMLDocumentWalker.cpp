#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"

#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLDocument.h"

QString XMLAttributes::Value(const QString& name) const
{
    for (const auto& a : list)
        if (a.first == name)
            return a.second;
    return {};
}

bool XMLAttributes::Contains(const QString& name) const
{
    for (const auto& a : list)
        if (a.first == name)
            return true;
    return false;
}

bool XMLParserDelegate::EndElement(XMLParserContext&, const fw::XMLElement*, void*, const XMLAttributes&)
{
    return true;
}

void* XMLParserDelegate::CreateElementObject(const QString&) { return nullptr; }

void* XMLDocumentWalker::Parse(const fw::XMLDocument* document, XMLParserContext& context,
                               XMLParserDelegate& delegate, void* rootObject)
{
    if (!document)
        return nullptr;
    const XMLAttributes none;
    bool handled = false;
    delegate.BeginElement(context, nullptr, rootObject, none, handled);
    if (fw::Ref<fw::XMLElement> root = document->rootElement())
        WalkElement(*root, context, delegate);
    delegate.EndElement(context, nullptr, rootObject, none);
    return rootObject;
}

namespace {
// Puts the parent's attributes and depth back however the element's walk ends.
struct OpenElement {
    OpenElement(XMLParserContext& c, const XMLAttributes* attributes)
        : context(c), saved(c.currentAttributes)
    {
        if (++context.depth > XMLDocumentWalker::MaxElementDepth) {
            --context.depth;
            throw pilException(pilException::MalformedData, QStringLiteral("elements nested too deep"));
        }
        context.currentAttributes = attributes;
    }
    ~OpenElement()
    {
        context.currentAttributes = saved;
        --context.depth;
    }
    XMLParserContext& context;
    const XMLAttributes* saved;
};
}  // namespace

bool XMLDocumentWalker::WalkElement(const fw::XMLElement& element, XMLParserContext& context,
                                    XMLParserDelegate& delegate)
{
    QString name = element.name();
    void* object = nullptr;
    if (!name.isEmpty())
        object = delegate.CreateElementObject(delegate.IsCaseSensitive() ? name : name.toLower());
    const XMLAttributes attributes(element.attributes());
    OpenElement open(context, &attributes);
    bool handled = false;
    if (delegate.BeginElement(context, &element, object, attributes, handled))
        WalkChildren(element, context, delegate);
    delegate.EndElement(context, &element, object, *context.currentAttributes);
    return true;
}

void XMLDocumentWalker::WalkChildren(const fw::XMLElement& element, XMLParserContext& context,
                                     XMLParserDelegate& delegate)
{
    for (const fw::Ref<fw::XMLElement>& child : element.childElements())
        WalkElement(*child, context, delegate);
}
