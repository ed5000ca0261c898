/*
 * Pins down the formula language, from its parsing rules to its compiled evaluation. A pilFormula
 * turns text into a tree of pooled nodes and a program; names stand for FormulaContainer entries
 * of the dictionary given to Evaluate, which are formulas worked out against that same dictionary.
 * The tree's own Evaluate is the yardstick for the program. Resolved names are kept between calls,
 * so some tests change or swap dictionaries and expect the new value at once.
 */
#include "Classes/Base/FormulaContainer.h"
#include "Classes/Base/pilFormula.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Each value is formula text, not a number, so an entry can name other entries, as width does with
// a*2.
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

// Odd input still gives a value here. An operand can take the place of the one before it, so 2(3)
// is 3 and 1+2 3 is 1+3; a stray closer ends the text, so 1+2)*3 is 3. Number literals take no
// signed exponent: 1.5e-3 reads as 1.5 minus 3.
TEST(pilFormula, EvaluatesByTheLanguagesRules)
{
    const double pi = 3.14159265358979;
    // Powers group from the left: 2^3^2 is 8^2 = 64, not 2^9. A minus covers the powers and
    // products after it but stops at a sum, so 2^-1*3 is 2^-(1*3) = 0.125 while 2*-3+1 is -5;
    // -1?-1 is likewise the negated angle 315. Truncation goes towards zero and binds tighter than
    // a product: ~2.5*2 is 2*2.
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
        {"1?-0.0000001", 0},  // just below the x axis: 360 is brought back to 0
        // tokens
        {"1x", 1}, {"1.5e3", 1500}, {"1.5e-3", -1.5}, {"x1", 0}, {".5", 0.5}, {"2 #", 2},
        {"PI\n*2", 0},  // only blanks and tabs are trimmed: "PI\n" is a variable
        // groups and stray closers
        {"1+2)*3", 3}, {"()", 0}, {"(2", 2}, {"2(3)", 3}, {"1+2 3", 4}, {"", 0},
    };
    // Evaluate returns a float, so the tolerance grows with the size: 0.015 for 1500, but not less
    // than 1e-5.
    for (const Case& c : cases)
        EXPECT_NEAR(eval(c.text), c.expected, 1e-5 * std::max(1.0, std::fabs(c.expected))) << c.text;

    // Not a number in, not a number out, as for every other operator.
    auto d = vars({{"b", "-2"}, {"c", "0.25"}});
    // With b = -2 and c = 0.25 the power has no real value, so the last two texts feed a NaN into
    // the angle through variables.
    for (const char* text : {"1?(0/0)", "(0/0)?1", "(0/0)?(0/0)", "(1/0)?(1/0)", "(-1/0)?(1/0)", "a?-b^c", "-b^c?1"})
        EXPECT_TRUE(std::isnan(eval(text, d.get()))) << text << " gives " << eval(text, d.get());

    // On the y axis the angle is not exact: both results lean to the side of negative x, just over
    // 90 and just under 270.
    EXPECT_GT(eval("0?1"), 90.f);
    EXPECT_LT(eval("0?1"), 90.01f);
    EXPECT_LT(eval("0?-1"), 270.f);
    EXPECT_GT(eval("0?-1"), 269.99f);
}

TEST(pilFormula, MissingOperandsCountAsZero)
{
    fw::LogCapture log;
    // A gap counts as zero where it stands: 2+*3 is 2+(0*3), and 2*-+3 is (2*-0)+3 = 3.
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
    // The whole name becomes 0; putting zero only for the inner self would give 0*2+3 = 3.
    EXPECT_FLOAT_EQ(eval("self", d.get()), 0.f);
    EXPECT_EQ(log.count("Evaluate - cyclic variable : self"), 1);
    log.clear();
    // a and b lead back to each other, so a counts as 0 and w is 0+10. Stopping only at the second
    // a would make a equal to 2 and w 12.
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
    // 1e30 does not fit 64 bits, and C++ leaves such a float to integer conversion undefined; the
    // result still has to lie within -1 to 1.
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
    // The dropped group leaves a gap that counts as zero: 5*0+1.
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
    // The count stops at the limit: nodes made before the failure stay in the pool although there
    // is no root.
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

namespace {

// Compares bits, so 0 and -0 differ, which == would not show. NaNs match each other whatever their
// bits, because == would fail on them.
bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The compiled evaluation must give the tree's value to the last bit, whatever was folded or
// fused, for numbers, variables that are numbers or further formulas, absent names and noise.
TEST(pilFormula, CompiledEvaluationGivesTheTreesValueExactly)
{
    fw::LogCapture log;
    const char* texts[] = {
        "a+b", "a*b+c*d", "a*b*c*d", "(a+b)*(c-d)/e", "a-b-c", "a/b/c", "2-a", "2/a", "2^a", "2?a", "a?2",
        "a?b", "a^b", "sin(a)*cos(b)", "sqrt(a*a+b*b)", "sin(cos(sqrt(a)))", "a^2", "b^2+c^2", "(a*3)^2",
        "x^2", "tiny^2", "huge^2", "neg^2", "nan^2", "inf^2", "zero^2", "-zero^2", "a^3", "a^0.5", "2^-1*a",
        "-a", "-a*b", "-(a*b)", "-2^2+a", "~-a", "int(b*7.3)", "~(a/b)", "tan(a)+asin(0.5)-acos(b/4)+atan(c)",
        "SIN(1)*2+a", "PI*a", "DTOR*a*RTOD", "a*(2+3)", "(2+3)*a", "1+2*3+a", "formula*2", "formula+formula",
        "deep+1", "absent*3+1", "empty+2", "(a)", "((a+b))", "a+", "+a", "COS()", "PERLINNOISE1D(a*10)",
        "PERLINNOISE1D(3)+PERLINNOISE1D(b)", "x?y", "(0-a)?b", "a?(0-b)", "1/zero", "-1/zero", "zero/zero",
        "sqrt(neg)", "huge*huge", "nan+1", "inf-inf", "a?nan", "nan?a", "inf?inf", "a?-neg^c",
        "x0+x1+x2+x3+x4+x5+x6+x7+x8+x9+x10+x11+x12+x13+x14+x15+x16+x17+x18+x19+x20+x21+x22+x23+x24+x25+x26+x27+x28+x29+x30+x31",
    };
    // Some values aim at the edges of float: huge^2 is 9e38, over the limit of about 3.4e38, and
    // nan and inf come from divisions by zero. The entry named empty is a formula without text.
    auto d = vars({{"a", "1.37"}, {"b", "2.5"}, {"c", "-0.75"}, {"d", "3"}, {"e", "7"}, {"x", "0.1"}, {"y", "-0.3"},
                   {"tiny", "1e-30"}, {"huge", "3e19"}, {"neg", "-1.7"}, {"zero", "0"}, {"nan", "0/0"}, {"inf", "1/0"},
                   {"formula", "a*b-c"}, {"deep", "formula^2+a"}, {"empty", ""}});
    for (int i = 0; i < 32; ++i)
        d->setObject(FormulaContainer::containerWithText(QString::number(i * 0.37 - 3)), QString("x%1").arg(i));
    // A copy, so that d keeps no seed. Noise is then compared without a seed entry, with one that
    // is itself a formula (2.5*5 = 12.5), and without a dictionary.
    auto seeded = d->copy();
    seeded->setObject(FormulaContainer::containerWithText("b*5"), "seed");
    for (const char* t : texts) {
        pilFormula f(t);
        const fw::Dictionary* dicts[] = {d.get(), seeded.get(), nullptr};
        for (const fw::Dictionary* dict : dicts) {
            const float tree = f.HasRoot() ? f.GetRoot()->Evaluate(dict) : 0.0f;
            for (int pass = 0; pass < 2; ++pass)  // resolving, then resolved
                EXPECT_TRUE(sameFloat(f.Evaluate(dict), tree)) << t << " pass " << pass << ": " << f.Evaluate(dict)
                                                               << " against " << tree;
        }
    }
}

TEST(pilFormula, ConstantSubtreesAreFoldedAndVariablesGetOneSlotEach)
{
    struct Shape {
        const char* text;
        bool constant;
        int steps;
        int variables;
    };
    // Step counts depend on which operations are fused, so a change there moves these numbers even
    // when the values stay right. A constant formula has no steps, and the noise call counts one
    // variable, its seed, though the text names none.
    const Shape shapes[] = {
        {"SIN(1)*2+3", true, 0, 0},
        {"", true, 0, 0},
        {"x", false, 1, 1},
        {"x*(2+3)", false, 1, 1},      // one step: the variable times the folded 5
        {"(2+3)*x", false, 2, 1},      // the variable, then the product with 5 on the left
        {"x+y*x+x", false, 4, 2},      // x; y*x in one step; the sum; + x. Names share a slot
        {"PERLINNOISE1D(3)", false, 2, 1},  // noise reads the seed: never folded
        {"-(2*PI)", true, 0, 0},
    };
    for (const Shape& s : shapes) {
        pilFormula f(s.text);
        EXPECT_EQ(f.GetProgram().IsConstant(), s.constant) << s.text;
        EXPECT_EQ(f.GetProgram().StepCount(), s.steps) << s.text;
        EXPECT_EQ(int(f.GetProgram().VariableNames().size()), s.variables) << s.text;
    }
    EXPECT_FLOAT_EQ(pilFormula("-(2*PI)").GetProgram().ConstantValue(), -6.2831855f);
}

// Variables are resolved once per dictionary; every change of what a name stands for is seen.
TEST(pilFormula, ResolvedVariablesFollowEveryChange)
{
    auto d = vars({{"w", "3"}, {"h", "w+1"}});
    pilFormula f("w*2+h");
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 10.f);
    d->setObject(FormulaContainer::containerWithText("5"), "w");  // replaced
    // h reads w as well, so both parts move: 5*2+6.
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 16.f);
    d->removeObjectForKey("h");
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 10.f);
    d->setObject(FormulaContainer::containerWithText("1"), "h");
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 11.f);
    auto* w = dynamic_cast<FormulaContainer*>(d->objectForKey("w").toObject());
    ASSERT_TRUE(w);
    // From here to the next setObject nothing is written to d itself; the change is inside the
    // container, so watching the dictionary alone would miss it.
    w->initWithFormula(new pilFormula("7"));  // the container gets another formula
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 15.f);
    *w->formula() = pilFormula("w0");  // the formula changes in place, now reading a variable
    d->setObject(FormulaContainer::containerWithText("0.5"), "w0");
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 2.f);
    d->removeAllObjects();
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 0.f);
    d->setDictionary(*vars({{"w", "1"}, {"h", "1"}}));
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 3.f);

    // Another dictionary, and dictionaries made and dropped in turn (perhaps at one address).
    EXPECT_FLOAT_EQ(f.Evaluate(vars({{"w", "2"}}).get()), 4.f);
    // Each round drops its dictionary, and h is absent, so the result is w*2 alone. A name still
    // resolved for an earlier dictionary would show as the value of another round.
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(f.Evaluate(vars({{"w", QString::number(i).toUtf8().constData()}}).get()), 2.f * i) << i;
    EXPECT_FLOAT_EQ(f.Evaluate(d.get()), 3.f);
}

TEST(pilFormula, EveryWriteOfADictionaryGivesItANewStamp)
{
    auto d = vars({{"a", "1"}, {"b", "2"}});
    auto other = vars({{"a", "1"}, {"b", "2"}});
    EXPECT_NE(d->stamp(), other->stamp());
    // The rows run in order on one dictionary: the first makes the entry c that later ones
    // overwrite and remove, and the y from "set dictionary" gives "remove all" something to
    // remove.
    const std::pair<const char*, std::function<void(fw::Dictionary&)>> writes[] = {
        {"set new", [](fw::Dictionary& x) { x.setObject(fw::Value(1), "c"); }},
        {"set existing", [](fw::Dictionary& x) { x.setObject(fw::Value(2), "c"); }},
        {"set by key-value coding", [](fw::Dictionary& x) { x.setValueForKey(fw::Value(3), "c"); }},
        {"remove", [](fw::Dictionary& x) { x.removeObjectForKey("c"); }},
        {"add entries", [](fw::Dictionary& x) { x.addEntriesFromDictionary(*fw::Dictionary::create({{"z", 1}})); }},
        {"set dictionary", [](fw::Dictionary& x) { x.setDictionary(*fw::Dictionary::create({{"y", 1}})); }},
        {"remove all", [](fw::Dictionary& x) { x.removeAllObjects(); }},
    };
    for (const auto& [name, write] : writes) {
        const quint64 before = d->stamp();
        write(*d);
        EXPECT_NE(d->stamp(), before) << name;
    }
    const quint64 now = d->stamp();
    (void)d->objectForKey("y");
    (void)d->allKeys();
    // Reads and a removal that finds nothing leave the stamp alone, as no name has come to mean
    // anything else.
    d->removeObjectForKey("absent");
    EXPECT_EQ(d->stamp(), now);
    EXPECT_NE(d->copy()->stamp(), now);
}

// Threads that evaluate one formula against different dictionaries each get their own values.
TEST(pilFormula, ConcurrentEvaluationsWithDifferentDictionaries)
{
    pilFormula f("a*b+c+SQRT(a)");
    std::vector<fw::Ref<fw::Dictionary>> dicts;
    std::vector<float> expected;
    for (int i = 0; i < 4; ++i) {
        const std::string a = std::to_string(i + 1), b = std::to_string(2 * i + 3), c = std::to_string(i * i);
        dicts.push_back(vars({{"a", a.c_str()}, {"b", b.c_str()}, {"c", c.c_str()}}));
        // Uses float steps in the formula's order, because the comparison below is by bits. For i
        // = 1 it is 2*5+1+sqrt(2), about 12.414.
        expected.push_back(float(i + 1) * float(2 * i + 3) + float(i * i) + std::sqrt(float(i + 1)));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it; the references to f, dicts and expected
    // hold because the threads are joined before those go.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20000; ++k) {
                // Each thread starts at a different dictionary and moves on at each step, so the
                // shared formula has to switch between them throughout.
                const size_t i = size_t((t + k) % 4);
                if (!sameFloat(f.Evaluate(dicts[i].get()), expected[i]))
                    ++wrong;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
