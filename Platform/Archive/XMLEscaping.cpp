#include "Platform/Archive/XMLEscaping.h"

#include <charconv>

namespace fw::XMLEscaping {

QString unescape(const QByteArray& raw)
{
    if (!raw.contains('&'))
        return QString::fromUtf8(raw);
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const qsizetype end = c == '&' ? raw.indexOf(';', i) : -1;
        if (end < 0 || end - i > 12) {
            out.append(c);
            continue;
        }
        const QByteArray name = raw.mid(i + 1, end - i - 1);
        char32_t code = 0;
        if (name == "lt") code = '<';
        else if (name == "gt") code = '>';
        else if (name == "amp") code = '&';
        else if (name == "quot") code = '"';
        else if (name == "apos") code = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const char* b = name.constData() + (hex ? 2 : 1);
            const char* e = name.constData() + name.size();
            unsigned v = 0;
            auto [p, ec] = std::from_chars(b, e, v, hex ? 16 : 10);
            if (b != e && p == e && ec == std::errc() && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                code = char32_t(v);
        }
        if (code == 0) {
            out.append(c);
            continue;
        }
        out.append(QString::fromUcs4(&code, 1).toUtf8());
        i = end;
    }
    return QString::fromUtf8(out);
}

QString unescapeAttribute(const QByteArray& raw)
{
    QByteArray normalised = raw;
    for (char& c : normalised)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return unescape(normalised);
}

namespace {
QByteArray escape(const QString& text, bool attribute)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '\r': out.append("&#13;"); break;
        case '"': attribute ? out.append("&quot;") : out.append(c); break;
        case '\t': attribute ? out.append("&#9;") : out.append(c); break;
        case '\n': attribute ? out.append("&#10;") : out.append(c); break;
        default: out.append(c);
        }
    }
    return out;
}
}  // namespace

QByteArray escapeText(const QString& text) { return escape(text, false); }
QByteArray escapeAttribute(const QString& text) { return escape(text, true); }

}  // namespace fw::XMLEscaping
