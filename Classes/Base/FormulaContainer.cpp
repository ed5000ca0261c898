/*
 * Owns one formula, freeing it on replacement and on destruction.
 */
#include "Classes/Base/FormulaContainer.h"

#include "Classes/Base/pilFormula.h"

FW_DEFINE_CLASS(FormulaContainer, fw::Object, fw::NotArchivable)

FormulaContainer::~FormulaContainer()
{
    delete _formula;
}

FormulaContainer* FormulaContainer::initWithFormula(pilFormula* formula)
{
    // Passing the formula already held must not delete it, since the pointer is stored again
    // below. Null empties the container, and description() then answers a null string.
    if (_formula != formula)
        delete _formula;
    _formula = formula;
    // The container may already be a variable of a dictionary that formulas have resolved.
    pilFormulaProgram::InvalidateAllResolutions();
    return this;
}

fw::Ref<FormulaContainer> FormulaContainer::containerWithText(const QString& text)
{
    auto c = fw::make<FormulaContainer>();
    c->initWithFormula(new pilFormula(text));
    return c;
}

QString FormulaContainer::description() const
{
    return _formula ? _formula->Print() : QString();
}
