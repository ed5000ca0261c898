// The document's library models: the built-in list of the category definition and the imported
// models of the package, the panel's categories, sets per category, search, imports added and
// removed, and each model's material mapping and footprint from an instance of its template.

#include "MaterialsFixture.h"

#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ModelMarkerNodes.h"
#include "Classes/3D/Templates/TemplateSeams.h"
#include "Classes/Base/DevSwitches.h"
#include "Classes/Building/LibraryModels.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"

namespace {

// Drives a LibDataFactory over a small category definition and a package import folder that SetUp
// writes before each test. Model records exist only after documentDidLoad(), so tests that look up
// models call it first, while the category list and the folder scan work without it. Expected
// warnings are read from the captured log, which is usually cleared just before the step whose
// messages matter. The library entries start without model files; tests that need a template write
// one under the library path before they load the factory.
struct RecordingThumbnails final : ILibraryThumbnails {
    void invalidateForLibData(IMaterialDocument*, LibData* d) override { forgotten << d->incompletePath(); }
    QStringList forgotten;
};

// Reduces records to their paths, so that comparing two QStringLists checks order and duplicates
// as well as membership.
QStringList pathsOf(const std::vector<fw::Ref<LibData>>& list)
{
    QStringList out;
    for (const auto& d : list)
        out << d->incompletePath();
    return out;
}

// Eight entries in six categories, so imported models start at index 8 of the full list. Two
// entries end in Table.xml under different folders, which the lookup by file name has to resolve.
// Adding or removing an entry here changes the totals of 11 that tests below expect.
const char* const kDefinition = R"(<library>
  <category name="Living">
    <subcat name="Sofas"><entry path="Models:LibTest/Sofa Blue.xml"/><entry path="Models:LibTest/Missing.xml"/></subcat>
    <subcat name="Tables"><entry path="Models:LibTest/Table.xml"/></subcat>
  </category>
  <category name="Doors"><subcat name="Single"><entry path="Models:LibTest/Door.xml"/></subcat></category>
  <category name="Stairs"><subcat name="Straight"><entry path="Models:LibTest/Stair.xml" isStair=""/></subcat></category>
  <category name="Lights"><subcat name="Ceiling"><entry path="Models:LibTest/Lamp.xml"/></subcat></category>
  <category name="Windows"><subcat name="Casement"><entry path="Models:Other/Table.xml"/></subcat></category>
  <category name="Kitchen"><subcat name="Runs"><entry path="Models:LibTest/Run.xml" isComposite=""/></subcat></category>
</library>)";

class LibDataTest : public MaterialsFixture {
protected:
    // The order matters: the definition file has to be on disk before CategoryDefinition is built
    // from it, and the factory is then handed a plain pointer to that definition.
    // documentDidLoad() is left to the tests, because some of them check the factory in its state
    // before loading.
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        useLibrary(temp.path() + "/Library");
        writeFile(temp.path() + "/CategoryDefinition.xml", kDefinition);
        definition = std::make_unique<CategoryDefinition>(temp.path() + "/CategoryDefinition.xml");
        const QString imports = bundle + "/Contents/ImportModels";
        // Of these eight files three count as models: Chair[a1b2].xml, Top.xml and Bed[ff].xml.
        // The others each break one rule of the scan: they lie in a Textures or Data folder, start
        // with a dot, or have an extension other than lower-case xml.
        for (const char* f : {"/Chair[a1b2]/Chair[a1b2].xml", "/Chair[a1b2]/Textures/Skin.xml", "/Chair[a1b2]/Data/d.xml",
                              "/Chair[a1b2]/.hidden.xml", "/Chair[a1b2]/Notes.XML", "/Chair[a1b2]/Notes.txt",
                              "/Top.xml", "/Deep/Er/Bed[ff].xml"})
            writeFile(imports + f, "<model/>");
        factory = fw::make<LibDataFactory>();
        factory->initWithDocument(document.get(), definition.get());
    }
    // Declared before the factory so that it is destroyed after the factory's reference is
    // released; the factory was given a bare pointer to it.
    std::unique_ptr<CategoryDefinition> definition;
    fw::Ref<LibDataFactory> factory;
};

}  // namespace

TEST_F(LibDataTest, TheLibraryIsTheDefinitionsModelsThenThePackagesImports)
{
    factory->documentDidLoad();
    QStringList imported = factory->importedIncompletePathes();
    // Sorted because the order in which a folder lists its files is not fixed. The comparison
    // further down uses the unsorted list, since there both sides come from the same scan.
    imported.sort();
    EXPECT_EQ(imported, (QStringList{"DocImportModels:Chair[a1b2]/Chair[a1b2].xml", "DocImportModels:Deep/Er/Bed[ff].xml",
                                     "DocImportModels:Top.xml"}));
    const QStringList all = pathsOf(factory->libDataList());
    // Eight models from the definition plus three imports.
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.mid(0, 8), definition->incompletePathes());
    EXPECT_EQ(all.mid(8), factory->importedIncompletePathes());

    // The gap flag goes with the categories Doors and Windows: Models:Other/Table.xml has it
    // because it is listed under Windows, whatever its file name says. A library name is wrapped
    // in the NOT LOCALIZED marker, while an imported name is shown bare and loses its bracketed
    // part, so Chair[a1b2] becomes Chair. Run.xml, the composite model, has none of the three
    // flags.
    const struct {
        const char* path;
        const char* name;
        bool imported, gap, stair;
    } cases[] = {
        {"Models:LibTest/Sofa Blue.xml", "NOT LOCALIZED >> Sofa Blue <<", false, false, false},
        {"Models:LibTest/Door.xml", "NOT LOCALIZED >> Door <<", false, true, false},
        {"Models:Other/Table.xml", "NOT LOCALIZED >> Table <<", false, true, false},
        {"Models:LibTest/Stair.xml", "NOT LOCALIZED >> Stair <<", false, false, true},
        {"Models:LibTest/Run.xml", "NOT LOCALIZED >> Run <<", false, false, false},
        {"DocImportModels:Chair[a1b2]/Chair[a1b2].xml", "Chair", true, false, false},
        {"DocImportModels:Deep/Er/Bed[ff].xml", "Bed", true, false, false},
    };
    for (const auto& c : cases) {
        LibData* d = factory->libDataForIncompletePath(c.path);
        ASSERT_NE(d, nullptr) << c.path;
        EXPECT_EQ(d->localizedName(), c.name) << c.path;
        EXPECT_EQ(d->representsImportedModel(), c.imported) << c.path;
        EXPECT_EQ(d->representsGapModel(), c.gap) << c.path;
        EXPECT_EQ(d->representsStairModel(), c.stair) << c.path;
    }
    // Two models of one file name: the later one in the list.
    EXPECT_EQ(factory->libDataForLastPathComponent("Table.xml")->incompletePath(), "Models:Other/Table.xml");
    EXPECT_EQ(factory->libDataForLastPathComponent("Top.xml")->incompletePath(), "DocImportModels:Top.xml");
    log.clear();
    // A failed lookup gives null and logs the key that was asked for, by full path and by file
    // name alike. Callers have to check the result before using it.
    EXPECT_EQ(factory->libDataForIncompletePath("Models:None.xml"), nullptr);
    EXPECT_TRUE(log.contains("no result for : Models:None.xml"));
    EXPECT_EQ(factory->libDataForLastPathComponent("None.xml"), nullptr);
    EXPECT_TRUE(log.contains("no result for : None.xml"));
}

TEST_F(LibDataTest, NamesFollowTheLocalisationSwitch)
{
    // The switch is shared by the whole process, so its value is put back at the end; the other
    // tests here expect names with the marker. The checks in between are EXPECTs, which let the
    // test run on to the restoring line even when one fails.
    const bool saved = DevSwitches::localizeModels.load();
    DevSwitches::localizeModels = false;
    EXPECT_EQ(LibData::localizedNameFromIncompletePath("Models:LibTest/Sofa Blue.xml", false), "Sofa Blue");
    // Only the last bracketed part is cut from an imported name: Lamp[x][y] keeps its [x].
    EXPECT_EQ(LibData::localizedNameFromIncompletePath("DocImportModels:A/Lamp[x][y].xml", true), "Lamp[x]");
    DevSwitches::localizeModels = true;
    EXPECT_EQ(LibData::localizedNameFromCompletePath("/lib/Sofa Blue.xml", false), "NOT LOCALIZED >> Sofa Blue <<");
    // An imported name gets no marker even with the switch on, and a name without brackets stays
    // as it is.
    EXPECT_EQ(LibData::localizedNameFromCompletePath("/p/Lamp.xml", true), "Lamp");
    DevSwitches::localizeModels = saved;
}

TEST_F(LibDataTest, ThePanelsCategories)
{
    // The panel has its own order, not that of the file: Kitchen is last in the definition but
    // second here, and Windows moves up beside Doors. Separators stand between the groups, and
    // Import and the search entry close the list. The factory has not been loaded at this point,
    // so the list needs no model records.
    EXPECT_EQ(factory->categories(), (QStringList{"Living", "Kitchen", "$SEPARATOR$", "Lights", "$SEPARATOR$", "Doors",
                                                  "Windows", "Stairs", "$SEPARATOR$", "Import", "$SEARCH$"}));
    writeFile(temp.path() + "/Plain.xml", R"(<l><category name="B"><subcat name="s"><entry path="Models:B.xml"/></subcat>
        </category><category name="A"><subcat name="s"><entry path="Models:A.xml"/></subcat></category></l>)");
    // Categories outside the known groups keep their file order, B before A, and groups without a
    // category leave no doubled separators behind.
    CategoryDefinition plain(temp.path() + "/Plain.xml");
    auto other = fw::make<LibDataFactory>();
    other->initWithDocument(document.get(), &plain);
    EXPECT_EQ(other->categories(), (QStringList{"B", "A", "$SEPARATOR$", "Import", "$SEARCH$"}));
}

TEST_F(LibDataTest, SetsPerCategory)
{
    factory->documentDidLoad();
    // Cleared after loading, so that the check for an empty log below covers just the building of
    // the set.
    log.clear();
    fw::Ref<LibDataSet> living = factory->libDataSetForCategory("Living");
    ASSERT_EQ(living->count(), 2);
    EXPECT_EQ(living->subcatAtIndex(0), "Sofas");
    // Missing.xml is listed although no such file was written: a record comes from the
    // definition's entry and does not need the model file.
    EXPECT_EQ(pathsOf(living->libDataListAtIndex(0)),
              (QStringList{"Models:LibTest/Sofa Blue.xml", "Models:LibTest/Missing.xml"}));
    EXPECT_EQ(pathsOf(living->allLibDataItems()), (QStringList{"Models:LibTest/Sofa Blue.xml",
                                                               "Models:LibTest/Missing.xml", "Models:LibTest/Table.xml"}));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
    // Before the document has loaded no path has its record: each is left out.
    auto unloaded = fw::make<LibDataFactory>();
    unloaded->initWithDocument(document.get(), definition.get());
    fw::Ref<LibDataSet> early = unloaded->libDataSetForCategory("Living");
    // The sub-categories come from the definition, so both are there even while their lists are
    // empty.
    ASSERT_EQ(early->count(), 2);
    EXPECT_TRUE(early->allLibDataItems().empty());
    EXPECT_FALSE(log.contains("libData == NULL")) << log.lines().join("\n").toStdString();

    // Imports have no sub-categories of their own, so all of them go under one fixed name, in the
    // order of the factory's import list.
    fw::Ref<LibDataSet> imports = factory->libDataSetForCategory("Import");
    ASSERT_EQ(imports->count(), 1);
    EXPECT_EQ(imports->subcatAtIndex(0), "ImportSubCat");
    EXPECT_EQ(pathsOf(imports->libDataListAtIndex(0)), factory->importedIncompletePathes());

    log.clear();
    // A null category is logged and still gives a set object, an empty one, so the caller can ask
    // for its count without a check.
    EXPECT_EQ(factory->libDataSetForCategory(QString())->count(), 0);
    EXPECT_TRUE(log.contains("pCategory == NULL"));
}

TEST_F(LibDataTest, SearchNeedsEveryStringInTheName)
{
    factory->documentDidLoad();
    // Matching ignores case, and a model is found when all the strings occur in its name: sofa and
    // blue together find Sofa Blue, sofa and red find nothing. An empty list of strings sets no
    // condition and returns the whole library. That last row reads the factory's list while the
    // table is built, so the load has to come first.
    const struct {
        QStringList strings;
        QStringList found;
    } cases[] = {
        {{"SOFA"}, {"Models:LibTest/Sofa Blue.xml"}},
        {{"sofa", "blue"}, {"Models:LibTest/Sofa Blue.xml"}},
        {{"sofa", "red"}, {}},
        {{"ch"}, {"DocImportModels:Chair[a1b2]/Chair[a1b2].xml"}},
        {{"a1b2"}, {}},  // the hash is not part of the name
        {{""}, {}},
        {{}, pathsOf(factory->libDataList())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathsOf(factory->libDataListForSearchStrings(c.strings)), c.found) << c.strings.join(",").toStdString();
}

TEST_F(LibDataTest, ImportsAddedAndRemoved)
{
    // Declared before the scope, so the scope ends first and the seam never points at a destroyed
    // recorder.
    RecordingThumbnails thumbnails;
    fw::Seam<ILibraryThumbnails>::Scope scope(&thumbnails);
    factory->documentDidLoad();
    document->lmDependencyList()->documentDidLoad();
    // The call needs no file on disk; none is written for this path. The new record is appended to
    // both the import list and the full list and can be found by path and by file name at once.
    LibData* added = factory->addImportWithIncompletePath("DocImportModels:Lamp[9]/Lamp[9].xml");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(factory->libDataForIncompletePath("DocImportModels:Lamp[9]/Lamp[9].xml"), added);
    EXPECT_EQ(factory->libDataForLastPathComponent("Lamp[9].xml"), added);
    EXPECT_EQ(factory->importedIncompletePathes().last(), "DocImportModels:Lamp[9]/Lamp[9].xml");
    EXPECT_EQ(factory->libDataList().back().get(), added);
    EXPECT_EQ(added->localizedName(), "Lamp");

    // Removing the model drops the factory's hold on the record. Without this reference the
    // pointer could dangle, and the second removal below would pass a dead object.
    fw::Ref<LibData> keep(added);
    factory->removeImportPathInLibData(added);
    // The recorder reads the path from the record it is given, so the thumbnails must be told
    // while the record is still alive.
    EXPECT_EQ(thumbnails.forgotten, QStringList{"DocImportModels:Lamp[9]/Lamp[9].xml"});
    EXPECT_FALSE(factory->importedIncompletePathes().contains("DocImportModels:Lamp[9]/Lamp[9].xml"));
    EXPECT_EQ(factory->libDataList().size(), 11u);
    log.clear();
    // Both lookups have to forget the model; an entry left in either one would hand out a record
    // that is no longer in the library.
    EXPECT_EQ(factory->libDataForIncompletePath("DocImportModels:Lamp[9]/Lamp[9].xml"), nullptr);
    EXPECT_EQ(factory->libDataForLastPathComponent("Lamp[9].xml"), nullptr);

    // Removing it again only logs.
    log.clear();
    // The record is checked against the list first, so a second removal stops there and the
    // thumbnails are not told again.
    factory->removeImportPathInLibData(keep.get());
    EXPECT_TRUE(log.contains("![_libDataList containsObject:pLibData]"));
    EXPECT_EQ(thumbnails.forgotten.size(), 1);
}

TEST_F(LibDataTest, ScanSkipsTexturesDataDotFilesOtherExtensionsAndLinks)
{
    const QString imports = bundle + "/Contents/ImportModels";
    // One link to a folder and one to an .xml file. If the folder link were followed, the scan
    // would leave the import folder and pick up files such as CategoryDefinition.xml.
    ASSERT_TRUE(QFile::link(temp.path(), imports + "/Loop"));
    ASSERT_TRUE(QFile::link(imports + "/Top.xml", imports + "/Linked.xml"));
    QStringList found;
    // Each result is the prefix, the separator and the path relative to the scanned folder, at any
    // depth: Deep/Er/Bed[ff].xml becomes DocImportModels:Deep/Er/Bed[ff].xml.
    LibDataFactory::_filteredSubPathesForPath(imports, "DocImportModels", ":", found);
    found.sort();
    EXPECT_EQ(found, (QStringList{"DocImportModels:Chair[a1b2]/Chair[a1b2].xml", "DocImportModels:Deep/Er/Bed[ff].xml",
                                  "DocImportModels:Top.xml"}));
    // A folder named Textures is not scanned at all.
    found.clear();
    LibDataFactory::_filteredSubPathesForPath(imports + "/Chair[a1b2]/Textures", "P", ":", found);
    EXPECT_TRUE(found.isEmpty());
    // A name is accepted when it ends in .xml, in lower case, and does not start with a dot. The
    // bare name xml fails because it has no extension.
    for (const auto& [name, accepted] : std::vector<std::pair<const char*, bool>>{
             {"a.xml", true}, {".a.xml", false}, {"a.XML", false}, {"a.xml.bak", false}, {"xml", false}})
        EXPECT_EQ(LibDataFactory::_acceptFileName(name), accepted) << name;
}

TEST_F(LibDataTest, FootprintComesFromTheTemplateOnce)
{
    // This table has a width but no depth attribute. Its height of 75 is the vertical measure and
    // must not turn up in the footprint.
    writeFile(library + "/LibTest/Table.xml", R"(<model><attributes>
        <attribute name="width" defaultvalue="160" min="80" max="300"/><attribute name="height" defaultvalue="75"/>
        </attributes><data><cube size="width;height;90"/></data></model>)");
    writeFile(library + "/LibTest/Sofa Blue.xml", R"(<model><attributes>
        <attribute name="width" defaultvalue="210"/><attribute name="depth" defaultvalue="95"/>
        </attributes><data><material name="Seat"><cube size="width;40;depth"/></material></data></model>)");
    const bool saved = DevSwitches::logParsedModelName.load();
    // With this switch on, parsing a model logs its path, so counting the path in the log counts
    // the parses.
    DevSwitches::logParsedModelName = true;
    factory->documentDidLoad();
    LibData* table = factory->libDataForIncompletePath("Models:LibTest/Table.xml");
    log.clear();
    const LibSize size = table->sizeInEditor();
    EXPECT_EQ(size.width, 160);
    // The height of the editor size is the model's depth. Without that attribute it is 0 and a
    // message is logged; the sofa below, with a depth of 95, gets 95.
    EXPECT_EQ(size.height, 0);
    EXPECT_TRUE(log.contains("rufDepth - dict == NULL"));
    EXPECT_EQ(log.count("Models:LibTest/Table.xml"), 1);
    log.clear();
    // Mapping and footprint are obtained together: after the size was asked for, neither answer
    // parses the model again or repeats a message. The mapping is empty because the cube stands in
    // no material element.
    EXPECT_TRUE(table->mconfigIDMapping().isEmpty());
    EXPECT_EQ(table->sizeInEditor().width, 160);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();

    LibData* sofa = factory->libDataForIncompletePath("Models:LibTest/Sofa Blue.xml");
    EXPECT_EQ(sofa->sizeInEditor().width, 210);
    EXPECT_EQ(sofa->sizeInEditor().height, 95);

    // A model without a template: an empty mapping and no size, tried once.
    LibData* missing = factory->libDataForIncompletePath("Models:LibTest/Door.xml");
    log.clear();
    EXPECT_EQ(missing->sizeInEditor().width, 0);
    EXPECT_TRUE(log.contains("no template!"));
    log.clear();
    // The failure is remembered too, so a model without a template is not looked for again each
    // time the size is asked.
    missing->sizeInEditor();
    EXPECT_FALSE(log.contains("no template!"));
    DevSwitches::logParsedModelName = saved;
}

TEST_F(LibDataTest, PropertiesAreTheAttributesOfAnInstance)
{
    // A path no other test gives a template: the model cache keeps templates by path.
    writeFile(library + "/LibTest/Lamp.xml", R"(<model><attributes>
        <attribute name="width" defaultvalue="160" min="80" max="300"/><attribute name="legs" defaultvalue="1" max="1"
        editor="EnumN" enumgroup="TableLegs"/></attributes><data><cube size="width;75;90"/></data></model>)");
    factory->documentDidLoad();
    // The attributes are read from a fresh instance of the template, with default, limits and
    // enumeration group as the file gives them.
    const TemplateInstanceAttributes lamp =
        LibData::propertiesForLibData(factory->libDataForIncompletePath("Models:LibTest/Lamp.xml"), document.get());
    ASSERT_NE(lamp.Find("width"), nullptr);
    EXPECT_EQ(lamp.Find("width")->defaultValue, 160);
    EXPECT_EQ(lamp.Find("width")->min, 80);
    EXPECT_EQ(lamp.Find("width")->max, 300);
    ASSERT_NE(lamp.Find("legs"), nullptr);
    EXPECT_EQ(lamp.Find("legs")->enumGroup, "TableLegs");
    // An attribute the template does not declare gives null, so a caller has to test the result of
    // Find.
    EXPECT_EQ(lamp.Find("depth"), nullptr);
    // Asking again makes a new instance: the record's own footprint is not touched.
    EXPECT_EQ(LibData::propertiesForLibData(factory->libDataForIncompletePath("Models:LibTest/Lamp.xml"),
                                            document.get()).Attributes().size(), lamp.Attributes().size());
    // No template, no record: nothing.
    EXPECT_TRUE(LibData::propertiesForLibData(factory->libDataForIncompletePath("Models:LibTest/Door.xml"), document.get())
                    .Attributes()
                    .empty());
    EXPECT_TRUE(LibData::propertiesForLibData(nullptr, document.get()).Attributes().empty());
}

TEST_F(LibDataTest, MaterialMappingOfAnInstance)
{
    // This test needs real materials, so it uses the shipped model folder and fills the table from
    // its file. The two configurations are asserted because everything after them dereferences the
    // pointers.
    useLibrary(fw::Bundle::mainBundle().resourcePath() + "/Models");
    table()->initiallySyncWithFile();
    MConfig* oak = table()->configForRef("-80");
    MConfig* linen = table()->configForRef("-83");
    ASSERT_TRUE(oak && linen);
    ObjectNode* root = ObjectNode::Create();
    // Adds a material node below the given parent and returns it, so that nodes can be nested.
    // With a null configuration the node stays without a material.
    auto add = [](ObjectNode* parent, const QString& name, MConfig* config) {
        // The material a template's material node gets from its configuration.
        MaterialNode* m = MaterialNode::CreateInstance(1, nullptr, name, nullptr);
        if (config)
            m->SetMaterial(SmartPointer<Material>(new Material(config)));
        parent->AddSubNode(m, false);
        return m;
    };
    MaterialNode* frame = add(root, "Frame", oak);
    add(frame, "Seat", oak);
    add(root, "Seat", linen);  // later in depth-first order: overwrites
    // The name .spc stays out of the mapping although the node carries a material.
    add(root, ".spc", oak);
    add(root, "", oak);
    add(root, "Bare", nullptr);
    log.clear();
    const MConfigIDMapping mapping = LibData::mconfigIDMappingForObjectNode(root);
    // Traced depth first: Frame gives oak, the Seat inside it gives oak, then the Seat below the
    // root replaces that with linen. Two names remain.
    EXPECT_EQ(mapping, (MConfigIDMapping{{"Frame", oak->configID()}, {"Seat", linen->configID()}}));
    // The single message belongs to Bare, the one node without a material; it is logged and left
    // out.
    EXPECT_EQ(log.count("configID == NULL"), 1);
    EXPECT_TRUE(LibData::mconfigIDMappingForObjectNode(nullptr).isEmpty());

    // The description looks each ID up in the document's materials. An unknown ID such as 999999
    // is logged and its line is dropped, while the others are still written.
    const QString text = MConfigIDMappingUtils::description({{"Frame", oak->configID()}, {"X", "999999"}}, document.get());
    EXPECT_TRUE(text.contains("Frame = " + oak->displayName())) << text.toStdString();
    EXPECT_FALSE(text.contains("X ="));
    EXPECT_TRUE(log.contains("config == NULL"));
    // The nodes are held by plain pointers, so the tree has to be deleted by hand through its
    // root.
    root->Delete();
}

TEST_F(LibDataTest, RefusedInitialiser)
{
    auto f = fw::make<LibDataFactory>();
    // A factory has to be set up through initWithDocument(); the plain init() is refused with a
    // message naming the class.
    f->init();
    EXPECT_TRUE(log.contains("invalid initializer! ('LibDataFactory')"));
}

TEST_F(LibDataTest, ThePlanReadsModelsThroughItsSeam)
{
    writeFile(library + "/LibTest/Stair.xml", R"(<model><attributes><attribute name="width" defaultvalue="90"/>
        </attributes><data><material name="Tread"><cube size="width;10;10"/></material></data></model>)");
    factory->documentDidLoad();
    ILibraryModels& models = fw::Seam<ILibraryModels>::get();
    // Compares addresses: the seam has to hand out the very object of the materials side, not
    // merely one that behaves like it.
    EXPECT_EQ(&models, &libraryModelsOfMaterials());
    // From here the factory is used through its interface, which returns a plain fw::Object. The
    // models seam then turns that object into facts, so the plan needs no knowledge of LibData.
    ILibDataFactory& planLibrary = *factory;
    fw::Object* stair = planLibrary.libDataObjectForIncompletePath("Models:LibTest/Stair.xml");
    ASSERT_EQ(stair, factory->libDataForIncompletePath("Models:LibTest/Stair.xml"));
    const LibraryModelFacts facts = models.factsOf(stair);
    EXPECT_EQ(facts.incompletePath, "Models:LibTest/Stair.xml");
    EXPECT_EQ(facts.localizedName, "NOT LOCALIZED >> Stair <<");
    EXPECT_TRUE(facts.representsStairModel);
    EXPECT_FALSE(facts.representsImportedModel);
    // The mapping is held through a pointer, so it is asserted before it is dereferenced.
    ASSERT_TRUE(facts.mconfigIDMapping);
    EXPECT_TRUE(facts.mconfigIDMapping->isEmpty());  // no material table for the templates here
    const LibraryModelFacts chair =
        models.factsOf(planLibrary.libDataObjectForIncompletePath("DocImportModels:Chair[a1b2]/Chair[a1b2].xml"));
    EXPECT_TRUE(chair.representsImportedModel);
    EXPECT_EQ(chair.localizedName, "Chair");
    // Anything else answers nothing.
    log.clear();
    EXPECT_EQ(planLibrary.libDataObjectForIncompletePath("Models:LibTest/None.xml"), nullptr);
    // The factory is an object too, but not a model record. factsOf() has to notice this and
    // answer with empty facts and a message instead of treating it as one.
    EXPECT_TRUE(models.factsOf(factory.get()).incompletePath.isEmpty());
    EXPECT_TRUE(log.contains("libData == NULL"));
}
