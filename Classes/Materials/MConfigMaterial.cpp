/*
 * Guards one material's drawing values with a mutex and copies them into a shared scene material
 * while one exists. A setter stores its value and calls _mirrorToScene() under the same lock, so
 * both change in one step. The scene material is made in sceneMaterial() and given away in
 * takeSceneMaterial(). Texture ids go another way: textureIDForDrawing() gets them from the cache
 * and remembers them in texture_ until setTexture() starts afresh.
 */
#include "Classes/Materials/MConfigMaterial.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialSeams.h"

FW_DEFINE_CLASS(MConfigMaterial, fw::Object, fw::NotArchivable)

MConfigMaterial::Values MConfigMaterial::values() const
{
    std::lock_guard<std::mutex> l(lock_);
    return values_;
}

void MConfigMaterial::setDiffuseColor(const RGB& c)
{
    std::lock_guard<std::mutex> l(lock_);
    values_.diffuseColor = c;
    _mirrorToScene();
}

void MConfigMaterial::removeDiffuseColor()
{
    std::lock_guard<std::mutex> l(lock_);
    values_.diffuseColor.reset();
    _mirrorToScene();
}

#define MCM_SETTER(name, field)                 \
    void MConfigMaterial::name(float v)         \
    {                                           \
        std::lock_guard<std::mutex> l(lock_);   \
        values_.field = v;                      \
        _mirrorToScene();                       \
    }
MCM_SETTER(setTextureScaleFactor, textureScaleFactor)
MCM_SETTER(setTextureRotation, textureRotation)
MCM_SETTER(setReflectiveness, reflectiveness)
MCM_SETTER(setDiffusion, diffusion)
MCM_SETTER(setOpacity, opacity)
MCM_SETTER(setSpecular, specular)
#undef MCM_SETTER

void MConfigMaterial::setTranslation(float x, float y)
{
    std::lock_guard<std::mutex> l(lock_);
    values_.translationX = x;
    values_.translationY = y;
    _mirrorToScene();
}

void MConfigMaterial::setColorMode(int v)
{
    std::lock_guard<std::mutex> l(lock_);
    values_.colorMode = v;
    _mirrorToScene();
}

void MConfigMaterial::setTexture(const QString& incompletePath)
{
    std::lock_guard<std::mutex> l(lock_);
    // Replacing the whole Texture drops both remembered GL ids, even for an unchanged path, so the
    // next draw asks the cache again. The path is held twice: texture_ serves
    // textureIDForDrawing(), values_ serves the mirror.
    texture_ = Texture{incompletePath, std::nullopt, std::nullopt};
    values_.textureIncompletePath = incompletePath;
    _mirrorToScene();
}

SmartPointer<Material> MConfigMaterial::sceneMaterial()
{
    std::lock_guard<std::mutex> l(lock_);
    if (!scene_) {
        // The material holds its configuration (through the material table), as the scene's nodes expect.
        scene_ = SmartPointer<Material>(new Material(configRef_.lock().get()));
        _mirrorToScene();
    }
    return scene_;
}

SmartPointer<Material> MConfigMaterial::takeSceneMaterial()
{
    std::lock_guard<std::mutex> l(lock_);
    return std::move(scene_);
}

bool MConfigMaterial::hasSceneMaterial() const
{
    std::lock_guard<std::mutex> l(lock_);
    return bool(scene_);
}

// The caller must hold lock_. It is not taken here, since one thread cannot lock a std::mutex
// twice.
void MConfigMaterial::_mirrorToScene()
{
    if (!scene_)
        return;
    Material& m = *scene_;
    const RGB tint = values_.diffuseColor.value_or(RGB{});
    m.SetDiffuseColor(tint.r, tint.g, tint.b);
    // Without a tint the mode is forced to 1: a stored colorMode of 0 reaches the scene as 1, and
    // as 0 once a tint is set.
    m.colorMode = values_.diffuseColor ? values_.colorMode : 1;
    m.textureScaleFactor = values_.textureScaleFactor;
    m.textureRotation = values_.textureRotation;
    m.translation[0] = values_.translationX;
    m.translation[1] = values_.translationY;
    m.reflectiveness = values_.reflectiveness;
    m.diffusion = values_.diffusion;
    m.opacity = values_.opacity;
    m.specular = values_.specular;
    // A new texture only when the path changes: its GL ids load again on the next draw, so ids the
    // cache deleted when the last 3D use ended are never drawn with.
    const QString path = values_.textureIncompletePath;
    const bool had = m.HasTexture();
    // Setting "a.png" over "a.png" keeps the loaded texture; "b.png" or an empty path replaces it.
    if (path.isEmpty() ? had : (!had || m.texture.path.GetIncompletePath() != path))
        m.texture = path.isEmpty() ? MaterialTexture() : MaterialTexture(path);
}

bool MConfigMaterial::drawsGrayscaleTexture() const
{
    std::lock_guard<std::mutex> l(lock_);
    return values_.diffuseColor.has_value() && values_.colorMode == 0;
}

unsigned MConfigMaterial::textureIDForDrawing(MaterialCache* cache)
{
    // Must come before the lock below, because drawsGrayscaleTexture() locks the same mutex.
    const bool gray = drawsGrayscaleTexture();
    QString path;
    {
        std::lock_guard<std::mutex> l(lock_);
        const std::optional<unsigned>& slot = gray ? texture_.grayscaleID : texture_.coloredID;
        if (slot)
            return *slot;
        path = texture_.incompletePath;
    }
    if (path.isEmpty() || !cache)
        return kNoTexture;
    // Asked outside the lock: the cache may wait for the main thread to make the texture.
    const unsigned id = cache->textureIdForIncompletePath(path, gray);
    std::lock_guard<std::mutex> l(lock_);
    // The texture may have changed while the lock was open. If "a.png" was asked for and
    // setTexture("b.png") came in between, the id is still returned for this draw but not stored
    // in the slot of "b.png".
    if (texture_.incompletePath == path)
        (gray ? texture_.grayscaleID : texture_.coloredID) = id;
    return id;
}

fw::Ref<MConfig> MConfigMaterial::configRef() const
{
    std::lock_guard<std::mutex> l(lock_);
    return configRef_.lock();
}

void MConfigMaterial::setConfigRef(MConfig* config)
{
    std::lock_guard<std::mutex> l(lock_);
    configRef_ = fw::WeakRef<MConfig>(config);
}
