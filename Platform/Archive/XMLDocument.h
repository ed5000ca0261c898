#pragma once
// An XML document over pugixml. Parsing keeps what was written: whitespace, comments,
// processing instructions, CDATA sections, entity and character references (as written;
// stringValue resolves them), attribute order, empty elements and the document type
// declaration. No DTD is processed and no external entity is ever loaded.

#include "Platform/Archive/XMLElement.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <memory>

namespace pugi {
class xml_document;
}

namespace fw {

class XMLDocument : public XMLNode {
    FW_OBJECT(XMLDocument, XMLNode)
public:
    XMLDocument();
    ~XMLDocument() override;

    // Initialisers: false with a message (line and column) when the text does not parse.
    bool initWithData(const QByteArray& data, QString* error = nullptr);
    // The same, parsing the bytes where they lie (no copy) when no message is asked for: the
    // document keeps them.
    bool initWithData(QByteArray&& data, QString* error = nullptr);
    bool initWithContentsOfFile(const QString& path, QString* error = nullptr);
    // A new document: the declaration and an empty root element.
    void initWithRootElement(const QString& name);

    static Ref<XMLDocument> documentWithData(const QByteArray& data, QString* error = nullptr);
    static Ref<XMLDocument> documentWithData(QByteArray&& data, QString* error = nullptr);
    static Ref<XMLDocument> documentWithContentsOfFile(const QString& path, QString* error = nullptr);

    Ref<XMLElement> rootElement() const;

    QByteArray XMLData() const;
    // Through a temporary file renamed into place.
    bool writeToFile(const QString& path, QString* error = nullptr) const;

private:
    friend class XMLNode;
    Ref<XMLNode> wrapNode(pugi::xml_node_struct* node);
    void forget(pugi::xml_node_struct* node) { wrappers_.remove(node); }
    void invalidateSubtree(pugi::xml_node_struct* node);
    void reset();
    bool loaded(bool parsed, const char* description, ptrdiff_t offset, const QByteArray& data, QString* error);

    QByteArray source_;  // the bytes a document parsed in place lies in (outlives doc_)
    std::unique_ptr<pugi::xml_document> doc_;
    QHash<pugi::xml_node_struct*, XMLNode*> wrappers_;
};

}  // namespace fw
