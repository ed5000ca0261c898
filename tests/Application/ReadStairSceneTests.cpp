// Every sample opened as the program opens a file, and the family flat with a stair added, saved
// and opened again: each item stands in the scene with as many meshes as the rebuild an edit makes,
// and a stair with its flights (a read stair used to stay a bare frame until it was edited).
#include "SampleDocuments.h"
#include "tests/support/SceneSettle.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/StairContainer.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectNodeVisitor.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Model/Stair.h"

#include <map>

namespace {

// Tallies mesh nodes while ForEachNode walks a subtree. The total only grows, so each count needs
// a fresh object.
struct MeshCount : ObjectNodeVisitor {
    int meshes = 0;
    bool Visit(ObjectNode* node) override
    {
        // A node adds 1 only if it is a MeshNode or derived from one; a plain grouping node adds
        // 0, so a group holding two meshes counts 2.
        meshes += dynamic_cast<MeshNode*>(node) ? 1 : 0;
        return true;
    }
    bool VisitConst(const ObjectNode*) override { return true; }
};

// Counts the meshes under an item's root node. An item without a root gives 0, the same as a root
// without meshes, which is why the tests also demand a count above zero.
int meshesOf(XMLSelectable* item)
{
    MeshCount count;
    if (auto* root = static_cast<ObjectNode*>(item->rootContainer()))
        ObjectNode::ForEachNode(root, count);
    return count.meshes;
}

// The document's own placed items (a stair once, on its own floor).
std::vector<XMLSelectable*> placedItems(MyDocument* doc)
{
    std::vector<XMLSelectable*> out;
    for (const fw::Value& fv : *doc->building()->floors()) {
        Floor* floor = fv.as<Floor>();
        // Only furniture and gaps are gathered, not walls or rooms. A stair can be listed on
        // several floors, so the test on floor() keeps it just where the list belongs to its own
        // floor.
        for (fw::Array* list : {floor->floorInternals().furnitures.get(), floor->floorInternals().gaps.get()})
            for (const fw::Value& v : *list)
                if (auto* x = v.as<XMLSelectable>(); x && x->floor() == floor)
                    out.push_back(x);
    }
    return out;
}

// Reads the package, makes the window controllers, reports the load and then settles the scene, so
// a caller can count meshes at once. A failed read returns null and drops the error text, so
// callers must check the result first.
fw::Ref<MyDocument> openAsTheProgramDoes(const QString& package)
{
    auto doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    if (!doc->readFromURL(package, MyDocument::DocumentType, &error))
        return nullptr;
    doc->makeWindowControllers();
    doc->documentDidLoad();
    settleScene(doc->buildingScene()->sceneNode());
    return doc;
}

class ReadStairSceneTest : public DocumentTest {};

}  // namespace

TEST_F(ReadStairSceneTest, EveryItemOfAnOpenedSampleStandsInTheSceneAsAnEditRebuildsIt)
{
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(testing::Message() << "sample_" << index + 1);
        // Each sample is copied to its own file, S0 to S5, while the trace message counts from 1:
        // index 5 is sample_6.
        const QString package = samples::privateCopyOfSample(index, path(QStringLiteral("S%1.domovia").arg(index)));
        ASSERT_FALSE(package.isEmpty());
        // Capture starts before the document opens, so the check at the end covers both the read
        // and the rebuild.
        fw::LogCapture log;
        fw::Ref<MyDocument> doc = openAsTheProgramDoes(package);
        ASSERT_NE(doc, nullptr);
        // Mesh counts as they stand straight after opening, keyed by item. The pointers stay
        // usable because doc is held until the end of the pass.
        std::map<XMLSelectable*, int> read;
        int stairs = 0;
        for (XMLSelectable* item : placedItems(doc.get())) {
            read[item] = meshesOf(item);
            // The cast gives null for items whose root is not a StairContainer, so only stairs are
            // counted and compared.
            if (auto* container = dynamic_cast<StairContainer*>(static_cast<ObjectNode*>(item->rootContainer()))) {
                ++stairs;
                // One stair model is expected for each floor the stair itself names; a bare frame
                // would hold none.
                EXPECT_EQ(container->StairModels().size(), dynamic_cast<Stair*>(item)->getFloorsForStairModels().size());
            }
        }
        // Only the last sample holds a stair, and exactly one. Without this check the flight
        // comparison above could pass by never running.
        EXPECT_EQ(stairs, index == 5 ? 1 : 0);
        {
            // The accessor lives only in this block, so it is gone before the scene settles and
            // the meshes are counted again.
            AccessorDoc accessor(doc.get(), AccessorReason::EditCommand, true);
            for (const auto& [item, meshes] : read)
                accessor.services->queueReloadModel(item, false);
        }
        // The reloads were only queued, so the scene has to settle before the second count means
        // anything.
        settleScene(doc->buildingScene()->sceneNode());
        for (const auto& [item, meshes] : read) {
            SCOPED_TRACE(item->incompletePath().toStdString());
            // Equality alone would accept an item with no meshes both times, 0 against 0.
            EXPECT_GT(meshes, 0);
            EXPECT_EQ(meshes, meshesOf(item));
        }
        EXPECT_FALSE(log.contains(QStringLiteral("sf marker requires update map")));
        doc->close();
    }
}

TEST_F(ReadStairSceneTest, AStairAddedToTheFamilyFlatIsOpenedWithItsFlight)
{
    const QString package = samples::privateCopyOfSample(0, path(QStringLiteral("Flat.domovia")));
    ASSERT_FALSE(package.isEmpty());
    // Kept outside the block because the first document and its stair are gone when the second
    // count is made.
    int made = 0;
    {
        fw::Ref<MyDocument> doc = openAsTheProgramDoes(package);
        ASSERT_NE(doc, nullptr);
        LibData* data = doc->libDataFactory()->libDataForIncompletePath(QStringLiteral("Models:Stairs/Stair_Straight.xml"));
        ASSERT_NE(data, nullptr);
        Stair* stair = nullptr;
        {
            // The edit ends with this block, before the scene settles and the new stair's meshes
            // are counted.
            AccessorFloor accessor(doc->building()->selectedFloor(), AccessorReason::EditCommand, true);
            stair = dynamic_cast<Stair*>(FloorItemFactory::createFurnitureWithLibData(data, fw::Point(300, 300), nullptr, nullptr, accessor));
        }
        ASSERT_NE(stair, nullptr);
        settleScene(doc->buildingScene()->sceneNode());
        made = meshesOf(stair);
        QString error;
        // Saved over the same private copy it was opened from, so the second opening reads the
        // package with the stair in it.
        ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
        doc->close();
    }
    fw::Ref<MyDocument> read = openAsTheProgramDoes(package);
    ASSERT_NE(read, nullptr);
    Stair* stair = nullptr;
    // Keeps the first stair met; once one is found, later items leave it unchanged.
    for (XMLSelectable* item : placedItems(read.get()))
        stair = stair ? stair : dynamic_cast<Stair*>(item);
    ASSERT_NE(stair, nullptr);
    auto* container = dynamic_cast<StairContainer*>(static_cast<ObjectNode*>(stair->rootContainer()));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->StairModels().size(), 1u);
    // Guards the comparison below: if the stair had no meshes when made, an equally empty one
    // after reading would pass.
    EXPECT_GT(made, 0);
    EXPECT_EQ(meshesOf(stair), made);
    read->close();
}
