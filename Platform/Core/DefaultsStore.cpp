// The XML property-list form of the defaults store.
#include "Platform/Core/Array.h"
#include "Platform/Core/UserDefaults.h"

#include <pugixml.hpp>
#include <sstream>

namespace fw {

namespace {
// Appends v to parent as one element, calling itself for the contents of dictionaries and arrays.
// The element names must agree with those readValue() knows, since one unknown name makes it
// refuse the whole list.
void writeValue(pugi::xml_node parent, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Bool: parent.append_child(v.toBool() ? "true" : "false"); break;
    case Value::Type::Integer:
        parent.append_child("integer").text().set(QString::number(v.toInt()).toUtf8().constData());
        break;
    case Value::Type::Double:
        parent.append_child("real").text().set(numberText(v.toDouble()).toUtf8().constData());
        break;
    case Value::Type::String: parent.append_child("string").text().set(v.toString().toUtf8().constData()); break;
    case Value::Type::Data: parent.append_child("data").text().set(v.toData().toBase64().constData()); break;
    case Value::Type::Date:
        parent.append_child("date").text().set(
            v.toDate().toDateTime().toString(Qt::ISODate).toUtf8().constData());
        break;
    // These have no element of their own: they are stored as their description and come back from
    // readValue() as plain strings.
    case Value::Type::Point:
    case Value::Type::Size:
    case Value::Type::Rect:
    case Value::Type::Range:
        parent.append_child("string").text().set(v.description().toUtf8().constData());
        break;
    case Value::Type::Object:
        if (Dictionary* d = v.toDictionary()) {
            auto node = parent.append_child("dict");
            for (const auto& [k, e] : *d) {
                node.append_child("key").text().set(k.toUtf8().constData());
                writeValue(node, e);
            }
        } else if (Array* a = v.toArray()) {
            auto node = parent.append_child("array");
            for (const auto& e : *a)
                writeValue(node, e);
        }
        break;
    default: break;  // colours, pointers and other objects do not persist
    }
}

// Turns one element into a value. False travels up through each level of the recursion, so one bad
// element deep inside rejects the whole tree and defaultsStoreDecode() takes no half of it.
bool readValue(const pugi::xml_node& n, Value& out, int depth)
{
    // The root is read at depth 0, so values down to depth 64 are accepted and one at 65 fails;
    // this bounds the recursion however deep the input nests.
    if (depth > 64)
        return false;
    const std::string name = n.name();
    const QString text = QString::fromUtf8(n.text().get());
    if (name == "true") out = true;
    else if (name == "false") out = false;
    else if (name == "integer") out = text.trimmed().toLongLong();
    else if (name == "real") out = text.trimmed().toDouble();
    else if (name == "string") out = text;
    else if (name == "data") out = QByteArray::fromBase64(text.toLatin1());
    else if (name == "date") out = Date::fromDateTime(QDateTime::fromString(text.trimmed(), Qt::ISODate));
    else if (name == "array") {
        auto a = make<Array>();
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            Value e;
            if (!readValue(c, e, depth + 1)) return false;
            a->addObject(e);
        }
        out = a;
    } else if (name == "dict") {
        auto d = make<Dictionary>();
        QString key;
        bool haveKey = false;
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::string(c.name()) == "key") {
                // A key directly after another key replaces it. With the keys a and b followed by
                // one integer 5, only b is stored; a key for which writeValue() wrote no value
                // drops out this way.
                key = QString::fromUtf8(c.text().get());
                haveKey = true;
                continue;
            }
            if (!haveKey) return false;
            Value e;
            if (!readValue(c, e, depth + 1)) return false;
            d->setObject(e, key);
            haveKey = false;
        }
        out = d;
    } else {
        return false;
    }
    return true;
}
}  // namespace

QByteArray defaultsStoreEncode(const Dictionary& values)
{
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, Value(const_cast<Dictionary*>(&values)));
    std::ostringstream os;
    doc.save(os, "\t");
    return QByteArray::fromStdString(os.str());
}

bool defaultsStoreDecode(const QByteArray& data, Dictionary& out)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default & ~pugi::parse_doctype))
        return false;
    // With no plist element, child() gives a null node and so does first_child(); the loop is then
    // skipped and the check of root below fails.
    auto root = doc.child("plist").first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    Value v;
    if (!root || !readValue(root, v, 0) || !v.toDictionary())
        return false;
    // Reached only after the whole tree was read, so a failure leaves out as it was. The contents
    // are replaced, not merged: an empty dict element empties out.
    out.setDictionary(*v.toDictionary());
    return true;
}

}  // namespace fw
