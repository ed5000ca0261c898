// The document's own material table drawn in its building scene: walls with a material on each
// face, a room's textured floor, a sofa of the shipped library in the materials its template and
// its own mapping name, and a library thumbnail in colour. Pictures are written beside the test
// executable.

#include "../3D/Containers/WallSceneFixture.h"
#include "Classes/Building/FloorInternals.h"

#include "Classes/3D/Containers/CeilingContainer.h"
#include "Classes/3D/Containers/FurnitureContainer.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/GL/GL.h"
#include "tests/support/FramebufferImage.h"
#include "Classes/Application/MaterialGLSupport.h"
#include "Classes/Application/StartupSheet.h"
#include "Classes/Application/TmpDirAccess.h"
#include "Classes/Base/FilePathFolders.h"
#include "Classes/Base/ObjectExt.h"
#include "Classes/Building/Ceiling.h"
#include "Classes/Materials/DocumentMaterialTable.h"
#include "Classes/Materials/LibData.h"
#include "Classes/Materials/LibraryThumbnailCache.h"
#include "Classes/Materials/MConfig.h"
#include "Classes/Materials/MaterialConfig.h"
#include "Classes/Materials/MaterialSeams.h"
#include "Classes/Model/Furniture.h"
#include "Classes/Model/VirtualWall.h"
#include "Classes/Transactions/IACBehaviour.h"
#include "Classes/Transactions/SFMarker.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/RunLoop.h"

#include <QtCore/QTemporaryDir>

#include <cmath>

namespace {

using W = WallContainer;

class DocumentMaterials3D : public WallSceneFixture {
protected:
    // The document's table reads the application's template from the library folders.
    void SetUp() override
    {
        // The folders have to be installed before the base class sets up, because the document's
        // table looks for its template there.
        MyDocument::installDocumentFolders();
        WallSceneFixture::SetUp();
    }
    void TearDown() override
    {
        WallSceneFixture::TearDown();
        // Undone in the reverse order of SetUp, so the folders are still in place while the base
        // class takes its scene down.
        FilePathFolders::reset();
    }
    // One frame drawn for the document, as its 3D view draws it: textures load from its cache.
    QImage view(const pilVector3D<float>& eye, const pilVector3D<float>& target)
    {
        render(eye, target);  // places the camera
        // The count is taken after the camera call, so only messages from the drawing below are
        // added to texturesWithoutDocument.
        const int before = log.count("fpDocument == NULL");
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        {
            // Handing the document to the context is what lets textures load from its cache; a
            // texture that finds none logs the message counted here.
            RenderContext context(0, doc.get(), nullptr, graph, "DocumentMaterials3D", 1);
            context.backgroundMode = 1;
            const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
            scene->renderWithViewport(viewport, context);
        }
        // Drawing has to be complete, and the framebuffer still bound, when the pixels are read
        // back.
        glFinish();
        QImage image = readFramebufferImage(kWidth, kHeight);
        fbo->release();
        texturesWithoutDocument += log.count("fpDocument == NULL") - before;
        return image;
    }
    // What the material side logged as not reached.
    int materialsMissing() const
    {
        // A line counts once, however many of the names it holds. The clipped "aterialConfig"
        // matches both MaterialConfig and materialConfig, as the comparison minds the case.
        int n = 0;
        for (const QString& line : log.lines())
            n += line.contains("not connected") &&
                 (line.contains("MConfig") || line.contains("aterialConfig") || line.contains("materialCache") ||
                  line.contains("LibDataMaterialMappings"));
        return n;
    }

    MConfig* byRef(const char* ref) { return doc->materialConfig()->configForRef(QString::fromLatin1(ref)); }
    // The ref must exist in the table, since the result of byRef is used unchecked; the wall test
    // asserts its two refs first for that reason.
    QString idOf(const char* ref) { return byRef(ref)->configID(); }
    // A missing node gives null, so callers can check the material alone.
    Material* drawn(MaterialNode* node) { return node ? node->GetMaterial().Get() : nullptr; }

    std::vector<Ceiling*> ceilings()
    {
        AccessorFloor a(floor, AccessorReason::AdHocChange, false);
        // Entries that are not a Ceiling are left out, and a floor without an array gives an empty
        // list.
        std::vector<Ceiling*> list;
        if (fw::Array* all = a.behaviour->CeilingsInFloor())
            for (const fw::Value& v : *all)
                if (auto* c = v.as<Ceiling>())
                    list.push_back(c);
        return list;
    }

    // Members are built before SetUp runs, so the table and the GL are already in their seams when
    // the base class sets up. The table stands before its scope because members go in reverse
    // order: the scope lets go of the pointer before the table disappears.
    DocumentMaterialTable table{[](DocumentHandle* d) -> IMaterialDocument* { return MyDocument::of(d); }};
    fw::Seam<IMaterialTable>::Scope tableScope{&table};
    fw::Seam<IMaterialGL>::Scope glScope{&applicationMaterialGL()};
    fw::LogCapture log;
    int texturesWithoutDocument = 0;
};

// Mean colour of a square of the picture around (x, y).
QColor meanAround(const QImage& image, int x, int y, int half = 6)
{
    double r = 0, g = 0, b = 0;
    // The square has 2 * half + 1 pixels a side, 13 by 13 for the default half of 6. It is not
    // clipped, so it must lie wholly inside the picture.
    int n = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i) {
            const QColor c = image.pixelColor(i, j);
            r += c.redF(), g += c.greenF(), b += c.blueF(), ++n;
        }
    return QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
}

// How far the grey values of a square scatter: a texture scatters, a flat colour does not.
double greyScatter(const QImage& image, int x, int y, int half)
{
    double sum = 0, squares = 0;
    int n = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i) {
            const double v = qGray(image.pixel(i, j));
            sum += v, squares += v * v, ++n;
        }
    const double mean = sum / n;
    // This is the standard deviation: the mean of the squares less the square of the mean, under a
    // root. Half the pixels at 100 and half at 104 give 10408 - 10404 = 4, so a scatter of 2. For
    // a flat colour rounding can push the difference just below zero, and the maximum keeps the
    // root from giving NaN.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

}  // namespace

TEST_F(DocumentMaterials3D, AWallWearsADifferentMaterialOnEachFace)
{
    ASSERT_NE(doc->materialConfig(), nullptr);
    ASSERT_TRUE(byRef("-144") && byRef("-143"));
    doc->setValueForKeyPath(fw::Value(0), "properties.extWallForcedOpacity");
    buildFlat();
    Wall* inner = walls().back();  // x = 300, between the two rooms
    {
        // The accessor's block ends before settle, so the edit is closed when the scene catches up
        // with it.
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        ObjectExt::bcPutString(inner, idOf("-144"), "properties.mconfig_id_leftTexture");   // clay
        ObjectExt::bcPutString(inner, idOf("-143"), "properties.mconfig_id_rightTexture");  // sky
        // The ids are written straight into the wall's properties, so the test itself puts the
        // wall on the update list of each face.
        a.GetSFMarker()->AddToList(SFMarker::cmdsUpdateLeftMaterial, inner);
        a.GetSFMarker()->AddToList(SFMarker::cmdsUpdateRightMaterial, inner);
    }
    settle();
    WallContainer* c = containerOf(inner);
    ASSERT_NE(c, nullptr);
    Material* left = drawn(c->GetMaterialNode(W::LeftFace));
    Material* right = drawn(c->GetMaterialNode(W::RightFace));
    ASSERT_TRUE(left && right);
    // Each face draws with its configuration's own scene material, the one the table keeps.
    EXPECT_EQ(left->GetConfig(), byRef("-144"));
    EXPECT_EQ(right->GetConfig(), byRef("-143"));
    // The same object, not an equal one: a change to the configuration's material has to show on
    // the wall without a copy to keep in step.
    EXPECT_EQ(left, byRef("-144")->sceneMaterial().Get());
    EXPECT_GT(byRef("-144")->useCount3D(), 0);
    // Tinted plaster: the greyscale texture under the paint's colour.
    ASSERT_TRUE(left->HasTexture());
    EXPECT_EQ(left->texture.path.GetIncompletePath(), "Textures:Plaster/Plaster1.png");
    ASSERT_TRUE(left->GetDiffuseColor());
    EXPECT_NEAR(left->GetDiffuseColor()->r, 0.86f, 1e-5);
    const unsigned texture = left->GetTextureID(doc.get());
    // Two values would mean no usable texture here, the scene's own marker and GL's zero, so both
    // are ruled out.
    EXPECT_NE(texture, kNoTexture);
    EXPECT_NE(texture, 0u);

    // From each room the wall between them shows that room's face.
    const QImage west = view({120, 150, 200}, {300, 150, 200});
    const QImage east = view({480, 150, 200}, {300, 150, 200});
    save(west, "materials_wall_west_face.png");
    save(east, "materials_wall_east_face.png");
    const QColor w = meanAround(west, kWidth / 2, kHeight / 2);
    const QColor e = meanAround(east, kWidth / 2, kHeight / 2);
    // Which side counts as left depends on how the wall was drawn, so the redder picture is taken
    // as clay. Had both faces been given clay, the other picture would still fail the blue check
    // below.
    const bool clayWest = w.red() > w.blue();
    const QColor clay = clayWest ? w : e, sky = clayWest ? e : w;
    EXPECT_GT(clay.red(), clay.blue() + 40) << clay.name().toStdString();
    EXPECT_GT(sky.blue(), sky.red() + 30) << sky.name().toStdString();
    EXPECT_EQ(log.count("configID == NULL"), 0) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("fpConfig == NULL"), 0);
    EXPECT_EQ(materialsMissing(), 0) << log.lines().join('\n').toStdString();
    EXPECT_EQ(texturesWithoutDocument, 0);
}

TEST_F(DocumentMaterials3D, ARoomsFloorIsDrawnWithItsTexturedMaterial)
{
    buildFlat();
    const std::vector<Ceiling*> rooms = ceilings();
    ASSERT_EQ(rooms.size(), 2u);
    // Every room starts with the building's floor, the textured oak parquet; one gets terracotta tiles.
    Ceiling* tiled = rooms[0];
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // Only one room is changed, so the other proves that the edit did not reach the building's
        // common floor.
        tiled->setValueForKeyPath(fw::Value(idOf("-62")), "properties.mconfig_id_floorTexture");
    }
    settle();
    for (Ceiling* room : rooms) {
        auto* side = static_cast<CeilingContainer_Floor*>(room->sceneRefs().floorContainer);
        ASSERT_NE(side, nullptr);
        Material* m = drawn(side->GetFirstMaterialNode());
        ASSERT_NE(m, nullptr);
        // The material must follow the room: the changed one carries -62 and the other still the
        // initial -60.
        EXPECT_EQ(m->GetConfigRef(), room == tiled ? "-62" : "-60");
        ASSERT_TRUE(m->HasTexture());
        EXPECT_EQ(m->GetDiffuseColor()->r, 1.0f) << "untinted: the texture in its own colours";
        EXPECT_NE(m->GetTextureID(doc.get()), kNoTexture);
    }
    // The camera looks down from y = 900. The single unit between 201 and 200 in z keeps the
    // direction from being exactly vertical.
    const QImage above = view({300, 900, 201}, {300, 0, 200});
    save(above, "materials_floors_from_above.png");
    // The rooms' floors seen from above: each a textured surface, not a flat colour.
    int scattered = 0;
    // One point for each room: a quarter of the width in from either edge, moved 20 pixels towards
    // the middle.
    for (int x : {kWidth / 4 + 20, 3 * kWidth / 4 - 20}) {
        const QColor mean = meanAround(above, x, kHeight / 2, 10);
        EXPECT_GT(mean.red(), mean.blue() + 20) << x << " " << mean.name().toStdString();
        // Adds 1 where the scatter is above 2 grey levels. Both points have to pass, since one
        // flat floor would leave the sum at 1.
        scattered += greyScatter(above, x, kHeight / 2, 10) > 2.0;
    }
    EXPECT_EQ(scattered, 2);
}

TEST_F(DocumentMaterials3D, ALibrarySofaWearsItsTemplatesMaterialsAndItsOwnMapping)
{
    buildFlat();
    Furniture* sofa = nullptr;
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        sofa = static_cast<Furniture*>(FloorItemFactory::createFurnitureWithIncompletePath(
            "Models:Living/Sofa_2Seat.xml", nullptr, "Sofa", {150, 200}, nullptr, false, false, nullptr, nullptr, a));
    }
    settle();
    ASSERT_NE(sofa, nullptr);
    auto* container = dynamic_cast<FurnitureContainer*>(static_cast<ObjectNode*>(sofa->rootContainer()));
    ASSERT_NE(container, nullptr);
    // Looks a part up by its node name and takes the first match; null means that there is no such
    // node or that it has no material.
    auto materialNamed = [&](const char* name) -> Material* {
        pilMutableArray<ObjectNode*> nodes;
        container->GetMaterialNodesByName(QString::fromLatin1(name), nodes);
        return nodes.IsEmpty() ? nullptr : drawn(dynamic_cast<MaterialNode*>(nodes[0]));
    };
    // The template names its parts' materials by ref: walnut legs, blue linen frame, linen cushions.
    const struct {
        const char* node;
        const char* ref;
    } parts[] = {{"Legs", "-81"}, {"Frame", "-84"}, {"Cushions", "-83"}};
    for (const auto& p : parts) {
        Material* m = materialNamed(p.node);
        ASSERT_NE(m, nullptr) << p.node;
        EXPECT_EQ(m->GetConfig(), byRef(p.ref)) << p.node;
        EXPECT_TRUE(m->HasTexture()) << p.node;
    }
    EXPECT_EQ(log.count("configID == NULL"), 0) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("fpConfig == NULL"), 0);

    // The materials' own colours: the room's bulb would wash them out.
    graph->SetProperty(QStringLiteral("lightingMode"), 0);
    // The camera is the same as for the second picture, which is what allows the two to be
    // compared pixel by pixel.
    const QImage before = view({150, 160, 420}, {150, 40, 200});
    save(before, "materials_sofa.png");
    // The sofa's own mapping gives its cushions clay paint; the frame keeps the template's.
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        // The last part of the key is the node's name in the model, so this entry concerns the
        // Cushions and leaves the other parts to the template.
        sofa->setValueForKeyPath(fw::Value(idOf("-144")), "properties.mconfig_id_Cushions");
    }
    settle();
    EXPECT_EQ(materialNamed("Cushions")->GetConfig(), byRef("-144"));
    EXPECT_EQ(materialNamed("Frame")->GetConfig(), byRef("-84"));
    const QImage after = view({150, 160, 420}, {150, 40, 200});
    save(after, "materials_sofa_mapped.png");
    int blue = 0, reddened = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QColor b = before.pixelColor(x, y), c = after.pixelColor(x, y);
            blue += b.blue() > b.red() + 25;
            // Counts a pixel that is clearly red now and was not before. Red 120 over blue 100
            // turning to 200 over 120 counts, as 200 > 160 and 120 <= 140. A pixel already at 200
            // over 120, such as a reddish floor, does not.
            reddened += c.red() > c.blue() + 40 && b.red() <= b.blue() + 40;
        }
    EXPECT_GT(blue, 200) << "the blue linen frame";
    EXPECT_GT(reddened, 200) << "cushions that turned clay";
}

TEST_F(DocumentMaterials3D, ALibraryThumbnailIsInColour)
{
    LibData* sofa = doc->libDataFactory() ? doc->libDataFactory()->libDataForIncompletePath("Models:Living/Sofa_2Seat.xml")
                                          : nullptr;
    ASSERT_NE(sofa, nullptr);
    LibraryThumbnailCache* cache = doc->libraryThumbnailCache();
    ASSERT_NE(cache, nullptr);
    // Drops any thumbnail kept for this item, so the picture examined is one made during this
    // test.
    cache->invalidateForLibData(sofa);
    fw::Ref<fw::Image> picture = cache->thumbnailForLibData(sofa);
    ASSERT_TRUE(picture);
    const QImage image = picture->qimage();
    save(image, "materials_library_thumbnail.png");
    int opaque = 0, blue = 0, lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The background is transparent and would water down the shares, so pixels less than
            // half opaque are left out.
            if (c.alpha() < 128)
                continue;
            ++opaque;
            blue += c.blue() > c.red() + 25;
            lit += qGray(c.rgb()) > 60;
        }
    // The limits below are shares of this number, so it has to be large enough to mean something.
    // At 2000 opaque pixels more than 200 must be blue and more than 1000 lit.
    ASSERT_GT(opaque, 1000);
    EXPECT_GT(blue, opaque / 10) << "the blue linen frame";
    EXPECT_GT(lit, opaque / 2) << "lit, not a dark silhouette";
    EXPECT_EQ(log.count("fpDocument == NULL"), 0) << "textures load from the document's cache";
    // Thumbnail writes still under way have to finish before TearDown resets the folders.
    CacheFacade::waitForWrites();
}

TEST_F(DocumentMaterials3D, ASampleReadFromItsFileStandsInItsSceneInItsOwnMaterials)
{
    // Read as the start window opens it: the package first, the window and its scene after.
    // From a copy, as the start window does: a document writes into its own package.
    QTemporaryDir copy;
    const QString package = copy.path() + "/Sample.domovia";
    ASSERT_TRUE(TmpDirAccess::copyTree(StartupSheetController::samplePath(0), package));
    TmpDirAccess::createBundleStructureAt(package);
    // Created after the temporary folder, the document is destroyed before it, so its package is
    // there for as long as the document lives.
    auto read = fw::make<MyDocument>();
    read->init();
    // The order is part of the test: reading fills the building and its table, and the scene asked
    // for below is expected only after the window controllers are made and the load is reported.
    ASSERT_TRUE(read->readFromURL(package, MyDocument::DocumentType));
    read->makeWindowControllers();
    read->documentDidLoad();
    ASSERT_NE(read->buildingScene(), nullptr);
    settleGraph(read->buildingScene()->sceneNode());
    Floor* f = read->building()->selectedFloor();
    int walls = 0;
    for (const fw::Value& v : *f->floorInternals().walls) {
        auto* w = v.as<Wall>();
        // Virtual walls are passed over, so neither the container check nor the count below
        // includes them.
        if (!w || dynamic_cast<VirtualWall*>(w))
            continue;
        ++walls;
        auto* c = dynamic_cast<WallContainer*>(static_cast<ObjectNode*>(w->lineContainer()));
        ASSERT_NE(c, nullptr) << "every wall stands in the scene";
        Material* m = drawn(c->GetMaterialNode(W::LeftFace));
        ASSERT_NE(m, nullptr);
        // The id is looked up in the table of the document just read; the fixture's own document
        // has a table too, and its answer would prove nothing here.
        EXPECT_EQ(m->GetConfig(), read->materialConfig()->configForID(w->leftConfigID()));
        EXPECT_TRUE(m->HasTexture());
    }
    EXPECT_GE(walls, 6);
    int floors = 0;
    {
        AccessorFloor a(f, AccessorReason::AdHocChange, false);
        for (const fw::Value& v : *a.behaviour->CeilingsInFloor())
            if (auto* room = v.as<Ceiling>()) {
                // The cast is unchecked and relies on a room's floor container being of this type,
                // as in the test of the two rooms above.
                auto* side = static_cast<CeilingContainer_Floor*>(room->sceneRefs().floorContainer);
                ASSERT_NE(side, nullptr) << "every room's floor stands in the scene";
                Material* m = drawn(side->GetFirstMaterialNode());
                ASSERT_NE(m, nullptr);
                EXPECT_TRUE(m->HasTexture());
                ++floors;
            }
    }
    EXPECT_EQ(floors, 6);  // the family flat's living room, kitchen, hall, bedroom, bathroom, child's room
    // This document is the test's own, so the fixture's TearDown does not close it.
    read->close();
}
