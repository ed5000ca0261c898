#pragma once
// The XML reading kit of the library readers: a file read into a document that keeps everything
// as written, and lookups of elements and attributes.

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLElement.h"

#include <QtCore/QString>

// The document of the file, or null with a log line naming what failed.
fw::Ref<fw::XMLDocument> xmlDocForCompletePath(const QString& completePath);

class XMLParseUtils {
public:
    // The first element, depth first from the node itself, whose name matches the pattern ignoring
    // case ("*" any run, "?" one character).
    static fw::Ref<fw::XMLElement> findNodeIn(fw::XMLNode* node, const QString& namePattern);
    // The child, with attribute "name" equal to name, of the first element named like "attributes".
    static fw::Ref<fw::XMLElement> findAttributeIn(fw::XMLNode* node, const QString& name);
    // The attribute's value of the first element of that name below the root; null when missing.
    static QString stringInAttributeWithName(const QString& attributeName, const QString& nodeName,
                                             fw::XMLDocument* xmldoc);
    // Changes an attribute the element has; adds none.
    static void setAttributeInXMLNode(fw::XMLElement* element, const QString& attributeName,
                                      const QString& attributeValue);
    static void flushSubNodes(fw::XMLElement* element);

    // The case-insensitive like-match of names.
    static bool nameIsLike(const QString& name, const QString& pattern);
};

// Element nesting the library readers follow; deeper elements are not visited.
constexpr int kLibraryXMLMaxDepth = 256;
