/*
 * Turns template files into scene objects. ModelManager resolves a path to a file, has
 * ModelImporter_DVT read it into a tree of template nodes and keeps that tree by path, so later
 * requests reuse it. A visitor then carries the arguments, limits and current instance root
 * through the tree while Instantiate creates or updates object nodes.
 * ODPUtils::objFromIncompletePath starts a top-level build, and ModelManager::CreateInstance
 * builds a template under a chain of includes when it is given limits.
 */
#include "Classes/3D/Templates/ModelManager.h"

#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelImporter_DVT.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/FilePath.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Log.h"

// Counts the managers now alive; it is atomic, so managers may be created and destroyed on
// different threads without losing a count.
std::atomic<int> ModelManager::liveModelManagerCount{0};

namespace {

bool isRootNodeType(int t) { return t == 4 || t == 16 || t == 17 || t == 18; }

// Depth-first walk that adds a node's own entries before those of its children, so the lists
// follow tree order. Duplicates are kept. A null editors list means that only attributes are
// wanted.
void collectDeclared(const TemplateObjectNode& node, std::vector<TemplateAttributeEntry>& attributes,
                     std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>>* editors)
{
    if (auto* a = dynamic_cast<const TemplateAttributesNode*>(&node))
        attributes.insert(attributes.end(), a->Entries().begin(), a->Entries().end());
    if (auto* e = dynamic_cast<const TemplateEditorNode*>(&node); e && editors)
        editors->insert(editors->end(), e->Entries().begin(), e->Entries().end());
    for (const auto& c : node.GetChildren())
        collectDeclared(*c, attributes, editors);
}

}  // namespace

// ---- root

int TemplateObjectRootNode::GetObjectNodeType(const TemplateVisitor& visitor) const
{
    // Once the visitor has an instance root, this root is nested inside another instance and is
    // type 4 whatever was requested. With rootNodeType 16 the outermost root gives 16 and a nested
    // one 4; an unlisted type such as 5 gives 4 at either level.
    if (visitor.instanceRoot)
        return 4;
    return isRootNodeType(visitor.rootNodeType) ? visitor.rootNodeType : 4;
}

ObjectNode* TemplateObjectRootNode::CreateObjectNodeInstance(TemplateVisitor& visitor)
{
    ITemplateSceneNodes& kinds = fw::Seam<ITemplateSceneNodes>::get();
    if (visitor.instanceRoot)
        return kinds.CreateRootNode(4);
    return kinds.CreateRootNode(isRootNodeType(visitor.rootNodeType) ? visitor.rootNodeType : 4);
}

ObjectNode* TemplateObjectRootNode::UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor)
{
    ITemplateSceneNodes& kinds = fw::Seam<ITemplateSceneNodes>::get();
    // A nested root returns here, before the visitor's instance root is replaced and before the
    // attribute record is cleared, so the outer instance keeps both.
    if (visitor.instanceRoot)
        return node ? node : kinds.CreateRootNode(4);
    // A node passed in is kept whatever its type; rootNodeType matters only when one has to be
    // created. A type without a case leaves node null, and the method then returns null.
    if (!node) {
        switch (visitor.rootNodeType) {
        case 4: node = kinds.CreateRootNode(4); break;
        case 16:
            fw::logf("%s - %@", "UpdateInstance_Internal", QStringLiteral("TemplateObjectRootNode::UpdateInstance_Internal"));
            node = kinds.CreateRootNode(16);
            break;
        case 18: node = kinds.CreateRootNode(18); break;
        default: break;
        }
    }
    // From here on, template roots met with this visitor count as nested.
    visitor.instanceRoot = node;
    // An update declares the attributes again: start from none, so that none is listed twice.
    if (node)
        if (TemplateInstanceAttributes* record = kinds.InstanceAttributes(node))
            record->Clear();
    return node;
}

std::vector<TemplateAttributeEntry> TemplateObjectRootNode::DeclaredAttributes() const
{
    std::vector<TemplateAttributeEntry> out;
    collectDeclared(*this, out, nullptr);
    return out;
}

std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> TemplateObjectRootNode::DeclaredEditorEntries() const
{
    std::vector<TemplateAttributeEntry> ignored;
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> out;
    collectDeclared(*this, ignored, &out);
    return out;
}

// ---- manager

ModelManager::ModelManager() { ++liveModelManagerCount; }
ModelManager::~ModelManager() { --liveModelManagerCount; }

ModelManager& ModelManager::GetSharedInstance()
{
    // Never destroyed: template trees live until the process ends.
    static ModelManager* shared = new ModelManager();
    return *shared;
}

std::unique_ptr<TemplateObjectRootNode> ModelManager::ReadTemplateFile(const QString& completePath)
{
    QString error;
    fw::Ref<fw::XMLDocument> doc = fw::XMLDocument::documentWithContentsOfFile(completePath, &error);
    if (!doc) {
        fw::logf("%s - %@ : %@", "xmlDocForCompletePath", error, completePath);
        return nullptr;
    }
    return ModelImporter_DVT::ReadDocument(*doc, completePath);
}

TemplateObjectRootNode* ModelManager::GetTemplateRootNode(const QString& path, DocumentHandle* document, bool fromTemplate)
{
    // The key is the path as requested, not the completed one, so two spellings of one file give
    // two trees.
    auto it = roots.find(path);
    if (it != roots.end())
        return it->second.get();
    QString complete;
    // A colon marks a library path, which needs completing; with a document, the document's own
    // lookup does it. Other paths are used as they stand, but only when the request does not come
    // from a template.
    if (path.contains(':')) {
        const FilePath file(path);
        complete = document ? fw::Seam<IDocumentModelPaths>::get().CompletePath(file, document) : file.GetCompletePath(nullptr);
    } else if (fromTemplate) {
        fw::logf("%s - %@ : %@", "GetTemplateRootNode", QStringLiteral("a template may name only library paths"), path);
        return nullptr;
    } else {
        complete = path;
    }
    if (complete.isEmpty())
        return nullptr;
    // Failures are not stored, so a later request for the same path tries the file again.
    std::unique_ptr<TemplateObjectRootNode> root = ReadTemplateFile(complete);
    if (!root)
        return nullptr;
    // Take the raw pointer before the move empties root. The map owns the tree, and callers must
    // not delete what they receive.
    TemplateObjectRootNode* answer = root.get();
    roots[path] = std::move(root);
    return answer;
}

ObjectNode* ModelManager::CreateInstance(ObjectNode* existing, DocumentHandle* document, const QString& path,
                                         fw::Ref<fw::Dictionary> arguments, fw::Ref<fw::Dictionary> returnValues,
                                         LibDataMaterialMappings* mappings, bool instancingFlag, int32_t cacheType,
                                         TemplateInstancingLimits* limits)
{
    // Both checks run before the template is loaded and before the chain is changed, so a refusal
    // leaves the chain as it was. If A includes B and B asks for A, the chain [A, B] already holds
    // A and the request ends with null.
    if (limits) {
        if (limits->includeChain.contains(path)) {
            fw::logf("%s - %@ : %@", "ModelManager::CreateInstance", QStringLiteral("template includes itself"), path);
            return nullptr;
        }
        if (limits->includeChain.size() >= TemplateInstancingLimits::MaxIncludeDepth) {
            fw::logf("%s - %@ : %@", "ModelManager::CreateInstance", QStringLiteral("includes nested too deep"), path);
            return nullptr;
        }
    }
    // Having limits marks the request as coming from a template, which restricts it to library
    // paths.
    TemplateObjectRootNode* root = GetTemplateRootNode(path, document, limits != nullptr);
    if (!root)
        return nullptr;
    TemplateObjectNodeVisitor_CreateInstance visitor(document, nullptr, this, arguments, fw::Dictionary::create(),
                                                     instancingFlag, cacheType);
    visitor.returnValues = returnValues;
    visitor.materialMappings = mappings;
    if (limits) {
        visitor.limits = limits;
        limits->includeChain.append(path);
    }
    ObjectNode* result = root->Instantiate(nullptr, existing, visitor);
    // Removing the path again lets siblings use the same template: A may include B twice, as the
    // chain goes [A], [A, B], [A], [A, B]. Only a path still being built counts as a cycle.
    if (limits)
        limits->includeChain.removeLast();
    return result;
}

// ---- entry point

ObjectNode* ODPUtils::objFromIncompletePath(const QString& path, const ODPInstanceRequest& request)
{
    ModelManager& manager = request.manager ? *request.manager : ModelManager::GetSharedInstance();
    // Work on a copy, because the heights added below must not show up in the caller's dictionary.
    auto args = request.arguments ? request.arguments->copy() : fw::Dictionary::create();
    TemplateObjectRootNode* root = manager.GetTemplateRootNode(path, request.document);
    if (!root) {
        fw::logf("%s - %@ : %@",
                 "+[ODPUtils objFromIncompletePath:arguments:atCenterPoint:mconfigIDMapping:objectNode:rootNodeType:"
                 "accessor:document:floor:sceneNode:cacheType:]",
                 QStringLiteral("no template!"), path);
        return nullptr;
    }
    // An explicit argument wins over the request's height, for the base as for the ceiling.
    if (request.baseHeight && !args->containsKey(QStringLiteral("$baseheight")))
        args->setObject(double(*request.baseHeight), QStringLiteral("$baseheight"));
    if (request.ceilingHeight && !args->containsKey(QStringLiteral("$ceilingheight")))
        args->setObject(double(*request.ceilingHeight), QStringLiteral("$ceilingheight"));
    auto arguments = fw::Dictionary::create();
    auto variables = fw::Dictionary::create();
    // Arguments and variables start with the same content but are separate dictionaries, so a
    // change to one does not reach the other.
    AddFormulaVariablesFromDictionary(*args, *variables);
    AddFormulaVariablesFromDictionary(*args, *arguments);
    SceneNode* scene = request.sceneNode;
    // Without an explicit scene, an update stays in the scene of the object being updated.
    if (!scene && request.objectNode)
        scene = request.objectNode->GetSceneNode();
    ObjectNode* result = nullptr;
    {
        TemplateObjectNodeVisitor_UpdateInstance visitor(request.document, scene, &manager, arguments, variables, false,
                                                         request.cacheType);
        visitor.materialMappings = request.mappings;
        visitor.rootNodeType = request.rootNodeType;
        visitor.handOver = request.handOver;
        // The outermost template must be in the chain before instantiation, or an include leading
        // back to it would not be caught at its first return.
        visitor.limits->includeChain.append(path);
        result = root->Instantiate(nullptr, request.objectNode, visitor);
    }
    if (result)
        fw::Seam<ITemplateSceneNodes>::get().SetObjectRootFlag(result);
    return result;
}
