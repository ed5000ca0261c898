// The panel editors' private copy of the building, driven directly with levels and a controller of
// the test's own over the two-storey flat: every container made per level and found by its item's
// unique, the picks mapped back, the levels' own heights, the selection's materials and pale
// substitutes (made once, given back, never saved), and the two editors' opacity tables.
#include "TwoStoreyFlatFixture.h"
#include "Classes/Building/FloorRefs.h"

#include "Classes/3D/Containers/AssemblyContainer.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Resources/FramebufferObject.h"
#include "Classes/3D/Scene/NodeImage.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/Application/AssemblyMaterialsSupport.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/RoomMaps.h"
#include "Classes/Materials/DocumentMaterialTable.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MConfigWriter.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Model/Gap.h"
#include "Classes/Model/Stair.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Model/WNCAccessorScope.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/Core/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <thread>

namespace {
// A level standing for one floor of the building, raised by an offset as an editor restacks.
class TestLevel : public fw::Object, public IDisplayingLevel {
public:
    Floor* floor = nullptr;
    float raise = 0;
    TestLevel* above = nullptr;
    TestLevel* below = nullptr;

    QString unique() const override { return floor->unique(); }
    QString sourceFloorUnique() const override { return floor->sourceFloorUnique(); }
    float stackHeightStart() const override { return floor->stackHeightStart() + raise; }
    float stackHeightSize() const override { return floor->stackHeightSize(); }
    float ceilingPanelThickness() const override { return floor->ceilingPanelThickness(); }
    bool hasFloorPanel() const override { return floor->hasFloorPanel(); }
    bool hasCeilingPanel() const override { return floor->hasCeilingPanel(); }
    bool isGroundFloor() const override { return !below; }
    bool isHighestFloor() const override { return !above; }
    IFloor* overlyingLevel() const override { return above; }
    IFloor* underlyingLevel() const override { return below; }
    quint64 indexInBuilding() const override { return floor->indexInBuilding(); }
    fw::Object* getCeilingForUnique(const QString& u, AccessorDoc& a) override { return floor->getCeilingForUnique(u, a); }
    FloorRefs& floorRefs() override { return floor->floorRefs(); }

    // As the floor lists them: a stair on every floor it reaches.
    template <class T>
    std::vector<T*> items(fw::Array* list) const
    {
        std::vector<T*> out;
        if (list)
            for (const fw::Value& v : *list)
                if (auto* t = dynamic_cast<T*>(v.toObject()))
                    out.push_back(t);
        return out;
    }
    template <class T>
    std::vector<T*> read(fw::Array* (Floor::*list)(AccessorDoc&)) const
    {
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        return items<T>((floor->*list)(*scope.get()));
    }
    template <class T>
    std::vector<T*> readRef(fw::Ref<fw::Array> (Floor::*list)(AccessorDoc&)) const
    {
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        return items<T>((floor->*list)(*scope.get()).get());
    }
    std::vector<Wall*> roomWallStubs() override { return readRef<Wall>(&Floor::getRoomWalls); }
    std::vector<Wall*> freeWallStubs() override { return readRef<Wall>(&Floor::getFreeWalls); }
    std::vector<VirtualWall*> roomVirtualWallStubs() override { return readRef<VirtualWall>(&Floor::getRoomVirtualWalls); }
    std::vector<Node*> nodeStubs() override { return read<Node>(&Floor::getNodes); }
    std::vector<Ceiling*> ceilingStubs() override { return read<Ceiling>(&Floor::getCeilings); }
    std::vector<CeilingGroup*> ceilingGroupStubs() override { return read<CeilingGroup>(&Floor::getCeilingGroups); }
    std::vector<Gap*> gapStubs() override { return read<Gap>(&Floor::getGaps); }
    std::vector<Stair*> stairStubs() override { return read<Stair>(&Floor::getFurnitures); }
    std::vector<Furniture*> furnitureStubs() override
    {
        std::vector<Furniture*> out;
        for (Furniture* f : read<Furniture>(&Floor::getFurnitures))
            if (!dynamic_cast<Stair*>(f))
                out.push_back(f);
        return out;
    }
};

class TestController : public IDisplayingController {
public:
    MyDocument* doc = nullptr;
    std::vector<IDisplayingLevel*> list;
    MyDocument* document() override { return doc; }
    std::vector<IDisplayingLevel*> levels() override { return list; }
    IDisplayingLevel* levelForUnique(const QString& u) override
    {
        for (IDisplayingLevel* l : list)
            if (l->unique() == u)
                return l;
        return nullptr;
    }
};

// The floor-properties editor's answers (a part belongs to the selection when its floor is the
// selected one), with the walls' right sides left out.
class TestDelegate : public IAssemblySelectionDelegate {
public:
    QString floorUnique;
    bool rightSides = false;
    bool on(Selectable* s) const { return s->floorUnique() == floorUnique; }
    QString selectedFloorUnique() override { return floorUnique; }
    bool wallsLeftSideIsPartOfSelection(Wall* w) override { return on(w); }
    bool wallsRightSideIsPartOfSelection(Wall* w) override { return rightSides && on(w); }
    bool wallsTopSideIsPartOfSelection(Wall* w) override { return on(w); }
    bool wallsBottomSideIsPartOfSelection(Wall* w) override { return on(w); }
    bool wallsOriginSideIsPartOfSelection(Wall* w) override { return on(w); }
    bool wallsDestinationSideIsPartOfSelection(Wall* w) override { return on(w); }
    bool nodeIsPartOfSelection(Node* n) override { return on(n); }
    bool ceilingIsPartOfSelection(Ceiling* c) override { return on(c); }
    bool gapIsPartOfSelection(Gap* g) override { return on(g); }
    bool stairIsPartOfSelection(Stair* s) override { return on(s); }
    bool furnitureIsPartOfSelection(Furniture* f) override { return on(f); }
};

// Substitutes as new flat colours of the test's table; what is given back is counted.
class TestAssemblyMaterials : public IAssemblyMaterials {
public:
    explicit TestAssemblyMaterials(ColourMaterialTable& t) : table(t) {}
    MConfig* addFlatColouredCopy(MaterialConfig*, MConfig*, float r, float g, float b, AccessorDoc*) override
    {
        const QString id = QStringLiteral("substitute-%1").arg(++made);
        table.define(id, r, g, b);
        return table.config(id);
    }
    void removeConfigs(MaterialConfig*, const std::vector<MConfig*>& configs) override
    {
        removed.insert(removed.end(), configs.begin(), configs.end());
    }
    ColourMaterialTable& table;
    int made = 0;
    std::vector<MConfig*> removed;
};

class AssemblyFixture : public TwoStoreyFlatFixture {
protected:
    void furnish(AccessorFloor& a) override
    {
        if (!furnished)
            return;
        door = static_cast<Gap*>(FloorItemFactory::createDoor({300, 200}, true, nullptr, "Door",
                                                              "Models:Doors2/Config/C_Door_Glazed_1.xml", nullptr, made.back(), a));
        window = static_cast<Gap*>(FloorItemFactory::createWindow({150, 0}, true, nullptr, "Window",
                                                                  "Models:Windows2/Config/C_Window_Simple_1.xml", nullptr,
                                                                  made.front(), a));
        sofa = furniture(a, "Models:Living/Sofa_2Seat.xml", {60, 260});
        stair = dynamic_cast<Stair*>(furniture(a, "Models:Stairs/Stair_Straight.xml", {450, 60}, true));
    }
    void SetUp() override
    {
        TwoStoreyFlatFixture::SetUp();
        if (HasFatalFailure())
            return;
        library.define("1001", 0.8f, 0.3f, 0.2f);
        library.define("1002", 0.3f, 0.6f, 0.2f);
        ObjectExt::bcPutString(doc->building(), "1002", "properties.mconfig_id_brickTexture");
        {
            AccessorFloor a(floor, AccessorReason::EditCommand, true);
            for (Wall* w : walls())
                ObjectExt::bcPutString(w, "1001", "properties.mconfig_id_leftTexture");
        }
        settle();
        ground.floor = floor;
        first.floor = upper;
        ground.above = &first;
        first.below = &ground;
        controller.doc = doc.get();
        controller.list = {&ground, &first};
        delegate.floorUnique = floor->unique();
    }
    void TearDown() override
    {
        if (assembly)
            assembly->Delete();
        TwoStoreyFlatFixture::TearDown();
    }
    template <class A>
    A* build()
    {
        A* made = A::Create(&controller);
        assembly = made;
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        made->Construct(graph, &delegate, scope.get());
        return made;
    }
    void repaint()
    {
        WNCAccessorScope scope(floor, AccessorReason::AdHocRead, false);
        assembly->UpdateMaterials(&delegate, nullptr, scope.get());
    }
    WallContainer* wallOf(Wall* w) const
    {
        return dynamic_cast<WallContainer*>(assembly->GetLineContainerForWallUnique(w->unique(), w->floorUnique()));
    }

    bool furnished = false;
    Gap* door = nullptr;
    Gap* window = nullptr;
    Furniture* sofa = nullptr;
    Stair* stair = nullptr;
    TestLevel ground, first;
    TestController controller;
    TestDelegate delegate;
    TestAssemblyMaterials substitutes{library};
    fw::Seam<IAssemblyMaterials>::Scope substitutesScope{&substitutes};
    AssemblyContainer* assembly = nullptr;
};

// The document's table as an object that ends with its last hold, as the real one does: the
// 3D-use counts of its configurations live in a block freed then. A use after that, or of a
// substitute already given back, is counted (and read from the freed block, for AddressSanitizer).
class EndingTable : public IMaterialTable {
public:
    EndingTable(IMaterialTable& inner, const std::vector<MConfig*>& givenBack) : inner(inner), givenBack(givenBack) {}
    void Retain(MConfig* c) override { inner.Retain(c); }
    void Release(MConfig* c) override { inner.Release(c); }
    QString ConfigID(MConfig* c) override { return inner.ConfigID(c); }
    QString Ref(MConfig* c) override { return inner.Ref(c); }
    QString DisplayName(MConfig* c) override { return inner.DisplayName(c); }
    void RetainIn3DUse(MConfig* c) override { use(c, 1); }
    void ReleaseIn3DUse(MConfig* c) override { use(c, -1); }
    // The colour of the inner table, on a material that names its configuration (so a node
    // gives the configuration's use back when it lets go of the material).
    SmartPointer<Material> MaterialOf(MConfig* c) override
    {
        if (!c)
            return {};
        SmartPointer<Material>& m = materials[c];
        if (!m) {
            const SmartPointer<Material> plain = inner.MaterialOf(c);
            m = SmartPointer<Material>(new Material(*plain));
            m->SetConfigRef(c);
        }
        return m;
    }
    MaterialConfig* MaterialConfigOf(DocumentHandle* d) override { return inner.MaterialConfigOf(d); }
    MConfig* ConfigForID(MaterialConfig* t, const QString& id) override { return inner.ConfigForID(t, id); }
    MConfig* ConfigForRef(MaterialConfig* t, const QString& ref) override { return inner.ConfigForRef(t, ref); }
    void FlushColladaTemporaryConfigs(MaterialConfig* t, const std::map<QString, MConfig*>& c) override { inner.FlushColladaTemporaryConfigs(t, c); }
    bool HasMaterialCache(DocumentHandle* d) override { return inner.HasMaterialCache(d); }
    unsigned int TextureIdForIncompletePath(DocumentHandle* d, const QString& p, bool g) override { return inner.TextureIdForIncompletePath(d, p, g); }
    QString MConfigIDMapping(LibDataMaterialMappings* m, const QString& n) override { return inner.MConfigIDMapping(m, n); }
    bool MappingsContain(LibDataMaterialMappings* m, const QString& n) override { return inner.MappingsContain(m, n); }
    QString TranslateName(LibDataMaterialMappings* m, const QString& n) override { return inner.TranslateName(m, n); }
    int RefForTranslatedName(LibDataMaterialMappings* m, const QString& t) override { return inner.RefForTranslatedName(m, t); }
    bool HasMConfigIDMappings(LibDataMaterialMappings* m) override { return inner.HasMConfigIDMappings(m); }
    void RetainTable(MaterialConfig*) override { ++holds; }
    void ReleaseTable(MaterialConfig*) override
    {
        if (--holds == 0) {
            delete counts;
            ended = true;
        }
    }

    struct Counts {
        std::map<MConfig*, int> inUse;
    };
    IMaterialTable& inner;
    const std::vector<MConfig*>& givenBack;
    std::map<MConfig*, SmartPointer<Material>> materials;
    Counts* counts = new Counts;
    int holds = 1;  // the document's
    bool ended = false;
    int late = 0;
    size_t readAfterTheEnd = 0;

private:
    void use(MConfig* c, int by)
    {
        if (ended) {
            ++late;
            readAfterTheEnd += counts->inUse.size();  // freed with the last hold
            return;
        }
        if (std::find(givenBack.begin(), givenBack.end(), c) != givenBack.end())
            ++late;
        counts->inUse[c] += by;
    }
};

class EndingTableAssemblyFixture : public AssemblyFixture {
protected:
    EndingTable ending{library, substitutes.removed};
};

class FurnishedAssemblyFixture : public AssemblyFixture {
protected:
    FurnishedAssemblyFixture() { furnished = true; }
};

int stairPanelsBelow(ObjectNode* host)
{
    int n = 0;
    for (ObjectNode* p = host ? host->GetStencilSubNodes().GetFirst() : nullptr; p; p = p->GetNext())
        n += dynamic_cast<StairPanelNode*>(p) != nullptr;
    return n;
}

SmartPointer<Material> materialOf(ObjectNode* node)
{
    auto* m = dynamic_cast<MaterialNode*>(node);
    return m ? m->GetMaterial() : SmartPointer<Material>();
}
}  // namespace

TEST_F(AssemblyFixture, EveryLevelGetsItsMirrorPlaneFirstAndEveryContainerIsFoundByItsUnique)
{
    FloorAssemblyContainer* a = build<FloorAssemblyContainer>();
    ASSERT_TRUE(a);
    // The planes come first, in level order, each at its level's base.
    ObjectNode* child = a->GetSubNodes().GetFirst();
    for (TestLevel* level : {&ground, &first}) {
        ASSERT_TRUE(child);
        EXPECT_EQ(child, a->GetReflectionPlaneForFloorUnique(level->unique()));
        EXPECT_EQ(child->GetType(), ReflectionPlaneNode::kType);
        child = child->GetNext();
    }
    for (Wall* w : walls()) {
        SCOPED_TRACE(w->unique().toStdString());
        WallContainer* c = wallOf(w);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetParent(), a);
        EXPECT_NE(c, containerOf(w));  // a copy of its own, not the building's
        EXPECT_EQ(meshPositions(c->Meshes()[WallContainer::TopMesh]), meshPositions(containerOf(w)->Meshes()[WallContainer::TopMesh]));
        QString unique;
        EXPECT_TRUE(a->IsContainedInLineContainers(c, &unique));
        EXPECT_EQ(unique, w->unique());
        EXPECT_EQ(a->TryToFetchItemForObjectRootNode(c), w);
        EXPECT_EQ(a->GetFloorUniqueForObjectRootNode(c), floor->unique());
    }
    for (Wall* w : upperWalls)
        EXPECT_TRUE(wallOf(w)) << "upper storey";
    for (Node* n : nodes())
        EXPECT_TRUE(a->GetNodeContainerForNodeUnique(n->unique(), floor->unique()));
    // Rooms: each group's two nodes under its level's plane, each ceiling's sides under them.
    for (Floor* f : {floor, upper})
        for (Ceiling* c : ceilingsOf(f)) {
            CeilingContainer_Floor* fs = a->GetCeilingContainerFloorForCeilingUnique(c->unique(), f->unique());
            CeilingContainer_Ceiling* cs = a->GetCeilingContainerCeilingForCeilingUnique(c->unique(), f->unique());
            ASSERT_TRUE(fs && cs);
            EXPECT_EQ(fs->GetParent(), a->GetCeilingGroupContainerFloorForCeilingGroupUnique(c->ceilingGroupUnique(), f->unique()));
            EXPECT_EQ(cs->GetParent(), a->GetCeilingGroupContainerCeilingForCeilingGroupUnique(c->ceilingGroupUnique(), f->unique()));
            EXPECT_EQ(fs->GetParent()->GetParent(), a->GetReflectionPlaneForFloorUnique(f->unique()));
            EXPECT_EQ(a->GetCeilingUniqueForObjectRootNode(cs), c->unique());
            EXPECT_EQ(a->TryToFetchItemForObjectRootNode(fs), c);
            EXPECT_EQ(a->GetFloorUniqueForObjectRootNode(cs), f->unique());
        }
    // The room ids of the walls' sides come from their floor's map.
    auto* map = dynamic_cast<ItemToCGIDMap_Floor*>(floor->floorRefs().itemToCGIDMap.get());
    ASSERT_TRUE(map);
    Wall* inner = walls().back();
    EXPECT_EQ(wallOf(inner)->Meshes()[WallContainer::LeftMesh]->GetRoomId(), map->cgidForCeilingUnique(inner->leftSideCeilingUnique()));

    fw::LogCapture log;
    // A wall asked on a floor that has a level but not the wall: null, quietly.
    EXPECT_EQ(a->GetLineContainerForWallUnique(inner->unique(), upper->unique()), nullptr);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    EXPECT_EQ(a->GetLineContainerForWallUnique(inner->unique(), "no-such-floor"), nullptr);
    EXPECT_EQ(log.count("GetLineContainerForWallUnique - level == NULL ( no-such-floor )"), 1)
        << log.lines().join('\n').toStdString();
    // A node that is no gap container: no, and the unique untouched.
    QString untouched = "kept";
    EXPECT_FALSE(a->IsContainedInGapContainers(wallOf(inner), &untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(a->GetGapContainerForGapUnique("none", floor->unique()), nullptr);
    EXPECT_EQ(log.count("-[AssemblyLevel gapContainerForGapUnique:] - result == NULL ( none )"), 1);
}

TEST_F(AssemblyFixture, TheContainersStandOnTheLevelsHeightsNotTheFloors)
{
    ground.raise = 50;
    build<FloorAssemblyContainer>();
    Wall* inner = walls().back();
    const std::vector<float> mine = meshPositions(wallOf(inner)->Meshes()[WallContainer::TopMesh]);
    const std::vector<float> building = meshPositions(containerOf(inner)->Meshes()[WallContainer::TopMesh]);
    ASSERT_EQ(mine.size(), building.size());
    ASSERT_FALSE(mine.empty());
    for (size_t i = 1; i < mine.size(); i += 3)
        EXPECT_NEAR(mine[i], building[i] + 50, 0.01) << i;
    EXPECT_NEAR(assembly->GetReflectionPlaneForFloorUnique(floor->unique())->GetTransform().Data()[13],
                floor->stackHeightStart() + 50, 0.01);
}

TEST_F(AssemblyFixture, TheSelectionKeepsItsMaterialsAndTheRestTurnsPaleOnce)
{
    build<FloorAssemblyContainer>();
    Wall* inner = walls().back();
    WallContainer* c = wallOf(inner);
    ASSERT_TRUE(c);
    const int made = substitutes.made;
    EXPECT_GT(made, 0);
    EXPECT_EQ(assembly->GetConvertedConfigCount(), made);
    auto pale = [&](const QString& id) { return library.MaterialOf(assembly->ConvertMConfig(id, false, nullptr)); };
    // Selected left side: its own configuration; unselected right side: a pale substitute.
    EXPECT_TRUE(materialOf(c->GetMaterialNode(WallContainer::LeftFace)) == library.MaterialOf(library.config("1001")));
    EXPECT_TRUE(materialOf(c->GetMaterialNode(WallContainer::RightFace)) == pale(inner->rightConfigID()));
    EXPECT_FALSE(pale(inner->rightConfigID()) == library.MaterialOf(library.config(inner->rightConfigID())));
    repaint();
    repaint();
    EXPECT_EQ(substitutes.made, made) << "a substitute is made once per configuration";
    // An outer wall faces no room on one side: that side shows the building's exterior.
    int outer = 0;
    for (Wall* w : walls()) {
        if (w->hasLeftSideCeiling() && w->hasRightSideCeiling())
            continue;
        ++outer;
        const WallContainer::Face roomless = w->hasLeftSideCeiling() ? WallContainer::RightFace : WallContainer::LeftFace;
        const SmartPointer<Material> expected = w->hasLeftSideCeiling() ? pale("1002") : library.MaterialOf(library.config("1002"));
        EXPECT_TRUE(materialOf(wallOf(w)->GetMaterialNode(roomless)) == expected) << "brick";
    }
    EXPECT_GT(outer, 0);
    // Everything of the other storey is pale.
    for (Wall* w : upperWalls)
        EXPECT_TRUE(materialOf(wallOf(w)->GetMaterialNode(WallContainer::TopFace)) == pale(w->topConfigID()));
    EXPECT_EQ(substitutes.made, made);
    // Gone with the assembly, the substitutes leave the table.
    assembly->Delete();
    assembly = nullptr;
    EXPECT_EQ(int(substitutes.removed.size()), made);
}

// The copy's nodes let go of their configurations, the substitutes among them, before the
// substitutes are given back and before the copy lets go of the table, which may be its last
// hold (the document closed while its editor was open).
TEST_F(EndingTableAssemblyFixture, TheCopysNodesLetGoOfTheirConfigurationsBeforeItsSubstitutesAndItsTableGo)
{
    fw::Seam<IMaterialTable>::Scope endingScope(&ending);
    build<FloorAssemblyContainer>();
    const int made = assembly->GetConvertedConfigCount();
    ASSERT_GT(made, 0);
    ASSERT_EQ(ending.holds, 2) << "the document's and the copy's";
    int inUse = 0;
    for (const auto& [config, count] : ending.counts->inUse)
        inUse += count;
    ASSERT_GT(inUse, 0);
    --ending.holds;  // the document lets go
    assembly->Delete();
    assembly = nullptr;
    EXPECT_TRUE(ending.ended);
    EXPECT_EQ(int(substitutes.removed.size()), made);
    EXPECT_EQ(ending.late, 0) << "a node let go of its configuration after the table or the substitute had gone";
}

TEST_F(AssemblyFixture, SubstitutesLiveInTheDocumentsTableWhileTheAssemblyLivesAndAreNeverSaved)
{
    static DocumentMaterialTable real([](DocumentHandle* d) -> IMaterialDocument* { return MyDocument::of(d); });
    fw::Seam<IMaterialTable>::Scope realTable(&real);
    fw::Seam<IAssemblyMaterials>::Scope realSubstitutes(&applicationAssemblyMaterials());
    MaterialConfig* table = doc->materialConfig();
    ASSERT_TRUE(table);
    const int before = table->count();
    const QByteArray saved = MConfigWriter::XMLDataForMaterialConfig(table, QString());
    const int inUse = table->useCount3DSum();
    build<FloorAssemblyContainer>();
    const int made = assembly->GetConvertedConfigCount();
    ASSERT_GT(made, 0);
    EXPECT_EQ(table->count(), before + made);
    EXPECT_EQ(table->temporaryConfigCount(), made);
    // The substitutes are listed nowhere and written nowhere: a save while the editor is open
    // writes the table as it was.
    EXPECT_EQ(MConfigWriter::XMLDataForMaterialConfig(table, QString()), saved);
    for (const fw::Ref<MConfig>& c : table->configs())
        EXPECT_FALSE(c->isTemporaryAdded());
    MConfig* pale = assembly->ConvertMConfig(upperWalls.front()->topConfigID(), false, nullptr);  // the cached one
    ASSERT_TRUE(pale);
    EXPECT_EQ(assembly->GetConvertedConfigCount(), made);
    EXPECT_TRUE(pale->isTemporaryAdded());
    EXPECT_TRUE(pale->hasColor());
    EXPECT_NEAR(pale->color().red, 0.9, 0.01);
    EXPECT_NEAR(pale->color().green, 0.95, 0.01);
    EXPECT_NEAR(pale->color().blue, 1.0, 0.01);
    EXPECT_FALSE(pale->configID().isEmpty());
    EXPECT_GT(table->useCount3DSum(), inUse);
    const fw::WeakRef<MConfig> gone(pale);
    assembly->Delete();
    assembly = nullptr;
    EXPECT_EQ(table->count(), before);
    EXPECT_EQ(table->temporaryConfigCount(), 0);
    // Nothing waits for the run loop: the copy's nodes let go of the table's configurations, and
    // the substitutes, held by nobody else, are gone with it.
    EXPECT_EQ(table->useCount3DSum(), inUse);
    EXPECT_TRUE(gone.expired());
}

// A preview's copy is deleted on the scene's modification thread; the document's table belongs to
// the main thread, whose lookups a removal there would race. The substitutes leave it on the main
// thread, held until then.
TEST_F(AssemblyFixture, SubstitutesGivenBackOnASceneThreadLeaveTheTableOnTheMainThread)
{
    static DocumentMaterialTable real([](DocumentHandle* d) -> IMaterialDocument* { return MyDocument::of(d); });
    fw::Seam<IMaterialTable>::Scope realTable(&real);
    fw::Seam<IAssemblyMaterials>::Scope realSubstitutes(&applicationAssemblyMaterials());
    MaterialConfig* table = doc->materialConfig();
    ASSERT_TRUE(table);
    const int before = table->count();
    build<FloorAssemblyContainer>();
    const int made = assembly->GetConvertedConfigCount();
    ASSERT_GT(made, 0);
    std::thread([&] { assembly->Delete(); }).join();
    assembly = nullptr;
    EXPECT_EQ(table->count(), before + made) << "the table was changed off the main thread";
    ASSERT_TRUE(fw::RunLoop::main().runFor(5, [&] { return table->count() == before; }));
    EXPECT_EQ(table->temporaryConfigCount(), 0);
}

namespace {
struct OpacityCase {
    const char* name;
    bool sloped;             // the sloped-ceiling editor, else the floor-properties editor
    int transparentWalls;    // -1: the key missing
    int transparentSurfaces;
    bool selectUpper;        // the upper storey selected
    // wall left, right, top, panel of the ground floor's outer west wall; floor side of the
    // ground floor's first room and of the upper room
    float left, right, top, panel, groundSurface, upperSurface;
};

class AssemblyOpacities : public AssemblyFixture, public ::testing::WithParamInterface<OpacityCase> {};
}  // namespace

TEST_P(AssemblyOpacities, AnswerTheirTable)
{
    const OpacityCase& k = GetParam();
    fw::UserDefaults& defaults = fw::UserDefaults::standardUserDefaults();
    auto put = [&](const char* key, int v) { v < 0 ? defaults.removeObjectForKey(key) : defaults.setInteger(v, key); };
    put("fpEditorHasTransparentWalls", k.transparentWalls);
    put("fpEditorHasTransparentFloorsAndCeilings", k.transparentSurfaces);
    if (k.selectUpper)
        delegate.floorUnique = upper->unique();
    AssemblyContainer* a = k.sloped ? static_cast<AssemblyContainer*>(build<CeilingAssemblyContainer>())
                                    : build<FloorAssemblyContainer>();
    ASSERT_TRUE(a);
    // The west outer wall: a room on one side only.
    Wall* west = walls()[5];
    const bool s = west->floorUnique() == delegate.floorUnique;
    const bool roomOnLeft = west->hasLeftSideCeiling();
    EXPECT_FLOAT_EQ(roomOnLeft ? a->DoUseForcedOpacityForWallLeftSide(west, s) : a->DoUseForcedOpacityForWallRightSide(west, s), k.left);
    EXPECT_FLOAT_EQ(roomOnLeft ? a->DoUseForcedOpacityForWallRightSide(west, s) : a->DoUseForcedOpacityForWallLeftSide(west, s), k.right);
    EXPECT_FLOAT_EQ(a->DoUseForcedOpacityForWallTopSide(west, s), k.top);
    EXPECT_FLOAT_EQ(a->DoUseForcedOpacityForWallOriginSide(west, s), k.top);
    EXPECT_FLOAT_EQ(a->DoUseForcedOpacityForWallPanel(west, s), k.panel);
    Ceiling* groundRoom = ceilingsOf(floor).front();
    Ceiling* upperRoom = ceilingsOf(upper).front();
    EXPECT_FLOAT_EQ(a->DoUseForcedOpacityForCeilingFloorSide(groundRoom, groundRoom->floorUnique() == delegate.floorUnique), k.groundSurface);
    EXPECT_FLOAT_EQ(a->DoUseForcedOpacityForCeilingCeilingSide(upperRoom, upperRoom->floorUnique() == delegate.floorUnique), k.upperSurface);
    // What the table answers is what the copy is drawn with.
    WallContainer* c = wallOf(west);
    EXPECT_FLOAT_EQ(c->GetMaterialNode(WallContainer::TopFace)->GetForcedOpacity().value_or(-1), k.top);
    CeilingContainer_Floor* fs = a->GetCeilingContainerFloorForCeilingUnique(groundRoom->unique(), floor->unique());
    EXPECT_FLOAT_EQ(fs->GetFirstMaterialNode()->GetForcedOpacity().value_or(-1), k.groundSurface);
    defaults.removeObjectForKey("fpEditorHasTransparentWalls");
    defaults.removeObjectForKey("fpEditorHasTransparentFloorsAndCeilings");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, AssemblyOpacities,
    ::testing::Values(
        // The sloped-ceiling editor on the selected floor shows everything.
        OpacityCase{"SlopedSelected", true, 0, 0, false, 1, 1, 1, 1, 1, 0},
        // Another floor: only the side facing a room stays.
        OpacityCase{"SlopedOtherFloor", true, 0, 0, true, 1, 0, 0, 0, 0, 1},
        // The floor editor with both keys missing: all opaque; the ground floor has a ceiling panel.
        OpacityCase{"FloorKeysMissing", false, -1, -1, false, 1, 1, 1, 1, 1, 1},
        OpacityCase{"FloorFactoryValues", false, 1, 0, false, 0.25f, 0.25f, 0.25f, 1, 1, 1},
        // See-through surfaces: all but the first level's.
        OpacityCase{"FloorTransparentSurfaces", false, 0, 1, false, 1, 1, 1, 1, 1, 0.25f}),
    [](const ::testing::TestParamInfo<OpacityCase>& info) { return std::string(info.param.name); });

TEST_F(AssemblyFixture, TheSlopedEditorShowsAFreeWallOfAnotherFloorWhole)
{
    Wall* free = nullptr;
    {
        AccessorFloor a(upper, AccessorReason::EditCommand, true);
        free = static_cast<Wall*>(FloorItemFactory::createWall(upperNode(a, {100, 600}), upperNode(a, {300, 600}), nullptr, false, a));
    }
    settle();
    ASSERT_TRUE(free && free->isFreeWall());
    CeilingAssemblyContainer* a = build<CeilingAssemblyContainer>();
    ASSERT_TRUE(wallOf(free));
    for (float v : {a->DoUseForcedOpacityForWallLeftSide(free, false), a->DoUseForcedOpacityForWallRightSide(free, false),
                    a->DoUseForcedOpacityForWallTopSide(free, false), a->DoUseForcedOpacityForWallBottomSide(free, false),
                    a->DoUseForcedOpacityForWallOriginSide(free, false), a->DoUseForcedOpacityForWallPanel(free, false)})
        EXPECT_FLOAT_EQ(v, 1.0f);
    // Its bottom is written too (a room wall's keeps its own).
    EXPECT_FLOAT_EQ(wallOf(free)->GetMaterialNode(WallContainer::BottomFace)->GetForcedOpacity().value_or(-1), 1.0f);
}

TEST(AssemblyLevel, RefusesThePlainInitialiserAndAnswersItsRegistrations)
{
    fw::LogCapture log;
    auto level = fw::make<AssemblyLevel>();
    level->init();
    EXPECT_EQ(log.count("-[AssemblyLevel init] - invalid initializer! ('AssemblyLevel')"), 1) << log.lines().join('\n').toStdString();
    level->initWithFloorUnique("F1");
    EXPECT_EQ(level->floorUnique(), "F1");
    EXPECT_EQ(level->stairContainerForStairUnique("S1"), nullptr);
    EXPECT_EQ(log.count("-[AssemblyLevel stairContainerForStairUnique:] - result == NULL ( stair:S1 floor:F1 )"), 1)
        << log.lines().join('\n').toStdString();
    ObjectRootNode* a = ObjectRootNode::Create();
    ObjectRootNode* b = ObjectRootNode::Create();
    level->addFurnitureContainer(a, "U");
    level->addFurnitureContainer(b, "U");  // replaces
    EXPECT_EQ(level->furnitureContainerForFurnitureUnique("U"), b);
    QString unique;
    EXPECT_FALSE(level->isContainedInFurnitureContainers(a, &unique));
    EXPECT_TRUE(level->isContainedInFurnitureContainers(b, &unique));
    EXPECT_EQ(unique, "U");
    // A match without an item is no item.
    EXPECT_EQ(level->tryToFetchItemForObjectRootNode(b), nullptr);
    a->Delete();
    b->Delete();
}

TEST_F(FurnishedAssemblyFixture, OpeningsStandInTheirWallsAndFurnitureAndStairsInTheCopyWithTheirPanels)
{
    ASSERT_TRUE(door && window && sofa && stair);
    int buildingPanels = 0;
    for (CeilingGroup* g : groupsOf(floor))
        buildingPanels += stairPanelsBelow(static_cast<ObjectNode*>(g->sceneRefs().ceilingContainer));
    // The sofa's first material takes a configuration of the user's.
    const QString sofaMaterial = firstMaterialName(static_cast<ObjectNode*>(sofa->rootContainer()));
    ASSERT_FALSE(sofaMaterial.isEmpty());
    ASSERT_TRUE(sofa->mconfigIDMapping());
    sofa->mconfigIDMapping()->setObject(fw::Value(QStringLiteral("1001")), sofaMaterial);
    delegate.floorUnique = upper->unique();  // the ground floor's parts are pale
    FloorAssemblyContainer* a = build<FloorAssemblyContainer>();
    for (Gap* gap : {door, window}) {
        SCOPED_TRACE(gap->unique().toStdString());
        ObjectNode* c = a->GetGapContainerForGapUnique(gap->unique(), floor->unique());
        ASSERT_TRUE(c);
        EXPECT_NE(c, gap->rootContainer());
        // A stencil of its wall's container in the copy, out of the assembly's children.
        EXPECT_EQ(c->GetParent(), wallOf(gap->wall()));
        bool stencil = false;
        for (ObjectNode* n = wallOf(gap->wall())->GetStencilSubNodes().GetFirst(); n; n = n->GetNext())
            stencil |= n == c;
        EXPECT_TRUE(stencil);
        QString unique;
        EXPECT_TRUE(a->IsContainedInGapContainers(c, &unique));
        EXPECT_EQ(unique, gap->unique());
        EXPECT_EQ(a->TryToFetchItemForObjectRootNode(c), gap);
        EXPECT_GT(meshCount(c), 0);
    }
    ObjectNode* s = a->GetFurnitureContainerForFurnitureUnique(sofa->unique(), floor->unique());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetParent(), a);
    EXPECT_GT(meshCount(s), 0);
    const float* mine = s->GetTransform().Data();
    const float* building = static_cast<ObjectNode*>(sofa->rootContainer())->GetTransform().Data();
    for (int i : {12, 13, 14})
        EXPECT_NEAR(mine[i], building[i], 0.01) << i;
    QString unique;
    EXPECT_TRUE(a->IsContainedInFurnitureContainers(s, &unique));
    EXPECT_EQ(unique, sofa->unique());
    // The sofa's own materials turn pale: every material node its mapping names.
    int mapped = 0;
    for (const auto& [name, id] : *sofa->mconfigIDMapping()) {
        pilMutableArray<ObjectNode*> nodes;
        s->GetMaterialNodesByName(name, nodes);
        for (ObjectNode* n : nodes) {
            ++mapped;
            EXPECT_TRUE(materialOf(n) == library.MaterialOf(a->ConvertMConfig(id.toString(), false, nullptr))) << name.toStdString();
        }
    }
    EXPECT_GT(mapped, 0);

    auto* st = dynamic_cast<StairContainer*>(a->GetStairContainerForStairUnique(stair->unique(), floor->unique()));
    ASSERT_TRUE(st);
    EXPECT_NE(static_cast<void*>(st), stair->rootContainer());
    EXPECT_TRUE(a->IsContainedInStairContainers(st, &unique));
    EXPECT_EQ(unique, stair->unique());
    EXPECT_EQ(st->StairModels().size(), 1u);
    // The openings hang in the copy's group nodes; the building's keep theirs.
    int mineCeiling = 0, mineFloor = 0;
    for (CeilingGroup* g : groupsOf(floor))
        mineCeiling += stairPanelsBelow(a->GetCeilingGroupContainerCeilingForCeilingGroupUnique(g->unique(), floor->unique()));
    for (CeilingGroup* g : groupsOf(upper))
        mineFloor += stairPanelsBelow(a->GetCeilingGroupContainerFloorForCeilingGroupUnique(g->unique(), upper->unique()));
    EXPECT_EQ(mineCeiling, 1);
    EXPECT_EQ(mineFloor, 1);
    int buildingAfter = 0;
    for (CeilingGroup* g : groupsOf(floor))
        buildingAfter += stairPanelsBelow(static_cast<ObjectNode*>(g->sceneRefs().ceilingContainer));
    EXPECT_EQ(buildingAfter, buildingPanels);
}

TEST_F(AssemblyFixture, TheCopyIsDrawnWithTheSelectedFloorInItsColoursAndTheOtherPale)
{
    ObjectExt::bcPutInt(doc.get(), 0, "properties.extWallForcedOpacity");
    fw::UserDefaults::standardUserDefaults().setInteger(0, "fpEditorHasTransparentWalls");
    delegate.rightSides = true;  // the ground floor's outer faces show the exterior material
    FloorAssemblyContainer* a = build<FloorAssemblyContainer>();
    fw::UserDefaults::standardUserDefaults().removeObjectForKey("fpEditorHasTransparentWalls");
    std::unique_ptr<FramebufferObject> target(FramebufferObject::Create(320, 240, false, false, false));
    ASSERT_TRUE(target);
    NodeImageRequest request;
    request.viewDirection = {0.4f, 0.9f, 1.0f};
    const QImage image = ObjectNode::GetImage(a, request, *target);
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath("assembly_copy.png"));
    // The ground floor's outside keeps the exterior's green; the upper storey is pale.
    int pale = 0, own = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            own += qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40;
            pale += qBlue(p) >= qRed(p) && qBlue(p) > 120 && qRed(p) > 100 && std::abs(qRed(p) - qGreen(p)) < 30;
        }
    EXPECT_GT(own, 200);
    EXPECT_GT(pale, 200);
}
