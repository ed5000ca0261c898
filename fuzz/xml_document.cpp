// XML documents (templates, library catalogues, tooltips) of any content and length: they
// parse or fail cleanly; every node's text and attributes read; what parsed writes and parses
// again to the same text.
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <cstdlib>

namespace {
void walk(fw::XMLNode* node, int depth)
{
    if (!node || depth > 200)
        return;
    (void)node->stringValue();
    if (auto* e = dynamic_cast<fw::XMLElement*>(node))
        for (const QString& name : e->attributeNames())
            (void)e->attributeForName(name);
    for (qint64 i = 0; i < node->childCount(); ++i)
        walk(node->childAtIndex(i).get(), depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fw::LogCapture quiet;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    auto doc = fw::XMLDocument::documentWithData(input, &error);
    if (!doc)
        return 0;
    walk(doc->rootElement().get(), 0);
    const QByteArray written = doc->XMLData();
    auto again = fw::XMLDocument::documentWithData(written, &error);
    if (!again || again->XMLData() != written)
        std::abort();  // what we write must read back as written
    return 0;
}
