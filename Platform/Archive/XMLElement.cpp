/*
 * Reads and edits the attributes and children of one pugixml element. Attribute values and text
 * are stored escaped in the tree: the setters escape them on the way in, and the attribute getters
 * resolve them on the way out. Child nodes reach the caller through wrap, so they share the
 * document's wrapper table. When node_ is null, the element reads as empty and changes have no
 * effect, because pugixml accepts calls on null handles.
 */
#include "Platform/Archive/XMLElement.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLEscaping.h"

#include <pugixml.hpp>

#include <cstring>

namespace fw {

FW_DEFINE_CLASS(XMLElement, XMLNode, NotArchivable)

namespace {
// Gives a null handle, which tests as false, when there is no such attribute.
pugi::xml_attribute findAttribute(pugi::xml_node n, const QString& name)
{
    return n.attribute(name.toUtf8().constData());
}

// Most values hold no reference and no white space to normalise: they convert without copies.
QString attributeValue(const char* raw)
{
    // Only a value with an ampersand, tab or line break needs the slower path; one with ordinary
    // spaces, such as "a b", is converted directly.
    if (!std::strpbrk(raw, "&\t\n\r"))
        return QString::fromUtf8(raw);
    return XMLEscaping::unescapeAttribute(QByteArray(raw));
}
}  // namespace

std::vector<XMLElement::Attribute> XMLElement::attributes() const
{
    std::vector<Attribute> out;
    for (auto a : pugi::xml_node(node_).attributes())
        out.emplace_back(QString::fromUtf8(a.name()), attributeValue(a.value()));
    return out;
}

QStringList XMLElement::attributeNames() const
{
    QStringList out;
    for (auto a : pugi::xml_node(node_).attributes())
        out.append(QString::fromUtf8(a.name()));
    return out;
}

bool XMLElement::hasAttribute(const QString& name) const { return bool(findAttribute(pugi::xml_node(node_), name)); }

QString XMLElement::attributeForName(const QString& name) const
{
    auto a = findAttribute(pugi::xml_node(node_), name);
    return a ? attributeValue(a.value()) : QString();
}

// When nothing matches, the caller's string is left as it was. The value is converted only if a
// pointer is given, so a pure presence test stays cheap.
bool XMLElement::attributeNamed(QAnyStringView name, QString* value) const
{
    for (auto a : pugi::xml_node(node_).attributes())
        if (QAnyStringView::equal(name, QUtf8StringView(a.name()))) {
            if (value)
                *value = attributeValue(a.value());
            return true;
        }
    return false;
}

void XMLElement::setAttribute(const QString& name, const QString& value)
{
    pugi::xml_node n(node_);
    if (!n)
        return;
    auto a = findAttribute(n, name);
    if (!a)
        a = n.append_attribute(name.toUtf8().constData());
    // The writer does no escaping of its own, so the value has to be stored escaped; a bare quote
    // would otherwise end the attribute early in the output.
    a.set_value(XMLEscaping::escapeAttribute(value).constData());
}

void XMLElement::removeAttribute(const QString& name)
{
    // Removing a name that is not there changes nothing.
    pugi::xml_node(node_).remove_attribute(name.toUtf8().constData());
}

std::vector<Ref<XMLElement>> XMLElement::childElements() const
{
    std::vector<Ref<XMLElement>> out;
    for (auto c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(ref_cast<XMLElement>(wrap(c.internal_object())));
    return out;
}

std::vector<Ref<XMLElement>> XMLElement::elementsForName(const QString& name) const
{
    // Converted once before the loop, as pugixml names are UTF-8. The whole name is compared,
    // including any prefix.
    const QByteArray n = name.toUtf8();
    std::vector<Ref<XMLElement>> out;
    for (auto c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && n == c.name())
            out.push_back(ref_cast<XMLElement>(wrap(c.internal_object())));
    return out;
}

Ref<XMLElement> XMLElement::firstChildElement(const QString& name) const
{
    const QByteArray n = name.toUtf8();
    // An empty name matches the first element of any name. Text and comments before it are
    // skipped, and only the match gets a wrapper.
    for (auto c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (name.isEmpty() || n == c.name()))
            return ref_cast<XMLElement>(wrap(c.internal_object()));
    return {};
}

Ref<XMLElement> XMLElement::addChildElement(const QString& name)
{
    auto c = pugi::xml_node(node_).append_child(name.toUtf8().constData());
    return c ? ref_cast<XMLElement>(wrap(c.internal_object())) : Ref<XMLElement>();
}

// The index counts all child nodes, text and comments included, not just elements. With the
// children text, a, text, index 1 inserts before a, and 3 or more appends. Zero or a negative
// index inserts in front.
Ref<XMLElement> XMLElement::insertChildElement(const QString& name, qint64 index)
{
    pugi::xml_node n(node_);
    if (!n)
        return {};
    auto before = n.first_child();
    for (qint64 i = 0; before && i < index; ++i)
        before = before.next_sibling();
    // With no node to insert before, because the index is past the end or there are no children,
    // the new element goes last.
    auto c = before ? n.insert_child_before(name.toUtf8().constData(), before) : n.append_child(name.toUtf8().constData());
    return c ? ref_cast<XMLElement>(wrap(c.internal_object())) : Ref<XMLElement>();
}

Ref<XMLNode> XMLElement::addText(const QString& text)
{
    auto c = pugi::xml_node(node_).append_child(pugi::node_pcdata);
    if (!c)
        return {};
    // Stored escaped, since the document writes node text exactly as it stands in the tree.
    c.set_value(XMLEscaping::escapeText(text).constData());
    return wrap(c.internal_object());
}

Ref<XMLNode> XMLElement::addCData(const QString& text)
{
    auto c = pugi::xml_node(node_).append_child(pugi::node_cdata);
    if (!c)
        return {};
    // Not escaped: references are not recognised inside a CDATA section, so an escaped ampersand
    // would read back as literal text.
    c.set_value(text.toUtf8().constData());
    return wrap(c.internal_object());
}

Ref<XMLNode> XMLElement::addComment(const QString& text)
{
    auto c = pugi::xml_node(node_).append_child(pugi::node_comment);
    if (!c)
        return {};
    // Comments take the text as given too, because references have no meaning in them.
    c.set_value(text.toUtf8().constData());
    return wrap(c.internal_object());
}

void XMLElement::removeChildAtIndex(qint64 index)
{
    // A negative index is ignored, and one past the end finds no node, so neither removes
    // anything. As with insertion, nodes of every kind are counted.
    if (index < 0)
        return;
    auto c = pugi::xml_node(node_).first_child();
    for (; c && index > 0; --index)
        c = c.next_sibling();
    if (c)
        removeChildNode(c.internal_object());
}

void XMLElement::removeAllChildren()
{
    pugi::xml_node n(node_);
    // The last child is looked up afresh each turn because the handle to a removed node must not
    // be used again.
    while (n && n.last_child())
        removeChildNode(n.last_child().internal_object());
}

}  // namespace fw
