#pragma once
// Property lists in their XML and binary ("bplist00") forms, as the published format
// describes them, so that files of the standard property-list tools read and ours are
// readable by them.
//
// A property list is a tree of dictionaries (string keys), arrays, strings, integers,
// reals, booleans, dates and data; binary lists also hold sets and UIDs (keyed archives).
// Readers treat their input as hostile: every offset, count and reference is checked,
// reference cycles and nesting deeper than MaximumDepth are errors, and nothing is
// allocated beyond what the input's size can justify.

#include "Platform/Core/Value.h"

namespace fw {

class PropertyList {
public:
    enum class Format { XML, Binary };
    static constexpr int MaximumDepth = 512;

    // Reads either form (recognised by its first bytes). Null with a message on failure;
    // the failure is also logged.
    static Value propertyListFromData(const QByteArray& data, QString* error = nullptr, Format* format = nullptr);
    static QByteArray dataFromPropertyList(const Value& plist, Format format, QString* error = nullptr);

    static Value propertyListFromFile(const QString& path, QString* error = nullptr, Format* format = nullptr);
    // Written through a temporary file renamed into place.
    static bool writePropertyListToFile(const Value& plist, const QString& path, Format format, QString* error = nullptr);

    // The two forms on their own; nothing is logged.
    static Value readBinary(const QByteArray& data, QString* error);
    static Value readXML(const QByteArray& data, QString* error);
    static QByteArray writeBinary(const Value& plist, QString* error);
    static QByteArray writeXML(const Value& plist, QString* error);

    static bool isBinaryData(const QByteArray& data) { return data.startsWith("bplist00"); }
};

}  // namespace fw
