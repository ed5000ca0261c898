#pragma once
// The reader of model-template XML: walks a document's elements into a tree of template
// nodes under a template root. Element names are matched without regard to case, attribute
// names exactly; the "editor", "attributes" and "data" sections change how elements are read.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fw {
class XMLElement;
class XMLDocument;
}  // namespace fw
class TemplateObjectNode;
class TemplateObjectRootNode;
class TemplateMeshBuilderNode;
class DVTAttributes;

class ModelImporter_DVT {
public:
    using Factory = std::function<TemplateObjectNode*()>;
    // Deeper element nesting fails the read, so that a hostile file cannot exhaust the stack.
    static constexpr int MaxElementDepth = 256;

    ModelImporter_DVT();
    ~ModelImporter_DVT();
    ModelImporter_DVT(const ModelImporter_DVT&) = delete;
    ModelImporter_DVT& operator=(const ModelImporter_DVT&) = delete;

    // The 45 registered names, in registration order.
    static QStringList RegisteredElementNames();
    // A new node for a registered lower-case name, or null.
    TemplateObjectNode* CreateElementObject(const QString& name) const;

    // Walks the document element into the root. False when the nesting the sections broke
    // (an end whose node is not on top) or the depth bound ended the walk: the read failed.
    bool Read(const fw::XMLElement& documentElement, TemplateObjectRootNode& root);

    // A new root holding the document's tree, or null (with a log line naming the label).
    static std::unique_ptr<TemplateObjectRootNode> ReadDocument(const fw::XMLDocument& document, const QString& label);
    static std::unique_ptr<TemplateObjectRootNode> ReadData(const QByteArray& data, const QString& label);

private:
    bool walk(const fw::XMLElement& element, int depth);
    void beginElement(const fw::XMLElement& element, TemplateObjectNode* node, const DVTAttributes& attributes);
    bool endElement(const fw::XMLElement& element, TemplateObjectNode* node);
    void beginElementData(const QString& name, const fw::XMLElement& element, TemplateObjectNode* node,
                          const DVTAttributes& attributes);
    void readDataChild(const QString& name, const fw::XMLElement& element, const DVTAttributes& attributes);
    void readElementAttributes(const QString& name, const fw::XMLElement& element, TemplateObjectNode* node,
                               const DVTAttributes& attributes);
    void push(TemplateObjectNode* node);
    TemplateObjectNode* top() const { return stack.empty() ? nullptr : stack.back(); }

    std::vector<TemplateObjectNode*> stack;
    int editorDepth = 0;
    int attributesDepth = 0;
    int dataDepth = 0;
    TemplateMeshBuilderNode* target = nullptr;
    std::map<QString, Factory> registry;
};
