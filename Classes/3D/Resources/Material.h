#pragma once
// How a surface is drawn: an optional diffuse colour, an optional texture with its own texture
// transform, opacity, two lighting coefficients and the material configuration it was made
// from. The texture is owned by the document's material cache; a material keeps its incomplete
// path and two shared id holders that ask the cache once.

#include "Classes/3D/Resources/SmartPointer.h"
#include "Classes/Base/FilePath.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <atomic>
#include <memory>

class MConfig;
class IMaterialTable;
class DocumentHandle;
class RenderContextAccess;

constexpr unsigned int kNoTexture = 1281;

// A shared GL texture id: {1281, not loaded} until the material cache has been asked.
class GLTexRef {
public:
    static GLTexRef* Create() { return new GLTexRef; }
    GLTexRef* Retain();
    void Release();
    ~GLTexRef();

    // The cached id; asks the cache on the first call that reaches it.
    static unsigned int GetId(GLTexRef* holder, const FilePath& path, DocumentHandle* document, bool grayscale);

    unsigned int id = kNoTexture;
    bool loaded = false;
    std::atomic<int> retainCount{1};

private:
    GLTexRef() = default;
};

struct MaterialTexture {
    MaterialTexture();
    explicit MaterialTexture(const QString& incompletePath);
    MaterialTexture(const MaterialTexture& o);
    MaterialTexture& operator=(const MaterialTexture& o);
    ~MaterialTexture();

    unsigned int GetFullColorId(DocumentHandle* document) const { return GLTexRef::GetId(fullColorRef, path, document, false); }
    unsigned int GetGrayscaleId(DocumentHandle* document) const { return GLTexRef::GetId(grayscaleRef, path, document, true); }

    FilePath path;
    GLTexRef* fullColorRef;
    GLTexRef* grayscaleRef;
};

struct MaterialColor {
    float r = 0, g = 0, b = 0;
};

// Where a material preview is drawn and read back.
class MaterialPreviewTarget {
public:
    virtual ~MaterialPreviewTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Lock() = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // w x h RGBA rows, bottom row first.
    virtual void ReadRGBA(uint8_t* buffer, int w, int h) = 0;
    virtual void Unlock() = 0;
};

class Material {
public:
    explicit Material(MConfig* config);
    Material(MConfig* config, float r, float g, float b);
    Material(const Material& other);
    Material(const Material& other, const QString& texturePath);
    Material& operator=(const Material&) = delete;
    ~Material();

    void SetDiffuseColor(float r, float g, float b);
    void SetSpecularColor(float r, float g, float b);
    void SetAmbientColor(float r, float g, float b);
    const MaterialColor* GetDiffuseColor() const { return diffuseColor.get(); }
    const MaterialColor* GetSpecularColor() const { return specularColor.get(); }
    const MaterialColor* GetAmbientColor() const { return ambientColor.get(); }

    void SetConfigRef(MConfig* config);
    void ClearConfigRef();
    MConfig* GetConfig() const { return configRef; }
    QString GetConfigID() const;
    QString GetConfigRef() const;
    bool HasTexture() const { return texture.path.GetBase() != FilePathBaseId::Invalid; }
    // A coloured material in colour mode 0 draws the grayscale version, tinted.
    unsigned int GetTextureID(DocumentHandle* document) const;

    static SmartPointer<Material> GetDefaultMaterial();
    static SmartPointer<Material> GetSharedColorMaterial(float r, float g, float b);
    static SmartPointer<Material> GetSharedColorMaterialWithOpacity(float r, float g, float b, float opacity);

    // colour: an optional RGBA override.
    void Apply(RenderContextAccess& context, const float* colour) const;
    void ApplyWithOpacity(RenderContextAccess& context, const float* colour, float opacity) const;
    // A preview of the material on a sphere (0), cube (1) or torus (2); null when the image
    // cannot be made.
    QImage GetImage(DocumentHandle* document, int displayMode, MaterialPreviewTarget& target, float angleX,
                    float angleY) const;
    static void DrawPreviewSphere(const float centre[3], int steps, float radius, const Material* m);
    static void DrawPreviewCube(const float centre[3], float size, const Material* m);
    static void DrawPreviewTorus(int rings, int sides, float majorRadius, float minorRadius, const Material* m);
    // The preview angle brought into [0, 360).
    static double NormalizedPreviewAngle(double degrees);

    QString Describe() const;

    QString name;
    MaterialTexture texture;
    float translation[2] = {0, 0};
    float textureRotation = 0;
    float textureScaleFactor = 1;
    float opacity = 1;
    float reflectiveness = 0;
    float specular = 1;
    float diffusion = 0;
    int colorMode = 0;

private:
    void applyWith(RenderContextAccess& context, const float* colour, float alpha, float passOpacity) const;
    void previewCoords(float a, float b, bool divide, float& u, float& v) const;

    std::unique_ptr<MaterialColor> diffuseColor;
    std::unique_ptr<MaterialColor> specularColor;
    std::unique_ptr<MaterialColor> ambientColor;
    MConfig* configRef = nullptr;
    IMaterialTable* configHolder = nullptr;  // the provider that took the hold on configRef
};
