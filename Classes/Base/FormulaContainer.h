#pragma once
// A reference-counted owner of one formula, so that formulas can be values of dictionaries
// (the variable dictionary of a formula, template attributes).

#include "Platform/Core/Object.h"

class pilFormula;

class FormulaContainer : public fw::Object {
    FW_OBJECT(FormulaContainer, fw::Object)
public:
    FormulaContainer() = default;
    ~FormulaContainer() override;

    // Takes ownership of the formula.
    FormulaContainer* initWithFormula(pilFormula* formula);
    pilFormula* formula() const { return _formula; }

    // A container owning a formula parsed from the text.
    static fw::Ref<FormulaContainer> containerWithText(const QString& text);

    QString description() const override;

private:
    pilFormula* _formula = nullptr;
};
