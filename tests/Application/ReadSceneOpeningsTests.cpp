// A shipped sample read from its private copy and drawn from inside its child's room, looking straight
// at its window: the opening is cut through the wall (the window's middle shows its glass and
// what lies beyond, not the wall's plaster) and the window's sash stands in it, drawn in its own
// material.
#include "SampleDocuments.h"
#include "Classes/Building/FloorInternals.h"
#include "tests/support/SceneSettle.h"
#include "tests/support/SceneFramebuffer.h"

#include "Classes/3D/Containers/BuildingScene.h"
#include "Classes/3D/Containers/GapContainer.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Model/ModelSeams.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "tests/support/FramebufferImage.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <cmath>

namespace {

constexpr int kWidth = 400, kHeight = 300;

// A camera standing at eye and looking horizontally along the plan direction (dx, dz).
pilTransform3D<float> lookingAlong(const pilVector3D<float>& eye, float dx, float dz)
{
    pilTransform3D<float> t;
    t.zAxis = pilVector3D<float>(-dx, 0, -dz).Normalized();
    t.yAxis = pilVector3D<float>(0, 1, 0);
    t.xAxis = t.yAxis.Cross(t.zAxis).Normalized();
    t.translation = eye;
    return t;
}

// The mean colour of a square of pixels around (x, y).
QColor meanAround(const QImage& image, int x, int y, int half)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i) {
            const QColor c = image.pixelColor(i, j);
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class ReadSceneOpeningsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(makeGlobalGLContextCurrent()) << "no GL context from Qt";
        fbo = makeDepthStencilFramebuffer(kWidth, kHeight);
        ASSERT_TRUE(fbo);
    }
    void TearDown() override
    {
        if (doc)
            doc->close();
        doc = nullptr;
        fw::RunLoop::main().runFor(0.01);
        fbo.reset();
        DocumentTest::TearDown();
    }

    QImage render(const pilVector3D<float>& eye, float dx, float dz, const char* name)
    {
        graph->SetNodeTransform(graph->GetActiveCamera(), lookingAlong(eye, dx, dz));
        settleScene(graph);
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        {
            RenderContext context(0, nullptr, nullptr, graph, "ReadSceneOpeningsTest", 1);
            context.backgroundMode = 1;
            const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
            doc->buildingScene()->renderWithViewport(viewport, context);
        }
        glFinish();
        QImage image = readFramebufferImage(kWidth, kHeight);
        fbo->release();
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
        return image;
    }

    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    fw::Ref<MyDocument> doc;
    SceneNode* graph = nullptr;
};

}  // namespace

TEST_F(ReadSceneOpeningsTest, FromInsideARoomAReadSamplesWindowShowsItsGlassAndSashInTheWallsOpening)
{
    // The family flat: the child's room's tilt window in the east wall at (1025, 590).
    const QString copy = samples::privateCopyOfSample(0, path("Sample.domovia"));
    ASSERT_FALSE(copy.isEmpty());
    doc = fw::make<MyDocument>();
    doc->init();
    QString error;
    ASSERT_TRUE(doc->readFromURL(copy, MyDocument::DocumentType, &error)) << error.toStdString();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    ASSERT_NE(doc->buildingScene(), nullptr);
    graph = doc->buildingScene()->sceneNode();
    ASSERT_NE(graph, nullptr);
    settleScene(graph);

    Floor* floor = doc->building()->selectedFloor();
    Gap* window = nullptr;
    for (const fw::Value& v : *floor->floorInternals().gaps)
        if (auto* g = v.as<Gap>(); g && g->incompletePath().contains("C_Window_Tilt_1") && std::abs(g->origin().y - 590) < 1)
            window = g;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->wall(), nullptr);

    // The sash in a colour the wall has nowhere, as the user would choose it.
    const QString blue = fw::Seam<ITemplateMaterials>::get().configIDForRef(doc.get(), "-84");
    ASSERT_FALSE(blue.isEmpty());
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        window->setValueForKeyPath(fw::Value(blue), "properties.mconfig_id_Sash");
    }
    settleScene(graph);

    auto* container = dynamic_cast<GapContainer*>(static_cast<ObjectNode*>(window->rootContainer()));
    ASSERT_NE(container, nullptr);
    const AABB box = container->GetAABB_Recursive();
    ASSERT_FALSE(box.IsEmpty());
    const float middle = (box.minY + box.maxY) / 2;
    // Standing in the room 1.5 m from the wall at the window's middle height, looking east at it.
    const QImage image = render({float(window->origin().x) - 150, middle, float(window->origin().y)}, 1, 0,
                                 "read_sample_window_from_inside.png");
    // From the garden the window is drawn too (looked at, not checked here).
    render({float(window->origin().x) + 250, middle, float(window->origin().y)}, -1, 0, "read_sample_window_from_outside.png");

    const QColor centre = meanAround(image, kWidth / 2, kHeight / 2, 3);
    // The wall's plaster beside the window, at the same height, beyond its reveal.
    const QColor plaster = meanAround(image, 15, kHeight / 2, 3);
    EXPECT_GT(distance(centre, plaster), 60) << "centre " << centre.name().toStdString() << ", plaster "
                                               << plaster.name().toStdString();

    // The sash's stiles and rails are seen in their blue around the glass, in the opening only.
    int bluePixels = 0, blueOutsideOpening = 0;
    const int openingLeft = kWidth / 2 - 70, openingRight = kWidth / 2 + 70;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool isBlue = c.blue() > c.red() + 40 && c.blue() > c.green() + 20;
            if (!isBlue)
                continue;
            ++bluePixels;
            if (x < openingLeft || x > openingRight)
                ++blueOutsideOpening;
        }
    EXPECT_GT(bluePixels, 500) << "outside the opening " << blueOutsideOpening;
    EXPECT_LE(blueOutsideOpening, bluePixels / 10);
}
