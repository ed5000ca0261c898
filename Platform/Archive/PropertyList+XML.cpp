// The XML form. Written without a document type declaration (readers need none);
// read with pugixml, which never loads external entities; a declaration is skipped unread.
#include "Platform/Archive/PropertyList.h"
#include "Platform/Archive/PropertyListUID.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <QtCore/QTimeZone>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace fw {

namespace {

// UIDs have no element of their own: they are written as a dictionary with this one key.
const char* const UIDKey = "CF$UID";

// ---------------------------------------------------------------------------
class XMLReader {
public:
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

    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

    bool parseDocument(const QByteArray& data, Value& out)
    {
        pugi::xml_document doc;
        const auto result = doc.load_buffer(data.constData(), size_t(data.size()),
                                            pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!result)
            return fail(QStringLiteral("XML property list does not parse: %1 at offset %2")
                            .arg(QString::fromLatin1(result.description())).arg(qint64(result.offset)));
        pugi::xml_node root = doc.document_element();
        if (std::strcmp(root.name(), "plist") != 0)
            return fail(QStringLiteral("XML property list has no plist element"));
        pugi::xml_node value;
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

    // The text of an element: its text and CDATA children; other elements are an error.
    bool textOf(const pugi::xml_node& n, QString& out)
    {
        QByteArray bytes;
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                bytes.append(c.value());
            else if (isElement(c))
                return fail(QStringLiteral("XML property list element <%1> holds an element").arg(QString::fromUtf8(n.name())));
        }
        out = QString::fromUtf8(bytes);
        return true;
    }

    bool readInteger(const QString& text, qint64& out)
    {
        QByteArray t = text.trimmed().toLatin1();
        bool negative = false;
        int start = 0;
        if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
            negative = t[0] == '-';
            start = 1;
        }
        int base = 10;
        if (t.size() > start + 1 && t[start] == '0' && (t[start + 1] == 'x' || t[start + 1] == 'X')) {
            base = 16;
            start += 2;
        }
        quint64 magnitude = 0;
        const char* b = t.constData() + start;
        const char* e = t.constData() + t.size();
        auto [p, ec] = std::from_chars(b, e, magnitude, base);
        if (b == e || p != e || ec != std::errc())
            return fail(QStringLiteral("XML property list integer '%1' is not a number").arg(text));
        if (negative ? magnitude > quint64(1) << 63 : magnitude > quint64(INT64_MAX))
            return fail(QStringLiteral("XML property list integer '%1' is out of range").arg(text));
        out = negative ? qint64(0 - magnitude) : qint64(magnitude);
        return true;
    }

    bool readReal(const QString& text, double& out)
    {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("nan") || t == QLatin1String("+nan") || t == QLatin1String("-nan")) {
            out = std::nan("");
            return true;
        }
        if (t == QLatin1String("inf") || t == QLatin1String("+inf") || t == QLatin1String("infinity") || t == QLatin1String("+infinity")) {
            out = INFINITY;
            return true;
        }
        if (t == QLatin1String("-inf") || t == QLatin1String("-infinity")) {
            out = -INFINITY;
            return true;
        }
        QByteArray bytes = t.toLatin1();
        const char* b = bytes.constData();
        if (!bytes.isEmpty() && *b == '+')
            ++b;
        const char* e = bytes.constData() + bytes.size();
        auto [p, ec] = std::from_chars(b, e, out);
        if (b == e || p != e || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return fail(QStringLiteral("XML property list real '%1' is not a number").arg(text));
        return true;
    }

    bool readValue(const pugi::xml_node& n, Value& out, int depth)
    {
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("XML property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        const char* name = n.name();
        QString text;
        if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            if (n.first_child())
                return fail(QStringLiteral("XML property list <%1/> is not empty").arg(QString::fromLatin1(name)));
            out = name[0] == 't';
            return true;
        }
        if (!std::strcmp(name, "string")) {
            if (!textOf(n, text))
                return false;
            out = text;
            return true;
        }
        if (!std::strcmp(name, "integer")) {
            qint64 i = 0;
            if (!textOf(n, text) || !readInteger(text, i))
                return false;
            out = i;
            return true;
        }
        if (!std::strcmp(name, "real")) {
            double d = 0;
            if (!textOf(n, text) || !readReal(text, d))
                return false;
            out = d;
            return true;
        }
        if (!std::strcmp(name, "data")) {
            if (!textOf(n, text))
                return false;
            QByteArray b64 = text.toLatin1();
            b64.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return fail(QStringLiteral("XML property list data is not valid base64"));
            out = *decoded;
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
            auto array = make<Array>();
            for (auto c : n.children()) {
                if (c.type() == pugi::node_pcdata && QByteArray(c.value()).trimmed().isEmpty())
                    continue;
                if (!isElement(c))
                    return fail(QStringLiteral("XML property list array holds text"));
                Value e;
                if (!readValue(c, e, depth + 1))
                    return false;
                array->addObject(e);
            }
            out = array;
            return true;
        }
        if (!std::strcmp(name, "dict"))
            return readDictionary(n, out, depth);
        return fail(QStringLiteral("XML property list has an unknown element <%1>").arg(QString::fromUtf8(name)));
    }

    bool readDictionary(const pugi::xml_node& n, Value& out, int depth)
    {
        auto dict = make<Dictionary>();
        QString key;
        bool haveKey = false;
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata && QByteArray(c.value()).trimmed().isEmpty())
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
            dict->setObject(v, key);
            haveKey = false;
        }
        if (haveKey)
            return fail(QStringLiteral("XML property list key '%1' has no value").arg(key));
        if (dict->count() == 1 && dict->containsKey(QLatin1String(UIDKey))) {
            const Value u = dict->objectForKey(QLatin1String(UIDKey));
            if (u.is(Value::Type::Integer) && u.toInt() >= 0) {
                out = PropertyListUID::create(quint64(u.toInt()));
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
    QByteArray write(const Value& root, QString* error)
    {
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
    QByteArray out_;
    QString error_;
    std::vector<const Object*> open_;

    bool fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return false;
    }

    void indent(int depth) { out_.append(depth, '\t'); }

    bool escaped(const QString& s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
                out_.append(s.mid(i, 2).toUtf8());
                ++i;
                continue;
            }
            switch (c) {
            case '&': out_.append("&amp;"); continue;
            case '<': out_.append("&lt;"); continue;
            case '>': out_.append("&gt;"); continue;
            case '\r': out_.append("&#13;"); continue;  // a raw CR would read back as a line feed
            case '\t':
            case '\n': out_.append(char(c)); continue;
            default: break;
            }
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
                return fail(QStringLiteral("a string holds the character U+%1, which XML cannot hold")
                                .arg(int(c), 4, 16, QLatin1Char('0')));
            out_.append(QString(QChar(c)).toUtf8());
        }
        return true;
    }

    bool element(const char* name, const QString& text, int depth)
    {
        indent(depth);
        out_.append('<').append(name).append('>');
        if (!escaped(text))
            return false;
        out_.append("</").append(name).append(">\n");
        return true;
    }

    static QString realText(double d)
    {
        if (std::isnan(d))
            return QStringLiteral("nan");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        return numberText(d);
    }

    bool writeValue(const Value& v, int depth)
    {
        if (depth > PropertyList::MaximumDepth)
            return fail(QStringLiteral("property list is nested deeper than %1 levels").arg(PropertyList::MaximumDepth));
        switch (v.type()) {
        case Value::Type::Bool:
            indent(depth);
            out_.append(v.toBool() ? "<true/>\n" : "<false/>\n");
            return true;
        case Value::Type::Integer: return element("integer", QString::number(v.toInt()), depth);
        case Value::Type::Double:
            return element("real", realText(v.isFloat() ? double(v.toFloat()) : v.toDouble()), depth);
        case Value::Type::String: return element("string", v.toString(), depth);
        case Value::Type::Data: return element("data", QString::fromLatin1(v.toData().toBase64()), depth);
        case Value::Type::Date: {
            // Whole seconds, as the format has them.
            const double s = std::floor(v.toDate().secondsSinceReferenceDate);
            if (!std::isfinite(s) || std::fabs(s) > 1e14)
                return fail(QStringLiteral("a date is out of range"));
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
        if (std::find(open_.begin(), open_.end(), o) != open_.end())
            return fail(QStringLiteral("a property list cannot hold a collection that contains itself"));
        const char* name = array ? "array" : "dict";
        indent(depth);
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
        open_.pop_back();
        indent(depth);
        out_.append("</").append(name).append(">\n");
        return true;
    }
};

}  // namespace

Value PropertyList::readXML(const QByteArray& data, QString* error)
{
    return XMLReader().read(data, error);
}

QByteArray PropertyList::writeXML(const Value& plist, QString* error)
{
    return XMLWriter().write(plist, error);
}

}  // namespace fw
