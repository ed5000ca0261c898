/*
 * Implements the conversions, equality, hashing and printing of a tagged value held in a variant,
 * and the helpers that let collections do the same for their contents. A read switches on the kind
 * held and gives a neutral value where no conversion exists. Equality and hash are bound together:
 * whatever compares equal must hash alike, so a change to one needs the other checked.
 * DescriptionBudget and equalContents keep per-thread state that lives for one outermost call,
 * because elements call back into them through description and isEqual.
 */
#include "Platform/Core/Value.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Set.h"

#include <QtCore/QSet>
#include "Platform/Core/Log.h"

#include <QtCore/QTimeZone>
#include <cstdlib>
#include <cxxabi.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fw {

namespace {
const QDateTime& referenceDate()
{
    static const QDateTime d(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return d;
}
}  // namespace

Date Date::now() { return fromDateTime(QDateTime::currentDateTimeUtc()); }
Date Date::fromDateTime(const QDateTime& dt) { return {double(referenceDate().msecsTo(dt)) / 1000.0}; }
QDateTime Date::toDateTime() const
{
    // Dates read from files may be anything; beyond the 64-bit milliseconds they saturate.
    const double ms = std::round(secondsSinceReferenceDate * 1000.0);
    if (std::isnan(ms))
        return referenceDate();
    // Casting a double outside the qint64 range is undefined, so the limits are applied before the
    // cast. 9.2e18 lies just below 2^63, which is about 9.223e18.
    const qint64 clamped = ms >= 9.2e18 ? std::numeric_limits<qint64>::max()
                           : ms <= -9.2e18 ? std::numeric_limits<qint64>::min() : qint64(ms);
    return referenceDate().addMSecs(clamped);
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<qint64>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0;
    case Type::String: {
        // As the platform reads a string's boolValue: leading Y, y, T, t or a non-zero digit.
        const QString s = std::get<QString>(v_).trimmed();
        if (s.isEmpty()) return false;
        const QChar c = s[0];
        if (c == u'Y' || c == u'y' || c == u'T' || c == u't') return true;
        // One sign and then the zeros are skipped, and the next character decides: "-007" stops at
        // 7 and is true, "0.5" stops at the point and is false, "000" runs out and is false.
        qsizetype i = (c == u'+' || c == u'-') ? 1 : 0;
        while (i < s.size() && s[i] == u'0') ++i;
        return i < s.size() && s[i].isDigit();
    }
    default: return false;
    }
}

qint64 Value::toInt() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<qint64>(v_);
    case Type::Double: {
        double d = std::get<double>(v_);
        if (std::isnan(d)) return 0;
        if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    case Type::String: {
        const QString s = std::get<QString>(v_).trimmed();
        QByteArray b = s.toLatin1();
        // Parsing stops at the first character that does not fit, so "12 px" gives 12 and "abc"
        // gives 0; numbers too large stop at the qint64 limits.
        return std::strtoll(b.constData(), nullptr, 10);
    }
    default: return 0;
    }
}

quint64 Value::toUInt64() const
{
    switch (type()) {
    case Type::Integer: return quint64(std::get<qint64>(v_));
    case Type::Double: {
        const double d = std::get<double>(v_);
        // A negative double goes through toInt and keeps its bits, so -1.0 gives 2^64 - 1. Zero
        // and NaN both give 0, as NaN fails d < 0.
        if (std::isnan(d) || d <= 0) return d < 0 ? quint64(toInt()) : 0;
        if (d >= 18446744073709551616.0) return std::numeric_limits<quint64>::max();
        return quint64(d);
    }
    case Type::String: {
        const QByteArray b = std::get<QString>(v_).trimmed().toLatin1();
        if (b.startsWith('-')) return quint64(toInt());
        // Parsed as unsigned so that text above the signed range, up to 18446744073709551615,
        // stays exact; toInt would stop at 2^63 - 1.
        return std::strtoull(b.constData(), nullptr, 10);
    }
    default: return quint64(toInt());
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        // Above the signed range the stored bits look negative: 2^63 is kept as -2^63, so the flag
        // has to be checked before converting.
        return isUnsigned_ ? double(quint64(std::get<qint64>(v_))) : double(std::get<qint64>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::String: {
        QByteArray b = std::get<QString>(v_).trimmed().toLatin1();
        return std::strtod(b.constData(), nullptr);
    }
    default: return 0;
    }
}

QString Value::toString() const { return type() == Type::String ? std::get<QString>(v_) : QString(); }
Point Value::toPoint() const { return type() == Type::Point ? std::get<Point>(v_) : Point(); }
Size Value::toSize() const { return type() == Type::Size ? std::get<Size>(v_) : Size(); }
Rect Value::toRect() const { return type() == Type::Rect ? std::get<Rect>(v_) : Rect(); }
Range Value::toRange() const { return type() == Type::Range ? std::get<Range>(v_) : Range(); }
Color Value::toColor() const { return type() == Type::Color ? std::get<Color>(v_) : Color(); }
QByteArray Value::toData() const { return type() == Type::Data ? std::get<QByteArray>(v_) : QByteArray(); }
Date Value::toDate() const { return type() == Type::Date ? std::get<Date>(v_) : Date(); }
void logPointerTypeMismatch(const std::type_info& boxed, const std::type_info& asked)
{
    auto readable = [](const std::type_info& t) {
        int status = 0;
        char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
        const QString name = QString::fromLatin1(status == 0 && d ? d : t.name());
        std::free(d);
        return name;
    };
    fw::logf("%s - %@ : %@ read as %@", "Value::pointerAs", "pointer of another type", readable(boxed), readable(asked));
}

void* Value::toPointer() const { return type() == Type::Pointer ? std::get<Pointer>(v_).p : nullptr; }
Object* Value::toObject() const { return type() == Type::Object ? std::get<Ref<Object>>(v_).get() : nullptr; }
Ref<Object> Value::objectRef() const { return type() == Type::Object ? std::get<Ref<Object>>(v_) : Ref<Object>(); }
Array* Value::toArray() const { return dynamic_cast<Array*>(toObject()); }
Dictionary* Value::toDictionary() const { return dynamic_cast<Dictionary*>(toObject()); }

bool Value::operator==(const Value& o) const
{
    if (isNumber() && o.isNumber()) {
        const Type a = type(), b = o.type();
        // The flag is compared as well because 2^64 - 1 and -1 share the same bits. Bool takes
        // part through toInt, so true equals 1.
        if (a != Type::Double && b != Type::Double)
            return isUnsigned_ == o.isUnsigned_ && toInt() == o.toInt();
        return toDouble() == o.toDouble();  // NaN never equal
    }
    if (type() != o.type())
        return false;
    if (type() == Type::Object) {
        Object* x = toObject();
        Object* y = o.toObject();
        return x == y || (x && y && x->isEqual(y));
    }
    return v_ == o.v_;
}

size_t Value::hash() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Bool:
    case Type::Integer:
    case Type::Double: {
        const double d = toDouble();
        // true, 1 and 1.0 are equal and so must share a hash: whole numbers hash as qint64. The
        // 9e18 bound keeps the cast in range, and NaN fails the first test.
        if (d == std::floor(d) && std::fabs(d) < 9e18) return std::hash<qint64>()(qint64(d));
        // Integers beyond that hash as the double they compare equal to.
        return std::hash<double>()(d);
    }
    case Type::String: return qHash(std::get<QString>(v_));
    case Type::Data: return qHash(std::get<QByteArray>(v_));
    case Type::Object: return toObject()->hash();
    case Type::Pointer: return std::hash<void*>()(toPointer());
    // The reads of other kinds give neutral values, so one sum serves all: a point contributes its
    // x, a size its width. Ranges, colours and dates hash by kind alone, and equality then tells
    // them apart.
    default: return size_t(type()) * 31 + std::hash<double>()(toPoint().x + toSize().width + toRect().origin.x);
    }
}

QString Value::description() const
{
    switch (type()) {
    case Type::Null: return QStringLiteral("(null)");
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Integer:
        return isUnsigned_ ? QString::number(quint64(std::get<qint64>(v_))) : QString::number(std::get<qint64>(v_));
    case Type::Double: {
        double d = std::get<double>(v_);
        if (isFloat_) {
            char buf[48];
            // Seven digits hide the noise of widening: 0.1f is held as about 0.100000001490116 and
            // prints as 0.1.
            std::snprintf(buf, sizeof buf, "%.7g", d);
            return QString::fromLatin1(buf);
        }
        return numberText(d);
    }
    case Type::String: return std::get<QString>(v_);
    case Type::Point: return stringFromPoint(std::get<Point>(v_));
    case Type::Size: return stringFromSize(std::get<Size>(v_));
    case Type::Rect: return stringFromRect(std::get<Rect>(v_));
    case Type::Range: return stringFromRange(std::get<Range>(v_));
    case Type::Color: return std::get<Color>(v_).description();
    case Type::Data: {
        const QByteArray& d = std::get<QByteArray>(v_);
        QString out = QStringLiteral("<");
        for (qsizetype i = 0; i < d.size(); ++i) {
            // Bytes are grouped in fours: 01 to 05 print as <01020304 05>.
            if (i && i % 4 == 0) out += QLatin1Char(' ');
            out += QString::asprintf("%02x", uchar(d[i]));
        }
        return out + QLatin1Char('>');
    }
    case Type::Date: return toDate().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case Type::Object: return toObject()->description();
    case Type::Pointer: return QString::asprintf("%p", toPointer());
    }
    return {};
}

namespace {
thread_local int descriptionDepth = 0;
thread_local qsizetype descriptionSpent = 0;
}  // namespace

DescriptionBudget::DescriptionBudget()
{
    // Only the outermost budget on this thread resets the count; those made while elements
    // describe themselves go on spending it.
    if (descriptionDepth++ == 0)
        descriptionSpent = 0;
}

DescriptionBudget::~DescriptionBudget() { --descriptionDepth; }

bool DescriptionBudget::append(QString& out, const Value& element, const QString* key)
{
    if (descriptionSpent >= Limit) {
        out += QStringLiteral("...");
        return false;
    }
    if (key) {
        out += *key + QStringLiteral(" = ");
        descriptionSpent += key->size();
    }
    const QString text = element.description();
    // A nested collection has counted its own text already.
    Object* o = element.toObject();
    const bool collection = dynamic_cast<Array*>(o) || dynamic_cast<Dictionary*>(o) || dynamic_cast<Set*>(o);
    // The fixed 8 makes empty texts cost something, which bounds the number of elements too. Key
    // "ab" with text "xyz" costs 2 + 3 + 8 = 13.
    descriptionSpent += (collection ? 0 : text.size()) + 8;
    out += text;
    return true;
}

namespace {
thread_local int equalityDepth = 0;
thread_local QSet<QPair<const Object*, const Object*>>* equalPairs = nullptr;
}  // namespace

bool equalContents(const Object* a, const Object* b, const std::function<bool()>& contentsEqual)
{
    // Declared before the lookup so that each way out, an exception included, lowers the depth;
    // the outermost one frees the set.
    struct Depth {
        Depth() { ++equalityDepth; }
        ~Depth()
        {
            if (--equalityDepth == 0 && equalPairs) {
                delete equalPairs;
                equalPairs = nullptr;
            }
        }
    } depth;
    if (equalPairs && equalPairs->contains(qMakePair(a, b)))
        return true;
    if (!contentsEqual())
        return false;
    if (equalityDepth > 1) {  // the outermost pair is never asked again
        if (!equalPairs)
            equalPairs = new QSet<QPair<const Object*, const Object*>>;
        // Stored only after the contents proved equal. Two chains of 30 arrays, each holding the
        // next twice, have about 2^30 paths but only about 30 pairs to compare.
        equalPairs->insert(qMakePair(a, b));
    }
    return true;
}

QString DescriptionBudget::list(const QString& open, const std::vector<Value>& items, const QString& close)
{
    // Held for the whole loop, so nested collections find the depth above 0 and do not reset the
    // count.
    DescriptionBudget budget;
    QString out = open + QLatin1Char('\n');
    for (size_t i = 0; i < items.size(); ++i) {
        out += QStringLiteral("    ");
        if (!budget.append(out, items[i])) {
            out += QLatin1Char('\n');
            break;
        }
        out += i + 1 < items.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    return out + close;
}

const char* Value::typeName(Type t)
{
    // The order must match Type, which in turn must match the alternatives of v_, since type() is
    // the variant's index.
    static const char* names[] = {"null", "bool", "integer", "double", "string", "point", "size",
                                  "rect", "range", "color", "data", "date", "object", "pointer"};
    return names[int(t)];
}

}  // namespace fw
