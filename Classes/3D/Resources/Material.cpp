/*
 * Keeps the state of a drawn surface and puts it into OpenGL. A MaterialTexture shares two counted
 * id holders with its copies, one full-colour and one grayscale, so a lookup completed through one
 * copy serves the others. A Material has its own colours and a counted hold on its configuration,
 * taken from the installed IMaterialTable. Drawing enters through Apply or ApplyWithOpacity and
 * ends in applyWith, which sets colour, pass skipping, texture binding and texture matrix in that
 * order. Three process-wide materials are handed out repeatedly, two of them recoloured on
 * request.
 */
#include "Classes/3D/Resources/Material.h"

#include "Classes/3D/Resources/RenderContextAccess.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

// Has to be defined before glext.h is first read, because that header declares its extension
// function prototypes only then.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

// ---- texture id holders

GLTexRef* GLTexRef::Retain()
{
    // Relaxed order is enough: the caller already owns a reference, so the count cannot reach zero
    // meanwhile.
    retainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void GLTexRef::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means the last reference has gone.
    // Acquire-release order makes what other threads wrote through the holder visible before the
    // delete.
    if (retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

GLTexRef::~GLTexRef()
{
    // Release deletes at a count of 0, so a positive count here means the holder was destroyed
    // while references were still counted.
    if (const int c = retainCount.load())
        if (c > 0)
            fw::logf("%s - %@ : %i", "~GLTexRef", "this->retainCount", c);
}

unsigned int GLTexRef::GetId(GLTexRef* holder, const FilePath& path, DocumentHandle* document, bool grayscale)
{
    if (holder->loaded)
        return holder->id;
    // This check and the next two return with loaded still false, so a later call tries again, for
    // instance once the document has its material cache.
    if (path.GetBase() == FilePathBaseId::Invalid) {
        fw::logf("%s - %@ : %@", "GetId", "path not valid", path.GetIncompletePath());
        return holder->id;
    }
    if (!document) {
        fw::logf("%s - %@ == NULL", "GetId", "fpDocument");
        return holder->id;
    }
    IMaterialTable& table = fw::Seam<IMaterialTable>::get();
    if (!table.HasMaterialCache(document)) {
        fw::logf("%s - %@ == NULL", "GetId", "materialCache");
        return holder->id;
    }
    holder->id = table.TextureIdForIncompletePath(document, path.GetIncompletePath(), grayscale);
    // Set whatever the answer was: an id of 0 or kNoTexture is kept too, so a failed texture is
    // logged once and not looked up again at the next draw.
    holder->loaded = true;
    if (holder->id == 0 || holder->id == kNoTexture)
        fw::logf("%s - %@ : %i", "GetId", "invalid gl texture", int(holder->id));
    return holder->id;
}

MaterialTexture::MaterialTexture() : fullColorRef(GLTexRef::Create()), grayscaleRef(GLTexRef::Create()) {}

MaterialTexture::MaterialTexture(const QString& incompletePath) : MaterialTexture()
{
    path = FilePath(incompletePath);
}

MaterialTexture::MaterialTexture(const MaterialTexture& o)
    : path(o.path), fullColorRef(o.fullColorRef->Retain()), grayscaleRef(o.grayscaleRef->Retain())
{
}

MaterialTexture& MaterialTexture::operator=(const MaterialTexture& o)
{
    // Both new holders are retained before the old ones are released. On self-assignment a count
    // of 1 goes to 2 and back to 1; the other order would delete the holder first.
    GLTexRef* f = o.fullColorRef->Retain();
    GLTexRef* g = o.grayscaleRef->Retain();
    fullColorRef->Release();
    grayscaleRef->Release();
    fullColorRef = f;
    grayscaleRef = g;
    path = o.path;
    return *this;
}

MaterialTexture::~MaterialTexture()
{
    fullColorRef->Release();
    grayscaleRef->Release();
    path = FilePath();
}

// ---- material

namespace {

std::unique_ptr<MaterialColor> copyColor(const std::unique_ptr<MaterialColor>& c)
{
    return c ? std::make_unique<MaterialColor>(*c) : nullptr;
}

// Reuses an existing colour object, so a pointer handed out by a getter such as GetDiffuseColor
// stays valid and shows the new values.
void setColor(std::unique_ptr<MaterialColor>& c, float r, float g, float b)
{
    if (!c)
        c = std::make_unique<MaterialColor>();
    *c = {r, g, b};
}

QString colorText(const MaterialColor* c)
{
    return c ? fw::format("%1.3f, %1.3f, %1.3f", c->r, c->g, c->b) : QString("NULL");
}

}  // namespace

Material::Material(MConfig* config) { SetConfigRef(config); }

Material::Material(MConfig* config, float r, float g, float b) : Material(config) { SetDiffuseColor(r, g, b); }

// Colours are copied deeply, while the texture shares its id holders with the original. configRef
// starts as null, so SetConfigRef takes a separate hold for the copy.
Material::Material(const Material& o)
    : name(o.name), texture(o.texture), textureRotation(o.textureRotation), textureScaleFactor(o.textureScaleFactor),
      opacity(o.opacity), reflectiveness(o.reflectiveness), specular(o.specular), diffusion(o.diffusion),
      colorMode(o.colorMode), diffuseColor(copyColor(o.diffuseColor)), specularColor(copyColor(o.specularColor)),
      ambientColor(copyColor(o.ambientColor))
{
    translation[0] = o.translation[0];
    translation[1] = o.translation[1];
    SetConfigRef(o.configRef);
}

Material::Material(const Material& o, const QString& texturePath) : Material(o)
{
    // The new texture brings fresh, unloaded holders; keeping the copied ones could return the id
    // already cached for the old path.
    texture = MaterialTexture(texturePath);
}

Material::~Material() { ClearConfigRef(); }

void Material::SetDiffuseColor(float r, float g, float b) { setColor(diffuseColor, r, g, b); }
void Material::SetSpecularColor(float r, float g, float b) { setColor(specularColor, r, g, b); }
void Material::SetAmbientColor(float r, float g, float b) { setColor(ambientColor, r, g, b); }

void Material::SetConfigRef(MConfig* config)
{
    // Also leaves before the provider is asked for, so a material made with a null configuration
    // does not touch it. The shared materials below are made that way at start-up.
    if (config == configRef)
        return;
    // A hold goes back to the provider that took it: a material may end (its configuration's last
    // 3D use let go of it) when another provider is installed.
    IMaterialTable* table = &fw::Seam<IMaterialTable>::get();
    if (config)
        table->Retain(config);
    if (configRef)
        configHolder->Release(configRef);
    configRef = config;
    configHolder = config ? table : nullptr;
}

void Material::ClearConfigRef() { SetConfigRef(nullptr); }

QString Material::GetConfigID() const
{
    return configRef ? fw::Seam<IMaterialTable>::get().ConfigID(configRef) : QString();
}

QString Material::GetConfigRef() const { return configRef ? fw::Seam<IMaterialTable>::get().Ref(configRef) : QString(); }

// Picks the holder together with the matching grayscale flag; mixing them would cache one
// version's id in the other's holder.
unsigned int Material::GetTextureID(DocumentHandle* document) const
{
    if (diffuseColor && colorMode == 0)
        return GLTexRef::GetId(texture.grayscaleRef, texture.path, document, true);
    return GLTexRef::GetId(texture.fullColorRef, texture.path, document, false);
}

namespace {

struct SharedMaterials {
    SmartPointer<Material> plain{new Material(nullptr)};
    SmartPointer<Material> colour{new Material(nullptr, 0, 0, 0)};
    SmartPointer<Material> colourAndOpacity{new Material(nullptr, 0, 0, 0)};
};

// Made at start-up and never freed: holders may outlive every other static.
SharedMaterials& shared()
{
    static SharedMaterials* s = new SharedMaterials;
    return *s;
}
// Forces the construction during static initialisation; an earlier call from another static
// initialiser makes it through shared() instead.
const bool sharedMade = (shared(), true);

}  // namespace

SmartPointer<Material> Material::GetDefaultMaterial() { return shared().plain; }

SmartPointer<Material> Material::GetSharedColorMaterial(float r, float g, float b)
{
    // One object serves all callers: whoever keeps the result of (1, 0, 0) sees (0, 1, 0) after
    // the next caller asks for that.
    shared().colour->SetDiffuseColor(r, g, b);
    return shared().colour;
}

SmartPointer<Material> Material::GetSharedColorMaterialWithOpacity(float r, float g, float b, float o)
{
    Material& m = *shared().colourAndOpacity;
    m.SetDiffuseColor(r, g, b);
    m.opacity = std::clamp(o, 0.0f, 1.0f);
    return shared().colourAndOpacity;
}

// The override's alpha scales the drawn alpha but not the pass decision: with colour[3] 0.5 and
// opacity 1 the alpha is 0.5, yet the material counts as opaque.
void Material::Apply(RenderContextAccess& context, const float* colour) const
{
    applyWith(context, colour, colour ? colour[3] * opacity : opacity, opacity);
}

void Material::ApplyWithOpacity(RenderContextAccess& context, const float* colour, float o) const
{
    if (context.RenderStateHasCameraCeilingGroup())
        o = 1;
    applyWith(context, colour, colour ? colour[3] * opacity : o, o);
}

void Material::applyWith(RenderContextAccess& context, const float* colour, float alpha, float passOpacity) const
{
    // Needs a configuration as well, since GetConfigRef gives a null string without one.
    const bool glass = context.OutOfViewGap() && configRef && GetConfigRef() == "-90";
    float c[4];
    // The override wins over the diffuse colour, and white is the neutral last choice.
    if (colour)
        c[0] = colour[0], c[1] = colour[1], c[2] = colour[2];
    else if (diffuseColor)
        c[0] = diffuseColor->r, c[1] = diffuseColor->g, c[2] = diffuseColor->b;
    else
        c[0] = c[1] = c[2] = 1;
    c[3] = alpha;
    OpenGL::Color4fv(c);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c);

    // Splits drawing by opacity: an opaque material is skipped when the 0x8000 bit is set and
    // drawn otherwise, one at 0.4 the other way round. Glass follows the first rule in whatever
    // pass is running.
    if (glass || (context.RenderPass() & 0x8000))
        context.SetSkipGeometryNodes(passOpacity == 1);
    else
        context.SetSkipGeometryNodes(passOpacity < 1);

    GLStateAccess& state = context.StateCache();
    if (!HasTexture()) {
        state.ActiveTexture(0);
        state.SetTexture2D(0, false);
    } else {
        unsigned int id = GetTextureID(context.Document());
        if (id == kNoTexture) {
            // Drawn untextured rather than with whatever texture the previous drawing left bound.
            state.ActiveTexture(0);
            state.SetTexture2D(0, false);
            return;
        }
        // Comes after the kNoTexture test, so glass whose own texture was not found stays
        // untextured.
        if (glass)
            id = context.SharedOpaqueGlassTexture();
        state.ActiveTexture(0);
        state.BindTexture2D(0, id);
        state.SetTexture2D(0, true);
    }
    // Matrix calls multiply from the right, so a coordinate is rotated first, then moved, then
    // divided by the scale factor, which must not be 0. With factor 2, translation (0.5, 0) and
    // rotation 90, (1, 0) becomes (0, 1), then (0.5, 1), then (0.25, 0.5).
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    const float s = textureScaleFactor;
    glScalef(1 / s, 1 / s, 1 / s);
    glTranslatef(translation[0], translation[1], 0);
    glRotatef(textureRotation, 0, 0, 1);
    // Restores the mode, or later transforms would land in the texture matrix.
    glMatrixMode(GL_MODELVIEW);
}

QString Material::Describe() const
{
    IMaterialTable& table = fw::Seam<IMaterialTable>::get();
    QString t;
    t += fw::format("[config displayName] %@\r", configRef ? table.DisplayName(configRef) : QString());
    t += fw::format("diffuseColor %@\r", colorText(diffuseColor.get()));
    t += fw::format("specularColor %@\r", colorText(specularColor.get()));
    t += fw::format("ambientColor %@\r", colorText(ambientColor.get()));
    t += fw::format("name %@\r", name);
    t += fw::format("configRef %@\r", GetConfigRef());
    t += fw::format("translation %@\r", fw::format("%f;%f", translation[0], translation[1]));
    t += fw::format("textureRotation %f\r", textureRotation);
    t += fw::format("textureScaleFactor %f\r", textureScaleFactor);
    t += fw::format("opacity %f\r", opacity);
    t += fw::format("reflectiveness %f\r", reflectiveness);
    t += fw::format("specular %f\r", specular);
    t += fw::format("diffusion %f\r", diffusion);
    t += fw::format("colorMode %i\r", colorMode);
    return t;
}
