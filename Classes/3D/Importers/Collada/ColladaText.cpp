#include "Classes/3D/Importers/Collada/ColladaText.h"

#include "Classes/3D/Importers/Collada/XMLDocumentWalker.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <string>
#include <limits>

namespace ColladaText {

namespace {
bool isBlankText(const QByteArray& text)
{
    for (char c : text)
        if (uint8_t(c) > 0x20)
            return false;
    return true;
}

QString kindName(fw::XMLNode::Kind kind)
{
    switch (kind) {
    case fw::XMLNode::Kind::Comment: return QStringLiteral("comment");
    case fw::XMLNode::Kind::ProcessingInstruction: return QStringLiteral("processing instruction");
    case fw::XMLNode::Kind::Element: return QStringLiteral("element");
    default: return QStringLiteral("other");
    }
}

// The content as UTF-8, or a null array when there is none.
QByteArray content(const fw::XMLElement& element)
{
    QByteArray blank;
    bool sawBlank = false;
    for (const fw::Ref<fw::XMLNode>& child : element.children()) {
        const fw::XMLNode::Kind kind = child->kind();
        if (kind == fw::XMLNode::Kind::Text || kind == fw::XMLNode::Kind::CData) {
            QByteArray text = child->utf8Value();
            // Indentation between child elements is not the element's content.
            if (!isBlankText(text))
                return text;
            if (!sawBlank) {
                blank = text;
                sawBlank = true;
            }
            continue;
        }
        if (kind == fw::XMLNode::Kind::Element && child->name() == QLatin1String("float"))
            return content(*child->asElement());
        if (kind != fw::XMLNode::Kind::Comment && kind != fw::XMLNode::Kind::Element)
            fw::logf("%s - %@ : %@", "GetXmlNodeContent", "unsupported", kindName(kind));
    }
    if (sawBlank)
        return blank.isNull() ? QByteArray("") : blank;
    if (element.childCount() == 0)
        return QByteArray("");
    return {};
}
}  // namespace

QByteArray ContentUtf8(const fw::XMLElement& element) { return content(element); }

QString GetXmlNodeContent(const fw::XMLElement& element)
{
    const QByteArray c = content(element);
    return c.isNull() ? QString() : QString::fromUtf8(c);
}

QString GetRequiredTagContent(const fw::XMLElement& element)
{
    const QByteArray c = content(element);
    if (c.isNull())
        throw pilException(pilException::MalformedData, QStringLiteral("Missing tag content"));
    return QString::fromUtf8(c);
}

QString GetRequiredAttribute(const XMLParserContext& context, QAnyStringView name)
{
    QString value;
    if (context.currentAttributes && context.currentAttributes->Find(name, &value))
        return value;
    throw pilException(pilException::MalformedData, QStringLiteral("Missing attribute '%1'").arg(name.toString()));
}

int32_t GetRequiredIntAttribute(const XMLParserContext& context, QAnyStringView name)
{
    return ToInt(GetRequiredAttribute(context, name));
}

int32_t IntAttribute(const XMLParserContext& context, QAnyStringView name, int32_t fallback)
{
    QString value;
    if (context.currentAttributes && context.currentAttributes->Find(name, &value))
        return ToInt(value);
    return fallback;
}

int32_t ToInt(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (value <= std::numeric_limits<int32_t>::max())
            value = value * 10 + (*p - '0');
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

int32_t ToInt(const QString& text)
{
    const QByteArray b = text.toUtf8();
    return ToInt(b.constData(), b.constData() + b.size());
}

namespace {
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Plain decimals of up to 15 digits and a small exponent: digits and power of ten are exact in
// double precision, so one operation rounds them; false for anything else.
const char* quickFloat(const char* p, const char* end, float& out)
{
    auto digitAt = [&](const char* q) { return q < end && unsigned(*q - '0') < 10; };
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // Leading zeros are no significant digits; after the first other digit every digit is.
    const char* const integerStart = p;
    while (p < end && *p == '0')
        ++p;
    uint64_t mantissa = 0;
    const char* significant = p;
    for (; digitAt(p); ++p)
        mantissa = mantissa * 10 + uint64_t(*p - '0');
    int digits = int(p - significant);
    bool any = p > integerStart;
    int scale = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        if (mantissa == 0)
            while (p < end && *p == '0')
                ++p;
        significant = p;
        for (; digitAt(p) && p - significant < 20; ++p)
            mantissa = mantissa * 10 + uint64_t(*p - '0');
        while (digitAt(p))
            ++p;
        digits += int(p - significant);
        scale = -int(p - fractionStart);
        any = any || p > fractionStart;
    }
    if (!any || digits > 15)
        return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        if (p >= end || *p < '0' || *p > '9')
            return nullptr;
        int e = 0;
        for (; p < end && *p >= '0' && *p <= '9' && e < 1000; ++p)
            e = e * 10 + (*p - '0');
        if (p < end && *p >= '0' && *p <= '9')
            return nullptr;
        scale += negativeExponent ? -e : e;
    }
    if (scale < -22 || scale > 22)
        return nullptr;
    double v = double(mantissa);
    v = scale < 0 ? v / PowersOfTen[-scale] : v * PowersOfTen[scale];
    out = float(negative ? -v : v);
    return p;
}

// Eight bytes of text as one word, the first character in the lowest byte.
uint64_t loadWord(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// How many of the word's characters, from its first, are decimal digits (0 to 8). A byte past
// the first non-digit may be disturbed by carries, never one before it.
unsigned leadingDigits(uint64_t word)
{
    const uint64_t nonDigit = ((word + 0x4646464646464646ull) | (word - 0x3030303030303030ull)) & 0x8080808080808080ull;
    return nonDigit ? unsigned(__builtin_ctzll(nonDigit)) / 8 : 8;
}

// The value of the word's first n characters, all digits (1 to 8): pairs, then fours, then eight.
uint32_t digitsValue(uint64_t word, unsigned n)
{
    uint64_t v = (word - 0x3030303030303030ull) << (8 * (8 - n));  // the rest out, zeros in front
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >> 32;
    return uint32_t(v);
}

constexpr uint64_t PowersOfTenInt[] = {1,         10,         100,         1000,         10000,         100000,
                                       1000000,   10000000,   100000000,   1000000000,   10000000000,   100000000000,
                                       1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000};

// The common number ("-0.192109", "35.0226": at most 15 digits, no exponent) without a test per
// character, giving what quickFloat gives; null for anything else. Reads up to 40 bytes from p.
constexpr ptrdiff_t WordReadReach = 40;
const char* wordFloat(const char* p, float& out)
{
    const bool negative = *p == '-';
    p += (*p == '-') | (*p == '+');
    const uint64_t integerWord = loadWord(p);
    const unsigned integerDigits = leadingDigits(integerWord);
    if (integerDigits == 8)
        return nullptr;
    uint64_t mantissa = integerDigits ? digitsValue(integerWord, integerDigits) : 0;
    p += integerDigits;
    unsigned fractionDigits = 0;
    if (*p == '.') {
        ++p;
        const uint64_t first = loadWord(p);
        fractionDigits = leadingDigits(first);
        uint64_t fraction = fractionDigits ? digitsValue(first, fractionDigits) : 0;
        if (fractionDigits == 8) {
            const uint64_t second = loadWord(p + 8);
            const unsigned more = leadingDigits(second);
            if (more == 8)
                return nullptr;
            if (more)
                fraction = fraction * PowersOfTenInt[more] + digitsValue(second, more);
            fractionDigits += more;
        }
        if (integerDigits + fractionDigits > 15)
            return nullptr;
        mantissa = mantissa * PowersOfTenInt[fractionDigits] + fraction;
        p += fractionDigits;
    }
    if (integerDigits + fractionDigits == 0 || *p == 'e' || *p == 'E')
        return nullptr;
    const double v = double(mantissa) / PowersOfTen[fractionDigits];
    out = float(negative ? -v : v);
    return p;
}

// The commonest of all, at most seven digits with a point among the first eight characters after
// the sign ("-0.192109", "35.0226"): the point taken out of one word, the digits read at once;
// anything else as wordFloat reads it. Reads up to 40 bytes from p.
const char* pointFloat(const char* p, float& out)
{
    const char* const start = p;
    const bool negative = *p == '-';
    p += (*p == '-') | (*p == '+');
    const uint64_t word = loadWord(p);
    const uint64_t notPoint = word ^ 0x2e2e2e2e2e2e2e2eull;
    // The first byte that is a point is exact (a borrow only disturbs the bytes after it).
    const uint64_t points = (notPoint - 0x0101010101010101ull) & ~notPoint & 0x8080808080808080ull;
    if (points) {
        const unsigned point = unsigned(__builtin_ctzll(points)) / 8;
        const uint64_t before = (uint64_t(1) << (8 * point)) - 1;
        const uint64_t digits = (word & before) | ((word >> 8) & ~before);  // the last byte 0
        const unsigned n = leadingDigits(digits);
        const char* const end = p + n + 1;
        if (n >= point && n > 0 && unsigned(*end - '0') >= 10 && *end != 'e' && *end != 'E') {
            const double v = double(digitsValue(digits, n)) / PowersOfTen[n - point];
            out = float(negative ? -v : v);
            return end;
        }
    }
    return wordFloat(start, out);
}

thread_local int decimalCommas = 0;

// "34,693176": digits, one comma, digits and nothing else of a number.
bool decimalCommaAt(const char* p, const char* end)
{
    return p + 1 < end && *p == ',' && p[1] >= '0' && p[1] <= '9';
}
}  // namespace

int& DecimalCommasRead() { return decimalCommas; }

float ToFloat(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    float value = 0;
    if (const char* after = quickFloat(p, end, value)) {
        if (!decimalCommaAt(after, end))
            return value;
        // A number written with a decimal comma, as some exporters of some locales write it.
        std::string point(p, end);
        point[size_t(after - p)] = '.';
        ++decimalCommas;
        return ToFloat(point.data(), point.data() + point.size());
    }
    if (p < end && *p == '+')
        ++p;
    const auto r = std::from_chars(p, end, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond single precision: the nearest infinity or zero, as the C library gives it.
        double d = 0;
        std::from_chars(p, end, d);
        return float(d);
    }
    return r.ec == std::errc() ? value : 0.0f;
}

float ToFloat(const QString& text)
{
    const QByteArray b = text.toUtf8();
    return ToFloat(b.constData(), b.constData() + b.size());
}

void ParseFloats(const QByteArray& text, std::vector<float>& out)
{
    const char* p = text.constData();
    const char* end = p + text.size();
    auto separator = [](char c) { return uint8_t(c) <= 0x20 || c == 0x7f; };
    while (p < end) {
        while (p < end && separator(*p))
            ++p;
        if (p == end)
            break;
        // One pass over a plain number; anything else is cut out as a piece and read the long way.
        float value = 0;
        const char* after = end - p >= WordReadReach ? pointFloat(p, value) : nullptr;
        if (!after)
            after = quickFloat(p, end, value);
        if (!after || (after < end && !separator(*after))) {
            const char* start = p;
            while (p < end && !separator(*p))
                ++p;
            const float f = ToFloat(start, p);
            if (!std::isfinite(f))
                throw pilException(pilException::MalformedData, QStringLiteral("Number '%1' in <float_array> is not finite")
                                                                     .arg(QString::fromUtf8(start, std::min<qsizetype>(p - start, 40))));
            out.push_back(f);
            continue;
        }
        out.push_back(value);
        p = after;
    }
}

size_t ReserveFor(int64_t declared, qsizetype textLength)
{
    if (declared <= 0)
        return 0;
    return size_t(std::min<int64_t>(declared, int64_t(textLength) / 2 + 1));
}

void ParseIndexList(const fw::XMLElement& element, int capacityHint, std::vector<uint32_t>& list)
{
    const QByteArray text = content(element);
    // Without a declared count, room for the most the text can hold (a digit and a separator each):
    // the list lives only while the file is read, and growing it copies it over and over.
    const size_t want = list.size() + (capacityHint > 0 ? ReserveFor(capacityHint, text.size()) : size_t(text.size()) / 2 + 1);
    if (list.capacity() < want)
        list.reserve(std::max(want, 2 * list.capacity()));  // many short lists (polygons' <p>) still grow geometrically
    const char* p = text.constData();
    const char* end = p + text.size();
    auto separator = [](char c) { return uint8_t(c) <= 0x20 || c == 0x7f; };
    while (p < end) {
        while (p < end && separator(*p))
            ++p;
        if (p == end)
            break;
        // Up to seven digits and a separator, the common case, at once.
        if (end - p >= 16) {
            const uint64_t word = loadWord(p);
            const unsigned n = leadingDigits(word);
            if (n > 0 && n < 8 && separator(p[n])) {
                list.push_back(digitsValue(word, n));
                p += n;
                continue;
            }
        }
        // Plain digits, without a second pass over the piece.
        const char* start = p;
        uint64_t value = 0;
        while (p < end && unsigned(*p - '0') < 10 && value <= 0x7fffffff)
            value = value * 10 + uint64_t(*p++ - '0');
        if (p < end && !separator(*p)) {
            while (p < end && !separator(*p))
                ++p;
            list.push_back(uint32_t(ToInt(start, p)));
        } else {
            list.push_back(uint32_t(std::min<uint64_t>(value, 0x7fffffff)));
        }
    }
}

namespace {
template <size_t N>
std::array<float, N> readColor(const fw::XMLElement& element, const char* message)
{
    std::array<float, N> out;
    out.fill(1.0f);
    const QByteArray text = content(element);
    if (text.isNull())
        return out;
    size_t count = 0;
    ForEachXMLPiece(text, [&](const char* b, const char* e) {
        if (count < N)
            out[count] = ToFloat(b, e);
        ++count;
    });
    if (count != N)
        throw pilException(pilException::MalformedData, QString::fromLatin1(message));
    return out;
}
}  // namespace

std::array<float, 4> ReadColorRGBA(const fw::XMLElement& element)
{
    return readColor<4>(element, "Color element must have 4 components");
}

std::array<float, 3> ReadColorRGB(const fw::XMLElement& element)
{
    return readColor<3>(element, "Color element must have 3 components");
}

void ReadFloatList(const fw::XMLElement& element, int expectedCount, std::vector<float>& list)
{
    const QByteArray text = content(element);
    if (expectedCount > 0 && list.capacity() < size_t(expectedCount))
        list.reserve(ReserveFor(expectedCount, text.size()));
    ForEachXMLPiece(text, [&](const char* b, const char* e) {
        const float f = ToFloat(b, e);
        if (!std::isfinite(f))
            throw pilException(pilException::MalformedData,
                               QStringLiteral("Number '%1' in <%2> is not finite").arg(QString::fromUtf8(b, e - b), element.name()));
        list.push_back(f);
    });
}

pilTransform3D<float> MatrixFromRows(const float* values)
{
    pilTransform3D<float> m;
    float* d = m.Data();
    for (int k = 0; k < 16; ++k)
        d[(k % 4) * 4 + k / 4] = values[k];
    return m;
}

pilTransform3D<float> ReadMatrix(const fw::XMLElement& element)
{
    std::vector<float> values;
    ReadFloatList(element, 16, values);
    if (values.size() != 16)
        throw pilException(pilException::MalformedData,
                           QStringLiteral("Invalid number of matrix elements %1").arg(values.size()));
    return MatrixFromRows(values.data());
}

}  // namespace ColladaText
