#pragma once
// An element of an XML document: its attributes in document order, its children, and
// operations that build and change it.

#include "Platform/Archive/XMLNode.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QStringList>
#include <utility>

namespace fw {

class XMLElement : public XMLNode {
    FW_OBJECT(XMLElement, XMLNode)
public:
    using Attribute = std::pair<QString, QString>;

    std::vector<Attribute> attributes() const;  // in document order
    QStringList attributeNames() const;
    bool hasAttribute(const QString& name) const;
    QString attributeForName(const QString& name) const;  // null string when absent
    // The first attribute of this name: true, with its value when asked. The name is compared
    // as it stands, without a copy of it or of the other attributes.
    bool attributeNamed(QAnyStringView name, QString* value = nullptr) const;
    // An existing attribute keeps its place; a new one goes last.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);

    std::vector<Ref<XMLElement>> childElements() const;
    std::vector<Ref<XMLElement>> elementsForName(const QString& name) const;
    Ref<XMLElement> firstChildElement(const QString& name = {}) const;

    Ref<XMLElement> addChildElement(const QString& name);
    Ref<XMLElement> insertChildElement(const QString& name, qint64 index);
    Ref<XMLNode> addText(const QString& text);
    Ref<XMLNode> addCData(const QString& text);
    Ref<XMLNode> addComment(const QString& text);
    void removeChildAtIndex(qint64 index);
    void removeAllChildren();

protected:
    friend class XMLNode;
    friend class XMLDocument;
    using XMLNode::XMLNode;
};

}  // namespace fw
