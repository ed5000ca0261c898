#pragma once
// The arithmetic expression language of model templates and stair shapes. A text is parsed
// once into a tree of pool-owned nodes and evaluated in single precision against a dictionary
// from variable names to FormulaContainer objects (each holding a further formula).
//
// Operators, tightest first: "^" and "?" (direction angle of a vector, in degrees), then "*" "/",
// then "+" "-", all left-associative within a group; a leading "-" negates what follows at "+"
// strength. Functions SIN COS TAN ASIN ACOS ATAN SQRT INT PERLINNOISE1D and "~" (truncation) apply
// to the next operand; constants DTOR RTOD PI E. A failed parse leaves no root, which counts as 0.

#include "Classes/Base/pilFormulaNode.h"
#include "Classes/Base/pilFormulaNodePool.h"
#include "Classes/Base/pilFormulaProgram.h"

#include <atomic>

class pilFormula {
public:
    using Node = pilFormulaNode;

    class Value : public Node {
    public:
        explicit Value(float v) : value(v) {}
        QString Print() const override;
        float Evaluate(const fw::Dictionary*) const override { return value; }
        float GetValue() const { return value; }

    private:
        float value;
    };

    class Variable : public Node {
    public:
        explicit Variable(const QString& n);
        QString Print() const override { return name; }
        float Evaluate(const fw::Dictionary* variables) const override;
        const QString& GetName() const { return name; }

    private:
        const pilFormula* lookUp(const fw::Dictionary* variables) const;
        QString name;
        mutable std::atomic<int> hint{-1};
    };

    class Modifier : public Node {
    public:
        void SetOperand(Node* node) { adopt(operand, node); }
        Node* GetOperand() const { return operand; }
        QString Print() const override;
        float Evaluate(const fw::Dictionary* variables) const override { return Apply(valueOf(operand, variables), variables); }
        virtual const char* Name() const = 0;
        virtual float Apply(float x, const fw::Dictionary* variables) const = 0;

    private:
        Node* operand = nullptr;
    };

#define PIL_FORMULA_MODIFIER(Cls, PrintName)                                    \
    class Cls : public Modifier {                                               \
    public:                                                                     \
        const char* Name() const override { return PrintName; }                 \
        float Apply(float x, const fw::Dictionary* variables) const override;   \
    };
    PIL_FORMULA_MODIFIER(SinModifier, "sin")
    PIL_FORMULA_MODIFIER(CosModifier, "cos")
    PIL_FORMULA_MODIFIER(TanModifier, "tan")
    PIL_FORMULA_MODIFIER(ASinModifier, "asin")
    PIL_FORMULA_MODIFIER(ACosModifier, "acos")
    PIL_FORMULA_MODIFIER(ATanModifier, "atan")
    PIL_FORMULA_MODIFIER(SqrtModifier, "sqrt")
    PIL_FORMULA_MODIFIER(IntModifier, "int")
    PIL_FORMULA_MODIFIER(RoundModifier, "~")
    PIL_FORMULA_MODIFIER(PerlinNoiseModifier, "PerlinNoise1D")
#undef PIL_FORMULA_MODIFIER

    class Operator : public Node {
    public:
        bool IsOperator() const override { return true; }
        virtual void SetLeft(Node* node) { adopt(left, node); }
        virtual void SetRight(Node* node) { adopt(right, node); }
        virtual Node* GetLeft() const { return left; }
        virtual Node* GetRight() const { return right; }
        virtual unsigned int GetPriority() const = 0;  // lower binds tighter
        QString Print() const override;
        float Evaluate(const fw::Dictionary* variables) const override
        {
            float l = valueOf(left, variables);
            return Combine(l, valueOf(right, variables));
        }
        virtual QChar Symbol() const = 0;
        virtual float Combine(float l, float r) const = 0;

    private:
        Node* left = nullptr;
        Node* right = nullptr;
    };

#define PIL_FORMULA_OPERATOR(Cls, Sym, Prio)                           \
    class Cls : public Operator {                                      \
    public:                                                            \
        unsigned int GetPriority() const override { return Prio; }     \
        QChar Symbol() const override { return QLatin1Char(Sym); }     \
        float Combine(float l, float r) const override;                \
    };
    PIL_FORMULA_OPERATOR(Addition, '+', 10)
    PIL_FORMULA_OPERATOR(Subtraction, '-', 10)
    PIL_FORMULA_OPERATOR(Multiplication, '*', 5)
    PIL_FORMULA_OPERATOR(Division, '/', 5)
    PIL_FORMULA_OPERATOR(Exponentiation, '^', 2)
    PIL_FORMULA_OPERATOR(AngleOfVector, '?', 2)
#undef PIL_FORMULA_OPERATOR

    // Deepest tree and group nesting accepted; deeper texts fail like a syntax error, so that
    // parsing, printing and evaluating stay within the stack.
    static constexpr int MaxDepth = 1024;

    pilFormula() = default;
    explicit pilFormula(const QString& text);
    // Prints the other formula and parses the text: constants keep six decimals.
    pilFormula(const pilFormula& other);
    pilFormula& operator=(const pilFormula& other);
    pilFormula(pilFormula&& other) noexcept;
    pilFormula& operator=(pilFormula&& other) noexcept;
    ~pilFormula() = default;

    Node* GetRoot() const { return root; }
    bool HasRoot() const { return root != nullptr; }
    const pilFormulaNodePool& GetPool() const { return pool; }
    int GetDepth() const { return depth; }

    // The value of the root with the variables; 0 without a root. A variable whose formula
    // refers back to itself evaluates to 0 with one log line. Runs the compiled program, which
    // gives the tree's value; the tree is not to be changed once parsed.
    float Evaluate(const fw::Dictionary* variables) const;
    const pilFormulaProgram& GetProgram() const { return program; }
    // The print form of the root, empty without one.
    QString Print() const;

    // Parses one nesting level from position (advanced; left on its ")" or at the end).
    Node* Parse(const QString& text, int& position);

    // Evaluates a formula reached through the named variable, guarding against cycles.
    static float EvaluateReferenced(const pilFormula* formula, const fw::Dictionary* variables, const QString& name);

    void swap(pilFormula& o) noexcept;

private:
    template <class N, class... A>
    N* makeNode(A&&... a);
    void parseText(const QString& text);
    void fail();
    static int treeDepth(const Node* root);

    Node* root = nullptr;
    pilFormulaNodePool pool;
    pilFormulaProgram program;
    int depth = 0;
    // Parse state of the text being read.
    int nesting_ = 0;
    bool failed_ = false;
    const QString* text_ = nullptr;
};
