#pragma once
// The evaluation form of a parsed formula: the tree flattened into a list of steps for a small
// stack machine, with the subtrees that need no variables already computed, and every variable
// name given a slot. Slots are looked up in the variable dictionary once and looked up again only
// when the dictionary or a formula container changes.
//
// Folding and evaluation use the same single-precision operations as the tree's nodes, in the
// same order, so the values are the tree's to the last bit.

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {
class Dictionary;
}
class pilFormula;
class pilFormulaNode;

class pilFormulaProgram {
public:
    pilFormulaProgram();
    pilFormulaProgram(const pilFormulaProgram&) = delete;
    pilFormulaProgram& operator=(const pilFormulaProgram&) = delete;
    ~pilFormulaProgram();

    // Builds the steps from a tree (null: the constant 0).
    void Compile(const pilFormulaNode* root);
    void swap(pilFormulaProgram& o) noexcept;

    // A program that reads no variable (and no seed) is one constant.
    bool IsConstant() const { return names_.empty(); }
    float ConstantValue() const { return constant_; }
    int StepCount() const { return code_.empty() ? 0 : int(code_.size()) - 1; }
    const std::vector<QString>& VariableNames() const { return names_; }

    // Runs the program for its formula. Run is the entry of a formula that is not being
    // evaluated yet: when a variable refers to a further formula it goes through the formula's
    // cycle guard. RunGuarded runs inside that guard.
    float Run(const fw::Dictionary* variables, const pilFormula* owner) const;
    float RunGuarded(const fw::Dictionary* variables) const;

    // Every formula container or formula that changes in place calls this, so that no slot
    // keeps what it resolved before.
    static void InvalidateAllResolutions();

    enum Op : std::uint8_t;
    struct Step {
        Op op;
        std::int32_t slot;   // variable slot of the step, or -1
        std::int32_t slot2;  // second variable slot, or -1
        float value;         // constant operand of the step
    };
    struct Resolution;

private:
    struct Operand;
    struct View;
    Operand compileNode(const pilFormulaNode* node, int& depth);
    void push(Op op, std::int32_t slot, float value, int& depth, int change, std::int32_t slot2 = -1);
    std::int32_t slotOf(const QString& name);
    bool runOnNumbers(const fw::Dictionary* variables, float& out) const;
    [[gnu::noinline]] float runResolving(const fw::Dictionary* variables, const pilFormula* owner) const;
    bool acquire(const fw::Dictionary* variables, View& view) const;
    bool stillValid(const View& view) const;
    float evaluate(const fw::Dictionary* variables, const View& view) const;

    std::vector<Step> code_;
    std::vector<QString> names_;  // by slot
    std::int32_t seedSlot_ = -1;  // slot of "seed" when the program makes noise
    int stackNeed_ = 0;
    float constant_ = 0.0f;
    std::unique_ptr<Resolution> resolution_;
};
