/*
 * Holds the parsed form of the control nodes. Formulas are stored unevaluated and are worked out
 * against the visitor's variables during instancing, which leaves these members unchanged, so one
 * tree can serve instances with different values. Nodes differ in the base method they override:
 * Instantiate to skip a subtree, InstantiateChildren to repeat one, UpdateInstance_Internal to
 * read or store values.
 */
#pragma once
// The template nodes that steer instancing without a scene node of their own: set,
// conditional, repeater, print, attributes and editor.

#include "Classes/3D/Templates/TemplateObjectNode.h"
#include "Classes/3D/Templates/TemplateSeams.h"

// Computes one number and stores it under name. The payload is private and filled through the
// setters, each of which discards the previous payload, so a node holds the data of one kind at a
// time.
class TemplateSetNode : public TemplateVirtualObjectNode {
public:
    enum Kind { None = 0, Set = 1, SetMin = 2, SetMax = 3, SetRound = 4, AngleBetweenVectors = 5, VectorLength = 6,
                SetReturn = 7 };
    QString GetTypeName() const override { return QStringLiteral("SetNode"); }
    int GetTemplateType() const override { return 10; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;

    void ClearPayload();
    // Keeps the formula only for Set, SetRound and SetReturn; the list of SetMin and SetMax can be
    // filled only through SetFormulaText.
    void SetFormula(int kind, const pilFormula& formula);
    void SetFormulaText(int kind, const QString& text);
    void SetVector(int kind, const TemplateVector& vector);
    void SetVectorPair(int kind, const TemplateVector& first, const TemplateVector& second);

    QString name;
    int kind = None;

private:
    // Which of these is used depends on kind: formula for Set, SetRound and SetReturn, list for
    // SetMin and SetMax, first for VectorLength, and first with second for AngleBetweenVectors.
    pilFormula formula;
    std::vector<pilFormula> list;
    TemplateVector first, second;
};

// Gates its subtree on a comparison of operands. IfOdd and IfEven read one operand, the other
// operations two; with too few, or with the initial operation of -1, the condition does not hold.
class TemplateConditionalNode : public TemplateVirtualObjectNode {
public:
    enum Operation { IfOdd = 0, IfEven = 1, IfEqual = 2, IfNotEqual = 3, IfGreater = 4, IfLess = 5,
                     IfGreaterOrEqual = 6, IfLessOrEqual = 7 };
    QString GetTypeName() const override { return QStringLiteral("ConditionalNode"); }
    int GetTemplateType() const override { return 4; }
    TemplateConditionalNode* GetEnclosingConditional() override { return this; }
    ObjectNode* Instantiate(ObjectNode* parent, ObjectNode* existing, TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode*, TemplateVisitor&) override { return nullptr; }
    // Whether the operation holds with the variables; false without operands.
    bool Holds(const fw::Dictionary* variables) const;

    int operation = -1;
    std::vector<pilFormula> operands;
};

// Instances its children once for each whole number from from to to, both included, with counter
// set to that number. A from above to gives no pass.
class TemplateRepeaterNode : public TemplateVirtualObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("RepeaterNode"); }
    int GetTemplateType() const override { return 6; }
    ObjectNode* UpdateInstance_Internal(ObjectNode*, TemplateVisitor&) override { return nullptr; }
    void InstantiateChildren(ObjectNode* target, ObjectNode* instanced, TemplateVisitor& visitor) override;

    QString counter;  // empty: the node was read outside a data section and repeats nothing
    pilFormula from, to;
};

// Logs the value of the variable called name, for template debugging; it changes no variable.
class TemplatePrintNode : public TemplateVirtualObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("PrintNode"); }
    int GetTemplateType() const override { return 22; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    QString name;
};

// One declared attribute. The numbers are fixed when the entry is added, so they cannot depend on
// variables.
struct TemplateAttributeEntry {
    QString name, editor, enumgroup, unique;
    float defaultvalue = 0, min = 0, max = 0;
};

class TemplateAttributesNode : public TemplateVirtualObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("AttributesNode"); }
    int GetTemplateType() const override { return 8; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    // Absent strings are null; the three numbers are their strings' float values (0 when absent).
    void AddEntry(const QString& name, const QString& defaultvalue, const QString& min, const QString& max,
                  const QString& editor, const QString& enumgroup, const QString& unique);
    const std::vector<TemplateAttributeEntry>& Entries() const { return entries; }

private:
    std::vector<TemplateAttributeEntry> entries;
};

// Passes editor entries, keyed by element name, to the attribute record of the instance root. It
// has no effect on an instancing without such a root.
class TemplateEditorNode : public TemplateVirtualObjectNode {
public:
    QString GetTypeName() const override { return QStringLiteral("EditorNode"); }
    int GetObjectNodeType(const TemplateVisitor&) const override { return 0; }
    int GetTemplateType() const override { return 1; }
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    void SetEntry(const QString& elementName, const fw::Ref<fw::Dictionary>& attributes);
    const std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>>& Entries() const { return entries; }

private:
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> entries;
};
