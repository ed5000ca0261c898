// The stair shape definitions: reading the file into formula nodes and evaluating a shape's
// extensions against a stair's properties.

#include "Classes/Model/StairShapes.h"

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"

#include "Platform/Archive/XMLDocument.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <algorithm>

namespace {
// Gives an empty path, which readFromFile takes as no document: the definition then has no shapes
// and each index is out of bounds.
struct AbsentStairShapesSource final : IStairShapesSource {
    QString stairShapesPath() override
    {
        fw::logMissing("-[PathFactory fieStairShapesPath]");
        return {};
    }
};

const char* const kProcessTag = "-[FieStairShapeDefinition _processTag:context:]";
}  // namespace

IStairShapesSource& IStairShapesSource::absent()
{
    static AbsentStairShapesSource a;
    return a;
}

FW_SEAM_NAME(IStairShapesSource);

// ---------------------------------------------------------------------------
// Nodes

float SSENode::getValue(fw::Dictionary& variables) const
{
    // Children run in order and share one variable map, so a set must stand before the values that
    // read it. A set storing 3 followed by a value that doubles it gives 0 + 6 = 6.
    float sum = 0;
    for (const auto& n : _subNodes)
        sum += n->getValue(variables);
    return sum;
}

float SSENode::evaluate(const QString& formula, const fw::Dictionary& variables)
{
    // A formula without a root counts as 0, so it adds nothing to a sum and compares as 0 in a
    // condition.
    const pilFormula f(formula);
    return f.HasRoot() ? f.Evaluate(&variables) : 0.0f;
}

void SSENode::store(fw::Dictionary& variables, const QString& name, float value)
{
    auto c = fw::make<FormulaContainer>();
    // The number goes in as formula text. Nine significant digits are enough to bring a float back
    // unchanged: 0.1f is written as 0.100000001 and reads back as the same float. Fewer digits
    // could make the exact comparisons of the conditions fail.
    c->initWithFormula(new pilFormula(QString::number(double(value), 'g', 9)));
    // Trimming makes " w " and "w" the same variable; storing under a name in use replaces its
    // value.
    variables.setObject(fw::Value(fw::Ref<fw::Object>(c)), name.trimmed());
}

float SSENode_Set::getValue(fw::Dictionary& variables) const
{
    store(variables, _name, evaluate(_formulaString, variables));
    // Zero, so that an assignment does not change the sum its parent is building.
    return 0;
}

float SSENode_SetMin::getValue(fw::Dictionary& variables) const
{
    // Both formulas are evaluated before the store, so either may read the old value of the name
    // it sets: with 5 held and 3 as the other value, the name becomes 3.
    store(variables, _name, std::min(evaluate(_formulaString1, variables), evaluate(_formulaString2, variables)));
    return 0;
}

float SSENode_IfEqual::getValue(fw::Dictionary& variables) const
{
    // The comparison is on exact floats, with no tolerance. For 3 and 3, "ifgreaterorequal" holds
    // and "ifgreater" does not.
    const float a = evaluate(_formulaString1, variables);
    const float b = evaluate(_formulaString2, variables);
    bool holds = false;
    if (_tagname == QLatin1String("ifequal"))
        holds = a == b;
    else if (_tagname == QLatin1String("ifnequal"))
        holds = a != b;
    else if (_tagname == QLatin1String("ifgreater"))
        holds = a > b;
    else if (_tagname == QLatin1String("ifgreaterorequal"))
        holds = a >= b;
    else if (_tagname == QLatin1String("ifless"))
        holds = a < b;
    else if (_tagname == QLatin1String("iflessorequal"))
        holds = a <= b;
    else {
        fw::logf("%s - %@ : %@", "-[SSENode_IfEqual getValue:]", "unsupported tagname", _tagname);
        return 0;
    }
    // The children run only when the condition holds, so a set inside a failed condition leaves
    // the variables as they were.
    return holds ? SSENode::getValue(variables) : 0.0f;
}

void StairShapEntry::setOffset(std::unique_ptr<SSENode> node, const QString& name)
{
    // The pointer is taken before the move empties the unique_ptr. The sub nodes own the offset,
    // and the four fields only point at it, so they last no longer than the entry's sub nodes. A
    // repeated name moves the field to the newer node.
    const SSENode* kept = node.get();
    addSubNode(std::move(node));
    if (name == QLatin1String("wExtendNeg"))
        _wExtendNeg = kept;
    else if (name == QLatin1String("dExtendNeg"))
        _dExtendNeg = kept;
    else if (name == QLatin1String("wExtendPos"))
        _wExtendPos = kept;
    else if (name == QLatin1String("dExtendPos"))
        _dExtendPos = kept;
    else
        fw::logf("%s - %@ : %@", "-[StairShapEntry setOffset:forName:]", "name not supported", name);
}

// ---------------------------------------------------------------------------
// The definition

StairShapeDefinition& StairShapeDefinition::shared()
{
    static StairShapeDefinition definition;
    // Needed because the path starts empty: without the flag, an empty path from the source would
    // look as if it had been read already, and the failure would never be logged.
    static bool read = false;
    const QString path = fw::Seam<IStairShapesSource>::get().stairShapesPath();
    // A changed path replaces all shapes, so entries and flag lists obtained earlier must not be
    // kept across calls to this.
    if (!read || path != definition._path) {
        read = true;
        definition.readFromFile(path);
    }
    return definition;
}

void StairShapeDefinition::readFromFile(const QString& path)
{
    // Stored before parsing, so a file that cannot be read is not tried again on each call to
    // shared(), only when the path changes.
    _path = path;
    _subNodes.clear();
    fw::Ref<fw::XMLDocument> doc = path.isEmpty() ? nullptr : fw::XMLDocument::documentWithContentsOfFile(path);
    fw::Ref<fw::XMLElement> root = doc ? doc->rootElement() : nullptr;
    if (!root) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieStairShapeDefinition _addFromXML]", "xmldoc", path);
        return;
    }
    _processTag(*root, this, 0);
}

void StairShapeDefinition::readFromData(const QByteArray& xml)
{
    // With no path kept, shared() reads its file again on the next call if this is its instance
    // and the source names a path.
    _path.clear();
    _subNodes.clear();
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithData(xml);
    fw::Ref<fw::XMLElement> root = doc ? doc->rootElement() : nullptr;
    if (!root) {
        fw::logf("%s - %@ == NULL ( %@ )", "-[FieStairShapeDefinition _addFromXML]", "xmldoc", QString("(data)"));
        return;
    }
    _processTag(*root, this, 0);
}

// Turns one element into a node below "current", then passes the children on with "next" as their
// parent. Tags that only carry attributes return early, so elements nested in them are not read.
void StairShapeDefinition::_processTag(const fw::XMLElement& e, SSENode* current, int depth)
{
    // The root has depth 0, so elements at kMaxDepth are still read; anything deeper is dropped
    // with its whole subtree, which bounds the recursion.
    if (depth > kMaxDepth) {
        fw::logf("%s - %@ : %i", kProcessTag, "nesting deeper than", kMaxDepth);
        return;
    }
    const QString tag = e.name();
    const auto attribute = [&](const char* name, const char* logName) {
        const QString v = e.attributeForName(QString::fromLatin1(name));
        // Only a null string counts as missing; an empty but non-null one passes.
        if (v.isNull())
            fw::logf("%s - %@ == NULL", kProcessTag, logName);
        return v;
    };
    SSENode* next = current;
    if (tag == QLatin1String("shapes")) {
        next = this;
    } else if (tag == QLatin1String("shape")) {
        auto entry = std::make_unique<StairShapEntry>();
        // The raw pointer is taken first because the move hands ownership to the parent; the
        // children still need the node as their target.
        next = entry.get();
        current->addSubNode(std::move(entry));
    } else if (tag == QLatin1String("flag")) {
        const QString key = attribute("key", "keyNode");
        if (key.isNull())
            return;
        // Flags belong to a shape entry alone, so the cast fails for a flag inside an offset or a
        // condition.
        if (auto* entry = dynamic_cast<StairShapEntry*>(current))
            entry->addFlag(key);
        else
            fw::logf("%s - %@ : %@, %@", kProcessTag, "'flag' must be defined directly below 'shape'", key, "SSENode");
        return;
    } else if (tag == QLatin1String("value")) {
        const QString f = attribute("formula", "formulaNode");
        if (!f.isNull())
            current->addSubNode(std::make_unique<SSENode_Value>(f));
        return;
    } else if (tag == QLatin1String("set")) {
        const QString f = attribute("value", "formulaNode");
        // The name is looked up only once the formula is there, so a tag lacking both logs one
        // line, not two.
        const QString name = f.isNull() ? QString() : attribute("name", "nameNode");
        if (!f.isNull() && !name.isNull())
            current->addSubNode(std::make_unique<SSENode_Set>(name, f));
        return;
    } else if (tag == QLatin1String("setmin")) {
        const QString f1 = attribute("value1", "formulaNode1");
        const QString f2 = f1.isNull() ? QString() : attribute("value2", "formulaNode2");
        // Each lookup depends on the one before, so a non-null name proves that both formulas are
        // present too.
        const QString name = f2.isNull() ? QString() : attribute("name", "nameNode");
        if (!name.isNull())
            current->addSubNode(std::make_unique<SSENode_SetMin>(name, f1, f2));
        return;
    } else if (tag == QLatin1String("ifequal") || tag == QLatin1String("ifnequal") || tag == QLatin1String("ifgreater") ||
               tag == QLatin1String("ifgreaterorequal") || tag == QLatin1String("ifless") ||
               tag == QLatin1String("iflessorequal")) {
        const QString f1 = attribute("value1", "value1Node");
        const QString f2 = f1.isNull() ? QString() : attribute("value2", "value2Node");
        if (!f2.isNull()) {
            auto condition = std::make_unique<SSENode_IfEqual>(f1, f2, tag);
            next = condition.get();
            current->addSubNode(std::move(condition));
        }
    } else if (tag == QLatin1String("offset")) {
        const QString name = attribute("name", "nameNode");
        auto* entry = dynamic_cast<StairShapEntry*>(current);
        if (!name.isNull() && entry) {
            auto offset = std::make_unique<SSENode>();
            next = offset.get();
            entry->setOffset(std::move(offset), name);
        } else if (!name.isNull()) {
            fw::logf("%s - %@ : %@, %@", kProcessTag, "'offset' must be defined directly below 'shape'", name, "SSENode");
        }
    } else {
        // The children of an unknown tag are still read and join the current node, as if the tag
        // were not there.
        fw::logf("%s - %@ : %@", kProcessTag, "unsupported tag", tag);
    }
    for (const fw::Ref<fw::XMLElement>& child : e.childElements())
        _processTag(*child, next, depth + 1);
}

const QStringList* StairShapeDefinition::flagsForShapeIndex(int index) const
{
    if (index < 0 || index >= shapeCount()) {
        fw::logf("%s - %@ : %i, %i", "-[FieStairShapeDefinition flagsForShapeIndex:]", "index out of bounds", index,
                 shapeCount());
        return nullptr;
    }
    // The index is the position among the definition's direct sub nodes. Another node directly
    // below the root, such as a set, takes an index as well; the cast then fails and the result is
    // null.
    const auto* entry = dynamic_cast<const StairShapEntry*>(_subNodes[size_t(index)].get());
    return entry ? &entry->flags() : nullptr;
}

void StairShapeDefinition::fetchForIndex(int index, StairShapeExtensions& out, const fw::Dictionary& properties) const
{
    if (index < 0 || index >= shapeCount()) {
        fw::logf("%s - %@ : %i, %i",
                 "-[FieStairShapeDefinition fetchForIndex:wExtendNeg:dExtendNeg:wExtendPos:dExtendPos:properties:]",
                 "index out of bounds", index, shapeCount());
        // Here, and for a node that is not a shape, "out" keeps what it held, so the caller must
        // give it usable values beforehand.
        return;
    }
    const auto* entry = dynamic_cast<const StairShapEntry*>(_subNodes[size_t(index)].get());
    if (!entry)
        return;
    // Only numbers are visible to the formulas.
    fw::Dictionary variables;
    // The numbers are copied into a map of their own, so sets made by the formulas never reach the
    // stair's properties.
    for (const auto& [key, value] : properties.entries())
        if (value.isNumber())
            store(variables, key, value.toFloat());
    // One map for the four: what an earlier extension sets, a later one reads.
    const auto value = [&](const SSENode* n) { return n ? n->getValue(variables) : 0.0f; };
    // The order of these four calls matters: a variable set in "wExtendNeg" is seen by the other
    // three, one set in "dExtendPos" by none of them. An offset the shape lacks gives 0. Only the
    // offsets are evaluated, so other nodes directly below the shape have no effect here.
    out.wExtendNeg = value(entry->wExtendNeg());
    out.dExtendNeg = value(entry->dExtendNeg());
    out.wExtendPos = value(entry->wExtendPos());
    out.dExtendPos = value(entry->dExtendPos());
}
