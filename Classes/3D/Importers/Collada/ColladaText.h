#pragma once
// The text readers every Collada element shares: an element's content, required attributes and
// content, integer lists, number arrays, colours and matrices.

#include "Classes/Base/pilTransform3D.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace fw {
class XMLElement;
}
struct XMLParserContext;

namespace ColladaText {

// The element's content: the first text child, or the text of a first "float" child element.
// Whitespace-only text counts only when nothing else is found; an element whose children are
// all other elements (or that is empty) has none: null.
QString GetXmlNodeContent(const fw::XMLElement& element);
// The same as UTF-8 (the document's own bytes where it can).
QByteArray ContentUtf8(const fw::XMLElement& element);
// Fails with 8 "Missing tag content" when the element has no content.
QString GetRequiredTagContent(const fw::XMLElement& element);

// The attribute of the element being read; fails with 8 "Missing attribute '<name>'".
QString GetRequiredAttribute(const XMLParserContext& context, QAnyStringView name);
int32_t GetRequiredIntAttribute(const XMLParserContext& context, QAnyStringView name);
// Absent: the fallback.
int32_t IntAttribute(const XMLParserContext& context, QAnyStringView name, int32_t fallback);

// Leading white space skipped, an optional sign and the decimal digits up to the first other
// character; no digits give 0. Beyond 32 bits the value saturates.
int32_t ToInt(const char* begin, const char* end);
int32_t ToInt(const QString& text);
// The leading decimal number of the text; 0 when it starts with none. A decimal comma
// ("34,693176") reads as a point and is counted in DecimalCommasRead.
float ToFloat(const char* begin, const char* end);
float ToFloat(const QString& text);
int& DecimalCommasRead();  // this thread's count, reset by the reader for each file

// Splits at control characters and spaces; empty pieces are skipped.
template <class Piece>
void ForEachPiece(const QByteArray& text, Piece piece)
{
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (uint8_t(*p) <= 0x20 || *p == 0x7f))
            ++p;
        const char* start = p;
        while (p < end && uint8_t(*p) > 0x20 && *p != 0x7f)
            ++p;
        if (p > start)
            piece(start, p);
    }
}
// Splits at XML white space (any run of spaces, tabs, line feeds and carriage returns).
template <class Piece>
void ForEachXMLPiece(const QByteArray& text, Piece piece)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && blank(*p))
            ++p;
        const char* start = p;
        while (p < end && !blank(*p))
            ++p;
        if (p > start)
            piece(start, p);
    }
}
// The float value of every piece of the text (split as ForEachPiece splits); a piece that is
// not a finite number fails the load.
void ParseFloats(const QByteArray& text, std::vector<float>& out);
// At most as many values as a text of this length can hold (one digit and a separator each).
size_t ReserveFor(int64_t declared, qsizetype textLength);

// Appends the integers of the element's content as unsigned 32-bit values.
void ParseIndexList(const fw::XMLElement& element, int capacityHint, std::vector<uint32_t>& list);

// Colours split at XML white space; another number of pieces fails the load. No content: white.
std::array<float, 4> ReadColorRGBA(const fw::XMLElement& element);
std::array<float, 3> ReadColorRGB(const fw::XMLElement& element);
// Split at XML white space; a number that is not finite fails the load.
void ReadFloatList(const fw::XMLElement& element, int expectedCount, std::vector<float>& list);
// 16 values, row by row; another count fails with "Invalid number of matrix elements <n>".
pilTransform3D<float> ReadMatrix(const fw::XMLElement& element);
// The values row by row into a column-major matrix.
pilTransform3D<float> MatrixFromRows(const float* values);

}  // namespace ColladaText
