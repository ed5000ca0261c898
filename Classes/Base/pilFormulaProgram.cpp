#include "Classes/Base/pilFormulaProgram.h"

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Classes/Base/pilFormulaOps.h"
#include "Platform/Core/Dictionary.h"

#include <alloca.h>
#include <cstring>

// The machine keeps the top of its stack in a register (acc); a step that brings a value pushes
// acc first. "X" steps combine the two topmost values, "XC" steps combine acc with the step's
// constant on the right, "CX" with the constant on the left, "XV" with a variable on the right;
// "VXV" steps bring the combination of two variables, "VXC" of a variable and a constant.
enum pilFormulaProgram::Op : std::uint8_t {
    Const, Var,
    Sin, Cos, Tan, ASin, ACos, ATan, Sqrt, Trunc, Noise,
    Add, Sub, Mul, Div, Pow, Angle,
    AddC, SubC, MulC, DivC, PowC, AngleC,
    CAdd, CSub, CMul, CDiv, CPow, CAngle,
    AddV, SubV, MulV, DivV, PowV, AngleV,
    VAddV, VSubV, VMulV, VDivV, VPowV, VAngleV,
    VAddC, VSubC, VMulC, VDivC, VPowC, VAngleC,
    OpCount
};

namespace {

using Op = pilFormulaProgram::Op;

// Bumped whenever a formula container gets another formula or a formula changes in place; a
// resolution made under another value is not used. Starts at 1: 0 marks "never resolved".
std::atomic<std::uint64_t> gResolutionEpoch{1};

const QString kSeedVariable = QStringLiteral("seed");

const pilFormula* formulaNamed(const fw::Dictionary* variables, const QString& name)
{
    if (!variables)
        return nullptr;
    fw::Object* o = variables->objectForKey(name).toObject();
    if (!o || !o->isKindOfClass(FormulaContainer::staticClass()))
        return nullptr;
    return static_cast<FormulaContainer*>(o)->formula();
}

// The three kinds of binary step for one operator, in the order of the Op list.
Op withConstantRight(Op op) { return Op(int(Op::AddC) + int(op) - int(Op::Add)); }
Op withConstantLeft(Op op) { return Op(int(Op::CAdd) + int(op) - int(Op::Add)); }
Op withVariableRight(Op op) { return Op(int(Op::AddV) + int(op) - int(Op::Add)); }
Op ofTwoVariables(Op op) { return Op(int(Op::VAddV) + int(op) - int(Op::Add)); }
Op ofVariableAndConstant(Op op) { return Op(int(Op::VAddC) + int(op) - int(Op::Add)); }

inline float unary(Op op, float x)
{
    switch (op) {
    case Op::Sin: return std::sin(x);
    case Op::Cos: return std::cos(x);
    case Op::Tan: return std::tan(x);
    case Op::ASin: return std::asin(x);
    case Op::ACos: return std::acos(x);
    case Op::ATan: return std::atan(x);
    case Op::Sqrt: return std::sqrt(x);
    default: return std::trunc(x);
    }
}

inline float binary(Op op, float l, float r)
{
    switch (op) {
    case Op::Add: return l + r;
    case Op::Sub: return l - r;
    case Op::Mul: return l * r;
    case Op::Div: return l / r;
    case Op::Pow: return pilFormulaOps::power(l, r);
    default: return pilFormulaOps::angleOfVector(l, r);
    }
}

Op unaryOpOf(const pilFormula::Modifier* m)
{
    static const struct {
        const char* name;
        Op op;
    } table[] = {{"sin", Op::Sin},   {"cos", Op::Cos},   {"tan", Op::Tan},   {"asin", Op::ASin},
                 {"acos", Op::ACos}, {"atan", Op::ATan}, {"sqrt", Op::Sqrt}, {"int", Op::Trunc},
                 {"~", Op::Trunc},   {"PerlinNoise1D", Op::Noise}};
    for (const auto& e : table)
        if (std::strcmp(m->Name(), e.name) == 0)
            return e.op;
    return Op::Trunc;
}

Op binaryOpOf(const pilFormula::Operator* o)
{
    switch (o->Symbol().unicode()) {
    case u'+': return Op::Add;
    case u'-': return Op::Sub;
    case u'*': return Op::Mul;
    case u'/': return Op::Div;
    case u'^': return Op::Pow;
    default: return Op::Angle;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Compiling

struct pilFormulaProgram::Operand {
    enum Kind { Constant, Variable, Stacked } kind;
    float value = 0.0f;
    std::int32_t slot = -1;
};

pilFormulaProgram::pilFormulaProgram() = default;
pilFormulaProgram::~pilFormulaProgram() = default;

void pilFormulaProgram::push(Op op, std::int32_t slot, float value, int& depth, int change, std::int32_t slot2)
{
    code_.push_back(Step{op, slot, slot2, value});
    depth += change;
    stackNeed_ = std::max(stackNeed_, depth);
}

std::int32_t pilFormulaProgram::slotOf(const QString& name)
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return std::int32_t(i);
    names_.push_back(name);
    return std::int32_t(names_.size() - 1);
}

pilFormulaProgram::Operand pilFormulaProgram::compileNode(const pilFormulaNode* node, int& depth)
{
    auto bring = [&](Operand& x) {
        if (x.kind == Operand::Constant)
            push(Op::Const, -1, x.value, depth, +1);
        else if (x.kind == Operand::Variable)
            push(Op::Var, x.slot, 0.0f, depth, +1);
        x.kind = Operand::Stacked;
    };
    if (!node)
        return {Operand::Constant, 0.0f};
    if (auto* v = dynamic_cast<const pilFormula::Value*>(node))
        return {Operand::Constant, v->GetValue()};
    if (auto* v = dynamic_cast<const pilFormula::Variable*>(node))
        return {Operand::Variable, 0.0f, slotOf(v->GetName())};
    if (auto* m = dynamic_cast<const pilFormula::Modifier*>(node)) {
        const Op op = unaryOpOf(m);
        Operand x = compileNode(m->GetOperand(), depth);
        if (op == Op::Noise) {
            bring(x);
            if (seedSlot_ < 0)
                seedSlot_ = slotOf(kSeedVariable);
            push(Op::Noise, seedSlot_, 0.0f, depth, 0);
            return {Operand::Stacked};
        }
        if (x.kind == Operand::Constant)
            return {Operand::Constant, unary(op, x.value)};
        bring(x);
        push(op, -1, 0.0f, depth, 0);
        return {Operand::Stacked};
    }
    auto* o = static_cast<const pilFormula::Operator*>(node);
    const Op op = binaryOpOf(o);
    // The left operand is evaluated first: a variable on the left is brought before the right
    // operand's steps, so that variables that refer to further formulas are evaluated in the
    // tree's order. When the right operand needs no step of its own, the two are joined.
    Operand l = compileNode(o->GetLeft(), depth);
    const std::int32_t leftSlot = l.slot;
    size_t broughtAt = 0;
    if (l.kind == Operand::Variable) {
        bring(l);
        broughtAt = code_.size();
    }
    Operand r = compileNode(o->GetRight(), depth);
    if (broughtAt && code_.size() == broughtAt && r.kind != Operand::Stacked) {
        code_.pop_back();
        --depth;
        if (r.kind == Operand::Variable)
            push(ofTwoVariables(op), leftSlot, 0.0f, depth, +1, r.slot);
        else
            push(ofVariableAndConstant(op), leftSlot, r.value, depth, +1);
        return {Operand::Stacked};
    }
    if (l.kind == Operand::Constant) {
        if (r.kind == Operand::Constant)
            return {Operand::Constant, binary(op, l.value, r.value)};
        bring(r);
        push(withConstantLeft(op), -1, l.value, depth, 0);
        return {Operand::Stacked};
    }
    if (r.kind == Operand::Constant) {
        // Powers stay calls of pow even for x^2: pow is not correctly rounded, so x*x would differ
        // from it for some x (about 1.5 million floats).
        push(withConstantRight(op), -1, r.value, depth, 0);
    } else if (r.kind == Operand::Variable) {
        push(withVariableRight(op), r.slot, 0.0f, depth, 0);
    } else {
        push(op, -1, 0.0f, depth, -1);
    }
    return {Operand::Stacked};
}

void pilFormulaProgram::Compile(const pilFormulaNode* root)
{
    code_.clear();
    names_.clear();
    seedSlot_ = -1;
    stackNeed_ = 0;
    constant_ = 0.0f;
    resolution_.reset();
    int depth = 0;
    Operand top = compileNode(root, depth);
    if (top.kind == Operand::Constant) {
        constant_ = top.value;
        code_.clear();
    } else if (top.kind == Operand::Variable) {
        push(Op::Var, top.slot, 0.0f, depth, +1);
    }
    if (!code_.empty())
        code_.push_back(Step{Op::OpCount, -1, -1, 0.0f});  // the end
    code_.shrink_to_fit();
    names_.shrink_to_fit();
    if (!names_.empty())
        resolution_ = std::make_unique<Resolution>(names_.size());
}

void pilFormulaProgram::swap(pilFormulaProgram& o) noexcept
{
    code_.swap(o.code_);
    names_.swap(o.names_);
    std::swap(seedSlot_, o.seedSlot_);
    std::swap(stackNeed_, o.stackNeed_);
    std::swap(constant_, o.constant_);
    resolution_.swap(o.resolution_);
}

void pilFormulaProgram::InvalidateAllResolutions()
{
    gResolutionEpoch.fetch_add(1, std::memory_order_acq_rel);
}

// ---------------------------------------------------------------------------
// Resolving the variables
//
// One resolution per formula, for the dictionary it was last evaluated with, guarded like a
// sequence lock: a writer makes the sequence odd while it fills the cells; a reader takes the
// cells only under an even sequence that is still the same when it has finished. A thread that
// finds the resolution busy or stale and cannot take it over looks every name up itself.
//
// The order between the sequence and the cells: a release fence after the writer's odd sequence,
// an acquire fence before the reader's second look at it. ThreadSanitizer does not follow fences,
// so under it the cells carry the order themselves: stored with release, loaded with acquire (a
// reader that sees a cell of a fill then sees the odd sequence; its second look cannot move before
// the cells). The same proof; the fences' form is kept elsewhere because ordered loads of the
// cells cost an evaluation of many variables a fifth of its time (bench_formula, sum32).

namespace {
#if defined(__SANITIZE_THREAD__)
#define PIL_FORMULA_ORDERED_CELLS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PIL_FORMULA_ORDERED_CELLS 1
#endif
#endif
#ifdef PIL_FORMULA_ORDERED_CELLS
constexpr std::memory_order kCellStore = std::memory_order_release;
constexpr std::memory_order kCellLoad = std::memory_order_acquire;
inline void fenceAfterOddSequence() {}
inline void fenceBeforeSecondLook() {}
#else
constexpr std::memory_order kCellStore = std::memory_order_relaxed;
constexpr std::memory_order kCellLoad = std::memory_order_relaxed;
inline void fenceAfterOddSequence() { std::atomic_thread_fence(std::memory_order_release); }
inline void fenceBeforeSecondLook() { std::atomic_thread_fence(std::memory_order_acquire); }
#endif
}  // namespace

struct pilFormulaProgram::Resolution {
    explicit Resolution(size_t n)
        : values(new std::atomic<float>[n]), formulas(new std::atomic<const pilFormula*>[n]), present(new std::atomic<bool>[n])
    {
    }
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<const fw::Dictionary*> dictionary{nullptr};
    std::atomic<std::uint64_t> stamp{0};
    std::atomic<std::uint64_t> epoch{0};
    std::atomic<bool> refersToFormulas{false};
    // By slot: the number a name stands for, or the formula that it refers to (which reads
    // variables itself); whether the dictionary has a formula under the name at all.
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<const pilFormula*>[]> formulas;
    std::unique_ptr<std::atomic<bool>[]> present;
};

struct pilFormulaProgram::View {
    const Resolution* resolution = nullptr;  // null: look every name up
    std::uint32_t sequence = 0;
    bool refersToFormulas = true;
};

bool pilFormulaProgram::acquire(const fw::Dictionary* variables, View& view) const
{
    Resolution& r = *resolution_;
    const std::uint64_t stamp = variables ? variables->stamp() : 0;
    const std::uint64_t epoch = gResolutionEpoch.load(std::memory_order_acquire);
    std::uint32_t s = r.sequence.load(std::memory_order_acquire);
    if (!(s & 1u) && r.dictionary.load(kCellLoad) == variables &&
        r.stamp.load(kCellLoad) == stamp && r.epoch.load(kCellLoad) == epoch) {
        view = {&r, s, r.refersToFormulas.load(kCellLoad)};
        return true;
    }
    if ((s & 1u) || !r.sequence.compare_exchange_strong(s, s + 1, std::memory_order_acq_rel)) {
        view = View{};
        return false;
    }
    fenceAfterOddSequence();
    bool refers = false;
    for (size_t i = 0; i < names_.size(); ++i) {
        const pilFormula* f = formulaNamed(variables, names_[i]);
        const pilFormula* kept = nullptr;
        float value = 0.0f;
        if (f && f->HasRoot()) {
            if (f->GetProgram().IsConstant())
                value = f->GetProgram().ConstantValue();
            else
                kept = f, refers = true;
        }
        r.present[i].store(f != nullptr, kCellStore);
        r.formulas[i].store(kept, kCellStore);
        r.values[i].store(value, kCellStore);
    }
    r.dictionary.store(variables, kCellStore);
    r.stamp.store(stamp, kCellStore);
    r.epoch.store(epoch, kCellStore);
    r.refersToFormulas.store(refers, kCellStore);
    r.sequence.store(s + 2, std::memory_order_release);
    view = {&r, s + 2, refers};
    return true;
}

bool pilFormulaProgram::stillValid(const View& view) const
{
    if (!view.resolution)
        return true;
    fenceBeforeSecondLook();
    return view.resolution->sequence.load(std::memory_order_acquire) == view.sequence;
}

// ---------------------------------------------------------------------------
// Evaluating

namespace {

constexpr int kSmallStack = 32;

// How a run finds the value of a variable: every slot a number; numbers and formulas; or a
// look-up of each name in the dictionary.
enum class Fetching { Numbers, NumbersAndFormulas, ByName };

template <Fetching Mode>
float runSteps(const pilFormulaProgram::Step* step, float* stack, const pilFormulaProgram::Resolution* r,
               const std::vector<QString>& names, const fw::Dictionary* variables)
{
    auto fetch = [&](std::int32_t i) -> float {
        if constexpr (Mode == Fetching::Numbers) {
            return r->values[i].load(kCellLoad);
        } else if constexpr (Mode == Fetching::NumbersAndFormulas) {
            const pilFormula* f = r->formulas[i].load(kCellLoad);
            if (!f)
                return r->values[i].load(kCellLoad);
            return pilFormula::EvaluateReferenced(f, variables, names[size_t(i)]);
        } else {
            const pilFormula* f = formulaNamed(variables, names[size_t(i)]);
            return f ? pilFormula::EvaluateReferenced(f, variables, names[size_t(i)]) : 0.0f;
        }
    };
    auto seed = [&](std::int32_t i) -> std::uint32_t {
        bool present;
        if constexpr (Mode == Fetching::ByName)
            present = formulaNamed(variables, names[size_t(i)]) != nullptr;
        else
            present = r->present[i].load(kCellLoad);
        return present ? pilFormulaOps::noiseSeed(true, fetch(i)) : pilFormulaOps::noiseSeed(false, 0.0f);
    };

    // Threaded dispatch: each step jumps straight to the next one's code; the program ends with
    // a step whose op is OpCount. (Labels are not named as the ops: one compiler takes an
    // enumerator's name followed by a colon for something else.)
    static const void* const labels[] = {
        &&doConst, &&doVar,
        &&doSin, &&doCos, &&doTan, &&doASin, &&doACos, &&doATan, &&doSqrt, &&doTrunc, &&doNoise,
        &&doAdd, &&doSub, &&doMul, &&doDiv, &&doPow, &&doAngle,
        &&doAddC, &&doSubC, &&doMulC, &&doDivC, &&doPowC, &&doAngleC,
        &&doCAdd, &&doCSub, &&doCMul, &&doCDiv, &&doCPow, &&doCAngle,
        &&doAddV, &&doSubV, &&doMulV, &&doDivV, &&doPowV, &&doAngleV,
        &&doVAddV, &&doVSubV, &&doVMulV, &&doVDivV, &&doVPowV, &&doVAngleV,
        &&doVAddC, &&doVSubC, &&doVMulC, &&doVDivC, &&doVPowC, &&doVAngleC,
        &&doEnd,
    };
    static_assert(sizeof labels / sizeof labels[0] == Op::OpCount + 1);
    float acc = 0.0f;
    float* sp = stack;
#define NEXT goto* labels[(++step)->op]
#define FIRST goto* labels[step->op]
    FIRST;
doConst: *sp++ = acc; acc = step->value; NEXT;
doVar: *sp++ = acc; acc = fetch(step->slot); NEXT;
doSin: acc = std::sin(acc); NEXT;
doCos: acc = std::cos(acc); NEXT;
doTan: acc = std::tan(acc); NEXT;
doASin: acc = std::asin(acc); NEXT;
doACos: acc = std::acos(acc); NEXT;
doATan: acc = std::atan(acc); NEXT;
doSqrt: acc = std::sqrt(acc); NEXT;
doTrunc: acc = std::trunc(acc); NEXT;
doNoise: acc = pilFormulaOps::perlinNoise(acc, seed(step->slot)); NEXT;
doAdd: --sp; acc = *sp + acc; NEXT;
doSub: --sp; acc = *sp - acc; NEXT;
doMul: --sp; acc = *sp * acc; NEXT;
doDiv: --sp; acc = *sp / acc; NEXT;
doPow: --sp; acc = pilFormulaOps::power(*sp, acc); NEXT;
doAngle: --sp; acc = pilFormulaOps::angleOfVector(*sp, acc); NEXT;
doAddC: acc = acc + step->value; NEXT;
doSubC: acc = acc - step->value; NEXT;
doMulC: acc = acc * step->value; NEXT;
doDivC: acc = acc / step->value; NEXT;
doPowC: acc = pilFormulaOps::power(acc, step->value); NEXT;
doAngleC: acc = pilFormulaOps::angleOfVector(acc, step->value); NEXT;
doCAdd: acc = step->value + acc; NEXT;
doCSub: acc = step->value - acc; NEXT;
doCMul: acc = step->value * acc; NEXT;
doCDiv: acc = step->value / acc; NEXT;
doCPow: acc = pilFormulaOps::power(step->value, acc); NEXT;
doCAngle: acc = pilFormulaOps::angleOfVector(step->value, acc); NEXT;
doAddV: acc = acc + fetch(step->slot); NEXT;
doSubV: acc = acc - fetch(step->slot); NEXT;
doMulV: acc = acc * fetch(step->slot); NEXT;
doDivV: acc = acc / fetch(step->slot); NEXT;
doPowV: acc = pilFormulaOps::power(acc, fetch(step->slot)); NEXT;
doAngleV: acc = pilFormulaOps::angleOfVector(acc, fetch(step->slot)); NEXT;
#define TWO_VARIABLES(expr)              \
    {                                    \
        *sp++ = acc;                     \
        const float l = fetch(step->slot); \
        const float r = fetch(step->slot2); \
        acc = expr;                      \
    }                                    \
    NEXT
doVAddV: TWO_VARIABLES(l + r);
doVSubV: TWO_VARIABLES(l - r);
doVMulV: TWO_VARIABLES(l * r);
doVDivV: TWO_VARIABLES(l / r);
doVPowV: TWO_VARIABLES(pilFormulaOps::power(l, r));
doVAngleV: TWO_VARIABLES(pilFormulaOps::angleOfVector(l, r));
#undef TWO_VARIABLES
doVAddC: *sp++ = acc; acc = fetch(step->slot) + step->value; NEXT;
doVSubC: *sp++ = acc; acc = fetch(step->slot) - step->value; NEXT;
doVMulC: *sp++ = acc; acc = fetch(step->slot) * step->value; NEXT;
doVDivC: *sp++ = acc; acc = fetch(step->slot) / step->value; NEXT;
doVPowC: *sp++ = acc; acc = pilFormulaOps::power(fetch(step->slot), step->value); NEXT;
doVAngleC: *sp++ = acc; acc = pilFormulaOps::angleOfVector(fetch(step->slot), step->value); NEXT;
#undef NEXT
#undef FIRST
doEnd:
    return acc;
}

}  // namespace

float pilFormulaProgram::evaluate(const fw::Dictionary* variables, const View& view) const
{
    float small[kSmallStack];
    float* stack = stackNeed_ < kSmallStack ? small : static_cast<float*>(alloca(sizeof(float) * size_t(stackNeed_)));
    const Step* begin = code_.data();
    if (!view.resolution)
        return runSteps<Fetching::ByName>(begin, stack, nullptr, names_, variables);
    if (view.refersToFormulas)
        return runSteps<Fetching::NumbersAndFormulas>(begin, stack, view.resolution, names_, variables);
    return runSteps<Fetching::Numbers>(begin, stack, view.resolution, names_, variables);
}

// The common case, kept small enough to inline: the resolution holds for this dictionary and
// every variable is a number.
inline bool pilFormulaProgram::runOnNumbers(const fw::Dictionary* variables, float& out) const
{
    const Resolution& r = *resolution_;
    const std::uint32_t s = r.sequence.load(std::memory_order_acquire);
    if ((s & 1u) || r.dictionary.load(kCellLoad) != variables ||
        r.stamp.load(kCellLoad) != (variables ? variables->stamp() : 0) ||
        r.epoch.load(kCellLoad) != gResolutionEpoch.load(std::memory_order_acquire) ||
        r.refersToFormulas.load(kCellLoad) || stackNeed_ >= kSmallStack)
        return false;
    float stack[kSmallStack];
    out = runSteps<Fetching::Numbers>(code_.data(), stack, &r, names_, variables);
    fenceBeforeSecondLook();
    return r.sequence.load(std::memory_order_acquire) == s;
}

float pilFormulaProgram::Run(const fw::Dictionary* variables, const pilFormula* owner) const
{
    if (IsConstant())
        return constant_;
    float v;
    if (runOnNumbers(variables, v))
        return v;
    return runResolving(variables, owner);
}

float pilFormulaProgram::runResolving(const fw::Dictionary* variables, const pilFormula* owner) const
{
    View view;
    acquire(variables, view);
    if (view.refersToFormulas)
        return pilFormula::EvaluateReferenced(owner, variables, QString());
    const float v = evaluate(variables, view);
    if (stillValid(view))
        return v;
    return pilFormula::EvaluateReferenced(owner, variables, QString());
}

float pilFormulaProgram::RunGuarded(const fw::Dictionary* variables) const
{
    if (IsConstant())
        return constant_;
    float v;
    if (runOnNumbers(variables, v))
        return v;
    View view;
    acquire(variables, view);
    v = evaluate(variables, view);
    if (stillValid(view))
        return v;
    return evaluate(variables, View{});
}
