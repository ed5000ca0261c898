// Effects and their shading techniques become the configurations the material nodes carry;
// texture names are found beside the model without regard to case.

#include "ColladaFixture.h"
#include "Classes/3D/Importers/Collada/ColladaMaterials.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Platform/Core/Seam.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what the reader asks of the material table; each configuration is a distinct address.
struct RecordingConfigs : IColladaMaterialConfigs {
    // The arguments of one call, copied so that they can be checked after the read is over. The
    // table pointer and the second string of the call are not kept.
    struct Made {
        QString texture, name;
        RGBA diffuse, ambient, specular;
        float shininess, opacity;
    };
    std::vector<Made> made;
    // Each entry is its own allocation, so an address handed out stays valid and distinct while
    // the vector grows. They are freed with the recorder, which must therefore outlive every use
    // of the configurations.
    std::vector<std::unique_ptr<char>> configs;
    MConfig* AddTemporaryConfig(MaterialConfig*, const QString& texture, const QString&, const QString& name, const RGBA& d,
                                const RGBA& a, const RGBA& s, float shininess, float opacity) override
    {
        // The values have to follow the member order of Made. Three of them are colours and two
        // are floats, so a swap would compile and only mix up the results.
        made.push_back({texture, name, d, a, s, shininess, opacity});
        configs.push_back(std::make_unique<char>());
        // The pointer serves as an identity only. It points at a single char and must not be read
        // as a configuration.
        return reinterpret_cast<MConfig*>(configs.back().get());
    }
    // Null for every name means that no existing configuration is found, so the reader goes on to
    // ask for a temporary one, and that request is what gets recorded.
    MConfig* ConfigForMaterialName(MaterialConfig*, const QString&) override { return nullptr; }
};

// One triangle bound to material "m" whose effect has the given common-profile content.
QByteArray materialDocument(const QByteArray& profile, const QByteArray& images = "", const QByteArray& otherProfiles = "")
{
    // The binding runs in steps: the triangles name "sym", the node binds "sym" to "#m", material
    // "m" instances "#e", and the effect holds the profile. Other profiles are written before the
    // common one, so a reader that took the first profile it met would be found out.
    return ColladaTest::meshDocument(
        ColladaTest::positions("0 0 0 1 0 0 0 1 0", 3) +
            "<triangles count=\"1\" material=\"sym\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles>",
        "",
        "<library_images>" + images + "</library_images><library_materials><material id=\"m\"><instance_effect url=\"#e\"/>"
        "</material></library_materials><library_effects><effect id=\"e\">" + otherProfiles + "<profile_COMMON>" + profile +
            "</profile_COMMON></effect></library_effects>",
        "<bind_material><technique_common><instance_material symbol=\"sym\" target=\"#m\"/></technique_common></bind_material>");
}

// The member order matters: the scope takes the recorder's address, so the recorder is declared
// first and destroyed after it.
struct MaterialFixture {
    RecordingConfigs configs;
    // While this lives, the reader's requests for configurations reach the recorder, so a document
    // has to be read through a living fixture.
    fw::Seam<IColladaMaterialConfigs>::Scope scope{&configs};
    UpdateSceneObjectParams params{0, nullptr, true, nullptr};
    // The path gives the folder in which textures are looked for. The document itself comes from
    // memory, so the file at that path need not exist.
    ColladaTest::ReadResult Read(const QByteArray& xml, const QString& path = QStringLiteral("/tmp/model.dae"))
    {
        fw::Ref<fw::XMLDocument> d = fw::XMLDocument::documentWithData(xml);
        ColladaTest::ReadResult r;
        // A fresh map for every read, so configurations shared within one document are not carried
        // over to the next.
        std::map<QString, MConfig*> temporary;
        try {
            // If the reader throws, the reset never happens and the tree stays empty, so look at
            // the failed flag before using it.
            r.tree.reset(ModelImporter_Collada::Read(d.get(), path, &params, temporary));
        } catch (const pilException& e) {
            // Only the message is taken over, not the type, so the failing rows in this fixture
            // are compared by text. Exceptions of other kinds pass through to the test runner.
            r.failed = true;
            r.message = e.GetMessage();
        }
        return r;
    }
};

// Where a technique gives no value, the expected result is white diffuse, zero specular, shininess
// 0 and opacity 1. Each row changes a single property, or shows that a property is ignored for
// that shading kind.
TEST(ColladaMaterials, TechniquesGiveTheirValuesToTemporaryConfigurations)
{
    using RGBA = IColladaMaterialConfigs::RGBA;
    struct Case {
        const char* what;
        QByteArray technique;
        RGBA diffuse, specular;
        // Opacity is one minus the transparency: 0.25 gives 0.75. Beside an opaque black
        // transparent colour the same 0.25 is disregarded and the opacity stays 1.
        float shininess, opacity;
    } cases[] = {
        {"lambert", "<lambert><diffuse><color>0.5 0.5 0.5 1</color></diffuse></lambert>", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, 0, 1},
        {"transparency", "<phong><transparency><float>0.25</float></transparency></phong>", {1, 1, 1, 1}, {0, 0, 0, 0}, 0, 0.75f},
        {"opaque black transparent",
         "<lambert><transparent><color>0 0 0 1</color></transparent><transparency><float>0.25</float></transparency></lambert>",
         {1, 1, 1, 1}, {0, 0, 0, 0}, 0, 1},
        {"blinn", "<blinn><specular><color>1 0 0 1</color></specular><shininess><float>20</float></shininess></blinn>",
         {1, 1, 1, 1}, {1, 0, 0, 1}, 20, 1},
        {"lambert reads no specular", "<lambert><specular><color>1 0 0 1</color></specular></lambert>", {1, 1, 1, 1}, {0, 0, 0, 0}, 0, 1},
        {"constant keeps its initial values", "<constant><diffuse><color>0 0 0 1</color></diffuse></constant>", {1, 1, 1, 1},
         {0, 0, 0, 0}, 0, 1},
        {"a diffuse param keeps white", "<phong><diffuse><param ref=\"x\"/></diffuse></phong>", {1, 1, 1, 1}, {0, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        // A new fixture for each row starts with an empty record, so the count of one below
        // belongs to this row alone.
        MaterialFixture f;
        auto r = f.Read(materialDocument("<technique sid=\"t\">" + c.technique + "</technique>"));
        ASSERT_FALSE(r.failed) << c.what << ": " << r.message.toStdString();
        // Must stop the test when nothing was recorded, since the next line takes the first entry.
        ASSERT_EQ(f.configs.made.size(), 1u) << c.what;
        const auto& m = f.configs.made[0];
        EXPECT_EQ(m.name, QStringLiteral("m")) << c.what;  // shown by its id; the meshes know it as "sym#m"
        EXPECT_EQ(m.diffuse, c.diffuse) << c.what;
        EXPECT_EQ(m.specular, c.specular) << c.what;
        // No row writes an ambient colour, so it has to stay at zero everywhere.
        EXPECT_EQ(m.ambient, (RGBA{0, 0, 0, 0})) << c.what;
        EXPECT_EQ(m.shininess, c.shininess) << c.what;
        EXPECT_FLOAT_EQ(m.opacity, c.opacity) << c.what;
        EXPECT_EQ(ColladaTest::factsOf(r.tree.get()).materials, (std::set<QString>{"sym#m"})) << c.what;
    }
}

// The three techniques differ by colour: blue in the GLSL profile, then red and green in the
// common one. Green shows that the other profile is left out and that the later technique replaces
// the earlier.
TEST(ColladaMaterials, OnlyTheCommonProfilesLaterTechniqueCounts)
{
    MaterialFixture f;
    auto r = f.Read(materialDocument("<technique><lambert><diffuse><color>1 0 0 1</color></diffuse></lambert></technique>"
                                     "<technique><lambert><diffuse><color>0 1 0 1</color></diffuse></lambert></technique>",
                                     "", "<profile_GLSL><technique><lambert><diffuse><color>0 0 1 1</color></diffuse></lambert></technique></profile_GLSL>"));
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(f.configs.made.size(), 1u);
    EXPECT_EQ(f.configs.made[0].diffuse, (IColladaMaterialConfigs::RGBA{0, 1, 0, 1}));
}

// In the first row the texture has no texcoord, in the second the diffuse element holds neither a
// colour, a texture nor a param. The third shows that an emission colour is checked too, although
// no configuration receives it.
TEST(ColladaMaterials, MalformedTechniquesFailTheLoad)
{
    struct Case {
        QByteArray technique;
        const char* message;
    } cases[] = {
        {"<phong><diffuse><texture texture=\"s\"/></diffuse></phong>", "Attribute missing in texture element"},
        {"<phong><diffuse><image/></diffuse></phong>", "Missing element in common_color_or_texture_type"},
        {"<phong><emission><color>1 1 1</color></emission></phong>", "Color element must have 4 components"},
    };
    for (const Case& c : cases) {
        MaterialFixture f;
        // A read that does not fail leaves the message empty, so comparing the text also proves
        // that the load failed.
        EXPECT_EQ(f.Read(materialDocument("<technique>" + c.technique + "</technique>")).message, QString::fromLatin1(c.message));
    }
}

// The texture chain: diffuse texture -> sampler -> surface -> image.
QByteArray texturedProfile()
{
    // Each link names the next: the texture asks for "samp", the sampler for "surf", the surface
    // for "img". The caller has to supply an image with the id "img" to complete the chain.
    return "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
           "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
           "<technique><phong><diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse></phong></technique>";
}

TEST(ColladaMaterials, TexturesAreFoundWithoutRegardToCaseAndMayBeMissing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Maps");
    QFile tex(dir.filePath("Maps/Wood.PNG"));
    ASSERT_TRUE(tex.open(QIODevice::WriteOnly));
    tex.write("png");
    // Closed before the reads, so that the file is complete on disk when the reader looks for it.
    tex.close();
    // The model is never written. Its path only tells the reader which folder to search.
    const QString model = dir.filePath("MODEL.DAE");
    struct Case {
        QByteArray written;
        // The spelling on disk wins over the one in the document: "./maps/wood.png" becomes
        // "Maps/Wood.PNG" and stays relative, while a file URL becomes an absolute path. A name
        // without a match comes back as it was written.
        QString found;
    } cases[] = {
        {"./maps/wood.png", "Maps/Wood.PNG"},
        {"Maps/Wood.PNG", "Maps/Wood.PNG"},
        {"file://" + QFile::encodeName(dir.filePath("MAPS/WOOD.png")), dir.filePath("Maps/Wood.PNG")},
        {"missing.jpg", "missing.jpg"},
    };
    for (const Case& c : cases) {
        MaterialFixture f;
        auto r = f.Read(materialDocument(texturedProfile(), "<image id=\"img\"><init_from>" + c.written + "</init_from></image>"), model);
        ASSERT_FALSE(r.failed) << r.message.toStdString();
        ASSERT_EQ(f.configs.made.size(), 1u);
        EXPECT_EQ(f.configs.made[0].texture, c.found) << c.written.constData();
        // The mesh has to arrive even when its texture is missing.
        EXPECT_EQ(ColladaTest::factsOf(r.tree.get()).Triangles(), 1u);
    }
}

// In 1.4.1 the path is the text of init_from itself, in 1.5.0 it is the text of a ref child. Bare
// text in a 1.5.0 document and embedded hex data both give an empty path and not a failure.
TEST(ColladaMaterials, ImagePathsFollowTheDocumentsVersion)
{
    struct Case {
        const char* version;
        QByteArray image;
        QString path;
    } cases[] = {
        {"1.4.1", "<init_from>a.png</init_from>", "a.png"},
        {"1.5.0", "<init_from>a.png</init_from>", ""},
        {"1.5.0", "<init_from><ref>a.png</ref></init_from>", "a.png"},
        {"1.5.0", "<init_from><hex format=\"PNG\">00</hex></init_from>", ""},
    };
    for (const Case& c : cases) {
        MaterialFixture f;
        QByteArray xml = materialDocument(texturedProfile(), "<image id=\"img\">" + c.image + "</image>");
        // Works only as long as the fixture's document carries exactly this version text;
        // otherwise nothing is replaced and the 1.5.0 rows are read as 1.4.1. For the first row
        // the replacement changes nothing.
        xml.replace("version=\"1.4.1\"", QByteArray("version=\"") + c.version + "\"");
        auto r = f.Read(xml);
        ASSERT_FALSE(r.failed) << r.message.toStdString();
        // The configuration is made even when the path comes out empty.
        ASSERT_EQ(f.configs.made.size(), 1u);
        EXPECT_EQ(f.configs.made[0].texture, c.path) << c.image.constData();
    }
}

// One configuration serves both uses, because both bindings give the same symbol and target.
TEST(ColladaMaterials, MaterialsOfOneNameShareOneConfiguration)
{
    MaterialFixture f;
    QByteArray xml = materialDocument("<technique><lambert/></technique>");
    // A second node places the same geometry with the same binding.
    xml.replace("</node>", "</node><node><instance_geometry url=\"#g\"><bind_material><technique_common><instance_material "
                           "symbol=\"sym\" target=\"#m\"/></technique_common></bind_material></instance_geometry></node>");
    auto r = f.Read(xml);
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(f.configs.made.size(), 1u);
    // Two triangles prove that the second node was really placed. Without this, a single
    // configuration could also mean that the node was lost.
    EXPECT_EQ(ColladaTest::factsOf(r.tree.get()).Triangles(), 2u);
}

}  // namespace
