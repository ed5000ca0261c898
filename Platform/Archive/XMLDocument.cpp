/*
 * Owns a pugixml tree and hands out reference-counted wrappers for its nodes. Each initialiser
 * first empties the document, then parses or builds a tree; the two parsing overloads share one
 * final check that leaves the document empty on failure. A table maps each pugixml node to its
 * live wrapper, so asking twice for a node gives the same object. Wrappers must be detached before
 * their nodes are freed, which is why reset works in a fixed order.
 */
#include "Platform/Archive/XMLDocument.h"

#include "Platform/Archive/XMLTreeWalk.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <pugixml.hpp>
#include <sstream>

namespace fw {

FW_DEFINE_CLASS(XMLDocument, XMLNode, NotArchivable)

namespace {
// Everything as written: whitespace, comments, instructions, the declarations; references
// stay unresolved in the tree (stringValue resolves them) so that writing gives them back.
constexpr unsigned ParseOptions = (pugi::parse_full | pugi::parse_ws_pcdata | pugi::parse_eol) & ~pugi::parse_escapes & ~pugi::parse_wconv_attribute;
// The tree holds text in its escaped form, so escaping on output would escape the ampersand of
// each reference a second time. A declaration present in the tree is still written; the flag only
// stops pugixml from adding one of its own.
constexpr unsigned WriteOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;

QString lineAndColumn(const QByteArray& data, ptrdiff_t offset)
{
    int line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset && i < data.size(); ++i) {
        if (data[qsizetype(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}
}  // namespace

// The base gets a null node because doc_ does not exist yet at that point; the body sets node_
// once the tree is there.
XMLDocument::XMLDocument() : XMLNode(this, nullptr), doc_(std::make_unique<pugi::xml_document>())
{
    node_ = doc_->internal_object();
}

XMLDocument::~XMLDocument() = default;

void XMLDocument::reset()
{
    // Wrappers are detached while the nodes can still be walked. Only then is the tree dropped,
    // and source_ last, since nodes parsed in place may point into it.
    invalidateSubtree(node_);
    doc_->reset();
    node_ = doc_->internal_object();
    source_ = QByteArray();
}

bool XMLDocument::initWithData(const QByteArray& data, QString* error)
{
    reset();
    // pugixml parses a private copy here, so the caller's bytes stay unchanged and can be used to
    // work out the line and column.
    const auto result = doc_->load_buffer(data.constData(), size_t(data.size()), ParseOptions, pugi::encoding_auto);
    return loaded(bool(result), result.description(), result.offset, data, error);
}

bool XMLDocument::initWithData(QByteArray&& data, QString* error)
{
    // A message names the line and column in the text as written, which parsing in place changes.
    if (error)
        return initWithData(static_cast<const QByteArray&>(data), error);
    reset();
    // This must follow reset, which clears source_. From here on the bytes may not be changed or
    // released while the tree lives.
    source_ = std::move(data);
    char* bytes = source_.data();  // a copy only where the bytes are shared
    const auto result = doc_->load_buffer_inplace(bytes, size_t(source_.size()), ParseOptions, pugi::encoding_auto);
    return loaded(bool(result), result.description(), result.offset, source_, nullptr);
}

// The previous content is already gone when this runs, so a failed load leaves an empty document,
// not the old one.
bool XMLDocument::loaded(bool parsed, const char* description, ptrdiff_t offset, const QByteArray& data, QString* error)
{
    if (!parsed) {
        if (error)
            *error = QStringLiteral("%1 at %2").arg(QString::fromLatin1(description), lineAndColumn(data, offset));
        reset();
        return false;
    }
    if (!doc_->document_element()) {
        if (error)
            *error = QStringLiteral("the document has no root element");
        reset();
        return false;
    }
    return true;
}

bool XMLDocument::initWithContentsOfFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // The temporary selects the overload that takes over its bytes, so the file is parsed in place
    // unless a message is wanted. A file that cannot be opened returns earlier and leaves the
    // current content alone.
    return initWithData(f.readAll(), error);
}

void XMLDocument::initWithRootElement(const QString& name)
{
    reset();
    auto decl = doc_->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc_->append_child(name.toUtf8().constData());
}

Ref<XMLDocument> XMLDocument::documentWithData(const QByteArray& data, QString* error)
{
    auto d = make<XMLDocument>();
    return d->initWithData(data, error) ? d : Ref<XMLDocument>();
}

Ref<XMLDocument> XMLDocument::documentWithData(QByteArray&& data, QString* error)
{
    auto d = make<XMLDocument>();
    return d->initWithData(std::move(data), error) ? d : Ref<XMLDocument>();
}

Ref<XMLDocument> XMLDocument::documentWithContentsOfFile(const QString& path, QString* error)
{
    auto d = make<XMLDocument>();
    return d->initWithContentsOfFile(path, error) ? d : Ref<XMLDocument>();
}

Ref<XMLElement> XMLDocument::rootElement() const
{
    auto e = doc_->document_element();
    // Wrapping may add an entry to the wrapper table, which a const method could not do; the XML
    // tree itself is not changed.
    return e ? ref_cast<XMLElement>(const_cast<XMLDocument*>(this)->wrapNode(e.internal_object())) : Ref<XMLElement>();
}

QByteArray XMLDocument::XMLData() const
{
    // The parser keeps no text outside the root element; each node of the document level
    // goes on a line of its own, as files are written.
    std::ostringstream os;
    for (auto c = doc_->first_child(); c; c = c.next_sibling()) {
        c.print(os, "", WriteOptions, pugi::encoding_utf8);
        os << '\n';
    }
    return QByteArray::fromStdString(os.str());
}

bool XMLDocument::writeToFile(const QString& path, QString* error) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    const QByteArray data = XMLData();
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

Ref<XMLNode> XMLDocument::wrapNode(pugi::xml_node_struct* node)
{
    if (!node)
        return {};
    if (node == doc_->internal_object())
        return Ref<XMLNode>(this);
    // The table holds plain pointers and does not keep wrappers alive, so an entry must be removed
    // before its wrapper is destroyed.
    if (XMLNode* existing = wrappers_.value(node))
        return Ref<XMLNode>(existing);
    // The class follows the node type, which is what makes the casts to XMLElement valid for
    // element nodes.
    XMLNode* w = pugi::xml_node(node).type() == pugi::node_element ? new XMLElement(this, node) : new XMLNode(this, node);
    wrappers_.insert(node, w);
    return Ref<XMLNode>::adopt(w);
}

// Must run before the nodes are freed. Wrappers still held elsewhere survive with a null node_
// instead of pointing at released memory.
void XMLDocument::invalidateSubtree(pugi::xml_node_struct* node)
{
    // Without wrappers there is nothing to detach, and the walk over the whole subtree is saved.
    if (wrappers_.isEmpty())
        return;
    const pugi::xml_node root(node);
    auto forget = [this](const pugi::xml_node& n) {
        if (XMLNode* w = wrappers_.take(n.internal_object()))
            w->node_ = nullptr;
        return true;
    };
    forget(root);
    XMLTreeWalk::forEachBelow(root, forget);
}

}  // namespace fw
