#pragma once
// The visual scene's nodes with their transforms and instances, and what the scene reads only to
// accept the document: lights, controllers and their skins.

#include "Classes/3D/Importers/Collada/ColladaGeometry.h"
#include "Classes/Base/pilTransform3D.h"

#include <array>

class ColladaElement_Controller;

class ColladaElement_NodeReference : public ColladaElement_NamedReference {
public:
    ColladaElement_NodeReference(const QString& url, const QString& sid, const QString& name, const QString& proxy)
        : ColladaElement_NamedReference(url, sid, name), proxy(proxy)
    {
    }

private:
    QString proxy;
};

class ColladaElement_ControllerInstance : public ColladaElement {
public:
    explicit ColladaElement_ControllerInstance(const QString& url) : url(url) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const QString& GetUrl() const { return url; }
    const std::vector<QString>& GetSkeletons() const { return skeletons; }
    // The material bindings of the instance, read as a geometry instance reads its own.
    ColladaElement_GeometryInstance* GetBindings() const { return bindings.get(); }
    void SetBindings(std::unique_ptr<ColladaElement_GeometryInstance> b) { bindings = std::move(b); }

private:
    QString url;
    std::vector<QString> skeletons;
    std::unique_ptr<ColladaElement_GeometryInstance> bindings;
};

class ColladaElement_Node : public ColladaElement {
public:
    ColladaElement_Node(const QString& id, const QString& name, const QString& sid, const QString& type,
                        const QString& layer)
        : id(id), name(name), sid(sid), type(type), layer(layer)
    {
    }
    ~ColladaElement_Node() override;
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // The node's resource with its geometries, node-instance copies and child nodes, in that order.
    // A node that instances itself or an ancestor fails (pilException 8).
    ObjectNodeResource* CreateResource(ColladaBuildFrame& frame);
    // The first node of this id in the subtree below this node (not the node itself), or null.
    ColladaElement_Node* FindDescendant(const QString& id);
    ColladaElement_Node* FindChild(const QString& id) const;
    const QString& GetId() const { return id; }
    const pilTransform3D<float>& GetTransform() const { return transform; }
    const std::vector<std::unique_ptr<ColladaElement_Node>>& GetChildren() const { return children; }

private:
    void applyTransform(const fw::XMLElement& element, const QString& kind);
    std::vector<std::unique_ptr<ColladaElement_GeometryInstance>> geometryInstances;
    std::vector<ColladaElement_NodeReference> nodeInstances;
    std::vector<ColladaElement_NamedReference> lightInstances;
    std::vector<std::unique_ptr<ColladaElement_ControllerInstance>> controllerInstances;
    std::vector<std::unique_ptr<ColladaElement_Node>> children;
    QString id, name, sid, type, layer;
    pilTransform3D<float> transform;
};

class ColladaElement_VisualScene : public ColladaElement {
public:
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const std::vector<std::unique_ptr<ColladaElement_Node>>& GetNodes() const { return nodes; }

private:
    std::vector<std::unique_ptr<ColladaElement_Node>> nodes;
};

class ColladaElement_LightSource : public ColladaElement {
public:
    enum Kind { Point, Spot };
    explicit ColladaElement_LightSource(Kind kind) : kind(kind) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const std::array<float, 3>& GetColor() const { return color; }
    Kind GetKind() const { return kind; }

private:
    Kind kind;
    std::array<float, 3> color{1, 1, 1};
};

// Lights are read and checked; they add nothing to the model.
class ColladaElement_Light : public ColladaElement {
public:
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes& attributes) override;
    const ColladaElement_LightSource* GetSource() const { return source.get(); }

private:
    bool inTechniqueCommon = false;
    std::unique_ptr<ColladaElement_LightSource> source;
};

struct ColladaElement_Input {
    QString source, semantic;
};

class ColladaElement_Joints : public ColladaElement {
public:
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const std::vector<ColladaElement_Input>& GetInputs() const { return inputs; }

private:
    std::vector<ColladaElement_Input> inputs;
};

class ColladaElement_Skin : public ColladaElement {
public:
    explicit ColladaElement_Skin(const QString& source) : skinSource(source) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const ColladaElement_Source* FindSource(const QString& id) const;
    // Reads every joint name through the joint accessor (a name it does not hold fails the load).
    void ReadJointNames() const;
    const pilTransform3D<float>& GetBindShapeMatrix() const { return bindShapeMatrix; }
    const QString& GetSkinSource() const { return skinSource; }

private:
    QString skinSource;
    pilTransform3D<float> bindShapeMatrix;
    std::vector<std::unique_ptr<ColladaElement_Source>> sources;
    std::unique_ptr<ColladaElement_Joints> joints;
};

// Skinned geometry is read but never placed.
class ColladaElement_Controller : public ColladaElement {
public:
    ColladaElement_Controller(const QString& id, const QString& name) : id(id), name(name) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const std::vector<std::unique_ptr<ColladaElement_Skin>>& GetSkins() const { return skins; }

private:
    QString id, name;
    std::vector<std::unique_ptr<ColladaElement_Skin>> skins;
};

// Reads the joint names of every skin of the frame's controller.
void ReadControllerJointNames(ColladaBuildFrame& frame);
