#pragma once
// One material configuration of a document: a named set of surface values (texture path, tint
// colour, texture placement, reflectiveness, diffusion, opacity, specular) with the document-local
// configID and the optional, document-independent ref. It keeps its scene material in step with
// every value written through key-value coding, binds the material's texture while it is used in 3D
// and retains that texture in the document's texture cache. It is also what the inspector edits.

#include "Classes/Materials/MConfigMaterial.h"

#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Geometry.h"
#include "Platform/Graphics/Image.h"

#include <QtCore/QStringList>
#include <mutex>

class IMaterialDocument;
class AccessorDoc;

// The texture path of a configuration without texture.
inline const QString kNoMConfigIncompletePath = QStringLiteral("NO_MCONFIG_INCOMPLETE_PATH");

class MConfig : public fw::Object {
    FW_OBJECT(MConfig, fw::Object)
public:
    ~MConfig() override;

    // Designated initialiser. A null configID draws a new one (recorded for the receiver's class),
    // one the document's table does not hold; a null name becomes the empty string after a log line.
    void initWithConfigID(const QString& configID, const QString& ref, const QString& name, bool localizesName,
                          const QString& incompletePath, float r, float g, float b, bool hasColor, float scale,
                          float rotation, const fw::Point& translation, float reflectiveness, float diffusion,
                          float opacity, float specular, const QStringList& categories, int colorMode,
                          IMaterialDocument* document);
    // A copy of another configuration (Algorithms: copy).
    void initWithMConfig(MConfig* source, bool doRemoveRef, bool doCopyConfigID, bool doIncrementName,
                         AccessorDoc* accessor);
    void init();  // refused

    // Values.
    QString configID() const;
    QString ref() const;  // null (after a log line) without one
    bool hasRef() const;
    QString incompletePath() const;
    bool hasIncompletePath() const;
    QString name();
    QString displayName();
    bool localizesName() const;
    bool hasColor() const;
    bool grayScale() const { return hasColor(); }
    fw::Color color() const;
    float r() const;
    float g() const;
    float b() const;
    float scale() const;
    float rotation() const;
    float translationX() const;
    float translationY() const;
    float reflectiveness() const;
    float diffusion() const;
    float opacity() const;
    float specular() const;
    int colorMode() const;
    bool isTransparent() const { return opacity() < 0.9999f; }
    bool isReflecting() const { return reflectiveness() > 0.0001f; }
    QStringList categories() const;
    bool belongsToCategory(const QString& category) const;
    bool belongsToImportCategory() const { return belongsToCategory(QStringLiteral("Import")); }
    bool belongsToHiddenCategory() const { return belongsToCategory(QStringLiteral(".")); }
    MConfigMaterial* material() const { return material_.get(); }
    // The material the scene draws the configuration with. The configuration holds it while it is in
    // 3D use (and from this call on until then); when the last 3D use ends it lets go, so the
    // material's hold on the configuration makes no cycle, and the next use gets a fresh one.
    SmartPointer<Material> sceneMaterial();
    int useCount3D() const;
    virtual bool isTemporaryAdded() const { return false; }
    QString unique() const;
    IMaterialDocument* document() const { return document_; }
    void setDocument(IMaterialDocument* document) { document_ = document; }
    // The texture image for the plan's patterns; the image "White" without texture.
    fw::Ref<fw::Image> imageForPattern();
    QString descriptionForLogging();
    QString debugString();

    // Use and lifetime.
    void retainIn3DUse();
    virtual void releaseIn3DUse();
    bool inUse();
    bool inMultipleUse(AccessorDoc* accessor);
    void revertUseCount3D(int count);  // unimplemented
    void disconnectConfigAndMaterial();
    // Lets go of the scene material when nothing uses the configuration in 3D: a material asked for
    // outside any 3D use holds its configuration, and the configuration holds it.
    void dropIdleSceneMaterial();
    bool propertiesAreEqual(MConfig* other);
    void takeEditableValuesFromOtherConfig(MConfig* other, AccessorDoc* accessor);

    // Inspector.
    fw::Dictionary* properties() const { return properties_.get(); }
    // The inspector's descriptions, made when first asked for (tables hold thousands of
    // configurations the inspector never shows).
    fw::Dictionary* userInterfaceProperties();
    fw::Ref<fw::Dictionary> uiPropertiesForKey(const QString& key);
    static QStringList uiPropertiesSortOrder();
    void setUIPropertiesForKey(const QString& key);
    void removeUIPropertiesForKey(const QString& key);
    void setFloatPropertyForKey(const QString& key, float value, float min, float max);
    void setVirtualFloatPropertyForKey(const QString& key, float min, float max);
    void setStringPropertyForKey(const QString& key, const QString& value);
    void editDidBeginForKey(const QString& key, AccessorDoc* accessor);
    void editDidEndForKey(const QString&, AccessorDoc*) {}
    // The rollback record of one key: the configID, the key and a copy of the current value.
    struct PropertiesDesc {
        QString configID, key;
        fw::Value value;
    };
    std::vector<PropertiesDesc> undoPropertiesDescsForKey(const QString& key, AccessorDoc* accessor);
    void fieldEditorsWillBeRebuilt(AccessorDoc*) {}
    void undoCommandCountChanged(int) {}

    // Key-value coding.
    fw::Value valueForKey(const QString& key) override;
    fw::Value valueForKeyPath(const QString& keyPath) override;
    void setValueForKeyPath(const fw::Value& value, const QString& keyPath) override;
    virtual void doValueDidChangeForKeyPath(const fw::Value& value, const QString& keyPath);

    // The colour as kept under "color".
    static QByteArray archivedColor(float r, float g, float b);
    static fw::Color unarchivedColor(const QByteArray& data);

protected:
    void _addUIProperties();
    bool uiPropertiesMade_ = false;
    void _makeMaterial();
    void _applyTextureToMaterial();
    void _applyColorToMaterial();
    void _applyTextureScaleFactorToMaterial();
    void _applyRotationToMaterial();
    void _applyTranslationToMaterial();
    void _applyReflectivenessToMaterial();
    void _applyDiffusionToMaterial();
    void _applyOpacityToMaterial();
    void _applySpecularToMaterial();
    void _applyEverythingToMaterial();
    float _float(const char* key) const;
    void _invalidatePattern();
    // The texture path a 3D use retains in the cache (null without one), read anew only after the
    // properties were written: every material node of a scene retains its configuration.
    // Under useLock_.
    const QString& _pathIn3DUse() const;

    IMaterialDocument* document_ = nullptr;
    fw::Ref<fw::Dictionary> properties_;
    fw::Ref<fw::Dictionary> userInterfaceProperties_;
    QStringList categories_;
    int useCount3D_ = 0;
    fw::Ref<MConfigMaterial> material_;
    // One retain or release together with binding or unbinding the texture is one step for the
    // scene threads that hold the configuration.
    mutable std::recursive_mutex useLock_;
    struct PathMemo {
        const fw::Dictionary* properties = nullptr;
        quint64 stamp = 0;
        QString path;
    };
    mutable PathMemo pathMemo_;
};

// A configuration that lives in the table only for a while (the materials of a model being
// imported): never written, its last 3D release takes it out of the table's temporary pool, and its
// value changes reach no updater.
class TempMConfig : public MConfig {
    FW_OBJECT(TempMConfig, MConfig)
public:
    bool isTemporaryAdded() const override { return true; }
    void releaseIn3DUse() override;
    void doValueDidChangeForKeyPath(const fw::Value&, const QString&) override {}
};
