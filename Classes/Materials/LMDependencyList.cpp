/*
 * Answers which library models use a material configuration, from two tables that map a key to
 * model file names. documentDidLoad fills both: the built-in table is read by ref, or worked out
 * from the library, and translated to this document's configIDs, while the imported one is read
 * from the package. Queries read both tables; changes and saveToDisk touch the imported one alone.
 * Until documentDidLoad has run both tables are null, so queries log and answer as if nothing were
 * used, and changes are refused. Changes stay in memory until saveToDisk.
 */
#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibData.h"

#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/Dictionary.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFileInfo>

FW_DEFINE_CLASS(LMDependencyList, fw::Object, fw::NotArchivable)

namespace {
// The tables hold bare file names, so two models with the same file name in different folders
// count as one. The part up to the colon has to go first: fileName() cuts at slashes, and
// "DocImportModels:a.xml" has none.
QString lastPathComponent(const QString& incompletePath)
{
    const QString suffix = incompletePath.contains(QLatin1Char(':')) ? MaterialPaths::suffixOf(incompletePath) : incompletePath;
    return QFileInfo(suffix).fileName();
}
}  // namespace

// Null is returned only when the value is no dictionary, which lets the callers tell a bad file
// from an empty table. Inside it the reading is lenient: {"a": ["x", "x", 3], "b": 5} becomes a
// with the single name x, and b with an empty list.
std::optional<DependencyTable> GlobalLMDependencyList::tableFromPropertyList(const fw::Value& plist)
{
    const fw::Dictionary* d = plist.toDictionary();
    if (!d)
        return std::nullopt;
    DependencyTable table;
    for (const auto& [key, value] : d->entries()) {
        QStringList names;
        if (const fw::Array* a = value.toArray())
            for (const fw::Value& v : a->values())
                if (v.isString() && !names.contains(v.toString()))
                    names << v.toString();
        table.insert(key, names);
    }
    return table;
}

fw::Value GlobalLMDependencyList::propertyListFromTable(const DependencyTable& table)
{
    auto d = fw::make<fw::Dictionary>();
    QStringList keys = table.keys();
    // A QHash gives its keys in no fixed order; sorting fills the dictionary in the same order for
    // the same table.
    keys.sort();
    for (const QString& key : keys) {
        auto a = fw::make<fw::Array>();
        for (const QString& name : table.value(key))
            a->addObject(name);
        d->setObject(a, key);
    }
    return fw::Value(d);
}

DependencyTable GlobalLMDependencyList::getLMDependencyListWithDocument(IMaterialDocument* document)
{
    const QString path = MaterialPaths::lmDependencyListPath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // A file that exists but holds no dictionary is treated like a missing one: it is logged
        // and the table is generated. The generated table is not stored here, so the next load
        // without a usable file pays for it again.
        if (std::optional<DependencyTable> t = tableFromPropertyList(fw::PropertyList::propertyListFromFile(path)))
            return *t;
        fw::logf("%s - %@ : %@", "+[GlobalLMDependencyList getLMDependencyListWithDocument:]",
                 QString("the built-in dependency list cannot be read"), path);
    } else {
        fw::logf("%s - %@ : %@", "+[GlobalLMDependencyList getLMDependencyListWithDocument:]",
                 QString("CRITICAL ERROR: the built-in dependency list has not been generated"), path);
    }
    fw::logf("%s - %@", "+[GlobalLMDependencyList getLMDependencyListWithDocument:]",
             QString("generating it from the library now (slow)"));
    return _generateLMDependencyWithDocument(document);
}

// Slow because allConfigIDs() makes an instance of each model not yet read. The factory must have
// its models by now, since an empty list gives an empty table.
DependencyTable GlobalLMDependencyList::_generateLMDependencyWithDocument(IMaterialDocument* document)
{
    DependencyTable table;
    MaterialConfig* materials = document ? document->materialConfig() : nullptr;
    LibDataFactory* factory = document ? document->libDataFactory() : nullptr;
    if (!factory)
        return table;
    for (const fw::Ref<LibData>& d : factory->libDataList())
        addLibData({d->incompletePath(), d->allConfigIDs()}, table, Key::Ref, materials);
    return table;
}

// Enters the model's file name under each configuration it uses. The key decides what the table
// can be looked up by: refs hold across documents, configIDs belong to the document whose
// materialConfig is given. Without a materialConfig nothing is entered.
void GlobalLMDependencyList::addLibData(const LibModelMaterials& model, DependencyTable& dependencies, Key key,
                                        MaterialConfig* materialConfig)
{
    if (!materialConfig)
        return;
    const QString name = lastPathComponent(model.incompletePath);
    for (const fw::Ref<MConfig>& c : materialConfig->configsForIDs(model.configIDs)) {
        // A configuration without a ref has no key in a table by ref.
        if (key == Key::Ref && !c->hasRef())
            continue;
        QStringList& list = dependencies[key == Key::Ref ? c->ref() : c->configID()];
        // A name is listed once per key, however many of the model's materials share the
        // configuration; the use count relies on it.
        if (!list.contains(name))
            list << name;
    }
}

// Goes through every list by file name and does not look at the model's configIDs, so it also
// works after the materials changed. Keys stay behind with empty lists, which read as unused.
void GlobalLMDependencyList::removeLibData(const LibModelMaterials& model, DependencyTable& dependencies)
{
    const QString name = lastPathComponent(model.incompletePath);
    for (QStringList& list : dependencies)
        list.removeAll(name);
}

void GlobalLMDependencyList::writeLMDependencyListToDocumentBundle(IMaterialDocument* document)
{
    fw::logf("%s - ...", "+[GlobalLMDependencyList writeLMDependencyListToDocumentBundle:]");
    (void)document;
    fw::logf("%s - %@", "+[GlobalLMDependencyList writeLMDependencyListToDocumentBundle:]",
             QString("!WRITE_GLOBAL_LM_DEPENDENCIES_TO_SAVED_DOCUMENTS"));
}

// ---------------------------------------------------------------------------

void LMDependencyList::init()
{
    fw::logf("%s - invalid initializer! ('%@')", "-[LMDependencyList init]", QString(objectClass().name()));
}

// The document is held by plain pointer and has to outlive this object.
void LMDependencyList::initWithDocument(IMaterialDocument* document) { document_ = document; }

// A ref this document has no configuration for is logged and dropped, so without a document the
// result is empty. The refs are sorted to give the log lines a fixed order.
DependencyTable LMDependencyList::convertAppDependencies(const DependencyTable& byRef, IMaterialDocument* document)
{
    DependencyTable out;
    out.reserve(byRef.size());
    MaterialConfig* table = document ? document->materialConfig() : nullptr;
    QStringList refs = byRef.keys();
    refs.sort();
    for (const QString& ref : refs) {
        MConfig* c = table && table->containsRef(ref) ? table->configForRef(ref) : nullptr;
        if (!c) {
            fw::logf("%s - %@ == NULL ( %@ )", "+[LMDependencyList convertAppDependencies:toDocument:]",
                     QString("config with ref"), ref);
            continue;
        }
        out.insert(c->configID(), byRef.value(ref));
    }
    return out;
}

void LMDependencyList::documentDidLoad()
{
    builtInDependencies_ = convertAppDependencies(GlobalLMDependencyList::getLMDependencyListWithDocument(document_), document_);
    const QString path =
        MaterialPaths::lmDependencyListImportedFromBundlePath(document_ ? document_->currentBundlePath() : QString());
    // Set before the file is looked for: a document without imports gets an empty table, which can
    // be added to and saved, where null would refuse both.
    importDependencies_ = DependencyTable();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (std::optional<DependencyTable> t =
                GlobalLMDependencyList::tableFromPropertyList(fw::PropertyList::propertyListFromFile(path)))
            importDependencies_ = *t;
    }
}

// False when the tables were never loaded, when the document yields no path, or when writing
// fails; each case is logged.
bool LMDependencyList::saveToDisk()
{
    const QString path =
        MaterialPaths::lmDependencyListImportedFromBundlePath(document_ ? document_->currentBundlePath() : QString());
    if (!importDependencies_) {
        fw::logf("%s - %@ == NULL", "-[LMDependencyList saveToDisk]", QString("_importDependencies"));
        return false;
    }
    QString error;
    const bool ok = !path.isEmpty() && fw::PropertyList::writePropertyListToFile(
                                           GlobalLMDependencyList::propertyListFromTable(*importDependencies_), path,
                                           fw::PropertyList::Format::XML, &error);
    if (!ok)
        fw::logf("%s - %@", "-[LMDependencyList saveToDisk]", QString("!success"));
    return ok;
}

// The caller passes its own name as op, so the log tells which query came too early. A configID
// not in the table gives an empty list.
QStringList LMDependencyList::_builtIn(const QString& configID, const char* op) const
{
    if (!builtInDependencies_) {
        fw::logf("%s - %@ == NULL", op, QString("_builtInDependencies"));
        return {};
    }
    return builtInDependencies_->value(configID);
}

QStringList LMDependencyList::_imported(const QString& configID, const char* op) const
{
    if (!importDependencies_) {
        fw::logf("%s - %@ == NULL", op, QString("_importDependencies"));
        return {};
    }
    return importDependencies_->value(configID);
}

bool LMDependencyList::configIDIsUsedByLib(const QString& configID) const
{
    static const char* const op = "-[LMDependencyList configIDIsUsedByLib:]";
    return !_builtIn(configID, op).isEmpty() || !_imported(configID, op).isEmpty();
}

// The sum of both lists: two built-in models and one imported give 3. A file name present in both
// counts twice.
int LMDependencyList::configIDLibUseCount(const QString& configID) const
{
    static const char* const op = "-[LMDependencyList configIDLibUseCount:]";
    return int(_builtIn(configID, op).size() + _imported(configID, op).size());
}

// Built-in names come first and repeats are kept, so the length matches configIDLibUseCount.
QStringList LMDependencyList::configIDLastPathComponents(const QString& configID) const
{
    static const char* const op = "-[LMDependencyList configIDLastPathComponents:]";
    return _builtIn(configID, op) + _imported(configID, op);
}

void LMDependencyList::addImportFurniture(const LibModelMaterials& model)
{
    if (!importDependencies_) {
        fw::logf("%s - %@ == NULL", "-[LMDependencyList addImportFurniture:]", QString("_importDependencies"));
        return;
    }
    // Keyed by configID, unlike the built-in list, because imports belong to this document and
    // need no translation.
    GlobalLMDependencyList::addLibData(model, *importDependencies_, GlobalLMDependencyList::Key::ConfigID,
                                       document_ ? document_->materialConfig() : nullptr);
}

void LMDependencyList::removeImportFurniture(const LibModelMaterials& model)
{
    if (!importDependencies_) {
        fw::logf("%s - %@ == NULL", "-[LMDependencyList removeImportFurniture:]", QString("_importDependencies"));
        return;
    }
    GlobalLMDependencyList::removeLibData(model, *importDependencies_);
}

// Drops the entry of a configuration no imported model uses. An entry emptied by
// removeImportFurniture counts as unused and goes too. The built-in table is not consulted here.
void LMDependencyList::deleteMaterial(const QString& configID)
{
    if (!importDependencies_) {
        fw::logf("%s - %@ == NULL", "-[LMDependencyList deleteMaterial:]", QString("_importDependencies"));
        return;
    }
    if (!importDependencies_->value(configID).isEmpty()) {
        fw::logf("%s - %@ : %@", "-[LMDependencyList deleteMaterial:]",
                 QString("in use, invalid to delete material with config id"), configID);
        return;
    }
    importDependencies_->remove(configID);
}
