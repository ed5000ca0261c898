#pragma once
// One node of an XML document: the document itself, an element, text, CDATA, a comment,
// a processing instruction, the declaration or the document type declaration.
//
// Nodes are views into their document (which they keep alive); asking twice for the same
// node answers the same object. A node removed from its document becomes invalid: it
// answers empty values and changes nothing.

#include "Platform/Core/Object.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace fw {

class XMLDocument;
class XMLElement;

class XMLNode : public Object {
    FW_OBJECT(XMLNode, Object)
public:
    enum class Kind { Invalid, Document, Element, Text, CData, Comment, ProcessingInstruction, Declaration, DocumentType };

    ~XMLNode() override;

    Kind kind() const;
    bool isValid() const { return node_ != nullptr; }
    // Elements and processing instructions: their name; other nodes: empty.
    QString name() const;
    // Text, CDATA, comments, instructions: their content; elements and the document: the
    // text of everything inside, in document order, with character references resolved.
    QString stringValue() const;
    // Elements: replaces the children with one text node; text, CDATA, comments: the content.
    void setStringValue(const QString& value);
    // Text and CDATA: the content as UTF-8, references resolved. Without references the bytes are
    // the document's own, not copied: valid while the document lives and is not changed.
    QByteArray utf8Value() const;

    qint64 childCount() const;
    Ref<XMLNode> childAtIndex(qint64 index) const;  // null when out of range
    std::vector<Ref<XMLNode>> children() const;
    Ref<XMLNode> parent() const;
    qint64 index() const;  // among the parent's children; -1 without parent
    XMLDocument* rootDocument() const { return document_; }
    Ref<XMLElement> asElement() const;

    // Removes the node (and everything inside) from its document.
    void detach();
    // The node as it would be written.
    QString XMLString() const;

    QString description() const override { return XMLString(); }

protected:
    friend class XMLDocument;
    friend class XMLElement;
    XMLNode(XMLDocument* document, pugi::xml_node_struct* node);
    Ref<XMLNode> wrap(pugi::xml_node_struct* node) const;
    void removeChildNode(pugi::xml_node_struct* child);

    XMLDocument* document_;
    Ref<XMLDocument> keepDocument_;  // null for the document itself
    pugi::xml_node_struct* node_;
};

}  // namespace fw
