#pragma once
// One tagged value: what the platform boxes as numbers, values, strings, data and objects.

#include "Platform/Core/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <limits>
#include <cstddef>
#include <typeinfo>
#include <variant>
#include <vector>

namespace fw {

class Array;
class Dictionary;

// A boxed raw pointer (accessors and scene nodes are passed this way); never owned. It keeps
// the pointer type it was boxed as, so that reading it as another type is caught.
struct Pointer {
    void* p = nullptr;
    const std::type_info* type = nullptr;  // typeid(T*) of the boxed pointer; null for a null box
    bool operator==(const Pointer& o) const { return p == o.p; }
};
// Logs a pointer box read as another type than it was boxed as.
void logPointerTypeMismatch(const std::type_info& boxed, const std::type_info& asked);

// A point in time, seconds since 2001-01-01 00:00:00 UTC (the reference date of property lists).
struct Date {
    double secondsSinceReferenceDate = 0;
    bool operator==(const Date& o) const { return secondsSinceReferenceDate == o.secondsSinceReferenceDate; }
    static Date now();
    static Date fromDateTime(const QDateTime& dt);
    QDateTime toDateTime() const;
};

class Value {
public:
    enum class Type : unsigned char {
        Null, Bool, Integer, Double, String, Point, Size, Rect, Range, Color, Data, Date, Object, Pointer
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(qint64(i)) {}
    Value(unsigned i) : v_(qint64(i)) {}
    Value(long i) : v_(qint64(i)) {}
    Value(long long i) : v_(qint64(i)) {}
    Value(unsigned long i) : Value((unsigned long long)i) {}
    // Integers above the signed range stay exact: the bits are kept and read as unsigned.
    Value(unsigned long long i) : v_(qint64(i)), isUnsigned_(i > quint64(std::numeric_limits<qint64>::max())) {}
    Value(float f) : v_(double(f)), isFloat_(true) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const fw::Point& p) : v_(p) {}
    Value(const fw::Size& s) : v_(s) {}
    Value(const fw::Rect& r) : v_(r) {}
    Value(const fw::Range& r) : v_(r) {}
    Value(const fw::Color& c) : v_(c) {}
    Value(const QByteArray& d) : v_(d) {}
    Value(const fw::Date& d) : v_(d) {}
    Value(const fw::Pointer& p) : v_(p) {}
    Value(fw::Object* o) : v_(Ref<fw::Object>(o)) { if (!o) v_ = std::monostate{}; }
    template <class T, class = std::enable_if_t<std::is_base_of_v<fw::Object, T>>>
    Value(const Ref<T>& o) : Value(static_cast<fw::Object*>(o.get())) {}

    // Raw pointers box only through Value::pointer, never silently as a bool.
    Value(void*) = delete;
    Value(const void*) = delete;
    template <class T>
    static Value pointer(T* p)
    {
        return Value(fw::Pointer{const_cast<void*>(static_cast<const void*>(p)), &typeid(T*)});
    }
    static Value pointer(std::nullptr_t) { return Value(fw::Pointer{}); }

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { auto t = type(); return t == Type::Bool || t == Type::Integer || t == Type::Double; }
    bool isString() const { return type() == Type::String; }
    bool isObject() const { return type() == Type::Object; }
    bool isFloat() const { return isFloat_; }  // boxed from a float
    // An integer above the signed 64-bit range (every smaller unsigned value is a plain integer).
    bool isUnsigned() const { return isUnsigned_; }
    bool is(Type t) const { return type() == t; }

    // Typed reads. Numbers convert between kinds as the platform's number objects do;
    // a value of another kind reads as the neutral value.
    bool toBool() const;
    qint64 toInt() const;  // an unsigned integer above the signed range reads as its bits
    quint64 toUInt64() const;  // exact for unsigned integers; negatives read as their bits
    double toDouble() const;
    float toFloat() const { return float(toDouble()); }
    QString toString() const;  // strings only; empty otherwise
    fw::Point toPoint() const;
    fw::Size toSize() const;
    fw::Rect toRect() const;
    fw::Range toRange() const;
    fw::Color toColor() const;
    QByteArray toData() const;
    fw::Date toDate() const;
    void* toPointer() const;  // the address only (identity, printing); read a pointer with pointerAs
    // The boxed pointer when it was boxed as a T*; a box of another type logs one line and
    // answers null, as does a value that is not a pointer.
    template <class T>
    T* pointerAs() const
    {
        const fw::Pointer* b = std::get_if<fw::Pointer>(&v_);
        if (!b || !b->p)
            return nullptr;
        if (b->type && *b->type == typeid(T*))
            return static_cast<T*>(b->p);
        logPointerTypeMismatch(b->type ? *b->type : typeid(void*), typeid(T*));
        return nullptr;
    }
    fw::Object* toObject() const;  // not retained
    Ref<fw::Object> objectRef() const;
    template <class T> T* as() const { return dynamic_cast<T*>(toObject()); }
    template <class T> Ref<T> asRef() const { return Ref<T>(as<T>()); }
    Array* toArray() const;
    Dictionary* toDictionary() const;

    // Equality as the platform's isEqual: numbers of different kinds compare by value,
    // NaN equals nothing, objects by isEqual.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }
    size_t hash() const;

    // Text as "%@" prints it.
    QString description() const;
    static const char* typeName(Type t);

private:
    std::variant<std::monostate, bool, qint64, double, QString, fw::Point, fw::Size, fw::Rect, fw::Range,
                 fw::Color, QByteArray, fw::Date, Ref<fw::Object>, fw::Pointer>
        v_;
    bool isFloat_ = false;
    bool isUnsigned_ = false;
};

// Collections describe their elements through this, within one budget per outermost
// description: a graph that shares its elements (a few hundred bytes of file can hold 2^30
// paths) then describes in bounded time and text.
class DescriptionBudget {
public:
    static constexpr qsizetype Limit = 100000;  // characters
    DescriptionBudget();
    ~DescriptionBudget();
    DescriptionBudget(const DescriptionBudget&) = delete;
    DescriptionBudget& operator=(const DescriptionBudget&) = delete;
    // Appends the element's description (after "key = " when there is a key), or "..." once
    // the budget is spent (false then).
    bool append(QString& out, const Value& element, const QString* key = nullptr);
    // The text of a list, one element a line: "(\n    a,\n    b\n)" for open "(" and close ")".
    static QString list(const QString& open, const std::vector<Value>& items, const QString& close);
};

// Collections compare their contents through this: within one outermost comparison the
// pairs found equal are remembered, so graphs that share their elements compare in time
// linear in their objects, not in their paths.
bool equalContents(const Object* a, const Object* b, const std::function<bool()>& contentsEqual);

struct ValueHash {
    size_t operator()(const Value& v) const { return v.hash(); }
};

}  // namespace fw
