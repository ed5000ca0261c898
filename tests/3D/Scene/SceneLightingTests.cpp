// The scene's own lights in the live frame (lighting mode 1): every registered light becomes a
// GL light, and a camera made with a light carries it along.
#include "Classes/3D/Resources/LightSourceNode.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Scene/Ray.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Platform/GL/GL.h"
#include "SceneGLSupport.h"
#include "tests/support/FramebufferImage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace {

class SceneLighting : public SceneGL {
public:
    OmniLightSourceNode* addLight(const pilColorRGB<float>& colour, const pilVector3D<float>& at)
    {
        OmniLightSourceNode* light = OmniLightSourceNode::Create(colour, 1);
        light->SetTransform(pilTransform3D<float>::Translation(at));
        light->SetProperty(QString("hasFlare"), flares);
        insert(light);
        return light;
    }
    bool flares = false;
    static OmniLightSourceNode* lightOf(CameraNode* camera)
    {
        for (ObjectNode* n = camera->GetSubNodes().GetFirst(); n; n = n->GetNext())
            if (auto* light = dynamic_cast<OmniLightSourceNode*>(n))
                return light;
        return nullptr;
    }
    void save(const QImage& image, const char* name)
    {
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
    }
};

}  // namespace

// A white box seen across its corner: a red light in front of one face and a green light beside
// the other; each face shows its own light's colour. Without the scene's lights the frame would
// have no light at all (its caller set none).
TEST_F(SceneLighting, TwoLightsOfDifferentColoursLightTheirOwnFaces)
{
    callerLight = false;
    insert(MakeBox({0, 150, 0}, {300, 300, 300}, 0.9f, 0.9f, 0.9f));
    addLight({1, 0, 0}, {0, 150, 900});   // before the +z face
    addLight({0, 1, 0}, {900, 150, 0});   // beside the +x face
    placeCamera({600, 250, 600}, {0, 150, 0});
    const QImage image = render();
    save(image, "scene_two_lights.png");
    const QRgb front = at(image, kWidth / 2 - 25, kHeight / 2);
    const QRgb side = at(image, kWidth / 2 + 25, kHeight / 2);
    EXPECT_GT(qRed(front), 150) << std::hex << front;
    EXPECT_LT(qGreen(front), 80) << std::hex << front;
    EXPECT_GT(qGreen(side), 150) << std::hex << side;
    EXPECT_LT(qRed(side), 80) << std::hex << side;
    // Light 0 came from the context, the second light is GL light 1, the rest are off.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

// The caller's light keeps light 0; the scene's lights are added to it.
TEST_F(SceneLighting, SceneLightsAddToTheCallersLight)
{
    insert(MakeBox({0, 150, 0}, {300, 300, 300}, 0.9f, 0.9f, 0.9f));
    sunDirection = {1, 0.2f, 0};  // on the side face: the front one has the sun's ambient only
    placeCamera({0, 150, 800}, {0, 150, 0});
    const QRgb sunOnly = at(render(), kWidth / 2, kHeight / 2);
    addLight({0, 0, 1}, {0, 150, 900});
    const QRgb both = at(render(), kWidth / 2, kHeight / 2);
    EXPECT_GT(qBlue(both), qBlue(sunOnly) + 40) << std::hex << sunOnly << " " << both;
    EXPECT_NEAR(qRed(both), qRed(sunOnly), 3) << std::hex << sunOnly << " " << both;
}

// A camera made with a light has a white omni light of luminance 50 as its sub-node; in the
// scene it is one of the scene's lights, and it moves with the camera.
TEST_F(SceneLighting, TheCamerasLightFollowsTheCamera)
{
    callerLight = false;
    insert(MakeBox({0, 150, 0}, {300, 300, 300}, 0.9f, 0.9f, 0.9f));
    CameraNode* camera = CameraNode::CreateInstance(new FOVConfig_3D(-1, 1, 10000), true);
    ASSERT_NE(camera, nullptr);
    OmniLightSourceNode* light = lightOf(camera);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->GetLuminance(), 50);
    EXPECT_FLOAT_EQ(light->GetColor().r, 1);
    EXPECT_FLOAT_EQ(light->GetColor().g, 1);
    EXPECT_FLOAT_EQ(light->GetColor().b, 1);
    insert(camera);
    ASSERT_EQ(scene->GetLightSources().size(), 1u);
    EXPECT_EQ(scene->GetLightSources()[0], light);

    // From the front the +z face is lit; from the side the +x face; the light is where the eye is.
    struct View {
        pilVector3D<float> eye;
    };
    for (const View& v : {View{{0, 150, 800}}, View{{800, 150, 0}}, View{{-600, 400, -600}}}) {
        scene->SetNodeTransform(camera, LookAt(v.eye, {0, 150, 0}));
        settle();
        {
            ObjectNodeReadContext read(scene, false);
            const pilVector3D<float> p = light->GetLightPosition();
            EXPECT_NEAR(p.x, v.eye.x, 1e-3) << v.eye.x << " " << v.eye.z;
            EXPECT_NEAR(p.y, v.eye.y, 1e-3);
            EXPECT_NEAR(p.z, v.eye.z, 1e-3);
        }
        const QImage image = render(camera);
        const QRgb c = at(image, kWidth / 2, kHeight / 2);
        EXPECT_GT(qRed(c), 130) << std::hex << c;
        EXPECT_GT(qGreen(c), 130) << std::hex << c;
        if (v.eye.x < 0)
            save(image, "scene_camera_light.png");
    }
    // Without a light of its own the same view is dark.
    CameraNode* plain = CameraNode::CreateInstance(new FOVConfig_3D(-1, 1, 10000), false);
    EXPECT_EQ(lightOf(plain), nullptr);
    plain->SetTransform(LookAt({0, 150, 800}, {0, 150, 0}));
    insert(plain);
    scene->SetNodeTransform(camera, LookAt({0, 150, -3000}, {0, 150, -4000}));
    settle();
    const QRgb dark = at(render(plain), kWidth / 2, kHeight / 2);
    EXPECT_LT(qRed(dark), 90) << std::hex << dark;
}

// A copied camera gets a light of its own, not the other camera's.
TEST_F(SceneLighting, ACopiedCameraMakesItsOwnLight)
{
    CameraNode* camera = CameraNode::CreateInstance(new FOVConfig_3D(-1, 1, 10000), true);
    CameraNode* copy = CameraNode::CreateCopy(*camera);
    ASSERT_NE(lightOf(camera), nullptr);
    ASSERT_NE(lightOf(copy), nullptr);
    EXPECT_NE(lightOf(camera), lightOf(copy));
    EXPECT_FLOAT_EQ(lightOf(copy)->GetLuminance(), 50);
    copy->Delete();
    camera->Delete();
}

// A light straight ahead of the eye draws its flare at the middle of the frame; a box on the
// line of sight or a light behind the eye draws none.
TEST_F(SceneLighting, AFlareShowsOnlyForALightInViewThatNothingHides)
{
    flares = true;
    placeCamera({0, 150, 800}, {0, 150, 0});
    OmniLightSourceNode* light = addLight({1, 1, 1}, {0, 150, -1000});
    auto frame = [&](bool on) {
        light->SetProperty(QString("hasFlare"), on);
        return render(nullptr, 1);
    };
    const QImage without = frame(false), with = frame(true);
    save(with, "scene_flare.png");
    const QRgb a = at(without, kWidth / 2, kHeight / 2), b = at(with, kWidth / 2, kHeight / 2);
    EXPECT_GT(qRed(b) + qGreen(b) + qBlue(b), qRed(a) + qGreen(a) + qBlue(a) + 90) << std::hex << a << " " << b;
    // Far from the light's point the frame is unchanged.
    EXPECT_EQ(at(with, 5, 5), at(without, 5, 5));

    insert(MakeBox({0, 150, 0}, {200, 200, 200}, 0.2f, 0.6f, 0.2f));
    EXPECT_EQ(frame(true), frame(false)) << "the box hides the light";
    scene->SetNodeTransform(light, pilTransform3D<float>::Translation({0, 150, 1500}));
    settle();
    EXPECT_EQ(frame(true), frame(false)) << "the light is behind the eye";
}

// The lights' own flare pass draws a camera-facing square at each light in the scene (over the
// light's point in the frame, 25 to each side), none for a light a mesh hides from the eye, and
// nothing in the blended pass.
TEST_F(SceneLighting, TheFlarePassDrawsACameraFacingSquareAtEachLightNothingHides)
{
    flares = true;
    placeCamera({0, 150, 800}, {0, 150, 0});
    addLight({1, 0.9f, 0.6f}, {0, 150, 0});
    auto flarePass = [&](uint32_t pass) {
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        {
            RenderContext context(0, nullptr, nullptr, scene, "flare pass", 1);
            context.SetViewportSize(kWidth, kHeight);
            context.camera = activeCamera();
            ObjectNodeReadContext read(scene, true);
            context.ApplyCamera();
            // Through the state cache, which the next frame (of this case or a later one) trusts.
            GLStateCache& cache = *OpenGL::CurrentStateCache();
            cache.SetLightingEnabled(false);
            cache.SetBlendEnabled(true);
            cache.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            context.renderPassFunction = RenderContext::PassFunction::Flare;
            context.renderPass = pass;
            scene->ObjectNode::Render(context);
            cache.SetBlendEnabled(false);
            read.Clear();
        }
        glFinish();
        const QImage image = readFramebufferImage(kWidth, kHeight);
        fbo->release();
        return image;
    };
    auto lit = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) > 40; };
    const QImage shown = flarePass(0);
    save(shown, "scene_flare_pass.png");
    EXPECT_TRUE(lit(at(shown, kWidth / 2, kHeight / 2)));
    EXPECT_GT(qRed(at(shown, kWidth / 2, kHeight / 2)), qBlue(at(shown, kWidth / 2, kHeight / 2))) << "the light's colour";
    EXPECT_FALSE(lit(at(shown, 5, 5)));
    // Half its side (25 at 800 from the eye) is a few pixels of this frame: the middle row lights
    // a short run around the centre only.
    int run = 0;
    for (int x = 0; x < kWidth; ++x)
        run += lit(at(shown, x, kHeight / 2));
    EXPECT_GT(run, 2);
    EXPECT_LT(run, kWidth / 4);
    EXPECT_FALSE(lit(at(flarePass(RenderContext::TransparentPass), kWidth / 2, kHeight / 2)));

    insert(MakeBox({0, 150, 300}, {100, 100, 100}, 0.2f, 0.6f, 0.2f));
    EXPECT_FALSE(lit(at(flarePass(0), kWidth / 2, kHeight / 2))) << "the box hides the light";
}

// The ground plane: seen from above it is drawn opaque before the scene, from below it is
// drawn translucent over it.
TEST_F(SceneLighting, TheGroundPlaneIsOpaqueFromAboveAndTranslucentFromBelow)
{
    auto brightness = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    placeCamera({0, 10, 800}, {0, 0, 0});
    const QImage none = render(nullptr, 1);
    scene->SetProperty(QString("groundPlaneEnabled"), true);
    EXPECT_TRUE(scene->GetProperty(QString("groundPlaneEnabled"), false));
    const QImage above = render(nullptr, 1);
    save(above, "scene_ground_above.png");
    const QRgb near = at(above, kWidth / 2, kHeight - 4);
    EXPECT_EQ(brightness(at(none, kWidth / 2, kHeight - 4)), 0);
    EXPECT_GT(brightness(near), 60) << std::hex << near;

    placeCamera({0, -5, 800}, {0, 60, 0});
    const QRgb below = at(render(nullptr, 1), kWidth / 2, 4);
    EXPECT_GT(brightness(below), 15) << std::hex << below;
    // Translucent: less than the same texture drawn opaque.
    EXPECT_LT(brightness(below), brightness(near)) << std::hex << below << " " << near;
    scene->SetProperty(QString("groundPlaneEnabled"), false);
}

// A ray through an opening that a stencil cuts into a wall is not stopped by the wall and
// comes back with the passed-stencil flag set in the caller's query (the mesh's walk works on a
// copy of it); a ray beside the opening is stopped and the flag stays clear.
TEST_F(SceneLighting, ARayThroughAStencilledOpeningSaysSo)
{
    MeshNode* wallMesh = nullptr;
    insert(MakeBox({0, 0, 0}, {400, 300, 20}, 0.1f, 0.8f, 0.1f, 0, &wallMesh));
    StencilReferences* references = wallMesh->GetStencilReferences();
    ASSERT_NE(references, nullptr);
    // The opening in the front face, as the cut-out would record it for every host triangle.
    const Vertex3f a{-50, -50, 10}, b{50, -50, 10}, c{50, 50, 10}, d{-50, 50, 10};
    for (int host = 0; host < 12; ++host) {
        std::lock_guard<std::mutex> g(references->Mutex());
        references->AddTriangle(host, a, b, c);
        references->AddTriangle(host, a, c, d);
    }
    struct Case {
        float x;
        bool blocked;
    };
    for (const Case& r : {Case{0, false}, Case{20, false}, Case{120, true}}) {
        const Ray ray({r.x, 0, 600}, {0, 0, -1});
        RayQuery q = RayQuery::Unlimited(ray);
        q.maxDistance = 1000;
        q.maxDistanceSquared = 1e6f;
        const RayQuery& asGiven = q;
        EXPECT_EQ(wallMesh->GetAnyRayIntersectedObjectNode(asGiven) != nullptr, r.blocked) << r.x;
        EXPECT_EQ(q.passedStencil, !r.blocked) << r.x;
    }
}
