// The material table as the 3D side reaches it: each configuration's scene material kept in step
// with its values and bound to its texture while in 3D use, let go when the last use ends (so
// nothing keeps the configuration alive); look-ups in the document's table and texture cache; the
// material mappings of imported models.

#include "MaterialsFixture.h"

#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Resources/MaterialNodeResource.h"
#include "Classes/Materials/DocumentMaterialTable.h"
#include "Classes/Materials/LibDataMaterialMappings.h"

#include "Platform/Core/Dictionary.h"
#include "Platform/Core/RunLoop.h"

#include <thread>

namespace {

class MaterialTableTest : public MaterialsFixture {
protected:
    DocumentMaterialTable provider{[this](DocumentHandle* d) -> IMaterialDocument* {
        ++resolved;
        return d == nullptr ? document.get() : nullptr;
    }};
    fw::Seam<IMaterialTable>::Scope scope{&provider};
    int resolved = 0;
};

void setTint(MConfig* c, float r, float g, float b)
{
    c->setValueForKeyPath(fw::Value(MConfig::archivedColor(r, g, b)), "properties.color");
    c->setValueForKeyPath(fw::Value(1), "properties.hasColor");
}

}  // namespace

TEST_F(MaterialTableTest, TheSceneMaterialIsSharedAndFollowsEveryValueWritten)
{
    MConfig* c = addConfig("Clay", "Textures:Bricks/Brick1.png", "-7");
    setTint(c, 0.8f, 0.5f, 0.4f);
    SmartPointer<Material> m = provider.MaterialOf(c);
    ASSERT_TRUE(m);
    EXPECT_EQ(provider.MaterialOf(c), m) << "one material per configuration";
    EXPECT_EQ(m->GetConfig(), c);
    EXPECT_EQ(m->GetConfigRef(), "-7");
    EXPECT_EQ(m->GetConfigID(), c->configID());
    ASSERT_TRUE(m->GetDiffuseColor());
    EXPECT_FLOAT_EQ(m->GetDiffuseColor()->g, 0.5f);
    EXPECT_EQ(m->colorMode, 0) << "tinted: the greyscale texture under the colour";

    // Written values reach the material the scene already holds.
    struct Case {
        const char* key;
        float value;
        float Material::*field;
        float expected;
    } cases[] = {{"properties.scale", 2.5f, &Material::textureScaleFactor, 2.5f},
                 {"properties.rotation", 30, &Material::textureRotation, 30},
                 {"properties.reflectiveness", 0.4f, &Material::reflectiveness, 0.4f},
                 {"properties.diffusion", 0.7f, &Material::diffusion, 0.7f},
                 {"properties.specular", 0.3f, &Material::specular, 0.3f},
                 {"properties.opacity", 0.05f, &Material::opacity, 0.12f}};
    for (const Case& k : cases) {
        c->setValueForKeyPath(fw::Value(k.value), k.key);
        EXPECT_FLOAT_EQ((*m).*k.field, k.expected) << k.key;
    }
    c->setValueForKeyPath(fw::Value(3.0f), "properties.translationX");
    EXPECT_FLOAT_EQ(m->translation[0], 3.0f);
    setTint(c, 0.1f, 0.2f, 0.9f);
    EXPECT_FLOAT_EQ(m->GetDiffuseColor()->b, 0.9f);
    // Without a tint: white over the texture's own colours, as a material without colour draws.
    c->setValueForKeyPath(fw::Value(0), "properties.hasColor");
    ASSERT_TRUE(m->GetDiffuseColor());
    EXPECT_FLOAT_EQ(m->GetDiffuseColor()->r, 1.0f);
    EXPECT_FLOAT_EQ(m->GetDiffuseColor()->b, 1.0f);
    EXPECT_EQ(m->colorMode, 1);
}

TEST_F(MaterialTableTest, TheTextureIsBoundWhileIn3DUseAndTheLastUseLetsTheMaterialGo)
{
    MConfig* c = addConfig("Brick", "Textures:Bricks/Brick1.png");
    SmartPointer<Material> m = provider.MaterialOf(c);
    EXPECT_FALSE(m->HasTexture()) << "no 3D use yet";
    provider.RetainIn3DUse(c);
    provider.RetainIn3DUse(c);
    ASSERT_TRUE(m->HasTexture());
    EXPECT_EQ(m->texture.path.GetIncompletePath(), "Textures:Bricks/Brick1.png");
    // The texture comes from the document's cache, made once.
    EXPECT_TRUE(provider.HasMaterialCache(nullptr));
    const unsigned id = provider.TextureIdForIncompletePath(nullptr, "Textures:Bricks/Brick1.png", false);
    EXPECT_NE(id, kNoTexture);
    EXPECT_EQ(provider.TextureIdForIncompletePath(nullptr, "Textures:Bricks/Brick1.png", false), id);
    EXPECT_EQ(gl.made.size(), 1u);

    provider.ReleaseIn3DUse(c);
    EXPECT_TRUE(m->HasTexture()) << "one use is left";
    EXPECT_EQ(provider.MaterialOf(c), m);
    provider.ReleaseIn3DUse(c);
    EXPECT_FALSE(m->HasTexture()) << "the cache deleted the texture: nobody may draw with its id";
    EXPECT_EQ(gl.deleted.size(), 1u);
    EXPECT_FALSE(c->material()->hasSceneMaterial());
    // The next use gets a fresh material, whose texture ids load anew.
    SmartPointer<Material> next = provider.MaterialOf(c);
    EXPECT_NE(next.Get(), m.Get());
    provider.RetainIn3DUse(c);
    EXPECT_TRUE(next->HasTexture());
    EXPECT_FALSE(m->HasTexture()) << "the old one is no longer kept in step";
    provider.ReleaseIn3DUse(c);
}

TEST_F(MaterialTableTest, NoMaterialKeepsItsConfigurationAliveOnceItsHoldersAreGone)
{
    fw::WeakRef<MConfig> weak;
    {
        auto c = fw::make<MConfig>();
        c->initWithConfigID("501", QString(), "Sand", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
        weak = fw::WeakRef<MConfig>(c.get());
        const int before = c->retainCount();
        {
            // As a material node holds it: the material, then its 3D use.
            SmartPointer<Material> held = provider.MaterialOf(c.get());
            provider.RetainIn3DUse(c.get());
            EXPECT_GT(c->retainCount(), before) << "the material holds its configuration";
            provider.ReleaseIn3DUse(c.get());
        }
        EXPECT_EQ(c->retainCount(), before);
    }
    EXPECT_TRUE(weak.expired());

    // A material asked for without any 3D use is let go when the table disconnects at close.
    fw::WeakRef<MConfig> asked;
    {
        auto c = fw::make<MConfig>();
        c->initWithConfigID("502", QString(), "Sky", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
        asked = fw::WeakRef<MConfig>(c.get());
        provider.MaterialOf(c.get());
        c->disconnectConfigAndMaterial();
    }
    EXPECT_TRUE(asked.expired());

    // Nor when its document's table is dropped without a close.
    fw::WeakRef<MConfig> tabled;
    {
        auto other = fw::make<TestMaterialDocument>(bundle);
        auto c = fw::make<MConfig>();
        c->initWithConfigID("503", QString(), "Moss", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, other.get());
        tabled = fw::WeakRef<MConfig>(other->materialConfig()->addConfig(c));
        ASSERT_TRUE(provider.MaterialOf(c.get()));
        EXPECT_TRUE(c->material()->hasSceneMaterial());
    }
    EXPECT_TRUE(tabled.expired());

    // Nor once it leaves a table that lives on (the panel editors hand their substitutes back so):
    // neither the close nor the table's end reaches it then.
    fw::WeakRef<MConfig> removed;
    {
        auto c = fw::make<MConfig>();
        c->initWithConfigID("504", QString(), "Clay", false, kNoMConfigIncompletePath, 1, 1, 1, false, 1, 0,
                            fw::Point(), 0, 0, 1, 0, {"Walls"}, 0, document.get());
        removed = fw::WeakRef<MConfig>(document->materialConfig()->addConfig(c));
        ASSERT_TRUE(provider.MaterialOf(c.get()));
        document->materialConfig()->removeConfig(c.get());
        EXPECT_FALSE(c->material()->hasSceneMaterial());
    }
    EXPECT_TRUE(removed.expired());
}

TEST_F(MaterialTableTest, AMaterialNodeLetGoOfOnTheMainThreadEndsItsConfigurationsUseAtOnce)
{
    MConfig* c = addConfig("Brick", "Textures:Bricks/Brick1.png");
    const int retains = c->retainCount();
    auto* onMain = new MaterialNodeResourceInstanceData(c);
    EXPECT_EQ(c->useCount3D(), 1);
    EXPECT_TRUE(c->material()->hasSceneMaterial());
    delete onMain;
    // Without turning the run loop: nothing is left for it to do.
    EXPECT_EQ(c->useCount3D(), 0);
    EXPECT_FALSE(c->material()->hasSceneMaterial());
    EXPECT_EQ(c->retainCount(), retains);
    EXPECT_TRUE(cache()->prototypes().empty());

    // From a scene thread the use ends on the main thread, given back to the table that held it
    // even when another is installed by then.
    auto* onScene = new MaterialNodeResourceInstanceData(c);
    std::thread([onScene] { delete onScene; }).join();
    EXPECT_EQ(c->useCount3D(), 1);
    {
        fw::Seam<IMaterialTable>::Scope later(&IMaterialTable::absent());
        fw::RunLoop::main().runFor(0.01);
    }
    EXPECT_EQ(c->useCount3D(), 0);
    EXPECT_EQ(c->retainCount(), retains);
}

TEST_F(MaterialTableTest, TheSceneSidesHoldKeepsATableAndLetsItGoOnTheMainThread)
{
    auto other = fw::make<TestMaterialDocument>(bundle);
    fw::WeakRef<MaterialConfig> weak(other->materialConfig());
    MaterialConfigRef held(other->materialConfig());
    MaterialConfigRef copy = held;
    EXPECT_EQ(copy.get(), other->materialConfig());
    other = nullptr;
    ASSERT_FALSE(weak.expired()) << "held by the scene side";
    copy = MaterialConfigRef();
    ASSERT_FALSE(weak.expired());
    // The last hold ends on a scene thread: the table goes on the main thread.
    std::thread([h = std::move(held)]() mutable { h = MaterialConfigRef(); }).join();
    EXPECT_FALSE(held);
    EXPECT_FALSE(weak.expired());
    fw::RunLoop::main().runFor(0.01);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MaterialTableTest, LookUpsGoToTheDocumentsTableAndCache)
{
    table()->initiallySyncWithFile();
    MaterialConfig* t = provider.MaterialConfigOf(nullptr);
    EXPECT_EQ(t, table());
    EXPECT_GT(resolved, 0);
    MConfig* brick = provider.ConfigForRef(t, "-130");
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(provider.Ref(brick), "-130");
    EXPECT_EQ(provider.ConfigForID(t, provider.ConfigID(brick)), brick);
    EXPECT_EQ(provider.DisplayName(brick), brick->displayName());
    // Ids and refs the table does not hold answer its fallback, as the table does.
    EXPECT_EQ(provider.ConfigForID(t, "987654"), t->fallbackConfig());
    EXPECT_EQ(provider.ConfigForRef(t, "-987654"), t->fallbackConfig());
    EXPECT_EQ(provider.ConfigForID(nullptr, "1000"), nullptr);
    // A configuration the user made has no ref, and asking for it logs nothing.
    MConfig* mine = addConfig("Mine", kNoMConfigIncompletePath);
    log.clear();
    EXPECT_TRUE(provider.Ref(mine).isEmpty());
    EXPECT_EQ(log.lines().size(), 0) << log.lines().join('\n').toStdString();
    // Null configurations and documents answer nothing.
    EXPECT_FALSE(provider.MaterialOf(nullptr));
    EXPECT_TRUE(provider.ConfigID(nullptr).isEmpty());
    DocumentMaterialTable none{[](DocumentHandle*) -> IMaterialDocument* { return nullptr; }};
    EXPECT_EQ(none.MaterialConfigOf(nullptr), nullptr);
    EXPECT_FALSE(none.HasMaterialCache(nullptr));
    EXPECT_EQ(none.TextureIdForIncompletePath(nullptr, "Textures:Bricks/Brick1.png", false), kNoTexture);
}

TEST_F(MaterialTableTest, TemporaryImportConfigurationsAreFlushedFromTheTable)
{
    const QString model = temp.path() + "/Model";
    QDir().mkpath(model);
    MConfig* temporary = table()->addColladaTemporaryConfigWithRelativeTexturePath(
        QString(), model + "/chair.dae", "Seat", {0.5f, 0.5f, 0.5f}, {}, {}, 0, 1, 0, 0);
    ASSERT_NE(temporary, nullptr);
    ASSERT_TRUE(table()->containsTemporaryConfigs());
    provider.FlushColladaTemporaryConfigs(table(), {{"Seat", temporary}, {"none", nullptr}});
    EXPECT_FALSE(table()->containsTemporaryConfigs());
}

TEST(LibDataMaterialMappings, TranslatesRefsAndMergesMappings)
{
    fw::LogCapture log;
    LibDataMaterialMappings m(static_cast<const fw::Dictionary*>(nullptr), "test");
    m.AddEntry("wood_01", "Frame", -150);
    m.AddEntry("wood_01", "Legs", -151);
    m.AddEntry("cloth", "Frame", -160);
    m.AddEntry("steel", "Feet", 42);
    EXPECT_TRUE(log.contains("input is config id!"));
    struct Case {
        const char* imported;
        bool contained;
        const char* translated;
    } cases[] = {{"wood_01", true, "Frame"}, {"cloth", true, "Frame"}, {"steel", true, "Feet"}, {"glass", false, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.Contains(c.imported), c.contained) << c.imported;
        EXPECT_EQ(m.Translate(c.imported), c.translated ? QString(c.translated) : QString()) << c.imported;
    }
    EXPECT_TRUE(log.contains("couldn't translate"));
    EXPECT_EQ(m.GetRefForTranslatedMNN("Frame"), -160) << "the last entry wins";
    EXPECT_EQ(m.GetRefForTranslatedMNN("Feet"), 42);
    LibDataMaterialMappings::NotFoundInfo info;
    EXPECT_EQ(m.GetRefForTranslatedMNN("Top", &info), 0) << "no entry is no ref";
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(info.mappings, &m);
    EXPECT_EQ(m.GetMConfigIDMapping_(), nullptr);
    EXPECT_TRUE(log.contains("NO_LIB_DATA_MAPPINGS"));

    // Merging: none onto none stays none; none onto a mapping keeps it; a mapping onto none is copied.
    LibDataMaterialMappings none(std::nullopt, "a");
    none += LibDataMaterialMappings(std::nullopt, "b");
    EXPECT_FALSE(none.HasMConfigIDMapping());
    auto dictionary = fw::make<fw::Dictionary>();
    dictionary->setObject(fw::Value(QString("1010")), "Frame");
    LibDataMaterialMappings withMapping(dictionary.get(), "c");
    withMapping += none;
    ASSERT_TRUE(withMapping.HasMConfigIDMapping());
    EXPECT_EQ(*withMapping.GetMConfigIDMapping_(), (LibDataMaterialMappings::IDMapping{{"Frame", "1010"}}));
    none += withMapping;
    ASSERT_TRUE(none.HasMConfigIDMapping());
    LibDataMaterialMappings other(LibDataMaterialMappings::IDMapping{{"Frame", "1011"}, {"Legs", "1012"}}, "d");
    other.AddEntry("x", "Legs", -170);
    withMapping += other;
    EXPECT_EQ(*withMapping.GetMConfigIDMapping_(),
              (LibDataMaterialMappings::IDMapping{{"Frame", "1011"}, {"Legs", "1012"}}));
    EXPECT_EQ(withMapping.GetRefForTranslatedMNN("Legs"), -170);
    EXPECT_EQ(withMapping.Pairs().size(), 1u);

    // A copy is independent of its source; assignment keeps the label.
    LibDataMaterialMappings copy(withMapping);
    copy += LibDataMaterialMappings(LibDataMaterialMappings::IDMapping{{"Seat", "1013"}}, "e");
    EXPECT_EQ(withMapping.GetMConfigIDMapping_()->size(), 2);
    EXPECT_EQ(copy.GetMConfigIDMapping_()->size(), 3);
    LibDataMaterialMappings assigned(std::nullopt, "kept");
    assigned = m;
    EXPECT_EQ(assigned.AllocationCall(), "kept");
    EXPECT_EQ(assigned.Pairs().size(), 4u);
    EXPECT_FALSE(assigned.HasMConfigIDMapping());
}

TEST_F(MaterialTableTest, MappingLookUpsReadTheImportedModelsTable)
{
    LibDataMaterialMappings m(LibDataMaterialMappings::IDMapping{{"Frame", "1010"}}, "test");
    m.AddEntry("wood_01", "Frame", -150);
    EXPECT_TRUE(provider.MappingsContain(&m, "wood_01"));
    EXPECT_FALSE(provider.MappingsContain(&m, "glass"));
    EXPECT_EQ(provider.TranslateName(&m, "wood_01"), "Frame");
    EXPECT_EQ(provider.RefForTranslatedName(&m, "Frame"), -150);
    EXPECT_TRUE(provider.HasMConfigIDMappings(&m));
    EXPECT_EQ(provider.MConfigIDMapping(&m, "Frame"), "1010");
    EXPECT_TRUE(provider.MConfigIDMapping(&m, "Legs").isEmpty());
    LibDataMaterialMappings none(std::nullopt, "none");
    EXPECT_FALSE(provider.HasMConfigIDMappings(&none));
    EXPECT_TRUE(provider.MConfigIDMapping(&none, "Frame").isEmpty());
    EXPECT_FALSE(provider.MappingsContain(nullptr, "wood_01"));
    EXPECT_EQ(provider.RefForTranslatedName(nullptr, "Frame"), 0);
}

TEST_F(MaterialTableTest, AConfigurationCarriedToTheSceneStaysIn3DUseUntilTheCarrierGoes)
{
    MConfig* c = addConfig("Brick", "Textures:Bricks/Brick1.png");
    const int retains = c->retainCount();
    {
        MConfigIn3DUse held(c);
        EXPECT_EQ(held.get(), c);
        EXPECT_EQ(c->useCount3D(), 1);
        EXPECT_EQ(c->retainCount(), retains + 1);
        ASSERT_EQ(cache()->prototypes().size(), 1u) << "its texture is held in the cache meanwhile";
        MConfigIn3DUse none(nullptr);
    }
    EXPECT_EQ(c->useCount3D(), 0);
    EXPECT_EQ(c->retainCount(), retains);
    EXPECT_TRUE(cache()->prototypes().empty());
}
