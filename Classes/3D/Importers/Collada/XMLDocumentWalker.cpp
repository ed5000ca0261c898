/*
 * Drives a delegate over the element tree, one begin and one end call per element, with a further
 * pair around the whole document that carries null element and object. The context's attributes,
 * name and depth describe the innermost open element; a scope object sets and restores them, so
 * sub-walks and exceptions leave the parent's values in place. Attributes are copied out of an
 * element only once the full list is asked for.
 */
#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"

#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLDocument.h"

const std::vector<std::pair<QString, QString>>& XMLAttributes::entries() const
{
    // Clearing the pointer marks the list as filled: later calls skip the copy, and Find searches
    // the list from then on.
    if (element) {
        list = element->attributes();
        element = nullptr;
    }
    return list;
}

QString XMLAttributes::Value(QAnyStringView name) const
{
    QString value;
    Find(name, &value);
    return value;
}

bool XMLAttributes::Find(QAnyStringView name, QString* value) const
{
    if (element)
        return element->attributeNamed(name, value);
    for (const auto& a : list)
        if (QAnyStringView::equal(a.first, name)) {
            if (value)
                *value = a.second;
            return true;
        }
    return false;
}

bool XMLParserDelegate::EndElement(XMLParserContext&, const fw::XMLElement*, ColladaElement*, const XMLAttributes&)
{
    return true;
}

ColladaElement* XMLParserDelegate::CreateElementObject(const QString&) { return nullptr; }

bool XMLDocumentWalker::Parse(const fw::XMLDocument* document, XMLParserContext& context, XMLParserDelegate& delegate)
{
    if (!document)
        return false;
    const XMLAttributes none;
    bool handled = false;
    // The answer is dropped here: the root element is walked whatever the delegate returns.
    delegate.BeginElement(context, nullptr, nullptr, none, handled);
    if (fw::Ref<fw::XMLElement> root = document->rootElement())
        WalkElement(*root, context, delegate);
    delegate.EndElement(context, nullptr, nullptr, none);
    return true;
}

namespace {
// Puts the parent's attributes and depth back however the element's walk ends.
struct OpenElement {
    OpenElement(XMLParserContext& c, const XMLAttributes* attributes, const QString* name)
        : context(c), saved(c.currentAttributes), savedName(c.currentName)
    {
        // The count is taken back by hand before the throw, because no destructor runs for an
        // object whose constructor threw. Depth 256 still passes and 257 fails.
        if (++context.depth > XMLDocumentWalker::MaxElementDepth) {
            --context.depth;
            throw pilException(pilException::MalformedData, QStringLiteral("elements nested too deep"));
        }
        context.currentAttributes = attributes;
        context.currentName = name;
    }
    ~OpenElement()
    {
        context.currentAttributes = saved;
        context.currentName = savedName;
        --context.depth;
    }
    XMLParserContext& context;
    const XMLAttributes* saved;
    const QString* savedName;
};
}  // namespace

bool XMLDocumentWalker::WalkElement(const fw::XMLElement& element, XMLParserContext& context,
                                    XMLParserDelegate& delegate)
{
    const QString name = element.name();
    ColladaElement* object = nullptr;
    if (!name.isEmpty())
        object = delegate.CreateElementObject(delegate.IsCaseSensitive() ? name : name.toLower());
    const XMLAttributes attributes(&element);
    // Opened after CreateElementObject, so during that call the context still describes the
    // parent.
    OpenElement open(context, &attributes, &name);
    bool handled = false;
    // A false answer skips the children only; the element is ended either way.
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
