#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

fw::Ref<fw::Dictionary> vars(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto d = fw::Dictionary::create();
    for (auto& [k, v] : entries)
        d->setObject(FormulaContainer::containerWithText(v), k);
    return d;
}

float eval(const QString& text, const fw::Dictionary* d = nullptr)
{
    pilFormula f(text);
    return f.Evaluate(d);
}

struct Case {
    const char* text;
    double expected;
};

}  // namespace

TEST(pilFormula, EvaluatesByTheLanguagesRules)
{
    const double pi = 3.14159265358979;
    const Case cases[] = {
        // precedence and associativity
        {"1+2*3+4", 11}, {"(1+2)*3", 9}, {"10-2-3", 5}, {"2^3^2", 64}, {"2*3^2", 18}, {"8/4/2", 1},
        // minus
        {"-3", -3}, {"2*-3", -6}, {"-2^2", -4}, {"-a*b", 0}, {"2^-1*3", 0.125}, {"2*-3+1", -5}, {"+5", 5},
        // functions and truncation
        {"~-2.7", -2}, {"int(2.9)", 2}, {"INT(-2.9)", -2}, {"~2.9", 2}, {"SIN(0)*2", 0}, {"~2.5*2", 4},
        {"SQRT 4", 2}, {"~-2.5+1", -1}, {"sqrt(16)+1", 5},
        // constants, case-insensitive; e is never a variable
        {"pi", pi}, {"Pi", pi}, {"e", 2.718281828}, {"dtor*180", pi}, {"sin(90*DTOR)", 1}, {"atan(1)*RTOD", 45},
        // the angle of a vector
        {"1?1", 45}, {"(-1)?0", 180}, {"(-1)?(-1)", 225}, {"-1?-1", -315}, {"-1?0", 0},
        // tokens
        {"1x", 1}, {"1.5e3", 1500}, {"1.5e-3", -1.5}, {"x1", 0}, {".5", 0.5}, {"2 #", 2},
        // groups and stray closers
        {"1+2)*3", 3}, {"()", 0}, {"(2", 2}, {"2(3)", 3}, {"1+2 3", 4}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eval(c.text), c.expected, 1e-5 * std::max(1.0, std::fabs(c.expected))) << c.text;

    EXPECT_GT(eval("0?1"), 90.f);
    EXPECT_LT(eval("0?1"), 90.01f);
    EXPECT_LT(eval("0?-1"), 270.f);
    EXPECT_GT(eval("0?-1"), 269.99f);
}

TEST(pilFormula, MissingOperandsCountAsZero)
{
    fw::LogCapture log;
    const Case cases[] = {{"2+", 2}, {"SIN", 0}, {"2+*3", 2}, {"COS()", 1}, {"2*-+3", 3}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(eval(c.text), float(c.expected)) << c.text;
}

TEST(pilFormula, VariablesAreFormulasOfTheDictionary)
{
    auto d = vars({{"width", "a*2"}, {"a", "5"}, {"Width", "100"}});
    EXPECT_FLOAT_EQ(eval("width/2", d.get()), 5.f);
    EXPECT_FLOAT_EQ(eval("Width/2", d.get()), 50.f);  // names are case-sensitive
    EXPECT_FLOAT_EQ(eval("width/2", nullptr), 0.f);
    EXPECT_FLOAT_EQ(eval("height + 1", d.get()), 1.f);
    // A dictionary value that is no formula container counts as absent.
    d->setObject(fw::Value(7), "seven");
    EXPECT_FLOAT_EQ(eval("seven", d.get()), 0.f);
}

TEST(pilFormula, CyclicVariablesEvaluateToZeroWithOneLine)
{
    fw::LogCapture log;
    auto d = vars({{"a", "b+1"}, {"b", "a+1"}, {"self", "self*2+3"}, {"w", "a+10"}, {"ok", "4"}});
    EXPECT_FLOAT_EQ(eval("self", d.get()), 0.f);
    EXPECT_EQ(log.count("Evaluate - cyclic variable : self"), 1);
    log.clear();
    EXPECT_FLOAT_EQ(eval("w", d.get()), 10.f);  // w itself is not on the cycle
    EXPECT_EQ(log.count("cyclic variable"), 1);
    EXPECT_FLOAT_EQ(eval("a + ok", d.get()), 4.f);
    // A seed that refers to itself does not recurse either.
    auto s = vars({{"seed", "seed+1"}});
    EXPECT_FLOAT_EQ(eval("PERLINNOISE1D(0)", s.get()), eval("PERLINNOISE1D(0)", vars({{"seed", "0"}}).get()));
}

TEST(pilFormula, PerlinNoiseIsAnIntegerHash)
{
    EXPECT_NEAR(eval("PERLINNOISE1D(0)"), 0.3981866f, 1e-7);
    EXPECT_NEAR(eval("PERLINNOISE1D(1)"), -0.2956675f, 1e-7);
    EXPECT_FLOAT_EQ(eval("PERLINNOISE1D(3)"), eval("PERLINNOISE1D(3)", vars({{"seed", "3827"}}).get()));
    EXPECT_FLOAT_EQ(eval("PERLINNOISE1D(3.9)"), eval("PERLINNOISE1D(3)"));
    EXPECT_NE(eval("PERLINNOISE1D(3)", vars({{"seed", "1"}}).get()), eval("PERLINNOISE1D(3)"));
    float huge = eval("perlinnoise1d(1e30)");
    EXPECT_GE(huge, -1.f);
    EXPECT_LE(huge, 1.f);
}

TEST(pilFormula, SyntaxErrorsLeaveNoRoot)
{
    fw::LogCapture log;
    pilFormula f("2 3");
    EXPECT_FALSE(f.HasRoot());
    EXPECT_EQ(f.Evaluate(nullptr), 0.f);
    EXPECT_TRUE(log.contains("Parse - Error while parsing expression : 2 3"));
    log.clear();
    // An error inside a group drops only the group; the text goes on after its ")".
    EXPECT_FLOAT_EQ(eval("(2 (4) 3)+1"), 1.f);
    EXPECT_EQ(log.count("Error while parsing expression"), 1);
    EXPECT_FLOAT_EQ(eval("5*(2 3)+1"), 1.f);
}

TEST(pilFormula, TextsBeyondThePoolOrDepthFailLikeSyntaxErrors)
{
    fw::LogCapture log;
    QString many = "1";
    for (int i = 0; i < 17000; ++i)
        many += "+1";  // 34,001 nodes
    pilFormula big(many);
    EXPECT_FALSE(big.HasRoot());
    EXPECT_EQ(big.GetPool().GetCount(), pilFormulaNodePool::MaxNodes);
    EXPECT_EQ(log.count("Parse - Error while parsing expression"), 1);

    QString fits = "1";
    for (int i = 0; i < 500; ++i)
        fits += "+1";
    EXPECT_FLOAT_EQ(pilFormula(fits).Evaluate(nullptr), 501.f);

    EXPECT_FALSE(pilFormula(QString(5000, '(') + "1").HasRoot());
    EXPECT_FALSE(pilFormula(QString(5000, '-') + "1").HasRoot());
}

TEST(pilFormula, PrintAndCopy)
{
    pilFormula f("1+2*3");
    EXPECT_EQ(f.Print(), "(1.000000+(2.000000*3.000000))");
    pilFormula copy(f);
    EXPECT_EQ(copy.Print(), f.Print());
    EXPECT_FLOAT_EQ(copy.Evaluate(nullptr), 7.f);
    EXPECT_EQ(pilFormula("-x").Print(), "(-x)");
    EXPECT_EQ(pilFormula("~sin(a)?b").Print(), "(~(sin(a))?b)");
    EXPECT_EQ(pilFormula("PERLINNOISE1D 2").Print(), "PerlinNoise1D(2.000000)");
    pilFormula piCopy(pilFormula("PI"));
    EXPECT_EQ(piCopy.Print(), "3.141593");
    EXPECT_FALSE(pilFormula(pilFormula("")).HasRoot());
    pilFormula assigned;
    assigned = f;
    EXPECT_EQ(assigned.Print(), f.Print());
}

TEST(pilFormula, TreeLinksAndPool)
{
    pilFormula f("1+2*3");
    auto* add = dynamic_cast<pilFormula::Addition*>(f.GetRoot());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetParent(), nullptr);
    auto* mul = dynamic_cast<pilFormula::Multiplication*>(add->GetRight());
    ASSERT_NE(mul, nullptr);
    EXPECT_EQ(mul->GetParent(), add);
    EXPECT_EQ(mul->GetLeft()->GetParent(), mul);
    EXPECT_EQ(f.GetPool().GetCount(), 5);
    pilFormula replaced("2(3)");  // the replaced operand stays in the pool
    EXPECT_EQ(replaced.GetPool().GetCount(), 2);
}
