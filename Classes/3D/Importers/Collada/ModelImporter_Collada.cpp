/*
 * Turns a parsed Collada document into a tree of object resources. While the walker runs,
 * BeginElement checks the root element, remembers which library section is open and has each entry
 * read into that section's table. EndElement, when called without an element, builds the visual
 * scene from those tables, so the scene may refer to entries from anywhere in the file. Read sets
 * up the walker, reader and context for a single load, and ReadDocument supplies the document.
 */
#include "Classes/3D/Importers/Collada/ModelImporter_Collada.h"

#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Importers/Collada/ColladaText.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/Base/pilException.h"
#include "Platform/Archive/XMLDocument.h"
#include "Platform/Core/Log.h"

#include <QtCore/QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

// ---- context

void ModelImporterColladaContext::RegisterTempConfig(MConfig* config, const QString& name)
{
    // The first configuration under a name stays. A later one is logged but not entered, so it
    // doesn't reach Read's caller through the map.
    if (temporaryConfigs.count(name)) {
        fw::logf("%s - %@ : %@", "RegisterTempConfig", "already registered", name);
        return;
    }
    temporaryConfigs[name] = config;
}

MConfig* ModelImporterColladaContext::FindTempConfig(const QString& name) const
{
    auto it = temporaryConfigs.find(name);
    return it == temporaryConfigs.end() ? nullptr : it->second;
}

// ---- reader

ModelImporter_Collada::~ModelImporter_Collada() = default;

namespace {
// Used both to open a section and to close it. The names must be in lower case, because they are
// compared with the result of lowerName.
const struct {
    const char* name;
    ModelImporter_Collada::Section section;
} SectionNames[] = {
    {"asset", ModelImporter_Collada::Asset},
    {"library_images", ModelImporter_Collada::Images},
    {"library_materials", ModelImporter_Collada::Materials},
    {"library_effects", ModelImporter_Collada::Effects},
    {"library_geometries", ModelImporter_Collada::Geometries},
    {"library_nodes", ModelImporter_Collada::Nodes},
    {"library_visual_scenes", ModelImporter_Collada::VisualScenes},
    {"library_controllers", ModelImporter_Collada::Controllers},
    {"library_lights", ModelImporter_Collada::Lights},
    {"scene", ModelImporter_Collada::Scene},
};

// Element names compared without regard to case: most files write them in lower case already.
QString lowerName(const QString& name)
{
    // A name in plain lower case is returned as it is, without a new string. An upper-case letter,
    // a space or a character outside ASCII takes the slower way: "Library_Images" becomes
    // "library_images".
    for (QChar c : name)
        if (c.unicode() >= 0x80 || (c.unicode() >= 'A' && c.unicode() <= 'Z') || c.isSpace())
            return name.trimmed().toLower();
    return name;
}

// Takes off one leading '#', so "#node1" and "node1" both give "node1".
QString stripHash(const QString& id) { return id.startsWith(QLatin1Char('#')) ? id.mid(1) : id; }

[[noreturn]] void external()
{
    throw pilException(pilException::MethodNotImplemented,
                       QStringLiteral("loading external data from collada files is not supported, yet"));
}

// Stores an entry under its id, a later one in the place of an earlier; one without an id cannot
// be referenced and is dropped once read.
template <class T>
void store(std::map<QString, std::unique_ptr<T>>& table, const QString& id, std::unique_ptr<T> entry)
{
    if (!id.isEmpty())
        table[id] = std::move(entry);
}
}  // namespace

bool ModelImporter_Collada::BeginElement(XMLParserContext& walkContext, const fw::XMLElement* element, ColladaElement*,
                                         const XMLAttributes&, bool& handled)
{
    if (!element)
        return true;
    auto& context = static_cast<ModelImporterColladaContext&>(walkContext);
    const QString name = lowerName(context.ElementName());
    // The first element has to be the Collada root. Any other name ends the load with an exception
    // before a section is looked for.
    if (!rootSeen) {
        if (name != QLatin1String("collada"))
            throw pilException(pilException::MalformedData,
                               QStringLiteral("ModelImporter_Collada::BeginElement - elementName=='%1'").arg(name));
        rootSeen = true;
        const QString version = ColladaText::GetRequiredAttribute(context, "version");
        // The dot after the minor number is part of the test: "1.4.1" is accepted, a bare "1.4" is
        // not. An unmatched version is only logged, and reading goes on with colladaVersion
        // unchanged.
        if (version.startsWith(QLatin1String("1.5."))) {
            context.colladaVersion = 1;
            handled = true;
        } else if (version.startsWith(QLatin1String("1.4."))) {
            context.colladaVersion = 0;
            handled = true;
        } else {
            fw::logf("%s - %@ : %@", "BeginElement", "version not fully supported", version);
        }
        return true;
    }
    // With no section open, only the names in the table count. Other elements are left unhandled
    // and the walk goes on.
    if (section == None) {
        for (const auto& s : SectionNames)
            if (name == QLatin1String(s.name)) {
                section = s.section;
                handled = true;
            }
        return true;
    }
    return beginInSection(context, *element, name, handled);
}

bool ModelImporter_Collada::beginInSection(ModelImporterColladaContext& context, const fw::XMLElement& element,
                                           const QString& name, bool& handled)
{
    const XMLAttributes& a = *context.currentAttributes;
    // Walks the entry's children before handing it back, so an entry reaches its table only once
    // it is read. If the walk throws, the unique_ptr frees the unfinished entry.
    auto read = [&](auto entry) {
        context.walker->WalkChildren(element, context, *entry);
        handled = true;
        return entry;
    };
    switch (section) {
    case Asset:
        if (name == QLatin1String("up_axis")) {
            // Trimmed and compared in upper case, so " z_up " counts as Z_UP. Any other text
            // leaves upAxis as it was.
            const QString axis = ColladaText::GetXmlNodeContent(element).trimmed().toUpper();
            if (axis == QLatin1String("X_UP"))
                upAxis = X_UP;
            else if (axis == QLatin1String("Y_UP"))
                upAxis = Y_UP;
            else if (axis == QLatin1String("Z_UP"))
                upAxis = Z_UP;
            handled = true;
        } else if (name == QLatin1String("unit")) {
            const float meter = ColladaText::ToFloat(a.Value("meter"));
            // A unit of zero, infinity or NaN would ruin the scene's transform, so it counts as 1.
            // A usable value such as 0.01 is kept.
            context.unitScale = meter == 0 || !std::isfinite(meter) ? 1.0f : meter;
            handled = true;
        }
        return true;
    case Images:
        if (name != QLatin1String("image"))
            return true;
        store(images, a.Value("id"), read(std::make_unique<ColladaElement_Image>()));
        // False where the other paths answer true: read has already walked this entry's children.
        // The other libraries do the same.
        return false;
    case Materials:
        if (name != QLatin1String("material"))
            return true;
        store(materials, a.Value("id"), read(std::make_unique<ColladaElement_Material>(a.Value("id"), a.Value("name"))));
        return false;
    case Effects:
        if (name != QLatin1String("effect"))
            return true;
        {
            const QString id = ColladaText::GetRequiredAttribute(context, "id");
            store(effects, id, read(std::make_unique<ColladaElement_Effect>(id, a.Value("name"))));
        }
        return false;
    case Geometries:
        if (name != QLatin1String("geometry"))
            return true;
        {
            // A geometry without an id still gets a table entry, under a generated name:
            // geometry_0, then geometry_1 and so on.
            QString id = a.Value("id");
            if (id.isNull())
                id = QStringLiteral("geometry_%1").arg(generatedGeometryCount++);
            // Unlike the tables filled through store, a repeated id is an error here, and
            // generated names are checked as well. The test comes before read, so a duplicate's
            // children aren't walked.
            if (geometries.count(id))
                throw pilException(pilException::DuplicateEntry, QStringLiteral("Duplicate geometry library entry '%1'").arg(id));
            geometries[id] = read(std::make_unique<ColladaElement_Geometry>(id, a.Value("name")));
        }
        return false;
    case Nodes:
        if (name != QLatin1String("node"))
            return true;
        {
            const QString type = a.Value("type");
            // Kept in a list rather than a table, so nodes without an id stay and FindNode meets
            // them in the file's order. A node without a type counts as "NODE".
            libraryNodes.push_back(read(std::make_unique<ColladaElement_Node>(a.Value("id"), a.Value("name"), a.Value("sid"),
                                                                              type.isNull() ? QStringLiteral("NODE") : type,
                                                                              a.Value("layer"))));
        }
        return false;
    case VisualScenes:
        if (name != QLatin1String("visual_scene"))
            return true;
        store(visualScenes, a.Value("id"), read(std::make_unique<ColladaElement_VisualScene>()));
        return false;
    case Controllers:
        if (name != QLatin1String("controller"))
            return true;
        store(controllers, a.Value("id"), read(std::make_unique<ColladaElement_Controller>(a.Value("id"), a.Value("name"))));
        return false;
    case Lights:
        if (name != QLatin1String("light"))
            return true;
        store(lights, a.Value("id"), read(std::make_unique<ColladaElement_Light>()));
        return false;
    case Scene:
        if (name == QLatin1String("instance_visual_scene")) {
            // A second reference is refused rather than replacing the first, since buildScene
            // builds exactly one scene.
            if (visualSceneReference)
                throw pilException(pilException::MalformedData,
                                   QStringLiteral("More than one visual scene reference is not allowed in scene"));
            const QString url = ColladaText::GetRequiredAttribute(context, "url");
            visualSceneReference = std::make_unique<ColladaElement_NamedReference>(url, url, url);
            handled = true;
        }
        return true;
    // BeginElement calls this method only with a section open, so None doesn't occur here.
    case None: break;
    }
    return true;
}

bool ModelImporter_Collada::EndElement(XMLParserContext& walkContext, const fw::XMLElement* element, ColladaElement*,
                                       const XMLAttributes&)
{
    auto& context = static_cast<ModelImporterColladaContext&>(walkContext);
    if (element) {
        // Only the end of the section's own element closes it. The end of a mesh inside
        // library_geometries, for example, leaves the section open for the next geometry.
        if (section != None) {
            const QString name = lowerName(context.ElementName());
            for (const auto& s : SectionNames)
                if (s.section == section && name == QLatin1String(s.name))
                    section = None;
        }
        return true;
    }
    // The unique_ptr owns the tree until AddChild receives it, so it is freed on every path that
    // doesn't reach the release. Without a scene reference there is no tree, and the answer is
    // false.
    std::unique_ptr<ObjectNodeResource> sceneRoot(buildScene(context));
    if (!sceneRoot)
        return false;
    // The file's up axis becomes +Y (the cosine of 90° as single precision gives it), then the unit.
    pilTransform3D<float> m;
    // In single precision this cosine is about -4.37e-8, not 0, so the turned axes carry tiny
    // remainders.
    const float c = float(std::cos(double(float(M_PI / 2)))), s = 1;
    if (upAxis == Z_UP) {
        // Both old axes are copied first because each new one is made from both. Here yAxis ends
        // as nearly -z and zAxis as nearly y.
        const pilVector3D<float> y = m.yAxis, z = m.zAxis;
        m.yAxis = y * c - z * s;
        m.zAxis = y * s + z * c;
    } else if (upAxis == X_UP) {
        // The same turn for the other pair: xAxis ends as nearly y and yAxis as nearly -x.
        const pilVector3D<float> x = m.xAxis, y = m.yAxis;
        m.xAxis = x * c + y * s;
        m.yAxis = y * c - x * s;
    }
    // A scale of zero would collapse the model into a point, so it is replaced by 1 here too.
    const float u = context.unitScale == 0 ? 1.0f : context.unitScale;
    // One factor for all three axes, so the turn isn't distorted. With a unit of 0.01, a length of
    // 100 becomes 1.
    m = pilTransform3D<float>::Scale({u, u, u}) * m;
    sceneRoot->SetTransform(m);
    if (context.root)
        context.root->AddChild(sceneRoot.release());
    return true;
}

void ColladaBuildFrame::Place(uint64_t triangles)
{
    // Counted before the test, so exactly ColladaLimits::Placements calls pass and the next one
    // throws.
    if (++placements > ColladaLimits::Placements)
        throw pilException(pilException::MalformedData,
                           QStringLiteral("The model places more than %1 nodes and meshes, the most one file may place")
                               .arg(ColladaLimits::Placements));
    // Added at each call, whether or not the mesh was placed before: 1,000 triangles passed in 50
    // calls count as 50,000.
    worldTriangles += triangles;
    if (worldTriangles > ColladaLimits::Triangles)
        throw pilException(pilException::MalformedData,
                           QStringLiteral("The model shows more than %1 triangles, the most one file may show")
                               .arg(ColladaLimits::Triangles));
}

void ColladaBuildFrame::Built(uint64_t vertices, uint64_t triangles)
{
    builtVertices += vertices;
    builtTriangles += triangles;
    if (builtVertices > ColladaLimits::Vertices)
        throw pilException(pilException::MalformedData,
                           QStringLiteral("The model's meshes have more than %1 vertices, the most one file may have")
                               .arg(ColladaLimits::Vertices));
}

// Answers null without a scene reference and throws for one outside the file. An id that no visual
// scene has gives an empty root, so such a file loads without content. The caller owns the result.
ObjectNodeResource* ModelImporter_Collada::buildScene(ModelImporterColladaContext& context)
{
    if (!visualSceneReference)
        return nullptr;
    if (!visualSceneReference->IsLocal())
        external();
    std::unique_ptr<ObjectNodeResource> root(new ObjectRootResource);
    auto it = visualScenes.find(visualSceneReference->GetId());
    if (it == visualScenes.end())
        return root.release();
    // One frame serves the whole scene, so the totals behind its limits run across all nodes.
    ColladaBuildFrame frame;
    frame.visualScene = it->second.get();
    frame.importer = this;
    frame.context = &context;
    for (const auto& node : frame.visualScene->GetNodes())
        root->AddChild(node->CreateResource(frame));
    return root.release();
}

// Throws for a reference outside the file, but answers null for a local id that isn't in the
// table, so callers of the Find methods built on it must expect null. The table keeps ownership.
template <class T>
T* ModelImporter_Collada::find(const std::map<QString, std::unique_ptr<T>>& table, const ColladaElement_Reference& reference)
{
    if (!reference.IsLocal())
        external();
    auto it = table.find(reference.GetId());
    return it == table.end() ? nullptr : it->second.get();
}

ColladaElement_Image* ModelImporter_Collada::FindImage(const ColladaElement_Reference& r) const { return find(images, r); }
ColladaElement_Material* ModelImporter_Collada::FindMaterial(const ColladaElement_Reference& r) const { return find(materials, r); }
ColladaElement_Effect* ModelImporter_Collada::FindEffect(const ColladaElement_Reference& r) const { return find(effects, r); }
ColladaElement_Geometry* ModelImporter_Collada::FindGeometry(const ColladaElement_Reference& r) const { return find(geometries, r); }
ColladaElement_Light* ModelImporter_Collada::FindLight(const ColladaElement_Reference& r) const { return find(lights, r); }

ColladaElement_Controller* ModelImporter_Collada::FindController(const QString& id) const
{
    // Works on plain text, without the IsLocal test in find. Only a leading '#' is removed, so
    // "other.dae#c1" is looked up whole.
    auto it = controllers.find(stripHash(id));
    return it == controllers.end() ? nullptr : it->second.get();
}

ColladaElement_Node* ModelImporter_Collada::FindNode(const QString& idText, const ColladaBuildFrame& frame) const
{
    // The library nodes are searched before the visual scene, and each top node before its
    // descendants. The first match wins, so an id used in both places gives the library's node.
    const QString id = stripHash(idText);
    for (const auto& node : libraryNodes) {
        if (node->GetId() == id)
            return node.get();
        if (ColladaElement_Node* below = node->FindDescendant(id))
            return below;
    }
    if (!frame.visualScene)
        return nullptr;
    for (const auto& node : frame.visualScene->GetNodes()) {
        if (node->GetId() == id)
            return node.get();
        if (ColladaElement_Node* below = node->FindDescendant(id))
            return below;
    }
    return nullptr;
}

// ---- loading

fw::Ref<fw::XMLDocument> ModelImporter_Collada::ReadDocument(const QString& completePath)
{
    // Read in one piece at its size, without a device's buffering (a model is read once, whole).
    const QByteArray name = QFile::encodeName(completePath);
    // O_CLOEXEC keeps the descriptor from passing to a program started while the file is open.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    struct stat info {};
    // Directories, pipes and devices are refused, as are files of INT32_MAX bytes or more.
    bool readAll = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < qint64(INT32_MAX);
    if (readAll) {
        data.resize(qsizetype(info.st_size) + 1);  // one byte more: a file that grew is read on to its end
        qsizetype got = 0;
        for (;;) {
            // A read into a full buffer would ask for 0 bytes and its answer of 0 would look like
            // the end of the file, so the buffer grows first. A steady file of 1,000 bytes gets
            // 1,001 and normally needs no growth.
            if (got == data.size())
                data.resize(data.size() * 2);
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Zero is the end of the file, a negative count an error. After an error the bytes
                // already read are discarded below instead of being parsed as a shortened
                // document.
                readAll = n == 0;
                break;
            }
            got += qsizetype(n);
        }
        data.truncate(got);
    }
    ::close(fd);
    if (!readAll)
        return {};
    // The parser finds the encoding from a byte-order mark or the declaration (UTF-8 or UTF-16).
    return fw::XMLDocument::documentWithData(std::move(data));
}

ObjectRootResource* ModelImporter_Collada::Read(const fw::XMLDocument* document, const QString& completePath,
                                                const UpdateSceneObjectParams* params,
                                                std::map<QString, MConfig*>& temporaryConfigs)
{
    if (!document)
        return nullptr;
    XMLDocumentWalker walker;
    ModelImporter_Collada reader(params ? params->document : nullptr);
    ModelImporterColladaContext context;
    // Gives currentAttributes something valid to point to from the start. The context only borrows
    // this, the walker and the reader, and all of them end with this call.
    const XMLAttributes none;
    context.currentAttributes = &none;
    context.walker = &walker;
    context.importer = &reader;
    context.loadParameters = params;
    context.createTemporaryConfigs = params && params->createTemporaryConfigs;
    context.modelPath = completePath;
    std::unique_ptr<ObjectRootResource> root(new ObjectRootResource);
    context.root = root.get();
    // The counter lives outside this load, so it is reset here. Otherwise the number stored in the
    // root below would include commas from earlier files.
    ColladaText::DecimalCommasRead() = 0;
    try {
        walker.Parse(document, context, reader);
    } catch (...) {
        // The configurations made so far stay with the caller, who lets them go with the load.
        temporaryConfigs = context.temporaryConfigs;
        // The exception passes on unchanged, and the unique_ptr frees the partly built root.
        throw;
    }
    // Replaces the caller's map as a whole, so entries it held before the call are gone from it.
    temporaryConfigs = context.temporaryConfigs;
    root->decimalCommasRead = ColladaText::DecimalCommasRead();
    return root.release();
}
