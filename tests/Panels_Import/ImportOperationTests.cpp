// The import of a model into a document: the package's copy of the model and its textures, the
// materials made final with their mappings in the template, the library entry, one undo step
// that gives back the document byte for byte, and no temporary configuration left after an
// import or a cancel. A stand-in for the Collada reader enters its materials as the reader does.
// With the real reader, counted: an import reads the model once, its library entry taking the
// model the sheet read, which instances as a fresh read of the package's copy does.

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/ObjectRootResource.h"
#include "Classes/3D/Resources/ResourceSeams.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Application/BundleAccess.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibDataMaterialMappings.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Panels/Import/ImportOperation.h"
#include "Classes/Panels/Import/ImportSelection.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Classes/Transactions/UndoFacade.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/UndoManager.h"
#include "tests/3D/ThreeDS/ThreeDSFixture.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so two failed reads
// would compare equal. The undo test therefore first asserts that the materials it read are not
// empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes missing folders on the way. A failed ASSERT leaves this helper alone, not the test that
// called it, and it is why the helper returns void. The file is flushed and closed as f goes out
// of scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The image format follows from the path's suffix. The picture is one plain colour, since the
// tests look at where the file goes and what it is called, not at its pixels.
void writeImage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(120, 80, 40));
    ASSERT_TRUE(image.save(path));
}

// Reads any .dae as a cube under two materials: "Wood" with the texture "wood.png" beside the
// model, "Glass" without one; for an import each enters a temporary configuration, as the Collada
// reader does (a library model's instance finds its configurations through its mappings).
class StandInColladaReader : public IModelReaders {
public:
    // Taken when the reader is constructed. In the fixture this happens before the seam is pointed
    // at this object, so it holds the program's own readers. Taken later it would be this reader
    // itself, and the forwarding methods below would call themselves without end.
    IModelReaders* others = &fw::Seam<IModelReaders>::get();
    // Does not open the path, which is why a stub such as "<COLLADA/>" is enough for a model here.
    // Without a material table in the parameters it reports noDocument and gives no model.
    ObjectRootResource* ReadCollada(const QString& path, const UpdateSceneObjectParams* params,
                                    std::map<QString, MConfig*>& temporaries, bool& noDocument) override
    {
        noDocument = !params || !params->materialConfig;
        if (noDocument)
            return nullptr;
        auto* root = new ObjectRootResource;
        // "Wood" comes first and "Glass" second, each as a material node with one mesh below it.
        for (const char* name : {"Wood", "Glass"}) {
            const bool textured = QLatin1String(name) == QLatin1String("Wood");
            MConfig* config = nullptr;
            // Without createTemporaryConfigs no configuration is made: the material then gets a
            // null one and the table stays as it was.
            if (params->createTemporaryConfigs) {
                // The configuration gets the texture's relative name together with the model's
                // path, while the material further down gets the full path of the picture. "Glass"
                // passes an empty name.
                config = params->materialConfig->addColladaTemporaryConfigWithRelativeTexturePath(
                    textured ? QStringLiteral("wood.png") : QString(), path, QString::fromLatin1(name), {}, {}, {}, 0, 1, 0, 1);
                // Hands the configuration back under its ID, so the caller knows which temporaries
                // this read has entered.
                temporaries[config->configID()] = config;
            }
            SmartPointer<Material> material(new Material(config));
            if (textured)
                material->texture.path = FilePath::userChosenPath(QFileInfo(path).absolutePath() + "/wood.png");
            auto* node = new MaterialNodeResource(MaterialNodeResource::Collada, QString::fromLatin1(name), &material);
            MeshCreator builder;
            // One cube for each material, 12 triangles apiece: these are the 24 polygons the
            // cancel test counts. The 2 metres in depth come out as 200 cm in the template.
            builder.AddCube({0, 0.5f, 0}, {1, 1, 2}, nullptr, nullptr, nullptr);
            node->AddChild(new MeshNodeResource(builder, 4, 25));
            root->AddChild(node);
        }
        return root;
    }
    // 3DS files and templates go on to the program's own readers, so the 3DS tests of this fixture
    // run the real reader.
    ObjectRootResource* Import3DS(const QString& p, DocumentHandle* d, uint32_t* o) override { return others->Import3DS(p, d, o); }
    TemplateObjectRootNode* ReadDVT(const QString& p) override { return others->ReadDVT(p); }
    void DeleteTemplateRoot(TemplateObjectRootNode* r) override { others->DeleteTemplateRoot(r); }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* r, const UpdateSceneObjectParams* p) override
    {
        return others->TemplateRootSceneObject(r, p);
    }
};

// The order of the members matters. The reader is made before the scope that installs it, and
// members go in reverse order, so the document is released first, then the scope, and last the
// reader the scope points at.
class ImportOperationTest : public testing::Test {
protected:
    QTemporaryDir dir;
    StandInColladaReader reader;
    fw::Seam<IModelReaders>::Scope readers{&reader};
    fw::Ref<MyDocument> doc;

    void SetUp() override
    {
        doc = fw::make<MyDocument>();
        doc->init();
        doc->documentDidLoad();
        writeBytes(source("Chair.dae"), "<COLLADA/>");
        writeImage(source("wood.png"));
    }
    void TearDown() override
    {
        if (doc)
            doc->close();
    }
    QString source(const QString& name) const { return dir.filePath(QStringLiteral("source/") + name); }
    QString importModels() const { return BundleAccess::importModelsPathFromBundlePath(doc->currentBundlePath()); }
    MaterialConfig* table() const { return doc->materialConfig(); }

    // Runs an import from the load to the library entry and gives the entry, or null if there was
    // none. Without options it uses the defaults, kept in a local that lives until the import is
    // over. The accessor ends as the helper returns, so callers look at the document with no
    // access open.
    LibData* import(const QString& model, const QString& typed, ImportOptions* options = nullptr)
    {
        ImportOptions defaults;
        // The model is read before the accessor is opened; this is also the step that enters the
        // temporary configurations.
        std::unique_ptr<ImportSelection> selection = ImportSelection::Load(model, doc.get());
        AccessorDoc accessor(doc.get(), 22, true);
        LibData* made = ImportOperation::importPath(model, QFileInfo(model).absolutePath(), typed, selection,
                                                    options ? options : &defaults, doc.get(), &accessor);
        // importPath() takes the selection by reference and must have emptied it when it returns.
        // The failing imports come through here as well, so this holds for them too.
        EXPECT_FALSE(selection);
        return made;
    }
    // One folder stands for one imported model. The filter is needed because "." and ".." would
    // count as folders.
    QStringList modelFolders() const { return QDir(importModels()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(ImportOperationTest, ColladaModelBecomesALibraryModelWithFinalMaterials)
{
    // The count is compared with the one before, so it does not matter how many configurations a
    // new document brings along.
    const int before = table()->count();
    ImportOptions options;
    // One setting away from its default, which must turn up in the template as the -1 of the scale
    // vector.
    options.mirrorY = true;
    LibData* made = import(source("Chair.dae"), QStringLiteral("Chair"), &options);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->representsImportedModel());
    // The factory must give back the same object, not a second entry for the same path.
    EXPECT_EQ(doc->libDataFactory()->libDataForIncompletePath(made->incompletePath()), made);
    EXPECT_EQ(made->localizedName(), QStringLiteral("Chair"));
    ASSERT_EQ(modelFolders().size(), 1);
    // The folder is called after the typed name plus a bracketed part that the test cannot
    // foresee, so the name is read from disk and used for the paths that follow.
    const QString name = modelFolders().front();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Chair[")));
    EXPECT_EQ(made->incompletePath(), QStringLiteral("DocImportModels:%1/%1.xml").arg(name));
    QStringList files = QDir(importModels() + "/" + name).entryList(QDir::Files);
    // Sorted so that the order in the folder does not matter. The capital "C" sorts before the
    // small "w", which puts the texture last.
    files.sort();
    EXPECT_EQ(files, (QStringList{name + ".dae", name + ".xml", "wood.png"}));

    // Two final configurations took the temporaries' place; only the textured one is mapped.
    EXPECT_FALSE(table()->containsTemporaryConfigs());
    // Exactly two more: the finals replace the temporaries of "Wood" and "Glass" and are not added
    // on top of them.
    EXPECT_EQ(table()->count(), before + 2);
    MConfig* wood = table()->configForMaterialName(QStringLiteral("Wood"));
    ASSERT_TRUE(wood);
    // The configuration points at the copy inside the package. With the source's path the document
    // would lose its texture once the source folder is gone.
    EXPECT_EQ(wood->valueForKeyPath("properties.incompletePath").toString(),
              QStringLiteral("DocImportModels:%1/wood.png").arg(name));
    const QString xml = QString::fromUtf8(bytesOf(importModels() + "/" + name + "/" + name + ".xml"));
    // The mapping leads from the model's own material name to the ref of the configuration, which
    // is a different value from its ID.
    EXPECT_TRUE(xml.contains(QStringLiteral("<mapmaterial originalID=\"Wood\" mappedID=\"%1\" name=\"Wood\"/>").arg(wood->ref())))
        << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<mapmaterial")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("scaleVector=\"1;-1;1\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("path=\"DocImportModels:%1/%1.dae\"").arg(name)));
    // A cube of 1 x 1 x 2 (metres) is 100 x 100 x 200 cm.
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"depth\" defaultvalue=\"200.000000\""))) << xml.toStdString();

    // The second import of the name gets its own base.
    ASSERT_TRUE(import(source("Chair.dae"), QStringLiteral("Chair")));
    EXPECT_EQ(modelFolders().size(), 2);
    // The number is part of the name and stands before the bracket: "Chair (2)[".
    EXPECT_EQ(modelFolders().filter(QStringLiteral("Chair (2)[")).size(), 1);
}

TEST_F(ImportOperationTest, CancelLeavesNoTemporaryConfigurationAndNoFiles)
{
    const int before = table()->count();
    std::unique_ptr<ImportSelection> selection = ImportSelection::Load(source("Chair.dae"), doc.get());
    ASSERT_TRUE(selection->root());
    // Reading the model is enough to put temporaries into the table, even if no import follows.
    // Whoever loads a selection therefore has to import it or close it.
    EXPECT_TRUE(table()->containsTemporaryConfigs());
    EXPECT_EQ(selection->measures.polygonCount, 24);
    // Both cubes lie under a material. The 3DS test below has the opposite case, a mesh outside
    // the materials.
    EXPECT_FALSE(selection->measures.needsRootMaterial);
    // Close() is given the document because the temporaries stand in its table; it runs before the
    // selection itself is released.
    selection->Close(doc.get());
    selection.reset();
    EXPECT_FALSE(table()->containsTemporaryConfigs());
    EXPECT_EQ(table()->count(), before);
    EXPECT_TRUE(modelFolders().isEmpty());
}

TEST_F(ImportOperationTest, UndoGivesBackTheDocumentByteForByte)
{
    // The document as the open panel leaves it: the model's materials have drawn their refs
    // (which no undo gives back, so that a later import never draws them again).
    std::unique_ptr<ImportSelection> selection = ImportSelection::Load(source("Chair.dae"), doc.get());
    QString error;
    const QString package = dir.filePath("Plan.domovia");
    // The state to come back to is saved while the temporaries of the open selection are still in
    // the table. After the undo they are gone, so equal bytes also mean that temporary
    // configurations do not reach the file.
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    const QByteArray objects = bytesOf(BundleAccess::objectsPathFromBundlePath(package));
    const QByteArray materials = bytesOf(BundleAccess::materialConfigPathFromBundlePath(package));
    // Guards the comparison at the end, since an unreadable file would give an empty array both
    // times.
    ASSERT_FALSE(materials.isEmpty());

    ImportOptions options;
    LibData* made = nullptr;
    QStringList added;
    {
        // The braces end the accessor before the undo step is prepared and used.
        AccessorDoc accessor(doc.get(), 22, true);
        // Besides the entry, the import reports the configurations it added, one for each
        // material, through the last argument. prepareUndo() needs both to take the whole import
        // back.
        made = ImportOperation::importPath(source("Chair.dae"), source(QString()), QStringLiteral("Chair"), selection,
                                           &options, doc.get(), &accessor, &added);
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(added.size(), 2);
    // Kept as a string because the undo takes the entry out of the library; from here on the entry
    // is looked up by path.
    const QString path = made->incompletePath();
    ImportOperation::prepareUndo(made, added, doc.get());
    fw::UndoManager* undo = doc->undoFacadeObject()->currentUndoManager();
    // Entry and materials must share one step, since the single undo below has to remove both.
    ASSERT_EQ(undo->undoCount(), 1);
    undo->undo();
    EXPECT_FALSE(doc->libDataFactory()->libDataForIncompletePath(path));
    // Saves into the same package again, so both files are written anew before they are compared
    // with the earlier bytes.
    ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(BundleAccess::objectsPathFromBundlePath(package)), objects);
    EXPECT_EQ(bytesOf(BundleAccess::materialConfigPathFromBundlePath(package)), materials);

    // The one step must bring back the library entry and its materials together.
    undo->redo();
    EXPECT_TRUE(doc->libDataFactory()->libDataForIncompletePath(path));
    EXPECT_TRUE(table()->configForMaterialName(QStringLiteral("Wood")));
}

TEST_F(ImportOperationTest, NamesNeverLeaveTheImportFolder)
{
    // Dots, slashes and colons turn into underscores one for one: "../evil" gives "___evil", ".."
    // gives "__", "/tmp/x" gives "_tmp_x" and "a:b" gives "a_b". The import must still succeed
    // under the altered name.
    for (const QString& typed : {QStringLiteral("../evil"), QStringLiteral(".."), QStringLiteral("/tmp/x"), QStringLiteral("a:b")}) {
        ASSERT_TRUE(import(source("Chair.dae"), typed)) << typed.toStdString();
    }
    QStringList names = modelFolders();
    // The sorting happens with the bracketed part still on. That keeps the expected order, because
    // "[" sorts before "_" and so "__[" comes before "___evil[".
    names.sort();
    for (QString& n : names)
        n = n.left(n.lastIndexOf(QLatin1Char('[')));
    EXPECT_EQ(names, (QStringList{"__", "___evil", "_tmp_x", "a_b"}));
    // The place where "../evil" would have landed if the name had been joined to the folder as
    // typed.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(importModels()).absolutePath() + "/evil"));
}

TEST_F(ImportOperationTest, ThreeDSModelWithItsTextureNamedInCapitals)
{
    using namespace threeds_test;
    // The model asks for "WOOD.PNG", while the fixture has put "wood.png" beside it. Cube "C" has
    // its faces under "Oak"; cube "Bare" names no material at all.
    const QByteArray model = file({material("Oak", {Chunk(0xA200, {Chunk(0xA300, cstr("WOOD.PNG"))})}),
                                   cubeObject("C", {group("Oak", allCubeFaces())}), cubeObject("Bare", {})});
    writeBytes(source("Box.3DS"), model);
    LibData* made = import(source("Box.3DS"), QStringLiteral("Box"));
    ASSERT_TRUE(made);
    const QString name = modelFolders().front();
    QStringList files = QDir(importModels() + "/" + name).entryList(QDir::Files);
    files.sort();
    // The model's copy keeps the suffix as the source spells it, ".3DS", and the texture keeps its
    // name on disk, not the one written in the model.
    EXPECT_EQ(files, (QStringList{name + ".3DS", name + ".xml", "wood.png"}));
    // A mesh outside every material: the template with the root material.
    EXPECT_TRUE(QString::fromUtf8(bytesOf(importModels() + "/" + name + "/" + name + ".xml")).contains(QStringLiteral("<material name=\"Import\"")));
}

TEST_F(ImportOperationTest, NoLibraryEntryWithoutAModel)
{
    // Catches what the failing reads write to the log.
    fw::LogCapture log;
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one.
    writeBytes(source("Broken.3ds"), QByteArray("MM\x10\x00\x00\x00", 6));
    EXPECT_FALSE(import(source("Broken.3ds"), QStringLiteral("Broken")));
    // This file was not written at all, so both an unreadable and an absent model are tried.
    EXPECT_FALSE(import(source("Missing.3ds"), QStringLiteral("Missing")));
    EXPECT_TRUE(modelFolders().isEmpty());
    EXPECT_FALSE(table()->containsTemporaryConfigs());
}

// ---- the model read once

// The program's readers, counting the Collada files they read.
class CountingModelReaders : public IModelReaders {
public:
    // Takes the readers to wrap as an argument and does not ask the seam, which at that moment
    // would give StandInColladaReader.
    explicit CountingModelReaders(IModelReaders* readers) : others(readers) {}
    IModelReaders* others;
    // Keeps the paths in the order of the reads, so a test can tell a read of the source from a
    // read of the package's copy.
    QStringList colladaReads;
    ObjectRootResource* ReadCollada(const QString& path, const UpdateSceneObjectParams* params,
                                    std::map<QString, MConfig*>& temporaries, bool& noDocument) override
    {
        colladaReads << path;
        return others->ReadCollada(path, params, temporaries, noDocument);
    }
    ObjectRootResource* Import3DS(const QString& p, DocumentHandle* d, uint32_t* o) override { return others->Import3DS(p, d, o); }
    TemplateObjectRootNode* ReadDVT(const QString& p) override { return others->ReadDVT(p); }
    void DeleteTemplateRoot(TemplateObjectRootNode* r) override { others->DeleteTemplateRoot(r); }
    ObjectNode* TemplateRootSceneObject(TemplateObjectRootNode* r, const UpdateSceneObjectParams* p) override
    {
        return others->TemplateRootSceneObject(r, p);
    }
};

// A quad under "Leaf", textured with leaf.png (named in capitals), and a triangle beside it under
// "Stone", a plain colour; a metre to the unit.
QByteArray leafAndStone()
{
    // Corners 0 to 3 are the quad, flat at y = 0, as triangles 0 1 2 and 0 2 3; corners 4 to 6 are
    // the triangle, whose tip stands at 2, 1.5, 0.5. The uneven tip makes a turn or a mirror show
    // in the corners. The triangles name their materials by symbol, bound further down, which
    // gives the keys "symLeaf#leaf" and "symStone#stone".
    return QByteArray(
        "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset><unit meter=\"1\"/><up_axis>Y_UP</up_axis></asset>"
        "<library_images><image id=\"img\"><init_from>LEAF.PNG</init_from></image></library_images>"
        "<library_materials><material id=\"leaf\" name=\"Leaf\"><instance_effect url=\"#e\"/></material>"
        "<material id=\"stone\" name=\"Stone\"><instance_effect url=\"#s\"/></material></library_materials>"
        "<library_effects><effect id=\"e\"><profile_COMMON>"
        "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
        "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
        "<technique><phong><diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse></phong></technique>"
        "</profile_COMMON></effect>"
        "<effect id=\"s\"><profile_COMMON><technique><lambert><diffuse><color>0.5 0.25 0.125 1</color></diffuse>"
        "</lambert></technique></profile_COMMON></effect></library_effects>"
        "<library_geometries><geometry id=\"g\"><mesh><source id=\"pos\"><float_array id=\"pa\" count=\"21\">"
        "0 0 0 0 0 1 1 0 1 1 0 0 2 0 0 3 0 0 2 1.5 0.5</float_array><technique_common>"
        "<accessor source=\"#pa\" count=\"7\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
        "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
        "<source id=\"uv\"><float_array id=\"ua\" count=\"14\">0 0 0 1 1 1 1 0 0 0 1 0 0 1</float_array><technique_common>"
        "<accessor source=\"#ua\" count=\"7\" stride=\"2\"><param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/>"
        "</accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>"
        "<triangles count=\"2\" material=\"symLeaf\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
        "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"0\" set=\"0\"/><p>0 1 2 0 2 3</p></triangles>"
        "<triangles count=\"1\" material=\"symStone\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
        "<p>4 5 6</p></triangles></mesh></geometry></library_geometries>"
        "<library_visual_scenes><visual_scene id=\"vs\"><node id=\"n\"><instance_geometry url=\"#g\"><bind_material>"
        "<technique_common><instance_material symbol=\"symLeaf\" target=\"#leaf\"/>"
        "<instance_material symbol=\"symStone\" target=\"#stone\"/></technique_common></bind_material>"
        "</instance_geometry></node></visual_scene></library_visual_scenes>"
        "<scene><instance_visual_scene url=\"#vs\"/></scene></COLLADA>");
}

// What a person sees of an instance: its nodes in order with their kinds, each material node's
// name, configuration and texture, each mesh's corners where they stand.
void describe(ObjectNode* node, const pilTransform3D<float>& above, QStringList& out)
{
    // The transforms are multiplied from the root down, so corners are written where they stand in
    // the whole instance. A turn or mirror shows up whichever node carries it.
    const pilTransform3D<float> world = above * node->GetTransform();
    QString line = ObjectNode::GetTypeString(node);
    if (auto* m = dynamic_cast<MaterialNode*>(node)) {
        const SmartPointer<Material> material = m->GetMaterial();
        // A missing material, configuration or texture is written as an empty value, so the line
        // still appears and can be compared.
        line += QStringLiteral(" %1 config=%2 texture=%3")
                    .arg(m->GetName(), material && material->GetConfig() ? material->GetConfig()->configID() : QString(),
                         material && material->HasTexture() ? material->texture.path.GetIncompletePath() : QString());
    }
    if (auto* mesh = dynamic_cast<MeshNode*>(node)) {
        // Each link of the chain may be null. A mesh without a resource prints a default
        // descriptor and no corners.
        MeshNodeResource* r = mesh->GetMeshInstanceData() ? mesh->GetMeshInstanceData()->GetMeshResource() : nullptr;
        BufferObject* buffer = r ? r->GetRenderBuffer() : nullptr;
        const RenderBufferDescriptor d = r ? r->GetDescriptor() : RenderBufferDescriptor();
        line += QStringLiteral(" vertices=%1 flags=%2").arg(d.vertexCount).arg(d.flags);
        // The data may be read between LockRead() and UnlockRead(); if the lock gives null, both
        // the corners and the unlock are left out.
        if (void* data = buffer ? buffer->LockRead() : nullptr) {
            // Positions are packed three floats to a vertex, so vertex i takes the elements 3i to
            // 3i + 2.
            const auto* p = static_cast<const float*>(buffer->GetArrayPointer(d.verticesIndex, data));
            for (uint32_t i = 0; i < d.vertexCount; ++i) {
                const Vertex3f c = world.TransformPoint({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
                // Three decimals keep tiny rounding differences between two ways of building the
                // instance out of the comparison.
                line += QStringLiteral(" (%1 %2 %3)").arg(c.x, 0, 'f', 3).arg(c.y, 0, 'f', 3).arg(c.z, 0, 'f', 3);
            }
            buffer->UnlockRead();
        }
    }
    // A node is written before its children, so the list follows the tree from the top down and a
    // changed order of nodes shows as a difference.
    out << line;
    for (ObjectNode* c = node->GetSubNodes().GetFirst(); c; c = c->GetNext())
        describe(c, world, out);
}

// With a model given, the instance is built from it; with null the template's model file is read.
// The result is empty if no instance could be made, so a caller must check for that before it
// compares two of them.
QStringList describeInstance(const QString& templatePath, DocumentHandle* document, const TemplateModelHandOver* given)
{
    ODPInstanceRequest request;
    request.document = document;
    request.cacheType = 1;
    request.handOver = given;
    ObjectNode* instance = ODPUtils::objFromIncompletePath(templatePath, request);
    QStringList out;
    if (!instance)
        return out;
    describe(instance, pilTransform3D<float>::Identity(), out);
    // The instance is deleted here; the caller is left with plain text.
    instance->Delete();
    return out;
}

// The program's Collada reader in place of the stand-in, counted.
class ImportReadOnceTest : public ImportOperationTest {
protected:
    // The base class is constructed first, so reader.others is already set to the program's
    // readers. The second scope lies over the one of the base class and is taken off before it.
    CountingModelReaders counted{reader.others};
    fw::Seam<IModelReaders>::Scope countedReaders{&counted};

    void SetUp() override
    {
        // Comes first because the base class makes the document. The picture has a lower-case name
        // while the model writes "LEAF.PNG".
        ImportOperationTest::SetUp();
        writeBytes(source("Leaves.dae"), leafAndStone());
        writeImage(source("leaf.png"));
    }
};

TEST_F(ImportReadOnceTest, TheLibraryEntryTakesTheModelTheSheetRead)
{
    ImportOptions options;
    // A turn and a mirror go into the template, so the comparison of instances further down covers
    // both.
    options.rotY = 90;
    options.mirrorX = true;
    std::unique_ptr<ImportSelection> selection = ImportSelection::Load(source("Leaves.dae"), doc.get());
    ASSERT_TRUE(selection->root());
    // One read so far, of the source file; this is the number that must not grow during the
    // import.
    ASSERT_EQ(counted.colladaReads, QStringList{source("Leaves.dae")});
    // The sheet's preview shows the model meanwhile (its textures loaded for it).
    const UpdateSceneObjectParams shown(1, doc.get(), true, nullptr);
    // The instance is made from the same model the import is about to take, so the import runs
    // while that model is in use.
    ObjectNode* preview = selection->resource()->UpdateSceneObject(&shown);
    ASSERT_TRUE(preview);
    LibData* made = nullptr;
    {
        AccessorDoc accessor(doc.get(), 22, true);
        made = ImportOperation::importPath(source("Leaves.dae"), source(QString()), QStringLiteral("Leaves"), selection,
                                           &options, doc.get(), &accessor);
    }
    // Deleted after the import, which must have worked with the preview still standing.
    preview->Delete();
    ASSERT_TRUE(made);
    // The sheet's read was the only one: the entry's materials and size came from it.
    EXPECT_EQ(counted.colladaReads.size(), 1) << counted.colladaReads.join(' ').toStdString();
    const MConfigIDMapping imported = made->mconfigIDMapping();
    const LibSize importedSize = made->sizeInEditor();
    ASSERT_EQ(imported.keys(), (QStringList{"symLeaf#leaf", "symStone#stone"}));
    MaterialConfig* table = doc->materialConfig();
    // Goes through the mapped values, the IDs in the document's table; they must belong to the
    // final configurations, since the temporaries are removed.
    for (const QString& id : imported) {
        MConfig* config = table->configForID(id);
        ASSERT_TRUE(config) << id.toStdString();
        EXPECT_FALSE(config->isTemporaryAdded());
    }
    // The texture named in capitals, copied under its own name.
    EXPECT_EQ(table->configForID(imported.value("symLeaf#leaf"))->valueForKeyPath("properties.incompletePath").toString(),
              QFileInfo(made->incompletePath()).path() + "/leaf.png");
    EXPECT_GT(importedSize.width, 0);
    EXPECT_GT(importedSize.height, 0);

    // An entry made from the package's files (as a reopened document makes it) reads the copy,
    // and finds the same.
    auto fromDisk = fw::make<LibData>();
    // Builds a second entry from the path alone. It has no model at hand, so this time the reader
    // has to run.
    fromDisk->initWithIncompletePath(made->incompletePath(), doc.get());
    EXPECT_EQ(fromDisk->mconfigIDMapping(), imported);
    EXPECT_EQ(fromDisk->sizeInEditor().width, importedSize.width);
    EXPECT_EQ(fromDisk->sizeInEditor().height, importedSize.height);
    // Counted after both the mapping and the size were asked for: the two together cost one read.
    ASSERT_EQ(counted.colladaReads.size(), 2);
    const QFileInfo copy(counted.colladaReads.last());
    // The second read must have gone to the package's folder, not back to the source.
    EXPECT_EQ(copy.absolutePath(), QFileInfo(made->makeCompletePath()).absolutePath());

    // The model handed over makes the instance a fresh read of the copy makes: the same nodes,
    // meshes turned and mirrored alike, the final configurations and the copied texture.
    std::unique_ptr<ImportSelection> again = ImportSelection::Load(source("Leaves.dae"), doc.get());
    ASSERT_TRUE(again->root());
    // Leads each of the model's material names to the ref of its final configuration. The
    // handed-over model has fresh temporaries of its own and would otherwise describe those.
    LibDataMaterialMappings finals(std::nullopt, QStringLiteral("test"));
    for (auto it = imported.begin(); it != imported.end(); ++it)
        finals.AddEntry(it.key(), it.key(), table->configForID(it.value())->ref().toInt());
    TemplateModelHandOver model;
    // Written as the template names its model, with "DocImportModels:", the folder and the copy's
    // file name, and not as the path the model was loaded from.
    model.path = QFileInfo(made->incompletePath()).path() + "/" + copy.fileName();
    model.resource = again->resource();
    model.materials = &finals;
    const int reads = int(counted.colladaReads.size());
    const QStringList given = describeInstance(made->incompletePath(), doc.get(), &model);
    // No read for the handed-over model, then exactly one for the instance made without it. Equal
    // descriptions would prove little if both had read the file.
    EXPECT_EQ(counted.colladaReads.size(), reads);
    const QStringList fresh = describeInstance(made->incompletePath(), doc.get(), nullptr);
    EXPECT_EQ(counted.colladaReads.size(), reads + 1);
    // Closed once both descriptions are taken, because the model handed over belongs to this
    // selection.
    again->Close(doc.get());
    // Two failed instances would both be empty and compare equal.
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_EQ(given.join(QLatin1Char('\n')).toStdString(), fresh.join(QLatin1Char('\n')).toStdString());
    // The quad and the triangle. Just one node may carry the leaf's configuration and just one a
    // texture, as "Stone" is a plain colour.
    EXPECT_EQ(fresh.filter(QStringLiteral("vertices=")).size(), 2) << fresh.join('\n').toStdString();
    EXPECT_EQ(fresh.filter(QStringLiteral("config=") + imported.value("symLeaf#leaf")).size(), 1) << fresh.join('\n').toStdString();
    EXPECT_EQ(fresh.filter(QStringLiteral("texture=DocImportModels:")).size(), 1) << fresh.join('\n').toStdString();
}

}  // namespace
