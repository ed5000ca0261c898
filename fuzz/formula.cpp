// The formula parser and evaluator on arbitrary text, with a few variables that refer to
// each other (including a cycle), and the print-and-copy round trip.

#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fw::LogCapture quiet;
    static fw::Ref<fw::Dictionary> vars = [] {
        auto d = fw::Dictionary::create();
        d->setObject(FormulaContainer::containerWithText("b*2+1"), "a");
        d->setObject(FormulaContainer::containerWithText("a-1"), "b");
        d->setObject(FormulaContainer::containerWithText("3"), "width");
        d->setObject(FormulaContainer::containerWithText("width+1"), "seed");
        return d;
    }();
    quiet.clear();
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    pilFormula f(text);
    (void)f.Evaluate(vars.get());
    pilFormula copy(f);
    (void)copy.Evaluate(vars.get());
    // After one round through its print form a formula prints the same again.
    pilFormula again(copy);
    if (again.Print() != copy.Print())
        std::abort();
    // A variable that is the fuzzed text itself, so that it may refer to itself.
    auto self = fw::Dictionary::create();
    self->setObject(FormulaContainer::containerWithText(text), "x");
    self->setObject(FormulaContainer::containerWithText(text), "seed");
    (void)f.Evaluate(self.get());
    return 0;
}
