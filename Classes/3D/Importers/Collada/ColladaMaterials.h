#pragma once
// How a mesh gets its look: material instances bound to a primitive set's symbol, materials and
// the effects they instantiate, effect profiles with their parameters and shading techniques,
// images, and the material configuration a technique becomes.

#include "Classes/3D/Importers/Collada/ColladaElement.h"

#include <array>
#include <map>

class ColladaElement_GeometryInstance;
class MaterialNodeResource;
class MaterialConfig;
class MConfig;
struct ColladaBuildFrame;

// The document's material table as the reader needs it (provided by the materials).
class IColladaMaterialConfigs {
public:
    virtual ~IColladaMaterialConfigs() = default;
    using RGBA = std::array<float, 4>;
    // A temporary configuration made from an effect's values; the texture path (null for none) is
    // taken relative to the model file's folder. Null when the table makes none.
    virtual MConfig* AddTemporaryConfig(MaterialConfig* table, const QString& texturePath, const QString& modelPath,
                                        const QString& materialName, const RGBA& diffuse, const RGBA& ambient,
                                        const RGBA& specular, float shininess, float opacity) = 0;
    virtual MConfig* ConfigForMaterialName(MaterialConfig* table, const QString& name) = 0;
    static IColladaMaterialConfigs& absent();
};

namespace ColladaTexturePath {
// The image path as it names a file beside the model: "file:" URLs made paths, and when the file is
// not there as written, the names matched without regard to case. As written when nothing matches.
QString Resolve(const QString& modelPath, const QString& imagePath);
}  // namespace ColladaTexturePath

class ColladaElement_Image : public ColladaElement {
public:
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // Null when none was read.
    const QString& GetPath() const { return path; }

private:
    QString path;
};

class ColladaElement_Material : public ColladaElement {
public:
    ColladaElement_Material(const QString& id, const QString& name) : id(id), name(name) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    const ColladaElement_NamedReference* GetEffect() const { return effect.get(); }
    // The material's name as its file gives it, else its id.
    const QString& ShownName() const { return name.isEmpty() ? id : name; }

private:
    QString id, name;
    std::unique_ptr<ColladaElement_NamedReference> effect;
};

struct ColladaElement_VertexInputBinding {
    QString semantic, inputSemantic;
    int32_t inputSet = 0;
};

class ColladaElement_MaterialInstance : public ColladaElement {
public:
    ColladaElement_MaterialInstance(ColladaElement_GeometryInstance* owner, const QString& target, const QString& sid,
                                    const QString& name)
        : owner(owner), target(target, sid, name)
    {
    }
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // The material node, with the configuration the material's effect gives (or none).
    MaterialNodeResource* CreateMaterialNode(ColladaBuildFrame& frame);
    const ColladaElement_NamedReference& GetTarget() const { return target; }
    const std::vector<ColladaElement_VertexInputBinding>& GetBindings() const { return bindings; }

private:
    ColladaElement_GeometryInstance* owner;
    ColladaElement_NamedReference target;
    std::vector<ColladaElement_VertexInputBinding> bindings;
};

// An effect parameter ("newparam").
class ColladaElement_LocalParameter : public ColladaElement {
public:
    enum Kind { Base = 0, Float = 1, Surface = 5, Sampler2D = 6 };
    explicit ColladaElement_LocalParameter(Kind kind = Base) : kind(kind) {}
    // Surfaces and samplers read their own children.
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    Kind GetType() const { return kind; }
    const QString& GetSemantic() const { return semantic; }
    void SetSemantic(const QString& s) { semantic = s; }
    // Null when the newparam holds no parameter kind.
    static std::unique_ptr<ColladaElement_LocalParameter> Read(XMLParserContext& context, const fw::XMLElement& newparam);

    float value = 0;                                          // Float
    QString surfaceType, initFrom;                            // Surface
    QString source, minFilter, magFilter, wrapS, wrapT;       // Sampler2D

private:
    Kind kind;
    QString semantic;
};

struct ColladaElement_TextureSamplerReference {
    QString texture, texcoord;
};

class ColladaElement_Effect;

// The values of one common shading technique.
class ColladaElement_Shader_Common : public ColladaElement {
public:
    enum Model { Lambert, Phong, Blinn };
    explicit ColladaElement_Shader_Common(Model model) : model(model) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // A temporary configuration made from the values, or the document's configuration of the name.
    // name: the key the model's meshes know the material by; shownName: what the user reads.
    MConfig* GetConfig(ModelImporterColladaContext& context, const ColladaElement_Effect& effect, const QString& name,
                       const QString& shownName);
    // The image path the diffuse texture leads to, or null.
    QString TexturePath(ModelImporterColladaContext& context, const ColladaElement_Effect& effect) const;
    float Opacity() const;
    Model GetModel() const { return model; }

    using RGBA = std::array<float, 4>;
    RGBA emission{0, 0, 0, 0}, ambient{0, 0, 0, 0}, diffuse{1, 1, 1, 1}, specular{0, 0, 0, 0};
    std::unique_ptr<ColladaElement_TextureSamplerReference> diffuseTexture;
    RGBA reflective{0, 0, 0, 0};
    float reflectivity = 0, shininess = 0;
    RGBA transparent{1, 1, 1, 1};
    float transparency = 0, indexOfRefraction = 0;

private:
    Model model;
};

class ColladaElement_EffectProfile : public ColladaElement {
public:
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    virtual int GetProfileType() const = 0;
    const ColladaElement_LocalParameter* FindParameter(const QString& sid) const;
    ColladaElement_Shader_Common* GetShader() const { return shader.get(); }

protected:
    bool inTechnique = false;
    std::unique_ptr<ColladaElement_Shader_Common> shader;
    std::map<QString, std::unique_ptr<ColladaElement_LocalParameter>> localParameters;
};

class ColladaElement_EffectProfile_COMMON : public ColladaElement_EffectProfile {
public:
    static constexpr int ProfileType = 2;
    explicit ColladaElement_EffectProfile_COMMON(const QString& id) : id(id) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    bool EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                    const XMLAttributes& attributes) override;
    int GetProfileType() const override { return ProfileType; }

private:
    QString id;
};

class ColladaElement_Effect : public ColladaElement {
public:
    ColladaElement_Effect(const QString& id, const QString& name) : id(id), name(name) {}
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement* object,
                      const XMLAttributes& attributes, bool& handled) override;
    // The profile of that number (the later of two), or null.
    ColladaElement_EffectProfile* GetProfile(int type) const;
    // In the profile of that number, else in the common one.
    const ColladaElement_LocalParameter* FindLocalParameter(int type, const QString& sid) const;
    MConfig* GetConfig(ModelImporterColladaContext& context, const QString& materialName, const QString& shownName) const;
    const QString& GetId() const { return id; }

private:
    QString id, name;
    std::multimap<int, std::unique_ptr<ColladaElement_EffectProfile>> profiles;
};
