#pragma once
// A node of a parsed formula. Nodes are owned by their formula's node pool alone; they never
// delete their operands.

#include <QtCore/QString>

namespace fw {
class Dictionary;
}

class pilFormulaNode {
public:
    pilFormulaNode() = default;
    pilFormulaNode(const pilFormulaNode&) = delete;
    pilFormulaNode& operator=(const pilFormulaNode&) = delete;
    virtual ~pilFormulaNode();

    virtual bool IsOperator() const { return false; }
    virtual QString Print() const = 0;
    virtual float Evaluate(const fw::Dictionary* variables) const = 0;

    pilFormulaNode* GetParent() const { return parent; }

protected:
    friend class pilFormula;
    // Makes this node the parent of a new operand, and lets go of the old one.
    void adopt(pilFormulaNode*& slot, pilFormulaNode* node);
    static float valueOf(const pilFormulaNode* n, const fw::Dictionary* variables)
    {
        return n ? n->Evaluate(variables) : 0.0f;
    }
    static QString printOf(const pilFormulaNode* n) { return n ? n->Print() : QString(); }

    pilFormulaNode* parent = nullptr;
};
