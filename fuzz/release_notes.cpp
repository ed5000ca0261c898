// Release notes from the update server: any HTML sanitizes to bare tags (no attributes, no
// scripts), and sanitizing again changes nothing.
#include "Platform/UI/RichTextView.h"

#include <QtCore/QRegularExpression>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QRegularExpression bareTag(QStringLiteral("^</?[a-z0-9]+>$"));
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString once = fw::RichTextView::sanitizedHTML(input);
    // Every '<' left starts a tag of the sanitizer's own making.
    for (qsizetype i = once.indexOf(QLatin1Char('<')); i >= 0; i = once.indexOf(QLatin1Char('<'), i + 1)) {
        const qsizetype end = once.indexOf(QLatin1Char('>'), i);
        if (end < 0 || !bareTag.match(once.mid(i, end - i + 1)).hasMatch())
            std::abort();
        if (once.mid(i, end - i + 1).startsWith(QLatin1String("<script")))
            std::abort();
    }
    if (fw::RichTextView::sanitizedHTML(once) != once)
        std::abort();
    return 0;
}
