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
}

void MConfigMaterial::removeDiffuseColor()
{
    std::lock_guard<std::mutex> l(lock_);
    values_.diffuseColor.reset();
}

#define MCM_SETTER(name, field)                 \
    void MConfigMaterial::name(float v)         \
    {                                           \
        std::lock_guard<std::mutex> l(lock_);   \
        values_.field = v;                      \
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
}

void MConfigMaterial::setColorMode(int v)
{
    std::lock_guard<std::mutex> l(lock_);
    values_.colorMode = v;
}

void MConfigMaterial::setTexture(const QString& incompletePath)
{
    std::lock_guard<std::mutex> l(lock_);
    texture_ = Texture{incompletePath, std::nullopt, std::nullopt};
    values_.textureIncompletePath = incompletePath;
}

bool MConfigMaterial::drawsGrayscaleTexture() const
{
    std::lock_guard<std::mutex> l(lock_);
    return values_.diffuseColor.has_value() && values_.colorMode == 0;
}

unsigned MConfigMaterial::textureIDForDrawing(MaterialCache* cache)
{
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
