/*
 * Turns the material elements of a Collada document into materials that meshes can show. It works
 * in two stages: first the BeginElement methods fill the objects from the XML tree, with an effect
 * holding profiles and a profile holding its parameters and one shader. Then CreateMaterialNode
 * follows the references from a mesh's material instance to the material, its effect, the common
 * profile and that profile's shader, which makes or finds a configuration. References are kept as
 * text and looked up only in the second stage, so the materials, effects and images must have been
 * read before it starts. Temporary configurations are shared through the build context by material
 * name.
 */
#include "Classes/3D/Importers/Collada/ColladaMaterials.h"

#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLElement.h"
#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {
class AbsentColladaMaterialConfigs : public IColladaMaterialConfigs {
public:
    MConfig* AddTemporaryConfig(MaterialConfig*, const QString&, const QString&, const QString&, const RGBA&,
                                const RGBA&, const RGBA&, float, float) override
    {
        fw::logMissing("MaterialConfig::addColladaTemporaryConfig");
        return nullptr;
    }
    MConfig* ConfigForMaterialName(MaterialConfig*, const QString&) override
    {
        fw::logMissing("MaterialConfig::configForMaterialName");
        return nullptr;
    }
};

// Skips text and other nodes that come before the first element, such as the line break and indent
// in an indented file. Gives an empty reference when there is no element child, so callers test it
// before use.
fw::Ref<fw::XMLElement> firstElementChild(const fw::XMLElement& element)
{
    for (const fw::Ref<fw::XMLNode>& child : element.children())
        if (child->kind() == fw::XMLNode::Kind::Element)
            return child->asElement();
    return {};
}

float floatContent(const fw::XMLElement& element)
{
    // The bytes are held in a local because ToFloat gets pointers into them; they must live until
    // it returns.
    const QByteArray text = ColladaText::ContentUtf8(element);
    return ColladaText::ToFloat(text.constData(), text.constData() + text.size());
}
}  // namespace

IColladaMaterialConfigs& IColladaMaterialConfigs::absent()
{
    // Made on the first call and then shared by later callers; the class holds no state, so
    // sharing has no side effects.
    static AbsentColladaMaterialConfigs a;
    return a;
}
FW_SEAM_NAME(IColladaMaterialConfigs);

// ---- texture paths

QString ColladaTexturePath::Resolve(const QString& modelPath, const QString& imagePath)
{
    // An absent texture stays absent: joined to the folder, an empty path would name the model's
    // folder itself, which exists.
    if (imagePath.isEmpty())
        return imagePath;
    QString path = imagePath;
    // QUrl decodes percent escapes itself, so the second branch is only for plain paths:
    // "my%20wood.png" becomes "my wood.png". Decoding twice would damage a name that really holds
    // a percent sign.
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    else if (path.contains(QLatin1Char('%')))
        path = QUrl::fromPercentEncoding(path.toUtf8());
    // Done after decoding, so that an escaped backslash is turned as well. The split into names
    // further down knows only forward slashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Relative image paths are measured from the model file's folder, not from the program's
    // working directory.
    const QDir folder = QFileInfo(modelPath).absoluteDir();
    const QString full = QDir::isAbsolutePath(path) ? path : folder.filePath(path);
    // Gives back path and not full, so a relative path stays relative to the model's folder.
    if (QFileInfo::exists(full))
        return path;
    // Each name matched without regard to case, from the first folder that exists.
    const QString clean = QDir::cleanPath(full);
    const QStringList parts = clean.split(QLatin1Char('/'));
    // An absolute path starts at the root. Its split begins with an empty part, which the loop
    // skips, so the leading slash has to be put back here.
    QString at = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        const QString exact = QDir(at).filePath(part);
        // An exact name wins over one that differs in case: where a folder holds both "Tex" and
        // "tex", the one written in the document is taken.
        if (QFileInfo::exists(exact)) {
            at = exact;
            continue;
        }
        QString found;
        // Hidden and system entries are listed too, since a folder on the way to the image may be
        // one of them.
        for (const QString& entry : QDir(at).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        // One name without a match ends the search. The result is then the path after decoding and
        // with forward slashes, still relative if it was so before.
        if (found.isEmpty())
            return path;
        at = QDir(at).filePath(found);
    }
    // Keeps the form the document used. With the model in /m and "textures/wood.png" written for
    // /m/Textures/Wood.PNG, at ends as the full path and the result is "Textures/Wood.PNG".
    return QDir::isAbsolutePath(path) ? at : folder.relativeFilePath(at);
}

// ---- image

bool ColladaElement_Image::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                        const XMLAttributes&, bool& handled)
{
    if (context.ElementName() != QLatin1String("init_from"))
        return true;
    const int version = static_cast<ModelImporterColladaContext&>(context).colladaVersion;
    // The child decides between the forms. Version 0 takes the text whatever children there are,
    // version 1 takes only a child, and other values take the text when there is no child element.
    const fw::Ref<fw::XMLElement> first = firstElementChild(*element);
    // 1.4 writes the path as the text; 1.5 in a "ref" child (a document of another version: as it is written).
    if (version == 0 || (version != 1 && !first)) {
        path = ColladaText::GetXmlNodeContent(*element);
    } else if (first && first->name() == QLatin1String("ref")) {
        path = ColladaText::GetXmlNodeContent(*first);
    } else if (first && first->name() == QLatin1String("hex")) {
        // The path stays null here, so the material that uses this image gets no texture path, but
        // the import continues.
        fw::log(QStringLiteral("WARNING! Inline image data in Collada files is not yet supported!"));
    }
    handled = true;
    return false;
}

// ---- material

bool ColladaElement_Material::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                           const XMLAttributes& attributes, bool& handled)
{
    // Only the reference is kept, not the effect, which is looked up when a node is created. A
    // second instance_effect would replace the first.
    if (context.ElementName() == QLatin1String("instance_effect")) {
        effect = std::make_unique<ColladaElement_NamedReference>(ColladaText::GetRequiredAttribute(context, "url"),
                                                                 attributes.Value("sid"), attributes.Value("name"));
        handled = true;
    }
    return true;
}

// ---- material instance

bool ColladaElement_MaterialInstance::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                   const XMLAttributes&, bool& handled)
{
    if (context.ElementName() != QLatin1String("bind_vertex_input"))
        return true;
    // Bindings are appended in document order and repeats are kept. The set number is 0 when the
    // attribute is absent.
    ColladaElement_VertexInputBinding b;
    b.semantic = ColladaText::GetRequiredAttribute(context, "semantic");
    b.inputSemantic = ColladaText::GetRequiredAttribute(context, "input_semantic");
    b.inputSet = ColladaText::IntAttribute(context, "input_set", 0);
    bindings.push_back(b);
    handled = true;
    return false;
}

// Each step tolerates a missing link: no material, no reference to an effect, no effect or no
// shader all lead to a null configuration and so to the plain colour below.
MaterialNodeResource* ColladaElement_MaterialInstance::CreateMaterialNode(ColladaBuildFrame& frame)
{
    ColladaElement_Material* material = frame.importer->FindMaterial(target);
    ColladaElement_Effect* effect =
        material && material->GetEffect() ? frame.importer->FindEffect(*material->GetEffect()) : nullptr;
    // The first name is the key for finding or sharing the configuration, the second is only for
    // display. ShownName already falls back to the id, so the target's name is shown only when the
    // material has neither name nor id.
    MConfig* config = effect ? effect->GetConfig(*frame.context, target.GetName(),
                                                 material->ShownName().isEmpty() ? target.GetName() : material->ShownName())
                             : nullptr;
    SmartPointer<Material> shading;
    if (config) {
        shading = fw::Seam<IMaterialTable>::get().MaterialOf(config);
    }
    // Also reached when there is a configuration but the table has no material for it.
    if (!shading) {
        // Without a configuration the mesh shows the effect's own diffuse colour.
        ColladaElement_EffectProfile* profile = effect ? effect->GetProfile(ColladaElement_EffectProfile_COMMON::ProfileType) : nullptr;
        const ColladaElement_Shader_Common* shader = profile ? profile->GetShader() : nullptr;
        // White when the effect has no common shader. Only red, green and blue are passed on; the
        // alpha value is not used here.
        const auto& d = shader ? shader->diffuse : ColladaElement_Shader_Common::RGBA{1, 1, 1, 1};
        shading = SmartPointer<Material>(new Material(nullptr, d[0], d[1], d[2]));
    }
    return new MaterialNodeResource(MaterialNodeResource::Collada, target.GetName(), &shading);
}

// ---- local parameters

namespace {
// Reads the children of one newparam; the last parameter kind met is the result.
class LocalParameterReader : public ColladaElement {
public:
    // A semantic may stand before or after the parameter kind. It is therefore kept apart and
    // joined to the result by Read once all children have been walked.
    bool BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*, const XMLAttributes&,
                      bool& handled) override
    {
        const QString name = context.ElementName();
        using P = ColladaElement_LocalParameter;
        if (name == QLatin1String("semantic")) {
            semantic = ColladaText::GetRequiredTagContent(*element);
            return true;
        }
        if (name == QLatin1String("float")) {
            result = std::make_unique<P>(P::Float);
            result->value = floatContent(*element);
        } else if (name == QLatin1String("float2") || name == QLatin1String("float3") || name == QLatin1String("float4")) {
            // Vectors are recorded by kind only: value keeps its initial 0.
            result = std::make_unique<P>(P::Float);
        } else if (name == QLatin1String("surface")) {
            result = std::make_unique<P>(P::Surface);
            result->surfaceType = ColladaText::GetRequiredAttribute(context, "type");
            // The new parameter reads the element's children itself, through its own BeginElement,
            // which branches on the kind given to its constructor.
            ReadChild(context, *element, *result);
        } else if (name == QLatin1String("sampler2D")) {
            result = std::make_unique<P>(P::Sampler2D);
            ReadChild(context, *element, *result);
        } else {
            return true;
        }
        handled = true;
        return false;
    }
    QString semantic;
    std::unique_ptr<ColladaElement_LocalParameter> result;
};

// Compares whole names, and case matters.
bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}
}  // namespace

std::unique_ptr<ColladaElement_LocalParameter> ColladaElement_LocalParameter::Read(XMLParserContext& context,
                                                                                   const fw::XMLElement& newparam)
{
    LocalParameterReader reader;
    // The reader lives on the stack, so the walk must be finished before its result is moved out.
    // If no known kind was met the result is null and the semantic is dropped.
    context.walker->WalkChildren(newparam, context, reader);
    if (reader.result)
        reader.result->SetSemantic(reader.semantic);
    return std::move(reader.result);
}

// Only surfaces and samplers take children. Names they know but do not keep answer false, and
// unknown names answer true; handled is set only where a value is stored.
bool ColladaElement_LocalParameter::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                 const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    if (kind == Surface) {
        if (name == QLatin1String("init_from")) {
            // This is an image id, not a path. TexturePath later puts "#" before it to look the
            // image up.
            initFrom = ColladaText::GetRequiredTagContent(*element);
            handled = true;
            return false;
        }
        return !oneOf(name, {"init_as_null", "init_as_target", "init_cube", "init_volume", "init_planar", "format",
                             "format_hint", "size", "viewport_ratio", "mip_levels", "mipmap_generate"});
    }
    if (kind == Sampler2D) {
        // Picks the member to fill, so the three plain text fields share one store step. Null
        // means the name is none of them.
        QString* field = name == QLatin1String("source")      ? &source
                         : name == QLatin1String("minfilter") ? &minFilter
                         : name == QLatin1String("magfilter") ? &magFilter
                                                              : nullptr;
        if (field) {
            *field = ColladaText::GetRequiredTagContent(*element);
            handled = true;
            return false;
        }
        if (name == QLatin1String("wrap_s") || name == QLatin1String("wrap_t")) {
            const QString text = ColladaText::GetXmlNodeContent(*element);
            (name == QLatin1String("wrap_s") ? wrapS : wrapT) = text.isNull() ? QStringLiteral("WRAP") : text;
            handled = true;
            return false;
        }
        return !oneOf(name, {"mipfilter", "border_color", "mipmap_maxlevel", "mipmap_bias"});
    }
    return true;
}

// ---- shading techniques

bool ColladaElement_Shader_Common::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                const XMLAttributes&, bool& handled)
{
    const QString name = context.ElementName();
    // The field changes only when the first child is a color. An ambient given by a texture, for
    // example, leaves the initial 0, 0, 0, 0 in place.
    auto colour = [&](RGBA& field) {
        const fw::Ref<fw::XMLElement> first = firstElementChild(*element);
        if (first && first->name() == QLatin1String("color"))
            field = ColladaText::ReadColorRGBA(*first);
    };
    auto floatValue = [&](float& field) {
        const fw::Ref<fw::XMLElement> first = firstElementChild(*element);
        if (first && first->name() == QLatin1String("float"))
            field = floatContent(*first);
    };
    // Lambert has no highlight, so its specular and shininess elements fall through to the last
    // branch and the initial zeros stay.
    const bool specularModel = model == Phong || model == Blinn;
    if (oneOf(name, {"emission", "ambient", "reflective", "transparent"})) {
        colour(name == QLatin1String("emission")     ? emission
               : name == QLatin1String("ambient")    ? ambient
               : name == QLatin1String("reflective") ? reflective
                                                     : transparent);
    } else if (name == QLatin1String("specular") && specularModel) {
        colour(specular);
    } else if (name == QLatin1String("diffuse")) {
        // A color replaces the white default, while a texture leaves diffuse white beside it. A
        // param or an empty element changes nothing, and other children stop the import with an
        // exception.
        const fw::Ref<fw::XMLElement> first = firstElementChild(*element);
        if (first) {
            const QString kind = first->name();
            if (kind == QLatin1String("color")) {
                diffuse = ColladaText::ReadColorRGBA(*first);
            } else if (kind == QLatin1String("texture")) {
                // Both attributes are checked before the reference is made, so a stored reference
                // came from an element that had both.
                if (!first->hasAttribute("texture") || !first->hasAttribute("texcoord"))
                    throw pilException(pilException::MalformedData, QStringLiteral("Attribute missing in texture element"));
                // A shader holds one diffuse texture. A second one is refused rather than silently
                // replacing the first.
                if (diffuseTexture)
                    throw pilException(pilException::MalformedData, QStringLiteral("More than one diffuse texture in technique"));
                diffuseTexture = std::make_unique<ColladaElement_TextureSamplerReference>(
                    ColladaElement_TextureSamplerReference{first->attributeForName("texture"), first->attributeForName("texcoord")});
            } else if (kind != QLatin1String("param")) {
                throw pilException(pilException::MalformedData, QStringLiteral("Missing element in common_color_or_texture_type"));
            }
        }
    } else if (name == QLatin1String("shininess") && specularModel) {
        shininess = floatContent(*element);
    } else if (name == QLatin1String("reflectivity")) {
        if (model == Phong)
            reflectivity = floatContent(*element);
        else
            floatValue(reflectivity);
    } else if (name == QLatin1String("transparency")) {
        floatValue(transparency);
    } else if (name == QLatin1String("index_of_refraction")) {
        floatValue(indexOfRefraction);
    } else {
        return true;
    }
    handled = true;
    return false;
}

// Black with alpha 1 counts as fully opaque whatever the transparency says; the comparison is
// exact. Otherwise a transparency of 0.25 gives 0.75, and the initial values give 1 - 0 = 1.
float ColladaElement_Shader_Common::Opacity() const
{
    if (transparent == RGBA{0, 0, 0, 1})
        return 1.0f;
    return 1.0f - transparency;
}

// Follows the chain from sampler to surface to image. With texture "wood-sampler", whose source is
// "wood-surface", whose init_from is "wood-img", the image "#wood-img" is looked up and its path
// returned as the document wrote it, not yet resolved against the folder.
QString ColladaElement_Shader_Common::TexturePath(ModelImporterColladaContext& context, const ColladaElement_Effect& effect) const
{
    if (!diffuseTexture)
        return {};
    const int common = ColladaElement_EffectProfile_COMMON::ProfileType;
    const ColladaElement_LocalParameter* sampler = effect.FindLocalParameter(common, diffuseTexture->texture);
    // A parameter of another kind is treated like a missing one, and the name is then tried as an
    // image id.
    if (sampler && sampler->GetType() == ColladaElement_LocalParameter::Sampler2D) {
        const ColladaElement_LocalParameter* surface = effect.FindLocalParameter(common, sampler->source);
        if (surface && surface->GetType() == ColladaElement_LocalParameter::Surface) {
            const ColladaElement_Image* image =
                context.importer->FindImage(ColladaElement_Reference(QStringLiteral("#") + surface->initFrom, QString()));
            return image ? image->GetPath() : QString();
        }
        // A sampler that leads to no surface ends with no texture; the direct image lookup is not
        // tried for it.
        return {};
    }
    // Many files name the image itself where a sampler belongs.
    const ColladaElement_Image* image =
        context.importer->FindImage(ColladaElement_Reference(QStringLiteral("#") + diffuseTexture->texture, QString()));
    return image ? image->GetPath() : QString();
}

// Works in one of two ways. Either it makes a temporary configuration from the shader's values, or
// it looks up an existing one, and then the values read from the document play no part.
MConfig* ColladaElement_Shader_Common::GetConfig(ModelImporterColladaContext& context, const ColladaElement_Effect& effect,
                                                 const QString& name, const QString& shownName)
{
    const UpdateSceneObjectParams* params = context.loadParameters;
    MaterialConfig* table = params ? params->materialConfig : nullptr;
    MConfig* result = nullptr;
    if (context.createTemporaryConfigs) {
        // Asked first so that meshes using the same material name share one configuration, and the
        // texture path is not resolved again for each.
        if (MConfig* made = context.FindTempConfig(name))
            return made;
        const QString texture = ColladaTexturePath::Resolve(context.modelPath, TexturePath(context, effect));
        result = fw::Seam<IColladaMaterialConfigs>::get().AddTemporaryConfig(table, texture, context.modelPath, shownName, diffuse,
                                                                              ambient, specular, shininess, Opacity());
        // Only a real configuration is registered. After a null result the next mesh with this
        // name tries again.
        if (result)
            context.RegisterTempConfig(result, name);
        else
            fw::logf("%s - %@ == NULL ( %@ )", "CreateNewConfig", "tempConfig", name);
        return result;
    }
    if (!params)
        return nullptr;
    // Mode 0 tries the mapped id, then the imported ref, then the name. The first source that has
    // a value decides: an id that finds nothing is not followed by a search by ref or name.
    if (params->mode == 0) {
        const QString id = params->materialMappings
                               ? fw::Seam<IMaterialTable>::get().MConfigIDMapping(params->materialMappings, name)
                               : QString();
        // The configuration an import made for this model, by its ref: another model's material
        // of the same name is another configuration.
        const int ref = params->importedMaterialRefs ? params->importedMaterialRefs->value(name) : 0;
        result = !id.isEmpty() ? fw::Seam<IMaterialTable>::get().ConfigForID(table, id)
                 : ref != 0    ? fw::Seam<IMaterialTable>::get().ConfigForRef(table, QString::number(ref))
                               : fw::Seam<IColladaMaterialConfigs>::get().ConfigForMaterialName(table, name);
    } else if (params->mode == 1) {
        result = fw::Seam<IColladaMaterialConfigs>::get().ConfigForMaterialName(table, name);
    }
    return result;
}

// ---- effect profiles

bool ColladaElement_EffectProfile::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                const XMLAttributes&, bool& handled)
{
    if (context.ElementName() == QLatin1String("newparam")) {
        const QString sid = ColladaText::GetRequiredAttribute(context, "sid");
        // A newparam without a known kind adds no entry. One with a sid already in the map
        // replaces the earlier parameter, which is destroyed.
        if (std::unique_ptr<ColladaElement_LocalParameter> p = ColladaElement_LocalParameter::Read(context, *element))
            localParameters[sid] = std::move(p);
        return false;
    }
    handled = false;
    return true;
}

// The profile keeps ownership. The pointer is good until the profile goes or a later newparam with
// the same sid replaces the entry.
const ColladaElement_LocalParameter* ColladaElement_EffectProfile::FindParameter(const QString& sid) const
{
    auto it = localParameters.find(sid);
    return it == localParameters.end() ? nullptr : it->second.get();
}

bool ColladaElement_EffectProfile_COMMON::BeginElement(XMLParserContext& context, const fw::XMLElement* element,
                                                       ColladaElement* object, const XMLAttributes& attributes, bool& handled)
{
    const QString name = context.ElementName();
    // Outside a technique the base class does the work and collects the newparams. The flag is set
    // when the technique opens, so the shading elements are recognised only among what follows
    // inside it.
    if (!inTechnique) {
        if (name == QLatin1String("technique"))
            inTechnique = true;
        return ColladaElement_EffectProfile::BeginElement(context, element, object, attributes, handled);
    }
    using S = ColladaElement_Shader_Common;
    if (name == QLatin1String("blinn") || name == QLatin1String("lambert") || name == QLatin1String("phong")) {
        // A profile has one shader, so a later shading element replaces an earlier one. The model
        // must be set before the children are read, since it decides which of them count.
        shader = std::make_unique<S>(name == QLatin1String("blinn") ? S::Blinn : name == QLatin1String("phong") ? S::Phong : S::Lambert);
        ReadChild(context, *element, *shader);
        handled = true;
        return false;
    }
    // The result is a white Lambert shader with no texture and an opacity of 1.
    if (name == QLatin1String("constant")) {
        // A constant technique keeps the initial values: its colours are not read.
        shader = std::make_unique<S>(S::Lambert);
        handled = false;
        return false;
    }
    if (name == QLatin1String("pass")) {
        handled = false;
        return false;
    }
    return true;
}

bool ColladaElement_EffectProfile_COMMON::EndElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                                     const XMLAttributes&)
{
    // Clears the flag when the technique closes, so that newparams after it reach the base class
    // again and another technique can set it anew.
    if (inTechnique && element && context.ElementName() == QLatin1String("technique"))
        inTechnique = false;
    return true;
}

// ---- effect

bool ColladaElement_Effect::BeginElement(XMLParserContext& context, const fw::XMLElement* element, ColladaElement*,
                                         const XMLAttributes& attributes, bool& handled)
{
    const QString name = context.ElementName();
    if (!name.startsWith(QLatin1String("profile_")))
        return true;
    // 8 is the length of "profile_", so "profile_COMMON" leaves "COMMON".
    const QString kind = name.mid(8);
    // These known profiles are passed over: only the common one is turned into an object.
    if (oneOf(kind, {"BRIDGE", "CG", "GLES", "GLES2", "GLSL"}))
        return false;
    if (kind != QLatin1String("COMMON"))
        return true;
    auto profile = std::make_unique<ColladaElement_EffectProfile_COMMON>(attributes.Value("id"));
    // Filled before it is stored, so if reading throws, the effect is left without a half-read
    // profile.
    ReadChild(context, *element, *profile);
    profiles.emplace(ColladaElement_EffectProfile_COMMON::ProfileType, std::move(profile));
    handled = true;
    return false;
}

ColladaElement_EffectProfile* ColladaElement_Effect::GetProfile(int type) const
{
    // Equal keys stay in the order they were added, so the last of the range is the profile read
    // latest. The empty range must be ruled out first, because stepping back from its end would
    // leave it.
    auto range = profiles.equal_range(type);
    if (range.first == range.second)
        return nullptr;
    return std::prev(range.second)->second.get();
}

const ColladaElement_LocalParameter* ColladaElement_Effect::FindLocalParameter(int type, const QString& sid) const
{
    const ColladaElement_EffectProfile* profile = GetProfile(type);
    // The common profile steps in only when the asked one does not exist. A profile that exists
    // but lacks the sid gives null.
    if (!profile)
        profile = GetProfile(ColladaElement_EffectProfile_COMMON::ProfileType);
    return profile ? profile->FindParameter(sid) : nullptr;
}

// The effect passes itself along because the shader needs its parameters to follow a texture to an
// image. Null without a common profile or without a shader in it.
MConfig* ColladaElement_Effect::GetConfig(ModelImporterColladaContext& context, const QString& materialName,
                                          const QString& shownName) const
{
    ColladaElement_EffectProfile* profile = GetProfile(ColladaElement_EffectProfile_COMMON::ProfileType);
    ColladaElement_Shader_Common* shader = profile ? profile->GetShader() : nullptr;
    return shader ? shader->GetConfig(context, *this, materialName, shownName) : nullptr;
}
