/*
 * Holds a document's material configurations in a hash by id and a list in order of adding, with a
 * use count for each ref and the list of categories. The first sync fills the table from the
 * document's file and then the application's template, and picks the fallback that failed lookups
 * by id, ref or name return. Adding and removing have to keep hash and list in step; the variants
 * that set up undo also register a step with the document services. A model import adds temporary
 * configurations, makes a final one from each, and then flushes the temporaries, which wait in a
 * locked pool while 3D still uses them.
 */
#include "Classes/Materials/MaterialConfig.h"

#include "Classes/Materials/MConfigReader.h"
#include "Classes/Materials/MConfigUpdater.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Base/IDUtils.h"
#include "Classes/Base/IncrementUtils.h"
#include "Classes/Base/ObjectExt.h"

#include "Platform/Core/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>

FW_DEFINE_CLASS(MaterialConfig, fw::Object, fw::NotArchivable)

namespace {
// kImport is the category of temporaries from a model import, kHidden that of configurations made
// for an imported texture.
const char* const kSeparator = "$SEPARATOR$";
const char* const kImport = "Import";
const char* const kSearch = "$SEARCH$";
const char* const kHidden = ".";

IMaterialDocumentServices& services() { return fw::Seam<IMaterialDocumentServices>::get(); }

QString uniqueNameInCategory(MaterialConfig* table, const QString& category, MConfig* element)
{
    std::vector<fw::Ref<fw::Object>> elements;
    // The table leaves temporaries out of this list, so their names do not count as taken.
    for (const fw::Ref<MConfig>& c : table->configsForCategory(category))
        elements.push_back(c);
    return IncrementUtils::uniqueNameInElements(elements, element, "displayName");
}

QString singleCategory(MConfig* config, const char* operation)
{
    const QStringList cats = config->categories();
    if (cats.size() != 1) {
        fw::logf("%s - %@ : %i", operation, QString("categories count != 1"), int(cats.size()));
        return QString();
    }
    return cats.front();
}
}  // namespace

MaterialConfig::~MaterialConfig()
{
    // A table dropped without a close would leave its configurations and their idle scene
    // materials holding each other; and a configuration the scene still holds (its release waits
    // for the main thread) must not reach back into the document that goes with this table.
    for (const fw::Ref<MConfig>& c : order_) {
        c->dropIdleSceneMaterial();
        c->setDocument(nullptr);
    }
}

void MaterialConfig::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[MaterialConfig init]", QString(objectClass().name()));
}

void MaterialConfig::initWithDocument(IMaterialDocument* document) { document_ = document; }

void MaterialConfig::documentWillClose()
{
    // The configurations stay in the table and only lose their scene material and document.
    // Methods that test document_ go on with an empty path or category.
    document_ = nullptr;
    for (const fw::Ref<MConfig>& c : order_) {
        c->disconnectConfigAndMaterial();
        c->setDocument(nullptr);
    }
}

QString MaterialConfig::configFilePathInAppBundle() const
{
    const QString path = MaterialPaths::materialsTemplatePath();
    if (!QFileInfo::exists(path))
        fw::logf("%s - %@ : %@", "-[MaterialConfig configFilePathInAppBundle]", QString("file doesn't exist at path"), path);
    return path;
}

QString MaterialConfig::configFilePathInDocBundle() const
{
    const QString path =
        MaterialPaths::materialConfigPathFromBundlePath(document_ ? document_->currentBundlePath() : QString());
    // A missing file is only logged; the caller gets the path all the same.
    if (path.isEmpty() || !QFileInfo::exists(path))
        fw::logf("%s - %@ : %@", "-[MaterialConfig configFilePathInDocBundle]", QString("file doesn't exist at path"), path);
    return path;
}

void MaterialConfig::initiallySyncWithFile()
{
    // Later calls do nothing until revertMaterialConfig clears the flag.
    if (initiallySyncedWithFile_)
        return;
    if (!document_)
        fw::logf("%s - %@ == NULL", "-[MaterialConfig initiallySyncWithFile]", QString("_document"));
    // Both files fill this one table, the document's own before the template.
    MConfigReader::parseXMLDocumentAtPath(configFilePathInDocBundle(), this, document_, true);
    MConfigReader::parseXMLDocumentAtPath(configFilePathInAppBundle(), this, document_, false);
    // Sorted before the fixed categories are added, so these follow the sorted ones unless a file
    // has already named them.
    _sortCategoriesAlphabetically(categories_);
    for (const char* c : {kSeparator, kImport, kSearch, kHidden})
        addCategory(QString::fromLatin1(c));
    // Chosen only now, when both files have been read and the table has its contents.
    fallbackConfig_ = _firstConfig();
    if (!fallbackConfig_)
        fw::logf("%s - %@", "-[MaterialConfig initiallySyncWithFile]", QString("no configs defined!"));
    initiallySyncedWithFile_ = true;
}

void MaterialConfig::revertMaterialConfig()
{
    categories_.clear();
    configsForIDs_.clear();
    order_.clear();
    refs_.clear();
    importTextureCounter_ = 0;
    fallbackConfig_ = nullptr;
    // Without this the sync below would return at once and leave the table empty.
    initiallySyncedWithFile_ = false;
    initiallySyncWithFile();
}

void MaterialConfig::addCategory(const QString& category)
{
    if (!categories_.contains(category))
        categories_.append(category);
}

// ---------------------------------------------------------------------------
// Adding and removing

MConfig* MaterialConfig::addConfig(const fw::Ref<MConfig>& config)
{
    if (!config)
        return nullptr;
    const QString id = config->configID();
    static const char* const op = "-[MaterialConfig addConfig:]";
    auto existing = configsForIDs_.constFind(id);
    // A known id means replacement: the old configuration leaves hash, list and ref count before
    // the new one enters, so the list never holds both.
    if (existing != configsForIDs_.constEnd()) {
        fw::logf("%s - %@ : %@", op, QString("already added"), id);
        fw::logf("%s - %@ : %@", op, QString("  old type"), QString((*existing)->objectClass().name()));
        fw::logf("%s - %@ : %@", op, QString("  new type"), QString(config->objectClass().name()));
        fw::log(" ");
        MConfig* old = existing->get();
        removeConfig(old);
    }
    config->setDocument(document_);
    configsForIDs_.insert(id, config);
    order_.push_back(config);
    // Counted rather than just noted, since several configurations may carry the same ref.
    if (config->hasRef())
        refs_[config->ref()] += 1;
    return config.get();
}

MConfig* MaterialConfig::addImportedTextureMConfig(const QString& incompletePath)
{
    // Counter 0 gives "-200000", counter 5 gives "-200005". This is the range that
    // configsForExplicitlyImportedTextureMaterials searches, which has room for 100000 values.
    const QString ref = QString::number(-(200000 + importTextureCounter_));
    // Advanced at once, so the next import gets another ref even if this configuration is removed
    // again.
    ++importTextureCounter_;
    auto c = fw::make<MConfig>();
    c->initWithConfigID(QString(), ref, QString(""), false, incompletePath, 1, 1, 1, false, 1, 0, fw::Point(0, 0), 0, 0,
                        1, 0, {QString(kHidden)}, 0, document_);
    return addConfig(c);
}

MConfig* MaterialConfig::addDefaultMConfigSettingUpUndo(AccessorDoc* accessor)
{
    const QString category = document_ ? document_->matSelectedCategory() : QString();
    auto c = fw::make<MConfig>();
    c->initWithConfigID(QString(), QString(), MaterialStrings::localizedOrEmpty("STR_NEW_MCONFIG"), false,
                        QStringLiteral("Textures:Woods/WoodenCeiling1.png"), 1, 1, 1, false, 1, 0, fw::Point(0, 0), 0,
                        0, 1, 0, {category}, 0, document_);
    const QString cat = singleCategory(c.get(), "-[MaterialConfig addDefaultMConfigSettingUpUndo:]");
    addConfig(c);
    // The table already holds c at this point, so it is also passed as the element being named.
    ObjectExt::bcPutString(c.get(), uniqueNameInCategory(this, cat, c.get()), "properties.name");
    if (_galleryIsOpen()) {
        // Reloaded first, since the selection that follows names a configuration the gallery has
        // not listed yet.
        services().reloadMaterialGallery(document_);
        services().selectAndApplyMConfig(document_, c.get(), accessor);
    }
    // The undo step is set up whether or not the gallery is open.
    services().prepareUndoCreateMConfigId(document_, c->configID(), accessor);
    return c.get();
}

void MaterialConfig::removeConfig(MConfig* config)
{
    if (!config)
        return;
    // The erases below may drop the table's last references while config is still used.
    fw::Ref<MConfig> keep(config);
    const QString id = config->configID();
    auto it = configsForIDs_.find(id);
    // Only the very object stored under the id is removed; another one that happens to have the
    // same id leaves the table untouched.
    if (it == configsForIDs_.end() || it->get() != config)
        return;
    configsForIDs_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), keep), order_.end());
    if (config->hasRef()) {
        const QString ref = config->ref();
        // With two configurations counted under one ref, the first removal leaves a count of 1 and
        // the second takes the entry out.
        if (--refs_[ref] <= 0)
            refs_.remove(ref);
    }
    // Comes after the erases, so the new fallback is not picked from a table that still lists this
    // configuration.
    if (fallbackConfig_ == config)
        fallbackConfig_ = _firstConfig();
    // Out of the table, neither the close nor the table's end reaches it: a scene material it was
    // asked for outside 3D use would hold it for ever.
    config->dropIdleSceneMaterial();
}

void MaterialConfig::removeConfigs(const MConfigList& configs)
{
    for (const fw::Ref<MConfig>& c : configs)
        removeConfig(c.get());
}

MConfig* MaterialConfig::duplicateMConfigIgnoringUndo(const QString& configID, AccessorDoc* accessor)
{
    // configForID answers an unknown id with the fallback, which is then what gets copied; null
    // comes back only when there is no fallback either.
    MConfig* source = configForID(configID);
    if (!source) {
        fw::logf("%s - %@ == NULL", "-[MaterialConfig duplicateMConfigIgnoringUndo:accessor:]", QString("prototype"));
        return nullptr;
    }
    auto copy = fw::make<MConfig>();
    copy->initWithMConfig(source, true, false, true, accessor);
    copy->setDocument(document_);
    // A copy whose id is taken is given up, whereas addConfig would replace the configuration that
    // has it.
    if (containsConfigID(copy->configID())) {
        fw::logf("%s - %@", "-[MaterialConfig duplicateMConfigIgnoringUndo:accessor:]", QString("already contained!"));
        return nullptr;
    }
    configsForIDs_.insert(copy->configID(), copy);
    order_.push_back(copy);
    if (_galleryIsOpen()) {
        services().reloadMaterialGallery(document_);
        services().highlightAfterDuplicate(document_, copy.get());
    }
    return copy.get();
}

MConfig* MaterialConfig::duplicateMConfigSettingUpUndo(const QString& configID, AccessorDoc* accessor)
{
    MConfig* copy = duplicateMConfigIgnoringUndo(configID, accessor);
    // No copy, no undo step.
    if (copy)
        services().prepareUndoCreateMConfigId(document_, copy->configID(), accessor);
    return copy;
}

bool MaterialConfig::deleteMConfigIgnoringUndo(const QString& configID, bool doReloadGallery)
{
    static const char* const op = "-[MaterialConfig deleteMConfigIgnoringUndo:doReloadGallery:]";
    // Reads the hash and not configForID, whose fallback would otherwise be deleted in place of an
    // unknown id.
    MConfig* config = configsForIDs_.value(configID).get();
    if (!config) {
        fw::logf("%s - %@ == NULL", op, QString("config"));
        return false;
    }
    // A configuration in use stays in the table, and the caller learns it from the result.
    if (config->inUse()) {
        fw::logf("%s - %@ : %@", op, QString("config in use (skip delete)"), configID);
        return false;
    }
    removeConfig(config);
    if (doReloadGallery && _galleryIsOpen())
        services().reloadMaterialGallery(document_);
    return true;
}

void MaterialConfig::deleteMConfigsIgnoringUndo(const QStringList& configIDs)
{
    // The single deletions skip the reload, so that the gallery is reloaded once for the whole
    // batch.
    for (const QString& id : configIDs)
        deleteMConfigIgnoringUndo(id, false);
    if (_galleryIsOpen())
        services().reloadMaterialGallery(document_);
}

bool MaterialConfig::deleteMConfigSettingUpUndo(const QString& configID, AccessorDoc* accessor)
{
    // An undo step is recorded only for a deletion that happens: undoing a refused one would put
    // back a configuration that never left.
    MConfig* config = configsForIDs_.value(configID).get();
    // Prepared before the deletion, while the id still leads to a configuration in the table. The
    // test repeats the two refusals of deleteMConfigIgnoringUndo and has to follow them if they
    // change.
    if (config && !config->inUse())
        services().prepareUndoDeleteMConfigId(document_, configID, accessor);
    return deleteMConfigIgnoringUndo(configID, true);
}

// ---------------------------------------------------------------------------
// Lookups

MConfig* MaterialConfig::configForID(const QString& configID)
{
    static const char* const op = "-[MaterialConfig configForID:]";
    // Only reported: an id in the pool is looked up in the table like any other.
    if (_tempPoolContainsConfigID(configID))
        fw::logf("%s - %@", op, QString("still in temp pool"));
    // "0" stands for no particular configuration and gets the first one.
    if (configID == QLatin1String("0")) {
        fw::logf("%s - %@", op, QString("fallback used"));
        return _firstConfig();
    }
    if (MConfig* c = configsForIDs_.value(configID).get())
        return c;
    fw::logf("%s - %@ : %@", op, QString("result == NULL! pConfigID"), configID);
    fw::logf("%s - %@ : %@", op, QString("anticipated type"), IDUtils::shared()->classNameForConfigID(configID));
    fw::log(" ");
    // The result may have another id than the one asked for, and is null when the table has no
    // fallback. Callers that need to know whether an id exists must use containsConfigID.
    return fallbackConfig_;
}

MConfig* MaterialConfig::configForRef(const QString& ref)
{
    // Searches in order of adding, so of several configurations with the same ref the earliest
    // wins.
    for (const fw::Ref<MConfig>& c : order_)
        if (c->hasRef() && c->properties()->objectForKey("ref").toString() == ref)
            return c.get();
    static const char* const op = "-[MaterialConfig configForRef:]";
    fw::logf("%s - %@ : %@", op, QString("result == NULL! pRef"), ref);
    // Refs are negative and ids positive, so a positive value here points to a caller that mixed
    // them up.
    if (ref.toInt() > 0)
        fw::logf("%s - %@", op, QString("input ref is a config id!"));
    return fallbackConfig_;
}

QString MaterialConfig::configIDForRef(const QString& ref)
{
    // An unknown ref gives the id of the fallback; the string is null only when there is none.
    MConfig* c = configForRef(ref);
    return c ? c->configID() : QString();
}

MConfig* MaterialConfig::configForMaterialName(const QString& name)
{
    // The name has to match exactly, and the earliest added configuration wins.
    for (const fw::Ref<MConfig>& c : order_)
        if (c->name() == name)
            return c.get();
    fw::logf("%s - %@ : %@", "-[MaterialConfig configForMaterialName:]", QString("result == NULL! name"), name);
    return fallbackConfig_;
}

// The sign decides: -200003 or " -200003 " is looked up as a ref, 12 or "12" as an id. Zero, other
// text and other types give null and not the fallback.
MConfig* MaterialConfig::configForIDOrRef(const fw::Value& idOrRef)
{
    bool ok = idOrRef.isNumber();
    qint64 n = ok ? idOrRef.toInt() : 0;
    // toLongLong clears ok for text that is not a whole number.
    if (idOrRef.isString())
        n = idOrRef.toString().trimmed().toLongLong(&ok);
    if (ok && n < 0)
        return configForRef(QString::number(n));
    // The id is written again from the number, so "007" is looked up as "7".
    if (ok && n > 0)
        return configForID(QString::number(n));
    fw::logf("%s - %@ : %@, %@", "-[MaterialConfig configForIDOrRef:]", QString("invalid input"),
             QString(objectClass().name()), idOrRef.description());
    return nullptr;
}

MConfigList MaterialConfig::configs()
{
    MConfigList out;
    // Temporaries of a running model import are kept out of what the user sees.
    for (const fw::Ref<MConfig>& c : order_)
        if (!c->isTemporaryAdded())
            out.push_back(c);
    _sortMConfigsAlphabetically(out);
    return out;
}

MConfigList MaterialConfig::configsForCategory(const QString& category)
{
    MConfigList out;
    for (const fw::Ref<MConfig>& c : order_)
        if (!c->isTemporaryAdded() && c->belongsToCategory(category))
            out.push_back(c);
    _sortMConfigsAlphabetically(out);
    return out;
}

MConfigList MaterialConfig::configsForSearchStrings(const QStringList& words)
{
    MConfigList out;
    for (const fw::Ref<MConfig>& c : order_) {
        if (c->isTemporaryAdded() || c->belongsToHiddenCategory())
            continue;
        const QString name = c->displayName().toLower();
        // Each word has to occur somewhere in the name, in any order and case: "oak" and "dark"
        // find "Dark Oak 2". With no words at all, every visible configuration matches.
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return name.contains(w.toLower()); }))
            out.push_back(c);
    }
    _sortMConfigsAlphabetically(out);
    return out;
}

MConfigList MaterialConfig::_configsInRefRange(int highest, int lowest)
{
    MConfigList out;
    for (const fw::Ref<MConfig>& c : order_) {
        if (!c->hasRef())
            continue;
        bool ok = false;
        const int ref = c->properties()->objectForKey("ref").toString().toInt(&ok);
        // Refs are negative, so highest is the bound nearer to zero. Both bounds count, and a ref
        // that is not a number is passed over.
        if (ok && ref <= highest && ref >= lowest)
            out.push_back(c);
    }
    _sortMConfigsByRef(out);
    return out;
}

// The three ranges do not overlap, so a ref alone tells which kind of import a configuration came
// from. Code that hands out refs has to stay within them.
MConfigList MaterialConfig::configsForPosterMaterials() { return _configsInRefRange(-100000, -199999); }
MConfigList MaterialConfig::configsForExplicitlyImportedTextureMaterials() { return _configsInRefRange(-200000, -299999); }
MConfigList MaterialConfig::configsForImplicitlyImportedTextureMaterials() { return _configsInRefRange(-300000, -399999); }

MConfigList MaterialConfig::configsForIDs(const QStringList& configIDs)
{
    MConfigList out;
    for (const QString& id : configIDs) {
        // Asks the hash directly, so an unknown id is left out instead of becoming the fallback.
        // The result keeps the order of the input and may be shorter.
        if (MConfig* c = configsForIDs_.value(id).get())
            out.push_back(fw::Ref<MConfig>(c));
        else
            fw::logf("%s - %@ == NULL ( %@ )", "-[MaterialConfig configsForIDs:]", QString("config"), id);
    }
    return out;
}

bool MaterialConfig::containsTextureIncompletePath(const QString& incompletePath) const
{
    // Compares the stored text as it is, so another spelling of a path to the same file does not
    // match.
    return std::any_of(order_.begin(), order_.end(), [&](const fw::Ref<MConfig>& c) {
        return c->properties()->objectForKey("incompletePath").toString() == incompletePath;
    });
}

bool MaterialConfig::containsTextureWithPathRelativeToImportTextureFolder(const QString& relativePath) const
{
    for (const fw::Ref<MConfig>& c : order_) {
        const QString path = c->properties()->objectForKey("incompletePath").toString();
        if (path == kNoMConfigIncompletePath)
            continue;
        // A stored path is a folder name, a colon and the path inside that folder, as in
        // "DocImportTextures:wood/a.png". A further colon gives three parts, and the entry is
        // logged and passed over.
        const QStringList parts = path.split(QLatin1Char(':'));
        if (parts.size() != 2) {
            fw::logf("%s - %@ : %@, %i", "-[MaterialConfig containsTextureWithPathRelativeToImportTextureFolder:]",
                     QString("invalid component count"), path, int(parts.size()));
            continue;
        }
        if (parts[0] == QLatin1String("DocImportTextures") && parts[1] == relativePath)
            return true;
    }
    return false;
}

int MaterialConfig::useCount3DSum() const
{
    int sum = 0;
    for (const fw::Ref<MConfig>& c : order_)
        sum += c->useCount3D();
    return sum;
}

bool MaterialConfig::_galleryIsOpen() { return services().materialGalleryIsOpen(document_); }

// ---------------------------------------------------------------------------
// Model import

MConfig* MaterialConfig::addColladaTemporaryConfigWithRelativeTexturePath(const QString& relativeTexturePath,
                                                                          const QString& modelPath,
                                                                          const QString& materialName,
                                                                          const RGBA& diffuse, const RGBA&, const RGBA&,
                                                                          float, float opacity, float diffusion,
                                                                          int colorMode)
{
    static const char* const op = "-[MaterialConfig addColladaTemporaryConfigWithRelativeTexturePath:…]";
    // The lambda lets the generator test an id against this table, so that adding the temporary
    // does not replace a configuration.
    const QString configID = IDUtils::shared()->generateConfigID(
        TempMConfig::staticClass(), [this](const QString& id) { return containsConfigID(id); });
    const QString ref = document_ ? document_->nextMConfigImporterRefUnique() : QString();
    QString texture = kNoMConfigIncompletePath;
    if (!relativeTexturePath.isEmpty()) {
        const QString folder = QDir::cleanPath(QFileInfo(modelPath).absolutePath());
        // Cleaning resolves "..": beside "/m/house/model.dae" the name "../x.png" becomes
        // "/m/x.png", which no longer begins with "/m/house/". The slash at the end of that prefix
        // also keeps out a neighbour such as "/m/house2".
        const QString complete = QDir::cleanPath(folder + QLatin1Char('/') + relativeTexturePath);
        // A model names textures beside it; a path that leaves its folder is not followed.
        const bool inside = !QDir::isAbsolutePath(relativeTexturePath) && complete.startsWith(folder + QLatin1Char('/'));
        if (inside && QFileInfo(complete).isFile())
            texture = QStringLiteral("Untranslated:") + complete;
        else
            fw::logf("%s - %@ : %@", op, QString("texture not found"), complete);
    }
    auto c = fw::make<TempMConfig>();
    c->initWithConfigID(configID, ref, materialName.isNull() ? QString("") : materialName, false, texture, diffuse.r,
                        diffuse.g, diffuse.b, texture == kNoMConfigIncompletePath, 1, 0, fw::Point(0, 0), 0, diffusion,
                        opacity, 0, {QString(kImport)}, colorMode, document_);
    addConfig(c);
    // finalizeColladaTemporaryConfigWithFinalConfig builds the final path from this property. An
    // empty string is stored too and leads to no texture there; only a null one leaves the
    // property unset.
    if (!relativeTexturePath.isNull())
        c->setValueForKeyPath(relativeTexturePath, "properties.relativeTexturePath");
    return c.get();
}

namespace {
// Components joined again with each ".." dropped together with the one before it.
QString normalizeDroppingParents(const QString& path)
{
    // "house/../wood.png" becomes "wood.png". A ".." with nothing before it is dropped, and so are
    // "." and empty parts, so the result never begins with a slash or climbs out of its folder.
    QStringList out;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
        {
            if (!out.isEmpty())
                out.removeLast();
        } else if (part != QLatin1String(".")) {
            out << part;
        }
    }
    return out.join(QLatin1Char('/'));
}
}  // namespace

MConfig* MaterialConfig::finalizeColladaTemporaryConfigWithFinalConfig(MConfig* temporary,
                                                                       const QString& incompleteModelPath,
                                                                       QHash<QString, QString>& replaceMap,
                                                                       AccessorDoc* accessor)
{
    static const char* const op = "-[MaterialConfig finalizeColladaTemporaryConfigWithFinalConfig:…]";
    // Each beginSuspend needs its endSuspend, so the code between them reports failure through
    // result and does not return early.
    MConfigUpdater* updater = document_ ? document_->mconfigUpdater() : nullptr;
    if (updater)
        updater->beginSuspend();
    MConfig* result = nullptr;
    // Only reported; the final configuration is made in any case.
    if (temporary && containsConfigID(temporary->configID()))
        fw::logf("%s - %@", op, QString("already added"));
    if (!temporary) {
        fw::logf("%s - %@ == NULL", op, QString("pTemplate"));
    } else {
        auto final = fw::make<MConfig>();
        final->initWithMConfig(temporary, false, false, false, accessor);
        // Leads from the temporary id to the final one, so that the caller can exchange the ids it
        // has handed out.
        replaceMap.insert(temporary->configID(), final->configID());
        const fw::Value relative = final->properties()->objectForKey("relativeTexturePath");
        // Without the property, incompletePath stays as it was copied from the temporary.
        if (!relative.isNull()) {
            QString path = kNoMConfigIncompletePath;
            const QString rel = relative.toString();
            if (!rel.isEmpty()) {
                // Only the file name of the texture is kept, and it is looked for beside the
                // model: with a model suffix of "house", "tex/wood.png" becomes
                // "DocImportModels:house/wood.png".
                const QString last = QFileInfo(rel).fileName();
                path = QStringLiteral("DocImportModels:") +
                       normalizeDroppingParents(MaterialPaths::suffixOf(incompleteModelPath) + "/" + last);
            }
            ObjectExt::bcPutString(final.get(), path, "properties.incompletePath");
            if (path != kNoMConfigIncompletePath) {
                const QString complete = MaterialPaths::completePath(document_, path);
                // A missing file is only logged, and the path stays in the configuration.
                if (complete.isEmpty() || !QFileInfo::exists(complete))
                    fw::logf("%s - %@ : %@", op, QString("file doesn't exist"), QDir::cleanPath(complete));
            }
        }
        // Added last, when the texture path is final. The result stays null only when there was no
        // temporary.
        result = addConfig(final);
    }
    if (updater)
        updater->endSuspend();
    return result;
}

void MaterialConfig::flushColladaTemporaryConfigs(const MConfigList& temporaries)
{
    for (const fw::Ref<MConfig>& c : temporaries) {
        if (!c || !c->isTemporaryAdded()) {
            fw::logf("%s - %@", "-[MaterialConfig flushColladaTemporaryConfigs:]", QString("not temporary"));
            continue;
        }
        // Into the pool before it leaves the table, so a reference remains while 3D still draws
        // with it.
        _pushToTempPool(c.get());
        removeConfig(c.get());
        // Nothing draws it any more, so no last release will take it out: the pool would only
        // grow, and every lookup of an id searches it.
        if (c->useCount3D() == 0)
            _popFromTempPool(c.get());
    }
}

int MaterialConfig::temporaryConfigCount() const
{
    return int(std::count_if(order_.begin(), order_.end(), [](const fw::Ref<MConfig>& c) { return c->isTemporaryAdded(); }));
}

void MaterialConfig::_pushToTempPool(MConfig* config)
{
    std::lock_guard<std::mutex> l(tempPoolLock_);
    tempPool_.push_back(fw::Ref<MConfig>(config));
}

void MaterialConfig::_popFromTempPool(MConfig* config)
{
    if (!config)
        return;
    // Done before the lock is taken, so the scene side is not called with the pool locked.
    config->disconnectConfigAndMaterial();
    fw::Ref<MConfig> keep(config);  // the pool's hold may be the last one
    // Taken after keep was declared and therefore released before it: if the configuration dies
    // here, it does so with the pool unlocked.
    std::lock_guard<std::mutex> l(tempPoolLock_);
    tempPool_.erase(std::remove(tempPool_.begin(), tempPool_.end(), keep), tempPool_.end());
}

int MaterialConfig::_tempPoolSize() const
{
    std::lock_guard<std::mutex> l(tempPoolLock_);
    return int(tempPool_.size());
}

bool MaterialConfig::_tempPoolContainsConfigID(const QString& configID) const
{
    std::lock_guard<std::mutex> l(tempPoolLock_);
    return std::any_of(tempPool_.begin(), tempPool_.end(),
                       [&](const fw::Ref<MConfig>& c) { return c->configID() == configID; });
}

// ---------------------------------------------------------------------------
// Orders

int MaterialConfig::numericCompare(const QString& a, const QString& b)
{
    // Walks both strings together, taking a run of digits as one number, so "Wood 2" comes before
    // "Wood 10". The result is -1, 0 or 1.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare the runs by value: without leading zeros, the longer is larger.
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            // Leaves at least one digit, so "000" becomes "0" and equals "0".
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            // The runs are never turned into integers, so a number of any length compares without
            // overflow. Runs of equal length compare digit by digit.
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db); c != 0)
                return c < 0 ? -1 : 1;
            // Equal runs are skipped whole, each by its own length: after "02" and "2" the indices
            // differ, and the comparison goes on behind both.
            i = ei;
            j = ej;
            continue;
        }
        // Compares character codes, so capitals come before small letters: "Z" sorts before "a".
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One string has ended and the other goes on: the longer sorts last, so "Wood" comes before
    // "Wood 1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

void MaterialConfig::sortStringsAlphabetically(QStringList& strings)
{
    // Stable, because "a1" and "a01" compare as equal and should keep their order.
    std::stable_sort(strings.begin(), strings.end(), [](const QString& a, const QString& b) { return numericCompare(a, b) < 0; });
}

void MaterialConfig::_sortMConfigsAlphabetically(MConfigList& configs)
{
    // Fetches each display name once, instead of twice for every comparison of the sort.
    std::vector<std::pair<QString, fw::Ref<MConfig>>> keyed;
    for (const fw::Ref<MConfig>& c : configs)
        keyed.emplace_back(c->displayName(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return numericCompare(a.first, b.first) < 0; });
    configs.clear();
    for (auto& [name, c] : keyed)
        configs.push_back(c);
}

void MaterialConfig::_sortCategoriesAlphabetically(QStringList& categories)
{
    std::stable_sort(categories.begin(), categories.end(), [](const QString& a, const QString& b) {
        // Orders by the names MaterialStrings gives the categories, while the list keeps the
        // stored keys.
        return numericCompare(MaterialStrings::categoryName(a), MaterialStrings::categoryName(b)) < 0;
    });
}

void MaterialConfig::_sortMConfigsByRef(MConfigList& configs)
{
    std::stable_sort(configs.begin(), configs.end(), [](const fw::Ref<MConfig>& a, const fw::Ref<MConfig>& b) {
        // Larger first: -200000 comes before -200001, the order in which addImportedTextureMConfig
        // hands them out.
        return a->properties()->objectForKey("ref").toString().toInt() >
               b->properties()->objectForKey("ref").toString().toInt();
    });
}
