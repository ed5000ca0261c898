/*
 * Holds a material's values in one dictionary, properties_, and carries every change from there to
 * the scene material, the texture cache, the pattern cache and the updater. One of the two
 * initWith… methods must run first: it fills the dictionary, creates material_ and pushes all
 * values into it. Later edits enter through setValueForKeyPath, which stores the value, updates
 * the matching part of the material and then announces the change. retainIn3DUse and
 * releaseIn3DUse count the users in the scene; that count decides whether the texture is bound and
 * how many holds the texture cache has. useLock_ guards the count, the categories and the memo of
 * the path, and it is recursive because methods holding it call others that lock it again.
 */
#include "Classes/Materials/MConfig.h"

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialCache.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Materials/MaterialStrings.h"
#include "Classes/Materials/PatternCache.h"

#include "Classes/Base/IDUtils.h"
#include "Classes/Base/IncrementUtils.h"
#include "Classes/Base/ObjectExt.h"

#include "Platform/Archive/Archiver.h"
#include "Platform/Archive/Unarchiver.h"
#include "Platform/Core/Log.h"

#include <algorithm>

// Registers these getters under their names so they can be reached by string as well as by a
// direct call; initWithMConfig passes "displayName" that way when it looks for an unused name.
static void setupMConfig(fw::Class& c)
{
    c.addMethod("displayName", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<MConfig*>(o)->displayName());
    });
    c.addMethod("configID", [](fw::Object* o, const fw::Arguments&) {
        return fw::Value(static_cast<MConfig*>(o)->configID());
    });
    c.addMethod("ref", [](fw::Object* o, const fw::Arguments&) { return fw::Value(static_cast<MConfig*>(o)->ref()); });
}
FW_DEFINE_CLASS_WITH(MConfig, fw::Object, fw::NotArchivable, setupMConfig)
FW_DEFINE_CLASS(TempMConfig, MConfig, fw::NotArchivable)

namespace {
// Each row is a property key with its lower and upper bound as text. initWithConfigID parses the
// bounds and stores them as further properties; they are not applied to the values themselves.
const char* const kMinMax[][3] = {
    {"scale", "0.01", "10"},        {"rotation", "0", "360"},     {"translationX", "0", "1"},
    {"translationY", "0", "1"},     {"reflectiveness", "0", "1"}, {"diffusion", "0", "1"},
    {"opacity", "0", "1"},          {"specular", "0", "1"},
};

// Draws an ID for the given class, with a callback that reports the IDs the document's table
// already holds. Without a document or table the callback reports no ID as taken, so the result is
// not checked against anything.
QString newConfigID(const fw::Class& cls, IMaterialDocument* document)
{
    MaterialConfig* table = document ? document->materialConfig() : nullptr;
    return IDUtils::shared()->generateConfigID(cls, [table](const QString& id) {
        return table && table->containsConfigID(id);
    });
}

MaterialCache* cacheOf(IMaterialDocument* d) { return d ? d->materialCache() : nullptr; }
}  // namespace

MConfig::~MConfig() = default;

// Only logs. properties_ and material_ stay null, and nearly every other method dereferences them,
// so an object set up this way is not usable.
void MConfig::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MConfig init]", QString(objectClass().name()));
}

void MConfig::initWithConfigID(const QString& configID, const QString& ref, const QString& name, bool localizesName,
                               const QString& incompletePath, float r, float g, float b, bool hasColor, float scale,
                               float rotation, const fw::Point& translation, float reflectiveness, float diffusion,
                               float opacity, float specular, const QStringList& categories, int colorMode,
                               IMaterialDocument* document)
{
    document_ = document;
    properties_ = fw::make<fw::Dictionary>();
    userInterfaceProperties_ = fw::make<fw::Dictionary>();
    categories_ = categories;
    useCount3D_ = 0;
    // An empty configID is treated like a null one: both draw a new ID.
    const QString id = configID.isEmpty() ? newConfigID(objectClass(), document) : configID;
    QString n = name;
    if (n.isNull()) {
        fw::logf("%s - %@ == NULL", "-[MConfig initWithConfigID:…]", QString("pName"));
        n = QString("");
    }
    fw::Dictionary& p = *properties_;
    // The key is left out entirely when there is no ref, because hasRef() tests for the key and
    // not for its value.
    if (!ref.isNull())
        p.setObject(ref, "ref");
    p.setObject(id, "configID");
    p.setObject(n, "name");
    // Flags are stored as the numbers 1 and 0; localizesName() and hasColor() compare with exactly
    // 1.0f.
    p.setObject(fw::Value(localizesName ? 1.0f : 0.0f), "localizesName");
    p.setObject(incompletePath, "incompletePath");
    p.setObject(archivedColor(r, g, b), "color");
    p.setObject(fw::Value(hasColor ? 1.0f : 0.0f), "hasColor");
    p.setObject(fw::Value(scale), "scale");
    p.setObject(fw::Value(rotation), "rotation");
    p.setObject(fw::Value(float(translation.x)), "translationX");
    p.setObject(fw::Value(float(translation.y)), "translationY");
    p.setObject(fw::Value(reflectiveness), "reflectiveness");
    p.setObject(fw::Value(diffusion), "diffusion");
    p.setObject(fw::Value(opacity), "opacity");
    p.setObject(fw::Value(specular), "specular");
    p.setObject(fw::Value(colorMode), "colorMode");
    // The row for "scale" yields "minscale" = 0.01 and "maxscale" = 10.
    // setVirtualFloatPropertyForKey builds the same key names, so the two must stay in step.
    for (const auto& m : kMinMax) {
        p.setObject(fw::Value(QString(m[1]).toFloat()), QString("min") + m[0]);
        p.setObject(fw::Value(QString(m[2]).toFloat()), QString("max") + m[0]);
    }
    // The order matters from here on: the material must exist before values are applied, and the
    // values are read back from properties_, which therefore has to be complete.
    _addUIProperties();
    _makeMaterial();
    _applyEverythingToMaterial();  // the texture stays unbound: nothing uses it in 3D yet
    // Set separately because _applyEverythingToMaterial does not pass on the colour mode.
    material_->setColorMode(colorMode);
}

// The copy starts with no 3D uses and a scene material of its own, whatever the state of the
// source. With doCopyConfigID it carries the same configID as the source, otherwise it draws a new
// one from the source's document. A null source is tolerated and gives an object with neither
// document nor copied values.
void MConfig::initWithMConfig(MConfig* source, bool doRemoveRef, bool doCopyConfigID, bool doIncrementName,
                              AccessorDoc*)
{
    document_ = source ? source->document_ : nullptr;
    if (!document_)
        fw::logf("%s - %@ == NULL", "-[MConfig initWithMConfig:…]", QString("_document"));
    // A deep copy, so that later writes to either configuration do not show up in the other.
    properties_ = source ? source->properties_->deepCopy() : fw::make<fw::Dictionary>();
    userInterfaceProperties_ = fw::make<fw::Dictionary>();
    categories_ = source ? source->categories() : QStringList();
    useCount3D_ = 0;
    if (doRemoveRef)
        properties_->removeObjectForKey("ref");
    // Has to come before the renaming below, which reports the change to the updater under
    // configID().
    if (!doCopyConfigID)
        properties_->setObject(newConfigID(objectClass(), document_), "configID");
    if (doIncrementName && source) {
        const QStringList cats = source->categories();
        QString category;
        // The names to avoid are those of a single category. With no category or several, the case
        // is logged and the table is asked with a null category.
        if (cats.size() != 1)
            fw::logf("%s - %@ : %i", "-[MConfig initWithMConfig:…]", QString("categories count != 1"), int(cats.size()));
        else
            category = cats.front();
        std::vector<fw::Ref<fw::Object>> elements;
        if (MaterialConfig* table = document_ ? document_->materialConfig() : nullptr)
            for (const fw::Ref<MConfig>& c : table->configsForCategory(category))
                elements.push_back(c);
        const QString unique = IncrementUtils::uniqueNameInElements(elements, source, "displayName");
        // Writing through the key path also clears localizesName, so the copy shows this name and
        // not the one looked up by ref. It can run before _makeMaterial because the branch for
        // "name" returns without touching material_.
        setValueForKeyPath(unique, "properties.name");
    }
    _addUIProperties();
    _makeMaterial();
    _applyEverythingToMaterial();
}

void MConfig::_makeMaterial()
{
    // The material needs its way back to this configuration before any value is applied;
    // disconnectConfigAndMaterial undoes the link.
    material_ = fw::make<MConfigMaterial>();
    material_->setConfigRef(this);
}

// ---------------------------------------------------------------------------
// Values

float MConfig::_float(const char* key) const { return properties_ ? properties_->objectForKey(key).toFloat() : 0.0f; }

QString MConfig::configID() const { return properties_->objectForKey("configID").toString(); }

// For callers that expect a ref: a missing one is logged with the texture path to help identify
// the configuration. Use hasRef() to ask without a log line.
QString MConfig::ref() const
{
    const fw::Value v = properties_->objectForKey("ref");
    if (v.isNull()) {
        fw::logf("%s - %@ : %@", "-[MConfig ref]", QString("invalid result (NULL)"), incompletePath());
        return QString();
    }
    return v.toString();
}

bool MConfig::hasRef() const { return properties_->containsKey("ref"); }

// A missing path gives a null string and an empty one is returned as it is, both after a log line.
// The placeholder kNoMConfigIncompletePath is returned like any other path, so ask
// hasIncompletePath() first.
QString MConfig::incompletePath() const
{
    const fw::Value v = properties_->objectForKey("incompletePath");
    if (v.isNull()) {
        fw::logf("%s - %@ == NULL", "-[MConfig incompletePath]", QString("result"));
        return QString();
    }
    if (v.toString().isEmpty())
        fw::logf("%s - %@", "-[MConfig incompletePath]", QString("invalid result==''"));
    return v.toString();
}

// False for a missing path and for the placeholder. Reads the dictionary directly, since
// incompletePath() would log in the very case being tested for.
bool MConfig::hasIncompletePath() const
{
    const QString p = properties_->objectForKey("incompletePath").toString();
    return !p.isNull() && properties_->containsKey("incompletePath") && p != kNoMConfigIncompletePath;
}

// Goes through the key path so that a localized configuration gives the looked-up name; the
// dictionary itself holds only the stored one.
QString MConfig::name() { return valueForKeyPath("properties.name").toString(); }

// With displayMaterialRefs() on, a material named "Oak" with the ref "12" is shown as "Oak - 12".
// The ref is read from the dictionary so that a missing one is not logged on each display.
QString MConfig::displayName()
{
    if (MaterialStrings::displayMaterialRefs())
        return fw::format("%@ - %@", name(), properties_->objectForKey("ref").toString());
    return name();
}

bool MConfig::localizesName() const { return _float("localizesName") == 1.0f; }
bool MConfig::hasColor() const { return _float("hasColor") == 1.0f; }

// Unarchives the stored data on every call, and r(), g() and b() each do so again. Code that needs
// several components should call this once and keep the result.
fw::Color MConfig::color() const { return unarchivedColor(properties_->objectForKey("color").toData()); }
float MConfig::r() const { return float(color().red); }
float MConfig::g() const { return float(color().green); }
float MConfig::b() const { return float(color().blue); }
float MConfig::scale() const { return _float("scale"); }
float MConfig::rotation() const { return _float("rotation"); }
float MConfig::translationX() const { return _float("translationX"); }
float MConfig::translationY() const { return _float("translationY"); }
float MConfig::reflectiveness() const { return _float("reflectiveness"); }
float MConfig::diffusion() const { return _float("diffusion"); }
float MConfig::opacity() const { return _float("opacity"); }
float MConfig::specular() const { return _float("specular"); }
int MConfig::colorMode() const { return int(properties_->objectForKey("colorMode").toInt()); }

// Returns a copy made under the lock, because takeEditableValuesFromOtherConfig may replace the
// list from another thread.
QStringList MConfig::categories() const
{
    std::lock_guard<std::recursive_mutex> l(useLock_);
    return categories_;
}

bool MConfig::belongsToCategory(const QString& category) const { return categories().contains(category); }

int MConfig::useCount3D() const
{
    std::lock_guard<std::recursive_mutex> l(useLock_);
    return useCount3D_;
}

QString MConfig::unique() const { return fw::format("MCONFIG_%@", configID()); }

// Without a texture the result is the stock image "White"; with a texture but no document or cache
// it is a null reference, which callers have to expect.
fw::Ref<fw::Image> MConfig::imageForPattern()
{
    if (!hasIncompletePath())
        return fw::Image::imageNamed("White");
    MaterialCache* cache = cacheOf(document_);
    return cache ? cache->loadImageForIncompletePath(incompletePath()) : fw::Ref<fw::Image>();
}

// Reads ref and path straight from the dictionary, because their getters would write log lines of
// their own while this one is being built.
QString MConfig::descriptionForLogging()
{
    const fw::Color c = color();
    return fw::format("dn %@, id %@, ref %@, retain %i, inc %@, rgb %1.1f;rgb %1.1f;rgb %1.1f", displayName(),
                      configID(), properties_->objectForKey("ref").toString(), useCount3D(),
                      properties_->objectForKey("incompletePath").toString(), c.red, c.green, c.blue);
}

QString MConfig::debugString() { return fw::format("%@ -> %@", displayName(), properties_->description()); }

// The alpha is fixed at 1; transparency is kept separately under "opacity".
QByteArray MConfig::archivedColor(float r, float g, float b)
{
    return fw::Archiver::archivedDataWithRootObject(fw::Value(fw::Color::calibratedRGB(r, g, b, 1)));
}

// Data that does not unarchive to a colour gives opaque white, so callers need no error case.
fw::Color MConfig::unarchivedColor(const QByteArray& data)
{
    const fw::Value v = fw::Unarchiver::unarchiveObjectWithData(data);
    return v.is(fw::Value::Type::Color) ? v.toColor() : fw::Color::calibratedRGB(1, 1, 1, 1);
}

// ---------------------------------------------------------------------------
// Applying values to the scene material

void MConfig::_applyTextureToMaterial()
{
    // Binds the path only while there is a 3D use and a texture; otherwise the null string unbinds
    // it. The lock keeps the count from changing between the test and the binding.
    std::lock_guard<std::recursive_mutex> l(useLock_);
    material_->setTexture(useCount3D_ > 0 && hasIncompletePath() ? incompletePath() : QString());
}

// With hasColor off the material's diffuse colour is removed, not set to white, while the stored
// colour stays in the properties and returns when the flag is set again.
void MConfig::_applyColorToMaterial()
{
    if (hasColor()) {
        const fw::Color c = color();
        material_->setDiffuseColor({float(c.red), float(c.green), float(c.blue)});
    } else {
        material_->removeDiffuseColor();
    }
}

void MConfig::_applyTextureScaleFactorToMaterial() { material_->setTextureScaleFactor(scale()); }
void MConfig::_applyRotationToMaterial() { material_->setTextureRotation(rotation()); }
// The material takes both offsets together, so a change to either one passes on both.
void MConfig::_applyTranslationToMaterial() { material_->setTranslation(translationX(), translationY()); }
void MConfig::_applyReflectivenessToMaterial() { material_->setReflectiveness(reflectiveness()); }
void MConfig::_applyDiffusionToMaterial() { material_->setDiffusion(diffusion()); }
void MConfig::_applySpecularToMaterial() { material_->setSpecular(specular()); }

void MConfig::_applyOpacityToMaterial()
{
    if (properties_->objectForKey("ref").toString() == QLatin1String("-1")) {
        material_->setOpacity(0);
        return;
    }
    material_->setOpacity(std::clamp(std::max(opacity(), 0.12f), 0.0f, 1.0f));
}

// Needs material_ and a filled properties_. Each helper reads its value afresh, so it can be
// repeated at any time.
void MConfig::_applyEverythingToMaterial()
{
    _applyTextureToMaterial();
    _applyColorToMaterial();
    _applyTextureScaleFactorToMaterial();
    _applyRotationToMaterial();
    _applyTranslationToMaterial();
    _applyReflectivenessToMaterial();
    _applyDiffusionToMaterial();
    _applyOpacityToMaterial();
    _applySpecularToMaterial();
}

// Pattern entries are dropped by configID, so this affects only this configuration; without a
// document or pattern cache it does nothing.
void MConfig::_invalidatePattern()
{
    if (PatternCache* patterns = document_ ? document_->patternCache() : nullptr)
        patterns->invalidateConfigID(configID());
}

// ---------------------------------------------------------------------------
// 3D use

const QString& MConfig::_pathIn3DUse() const
{
    const fw::Dictionary* p = properties_.get();
    // The memo holds only for the same dictionary at the same stamp; the pointer catches a
    // replaced dictionary, the stamp one that was written in place. The method is const but writes
    // the memo, hence the need for the lock. The returned reference points into the memo and
    // changes with the next refresh.
    if (pathMemo_.properties != p || pathMemo_.stamp != p->stamp()) {
        pathMemo_.path = hasIncompletePath() ? incompletePath() : QString();
        pathMemo_.properties = p;
        pathMemo_.stamp = p->stamp();
    }
    return pathMemo_.path;
}

// Every use takes its own hold on the texture in the cache, but only the first one binds it. The
// number of holds thus equals useCount3D_, which the path change in setValueForKeyPath relies on.
void MConfig::retainIn3DUse()
{
    std::lock_guard<std::recursive_mutex> l(useLock_);
    // Counted before _applyTextureToMaterial runs, which would find 0 and leave the texture
    // unbound.
    ++useCount3D_;
    if (document_)
        if (const QString& path = _pathIn3DUse(); !path.isNull())
            if (MaterialCache* cache = cacheOf(document_))
                cache->mcRetainIncompletePath(path);
    if (useCount3D_ == 1)
        _applyTextureToMaterial();
}

SmartPointer<Material> MConfig::sceneMaterial()
{
    // Keeps the request from overlapping with a last release on another thread, which takes the
    // scene material away under the same lock.
    std::lock_guard<std::recursive_mutex> l(useLock_);
    return material_->sceneMaterial();
}

void MConfig::releaseIn3DUse()
{
    // Declared before the lock: the scene material let go of below is dropped after the lock is
    // given back, and its last release may be this configuration's last one.
    fw::Ref<MConfig> keep(this);
    // Locals are destroyed in reverse order: the lock is released first, then the scene material,
    // then the hold on this object. Since the mutex is a member, the object must outlive the
    // unlocking; do not reorder these three lines.
    SmartPointer<Material> dropped;
    std::lock_guard<std::recursive_mutex> l(useLock_);
    // Tested before the count is changed, so a surplus release leaves it at 0 and touches neither
    // the material nor the cache.
    if (useCount3D_ - 1 < 0) {
        fw::logf("%s - %@", "-[MConfig releaseIn3DUse]", QString(objectClass().name()));
        fw::logf("%s - %@ : %@, %i", "-[MConfig releaseIn3DUse]", QString("INVALID _useCount3D"), displayName(),
                 useCount3D_ - 1);
        // A release without its retain must not take a texture another configuration still uses.
        return;
    }
    // Going from 2 to 1 only gives back one hold in the cache. Going from 1 to 0 also unbinds the
    // texture, which works because the count is already 0 when _applyTextureToMaterial looks, and
    // it happens before the cache loses its last hold from here.
    --useCount3D_;
    if (useCount3D_ == 0) {
        _applyTextureToMaterial();
        _invalidatePattern();
        dropped = material_->takeSceneMaterial();
    }
    if (document_)
        if (const QString& path = _pathIn3DUse(); !path.isNull())
            if (MaterialCache* cache = cacheOf(document_))
                cache->mcReleaseIncompletePath(path);
}

void TempMConfig::releaseIn3DUse()
{
    // The base class counts down first, so the test below sees the count after this release.
    MConfig::releaseIn3DUse();
    if (useCount3D() == 0)
        if (MaterialConfig* table = document_ ? document_->materialConfig() : nullptr)
            table->_popFromTempPool(this);
}

// A 3D use is enough on its own. Otherwise the document is asked, first for use by its library and
// then for use by its defaults; without a document the answer is no.
bool MConfig::inUse()
{
    if (useCount3D() > 0)
        return true;
    if (!document_)
        return false;
    if (LMDependencyList* list = document_->lmDependencyList(); list && list->configIDIsUsedByLib(configID()))
        return true;
    return document_->configIDsUsedByDefaults().contains(configID());
}

// Adds up uses in the library and in the items, and counts the defaults as one at most. One item
// plus the defaults gives 2 and is multiple use; one item alone is not. The 3D use count plays no
// part.
bool MConfig::inMultipleUse(AccessorDoc*)
{
    if (!document_)
        return false;
    int sum = 0;
    if (LMDependencyList* list = document_->lmDependencyList())
        sum += list->configIDLibUseCount(configID());
    sum += document_->configIDUseCountInItems(configID());
    if (document_->configIDsUsedByDefaults().contains(configID()))
        sum += 1;
    return sum > 1;
}

void MConfig::revertUseCount3D(int)
{
    fw::logf("%s - unimplemented! ('%@')", "-[MConfig revertUseCount3D:]", QString(objectClass().name()));
}

void MConfig::disconnectConfigAndMaterial()
{
    if (!material_)
        return;
    // Giving up the scene material may release the last reference to this object, so it is held
    // until the method ends. The scene material itself is let go only on return, after the
    // back-reference has been cleared.
    fw::Ref<MConfig> keep(this);
    SmartPointer<Material> dropped = material_->takeSceneMaterial();
    material_->setConfigRef(nullptr);
}

void MConfig::dropIdleSceneMaterial()
{
    if (!material_)
        return;
    // The same order of locals as in releaseIn3DUse, for the same reason. The count is tested
    // under the lock, so a use starting on another thread cannot lose its material.
    fw::Ref<MConfig> keep(this);
    SmartPointer<Material> dropped;
    std::lock_guard<std::recursive_mutex> l(useLock_);
    if (useCount3D_ == 0)
        dropped = material_->takeSceneMaterial();
}

// Compares what the user can see and edit. configID, ref, categories and the stored bounds are
// ignored, and name() is compared as displayed, so localized names count with their looked-up
// text. Numbers must match exactly, without tolerance.
bool MConfig::propertiesAreEqual(MConfig* o)
{
    if (!o)
        return false;
    return name() == o->name() && localizesName() == o->localizesName() &&
           properties_->objectForKey("incompletePath").toString() ==
               o->properties_->objectForKey("incompletePath").toString() &&
           r() == o->r() && g() == o->g() && b() == o->b() && hasColor() == o->hasColor() && scale() == o->scale() &&
           rotation() == o->rotation() && reflectiveness() == o->reflectiveness() && diffusion() == o->diffusion() &&
           opacity() == o->opacity() && specular() == o->specular() && colorMode() == o->colorMode() &&
           translationX() == o->translationX() && translationY() == o->translationY();
}

// Takes over the look, the name and the categories of the other configuration, while configID and
// ref remain the receiver's own. A null argument changes nothing.
void MConfig::takeEditableValuesFromOtherConfig(MConfig* other, AccessorDoc*)
{
    if (!other)
        return;
    {
        std::lock_guard<std::recursive_mutex> l(useLock_);
        categories_ = other->categories();
    }
    const fw::Dictionary& o = *other->properties_;
    // Read from the dictionary and not through name(), which would give the localized text in
    // place of the stored name.
    const QString name = o.objectForKey("name").toString();
    const float localizes = o.objectForKey("localizesName").toFloat();
    const QString path = o.objectForKey("incompletePath").toString();
    const QByteArray color = o.objectForKey("color").toData();
    const bool hasColor = o.objectForKey("hasColor").toFloat() == 1.0f;
    MConfigUpdater* updater = document_ ? document_->mconfigUpdater() : nullptr;
    // Brackets the thirteen single writes that follow; every beginSuspend needs its endSuspend, so
    // do not return in between.
    if (updater)
        updater->beginSuspend();
    ObjectExt::bcPutString(this, name, "properties.name");
    // Must follow the name: setting "properties.name" through setValueForKeyPath switches
    // localizesName off, and this write restores the source's flag.
    ObjectExt::bcPutFloat(this, localizes, "properties.localizesName");
    ObjectExt::bcPutString(this, path, "properties.incompletePath");
    ObjectExt::bcPutData(this, color, "properties.color");
    ObjectExt::bcPutBool(this, hasColor, "properties.hasColor");
    for (const char* key : {"scale", "rotation", "translationX", "translationY", "reflectiveness", "diffusion", "opacity",
                            "specular"})
        ObjectExt::bcPutFloat(this, o.objectForKey(key).toFloat(), QString("properties.") + key);
    _applyEverythingToMaterial();
    if (updater)
        updater->endSuspend();
}

// ---------------------------------------------------------------------------
// Inspector

namespace {
// One editable property: its key, the editor to use, the string key of its title and, optionally,
// the name of a switch that is set to true in the description.
struct UIEntry {
    const char* key;
    const char* editorClass;
    const char* titleKey;
    const char* flag;
};
// The order of the rows is the order in the inspector. "hasColor" has no row, which is why
// editDidBeginForKey finds its title separately.
const UIEntry kUIEntries[] = {
    {"name", "TextField", "STR_MCONFIG_NAME", nullptr},
    {"incompletePath", "TexturePopupHierarchical", "STR_MCONFIG_INCOMPLETE_PATH", "enabled"},
    {"color", "MatColor", "STR_MCONFIG_COLOR", nullptr},
    {"scale", "ExactSliderIdent", "STR_MCONFIG_SCALE", nullptr},
    {"rotation", "ExactRotationSlider", "STR_MCONFIG_ROTATION", "circular"},
    {"translationX", "ExactSliderIdent", "STR_MCONFIG_TRANSLATION_X", nullptr},
    {"translationY", "ExactSliderIdent", "STR_MCONFIG_TRANSLATION_Y", nullptr},
    {"reflectiveness", "ExactSliderIdent", "STR_MCONFIG_REFLECTIVENESS", nullptr},
    {"diffusion", "ExactSliderIdent", "STR_MCONFIG_DIFFUSION", nullptr},
    {"opacity", "ExactSliderIdent", "STR_MCONFIG_OPACITY", nullptr},
    {"specular", "ExactSliderIdent", "STR_MCONFIG_SPECULAR", nullptr},
};
}  // namespace

// Builds a new dictionary on each call. An unknown key is logged and gives an empty dictionary,
// never null, so callers test isEmpty().
fw::Ref<fw::Dictionary> MConfig::uiPropertiesForKey(const QString& key)
{
    auto d = fw::make<fw::Dictionary>();
    for (const UIEntry& e : kUIEntries) {
        if (key != QLatin1String(e.key))
            continue;
        d->setObject(QString(e.editorClass), "editorClass");
        d->setObject(MaterialStrings::localizedOrEmpty(e.titleKey), "editorTitle");
        if (e.flag)
            d->setObject(fw::Value(true), e.flag);
        return d;
    }
    fw::logf("%s - %@ : %@", "-[MConfig uiPropertiesForKey:]", QString("no ui properties defined for key"), key);
    return d;
}

QStringList MConfig::uiPropertiesSortOrder()
{
    QStringList keys;
    for (const UIEntry& e : kUIEntries)
        keys << e.key;
    return keys;
}

void MConfig::setUIPropertiesForKey(const QString& key)
{
    fw::Ref<fw::Dictionary> d = uiPropertiesForKey(key);
    if (d->isEmpty())
        fw::logf("%s - %@ : %@", "-[MConfig setUIPropertiesForKey:]", QString("no ui properties defined for key"), key);
    // Writes to the member directly, since userInterfaceProperties() itself calls this method
    // while it fills the dictionary.
    userInterfaceProperties_->setObject(d, key);
}

void MConfig::removeUIPropertiesForKey(const QString& key)
{
    // Asking through the getter builds the descriptions first. Otherwise a key could be missing
    // only because nothing was built yet, and would appear with the later build.
    if (!userInterfaceProperties()->containsKey(key)) {
        fw::logf("%s - %@ : %@, %@", "-[MConfig removeUIPropertiesForKey:]", QString("doesn't contain"), key,
                 QString(objectClass().name()));
        return;
    }
    userInterfaceProperties_->removeObjectForKey(key);
}

// Fills the dictionary on the first call after _addUIProperties and then numbers the entries by
// their position: "name" gets 0, "incompletePath" 1, "color" 2. Reading userInterfaceProperties_
// directly may find it still empty.
fw::Dictionary* MConfig::userInterfaceProperties()
{
    if (!uiPropertiesMade_) {
        uiPropertiesMade_ = true;
        const QStringList order = uiPropertiesSortOrder();
        for (const QString& key : order)
            setUIPropertiesForKey(key);
        // Numbered in the sort order (Selectable::resortUIProperties:).
        for (int i = 0; i < order.size(); ++i)
            if (fw::Dictionary* d = userInterfaceProperties_->objectForKey(order[i]).toDictionary())
                d->setObject(fw::Value(i), "order");
    }
    return userInterfaceProperties_.get();
}

// Builds nothing; it only marks the descriptions as not made, so that the next
// userInterfaceProperties() call fills them in.
void MConfig::_addUIProperties() { uiPropertiesMade_ = false; }

// Writes straight to the dictionary: unlike setValueForKeyPath, it updates neither the scene
// material nor the caches and tells no updater.
void MConfig::setFloatPropertyForKey(const QString& key, float value, float min, float max)
{
    properties_->setObject(fw::Value(value), key);
    setVirtualFloatPropertyForKey(key, min, max);
}

void MConfig::setVirtualFloatPropertyForKey(const QString& key, float min, float max)
{
    properties_->setObject(fw::Value(min), fw::format("min%@", key));
    properties_->setObject(fw::Value(max), fw::format("max%@", key));
}

void MConfig::setStringPropertyForKey(const QString& key, const QString& value) { properties_->setObject(value, key); }

// Has the undo step prepared before the value changes, labelled with the title the inspector
// shows. If no title is found, this is logged and no undo step is prepared.
void MConfig::editDidBeginForKey(const QString& key, AccessorDoc* accessor)
{
    QString title;
    if (key == QLatin1String("hasColor"))
        title = MaterialStrings::localizedOrEmpty("STR_MCONFIG_TINT");
    else if (fw::Dictionary* d = userInterfaceProperties()->objectForKey(key).toDictionary())
        title = d->objectForKey("editorTitle").toString();
    if (title.isEmpty()) {
        fw::logf("%s - %@ : %@", "-[MConfig editDidBeginForKey:accessor:]", QString("no editor title found for key"),
                 key);
        return;
    }
    fw::Seam<IMaterialDocumentServices>::get().prepareUndoChangeProperty(document_, this, key, title, 4, accessor);
}

std::vector<MConfig::PropertiesDesc> MConfig::undoPropertiesDescsForKey(const QString& key, AccessorDoc*)
{
    fw::Value v = properties_->objectForKey(key);
    // A dictionary value is copied, or later edits would alter the record as well. Other values
    // are taken as they are, including null for a key that is not set.
    if (fw::Dictionary* d = v.toDictionary())
        v = fw::Value(d->deepCopy());
    return {PropertiesDesc{configID(), key, v}};
}

// ---------------------------------------------------------------------------
// Key-value coding

fw::Value MConfig::valueForKey(const QString& key)
{
    if (key == QLatin1String("properties"))
        return fw::Value(properties_.get());
    // Uses the getter and not the member, so that the descriptions are built when they are reached
    // by key.
    if (key == QLatin1String("userInterfaceProperties"))
        return fw::Value(userInterfaceProperties());
    return fw::Object::valueForKey(key);
}

fw::Value MConfig::valueForKeyPath(const QString& keyPath)
{
    // A localized name comes from the ref and not from the stored "name". A missing ref is logged,
    // and the lookup still runs with what the null value converts to.
    if (keyPath == QLatin1String("properties.name") && localizesName()) {
        const fw::Value ref = properties_->objectForKey("ref");
        if (ref.isNull())
            fw::logf("%s - %@ == NULL", "-[MConfig valueForKeyPath:]", QString("ref"));
        return fw::Value(MaterialStrings::materialName(ref.toString()));
    }
    // "properties." has 11 characters, so "properties.scale" reads the key "scale". What follows
    // the prefix is taken as one key, even if it contains further dots.
    if (keyPath.startsWith(QLatin1String("properties.")))
        return properties_->objectForKey(keyPath.mid(11));
    return fw::Object::valueForKeyPath(keyPath);
}

// The one write path that keeps everything in step: store the value, update the matching part of
// the material, drop the cached pattern, then notify. A missing document is only logged; the value
// is still stored and the steps that need a document are skipped.
void MConfig::setValueForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (!document_)
        fw::logf("%s - %@ == NULL", "-[MConfig setValue:forKeyPath:]", QString("_document"));
    if (!keyPath.startsWith(QLatin1String("properties."))) {
        fw::Object::setValueForKeyPath(value, keyPath);
        return;
    }
    const QString key = keyPath.mid(11);
    // Null removes the key, so the getters then see a missing value and not a stored null.
    auto store = [&](const fw::Value& v) {
        if (v.isNull())
            properties_->removeObjectForKey(key);
        else
            properties_->setObject(v, key);
    };
    if (key == QLatin1String("name")) {
        // A name set explicitly must win; with the flag still on, valueForKeyPath would go on
        // returning the localized one. The name has no effect on the scene or the pattern, hence
        // the early return.
        properties_->setObject(fw::Value(false), "localizesName");
        store(value);
        doValueDidChangeForKeyPath(value, keyPath);
        return;
    }
    if (key == QLatin1String("localizesName") || key == QLatin1String("relativeTexturePath")) {
        store(value);
        doValueDidChangeForKeyPath(value, keyPath);
        return;
    }
    // Both are read before the new value is stored, since afterwards hasIncompletePath() and the
    // dictionary describe the new path.
    const QString oldPath = properties_->objectForKey("incompletePath").toString();
    const bool hadPath = hasIncompletePath();
    store(value);
    if (key == QLatin1String("incompletePath")) {
        std::lock_guard<std::recursive_mutex> l(useLock_);
        MaterialCache* cache = cacheOf(document_);
        // The holds in the cache move with the count: at 3 uses the new path is retained three
        // times and the old one released three times, so later releases find matching holds. At 0
        // uses neither loop runs.
        const int uses = useCount3D_;
        // The new texture is retained before the old one is released, so a shared one stays loaded.
        if (cache && hasIncompletePath())
            for (int i = 0; i < uses; ++i)
                cache->mcRetainIncompletePath(incompletePath());
        // Rebinds between the retains and the releases, so the material has left the old texture
        // before its holds are given up.
        _applyTextureToMaterial();
        if (cache && hadPath)
            for (int i = 0; i < uses; ++i)
                cache->mcReleaseIncompletePath(oldPath);
    } else if (key == QLatin1String("color") || key == QLatin1String("hasColor")) {
        _applyColorToMaterial();
    } else if (key == QLatin1String("scale")) {
        _applyTextureScaleFactorToMaterial();
    } else if (key == QLatin1String("rotation")) {
        _applyRotationToMaterial();
    } else if (key == QLatin1String("translationX") || key == QLatin1String("translationY")) {
        _applyTranslationToMaterial();
    } else if (key == QLatin1String("reflectiveness")) {
        _applyReflectivenessToMaterial();
    } else if (key == QLatin1String("diffusion")) {
        _applyDiffusionToMaterial();
    } else if (key == QLatin1String("opacity")) {
        _applyOpacityToMaterial();
    } else if (key == QLatin1String("specular")) {
        _applySpecularToMaterial();
    } else {
        // A key without a case of its own, such as "ref", has already been stored and still
        // reaches the invalidation and the notification; only the material is not updated.
        fw::logf("%s - %@ : %@", "-[MConfig setValue:forKeyPath:]", QString("unhandled keyPath"), keyPath);
    }
    // Notification comes last, so whoever reacts to it finds the properties, the material and the
    // pattern cache already up to date.
    _invalidatePattern();
    doValueDidChangeForKeyPath(value, keyPath);
}

// Passes the change on under this configuration's ID. It is virtual so that TempMConfig can keep
// its changes to itself; without a document or updater nothing happens.
void MConfig::doValueDidChangeForKeyPath(const fw::Value& value, const QString& keyPath)
{
    if (MConfigUpdater* updater = document_ ? document_->mconfigUpdater() : nullptr)
        updater->valueDidChangeForKeyPath(value, keyPath, configID());
}
