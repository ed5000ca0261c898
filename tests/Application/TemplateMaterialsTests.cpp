// Template objects read the document's material table: a reference's configuration, whether a
// configuration is transparent, the building's brick material.
#include "DocumentFixture.h"

#include "Classes/Building/Building.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Model/TemplateObjectSeams.h"

#include "Platform/Core/Seam.h"

namespace {
// Puts a test material into the document's table and returns what the table's addConfig gives, so
// the caller can assert on it. The id and the ref are separate keys: lookups below go in by ref
// "-880001" and expect the id "880001" back. Apart from those keys and the name built from the id,
// opacity is what varies between calls.
MConfig* addConfig(MyDocument& doc, const QString& id, const QString& ref, float opacity)
{
    auto c = fw::make<MConfig>();
    c->initWithConfigID(id, ref, "Glass " + id, false, QString(), 0.5f, 0.5f, 0.5f, true, 1, 0, fw::Point(0, 0), 0, 1,
                        opacity, 0, {"Test"}, 0, &doc);
    return doc.materialConfig()->addConfig(c);
}
}  // namespace

TEST_F(DocumentTest, TemplateObjectsReadTheDocumentsMaterialTable)
{
    fw::Ref<MyDocument> doc = makeNewDocument();
    ASSERT_TRUE(addConfig(*doc, "880001", "-880001", 0.3f));
    ASSERT_TRUE(addConfig(*doc, "880002", "-880002", 1));
    ITemplateMaterials& materials = fw::Seam<ITemplateMaterials>::get();
    EXPECT_EQ(materials.configIDForRef(doc.get(), "-880001"), "880001");
    EXPECT_EQ(materials.configIDForRef(doc.get(), "-880002"), "880002");
    struct Case {
        const char* id;
        std::optional<bool> transparent;
    };
    // Opacity 0.3 must answer true and opacity 1 false. The id 880999 was not added, so it must
    // give nullopt, which keeps "unknown" apart from "opaque".
    const Case cases[] = {{"880001", true}, {"880002", false}, {"880999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(materials.isTransparent(doc.get(), c.id), c.transparent);
    }
    EXPECT_FALSE(materials.brickConfigID(doc.get()).isEmpty());
    // Compared with the building's own answer, so the test does not depend on a particular brick
    // id.
    EXPECT_EQ(materials.brickConfigID(doc.get()), doc->building()->brickConfigID());
    // The "none" material of the reveals is in every new document's table.
    const QString none = materials.configIDForRef(doc.get(), "-1");
    // These two assertions stop the test before the next line would dereference a missing
    // configuration.
    ASSERT_FALSE(none.isEmpty());
    ASSERT_TRUE(doc->materialConfig()->configForID(none));
    EXPECT_EQ(doc->materialConfig()->configForID(none)->ref(), "-1");
    // Without a document nothing is answered.
    EXPECT_TRUE(materials.configIDForRef(nullptr, "-1").isEmpty());
    EXPECT_EQ(materials.isTransparent(nullptr, "880001"), std::nullopt);
}
