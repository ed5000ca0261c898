// The shipped library's front cells: the material mapping of a model instance of a cell's
// template, as the document's cache of composite cell materials takes it.
#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Transactions/AccessorFloor.h"
#include "Classes/Materials/CompositeTemplateMaterials.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/FurnitureSeams.h"

#include "Platform/Core/Log.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Copies the dictionary into a sorted map with each id as text, so two mappings compare by content
// with == and their names come out in a fixed order. A null dictionary gives an empty map, the
// same result as a dictionary without entries.
std::map<QString, QString> mappingOf(const fw::Dictionary* d)
{
    std::map<QString, QString> m;
    if (d)
        for (const auto& [name, id] : *d)
            m[name] = id.toString();
    return m;
}
}  // namespace

TEST(CompositeCellMaterials, AFrontTemplatesInstanceGivesItsMaterialNames)
{
    fw::LogCapture quiet;
    auto doc = fw::make<MyDocument>();
    doc->init();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    ICompositeTemplateMaterials& library = libraryCompositeTemplateMaterials();
    struct Case {
        const char* path;
        std::vector<QString> names;
    };
    // Names are listed in sorted order because they are compared with the keys of a std::map:
    // "Front" before "Handle". The last two paths, an unknown template and an empty path, expect
    // no names.
    const std::vector<Case> cases = {{"Models:Bedroom/Components/WardrobeFront_Panel.xml", {"Front", "Handle"}},
                                     {"Models:Bedroom/Components/WardrobeFront_Mirror.xml", {"Front", "Mirror"}},
                                     {"Models:NoSuchFront.xml", {}},
                                     {"", {}}};
    for (const Case& c : cases) {
        // The returned owner is a temporary that lives until the end of this statement, so the raw
        // pointer stays valid while mappingOf copies from it.
        const auto m = mappingOf(library.mconfigIDMappingForIncompletePath(c.path, doc.get()).get());
        std::vector<QString> names;
        for (const auto& [name, id] : m) {
            names.push_back(name);
            EXPECT_FALSE(id.isEmpty()) << c.path << " " << name.toStdString();
        }
        EXPECT_EQ(names, c.names) << c.path;
    }

    // A wardrobe of the library: each front cell starts with its template's materials, which
    // the document keeps by path.
    Floor* floor = doc->building()->selectedFloor();
    ASSERT_TRUE(floor);
    Furniture* wardrobe = nullptr;
    {
        // The accessor is scoped to this block, so it is gone before the checks below read the
        // wardrobe.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        wardrobe = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Bedroom/Wardrobe_Fronts.xml", nullptr, "Wardrobe", {60, 40}, nullptr, false, false, nullptr, nullptr, a));
        ASSERT_TRUE(wardrobe);
        // Runs before getComposite() below, whose result is asserted non-null.
        wardrobe->ensureCompositePropertiesExist();
    }
    MutableComposite* composite = wardrobe->getComposite();
    ASSERT_TRUE(composite);
    MutableCompositeElement* panel = composite->leafByUnique("2");
    ASSERT_TRUE(panel);
    CompositeMConfigIDMappingCache* cache = CompositeMConfigIDMappingCache::forDocument(doc.get());
    ASSERT_TRUE(cache);
    const auto kept = mappingOf(cache->mconfigIDMappingForIncompletePath(panel->incompletePath()));
    // Guards the two comparisons that follow: without it, three empty mappings would agree and
    // pass.
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(mappingOf(panel->mconfigIDMapping()), kept);
    EXPECT_EQ(mappingOf(library.mconfigIDMappingForIncompletePath(panel->incompletePath(), doc.get()).get()), kept);
}
