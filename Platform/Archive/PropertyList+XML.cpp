// The XML form. Written without a document type declaration (readers need none);
// read with pugixml, which never loads external entities; a declaration is skipped unread.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"
#include "Platform/Archive/XMLEscaping.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <QtCore/QHash>
#include <QtCore/QTimeZone>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace fw {

namespace {

// UIDs have no element of their own: they are written as a dictionary with this one key.
const char* const UIDKey = "CF$UID";

// ---------------------------------------------------------------------------
// Base64 in one pass each way; the reader takes the whitespace that writers put between
// lines, padding only at the end, and nothing else.
const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends to what out already holds and pads to a multiple of four digits. One byte 0x4D gives v =
// 0x4D0000, whose top six bits are 19 (T) and next six 16 (Q), so the text is TQ==.
void appendBase64(QByteArray& out, const QByteArray& in)
{
    const auto* s = reinterpret_cast<const uchar*>(in.constData());
    const qsizetype n = in.size();
    const qsizetype at = out.size();
    // Room for the whole text is made up front: n = 4 gives (4 + 2) / 3 * 4 = 8 characters. The
    // write pointer is taken after this, since the resize may move the buffer.
    out.resize(at + (n + 2) / 3 * 4);
    char* p = out.data() + at;
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 v = (quint32(s[i]) << 16) | (quint32(s[i + 1]) << 8) | s[i + 2];
        *p++ = Base64Alphabet[v >> 18];
        *p++ = Base64Alphabet[(v >> 12) & 63];
        *p++ = Base64Alphabet[(v >> 6) & 63];
        *p++ = Base64Alphabet[v & 63];
    }
    // One or two bytes are left over. The absent ones count as zero bits, and padding stands in
    // for the digits that would hold nothing but those zeros.
    if (i < n) {
        const quint32 v = (quint32(s[i]) << 16) | (i + 1 < n ? quint32(s[i + 1]) << 8 : 0);
        *p++ = Base64Alphabet[v >> 18];
        *p++ = Base64Alphabet[(v >> 12) & 63];
        *p++ = i + 1 < n ? Base64Alphabet[(v >> 6) & 63] : '=';
        *p++ = '=';
    }
}

// Replaces the contents of out with the decoded bytes. On false, out is left at its working size
// with partial contents, so callers must drop it. Padding may be left off entirely, but once begun
// it must be complete: TQ and TQ== both give the byte 0x4D, while TQ= is refused.
bool decodeBase64(QByteArrayView in, QByteArray& out)
{
    // 0-63 digits, 64 whitespace, 65 padding, 255 anything else.
    static const auto table = [] {
        std::array<uchar, 256> t;
        t.fill(255);
        for (int i = 0; i < 64; ++i)
            t[uchar(Base64Alphabet[i])] = uchar(i);
        for (uchar c : {' ', '\t', '\n', '\r'})
            t[c] = 64;
        t[uchar('=')] = 65;
        return t;
    }();
    // An upper bound, so the loop can write without checking for room: whole groups of four give
    // three bytes, and an unfinished group at most two more. Seven digits reserve 6 bytes and use
    // 5. White space in the input just leaves more of it unused.
    out.resize(in.size() / 4 * 3 + 3);
    uchar* p = reinterpret_cast<uchar*>(out.data());
    // The digits of an unfinished group gather here, six bits each; have counts them. Both return
    // to zero when the fourth digit arrives.
    quint32 bits = 0;
    int have = 0, padding = 0;
    const auto* s = reinterpret_cast<const uchar*>(in.data());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Whole groups of four digits at once; white space, padding and errors one by one.
        if (have == 0 && !padding) {
            while (i + 4 <= n) {
                const quint32 a = table[s[i]], b = table[s[i + 1]], c = table[s[i + 2]], d = table[s[i + 3]];
                // One test covers four characters: digits are below 64 and use just the low six
                // bits, whereas 64, 65 and 255 have bit 6 set, so a single such class pushes the
                // combined value to 64 or more. The group is then left unread for the slow path
                // below.
                if ((a | b | c | d) >= 64)
                    break;
                const quint32 v = (a << 18) | (b << 12) | (c << 6) | d;
                *p++ = uchar(v >> 16);
                *p++ = uchar(v >> 8);
                *p++ = uchar(v);
                i += 4;
            }
            // The fast loop may have consumed the rest of the input, in which case s[i] below
            // would lie past the end.
            if (i >= n)
                break;
        }
        const uchar k = table[s[i]];
        if (k < 64) {
            // A digit after padding means the text goes on past its own end, for example two
            // encoded pieces joined together.
            if (padding)
                return false;
            bits = (bits << 6) | k;
            if (++have == 4) {
                *p++ = uchar(bits >> 16);
                *p++ = uchar(bits >> 8);
                *p++ = uchar(bits);
                bits = 0;
                have = 0;
            }
        } else if (k == 65) {
            // Padding needs at least two digits before it, because a single digit carries six
            // bits, less than a byte. With two digits up to two signs fit, with three digits one.
            if (++padding > 2 || have + padding > 4 || have < 2)
                return false;
        } else if (k != 64) {
            return false;
        }
    }
    // A lone last digit cannot make a byte. If padding was seen, digits and signs together must
    // fill the group of four.
    if (have == 1 || (padding && have + padding != 4))
        return false;
    // Two digits hold 12 bits, of which the upper 8 are the byte: TQ gives 19 * 64 + 16 = 1232,
    // and 1232 >> 4 = 77. Three digits hold 18 bits, so two bytes come out and the low two bits
    // are dropped.
    if (have == 2) {
        *p++ = uchar(bits >> 4);
    } else if (have == 3) {
        *p++ = uchar(bits >> 10);
        *p++ = uchar(bits >> 2);
    }
    // Cuts the upper bound chosen at the start down to the bytes really written.
    out.truncate(reinterpret_cast<char*>(p) - out.constData());
    return true;
}

// ---------------------------------------------------------------------------
class XMLReader {
public:
    // Returns a default Value on failure, whether or not error is given. On success *error is left
    // untouched. error_ is not reset here, so an instance is meant for one document.
    Value read(const QByteArray& data, QString* error)
    {
        Value v;
        if (!parseDocument(data, v)) {
            if (error)
                *error = error_;
            return {};
        }
        return v;
    }

private:
    QString error_;

    // Keeps the first message, so one set deep in the tree is not replaced while the failure
    // passes up. Returns false so that callers can report and leave in one statement.
    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    QByteArray scratch_;  // element texts, reused

    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }
    // True for plain text made of the four XML blanks, as between the children of a collection.
    // CDATA does not count even when blank, so inside an array or dictionary it is reported as
    // text.
    static bool isWhiteSpace(const pugi::xml_node& n)
    {
        if (n.type() != pugi::node_pcdata)
            return false;
        for (const char* p = n.value(); *p; ++p)
            if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
                return false;
        return true;
    }

    // Checks the encoding, parses, finds the single value inside the root and converts it. The
    // conversion has to finish before this returns: nodes and the text pointers taken from them
    // belong to doc, which is destroyed here.
    bool parseDocument(const QByteArray& data, Value& out)
    {
        // Text is read as UTF-8 unless a byte-order mark says otherwise; bytes that are not
        // UTF-8 make a file that is not what it claims to be.
        const auto* b = reinterpret_cast<const uchar*>(data.constData());
        // The size test comes first, so that data shorter than two bytes is not indexed. With a
        // UTF-16 mark the UTF-8 check is skipped, as such bytes are rarely valid UTF-8, and the
        // parser does the conversion.
        const bool wide = data.size() >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE));
        if (!wide && !XMLEscaping::isValidUTF8(data.constData(), size_t(data.size())))
            return fail(QStringLiteral("XML property list is not valid UTF-8"));
        pugi::xml_document doc;
        // References are resolved here, strictly, not by the parser (which keeps unknown ones).
        const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single;
        // load_buffer parses a copy of the bytes, so the caller's array, which may be shared, is
        // not modified.
        const auto result = doc.load_buffer(data.constData(), size_t(data.size()), options);
        if (!result)
            return fail(QStringLiteral("XML property list does not parse: %1 at offset %2")
                            .arg(QString::fromLatin1(result.description())).arg(qint64(result.offset)));
        pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "plist") != 0)
            return fail(QStringLiteral("XML property list has no plist element"));
        pugi::xml_node value;
        // Goes through all children instead of stopping at the first element, so that a second top
        // value is an error and not silently lost.
        for (auto c : root.children()) {
            if (!isElement(c))
                continue;
            if (value)
                return fail(QStringLiteral("XML property list holds more than one top value"));
            value = c;
        }
        if (!value)
            return fail(QStringLiteral("XML property list holds no value"));
        return readValue(value, out, 0);
    }

    // The text of an element as UTF-8: its text (references resolved) and CDATA children;
    // other elements are an error.
    bool bytesOf(const pugi::xml_node& n, QByteArray& out)
    {
        // Both textOf and numberTextOf pass scratch_ here, so a view into it lasts until the next
        // call.
        out.resize(0);  // keeps the buffer for the next element
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata) {
                const char* v = c.value();
                QByteArray bad;
                if (!XMLEscaping::unescapeStrict(v, std::strlen(v), out, &bad))
                    return fail(QStringLiteral("XML property list element <%1> holds the reference '%2', which is not one XML defines")
                                    .arg(QString::fromUtf8(n.name()), QString::fromUtf8(bad)));
            } else if (c.type() == pugi::node_cdata) {
                // CDATA is taken literally: an ampersand in it starts no reference, so it does not
                // go through unescapeStrict.
                out.append(c.value());
            } else if (isElement(c)) {
                return fail(QStringLiteral("XML property list element <%1> holds an element").arg(QString::fromUtf8(n.name())));
            }
        }
        return true;
    }

    // Gives an element's text unchanged, blanks included. Without children the result is an empty
    // string; with references, CDATA or several runs it goes through bytesOf.
    bool textOf(const pugi::xml_node& n, QString& out)
    {
        // Most texts are one run without references: converted straight from the parser's buffer.
        const pugi::xml_node first = n.first_child();
        if (!first) {
            out.clear();
            return true;
        }
        if (first.type() == pugi::node_pcdata && !first.next_sibling()) {
            const char* v = first.value();
            const size_t length = std::strlen(v);
            if (!std::memchr(v, '&', length)) {
                out = QString::fromUtf8(v, qsizetype(length));
                return true;
            }
        }
        if (!bytesOf(n, scratch_))
            return false;
        out = QString::fromUtf8(scratch_);
        return true;
    }

    // The text of a number element without surrounding white space (a view into scratch_).
    bool numberTextOf(const pugi::xml_node& n, QByteArrayView& out)
    {
        if (!bytesOf(n, scratch_))
            return false;
        out = QByteArrayView(scratch_).trimmed();
        return true;
    }

    // Takes an optional sign, then decimal digits or 0x and hexadecimal digits: -0x10 gives -16.
    // The sign is handled here because from_chars reads no sign into an unsigned type, which also
    // makes a second sign an error.
    bool readInteger(QByteArrayView t, Value& out)
    {
        bool negative = false;
        int start = 0;
        if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
            negative = t[0] == '-';
            start = 1;
        }
        int base = 10;
        if (t.size() > start + 1 && t[start] == '0' && (t[start + 1] == 'x' || t[start + 1] == 'X')) {
            base = 16;
            // A bare 0x leaves b equal to e below and so is refused as not a number.
            start += 2;
        }
        quint64 magnitude = 0;
        const char* b = t.constData() + start;
        const char* e = t.constData() + t.size();
        auto [p, ec] = std::from_chars(b, e, magnitude, base);
        // On overflow from_chars still moves p past the digits, so the whole text is checked
        // first: twenty nines followed by an x is reported as not a number, twenty nines alone as
        // out of range.
        if (b == e || p != e || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return fail(QStringLiteral("XML property list integer '%1' is not a number").arg(QString::fromUtf8(t)));
        // The format holds -2^63 to 2^64-1.
        if (ec == std::errc::result_out_of_range || (negative && magnitude > quint64(1) << 63))
            return fail(QStringLiteral("XML property list integer '%1' is out of range").arg(QString::fromUtf8(t)));
        // Negation is done in unsigned arithmetic, where it cannot overflow. For -2^63 the
        // magnitude is 2^63, 0 - 2^63 wraps to 2^63 again, and the cast gives the smallest qint64.
        // Numbers without a minus stay unsigned, which leaves room up to 2^64-1.
        if (negative)
            out = qint64(0 - magnitude);
        else
            out = magnitude;
        return true;
    }

    bool readReal(QByteArrayView text, double& out)
    {
        const char* b = text.constData();
        const char* e = b + text.size();
        // from_chars accepts a leading minus but no plus, so the plus is stepped over; text keeps
        // it for the spellings compared below and for the error message.
        if (b != e && *b == '+')
            ++b;
        auto [p, ec] = std::from_chars(b, e, out);
        if (b != e && p == e && (ec == std::errc() || ec == std::errc::result_out_of_range))
            return true;
        const QByteArray t = text.toByteArray().toLower();
        if (t == "nan" || t == "+nan" || t == "-nan") {
            out = std::nan("");
            return true;
        }
        if (t == "inf" || t == "+inf" || t == "infinity" || t == "+infinity") {
            out = INFINITY;
            return true;
        }
        if (t == "-inf" || t == "-infinity") {
            out = -INFINITY;
            return true;
        }
        return fail(QStringLiteral("XML property list real '%1' is not a number").arg(QString::fromUtf8(text)));
    }

    // Chooses the conversion by element name and calls itself for the members of collections,
    // either directly or through readDictionary. The top value has depth 0. The depth limit also
    // bounds the recursion, so a deeply nested document ends in an error and not in an exhausted
    // stack.
    bool readValue(const pugi::xml_node& n, Value& out, int depth)
    {
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("XML property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        const char* name = n.name();
        QString text;
        if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            // Even a single blank between the opening and closing tags counts as content here,
            // because the parser keeps it when it stands alone.
            if (n.first_child())
                return fail(QStringLiteral("XML property list <%1/> is not empty").arg(QString::fromLatin1(name)));
            // Just two names reach this line, so the first letter tells them apart.
            out = name[0] == 't';
            return true;
        }
        if (!std::strcmp(name, "string")) {
            if (!textOf(n, text))
                return false;
            out = text;
            return true;
        }
        QByteArrayView number;
        if (!std::strcmp(name, "integer"))
            return numberTextOf(n, number) && readInteger(number, out);
        if (!std::strcmp(name, "real")) {
            double d = 0;
            if (!numberTextOf(n, number) || !readReal(number, d))
                return false;
            out = d;
            return true;
        }
        if (!std::strcmp(name, "data")) {
            // One run of text is decoded straight from the parser's buffer.
            QByteArray decoded;
            const pugi::xml_node first = n.first_child();
            const char* text = first && first.type() == pugi::node_pcdata && !first.next_sibling() ? first.value() : "";
            QByteArrayView b64(text, qsizetype(std::strlen(text)));
            // The shortcut does not apply when there is a reference, or when the content is not
            // one plain run, which shows as an empty text although a child exists. bytesOf then
            // joins the pieces or reports a nested element. An element without children skips this
            // and decodes to empty data.
            if (b64.contains('&') || (first && b64.isEmpty())) {
                if (!bytesOf(n, scratch_))
                    return false;
                b64 = scratch_;
            }
            if (!decodeBase64(b64, decoded))
                return fail(QStringLiteral("XML property list data is not valid base64"));
            out = decoded;
            return true;
        }
        if (!std::strcmp(name, "date")) {
            if (!textOf(n, text))
                return false;
            QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!dt.isValid())
                return fail(QStringLiteral("XML property list date '%1' is not a date").arg(text));
            out = Date::fromDateTime(dt);
            return true;
        }
        if (!std::strcmp(name, "array")) {
            std::vector<Value> items;
            // Counts child nodes, not just elements, so the reservation is an upper bound and the
            // vector does not grow while it is filled.
            size_t count = 0;
            for (auto c = n.first_child(); c; c = c.next_sibling())
                ++count;
            items.reserve(count);
            for (auto c : n.children()) {
                if (isWhiteSpace(c))
                    continue;
                if (!isElement(c))
                    return fail(QStringLiteral("XML property list array holds text"));
                // The element is created first and read in place. The reference stays valid during
                // the recursion because nested arrays fill vectors of their own.
                items.emplace_back();
                if (!readValue(c, items.back(), depth + 1))
                    return false;
            }
            out = make<Array>(std::move(items));
            return true;
        }
        if (!std::strcmp(name, "dict"))
            return readDictionary(n, out, depth);
        return fail(QStringLiteral("XML property list has an unknown element <%1>").arg(QString::fromUtf8(name)));
    }

    // Expects keys and values in turn; haveKey says which is due. Two keys in a row, a value
    // without a key and a key at the end are errors. Entries are collected in document order and
    // handed to setEntries together; repeated keys are not looked for here.
    bool readDictionary(const pugi::xml_node& n, Value& out, int depth)
    {
        std::vector<Dictionary::Entry> entries;
        QString key;
        bool haveKey = false;
        for (auto c : n.children()) {
            if (isWhiteSpace(c))
                continue;
            if (!isElement(c))
                return fail(QStringLiteral("XML property list dictionary holds text"));
            if (!std::strcmp(c.name(), "key")) {
                if (haveKey)
                    return fail(QStringLiteral("XML property list key '%1' has no value").arg(key));
                if (!textOf(c, key))
                    return false;
                haveKey = true;
                continue;
            }
            if (!haveKey)
                return fail(QStringLiteral("XML property list dictionary has a value without a key"));
            Value v;
            if (!readValue(c, v, depth + 1))
                return false;
            entries.emplace_back(key, std::move(v));
            haveKey = false;
        }
        if (haveKey)
            return fail(QStringLiteral("XML property list key '%1' has no value").arg(key));
        auto dict = make<Dictionary>();
        dict->setEntries(std::move(entries));
        // Undoes the form that writeValue gives a UID. A dictionary whose sole key is UIDKey and
        // whose value is a non-negative integer becomes a UID; with a negative number or another
        // type it stays a dictionary.
        if (dict->count() == 1 && dict->containsKey(QLatin1String(UIDKey))) {
            const Value u = dict->objectForKey(QLatin1String(UIDKey));
            // isUnsigned is asked first, since an unsigned number of 2^63 or more does not fit the
            // signed range that toInt is compared in.
            if (u.is(Value::Type::Integer) && (u.isUnsigned() || u.toInt() >= 0)) {
                out = PropertyListUID::create(u.toUInt64());
                return true;
            }
        }
        out = dict;
        return true;
    }
};

// ---------------------------------------------------------------------------
class XMLWriter {
public:
    // Returns an empty array on failure. Sizes, open collections and the first error stay in the
    // members, so an instance serves one call.
    QByteArray write(const Value& root, QString* error)
    {
        // XML has no references: a collection listed in several places is written out in each,
        // so a small list whose arrays share their parts can stand for an endless text. Its text
        // may grow to a few times the list itself (or a few megabytes), so writing stays linear
        // in the list's size.
        const quint64 expanded = expandedSize(root, 0);
        // expandedSize has to run before this line, as it fills distinct_. Example: a list whose
        // distinct parts take 2 MB may expand to 32 MB, one of 100 KB to 16 MB by the floor, and
        // none beyond 1 GB.
        const quint64 bound = std::min(MaximumBytes, std::max(SharedFloorBytes, SharedRatio * distinct_));
        if (expanded > bound) {
            if (error)
                *error = QStringLiteral("the XML form would be larger than %1 MB: the property list "
                                        "repeats its parts too often").arg(std::max<quint64>(1, bound >> 20));
            return {};
        }
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        if (!writeValue(root, 0)) {
            if (error)
                *error = error_;
            return {};
        }
        out_.append("</plist>\n");
        return out_;
    }

private:
    static constexpr quint64 MaximumBytes = quint64(1) << 30;
    // Shared parts written out in full may make the text this many times the list's own size, or
    // this many bytes, whichever is more.
    static constexpr quint64 SharedRatio = 16;
    static constexpr quint64 SharedFloorBytes = quint64(16) << 20;
    quint64 distinct_ = 0;  // the bytes of the list with each collection counted once
    QByteArray out_;
    QString error_;
    // The non-empty collections being written at this moment, outermost first. Meeting one of them
    // again means it contains itself; meeting a finished one is plain sharing and allowed.
    std::vector<const Object*> open_;
    QHash<const Object*, quint64> sizes_;  // by collection: its written size, once worked out

    // About the bytes v takes written out, each collection worked out once; past the bound it
    // stops counting. Cycles and depth are the writer's to report.
    quint64 expandedSize(const Value& v, int depth)
    {
        constexpr quint64 element = 32;  // tags and indentation, about
        // own feeds distinct_ and total is the expanded size. If A lists B twice and B holds one
        // string of 10 characters, B takes 32 + 62 = 94 bytes. A then expands to 32 + 94 + 94 =
        // 220, while distinct_ is 94 for B plus 32 + 32 + 32 for A, 190 in all.
        quint64 own = element;  // the value's bytes without the collections it holds
        if (v.type() == Value::Type::String)
            own += 3 * quint64(v.toString().size());
        else if (v.type() == Value::Type::Data)
            own += 2 * quint64(v.toData().size());
        auto* array = dynamic_cast<Array*>(v.type() == Value::Type::Object ? v.toObject() : nullptr);
        auto* dict = dynamic_cast<Dictionary*>(v.type() == Value::Type::Object ? v.toObject() : nullptr);
        if ((!array && !dict) || depth > PropertyList::MaximumDepth) {
            // A value inside a collection is added to distinct_ through its parent's own; a top
            // value has no parent and is added here.
            if (depth == 0)
                distinct_ += own;
            return own;
        }
        const Object* o = v.toObject();
        // A second meeting returns the stored size without touching distinct_. This also keeps the
        // work linear: a chain of 50 arrays that each list the next one twice takes 50 visits
        // here, not 2^50.
        if (const auto found = sizes_.constFind(o); found != sizes_.cend())
            return *found;
        sizes_.insert(o, element);  // while inside it: a cycle counts once
        quint64 total = element;
        // Stops one above the maximum: enough to fail the comparison in write, and sums that keep
        // doubling cannot wrap around to a small number.
        const auto add = [&](quint64 n) { total = std::min(MaximumBytes + 1, total + n); };
        const auto child = [&](const Value& e) {
            const quint64 n = expandedSize(e, depth + 1);
            // A collection inside counts once, where it is first met; a value inside, here.
            const bool collection = e.type() == Value::Type::Object &&
                                    (dynamic_cast<Array*>(e.toObject()) || dynamic_cast<Dictionary*>(e.toObject()));
            own += collection ? element : n;
            add(n);
        };
        if (array) {
            for (const Value& e : *array)
                child(e);
        } else {
            for (const auto& [k, e] : *dict) {
                own += element + 3 * quint64(k.size());
                add(element + 3 * quint64(k.size()));
                child(e);
            }
        }
        distinct_ = std::min(MaximumBytes + 1, distinct_ + own);
        // Replaces the provisional size, so that later meetings count the full text.
        sizes_.insert(o, total);
        return total;
    }

    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    void indent(int depth) { out_.append(depth, '\t'); }

    // Appends s as UTF-8 with the characters XML gives meaning escaped. Works in chunks
    // written straight into the output (at most 5 bytes per UTF-16 unit: "&amp;").
    bool escaped(const QString& s)
    {
        const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
        const qsizetype n = s.size();
        constexpr qsizetype Chunk = 4096;
        for (qsizetype start = 0; start < n;) {
            const qsizetype stop = std::min(n, start + Chunk);
            const qsizetype at = out_.size();
            // The worst case for this chunk is reserved, then cut to the real length after the
            // loop. p must be taken after the resize, which may move the buffer.
            out_.resize(at + 5 * (stop - start) + 4);
            char* p = out_.data() + at;
            qsizetype i = start;
            for (; i < stop; ++i) {
                const char16_t u = c[i];
                if (u >= 0x20 && u < 0x80) {
                    switch (u) {
                    case '&': std::memcpy(p, "&amp;", 5); p += 5; continue;
                    case '<': std::memcpy(p, "&lt;", 4); p += 4; continue;
                    case '>': std::memcpy(p, "&gt;", 4); p += 4; continue;
                    // The continue statements in this switch go on with the next character of the
                    // for loop.
                    default: *p++ = char(u); continue;
                    }
                }
                if (u == '\t' || u == '\n') {
                    *p++ = char(u);
                } else if (u == '\r') {
                    std::memcpy(p, "&#13;", 5);  // a raw CR would read back as a line feed
                    p += 5;
                } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF || QChar::isLowSurrogate(u)
                           || (QChar::isHighSurrogate(u) && (i + 1 >= n || !QChar::isLowSurrogate(c[i + 1])))) {
                    out_.truncate(at);
                    return fail(QStringLiteral("a string holds the character U+%1, which XML cannot hold")
                                    .arg(int(u), 4, 16, QLatin1Char('0')));
                } else if (u < 0x800) {
                    *p++ = char(0xC0 | (u >> 6));
                    *p++ = char(0x80 | (u & 0x3F));
                } else if (QChar::isHighSurrogate(u)) {
                    const char32_t cp = QChar::surrogateToUcs4(u, c[++i]);  // the pair may end past the chunk
                    *p++ = char(0xF0 | (cp >> 18));
                    *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                    *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                    *p++ = char(0x80 | (cp & 0x3F));
                } else {
                    *p++ = char(0xE0 | (u >> 12));
                    *p++ = char(0x80 | ((u >> 6) & 0x3F));
                    *p++ = char(0x80 | (u & 0x3F));
                }
            }
            out_.truncate(p - out_.constData());
            // Starts from i and not from stop: if a pair straddles the border, at units 4095 and
            // 4096, i is already 4097. Starting at 4096 would find the second half alone and
            // refuse a valid string.
            start = i;
        }
        return true;
    }

    // Writes one element on a line of its own. text is escaped, name is not, so name must be a
    // plain tag name. After a failure the opening tag stays in out_, which write then does not
    // return.
    bool element(const char* name, const QString& text, int depth)
    {
        open(name, depth);
        if (!escaped(text))
            return false;
        close(name);
        return true;
    }

    void open(const char* name, int depth)
    {
        indent(depth);
        out_.append('<').append(name).append('>');
    }
    void close(const char* name) { out_.append("</").append(name).append(">\n"); }

    // Needs no escaping: the base64 digits and the padding sign have no special meaning in XML
    // text. The digits go out as one line without breaks.
    void data(const QByteArray& d, int depth)
    {
        open("data", depth);
        appendBase64(out_, d);
        close("data");
    }

    // Special values are spelled out here in forms that readReal accepts.
    static QString realText(double d)
    {
        if (std::isnan(d))
            return QStringLiteral("nan");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        return numberText(d);
    }

    // Appends v and whatever it holds, one tab of indentation per level. When it returns false,
    // out_ and open_ are left half done, which is harmless because write gives up at once.
    bool writeValue(const Value& v, int depth)
    {
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        switch (v.type()) {
        case Value::Type::Bool:
            indent(depth);
            out_.append(v.toBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case Value::Type::Integer:
            return element("integer", v.isUnsigned() ? QString::number(v.toUInt64()) : QString::number(v.toInt()), depth);
        case Value::Type::Double:
            return element("real", realText(v.isFloat() ? double(v.toFloat()) : v.toDouble()), depth);
        case Value::Type::String: return element("string", v.toString(), depth);
        case Value::Type::Data: data(v.toData(), depth); return true;
        case Value::Type::Date: {
            // Whole seconds, as the format has them.
            const double s = std::floor(v.toDate().secondsSinceReferenceDate);
            if (!std::isfinite(s) || std::fabs(s) > 1e14)
                return fail(QStringLiteral("a date is out of range"));
            // The Z in the text is a quoted literal and converts nothing, so the time has to be in
            // UTC before it is formatted.
            const QDateTime dt = Date{s}.toDateTime().toUTC();
            return element("date", dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")), depth);
        }
        case Value::Type::Object: break;
        default:
            return fail(QStringLiteral("a property list cannot hold a %1 value").arg(QString::fromLatin1(Value::typeName(v.type()))));
        }
        Object* o = v.toObject();
        if (auto* uid = dynamic_cast<PropertyListUID*>(o)) {
            indent(depth);
            out_.append("<dict>\n");
            if (!element("key", QLatin1String(UIDKey), depth + 1)
                || !element("integer", QString::number(uid->value()), depth + 1))
                return false;
            indent(depth);
            out_.append("</dict>\n");
            return true;
        }
        auto* array = dynamic_cast<Array*>(o);
        auto* dict = dynamic_cast<Dictionary*>(o);
        if (!array && !dict)
            return fail(QStringLiteral("the XML form cannot hold an object of class %1").arg(o->className()));
        // Without this test a collection that contains itself would be written again and again
        // until the depth limit, and the error would then speak of nesting. The search covers just
        // the chain of open collections, whose length the depth limit bounds.
        if (std::find(open_.begin(), open_.end(), o) != open_.end())
            return fail(QStringLiteral("a property list cannot hold a collection that contains itself"));
        const char* name = array ? "array" : "dict";
        indent(depth);
        // Empty collections take the short form and are not put on open_, as they have no members
        // that could lead back to them.
        if (array ? array->isEmpty() : dict->isEmpty()) {
            out_.append('<').append(name).append("/>\n");
            return true;
        }
        out_.append('<').append(name).append(">\n");
        open_.push_back(o);
        if (array) {
            for (const Value& e : *array)
                if (!writeValue(e, depth + 1))
                    return false;
        } else {
            for (const auto& [k, e] : *dict)
                if (!element("key", k, depth + 1) || !writeValue(e, depth + 1))
                    return false;
        }
        // Has to match the push above on the successful path; otherwise a second appearance of the
        // same collection elsewhere in the list would be mistaken for a cycle.
        open_.pop_back();
        indent(depth);
        out_.append("</").append(name).append(">\n");
        return true;
    }
};

}  // namespace

// A fresh reader for each call, so no error text or scratch buffer carries over from an earlier
// document.
Value PropertyList::readXML(const QByteArray& data, QString* error)
{
    return XMLReader().read(data, error);
}

// A fresh writer for each call matters: sizes_ is keyed by object address, and a size kept from an
// earlier call could belong to a collection since changed or destroyed.
QByteArray PropertyList::writeXML(const Value& plist, QString* error)
{
    return XMLWriter().write(plist, error);
}

}  // namespace fw
