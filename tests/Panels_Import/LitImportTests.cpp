// An imported model with a coloured texture, as the import sheet loads it for the document, baked
// and drawn with its light map: the light map shades the texture, it does not take its place, so
// the lit picture keeps the texture's colour as the unlit one does. Writes lit_import.png and
// unlit_import.png beside the test binary.
#include "Classes/3D/Resources/LightMapManager.h"
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/LightingComputation.h"
#include "Classes/3D/Resources/ModelResource.h"
#include "Classes/3D/Resources/UpdateSceneObjectParams.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/3D/Scene/SceneNode.h"
#include "Classes/3D/Scene/WorkManager.h"
#include "Classes/Application/MyDocument.h"
#include "Classes/Panels/Import/ImportSelection.h"
#include "Classes/Transactions/AccessorDoc.h"
#include "Platform/Core/RunLoop.h"
#include "bench/LightFlat.h"
#include "tests/3D/Resources/GLFixture.h"
#include "tests/3D/Resources/LightingTestSupport.h"
#include "tests/support/FramebufferImage.h"
#include "tests/support/LookAt.h"
#include "tests/support/SceneFramebuffer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A square metre lying on the ground, facing up, under the material "Leaf" whose diffuse is
// leaf.png (named in another case, as exporters write names).
QByteArray litLeafSquare()
{
    return QByteArray("<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset><unit meter=\"1\"/><up_axis>Y_UP</up_axis></asset>"
        "<library_images><image id=\"img\"><init_from>LEAF.PNG</init_from></image></library_images>"
        "<library_materials><material id=\"m\" name=\"Leaf\"><instance_effect url=\"#e\"/></material></library_materials>"
        "<library_effects><effect id=\"e\"><profile_COMMON>"
        "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
        "<newparam sid=\"samp\"><sampler2D><source>surf</source></sampler2D></newparam>"
        "<technique><phong><diffuse><texture texture=\"samp\" texcoord=\"uv\"/></diffuse></phong></technique>"
        "</profile_COMMON></effect></library_effects>"
        "<library_geometries><geometry id=\"g\"><mesh><source id=\"pos\"><float_array id=\"pa\" count=\"12\">"
        "0 0 0 0 0 1 1 0 1 1 0 0</float_array><technique_common><accessor source=\"#pa\" count=\"4\" stride=\"3\">"
        "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
        "</accessor></technique_common></source>"
        "<source id=\"uv\"><float_array id=\"ua\" count=\"8\">0 0 0 1 1 1 1 0</float_array><technique_common>"
        "<accessor source=\"#ua\" count=\"4\" stride=\"2\"><param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/>"
        "</accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/>"
        "</vertices><triangles count=\"2\" material=\"sym\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
        "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"0\" set=\"0\"/><p>0 1 2 0 2 3</p></triangles></mesh></geometry></library_geometries>"
        "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\"><bind_material>"
        "<technique_common><instance_material symbol=\"sym\" target=\"#m\"/></technique_common></bind_material>"
        "</instance_geometry></node></visual_scene></library_visual_scenes>"
        "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>");
}

// The texture's green however the light shades it: green well above red and blue, and lit.
bool litImportGreen(QRgb p) { return qGreen(p) > 50 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p); }

int litImportGreenPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += litImportGreen(image.pixel(x, y));
    return n;
}

class LitImport : public GLFixture {
public:
    static constexpr int kW = 480, kH = 360;
    void SetUp() override
    {
        GLFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        QImage leaf(16, 16, QImage::Format_RGB32);
        leaf.fill(qRgb(40, 200, 60));
        ASSERT_TRUE(leaf.save(folder.filePath(QStringLiteral("leaf.png"))));
        model = folder.filePath(QStringLiteral("Leaf.dae"));
        QFile f(model);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(litLeafSquare());
        f.close();
        doc = fw::make<MyDocument>();
        doc->init();
        doc->documentDidLoad();
        fbo = makeDepthStencilFramebuffer(kW, kH);
        ASSERT_TRUE(fbo);
        scene = SceneNode::CreateInstance(nullptr, false, nullptr);
        scene->SetRedrawDelegate(nullptr);
    }
    void TearDown() override
    {
        if (scene)
            scene->Delete();
        if (selection)
            selection->Close(doc.get());
        selection.reset();
        fbo.reset();
        if (doc)
            doc->close();
        GLFixture::TearDown();
    }
    QImage render()
    {
        fbo->bind();
        glViewport(0, 0, kW, kH);
        {
            AccessorDoc accessor(doc.get(), AccessorReason::AdHocRead, false);
            RenderContext context(0, doc.get(), &accessor, scene, "LitImport::render()", 1);
            context.backgroundMode = 1;
            scene->RenderScene(context, nullptr, kW, kH, nullptr);
        }
        glFinish();
        QImage image = readFramebufferImage(kW, kH);
        fbo->release();
        return image;
    }

    QTemporaryDir folder;
    QString model;
    fw::Ref<MyDocument> doc;
    std::unique_ptr<ImportSelection> selection;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    SceneNode* scene = nullptr;
};

}  // namespace

TEST_F(LitImport, TheBakeShadesTheImportedTextureAndKeepsItsColour)
{
    // The model as the import sheet loads it, two metres square on a grey floor, under one light dim
    // enough that its light never reaches full white (a model's meshes take theirs at their corners).
    selection = ImportSelection::Load(model, doc.get());
    ASSERT_TRUE(selection->root()) << "the model does not read";
    const UpdateSceneObjectParams params(1, doc.get(), true, nullptr);
    ObjectNode* node = selection->resource()->UpdateSceneObject(&params);
    ASSERT_NE(node, nullptr);
    // Placed in the room as a piece of furniture is: under an object root of the room's id.
    ObjectRootNode* placed = ObjectRootNode::Create();
    placed->SetRootFlag(true);
    placed->SetProperty("roomId", 1);
    placed->AddSubNode(node, false);
    scene->InsertSubNode(scene, placed);
    scene->SetNodeTransform(placed, pilTransform3D<float>::Translation({-100, 1, -100}) *
                                        pilTransform3D<float>::Scale({200, 200, 200}));
    scene->InsertSubNode(scene, lightflat::Wrap(lightflat::Quad(-300, -300, 300, 300, 0, true), 0.5f, 0.5f, 0.5f, 1));
    OmniLightSourceNode* light = OmniLightSourceNode::Create({1, 1, 1}, 0.3f);
    light->SetTransform(pilTransform3D<float>::Translation({60, 230, 60}));
    light->SetProperty("roomId", 1);
    scene->InsertSubNode(scene, light);
    SettleLightingScene(scene);
    auto* camera = dynamic_cast<CameraNode*>(scene->GetActiveCamera());
    ASSERT_NE(camera, nullptr);
    scene->SetNodeTransform(camera, lookAtTransform({0, 350, 300}, {0, 0, 0}));

    // Unlit, the texture's green shows.
    scene->SetProperty("lightingMode", 0);
    SettleLightingScene(scene);
    // The texture reaches GL at the first frames that draw it.
    render();
    fw::RunLoop::main().runFor(0.3);
    const QImage unlit = render();
    unlit.save(QCoreApplication::applicationDirPath() + QStringLiteral("/unlit_import.png"));
    const int unlitGreen = litImportGreenPixels(unlit);
    ASSERT_GT(unlitGreen, 2000) << "the imported model shows no texture even without lighting";

    // Baked and drawn with the bake's light: the floor from its light map, the model from its corners.
    scene->SetProperty("lightingMode", 2);
    SettleLightingScene(scene);
    scene->MakePermission();
    WorkManager pool(2);
    ASSERT_TRUE(RunLightMapComputation(scene, pool));
    scene->RevokePermissions();
    LightMapManager* manager = scene->GetLightMapManager();
    ASSERT_GT(manager->GetContainerCount(), 0) << "nothing was baked";
    const QImage lit = render();
    lit.save(QCoreApplication::applicationDirPath() + QStringLiteral("/lit_import.png"));
    for (int i = 0; i < manager->GetContainerCount(); ++i)
        EXPECT_NE(manager->GetContainer(i)->GetLightMapID(), LightMapContainer::kNoTexture) << "a light-map tile never reached GL";
    // Where the unlit model shows its green, the lit one shows it shaded by the bake, still green.
    int shadedGreen = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            shadedGreen += litImportGreen(unlit.pixel(x, y)) && litImportGreen(lit.pixel(x, y)) && lit.pixel(x, y) != unlit.pixel(x, y);
    EXPECT_GT(shadedGreen, unlitGreen / 2) << "the lit model is not shaded by its light, or lost its texture's green";
}
