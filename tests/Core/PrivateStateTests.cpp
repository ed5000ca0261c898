// Members named with a leading "_" are private by the naming rule; a header of Classes/ that
// leaves one in a public section (or a struct) is caught here. The headers are read as text,
// the way LayeringTests.cpp reads them, by a small scanner that knows classes, access labels,
// function bodies and initialisers, and nothing more.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

#include <vector>

// A named namespace: the test sources of a folder are compiled as one unit.
namespace privatestate {
namespace {
QString sourceRoot() { return QDir(testSourceDir() + QStringLiteral("/..")).absolutePath(); }

// Comments, string and character literals and preprocessor lines go; what is left keeps its
// braces and semicolons.
QString stripped(const QString& text)
{
    // A single pass copies characters to out while i steps over whatever must go. lineStart stays
    // true across white space and block comments, so an indented "#" still counts as the start of
    // a directive.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
            lineStart = true;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(text[i] == QLatin1Char('*') && text[i + 1] == QLatin1Char('/')))
                ++i;
            ++i;
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            ++i;
            while (i < n && text[i] != c) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal.
                if (text[i] == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            // A "0" takes the literal's place, so an initialiser keeps a value while a ";" or
            // brace inside the quotes disappears: s = "int _f;" becomes s = 0, and extern "C"
            // becomes extern 0.
            out += QStringLiteral("0");
            continue;
        }
        if (lineStart && c == QLatin1Char('#')) {
            // A directive runs to the end of its line, continuations included.
            while (i < n && !(text[i] == QLatin1Char('\n') && text[i - 1] != QLatin1Char('\\')))
                ++i;
            // The newline is put back and lineStart is still true, so a directive on the very next
            // line is recognised as well.
            out += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\n'))
            lineStart = true;
        else if (!c.isSpace())
            lineStart = false;
        out += c;
    }
    return out;
}

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdent(const QString& t) { return !t.isEmpty() && isIdentStart(t[0]); }

QStringList tokens(const QString& text)
{
    // Anything that is not a word, "::" or "->" becomes a token of one character. So ">>" gives
    // two ">" and closes two template levels, a lone ":" can only be a label, base clause,
    // bit-field or the like, and the ">" of "->" never upsets an angle count. "&&" and "==" also
    // arrive as two tokens.
    QStringList out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (isIdentStart(c) || c.isDigit()) {
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('-')) && j < n &&
                   text[j] == (c == QLatin1Char(':') ? QLatin1Char(':') : QLatin1Char('>'))) {
            ++j;  // "::" and "->" are one token each
        }
        out << text.mid(i, j - i);
        i = j;
    }
    return out;
}

// The tokens after a leading "template <...>".
QStringList withoutTemplateHead(QStringList head)
{
    // Repeats for a template nested in a template. For "template <> struct A<int>" depth goes to 1
    // and back to 0 at index 2, and mid(3) leaves "struct A<int>". If the list never closes, i
    // ends at the size and the result is empty, which also ends the loop.
    while (!head.isEmpty() && head.first() == QLatin1String("template")) {
        int depth = 0;
        qsizetype i = 1;
        for (; i < head.size(); ++i) {
            if (head[i] == QLatin1String("<"))
                ++depth;
            else if (head[i] == QLatin1String(">") && --depth == 0)
                break;
        }
        head = head.mid(i + 1);
    }
    return head;
}

bool isQualifier(const QString& t)
{
    // These may stand between a parameter list and the end of a function's declaration. A "&&"
    // after the list passes as two "&" tokens.
    static const QSet<QString> words = {"const", "volatile", "override", "final", "noexcept", "&", "&&", "throw", "mutable"};
    return words.contains(t);
}

// The name a data-member declarator declares, or an empty string where the declarator is a
// function (a parameter list followed by nothing but qualifiers).
QString declaredName(const QStringList& decl)
{
    // The declarator is trimmed from its end (initialiser, array bounds, bit-field width) until
    // the name should be the last token; a closing parenthesis that is still there then decides
    // between function and data. An empty result tells the callers to skip the declaration.
    if (decl.isEmpty())
        return QString();
    static const QSet<QString> notData = {"using", "typedef", "friend", "static_assert", "operator", "enum", "namespace"};
    for (const QString& t : decl)
        if (notData.contains(t))
            return QString();
    // Cut an initialiser ("= …" outside parentheses and angle brackets).
    qsizetype end = decl.size();
    // Default arguments keep their "=", since they sit inside parentheses: "int _g(int x = 1)
    // const" is not cut, while "virtual void _h() = 0" loses its "= 0" and then ends in ")".
    // angles may fall below zero on a stray ">", and an "=" after that still cuts.
    int parens = 0, angles = 0;
    for (qsizetype i = 0; i < decl.size(); ++i) {
        const QString& t = decl[i];
        if (t == QLatin1String("(") || t == QLatin1String("["))
            ++parens;
        else if (t == QLatin1String(")") || t == QLatin1String("]"))
            --parens;
        else if (t == QLatin1String("<"))
            ++angles;
        else if (t == QLatin1String(">"))
            --angles;
        else if (t == QLatin1String("=") && parens == 0 && angles <= 0) {
            end = i;
            break;
        }
    }
    QStringList d = decl.mid(0, end);
    // An array bound and a bit-field width sit after the name.
    while (!d.isEmpty() && d.last() == QLatin1String("]")) {
        const qsizetype open = d.lastIndexOf(QStringLiteral("["));
        if (open < 0)
            return QString();
        d = d.mid(0, open);
    }
    // In "unsigned _f : 1" the colon follows the name, so the cut leaves "unsigned _f". A
    // qualified type is not affected, because "::" is a token of its own.
    const qsizetype colon = d.lastIndexOf(QStringLiteral(":"));
    if (colon > 0 && isIdent(d[colon - 1]))
        d = d.mid(0, colon);
    // What follows the last ")" settles it. "void _f() const" leaves just a qualifier and is a
    // function; "std::function<void(int)> _c" leaves "> _c", which is not all qualifiers, so it
    // goes on to the data case below.
    const qsizetype close = d.lastIndexOf(QStringLiteral(")"));
    if (close >= 0) {
        const QStringList tail = d.mid(close + 1);
        if (!tail.isEmpty() && tail.first() == QLatin1String("->"))
            return QString();
        bool onlyQualifiers = true;
        for (const QString& t : tail)
            onlyQualifiers = onlyQualifiers && isQualifier(t);
        if (onlyQualifiers) {
            // "void (*_hook)(int)" is a pointer to a function, and data.
            const qsizetype star = d.indexOf(QStringLiteral("*"));
            if (star > 0 && d[star - 1] == QLatin1String("(") && star + 1 < d.size() && isIdent(d[star + 1]))
                return d[star + 1];
            return QString();
        }
    }
    // A data member needs a type and a name, so two tokens at least. This drops the lone "struct"
    // that publicUnderscores leaves behind for a nested class closed by a plain "};".
    if (d.isEmpty() || !isIdent(d.last()) || d.size() < 2)
        return QString();
    return d.last();
}

// Splits a declaration at the commas between declarators; later declarators get the type of
// the first (only their names matter here).
QStringList declaredNames(const QStringList& decl)
{
    QStringList names;
    QStringList part;
    int depth = 0;
    // A comma separates declarators only at depth 0; the one in "std::vector<std::pair<int, int>>
    // _v" is at depth 2 and stays within its part.
    for (const QString& t : decl) {
        if (t == QLatin1String("(") || t == QLatin1String("<") || t == QLatin1String("[") || t == QLatin1String("{"))
            ++depth;
        else if (t == QLatin1String(")") || t == QLatin1String(">") || t == QLatin1String("]") || t == QLatin1String("}"))
            --depth;
        if (t == QLatin1String(",") && depth == 0) {
            const QString name = declaredName(part);
            if (name.isEmpty())
                return names;  // a function's parameters, not declarators
            names << name;
            // The next declarator has no type of its own, and declaredName refuses a single token,
            // so "int" is put in front. "int _a, _b" is thus read as "int _a" and "int _b".
            part = QStringList{QStringLiteral("int")};
            continue;
        }
        part << t;
    }
    const QString name = declaredName(part);
    if (!name.isEmpty())
        names << name;
    return names;
}

// The "_" name of a member function a declaration or in-class definition declares: an
// identifier right before a "(" at the top level, ahead of any initialiser, trailing return
// type or constructor initialiser list. Operators, friends and type aliases declare none.
QString declaredOperation(const QStringList& decl)
{
    static const QSet<QString> notMember = {"using", "typedef", "friend", "static_assert", "enum", "namespace"};
    // The scan runs from left to right and the first deciding token at depth 0 wins. So "auto _f()
    // -> decltype(_g())" yields _f before the arrow is reached, and names inside parentheses, such
    // as those in a noexcept condition or a macro's arguments, are passed over.
    int depth = 0;
    for (qsizetype i = 0; i < decl.size(); ++i) {
        const QString& t = decl[i];
        if (depth == 0 && notMember.contains(t))
            return QString();
        // Calls beyond these tokens are uses, not declarations: _count in "static int _n =
        // _count()", or _a in the constructor "A() : _a(1)", also stands right before a "(".
        if (depth == 0 && (t == QLatin1String("=") || t == QLatin1String("->") || t == QLatin1String(":") ||
                           t == QLatin1String("operator")))
            return QString();
        // This test has to come before the depth is raised below, since the "(" that marks the
        // name is itself met at depth 0. In "void (*_hook)(int)" neither "(" follows a name with
        // "_", so a function pointer is not an operation.
        if (t == QLatin1String("(") && depth == 0 && i > 0 && decl[i - 1].startsWith(QLatin1Char('_')) &&
            isIdent(decl[i - 1]) && (i < 2 || decl[i - 2] != QLatin1String("operator")))
            return decl[i - 1];
        if (t == QLatin1String("(") || t == QLatin1String("<") || t == QLatin1String("[") || t == QLatin1String("{"))
            ++depth;
        else if (t == QLatin1String(")") || t == QLatin1String(">") || t == QLatin1String("]") || t == QLatin1String("}"))
            --depth;
    }
    return QString();
}

enum class Access { Public, Protected, Private };

// One open brace level of the header. access is that of the section being read and changes with
// each label; it matters for Class scopes alone. The name stays empty for a namespace or an
// unnamed type.
struct Scope {
    enum Kind { Namespace, Class } kind = Namespace;
    QString name;
    Access access = Access::Public;
    bool inherited = false;  // an anonymous union's members have the access of the section around it
};

struct PublicUnderscores {
    QStringList data;        // "Class::_member" (nested classes spelt "Outer::Inner::_member")
    QStringList operations;  // "Class::_operation", once however often it is overloaded
};

// The "_"-named members a header leaves public.
PublicUnderscores publicUnderscores(const QString& header)
{
    // Tokens collect in head until a ";", an access label or a brace shows what they were. Braces
    // of namespaces and classes push a scope; function bodies, enums and initialisers are skipped
    // whole, so a "}" met by the main loop closes a scope. Whenever a declaration is complete,
    // head must be emptied, or its tokens would be read as part of the next one.
    const QStringList toks = tokens(stripped(header));
    PublicUnderscores result;
    QStringList& found = result.data;
    // The bottom scope stands for the file itself and is never popped, so scopes.back() is valid
    // throughout.
    std::vector<Scope> scopes{Scope{}};
    QStringList head;

    // Joins the names of the open classes, outermost first. Namespaces and unnamed types are left
    // out, so a member of an unnamed union is reported under the class around it.
    const auto className = [&]() {
        QStringList names;
        for (const Scope& s : scopes)
            if (s.kind == Scope::Class && !s.name.isEmpty())
                names << s.name;
        return names.join(QStringLiteral("::"));
    };
    // The caller's loop steps past the "}" afterwards. If the braces never close, i reaches the
    // end of the tokens and the scan finishes there.
    const auto skipBraces = [&](qsizetype& i) {  // toks[i] is "{"; leaves i on its "}"
        int depth = 0;
        for (; i < toks.size(); ++i) {
            if (toks[i] == QLatin1String("{"))
                ++depth;
            else if (toks[i] == QLatin1String("}") && --depth == 0)
                return;
        }
    };
    // Reads head without clearing it. It runs for declarations, through finishDeclaration, and for
    // functions defined in the class, which have no ";" to end them.
    const auto noteOperation = [&]() {
        const Scope& s = scopes.back();
        if (s.kind != Scope::Class || s.access != Access::Public)
            return;
        const QString name = declaredOperation(withoutTemplateHead(head));
        const QString member = className() + QStringLiteral("::") + name;
        if (!name.isEmpty() && !result.operations.contains(member))
            result.operations << member;
    };
    // The same head is offered to both lists. A function gives no data name and a data member
    // gives no operation, so one declaration does not land in both.
    const auto finishDeclaration = [&]() {
        const Scope& s = scopes.back();
        if (s.kind == Scope::Class && s.access == Access::Public)
            for (const QString& name : declaredNames(withoutTemplateHead(head)))
                if (name.startsWith(QLatin1Char('_')))
                    found << className() + QStringLiteral("::") + name;
        noteOperation();
        head.clear();
    };

    for (qsizetype i = 0; i < toks.size(); ++i) {
        const QString& t = toks[i];
        // The reference is taken afresh for each token because pushing a scope can move the
        // vector's elements. The branches below that push one go on to the next token without
        // using it again.
        Scope& scope = scopes.back();
        if (t == QLatin1String(";")) {
            finishDeclaration();
            continue;
        }
        // The word before the colon tells a label from other colons: in "class A : public B" the
        // colon follows A, and in a bit-field it follows the member's name.
        if (t == QLatin1String(":") && scope.kind == Scope::Class && !head.isEmpty() &&
            (head.last() == QLatin1String("public") || head.last() == QLatin1String("protected") ||
             head.last() == QLatin1String("private"))) {
            scope.access = head.last() == QLatin1String("public")      ? Access::Public
                           : head.last() == QLatin1String("protected") ? Access::Protected
                                                                         : Access::Private;
            head.clear();  // a macro before the label (a class declaration) goes with it
            continue;
        }
        if (t == QLatin1String("}")) {
            // A "}" too many at file level leaves the bottom scope in place.
            if (scopes.size() > 1)
                scopes.pop_back();
            // What follows a class's closing brace ("} _member;") declares in the outer scope.
            head.clear();
            if (scopes.back().kind == Scope::Namespace)
                continue;
            // For "struct S { int _s; } _x;" head becomes "struct _x", the two tokens declaredName
            // needs to find _x, judged by the access of the outer class.
            head << QStringLiteral("struct");  // stands for the type just closed
            continue;
        }
        if (t != QLatin1String("{")) {
            head << t;
            continue;
        }
        // An opening brace: a class, a namespace, or something to step over.
        const QStringList h = withoutTemplateHead(head);
        const QString first = h.isEmpty() ? QString() : h.first();
        // Looked up first because "enum class" also contains a class key and would otherwise open
        // a class scope.
        const bool enumHead = h.contains(QStringLiteral("enum"));
        // The class key may follow macro invocations without semicolons ("DECLARE(X) class Y {").
        qsizetype key = -1;
        {
            // A ")" or "=" outside angle brackets cancels a key found earlier, so what precedes it
            // was a macro call, a function's return type or an initialised variable. In
            // "MAKE_HANDLER(X, 1) struct A : B" the key is the "struct" after the parenthesis; in
            // "struct A f()" none is left and the brace is a function body.
            int angles = 0;
            for (qsizetype k = 0; k < h.size(); ++k) {
                const QString& w = h[k];
                if (w == QLatin1String("<"))
                    ++angles;
                else if (w == QLatin1String(">"))
                    --angles;
                else if (angles == 0 && (w == QLatin1String(")") || w == QLatin1String("=")))
                    key = -1;
                else if (angles == 0 && key < 0 &&
                         (w == QLatin1String("class") || w == QLatin1String("struct") || w == QLatin1String("union")))
                    key = k;
            }
        }
        if (!enumHead && key >= 0) {
            const QStringList c = h.mid(key);
            const QString& keyword = c.first();
            Scope s;
            s.kind = Scope::Class;
            // The last identifier before a base clause or template argument list becomes the name,
            // so a macro between the key and the name is overwritten. "struct A<int>" stops at "<"
            // and is reported as A.
            for (const QString& w : c) {
                if (w == QLatin1String(":"))
                    break;
                if (isIdent(w) && w != keyword && w != QLatin1String("final") && w != QLatin1String("alignas"))
                    s.name = w;
                if (w == QLatin1String("<"))
                    break;
            }
            // Members of an unnamed union are used as members of the class around it, so they take
            // the access of the current section instead of a union's default of public.
            if (keyword == QLatin1String("union") && s.name.isEmpty() && scope.kind == Scope::Class) {
                s.access = scope.access;
                s.inherited = true;
                s.name = QString();
            } else {
                s.access = keyword == QLatin1String("class") ? Access::Private : Access::Public;
            }
            scopes.push_back(s);
            head.clear();
            continue;
        }
        if (scope.kind == Scope::Namespace) {
            // "extern" covers a linkage block, which arrives as extern 0 because its string was
            // replaced; its contents are scanned like those of a namespace.
            const bool ns = first == QLatin1String("namespace") || first == QLatin1String("extern") ||
                            (first == QLatin1String("inline") && h.size() > 1 && h[1] == QLatin1String("namespace"));
            if (ns) {
                scopes.push_back(Scope{});
                head.clear();
            } else {
                skipBraces(i);  // a function body, an enum or an initialiser
                // A function body has no ";" after it, so its head must go now. After an enum or
                // an "=" initialiser the ";" is still to come and clears it.
                if (!h.contains(QStringLiteral("=")) && !enumHead)
                    head.clear();
            }
            continue;
        }
        // Inside a class: a function body, an enum body, or a member's brace initialiser.
        if (enumHead) {
            skipBraces(i);
            head.clear();
            // The enumerators are gone with the braces. The word left in head makes declaredName
            // and declaredOperation refuse whatever comes before the ";".
            head << QStringLiteral("enum");
            continue;
        }
        const qsizetype close = h.lastIndexOf(QStringLiteral(")"));
        // h has lost its template head, so the default in "template <class T, int N = 2> void _u()
        // {}" does not make the body look like an initialiser.
        bool initialiser = h.contains(QStringLiteral("="));
        bool body = false;
        if (!initialiser && close >= 0) {
            const QStringList tail = h.mid(close + 1);
            const qsizetype params = h.indexOf(QStringLiteral(")"));
            // A lone ":" after the first ")" starts a constructor's initialiser list.
            const bool ctorInit = h.indexOf(QStringLiteral(":"), params) > params;
            bool onlyQualifiers = true;
            for (const QString& w : tail)
                onlyQualifiers = onlyQualifiers && isQualifier(w);
            if (ctorInit) {
                // "Foo() : _a(1), _b{2} {}": braces after a name initialise a member; the body
                // follows a ")" or a "}".
                body = !(isIdent(h.last()) || h.last() == QLatin1String(">"));
                if (!body) {
                    skipBraces(i);
                    head << QStringLiteral("}");  // so the next brace reads as the body
                    continue;
                }
            } else {
                body = onlyQualifiers || (!tail.isEmpty() && tail.first() == QLatin1String("->"));
            }
        }
        if (!initialiser && !body && !head.isEmpty() && head.last() == QLatin1String("}"))
            body = true;
        skipBraces(i);
        if (body) {
            // The name must be noted before head is emptied. Data is not looked for, as a function
            // definition declares none.
            noteOperation();
            head.clear();
        }
        // A brace initialiser leaves the declaration open for its ";".
    }
    return result;
}

// These two give the scan the signature that expectOnlyListed takes as a function pointer.
QStringList publicUnderscoreMembers(const QString& header) { return publicUnderscores(header).data; }
QStringList publicUnderscoreOperations(const QString& header) { return publicUnderscores(header).operations; }

// what is printed when a case fails. expected is compared as a list, so it must follow the order
// in which the members appear in header.
struct Snippet {
    const char* what;
    const char* header;
    QStringList expected;
};

TEST(PrivateState, TheScannerFindsPublicUnderscoreData)
{
    // Each row holds one construct the scanner must read correctly. When a header under Classes/
    // uses a form that is misread, a row here pins down the new behaviour without needing that
    // header.
    const Snippet table[] = {
        {"a class starts private", "class A { int _a; };", {}},
        {"a struct starts public", "struct A { int _a; int b; };", {"A::_a"}},
        {"labels switch access", "class A { int _p; public: int _a; protected: int _b; private: int _c; };", {"A::_a"}},
        {"functions are not data", "struct A { void _f(); int _g(int x = 1) const; virtual void _h() = 0; };", {}},
        {"function bodies are stepped over", "struct A { int f() const { int _local = 1; return _local; } int _a; };", {"A::_a"}},
        {"initialisers", "struct A { int _a = 1; QString _b{}; std::function<void(int)> _c = nullptr; int _d{f(2)}; };",
         {"A::_a", "A::_b", "A::_c", "A::_d"}},
        {"several declarators, arrays, bit-fields", "struct A { int _a, _b; float _m[4][4]; unsigned _f : 1; };",
         {"A::_a", "A::_b", "A::_m", "A::_f"}},
        {"pointers, references, templates", "struct A { fw::Ref<B> _b; std::vector<std::pair<int, int>> _v; C* _c; const D& _d; };",
         {"A::_b", "A::_v", "A::_c", "A::_d"}},
        {"a pointer to a function is data", "struct A { void (*_hook)(int); };", {"A::_hook"}},
        {"nested classes keep their own access", "class A { public: struct R { int _r; }; private: struct S { int _s; } _x; };",
         {"A::R::_r", "A::S::_s"}},
        {"base clauses are not labels", "class A : public B, protected C { int _a; public: int b; };", {}},
        {"templates and specialisations", "template <class T> struct A { T _t; }; template <> struct A<int> { int _i; };",
         {"A::_t", "A::_i"}},
        {"comments, strings and directives", "struct A {\n// int _c;\n/* int _d; */\n#define X int _e;\n const char* s = \"int _f;\"; };", {}},
        {"constructor initialiser lists", "struct A { A() : _a(1), _b{2} { _c = 3; } int _a, _b; };", {"A::_a", "A::_b"}},
        {"enums and usings", "struct A { enum Kind { _k1, _k2 }; using _T = int; typedef int _U; friend class _F; };", {}},
        {"static data", "struct A { static int _count; static constexpr int _max = 3; };", {"A::_count", "A::_max"}},
        {"a macro before the first label", "class A { FW_DECLARE_CLASS(A) public: int _a; };", {"A::_a"}},
        {"macros before a class", "MAKE_HANDLER(X, 1)\nMAKE_HANDLER(Y, 2)\nstruct A : B { int _a; };", {"A::_a"}},
        {"namespaces and free functions", "namespace ns { int _g; inline void f() { struct L { int _l; }; } struct A { int _a; }; }",
         {"A::_a"}},
        {"an anonymous union keeps the section's access", "class A { union { int _i; float _f; }; public: int b; };", {}},
        {"operators", "struct A { bool operator==(const A&) const = default; A& operator=(const A&) = delete; };", {}},
        {"trailing return types", "struct A { auto _f() -> int; };", {}},
    };
    for (const Snippet& s : table)
        EXPECT_EQ(publicUnderscoreMembers(QString::fromUtf8(s.header)), s.expected) << s.what;
}

TEST(PrivateState, TheScannerFindsPublicUnderscoreOperations)
{
    // Many rows place a "_" call where it is a use, in a body, an initialiser or a noexcept
    // condition, next to real declarations; these guard the early returns of declaredOperation.
    const Snippet table[] = {
        {"declarations", "struct A { void _f(); int _g(int x = 1) const; int _d; };", {"A::_f", "A::_g"}},
        {"access labels", "class A { void _p(); public: void _a(); protected: void _b(); private: void _c(); };", {"A::_a"}},
        {"definitions in the class", "struct A { int _f() const { return _g(); } void h() { _k(); } bool _t() { return true; } };",
         {"A::_f", "A::_t"}},
        {"overloads count once", "struct A { void _f(); void _f(int); };", {"A::_f"}},
        {"operators are not \"_\" names", "struct A { bool operator==(const A&) const = default; A& operator=(const A&); "
                                            "bool operator()(int _x) const; operator bool() const; };",
         {}},
        {"constructors and destructors", "struct A { A() : _a(1), _b{2} { _c(); } explicit A(int _x); ~A(); int _a, _b; };", {}},
        {"virtual, override, static", "struct A : B { virtual void _v() = 0; void _o() override; static A* _s(int); "
                                      "virtual int _w() const final { return 1; } };",
         {"A::_v", "A::_o", "A::_s", "A::_w"}},
        {"templates", "struct A { template <class T> T _t(const T&); template <class T, int N = 2> void _u() {} };",
         {"A::_t", "A::_u"}},
        {"trailing return types", "struct A { auto _f() -> decltype(_g()); auto h() -> int { return _k(); } };", {"A::_f"}},
        {"macros before a declaration", "class A { FW_DECLARE_CLASS(A) public: Q_INVOKABLE void _f(); DECL(_g) void h(); };",
         {"A::_f"}},
        {"friends, aliases and data", "struct A { friend void _f(A&); using _F = void(int); void (*_hook)(int); "
                                      "std::function<void(int)> _c = nullptr; int _d{_init(2)}; static int _n = _count(); };",
         {}},
        {"nested classes and free functions", "void _free(); namespace ns { inline void _g() {} } class A { public: "
                                              "struct R { void _r(); }; private: struct S { void _s(); }; };",
         {"A::R::_r", "A::S::_s"}},
        {"parameters and noexcept", "struct A { void f(int _a, int (*_cb)(int)) noexcept(_nothrow(1)); };", {}},
    };
    for (const Snippet& s : table)
        EXPECT_EQ(publicUnderscoreOperations(QString::fromUtf8(s.header)), s.expected) << s.what;
}

// "_" members left public today, as "header: Class::_member". Nothing may be added here; an
// entry that no longer occurs must go.
const QStringList& standingExceptions()
{
    // The included text lands between the braces, so it has to consist of initialiser elements for
    // a QStringList, separated by commas.
    static const QStringList list = {
#include "PrivateStateExceptions.inc"
    };
    return list;
}

// "_" operations other classes or tests still call, listed the same way; the list only shrinks.
const QStringList& standingOperationExceptions()
{
    static const QStringList list = {
#include "PrivateOperationExceptions.inc"
    };
    return list;
}

// Every header of Classes/ against a list of the members it may leave public.
void expectOnlyListed(QStringList (*scan)(const QString&), const QStringList& listed, const char* listFile, const char* advice)
{
    // Paths are made relative to this folder, so entries begin with "Classes/" and do not depend
    // on where the sources are checked out.
    const QString root = sourceRoot();
    QSet<QString> found;
    QDirIterator it(root + QStringLiteral("/Classes"), {"*.h", "*.hpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString file = QDir(root).relativeFilePath(path);
        for (const QString& m : scan(QString::fromUtf8(f.readAll())))
            found.insert(file + QStringLiteral(": ") + m);
    }
    const QSet<QString> allowed(listed.begin(), listed.end());
    QStringList bad;
    for (const QString& m : found)
        if (!allowed.contains(m))
            bad << m;
    // A QSet has no fixed order, so the lines are sorted to give the same message from run to run.
    bad.sort();
    EXPECT_TRUE(bad.isEmpty()) << advice << ":\n" << bad.join('\n').toStdString();
    // The reverse check keeps the list honest: once a member is made private or renamed, its entry
    // fails the test until it is removed.
    QStringList gone;
    for (const QString& m : allowed)
        if (!found.contains(m))
            gone << m;
    gone.sort();
    EXPECT_TRUE(gone.isEmpty()) << "no longer public, remove from " << listFile << ":\n" << gone.join('\n').toStdString();
    // The set drops repeats: a list of three entries with one written twice gives a set of two,
    // and the sizes differ.
    EXPECT_EQ(allowed.size(), listed.size()) << listFile << " lists an entry twice";
}

TEST(PrivateState, UnderscoreMembersOfClassesAreNotPublic)
{
    expectOnlyListed(publicUnderscoreMembers, standingExceptions(), "PrivateStateExceptions.inc",
                     "public \"_\" members (make them private, with accessors where others need them)");
}

TEST(PrivateState, UnderscoreOperationsOfClassesAreNotPublic)
{
    expectOnlyListed(publicUnderscoreOperations, standingOperationExceptions(), "PrivateOperationExceptions.inc",
                     "public \"_\" operations (make them private or protected; one other classes call gets a name "
                     "without the \"_\")");
}
}  // namespace
}  // namespace privatestate
