// Drawing a scene graph: one frame of N boxes, each under its object root and material node,
// through the node render (room filter, frustum cull, matrices, material stack, mesh binding)
// against raw GL drawing the same buffers with the same colours and matrices. The ratio is the
// price of the graph walk per frame; both draw into the same small offscreen target.
// Mesa's threaded dispatch makes every GL query wait for the queued commands: the object roots'
// state-cache copies read the current colour, so run with mesa_glthread=false as well to tell the
// walk's own price from those waits.

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshCreator.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/CameraNode.h"
#include "Classes/3D/Scene/MaterialNode.h"
#include "Classes/3D/Scene/MeshNode.h"
#include "Classes/3D/Scene/ObjectRootNode.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Classes/Application/Services.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"
#include "bench/RatioReport.h"

#include <QtGui/QGuiApplication>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 64;

struct Scene {
    ObjectNode* root = nullptr;
    CameraNode* camera = nullptr;
    std::vector<MeshNode*> meshes;
    std::vector<pilVector3D<float>> positions;
    std::vector<SmartPointer<Material>> materials;

    explicit Scene(int n)
    {
        root = ObjectNode::Create();
        for (int i = 0; i < n; ++i) {
            const pilVector3D<float> at{float(i % 10) * 30 - 135, float(i / 10 % 10) * 30 - 135, -float(i / 100) * 30};
            MeshCreator builder;
            builder.AddCube({0, 0, 0}, {20, 20, 20}, nullptr, nullptr, nullptr);
            MeshNode* mesh = MeshNode::Create(1, builder, 0, 0);
            SmartPointer<Material> m(new Material(nullptr, float(i % 3) / 2, 0.5f, 0.5f));
            auto* material = MaterialNode::CreateInstance(MaterialNodeResource::DVT);
            material->SetMaterial(m);
            material->AddSubNode(mesh, false);
            ObjectRootNode* object = ObjectRootNode::Create();
            object->SetTransform(pilTransform3D<float>::Translation(at));
            object->AddSubNode(material, false);
            root->AddSubNode(object, false);
            meshes.push_back(mesh);
            positions.push_back(at);
            materials.push_back(m);
        }
        camera = CameraNode::CreateInstance(new FOVConfig_3D(-1, 1, 10000), false);
        camera->SetTransform(pilTransform3D<float>::Translation({0, 0, 700}));
    }
    ~Scene()
    {
        root->Delete();
        camera->Delete();
    }
};

struct Target {
    Target() : fbo(kSize, kSize, QOpenGLFramebufferObject::CombinedDepthStencil) { fbo.bind(); }
    ~Target() { fbo.release(); }
    QOpenGLFramebufferObject fbo;
};

void BM_SceneFrame(benchmark::State& state)
{
    Target target;
    Scene scene(int(state.range(0)));
    for (auto _ : state) {
        RenderContext context(0, nullptr, nullptr, nullptr, "bench", 1);
        context.camera = scene.camera;
        context.SetViewportSize(kSize, kSize);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        context.ApplyCamera();
        scene.root->Render(context);
        glFinish();
    }
}

void BM_RawDraw(benchmark::State& state)
{
    Target target;
    Scene scene(int(state.range(0)));
    const pilTransform3D<float> projection = PerspectiveTransform(65, 1, 1, 10000);
    const pilTransform3D<float> view = RigidInverse(scene.camera->GetWorldTransform());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.Data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view.Data());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        for (size_t i = 0; i < scene.meshes.size(); ++i) {
            MeshNodeResource* r = scene.meshes[i]->GetMeshInstanceData()->GetMeshResource();
            const RenderBufferDescriptor& d = r->GetDescriptor();
            const MaterialColor* c = scene.materials[i]->GetDiffuseColor();
            glColor4f(c->r, c->g, c->b, 1);
            glPushMatrix();
            glTranslatef(scene.positions[i].x, scene.positions[i].y, scene.positions[i].z);
            glVertexPointer(3, GL_FLOAT, 0, r->GetRenderBuffer()->GetArray(d.verticesIndex));
            glNormalPointer(GL_FLOAT, 0, r->GetRenderBuffer()->GetArray(d.normalsIndex));
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(d.vertexCount));
            glPopMatrix();
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
}

BENCHMARK(BM_SceneFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(1000);
BENCHMARK(BM_RawDraw)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(1000);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    fw::RunLoop::attachToQtEventLoop();
    connectServices();
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    OpenGL::MakeCurrentContext(fw::GLContext::globalGLContext());
    if (!OpenGL::CurrentStateCache())
        return 1;
    return bench::runWithRatios(argc, argv, {{"BM_SceneFrame", "BM_RawDraw"}});
}
