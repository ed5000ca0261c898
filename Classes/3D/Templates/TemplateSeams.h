#pragma once
// The scene node kinds a template instance is made of (mesh, material, anchor, light, flap,
// stencil, reflection plane, detail map, daylight tag and the object roots) belong to the
// scene's containers, a layer above: instancing reaches them through this interface.

#include "Classes/Base/pilVector3D.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class ObjectNode;
class LibDataMaterialMappings;
class MaterialConfig;
class MConfig;

// One editable attribute a template declares: the property a plan object shows in its
// inspector, with its default and limits.
struct TemplateAttribute {
    QString name;
    float defaultValue = 0;
    float min = 0;
    float max = 0;
    QString editor;     // empty: none
    QString enumGroup;  // empty: none
    QString unique;     // empty: none
};

// What an instance's root keeps of its template's attributes and editor entries: the plan
// objects (doors, windows, furniture, stairs) read their properties, limits and inspector
// fields from here.
class TemplateInstanceAttributes {
public:
    // Appended in instancing order; a name may occur twice in the sorted keys, as instancing
    // appends without looking.
    void Add(const TemplateAttribute& attribute);
    void SetEditorEntry(const QString& elementName, const fw::Ref<fw::Dictionary>& attributes);
    void Clear();

    const TemplateAttribute* Find(const QString& name) const;
    const QStringList& SortedKeys() const { return sortedKeys; }
    const std::vector<TemplateAttribute>& Attributes() const { return attributes; }
    // The editor entry of an element name (case kept), or null.
    fw::Dictionary* EditorEntry(const QString& elementName) const;
    QStringList EditorEntryNames() const;

private:
    std::vector<TemplateAttribute> attributes;  // one per name, the latest
    QStringList sortedKeys;
    std::vector<std::pair<QString, fw::Ref<fw::Dictionary>>> editorEntries;
};

class ITemplateSceneNodes {
public:
    virtual ~ITemplateSceneNodes() = default;
    // A mesh node of the mesh kind code (6 cube … 17 extruder) with the default pick id.
    virtual ObjectNode* CreateMeshNode(int meshKind) = 0;
    // A material node without material (source type 3: its name is the template's).
    virtual ObjectNode* CreateMaterialNode(LibDataMaterialMappings* mappings, const QString& name,
                                           MaterialConfig* table, MConfig* config) = 0;
    // Anchor 2, light source 6 (kind 0 omni, 1 circular, 2 rectangular), stencil 7 (kind 1
    // stencil, 2 frame, 3 model, other plain), flap 19, detail map 21, daylight tag 22.
    virtual ObjectNode* CreateNodeOfType(int nodeType, int kind) = 0;
    virtual ObjectNode* CreateReflectionPlaneNode(const pilVector3D<float>& normal, float d) = 0;
    // Object root 4, furniture container 16, composite container 17, room connector 18.
    virtual ObjectNode* CreateRootNode(int rootNodeType) = 0;
    // The attribute containers of a root node; null when the node keeps none.
    virtual TemplateInstanceAttributes* InstanceAttributes(ObjectNode* root) = 0;
    // From then on the node answers IsObjectRoot.
    virtual void SetObjectRootFlag(ObjectNode* root) = 0;
    static ITemplateSceneNodes& absent();
};
