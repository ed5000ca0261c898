// The document's material table: the initial merge of the document's file with the template,
// lookups, refs of imported textures, adding, duplicating and deleting, the import's temporary
// configurations and the orders.

#include "MaterialsFixture.h"

#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialStrings.h"

#include "Classes/Building/Building.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "../Walls/WallTestDocument.h"

using MaterialConfigTest = MaterialsFixture;

namespace {
// A document table with one material whose ref the template also uses and one without a ref, plus
// a category of its own and a counter value that can be recognised after the merge.
const char* kDocumentTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<materialconfig>
    <import_texture_counter value="7"/>
    <categories>
        <category_localized name="Mine"/>
        <category_localized name="Walls"/>
    </categories>
    <materials>
        <material id="555" ref="-140" name="x" localizesname="0" tex="Textures:Bricks/Brick1.png" rgb="0.5,0.5,0.5" hasrgb="1" scale="3" categories_localized="Walls"/>
        <material id="556" name="Own Colour" localizesname="0" tex="NO_MCONFIG_INCOMPLETE_PATH" rgb="0.1,0.2,0.3" hasrgb="1" categories_localized="Mine"/>
    </materials>
</materialconfig>
)";

// Counts opening tags in the template's text, so the expected totals follow the template when it
// grows. The space in the search text keeps the enclosing materials and materialconfig tags out of
// the count.
int templateMaterialCount()
{
    return int(QString::fromUtf8(MaterialsFixture::readFile(fw::Bundle::mainBundle().resourcePath() +
                                                            "/Models/XMLGlobal/MaterialsTemplate.xml"))
                   .count("<material "));
}
}  // namespace

TEST_F(MaterialConfigTest, InitialSyncMergesTemplateByRefWithoutDuplicates)
{
    writeFile(bundle + "/Contents/Materials.xml", kDocumentTable);
    table()->initiallySyncWithFile();
    const int templateCount = templateMaterialCount();
    // Stops the test if the template was not read properly, since the sums below would then prove
    // little.
    ASSERT_GT(templateCount, 10);
    EXPECT_EQ(table()->count(), templateCount + 1) << "the document's -140 replaces the template's, its own one joins";
    // The ref leads to the document's version: id, name and scale are the ones from
    // kDocumentTable, which shows that the template's entry did not overwrite it.
    MConfig* plaster = table()->configForRef("-140");
    EXPECT_EQ(plaster->configID(), "555");
    EXPECT_EQ(plaster->name(), "x");
    EXPECT_FLOAT_EQ(plaster->scale(), 3);
    EXPECT_EQ(table()->configsForIDs({"555", "556"}).size(), 2u);
    EXPECT_EQ(table()->importTextureCounter(), 7) << "the document's counter, not the template's";
    EXPECT_TRUE(table()->containsRef("-130"));
    // Every ref once.
    QSet<QString> refs;
    // Only configurations with a ref are compared. The document's own material has none and cannot
    // clash with another.
    for (const fw::Ref<MConfig>& c : table()->configs())
        if (c->hasRef()) {
            EXPECT_FALSE(refs.contains(c->ref())) << c->ref().toStdString();
            refs.insert(c->ref());
        }
    const QStringList cats = table()->categories();
    ASSERT_GE(cats.size(), 4);
    // These four entries close the list in this order, after the named categories, whether those
    // come from the template or from the document.
    EXPECT_EQ(cats.mid(cats.size() - 4), (QStringList{"$SEPARATOR$", "Import", "$SEARCH$", "."}));
    EXPECT_TRUE(cats.indexOf("Ceilings") < cats.indexOf("Walls"));
    EXPECT_TRUE(cats.contains("Mine"));
    EXPECT_TRUE(table()->fallbackConfig());
    // Running it again changes nothing.
    const int before = table()->count();
    // The merge must be repeatable: entries already taken over are recognised, so neither
    // materials nor categories are added twice.
    table()->initiallySyncWithFile();
    EXPECT_EQ(table()->count(), before);
    EXPECT_EQ(table()->categories(), cats);
}

// Refs of imported textures count downwards from -200000. The numbering has to survive saving:
// after -200000 and -200001 the reopened document must go on with -200002, or a new texture would
// share the ref of a stored one.
TEST_F(MaterialConfigTest, ImportedTextureRefsContinueAfterReopening)
{
    table()->initiallySyncWithFile();
    EXPECT_EQ(table()->addImportedTextureMConfig("DocImportTextures:a.png")->ref(), "-200000");
    MConfig* second = table()->addImportedTextureMConfig("DocImportTextures:b.png");
    EXPECT_EQ(second->ref(), "-200001");
    EXPECT_TRUE(second->belongsToHiddenCategory());
    // The table is written into the bundle first, because the second document is opened on that
    // same bundle and reads its materials from there.
    ASSERT_TRUE(MConfigWriter::writeXMLDocumentToDocumentBundle(document.get()));

    auto reopened = fw::make<TestMaterialDocument>(bundle);
    reopened->materialConfig()->initiallySyncWithFile();
    EXPECT_EQ(reopened->materialConfig()->addImportedTextureMConfig("DocImportTextures:c.png")->ref(), "-200002");
    // The name is given relative to the import folder, without the DocImportTextures prefix. b.png
    // was added before the save, d.png never.
    EXPECT_TRUE(reopened->materialConfig()->containsTextureWithPathRelativeToImportTextureFolder("b.png"));
    EXPECT_FALSE(reopened->materialConfig()->containsTextureWithPathRelativeToImportTextureFolder("d.png"));
    EXPECT_EQ(reopened->materialConfig()->configsForExplicitlyImportedTextureMaterials().front()->ref(), "-200000");
}

TEST_F(MaterialConfigTest, LookupsByIdOrRef)
{
    table()->initiallySyncWithFile();
    // Fetched through the ref instead of being written out, so the test does not depend on which
    // id the table uses.
    const QString brickID = table()->configIDForRef("-130");
    // An id or a ref may arrive as text or as a number, and both must find the same configuration.
    // Zero, text that is not a number and an empty value give null here, unlike the lookups
    // further down.
    struct Case {
        fw::Value input;
        const char* expectedRef;  // null: no configuration
    } cases[] = {
        {fw::Value("0"), nullptr},        {fw::Value(0), nullptr},          {fw::Value("-130"), "-130"},
        {fw::Value(-130), "-130"},        {fw::Value(brickID), "-130"},     {fw::Value(brickID.toLongLong()), "-130"},
        {fw::Value("oak"), nullptr},      {fw::Value(), nullptr},
    };
    for (const Case& c : cases) {
        MConfig* found = table()->configForIDOrRef(c.input);
        if (!c.expectedRef)
            EXPECT_EQ(found, nullptr) << c.input.description().toStdString();
        else
            ASSERT_TRUE(found && found->ref() == c.expectedRef) << c.input.description().toStdString();
    }
    // Unknown ids, refs and names answer the fallback, never nothing.
    EXPECT_EQ(table()->configForID("123456"), table()->fallbackConfig());
    EXPECT_EQ(table()->configForRef("-77777"), table()->fallbackConfig());
    EXPECT_EQ(table()->configForMaterialName("No Such"), table()->fallbackConfig());
    EXPECT_TRUE(log.contains("result == NULL! pConfigID : 123456"));
    EXPECT_EQ(table()->configForMaterialName("Red Brick")->ref(), "-130");
    // The building reads its default ids through the table as IMaterialRefs.
    EXPECT_EQ(static_cast<IMaterialRefs*>(table())->configIDForRef("-130"), brickID);
}

// Every word must occur somewhere in the name, whatever its case, and an empty list of words
// matches all that is listed. The imported oak fits the words too, but its category keeps it out
// of each result.
TEST_F(MaterialConfigTest, SearchWordsAndHiddenCategory)
{
    addConfig("Dark Oak Wood", kNoMConfigIncompletePath);
    addConfig("Oak", kNoMConfigIncompletePath);
    addConfig("Oak Wood Import", "DocImportTextures:oak.png", "-200000", ".");
    struct Case {
        QStringList words;
        QStringList names;
    } cases[] = {{{"oak", "wood"}, {"Dark Oak Wood"}}, {{"OAK"}, {"Dark Oak Wood", "Oak"}}, {{}, {"Dark Oak Wood", "Oak"}},
                 {{"pine"}, {}}};
    for (const Case& c : cases) {
        QStringList names;
        for (const fw::Ref<MConfig>& m : table()->configsForSearchStrings(c.words))
            names << m->name();
        EXPECT_EQ(names, c.names) << c.words.join(' ').toStdString();
    }
}

// The refs lie close to the range borders: -100000 is the first poster, while -299999 and -300001
// stand on either side of the border between the two kinds of imported texture.
TEST_F(MaterialConfigTest, RefRangesAndNumericOrders)
{
    for (const char* ref : {"-100001", "-100000", "-150000", "-300001", "-299999"})
        addConfig(QString("m") + ref, kNoMConfigIncompletePath, ref);
    QStringList posters;
    for (const fw::Ref<MConfig>& c : table()->configsForPosterMaterials())
        posters << c->ref();
    // The result is ordered by the number, not by insertion: -100001 was added first but comes
    // after -100000.
    EXPECT_EQ(posters, (QStringList{"-100000", "-100001", "-150000"}));
    EXPECT_EQ(table()->configsForImplicitlyImportedTextureMaterials().size(), 1u);
    EXPECT_EQ(table()->configsForExplicitlyImportedTextureMaterials().size(), 1u);

    // Runs of digits compare as numbers, so Tile 2 comes before Tile 10, with Tile 2b between
    // them. Case counts: the lower-case tile 1 goes last although its number is small.
    QStringList names{"Tile 10", "Tile 2", "tile 1", "Tile", "Tile 2b", "Tile 100"};
    MaterialConfig::sortStringsAlphabetically(names);
    EXPECT_EQ(names, (QStringList{"Tile", "Tile 2", "Tile 2b", "Tile 10", "Tile 100", "tile 1"}));
}

// New configurations share one base name and are told apart by a counter in brackets, so the
// second becomes (2) because (1) is already taken.
TEST_F(MaterialConfigTest, NewConfigurationIsNamedUniquelyAndRecordedForUndo)
{
    services.galleryOpen = true;
    MConfig* first = table()->addDefaultMConfigSettingUpUndo(nullptr);
    MConfig* second = table()->addDefaultMConfigSettingUpUndo(nullptr);
    const QString newName = MaterialStrings::localizedOrEmpty("STR_NEW_MCONFIG");
    EXPECT_EQ(first->name(), newName + " (1)");
    EXPECT_EQ(second->name(), newName + " (2)");
    EXPECT_EQ(first->incompletePath(), "Textures:Woods/WoodenCeiling1.png");
    EXPECT_EQ(first->categories(), QStringList{"Walls"});
    // Only the first three calls are compared, as the second creation adds its own behind them.
    // The gallery is reloaded before the new entry is selected in it, and the undo step comes
    // last.
    EXPECT_EQ(services.calls.mid(0, 3),
              (QStringList{"reloadGallery", "select " + first->configID(), "undoCreate " + first->configID()}));
    MConfig* copy = table()->duplicateMConfigSettingUpUndo(first->configID(), nullptr);
    ASSERT_TRUE(copy);
    // The suffix is added to the whole name of the source, including the one it already has, so
    // the copy of (1) becomes (1) (1) and not (3).
    EXPECT_EQ(copy->name(), newName + " (1) (1)") << "the source's name made unique in its category";
    EXPECT_TRUE(services.calls.contains("highlight " + copy->configID()));
    EXPECT_EQ(services.calls.last(), "undoCreate " + copy->configID());
}

TEST_F(MaterialConfigTest, DeletingSkipsConfigurationsInUse)
{
    MConfig* wall = addConfig("Wall", kNoMConfigIncompletePath);
    MConfig* spare = addConfig("Spare", kNoMConfigIncompletePath, "-5");
    // The ids are kept as strings because the configurations may be gone by the time the checks
    // need them.
    const QString wallID = wall->configID(), spareID = spare->configID();
    // One 3D use is enough to refuse the deletion. The refusal has to come before the undo step is
    // recorded, or undo would bring back a configuration that never left.
    wall->retainIn3DUse();
    EXPECT_FALSE(table()->deleteMConfigSettingUpUndo(wallID, nullptr));
    EXPECT_TRUE(log.contains("config in use (skip delete) : " + wallID));
    EXPECT_FALSE(services.calls.contains("undoDelete " + wallID)) << "no undo step for a refused deletion";
    EXPECT_TRUE(table()->containsConfigID(wallID));
    // An unknown id is simply answered with false.
    EXPECT_FALSE(table()->deleteMConfigIgnoringUndo("424242", true));
    EXPECT_TRUE(table()->deleteMConfigSettingUpUndo(spareID, nullptr));
    EXPECT_TRUE(services.calls.contains("undoDelete " + spareID));
    EXPECT_FALSE(table()->containsRef("-5"));
    EXPECT_EQ(table()->count(), 1);
    wall->releaseIn3DUse();
}

TEST_F(MaterialConfigTest, ColladaTemporaryConfigurationsAndTheirFinalCopies)
{
    const QString modelFolder = temp.path() + "/Import/Chair";
    writeFile(modelFolder + "/tex/wood.png", readFile(library + "/Textures/Woods/Oak1.png"));
    // This file exists but lies beside the model's folder, so the later refusal of ../secret.png
    // is due to its place and not to a missing file.
    writeFile(temp.path() + "/Import/secret.png", readFile(library + "/Textures/Woods/Oak1.png"));
    const QString model = modelFolder + "/chair.dae";
    const MaterialConfig::RGBA red{0.8f, 0.1f, 0.1f, 1};
    MConfig* textured =
        table()->addColladaTemporaryConfigWithRelativeTexturePath("tex/./wood.png", model, "Seat", red, {}, {}, 50, 1, 0.5f, 0);
    MConfig* plain = table()->addColladaTemporaryConfigWithRelativeTexturePath("", model, QString(), red, {}, {}, 50, 0.5f, 0, 2);
    MConfig* escaping = table()->addColladaTemporaryConfigWithRelativeTexturePath("../secret.png", model, "x", red, {}, {}, 1, 1, 0, 0);
    EXPECT_TRUE(textured->isTemporaryAdded());
    // The relative path is resolved against the folder of the model file and tidied, so
    // tex/./wood.png loses its dot before it is stored as a full path.
    EXPECT_EQ(textured->incompletePath(), "Untranslated:" + modelFolder + "/tex/wood.png");
    // Both configurations were given the same red. The one with a texture drops it, and the one
    // without keeps it as its colour.
    EXPECT_FALSE(textured->hasColor());
    EXPECT_TRUE(plain->hasColor());
    EXPECT_FLOAT_EQ(plain->specular(), 0);
    EXPECT_EQ(plain->name(), "");
    EXPECT_EQ(escaping->incompletePath(), kNoMConfigIncompletePath) << "a texture outside the model's folder";
    // Temporary refs count down from -300001 in the order of creation.
    EXPECT_EQ(textured->ref(), "-300001");
    EXPECT_EQ(plain->ref(), "-300002");
    EXPECT_EQ(table()->temporaryConfigCount(), 3);
    EXPECT_TRUE(table()->configs().empty()) << "temporary configurations are never listed";

    QHash<QString, QString> replace;
    // Makes a lasting copy of the temporary configuration and records old id to new id in replace,
    // so users of the old id can be switched over. Only the file name survives from the texture
    // path: the tex folder is dropped and wood.png sits directly below the given model path.
    MConfig* final = table()->finalizeColladaTemporaryConfigWithFinalConfig(textured, "DocImportModels:Chair",
                                                                           replace, nullptr);
    ASSERT_TRUE(final);
    EXPECT_FALSE(final->isTemporaryAdded());
    EXPECT_EQ(replace.value(textured->configID()), final->configID());
    EXPECT_EQ(final->ref(), "-300001");
    EXPECT_EQ(final->name(), "Seat");
    EXPECT_EQ(final->incompletePath(), "DocImportModels:Chair/wood.png");
    // This test never copies wood.png into the package, so the message is expected and must not
    // prevent the copy from being made.
    EXPECT_TRUE(log.contains("file doesn't exist"));

    // Flushed while a preview still draws one: it stays pooled until its last 3D use ends; those
    // nothing draws any more leave the pool at once (no last release would take them out).
    fw::Ref<MConfig> keep(textured), idle(plain);
    // The flush below must tell this drawn configuration from the two idle ones by its use count.
    textured->retainIn3DUse();
    table()->flushColladaTemporaryConfigs({fw::Ref<MConfig>(textured), fw::Ref<MConfig>(plain), fw::Ref<MConfig>(escaping)});
    // The flush empties the list of temporary configurations at once, while the pool still holds
    // the one in use, so the two counts differ until the last release.
    EXPECT_EQ(table()->temporaryConfigCount(), 0);
    EXPECT_EQ(table()->_tempPoolSize(), 1);
    // The extra reference in idle keeps the configuration alive for this check. Either it has no
    // material, or its material no longer points back to it.
    EXPECT_FALSE(idle->material() && idle->material()->configRef());
    // The last 3D use ends here, which takes the configuration out of the pool and cuts its
    // material's link back to it.
    textured->releaseIn3DUse();
    EXPECT_EQ(table()->_tempPoolSize(), 0);
    EXPECT_FALSE(keep->material()->configRef());
}

TEST_F(MaterialConfigTest, BuildingDefaultsComeFromTheTable)
{
    table()->initiallySyncWithFile();
    // Hands the building the table under test through the document interface, so its defaults are
    // looked up there.
    struct Document : WallTestDocument {
        fw::Object* materialConfig() override { return table; }
        fw::Object* table = nullptr;
    } model;
    model.table = table();
    fw::Ref<Building> building;
    {
        // The accessor is confined to this block and has been destroyed before
        // documentDidLoadFirstTime runs.
        AccessorDoc accessor(&model, AccessorReason::DocumentInit, true);
        building = Building::buildingWithAccessor(accessor);
    }
    building->documentDidLoadFirstTime();
    // The building stores ids, not refs, so the expected values are translated through the table:
    // -130 for brick, -140 and -60 among the other defaults.
    EXPECT_EQ(building->brickConfigID(), table()->configIDForRef("-130"));
    const fw::Ref<fw::Set> defaults = building->configIDsUsedByDefaults();
    EXPECT_TRUE(defaults->containsObject(fw::Value(table()->configIDForRef("-140"))));
    EXPECT_TRUE(defaults->containsObject(fw::Value(table()->configIDForRef("-60"))));
    model.building_ = nullptr;
}

TEST_F(MaterialConfigTest, AConfigurationOutlivingItsTableForgetsTheDocument)
{
    // The scene lets go of its materials on the main thread, possibly after the document went.
    fw::Ref<MConfig> held(addConfig("Held", "Textures:Bricks/Brick1.png"));
    ASSERT_EQ(held->document(), static_cast<IMaterialDocument*>(document.get()));
    // This use is still open when the document goes, so its matching release has to run without
    // one.
    held->retainIn3DUse();
    document = nullptr;
    // The document pointer must have been cleared by now; were it left set, held would point at a
    // destroyed object.
    EXPECT_EQ(held->document(), nullptr);
    held->releaseIn3DUse();
    EXPECT_EQ(held->useCount3D(), 0);
}
