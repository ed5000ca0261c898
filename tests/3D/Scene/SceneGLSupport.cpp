/*
 * Sets up a scene on real GL for each case and turns its frames into images that can be checked
 * pixel by pixel. SetUp needs the context current before anything else, then makes the
 * framebuffer, retains the shared textures and creates the scene root. The helpers that change the
 * scene settle it before they return, so the next step sees the change. render() draws a frame
 * through a context of its own and reads it back, and TearDown gives everything up again and
 * checks that GL reported no error.
 */
#include "SceneGLSupport.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/SharedTextureContainer.h"
#include "Classes/3D/Scene/ObjectNodeReadContext.h"
#include "Classes/3D/Scene/Octrees/TriangleOctree.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "tests/support/FramebufferImage.h"
#include "tests/support/SceneSettle.h"
#include "tests/support/SceneFramebuffer.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>

// The camera looks along its own -z, so the z axis points from the target back to the eye. An eye
// at {0, 0, 500} looking at the origin gets back {0, 0, 1}, right {1, 0, 0} and up {0, 1, 0}. The
// view must not be vertical nor the eye on the target, or a cross product or difference of zero
// length is normalised.
pilTransform3D<float> LookAt(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    const pilVector3D<float> back = (eye - target).Normalized();
    const pilVector3D<float> right = pilVector3D<float>(0, 1, 0).Cross(back).Normalized();
    const pilVector3D<float> up = back.Cross(right);
    pilTransform3D<float> t;
    t.xAxis = right;
    t.yAxis = up;
    t.zAxis = back;
    t.translation = eye;
    return t;
}

ObjectRootNode* MakeBox(const pilVector3D<float>& centre, const pilVector3D<float>& size, float r, float g, float b,
                        int pickId, MeshNode** meshOut, MaterialNode** materialOut)
{
    MeshCreator builder;
    // Built around the origin; the root's translation moves it to the centre asked for.
    builder.AddCube({0, 0, 0}, size, nullptr, nullptr, nullptr);
    MeshNode* mesh = MeshNode::Create(1, builder, 0, pickId);
    auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
    material->SetMaterial(SmartPointer<Material>(new Material(nullptr, r, g, b)));
    material->AddSubNode(mesh, false);
    ObjectRootNode* root = ObjectRootNode::Create();
    root->SetRootFlag(true);
    root->SetTransform(pilTransform3D<float>::Translation(centre));
    root->AddSubNode(material, false);
    if (meshOut)
        *meshOut = mesh;
    if (materialOut)
        *materialOut = material;
    return root;
}

// --- fixture -------------------------------------------------------------------------------

void SceneGL::SetUp()
{
    ASSERT_TRUE(makeGlobalGLContextCurrent()) << "no GL context from Qt";
    global = fw::GLContext::globalGLContext();
    ASSERT_NE(OpenGL::CurrentStateCache(), nullptr);
    // Each case starts from the context's real state, whatever an earlier case of the process left.
    OpenGL::CurrentStateCache()->ReadState();
    fbo = makeDepthStencilFramebuffer(kWidth, kHeight);
    ASSERT_TRUE(fbo);
    SharedTextureContainer* shared = SharedTextureContainer::Retain();
    ASSERT_NE(shared, nullptr);
    shared->RetainSkyboxTextures(0);
    // Each call takes one recorded error, so the loop drains what earlier work left and TearDown's
    // check speaks for this case alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    scene = SceneNode::CreateInstance(nullptr, false, nullptr);
    scene->SetRedrawDelegate(nullptr);
    settle();
    ASSERT_NE(activeCamera(), nullptr);
}

void SceneGL::TearDown()
{
    if (scene)
        scene->Delete();
    scene = nullptr;
    SharedTextureContainer::Shared()->ReleaseSkyboxTextures(0);
    SharedTextureContainer::Release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    fbo.reset();
}

void SceneGL::settle() { settleScene(scene); }

void SceneGL::insert(ObjectNode* node)
{
    scene->InsertSubNode(scene, node);
    settle();
}

void SceneGL::placeCamera(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    scene->SetNodeTransform(activeCamera(), LookAt(eye, target));
    settle();
}

void SceneGL::setSun(RenderContext& context) const
{
    const pilVector3D<float> d = sunDirection.Normalized();
    // A w of 0 makes the light directional: GL takes x, y, z as the direction towards it.
    const float position[4] = {d.x, d.y, d.z, 0};
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1};
    const float ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    const float specular[4] = {0, 0, 0, 1};
    context.SetLightEnabled(true);
    context.SetLightPosition(position, 0);
    context.SetLightDiffuse(diffuse);
    context.SetLightAmbient(ambient);
    context.SetLightSpecular(specular);
}

QImage SceneGL::render(CameraNode* camera, int backgroundMode, bool owner)
{
    fbo->bind();
    glViewport(0, 0, kWidth, kHeight);
    {
        // The scope ends the context before the pixels are read, so its draw call count is copied
        // out first.
        RenderContext context(0, nullptr, nullptr, scene, "SceneGL::render()", 1);
        context.backgroundMode = backgroundMode;
        context.isSceneNodeOwner = owner;
        context.drawnNodes = drawnNodes;
        if (callerLight)
            setSun(context);
        scene->RenderScene(context, camera, kWidth, kHeight, nullptr);
        drawCalls = context.drawCalls;
    }
    glFinish();
    // Reads the bound framebuffer, so it must come before the release.
    QImage image = readFramebufferImage(kWidth, kHeight);
    fbo->release();
    return image;
}
