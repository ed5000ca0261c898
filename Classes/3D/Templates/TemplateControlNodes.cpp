/*
 * Carries out the template nodes that work on values instead of geometry. They share the visitor's
 * variable dictionary, so a name has to be stored before a formula, condition or loop bound that
 * uses it is evaluated. The conditional decides in Instantiate whether the base instancing runs,
 * and the repeater runs the base InstantiateChildren once per counter value. The remaining nodes
 * do their work in UpdateInstance_Internal and return null. Attributes and editor entries also go
 * into the record of the instance root when there is one.
 */
#include "Classes/3D/Templates/TemplateControlNodes.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/FormulaContainer.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <limits>

using TemplateValues::StoreNumber;
using TemplateValues::ToInt32;

// ---- set

void TemplateSetNode::ClearPayload()
{
    formula = pilFormula();
    list.clear();
    first = second = TemplateVector();
    kind = None;
}

void TemplateSetNode::SetFormula(int k, const pilFormula& f)
{
    // Clearing comes first because it also resets kind to None; assigning k before it would lose
    // the new kind.
    ClearPayload();
    kind = k;
    if (k == Set || k == SetRound || k == SetReturn)
        formula = f;
}

// Set, SetRound and SetReturn take the whole text as one formula. SetMin and SetMax take a list:
// "a,b;c" contains a comma, so it splits into "a" and "b;c", and semicolons separate only when
// there is no comma at all. Other kinds are recorded with an empty payload.
void TemplateSetNode::SetFormulaText(int k, const QString& text)
{
    if (k == Set || k == SetRound || k == SetReturn) {
        SetFormula(k, pilFormula(text));
        return;
    }
    ClearPayload();
    kind = k;
    if (k == SetMin || k == SetMax) {
        const QStringList pieces = text.split(text.contains(',') ? QLatin1Char(',') : QLatin1Char(';'));
        for (const QString& piece : pieces)
            list.emplace_back(piece);
    }
}

void TemplateSetNode::SetVector(int k, const TemplateVector& v)
{
    ClearPayload();
    kind = k;
    if (k == VectorLength)
        first = v;
}

void TemplateSetNode::SetVectorPair(int k, const TemplateVector& a, const TemplateVector& b)
{
    ClearPayload();
    kind = k;
    if (k == AngleBetweenVectors) {
        first = a;
        second = b;
    }
}

namespace {

// Brings a vector to length 1 so that a dot product of two results is the cosine of their angle:
// {3, 0, 4} has the square sum 25 and becomes {0.6, 0, 0.8}. A zero vector is returned unchanged,
// which avoids a division by zero.
Vertex3f unitUnlessZeroOrOne(const Vertex3f& v)
{
    const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
    if (sq == 0.0f || sq == 1.0f)
        return v;
    const float len = std::sqrt(sq);
    return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

ObjectNode* TemplateSetNode::UpdateInstance_Internal(ObjectNode*, TemplateVisitor& visitor)
{
    const fw::Dictionary* vars = visitor.variables.get();
    float result = 0;
    switch (kind) {
    case Set:
        result = formula.Evaluate(vars);
        break;
    case SetRound:
        result = std::round(formula.Evaluate(vars));
        break;
    case SetMin:
        // Infinity is the start value that any finite entry beats. An empty list therefore stores
        // infinity, and an entry that evaluates to NaN is passed over because the comparison is
        // false.
        result = std::numeric_limits<float>::infinity();
        for (const pilFormula& f : list) {
            const float v = f.Evaluate(vars);
            if (v < result)
                result = v;
        }
        break;
    case SetMax:
        result = -std::numeric_limits<float>::infinity();
        for (const pilFormula& f : list) {
            const float v = f.Evaluate(vars);
            if (v > result)
                result = v;
        }
        break;
    case VectorLength: {
        const Vertex3f v = first.Evaluate(vars);
        result = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        break;
    }
    case AngleBetweenVectors: {
        const Vertex3f a = unitUnlessZeroOrOne(first.Evaluate(vars));
        const Vertex3f b = unitUnlessZeroOrOne(second.Evaluate(vars));
        // The factor turns the radians of acos into degrees: {1, 0, 0} and {0, 0, 1} have the dot
        // product 0, acos gives about 1.5708, and 90 is stored. A zero vector also gives the dot
        // product 0 and so 90.
        result = float(double(std::acos(a.x * b.x + a.y * b.y + a.z * b.z)) * 57.29577951308232);
        break;
    }
    // The value goes to the caller's dictionary and leaves the variables alone, hence the return
    // before the common store below. Without a returnValues dictionary the formula is not even
    // evaluated.
    case SetReturn:
        if (visitor.returnValues)
            StoreNumber(*visitor.returnValues, name, formula.Evaluate(vars));
        return nullptr;
    // An unknown kind is logged and, if the node has a name, still defines the variable, with the
    // value 0.
    default:
        fw::logf("%s - %@ : %@", "UpdateInstance_Internal", QStringLiteral("unhandled set"), name);
        if (name.isEmpty())
            return nullptr;
        break;
    }
    StoreNumber(*visitor.variables, name, result);
    return nullptr;
}

// ---- conditional

bool TemplateConditionalNode::Holds(const fw::Dictionary* vars) const
{
    if (operands.empty() || operation < 0)
        return false;
    const float a = operands[0].Evaluate(vars);
    // The parity tests need only the first operand, so they are settled before the check for a
    // second one. The remainder is compared with 0, not 1, because -3 % 2 is -1 in C++ and -3 must
    // count as odd.
    if (operation == IfOdd || operation == IfEven) {
        const bool odd = (ToInt32(a) % 2) != 0;
        return operation == IfOdd ? odd : !odd;
    }
    if (operands.size() < 2)
        return false;
    const float b = operands[1].Evaluate(vars);
    switch (operation) {
    case IfEqual: return a == b;
    case IfNotEqual: return a != b;
    case IfGreater: return a > b;
    case IfLess: return a < b;
    case IfGreaterOrEqual: return a >= b;
    case IfLessOrEqual: return a <= b;
    default: return false;
    }
}

// When the condition fails the base method is not called, so nothing below this node is instanced
// by it and the caller gets null.
ObjectNode* TemplateConditionalNode::Instantiate(ObjectNode* parent, ObjectNode* existing, TemplateVisitor& visitor)
{
    if (!Holds(visitor.variables.get()))
        return nullptr;
    return TemplateObjectNode::Instantiate(parent, existing, visitor);
}

// ---- repeater

void TemplateRepeaterNode::InstantiateChildren(ObjectNode* target, ObjectNode*, TemplateVisitor& visitor)
{
    if (counter.isEmpty())
        return;
    // Both bounds are evaluated once, before the counter is first stored, so changes the children
    // make to variables cannot alter the number of passes.
    const int32_t lo = ToInt32(from.Evaluate(visitor.variables.get()));
    const int32_t hi = ToInt32(to.Evaluate(visitor.variables.get()));
    if (lo > hi)
        return;
    // Both ends count: 2 to 4 makes 3 passes. The 64-bit type holds the full int32 range, and a
    // 64-bit i can step past a hi of INT32_MAX and end the loop.
    const qint64 passes = qint64(hi) - qint64(lo) + 1;
    // The whole count is requested before the first pass, so a refused repeater makes no children
    // instead of a part of them.
    if (!visitor.limits->Spend(passes, "TemplateRepeaterNode::InstantiateChildren"))
        return;
    // Remembered so that an outer repeater or variable of the same name has its value back after
    // the loop.
    const fw::Value kept = visitor.variables->objectForKey(counter);
    for (qint64 i = lo; i <= hi; ++i) {
        StoreNumber(*visitor.variables, counter, float(i));
        TemplateObjectNode::InstantiateChildren(target, nullptr, visitor);
    }
    if (!kept.isNull())
        visitor.variables->setObject(kept, counter);
}

// ---- print

ObjectNode* TemplatePrintNode::UpdateInstance_Internal(ObjectNode*, TemplateVisitor& visitor)
{
    auto* c = visitor.variables->objectForKey(name).as<FormulaContainer>();
    if (c && c->formula())
        fw::logf("%s - %@ : %@, %f", "UpdateInstance_Internal", QStringLiteral("Variable"), name,
                 double(c->formula()->Evaluate(visitor.variables.get())));
    else
        fw::logf("%s - %@ : %@", "UpdateInstance_Internal", QStringLiteral("Variable '%s' is not defined"), name);
    return nullptr;
}

// ---- attributes

void TemplateAttributesNode::AddEntry(const QString& name, const QString& defaultvalue, const QString& min,
                                      const QString& max, const QString& editor, const QString& enumgroup,
                                      const QString& unique)
{
    TemplateAttributeEntry e;
    e.name = name;
    e.defaultvalue = defaultvalue.trimmed().toFloat();
    e.min = min.trimmed().toFloat();
    e.max = max.trimmed().toFloat();
    e.editor = editor;
    e.enumgroup = enumgroup;
    e.unique = unique;
    entries.push_back(e);
}

// Defines each declared attribute as a variable: the caller's argument if it holds a formula, else
// the default. The argument is evaluated against the arguments dictionary, not the template's
// variables, so it cannot refer to names the template defines itself.
ObjectNode* TemplateAttributesNode::UpdateInstance_Internal(ObjectNode*, TemplateVisitor& visitor)
{
    TemplateInstanceAttributes* record =
        visitor.instanceRoot ? fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(visitor.instanceRoot) : nullptr;
    for (const TemplateAttributeEntry& e : entries) {
        float value = e.defaultvalue;
        auto* arg = visitor.arguments->objectForKey(e.name).as<FormulaContainer>();
        if (arg && arg->formula())
            value = arg->formula()->Evaluate(visitor.arguments.get());
        StoreNumber(*visitor.variables, e.name, value);
        if (record) {
            TemplateAttribute a;
            a.name = e.name;
            // The record receives the declared default, not the value just stored in the
            // variables.
            a.defaultValue = e.defaultvalue;
            a.min = e.min;
            a.max = e.max;
            a.editor = e.editor;
            a.enumGroup = e.enumgroup;
            a.unique = e.unique;
            record->Add(a);
        }
    }
    return nullptr;
}

// ---- editor

void TemplateEditorNode::SetEntry(const QString& elementName, const fw::Ref<fw::Dictionary>& attributes)
{
    // A repeated element name replaces the earlier attributes and keeps its place in the order.
    for (auto& e : entries)
        if (e.first == elementName) {
            e.second = attributes;
            return;
        }
    entries.emplace_back(elementName, attributes);
}

ObjectNode* TemplateEditorNode::UpdateInstance_Internal(ObjectNode*, TemplateVisitor& visitor)
{
    if (!visitor.instanceRoot)
        return nullptr;
    if (TemplateInstanceAttributes* record =
            fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(visitor.instanceRoot))
        for (const auto& e : entries)
            record->SetEditorEntry(e.first, e.second);
    return nullptr;
}
