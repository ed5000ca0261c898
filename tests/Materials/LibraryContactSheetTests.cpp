// Every shipped model drawn offscreen from above and in perspective into one contact sheet
// (library_contact_sheet.png beside the test executable), to be looked at; each view must show
// the model.

#include "LibraryTestTable.h"
#include "MaterialsFixture.h"

#include "../3D/Scene/SceneGLSupport.h"

#include "Classes/3D/Templates/ModelManager.h"
#include "Classes/Materials/LibraryDefinitions.h"

#include "Platform/Core/RunLoop.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>

#include <cmath>

namespace {

// Builds an instance of each model named by the category and composite definitions, renders it
// from two camera positions and pastes both views with a caption into one cell of the sheet. SetUp
// points the model and texture folders at the bundle and installs a test material table through a
// seam; TearDown undoes this in an order that lets the instances release their materials first.
// All models pass through the same scene, so each is removed before the next is inserted. One
// picture of the empty scene, taken at the start, is the measure for whether a view shows
// anything.
class LibraryContactSheet : public SceneGL {
protected:
    void SetUp() override
    {
        SceneGL::SetUp();
        const QString models = fw::Bundle::mainBundle().resourcePath() + "/Models";
        // The path functions are kept and called after SetUp has returned, so they capture the
        // folder by value.
        FilePathFolders::setModelPath([models] { return models; });
        FilePathFolders::setTexturePath([models] { return models + "/Textures"; });
        document = fw::make<TestMaterialDocument>(temp.path() + "/Sheet.domovia");
        // The configuration is filled from its file before the test table is built on it, and the
        // scope comes last because it takes the finished table's address.
        document->materialConfig()->initiallySyncWithFile();
        materials = std::make_unique<LibraryTestTable>(document->materialConfig());
        scope = std::make_unique<fw::Seam<IMaterialTable>::Scope>(materials.get());
    }
    void TearDown() override
    {
        // Instances let go of their materials on the main thread: while the stand-in still answers.
        fw::RunLoop::main().runDue();
        // The table leaves the seam before the document goes, because it was built on that
        // document's material configuration.
        scope.reset();
        document = nullptr;
        FilePathFolders::reset();
        SceneGL::TearDown();
    }
    QTemporaryDir temp;
    CountingGL gl;
    RecordingServices services;
    // The scopes take the addresses of gl and services, so those two are declared first and
    // outlive them.
    fw::Seam<IMaterialGL>::Scope glScope{&gl};
    fw::Seam<IMaterialDocumentServices>::Scope servicesScope{&services};
    fw::Ref<TestMaterialDocument> document;
    std::unique_ptr<LibraryTestTable> materials;
    std::unique_ptr<fw::Seam<IMaterialTable>::Scope> scope;
    ModelManager manager;
};

// Pixels of the view that differ from the empty scene's.
int changedPixels(const QImage& view, const QImage& empty)
{
    // Counts exact differences, with no tolerance. Both images must have the same size, since the
    // loops run over the view's bounds and read the empty picture at the same positions.
    int n = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            n += view.pixel(x, y) != empty.pixel(x, y);
    return n;
}

}  // namespace

TEST_F(LibraryContactSheet, EveryModelFromAboveAndInPerspective)
{
    // Models used only by composites are added after those of the categories, and a path found in
    // both is drawn once.
    QStringList paths = CategoryDefinition::shared().incompletePathes();
    for (const QString& p : CompositeDefinition::shared().allIncompletePathes())
        if (!paths.contains(p))
            paths << p;
    // Without this lower bound, definitions that failed to load would give an empty sheet and a
    // passing test.
    ASSERT_GE(paths.size(), 50);

    placeCamera({0, 400, 1}, {0, 0, 0});
    // This picture is compared with views from other camera positions, which works only while the
    // empty scene looks the same from everywhere.
    const QImage empty = render();
    const int columns = 4, label = 18;
    const int cellW = 2 * kWidth, cellH = kHeight + label;
    // Rounded up, so that a last row that is not full gets its space: 50 models in 4 columns need
    // 13 rows.
    const int rows = int((paths.size() + columns - 1) / columns);
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QFont("Sans", 9));

    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        SCOPED_TRACE(path.toStdString());
        ODPInstanceRequest request;
        request.manager = &manager;
        ObjectNode* instance = ODPUtils::objFromIncompletePath(path, request);
        ASSERT_NE(instance, nullptr);
        const AABB box = instance->GetAABB_Recursive();
        const pilVector3D<float> centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
        // Half the diagonal of the bounding box, the radius of a sphere around it: a box of 60 by
        // 80 by 0 gives 50, and with it a camera distance of 105.
        const float radius = 0.5f * std::sqrt((box.maxX - box.minX) * (box.maxX - box.minX) +
                                              (box.maxY - box.minY) * (box.maxY - box.minY) +
                                              (box.maxZ - box.minZ) * (box.maxZ - box.minZ));
        insert(instance);
        const float distance = radius * 2.1f;
        // The small offset in z keeps the line of sight from being exactly vertical, where a
        // camera with a vertical up direction has no defined orientation.
        placeCamera({centre.x, centre.y + distance, centre.z + 0.01f}, centre);
        const QImage top = render();
        // The three factors make a vector of length about 1.03, so this view is taken from nearly
        // the same distance as the one from above.
        placeCamera({centre.x + distance * 0.55f, centre.y + distance * 0.45f, centre.z + distance * 0.75f}, centre);
        const QImage perspective = render();
        // At least a fiftieth of the view has to change: at 200 by 100 pixels, more than 400 of
        // them.
        EXPECT_GT(changedPixels(top, empty), kWidth * kHeight / 50) << "top view";
        EXPECT_GT(changedPixels(perspective, empty), kWidth * kHeight / 50) << "perspective";

        // Cells fill row by row: model 5 goes to column 1 of row 1, both counted from 0.
        const int x = (i % columns) * cellW, y = (i / columns) * cellH;
        painter.drawImage(x, y, top.convertToFormat(QImage::Format_RGB32));
        painter.drawImage(x + kWidth, y, perspective.convertToFormat(QImage::Format_RGB32));
        painter.setPen(Qt::black);
        // The caption drops the seven characters of the Models: prefix and adds the localized name
        // in brackets.
        painter.drawText(QRect(x + 4, y + kHeight, cellW - 8, label), Qt::AlignLeft | Qt::AlignVCenter,
                         path.mid(7) + "  (" + fw::Bundle::mainBundle().localizedString(
                                                   QFileInfo(path).completeBaseName(), QString(), "Names") + ")");
        // A model left in the scene would show up in the next one's pictures.
        scene->DeleteNode(instance);
        settle();
    }
    // Painting has to end before the image is saved and copied.
    painter.end();
    const QString file = QCoreApplication::applicationDirPath() + "/library_contact_sheet.png";
    EXPECT_TRUE(sheet.save(file));
    // The same in four parts, to be looked at in full size.
    for (int part = 0; part < 4; ++part) {
        // Rounded up to whole rows, so no cell is cut in two. With 13 rows each half has 7, and
        // the lower parts reach one row past the sheet, which QImage::copy allows.
        const int half = (rows + 1) / 2 * cellH;
        sheet.copy((part % 2) * 2 * cellW, (part / 2) * half, 2 * cellW, half)
            .save(QCoreApplication::applicationDirPath() + QString("/library_contact_sheet_%1.png").arg(part + 1));
    }
}
