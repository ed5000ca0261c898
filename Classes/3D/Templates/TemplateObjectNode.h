#pragma once
// Model templates: a tree of template nodes read once from a template file and instanced
// as often as its model is placed. Instancing matches the tree against the scene nodes an
// earlier instancing made (each keeps a back-reference to its template node), reuses what
// matches, inserts what is new and removes what is left over.

#include "Classes/3D/Resources/MeshMath.h"
#include "Classes/3D/Scene/ObjectNodeWriteContext.h"
#include "Classes/Base/pilFormula.h"
#include "Classes/Base/pilTransform3D.h"
#include "Platform/Core/Dictionary.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <memory>
#include <vector>

class ObjectNode;
class SceneNode;
class DocumentHandle;
class ModelManager;
class ModelResource;
class LibDataMaterialMappings;
class TemplateObjectNode;
class TemplateConditionalNode;
class TemplateObjectNodeVisitor_UpdateInstance;

// Three formulas x, y, z.
struct TemplateVector {
    pilFormula x, y, z;
    TemplateVector() = default;
    TemplateVector(float cx, float cy, float cz);
    Vertex3f Evaluate(const fw::Dictionary* variables) const;
};

// The value helpers every node kind evaluates with.
namespace TemplateValues {
float Evaluate(const pilFormula& formula, const fw::Dictionary* variables);
// A formula holding the number.
pilFormula Constant(float value);
// Stores the number under the name, replacing an earlier entry.
void StoreNumber(fw::Dictionary& variables, const QString& name, float value);
// Truncation toward zero; NaN and values outside the int32 range give INT32_MIN.
int32_t ToInt32(float value);
// The right-handed rotation about 'x', 'y' or 'z' by radians.
pilTransform3D<float> RotationAbout(char axis, float radians);
}  // namespace TemplateValues

struct TemplateTransform {
    TemplateVector pos;
    TemplateVector rot;  // degrees
    TemplateVector rotCenter;
    QString rotOrder = QStringLiteral("xyz");
    bool rotCenterSet = false;

    // T(pos)·R, or T(rc)·R·T(pos − rc) with a rotation centre; R applies the letters of
    // rotOrder left to right (other characters are skipped).
    pilTransform3D<float> ComputeMatrix(const fw::Dictionary* variables) const;
};

class TemplateObjectNodeVisitor {
public:
    virtual ~TemplateObjectNodeVisitor() = default;
    // Whether to visit the node's children.
    virtual bool Visit(TemplateObjectNode& node) = 0;
};

// Counts the nodes of a tree (includes continue into their templates).
class TemplateObjectNodeVisitor_Debug : public TemplateObjectNodeVisitor {
public:
    bool Visit(TemplateObjectNode&) override
    {
        ++count;
        return true;
    }
    int count = 0;
};

// The guards of one instancing and everything it includes: the chain of included paths
// (a path met again is a cycle), the include depth and the work done by repeats.
struct TemplateInstancingLimits {
    static constexpr int MaxIncludeDepth = 16;
    // Repeater passes, vertex-function points and repeated boxes of one instancing.
    static constexpr qint64 MaxRepeats = 100000;
    QStringList includeChain;
    qint64 repeats = 0;
    // False (with a log line) once the budget is spent: nothing more is repeated.
    bool Spend(qint64 count, const char* operation);
};

// A model already read, given to an instancing in place of the file the template names: the
// import hands its new library entry the model the import sheet read, so that the package's
// copy of the same file is not read again. Only an instancing without mappings of its own and
// without temporary configurations takes it.
struct TemplateModelHandOver {
    QString path;                          // the model file as the template names it
    ModelResource* resource = nullptr;     // loaded, and held by the giver while it is given
    // The configurations the model's materials became, by ref (material name → the ref its
    // template maps it to): the model was read with the sheet's temporary ones.
    LibDataMaterialMappings* materials = nullptr;
};

class TemplateObjectNodeVisitor_UpdateInstance : public TemplateObjectNodeVisitor {
public:
    TemplateObjectNodeVisitor_UpdateInstance(DocumentHandle* document, SceneNode* scene, ModelManager* modelManager,
                                             fw::Ref<fw::Dictionary> arguments, fw::Ref<fw::Dictionary> variables,
                                             bool instancingFlag, int32_t cacheType);
    ~TemplateObjectNodeVisitor_UpdateInstance() override = default;
    bool Visit(TemplateObjectNode& node) override;

    ObjectNode* cursor = nullptr;
    bool transformAlreadySet = false;
    int32_t rootNodeType = 4;
    ObjectNodeWriteContext writeContext;
    fw::Ref<fw::Dictionary> arguments;
    fw::Ref<fw::Dictionary> variables;
    fw::Ref<fw::Dictionary> returnValues;
    LibDataMaterialMappings* materialMappings = nullptr;
    ObjectNode* instanceRoot = nullptr;
    ModelManager* modelManager = nullptr;
    DocumentHandle* document = nullptr;
    bool instancingFlag = false;
    int32_t cacheType = 0;
    const TemplateModelHandOver* handOver = nullptr;
    // Shared with the visitors of included templates; the outermost owns it.
    TemplateInstancingLimits* limits;

private:
    TemplateInstancingLimits ownLimits;
};

// The record made for an included template (its limits are the including instancing's).
class TemplateObjectNodeVisitor_CreateInstance : public TemplateObjectNodeVisitor_UpdateInstance {
public:
    using TemplateObjectNodeVisitor_UpdateInstance::TemplateObjectNodeVisitor_UpdateInstance;
};

using TemplateVisitor = TemplateObjectNodeVisitor_UpdateInstance;

class TemplateObjectNode {
public:
    TemplateObjectNode();
    TemplateObjectNode(const TemplateObjectNode&) = delete;
    TemplateObjectNode& operator=(const TemplateObjectNode&) = delete;
    virtual ~TemplateObjectNode();

    virtual QString GetTypeName() const = 0;
    virtual TemplateConditionalNode* GetEnclosingConditional();
    // The scene node type this node makes or reuses (25: none ever matches).
    virtual int GetObjectNodeType(const TemplateVisitor& visitor) const;
    virtual int GetTemplateType() const;
    virtual ObjectNode* Instantiate(ObjectNode* parent, ObjectNode* existing, TemplateVisitor& visitor);
    virtual void Debug_Rec_Internal(TemplateObjectNodeVisitor_Debug& counter);
    virtual ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor);
    virtual ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) = 0;
    virtual void InstantiateChildren(ObjectNode* target, ObjectNode* instanced, TemplateVisitor& visitor);

    // Counts the subtree; answers the count.
    int Debug();
    void Debug_Rec(TemplateObjectNodeVisitor_Debug& counter);
    void Accept(TemplateObjectNodeVisitor& visitor);

    // Appends the child unless it is already one; the node owns it from then on.
    void AddChild(TemplateObjectNode* child);
    TemplateObjectNode* GetParent() const { return parent; }
    const std::vector<std::unique_ptr<TemplateObjectNode>>& GetChildren() const { return children; }
    TemplateTransform& GetTransform() { return transform; }
    const TemplateTransform& GetTransform() const { return transform; }
    void SetTransform(const TemplateTransform& t) { transform = t; }

    static int LiveNodeCount() { return liveTemplateNodeCount.load(); }

protected:
    // Removes and deletes every scene node of the parent from the node on.
    static void RemoveFrom(ObjectNode* parent, ObjectNode* from, TemplateVisitor& visitor);

private:
    TemplateObjectNode* parent = nullptr;
    std::vector<std::unique_ptr<TemplateObjectNode>> children;
    TemplateTransform transform;
    static std::atomic<int> liveTemplateNodeCount;
};

// The base of the kinds that make no scene node of their own.
class TemplateVirtualObjectNode : public TemplateObjectNode {
public:
    int GetObjectNodeType(const TemplateVisitor&) const override { return 25; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor&) override { return nullptr; }
};

// Fills the target from a dictionary of plain values: strings (except under "name" and
// "compositeString") and numbers become formulas; other values are skipped.
void AddFormulaVariablesFromDictionary(const fw::Dictionary& source, fw::Dictionary& target);
