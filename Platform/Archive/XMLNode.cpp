/*
 * Presents the nodes of a pugixml tree as reference-counted objects, while the tree itself holds
 * the content. Text is stored with its references as written, so reading resolves them, setting
 * text escapes it first and printing adds no escaping. Wrappers are obtained through the owning
 * document, which is told when one dies and before a subtree is removed. A null node pointer marks
 * an invalid node; pugixml's null handle then answers with empty results.
 */
#include "Platform/Archive/XMLNode.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLEscaping.h"
#include "Platform/Archive/XMLTreeWalk.h"

#include <pugixml.hpp>
#include <cstring>
#include <sstream>

namespace fw {

FW_DEFINE_CLASS(XMLNode, Object, NotArchivable)

XMLNode::XMLNode(XMLDocument* document, pugi::xml_node_struct* node)
    : document_(document), keepDocument_(document == static_cast<Object*>(this) ? nullptr : Ref<XMLDocument>(document)), node_(node)
{
}

XMLNode::~XMLNode()
{
    // Runs while keepDocument_ still holds the document, so document_ can be used. The document's
    // own object has no keepDocument_ and skips the call during its own destruction.
    if (node_ && keepDocument_)
        document_->forget(node_);
}

Ref<XMLNode> XMLNode::wrap(pugi::xml_node_struct* node) const { return document_->wrapNode(node); }

XMLNode::Kind XMLNode::kind() const
{
    // A null node_ gives a handle of type node_null, which ends in the default case as Invalid.
    switch (pugi::xml_node(node_).type()) {
    case pugi::node_document: return Kind::Document;
    case pugi::node_element: return Kind::Element;
    case pugi::node_pcdata: return Kind::Text;
    case pugi::node_cdata: return Kind::CData;
    case pugi::node_comment: return Kind::Comment;
    case pugi::node_pi: return Kind::ProcessingInstruction;
    case pugi::node_declaration: return Kind::Declaration;
    case pugi::node_doctype: return Kind::DocumentType;
    default: return Kind::Invalid;
    }
}

QString XMLNode::name() const
{
    const auto k = kind();
    if (k != Kind::Element && k != Kind::ProcessingInstruction)
        return {};
    return QString::fromUtf8(pugi::xml_node(node_).name());
}

namespace {
void collectText(const pugi::xml_node& root, QString& out)
{
    // Goes into elements and takes text and CDATA, so "<a>x &lt; <b>y</b><!--z--></a>" gives "x <
    // y". CDATA is not unescaped, since an '&' in it is literal.
    XMLTreeWalk::forEachBelow(root, [&](const pugi::xml_node& c) {
        if (c.type() == pugi::node_pcdata)
            out += XMLEscaping::unescape(QByteArray(c.value()));
        else if (c.type() == pugi::node_cdata)
            out += QString::fromUtf8(c.value());
        return c.type() == pugi::node_element;
    });
}
}  // namespace

QString XMLNode::stringValue() const
{
    pugi::xml_node n(node_);
    switch (kind()) {
    case Kind::Invalid: return {};
    case Kind::Document:
    case Kind::Element: {
        QString out;
        collectText(n, out);
        return out;
    }
    case Kind::Text: return XMLEscaping::unescape(QByteArray(n.value()));
    default: return QString::fromUtf8(n.value());
    }
}

QByteArray XMLNode::utf8Value() const
{
    pugi::xml_node n(node_);
    const auto k = kind();
    if (k != Kind::Text && k != Kind::CData)
        return {};
    const char* v = n.value();
    const qsizetype length = qsizetype(strlen(v));
    // Any '&' in text leads to a copy, even one that starts no reference.
    if (k == Kind::Text && memchr(v, '&', size_t(length)))
        return XMLEscaping::unescape(QByteArray(v, length)).toUtf8();
    return QByteArray::fromRawData(v, length);
}

void XMLNode::setStringValue(const QString& value)
{
    pugi::xml_node n(node_);
    switch (kind()) {
    case Kind::Element:
        // Children go through removeChildNode and not straight to pugixml, so that the document
        // hears of each subtree before it is freed.
        while (n.first_child())
            removeChildNode(n.first_child().internal_object());
        // An empty value still adds a text node, so childCount() is 1 afterwards.
        n.append_child(pugi::node_pcdata).set_value(XMLEscaping::escapeText(value).constData());
        break;
    case Kind::Text: n.set_value(XMLEscaping::escapeText(value).constData()); break;
    case Kind::CData:
    case Kind::Comment:
    case Kind::ProcessingInstruction:
    case Kind::DocumentType: n.set_value(value.toUtf8().constData()); break;
    default: break;
    }
}

qint64 XMLNode::childCount() const
{
    qint64 n = 0;
    for (auto c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}

Ref<XMLNode> XMLNode::childAtIndex(qint64 index) const
{
    if (index < 0)
        return {};
    // Walks the sibling list from the start each time; children() visits all of them in a single
    // pass.
    auto c = pugi::xml_node(node_).first_child();
    for (; c && index > 0; --index)
        c = c.next_sibling();
    return c ? wrap(c.internal_object()) : Ref<XMLNode>();
}

std::vector<Ref<XMLNode>> XMLNode::children() const
{
    std::vector<Ref<XMLNode>> out;
    for (auto c = pugi::xml_node(node_).first_child(); c; c = c.next_sibling())
        out.push_back(wrap(c.internal_object()));
    return out;
}

Ref<XMLNode> XMLNode::parent() const
{
    auto p = pugi::xml_node(node_).parent();
    return p ? wrap(p.internal_object()) : Ref<XMLNode>();
}

qint64 XMLNode::index() const
{
    pugi::xml_node n(node_);
    if (!n || !n.parent())
        return -1;
    qint64 i = 0;
    for (auto c = n.parent().first_child(); c && c != n; c = c.next_sibling())
        ++i;
    return i;
}

Ref<XMLElement> XMLNode::asElement() const
{
    // The cast relies on element nodes being wrapped as XMLElement objects.
    return kind() == Kind::Element ? Ref<XMLElement>(const_cast<XMLElement*>(static_cast<const XMLElement*>(this))) : Ref<XMLElement>();
}

void XMLNode::removeChildNode(pugi::xml_node_struct* child)
{
    // Comes first, while child and everything below it still exist; the loop and the last call
    // free them.
    document_->invalidateSubtree(child);
    // pugixml destroys a subtree recursively: take it apart from the leaves first so that a
    // deeply nested one cannot exhaust the stack.
    const pugi::xml_node top(child);
    pugi::xml_node n = top;
    // With a > b > c and a as top, this goes down to c, removes it from b, steps back to b,
    // removes that from a and stops at a, which has no children left.
    while (true) {
        while (n.first_child())
            n = n.first_child();
        if (n == top)
            break;
        pugi::xml_node p = n.parent();
        p.remove_child(n);
        n = p;
    }
    pugi::xml_node(node_).remove_child(top);
}

void XMLNode::detach()
{
    auto p = pugi::xml_node(node_).parent();
    if (!p || !keepDocument_)
        return;
    // Keeps this object alive until the call returns, whichever references the removal drops.
    Ref<XMLNode> keep(this);
    wrap(p.internal_object())->removeChildNode(node_);
}

QString XMLNode::XMLString() const
{
    if (!node_)
        return {};
    std::ostringstream os;
    // Text is stored escaped already; escaping it again would turn "&amp;" into "&amp;amp;".
    pugi::xml_node(node_).print(os, "", pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration);
    return QString::fromStdString(os.str());
}

}  // namespace fw
