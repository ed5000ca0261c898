// The per-document files beside the material table: the library-material dependency lists, the
// model id map and the remove blacklist.

#include "LibraryTestTable.h"
#include "MaterialsFixture.h"

#include "Classes/Materials/LMDependencyList.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryDefinitions.h"
#include "Classes/Materials/MaterialPaths.h"
#include "Classes/Materials/ModelIDMap.h"
#include "Classes/Materials/RemoveBlacklist.h"

#include "Platform/Archive/PropertyList.h"
#include "Platform/Core/Array.h"
#include "Platform/Core/RunLoop.h"

using DocumentFilesTest = MaterialsFixture;

// Works through one document and then a second one opened on the same bundle: the counts are built
// from the models, extended by an import, saved, read back and reduced again.
TEST_F(DocumentFilesTest, DependencyListsCountBuiltInAndImportedModels)
{
    // A library without its shipped list.
    useLibrary(temp.path() + "/Library");
    // The folder comes first because QFile::copy creates no directories, and the template has to
    // be in place before the table syncs, since the refs below are looked up right after.
    QDir().mkpath(library + "/XMLGlobal");
    QFile::copy(fw::Bundle::mainBundle().resourcePath() + "/Models/XMLGlobal/MaterialsTemplate.xml",
                library + "/XMLGlobal/MaterialsTemplate.xml");
    table()->initiallySyncWithFile();
    // Model files name materials by ref while the list is keyed by config id, so the two refs are
    // translated once here and every later question uses the ids.
    const QString oak = table()->configIDForRef("-80"), linen = table()->configIDForRef("-83");
    // No shipped list: it is worked out from the document's library models, once per model and
    // material ("."-named material nodes are the model's own).
    writeFile(library + "/Furniture/Chair.xml", R"(<model><data>
        <material name="Frame" ref="-80"><cube size="40;45;40"/></material>
        <material name="Legs" ref="-80"><cube size="4;45;4"/></material>
        <material name="Seat" ref="-83"><cube size="40;5;40"/></material></data></model>)");
    writeFile(library + "/Furniture/Table.xml", R"(<model><data>
        <material name="Top" ref="-80"><cube size="90;4;60"/></material>
        <material name=".spc" ref="-83"><cube size="4;70;4"/></material></data></model>)");
    // This model names no materials itself; its uses come from the ids passed to
    // addImportFurniture further down.
    writeFile(bundle + "/Contents/ImportModels/Sofa/Sofa.xml", "<model><data><cube size=\"200;80;90\"/></data></model>");
    writeFile(temp.path() + "/CategoryDefinition.xml", R"(<library><category name="Living"><subcat name="All">
        <entry path="Models:Furniture/Chair.xml"/><entry path="Models:Furniture/Table.xml"/></subcat></category></library>)");
    // Both documents' factories receive this definition by address, so it has to stay in scope for
    // the whole test.
    const CategoryDefinition definition(temp.path() + "/CategoryDefinition.xml");
    LibraryTestTable materials(table());
    // Declared after the table it installs, the scope ends before that table is destroyed.
    fw::Seam<IMaterialTable>::Scope materialsScope(&materials);
    document->libDataFactory()->initWithDocument(document.get(), &definition);
    document->libDataFactory()->documentDidLoad();
    // Taken before the list loads, so that the comparison below shows whether building the list
    // left a reference behind.
    const int oakRetains = table()->configForID(oak)->retainCount();
    LMDependencyList* list = document->lmDependencyList();
    list->documentDidLoad();
    // The instances made for the list let go of their materials on the main thread, and of nothing
    // else: the stand-in table must still answer then.
    fw::RunLoop::main().runDue();
    EXPECT_EQ(table()->configForID(oak)->retainCount(), oakRetains);
    EXPECT_TRUE(log.contains("has not been generated"));
    EXPECT_EQ(list->configIDLastPathComponents(oak), (QStringList{"Chair.xml", "Table.xml"}));
    EXPECT_EQ(list->configIDLastPathComponents(linen), QStringList{"Chair.xml"});
    // Chair.xml uses -80 for both Frame and Legs but counts once, and Table.xml adds one more for
    // Top, which makes 2. Linen gets 1, from the chair's Seat, because the table's .spc node does
    // not count.
    EXPECT_EQ(list->configIDLibUseCount(oak), 2);

    // The import adds one use to each id it lists: oak goes from 2 to 3 and linen from 1 to 2.
    list->addImportFurniture({"DocImportModels:Sofa/Sofa.xml", {oak, linen}});
    EXPECT_EQ(list->configIDLibUseCount(oak), 3);
    EXPECT_TRUE(table()->configForID(oak)->inUse());
    // Deleting a material that still has uses is refused with a log line, so linen keeps both of
    // its uses, the chair and the sofa.
    list->deleteMaterial(linen);
    EXPECT_TRUE(log.contains("in use, invalid to delete material with config id : " + linen));
    EXPECT_EQ(list->configIDLibUseCount(linen), 2);

    // Saved and read again with the document; removal leaves an empty list.
    ASSERT_TRUE(list->saveToDisk());
    // The second document repeats the loading order of the first: table, library data, then the
    // list. It is asked with the first document's ids, so an id must mean the same material after
    // reopening.
    auto reopened = fw::make<TestMaterialDocument>(bundle);
    reopened->materialConfig()->initiallySyncWithFile();
    reopened->libDataFactory()->initWithDocument(reopened.get(), &definition);
    reopened->libDataFactory()->documentDidLoad();
    reopened->lmDependencyList()->documentDidLoad();
    EXPECT_EQ(reopened->lmDependencyList()->configIDLibUseCount(oak), 3);
    // The entry is found by its path alone: no ids are passed, yet linen falls from 2 to 1,
    // leaving the built-in use by the chair.
    reopened->lmDependencyList()->removeImportFurniture({"DocImportModels:Sofa/Sofa.xml", {}});
    EXPECT_EQ(reopened->lmDependencyList()->configIDLibUseCount(linen), 1);
    // Checked before the value is read, because value() on a missing key also gives an empty list
    // and the next check would then pass for the wrong reason.
    ASSERT_TRUE(reopened->lmDependencyList()->importDependencies()->contains(linen));
    EXPECT_TRUE(reopened->lmDependencyList()->importDependencies()->value(linen).isEmpty());
    fw::RunLoop::main().runDue();
}

TEST_F(DocumentFilesTest, ShippedListIsTranslatedToTheDocumentsIds)
{
    useLibrary(temp.path() + "/Library");
    QDir().mkpath(library + "/XMLGlobal");
    QFile::copy(fw::Bundle::mainBundle().resourcePath() + "/Models/XMLGlobal/MaterialsTemplate.xml",
                library + "/XMLGlobal/MaterialsTemplate.xml");
    // The shipped list is keyed by ref, not by config id. The template has a material for -80 and
    // none for -424242.
    DependencyTable shipped{{"-80", {"Chair.xml"}}, {"-424242", {"Ghost.xml"}}};
    ASSERT_TRUE(fw::PropertyList::writePropertyListToFile(GlobalLMDependencyList::propertyListFromTable(shipped),
                                                          MaterialPaths::lmDependencyListPath(),
                                                          fw::PropertyList::Format::XML));
    table()->initiallySyncWithFile();
    LMDependencyList* list = document->lmDependencyList();
    // The same question is asked before and after loading: until the list is loaded the answer is
    // false with a log line, whatever the file says.
    EXPECT_FALSE(list->configIDIsUsedByLib(table()->configIDForRef("-80")));
    EXPECT_TRUE(log.contains("_builtInDependencies == NULL")) << "asked before the document loaded";
    list->documentDidLoad();
    EXPECT_TRUE(list->configIDIsUsedByLib(table()->configIDForRef("-80")));
    // Two refs go in and one entry comes out: a ref without a configuration is logged and dropped,
    // not stored under some other id.
    EXPECT_EQ(list->builtInDependencies()->size(), 1);
    EXPECT_TRUE(log.contains("config with ref == NULL ( -424242 )"));
}

TEST_F(DocumentFilesTest, ModelIdsStayTheSameAcrossReopening)
{
    ModelIDMap* map = document->materials->modelIDMap();
    // Asking before the map has loaded still gives an id, but logs it, and loading then discards
    // it.
    const QString early = map->idForIncompletePath("Models:Early.xml");
    EXPECT_TRUE(log.contains("!_inited"));
    map->documentDidLoad();
    const QString stair = map->idForIncompletePath("Models:Stairs/Structure/S_Stair.xml");
    EXPECT_EQ(map->idForIncompletePath("Models:Stairs/Structure/S_Stair.xml"), stair);
    EXPECT_NE(map->idForIncompletePath("Models:Chair.xml"), stair);
    ASSERT_TRUE(map->saveToDisk());  // as the document's save writes it

    auto reopened = fw::make<TestMaterialDocument>(bundle);
    ModelIDMap* again = reopened->materials->modelIDMap();
    again->documentDidLoad();
    EXPECT_EQ(again->idForIncompletePath("Models:Stairs/Structure/S_Stair.xml"), stair);
    // The two are the stair and the chair; Early.xml would have made three.
    EXPECT_EQ(again->count(), 2) << "the id asked for before loading was forgotten";
    (void)early;

    // A file that is no property list leaves the map empty; ids that are no numbers are dropped.
    writeFile(bundle + "/Contents/ModelIDMap", "not a plist");
    // A failed load also clears what the map held, so the count falls from 2 to 0 instead of
    // keeping the old ids.
    EXPECT_FALSE(again->loadFromDisk());
    EXPECT_EQ(again->count(), 0);
    auto crafted = fw::make<fw::Dictionary>();
    crafted->setObject(QString("../../x"), "Models:A.xml");
    crafted->setObject(QString("42"), "Models:B.xml");
    ASSERT_TRUE(fw::PropertyList::writePropertyListToFile(fw::Value(crafted), again->storagePath(),
                                                          fw::PropertyList::Format::XML));
    // One bad entry does not fail the load: B.xml keeps its 42, while A.xml loses its stored text
    // and is given a new id when asked.
    EXPECT_TRUE(again->loadFromDisk());
    EXPECT_EQ(again->idForIncompletePath("Models:B.xml"), "42");
    EXPECT_NE(again->idForIncompletePath("Models:A.xml"), "../../x");
}

TEST_F(DocumentFilesTest, RemoveBlacklistCleansOnlyInsideThePackage)
{
    const QString contents = bundle + "/Contents";
    const QByteArray png = readFile(library + "/Textures/Woods/Oak1.png");
    writeFile(contents + "/ImportModels/Sofa/Sofa.xml", "<model/>");
    writeFile(contents + "/ImportModels/Lamp/Lamp.xml", "<model/>");
    writeFile(contents + "/ImportTextures/Sofa/fabric.png", png);   // the deleted model's texture
    writeFile(contents + "/ImportTextures/Sofa/used.png", png);     // still worn by a material
    writeFile(contents + "/ImportTextures/Lamp/shade.png", png);    // its model still exists
    writeFile(contents + "/ImportTextures/poster.png", png);        // imported by the user
    writeFile(temp.path() + "/Outside/keep.xml", "<x/>");
    addConfig("used", "DocImportTextures:Sofa/used.png", "-300001");

    RemoveBlacklist* blacklist = document->materials->removeBlacklist();
    // A path is held once and not counted: after two remembers a single unremember takes it off,
    // so the second unremember finds nothing and logs.
    blacklist->rememberImportModelIncompletePathToRemove("DocImportModels:Lamp/Lamp.xml");
    blacklist->rememberImportModelIncompletePathToRemove("DocImportModels:Lamp/Lamp.xml");
    EXPECT_TRUE(log.contains("already remembered"));
    blacklist->unrememberImportModelIncompletePathToRemove("DocImportModels:Lamp/Lamp.xml");  // undone
    blacklist->unrememberImportModelIncompletePathToRemove("DocImportModels:Lamp/Lamp.xml");
    EXPECT_TRUE(log.contains("not remembered"));
    blacklist->rememberImportModelIncompletePathToRemove("DocImportModels:Sofa/Sofa.xml");
    // These three must not lead to a deletion: a path climbing out with "..", a model lying
    // directly in ImportModels, whose parent folder also holds the lamp, and an absolute path
    // outside the package.
    blacklist->rememberImportModelIncompletePathToRemove("DocImportModels:../../Outside/keep.xml");
    blacklist->rememberImportModelIncompletePathToRemove("DocImportModels:Loose.xml");
    blacklist->rememberImportModelIncompletePathToRemove("Untranslated:" + temp.path() + "/Outside/keep.xml");
    blacklist->documentWillClose();

    // The model's whole folder goes, not just its xml file.
    EXPECT_FALSE(QFileInfo::exists(contents + "/ImportModels/Sofa"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportModels/Lamp/Lamp.xml"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportModels")) << "never the imported models' folder itself";
    EXPECT_TRUE(QFileInfo::exists(temp.path() + "/Outside/keep.xml"));
    // A texture goes when its folder's model is gone and no configuration wears it. The lamp's
    // shade is unworn too, but stays because its model exists, and the poster belongs to no model
    // folder.
    EXPECT_FALSE(QFileInfo::exists(contents + "/ImportTextures/Sofa/fabric.png"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportTextures/Sofa/used.png"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportTextures/Lamp/shade.png"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportTextures/poster.png"));
    // Closing empties the list, including the entries it refused to act on.
    EXPECT_TRUE(blacklist->unconfirmedIncompletePathes().isEmpty());

    // Once nothing wears it, the folder's last texture goes, and the empty folder at the next cleaning.
    table()->removeConfig(table()->configForRef("-300001"));
    // Loading runs the texture cleaning as well, with no path remembered. The folder still held
    // used.png when this pass began, so it takes two passes to disappear.
    blacklist->documentDidLoad();
    EXPECT_FALSE(QFileInfo::exists(contents + "/ImportTextures/Sofa/used.png"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportTextures/Sofa"));
    blacklist->documentDidLoad();
    EXPECT_FALSE(QFileInfo::exists(contents + "/ImportTextures/Sofa"));
    EXPECT_TRUE(QFileInfo::exists(contents + "/ImportTextures/poster.png"));
}

// The refs the program's own code asks the table for: the building's defaults and the stair's panel.
TEST_F(DocumentFilesTest, TheShippedTableHoldsEveryBuiltInRefTheProgramAsksFor)
{
    useLibrary(temp.path() + "/Library");
    QDir().mkpath(library + "/XMLGlobal");
    QFile::copy(fw::Bundle::mainBundle().resourcePath() + "/Models/XMLGlobal/MaterialsTemplate.xml",
                library + "/XMLGlobal/MaterialsTemplate.xml");
    table()->initiallySyncWithFile();
    // Cleared after the sync, so that the final check sees messages from the look-ups alone.
    log.clear();
    for (const char* ref : {"-130", "-140", "-60", "-3246"}) {
        MConfig* c = table()->configForRef(ref);
        ASSERT_TRUE(c) << ref;
        // A non-null answer is not enough, since the table can answer an unknown ref with its
        // fallback configuration; comparing the ref shows that the real one was found.
        EXPECT_EQ(c->ref(), ref);
    }
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}
