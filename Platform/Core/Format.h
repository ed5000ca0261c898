/*
 * Turns the arguments of a format call into a list of FormatArg, whose constructor overloads
 * record each one's kind at compile time, and passes that list to formatArgs. format and
 * formatLocalized differ only in the FormatLocale they hand on.
 */
#pragma once
// printf-style formatting with "%@", type-safe: every argument carries its kind, and a
// conversion that cannot take its argument prints a neutral value and logs one line.

#include "Platform/Core/Value.h"

#include <QtCore/QString>
#include <string>
#include <type_traits>
#include <vector>

namespace fw {

// The constructors are implicit and set kind plus the one field that goes with it; the other
// fields keep their defaults, so read kind first.
struct FormatArg {
    enum class Kind : unsigned char { Int, UInt, Double, CString, String, Value, Pointer };
    Kind kind = Kind::Int;
    qint64 i = 0;
    quint64 u = 0;
    double d = 0;
    // Borrowed, not copied: the characters have to live until formatArgs returns, as a temporary
    // in the same call does.
    const char* cs = nullptr;
    QString s;
    Value v;
    const void* p = nullptr;

    FormatArg(bool b) : kind(Kind::Int), i(b ? 1 : 0) {}
    FormatArg(char c) : kind(Kind::Int), i(c) {}
    FormatArg(signed char c) : kind(Kind::Int), i(c) {}
    FormatArg(unsigned char c) : kind(Kind::UInt), u(c) {}
    FormatArg(short x) : kind(Kind::Int), i(x) {}
    FormatArg(unsigned short x) : kind(Kind::UInt), u(x) {}
    FormatArg(int x) : kind(Kind::Int), i(x) {}
    FormatArg(unsigned x) : kind(Kind::UInt), u(x) {}
    FormatArg(long x) : kind(Kind::Int), i(x) {}
    FormatArg(unsigned long x) : kind(Kind::UInt), u(x) {}
    FormatArg(long long x) : kind(Kind::Int), i(x) {}
    FormatArg(unsigned long long x) : kind(Kind::UInt), u(x) {}
    FormatArg(float x) : kind(Kind::Double), d(x) {}
    FormatArg(double x) : kind(Kind::Double), d(x) {}
    FormatArg(const char* x) : kind(Kind::CString), cs(x) {}
    FormatArg(char* x) : kind(Kind::CString), cs(x) {}
    FormatArg(const std::string& x) : kind(Kind::String), s(QString::fromStdString(x)) {}
    FormatArg(const QString& x) : kind(Kind::String), s(x) {}
    // Stored as its code, so "%c" prints the character and "%d" its number.
    FormatArg(QChar x) : kind(Kind::Int), i(x.unicode()) {}
    FormatArg(const Value& x) : kind(Kind::Value), v(x) {}
    FormatArg(Object* x) : kind(Kind::Value), v(x) {}
    FormatArg(const Object* x) : kind(Kind::Value), v(const_cast<Object*>(x)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    FormatArg(const Ref<T>& x) : kind(Kind::Value), v(x) {}
    // Takes pointers to subclasses as objects, so "%@" prints their description. Pointers to
    // unrelated types become kind Pointer and print as an address under "%p".
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    FormatArg(T* x, int = 0) : kind(Kind::Value), v(static_cast<Object*>(x)) {}
    FormatArg(const void* x) : kind(Kind::Pointer), p(x) {}
    FormatArg(void* x) : kind(Kind::Pointer), p(x) {}
    FormatArg(std::nullptr_t) : kind(Kind::Pointer), p(nullptr) {}
    // Covers scoped enums too, which have no implicit conversion to an integer; "%d" prints the
    // underlying value.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    FormatArg(E e, long = 0) : kind(Kind::Int), i(qint64(e)) {}
};

// User replaces the decimal point in floating-point output; integers and strings come out the same
// under both.
enum class FormatLocale { C, User };

QString formatArgs(FormatLocale locale, const QString& fmt, const std::vector<FormatArg>& args);

// Data texts (uniques, plane descriptions, log lines): C locale.
template <class... A>
QString format(const QString& fmt, const A&... args)
{
    return formatArgs(FormatLocale::C, fmt, std::vector<FormatArg>{FormatArg(args)...});
}
// The text is still parsed: "100%%" gives "100%", and a "%d" in it logs a missing argument. Pass
// text of unknown content as an argument to "%@" instead.
inline QString format(const QString& fmt) { return formatArgs(FormatLocale::C, fmt, {}); }

// Texts for the user: the user's decimal separator.
template <class... A>
QString formatLocalized(const QString& fmt, const A&... args)
{
    return formatArgs(FormatLocale::User, fmt, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace fw
