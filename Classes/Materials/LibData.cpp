/*
 * Keeps the document's catalogue of library models. The factory makes one entry per path, from the
 * category definition and from the package's import folder, and finds them by path or by file
 * name. An entry is cheap to make, as its name and categories come from the path; its materials
 * and size are read on first demand from an instance of the model that is deleted again. Later
 * imports join the same list and maps and are reported to the dependency list, and removal takes
 * them out of all of these. The factory needs initWithDocument before documentDidLoad.
 */
#include "Classes/Materials/LibData.h"

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialDocument.h"
#include "Classes/Materials/MaterialPaths.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/DevSwitches.h"
#include "Classes/Building/LibraryModels.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

FW_DEFINE_CLASS(LibData, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(LibDataSet, fw::Object, fw::NotArchivable)
FW_DEFINE_CLASS(LibDataFactory, fw::Object, fw::NotArchivable)

namespace {
// Logs the call and does nothing else, so the code that removes a model can call it without a
// check.
struct AbsentLibraryThumbnails final : ILibraryThumbnails {
    void invalidateForLibData(IMaterialDocument*, LibData*) override
    {
        fw::logMissing("LibraryThumbnailCache::invalidateForLibData");
    }
};

// Cuts at the last slash, then at the last colon, then drops the last extension:
// "DocImportModels:Chair.v2.xml" gives "Chair.v2". A dot in first place is no extension, so ".xml"
// stays whole.
QString libFileBaseName(const QString& path)
{
    const QString last = path.section(QLatin1Char('/'), -1).section(QLatin1Char(':'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? last.left(dot) : last;
}

// Folders the import scan follows at most: a package cannot make it walk without end.
constexpr int kImportScanMaxDepth = 16;
}  // namespace

ILibraryThumbnails& ILibraryThumbnails::absent()
{
    static AbsentLibraryThumbnails a;
    return a;
}

FW_SEAM_NAME(ILibraryThumbnails);

// ---- LibData

void LibData::initWithIncompletePath(const QString& path, IMaterialDocument* document,
                                     const CategoryDefinition* definition)
{
    // A null definition stands for the shared one, here as in the factory.
    const CategoryDefinition& def = definition ? *definition : CategoryDefinition::shared();
    _document = document;
    // Made from pointer and length, the string copies its characters and shares no buffer with the
    // argument.
    _incompletePath = QString(path.constData(), path.size());
    _categories = def.categoriesForIncompletePath(_incompletePath);
    _sideViewType = def.sideViewTypeForIncompletePath(_incompletePath);
    // The complete path ends in the same file name; completing it costs a walk of the file system
    // per model, and the library lists every model when a document loads.
    _localizedName = localizedNameFromIncompletePath(_incompletePath, representsImportedModel());
}

// Worked out anew at each call and not kept in the object, so callers in a loop should hold on to
// the result.
QString LibData::makeCompletePath() const { return MaterialPaths::completePath(_document, _incompletePath); }

// Both cuts are needed: a model in a subfolder ends after a slash, one directly in the import
// folder after the colon.
QString LibData::lastPathComponent() const { return _incompletePath.section(QLatin1Char('/'), -1).section(QLatin1Char(':'), -1); }

// Cuts at the last bracket only: "Chair [old][3f2a]" gives "Chair [old]". A name without a bracket
// is returned as it is, and one that starts with its only bracket becomes empty.
QString LibData::stringByRemovingHashcode(const QString& name)
{
    const qsizetype i = name.lastIndexOf(QLatin1Char('['));
    return i < 0 ? name : name.left(i);
}

QString LibData::_libDataLocalizedName(const QString& name, bool isImported)
{
    // Imported names are not looked up in the bundle's tables; they only lose their bracketed
    // ending.
    if (isImported)
        return stringByRemovingHashcode(name);
    if (DevSwitches::localizeModels.load()) {
        // Handed to the lookup as the default, this marker shows that the name has no entry.
        // Comparing with the name itself would not do, since a translation may equal it.
        static const QString missing = QStringLiteral("\x01missing\x01");
        const QString s = fw::Bundle::mainBundle().localizedString(name, missing, QStringLiteral("Names"));
        return s == missing ? fw::format("NOT LOCALIZED >> %@ <<", name) : s;
    }
    return name;
}

QString LibData::localizedNameFromIncompletePath(const QString& path, bool isImported)
{
    return _libDataLocalizedName(libFileBaseName(path), isImported);
}

// completeBaseName() drops just the last extension, so a complete path gives the same name as its
// incomplete one. An empty path gives a null string.
QString LibData::localizedNameFromCompletePath(const QString& path, bool isImported)
{
    if (path.isEmpty())
        return QString();
    return _libDataLocalizedName(QFileInfo(path).completeBaseName(), isImported);
}

// The first call makes an instance of the model and can be slow. The reference points into this
// object, so it must not be kept longer than the object.
const MConfigIDMapping& LibData::mconfigIDMapping()
{
    if (!_initialized)
        _initializeLibData();
    return _mconfigIDMapping;
}

// Read together with the material mapping: whichever is asked first loads both.
LibSize LibData::sizeInEditor()
{
    if (!_initialized)
        _initializeLibData();
    return _sizeInEditor;
}

// Compares against the mapping's values, the configIDs; its keys are the material names inside the
// model. May load the model.
bool LibData::usesConfigID(const QString& configID)
{
    for (const QString& v : mconfigIDMapping())
        if (v == configID)
            return true;
    return false;
}

// Holds one value per named material, so a configID used by two materials appears twice. The
// dependency list takes care of such repeats itself.
QStringList LibData::allConfigIDs() { return mconfigIDMapping().values(); }

// Reads mapping and size from one temporary instance. With a hand-over given, the request passes
// it along with the path. A missing document is logged but does not stop the reading.
void LibData::_initializeLibData(const TemplateModelHandOver* given)
{
    static const char* const op = "-[LibData _initializeLibData]";
    if (!_document)
        fw::logf("%s - %@ == NULL", op, QStringLiteral("_document"));
    if (_initialized) {
        fw::logf("%s - %@", op, QStringLiteral("already initialized"));
        return;
    }
    if (DevSwitches::logParsedModelName.load())
        fw::logf("%s - %@", op, _incompletePath);
    // Set before the instance is made: a model that cannot be made keeps its empty mapping and is
    // not tried again at every query.
    _initialized = true;
    ObjectNode* instance = _makeInstance(_document, given);
    if (!instance)
        return;
    {
        // The context is built on the instance's scene node, so everything is read inside this
        // block, and the context is cleared and gone before Delete() below.
        ObjectNodeReadContext read(instance->GetSceneNode());
        _mconfigIDMapping = mconfigIDMappingForObjectNode(instance);
        const TemplateInstanceAttributes* record = fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(instance);
        // A missing record or attribute is logged under the given label and counts as 0, so one
        // missing measure does not spoil the other.
        auto defaultOf = [&](const char* name, const char* label) {
            const TemplateAttribute* a = record ? record->Find(QString::fromLatin1(name)) : nullptr;
            if (!a) {
                fw::logf("%s - %@ == NULL", label, QStringLiteral("dict"));
                return 0.0;
            }
            return double(a->defaultValue);
        };
        _sizeInEditor.width = defaultOf("width", "rufWidth");
        // The editor shows the plan from above, so the model's depth is the height there.
        _sizeInEditor.height = defaultOf("depth", "rufDepth");
        read.Clear();
    }
    instance->Delete();
}

// The caller owns the result and has to call Delete() on it; null means that no instance could be
// made. The document is a parameter because propertiesForLibData may ask for another one than the
// entry's own.
ObjectNode* LibData::_makeInstance(IMaterialDocument* document, const TemplateModelHandOver* given) const
{
    ODPInstanceRequest request;
    request.handOver = given;
    request.rootNodeType = 4;
    request.document = document ? document->templateDocument() : nullptr;
    request.cacheType = representsImportedModel() ? 1 : 0;
    return ODPUtils::objFromIncompletePath(_incompletePath, request);
}

// Makes a new instance at each call and keeps nothing in the entry. The record is copied while the
// instance still exists, since it is looked up through it. A null entry or a failed instance gives
// empty attributes.
TemplateInstanceAttributes LibData::propertiesForLibData(LibData* libData, IMaterialDocument* document)
{
    TemplateInstanceAttributes attributes;
    ObjectNode* instance = libData ? libData->_makeInstance(document) : nullptr;
    if (!instance)
        return attributes;
    {
        ObjectNodeReadContext read(instance->GetSceneNode());
        if (const TemplateInstanceAttributes* record = fw::Seam<ITemplateSceneNodes>::get().InstanceAttributes(instance))
            attributes = *record;
        read.Clear();
    }
    instance->Delete();
    return attributes;
}

// Maps material names to configIDs for the whole tree below the node, the node included. It first
// collects the material nodes and then reads them.
MConfigIDMapping LibData::mconfigIDMappingForObjectNode(ObjectNode* node)
{
    MConfigIDMapping mapping;
    if (!node)
        return mapping;
    std::vector<ObjectNode*> found;
    // An explicit stack in place of recursion, so a deep tree does not use up the call stack.
    std::vector<ObjectNode*> stack{node};
    while (!stack.empty()) {
        ObjectNode* n = stack.back();
        stack.pop_back();
        if (n->GetType() == MaterialNode::kType)
            found.push_back(n);
        std::vector<ObjectNode*> children;
        for (ObjectNode* c = n->GetSubNodes().GetFirst(); c; c = c->GetNext())
            children.push_back(c);
        // Pushed in reverse, so the first child is popped first: with children A and B, A and all
        // below it come before B. The materials are thus entered in tree order.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    for (ObjectNode* n : found) {
        // The cast holds because the walk above collects nodes of MaterialNode::kType alone.
        auto* material = static_cast<MaterialNode*>(n);
        const QString name = material->GetName();
        // Materials without a name, or with one starting with a dot, stay out of the mapping and
        // so out of allConfigIDs().
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
            continue;
        SmartPointer<Material> m = material->GetMaterial();
        MConfig* config = m ? m->GetConfig() : nullptr;
        if (!config) {
            fw::logf("%s - %@ == NULL", "+[LibData mconfigIDMappingForObjectNode:]", QStringLiteral("configID"));
            continue;
        }
        mapping.insert(name, config->configID());
    }
    return mapping;
}

// ---- LibDataSet

void LibDataSet::addLibDataList(const std::vector<fw::Ref<LibData>>& list, const QString& subcat)
{
    // The two lists run in parallel: the name at an index belongs to the models at the same index,
    // so both must grow together.
    _subcats.append(subcat);
    _libDataLists.push_back(list);
}

// Joins the lists in the order they were added; a model listed under two subcategories appears
// twice.
std::vector<fw::Ref<LibData>> LibDataSet::allLibDataItems() const
{
    std::vector<fw::Ref<LibData>> out;
    for (const auto& l : _libDataLists)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

// ---- LibDataFactory

void LibDataFactory::init() { fw::logf("%s - invalid initializer! ('%@')", "-[LibDataFactory init]", className()); }

void LibDataFactory::initWithDocument(IMaterialDocument* document, const CategoryDefinition* definition)
{
    _document = document;
    _definition = definition;
}

const CategoryDefinition& LibDataFactory::definition() const
{
    return _definition ? *_definition : CategoryDefinition::shared();
}

// File names need not be unique: in the second map the model entered last wins. At load the
// imports come after the built-in models, so an import takes precedence there.
void LibDataFactory::enter(const fw::Ref<LibData>& libData)
{
    _libDataByIncompletePathMap.insert(libData->incompletePath(), libData);
    _libDataByLastPathComponentMap.insert(libData->lastPathComponent(), libData);
}

// Expects to run once per factory: the list is replaced, but the maps and the imported paths are
// only added to.
void LibDataFactory::documentDidLoad()
{
    std::vector<fw::Ref<LibData>> list;
    for (const QString& path : definition().incompletePathes()) {
        auto d = fw::make<LibData>();
        d->initWithIncompletePath(path, _document, &definition());
        list.push_back(d);
    }
    if (_document) {
        QStringList found;
        const QString folder = MaterialPaths::importModelsPathFromBundlePath(_document->currentBundlePath());
        // The colon follows the prefix once and deeper levels use slashes: a.xml in the subfolder
        // Chairs becomes "DocImportModels:Chairs/a.xml".
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            _filteredSubPathesForPath(folder, QStringLiteral("DocImportModels"), QStringLiteral(":"), found);
        for (const QString& path : found) {
            auto d = fw::make<LibData>();
            d->initWithIncompletePath(path, _document, &definition());
            list.push_back(d);
            _importedIncompletePathes.append(path);
        }
    }
    _libDataList = std::move(list);
    for (const auto& d : _libDataList)
        enter(d);
}

// The extension is compared exactly, so "a.xml" passes while "a.XML" and ".a.xml" do not.
bool LibDataFactory::_acceptFileName(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && QFileInfo(name).suffix() == QLatin1String("xml");
}

void LibDataFactory::_filteredSubPathesForPath(const QString& folder, const QString& prefix, const QString& separator,
                                               QStringList& output, int depth)
{
    const QString own = QFileInfo(folder).fileName();
    // The test comes before the folder is read, so nothing below "Textures" or "Data" is listed.
    // The start folder has to pass it too.
    if (own == QLatin1String("Textures") || own == QLatin1String("Data") || depth > kImportScanMaxDepth)
        return;
    const QDir dir(folder);
    if (!dir.exists()) {
        fw::logf("%s - %@", "+[LibDataFactory _filteredSubPathesForPath:prefix:separator:output:]",
                 QStringLiteral("fmDirectoryContentsAtPath"));
        return;
    }
    // Links are not followed: a package could point the scan anywhere.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink())
            continue;
        // Entries come sorted by name, which gives the imports the same order at each load.
        if (e.isFile() && _acceptFileName(e.fileName()))
            output.append(prefix + separator + e.fileName());
        else if (e.isDir())
            _filteredSubPathesForPath(e.filePath(), prefix + separator + e.fileName(), QStringLiteral("/"), output,
                                      depth + 1);
    }
}

// Chairs, Doors, Lights, Windows, Import becomes Chairs, separator, Lights, separator, Doors,
// Windows, separator, Import, search. The order of the moveToEnd calls is the order shown.
QStringList LibDataFactory::categories() const
{
    QStringList c = definition().categories();
    auto moveToEnd = [&](const char* name, bool separator) {
        const QString n = QString::fromLatin1(name);
        // A category the definition lacks is not added, and neither is its separator.
        if (!c.contains(n))
            return;
        c.removeAll(n);
        if (separator)
            c.append(QStringLiteral("$SEPARATOR$"));
        c.append(n);
    };
    moveToEnd("Lights", true);
    moveToEnd("Doors", true);
    moveToEnd("Windows", false);
    moveToEnd("Stairs", false);
    // Removed and appended again, so Import stands near the end exactly once, whether the
    // definition lists it or not.
    c.removeAll(QStringLiteral("Import"));
    c << QStringLiteral("$SEPARATOR$") << QStringLiteral("Import") << QStringLiteral("$SEARCH$");
    return c;
}

fw::Object* LibDataFactory::libDataObjectForIncompletePath(const QString& path) { return libDataForIncompletePath(path); }

// The factory keeps ownership; for an import the pointer may dangle after
// removeImportPathInLibData. An unknown path is logged and gives null.
LibData* LibDataFactory::libDataForIncompletePath(const QString& path) const
{
    auto it = _libDataByIncompletePathMap.find(path);
    if (it == _libDataByIncompletePathMap.end()) {
        fw::logf("%s - %@ : %@", "-[LibDataFactory libDataForIncompletePath:]", QStringLiteral("no result for"), path);
        return nullptr;
    }
    return it->get();
}

// When several models share the file name, this finds the one entered last.
LibData* LibDataFactory::libDataForLastPathComponent(const QString& name) const
{
    auto it = _libDataByLastPathComponentMap.find(name);
    if (it == _libDataByLastPathComponentMap.end()) {
        fw::logf("%s - %@ : %@", "-[LibDataFactory libDataForLastPathComponent:]", QStringLiteral("no result for"),
                 name);
        return nullptr;
    }
    return it->get();
}

fw::Ref<LibDataSet> LibDataFactory::libDataSetForCategory(const QString& category) const
{
    auto set = fw::make<LibDataSet>();
    if (category.isNull()) {
        fw::logf("%s - %@ == NULL", "-[LibDataFactory libDataSetForCategory:]", QStringLiteral("pCategory"));
        return set;
    }
    // The gallery asks once as the window is made, before the document has loaded the library's
    // entries: it is filled again when they come, and only a path missing then is reported.
    const bool loaded = !_libDataByIncompletePathMap.empty();
    for (const QString& subcat : definition().subcatsForCategory(category)) {
        std::vector<fw::Ref<LibData>> list;
        for (const QString& path : definition().incompletePathesForSubcat(subcat, category, this)) {
            auto it = _libDataByIncompletePathMap.find(path);
            if (it == _libDataByIncompletePathMap.end()) {
                if (loaded)
                    fw::logf("%s - %@ == NULL ( %@ )", "-[LibDataFactory libDataSetForCategory:]", QStringLiteral("libData"),
                         path);
                continue;
            }
            list.push_back(*it);
        }
        // Added even when none of its models were found, so the set keeps all subcategories of the
        // definition in order.
        set->addLibDataList(list, subcat);
    }
    return set;
}

// Every string has to occur somewhere in the localized name, in upper or lower case: "red" and
// "chair" find "Red Armchair" but not "Chair". With no strings at all each model matches.
std::vector<fw::Ref<LibData>> LibDataFactory::libDataListForSearchStrings(const QStringList& searchStrings) const
{
    QStringList lowered;
    for (const QString& s : searchStrings)
        lowered.append(s.toLower());
    std::vector<fw::Ref<LibData>> out;
    for (const auto& d : _libDataList) {
        const QString name = d->localizedName().toLower();
        bool all = true;
        // An empty string would be contained in every name; the test makes it match nothing.
        for (const QString& s : lowered)
            if (s.isEmpty() || !name.contains(s)) {
                all = false;
                break;
            }
        if (all)
            out.push_back(d);
    }
    return out;
}

// The new entry is owned by the list and the maps, and the pointer returned is a borrowed one. The
// path is not compared with those already listed, so the caller has to pass a new one.
LibData* LibDataFactory::addImportWithIncompletePath(const QString& path, const TemplateModelHandOver* imported)
{
    auto d = fw::make<LibData>();
    d->initWithIncompletePath(path, _document, &definition());
    // While the model given is still there.
    if (imported)
        d->_initializeLibData(imported);
    _libDataList.push_back(d);
    enter(d);
    _importedIncompletePathes.append(path);
    // Asking for the configIDs loads the model here when no hand-over was given.
    if (_document && _document->lmDependencyList())
        _document->lmDependencyList()->addImportFurniture({d->incompletePath(), d->allConfigIDs()});
    return d.get();
}

// Undoes addImportWithIncompletePath. An entry not in the list, null included, is logged and
// nothing changes.
void LibDataFactory::removeImportPathInLibData(LibData* libData)
{
    auto it = std::find_if(_libDataList.begin(), _libDataList.end(), [&](const auto& d) { return d.get() == libData; });
    if (!libData || it == _libDataList.end()) {
        fw::logf("%s - %@", "-[LibDataFactory removeImportPathInLibData:]",
                 QStringLiteral("![_libDataList containsObject:pLibData]"));
        return;
    }
    // Holds the entry until the end: the list and the maps give up their references below, while
    // its paths are still needed. The calls before the erase must leave _libDataList alone, or the
    // iterator no longer holds.
    fw::Ref<LibData> keep = *it;
    if (_document && _document->lmDependencyList())
        _document->lmDependencyList()->removeImportFurniture({keep->incompletePath(), keep->allConfigIDs()});
    fw::Seam<ILibraryThumbnails>::get().invalidateForLibData(_document, keep.get());
    _importedIncompletePathes.removeAll(keep->incompletePath());
    _libDataList.erase(it);
    _libDataByIncompletePathMap.remove(keep->incompletePath());
    // Another model with the same file name may have taken this place since; its entry must stay.
    if (_libDataByLastPathComponentMap.value(keep->lastPathComponent()) == keep)
        _libDataByLastPathComponentMap.remove(keep->lastPathComponent());
}

// ---- the plan's view

namespace {
// Shows catalogue entries to the plan as plain facts. The objects come in untyped, so each method
// checks the type and gives an empty answer for anything that is no LibData.
struct MaterialsLibraryModels final : ILibraryModels {
    LibraryModelFacts factsOf(fw::Object* object) override
    {
        LibraryModelFacts facts;
        auto* d = dynamic_cast<LibData*>(object);
        if (!d) {
            fw::logf("%s - %@ == NULL", "ILibraryModels::factsOf", QStringLiteral("libData"));
            return facts;
        }
        facts.incompletePath = d->incompletePath();
        facts.localizedName = d->localizedName();
        // The mapping is copied into a new dictionary, from material name to configID, so the
        // facts hold no reference into the entry. Reading it may load the model.
        facts.mconfigIDMapping = fw::Dictionary::create();
        const MConfigIDMapping& mapping = d->mconfigIDMapping();
        for (auto it = mapping.begin(); it != mapping.end(); ++it)
            facts.mconfigIDMapping->setObject(it.value(), it.key());
        facts.representsImportedModel = d->representsImportedModel();
        facts.representsStairModel = d->representsStairModel();
        return facts;
    }
    QStringList categoriesOf(fw::Object* object) override
    {
        auto* d = dynamic_cast<LibData*>(object);
        return d ? d->categories() : QStringList();
    }
    // May load the model on the first call; an entry whose model could not be made keeps the size
    // it started with.
    fw::Size sizeInEditorOf(fw::Object* object) override
    {
        auto* d = dynamic_cast<LibData*>(object);
        if (!d)
            return fw::Size();
        const LibSize s = d->sizeInEditor();
        return fw::Size(s.width, s.height);
    }
};
}  // namespace

ILibraryModels& libraryModelsOfMaterials()
{
    static MaterialsLibraryModels models;
    return models;
}

// ---- MConfigIDMappingUtils

QString MConfigIDMappingUtils::description(const MConfigIDMapping& mapping, IMaterialDocument* document)
{
    // Gives a text such as "{ Seat = Oak, Legs = Steel }". A configID the document does not know
    // is logged and left out, so without a document only the braces remain.
    QStringList lines;
    MaterialConfig* table = document ? document->materialConfig() : nullptr;
    for (auto it = mapping.begin(); it != mapping.end(); ++it) {
        MConfig* config = table && table->containsConfigID(it.value()) ? table->configForID(it.value()) : nullptr;
        if (!config) {
            fw::logf("%s - %@ == NULL", "+[MConfigIDMappingUtils description:document:]", QStringLiteral("config"));
            continue;
        }
        lines.append(it.key() + QStringLiteral(" = ") + config->displayName());
    }
    return QStringLiteral("{ ") + lines.join(QStringLiteral(", ")) + QStringLiteral(" }");
}
