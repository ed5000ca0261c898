/*
 * Turns an expression text into a tree of nodes and evaluates it in single precision. Parse reads
 * one bracket level, calls itself for groups and builds the tree as it goes; parseText then checks
 * the depth, accepts the root and compiles it into the program that Evaluate runs. A variable
 * leads to a further formula in the dictionary, which EvaluateReferenced runs under a per-thread
 * stack that stops cycles and excessive nesting. Nodes belong to their formula's pool, so copying
 * goes through the printed text while moving swaps the members.
 */
#include "Classes/Base/pilFormula.h"

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/FoundationExt.h"
#include "Classes/Base/pilFormulaOps.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <vector>

// ---------------------------------------------------------------------------
// Nodes

pilFormulaNode::~pilFormulaNode() = default;

// Keeps the child slot and the child's parent link in step. The old child is detached only while
// it still points here, because it may already hang under another node.
void pilFormulaNode::adopt(pilFormulaNode*& slot, pilFormulaNode* node)
{
    if (slot && slot->parent == this)
        slot->parent = nullptr;
    slot = node;
    if (node)
        node->parent = this;
}

QString pilFormula::Value::Print() const
{
    return fw::format("%f", double(value));
}

QString pilFormula::Modifier::Print() const
{
    return QLatin1String(Name()) + QLatin1Char('(') + printOf(operand) + QLatin1Char(')');
}

// The brackets fix the grouping, so the printed text parses back without leaning on priorities:
// 1+2*3 prints as (1.000000+(2.000000*3.000000)).
QString pilFormula::Operator::Print() const
{
    return QLatin1Char('(') + printOf(left) + Symbol() + printOf(right) + QLatin1Char(')');
}

float pilFormula::SinModifier::Apply(float x, const fw::Dictionary*) const { return std::sin(x); }
float pilFormula::CosModifier::Apply(float x, const fw::Dictionary*) const { return std::cos(x); }
float pilFormula::TanModifier::Apply(float x, const fw::Dictionary*) const { return std::tan(x); }
float pilFormula::ASinModifier::Apply(float x, const fw::Dictionary*) const { return std::asin(x); }
float pilFormula::ACosModifier::Apply(float x, const fw::Dictionary*) const { return std::acos(x); }
float pilFormula::ATanModifier::Apply(float x, const fw::Dictionary*) const { return std::atan(x); }
float pilFormula::SqrtModifier::Apply(float x, const fw::Dictionary*) const { return std::sqrt(x); }
// Cuts towards zero, as the next one does: -1.7 gives -1.
float pilFormula::IntModifier::Apply(float x, const fw::Dictionary*) const { return std::trunc(x); }
float pilFormula::RoundModifier::Apply(float x, const fw::Dictionary*) const { return std::trunc(x); }

namespace {

const QString kSeed = QStringLiteral("seed");

// The class check must come before the static_cast: a dictionary value may be null or another kind
// of object, and both count as no formula.
const pilFormula* containedFormula(const fw::Value& v)
{
    fw::Object* o = v.toObject();
    if (!o || !o->isKindOfClass(FormulaContainer::staticClass()))
        return nullptr;
    return static_cast<FormulaContainer*>(o)->formula();
}

const pilFormula* formulaOf(const fw::Dictionary* variables, const QString& name)
{
    if (!variables)
        return nullptr;
    return containedFormula(variables->objectForKey(name));
}

}  // namespace

// The entry of the name, remembered as an index into the dictionary's entries and checked by
// name on every use, so that repeated evaluations neither hash the name nor copy the value.
const pilFormula* pilFormula::Variable::lookUp(const fw::Dictionary* variables) const
{
    if (!variables)
        return nullptr;
    const auto& entries = variables->entries();
    // The index is only a hint: another dictionary may be shorter or ordered differently, so range
    // and name are checked before it is used. Relaxed order is enough, since a stale value merely
    // costs a new search.
    int i = hint.load(std::memory_order_relaxed);
    if (i >= 0 && size_t(i) < entries.size() && entries[size_t(i)].first == name)
        return containedFormula(entries[size_t(i)].second);
    if (!variables->containsKey(name))
        return nullptr;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].first == name) {
            hint.store(int(k), std::memory_order_relaxed);
            return containedFormula(entries[k].second);
        }
    }
    return nullptr;
}


pilFormula::Variable::Variable(const QString& n) : name(StringExt::trim(n)) {}

float pilFormula::PerlinNoiseModifier::Apply(float x, const fw::Dictionary* variables) const
{
    // The seed is itself a formula, evaluated under the cycle guard. Whether it exists is passed
    // on separately, so a missing seed can be told from one that evaluates to 0.
    const pilFormula* seed = formulaOf(variables, kSeed);
    const float seedValue = seed ? EvaluateReferenced(seed, variables, kSeed) : 0.0f;
    return pilFormulaOps::perlinNoise(x, pilFormulaOps::noiseSeed(seed != nullptr, seedValue));
}

float pilFormula::Variable::Evaluate(const fw::Dictionary* variables) const
{
    const pilFormula* f = lookUp(variables);
    return f ? EvaluateReferenced(f, variables, name) : 0.0f;
}

float pilFormula::Addition::Combine(float l, float r) const { return l + r; }
float pilFormula::Subtraction::Combine(float l, float r) const { return l - r; }
float pilFormula::Multiplication::Combine(float l, float r) const { return l * r; }
float pilFormula::Division::Combine(float l, float r) const { return l / r; }
float pilFormula::Exponentiation::Combine(float l, float r) const { return pilFormulaOps::power(l, r); }
float pilFormula::AngleOfVector::Combine(float l, float r) const { return pilFormulaOps::angleOfVector(l, r); }

// Takes l as x and r as y and gives the direction in degrees, from 0 up to but not including 360.
// atan covers only the right half-plane, so for x <= 0 half a turn is added or taken away by the
// sign of y: (-1, -1) gives 45 - 180 = -135, then 225. Holding x at least 0.00001 away from zero
// avoids a division by zero, so (0, 1) gives very nearly 90.
float pilFormulaOps::angleOfVector(float l, float r)
{
    const double pi = 3.14159265358979323846;
    double x = l, y = r, a;
    if (x > 0)
        a = std::atan(y / std::max(x, 0.00001));
    else
        a = std::atan(y / std::min(x, -0.00001)) + (y >= 0 ? pi : -pi);
    double deg = a / (2 * pi) * 360.0;
    while (deg >= 360.0)
        deg -= 360.0;
    while (deg < 0.0)
        deg += 360.0;
    // Just below 0 the sum lands on 360 (in double, or when rounded to float): that is 0.
    // Not a number stays one, as with every other operator.
    const float out = float(deg);
    return out >= 360.0f ? 0.0f : out;
}

// ---------------------------------------------------------------------------
// Evaluation through variables: a per-thread stack of the formulas being evaluated finds
// cycles without allocating.

namespace {

// Only the first count entries of formulas are valid, and totalDepth is the sum of their tree
// depths. Being per thread, the stack needs no lock.
struct EvaluationStack {
    static constexpr int MaxFormulas = 64;
    static constexpr int MaxTotalDepth = 4 * pilFormula::MaxDepth;
    const pilFormula* formulas[MaxFormulas];
    int count = 0;
    int totalDepth = 0;
    const pilFormula* cycleStart = nullptr;  // set while unwinding out of a cycle
};
// Initial-exec: the library is linked into executables, so the access needs no lookup call.
__attribute__((tls_model("initial-exec"))) thread_local EvaluationStack tEvaluation;

}  // namespace

// Runs the formula while it stands on the thread's stack; meeting it there again means a cycle.
// With a = b+1 and b = a*2, reading a pushes a, then b, then finds a again and sets cycleStart to
// a. b returns 0 and leaves the mark; a clears it and returns 0, not 1.
float pilFormula::EvaluateReferenced(const pilFormula* formula, const fw::Dictionary* variables, const QString& name)
{
    if (!formula || !formula->root)
        return 0.0f;
    EvaluationStack& st = tEvaluation;
    for (int i = 0; i < st.count; ++i) {
        if (st.formulas[i] == formula) {
            fw::logf("%s - %@ : %@", "Evaluate", "cyclic variable", name);
            st.cycleStart = formula;
            return 0.0f;
        }
    }
    // The limit covers the trees on the stack together: four of depth 1024 reach 4096, so a fifth
    // is refused and counts as 0, even at depth 1.
    if (st.count == EvaluationStack::MaxFormulas || st.totalDepth + formula->depth > EvaluationStack::MaxTotalDepth) {
        fw::logf("%s - %@ : %@", "Evaluate", "variables nested too deeply", name);
        return 0.0f;
    }
    st.formulas[st.count++] = formula;
    st.totalDepth += formula->depth;
    float v = formula->program.RunGuarded(variables);
    st.totalDepth -= formula->depth;
    --st.count;
    if (st.cycleStart) {
        // Every variable on the cycle counts as 0; the cycle ends where it began.
        if (st.cycleStart == formula)
            st.cycleStart = nullptr;
        return 0.0f;
    }
    return v;
}

float pilFormula::Evaluate(const fw::Dictionary* variables) const
{
    return root ? program.Run(variables, this) : 0.0f;
}

QString pilFormula::Print() const
{
    return root ? root->Print() : QString();
}

// ---------------------------------------------------------------------------
// Construction

pilFormula::pilFormula(const QString& text)
{
    parseText(text);
}

pilFormula::pilFormula(const pilFormula& other)
{
    // A copy needs nodes in its own pool, and reparsing the print form builds them. A source
    // without a root leaves the copy empty.
    if (other.root)
        parseText(other.root->Print());
}

pilFormula& pilFormula::operator=(const pilFormula& other)
{
    if (this != &other) {
        pilFormula t(other);
        swap(t);
    }
    return *this;
}

pilFormula::pilFormula(pilFormula&& other) noexcept
{
    swap(other);
}

pilFormula& pilFormula::operator=(pilFormula&& other) noexcept
{
    // Going through t leaves other empty and frees the old tree here; after a plain swap, other
    // would keep it.
    pilFormula t(std::move(other));
    swap(t);
    return *this;
}

// Root, pool and program must move together, since root points to nodes the pool owns. The parse
// state stays behind because it matters only during a parse.
void pilFormula::swap(pilFormula& o) noexcept
{
    std::swap(root, o.root);
    pool.swap(o.pool);
    program.swap(o.program);
    std::swap(depth, o.depth);
    // Either may be a variable's formula that a resolution took as a number.
    pilFormulaProgram::InvalidateAllResolutions();
}

// Keeps the tree only when the parse did not fail and the depth fits MaxDepth; otherwise root
// stays null. Compile runs in both cases, so the program follows whatever root came out. text_
// points at the caller's string and is cleared before returning.
void pilFormula::parseText(const QString& text)
{
    text_ = &text;
    nesting_ = 0;
    failed_ = false;
    int position = 0;
    Node* r = Parse(text, position);
    if (!failed_ && r) {
        // Parse limits bracket nesting, but a flat chain grows deep too: 1+2+3 becomes ((1+2)+3),
        // depth 3.
        int d = treeDepth(r);
        if (d > MaxDepth)
            fail();
        else {
            root = r;
            depth = d;
        }
    }
    program.Compile(root);
    text_ = nullptr;
}

void pilFormula::fail()
{
    if (!failed_)
        fw::logf("%s - %@ : %@", "Parse", "Error while parsing expression", text_ ? *text_ : QString());
    failed_ = true;
}

// Creates a node and hands it to the pool, or marks the parse failed and returns null, which
// callers must expect. A node the pool refuses has no owner, so it is deleted here.
template <class N, class... A>
N* pilFormula::makeNode(A&&... a)
{
    if (pool.IsFull()) {
        fail();
        return nullptr;
    }
    N* n = new N(std::forward<A>(a)...);
    if (!pool.Register(n)) {
        delete n;
        fail();
        return nullptr;
    }
    return n;
}

// Walks with a list of its own instead of recursion, because the tree has not yet been checked
// against MaxDepth and could exhaust the call stack. The top node counts as depth 1.
int pilFormula::treeDepth(const Node* top)
{
    int deepest = 0;
    std::vector<std::pair<const Node*, int>> todo{{top, 1}};
    while (!todo.empty()) {
        auto [n, d] = todo.back();
        todo.pop_back();
        if (!n)
            continue;
        deepest = std::max(deepest, d);
        if (n->IsOperator()) {
            auto* o = static_cast<const Operator*>(n);
            todo.push_back({o->GetLeft(), d + 1});
            todo.push_back({o->GetRight(), d + 1});
        } else if (auto* m = dynamic_cast<const Modifier*>(n)) {
            todo.push_back({m->GetOperand(), d + 1});
        }
    }
    return deepest;
}

// ---------------------------------------------------------------------------
// Parsing

namespace {

enum class TokenKind { None, Number, Name };

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'$' || c == u'_'; }

// The leading decimal number of a token (optional fraction and exponent); 0 without one.
float leadingNumber(const QString& t)
{
    QByteArray s;
    int i = 0, n = int(t.size());
    auto digits = [&] {
        while (i < n && isDigit(t[i].unicode()))
            s.append(char(t[i++].unicode()));
    };
    digits();
    if (i < n && t[i] == u'.') {
        s.append('.');
        ++i;
        digits();
    }
    // The exponent is taken only if a digit follows, so 2e3 gives 2000 while 2e gives 2.
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        int j = i + 1;
        QByteArray e("e");
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            e.append(char(t[j++].unicode()));
        if (j < n && isDigit(t[j].unicode())) {
            s.append(e);
            i = j;
            digits();
        }
    }
    // The C locale keeps the point as decimal sign whatever locale the process has set; it is
    // created once and reused.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return float(strtod_l(s.constData(), nullptr, cLocale));
}

// Anything but an operator answers 0, below every operator's priority, so the climb in
// insertOperator passes through functions: in sin -x + 1 the sum ends up above sin.
unsigned priorityOf(const pilFormula::Node* n)
{
    return n->IsOperator() ? static_cast<const pilFormula::Operator*>(n)->GetPriority() : 0u;
}

void replaceChild(pilFormula::Node* parent, pilFormula::Node* child, pilFormula::Node* with)
{
    if (parent->IsOperator()) {
        auto* o = static_cast<pilFormula::Operator*>(parent);
        if (o->GetLeft() == child)
            o->SetLeft(with);
        else
            o->SetRight(with);
    } else {
        static_cast<pilFormula::Modifier*>(parent)->SetOperand(with);
    }
}

}  // namespace

// Reads one bracket level from left to right, hanging each operand and operator into the growing
// tree at once. A null result means an empty level or a syntax error, which costs only this level,
// or, with failed_ set, the end of the whole parse.
pilFormula::Node* pilFormula::Parse(const QString& text, int& position)
{
    if (failed_)
        return nullptr;
    if (++nesting_ > MaxDepth) {
        fail();
        // The guard below does not exist yet on this path, so the count is undone by hand.
        --nesting_;
        return nullptr;
    }
    struct Unnest {
        int& n;
        ~Unnest() { --n; }
    } unnest{nesting_};

    Node* levelRoot = nullptr;
    Operator* lastOperator = nullptr;
    Modifier* pendingOuter = nullptr;  // the modifier that takes the next operand's place
    Modifier* pendingInner = nullptr;  // the one that receives it
    TokenKind kind = TokenKind::None;
    int tokenStart = 0;
    bool syntaxError = false;
    const int length = int(text.size());

    // Waiting functions are closed first: the operand goes into the innermost, and the outermost
    // takes its place in the tree. The result fills the right side of the last operator or starts
    // the level; a second plain operand with no operator before it, as in 2 3, is a syntax error.
    auto placeOperand = [&](Node* x, bool isGroup) {
        if (!x && !pendingOuter)
            return;
        if (pendingOuter) {
            pendingInner->SetOperand(x);
            x = pendingOuter;
            pendingOuter = pendingInner = nullptr;
        }
        if (lastOperator)
            lastOperator->SetRight(x);
        else if (!levelRoot || isGroup)
            levelRoot = x;
        else
            syntaxError = true;
    };
    // Chains functions that follow each other: for sin ~ x, sin takes ~ as operand and stays the
    // outer one, while ~ waits for x.
    auto pend = [&](Modifier* m) {
        if (!m)
            return;
        if (pendingInner)
            pendingInner->SetOperand(m);
        else
            pendingOuter = m;
        pendingInner = m;
    };
    // Ends the open token, if there is one, and acts on it. Names are matched without regard to
    // case, so e or Pi reads as the constant and cannot name a variable; a variable keeps its own
    // spelling.
    auto closeToken = [&](int end) {
        if (kind == TokenKind::None)
            return;
        QString t = StringExt::trim(text.mid(tokenStart, end - tokenStart));
        TokenKind k = kind;
        kind = TokenKind::None;
        if (k == TokenKind::Number) {
            placeOperand(makeNode<pilFormula::Value>(leadingNumber(t)), false);
            return;
        }
        QString u = t.toUpper();
        if (u == u"SIN") pend(makeNode<SinModifier>());
        else if (u == u"COS") pend(makeNode<CosModifier>());
        else if (u == u"TAN") pend(makeNode<TanModifier>());
        else if (u == u"ASIN") pend(makeNode<ASinModifier>());
        else if (u == u"ACOS") pend(makeNode<ACosModifier>());
        else if (u == u"ATAN") pend(makeNode<ATanModifier>());
        else if (u == u"SQRT") pend(makeNode<SqrtModifier>());
        else if (u == u"INT") pend(makeNode<IntModifier>());
        else if (u == u"PERLINNOISE1D") pend(makeNode<PerlinNoiseModifier>());
        else if (u == u"DTOR") placeOperand(makeNode<pilFormula::Value>(0.017453292f), false);
        else if (u == u"RTOD") placeOperand(makeNode<pilFormula::Value>(57.29578f), false);
        else if (u == u"PI") placeOperand(makeNode<pilFormula::Value>(3.1415927f), false);
        else if (u == u"E") placeOperand(makeNode<pilFormula::Value>(2.7182817f), false);
        else placeOperand(makeNode<Variable>(t), false);
    };
    // A tighter operator takes over the last operator's right operand. Otherwise the climb goes up
    // while the parent binds at least as tightly, which makes equal priorities left-associative.
    // In 1+2*3-4, * (5) takes 2 from + (10); then - (10) climbs from * to + and takes the whole
    // sum as its left side.
    auto insertOperator = [&](Operator* o) {
        if (!o || !levelRoot)
            return;  // nothing to take as the left operand: a leading "+" does nothing
        unsigned p = o->GetPriority();
        if (lastOperator && lastOperator->GetPriority() > p) {
            Node* r = lastOperator->GetRight();
            lastOperator->SetRight(o);
            o->SetLeft(r);
        } else {
            Node* n = lastOperator ? static_cast<Node*>(lastOperator) : levelRoot;
            while (n->GetParent() && priorityOf(n->GetParent()) <= p)
                n = n->GetParent();
            if (Node* parent = n->GetParent())
                replaceChild(parent, n, o);
            else
                levelRoot = o;
            o->SetLeft(n);
        }
        lastOperator = o;
    };

    while (position < length) {
        char16_t c = text[position].unicode();
        switch (c) {
        case u' ':
        case u'\t':
            closeToken(position);
            break;
        case u'(': {
            closeToken(position);
            if (syntaxError || failed_)
                break;
            ++position;
            Node* group = Parse(text, position);
            if (failed_)
                return nullptr;
            placeOperand(group, true);
            break;  // position is on the group's ")" (stepped over below) or at the end
        }
        case u')':
            closeToken(position);
            if (failed_ || syntaxError)
                break;
            return levelRoot;
        case u'+': closeToken(position); insertOperator(makeNode<Addition>()); break;
        case u'*': closeToken(position); insertOperator(makeNode<Multiplication>()); break;
        case u'/': closeToken(position); insertOperator(makeNode<Division>()); break;
        case u'^': closeToken(position); insertOperator(makeNode<Exponentiation>()); break;
        case u'?': closeToken(position); insertOperator(makeNode<AngleOfVector>()); break;
        case u'-': {
            closeToken(position);
            if (syntaxError || failed_)
                break;
            // A minus subtracts only when a complete left operand stands before it. Otherwise, as
            // in 3*-2, it is placed as an operand with an empty left side and becomes the last
            // operator, so that 2 lands on its right.
            if (levelRoot && (!lastOperator || lastOperator->GetRight())) {
                insertOperator(makeNode<Subtraction>());
            } else if (Subtraction* negation = makeNode<Subtraction>()) {
                placeOperand(negation, false);
                lastOperator = negation;
            }
            break;
        }
        case u'~': closeToken(position); pend(makeNode<RoundModifier>()); break;
        default:
            // Characters inside an open token are kept, so x1 is one name; outside a token, those
            // that cannot start one are skipped.
            if (kind == TokenKind::None) {
                if (isDigit(c) || c == u'.')
                    kind = TokenKind::Number, tokenStart = position;
                else if (isLetter(c))
                    kind = TokenKind::Name, tokenStart = position;
            }
            break;
        }
        // Leaving before the step forward keeps position on the character where the error showed,
        // so a bracket there still counts in the recovery below.
        if (failed_ || syntaxError)
            break;
        if (position < length)
            ++position;
    }
    if (failed_)
        return nullptr;
    // The last token may have no separator after it, so the end of the text closes it.
    if (!syntaxError)
        closeToken(length);
    if (syntaxError) {
        fw::logf("%s - %@ : %@", "Parse", "Error while parsing expression", text);
        // The level yields nothing; the enclosing level resumes after its ")".
        int open = 0;
        // open counts the brackets opened since the error: in 2+(3 4*(5)) the scan starts at *,
        // passes the inner pair and stops at the last bracket.
        for (; position < length; ++position) {
            char16_t c = text[position].unicode();
            if (c == u'(')
                ++open;
            else if (c == u')' && open-- == 0)
                break;
        }
        return nullptr;
    }
    return levelRoot;
}
