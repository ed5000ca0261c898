/*
 * Loads an XML file into a document and finds elements and attributes in it. The searches go depth
 * first in document order and return the first match, by wildcard pattern without regard to case
 * in findNodeIn, or by exact name in stringInAttributeWithName. Failure comes back as an empty
 * reference or a null string, so callers must test the result.
 */
#include "Classes/Materials/XMLParseUtils.h"

#include "Platform/Core/Log.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>

fw::Ref<fw::XMLDocument> xmlDocForCompletePath(const QString& completePath)
{
    static const char* const op = "xmlDocForCompletePath";
    if (completePath.isNull()) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("pCompletePath"));
        return {};
    }
    // isFile also turns away a directory, which merely exists.
    if (!QFileInfo(completePath).isFile()) {
        fw::logf("%s - %@ : %@", op, QStringLiteral("file doesn't exist"), completePath);
        return {};
    }
    QFile f(completePath);
    if (!f.open(QIODevice::ReadOnly)) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("data"));
        return {};
    }
    const QByteArray data = f.readAll();
    // Stateless makes a multi-byte sequence cut off at the end of the data count as an error
    // instead of being held for a next call. Text in another encoding is refused when its bytes
    // are not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError()) {
        fw::logf("%s - %@ == NULL", op, QStringLiteral("str"));
        return {};
    }
    QString error;
    // The platform's parser keeps text, entities, CDATA and the document type as written and
    // neither loads nor expands outside entities.
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(text.toUtf8(), &error);
    if (!doc)
        fw::logf("%s - %@ : %@, %@", op, QStringLiteral("error while reading xml file!"), completePath, error);
    return doc;
}

// The whole name must match, without regard to case: "?" stands for one character and "*" for any
// run, including none.
bool XMLParseUtils::nameIsLike(const QString& name, const QString& pattern)
{
    // Iterative match with one back-track point for the last "*".
    const QString n = name.toCaseFolded(), p = pattern.toCaseFolded();
    qsizetype i = 0, j = 0, star = -1, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == QLatin1Char('?') || p[j] == n[i])) {
            ++i, ++j;
        } else if (j < p.size() && p[j] == QLatin1Char('*')) {
            star = j++;
            mark = i;
        } else if (star >= 0) {
            // On a mismatch the last "*" takes one more character and the rest of the pattern is
            // tried again. For "abcbd" against "a*bd", the "b" at index 1 fits but "c" is not "d",
            // so mark moves to 2, then 3, where "bd" matches to the end.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "ab" fits "ab*"; any other remaining pattern character
    // means failure.
    while (j < p.size() && p[j] == QLatin1Char('*'))
        ++j;
    return j == p.size();
}

namespace {
// An element is tested before its children, so an outer match wins over a nested one. Elements
// deeper than the limit are not found.
fw::Ref<fw::XMLElement> xmlFindLike(const fw::Ref<fw::XMLElement>& e, const QString& pattern, int depth)
{
    if (!e || depth > kLibraryXMLMaxDepth)
        return {};
    if (XMLParseUtils::nameIsLike(e->name(), pattern))
        return e;
    for (const auto& c : e->childElements())
        if (auto found = xmlFindLike(c, pattern, depth + 1))
            return found;
    return {};
}

fw::Ref<fw::XMLElement> xmlFindNamed(const fw::Ref<fw::XMLElement>& e, const QString& name, int depth)
{
    if (!e || depth > kLibraryXMLMaxDepth)
        return {};
    if (e->name() == name)
        return e;
    for (const auto& c : e->childElements())
        if (auto found = xmlFindNamed(c, name, depth + 1))
            return found;
    return {};
}
}  // namespace

fw::Ref<fw::XMLElement> XMLParseUtils::findNodeIn(fw::XMLNode* node, const QString& namePattern)
{
    if (!node)
        return {};
    // The search in a document starts at its root element, which can itself be the match.
    if (node->kind() == fw::XMLNode::Kind::Document) {
        auto* doc = static_cast<fw::XMLDocument*>(node);
        return xmlFindLike(doc->rootElement(), namePattern, 0);
    }
    return xmlFindLike(node->asElement(), namePattern, 0);
}

fw::Ref<fw::XMLElement> XMLParseUtils::findAttributeIn(fw::XMLNode* node, const QString& name)
{
    // Only the direct children of the first "attributes" element are compared, and their "name"
    // must match exactly. A name not found there returns nothing without a log line.
    fw::Ref<fw::XMLElement> attributes = findNodeIn(node, QStringLiteral("attributes"));
    if (!attributes) {
        fw::logf("%s - %@ == NULL ( %@ )", "+[XMLParseUtils findAttributeIn:name:]", QStringLiteral("attributesNode"),
                 name);
        return {};
    }
    for (const auto& c : attributes->childElements())
        if (c->attributeForName(QStringLiteral("name")) == name)
            return c;
    return {};
}

QString XMLParseUtils::stringInAttributeWithName(const QString& attributeName, const QString& nodeName,
                                                 fw::XMLDocument* xmldoc)
{
    static const char* const op = "+[XMLParseUtils stringInAttributeWithName:nodeName:xmldoc:]";
    fw::Ref<fw::XMLElement> node = xmldoc ? xmlFindNamed(xmldoc->rootElement(), nodeName, 0) : fw::Ref<fw::XMLElement>();
    if (!node) {
        fw::logf("%s - %@ == NULL ( %@ )", op, QStringLiteral("node"), nodeName);
        return QString();
    }
    // An attribute that is present but empty is returned as it is; only an absent one is logged.
    if (!node->hasAttribute(attributeName)) {
        fw::logf("%s - %@ : %@, %@", op, QStringLiteral("attribute == NULL for attribute name and node name"),
                 attributeName, nodeName);
        return QString();
    }
    return node->attributeForName(attributeName);
}

void XMLParseUtils::setAttributeInXMLNode(fw::XMLElement* element, const QString& attributeName,
                                          const QString& attributeValue)
{
    // Changes an existing attribute but never adds one; otherwise the call silently does nothing.
    if (element && element->hasAttribute(attributeName))
        element->setAttribute(attributeName, attributeValue);
}

void XMLParseUtils::flushSubNodes(fw::XMLElement* element)
{
    if (!element)
        return;
    // Goes from the last child to the first so that a removal does not shift the indexes still to
    // come: three children go as 2, 1, 0. The signed index lets the loop end at -1, also when
    // there are no children.
    for (qint64 i = element->childCount() - 1; i >= 0; --i)
        element->removeChildAtIndex(i);
}
