/*
 * Turns a template tree into scene nodes and updates the nodes of an earlier run in place.
 * Instantiate handles one template node and InstantiateChildren its children, calling each other
 * down the tree. They share the visitor's cursor, which points at the next old scene node still
 * open for matching, so each must leave it where the other expects it. The rest supplies what this
 * walk needs: numbers stored as formulas, transforms, the repeat budget and the visitor's starting
 * state.
 */
#include "Classes/3D/Templates/TemplateObjectNode.h"

#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/Base/FormulaContainer.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <limits>

// Changed by the constructor and destructor alone; being atomic, it stays exact when trees are
// built or destroyed on several threads.
std::atomic<int> TemplateObjectNode::liveTemplateNodeCount{0};

// ---- values

TemplateVector::TemplateVector(float cx, float cy, float cz)
    : x(TemplateValues::Constant(cx)), y(TemplateValues::Constant(cy)), z(TemplateValues::Constant(cz))
{
}

Vertex3f TemplateVector::Evaluate(const fw::Dictionary* variables) const
{
    return {x.Evaluate(variables), y.Evaluate(variables), z.Evaluate(variables)};
}

float TemplateValues::Evaluate(const pilFormula& formula, const fw::Dictionary* variables)
{
    return formula.Evaluate(variables);
}

pilFormula TemplateValues::Constant(float value)
{
    // The formula text has no literal for NaN or infinity, so they are written as divisions that
    // evaluate to them.
    if (std::isnan(value))
        return pilFormula(QStringLiteral("0/0"));
    if (std::isinf(value))
        return pilFormula(value > 0 ? QStringLiteral("1/0") : QStringLiteral("-1/0"));
    // Nine significant digits give the float back exactly; the language has no exponents.
    QString text = QString::number(double(value), 'g', 9);
    // Tiny or large values print with an exponent: 1e-7f gives 1.00000001e-07 and is printed again
    // in fixed notation. Forty-five decimals still leave a non-zero digit for the smallest float,
    // about 1.4e-45.
    if (text.contains('e'))
        text = QString::number(double(value), 'f', 45);
    return pilFormula(text);
}

// Wraps the number in a FormulaContainer, the same form AddFormulaVariablesFromDictionary stores,
// so readers of the dictionary meet one type.
void TemplateValues::StoreNumber(fw::Dictionary& variables, const QString& name, float value)
{
    auto c = fw::make<FormulaContainer>();
    c->initWithFormula(new pilFormula(Constant(value)));
    variables.setObject(c, name);
}

// Each axis of the result is the image of a unit axis: 90 degrees about 'z' gives xAxis (0, 1, 0)
// and yAxis (-1, 0, 0). Any letter other than 'x' or 'y' turns about z.
pilTransform3D<float> TemplateValues::RotationAbout(char axis, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    pilTransform3D<float> r;
    if (axis == 'x') {
        r.yAxis = {0, c, s};
        r.zAxis = {0, -s, c};
    } else if (axis == 'y') {
        r.xAxis = {c, 0, -s};
        r.zAxis = {s, 0, c};
    } else {
        r.xAxis = {c, s, 0};
        r.yAxis = {-s, c, 0};
    }
    return r;
}

int32_t TemplateValues::ToInt32(float value)
{
    // Tested before the cast, because converting an out-of-range float to an integer is undefined
    // in C++. The upper test is >= since 2147483648 is a float but 2147483647 is not. In range,
    // -2.7 becomes -2.
    if (std::isnan(value) || value >= 2147483648.0f || value < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// ---- transform

namespace {

float templateRadians(float degrees) { return float(double(degrees) * 0.017453292519943295); }

}  // namespace

pilTransform3D<float> TemplateTransform::ComputeMatrix(const fw::Dictionary* variables) const
{
    const Vertex3f p = pos.Evaluate(variables);
    const Vertex3f r = rot.Evaluate(variables);
    const float rx = templateRadians(r.x), ry = templateRadians(r.y), rz = templateRadians(r.z);
    pilTransform3D<float> m = pilTransform3D<float>::Translation(p);
    Vertex3f offset{};
    if (rotCenterSet) {
        const Vertex3f rc = rotCenter.Evaluate(variables);
        offset = {rc.x - p.x, rc.y - p.y, rc.z - p.z};
        // The matrix is still a pure translation, so adding rc - p moves it exactly onto the
        // rotation centre.
        m.translation = m.translation + m.TransformVector(offset);
    }
    // Each factor is multiplied on the right, so "xyz" gives Rx·Ry·Rz and a point is turned about
    // z first.
    for (QChar ch : rotOrder) {
        if (ch == 'x')
            m = m * TemplateValues::RotationAbout('x', rx);
        else if (ch == 'y')
            m = m * TemplateValues::RotationAbout('y', ry);
        else if (ch == 'z')
            m = m * TemplateValues::RotationAbout('z', rz);
    }
    // Takes the now rotated offset back off. With pos (1, 0, 0), centre (0, 0, 0) and 90 degrees
    // about z, the offset (-1, 0, 0) turns into (0, -1, 0) and the translation ends at (0, 1, 0).
    if (rotCenterSet)
        m.translation = m.translation - m.TransformVector(offset);
    return m;
}

// ---- limits and visitor

bool TemplateInstancingLimits::Spend(qint64 count, const char* operation)
{
    // An empty repeat costs nothing and succeeds even when the budget is used up.
    if (count <= 0)
        return true;
    // A request is granted whole or not at all. After 99990 repeats a request for 20 fails and
    // fills the budget, so a later request for 5 fails too.
    if (repeats + count > MaxRepeats) {
        fw::logf("%s - %@ : %i", operation, QStringLiteral("repeat budget of the instance exceeded"), int(std::min<qint64>(count, std::numeric_limits<int>::max())));
        repeats = MaxRepeats;
        return false;
    }
    repeats += count;
    return true;
}

// Null dictionaries are replaced by empty ones, so the instancing code can use them without a
// test. The limits start as the visitor's own; an included template's visitor has to be pointed at
// those of the including one.
TemplateObjectNodeVisitor_UpdateInstance::TemplateObjectNodeVisitor_UpdateInstance(
    DocumentHandle* document_, SceneNode* scene, ModelManager* manager, fw::Ref<fw::Dictionary> arguments_,
    fw::Ref<fw::Dictionary> variables_, bool flag, int32_t cache)
    : writeContext(scene),
      arguments(arguments_ ? arguments_ : fw::Dictionary::create()),
      variables(variables_ ? variables_ : fw::Dictionary::create()),
      modelManager(manager),
      document(document_),
      instancingFlag(flag),
      cacheType(cache),
      limits(&ownLimits)
{
}

bool TemplateObjectNodeVisitor_UpdateInstance::Visit(TemplateObjectNode& node)
{
    node.Instantiate(nullptr, nullptr, *this);
    return true;
}

// ---- node

TemplateObjectNode::TemplateObjectNode() { ++liveTemplateNodeCount; }

TemplateObjectNode::~TemplateObjectNode()
{
    // Children lose their parent pointer before they are destroyed, so none can reach this
    // half-destroyed node.
    for (auto& c : children)
        c->parent = nullptr;
    children.clear();
    --liveTemplateNodeCount;
}

TemplateConditionalNode* TemplateObjectNode::GetEnclosingConditional()
{
    return parent ? parent->GetEnclosingConditional() : nullptr;
}

int TemplateObjectNode::GetObjectNodeType(const TemplateVisitor&) const { return 0; }
int TemplateObjectNode::GetTemplateType() const { return 1; }
void TemplateObjectNode::Debug_Rec_Internal(TemplateObjectNodeVisitor_Debug&) {}

ObjectNode* TemplateObjectNode::CreateObjectNodeInstance(TemplateVisitor&) { return ObjectNode::Create(); }

void TemplateObjectNode::AddChild(TemplateObjectNode* child)
{
    // A second unique_ptr to the same child would delete it twice. The child must not be owned by
    // another node when it is passed in.
    if (!child || child->parent == this)
        return;
    child->parent = this;
    children.emplace_back(child);
}

int TemplateObjectNode::Debug()
{
    TemplateObjectNodeVisitor_Debug counter;
    Accept(counter);
    return counter.count;
}

void TemplateObjectNode::Debug_Rec(TemplateObjectNodeVisitor_Debug& counter)
{
    Debug_Rec_Internal(counter);
    ++counter.count;
    for (auto& c : children)
        c->Debug_Rec(counter);
}

void TemplateObjectNode::Accept(TemplateObjectNodeVisitor& visitor)
{
    // Parents are visited before their children; a false answer skips the subtree but not the
    // siblings.
    if (visitor.Visit(*this))
        for (auto& c : children)
            c->Accept(visitor);
}

void TemplateObjectNode::RemoveFrom(ObjectNode* parent, ObjectNode* from, TemplateVisitor& visitor)
{
    for (ObjectNode* n = from; n;) {
        // The successor is read first because the node is gone after Delete.
        ObjectNode* next = n->GetNext();
        visitor.writeContext.RemoveSubNode(parent, n);
        n->Delete();
        n = next;
    }
}

ObjectNode* TemplateObjectNode::Instantiate(ObjectNode* parent, ObjectNode* existing, TemplateVisitor& visitor)
{
    ObjectNode* saved = visitor.cursor;
    ObjectNode* fresh = nullptr;
    ObjectNode* candidate = nullptr;
    // A node of another type cannot be updated in place, so a new candidate is made; for kinds
    // without a scene node that candidate is null.
    if (existing && existing->GetType() == GetObjectNodeType(visitor))
        candidate = existing;
    else
        candidate = fresh = CreateObjectNodeInstance(visitor);
    ObjectNode* result = UpdateInstance_Internal(candidate, visitor);
    // The update may answer a different node or none, and the candidate made here would then have
    // no owner.
    if (fresh && fresh != result)
        fresh->Delete();
    if (result) {
        // The children are matched against the subnodes of this node, so the cursor descends to
        // the first of them.
        visitor.cursor = result->GetSubNodes().GetFirst();
        result->SetTemplateNode(this);
        InstantiateChildren(result, result, visitor);
    } else {
        // Without a scene node the children go directly into the parent and continue at the
        // parent's cursor. Passing null for the instanced node keeps them from removing siblings
        // that later children may still match.
        InstantiateChildren(parent, nullptr, visitor);
    }
    if (result && result != visitor.instanceRoot && !visitor.transformAlreadySet)
        visitor.writeContext.SetTransform(result, transform.ComputeMatrix(visitor.variables.get()));
    visitor.transformAlreadySet = false;
    if (result && result == parent)
        RemoveFrom(parent, visitor.cursor, visitor);
    // Restored only if the cursor descended; a kind without a node leaves it where its children
    // stopped.
    if (result)
        visitor.cursor = saved;
    return result;
}

void TemplateObjectNode::InstantiateChildren(ObjectNode* target, ObjectNode* instanced, TemplateVisitor& visitor)
{
    for (auto& owned : children) {
        TemplateObjectNode* child = owned.get();
        // The old nodes are used up, so whatever the child yields is appended.
        if (!visitor.cursor) {
            ObjectNode* fresh = child->CreateObjectNodeInstance(visitor);
            ObjectNode* node = child->Instantiate(target, fresh, visitor);
            if (node && target)
                visitor.writeContext.InsertSubNode(target, node);
            if (fresh && fresh != node)
                fresh->Delete();
        } else if (visitor.cursor->GetTemplateNode() == child) {
            ObjectNode* matched = visitor.cursor;
            ObjectNode* node = child->Instantiate(target, matched, visitor);
            visitor.cursor = matched->GetNext();
            // A kind that could not reuse its node made another: it goes before the stale one.
            if (node && node != matched && target)
                visitor.writeContext.InsertSubNodeBefore(target, node, matched);
        } else {
            // The cursor stays put, so the old node can still match a later child. Old nodes A, C
            // against children A, B, C: B is inserted before C, then C is reused. Old A, B, C
            // against A, C: a new C goes before B, and the old B and C are removed at the end.
            ObjectNode* fresh = child->CreateObjectNodeInstance(visitor);
            ObjectNode* node = child->Instantiate(target, fresh, visitor);
            if (fresh && fresh != node)
                fresh->Delete();
            if (node && target)
                visitor.writeContext.InsertSubNodeBefore(target, node, visitor.cursor);
        }
    }
    if (target && target == instanced)
        RemoveFrom(target, visitor.cursor, visitor);
}

// ---- variables from plain values

void AddFormulaVariablesFromDictionary(const fw::Dictionary& source, fw::Dictionary& target)
{
    for (const auto& entry : source) {
        const QString& key = entry.first;
        const fw::Value& value = entry.second;
        QString text;
        if (value.isString()) {
            // These two keys hold plain text that is not meant to be evaluated; any other string
            // is taken as formula text.
            if (key == QLatin1String("name") || key == QLatin1String("compositeString"))
                continue;
            text = value.toString();
        } else if (value.isNumber()) {
            if (value.type() == fw::Value::Type::Double) {
                text = QString::number(value.toDouble(), 'g', 15);
                // Formulas have no exponents, so 1e-07 is written as 0.000000100000000.
                if (text.contains('e'))
                    text = QString::number(value.toDouble(), 'f', 15);
            } else {
                text = QString::number(value.toInt());
            }
        } else {
            continue;
        }
        target.setObject(FormulaContainer::containerWithText(text), key);
    }
}
