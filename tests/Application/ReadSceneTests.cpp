// A furnished plan saved and opened again as the program opens a file (the package read first, the
// window and its scene after): every piece of furniture, door and window belongs to the read
// document, stands in the building's scene and wears resolved materials, and reading logs no
// missing document or material.
#include "SampleDocuments.h"
#include "Classes/Building/FloorInternals.h"
#include "tests/support/SceneSettle.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Resources/Material.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/ObjectNode.h"
#include "Classes/3D/Scene/ObjectNodeVisitor.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Model/Stair.h"

#include "Platform/Core/RunLoop.h"

namespace {

// Gathers raw pointers in the order the walk meets them. They own nothing, so they are good only
// while the visited nodes live.
struct MaterialNodes : ObjectNodeVisitor {
    std::vector<MaterialNode*> found;
    bool Visit(ObjectNode* node) override
    {
        if (auto* m = dynamic_cast<MaterialNode*>(node))
            found.push_back(m);
        return true;
    }
    // Nothing is collected from const nodes, because found holds non-const pointers; the walk has
    // to start from a non-const root.
    bool VisitConst(const ObjectNode*) override { return true; }
};

// Compares addresses along the list's own links, so an equal but different node does not count,
// and an empty list gives false.
bool holds(const pilLinkedList<ObjectNode>& list, const ObjectNode* node)
{
    for (ObjectNode* n = list.GetFirst(); n; n = n->GetNext())
        if (n == node)
            return true;
    return false;
}

// What reading logs when items are read without their document or before the material table.
const char* const kReadingFaults[] = {
    "pDocument == NULL",       "this->document == NULL",   "fpDocument == NULL",
    "_wallPreInit",            "configForID:] - result == NULL", "configForRef:] - result == NULL",
    "configID == NULL",        "SetMaterial - fpConfig == NULL",
};

class ReadSceneTest : public DocumentTest {};

}  // namespace

TEST_F(ReadSceneTest, AReadFurnishedPlanStandsInItsSceneWithItsDocumentAndMaterials)
{
    const QString package = path("Furnished.domovia");
    int furniture = 0, doors = 0, windows = 0;
    {
        // The built document is closed and its reference dropped at the end of this block. What is
        // checked below therefore has to come from the saved package.
        fw::Ref<MyDocument> doc = samples::buildSampleDocument(5);  // two storeys and a stair
        QString error;
        ASSERT_TRUE(doc->saveToURL(package, &error)) << error.toStdString();
        doc->close();
    }

    // Capturing starts after the save, so lines logged while building and saving the plan are not
    // held against the reading.
    fw::LogCapture log;
    auto read = fw::make<MyDocument>();
    read->init();
    QString error;
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType, &error)) << error.toStdString();
    read->makeWindowControllers();
    read->documentDidLoad();
    ASSERT_NE(read->buildingScene(), nullptr);
    SceneNode* graph = read->buildingScene()->sceneNode();
    ASSERT_NE(graph, nullptr);
    // Settled before the log is looked through, so that faults logged while the scene settles
    // count as well.
    settleScene(graph);

    QStringList faults;
    // A fault is found by substring. A line that matches two fragments, or is logged twice, is
    // listed once.
    for (const QString& line : log.lines())
        for (const char* fault : kReadingFaults)
            if (line.contains(QLatin1String(fault)) && !faults.contains(line))
                faults << line;
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    MaterialConfig* table = read->materialConfig();
    ASSERT_NE(table, nullptr);
    for (const fw::Value& fv : *read->building()->floors()) {
        Floor* floor = fv.as<Floor>();
        std::vector<XMLSelectable*> items;
        // A piece counts only on the storey its floor() names, so one listed by two storeys is
        // checked and counted once.
        for (const fw::Value& v : *floor->floorInternals().furnitures)
            if (auto* f = v.as<Furniture>(); f && f->floor() == floor)
                items.push_back(f), ++furniture;
        for (const fw::Value& v : *floor->floorInternals().gaps) {
            // Whatever is not a Door counts as a window. The conditional picks the counter itself,
            // so += raises doors or windows directly.
            items.push_back(v.as<XMLSelectable>());
            (dynamic_cast<Door*>(v.toObject()) ? doors : windows) += 1;
        }
        for (XMLSelectable* item : items) {
            SCOPED_TRACE(item->incompletePath().toStdString());
            EXPECT_EQ(item->document(), read.get());
            auto* root = static_cast<ObjectNode*>(item->rootContainer());
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->GetSceneNode(), graph);
            if (auto* gap = dynamic_cast<Gap*>(item)) {
                // Cut into its wall: a stencil of the wall's container.
                ASSERT_NE(gap->wall(), nullptr);
                auto* wall = static_cast<ObjectNode*>(gap->wall()->lineContainer());
                ASSERT_NE(wall, nullptr);
                EXPECT_TRUE(holds(wall->GetStencilSubNodes(), root));
            } else if (!dynamic_cast<Stair*>(item)) {
                // A stair is exempt from this parent check only; its scene and its materials are
                // still checked.
                EXPECT_EQ(root->GetParent(), static_cast<ObjectNode*>(graph));
            }
            MaterialNodes nodes;
            ObjectNode::ForEachNode(root, nodes);
            // Without this, an item with no material nodes would pass, as the loop below would
            // have nothing to check.
            EXPECT_FALSE(nodes.found.empty());
            for (MaterialNode* m : nodes.found) {
                Material* material = m->GetMaterial().Get();
                ASSERT_NE(material, nullptr) << m->GetName().toStdString();
                ASSERT_NE(material->GetConfig(), nullptr) << m->GetName().toStdString();
                // Looking the ID up again must give the very same object; a config with equal
                // content but another address fails.
                EXPECT_EQ(table->configForID(material->GetConfigID()), material->GetConfig()) << m->GetName().toStdString();
            }
        }
    }
    // All of them were looked at.
    EXPECT_EQ(furniture, 41 + 1);
    // The totals run over all storeys: 7 doors and 12 windows make 19 gaps, and with the 42 pieces
    // of furniture 61 items. A failed ASSERT above leaves the test before these counts are
    // compared.
    EXPECT_EQ(doors, 7);
    EXPECT_EQ(windows, 12);
    read->close();
}
