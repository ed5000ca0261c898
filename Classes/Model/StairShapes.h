#pragma once
// The stair shapes of the library ("FieStairShapes.xml"): per shape, the top-banister flags its
// editor offers and how far the drawn stair reaches beyond its box on each side. An extension
// is a small program of formula nodes evaluated against the stair's numeric properties: values
// add up, "set"/"setmin" store variables for what follows, conditions count their children
// only when they hold.

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace fw {
class XMLElement;
}

// Where the library keeps the file; provided at the composition root.
struct IStairShapesSource {
    virtual ~IStairShapesSource() = default;
    virtual QString stairShapesPath() = 0;
    static IStairShapesSource& absent();
};

class SSENode {
public:
    virtual ~SSENode() = default;
    // The sum of the sub-nodes' values (each kind below answers its own).
    virtual float getValue(fw::Dictionary& variables) const;
    void addSubNode(std::unique_ptr<SSENode> node) { _subNodes.push_back(std::move(node)); }
    size_t subNodeCount() const { return _subNodes.size(); }

protected:
    // A formula's value with the variables; a text that does not parse gives 0.
    static float evaluate(const QString& formula, const fw::Dictionary& variables);
    static void store(fw::Dictionary& variables, const QString& name, float value);
    std::vector<std::unique_ptr<SSENode>> _subNodes;
};

class SSENode_Value : public SSENode {
public:
    explicit SSENode_Value(const QString& formula) : _formulaString(formula) {}
    float getValue(fw::Dictionary& variables) const override { return evaluate(_formulaString, variables); }

private:
    QString _formulaString;
};

class SSENode_Set : public SSENode {
public:
    SSENode_Set(const QString& name, const QString& formula) : _name(name), _formulaString(formula) {}
    float getValue(fw::Dictionary& variables) const override;

private:
    QString _name, _formulaString;
};

class SSENode_SetMin : public SSENode {
public:
    SSENode_SetMin(const QString& name, const QString& f1, const QString& f2) : _name(name), _formulaString1(f1), _formulaString2(f2) {}
    float getValue(fw::Dictionary& variables) const override;

private:
    QString _name, _formulaString1, _formulaString2;
};

// "ifequal", "ifnequal", "ifgreater", "ifgreaterorequal", "ifless", "iflessorequal".
class SSENode_IfEqual : public SSENode {
public:
    SSENode_IfEqual(const QString& f1, const QString& f2, const QString& tag) : _formulaString1(f1), _formulaString2(f2), _tagname(tag) {}
    float getValue(fw::Dictionary& variables) const override;

private:
    QString _formulaString1, _formulaString2, _tagname;
};

class StairShapEntry : public SSENode {
public:
    void addFlag(const QString& flag) { _flags << flag; }
    const QStringList& flags() const { return _flags; }
    // Keeps the node as a sub-node; the four extension names also remember it.
    void setOffset(std::unique_ptr<SSENode> node, const QString& name);
    const SSENode* wExtendNeg() const { return _wExtendNeg; }
    const SSENode* dExtendNeg() const { return _dExtendNeg; }
    const SSENode* wExtendPos() const { return _wExtendPos; }
    const SSENode* dExtendPos() const { return _dExtendPos; }

private:
    QStringList _flags;
    const SSENode* _wExtendNeg = nullptr;
    const SSENode* _dExtendNeg = nullptr;
    const SSENode* _wExtendPos = nullptr;
    const SSENode* _dExtendPos = nullptr;
};

struct StairShapeExtensions {
    float wExtendNeg = 0, dExtendNeg = 0, wExtendPos = 0, dExtendPos = 0;
};

class StairShapeDefinition : public SSENode {
public:
    // Element nesting deeper than this is not read (a file is not that deep).
    static constexpr int kMaxDepth = 64;
    StairShapeDefinition() = default;
    // The library's definition, read from the source's file on first use (and again when the
    // source names another file).
    static StairShapeDefinition& shared();
    // Replaces the shapes by those of the file (none, logged, when it cannot be read).
    void readFromFile(const QString& path);
    void readFromData(const QByteArray& xml);
    int shapeCount() const { return int(_subNodes.size()); }
    // Null, logged, for an index out of range.
    const QStringList* flagsForShapeIndex(int index) const;
    // Fills the four extensions of the shape; an index out of range logs and leaves them.
    void fetchForIndex(int index, StairShapeExtensions& out, const fw::Dictionary& properties) const;

private:
    void _processTag(const fw::XMLElement& element, SSENode* current, int depth);
    QString _path;
};
