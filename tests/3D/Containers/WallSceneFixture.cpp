#include "WallSceneFixture.h"

#include "ContainerTestSupport.h"

#include "Classes/3D/Resources/BufferObject.h"
#include "Classes/3D/Resources/MeshNodeResource.h"
#include "Classes/3D/Resources/OpenGL.h"
#include "Classes/3D/Scene/RenderContext.h"
#include "Platform/Core/RunLoop.h"
#include "Platform/GL/GL.h"
#include "Platform/GL/GLContext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstring>

ColourMaterialTable::ColourMaterialTable() = default;

void ColourMaterialTable::define(const QString& id, float r, float g, float b)
{
    auto e = std::make_unique<Entry>();
    e->id = id;
    e->material = SmartPointer<Material>(new Material(nullptr, r, g, b));
    entries[id] = std::move(e);
}

MConfig* ColourMaterialTable::config(const QString& id) const
{
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : reinterpret_cast<MConfig*>(it->second.get());
}

QString ColourMaterialTable::ConfigID(MConfig* config)
{
    return config ? reinterpret_cast<Entry*>(config)->id : QString();
}

SmartPointer<Material> ColourMaterialTable::MaterialOf(MConfig* config)
{
    return config ? reinterpret_cast<Entry*>(config)->material : SmartPointer<Material>();
}

void WallSceneFixture::SetUp()
{
    OpenGL::InitializeMutexes();
    OpenGL::InitializeStateCacheMutex();
    fw::GLContext* global = fw::GLContext::globalGLContext();
    ASSERT_NE(global, nullptr) << "no GL context from Qt";
    OpenGL::MakeCurrentContext(global);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
    ASSERT_TRUE(fbo->isValid());
    doc = fw::make<MyDocument>();
    doc->init();
    doc->makeWindowControllers();
    doc->documentDidLoad();
    scene = doc->buildingScene();
    ASSERT_NE(scene, nullptr);
    graph = scene->sceneNode();
    ASSERT_NE(graph, nullptr);
    floor = doc->building()->selectedFloor();
    ASSERT_NE(floor, nullptr);
    settle();
}

void WallSceneFixture::TearDown()
{
    doc->close();
    doc = nullptr;
    fw::RunLoop::main().runFor(0.01);
    fbo.reset();
}

Node* WallSceneFixture::node(AccessorFloor& a, double x, double y)
{
    const auto key = std::make_pair(x, y);
    if (auto it = nodeAt.find(key); it != nodeAt.end())
        return it->second;
    auto* n = static_cast<Node*>(FloorItemFactory::createNode(fw::Point(x, y), nullptr, 250, false, a));
    nodeAt[key] = n;
    return n;
}

Wall* WallSceneFixture::wall(AccessorFloor& a, fw::Point from, fw::Point to, bool isVirtual)
{
    auto* w = static_cast<Wall*>(
        FloorItemFactory::createWall(node(a, from.x, from.y), node(a, to.x, to.y), nullptr, isVirtual, a));
    made.push_back(w);
    return w;
}

void WallSceneFixture::buildFlat()
{
    {
        AccessorFloor a(floor, AccessorReason::EditCommand, true);
        const fw::Point c[6] = {{0, 0}, {300, 0}, {600, 0}, {600, 400}, {300, 400}, {0, 400}};
        for (int i = 0; i < 6; ++i)
            wall(a, c[i], c[(i + 1) % 6]);
        wall(a, {300, 0}, {300, 400});
    }
    settle();
}

void WallSceneFixture::settle() { settleGraph(graph); }

std::vector<Wall*> WallSceneFixture::walls() const { return made; }

std::vector<Node*> WallSceneFixture::nodes() const
{
    std::vector<Node*> list;
    for (const auto& [key, n] : nodeAt)
        list.push_back(n);
    return list;
}

WallContainer* WallSceneFixture::containerOf(Wall* w) const
{
    return dynamic_cast<WallContainer*>(static_cast<ObjectNode*>(w->lineContainer()));
}

NodeContainer* WallSceneFixture::containerOf(Node* n) const
{
    return dynamic_cast<NodeContainer*>(static_cast<ObjectNode*>(n->nodeContainer()));
}

namespace {
pilTransform3D<float> lookAt(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    const pilVector3D<float> back = (eye - target).Normalized();
    // Straight down, the plan's -y is up on the picture.
    const pilVector3D<float> up = std::fabs(back.y) > 0.99f ? pilVector3D<float>(0, 0, -1) : pilVector3D<float>(0, 1, 0);
    const pilVector3D<float> right = up.Cross(back).Normalized();
    pilTransform3D<float> t;
    t.xAxis = right;
    t.yAxis = back.Cross(right);
    t.zAxis = back;
    t.translation = eye;
    return t;
}
}  // namespace

QImage WallSceneFixture::render(const pilVector3D<float>& eye, const pilVector3D<float>& target)
{
    graph->SetNodeTransform(graph->GetActiveCamera(), lookAt(eye, target));
    settle();
    fbo->bind();
    glViewport(0, 0, kWidth, kHeight);
    {
        RenderContext context(0, nullptr, nullptr, graph, "WallSceneFixture", 1);
        context.backgroundMode = 1;
        const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
        scene->renderWithViewport(viewport, context);
    }
    glFinish();
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    std::vector<uint8_t> rows(size_t(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(image.scanLine(kHeight - 1 - y), rows.data() + size_t(y) * kWidth * 4, size_t(kWidth) * 4);
    fbo->release();
    return image;
}

void WallSceneFixture::save(const QImage& image, const char* name)
{
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
}

std::vector<float> meshPositions(ObjectNode* mesh)
{
    auto* m = dynamic_cast<MeshNode*>(mesh);
    MeshNodeResourceInstanceData* data = m ? m->GetMeshInstanceData() : nullptr;
    MeshNodeResource* r = data ? data->GetMeshResource() : nullptr;
    if (!r || !r->GetRenderBuffer())
        return {};
    const RenderBufferDescriptor& d = r->GetDescriptor();
    BufferObject* buffer = r->GetRenderBuffer();
    std::vector<float> out;
    if (void* block = buffer->LockRead()) {
        const auto* p = static_cast<const float*>(buffer->GetArrayPointer(d.verticesIndex, block));
        if (p)
            out.assign(p, p + 3 * d.vertexCount);
        buffer->UnlockRead();
    }
    return out;
}

pilVector3D<float> triangleNormal(const std::vector<float>& p, size_t t)
{
    const pilVector3D<float> a(p[9 * t], p[9 * t + 1], p[9 * t + 2]);
    const pilVector3D<float> b(p[9 * t + 3], p[9 * t + 4], p[9 * t + 5]);
    const pilVector3D<float> c(p[9 * t + 6], p[9 * t + 7], p[9 * t + 8]);
    return (b - a).Cross(c - a);
}
