#pragma once
// Depth-first walk of a parsed XML document by delegates. At each element the delegate makes an
// object for it, begins it (answering whether the walker enters its children with the same
// delegate) and ends it; a delegate may instead hand an element's children to another delegate
// (a sub-walk through WalkChildren). The walk catches nothing: a delegate's exception leaves it.
// What the walk builds at the document level (a reader's resource root) travels in the reader's
// own context; the element object of the document itself is none.

#include <QtCore/QAnyStringView>
#include <QtCore/QString>

#include <utility>
#include <vector>

namespace fw {
class XMLDocument;
class XMLElement;
}  // namespace fw

class XMLDocumentWalker;
class ColladaElement;

// The attributes of one element in document order, read from the element when first asked (most
// elements of a model are walked without a look at them).
class XMLAttributes {
public:
    XMLAttributes() = default;
    explicit XMLAttributes(std::vector<std::pair<QString, QString>> list) : list(std::move(list)) {}
    explicit XMLAttributes(const fw::XMLElement* element) : element(element) {}
    // Null when absent. An element's are looked up in it (only the value asked for is copied)
    // until all are asked for.
    QString Value(QAnyStringView name) const;
    bool Contains(QAnyStringView name) const { return Find(name, nullptr); }
    // True when present, with its value when asked.
    bool Find(QAnyStringView name, QString* value) const;
    bool IsEmpty() const { return entries().empty(); }
    size_t Count() const { return entries().size(); }

private:
    const std::vector<std::pair<QString, QString>>& entries() const;
    mutable const fw::XMLElement* element = nullptr;  // until read
    mutable std::vector<std::pair<QString, QString>> list;
};

struct XMLParserContext {
    virtual ~XMLParserContext() = default;
    QString modelPath;
    XMLDocumentWalker* walker = nullptr;
    // The attributes of the innermost element being begun or ended; the owner's empty set outside.
    const XMLAttributes* currentAttributes = nullptr;
    int depth = 0;  // elements open in the walk
    // The name of the innermost element being begun or ended (read once per element); empty outside.
    const QString& ElementName() const { return currentName ? *currentName : noName; }
    const QString* currentName = nullptr;

private:
    static inline const QString noName;
};

class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;
    // element and object are null for the document itself; object is what CreateElementObject made
    // for the element (owned by the delegate that made it). True: walk the element's children with
    // this delegate.
    virtual bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                              const XMLAttributes& attributes, bool& handled) = 0;
    // The answer is not read.
    virtual bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                            const XMLAttributes& attributes);
    virtual ColladaElement* CreateElementObject(const QString& name);
    // False: element names reach CreateElementObject lower-cased.
    virtual bool IsCaseSensitive() const { return true; }
};

class XMLDocumentWalker {
public:
    // Deeper documents fail the walk (pilException 8) instead of exhausting the stack.
    static constexpr int MaxElementDepth = 256;

    // False without a document (then no delegate is called).
    bool Parse(const fw::XMLDocument* document, XMLParserContext& context, XMLParserDelegate& delegate);
    bool WalkElement(const fw::XMLElement& element, XMLParserContext& context, XMLParserDelegate& delegate);
    void WalkChildren(const fw::XMLElement& element, XMLParserContext& context, XMLParserDelegate& delegate);
};
