/*
 * Expands a format string in one left-to-right pass. formatArgs parses a conversion's flags,
 * width, precision and length into a Spec, takes the next argument and hands both to convert,
 * which chooses the output by the conversion letter and the argument's own kind. Numbers are
 * widened by numeric and printed by snprintf with a specification rebuilt in cspec, while text
 * goes through pad, which counts QString units rather than bytes. No state outlives a call;
 * messages about bad arguments go to log, not logf, because logf comes back through formatArgs.
 */
#include "Platform/Core/Format.h"

#include "Platform/Core/Log.h"

#include <QtCore/QLocale>
#include <cstdio>

namespace fw {

namespace {

// One parsed conversion. A width or precision of -1 means not given, which differs from 0: "%.0f"
// drops the decimals, while "%f" prints six.
struct Spec {
    QByteArray flags;
    int width = -1;
    int precision = -1;
    // Matters only for being empty or not: convert widens integers to 64 bits and passes its own
    // "ll", whatever the format string said.
    QByteArray length;
    char conv = 0;
};

// The value's type has to match the conversion in f, since snprintf reads it untyped: long long
// for "lld", unsigned long long for "llx", double for "f".
QString cformat(const QByteArray& f, auto value)
{
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, f.constData(), value);
    if (n < 0)
        return {};
    // snprintf returns the length it needed without the terminator, so n == 512 already means a
    // cut text. The second pass then gets n + 1 bytes; a width of 4096 or a large double under
    // "%f" needs it.
    if (size_t(n) < sizeof buf)
        return QString::fromUtf8(buf, n);
    std::string big(size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.constData(), value);
    return QString::fromUtf8(big.data(), n);
}

// Flags "-", width 8 and precision 2 with conversion 'f' and no length give "%-8.2f".
QByteArray cspec(const Spec& s, const char* length, char conv)
{
    QByteArray f = "%" + s.flags;
    if (s.width >= 0)
        f += QByteArray::number(s.width);
    if (s.precision >= 0)
        f += "." + QByteArray::number(s.precision);
    f += length;
    f += conv;
    return f;
}

// Precision cuts before width fills, so "%-6.3s" of "abcdef" gives "abc" and three spaces. The
// fill is spaces even under the 0 flag, and %c and %p ignore the precision.
QString pad(const Spec& s, QString text)
{
    if (s.precision >= 0 && (s.conv == 's' || s.conv == '@' || s.conv == 'S'))
        text = text.left(s.precision);
    if (s.width > text.size()) {
        const QString fill(s.width - text.size(), QLatin1Char(' '));
        text = s.flags.contains('-') ? text + fill : fill + text;
    }
    return text;
}

void mismatch(const QString& fmt, char conv, const FormatArg& a)
{
    static const char* kinds[] = {"int", "unsigned", "double", "C string", "string", "object", "pointer"};
    // Straight to the log sink: formatting here would recurse.
    log(QStringLiteral("format - conversion '%%%1' does not take a %2 argument in \"%3\"")
            .arg(QString(QLatin1Char(conv)), QString::fromLatin1(kinds[int(a.kind)]), fmt));
}

// Fills the signed, unsigned and floating forms together so that the caller picks by conversion:
// an int 3 under "%.1f" prints "3.0". On false the outputs are left as they were.
bool numeric(const FormatArg& a, qint64& i, quint64& u, double& d, bool& isDouble)
{
    switch (a.kind) {
    case FormatArg::Kind::Int: i = a.i; u = quint64(a.i); d = double(a.i); isDouble = false; return true;
    case FormatArg::Kind::UInt: u = a.u; i = qint64(a.u); d = double(a.u); isDouble = false; return true;
    // Goes through Value so that a plain double and a Value holding one turn into an integer by
    // the same rule.
    case FormatArg::Kind::Double: d = a.d; i = Value(a.d).toInt(); u = quint64(i); isDouble = true; return true;
    case FormatArg::Kind::Value:
        if (a.v.isNumber()) {
            isDouble = a.v.type() == Value::Type::Double;
            d = a.v.toDouble();
            i = a.v.toInt();
            u = quint64(i);
            return true;
        }
        return false;
    default: return false;
    }
}

// Works on the printed number, so 1.5 becomes "1,5" where the user's locale has a comma. No digit
// grouping is added.
QString localizeDecimal(QString text, FormatLocale locale)
{
    if (locale == FormatLocale::User) {
        const QString dp = QLocale().decimalPoint();
        if (dp != QLatin1String("."))
            text.replace(QLatin1Char('.'), dp);
    }
    return text;
}

QString convert(const QString& fmt, const Spec& s, const FormatArg* a, FormatLocale locale)
{
    // Null means the arguments ran out: the conversion vanishes from the output, without even its
    // padding.
    if (!a) {
        log(QStringLiteral("format - too few arguments for \"%1\"").arg(fmt));
        return {};
    }
    qint64 i = 0;
    quint64 u = 0;
    double d = 0;
    bool isDouble = false;
    switch (s.conv) {
    case 'd':
    case 'i':
        if (!numeric(*a, i, u, d, isDouble)) { mismatch(fmt, s.conv, *a); i = 0; }
        return cformat(cspec(s, "ll", 'd'), (long long)i);
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (!numeric(*a, i, u, d, isDouble)) { mismatch(fmt, s.conv, *a); u = 0; }
        // A plain (int-sized) conversion of a negative int prints its 32-bit pattern, as in C.
        if (s.length.isEmpty() && a->kind == FormatArg::Kind::Int)
            u = quint64(quint32(qint32(i)));
        // An int -1 prints ffffffff under "%x" and ffffffffffffffff under "%llx". Unsigned
        // arguments are not narrowed, so a 64-bit one prints in full under a plain "%u".
        return cformat(cspec(s, "ll", s.conv), (unsigned long long)u);
    case 'c':
        if (!numeric(*a, i, u, d, isDouble)) { mismatch(fmt, s.conv, *a); i = ' '; }
        // One UTF-16 unit is printed, so a code above 0xFFFF loses its upper bits.
        return pad(s, QString(QChar(char16_t(i))));
    case 'C':
        if (!numeric(*a, i, u, d, isDouble)) { mismatch(fmt, s.conv, *a); i = ' '; }
        return pad(s, QString(QChar(char16_t(i))));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (!numeric(*a, i, u, d, isDouble)) { mismatch(fmt, s.conv, *a); d = 0; }
        return localizeDecimal(cformat(cspec(s, "", s.conv), d), locale);
    case 's':
    case 'S':
        // Accepts a Value only when it holds a string; a number is logged and leaves just the
        // padding.
        switch (a->kind) {
        case FormatArg::Kind::CString: return pad(s, a->cs ? QString::fromUtf8(a->cs) : QStringLiteral("(null)"));
        case FormatArg::Kind::String: return pad(s, a->s);
        case FormatArg::Kind::Value:
            if (a->v.isString()) return pad(s, a->v.toString());
            [[fallthrough]];
        default: mismatch(fmt, s.conv, *a); return pad(s, QString());
        }
    // A Value holding 3 prints through its description, but a bare int 3 has kind Int and ends in
    // the default case as "(null)".
    case '@':
        switch (a->kind) {
        case FormatArg::Kind::String: return pad(s, a->s);
        case FormatArg::Kind::CString: return pad(s, a->cs ? QString::fromUtf8(a->cs) : QStringLiteral("(null)"));
        case FormatArg::Kind::Value:
            if (locale == FormatLocale::User && a->v.type() == Value::Type::Double)
                return pad(s, localizeDecimal(a->v.description(), locale));
            return pad(s, a->v.description());
        case FormatArg::Kind::Pointer:
            // A null pointer is an ordinary missing object and prints without a log line. Another
            // raw pointer has no description to ask for, so it counts as a mismatch.
            if (!a->p) return pad(s, QStringLiteral("(null)"));
            [[fallthrough]];
        default: mismatch(fmt, s.conv, *a); return pad(s, QStringLiteral("(null)"));
        }
    case 'p':
        if (a->kind == FormatArg::Kind::Pointer)
            return pad(s, QString::asprintf("0x%llx", (unsigned long long)quintptr(a->p)));
        if (a->kind == FormatArg::Kind::Value && a->v.isObject())
            return pad(s, QString::asprintf("0x%llx", (unsigned long long)quintptr(a->v.toObject())));
        if (a->kind == FormatArg::Kind::Value && a->v.type() == Value::Type::Pointer)
            return pad(s, QString::asprintf("0x%llx", (unsigned long long)quintptr(a->v.toPointer())));
        if (a->kind == FormatArg::Kind::CString)
            return pad(s, QString::asprintf("0x%llx", (unsigned long long)quintptr(a->cs)));
        mismatch(fmt, s.conv, *a);
        return pad(s, QStringLiteral("0x0"));
    // A letter added to the list in formatArgs needs a case here too, or it uses up an argument
    // and prints nothing.
    default: break;
    }
    return {};
}

}  // namespace

// Arguments are taken in order through next, and any left over at the end are ignored without a
// log line.
QString formatArgs(FormatLocale locale, const QString& fmt, const std::vector<FormatArg>& args)
{
    QString out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;
    const qsizetype n = fmt.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fmt[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        const qsizetype start = i;
        ++i;
        if (i >= n) {
            out += u'%';
            break;
        }
        if (fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        Spec s;
        while (i < n && QByteArrayView("-+ #0'").contains(char(fmt[i].unicode()))) {
            // The apostrophe is accepted but not passed on to snprintf, so "%'d" prints without
            // grouping.
            if (fmt[i] != u'\'')
                s.flags += char(fmt[i].unicode());
            ++i;
        }
        // Serves width and precision alike. A star takes its argument before the converted value
        // does, so "%*d" with 5 and 42 prints 42 after three spaces.
        auto readNumber = [&](int& target) {
            if (i < n && fmt[i] == u'*') {
                ++i;
                const FormatArg* a = next < args.size() ? &args[next++] : nullptr;
                qint64 iv = 0; quint64 uv = 0; double dv = 0; bool isD = false;
                if (a && numeric(*a, iv, uv, dv, isD))
                    target = int(qBound<qint64>(qint64(-1), iv, qint64(4096)));
                return;
            }
            if (i < n && fmt[i].isDigit()) {
                target = 0;
                while (i < n && fmt[i].isDigit()) {
                    // Clamping after each digit keeps a long run of digits from overflowing int:
                    // "99999" stops at 4096.
                    target = qMin(4096, target * 10 + fmt[i].digitValue());
                    ++i;
                }
            }
        };
        readNumber(s.width);
        if (i < n && fmt[i] == u'.') {
            ++i;
            // A bare point means precision 0, so "%.s" prints an empty text.
            s.precision = 0;
            readNumber(s.precision);
        }
        while (i < n && QByteArrayView("hlLqjzt").contains(char(fmt[i].unicode()))) {
            s.length += char(fmt[i].unicode());
            ++i;
        }
        // The string ended inside a conversion: "abc %5" comes out as it stands.
        if (i >= n) {
            out += fmt.mid(start);
            break;
        }
        const char16_t conv = fmt[i].unicode();
        // The test against 127 comes first because the cast to char could turn a non-ASCII
        // character into one of these letters.
        if (conv > 127 || !QByteArrayView("diuxXofFeEgGaAcCsSp@").contains(char(conv))) {
            // Not a conversion: copied through unchanged.
            out += fmt.mid(start, i - start + 1);
            continue;
        }
        s.conv = char(conv);
        // Taken only once the letter is known, so an unknown conversion does not shift the
        // arguments of later ones.
        const FormatArg* a = next < args.size() ? &args[next++] : nullptr;
        out += convert(fmt, s, a, locale);
    }
    return out;
}

}  // namespace fw
