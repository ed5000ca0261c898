#pragma once
// The scene material of one material configuration: the values the scene nodes draw with, kept in
// step by the configuration, and the texture bound while the configuration is in use in 3D. The
// scene's material nodes share it and read it while drawing on their own threads, so every access
// is under its lock.

#include "Classes/3D/Resources/Material.h"
#include "Platform/Core/Object.h"

#include <QtCore/QString>
#include <mutex>
#include <optional>

class MConfig;
class MaterialCache;
class Material;

class MConfigMaterial : public fw::Object {
    FW_OBJECT(MConfigMaterial, fw::Object)
public:
    struct RGB {
        float r = 1, g = 1, b = 1;
        bool operator==(const RGB&) const = default;
    };
    // A texture for an incomplete path; its coloured and greyscale GL textures load on first draw.
    struct Texture {
        QString incompletePath;  // empty: no texture
        std::optional<unsigned> coloredID, grayscaleID;
    };
    struct Values {
        std::optional<RGB> diffuseColor;
        float textureScaleFactor = 1, textureRotation = 0;
        float translationX = 0, translationY = 0;
        float reflectiveness = 0, diffusion = 0, opacity = 1, specular = 0;
        int colorMode = 0;
        QString textureIncompletePath;
    };

    Values values() const;

    void setDiffuseColor(const RGB& c);
    void removeDiffuseColor();
    void setTextureScaleFactor(float v);
    void setTextureRotation(float v);
    void setTranslation(float x, float y);
    void setReflectiveness(float v);
    void setDiffusion(float v);
    void setOpacity(float v);
    void setSpecular(float v);
    void setColorMode(int v);
    // A new texture for the path (not loaded yet); the empty path gives an empty texture.
    void setTexture(const QString& incompletePath);

    // A diffuse colour with colour mode 0 draws the greyscale form of the texture.
    bool drawsGrayscaleTexture() const;
    // The GL texture to draw with: the form the values call for, loaded through the cache the first
    // time it is asked for; kNoTexture without a texture or a cache.
    unsigned textureIDForDrawing(MaterialCache* cache);

    // The 3D resources' material the scene's nodes draw with: made on first demand from the current
    // values and then kept in step with every change. Without a tint it is white and draws the
    // texture's coloured form, which is what a material without diffuse colour draws.
    SmartPointer<Material> sceneMaterial();
    // Lets go of the scene material (holders keep theirs, frozen); the caller drops the answer
    // outside its own locks, since the material's last release may release the configuration.
    SmartPointer<Material> takeSceneMaterial();
    bool hasSceneMaterial() const;

    // The configuration the material belongs to. Not retained: the configuration owns its material,
    // and a retained link back kept both alive whenever nobody called disconnectConfigAndMaterial
    // (a removed configuration held by an undo step, a table dropped without closing).
    fw::Ref<MConfig> configRef() const;
    void setConfigRef(MConfig* config);

private:
    void _mirrorToScene();

    mutable std::mutex lock_;
    Values values_;
    Texture texture_;
    fw::WeakRef<MConfig> configRef_;
    SmartPointer<Material> scene_;
};
