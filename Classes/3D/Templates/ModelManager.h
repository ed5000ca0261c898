#pragma once
// The template root, the process-wide cache of template trees by path, and the entry point
// that turns a template into (or updates) an instance's scene nodes.

#include "Classes/3D/Templates/TemplateControlNodes.h"
#include "Classes/3D/Templates/TemplateObjectNode.h"

#include <map>
#include <memory>
#include <optional>

class TemplateObjectRootNode : public TemplateObjectNode {
public:
    static TemplateObjectRootNode* Create() { return new TemplateObjectRootNode(); }
    QString GetTypeName() const override { return QStringLiteral("ObjectRootNode"); }
    int GetObjectNodeType(const TemplateVisitor& visitor) const override;
    int GetTemplateType() const override { return 3; }
    ObjectNode* CreateObjectNodeInstance(TemplateVisitor& visitor) override;
    ObjectNode* UpdateInstance_Internal(ObjectNode* node, TemplateVisitor& visitor) override;
    // A template file loaded as a model resource makes no scene nodes.
    ObjectNode* UpdateSceneObject() { return nullptr; }

    // The attributes the template declares (its attributes nodes, in document order), as the
    // plan objects read them for their properties, limits and inspector fields.
    std::vector<TemplateAttributeEntry> DeclaredAttributes() const;
    // The editor entries the template declares, by element name.
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> DeclaredEditorEntries() const;
};

class ModelManager {
public:
    ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;
    ~ModelManager();

    static ModelManager& GetSharedInstance();
    static int LiveCount() { return liveModelManagerCount.load(); }

    // The cached tree of the path, read on first use; null when the file is missing, unreadable
    // or malformed (nothing is cached then). A path without a base word ("Models:…") is an
    // absolute file path, accepted only from the program's own callers: a path written in a
    // template (fromTemplate) must be an incomplete path confined to its base folder.
    TemplateObjectRootNode* GetTemplateRootNode(const QString& path, DocumentHandle* document, bool fromTemplate = false);
    // Instances the template of the path in a visitor of its own (no scene: the caller's
    // instancing holds the lock), reusing the existing node where it matches. Included paths
    // are checked against the include chain and depth of the limits given.
    ObjectNode* CreateInstance(ObjectNode* existing, DocumentHandle* document, const QString& path,
                               fw::Ref<fw::Dictionary> arguments, fw::Ref<fw::Dictionary> returnValues,
                               LibDataMaterialMappings* mappings, bool instancingFlag, int32_t cacheType,
                               TemplateInstancingLimits* limits);
    void DocumentWillClose(DocumentHandle*) {}
    int CachedCount() const { return int(roots.size()); }

    // Reads one template file into a new root; null (with a log line) when it cannot be read.
    static std::unique_ptr<TemplateObjectRootNode> ReadTemplateFile(const QString& completePath);

private:
    std::map<QString, std::unique_ptr<TemplateObjectRootNode>> roots;
    static std::atomic<int> liveModelManagerCount;
};

// What the caller of an instancing hands over besides the path.
struct ODPInstanceRequest {
    const fw::Dictionary* arguments = nullptr;  // property name → string or number
    LibDataMaterialMappings* mappings = nullptr;
    ObjectNode* objectNode = nullptr;  // the instance to update, or null
    // The graph the instance is in or on its way into (its insertion may still be queued), whose
    // write lock the update holds; null: the instance's own graph, if any.
    SceneNode* sceneNode = nullptr;
    int32_t rootNodeType = 4;          // 4, 16, 17 or 18
    DocumentHandle* document = nullptr;
    int32_t cacheType = 0;
    // The floor's heights at the item's centre, computed by the caller (which knows the floor);
    // stored only when the arguments lack "$baseheight" / "$ceilingheight".
    std::optional<float> baseHeight;
    std::optional<float> ceilingHeight;
    ModelManager* manager = nullptr;  // null: the shared one
    const TemplateModelHandOver* handOver = nullptr;  // a model already read, or null
};

class ODPUtils {
public:
    // The instance's root scene node (made, or the updated objectNode), or null.
    static ObjectNode* objFromIncompletePath(const QString& path, const ODPInstanceRequest& request);
};
