/*
 * Converts between XML's escaped bytes and plain text, and checks bytes for well-formed UTF-8.
 * Both readers copy the stretch up to the next '&', hand that position to one shared reference
 * parser, append the character it resolves and carry on behind the ';'. They differ at an '&' that
 * resolves to nothing: the lenient reader keeps it as text, the strict one stops with false.
 * Output is not scanned a second time, so "&amp;lt;" reads as "&lt;" and not as '<'. Nothing is
 * kept between calls.
 */
#include "Platform/Archive/XMLEscaping.h"

#include <charconv>
#include <cstring>

namespace fw::XMLEscaping {

namespace {
// The longest reference worth reading: "&#x10FFFF;" and the five names fit.
constexpr size_t LongestReference = 12;

// Writes c as one to four bytes, high bits first: U+20AC takes the three-byte case and gives E2 82
// AC. The range is not tested here; referenceAt lets neither surrogates nor values above 0x10FFFF
// through.
void appendUTF8(QByteArray& out, char32_t c)
{
    char b[4];
    int n;
    if (c < 0x80) { b[0] = char(c); n = 1; }
    else if (c < 0x800) { b[0] = char(0xC0 | (c >> 6)); b[1] = char(0x80 | (c & 0x3F)); n = 2; }
    else if (c < 0x10000) { b[0] = char(0xE0 | (c >> 12)); b[1] = char(0x80 | ((c >> 6) & 0x3F)); b[2] = char(0x80 | (c & 0x3F)); n = 3; }
    else { b[0] = char(0xF0 | (c >> 18)); b[1] = char(0x80 | ((c >> 12) & 0x3F)); b[2] = char(0x80 | ((c >> 6) & 0x3F)); b[3] = char(0x80 | (c & 0x3F)); n = 4; }
    out.append(b, n);
}
}  // namespace

// The length of the reference at p (its '&') that resolves to code, or 0. Strict reading takes
// what XML 1.0 allows; otherwise any scalar value and "&#X" as documents had them.
namespace {
size_t referenceAt(const char* p, const char* end, char32_t& code, bool strict)
{
    // Only a bounded stretch is searched for the ';', so a text of many '&' stays linear.
    const size_t window = std::min(size_t(end - p), LongestReference + 1);
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', window));
    if (!semicolon)
        return 0;
    const char* name = p + 1;
    const size_t n = size_t(semicolon - name);
    auto is = [&](const char* s) { return n == std::strlen(s) && std::memcmp(name, s, n) == 0; };
    // Zero doubles as "unresolved", which works because neither mode admits NUL as a character.
    code = 0;
    if (is("lt")) code = '<';
    else if (is("gt")) code = '>';
    else if (is("amp")) code = '&';
    else if (is("quot")) code = '"';
    else if (is("apos")) code = '\'';
    else if (n > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || (!strict && name[1] == 'X');
        const char* b = name + (hex ? 2 : 1);
        unsigned v = 0;
        auto [q, ec] = std::from_chars(b, semicolon, v, hex ? 16 : 10);
        // Characters XML 1.0 allows: no NUL or other C0 controls but tab, line feed and
        // carriage return, no surrogates, no U+FFFE/U+FFFF.
        const bool allowed = strict ? v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF)
                                          || (v >= 0xE000 && v <= 0xFFFD) || (v >= 0x10000 && v <= 0x10FFFF)
                                    : v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
        // Each test turns away different input: b equals semicolon for "&#x;", q stops short of it
        // for "&#12z;", and ec reports a number too large for unsigned.
        if (b != semicolon && q == semicolon && ec == std::errc() && allowed)
            code = char32_t(v);
    }
    return code ? size_t(semicolon - p) + 1 : 0;
}
}  // namespace

QString unescape(const QByteArray& raw)
{
    const char* p = raw.constData();
    const char* end = p + raw.size();
    const char* amp = static_cast<const char*>(std::memchr(p, '&', raw.size()));
    if (!amp)
        return QString::fromUtf8(raw);
    QByteArray out;
    // Enough for the whole result: a reference is at least four bytes long and resolves to at most
    // four.
    out.reserve(raw.size());
    while (amp) {
        out.append(p, amp - p);
        char32_t code = 0;
        const size_t length = referenceAt(amp, end, code, false);
        if (length) {
            appendUTF8(out, code);
            p = amp + length;
        } else {
            out.append('&');  // not a reference we resolve: kept as written
            // Steps past the '&' alone, so that a reference right behind it is still found:
            // "&&lt;" gives "&<".
            p = amp + 1;
        }
        amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
    }
    out.append(p, end - p);
    return QString::fromUtf8(out);
}

// Appends to out without clearing it, so after a false out also holds the text in front of the bad
// reference. References are the one thing examined; the encoding is a matter for isValidUTF8.
bool unescapeStrict(const char* p, size_t size, QByteArray& out, QByteArray* bad)
{
    const char* end = p + size;
    while (p < end) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', size_t(end - p)));
        if (!amp) {
            out.append(p, end - p);
            return true;
        }
        out.append(p, amp - p);
        char32_t code = 0;
        const size_t length = referenceAt(amp, end, code, true);
        if (!length) {
            if (bad) {
                // Looks further for the ';' than referenceAt does, so that a name too long to
                // resolve can still be reported whole. With none in reach the excerpt is cut to at
                // most 12 bytes.
                const char* semicolon = static_cast<const char*>(std::memchr(amp, ';', std::min(size_t(end - amp), size_t(40))));
                *bad = QByteArray(amp, semicolon ? semicolon - amp + 1 : std::min(qsizetype(end - amp), qsizetype(12)));
            }
            return false;
        }
        appendUTF8(out, code);
        p = amp + length;
    }
    return true;
}

bool isValidUTF8(const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        // Runs of ASCII eight bytes at a time.
        while (end - p >= 8) {
            quint64 w;
            // Copied because p need not be aligned for a quint64. A set top bit in any of the
            // eight bytes means non-ASCII, and the code below then goes on byte by byte.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        char32_t cp, min;
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; min = 0x10000; }
        else return false;
        if (end - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The length alone does not make a sequence valid: C0 80 decodes to 0, below its minimum
        // of 0x80, and F5 80 80 80 to 0x140000, beyond the last code point.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

QString unescapeAttribute(const QByteArray& raw)
{
    QByteArray normalised = raw;
    // Has to happen before references are resolved: a line break written as "&#10;" then survives,
    // while a raw one becomes a space. A raw CR LF pair becomes two spaces.
    for (char& c : normalised)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return unescape(normalised);
}

namespace {
// Works on UTF-8 bytes, as the bytes of a multi-byte character are all 0x80 or above and match no
// case. A carriage return is written as a reference everywhere because XML parsers turn a raw one
// into a line feed; tabs and line feeds need it in attributes, where unescapeAttribute would read
// them as spaces.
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
