// The materials of composite cells: the document's cache of the cell templates' material
// mappings, the mapping each cell starts with, and the material fields of a cell.

#include "FurnitureFixture.h"

#include "Classes/Application/MyDocument.h"
#include "Classes/Building/Building.h"
#include "Classes/Building/Floor.h"
#include "Classes/Building/FloorItemFactory.h"
#include "Classes/Model/Composite.h"
#include "Classes/Model/FurnitureSeams.h"
#include "Classes/Transactions/AccessorFloor.h"

#include <map>

namespace {
// The library's material mappings of cell templates, as a table; notes every instance asked for.
struct TemplateMaterialsTable final : ICompositeTemplateMaterials {
    // Template path to pairs of material name and material id.
    std::map<QString, std::vector<std::pair<QString, QString>>> table;
    // Paths in the order asked, repeats included, so an answer from the cache shows as no new
    // entry.
    QStringList asked;
    DocumentHandle* document = nullptr;
    fw::Ref<fw::Dictionary> mconfigIDMappingForIncompletePath(const QString& path, DocumentHandle* d) override
    {
        asked << path;
        document = d;
        auto m = fw::make<fw::Dictionary>();
        // For an unknown path operator[] adds an empty entry, so the answer is an empty dictionary
        // and not null.
        for (const auto& [name, id] : table[path])
            m->setObject(fw::Value(id), name);
        return m;
    }
};

// Two doors and a drawer that chose its own front.
const QString kMaterialFront =
    "type=front * unique=1+splitMode=1+pos={0, 0}+size={1, 1}"
    " # unique=2+incompletePath=Models:Door.xml+pos={0, 0}+size={0.5, 1}"
    " # unique=3+splitMode=2+pos={0.5, 0}+size={0.5, 1}"
    " # unique=4+incompletePath=Models:Drawer.xml+mconfig_id_front=99+pos={0.5, 0}+size={0.5, 0.5}"
    " # unique=5+incompletePath=Models:Door.xml+pos={0.5, 0.5}+size={0.5, 0.5} *  * 1#2,3;3#4,5";

// Gives each test a new document and puts the table in the place of the library's material
// mappings. Door and drawer both have a front, with different ids, so a mix-up of templates shows.
struct CompositeMaterials : ::testing::Test {
    void SetUp() override
    {
        doc = fw::make<MyDocument>();
        doc->init();
        materials.table["Models:Door.xml"] = {{"front", "11"}, {"handle", "12"}};
        materials.table["Models:Drawer.xml"] = {{"front", "21"}, {"*rail", "22"}};
        // The tests count requests from here, apart from anything asked while the document was set
        // up.
        materials.asked.clear();
    }
    using Mapping = std::map<QString, QString>;
    // Copies into a sorted map, so comparisons do not depend on the dictionary's order. Null and
    // empty both give an empty map; a test that has to tell them apart must look at the pointer.
    static Mapping mappingOf(const fw::Dictionary* d)
    {
        Mapping m;
        if (d)
            for (const auto& [name, id] : *d)
                m[name] = id.toString();
        return m;
    }

    fw::LogCapture log;
    furniture_test::Library library;
    TemplateMaterialsTable materials;
    // Must stay below materials, whose address it takes, and above doc. Members go in reverse
    // order: doc gives up its reference first, then the scope ends, and the table goes after both.
    fw::Seam<ICompositeTemplateMaterials>::Scope scope{&materials};
    fw::Ref<MyDocument> doc;
};
}  // namespace

TEST_F(CompositeMaterials, TheDocumentsCacheAsksTheLibraryOncePerPath)
{
    CompositeMConfigIDMappingCache* cache = CompositeMConfigIDMappingCache::forDocument(doc.get());
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache, doc->compositeMConfigIDMappingCache());
    EXPECT_EQ(mappingOf(cache->mconfigIDMappingForIncompletePath("Models:Door.xml")), (Mapping{{"front", "11"}, {"handle", "12"}}));
    EXPECT_EQ(materials.document, doc.get());
    // Asked a second time on purpose: the list checked below still holds the door once.
    cache->mconfigIDMappingForIncompletePath("Models:Door.xml");
    // No path, no instance; a path without materials is remembered as such.
    EXPECT_EQ(cache->mconfigIDMappingForIncompletePath("")->count(), 0);
    EXPECT_EQ(cache->mconfigIDMappingForIncompletePath("Models:NoSuch.xml")->count(), 0);
    cache->mconfigIDMappingForIncompletePath("Models:NoSuch.xml");
    EXPECT_EQ(materials.asked, QStringList({"Models:Door.xml", "Models:NoSuch.xml"}));

    // Another document keeps its own; no document has none.
    auto other = fw::make<MyDocument>();
    other->init();
    CompositeMConfigIDMappingCache* second = CompositeMConfigIDMappingCache::forDocument(other.get());
    ASSERT_TRUE(second);
    EXPECT_NE(second, cache);
    // The second document's cache starts empty, so the door is asked for again and becomes the
    // third entry of the list.
    second->mconfigIDMappingForIncompletePath("Models:Door.xml");
    EXPECT_EQ(materials.asked.count("Models:Door.xml"), 2);
    EXPECT_EQ(CompositeMConfigIDMappingCache::forDocument(nullptr), nullptr);
    // A cache that belongs to no document answers with an empty dictionary and asks for nothing,
    // so the list stays at three.
    CompositeMConfigIDMappingCache none;
    EXPECT_EQ(none.mconfigIDMappingForIncompletePath("Models:Door.xml")->count(), 0);
    EXPECT_EQ(materials.asked.size(), 3);
}

TEST_F(CompositeMaterials, CellsStartWithTheMaterialsOfTheirTemplates)
{
    // There is no furniture, but the document is enough for the cells to get their templates'
    // materials through its cache.
    auto c = fw::make<MutableComposite>(nullptr, doc.get());
    c->resetWithCompositeString(kMaterialFront);
    ASSERT_TRUE(c->leafByUnique("5"));
    struct Case {
        const char* unique;
        Mapping expected;
    };
    // Without a furniture whose materials were chosen, a cell shows its template's.
    const std::vector<Case> cases = {{"2", {{"front", "11"}, {"handle", "12"}}},
                                     {"4", {{"front", "21"}, {"*rail", "22"}}},
                                     {"5", {{"front", "11"}, {"handle", "12"}}}};
    // Cell 4 has mconfig_id_front=99 in the string, yet its mapping shows the template's 21. Ids
    // in the string win only when the furniture says that its materials were chosen, as in the
    // next test.
    for (const Case& k : cases)
        EXPECT_EQ(mappingOf(c->leafByUnique(k.unique)->mconfigIDMapping()), k.expected) << k.unique;
    // The root has no incompletePath, so there is no template to take materials from.
    EXPECT_EQ(mappingOf(c->allHierarchies().front()->element()->mconfigIDMapping()), Mapping());
    // 2 and 5 share the door template, so three leaves cost two requests.
    EXPECT_EQ(materials.asked, QStringList({"Models:Door.xml", "Models:Drawer.xml"}));
    // Each cell holds a copy of its own.
    c->leafByUnique("2")->mconfigIDMapping()->setObject(fw::Value(QString("7")), "front");
    // The change in cell 2 must reach neither cell 5 nor the cached mapping; otherwise cells read
    // later would start with 7.
    EXPECT_EQ(c->leafByUnique("5")->mconfigIDMapping()->objectForKey("front").toString(), "11");
    EXPECT_EQ(CompositeMConfigIDMappingCache::forDocument(doc.get())
                  ->mconfigIDMappingForIncompletePath("Models:Door.xml")->objectForKey("front").toString(), "11");

    // A front of no document (a side-view sketch) has no materials and asks for none.
    auto loose = fw::make<MutableComposite>(nullptr, nullptr);
    loose->resetWithCompositeString(kMaterialFront);
    EXPECT_EQ(loose->leafByUnique("2")->mconfigIDMapping()->count(), 0);
    EXPECT_EQ(materials.asked.size(), 2);
}

TEST_F(CompositeMaterials, AFrontWhoseMaterialsWereChosenIsReadWithTheChoices)
{
    Floor* floor = doc->building()->selectedFloor();
    ASSERT_TRUE(floor);
    Furniture* f = nullptr;
    {
        // The factory needs an accessor. The inner block ends it before the composite is read and
        // checked.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        auto p = fw::make<fw::Dictionary>();
        p->setObject(fw::Value(kMaterialFront), "compositeString");
        // This flag makes the difference from the test before, which reads the same string without
        // a furniture: now the ids in the string win over those of the templates.
        p->setObject(fw::Value(true), "compositeMConfigMappingWasInitialized");
        f = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Cupboard.xml", p.get(), "Cupboard", {100, 100}, nullptr, false, false, nullptr, nullptr, a));
        ASSERT_TRUE(f);
        f->ensureCompositePropertiesExist();
    }
    MutableComposite* c = f->getComposite();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->document(), doc.get());
    // The choice 99 replaces the template's 21. The string says nothing about the rail, so 22
    // stays.
    EXPECT_EQ(mappingOf(c->leafByUnique("4")->mconfigIDMapping()), (Mapping{{"front", "99"}, {"*rail", "22"}}));
    EXPECT_EQ(mappingOf(c->leafByUnique("2")->mconfigIDMapping()), (Mapping{{"front", "11"}, {"handle", "12"}}));
}

TEST_F(CompositeMaterials, ACellsMaterialFieldsComeFromItsTemplateAndKeepItsChoice)
{
    // The fields are built from the attributes in these template files, so both are written before
    // a cell is asked for its fields.
    library.write("Door.xml", R"(<model><attributes>
    <attribute name="width" defaultvalue="60" min="20" max="120" editor="SliderFloat"/>
    <attribute name="shelves" defaultvalue="2" min="1" max="6" editor="SliderInt"/>
  </attributes></model>)");
    library.write("Drawer.xml", R"(<model><attributes>
    <attribute name="width" defaultvalue="60" min="20" max="120" editor="SliderFloat"/></attributes></model>)");
    auto c = fw::make<MutableComposite>(nullptr, doc.get());
    c->resetWithCompositeString(kMaterialFront);

    MutableCompositeElement* door = c->leafByUnique("2");
    // Returns whether the fields changed: true for the first build, false for the repeat further
    // down.
    ASSERT_TRUE(door->resetUIProperties());
    fw::Dictionary* ui = door->userInterfaceProperties();
    for (const char* key : {"materialTopic", "mconfig_id_front", "mconfig_id_handle"})
        EXPECT_TRUE(ui->containsKey(key)) << key;
    fw::Dictionary* front = ui->objectForKey("mconfig_id_front").toDictionary();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->objectForKey("editorClass").toString(), "MConfigEditor");
    // The field names the property it stands for, which has the same key as the field itself.
    EXPECT_EQ(front->objectForKey("materialNodeKey").toString(), "mconfig_id_front");
    // The string gives the door no material ids; 12 came from the template's mapping and was put
    // into the properties.
    EXPECT_EQ(door->properties()->objectForKey("mconfig_id_handle").toString(), "12");
    const QStringList order = door->uiPropertiesSortOrder();
    // shelves follows directly although the template declares width before it, so a cell's width
    // does not take a place among its first fields.
    EXPECT_EQ(order.mid(0, 2), QStringList({"incompletePath", "shelves"}));
    EXPECT_TRUE(order.contains("materialTopic") && order.contains("mconfig_id_front") && order.contains("mconfig_id_handle"));
    EXPECT_FALSE(door->resetUIProperties());  // the same fields again: nothing to do
    // The material fields reach the string, so they are read back.
    EXPECT_TRUE(c->compositeString().contains("mconfig_id_handle=12"));

    // The drawer keeps the front it chose; its internal rail gets a value but no field.
    MutableCompositeElement* drawer = c->leafByUnique("4");
    // Until this call the mapping of cell 4 holds the template's 21 while its property says 99.
    // The property wins, and the mapping is brought into line with it.
    ASSERT_TRUE(drawer->resetUIProperties());
    EXPECT_EQ(drawer->properties()->objectForKey("mconfig_id_front").toString(), "99");
    EXPECT_EQ(drawer->mconfigIDMapping()->objectForKey("front").toString(), "99");
    // A name that begins with an asterisk still gets its value, 22, in the properties, but nothing
    // to edit it with.
    EXPECT_EQ(drawer->properties()->objectForKey("mconfig_id_*rail").toString(), "22");
    EXPECT_TRUE(drawer->userInterfaceProperties()->containsKey("mconfig_id_front"));
    EXPECT_FALSE(drawer->userInterfaceProperties()->containsKey("mconfig_id_*rail"));
    EXPECT_FALSE(drawer->resetUIProperties());
}
